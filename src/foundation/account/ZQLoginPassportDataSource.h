#pragma once

#include "foundation/network/OVDataSource.h"

// The account server's sign-in (tag 19): the user name, the password encrypted with the
// account server's public key (hexadecimal), the device identifier and the client check value
// "vcode", and a picture captcha when the server asked for one.
//
//   auto ds = kit::make<ZQLoginPassportDataSource>(manager);
//   ds->setUserName(name);
//   ds->setPassword(password);
//   ds->startLoginPassortWithValidCode(typedCaptcha, vcodeKey);
//
// The answer is the account server's {"code", "errorMsg", "data"}, counted only with a 2xx
// status: code "0" (also the number 0) is accepted and data() is the answer's dictionary with
// "ppu" added from its "Set-Cookie"; any other code fails with that code and "errorMsg" (or
// "未知错误"), and data() keeps the answer (the captcha key is in it). Never cached.
// Main thread.
class ZQLoginPassportDataSource : public OVDataSource {
public:
    using OVDataSource::OVDataSource;
    void initSubObjects() override { setNetworkTag(EZQNetworkLoginPassportTag); }
    void createRequest() override;
    kit::Error parseServerData(const QVariant &body) override;
    bool mayCacheAnswers() const override { return false; }

    QString userName() const { return userName_; }
    void setUserName(const QString &name) { userName_ = name; }
    QString password() const { return password_; }
    void setPassword(const QString &password) { password_ = password; }

    // Sends nothing while the user name or the password is null. "vcodekey" and "validcode"
    // go along only when both are non-empty.
    void startLoginPassortWithValidCode(const QString &validCode, const QString &vcodeKey);

    // The sign-in form without the captcha fields.
    static QVariantMap loginForm(const QString &userName, const QString &password);
    // Characters 9 to 16 of the MD5 text of name + device id + "1" + the client constant.
    static QString checkValue(const QString &userName, const QString &deviceId);

private:
    QString userName_;
    QString password_;
};
