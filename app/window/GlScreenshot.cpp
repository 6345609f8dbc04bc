// Reading the drawn frame back for `screenshot` (app/window/GlScreenshot.h).

#include "app/window/GlScreenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Png.h"

namespace app {

// Reads the pixels into a scratch buffer, then reorders the rows for the PNG; call it before the
// buffer swap, which leaves the back buffer undefined.
bool SaveGlScreenshot(const std::string& path, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::vector<uint8_t> flipped(img.rgba.size());
    // Keeps rows unpadded to match `stride`; an alignment of 8 would pad a 3-pixel row from 12
    // bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    size_t stride = static_cast<size_t>(w) * 4;
    // With h = 3, image row 0 comes from GL row 2.
    for (int y = 0; y < h; ++y)  // GL rows are bottom to top
        std::copy_n(&flipped[stride * (h - 1 - y)], stride, &img.rgba[stride * y]);
    std::string error;
    if (!WritePng(path, img, error)) {
        std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace app
