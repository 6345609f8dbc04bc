#pragma once
// The names the art is registered under (eng::AssetRegistry), in one place so the scene and
// the tests ask for exactly what the generators made.
//
// Sprites (each on a texture of the same name):
//   Item/<Category>/<id>      one per catalogue item; Category is the LoadoutObjectType name
//                             (EyeGear, HandGear, HeadGear, GrinderDisc, GrindingObject,
//                             Grinder, Pose), id the item's id: "Item/GrinderDisc/2"
//   English, German, ...      the seven flags, named exactly after their language
//   Outcome/FaceBreak, Outcome/HandBreak, Outcome/Success
//   Overlay/Alert, Overlay/Plain, Overlay/Hurt
//   Splash/Background, Splash/ProgressTrack, Splash/ProgressFill, UI/Spinner
//   UI/Panel, UI/Dialog, UI/DialogHeader, UI/ButtonNormal, UI/ButtonPressed,
//   UI/SliderBackground, UI/SliderFill, UI/SliderHandle, UI/ToggleOff, UI/ToggleOn,
//   UI/ItemSlot, UI/ArrowLeft, UI/ArrowRight, UI/Back, UI/Close, UI/Check, UI/Pointer
// Textures only: Nameplate/<rpm> (the grinder's nameplate), LoadoutButton/Face.
// Meshes: Mesh/<Model>/<Part> ("Mesh/Grinder/Body", "Mesh/Worker/Head").
// Audio clips: Sound/<cue> after the AudioList name ("Sound/GRINDINGLOOP"), and
//   Sound/GRINDINGLOOP/<rpm> for the grinding loop at each grinder speed.
// Animation clips: Grip/<id>/Holding, Grip/<id>/Grinding, Grip/<id>/Accident.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/AudioList.h"
#include "game/model/LoadoutObjectType.h"

namespace art {

// The name a category goes by in asset names ("GrinderDisc"); "Unknown" outside the seven.
std::string_view CategoryName(LoadoutObjectType type);
std::string ItemSpriteName(LoadoutObjectType type, int32_t id);

// The seven languages the game offers, in the resource's order; each names its flag sprite.
const std::vector<std::string>& FlagNames();

inline constexpr std::string_view kFaceBreakSprite = "Outcome/FaceBreak";
inline constexpr std::string_view kHandBreakSprite = "Outcome/HandBreak";
inline constexpr std::string_view kSuccessSprite = "Outcome/Success";
// overLaySprites: entry 0 the alert sprite, entry 1 the plain one.
inline constexpr std::string_view kAlertOverlaySprite = "Overlay/Alert";
inline constexpr std::string_view kPlainOverlaySprite = "Overlay/Plain";
inline constexpr std::string_view kHurtOverlaySprite = "Overlay/Hurt";
inline constexpr std::string_view kSplashSprite = "Splash/Background";
inline constexpr std::string_view kSplashTrackSprite = "Splash/ProgressTrack";
inline constexpr std::string_view kSplashFillSprite = "Splash/ProgressFill";
inline constexpr std::string_view kSpinnerSprite = "UI/Spinner";

// The interface skin.
inline constexpr std::string_view kPanelSprite = "UI/Panel";
inline constexpr std::string_view kDialogSprite = "UI/Dialog";
inline constexpr std::string_view kDialogHeaderSprite = "UI/DialogHeader";
inline constexpr std::string_view kButtonSprite = "UI/ButtonNormal";
inline constexpr std::string_view kButtonPressedSprite = "UI/ButtonPressed";
inline constexpr std::string_view kSliderBackgroundSprite = "UI/SliderBackground";
inline constexpr std::string_view kSliderFillSprite = "UI/SliderFill";
inline constexpr std::string_view kSliderHandleSprite = "UI/SliderHandle";
inline constexpr std::string_view kToggleOffSprite = "UI/ToggleOff";
inline constexpr std::string_view kToggleOnSprite = "UI/ToggleOn";
inline constexpr std::string_view kItemSlotSprite = "UI/ItemSlot";
inline constexpr std::string_view kArrowLeftSprite = "UI/ArrowLeft";
inline constexpr std::string_view kArrowRightSprite = "UI/ArrowRight";
inline constexpr std::string_view kBackSprite = "UI/Back";
inline constexpr std::string_view kCloseSprite = "UI/Close";
inline constexpr std::string_view kCheckSprite = "UI/Check";
inline constexpr std::string_view kPointerSprite = "UI/Pointer";

// Every sprite name above that is not an item or a flag.
const std::vector<std::string_view>& InterfaceSpriteNames();

std::string NameplateTextureName(int32_t rpm);
inline constexpr std::string_view kLoadoutButtonTexture = "LoadoutButton/Face";
// The simulated ads' house advertisement: the banner's picture and the full-screen card's.
inline constexpr std::string_view kAdBannerTexture = "Ad/HouseBanner";
inline constexpr std::string_view kAdCardTexture = "Ad/HouseCard";

// "Sound/GRINDINGSTART" ...; empty for NONE and values outside the list.
std::string CueClipName(AudioList cue);
std::string_view CueName(AudioList cue);
std::string GrindingLoopClipName(int32_t rpm);

std::string GripClipName(int32_t gripId, std::string_view state);
// The state names every grip rig's animator has (and its GripController names).
inline constexpr std::string_view kHoldingState = "Holding";
inline constexpr std::string_view kGrindingState = "Grinding";
inline constexpr std::string_view kAccidentState = "Accident";

}  // namespace art
