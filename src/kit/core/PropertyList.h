#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Writes values as an XML property list, the form kit::Bundle::parsePropertyList() reads back.
//
//   if (auto xml = kit::PropertyList::write(QVariantMap{{"status", 200}})) save(*xml);
//
// Pure; callable from any thread.
namespace kit::PropertyList {

// Dictionaries (text keys, in key order), lists, texts, integers, reals, booleans, dates
// (written in UTC) and bytes. nullopt when the value, at any depth, holds anything else (JSON
// null, an absent value) or a text with a control character that XML cannot carry, and for
// lists and dictionaries nested deeper than kMaxNestingDepth (Values.h).
std::optional<QByteArray> write(const QVariant &value);

} // namespace kit::PropertyList
