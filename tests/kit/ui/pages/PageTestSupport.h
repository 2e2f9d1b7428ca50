#pragma once

#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/pages/Page.h"
#include "kit/ui/windows/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable QString output in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace kit::test {

// A page that writes each life-cycle call to a shared log as "Name.call(animated)".
class RecordingPage : public Page {
public:
    RecordingPage(QString name, QStringList *log) : name_(std::move(name)), log_(log) { setTitle(name_); }

protected:
    void viewDidLoad() override { log_->append(name_ + ".viewDidLoad"); }
    void viewWillAppear(bool a) override
    {
        Page::viewWillAppear(a);
        record("willAppear", a);
    }
    void viewDidAppear(bool a) override
    {
        Page::viewDidAppear(a);
        record("didAppear", a);
    }
    void viewWillDisappear(bool a) override
    {
        Page::viewWillDisappear(a);
        record("willDisappear", a);
    }
    void viewDidDisappear(bool a) override
    {
        Page::viewDidDisappear(a);
        record("didDisappear", a);
    }

    void record(const char *call, bool animated)
    {
        log_->append(QStringLiteral("%1.%2(%3)").arg(name_, QLatin1String(call)).arg(animated ? 1 : 0));
    }

    QString name_;
    QStringList *log_;
};

// Runs pending deferred deletions (released pages and views).
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace kit::test
