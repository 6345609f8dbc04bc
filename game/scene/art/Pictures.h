#pragma once
// The game's pictures, painted by the project's own code: an item picture for every catalogue
// item (drawn so its key fact reads at a glance: the disc's printed rating, the glove's fit),
// the seven flags, the outcome pictures, the overlays, the splash, the spinner and the
// interface skin. Each function returns a fresh texture named after the sprite it is for
// (AssetNames.h); an id or name the art does not know gives a neutral "unknown" picture and
// one log line.
//
// Interface skin sprites are stretched over their rectangles (there is no nine-slicing), so
// each is painted at the proportions it is meant to be shown at; see the sizes below.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"
#include "game/scene/art/ArtFacts.h"

namespace art {

inline constexpr int kItemPictureSize = 256;  // square
inline constexpr int kFlagWidth = 192, kFlagHeight = 128;
inline constexpr int kOutcomePictureSize = 384;  // square

std::shared_ptr<eng::Texture> PaintApron(int32_t id);
std::shared_ptr<eng::Texture> PaintGlove(int32_t id);
std::shared_ptr<eng::Texture> PaintFacePiece(int32_t id);
std::shared_ptr<eng::Texture> PaintDisc(const DiscLabel& label);
std::shared_ptr<eng::Texture> PaintGrindingObject(int32_t id);
std::shared_ptr<eng::Texture> PaintGrip(int32_t id);
// The picture of one grinder speed step (a dial showing its RPM).
std::shared_ptr<eng::Texture> PaintGrinderSpeed(int32_t id, int32_t rpm);

// A flag by its language name ("English" is the UK flag, "Portuguese" Brazil's).
std::shared_ptr<eng::Texture> PaintFlag(std::string_view language);

// Outcome pictures, overlays, splash, spinner, skin and icons, by sprite name.
std::shared_ptr<eng::Texture> PaintInterface(std::string_view spriteName);
// The size PaintInterface paints `spriteName` at, known before it is painted; false (64x64,
// the blank picture's) for a name it does not know.
bool InterfacePictureSize(std::string_view spriteName, int& width, int& height);

// The grinder's nameplate (2:1) printing its speed, and the face of the 3D loadout button.
std::shared_ptr<eng::Texture> PaintNameplate(int32_t rpm);
std::shared_ptr<eng::Texture> PaintLoadoutButtonFace();

// The simulated ads' house advertisement for safety gear: the banner and the full-screen card.
std::shared_ptr<eng::Texture> PaintAdBanner();
std::shared_ptr<eng::Texture> PaintAdCard();

}  // namespace art
