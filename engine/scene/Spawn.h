#pragma once
// Scene building one object to a line:
//
//   eng::BuildScope scope(scene);
//   auto grinder = eng::Spawn(workshop, "Grinder").At({0, 1, 2}).Rotate({0, 90, 0}).Scale(0.5f)
//                      .Add<MeshRenderer>([&](MeshRenderer& m) { m.mesh = mesh; })
//                      .Add<HitBox>();
//   GripController* grip = grinder.Get<GripController>();
//
// Spawn creates the object (the last child of its parent, or a root of a scene) and returns a
// small handle whose setters chain. Inside a BuildScope nothing comes to life before the scope
// ends, so the order of the calls does not matter and every creation call sees the finished
// values. Outside one each call takes effect at once: Add<T> creates the behaviour right away
// (its init runs after its creation call), so call Hidden() before Add when it matters.
//
// A missing parent or engine is a log line and a handle that does nothing (Get answers null).

#include <concepts>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

template <class Self>
class ObjectBuilder;

// Where a new object goes: under an object (or its transform, or a handle), or as a root of a
// scene.
class Parent {
  public:
    Parent(Scene& scene) : scene_(&scene) {}
    Parent(Transform& t) : scene_(&t.sceneObject().scene()), transform_(&t) {}
    Parent(SceneObject& g) : Parent(g.transform()) {}
    Parent(Transform* t);
    Parent(SceneObject* g);
    template <class S>
    Parent(const ObjectBuilder<S>& b) : Parent(b.object()) {}

    Scene* scene() const { return scene_; }
    Transform* transform() const { return transform_; }
    // Set when a null object was given (the new object is not made).
    bool Missing() const { return missing_; }

  private:
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    bool missing_ = false;
};

// The chainable setters shared by every builder handle; Self is the handle type.
template <class Self>
class ObjectBuilder {
  public:
    explicit ObjectBuilder(SceneObject* object) : object_(object) {}

    SceneObject* object() const { return object_; }
    operator SceneObject*() const { return object_; }
    SceneObject* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Local position, rotation (Euler degrees: z, then x, then y) and scale.
    Self& At(Vec3 localPosition) {
        if (object_) object_->transform().localPosition = localPosition;
        return self();
    }
    Self& Rotate(Vec3 localEulerDegrees) {
        if (object_) object_->transform().SetLocalEulerAngles(localEulerDegrees);
        return self();
    }
    Self& Scale(float s) { return Scale(Vec3{s, s, s}); }
    Self& Scale(Vec3 s) {
        if (object_) object_->transform().localScale = s;
        return self();
    }
    // Built hidden: its behaviours are created when it is first shown.
    Self& Hidden() {
        if (object_) object_->SetShown(false);
        return self();
    }
    Self& Tag(std::string tag) {
        if (object_) object_->tag = std::move(tag);
        return self();
    }

    // Adds a attachment; `init` sets it up.
    template <class T>
    Self& Add() {
        if (object_) object_->Add<T>();
        return self();
    }
    template <class T, class F>
    requires std::invocable<F&, T&> Self& Add(F&& init) {
        if (object_) init(*object_->Add<T>());
        return self();
    }
    // Adds a attachment and hands it out.
    template <class T>
    Self& Add(T*& out) {
        out = object_ ? object_->Add<T>() : nullptr;
        return self();
    }
    // Sets up the attachment of this type on the object (added when there is none).
    template <class T, class F>
    requires std::invocable<F&, T&> Self& With(F&& init) {
        if (!object_) return self();
        T* t = object_->Get<T>();
        init(t ? *t : *object_->Add<T>());
        return self();
    }

    template <class T>
    T* Get() const {
        return object_ ? object_->Get<T>() : nullptr;
    }

  protected:
    Self& self() { return static_cast<Self&>(*this); }

    SceneObject* object_;
};

// The handle Spawn returns.
class Spawned final : public ObjectBuilder<Spawned> {
  public:
    using ObjectBuilder::ObjectBuilder;
};

// Makes `name` under `parent`; see the top of this file.
Spawned Spawn(const Parent& parent, std::string name);

namespace build {
// The new object, or null with a log line naming `caller` when the parent is missing.
SceneObject* CreateUnder(const Parent& parent, std::string name, std::string_view caller);
}  // namespace build

}  // namespace eng
