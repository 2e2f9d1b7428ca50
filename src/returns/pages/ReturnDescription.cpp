/*
 * Pure text rules for a return's description: shouldChange limits an edit before it lands,
 * trimming its replacement by whole characters through cutReplacement; afterChange trims committed
 * text with cutAtCharacter; the escape pair converts to and from percent-encoded UTF-8.
 */
#include "returns/pages/ReturnDescription.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUrl>

ReturnDescription::Edit ReturnDescription::shouldChange(const QString &text, kit::TextRange range, const QString &replacement,
                                                        std::optional<kit::TextRange> marked)
{
    // While composing, only where the composition starts matters; afterChange trims the committed
    // text later.
    if (marked) return {marked->location < kMaxLength ? Edit::Allow : Edit::Refuse, {}};
    // Clamping keeps a range reported outside the text from indexing past it.
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, text.size());
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, text.size() - location);
    const qsizetype resulting = text.size() - length + replacement.size();
    if (resulting <= kMaxLength) return {Edit::Allow, {}};
    // Worked: a 295-unit text with 10 units inserted gives 305, so room is 10 - 5 = 5 units.
    const qsizetype room = replacement.size() - (resulting - kMaxLength);
    if (room < 1) return {Edit::Refuse, {}};
    QString changed = text;
    changed.replace(location, length, cutReplacement(replacement, room));
    return {Edit::Replace, changed};
}

QString ReturnDescription::afterChange(const QString &text)
{
    return text.size() > kMaxLength ? cutAtCharacter(text, kMaxLength) : text;
}

QString ReturnDescription::counterText(qsizetype length)
{
    return QStringLiteral("%1/%2").arg(std::max<qsizetype>(0, kMaxLength - length)).arg(kMaxLength);
}

QString ReturnDescription::cutReplacement(const QString &replacement, qsizetype room)
{
    const bool ascii = std::all_of(replacement.cbegin(), replacement.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) return replacement.left(room);
    QString taken;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, replacement);
    qsizetype start = 0;
    // The loop stops after the character that reaches room, so that character may overrun it: room
    // 1 with a two-unit emoji takes both units.
    while (taken.size() < room) {
        const qsizetype end = characters.toNextBoundary();
        if (end < 0) break;
        taken += replacement.mid(start, end - start);
        start = end;
    }
    return taken;
}

QString ReturnDescription::cutAtCharacter(const QString &text, qsizetype units)
{
    if (text.size() <= units) return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(units);
    qsizetype end = units;
    // Inside a character, back up to its start: a cut at 300 through a surrogate pair starting at
    // 299 keeps 299 units.
    if (!characters.isAtBoundary()) end = std::max<qsizetype>(0, characters.toPreviousBoundary());
    return text.left(end);
}

bool ReturnDescription::hasUtf8Form(const QString &text) { return text.isValidUtf16(); }

QString ReturnDescription::escaped(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

std::optional<QString> ReturnDescription::unescaped(const QString &text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    // Bytes that are no UTF-8, such as %FF, set the error and the whole result is dropped.
    if (utf8.hasError()) return std::nullopt;
    return decoded;
}
