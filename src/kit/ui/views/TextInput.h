#pragma once

#include <QString>
#include <Qt>

// Vocabulary shared by text fields and text views.
namespace kit {

// A range of UTF-16 units in a text.
struct TextRange {
    int location = 0;
    int length = 0;
    bool operator==(const TextRange &) const = default;
};

// What kind of keyboard suits the field: passed on as an input-method hint.
enum class KeyboardKind { Default, AsciiCapable, NumberPad, PhonePad, DecimalPad, Email, Url };
// The label of the return key: passed on as an input-method hint.
enum class ReturnKeyKind { Default, Go, Next, Done, Search, Send };
enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };

Qt::InputMethodHints inputHintsFor(KeyboardKind kind, bool secure);
Qt::EnterKeyType enterKeyFor(ReturnKeyKind kind);

// The range that changed between two texts and what replaced it, as an editor reports it: the
// common start and end are left out; `cursor` (where the edit ended, in `after`) settles which
// of several equal characters was typed.
void textDifference(const QString &before, const QString &after, int cursor, TextRange *range, QString *replacement);

} // namespace kit
