/*
 * A full-window sheet over another window that offers three actions for one image and its caption:
 * copy to the clipboard, save a copy through a file dialog, or open a temporary JPEG with
 * UrlOpener. Cancel is offered as a fourth button. Every action ends in close(), which hides the
 * window, schedules its deletion and calls the completion once, passing whether an action went
 * through. The closed_ flag blocks any later action. A press outside the panel cancels, and
 * layoutPanel stacks the buttons at the bottom on every resize.
 */
#include "kit/media/ShareSheet.h"

#include "kit/core/Integration.h"
#include "kit/core/Paths.h"
#include "kit/media/ImageDecoding.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/system/UrlOpener.h"
#include "kit/ui/views/Button.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QMouseEvent>
#include <QUuid>

namespace kit {

namespace {
// Above dialogs of the normal level, below nothing the app makes.
constexpr int kShareSheetLevel = 2100;
constexpr double kShareRowHeight = 52;
constexpr double kShareGap = 8;
constexpr double kShareMargin = 10;
} // namespace

ShareSheet *ShareSheet::show(Window *over, const QImage &image, const QString &caption, Completion completion)
{
    // The sheet deletes itself when it closes, so the returned pointer is valid only until then.
    auto *sheet = new ShareSheet(over, image, caption, std::move(completion));
    sheet->makeKeyAndVisible();
    return sheet;
}

ShareSheet::ShareSheet(Window *over, const QImage &image, const QString &caption, Completion completion)
    : Window(over), image_(image), caption_(caption), completion_(std::move(completion))
{
    setLevel(kShareSheetLevel);
    // Black at alpha 102 of 255, which is 40%, dims the window beneath.
    setBackgroundColor(QColor(0, 0, 0, 102));
    panel_ = new View(this);
    panel_->setBackgroundColor(QColor(255, 255, 255, 0));
    // button() indexes actions_ by int(action), so the order of this list is what ties an Action
    // to its button.
    const std::pair<Action, Phrase> actions[] = {
        {Action::Copy, Phrase::ShareCopy}, {Action::SaveCopy, Phrase::ShareSaveCopy}, {Action::Open, Phrase::ShareOpen}};
    auto makeButton = [this](const QString &title, bool bold) {
        auto *b = new Button(panel_);
        b->setTitle(title);
        b->setTitleColor(QColor(0, 122, 255));
        QFont font = b->titleFont();
        font.setPointSizeF(18);
        font.setBold(bold);
        b->setTitleFont(font);
        b->setBackgroundColor(QColor(250, 250, 250));
        b->setCornerRadius(10);
        b->show();
        return b;
    };
    for (const auto &[action, text] : actions) {
        Button *b = makeButton(phrase(text), false);
        connect(b, &Button::touchUpInside, this, [this, action = action] { perform(action); });
        actions_.append(b);
    }
    cancel_ = makeButton(phrase(Phrase::ShareCancel), true);
    connect(cancel_, &Button::touchUpInside, this, &ShareSheet::cancel);
    panel_->show();
    layoutPanel();
}

ShareSheet::~ShareSheet()
{
    if (dialog_) dialog_->deleteLater();
}

Button *ShareSheet::button(Action action) const { return actions_.value(int(action)); }

void ShareSheet::perform(Action action)
{
    if (closed_) return;
    switch (action) {
    case Action::Copy: {
        // The clipboard takes ownership of the QMimeData handed to it.
        auto *data = new QMimeData;
        data->setImageData(image_);
        if (!caption_.isEmpty()) data->setText(caption_);
        QGuiApplication::clipboard()->setMimeData(data);
        close(true);
        return;
    }
    case Action::SaveCopy: {
        // While a save dialog is open, another tap does nothing.
        if (dialog_) return;
        const QString folder = PhotoLibrary::shared()->rootFolder();
        const QString name = QStringLiteral("IMG_%1.jpg").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
        dialog_ = new QFileDialog(this, QString(), QDir(folder).filePath(name),
                                  QStringLiteral("JPEG (*.jpg *.jpeg);;PNG (*.png)"));
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        // The dialog deletes itself when it closes. Dismissing it without choosing a file leaves
        // the sheet open.
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        // The sheet closes only when saveCopyTo succeeds, so a failed write leaves it open for
        // another try.
        connect(dialog_, &QFileDialog::fileSelected, this, [this](const QString &path) { saveCopyTo(path); });
        dialog_->open();
        return;
    }
    case Action::Open: {
        // Each Open writes a new file with a fresh UUID name under the temp folder, so no earlier
        // shared file is overwritten.
        const QString path = QDir(Paths::temp()).filePath(
            QStringLiteral("shared/%1.jpg").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        Paths::makePrivateDir(QFileInfo(path).absolutePath());
        // JPEG at quality 0.9, the same as a saved copy.
        if (Paths::writePrivateFile(path, encodeJpeg(image_, 0.9), Paths::Flush::Lazily))
            UrlOpener::shared()->openUrl(QUrl::fromLocalFile(path));
        close(true);
        return;
    }
    }
}

bool ShareSheet::saveCopyTo(const QString &path)
{
    if (closed_ || path.isEmpty()) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray data;
    // Only a .png suffix gives PNG; any other suffix, or none, is written as JPEG.
    if (suffix == QLatin1String("png")) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image_.save(&buffer, "PNG")) data.clear();
    } else {
        data = encodeJpeg(image_, 0.9);
    }
    QFile file(path);
    // No data, a failed open or a short write all count as failure and leave the sheet open.
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return false;
    file.close();
    close(true);
    return true;
}

void ShareSheet::cancel() { close(false); }

void ShareSheet::close(bool completed)
{
    if (closed_) return;
    closed_ = true;
    if (dialog_) dialog_->close();
    hide();
    deleteLater();
    // completion_ is taken out before it runs, so it fires only once. It runs after hide() and
    // deleteLater(), so the sheet is already off screen when the caller hears of it.
    if (auto done = std::exchange(completion_, {})) done(completed);
}

void ShareSheet::resizeEvent(QResizeEvent *event)
{
    Window::resizeEvent(event);
    layoutPanel();
}

void ShareSheet::mousePressEvent(QMouseEvent *event)
{
    // Only presses outside the panel cancel; presses on the panel go on to its buttons.
    if (!panel_->geometry().contains(event->position().toPoint())) {
        event->accept();
        cancel();
        return;
    }
    Window::mousePressEvent(event);
}

void ShareSheet::layoutPanel()
{
    if (!panel_) return;
    const double w = width() - 2 * kShareMargin;
    // For three actions this is 3 × 52 + 2 × 1 + 8 + 52 = 218 points: the action rows, the 1-point
    // separators between them, the gap and the Cancel row.
    const double height = actions_.size() * kShareRowHeight + (actions_.size() - 1) * 1 + kShareGap + kShareRowHeight;
    // The panel is inset by kShareMargin on both sides and sits kShareMargin above the bottom
    // edge.
    panel_->setFrame(QRectF(kShareMargin, this->height() - height - kShareMargin, w, height));
    double y = 0;
    for (Button *b : actions_) {
        b->setFrame(QRectF(0, y, w, kShareRowHeight));
        y += kShareRowHeight + 1;
    }
    // After the loop y is one point past the last action row (3 × 53 = 159, while that row ends at
    // 158), so Cancel starts kShareGap below that row.
    cancel_->setFrame(QRectF(0, y - 1 + kShareGap, w, kShareRowHeight));
}

} // namespace kit
