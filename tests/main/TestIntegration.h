#pragma once

namespace kit::test {

// Installs what the program under test puts in kit's integration (kit/core/Integration.h)
// before anything else runs: nothing for kit's own tests, which see kit's neutral defaults;
// the app's integration for every test program above kit. Called by the shared test main.
void installIntegration();

} // namespace kit::test
