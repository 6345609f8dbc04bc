#pragma once
// The settings store as a JSON object of strings in a file of the data folder, written
// crash-safely on every change (AtomicFile), with a last good copy beside it
// ("<file>.bak"). A file that cannot be read is moved aside ("<file>.bad-N"), never written
// over; the store then starts from the last good copy, else empty. Only the running copy of
// the game that holds the data folder (DataFolderLock) writes; a second copy reads the file
// and keeps its own changes in memory.

#include <memory>
#include <string>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SettingsStore.h"

namespace eng {

class FileSettingsStore : public SettingsStore {
  public:
    explicit FileSettingsStore(std::string path);

    const Map& All() const override { return values_; }
    const std::string& Path() const { return path_; }
    // False when changes stay in memory for this run: another running copy holds the data
    // folder, or the file could neither be read nor moved aside (it is kept as it is).
    bool Persistent() const { return persistent_; }
    // True while the file holds every change made so far; false after a change that was not
    // saved (not persistent, or the write failed).
    bool Saved() const { return saved_; }

    // Parses settings file text: a JSON object whose values are all strings.
    static bool Parse(const std::string& text, Map& out, std::string& why);
    static std::string Serialize(const Map& values);

    // Larger files are not read back, so no change may make the file larger than this.
    static constexpr size_t kMaxFileBytes = 1 << 20;

  protected:
    bool Store(const std::string& key, const std::string& value) override;
    bool Erase(const std::string& key) override;

  private:
    enum class Loaded { Good, Missing, Bad };
    Loaded LoadFile(const std::string& path, Map& out, std::string& why) const;
    void Load();
    bool MoveAside();
    bool Save(const std::string& text);

    std::string path_;
    std::shared_ptr<DataFolderLock> lock_;
    Map values_;
    bool persistent_ = true;
    bool saved_ = true;
};

}  // namespace eng
