#pragma once

#include "kit/ui/views/View.h"

#include <QPainterPath>

// The base of controls: enabled, selected and highlighted states, and touch events.
//
//   connect(button, &kit::Control::touchUpInside, page, &FormPage::submit);
//
// A press highlights the control and sends touchDown; moving out (more than 20 points beyond
// the bounds) and back turns the highlight off and on; the release sends touchUpInside or
// touchUpOutside. A disabled control (QWidget::setEnabled(false)) takes no touches. Controls
// never take keyboard focus. Main thread only.
namespace kit {

enum class ControlState : int { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
constexpr ControlState operator|(ControlState a, ControlState b) { return ControlState(int(a) | int(b)); }
constexpr bool hasState(ControlState set, ControlState s) { return (int(set) & int(s)) != 0; }

class Control : public View {
    Q_OBJECT
public:
    explicit Control(QWidget *parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ControlState state() const;

signals:
    void touchDown();
    void touchUpInside();
    void touchUpOutside();
    void touchCancel();
    void valueChanged();

protected:
    // Called when the state changes (selected, highlighted, enabled).
    virtual void stateChanged() { update(); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Space, Enter and Return press the control; subclasses take other keys first.
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool isTracking() const { return tracking_; }
    // The outline along which the keyboard's focus ring runs, inside the bounds: the control's
    // shape, here its rounded corners (cornerRadius()). Controls drawn in another shape say so.
    virtual QPainterPath focusRingShape() const;

private:
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace kit
