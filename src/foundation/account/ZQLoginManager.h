#pragma once

#include "foundation/network/OVDataSourceDelegate.h"
#include "kit/core/Error.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Codes of the sign-in errors made here (domain ZQERRORDOMAIN), beside the account server's
// own (786 wrong captcha, 9 and 11 account security …) and the request layer's.
enum ZQLoginErrorCode : qint64 {
    ZQLoginErrorUnknown = -1,             // "未知错误": an answer of the wrong shape
    ZQLoginErrorEmptyUserName = -100,     // "用户名为空"
    ZQLoginErrorEmptyPassword = -101,     // "密码为空"
    ZQLoginErrorEmptyUserNameAndPassword = -102, // "用户名和密码为空"
    ZQLoginErrorInvalidUser = -103,       // "服务端返回无效用户"
    ZQLoginErrorNeedCaptcha = 785,        // handled here: the captcha picture is fetched
};

class ZQLoginManagerDelegate;
class ZQPassportValidCodeDelegate;
class ZQLoginPassportDataSource;
class ZQPassportValidateCodeDataSource;
class ZQLoginDataSource;
class ZQLogoutDataSource;

// Signs a merchant in without any page: first at the account server (user name, password
// encrypted with the server's key, a picture captcha when the server asks for one), which
// makes the account current; then at the business server, which stores the company, the
// phone-binding flag and the single-device token. Also signs the session out at the server.
//
//   ZQLoginManager login_;                                 // a member of the login page
//   login_.setPassportValidCodeDelegate(weakCaptchaView); // gets the captcha pictures
//   login_.ZQLoginPassportWithUserName(name, password, typedCaptcha,
//       kit::guard(this, [this](const QVariant &, const kit::Error &e) {
//           if (e) return showError(e);                    // 786, 9, 11, -100…-103, network
//           login_.ZQLoginWithHandle(kit::guard(this, [this](const QVariant &data, const kit::Error &e) { … }));
//       }));
//
// Every call ends in exactly one callback (the captcha request of code 785 aside, which goes
// to the captcha delegate and keeps the sign-in callback for the next attempt); an answer of
// the wrong shape gives the error "未知错误". Input errors (codes -100 to -102) are called back
// at once. A callback is cleared once called, except after an input error. Sign-in answers and
// passwords never reach debug lines or the usage log; the password is kept in the keychain
// with the user record.
//
// Ownership: the manager may be held any way (a shared_ptr, a plain member, a local); its
// requests reach it only while it lives, and a manager destroyed meanwhile is simply not told
// (the sign-in of a request already sent still completes at the servers). Its delegates are
// held weakly, so a page that owns the manager may be its delegate. Not copyable. One manager
// per screen; main thread only.
class ZQLoginManager : public OVDataSourceDelegate {
public:
    using Handle = std::function<void(const QVariant &data, const kit::Error &error)>;

    ZQLoginManager();
    ~ZQLoginManager() override;
    ZQLoginManager(const ZQLoginManager &) = delete;
    ZQLoginManager &operator=(const ZQLoginManager &) = delete;

    // Account-server sign-in (see the class comment).
    void ZQLoginPassportWithUserName(const QString &userName, const QString &password, const QString &validCode, Handle handle);
    // Fetches the captcha picture of the last key the account server handed out (nothing
    // without one).
    void ZQPassportValidCodeImage();
    // Business-server sign-in of the current account.
    void ZQLoginWithHandle(Handle handle);
    // Server sign-out of the current account's session (`userId` is not used): the callback
    // gets the outcome; with nobody signed in it is called at once, without a request. The
    // caller signs out locally on its own.
    void ZQLogoutWithUserId(const QString &userId, Handle handle);

    // Held weakly: null once the delegate is gone.
    std::shared_ptr<ZQLoginManagerDelegate> loginDelegate() const { return loginDelegate_.lock(); }
    void setLoginDelegate(std::weak_ptr<ZQLoginManagerDelegate> delegate) { loginDelegate_ = std::move(delegate); }
    std::shared_ptr<ZQPassportValidCodeDelegate> passportValidCodeDelegate() const { return passportValidCodeDelegate_.lock(); }
    void setPassportValidCodeDelegate(std::weak_ptr<ZQPassportValidCodeDelegate> delegate)
    {
        passportValidCodeDelegate_ = std::move(delegate);
    }
    // The captcha key of the last answer that asked for a captcha; sent with every later attempt.
    QString vcodeKey() const { return vcodeKey_; }

    std::shared_ptr<ZQLoginPassportDataSource> loginPassportDataSource() const { return loginPassportDataSource_; }
    std::shared_ptr<ZQPassportValidateCodeDataSource> passportVcodeDataSource() const { return passportVcodeDataSource_; }
    std::shared_ptr<ZQLoginDataSource> loginDataSource() const { return loginDataSource_; }
    std::shared_ptr<ZQLogoutDataSource> logoutDataSource() const { return logoutDataSource_; }

    // OVDataSourceDelegate, by tag.
    void dataSourceWillStart(OVDataSource *dataSource) override;
    void dataSourceDidFinish(OVDataSource *dataSource) override;
    void dataSourceFailed(OVDataSource *dataSource, const kit::Error &error) override;
    void dataSourceCancelled(OVDataSource *dataSource) override;

private:
    class Relay;

    void passportFinished(OVDataSource *dataSource);
    void passportFailed(OVDataSource *dataSource, const kit::Error &error);
    void loginFinished(OVDataSource *dataSource);
    void captchaFinished(OVDataSource *dataSource);
    // Calls the callback in `slot` once and clears it.
    static void finish(Handle &slot, const QVariant &data, const kit::Error &error);
    void logSignIn(const kit::Error &failure) const;

    Handle passportTaskFinish_;
    Handle taskFinish_;
    Handle logoutTaskFinish_;
    // The data sources' delegate: passes their messages on while this manager lives.
    std::shared_ptr<Relay> relay_;
    std::weak_ptr<ZQLoginManagerDelegate> loginDelegate_;
    std::weak_ptr<ZQPassportValidCodeDelegate> passportValidCodeDelegate_;
    QString vcodeKey_;
    std::shared_ptr<ZQLoginPassportDataSource> loginPassportDataSource_;
    std::shared_ptr<ZQPassportValidateCodeDataSource> passportVcodeDataSource_;
    std::shared_ptr<ZQLoginDataSource> loginDataSource_;
    std::shared_ptr<ZQLogoutDataSource> logoutDataSource_;
};
