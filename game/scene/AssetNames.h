#pragma once
// The names the scene asks the asset registry for: the art's own names (art/AssetNames.h),
// under the uses the scene puts them to. Where a skin picture is missing the scene stands in
// with a plain colour; a missing item picture, outcome picture or clip is the registry's
// placeholder and a log line.

#include <array>
#include <string>
#include <string_view>

#include "game/audio/AudioList.h"
#include "game/model/LoadoutObjectType.h"
#include "game/scene/art/AssetNames.h"

namespace scene::names {

// Skin of the interface.
inline constexpr std::string_view kPanelDark = art::kPanelSprite;
inline constexpr std::string_view kPanelLight = art::kDialogSprite;
inline constexpr std::string_view kDialogBand = art::kDialogHeaderSprite;
inline constexpr std::string_view kButton = art::kButtonSprite;
inline constexpr std::string_view kSlot = art::kItemSlotSprite;
inline constexpr std::string_view kArrowLeft = art::kArrowLeftSprite;
inline constexpr std::string_view kArrowRight = art::kArrowRightSprite;
inline constexpr std::string_view kSliderTrack = art::kSliderBackgroundSprite;
inline constexpr std::string_view kSliderFill = art::kSliderFillSprite;
inline constexpr std::string_view kSliderHandle = art::kSliderHandleSprite;
inline constexpr std::string_view kToggleOff = art::kToggleOffSprite;
inline constexpr std::string_view kToggleOn = art::kToggleOnSprite;
inline constexpr std::string_view kSpinner = art::kSpinnerSprite;
inline constexpr std::string_view kSplash = art::kSplashSprite;
inline constexpr std::string_view kSplashTrack = art::kSplashTrackSprite;
inline constexpr std::string_view kSplashFill = art::kSplashFillSprite;
inline constexpr std::string_view kPointer = art::kPointerSprite;

// Outcome and overlay pictures.
inline constexpr std::string_view kFacebreak = art::kFaceBreakSprite;
inline constexpr std::string_view kHandbreak = art::kHandBreakSprite;
inline constexpr std::string_view kSuccess = art::kSuccessSprite;
inline constexpr std::string_view kOverlayAlert = art::kAlertOverlaySprite;
inline constexpr std::string_view kOverlayPlain = art::kPlainOverlaySprite;
inline constexpr std::string_view kHurt = art::kHurtOverlaySprite;

// An item's picture: its category and id ("Item/GrinderDisc/2").
inline std::string ItemPicture(LoadoutObjectType type, int id) {
    return art::ItemSpriteName(type, id);
}

// The cue's clip ("Sound/GRINDINGLOOP"), and the grinding loop recorded at a grinder speed.
inline std::string CueClip(AudioList cue) {
    return art::CueClipName(cue);
}
inline std::string GrindingLoopAt(int rpm) {
    return art::GrindingLoopClipName(rpm);
}

}  // namespace scene::names
