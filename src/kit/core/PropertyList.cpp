/*
 * Turns a QVariant tree into the bytes of an XML property list. write() opens the document and the
 * plist root, then writeValue() walks the value recursively, mapping each variant type to its
 * element and checking nesting depth and text on the way. Any value it rejects, or an error the
 * stream reports, makes write() return nullopt, so a half-built document is never handed out.
 */
#include "kit/core/PropertyList.h"

#include "kit/core/Values.h"

#include <QDateTime>
#include <QXmlStreamWriter>

namespace kit::PropertyList {

namespace {

bool isXmlText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') return false;
        if (u == 0xFFFE || u == 0xFFFF) return false;
    }
    return true;
}

bool writeValue(QXmlStreamWriter &xml, const QVariant &v, int depth)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        // The top value is at depth 0 and each dict or array passes depth + 1 to its children, so
        // any container whose own depth reaches kMaxNestingDepth fails the whole write.
        if (depth >= kMaxNestingDepth) return false;
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = v.toMap();
        // QVariantMap iterates in key order, so equal maps always give the same bytes.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // A key is written as text just like a string value, so it needs the same check.
            if (!isXmlText(it.key())) return false;
            xml.writeTextElement(QStringLiteral("key"), it.key());
            if (!writeValue(xml, it.value(), depth + 1)) return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::QVariantList:
    // A QStringList comes back from toList() as QString variants, so each element becomes a
    // <string>.
    case QMetaType::QStringList: {
        if (depth >= kMaxNestingDepth) return false;
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &e : v.toList()) {
            if (!writeValue(xml, e, depth + 1)) return false;
        }
        xml.writeEndElement();
        return true;
    }
    case QMetaType::QString: {
        const QString text = v.toString();
        if (!isXmlText(text)) return false;
        xml.writeTextElement(QStringLiteral("string"), text);
        return true;
    }
    case QMetaType::Bool:
        xml.writeEmptyElement(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(v.toLongLong()));
        return true;
    // This case has its own branch so that values above the signed 64-bit range print as they are,
    // instead of wrapping through toLongLong().
    case QMetaType::ULongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(v.toULongLong()));
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest digits that read back to the same double, so 0.1 prints as "0.1". A Float
        // is widened to double first, so 0.1f prints as 0.10000000149011612.
        xml.writeTextElement(QStringLiteral("real"), QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        return true;
    case QMetaType::QDateTime: {
        const QDateTime date = v.toDateTime();
        // An invalid date has no text form. Converting to UTC makes ISODate end in "Z".
        if (!date.isValid()) return false;
        xml.writeTextElement(QStringLiteral("date"), date.toUTC().toString(Qt::ISODate));
        return true;
    }
    case QMetaType::QByteArray:
        // Base64 output is plain ASCII, so fromLatin1 turns it into text exactly.
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(v.toByteArray().toBase64()));
        return true;
    // Anything else, such as a null QVariant, a QVariantHash or a custom type, fails the write.
    default:
        return false;
    }
}

} // namespace

std::optional<QByteArray> write(const QVariant &value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!writeValue(xml, value, 0)) return std::nullopt;
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) return std::nullopt;
    return out;
}

} // namespace kit::PropertyList
