#pragma once
// The frame just drawn in the current GL context as a PNG file: the window's and the
// browser's `screenshot` command and the window's --screenshot.

#include <string>

namespace app {

// Reads the w x h drawable back and writes it to `path`; a failure is printed and false.
bool SaveGlScreenshot(const std::string& path, int w, int h);

}  // namespace app
