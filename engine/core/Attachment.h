#pragma once

#include "engine/core/Object.h"

namespace eng {

class SceneObject;
class Transform;

// Anything attached to a scene object. Owned by its object.
class Attachment : public Object {
  public:
    SceneObject& sceneObject() const { return *sceneObject_; }
    Transform& transform() const;

    template <class T>
    T* Get() const;

  protected:
    Attachment() = default;

  private:
    friend class SceneObject;
    SceneObject* sceneObject_ = nullptr;
};

}  // namespace eng
