#pragma once
// Text resources loaded by name ("AllLanguageText").

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
  public:
    virtual ~Resources() = default;
    // The resource's text, or no text (with a log line) when it is missing or unreadable.
    virtual std::optional<std::string> LoadText(std::string_view name) = 0;

    // The run's resources; when none were provided, the "assets" folder of the working
    // folder (tests run in the build folder, which holds a copy). Front ends provide the one
    // next to the executable.
    static Resources& Current();
};

// Resources held in memory (tests).
class MemoryResources : public Resources {
  public:
    void Add(std::string name, std::string text) { texts_[std::move(name)] = std::move(text); }
    std::optional<std::string> LoadText(std::string_view name) override;
    int Loads() const { return loads_; }

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    int loads_ = 0;
};

}  // namespace eng
