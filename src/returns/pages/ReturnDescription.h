#pragma once

#include "kit/ui/views/TextInput.h"

#include <QString>

#include <optional>

// The rules of a return's description: at most 300 UTF-16 units, counted on the page as the
// units left ("N/300"), sent percent-escaped in UTF-8 and shown decoded again.
//
//   const auto edit = ReturnDescription::shouldChange(view->text(), range, replacement, view->markedTextRange());
//   if (edit.kind == ReturnDescription::Edit::Replace) view->setText(edit.text);
//
// Edits are limited as an editor reports them, before they are taken (shouldChange) and after
// (afterChange). While an input method composes, the composed text is let through as long as it
// starts before the limit; it is cut when it is committed. An edit that would pass the limit
// keeps as much of its text as fits, by whole characters: a character that starts inside the
// room is kept whole, so a two-unit emoji typed at unit 299 gives 301 units (and the page then
// refuses to submit until the text is shorter). Cutting a text that is too long keeps whole
// characters too, never half of a surrogate pair or a combining sequence. Pure functions.
class ReturnDescription {
public:
    ReturnDescription() = delete;

    static constexpr int kMaxLength = 300;

    struct Edit {
        enum Kind { Allow, Refuse, Replace };
        Kind kind = Allow;
        QString text; // Replace: the whole text to set instead (the edit itself is refused)
    };
    // Before `replacement` takes `range` of `text` (`marked`: where a composition stands).
    static Edit shouldChange(const QString &text, kit::TextRange range, const QString &replacement,
                             std::optional<kit::TextRange> marked);
    // After an edit (no composition running): the text cut to the limit when it passed it.
    static QString afterChange(const QString &text);
    // "N/300" with the units left (0 at or beyond the limit).
    static QString counterText(qsizetype length);

    // The first `room` units of `replacement` (ASCII), or its characters while fewer than
    // `room` units are taken (anything else).
    static QString cutReplacement(const QString &replacement, qsizetype room);
    // The longest start of `text` of at most `units` units that ends between two characters.
    static QString cutAtCharacter(const QString &text, qsizetype units);

    // Whether the text can be written as UTF-8 (no lone surrogate).
    static bool hasUtf8Form(const QString &text);
    // Every byte of the UTF-8 form except A-Z a-z 0-9 - . _ ~ as %XX.
    static QString escaped(const QString &text);
    // Percent escapes decoded as UTF-8 (nothing else changes: "+" stays); nullopt when the
    // bytes are no valid UTF-8.
    static std::optional<QString> unescaped(const QString &text);
};
