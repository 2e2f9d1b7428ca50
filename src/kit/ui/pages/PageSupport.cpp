/*
 * Holds the helpers that pages and containers share. releaseLater parks a shared pointer in a
 * QObject that the event loop deletes. fillParent gives a widget a filter object that follows its
 * parent widget and copies the parent's rect after each parent resize or reparenting.
 * runTransition and finishTransitions keep a list of running animation ids, so a new transition
 * first forces earlier ones to complete. While a slide runs, InputFence is told when it begins and
 * when it ends.
 */
#include "kit/ui/pages/PageSupport.h"

#include "kit/ui/anim/Animation.h"
#include "kit/ui/pages/InputFence.h"
#include "kit/ui/pages/Page.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QWidget>

namespace kit::detail {

namespace {

// Only holds the reference; deleting this object through deleteLater drops it.
class Releaser final : public QObject {
public:
    explicit Releaser(std::shared_ptr<void> object) : object_(std::move(object)) {}

private:
    std::shared_ptr<void> object_;
};

class ParentFiller final : public QObject {
public:
    // Parented to the watched widget, so it is deleted with it; the object name lets fillParent
    // find an existing filler.
    explicit ParentFiller(QWidget *child) : QObject(child), child_(child)
    {
        setObjectName(QStringLiteral("kit.fillParent"));
        child->installEventFilter(this);
        attach();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A reparent moves the filter to the new parent; a resize of the current parent resizes
        // the child to the parent's full rect.
        if (watched == child_ && event->type() == QEvent::ParentChange) {
            attach();
        } else if (watched == parent_ && event->type() == QEvent::Resize) {
            child_->setGeometry(parent_->rect());
        }
        // Always passes events on, so the widgets still handle them.
        return false;
    }

private:
    void attach()
    {
        // Stops watching the old parent; the QPointer is null if that parent is already deleted.
        if (parent_) parent_->removeEventFilter(this);
        parent_ = child_->parentWidget();
        if (!parent_) return;
        parent_->installEventFilter(this);
        child_->setGeometry(parent_->rect());
    }

    QWidget *child_;
    QPointer<QWidget> parent_;
};


// Ids of animated transitions whose completion has not run yet.
QList<AnimationId> &runningTransitions()
{
    static QList<AnimationId> ids;
    return ids;
}

} // namespace

void releaseLater(std::shared_ptr<void> object)
{
    if (!object) return;
    // deleteLater: processed by the event loop; never run after the application object is gone.
    (new Releaser(std::move(object)))->deleteLater();
}

void fillParent(QWidget *child)
{
    if (!child) return;
    // A second call only applies the parent's current rect, so a widget never gets two fillers.
    if (auto *existing = child->findChild<ParentFiller *>(QStringLiteral("kit.fillParent"), Qt::FindDirectChildrenOnly)) {
        Q_UNUSED(existing);
        if (child->parentWidget()) child->setGeometry(child->parentWidget()->rect());
        return;
    }
    new ParentFiller(child);
}

void runTransition(bool animated, const std::function<void()> &changes, std::function<void()> finish)
{
    // Earlier transitions complete, finish callbacks included, before this one changes anything.
    finishTransitions();
    if (!animated || Animation::scaledDuration(Page::kTransitionDuration) <= 0) {
        if (changes) changes();
        if (finish) finish();
        return;
    }
    // While it runs, the pages take no pointer input, and keys wait for the page to stand.
    InputFence::shared()->slideBegan(Animation::scaledDuration(Page::kTransitionDuration));
    // Shared, because the completion is built before animate() returns the id it must remove.
    auto ids = std::make_shared<AnimationId>(0);
    *ids = Animation::animate(Page::kTransitionDuration, changes, [ids, finish = std::move(finish)](bool) {
        runningTransitions().removeAll(*ids);
        if (finish) finish();
        InputFence::shared()->slideEnded();
    });
    if (*ids) runningTransitions().append(*ids);
}

void finishTransitions()
{
    while (!runningTransitions().isEmpty()) {
        // Taken off the list before finishing it, so the completion's removeAll finds nothing and
        // the loop cannot reach the same id twice.
        const AnimationId id = runningTransitions().takeFirst();
        Animation::finish(id);
    }
}

} // namespace kit::detail
