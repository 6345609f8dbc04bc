// Asset names of the art, built from the categories, cues and speeds.

#include "game/scene/art/AssetNames.h"

#include <array>

namespace art {

std::string_view CategoryName(LoadoutObjectType type) {
    // There is no default case, so compilers that check enum switches can point out a category
    // added without a name. A value cast from outside the list drops through to the return below.
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return "EyeGear";
        case LoadoutObjectType::HandGear:
            return "HandGear";
        case LoadoutObjectType::HeadGear:
            return "HeadGear";
        case LoadoutObjectType::GrinderDisc:
            return "GrinderDisc";
        case LoadoutObjectType::GrindingObject:
            return "GrindingObject";
        case LoadoutObjectType::Grinder:
            return "Grinder";
        case LoadoutObjectType::Pose:
            return "Pose";
    }
    return "Unknown";
}

std::string ItemSpriteName(LoadoutObjectType type, int32_t id) {
    return "Item/" + std::string(CategoryName(type)) + "/" + std::to_string(id);
}

const std::vector<std::string>& FlagNames() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // PaintFlag compares against these exact spellings and paints a blank flag for one it doesn't
    // know.
    static const std::vector<std::string> names = {"English",    "German",  "French", "Spanish",
                                                   "Portuguese", "Italian", "Russian"};
    return names;
}

const std::vector<std::string_view>& InterfaceSpriteNames() {
    // The views point at string literals, so they never dangle. The list is kept by hand: a sprite
    // constant added to the header must be added here too.
    static const std::vector<std::string_view> names = {
        kFaceBreakSprite,    kHandBreakSprite,    kSuccessSprite,       kAlertOverlaySprite,
        kPlainOverlaySprite, kHurtOverlaySprite,  kSplashSprite,        kSplashTrackSprite,
        kSplashFillSprite,   kSpinnerSprite,      kPanelSprite,         kDialogSprite,
        kDialogHeaderSprite, kButtonSprite,       kButtonPressedSprite, kSliderBackgroundSprite,
        kSliderFillSprite,   kSliderHandleSprite, kToggleOffSprite,     kToggleOnSprite,
        kItemSlotSprite,     kArrowLeftSprite,    kArrowRightSprite,    kBackSprite,
        kCloseSprite,        kCheckSprite,        kPointerSprite};
    return names;
}

std::string NameplateTextureName(int32_t rpm) {
    return "Nameplate/" + std::to_string(rpm);
}

std::string_view CueName(AudioList cue) {
    // Indexed by the cue's numeric value, so the order must follow AudioList; a cue inserted there
    // without its name here would shift every later name.
    static constexpr std::array<std::string_view, 9> kNames = {
        "GRINDINGSTART", "GRINDINGLOOP",   "GRINDINGEND",  "BUTTONCLICK", "ACCIDENT",
        "SUCCESS",       "CAMERAMOVEMENT", "ITEMSELECTED", "CAROUSELSPIN"};
    auto i = static_cast<int32_t>(cue);
    // Checked while still signed, because a negative value cast to size_t would become a huge
    // index.
    if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return {};
    return kNames[static_cast<size_t>(i)];
}

std::string CueClipName(AudioList cue) {
    std::string_view name = CueName(cue);
    // An unnamed cue stays an empty string instead of becoming a bare "Sound/", so callers can
    // test for it with empty().
    return name.empty() ? std::string() : "Sound/" + std::string(name);
}

std::string GrindingLoopClipName(int32_t rpm) {
    // 2800 gives "Sound/GRINDINGLOOP/2800", which leaves the plain cue name free for its own clip.
    return CueClipName(AudioList::GRINDINGLOOP) + "/" + std::to_string(rpm);
}

std::string GripClipName(int32_t gripId, std::string_view state) {
    return "Grip/" + std::to_string(gripId) + "/" + std::string(state);
}

}  // namespace art
