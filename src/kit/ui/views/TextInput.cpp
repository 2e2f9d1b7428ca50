/*
 * Maps the kit's keyboard and return-key choices onto Qt input-method hints and enter-key types.
 * It also works out the one changed range between two texts for should-change hooks. The three
 * functions are free and keep no state.
 */
#include "kit/ui/views/TextInput.h"

#include <algorithm>

namespace kit {

Qt::InputMethodHints inputHintsFor(KeyboardKind kind, bool secure)
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (kind) {
    case KeyboardKind::Default: break;
    case KeyboardKind::AsciiCapable: hints = Qt::ImhLatinOnly | Qt::ImhNoPredictiveText; break;
    case KeyboardKind::NumberPad: hints = Qt::ImhDigitsOnly; break;
    case KeyboardKind::PhonePad: hints = Qt::ImhDialableCharactersOnly; break;
    case KeyboardKind::DecimalPad: hints = Qt::ImhFormattedNumbersOnly; break;
    case KeyboardKind::Email: hints = Qt::ImhEmailCharactersOnly; break;
    case KeyboardKind::Url: hints = Qt::ImhUrlCharactersOnly; break;
    }
    // Secure entry adds its hints on top of what the keyboard kind chose, so a secure Email field
    // keeps its email-characters hint.
    if (secure) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    return hints;
}

Qt::EnterKeyType enterKeyFor(ReturnKeyKind kind)
{
    switch (kind) {
    case ReturnKeyKind::Default: return Qt::EnterKeyDefault;
    case ReturnKeyKind::Go: return Qt::EnterKeyGo;
    case ReturnKeyKind::Next: return Qt::EnterKeyNext;
    case ReturnKeyKind::Done: return Qt::EnterKeyDone;
    case ReturnKeyKind::Search: return Qt::EnterKeySearch;
    case ReturnKeyKind::Send: return Qt::EnterKeySend;
    }
    // Reached only when `kind` holds a value not named in the enum.
    return Qt::EnterKeyDefault;
}

void textDifference(const QString &before, const QString &after, int cursor, TextRange *range, QString *replacement)
{
    const int b = int(before.size());
    const int a = int(after.size());
    // Matching characters are counted from the ends first, bounded by the shorter text.
    int common = 0;
    while (common < std::min(a, b) && before.at(b - 1 - common) == after.at(a - 1 - common)) ++common;
    // The edit ends at the cursor when it can: the unchanged tail is what follows the cursor.
    const int suffix = std::min(common, std::max(0, a - std::clamp(cursor, 0, a)));
    int prefix = 0;
    // The prefix may not run into the kept suffix, so no character of the shorter text is claimed
    // by both.
    const int maxPrefix = std::min(a, b) - suffix;
    while (prefix < maxPrefix && before.at(prefix) == after.at(prefix)) ++prefix;
    // Example: "aa" to "aaa" with cursor 2 gives suffix 1 and prefix 1, so range {1,0} and
    // replacement "a"; with cursor 3, suffix 0 and prefix 2 give {2,0}. The length b - suffix -
    // prefix never goes negative, since prefix + suffix is at most min(a, b).
    if (range) *range = TextRange{prefix, b - suffix - prefix};
    if (replacement) *replacement = after.mid(prefix, a - suffix - prefix);
}

} // namespace kit
