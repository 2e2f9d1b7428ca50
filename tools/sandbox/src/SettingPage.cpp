/*
 * Serves the per-merchant settings page. handle() first checks the method, then checks that the
 * "ppu" cookie is a live session of the query's userId. On POST it folds the form fields into that
 * user's stored Conditions, and form() renders them back as HTML. Conditions live only in saved_,
 * keyed by user id, so a user who never saved reads as the Conditions defaults. Every choice the
 * page shows or accepts comes from the two value and label tables.
 */
#include "SettingPage.h"

#include <QUrl>

namespace sandbox {

namespace {

struct SettingChoice {
    const char *value;
    const char *text;
};
// Each value is at once the form field's name or option value and the text that gets stored, so
// only values listed here can survive a POST.
constexpr SettingChoice kSettingKinds[] = {{"decoration", "装修"}, {"cleaning", "保洁"}, {"babysitter", "保姆月嫂"}, {"repair", "维修"}};
constexpr SettingChoice kSettingHours[] = {{"all", "全天"}, {"day", "白天 8:00-20:00"}, {"night", "夜间 20:00-8:00"}};

// The value of cookie `name` in a "Cookie" header ("a=1; ppu=…").
QString settingCookie(const QString &header, const QString &name)
{
    // Splits only at the first '=' of each pair, so a value holding '=' stays whole: in "a=1;
    // ppu=UID=10001&TT=ab" the name ppu gives "UID=10001&TT=ab". A pair with no name (eq of 0) or
    // no '=' (eq of -1) is skipped. The first match wins, and no match gives an empty string.
    for (const QString &pair : header.split(QLatin1Char(';'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).trimmed() == name) return pair.mid(eq + 1).trimmed();
    }
    return {};
}

QString settingEscaped(const QString &text) { return text.toHtmlEscaped(); }

} // namespace

HttpOutcome SettingPage::handle(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "POST") return HttpResponse::text(405, QStringLiteral("use GET or POST"));
    const QString userId = request.query.value(QStringLiteral("userId"));
    const QString ppu = settingCookie(request.header("cookie"), QStringLiteral("ppu"));
    // An empty userId is refused before the lookup, and signedIn also needs the merchant to exist,
    // so a session alone is not enough.
    if (userId.isEmpty() || !state_.signedIn(ppu, userId)) {
        HttpResponse refused = HttpResponse::bytes(
            QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
                           "<title>请先登录</title></head><body style=\"font-family:sans-serif;text-align:center;padding-top:80px;color:#808080\">"
                           "<p id=\"refused\">请先登录后再设置</p><p><a href=\"pm://back\">返回</a></p></body></html>")
                .toUtf8(),
            "text/html; charset=utf-8", 403);
        return refused;
    }
    Conditions c = saved_.value(userId);
    bool saved = false;
    if (request.method == "POST") {
        // Browsers leave unchecked boxes out of the form, so kinds are rebuilt from the field
        // names present; a POST with none checked stores an empty list.
        c.kinds.clear();
        for (const SettingChoice &k : kSettingKinds)
            if (request.form.contains(QLatin1String(k.value))) c.kinds << QLatin1String(k.value);
        const QString hours = request.form.value(QStringLiteral("hours"));
        // An hours value not in the table leaves the earlier choice in place.
        for (const SettingChoice &h : kSettingHours)
            if (hours == QLatin1String(h.value)) c.hours = hours;
        bool ok = false;
        const int limit = request.form.value(QStringLiteral("dailyLimit")).toInt(&ok);
        // A missing, non-numeric or out-of-range limit (outside 0 to 999, the input's own bounds)
        // keeps the earlier limit, while the rest of the POST is still stored.
        if (ok && limit >= 0 && limit <= 999) c.dailyLimit = limit;
        saved_.insert(userId, c);
        saved = true;
    }
    return form(userId, c, saved);
}

HttpResponse SettingPage::form(const QString &userId, const Conditions &c, bool justSaved) const
{
    QString kinds;
    for (const SettingChoice &k : kSettingKinds) {
        const QString value = QLatin1String(k.value);
        // The checkbox name is the stored value, which is what handle() looks for among the form
        // keys on the next POST.
        kinds += QStringLiteral("<label><input type=\"checkbox\" name=\"%1\" id=\"kind-%1\"%2> %3</label>")
                     .arg(value, c.kinds.contains(value) ? QStringLiteral(" checked") : QString(), QString::fromUtf8(k.text));
    }
    QString hours;
    for (const SettingChoice &h : kSettingHours) {
        const QString value = QLatin1String(h.value);
        hours += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                     .arg(value, c.hours == value ? QStringLiteral(" selected") : QString(), QString::fromUtf8(h.text));
    }
    // The user id is percent-encoded so it stays one query value; handle() reads it back from the
    // query when the form posts here.
    const QString action = QStringLiteral("%1?userId=%2").arg(QLatin1String(kPath), QString::fromLatin1(QUrl::toPercentEncoding(userId)));
    // The five-argument arg() fills %1 to %5 in one pass, so percent escapes inside the filled-in
    // action are not taken as further placeholders.
    const QString html = QStringLiteral(
        "<!doctype html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
        "<title>自定义接单设置</title><style>"
        "body{margin:0;font-family:sans-serif;background:#f8f9fa;color:#333;font-size:15px}"
        "section{background:#fff;margin:12px 0;padding:10px 15px;border-top:1px solid #e9e9e9;border-bottom:1px solid #e9e9e9}"
        "h2{font-size:13px;color:#808080;font-weight:normal;margin:0 0 8px}"
        "label{display:inline-block;margin:4px 14px 4px 0}"
        "select,input[type=number]{font-size:15px;padding:4px}"
        "button{display:block;width:calc(100% - 30px);margin:16px 15px 8px;padding:11px;font-size:16px;color:#fff;background:#d7182a;border:0;border-radius:4px}"
        "#saved{color:#2e9d4f;text-align:center;margin:8px}"
        "a{display:block;text-align:center;color:#808080;margin:10px}"
        "</style></head><body><form method=\"post\" action=\"%1\">"
        "<section><h2>接单类型</h2>%2</section>"
        "<section><h2>接单时段</h2><select name=\"hours\" id=\"hours\">%3</select></section>"
        "<section><h2>每日最多接单</h2><input type=\"number\" name=\"dailyLimit\" id=\"dailyLimit\" min=\"0\" max=\"999\" value=\"%4\"></section>"
        "<button type=\"submit\" id=\"save\">保存</button></form>%5"
        "<a id=\"back\" href=\"pm://back\">完成</a></body></html>")
        .arg(settingEscaped(action), kinds, hours, QString::number(c.dailyLimit),
             justSaved ? QStringLiteral("<p id=\"saved\">已保存</p>") : QString());
    return HttpResponse::bytes(html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace sandbox
