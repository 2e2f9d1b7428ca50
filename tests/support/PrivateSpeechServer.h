#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kit::test {

// A speech-dispatcher server of the test's own, on a socket in a temporary folder, whose one
// voice ("mandarin", language zh) makes no sound: each message it speaks is written to a file
// as a line, and then it keeps "speaking" until the test lets it end (release()); a message
// that ends so adds the line "end". A cancelled message is killed while it waits, so it adds
// nothing more. While the server lives, SPEECHD_ADDRESS names it, so the client library of this
// process (and spd-say, started with environment()) reaches it and starts no other.
//
//   kit::test::PrivateSpeechServer server;
//   if (!server.start()) GTEST_SKIP() << qPrintable(server.errorText());
//   engine->speak("新订单", listener);
//   ASSERT_TRUE(kit::test::waitFor([&] { return server.spoken() == QStringList{"新订单"}; }));
//   ASSERT_TRUE(kit::test::waitFor([&] { return server.release(); }));
//
// Main thread only.
class PrivateSpeechServer {
public:
    PrivateSpeechServer();
    ~PrivateSpeechServer();
    PrivateSpeechServer(const PrivateSpeechServer &) = delete;
    PrivateSpeechServer &operator=(const PrivateSpeechServer &) = delete;

    // False (see errorText()) when speech-dispatcher is not installed or did not come up.
    bool start(int deadlineMs = 15000);
    // speech-dispatcher (and spd-say) are not installed: tests skip rather than fail.
    bool isMissing() const { return missing_; }
    QString errorText() const { return error_; }
    // The lines written so far: the text of each message begun, "end" after each that ended.
    QStringList spoken() const;
    // Lets the message now speaking end; false when none is waiting to.
    bool release();
    // The environment for a client program of this server (spd-say).
    QProcessEnvironment environment() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    QByteArray previousAddress_;
    bool hadAddress_ = false;
    bool missing_ = false;
    QString error_;
};

} // namespace kit::test
