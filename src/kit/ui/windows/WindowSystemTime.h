#pragma once

#include "kit/core/Service.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace kit {

// The window system's own time, read now: the milliseconds it stamps input events with
// (QInputEvent::timestamp()). On X11 it is a round trip to the X server (a property change on a
// window of kit's own, whose notification carries the server's time); elsewhere, or where the
// server cannot be reached, there is none.
//
//   const double sent = clock->monotonicSeconds();
//   if (const auto stamp = kit::WindowSystemTime::shared()->read())
//       … the server's time was *stamp at some moment between sent and now
//
// Blocks for the round trip (well under a millisecond on a local display). Main thread only.
class WindowSystemTime : public Service<WindowSystemTime> {
public:
    virtual ~WindowSystemTime() = default;
    virtual std::optional<quint64> read() = 0;
};

template <>
std::shared_ptr<WindowSystemTime> Service<WindowSystemTime>::makeDefault();

} // namespace kit
