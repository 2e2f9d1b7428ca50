#include "foundation/integration/BelvixIntegration.h"
#include "main/TestIntegration.h"

// Test programs above kit see the app's name, data folder and texts, as the app does.
void kit::test::installIntegration() { registerBelvixIntegration(); }
