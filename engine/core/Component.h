#pragma once

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

// Anything attached to a scene object. Owned by its object.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    template <class T>
    T* GetComponent() const;

  protected:
    Component() = default;

  private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace eng
