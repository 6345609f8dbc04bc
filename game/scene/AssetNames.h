#pragma once
// The names the scene asks the asset registry for. The procedural generators register their
// meshes, pictures and sounds under these names; where one is missing the scene stands in
// (a plain shape or colour, the registry's placeholder picture or silent clip).

#include <array>
#include <string>
#include <string_view>

#include "game/core/LoadoutObjectType.h"

namespace scene::names {

// Skin of the interface.
inline constexpr std::string_view kPanelDark = "UI/PanelDark";
inline constexpr std::string_view kPanelLight = "UI/PanelLight";
inline constexpr std::string_view kButtonPrimary = "UI/ButtonPrimary";
inline constexpr std::string_view kButtonQuiet = "UI/ButtonQuiet";
inline constexpr std::string_view kSlot = "UI/Slot";
inline constexpr std::string_view kArrowLeft = "UI/ArrowLeft";
inline constexpr std::string_view kArrowRight = "UI/ArrowRight";
inline constexpr std::string_view kSliderTrack = "UI/SliderTrack";
inline constexpr std::string_view kSliderHandle = "UI/SliderHandle";
inline constexpr std::string_view kToggleOff = "UI/ToggleOff";
inline constexpr std::string_view kToggleOn = "UI/ToggleOn";
inline constexpr std::string_view kSpinner = "UI/Spinner";
inline constexpr std::string_view kSplash = "UI/Splash";
inline constexpr std::string_view kSplashFill = "UI/SplashFill";
inline constexpr std::string_view kIndicator = "UI/Indicator";
inline constexpr std::string_view kBouncingArrow = "UI/BouncingArrow";
inline constexpr std::string_view kGearUpSign = "UI/GearUpSign";

// Outcome and overlay pictures.
inline constexpr std::string_view kFacebreak = "Outcome/Facebreak";
inline constexpr std::string_view kHandbreak = "Outcome/Handbreak";
inline constexpr std::string_view kSuccess = "Outcome/Success";
inline constexpr std::string_view kOverlayAlert = "Overlay/Alert";
inline constexpr std::string_view kOverlayPlain = "Overlay/Plain";
inline constexpr std::string_view kHurt = "Overlay/Hurt";

// The nameplate picture for a grinder speed ("Nameplate/7500").
inline std::string Nameplate(int rpm) {
    return "Nameplate/" + std::to_string(rpm);
}

// The grinding loop recorded at a grinder speed ("Audio/GrindingLoop/7500").
inline std::string GrindingLoopAt(int rpm) {
    return "Audio/GrindingLoop/" + std::to_string(rpm);
}

// An item's picture: its category and id ("Item/GrinderDisc/2").
inline std::string ItemPicture(LoadoutObjectType type, int id) {
    static constexpr std::array<const char*, 7> kCategory = {
        "EyeGear", "HandGear", "HeadGear", "GrinderDisc", "GrindingObject", "Grinder", "Pose"};
    const int t = static_cast<int>(type);
    return std::string("Item/") + (t >= 0 && t < 7 ? kCategory[t] : "Unknown") + "/" +
           std::to_string(id);
}

// The cues' clips, in AudioList order.
inline constexpr std::array<std::string_view, 9> kCueClips = {
    "Audio/GrindingStart", "Audio/GrindingLoop", "Audio/GrindingEnd",
    "Audio/ButtonClick",   "Audio/Accident",     "Audio/Success",
    "Audio/CameraMove",    "Audio/ItemSelected", "Audio/CarouselSpin"};

}  // namespace scene::names
