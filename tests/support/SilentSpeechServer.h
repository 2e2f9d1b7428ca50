#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace kit::test {

// A speech server that has stopped answering: it listens where the speech client library looks
// under a runtime folder (RUNTIME/speech-dispatcher/speechd.sock), takes every connection and
// reads what the client sends, and never answers: it keeps the client waiting in the library's
// call, or hangs up on it at its first command. It serves on a thread of its own, so a test
// thread held up by its client does not hold it up.
//
//   kit::test::SilentSpeechServer server(runtime.path(), SilentSpeechServer::KeepWaiting, 20000);
//   ASSERT_TRUE(server.listening());
//   ASSERT_TRUE(kit::test::waitFor([&] { return server.clientWaits(); }));
//   speech.shutDown();                 // must not wait for the server
//   EXPECT_FALSE(server.hungUp());     // true: the safety net had to end the client's wait
//
// `netMs` after its start (0: never) it hangs up on every client by itself, so that code that
// waits for it without a limit ends in a failed test rather than a hung one. Its calls come from
// one thread.
class SilentSpeechServer {
public:
    enum OnCommand { KeepWaiting, HangUp };

    SilentSpeechServer(const QString &runtimeDir, OnCommand onCommand, int netMs = 0);
    ~SilentSpeechServer(); // hangs up and stops listening
    SilentSpeechServer(const SilentSpeechServer &) = delete;
    SilentSpeechServer &operator=(const SilentSpeechServer &) = delete;

    bool listening() const { return listener_ >= 0; }
    QString socketPath() const { return path_; }
    // A client has sent a command on a connection that is still open: it waits for the answer.
    bool clientWaits() const { return waiting_; }
    // The safety net ended the clients' wait.
    bool hungUp() const { return hungUp_; }
    // Closes every connection (the clients' calls fail) and takes no more.
    void hangUp();

private:
    void serve(OnCommand onCommand, int netMs);

    QString path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1}; // a pipe that ends serve()
    std::atomic<bool> waiting_ = false;
    std::atomic<bool> hungUp_ = false;
    std::thread thread_;
};

} // namespace kit::test
