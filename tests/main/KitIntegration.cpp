#include "main/TestIntegration.h"

// kit's tests run with kit's own neutral integration.
void kit::test::installIntegration() {}
