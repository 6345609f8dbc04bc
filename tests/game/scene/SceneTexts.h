#pragma once
// The texts the game may show in each label of the built scene, in the current language: the
// scene tests measure every one with the real font. Also the scene they measure, built as the
// window builds it.

#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/ui/Text.h"
#include "game/scene/GameScene.h"

namespace scenetest {

inline const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";

// A key's text in the current language ("" when it has none).
std::string Text(const std::string& key);

// For the labels the game writes, every text it may write there; other labels are missing.
using Candidates = std::map<eng::ui::Text*, std::vector<std::string>>;
Candidates Written(scene::GameScene& s);

// The game's scene on a screen of this size at this text size, measuring its texts with the
// real font as the window does (so boxes grow with their text), after its first two frames.
scene::GameScene BuildMeasuredScene(test::TestWorld& world, int width, int height,
                                    int32_t textSize);

}  // namespace scenetest
