#pragma once
// The settings store as a JSON object of strings in a file of the data folder, written
// crash-safely on every change (AtomicFile), with a last good copy beside it
// ("<file>.bak"). A file that cannot be read is moved aside ("<file>.bad-N"), never written
// over; the store then starts from the last good copy, else empty.

#include <string>

#include "engine/platform/SettingsStore.h"

namespace eng {

class FileSettingsStore : public SettingsStore {
  public:
    explicit FileSettingsStore(std::string path);

    const Map& All() const override { return values_; }
    const std::string& Path() const { return path_; }
    // False when the file could neither be read nor moved aside: changes then stay in memory
    // for this run so that the unreadable file is kept as it is.
    bool Persistent() const { return persistent_; }

    // Parses settings file text: a JSON object whose values are all strings.
    static bool Parse(const std::string& text, Map& out, std::string& why);
    static std::string Serialize(const Map& values);

    static constexpr size_t kMaxFileBytes = 1 << 20;

  protected:
    void Store(const std::string& key, const std::string& value) override;
    void Erase(const std::string& key) override;

  private:
    enum class Loaded { Good, Missing, Bad };
    Loaded LoadFile(const std::string& path, Map& out, std::string& why) const;
    void Load();
    bool MoveAside();
    void Save();

    std::string path_;
    Map values_;
    bool persistent_ = true;
};

}  // namespace eng
