#pragma once
// The texts the game may show in each label of the built scene, in the current language: the
// scene tests measure every one with the real font.

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/scene/GameScene.h"

namespace scenetest {

inline const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";

// A key's text in the current language ("" when it has none).
std::string Text(const std::string& key);

// For the labels the game writes, every text it may write there; other labels are missing.
using Candidates = std::map<eng::ui::Text*, std::vector<std::string>>;
Candidates Written(scene::GameScene& s);

}  // namespace scenetest
