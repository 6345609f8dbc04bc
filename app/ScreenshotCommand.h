#pragma once
// The script command `screenshot FILE`: the window saves the next frame it draws as a PNG. A
// run without a window logs that there is nothing to save and goes on, so one script serves
// both front ends.

#include <functional>
#include <string>

namespace app {

// Registers the command (once per run).
void RegisterScreenshotCommand();

// Where the window takes the requests: null when no window draws (headless runs).
using ScreenshotSink = std::function<void(const std::string& path)>;
void SetScreenshotSink(ScreenshotSink sink);

}  // namespace app
