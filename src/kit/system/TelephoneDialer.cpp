/*
 * Checks a number against a digits-and-separators pattern, turns an accepted one into a "tel:"
 * address without blanks, and hands that to UrlOpener; dial goes through telephoneUrl, which goes
 * through isDialable, so nothing rejected is ever opened.
 */
#include "kit/system/TelephoneDialer.h"

#include "kit/system/UrlOpener.h"

#include <QRegularExpression>

namespace kit {

namespace {
constexpr int kMaxLength = 32;
constexpr int kMinDigits = 3;
} // namespace

bool TelephoneDialer::isDialable(const QString &number)
{
    // Separators sit only between digits: "12--3" passes, "-123" and "123 " do not.
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]+(?:[ -]*[0-9]+)*$"));
    if (number.size() > kMaxLength || !pattern.match(number).hasMatch()) return false;
    int digits = 0;
    for (const QChar c : number) digits += c.isDigit() ? 1 : 0;
    return digits >= kMinDigits;
}

QUrl TelephoneDialer::telephoneUrl(const QString &number)
{
    if (!isDialable(number)) return {};
    QString compact = number;
    // Dashes stay: "+1 555-0100" becomes "tel:+1555-0100".
    compact.remove(QLatin1Char(' '));
    return QUrl(QStringLiteral("tel:") + compact);
}

bool TelephoneDialer::dial(const QString &number)
{
    const QUrl url = telephoneUrl(number);
    return !url.isEmpty() && UrlOpener::shared()->openUrl(url);
}

} // namespace kit
