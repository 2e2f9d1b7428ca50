/*
 * Wraps a frameless line edit (Editor) that fills the view and routes its edits, focus and return
 * key through delegate hooks and signals. Editor reaches into the field as a friend to record the
 * marked text and report focus changes. userEdited compares the editor's text with last_, the last
 * accepted text, asks the delegate, then either reverts or accepts. generation_ is bumped by every
 * setText so userEdited can tell that a hook set the text itself, and inHook_ makes text() return
 * the old text while a hook runs. The clear button is a trailing action whose visibility
 * updateClearButton recomputes on text, focus, mode and edit changes.
 */
#include "kit/ui/views/TextField.h"

#include "kit/ui/Style.h"

#include <QAction>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace kit {

namespace {

QIcon clearIcon()
{
    // Drawn once, on first use, and shared by every field: a grey disc with a white cross on a
    // transparent 32-pixel square.
    static const QIcon icon = [] {
        QPixmap pixmap(QSize(32, 32));
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 178, 178));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

class TextField::Editor : public QLineEdit {
public:
    explicit Editor(TextField *owner) : QLineEdit(owner), owner_(owner)
    {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::PlaceholderText, QColor(199, 199, 205));
        setPalette(pal);
        setAutoFillBackground(false);
        setFont(systemFont(15));
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // Tells the input method which return key kind to show, mapped through enterKeyFor.
        if (query == Qt::ImEnterKeyType) return int(enterKeyFor(owner_->returnKey_));
        return QLineEdit::inputMethodQuery(query);
    }

protected:
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // The marked text is what the input method still composes after this event.
        owner_->marked_ = event->preeditString();
        // marked_ is set first, so anything the base handler sends for a committed composition
        // already sees the new marked text.
        QLineEdit::inputMethodEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // The base handler runs first so hasFocus is true when focusChanged recomputes the clear
        // button.
        owner_->focusChanged(true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        // Losing focus to a popup does not end editing: the marked text stays and no
        // end-of-editing is sent.
        if (event->reason() != Qt::PopupFocusReason) {
            owner_->marked_.clear();
            owner_->focusChanged(false);
        }
    }

private:
    TextField *owner_;
};

TextField::TextField(QWidget *parent) : View(parent), editor_(new Editor(this))
{
    // The editor fills the view; layoutSubviews keeps it so.
    editor_->setGeometry(rect());
    // Focus given to the field goes on to the editor.
    setFocusProxy(editor_);
    connect(editor_, &QLineEdit::textEdited, this, &TextField::userEdited);
    connect(editor_, &QLineEdit::returnPressed, this, [this] {
        // A delegate returning false swallows the return key; with no delegate it always sends
        // editingDidEndOnExit.
        if (auto *d = delegate_.get(); d && !d->textFieldShouldReturn(this)) return;
        emit editingDidEndOnExit();
    });
    clearAction_ = editor_->addAction(clearIcon(), QLineEdit::TrailingPosition);
    connect(clearAction_, &QAction::triggered, this, &TextField::clearPressed);
    updateClearButton();
}

TextField::~TextField() = default;

QLineEdit *TextField::lineEdit() const { return editor_; }

// Inside a should-change hook the edit is not accepted yet: the text is still the old one.
QString TextField::text() const { return inHook_ ? last_ : editor_->text(); }

void TextField::setText(const QString &text)
{
    // Bumping the generation tells a hook in progress that code replaced the text; last_ is set so
    // the next user edit is compared with this text.
    ++generation_;
    inHook_ = false;
    last_ = text;
    // Skipped when equal, so an unchanged text does not reset the editor.
    if (editor_->text() != text) editor_->setText(text);
    updateClearButton();
}

QString TextField::placeholder() const { return editor_->placeholderText(); }
void TextField::setPlaceholder(const QString &placeholder) { editor_->setPlaceholderText(placeholder); }

void TextField::setPlaceholderColor(const QColor &color)
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::PlaceholderText, color);
    editor_->setPalette(pal);
}

void TextField::setTextColor(const QColor &color)
{
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, color);
    editor_->setPalette(pal);
}

QColor TextField::textColor() const { return editor_->palette().color(QPalette::Text); }

void TextField::setFontSize(double size)
{
    editor_->setFont(systemFont(size));
    invalidateIntrinsicContentSize();
}

void TextField::setTextAlignment(Qt::Alignment alignment) { editor_->setAlignment(alignment); }

void TextField::setClearButtonMode(ClearButtonMode mode)
{
    clearMode_ = mode;
    updateClearButton();
}

bool TextField::isClearButtonVisible() const { return clearAction_->isVisible(); }

void TextField::updateClearButton()
{
    const bool editing = isFirstResponder();
    bool show = false;
    switch (clearMode_) {
    case ClearButtonMode::Never: show = false; break;
    case ClearButtonMode::WhileEditing: show = editing; break;
    case ClearButtonMode::UnlessEditing: show = !editing; break;
    case ClearButtonMode::Always: show = true; break;
    }
    // Whatever the mode, the button hides on empty text or a disabled field.
    clearAction_->setVisible(show && !editor_->text().isEmpty() && isEnabled());
}

void TextField::setSecureTextEntry(bool secure)
{
    secure_ = secure;
    editor_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    // Hints come from both the keyboard kind and the secure flag, so each setter keeps the other's
    // setting.
    editor_->setInputMethodHints(inputHintsFor(keyboard_, secure_));
}

void TextField::setKeyboardKind(KeyboardKind kind)
{
    keyboard_ = kind;
    editor_->setInputMethodHints(inputHintsFor(keyboard_, secure_));
}

void TextField::setReturnKeyKind(ReturnKeyKind kind) { returnKey_ = kind; }

// Zero or less means no limit, given as 32767, the line edit's default maximum.
void TextField::setMaxLength(int length) { editor_->setMaxLength(length > 0 ? length : 32767); }

bool TextField::becomeFirstResponder()
{
    // A disabled field refuses focus and reports false.
    if (!isEnabled()) return false;
    editor_->setFocus(Qt::OtherFocusReason);
    // Without a window that can be active the focus may not arrive; edits still work.
    return true;
}

void TextField::resignFirstResponder()
{
    if (editor_->hasFocus()) editor_->clearFocus();
}

bool TextField::isFirstResponder() const { return editor_->hasFocus(); }

void TextField::userEdited(const QString &now)
{
    // Ignores any edit signal sent while a refused change is being undone.
    if (reverting_) return;
    const QString before = last_;
    if (auto *d = delegate_.get()) {
        TextRange range;
        QString replacement;
        // The replaced range and its replacement are worked out from the old and new text and the
        // cursor.
        textDifference(before, now, editor_->cursorPosition(), &range, &replacement);
        const quint64 generation = generation_;
        inHook_ = true;
        const bool allow = d->textFieldShouldChangeCharacters(this, range, replacement);
        inHook_ = false;
        // The hook called setText, so that text and its last_ stay; no editingChanged is sent for
        // it.
        if (generation_ != generation) {
            updateClearButton(); // the hook set the text itself; keep it
            return;
        }
        if (!allow) {
            reverting_ = true;
            // Refused: the old text comes back with the cursor at the end of the replaced range.
            editor_->setText(before);
            editor_->setCursorPosition(range.location + range.length);
            reverting_ = false;
            return;
        }
    }
    // Accepted: the next edit is compared with this text.
    last_ = editor_->text();
    updateClearButton();
    emit editingChanged();
}

void TextField::clearPressed()
{
    if (auto *d = delegate_.get(); d && !d->textFieldShouldClear(this)) return;
    // The delegate is asked even on empty text, but nothing is cleared or signalled then.
    if (editor_->text().isEmpty()) return;
    setText(QString());
    // setText sends no edit signal, so the clear is reported here as the user's change.
    emit editingChanged();
}

void TextField::focusChanged(bool in)
{
    // WhileEditing and UnlessEditing depend on focus, so the button is rechecked on each change.
    updateClearButton();
    if (in) {
        if (auto *d = delegate_.get()) d->textFieldDidBeginEditing(this);
        emit editingDidBegin();
    } else {
        if (auto *d = delegate_.get()) d->textFieldDidEndEditing(this);
        emit editingDidEnd();
    }
}

QSizeF TextField::intrinsicContentSize() const
{
    // No intrinsic width; the height is the font's line height, rounded up, plus 4.
    return QSizeF(NoIntrinsicMetric, std::ceil(QFontMetricsF(editor_->font()).height()) + 4);
}

void TextField::layoutSubviews() { editor_->setGeometry(rect()); }

} // namespace kit
