#pragma once

#include "kit/ui/windows/Window.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

#include <QFileDialog>

namespace kit {

class Button;
class View;

// The desktop's share sheet for a picture: copy it, save a copy, or open it with the default
// program (texts: kit::Phrase::ShareCopy …).
//
//   kit::ShareSheet::show(kit::Window::keyWindow(), picture, caption, [](bool completed) { … });
//
// An overlay window over `over`: a dim cover and, at the bottom, a panel with the three
// actions and Cancel. Copy puts the picture (and the caption, as text) on the clipboard; Save a
// Copy asks for a file in a file dialog (the pictures folder first; JPEG unless the name says
// PNG) and writes it there; Open writes the picture as a private JPEG file in the temporary
// folder (kit::Paths::temp()) and hands it to the desktop's default program
// (kit::UrlOpener). The sheet closes after an action, on Cancel or on a tap on the cover, and
// then runs its completion once, with whether an action was carried out. Main thread only.
class ShareSheet : public Window {
    Q_OBJECT
public:
    using Completion = std::function<void(bool completed)>;
    enum class Action { Copy, SaveCopy, Open };

    static ShareSheet *show(Window *over, const QImage &image, const QString &caption, Completion completion);
    ~ShareSheet() override;

    QImage image() const { return image_; }
    Button *button(Action action) const;
    Button *cancelButton() const { return cancel_; }
    // The dialog of a Save a Copy in progress, or null.
    QFileDialog *saveDialog() const { return dialog_; }

    // What the buttons do.
    void perform(Action action);
    void cancel();
    // Writes the picture to `path` and closes the sheet as completed; false (sheet left open)
    // when the file cannot be written.
    bool saveCopyTo(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ShareSheet(Window *over, const QImage &image, const QString &caption, Completion completion);
    void close(bool completed);
    void layoutPanel();

    QImage image_;
    QString caption_;
    Completion completion_;
    View *panel_ = nullptr;
    QList<Button *> actions_;
    Button *cancel_ = nullptr;
    QPointer<QFileDialog> dialog_;
    bool closed_ = false;
};

} // namespace kit
