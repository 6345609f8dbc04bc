#pragma once
// The browser's time zone as the engine's time-zone source: the UTC offset JavaScript's Date
// gives for a moment, for every year a date may have (the C library's 32-bit time_t here
// holds only 1901 to 2038, and its zone is not the browser's).

namespace eng {

// Makes the browser's zone the run's (TimeZone::SetSource).
void UseBrowserTimeZone();

}  // namespace eng
