#pragma once
// Tests that need what the browser build has not (processes and forks, threads, FIFOs, the
// process's TZ reaching the C library) skip there with the reason, so the skip shows in the
// run instead of the test vanishing. Elsewhere the macro does nothing.

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define GS_SKIP_ON_WEB(why) GTEST_SKIP() << "not in the browser build: " << (why)
#else
#define GS_SKIP_ON_WEB(why) static_cast<void>(0)
#endif
