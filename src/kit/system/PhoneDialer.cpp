/*
 * Validates a number first by its shape, then by its digit count; telUrl() drops only the blanks,
 * and dial() treats the empty address of a refused number as failure.
 */
#include "kit/system/PhoneDialer.h"

#include "kit/system/UrlOpener.h"

#include <QRegularExpression>

namespace kit {

namespace {

constexpr int kMinDigits = 3;
constexpr int kMaxDigits = 20;

} // namespace

bool PhoneDialer::isDialable(const QString &number)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]+(?:[ -][0-9]+)*$"));
    if (!pattern.match(number).hasMatch()) return false;
    int digits = 0;
    for (QChar c : number)
        if (c >= u'0' && c <= u'9') ++digits;
    // "+86 138-0013-8000" matches the pattern and holds 13 digits, so it passes; "12" matches but
    // has only 2.
    return digits >= kMinDigits && digits <= kMaxDigits;
}

QUrl PhoneDialer::telUrl(const QString &number)
{
    if (!isDialable(number)) return {};
    QString address = number;
    address.remove(u' ');
    return QUrl(QStringLiteral("tel:") + address);
}

bool PhoneDialer::dial(const QString &number)
{
    const QUrl url = telUrl(number);
    if (url.isEmpty()) return false;
    return UrlOpener::shared()->openUrl(url);
}

} // namespace kit
