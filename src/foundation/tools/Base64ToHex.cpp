/*
 * Decodes Base64 text four characters at a time into three bytes and appends each byte as two
 * lowercase hex digits.
 */
#include "foundation/tools/Base64ToHex.h"

namespace {
int sextet(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return u - u'A';
    if (u >= u'a' && u <= u'z') return u - u'a' + 26;
    if (u >= u'0' && u <= u'9') return u - u'0' + 52;
    if (u == u'+') return 62;
    if (u == u'/') return 63;
    return -1;
}
} // namespace

QString Base64ToHex::stringFromByte(quint8 byte)
{
    static const char digits[] = "0123456789abcdef";
    // The high nibble comes first, then the low one: 0xA7 gives "a7".
    const char pair[2] = {digits[byte >> 4], digits[byte & 0xF]};
    return QString::fromLatin1(pair, 2);
}

QString Base64ToHex::HexStringWithBase64EncodedString(const QString &base64)
{
    QString hex;
    int group[4];
    int count = 0;
    const auto put = [&hex](quint8 byte) { hex += stringFromByte(byte); };
    for (const QChar c : base64) {
        if (c == u'=') {
            // Padding ends the input; what the open group holds becomes its bytes.
            if (count >= 1) put(quint8((group[0] << 2) | (count >= 2 ? group[1] >> 4 : 0)));
            if (count == 3) put(quint8(((group[1] & 0xF) << 4) | (group[2] >> 2)));
            return hex;
        }
        const int v = sextet(c);
        // Characters outside the alphabet are skipped without breaking the open group.
        if (v < 0) continue;
        group[count++] = v;
        // Four sextets hold 24 bits, which split into three bytes of 8.
        if (count == 4) {
            put(quint8((group[0] << 2) | (group[1] >> 4)));
            put(quint8(((group[1] & 0xF) << 4) | (group[2] >> 2)));
            put(quint8(((group[2] & 0x3) << 6) | group[3]));
            count = 0;
        }
    }
    return hex;
}
