#pragma once

#include <QString>

namespace roadtest {

// The X display this run's Xvfb serves (":N"), or empty when none could be started.
QString display();
// Why there is no display: empty while there is one; xvfbMissing() when Xvfb is not installed
// (the road's tests are skipped then, and fail when an installed Xvfb did not start).
QString displayTrouble();
bool xvfbMissing();

} // namespace roadtest
