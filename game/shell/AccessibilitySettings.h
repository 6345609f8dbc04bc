#pragma once
// The player's accessibility choices: captions for the sound cues, the text size (100, 125 or
// 150 percent) and less flashing (the hurt overlay fades in and out once instead of flashing).
// Each defaults to the game as it is: no captions, 100 %, the full flashes.
//
// The choices live in the settings store under keys of their own, read when the run first asks
// for them and written on every change; a stored value that does not read is logged and counts
// as the default. A change applies at once: the text size goes to every label through the
// engine's text scale, and OnChanged tells whoever shows the rest.
//
// One set per running engine (a fresh test world starts from the store again).

#include <array>
#include <cstdint>

#include "engine/core/Event.h"

class AccessibilitySettings {
  public:
    // Settings store keys.
    static constexpr const char* kCaptionsKey = "accessibility.captions";
    static constexpr const char* kTextSizeKey = "accessibility.text-size";
    static constexpr const char* kLessFlashingKey = "accessibility.less-flashing";
    // The offered text sizes, in percent; the first is the default.
    static constexpr std::array<int32_t, 3> kTextSizes = {100, 125, 150};

    // The run's settings, read from the store on first use (which also applies the text size).
    static AccessibilitySettings& Current();

    bool Captions() const { return captions; }
    int32_t TextSizePercent() const { return textSizePercent; }
    float TextScale() const { return static_cast<float>(textSizePercent) / 100.0f; }
    bool LessFlashing() const { return lessFlashing; }

    // Each stores the choice and raises OnChanged when it changes anything. A text size that is
    // not offered is logged and changes nothing.
    void SetCaptions(bool on);
    void SetTextSizePercent(int32_t percent);
    void SetLessFlashing(bool on);

    // Raised after every change, in subscription order.
    eng::Event<>& OnChanged() { return onChanged; }

    // Reads the store again (what Current() does the first time).
    void Load();

  private:
    void Changed();

    bool captions = false;
    int32_t textSizePercent = 100;
    bool lessFlashing = false;
    eng::Event<> onChanged;
};
