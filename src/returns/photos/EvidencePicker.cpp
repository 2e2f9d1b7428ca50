#include "returns/photos/EvidencePicker.h"

#include "kit/ui/pages/Page.h"

#include <QDialog>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
namespace evidencepicker {

EvidencePicker::Opener &opener()
{
    static EvidencePicker::Opener o;
    return o;
}

EvidencePicker::Viewer &viewer()
{
    static EvidencePicker::Viewer v;
    return v;
}

// Picture files of the usual kinds; the pictures are read here, so a file that is no picture
// is left out as the real picker leaves out a picture it cannot read.
void chooseFiles(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate)
{
    QWidget *parent = from ? from->viewIfLoaded() : nullptr;
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("选择证据图片（最多%1张）").arg(maxPickNum),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    kit::WeakRef<EvidencePickerDelegate> weak(delegate);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [weak, maxPickNum](const QStringList &files) {
        QList<QImage> images;
        for (const QString &file : files) {
            if (images.size() >= maxPickNum) break;
            QImageReader reader(file);
            reader.setAutoTransform(true);
            QImage image = reader.read();
            if (!image.isNull()) images.append(image);
        }
        if (EvidencePickerDelegate *d = weak.get(); d && !images.isEmpty()) d->assetsDidPicked(images);
        if (EvidencePickerDelegate *d = weak.get()) d->assetsPickFinished();
    });
    dialog->open();
}

// One picture at a time in a window of its own; the arrow keys move, Escape closes.
class PictureWindow : public QDialog {
public:
    PictureWindow(QWidget *parent, QList<QImage> images, qint64 index)
        : QDialog(parent), images_(std::move(images)), index_(index)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setStyleSheet(QStringLiteral("background: black;"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label_ = new QLabel(this);
        label_->setAlignment(Qt::AlignCenter);
        layout->addWidget(label_);
        if (parent) resize(parent->window()->size());
        show(index_);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Left && index_ > 0) show(index_ - 1);
        else if (event->key() == Qt::Key_Right && index_ + 1 < images_.size()) show(index_ + 1);
        else QDialog::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *) override { close(); }
    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        show(index_);
    }

private:
    void show(qint64 index)
    {
        index_ = index;
        if (index_ < 0 || index_ >= images_.size()) return;
        setWindowTitle(QStringLiteral("%1/%2").arg(index_ + 1).arg(images_.size()));
        label_->setPixmap(QPixmap::fromImage(images_.at(index_)).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    QList<QImage> images_;
    qint64 index_;
    QLabel *label_;
};

} // namespace evidencepicker
} // namespace

void EvidencePicker::open(kit::Page *from, qint64 maxPickNum, EvidencePickerDelegate *delegate)
{
    if (maxPickNum < 1) return;
    if (evidencepicker::opener()) evidencepicker::opener()(from, maxPickNum, delegate);
    else evidencepicker::chooseFiles(from, maxPickNum, delegate);
}

void EvidencePicker::showPhotos(kit::Page *from, const QList<QImage> &images, qint64 index, QWidget *sourceView)
{
    if (index < 0 || index >= images.size()) return;
    if (evidencepicker::viewer()) {
        evidencepicker::viewer()(from, images, index, sourceView);
        return;
    }
    QWidget *parent = from ? from->viewIfLoaded() : nullptr;
    (new evidencepicker::PictureWindow(parent ? parent->window() : nullptr, images, index))->open();
}

void EvidencePicker::setOpener(Opener opener) { evidencepicker::opener() = std::move(opener); }

void EvidencePicker::setViewer(Viewer viewer) { evidencepicker::viewer() = std::move(viewer); }
