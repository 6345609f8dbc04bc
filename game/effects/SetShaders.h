#pragma once
// On start, switches the shared material of every renderer below its object (hidden ones
// included) to one shader chosen by name. The materials are shared, so every renderer that
// uses them changes too.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class SetShaders : public eng::Behaviour {
  public:
    std::string shaderName;
    std::vector<eng::Ref<eng::SceneObject>> ignoreChildren;  // their renderers are left alone

  protected:
    void OnStarted() override;
};
