#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace kit {

// One alert or popup dialog on screen: a dimmed cover over its host with a card in the middle
// (title, text, a row of one or two buttons). Texts are shown as plain text. Tapping a button
// (or choose()) closes the dialog, then runs its handler with the button's index. Made by
// WidgetDialogPresenter; tests find it with host->findChildren<kit::DialogView *>().
//
// On a desktop the dialog holds the keyboard while it is open, so a key meant for it never
// reaches the page below (Enter in a sign-in field must not sign in again behind an alert):
// it takes the focus onto its preferred button (the highlighted one, else the last), Tab and
// the arrow keys move between its buttons, Enter or Space chooses the focused one, and Escape
// chooses the cancelling one (the only button, or the one beside the highlighted action),
// unless the choice is required (setChoiceRequired()): then only a button closes it. The focus
// goes back where it was when the dialog closes (where it was last, when a page had ended
// editing before the dialog came: a sign-in field after a failed sign-in).
class DialogView : public QWidget {
    Q_OBJECT
public:
    DialogView(const QString &title, const QString &message, const QStringList &buttons, int highlighted,
               Qt::Alignment messageAlignment, QWidget *host);

    QString title() const { return title_; }
    QString message() const { return message_; }
    QStringList buttonTitles() const { return buttons_; }
    int highlightedIndex() const { return highlighted_; }
    Qt::Alignment messageAlignment() const;
    QAbstractButton *button(int index) const { return buttonViews_.value(index); }
    bool isClosed() const { return closed_; }

    void setHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }
    // Whether Escape leaves the dialog as it is (no button stands for "not now").
    void setChoiceRequired(bool required) { choiceRequired_ = required; }
    bool isChoiceRequired() const { return choiceRequired_; }
    // Closes the dialog and runs the handler, as a tap on button `index` does. Once only.
    void choose(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCard();
    int preferredIndex() const;
    int cancelIndex() const;
    int focusedIndex() const;

    QString title_;
    QString message_;
    QStringList buttons_;
    int highlighted_;
    bool closed_ = false;
    bool choiceRequired_ = false;
    bool shownBefore_ = false;
    QRect card_;
    QLabel *titleLabel_ = nullptr;
    QLabel *messageLabel_ = nullptr;
    QList<QAbstractButton *> buttonViews_;
    QPointer<QWidget> focusBefore_;
    std::function<void(int)> handler_;
};

} // namespace kit
