// The common precompiled headers (Common.h) and GoogleTest, for test programs.
#include "Common.h"

#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
