#pragma once

#include <QObject>

// Internal: the object that runs deferred layout passes. Public API is in Layout.h.
namespace kit {

class View;

class LayoutEngine : public QObject {
    Q_OBJECT
public:
    static LayoutEngine &instance();
    // True while a pass is moving views; views skip their own layoutSubviews() meanwhile (the
    // engine calls them once every frame is in place).
    static bool isApplyingFrames();
    static void callLayoutSubviews(View *view);
    // A view resized meanwhile (the pass's own, or one that follows another's size by hand, as a
    // list's footer its list) is laid out once the frames are in place.
    static void layoutSubviewsAfterPass(View *view);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kit
