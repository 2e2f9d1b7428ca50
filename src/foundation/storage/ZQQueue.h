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
// thread and a consumer on another may share it. With a capacity it keeps the newest elements:
// enQueue() on a full queue drops the oldest and hands it to dropped() (outside the lock).
//
//   queue.setCapacity(10);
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
        QList<T> overflow;
        {
            QMutexLocker lock(&mutex_);
            array_.append(std::move(object));
            while (capacity_ > 0 && array_.size() > capacity_) overflow.append(array_.takeFirst());
        }
        kit::debugLine(QStringLiteral("enqueue..."));
        for (const T &old : overflow) dropped(old);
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

    // 0: no bound (the default). A smaller capacity takes effect at the next enQueue().
    void setCapacity(qsizetype capacity)
    {
        QMutexLocker lock(&mutex_);
        capacity_ = capacity;
    }
    qsizetype capacity() const
    {
        QMutexLocker lock(&mutex_);
        return capacity_;
    }

    void clear()
    {
        {
            QMutexLocker lock(&mutex_);
            array_.clear();
        }
        customClear();
    }

protected:
    // An element the capacity pushed out.
    virtual void dropped(const T &object) { (void)object; }

private:
    mutable QMutex mutex_;
    QList<T> array_;
    qsizetype capacity_ = 0;
};
