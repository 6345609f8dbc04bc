// Path joining and the run's folders, the same on every platform.

#include "engine/platform/Paths.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Check.h"

namespace eng {

std::string Paths::StripSlash(std::string s) {
    // The size test also keeps back() from being called on an empty string.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string Paths::Join(const std::string& folder, const std::string& name) {
    // A slash after an empty folder would turn a relative name into one at the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string Paths::MakeDataFolder(const std::string& folder) {
    std::error_code ec;
    // Passing an error code keeps a file system error from throwing. The return value is not used:
    // the directory test below decides, so a folder that was already there passes.
    std::filesystem::create_directories(folder, ec);
    GS_GUARD_OR(std::filesystem::is_directory(folder, ec), {},
                "cannot use '" + folder + "' as the data folder" +
                    (ec ? ": " + ec.message() : std::string()));
    return StripSlash(folder);
}

std::string Paths::ChooseAssetsFolder(const std::string& requested, const std::string& programDir) {
    if (!requested.empty()) return StripSlash(requested);
    if (programDir.empty()) return "assets";
    return Join(programDir, "assets");
}

}  // namespace eng
