#pragma once

#include "kit/system/DesktopNotifier.h"
#include "support/ScopedService.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace kit::test {

// A notifier that records what it is asked to show; the test clicks a notification with
// activate(), or makes the next ones fail with `failing`.
struct DesktopNotifierRecorder : DesktopNotifier {
    struct Shown {
        DesktopNotification note;
        std::function<void()> activated;
        std::function<void()> failed;
        bool withdrawn = false; // taken back: withdrawAll(), or clicked
    };

    void notify(const DesktopNotification &note, std::function<void()> activated, std::function<void()> failed) override
    {
        shown.append({note, std::move(activated), std::move(failed)});
        if (failing && shown.last().failed) shown.last().failed();
    }
    // The click on notification `index`: its activation, once; it is taken back as the real
    // notifier takes a clicked one back.
    void activate(qsizetype index)
    {
        if (shown[index].withdrawn) return;
        shown[index].withdrawn = true;
        auto activated = std::exchange(shown[index].activated, nullptr);
        if (activated) activated();
    }
    void withdrawAll() override
    {
        for (Shown &s : shown) {
            s.withdrawn = true;
            s.activated = nullptr;
        }
    }
    // Notifications still on the desktop.
    qsizetype showing() const
    {
        return std::count_if(shown.cbegin(), shown.cend(), [](const Shown &s) { return !s.withdrawn; });
    }

    QList<Shown> shown;
    bool failing = false;
};

// Installs a DesktopNotifierRecorder as the shared notifier for its own life.
//
//   kit::test::RecordingDesktopNotifier notifier;
//   deliverInTheBackground(bid);
//   ASSERT_EQ(notifier->shown.size(), 1);
//   notifier->activate(0);
using RecordingDesktopNotifier = ScopedFake<DesktopNotifierRecorder, DesktopNotifier>;

} // namespace kit::test
