#pragma once

#include "kit/ui/gestures/Gesture.h"

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>

class QWidget;

namespace kit {

// Feeds mouse and touch input to the gestures of the views it lands on. An application event
// filter, installed with the first gesture. Internal to kit's gestures.
class GestureDispatcher final : public QObject {
    Q_OBJECT
public:
    static GestureDispatcher &shared();

    void add(Gesture *gesture);
    void remove(Gesture *gesture);
    // Takes part in the current (or a just ended, still undecided) touch sequence.
    bool isEngaged(const Gesture *gesture) const;
    // `winner` ended or began: every other engaged gesture still possible fails.
    void claim(Gesture *winner);
    // A gesture reached a final state: waiting gestures decide, finished ones reset.
    void settled();
    // A gesture that lost its view or was disabled leaves the current sequence.
    void disengage(Gesture *gesture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GestureDispatcher();
    using Touch = Gesture::Touch;
    bool isHop(QObject *receiver, QEvent *event, const QPointF &global, quint64 timestamp);
    void startSequence(QWidget *receiver);
    void began(QWidget *receiver, const QList<Touch> &touches);
    void moved(const QList<Touch> &touches);
    void ended(const QList<Touch> &touches);
    void cancelled();
    void settle();
    QList<QPointer<Gesture>> engaged() const;

    QList<QPointer<Gesture>> all_;
    QList<QPointer<Gesture>> active_;
    QSet<int> down_;
    bool settling_ = false;
    bool again_ = false;
    int delivering_ = 0;
    // Input events travel up to parent widgets when ignored; each is handled once.
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
    QPointF lastGlobal_;
    QPointer<QWidget> lastReceiver_;
};

} // namespace kit
