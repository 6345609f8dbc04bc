#pragma once
// Hides other objects for as long as its own object is shown, and shows them again when it is
// hidden. The confirmation's frame hides the loadout's column with it: the enlarged worker
// stands in the middle of the screen, and on a narrow screen the column would cover half of it.
// ShowWhileShown is the other way round: the language popup brings its shade along, which
// takes the taps outside the popup (and closes it) instead of letting them through.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class HideWhileShown : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::SceneObject>> hides;

  protected:
    void OnEnabled() override { Apply(false); }
    void OnDisabled() override { Apply(true); }

  private:
    void Apply(bool shown) {
        for (const auto& o : hides)
            if (eng::SceneObject* g = o.Get()) g->SetShown(shown);
    }
};

class ShowWhileShown : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::SceneObject>> shows;

  protected:
    void OnEnabled() override { Apply(true); }
    void OnDisabled() override { Apply(false); }

  private:
    void Apply(bool shown) {
        for (const auto& o : shows)
            if (eng::SceneObject* g = o.Get()) g->SetShown(shown);
    }
};
