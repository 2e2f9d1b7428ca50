// A probe preloaded (LD_PRELOAD) into a Qt program by the end-to-end test and the start-up
// benchmark. It runs as a Qt start-up routine, drives the program only through its widgets (by
// their object names, with synthetic mouse and key events, as a person would) and reports on
// stderr in lines "belvix-probe: …". The program knows nothing of it.
//
// BELVIX_PROBE selects what it does:
//   frame:NAME                 stamps the end of the first frame that paints the widget named
//                              NAME with the monotonic clock ("belvix-probe: frame <ns>") and
//                              asks the program to quit.
//   sign-in:USER:PASSWORD      passes the guide if it shows, signs in through the login page,
//                              waits for the main page ("belvix-probe: main-page") or a dialog
//                              ("belvix-probe: dialog MESSAGE [BUTTON|…]"), which it also reports
//                              when one shows earlier, then asks the program to quit.
//   minimise                   minimises the window once it shows ("belvix-probe: minimised"),
//                              waits until something brings it back ("belvix-probe: raised"),
//                              then asks the program to quit.
//   bids:USER:PASSWORD         signs in as sign-in does when the login page shows, reports the
//                              main page ("belvix-probe: main-page") and stays. Each bid card
//                              that comes up is reported once its first frame is drawn:
//                              "belvix-probe: card <ns> received <ns> built <ns> laid-out <ns>
//                              painting <ns> [wakes <n> main-sleeps <n> others-running <n>
//                              preempted <n>]" (the monotonic clock at the end of that frame,
//                              then at the stages inside the program that led to it: the socket
//                              activity that brought the push in, the card put on the pop-up's
//                              window (made and filled), its first frame set by the layout, the
//                              start of its first drawing; then, for a card a push brought, how
//                              often the program's threads were woken from that push's socket
//                              activity to the end of the frame, see WakeCount, and how often
//                              the main thread lost its processor meanwhile). Takes commands on
//                              its standard input,
//                              a line each:
//                              "close" taps the pop-up's close button ("belvix-probe: closed"),
//                              "next" waits for the card's next button and taps it
//                              ("belvix-probe: next"), "quit" asks the program to quit. A
//                              reminder dialog that shows on the main page is put away with its
//                              first button, as a merchant waiting for bids would
//                              ("belvix-probe: dismissed MESSAGE"), once no card lies over it.
//                              Every tap waits until what it is on has stood in sight for a
//                              second (see clickOnceSeen); one whose press the program took on
//                              its way, so that it acted on nothing, is reported as
//                              "belvix-probe: tap dropped NAME" before its command's line. The
//                              login page showing again after the main page (signed out) is
//                              reported as "belvix-probe: signed-out".
// BELVIX_PROBE_TRACE=FILE (with bids:) appends, for each card, the main thread's events from
// 150 ms before the push's socket activity to the card's drawing: when each began, its type and
// receiver, and the wall and processor time to the next one ("idle" when the thread waited), so
// that a slow bid shows what it waited behind. The trace itself slows the program a little: its
// figures are for finding causes, not for the record.
// BELVIX_PROBE_DEADLINE_MS bounds the whole (default 30000); past it the program exits with 3.
// BELVIX_PROBE_STUCK_WORKER (any mode, or none) starts a worker of Qt's global thread pool that
// never ends, named "stuck worker" (its stack shows belvixProbeStuckWorker): the program's exit
// waits for that pool's workers.

#include "ClickInSight.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

// Exported, so that a report of the threads' stacks names it.
extern "C" Q_DECL_EXPORT void belvixProbeStuckWorker()
{
    pthread_setname_np(pthread_self(), "stuck worker");
    static QSemaphore never;
    for (;;) never.acquire(); // a loop, so that this frame stays on its stack
}

namespace {

void report(const QString &line)
{
    std::fprintf(stderr, "belvix-probe: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QWidget *visibleWidget(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->objectName() == name) return top;
        for (QWidget *w : top->findChildren<QWidget *>(name))
            if (w->isVisible()) return w;
    }
    return nullptr;
}

// The probe's time: the monotonic clock, and Qt's timers.
class MonotonicClock : public probe::ProbeClock {
public:
    qint64 nanoseconds() override { return monotonicNanoseconds(); }
    void singleShot(qint64 ns, QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(int((ns + 999999) / 1000000), Qt::PreciseTimer, context, std::move(fn));
    }
};

// Clicks `widget` as a person does (probe::ClickInSight): once what it is on (`shown`, by
// default the widget) has been in sight for a moment, read before it is clicked, with nothing
// over it (a page that just came takes no click before the merchant could have seen it, and
// what lies under the pop-up takes none until the pop-up has gone). In sight from when it was
// first drawn (a card), else from when the probe first asked for it. A click whose press the
// program took on its way is told ("belvix-probe: tap dropped NAME"). `after` runs once the
// click is made (or the widget went meanwhile).
void clickOnceSeen(QWidget *widget, std::function<void()> after = {}, QWidget *shown = nullptr)
{
    static MonotonicClock clock;
    probe::ClickInSight::start(widget, shown, probe::kLookNs, clock,
                               [name = widget->objectName(), after = std::move(after)](probe::ClickInSight::Outcome outcome) {
                                   if (outcome == probe::ClickInSight::Outcome::Dropped)
                                       report(QStringLiteral("tap dropped %1").arg(name));
                                   if (after) after();
                               });
}

// Types into the text field named `name` (its line edit takes the keys).
bool type(const QString &name, const QString &text)
{
    QWidget *field = visibleWidget(name);
    QLineEdit *editor = field ? field->findChild<QLineEdit *>() : nullptr;
    if (!editor) return false;
    editor->setFocus();
    editor->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(editor, &erase);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
    return true;
}

class FrameStamp : public QObject {
public:
    explicit FrameStamp(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done_ || event->type() != QEvent::Paint || watched->objectName() != name_) return false;
        done_ = true;
        // The widget paints first, then its parts, then the frame is flushed: the stamp goes on
        // the next turn of the event loop, when the whole frame is drawn.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                report(QStringLiteral("frame %1").arg(monotonicNanoseconds()));
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QString name_;
    bool done_ = false;
};

class SignIn : public QObject {
public:
    // `stay`: the main page (or a dialog after the sign-in) ends the sign-in, not the program.
    SignIn(QString user, QString password, bool stay = false)
        : user_(std::move(user)), password_(std::move(password)), stay_(stay)
    {
        connect(&poll_, &QTimer::timeout, this, [this] { step(); });
        poll_.start(50);
    }

private:
    void step()
    {
        // The main page first: its own reminders may already show over it.
        if (visibleWidget(QStringLiteral("ZQBiddingMainViewController"))) {
            report(QStringLiteral("main-page"));
            quitSoon();
            return;
        }
        if (QWidget *dialog = visibleWidget(QStringLiteral("kit.dialog"))) {
            const auto *message = dialog->findChild<QWidget *>(QStringLiteral("kit.dialog.message"));
            QStringList buttons;
            for (int i = 0; const auto *button = dialog->findChild<QAbstractButton *>(QStringLiteral("kit.dialog.button.%1").arg(i)); ++i)
                buttons << button->text();
            const QString text = QStringLiteral("dialog %1 [%2]")
                                     .arg(message ? message->property("text").toString() : QString(), buttons.join(u'|'));
            if (text != lastDialog_) report(text);
            lastDialog_ = text;
            // A dialog in answer to the sign-in ends it: there is no main page to wait for.
            if (typed_) {
                quitSoon();
                return;
            }
        }
        if (!typed_ && visibleWidget(QStringLiteral("ZQBiddingLoginViewController"))) {
            report(QStringLiteral("login-page"));
            if (!type(QStringLiteral("userNameTextField"), user_) || !type(QStringLiteral("passwordTextField"), password_))
                return;
            QWidget *button = visibleWidget(QStringLiteral("loginButton"));
            if (!button) return;
            typed_ = true;
            report(QStringLiteral("signing-in"));
            clickOnceSeen(button);
            return;
        }
        if (!guided_) {
            if (QWidget *start = visibleWidget(QStringLiteral("clickButton"))) {
                guided_ = true;
                report(QStringLiteral("guide"));
                clickOnceSeen(start);
            }
        }
    }

    void quitSoon()
    {
        poll_.stop();
        if (stay_) return;
        QTimer::singleShot(200, qApp, [] {
            report(QStringLiteral("quit"));
            QCoreApplication::quit();
        });
    }

    QString user_;
    QString password_;
    bool stay_ = false;
    QTimer poll_;
    bool guided_ = false;
    bool typed_ = false;
    QString lastDialog_;
};

class MinimiseAndWait : public QObject {
public:
    MinimiseAndWait()
    {
        connect(&poll_, &QTimer::timeout, this, [this] { step(); });
        poll_.start(50);
    }

private:
    void step()
    {
        QWidget *window = visibleWidget(QStringLiteral("kit.window"));
        if (!minimised_) {
            if (!window) return;
            window->showMinimized();
            minimised_ = true;
            report(QStringLiteral("minimised"));
            return;
        }
        if (window && !window->isMinimized()) {
            poll_.stop();
            report(QStringLiteral("raised"));
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        }
    }

    QTimer poll_;
    bool minimised_ = false;
};

// The main thread's recent events, for BELVIX_PROBE_TRACE.
class EventTrace {
public:
    explicit EventTrace(const QString &path)
        : file_(path.isEmpty() ? nullptr : std::fopen(QFile::encodeName(path).constData(), "a"))
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(qApp->thread());
        if (!file_ || !dispatcher) return;
        idle_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { add(nullptr, -1); });
    }
    ~EventTrace()
    {
        QObject::disconnect(idle_); // the dispatcher may outlive the trace
        if (file_) std::fclose(file_);
    }
    bool enabled() const { return file_ != nullptr; }
    void add(QObject *receiver, int type)
    {
        QString what = type < 0 ? QStringLiteral("idle")
                                : QStringLiteral("%1 %2 %3").arg(type).arg(QLatin1String(receiver->metaObject()->className()), receiver->objectName());
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        entries_.push_back({monotonicNanoseconds(), qint64(cpu.tv_sec) * 1000000000 + cpu.tv_nsec, std::move(what)});
        while (entries_.size() > 4000) entries_.pop_front();
    }
    void dump(qint64 received, qint64 painting)
    {
        if (!file_) return;
        std::fprintf(file_, "card received %lld painting %lld\n", static_cast<long long>(received), static_cast<long long>(painting));
        for (size_t i = 0; i < entries_.size(); ++i) {
            const qint64 at = entries_[i].at;
            if (at < received - 150000000 || at > painting) continue;
            const Entry &next = i + 1 < entries_.size() ? entries_[i + 1] : entries_[i];
            std::fprintf(file_, "  %+9.2f %7.2f %7.2f %s\n", double(at - received) / 1e6, double(next.at - at) / 1e6,
                         double(next.cpu - entries_[i].cpu) / 1e6, entries_[i].what.toUtf8().constData());
        }
        std::fflush(file_);
    }

private:
    struct Entry {
        qint64 at;
        qint64 cpu; // the main thread's processor time
        QString what;
    };
    std::FILE *file_;
    QMetaObject::Connection idle_;
    std::deque<Entry> entries_;
};

// How often the program's threads were woken between two moments, from the kernel's counts of
// context switches: a thread that sleeps (a voluntary switch) and runs again was woken once.
// From the socket activity that brought a push in (the main thread has just been woken, which
// counts one) to the end of its card's frame: one more for every sleep of any thread in between
// (the main thread's own and every other thread's it woke), and one for every other thread that
// is running at the end. One means the push was read and its card built and drawn in a single
// turn of the main thread that nothing else had to wake up for.
struct WakeCount {
    long process = 0; // voluntary switches, all the threads together
    long main = 0;    // the main thread's voluntary switches
    long mainPreempted = 0; // the main thread's involuntary ones

    static WakeCount now()
    {
        rusage all{};
        rusage main{};
        getrusage(RUSAGE_SELF, &all);
        getrusage(RUSAGE_THREAD, &main); // called on the main thread
        return {all.ru_nvcsw, main.ru_nvcsw, main.ru_nivcsw};
    }
    // "wakes <n> main-sleeps <n> others-running <n> preempted <n>" since `start`.
    QString since(const WakeCount &start) const
    {
        const long mainSleeps = main - start.main;
        const long otherSleeps = (process - main) - (start.process - start.main);
        const int running = otherThreadsRunning();
        return QStringLiteral("wakes %1 main-sleeps %2 others-running %3 preempted %4")
            .arg(1 + mainSleeps + otherSleeps + running)
            .arg(mainSleeps)
            .arg(running)
            .arg(mainPreempted - start.mainPreempted);
    }
    // The threads other than the calling one that are running or waiting for a processor.
    static int otherThreadsRunning()
    {
        int running = 0;
        const QString self = QString::number(gettid());
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (tid == self) continue;
            QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray line = stat.readAll();
            const qsizetype end = line.lastIndexOf(')'); // the name may hold blanks
            if (end >= 0 && end + 2 < line.size() && line.at(end + 2) == 'R') ++running;
        }
        return running;
    }
};

// Reports every bid card when its first frame is drawn and taps the pop-up's buttons on
// command (see "bids:" above).
class BidCards : public QObject {
public:
    BidCards()
    {
        qApp->installEventFilter(this);
        commands_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(commands_, &QSocketNotifier::activated, this, [this] { readCommands(); });
        connect(&nextPoll_, &QTimer::timeout, this, [this] { tapNext(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (trace_.enabled() && QThread::currentThread() == qApp->thread()) trace_.add(watched, int(event->type()));
        switch (event->type()) {
        case QEvent::SockAct:
            // The push comes in on a socket: the last activity before a card is its arrival.
            lastSocket_ = monotonicNanoseconds();
            // The wake-ups of a card count from here (the bench's commands aside).
            if (watched != commands_) arrival_ = WakeCount::now();
            return false;
        case QEvent::ChildAdded:
            if (watched->objectName() == QLatin1String("ZQRobOrderWindow")) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child->inherits("ZQBiddingRobOrderView")) {
                    child->setProperty("belvixProbeReceived", lastSocket_);
                    child->setProperty("belvixProbeBuilt", monotonicNanoseconds());
                    // A card that no socket activity brought (the next button's) counts nothing.
                    if (const auto arrival = std::exchange(arrival_, std::nullopt)) arrivals_.insert(child, *arrival);
                }
            }
            return false;
        case QEvent::Resize:
            if (watched->inherits("ZQBiddingRobOrderView") && watched->property("belvixProbeBuilt").isValid()
                && !watched->property("belvixProbeLaidOut").isValid())
                watched->setProperty("belvixProbeLaidOut", monotonicNanoseconds());
            return false;
        case QEvent::Show:
            if (watched->objectName() == QLatin1String("kit.dialog")) dismissLater(static_cast<QWidget *>(watched));
            if (watched->objectName() == QLatin1String("ZQBiddingMainViewController")) mainPageSeen_ = true;
            if (watched->objectName() == QLatin1String("ZQBiddingLoginViewController") && std::exchange(mainPageSeen_, false))
                report(QStringLiteral("signed-out"));
            return false;
        case QEvent::Paint:
            break;
        default:
            return false;
        }
        if (!watched->inherits("ZQBiddingRobOrderView")) return false;
        if (!static_cast<QWidget *>(watched)->isVisible()) return false; // drawn off screen, ahead of time
        if (watched->property("belvixProbeSeen").toBool()) return false;
        watched->setProperty("belvixProbeSeen", true);
        const qint64 painting = monotonicNanoseconds();
        watched->setProperty(probe::ClickInSight::kInSight, painting);
        const QString stages = QStringLiteral("received %1 built %2 laid-out %3 painting %4")
                                   .arg(watched->property("belvixProbeReceived").toLongLong())
                                   .arg(watched->property("belvixProbeBuilt").toLongLong())
                                   .arg(watched->property("belvixProbeLaidOut").toLongLong())
                                   .arg(painting);
        // The card paints first, then its parts, then the frame is flushed: the stamp goes on
        // the queue, behind the rest of this frame.
        QMetaObject::invokeMethod(
            this,
            [this, stages, arrival = arrivals_.take(watched)] {
                const qint64 shown = monotonicNanoseconds();
                QString wakes;
                if (arrival) wakes = QLatin1Char(' ') + WakeCount::now().since(*arrival);
                report(QStringLiteral("card %1 %2%3").arg(shown).arg(stages, wakes));
            },
            Qt::QueuedConnection);
        trace_.dump(watched->property("belvixProbeReceived").toLongLong(), painting);
        return false;
    }

private:
    // Taps the dialog's first button once it is up and read; a dialog left open would stay
    // under every card, and no merchant leaves it there.
    void dismissLater(QWidget *dialog)
    {
        QMetaObject::invokeMethod(
            this,
            [dialog = QPointer<QWidget>(dialog)] {
                if (!dialog || !dialog->isVisible()) return;
                auto *button = dialog->findChild<QAbstractButton *>(QStringLiteral("kit.dialog.button.0"));
                if (!button) return;
                const auto *message = dialog->findChild<QWidget *>(QStringLiteral("kit.dialog.message"));
                const QString text = message ? message->property("text").toString() : QString();
                clickOnceSeen(button, [text] { report(QStringLiteral("dismissed %1").arg(text)); });
            },
            Qt::QueuedConnection);
    }

    static QWidget *visibleCard()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (w->inherits("ZQBiddingRobOrderView") && w->isVisible()) return w;
        return nullptr;
    }

    void readCommands()
    {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            commands_->setEnabled(false); // the bench went away
            return;
        }
        pending_ += QByteArray(buffer, int(n));
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
            const QByteArray command = pending_.left(end).trimmed();
            pending_.remove(0, end + 1);
            if (command == "close") {
                QWidget *close = visibleWidget(QStringLiteral("closeButton"));
                // The one close button serves every card: the card in sight is what was read.
                if (close) clickOnceSeen(close, [] { report(QStringLiteral("closed")); }, visibleCard());
                else report(QStringLiteral("no close button"));
            } else if (command == "next") {
                nextPoll_.start(10);
            } else if (command == "quit") {
                QCoreApplication::quit();
            } else {
                report(QStringLiteral("unknown command %1").arg(QString::fromUtf8(command)));
            }
        }
    }

    // The next button shows at the countdown's tick once a bid waits.
    void tapNext()
    {
        QWidget *card = visibleCard();
        if (!card) return;
        for (QWidget *button : card->findChildren<QWidget *>()) {
            const QString name = button->objectName();
            if ((name == QLatin1String("nextButton") || name == QLatin1String("showNextButton")) && button->isVisible()
                && button->isEnabled()) {
                nextPoll_.stop();
                clickOnceSeen(button, [] { report(QStringLiteral("next")); });
                return;
            }
        }
    }

    QSocketNotifier *commands_;
    QByteArray pending_;
    QTimer nextPoll_;
    bool mainPageSeen_ = false;
    qint64 lastSocket_ = 0;
    std::optional<WakeCount> arrival_;                // at the last socket activity
    QHash<QObject *, std::optional<WakeCount>> arrivals_; // cards built, until their frame
    EventTrace trace_{qEnvironmentVariable("BELVIX_PROBE_TRACE")};
};

void startProbe()
{
    if (qEnvironmentVariableIsSet("BELVIX_PROBE_STUCK_WORKER")) QThreadPool::globalInstance()->start(&belvixProbeStuckWorker);
    const QString mode = qEnvironmentVariable("BELVIX_PROBE");
    if (mode.isEmpty()) return;
    const int deadline = qEnvironmentVariableIsSet("BELVIX_PROBE_DEADLINE_MS")
                             ? qEnvironmentVariableIntValue("BELVIX_PROBE_DEADLINE_MS")
                             : 30000;
    QTimer::singleShot(deadline, qApp, [] {
        report(QStringLiteral("deadline"));
        QCoreApplication::exit(3);
    });
    const QStringList parts = mode.split(QLatin1Char(':'));
    if (parts.value(0) == QLatin1String("frame") && parts.size() == 2) {
        (new FrameStamp(parts[1]))->setParent(qApp); // ends with the application
    } else if (parts.value(0) == QLatin1String("sign-in") && parts.size() == 3) {
        report(QStringLiteral("started"));
        (new SignIn(parts[1], parts[2]))->setParent(qApp);
    } else if (parts.value(0) == QLatin1String("bids") && parts.size() == 3) {
        report(QStringLiteral("started"));
        (new SignIn(parts[1], parts[2], true))->setParent(qApp);
        (new BidCards)->setParent(qApp);
    } else if (mode == QLatin1String("minimise")) {
        (new MinimiseAndWait)->setParent(qApp);
    } else {
        report(QStringLiteral("unknown mode %1").arg(mode));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
