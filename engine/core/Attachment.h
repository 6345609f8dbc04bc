#pragma once
// The base of everything attached to a scene object.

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
    // Once it is on its object, and so in its object's engine, before any creation call: what
    // keeps every instance of its kind in the engine (live or not) lists itself here.
    virtual void OnAdded() {}

  private:
    friend class SceneObject;
    SceneObject* sceneObject_ = nullptr;
};

}  // namespace eng
