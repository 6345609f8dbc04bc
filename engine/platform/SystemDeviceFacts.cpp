/*
 * Settles the languages and the seed once in the constructor, from the config or else the system,
 * while Now() reads a clock on each call: the system's, or game time when a start is fixed.
 */
#include "engine/platform/SystemDeviceFacts.h"

#include <cmath>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/platform/LanguageNames.h"
#include "engine/platform/Services.h"

namespace eng {

namespace {
class FixedDeviceFacts : public SystemDeviceFacts {
  public:
    // The 0 is a seed that is set, not a missing one, so the clock is not asked for one.
    FixedDeviceFacts()
        : SystemDeviceFacts({"English", LocalDateTime::FromLocal(2024, 1, 1, 12, 0, 0), 0}) {}
};
std::vector<std::string> SystemLanguagesOf(std::vector<std::string> locales) {
    for (std::string& l : LanguageNames::EnvironmentLocales())
        locales.push_back(std::move(l));
    return LanguageNames::PickAll(locales);
}
}  // namespace

// random_ is built from seed_, so seed_ must stay declared before it in the class.
SystemDeviceFacts::SystemDeviceFacts(DeviceFactsConfig config)
    : languages_(config.language.empty() ? SystemLanguagesOf(config.preferredLocales)
                                         : std::vector<std::string>{std::move(config.language)}),
      start_(config.start),
      seed_(config.seed ? *config.seed : Random::ClockSeed()),
      random_(seed_) {}

LocalDateTime SystemDeviceFacts::Now() const {
    if (!start_) return LocalDateTime::FromUnix(static_cast<int64_t>(std::time(nullptr)));
    // A fixed start moves on with game time, whole seconds only.
    Engine* e = Engine::CurrentOrNull();
    double elapsed = e ? e->time().time : 0.0;
    // A start of 12:00:00 with 2.9 s of game time gives 12:00:02; without an engine the start
    // itself comes back.
    return start_->PlusSeconds(static_cast<int64_t>(std::floor(elapsed)));
}

DeviceFacts& DeviceFacts::Current() {
    return CurrentService<DeviceFacts, FixedDeviceFacts>();
}

}  // namespace eng
