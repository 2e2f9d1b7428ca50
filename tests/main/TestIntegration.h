#pragma once

namespace kit::test {

// Installs what the program under test puts in kit's integration (kit/core/Integration.h)
// before anything else runs: kit's neutral integration for kit's own tests, the app's for every
// test program above kit. Called by the shared test main.
void installIntegration();

} // namespace kit::test
