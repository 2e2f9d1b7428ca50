#pragma once

#include "kit/ui/Geometry.h"
#include "kit/ui/constraints/Constraint.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPainter;

// The base of every view of the app: a widget with the look and layout vocabulary pages use.
//
//   auto *card = new kit::View(cell->contentView());
//   card->setBackgroundColor(Qt::white);
//   card->setCornerRadius(4);
//   card->setBorder(0.5, kit::rgb(233, 233, 233));
//   kit::makeConstraints(card, [&](kit::ConstraintMaker &make) { make.edges().equalTo(parent); });
//
// Frames are in points (Geometry.h). addSubview() shows the view it adds (unless it was hidden
// on purpose); a view made with a parent (new kit::Label(parent)) shows with that parent, or,
// if the parent is on screen already, when shown or added. Hidden views keep their
// constraints and their place in the layout. A plain view takes no mouse input: touches on it
// go on to its superviews (so a scroll view or table behind it drags and selects), while
// controls take theirs. Main thread only.
namespace kit {

class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    // Geometry
    QRectF frame() const { return frameOf(this); }
    void setFrame(const QRectF &frame) { kit::setFrame(this, frame); }
    QRectF bounds() const { return boundsOf(this); }
    QPointF center() const { return frame().center(); }
    void setCenter(const QPointF &center);

    // Hierarchy. insertSubview() with an index past the end puts the view on top.
    QWidget *superview() const { return parentWidget(); }
    QList<QWidget *> subviews() const;
    virtual void addSubview(QWidget *view);
    void insertSubview(QWidget *view, int index);
    void insertSubviewBelow(QWidget *view, QWidget *sibling);
    void insertSubviewAbove(QWidget *view, QWidget *sibling);
    void bringSubviewToFront(QWidget *view);
    void sendSubviewToBack(QWidget *view);
    void removeFromSuperview();

    // Look
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor &color);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    QColor borderColor() const { return borderColor_; }
    void setBorderWidth(double width);
    void setBorderColor(const QColor &color);
    void setBorder(double width, const QColor &color);
    // Cuts subviews (and the view's own drawing) at its rounded bounds.
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first) whose tag matches.
    QWidget *viewWithTag(int tag);

    // Off: neither the view nor its subviews take touches (they fall through to what is below).
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled);

    // Layout. A size component below 0 means "no intrinsic size" along that axis.
    static constexpr double NoIntrinsicMetric = -1;
    virtual QSizeF intrinsicContentSize() const { return QSizeF(NoIntrinsicMetric, NoIntrinsicMetric); }
    // Call when what intrinsicContentSize() answers has changed.
    void invalidateIntrinsicContentSize();
    // The size the view would like within `size` (0 or less: unbounded); by default its
    // intrinsic size, or its current size along axes without one.
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    // Resizes the view to sizeThatFits(its size), keeping its origin.
    void sizeToFit();
    void setNeedsLayout();
    void layoutIfNeeded();

    void setContentHuggingPriority(Axis axis, double priority);
    void setContentCompressionResistancePriority(Axis axis, double priority);

    // Called by the layout engine with the width a pass gave the view; a view whose intrinsic
    // height depends on its width (a wrapping label) adopts it and answers true.
    virtual bool adoptLayoutWidth(double width);

    QSize sizeHint() const override;

protected:
    // Runs after the view's size changed or a layout pass placed its subviews; subclasses place
    // frame-based subviews here. The base does nothing.
    virtual void layoutSubviews() {}

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The rounded outline of the bounds (the clip and border path).
    QPainterPath outlinePath(double inset = 0) const;
    // Paints background and border; subclasses that paint call it first.
    void paintBackground(QPainter &painter);

private:
    friend class LayoutEngine;
    void updateMask();
    void updateMouseTransparency();
    void callLayoutSubviews() { layoutSubviews(); }

    QColor background_ = Qt::transparent;
    double alpha_ = 1;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    bool clips_ = false;
    bool interaction_ = true;
    int tag_ = 0;
    QGraphicsOpacityEffect *opacity_ = nullptr;
};

} // namespace kit
