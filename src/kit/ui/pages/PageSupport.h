#pragma once

#include <functional>
#include <memory>

class QWidget;

// Helpers shared by pages, containers and windows. Not for app code.
namespace kit::detail {

// Drops `object` on a later event-loop turn (never inside the current call stack), so that a
// page removed from inside one of its own callbacks outlives that callback.
void releaseLater(std::shared_ptr<void> object);

// Keeps `child` as large as its parent widget (now, on every resize of the parent, and after a
// change of parent). Installing it twice is harmless.
void fillParent(QWidget *child);

// Runs a screen transition: with `animated` and a non-zero animation factor, `changes` (made
// of animatable setters) run as an animation of the page transition duration and `finish` runs
// when it ends; otherwise the changes apply and `finish` runs at once. Starting a transition
// first ends every transition still running (their `finish` runs), so transitions never overlap.
void runTransition(bool animated, const std::function<void()> &changes, std::function<void()> finish);
// Ends every running transition at once.
void finishTransitions();

} // namespace kit::detail
