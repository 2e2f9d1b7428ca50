#pragma once

#include <QColor>
#include <QObject>

namespace kit {

enum class StatusBarStyle {
    LightContent, // light marks, for dark backgrounds
    DarkContent,  // dark marks, for light backgrounds
};

// The app's status bar: one strip of 20 px at the top of every top-level kit window, drawn
// over the page (a navigation bar keeps a band of that height free for it). Pages set its
// state; every window follows it. The strip shows its backing colour only: a desktop has no
// device state (signal, battery, clock) for it to draw, so the style (the colour such marks
// would take) is kept for the pages that set it but draws nothing.
//
//   kit::StatusBar::shared().setStyle(kit::StatusBarStyle::LightContent);
//   kit::StatusBar::shared().setBackingColor(Qt::black); // an opaque strip
//
// Main thread only.
class StatusBar : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    static StatusBar &shared();

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // The strip's colour; transparent (the default) lets the page show through.
    QColor backingColor() const { return backing_; }
    void setBackingColor(const QColor &color);

signals:
    void changed();

private:
    StatusBar() = default;
    StatusBarStyle style_ = StatusBarStyle::DarkContent;
    bool hidden_ = false;
    QColor backing_ = Qt::transparent;
};

} // namespace kit
