#pragma once
// The persistent settings store: string keys to UTF-8 string values. The game keeps
// "Language", "PlayDate" and "list" here; the store takes any key. Every change shows up in
// the trace (kind "settings").

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetOr(std::string_view key, std::string_view fallback) const;
    // Keys and values must be UTF-8; anything else is refused with a log line. Returns false
    // when the value was refused or the change could not be saved (the store keeps it for
    // this run then); callers that cannot do anything about it may ignore the result.
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);

    using Map = std::map<std::string, std::string, std::less<>>;
    virtual const Map& All() const = 0;

    // The run's store (an in-memory one when none was provided).
    static SettingsStore& Current();

  protected:
    // Called only for real changes; the store persists them. False: refused (the store is as
    // it was) or not saved.
    virtual bool Store(const std::string& key, const std::string& value) = 0;
    virtual bool Erase(const std::string& key) = 0;

  private:
    const std::string* Find(std::string_view key) const;
};

// Keeps everything in memory (tests, and runs with no data folder).
class MemorySettingsStore : public SettingsStore {
  public:
    MemorySettingsStore() = default;
    explicit MemorySettingsStore(Map initial) : values_(std::move(initial)) {}
    const Map& All() const override { return values_; }

  protected:
    bool Store(const std::string& key, const std::string& value) override {
        values_[key] = value;
        return true;
    }
    bool Erase(const std::string& key) override {
        values_.erase(key);
        return true;
    }

  private:
    Map values_;
};

// True when `s` is well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view s);

}  // namespace eng
