/*
 * Wraps a QPlainTextEdit in a View so that user edits pass a delegate's should-change hook before
 * they count. The nested Editor records input-method composition and reports focus to its owner.
 * TextView listens to the document's contentsChanged and compares the new text with last_, the
 * last accepted text. It then accepts the change, restores the old text, or keeps what the hook
 * set. setText bumps generation_ and raises programmatic_, so its own change skips the hooks and a
 * running hook can tell it was overtaken.
 */
#include "kit/ui/views/TextView.h"

#include "kit/ui/Style.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace kit {

class TextView::Editor : public QPlainTextEdit {
public:
    // Frameless with a transparent base, so the owner View's painted background and border show
    // through; both scrollbars stay off.
    explicit Editor(TextView *owner) : QPlainTextEdit(owner), owner_(owner)
    {
        setFrameShape(QFrame::NoFrame);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::PlaceholderText, QColor(199, 199, 205));
        setPalette(pal);
        viewport()->setAutoFillBackground(false);
        setFont(systemFont(14));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }

    void setInsets(const EdgeInsets &i) { setViewportMargins(int(i.left), int(i.top), int(i.right), int(i.bottom)); }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // The pre-edit is captured before the base applies the event. markedAt_ starts at the
        // selection start and, while composition goes on, moves to where the base leaves the
        // cursor.
        owner_->marked_ = event->preeditString();
        owner_->markedAt_ = textCursor().selectionStart();
        QPlainTextEdit::inputMethodEvent(event);
        if (!owner_->marked_.isEmpty()) owner_->markedAt_ = textCursor().position();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusInEvent(event);
        owner_->focusChanged(true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        // When a popup takes focus, the composition stays and editing does not end.
        if (event->reason() != Qt::PopupFocusReason) {
            owner_->marked_.clear();
            owner_->focusChanged(false);
        }
    }

private:
    TextView *owner_;
};

TextView::TextView(QWidget *parent) : View(parent), editor_(new Editor(this))
{
    editor_->setGeometry(rect());
    setFocusProxy(editor_);
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &TextView::contentsChanged);
}

TextView::~TextView() = default;

QPlainTextEdit *TextView::editor() const { return editor_; }

// Inside a should-change hook the edit is not accepted yet: the text is still the old one.
QString TextView::text() const { return inHook_ ? last_ : editor_->toPlainText(); }

void TextView::setText(const QString &text)
{
    // A bumped generation_ tells a should-change hook running below that the text was set from
    // inside it. inHook_ drops so that text() reads the new text at once.
    ++generation_;
    inHook_ = false;
    programmatic_ = true;
    editor_->setPlainText(text);
    QTextCursor c = editor_->textCursor();
    c.movePosition(QTextCursor::End);
    editor_->setTextCursor(c);
    programmatic_ = false;
    // Later user edits are diffed against this text.
    last_ = editor_->toPlainText();
}

QString TextView::placeholder() const { return editor_->placeholderText(); }
void TextView::setPlaceholder(const QString &placeholder) { editor_->setPlaceholderText(placeholder); }

void TextView::setPlaceholderColor(const QColor &color)
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::PlaceholderText, color);
    editor_->setPalette(pal);
}

void TextView::setTextColor(const QColor &color)
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, color);
    editor_->setPalette(pal);
}

void TextView::setFontSize(double size) { editor_->setFont(systemFont(size)); }
bool TextView::isEditable() const { return !editor_->isReadOnly(); }
void TextView::setEditable(bool editable) { editor_->setReadOnly(!editable); }

void TextView::setScrollEnabled(bool enabled)
{
    editor_->verticalScrollBar()->setEnabled(enabled);
    // Only the hidden scrollbar's enabled state changes; the policy stays off, so no scrollbar
    // ever shows.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextView::setTextContainerInset(const EdgeInsets &insets)
{
    editor_->setInsets(insets);
}

bool TextView::becomeFirstResponder()
{
    if (!isEnabled()) return false;
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TextView::resignFirstResponder()
{
    if (editor_->hasFocus()) editor_->clearFocus();
}

bool TextView::isFirstResponder() const { return editor_->hasFocus(); }

std::optional<TextRange> TextView::markedTextRange() const
{
    if (marked_.isEmpty()) return std::nullopt;
    return TextRange{markedAt_, int(marked_.size())};
}

void TextView::contentsChanged()
{
    if (programmatic_) return;
    const QString now = editor_->toPlainText();
    if (now == last_) return; // a format-only change, or the pre-edit moved
    const QString before = last_;
    if (auto *d = delegate_.get()) {
        TextRange range;
        QString replacement;
        // The cursor after the edit settles which of several equal characters changed.
        textDifference(before, now, editor_->textCursor().position(), &range, &replacement);
        const quint64 generation = generation_;
        inHook_ = true;
        const bool allow = d->textViewShouldChangeText(this, range, replacement);
        inHook_ = false;
        if (generation_ != generation) return; // the hook set the text itself; keep it
        if (!allow) {
            // The restore runs with programmatic_ set, so its own contentsChanged is ignored. The
            // cursor goes to the end of the refused range, clamped to the old text's length.
            programmatic_ = true;
            editor_->setPlainText(before);
            QTextCursor c = editor_->textCursor();
            c.setPosition(std::min(int(before.size()), range.location + range.length));
            editor_->setTextCursor(c);
            programmatic_ = false;
            return;
        }
    }
    // Reached with no delegate as well: every user edit is then accepted.
    last_ = now;
    if (auto *d = delegate_.get()) d->textViewDidChange(this);
    emit textChanged();
}

void TextView::focusChanged(bool in)
{
    if (in) {
        if (auto *d = delegate_.get()) d->textViewDidBeginEditing(this);
        emit didBeginEditing();
    } else {
        if (auto *d = delegate_.get()) d->textViewDidEndEditing(this);
        emit didEndEditing();
    }
}

// The editor fills the whole view; insets are applied as its viewport margins.
void TextView::layoutSubviews() { editor_->setGeometry(rect()); }

} // namespace kit
