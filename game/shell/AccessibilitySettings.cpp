// The accessibility choices, kept in the settings store and applied at once.

#include "game/shell/AccessibilitySettings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"

namespace {

// The run's settings, made (and read from the store) on first use.
struct AccessibilityHolder {
    AccessibilitySettings settings;
    bool loaded = false;
};

// Writes the exact words ReadSwitch accepts; change the two together.
const char* OnOff(bool on) {
    return on ? "on" : "off";
}

// A stored switch: "on" or "off"; anything else is the default, said once per read.
bool ReadSwitch(const char* key) {
    // A missing key is the normal first run and isn't logged. The match is exact, so "On" is
    // logged and counts as off.
    const std::optional<std::string> value = eng::SettingsStore::Current().Get(key);
    if (!value || *value == "off") return false;
    if (*value == "on") return true;
    GS_LOG_HERE("'" + std::string(key) + "' is '" + eng::LogValue(*value) +
                "', not on or off; using off");
    return false;
}

// Compares text instead of parsing it: "125" gives 125, while "125%" or "0125" is logged and gives
// 100.
int32_t ReadTextSize() {
    const char* key = AccessibilitySettings::kTextSizeKey;
    const std::optional<std::string> value = eng::SettingsStore::Current().Get(key);
    if (!value) return AccessibilitySettings::kTextSizes[0];
    for (int32_t size : AccessibilitySettings::kTextSizes)
        if (*value == std::to_string(size)) return size;
    GS_LOG_HERE("'" + std::string(key) + "' is '" + eng::LogValue(*value) +
                "', not 100, 125 or 150; using 100");
    return AccessibilitySettings::kTextSizes[0];
}

}  // namespace

AccessibilitySettings& AccessibilitySettings::Current() {
    AccessibilityHolder& holder = eng::CurrentService<AccessibilityHolder, AccessibilityHolder>();
    if (!holder.loaded) {
        // Set before loading, because Load calls out to the text scale and to listeners; one of
        // them asking for Current() would otherwise start another load.
        holder.loaded = true;
        holder.settings.Load();
    }
    return holder.settings;
}

// Reads all three values before telling anyone, so listeners never see a half-read set. It raises
// the event even when nothing differs.
void AccessibilitySettings::Load() {
    captions = ReadSwitch(kCaptionsKey);
    textSizePercent = ReadTextSize();
    lessFlashing = ReadSwitch(kLessFlashingKey);
    eng::ui::SetTextScale(TextScale());
    onChanged.Raise();
}

// An unchanged value returns early, with no write and no event. Otherwise field and store are both
// updated before listeners run.
void AccessibilitySettings::SetCaptions(bool on) {
    if (on == captions) return;
    captions = on;
    eng::SettingsStore::Current().Set(kCaptionsKey, OnOff(on));
    Changed();
}

void AccessibilitySettings::SetTextSizePercent(int32_t percent) {
    // Checked first, so that a size ReadTextSize would reject never reaches the store.
    if (std::find(kTextSizes.begin(), kTextSizes.end(), percent) == kTextSizes.end()) {
        GS_LOG_HERE(std::to_string(percent) + " % is not an offered text size; kept " +
                    std::to_string(textSizePercent) + " %");
        return;
    }
    if (percent == textSizePercent) return;
    textSizePercent = percent;
    eng::SettingsStore::Current().Set(kTextSizeKey, std::to_string(percent));
    Changed();
}

void AccessibilitySettings::SetLessFlashing(bool on) {
    if (on == lessFlashing) return;
    lessFlashing = on;
    eng::SettingsStore::Current().Set(kLessFlashingKey, OnOff(on));
    Changed();
}

// The scale goes first (125 becomes 1.25), so listeners that lay out text already get the new
// size.
void AccessibilitySettings::Changed() {
    eng::ui::SetTextScale(TextScale());
    onChanged.Raise();
}
