#pragma once

#include "kit/core/WeakRef.h"
#include "kit/ui/views/TextInput.h"
#include "kit/ui/views/View.h"

#include <optional>

class QPlainTextEdit;

// A multi-line text editor with a placeholder shown while it is empty.
//
//   auto *note = new kit::TextView(page);
//   note->setPlaceholder("Add a note (up to 200 characters)");
//   note->setDelegate(page);   // held weakly: textViewShouldChangeText limits the length
//
// As with TextField, the hooks and textChanged see only the user's edits, a refused edit is
// undone, and a delegate may set the text itself while refusing. While an input method
// composes, markedTextRange() says where (the composed text is not yet part of text()).
// Main thread only.
namespace kit {

class TextView;

class TextViewDelegate : public Referable {
public:
    virtual void textViewDidBeginEditing(TextView *) {}
    virtual void textViewDidEndEditing(TextView *) {}
    virtual bool textViewShouldChangeText(TextView *, TextRange, const QString &) { return true; }
    virtual void textViewDidChange(TextView *) {}
};

class TextView : public View {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    QString text() const;
    void setText(const QString &text);
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setFontSize(double size);
    bool isEditable() const;
    void setEditable(bool editable);
    void setScrollEnabled(bool enabled);
    void setTextContainerInset(const EdgeInsets &insets);

    TextViewDelegate *delegate() const { return delegate_.get(); }
    void setDelegate(TextViewDelegate *delegate) { delegate_ = delegate; }

    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

    QString markedText() const { return marked_; }
    // Where the composed text stands in text(), while there is one.
    std::optional<TextRange> markedTextRange() const;

    QPlainTextEdit *editor() const;

signals:
    void didBeginEditing();
    void didEndEditing();
    void textChanged();

protected:
    void layoutSubviews() override;

private:
    class Editor;
    friend class Editor;
    void contentsChanged();
    void focusChanged(bool in);

    Editor *editor_;
    WeakRef<TextViewDelegate> delegate_;
    QString last_;
    QString marked_;
    int markedAt_ = 0;
    quint64 generation_ = 0;
    bool programmatic_ = false;
    bool inHook_ = false;
};

} // namespace kit
