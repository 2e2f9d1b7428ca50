#pragma once

#include <QString>

namespace roadtest {

// The X display this run's Xvfb serves (":N"), or empty when none could be started.
QString display();

} // namespace roadtest
