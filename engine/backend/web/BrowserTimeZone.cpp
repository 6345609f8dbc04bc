// The browser's zone: Date's getTimezoneOffset at the moment asked about.

#include "engine/backend/web/BrowserTimeZone.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/platform/TimeZone.h"

// Seconds east of UTC at `unixSeconds` (Date counts minutes west).
EM_JS(int, gs_browser_utc_offset, (double unixSeconds), {
    var d = new Date(unixSeconds * 1000);
    var minutes = d.getTimezoneOffset();
    return isNaN(minutes) ? 0 : -minutes * 60;
});

namespace eng {

void UseBrowserTimeZone() {
    TimeZone::SetSource([](int64_t unixSeconds) {
        return static_cast<int32_t>(gs_browser_utc_offset(static_cast<double>(unixSeconds)));
    });
}

}  // namespace eng
