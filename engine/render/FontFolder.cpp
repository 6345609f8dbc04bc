// The font folder's search order and which of its files draws a face.

#include "engine/render/FontFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Check.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {

// By style: bold + 2 * italic.
const char* const kFaceFiles[4] = {FontFolder::kRegularFile, "DejaVuSans-Bold.ttf",
                                   "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

// The error_code overload reports trouble without throwing, so a path that cannot be examined
// simply counts as no file.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The empty check matters: an empty directory joined to the file name would be a relative path,
// looked up in the working directory.
bool HasFont(const std::string& dir) {
    return !dir.empty() && IsFile(std::filesystem::path(dir) / FontFolder::kRegularFile);
}

}  // namespace

std::string FontFolder::Find(const std::string& configured, const std::string& programDir) {
    if (HasFont(configured)) return configured;
    if (!configured.empty())
        GS_LOG_HERE("no " + std::string(kRegularFile) + " in " + configured +
                    "; looking elsewhere");
    // getenv gives null for an unset variable, so `env` is tested before HasFont builds a string
    // from it.
    if (const char* env = std::getenv("GS_FONT_DIR"); env && HasFont(env)) return env;
    if (!programDir.empty()) {
        std::string dir = Paths::Join(programDir, "assets/fonts");
        if (HasFont(dir)) return dir;
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/dejavu",
                            "/usr/share/fonts/dejavu"})
        if (HasFont(dir)) return dir;
    return {};
}

// The four style files are looked for once, here. A missing one leaves its slot empty, which
// Resolve takes as the sign to fall back on the regular file.
FontFolder::FontFolder(std::string dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    for (int i = 0; i < 4; ++i) {
        std::filesystem::path p = std::filesystem::path(dir_) / kFaceFiles[i];
        if (IsFile(p)) faceFiles_[i] = p.string();
    }
}

FontFolder::FaceFile FontFolder::Resolve(std::string_view family, bool bold, bool italic) {
    FaceFile out;
    if (!Ready()) return out;
    if (!family.empty()) {
        auto it = families_.find(family);
        if (it == families_.end()) {
            std::filesystem::path p = std::filesystem::path(dir_) / (std::string(family) + ".ttf");
            std::string found = IsFile(p) ? p.string() : std::string();
            if (found.empty())
                GS_LOG_HERE("no font '" + std::string(family) + "' in " + dir_ +
                            "; using the default");
            // A miss is stored too, as an empty path, so later calls for that family neither touch
            // the disk nor log again.
            it = families_.emplace(std::string(family), found).first;
        }
        // A family has one file: its styles are made up.
        if (!it->second.empty()) return {it->second, bold, italic};
    }
    // Bold italic is 1 + 2 = 3, the bold oblique file. A variant found here already has its style,
    // so nothing is left for the backend to make up.
    const std::string& file = faceFiles_[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!file.empty()) return {file, false, false};
    // With no oblique file, an italic request gets the regular file with makeItalic set.
    return {(std::filesystem::path(dir_) / kRegularFile).string(), bold, italic};
}

}  // namespace eng
