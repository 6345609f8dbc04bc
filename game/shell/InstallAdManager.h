#pragma once
// Puts the game's ad manager into a scene with the designer's ad units and load bound: its
// own root object, which survives scene changes. The scene builder calls it once, passing the
// waiting indicator to hide when an ad answers (or none).

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/shell/GoogleMobileAdsManager.h"

// The designer's values, so a scene that builds the manager itself can use them too.
void SetDesignerAdValues(GoogleMobileAdsManager& manager);

// The manager created (or, when one exists already, the existing one).
GoogleMobileAdsManager* InstallAdManager(eng::Scene& scene, eng::SceneObject* preloader = nullptr);
