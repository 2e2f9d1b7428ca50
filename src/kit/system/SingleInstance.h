#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kit {

class Timer;

// One running program per data folder, so that two processes never write the same files.
//
//   kit::SingleInstance instance(kit::Paths::root());
//   switch (instance.acquire()) {
//   case kit::SingleInstance::Acquired:
//       QObject::connect(&instance, &kit::SingleInstance::raiseRequested, window, [window] { raise(window); });
//       break;
//   case kit::SingleInstance::HeldByAnother:
//       return instance.requestRaise() ? 0 : 1; // the running one comes to the front
//   case kit::SingleInstance::Failed:
//       return 2;                                // instance.errorText() says why
//   }
//
// The holder keeps the kernel's lock on a file ("instance.lock" in the folder, which names its
// process; the lock goes with the process however it ends, so a dead holder's file is simply
// taken over; the file stays) and listens on a local socket of mode 0600 ("instance.socket"
// in the folder, or, when that path is too long for a socket, a name derived from it in the
// per-user runtime folder). Over the socket it accepts one request only: the line "raise",
// answered "raised" after raiseRequested, however long the raise takes (sent at once, so that
// a holder that ends right after still answered); anything else, or no
// request within 2 s, closes the connection (a holder busy for longer first takes a request
// that came meanwhile, and answers it). Both the lock and the socket go with the object. A
// folder that is there keeps its mode: where it does not let the holder make its socket (a
// read-only folder with the lock file of an earlier run), listen() tries again later, once the
// program has made the folder its own.
// acquire() and raiseRequested on the thread the object lives on (it needs an event loop);
// requestRaise() blocks, up to its time-out, on any thread.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum Result { Acquired, HeldByAnother, Failed };

    explicit SingleInstance(QString folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder's lock (making the folder, mode 0700, when missing) and starts listening.
    Result acquire();
    bool isHolder() const { return lockFile_ >= 0; }
    // Starts listening for raise requests where acquire() could not; true once listening (false
    // for a process that does not hold the lock).
    bool listen();
    bool isListening() const;
    // Why acquire() failed.
    QString errorText() const { return error_; }
    // The process that holds the lock, as its lock file says (0 when unknown).
    qint64 holderProcessId() const;

    // Asks the holder to bring its window to the front; true once it said it did. A holder that
    // is busy (still starting, or on a loaded machine) takes seconds to come to its socket, and
    // telling a second start to quit a program about to come to the front would be wrong.
    bool requestRaise(int timeoutMs = 10000) const;

    QString lockPath() const;
    QString socketPath() const { return socketPath_; }

signals:
    void raiseRequested();

private:
    QString makeSocketPath() const;
    void accept();
    void read(QLocalSocket *socket, Timer &cutOff);

    QString folder_;
    QString socketPath_;
    QString lockPath_;
    int lockFile_ = -1; // held while open
    std::unique_ptr<QLocalServer> server_;
    QString error_;
};

} // namespace kit
