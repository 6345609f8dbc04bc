#pragma once
// Text resources as files of the assets folder: "NAME", "NAME.json" or "NAME.txt".

#include <set>
#include <string>

#include "engine/platform/Resources.h"

namespace eng {

class FolderResources : public Resources {
  public:
    explicit FolderResources(std::string folder);
    std::optional<std::string> LoadText(std::string_view name) override;
    const std::string& Folder() const { return folder_; }

    static constexpr size_t kMaxBytes = 16 << 20;

  private:
    std::string folder_;
    std::set<std::string, std::less<>> reportedMissing_;  // each missing name is logged once
};

}  // namespace eng
