#pragma once
// Whether this build can start threads. The browser build has none (no -pthread, so a page
// needs no cross-origin isolation) and starting one aborts; the few places that would use a
// worker do its work on the calling thread there instead.

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

}  // namespace eng
