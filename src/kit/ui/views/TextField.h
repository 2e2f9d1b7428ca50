#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/views/TextInput.h"
#include "kit/ui/views/View.h"

#include <QLineEdit>

// A one-line text field with a placeholder, a clear button, secure entry and hooks.
//
//   auto *phone = new kit::TextField(page);
//   phone->setPlaceholder("Phone number");
//   phone->setKeyboardKind(kit::KeyboardKind::NumberPad);
//   phone->setDelegate(page);                             // held weakly
//   connect(phone, &kit::TextField::editingChanged, page, &Page::phoneChanged);
//
// The hooks and editingChanged see only the user's edits (typing, pasting, deleting, the clear
// button, a finished input-method composition), never setText(). A change the delegate refuses
// is undone; a delegate may set the text itself while refusing, and that text stays. While an
// input method composes, the composed text is "marked" (markedText()) and not yet part of
// text(). Main thread only.
namespace kit {

class TextField;

class TextFieldDelegate : public Referable {
public:
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual void textFieldDidEndEditing(TextField *) {}
    // The user is about to replace `range` of the text with `replacement`.
    virtual bool textFieldShouldChangeCharacters(TextField *, TextRange, const QString &) { return true; }
    virtual bool textFieldShouldClear(TextField *) { return true; }
    // The return key; true sends editingDidEndOnExit.
    virtual bool textFieldShouldReturn(TextField *) { return true; }
};

class TextField : public View {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setFontSize(double size);
    void setTextAlignment(Qt::Alignment alignment);

    ClearButtonMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(ClearButtonMode mode);
    // True while the clear button shows.
    bool isClearButtonVisible() const;
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardKind keyboardKind() const { return keyboard_; }
    void setKeyboardKind(KeyboardKind kind);
    ReturnKeyKind returnKeyKind() const { return returnKey_; }
    void setReturnKeyKind(ReturnKeyKind kind);
    // At most this many UTF-16 units (0: no limit), enforced by the editor.
    void setMaxLength(int length);

    TextFieldDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate *delegate) { delegate_ = delegate; }

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;
    bool isEditing() const { return isFirstResponder(); }

    QString markedText() const { return marked_; }
    bool hasMarkedText() const { return !marked_.isEmpty(); }

    // The editing widget (for keyboard handling and tests).
    QLineEdit *lineEdit() const;

    QSizeF intrinsicContentSize() const override;

signals:
    void editingDidBegin();
    void editingChanged();
    void editingDidEnd();
    void editingDidEndOnExit();

protected:
    void layoutSubviews() override;

private:
    class Editor;
    friend class Editor;
    void userEdited(const QString &now);
    void focusChanged(bool in);
    void clearPressed();
    void updateClearButton();

    Editor *editor_;
    QAction *clearAction_ = nullptr;
    WeakRef<TextFieldDelegate> delegate_;
    QString last_;
    QString marked_;
    ClearButtonMode clearMode_ = ClearButtonMode::Never;
    bool secure_ = false;
    KeyboardKind keyboard_ = KeyboardKind::Default;
    ReturnKeyKind returnKey_ = ReturnKeyKind::Default;
    quint64 generation_ = 0;
    bool reverting_ = false;
    bool inHook_ = false;
};

} // namespace kit
