#pragma once
// Confirms a loadout choice: the item's picture glides from a start point to the middle while
// its caption fades in, rests for a second, then glides into its slot of the selected-items bar
// while the caption fades out; the popup hides and the caller is told.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIManager;

class SelectedItemAnimatedPopup : public eng::Behaviour {
  public:
    eng::Ref<eng::SceneObject> popup;
    eng::Ref<eng::ui::Image> selectedItemImage;
    eng::Ref<UIManager> uiManager;
    eng::Ref<eng::Transform> startingPosition;
    eng::Ref<eng::Transform> middlePosition;
    std::vector<eng::Ref<eng::Transform>> targetPositions;  // one per slot of the bar
    eng::Ref<eng::ui::Text> itemName;
    float duration = 0;  // seconds per leg

    // Shows the popup and starts the animation; returns at once. A slot without a target
    // fades out where the picture rests, so the caller is still told.
    void Play(std::shared_ptr<const eng::Sprite> sprite, const std::string& name,
              int32_t targetPositionIndex, std::function<void()> OnComplete = {});

  protected:
    void OnCreated() override;

  private:
    eng::Sequence PlayAnim(std::shared_ptr<const eng::Sprite> sprite, std::string name,
                           int32_t targetPositionIndex, std::function<void()> OnComplete);
    eng::Sequence AnimCo(eng::Ref<eng::Transform> rect, eng::Ref<eng::Transform> origin,
                         eng::Ref<eng::Transform> destination, eng::Rgba fromC, eng::Rgba toC,
                         float legDuration);
    eng::Ref<eng::Transform> Target(int32_t index) const;
    void HidePopup();

    bool isInitialized = false;
};
