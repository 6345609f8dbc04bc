/*
 * Builds and trims slash-separated paths as plain text, without touching the file system.
 */
#include "engine/platform/Paths.h"

namespace eng {

std::string Paths::StripSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string Paths::Join(const std::string& folder, const std::string& name) {
    // Adding a slash to an empty folder would turn a relative name into one from the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace eng
