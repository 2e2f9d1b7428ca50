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
// state; every window follows it.
//
//   kit::StatusBar::shared().setStyle(kit::StatusBarStyle::LightContent);
//   kit::StatusBar::shared().setBackingColor(Qt::black); // an opaque strip behind the marks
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
    // Transparent (the default) draws no strip behind the marks.
    QColor backingColor() const { return backing_; }
    void setBackingColor(const QColor &color);
    // The colour of the marks for the current style.
    QColor contentColor() const;

signals:
    void changed();

private:
    StatusBar() = default;
    StatusBarStyle style_ = StatusBarStyle::DarkContent;
    bool hidden_ = false;
    QColor backing_ = Qt::transparent;
};

} // namespace kit
