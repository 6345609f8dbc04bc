/*
 * Keeps each object's effective active state in line with its own flag, its parent and its
 * behaviours. SetActive stores the flag, RefreshActive works out the result, and a change is
 * passed first to the object's own behaviours and then down to its children. Attach joins in late:
 * a behaviour added to a live, active object is activated on the spot.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    transform_.gameObject_ = this;
}

GameObject::~GameObject() = default;

// Out of line so that code which sees only Component.h links too.
Transform& Component::transform() const {
    return gameObject_->transform();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_.parent_;
    // A child with its own flag on under a hidden parent gives true && false, so it stays hidden;
    // a root counts its missing parent as active.
    bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
    // Stopping here also spares the subtree, whose state depends on this object only through
    // activeInHierarchy_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    ++Transform::hierarchyChanges_;  // what is shown is part of the scene's shape for caches
    // Before birth only the flags change; behaviours get no call from here.
    if (born_) {
        if (now)
            ActivateBehaviours();
        else
            DeactivateBehaviours();
    }
    // Index walk: callbacks may add children.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject().RefreshActive();
}

void GameObject::ActivateBehaviours() {
    // The flag is tested on each pass because a callback may hide the object, and the remaining
    // behaviours must then not be activated.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->Activate();
}

void GameObject::DeactivateBehaviours() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->Deactivate();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        b->sceneIndex_ = scene_->behaviours_.size();
        scene_->RegisterBehaviour(b);
        if (born_ && activeInHierarchy_ && !destroying_) b->Activate();
    }
}

void GameObject::DontDestroyOnLoad() {
    // The flag goes on the root, where SurvivesSceneChange() looks for it, so a whole tree stays
    // or goes together.
    transform_.Root()->gameObject().persistent_ = true;
}

bool GameObject::SurvivesSceneChange() const {
    return const_cast<Transform&>(transform_).Root()->gameObject().persistent_;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent_; t; t = t->parent_)
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace eng
