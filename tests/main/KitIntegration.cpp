#include "kit/core/Integration.h"
#include "main/TestIntegration.h"

// kit's tests run with kit's own neutral integration, installed as every program installs its
// own: kit has no default to fall back on.
void kit::test::installIntegration() { kit::Integration::replace(std::make_shared<kit::Integration>()); }
