#pragma once

// Which sanitizer this build runs under, for the few places that must know: each of
// KIT_ADDRESS_SANITIZER (AddressSanitizer, with its leak checker) and KIT_THREAD_SANITIZER is 1
// in such a build and 0 otherwise. GCC announces a sanitizer with __SANITIZE_*__, clang with
// __has_feature.
//
//   #include "kit/core/Sanitizers.h"
//   #if KIT_ADDRESS_SANITIZER
//       GTEST_SKIP() << "why this cannot run under the address sanitizer";
//   #endif
//
// A source that branches on a sanitizer includes this header (or names the compilers' macros
// itself): the normal build compiles every such source once more with each sanitizer's flags
// (cmake/SanitizerCheck.cmake), so a sanitizer build that no longer compiles is caught there.

#if defined(__SANITIZE_ADDRESS__)
#define KIT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KIT_ADDRESS_SANITIZER
#define KIT_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define KIT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KIT_THREAD_SANITIZER 1
#endif
#endif
#ifndef KIT_THREAD_SANITIZER
#define KIT_THREAD_SANITIZER 0
#endif
