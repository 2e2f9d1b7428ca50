#pragma once

#include "kit/core/Debug.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

class ZQQueueProtocol {
public:
    virtual ~ZQQueueProtocol() = default;
    // Runs after clear() has removed every element.
    virtual void customClear() {}
};

// A first-in-first-out queue; every operation holds the queue's lock, so a producer on one
// thread and a consumer on another may share it.
//
//   queue.enQueue(model);
//   while (auto next = queue.deQueue()) show(*next);
template <class T>
class ZQQueue : public ZQQueueProtocol {
public:
    ZQQueue() = default;
    ZQQueue(const ZQQueue &) = delete;
    ZQQueue &operator=(const ZQQueue &) = delete;

    void enQueue(T object)
    {
        {
            QMutexLocker lock(&mutex_);
            array_.append(std::move(object));
        }
        kit::debugLine(QStringLiteral("enqueue..."));
    }

    // The head, removed; nullopt when the queue is empty.
    std::optional<T> deQueue()
    {
        std::optional<T> head;
        {
            QMutexLocker lock(&mutex_);
            if (array_.isEmpty()) return std::nullopt;
            head = array_.takeFirst();
        }
        kit::debugLine(QStringLiteral("dequeue"));
        return head;
    }

    qint64 size() const
    {
        QMutexLocker lock(&mutex_);
        return array_.size();
    }

    void clear()
    {
        {
            QMutexLocker lock(&mutex_);
            array_.clear();
        }
        customClear();
    }

private:
    mutable QMutex mutex_;
    QList<T> array_;
};
