#pragma once

#include "kit/ui/views/Control.h"
#include "kit/ui/views/Image.h"

#include <QFont>
#include <QHash>

// A button with a title, a title colour, an image and a background image per state.
//
//   auto *submit = new kit::Button(card);
//   submit->setBackgroundImage(kit::Image::named("button_red"), kit::ControlState::Normal);
//   submit->setTitle("Send");
//   submit->setTitleColor(Qt::white);
//   connect(submit, &kit::Button::touchUpInside, cell, &FormCell::submit);
//
// For a state without its own value the button falls back to disabled, then highlighted, then
// selected (whichever the state includes and has a value), then normal. The background image
// fills the bounds (stretching by its caps); image and title sit side by side, aligned by the
// content alignment inside the content insets. Titles are plain text on one line, cut in the
// middle. Without an image of its own for the highlighted (disabled) state, the normal image is
// drawn darker (lighter). Intrinsic size: image and title, or the background image when larger.
// Main thread only.
namespace kit {

enum class HorizontalAlignment { Center, Left, Right };
enum class VerticalAlignment { Center, Top, Bottom };

class Button : public Control {
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

    void setTitle(const QString &title, ControlState state = ControlState::Normal);
    QString title(ControlState state = ControlState::Normal) const;
    QString currentTitle() const;
    void setTitleColor(const QColor &color, ControlState state = ControlState::Normal);
    QColor titleColor(ControlState state = ControlState::Normal) const;
    QColor currentTitleColor() const;
    void setImage(const Image &image, ControlState state = ControlState::Normal);
    Image image(ControlState state = ControlState::Normal) const;
    Image currentImage() const;
    void setBackgroundImage(const Image &image, ControlState state = ControlState::Normal);
    Image backgroundImage(ControlState state = ControlState::Normal) const;
    Image currentBackgroundImage() const;

    QFont titleFont() const { return titleFont_; }
    void setTitleFont(const QFont &font);
    void setTitleFontSize(double size);

    HorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment);
    VerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(VerticalAlignment alignment);
    void setContentEdgeInsets(const EdgeInsets &insets);
    void setImageEdgeInsets(const EdgeInsets &insets);
    void setTitleEdgeInsets(const EdgeInsets &insets);
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }

    bool adjustsImageWhenHighlighted() const { return dimHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return dimDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    QSizeF intrinsicContentSize() const override;
    // Where the image and the title are drawn now.
    QRectF imageRect() const;
    QRectF titleRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Without rounded corners of its own, a button drawn on a picture (a pill, a circle) takes
    // the picture's shape.
    QPainterPath focusRingShape() const override;

private:
    template <class T>
    static T pick(const QHash<int, T> &values, ControlState state, const T &fallback);
    QSizeF titleSize() const;
    void layoutContent(QRectF *imageRect, QRectF *titleRect) const;
    void changed(bool sizeMayChange);

    QHash<int, QString> titles_;
    QHash<int, QColor> titleColors_;
    QHash<int, Image> images_;
    QHash<int, Image> backgrounds_;
    QFont titleFont_;
    HorizontalAlignment hAlign_ = HorizontalAlignment::Center;
    VerticalAlignment vAlign_ = VerticalAlignment::Center;
    EdgeInsets contentInsets_, imageInsets_, titleInsets_;
    bool dimHighlighted_ = true;
    bool dimDisabled_ = true;
    // The ring's outline for the picture and size it was read from.
    mutable struct {
        qint64 picture = 0;
        QSizeF size;
        QPainterPath outline;
    } ringShape_;
};

} // namespace kit
