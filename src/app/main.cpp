// The belvix program: the app's integration, options, the data folder and the servers, the
// registrations of every library, then the application delegate's launch and the event loop.

#include "app/AppDelegate.h"
#include "app/AppOptions.h"
#include "app/DataFolderMigration.h"
#include "app/FirstFrameHooks.h"
#include "bidlist/BidListRegistration.h"
#include "detail/DetailRegistration.h"
#include "grab/GrabRegistration.h"
#include "grab/GrabWarmUp.h"
#include "messages/MessagesRegistration.h"
#include "messages/notice/MessageWebPages.h"
#include "myorders/MyOrdersRegistration.h"
#include "photos/PhotosRegistration.h"
#include "returns/ReturnsRegistration.h"
#include "ui/screens/ZQBiddingLoginViewController.h"
#include "usercenter/UserCenterRegistration.h"
#include "usercenter/web/UserCenterWebPages.h"

#include "foundation/integration/BelvixIntegration.h"
#include "foundation/network/ServerSettings.h"
#include "kit/core/Bundle.h"
#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/NetError.h"
#include "kit/push/PushCenter.h"
#include "kit/speech/SpeechEngine.h"
#include "kit/system/ApplicationLifecycle.h"
#include "kit/system/ExitDeadline.h"
#include "kit/system/HeapWarmUp.h"
#include "kit/system/SingleInstance.h"
#include "kit/system/TerminationSignals.h"
#include "kit/ui/Style.h"

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>


namespace {

constexpr double kDefaultFontSize = 14;
// About what the main thread allocates up to the login page's first frame (4 MiB; more costs
// more to map than it saves).
constexpr std::size_t kLaunchHeapBytes = std::size_t(4) << 20;

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Whether the sandbox line in `file` is one the request layer takes; *why says what is wrong.
bool checkSandboxInfo(const QString &file, QString *why)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read the sandbox information %1").arg(file);
        return false;
    }
    QString error;
    const auto settings = ServerSettings::fromSandboxInfo(f.readLine(), &error);
    if (!settings) {
        *why = QStringLiteral("the sandbox information in %1 is refused: %2").arg(file, error);
        return false;
    }
    // Its authority is checked here too: without it every call to the sandbox would fail.
    if (const QString &ca = settings->certificateAuthority; !ca.isEmpty()) {
        if (const kit::Error e = kit::HttpTransport::checkCertificateAuthorities({ca})) {
            *why = QStringLiteral("the certificate authority %1 that the sandbox information in %2 names %3")
                       .arg(ca, file, e.code == kit::NetError::FileNotReadable ? QStringLiteral("cannot be read")
                                                                              : QStringLiteral("holds no certificate"));
            return false;
        }
    }
    return true;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    // First of all: the data folder, the texts kit shows and the keys it keeps depend on it.
    registerBelvixIntegration();

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const AppOptions options = AppOptions::parse(arguments);
    switch (options.action) {
    case AppOptions::ShowHelp: print(stdout, AppOptions::helpText()); return 0;
    case AppOptions::ShowVersion:
        print(stdout, QStringLiteral("belvix %1 (build %2)\n").arg(kit::Bundle::shortVersion(), kit::Bundle::buildNumber()));
        return 0;
    case AppOptions::Fail: print(stderr, QStringLiteral("belvix: %1\nTry 'belvix --help'.\n").arg(options.error)); return 2;
    case AppOptions::Run: break;
    }
    // The launch's fresh memory is made resident in one call rather than page by page.
    kit::warmUpHeap(kLaunchHeapBytes);

    // The servers: the sandbox's when named (checked here, so that a wrong file is an error
    // rather than a quiet fall-back to the built-in addresses), else the built-in ones.
    if (!options.sandboxInfo.isEmpty()) qputenv("BELVIX_SANDBOX_INFO", QFile::encodeName(options.sandboxInfo));
    if (const QString info = qEnvironmentVariable("BELVIX_SANDBOX_INFO"); !info.isEmpty()) {
        QString why;
        if (!checkSandboxInfo(info, &why)) {
            print(stderr, QStringLiteral("belvix: %1\n").arg(why));
            return 2;
        }
    }
    if (!options.dataDir.isEmpty()) {
        const QString root = QDir(options.dataDir).absolutePath();
        // Made when missing; one that is there keeps its mode until the launch has checked its
        // files (a start that stops changes nothing).
        if (!kit::Paths::makeMissingDirs(root)) {
            print(stderr, QStringLiteral("belvix: cannot make the data folder %1\n").arg(root));
            return 2;
        }
        kit::Paths::setRoot(root);
    } else {
        const auto moved = DataFolderMigration::run(DataFolderMigration::earlierFolder(), kit::Paths::root());
        if (!moved.note.isEmpty()) print(stderr, moved.note + u'\n');
    }
    if (!hasDisplay()) {
        print(stderr, QStringLiteral("belvix: no display (neither $DISPLAY nor $WAYLAND_DISPLAY is set).\n"
                                     "Run it under a virtual display:  xvfb-run -a belvix\n"
                                     "or without any window:           QT_QPA_PLATFORM=offscreen belvix\n"));
        return 1;
    }

    // The web pages' engine shares the widgets' graphics contexts; it must be told before the
    // application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Belvix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Belvix"));
    QApplication::setApplicationVersion(kit::Bundle::shortVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral(BELVIX_DESKTOP_ID));
    // The app's own font for every widget, so that no other family is loaded for defaults.
    QApplication::setFont(kit::systemFont(kDefaultFontSize));
    // Every way out from here on ends within a bounded time, whatever still runs then (a quit
    // arms the deadline as the event loop returns, below).
    const auto boundedExit = qScopeGuard([] { kit::ExitDeadline::arm(); });

    // One running app per data folder: a second start brings the running window to the front
    // and ends, so that two processes never write the same archives, database and caches.
    // Before anything that changes files, sockets or the server: a second start touches
    // nothing of the running one's (the launch purges leftover evidence photos, which would be
    // the running form's pictures).
    kit::SingleInstance instance(kit::Paths::root());
    switch (instance.acquire()) {
    case kit::SingleInstance::Acquired: break;
    case kit::SingleInstance::HeldByAnother:
        if (instance.requestRaise()) {
            print(stdout, QStringLiteral("belvix: Belvix is already running with the data folder %1; "
                                         "its window was brought to the front.\n").arg(kit::Paths::root()));
            return 0;
        }
        print(stderr, QStringLiteral("belvix: Belvix is already running with the data folder %1 (process %2); "
                                     "quit it first, or start with another --data-dir.\n")
                          .arg(kit::Paths::root()).arg(instance.holderProcessId()));
        return 1;
    case kit::SingleInstance::Failed:
        print(stderr, QStringLiteral("belvix: %1\n").arg(instance.errorText()));
        return 2;
    }

    // Reading the font configuration is the part of the fonts that threads share: a worker does
    // it while the main thread prepares the application. The faces themselves are not warmed
    // there: Qt keeps loaded faces per thread, so the main thread would load them again, and it
    // would wait for the font database's lock meanwhile.
    // It first compiles the patterns that mask debug lines, for the launch's first line (the
    // version check's request is logged as it is made, before the fonts are needed).
    const kit::ThreadHandOff fontsHandOff;
    QFuture<void> fonts = fontsHandOff.send([](auto task) { return QtConcurrent::run(std::move(task)); }, [] {
        kit::prepareRedaction();
        (void)QFontDatabase::families();
    });
    // Every way out waits for it: a worker reading the fonts after the application ended
    // crashes (a second start that only raises the running window leaves within milliseconds).
    const auto joinFonts = qScopeGuard([&] {
        fonts.waitForFinished();
        fontsHandOff.joined();
    });
    // Most launches open on the login page: another worker draws its pictures meanwhile.
    ZQBiddingLoginViewController::preparePictures();

    // Every library's registrations, once, before the launch.
    registerGrab();
    registerBidList();
    registerDetail();
    registerMessages();
    registerUserCenter();
    registerMyOrders();
    registerUserCenterWebPages();
    registerMessageWebPages();
    registerReturns();
    registerPhotos();

    // A signal to end takes the way out of a quit.
    kit::TerminationSignals::install();
    int status = 0;
    {
        auto hooks = std::make_shared<FirstFrameHooks>();
        // The TLS back end's worker, readied after the first frame, ends before the application.
        const auto joinTls = qScopeGuard([&hooks] { hooks->finishBackgroundWork(); });
        auto delegate = std::make_shared<AppDelegate>(hooks);
        delegate->install();
        delegate->setWarmUpSteps(&GrabWarmUp::steps);
        delegate->setSettledWork([] { kit::SpeechEngine::shared()->prepare(); });
        QObject::connect(&instance, &kit::SingleInstance::raiseRequested, delegate.get(), &AppDelegate::raiseWindow);
        if (delegate->didFinishLaunching(kit::ApplicationLifecycle::shared()->takeLaunchOptions())) {
            // A data folder that did not let the lock's socket be made is the program's own now.
            instance.listen();
            status = QApplication::exec();
            kit::ExitDeadline::arm(); // the way out of a quit is bounded from here
        } else {
            // As a data folder that cannot be used at all: one line, nothing changed.
            print(stderr, QStringLiteral("belvix: %1\n").arg(delegate->launchRefusal()));
            status = 2;
        }
    }
    // Pages hand their views to deleteLater() and a window lets go of its root page's view; the
    // event loop has ended, so what is left goes here, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qDeleteAll(QApplication::topLevelWidgets());
    // The network's objects hold TLS state that only Qt's TLS layer can free, and that layer
    // ends with the application: they end first.
    kit::PushCenter::replace(nullptr);
    kit::ImageLoader::replace(nullptr);
    kit::HttpTransport::replace(nullptr);
    return status;
}
