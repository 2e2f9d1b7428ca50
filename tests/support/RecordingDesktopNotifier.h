#pragma once

#include "kit/system/DesktopNotifier.h"
#include "support/ScopedService.h"

#include <QList>
#include <QStringList>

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
        bool withdrawn = false; // taken back: withdraw(), withdrawAll(), or clicked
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
    void withdraw(const QString &tag) override
    {
        for (Shown &s : shown)
            if (!tag.isEmpty() && s.note.tag == tag) takeBack(s);
    }
    void withdrawAll() override
    {
        for (Shown &s : shown) takeBack(s);
    }
    // Notifications still on the desktop.
    qsizetype showing() const
    {
        return std::count_if(shown.cbegin(), shown.cend(), [](const Shown &s) { return !s.withdrawn; });
    }

    // The tags of the notifications still on the desktop, in the order shown.
    QStringList showingTags() const
    {
        QStringList tags;
        for (const Shown &s : shown)
            if (!s.withdrawn) tags << s.note.tag;
        return tags;
    }

    QList<Shown> shown;
    bool failing = false;

private:
    static void takeBack(Shown &s)
    {
        s.withdrawn = true;
        s.activated = nullptr;
    }
};

// Installs a DesktopNotifierRecorder as the shared notifier for its own life.
//
//   kit::test::RecordingDesktopNotifier notifier;
//   deliverInTheBackground(bid);
//   ASSERT_EQ(notifier->shown.size(), 1);
//   notifier->activate(0);
using RecordingDesktopNotifier = ScopedFake<DesktopNotifierRecorder, DesktopNotifier>;

} // namespace kit::test
