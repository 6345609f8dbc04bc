/*
 * Turns a resource name into the text of a file, trying three spellings of the name under one
 * folder. The name is checked first, so one that could leave the folder never reaches the file
 * system. An in-memory counterpart looks names up among stored texts instead, and an accessor
 * returns the service in use.
 */
#include "engine/platform/FolderResources.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Services.h"

namespace eng {

namespace {
// A name stays inside the assets folder: relative, no "..", no odd characters.
bool SafeName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    size_t start = 0;
    // The `<=` makes a trailing slash show up as an empty last part: for "a/" the second round
    // starts at 2, which is the size, and the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    return true;
}

class DefaultResources : public FolderResources {
  public:
    DefaultResources() : FolderResources("assets") {}
};
}  // namespace

FolderResources::FolderResources(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> FolderResources::LoadText(std::string_view name) {
    const std::string shown(name);
    GS_GUARD_OR(SafeName(name), std::nullopt, "refused resource name '" + shown + "'");
    // The exact name wins over ".json", which wins over ".txt"; only a missing file moves the
    // search on.
    for (const char* ext : {"", ".json", ".txt"}) {
        const std::string path = Paths::Join(folder_, shown + ext);
        std::string text, error;
        switch (AtomicFile::Read(path, kMaxBytes, text, error)) {
            case AtomicFile::ReadStatus::Ok:
                return text;
            case AtomicFile::ReadStatus::Missing:
                continue;
            // A file that is there but cannot be read ends the search, so another extension does
            // not hide the problem.
            default:
                GS_LOG_HERE(error);
                return std::nullopt;
        }
    }
    // Callers may retry a missing resource; the log says so once.
    if (reportedMissing_.insert(shown).second)
        GS_LOG_HERE("no resource '" + shown + "' in '" + folder_ + "'");
    return std::nullopt;
}

std::optional<std::string> MemoryResources::LoadText(std::string_view name) {
    ++loads_;
    auto it = texts_.find(name);
    if (it == texts_.end()) {
        GS_LOG_HERE("no resource '" + std::string(name) + "'");
        return std::nullopt;
    }
    return it->second;
}

Resources& Resources::Current() {
    return CurrentService<Resources, DefaultResources>();
}

}  // namespace eng
