#include "FuzzApp.h"

#include "foundation/account/ZQLoginDataSource.h"
#include "foundation/account/ZQLoginManager.h"
#include "foundation/account/ZQLoginPassportDataSource.h"
#include "foundation/account/ZQPassportValidateCodeDataSource.h"
#include "foundation/network/OVBaseRequest.h"

// Sign-in answers of the account and business servers through the login manager: the
// account's sign-in (which may switch the current user, make a user folder from the answer's
// id, or ask for a captcha), the captcha picture and the business sign-in; the sign-in value
// of a "Set-Cookie" header.
//
// Input: which answer ("l" business sign-in, "c" captcha picture, anything else account sign-in),
// HTTP status, "Set-Cookie" header, body, separated by lines "--".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::App &app = fuzz::App::shared();
    const QList<QByteArray> f = fuzz::fields(fuzz::bytes(data, size), 4);
    bool numeric = false;
    const int status = f[1].trimmed().toInt(&numeric);
    QVariantMap headers;
    if (!f[2].isEmpty()) headers.insert(QStringLiteral("Set-Cookie"), QString::fromUtf8(f[2]));
    (void)OVDataSource::ppuOfSetCookie(QString::fromUtf8(f[2]));
    const kit::HttpResponse response = fuzz::answer(numeric ? status : 200, headers, f[3]);

    ZQLoginManager login;
    int calls = 0;
    auto count = [&calls](const QVariant &, const kit::Error &) { ++calls; };
    // Each answer goes to the call the manager started (which the offline transport would fail
    // later: that call is ended once answered, so only this answer counts).
    auto answer = [&](const std::shared_ptr<OVDataSource> &source, const kit::HttpResponse &r) {
        FUZZ_CHECK(source && source->isExecuting());
        source->request()->takeResponse(r);
        source->endRunningCall();
    };
    const QByteArray which = f[0].trimmed();
    if (which == "l") {
        login.ZQLoginWithHandle(count);
        answer(login.loginDataSource(), response);
    } else if (which == "c") {
        // The captcha picture of the key a first answer asked for.
        login.ZQLoginPassportWithUserName(QStringLiteral("fuzz"), QStringLiteral("secret"), QString(), count);
        answer(login.loginPassportDataSource(),
               fuzz::answer(200, {}, R"({"code":785,"msg":"需要验证码","data":{"vcodekey":"k1"}})"));
        login.ZQPassportValidCodeImage();
        if (login.passportVcodeDataSource()) answer(login.passportVcodeDataSource(), response);
    } else {
        login.ZQLoginPassportWithUserName(QStringLiteral("fuzz"), QStringLiteral("secret"), QString(), count);
        answer(login.loginPassportDataSource(), response);
    }
    app.settle();
    FUZZ_CHECK(calls <= 1);

    // The current user stays one with a usable folder name, whatever the answer held.
    const auto user = app.manager->userHistory()->currentUser();
    FUZZ_CHECK(!user || user->isValid());
    return 0;
}
