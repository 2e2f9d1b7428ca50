#pragma once

#include "kit/core/Service.h"

#include <QString>

#include <functional>
#include <memory>

namespace kit {

// One notification for the desktop's notification area.
struct DesktopNotification {
    QString summary;   // the first line; the app's name when empty
    QString body;      // plain text
    QString soundName; // a sound of the desktop's sound theme ("message-new-instant"); empty: silent
    QString tag = {};  // what it tells of, for withdraw(); empty: only withdrawAll() takes it back
};

// Tells the person something while the app's windows are out of sight, as a notification of
// the desktop.
//
//   kit::DesktopNotifier::shared()->notify({QString(), alertText, QStringLiteral("message-new-instant"), itemId},
//                                          [this] { raiseWindowAndOpen(payload); },
//                                          [this] { openAtOnce(payload); });
//   kit::DesktopNotifier::shared()->withdraw(itemId);   // the item is in sight in the app now
//
// `activated` runs when the person clicks the notification (its default action), at most
// once; `failed` runs instead when it could not be shown (no notification service). Either may
// be empty, and neither runs after the notifier is gone. A notification does not expire by
// itself; a clicked one is taken back from the desktop; withdraw() takes back those of a tag
// once the person has seen in the app what they told of, withdrawAll() every one (when they
// lead nowhere any more); coming back to the app takes back nothing by itself. The default
// notifier speaks to the desktop's notification service (FreedesktopNotifier); tests install a
// recording one (tests/support/RecordingDesktopNotifier.h).
// Main thread only; the callbacks run there.
class DesktopNotifier : public Service<DesktopNotifier> {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const DesktopNotification &note, std::function<void()> activated,
                        std::function<void()> failed = {}) = 0;
    // Takes the notifications of `tag` shown so far (or on their way) off the desktop; none of
    // them activates any more. An empty tag takes back nothing.
    virtual void withdraw(const QString &tag) = 0;
    // The same for every notification.
    virtual void withdrawAll() = 0;
};

template <>
std::shared_ptr<DesktopNotifier> Service<DesktopNotifier>::makeDefault();

} // namespace kit
