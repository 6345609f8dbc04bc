#pragma once
// Device facts from the system, each of which a run can fix: the language (--system-language),
// the start of local time (--now; game time then moves it on) and the seed (--seed).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DeviceFacts.h"
#include "engine/platform/Random.h"

namespace eng {

struct DeviceFactsConfig {
    std::string language;                // empty: from the locales below
    std::optional<LocalDateTime> start;  // unset: the system clock
    std::optional<uint64_t> seed;        // unset: from the clock
    // The platform's preferred locales, most wanted first (its backend knows them); the
    // environment's (LC_ALL, LC_MESSAGES, LANG) follow. Read only when no language is given.
    std::vector<std::string> preferredLocales = {};
};

class SystemDeviceFacts : public DeviceFacts {
  public:
    explicit SystemDeviceFacts(DeviceFactsConfig config = {});

    std::string SystemLanguage() const override { return languages_.front(); }
    std::vector<std::string> SystemLanguages() const override { return languages_; }
    LocalDateTime Now() const override;
    float RandomValue() override { return random_.Value(); }
    int RandomRange(int minInclusive, int maxExclusive) override {
        return random_.Range(minInclusive, maxExclusive);
    }
    uint64_t Seed() const { return seed_; }

  private:
    std::vector<std::string> languages_;  // never empty
    std::optional<LocalDateTime> start_;
    uint64_t seed_;
    Random random_;
};

}  // namespace eng
