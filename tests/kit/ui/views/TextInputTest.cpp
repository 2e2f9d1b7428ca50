/*
 * Tests TextField and TextView by sending key and input-method events straight to their Qt
 * editors, then checking the text, the marked text, the signals and what a delegate was asked.
 * Three helpers build those events. LimitDelegate implements both delegate interfaces, records
 * every edit it is asked about and refuses edits that would pass its limit. The tests check that
 * text set with setText never reaches the delegate, so only typed or composed input is filtered.
 */
#include "kit/ui/views/TextField.h"
#include "kit/ui/views/TextView.h"

#include "../UiTestSupport.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

void type(QWidget *editor, const QString &text)
{
    // Each character goes out as one KeyPress with key code 0 and the character as its text, so
    // the editor inserts it as typed input; no release is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &press);
    }
}

void key(QWidget *editor, int k)
{
    // Sends a single press with no text, for keys such as Backspace and Return.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
}

void compose(QWidget *editor, const QString &preedit, const QString &commit = QString())
{
    // Sends an empty attribute list; an empty preedit together with a commit string ends the
    // composition and inserts the committed text.
    QInputMethodEvent e(preedit, {});
    if (!commit.isEmpty()) e.setCommitString(commit);
    QApplication::sendEvent(editor, &e);
}

// Refuses digits beyond a limit, as a phone field would; records what it was asked.
struct LimitDelegate : kit::TextFieldDelegate, kit::TextViewDelegate {
    int limit = 11;
    QList<QPair<kit::TextRange, QString>> asked;
    int changed = 0;
    bool returns = true;
    bool textFieldShouldChangeCharacters(kit::TextField *f, kit::TextRange r, const QString &s) override
    {
        asked.append({r, s});
        // Checks the length after replacing r with s; with text "1234", limit 4, range {4,0} and s
        // "5", this gives 4 - 0 + 1 = 5 > 4, so the edit is refused.
        return f->text().size() - r.length + s.size() <= limit;
    }
    bool textFieldShouldReturn(kit::TextField *) override { return returns; }
    bool textViewShouldChangeText(kit::TextView *v, kit::TextRange r, const QString &s) override
    {
        asked.append({r, s});
        // While composing, the edit is allowed whenever the marked text starts before the limit,
        // however long the composition is.
        if (auto marked = v->markedTextRange()) return marked->location < limit;
        // With "abc", an insertion of "defgh" at {3,0} and limit 5, this gives "abcdefgh" (8
        // characters), so the view is cut to "abcde" and the edit is refused.
        const QString after = QString(v->text()).replace(r.location, r.length, s);
        if (after.size() <= limit) return true;
        // Too long: keep what fits and refuse the edit itself.
        v->setText(after.left(limit));
        return false;
    }
    void textViewDidChange(kit::TextView *) override { ++changed; }
};

} // namespace

TEST(TextField, SettingsReachTheEditor)
{
    kit::TextField field;
    field.setPlaceholder("用户名/邮箱/手机号");
    field.setSecureTextEntry(true);
    field.setKeyboardKind(kit::KeyboardKind::AsciiCapable);
    field.setReturnKeyKind(kit::ReturnKeyKind::Done);
    QLineEdit *editor = field.lineEdit();
    EXPECT_EQ(editor->placeholderText(), "用户名/邮箱/手机号");
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(editor->inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyDone));
    field.setKeyboardKind(kit::KeyboardKind::NumberPad);
    field.setSecureTextEntry(false);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(editor->inputMethodHints(), Qt::ImhDigitsOnly);
}

TEST(TextField, HooksSeeUserEditsAndRefusedEditsAreUndone)
{
    kit::TextField field;
    LimitDelegate limits;
    limits.limit = 4;
    field.setDelegate(&limits);
    auto changed = kit::test::countSignal(&field, &kit::TextField::editingChanged);
    auto exits = kit::test::countSignal(&field, &kit::TextField::editingDidEndOnExit);

    field.setText("12");
    EXPECT_TRUE(limits.asked.isEmpty()); // code sets text without asking
    EXPECT_EQ(*changed, 0);
    field.lineEdit()->setCursorPosition(2);
    // With limit 4, "3" and "4" pass and "5" is refused, which explains two changes, three
    // questions and the last one at {4,0}.
    type(field.lineEdit(), "345");
    EXPECT_EQ(field.text(), "1234");
    EXPECT_EQ(*changed, 2);
    ASSERT_EQ(limits.asked.size(), 3);
    EXPECT_EQ(limits.asked[0].first, (kit::TextRange{2, 0}));
    EXPECT_EQ(limits.asked[0].second, "3");
    EXPECT_EQ(limits.asked[2].first, (kit::TextRange{4, 0}));
    // Backspace at the end of "1234" asks to replace range {3,1} with an empty string.
    key(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "123");
    EXPECT_EQ(limits.asked.last().first, (kit::TextRange{3, 1}));
    EXPECT_EQ(limits.asked.last().second, "");

    key(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(*exits, 1);
    limits.returns = false;
    // With the delegate returning false, Return no longer emits editingDidEndOnExit.
    key(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(*exits, 1);

    // The delegate is weak: once it is gone, edits go through unchecked.
    field.setDelegate(nullptr);
    {
        LimitDelegate gone;
        gone.limit = 0;
        field.setDelegate(&gone);
    }
    // The limit-0 delegate was destroyed at the end of its block, yet typing still appends to
    // "123".
    type(field.lineEdit(), "99");
    EXPECT_EQ(field.text(), "12399");
}

TEST(TextField, ClearButtonByModeAndComposition)
{
    kit::TextField field;
    field.setText("abc");
    struct Case {
        kit::ClearButtonMode mode;
        bool shown;
    } cases[] = {{kit::ClearButtonMode::Never, false},
                 {kit::ClearButtonMode::Always, true},
                 {kit::ClearButtonMode::WhileEditing, false}, // not editing
                 {kit::ClearButtonMode::UnlessEditing, true}};
    for (const Case &c : cases) {
        field.setClearButtonMode(c.mode);
        EXPECT_EQ(field.isClearButtonVisible(), c.shown);
    }
    field.setClearButtonMode(kit::ClearButtonMode::Always);
    field.setText("");
    // Mode Always still hides the button when the text is empty.
    EXPECT_FALSE(field.isClearButtonVisible()); // nothing to clear

    // Text being composed is marked and not yet part of the text.
    compose(field.lineEdit(), "zhong");
    EXPECT_TRUE(field.hasMarkedText());
    EXPECT_EQ(field.markedText(), "zhong");
    EXPECT_EQ(field.text(), "");
    compose(field.lineEdit(), "", "中");
    EXPECT_FALSE(field.hasMarkedText());
    EXPECT_EQ(field.text(), "中");
}

TEST(TextView, PlaceholderLimitAndComposition)
{
    kit::TextView view;
    view.setPlaceholder("请详细描述服务过程及退单原因，有助于提高审核通过率哦~");
    EXPECT_EQ(view.editor()->placeholderText(), view.placeholder());
    LimitDelegate limits;
    limits.limit = 5;
    view.setDelegate(&limits);
    auto changed = kit::test::countSignal(&view, &kit::TextView::textChanged);

    type(view.editor(), "abc");
    EXPECT_EQ(view.text(), "abc");
    // Each of the three characters stays within 5, so each one fires textViewDidChange and
    // textChanged once.
    EXPECT_EQ(limits.changed, 3);
    EXPECT_EQ(*changed, 3);
    // A paste-sized insertion: the delegate keeps what fits, its own text stays, no change
    // event for it.
    view.editor()->insertPlainText("defgh");
    EXPECT_EQ(view.text(), "abcde");
    EXPECT_EQ(limits.changed, 3);
    // "abcdex" would be 6 characters, so the delegate resets the text to "abcde" and refuses the
    // edit.
    type(view.editor(), "x");
    EXPECT_EQ(view.text(), "abcde");

    // While composing, the marked range says where the composition stands.
    view.setText("ab");
    compose(view.editor(), "pin");
    ASSERT_TRUE(view.markedTextRange().has_value());
    // The range starts at the end of "ab" and spans the three preedit characters; location 2 is
    // below the limit, so it is accepted.
    EXPECT_EQ(*view.markedTextRange(), (kit::TextRange{2, 3}));
    EXPECT_EQ(view.text(), "ab");
    compose(view.editor(), "", "拼");
    EXPECT_FALSE(view.markedTextRange().has_value());
    EXPECT_EQ(view.text(), "ab拼");
}
