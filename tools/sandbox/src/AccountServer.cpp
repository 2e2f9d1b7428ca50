/*
 * Serves the sandbox's two account endpoints: a POST sign-in form and GET captcha pictures. Any
 * other path gets 404, and a wrong method gets 405. Sign-in checks, in order, the fixed form
 * fields, the hex cipher, the MD5-based check value, then a captcha, and only then decrypts the
 * password with the RSA key given at construction. Failed sign-ins are counted per user name in
 * failures_ and cleared on success. Sessions and captchas live in the shared State, and State and
 * Settings are held by reference, so both must outlive the server.
 */
#include "AccountServer.h"

#include "Captcha.h"
#include "Certificates.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRegularExpression>

namespace sandbox {

namespace {

// Every account answer is wrapped in this envelope: "code", "errorMsg" and "data", which defaults
// to an empty object.
HttpResponse answer(const QString &code, const QString &errorMsg, const QJsonObject &data = {})
{
    return HttpResponse::json({{"code", code}, {"errorMsg", errorMsg}, {"data", data}});
}

bool isHex(const QString &s)
{
    // Requires whole bytes: an even, non-zero number of hex digits, so an empty cipher is
    // rejected.
    static const QRegularExpression re(QStringLiteral("^(?:[0-9a-fA-F]{2})+$"));
    return re.match(s).hasMatch();
}

// The form must carry each of these exact values. A missing or different one gets code "2".
const std::pair<const char *, const char *> kFixedFields[] = {
    {"vptype", "RSA2"}, {"rsakeyversion", "1"}, {"ctype", "1"},
    {"source", "zqpm-ios"}, {"loginflag", "0"}, {"needpiccheck", "true"},
};

} // namespace

AccountServer::AccountServer(State &state, Settings &settings, QByteArray passwordKeyPem)
    : state_(state), settings_(settings), passwordKeyPem_(std::move(passwordKeyPem))
{
}

QString AccountServer::checkValue(const QString &userName, const QString &deviceId, const QString &clientConstant)
{
    // The literal '1' between the device id and the constant is part of the hashed text.
    const QByteArray text = (userName + deviceId + QLatin1Char('1') + clientConstant).toUtf8();
    // Takes characters 8 to 15 of the 32-character hex digest, so the value is always 8 lowercase
    // hex characters.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().mid(8, 8));
}

HttpOutcome AccountServer::handle(const HttpRequest &request)
{
    if (request.path == QLatin1String("/pso/domclientunionlogin")) {
        if (request.method != "POST") return HttpResponse::text(405, QStringLiteral("use POST"));
        return signIn(request);
    }
    if (request.path == QLatin1String("/validcode/get")) {
        if (request.method != "GET") return HttpResponse::text(405, QStringLiteral("use GET"));
        return captchaPicture(request);
    }
    return HttpResponse::text(404, QStringLiteral("no such page"));
}

HttpOutcome AccountServer::signIn(const HttpRequest &r)
{
    const QString userName = r.form.value(QStringLiteral("username"));
    const QString deviceId = r.form.value(QStringLiteral("mid"));
    const QString cipherHex = r.form.value(QStringLiteral("p3"));
    for (const auto &[name, value] : kFixedFields) {
        if (r.form.value(QLatin1String(name)) != QLatin1String(value)) return answer(QStringLiteral("2"), QStringLiteral("参数错误"));
    }
    if (userName.isEmpty() || deviceId.isEmpty() || !isHex(cipherHex))
        return answer(QStringLiteral("2"), QStringLiteral("参数错误"));
    if (r.form.value(QStringLiteral("vcode")) != checkValue(userName, deviceId, settings_.clientConstant))
        return answer(QStringLiteral("3"), QStringLiteral("客户端校验失败"));

    Merchant *m = state_.merchantByName(userName);
    // value() gives 0 for a name never seen. With captchaAfter at 3, a captcha is needed from the
    // fourth try after three failures, unless the merchant is marked captchaAlways.
    const bool needCaptcha = (m && m->captchaAlways) || failures_.value(userName) >= settings_.captchaAfter;
    if (needCaptcha) {
        const QString key = r.form.value(QStringLiteral("vcodekey"));
        const QString typed = r.form.value(QStringLiteral("validcode"));
        const auto text = state_.captchaText(key);
        if (key.isEmpty() || typed.isEmpty() || !text)
            return answer(QStringLiteral("785"), QStringLiteral("请输入图片验证码"), {{"vcodekey", state_.newCaptcha()}});
        // A wrong answer does not drop the captcha here.
        if (typed.compare(*text, Qt::CaseInsensitive) != 0)
            return answer(QStringLiteral("786"), QStringLiteral("图片验证码输入错误"));
        state_.dropCaptcha(key); // one sign-in per captcha
    }

    // Decryption comes after the captcha. A cipher that fails to decrypt answers code 4 and does
    // not count as a failure.
    const auto password = rsaDecrypt(passwordKeyPem_, QByteArray::fromHex(cipherHex.toLatin1()));
    if (!password) return answer(QStringLiteral("4"), QStringLiteral("密码无法解密"));
    // An unknown name and a wrong password get the same answer and both count, which is why
    // failures_ also holds unknown names.
    if (!m || QString::fromUtf8(*password) != m->password) {
        failures_[userName] += 1;
        return answer(QStringLiteral("1"), QStringLiteral("用户名或密码错误"));
    }
    // A held account answers code 9 even with the right password, and its failure count is not
    // cleared.
    if (m->securityHold) return answer(QStringLiteral("9"), QStringLiteral("账户存在安全隐患"));

    failures_.remove(userName);
    const QString ppu = state_.openSession(m->userId);
    HttpResponse ok = HttpResponse::json({
        {"code", "0"},
        {"errorMsg", ""},
        {"userId", m->userId},
        {"data", QJsonObject{{"userId", m->userId}, {"userName", m->userName}}},
    });
    ok.headers.append({"Set-Cookie", "PPU=\"" + ppu.toLatin1() + "\"; Path=/; HttpOnly"});
    return ok;
}

HttpOutcome AccountServer::captchaPicture(const HttpRequest &r)
{
    const QString key = r.query.value(QStringLiteral("vcodekey"));
    const auto text = state_.captchaText(key);
    // A wrong source or an unknown key gets a JSON error instead of a picture.
    if (r.query.value(QStringLiteral("source")) != QLatin1String("zqpm-ios") || !text)
        return HttpResponse::json({{"code", "1"}, {"msg", "验证码已失效"}});
    // qHash with the fixed seed 0 gives the same number for the same key on each request.
    return HttpResponse::bytes(renderCaptcha(*text, qHash(key, 0)), "image/jpeg");
}

} // namespace sandbox
