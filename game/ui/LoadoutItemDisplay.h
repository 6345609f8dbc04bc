#pragma once
// One catalogue item shown as a sprite on a carousel ring, faded with its distance from the
// front slot: opaque in front, minAlpha on the far side of the ring.

#include <any>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/model/ItemRef.h"
#include "game/model/LoadoutItemInfo.h"
#include "game/ui/ISelectListItem.h"

class LoadoutItemDisplay : public eng::Behaviour, public ISelectListItem {
  public:
    eng::Ref<eng::SpriteRenderer> image;
    ItemRef info;  // an item of the catalogue's lists
    float minAlpha = 0;

    // Takes an ItemRef or a LoadoutItemInfo* of the catalogue; anything else leaves the
    // display empty.
    void SetData(const std::any& data) override;

  protected:
    void OnStarted() override;
    void Step() override;

  private:
    eng::Rgba fadedColor;
    eng::Ref<CarouselLayoutGroup> group;  // the ring on the parent object
};
