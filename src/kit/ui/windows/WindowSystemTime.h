#pragma once

#include "kit/core/Service.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace kit {

// The window system's own time, read now: the milliseconds it stamps input events with
// (QInputEvent::timestamp()). On X11 it is a round trip to the X server Qt's platform connected
// to (a property change on a window of kit's own, whose notification carries the server's time);
// elsewhere, or where the server cannot be reached, there is none.
//
//   const double sent = clock->monotonicSeconds();
//   if (const auto stamp = kit::WindowSystemTime::shared()->read())
//       … the server's time was *stamp at some moment between sent and now
//
// Waits at most kWaitMilliseconds (well under one on a local display): a server that another
// client holds grabbed (a window manager moving a window as a wire frame), or one far away,
// gives no reading then, and none again until it has answered the one that came too late. Main
// thread only.
class WindowSystemTime : public Service<WindowSystemTime> {
public:
    static constexpr int kWaitMilliseconds = 50;

    virtual ~WindowSystemTime() = default;
    virtual std::optional<quint64> read() = 0;
};

template <>
std::shared_ptr<WindowSystemTime> Service<WindowSystemTime>::makeDefault();

} // namespace kit
