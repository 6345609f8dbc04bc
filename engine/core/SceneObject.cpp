/*
 * Holds an object's visibility, its attachments and its place across scene changes. Effective
 * visibility combines the object's own flag with its parent's state and is passed down the tree,
 * switching behaviours on or off where it changes. Behaviours of an unborn object stay untouched
 * until Scene::EndBuild activates them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    transform_.sceneObject_ = this;
    Join(scene.Context());
    transform_.Join(scene.Context());
}

SceneObject::~SceneObject() = default;

// Out of line so that code which sees only Attachment.h links too.
Transform& Attachment::transform() const {
    return sceneObject_->transform();
}

void SceneObject::SetShown(bool active) {
    if (shown_ == active) return;
    shown_ = active;
    RefreshShown();
}

void SceneObject::RefreshShown() {
    Transform* p = transform_.parent_;
    bool now = shown_ && (p ? p->sceneObject().shownInTree_ : true);
    // Children depend on this result and their own flag, so if it is unchanged nothing below can
    // change.
    if (now == shownInTree_) return;
    shownInTree_ = now;
    scene_->NoteHierarchyChange();  // what is shown is part of the scene's shape for caches
    if (born_) {
        if (now)
            ActivateBehaviours();
        else
            DeactivateBehaviours();
    }
    // Index walk: callbacks may add children.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->sceneObject().RefreshShown();
}

void SceneObject::ActivateBehaviours() {
    // Checks visibility on each round, as an activation may hide the object again.
    for (size_t i = 0; i < attachments_.size() && shownInTree_; ++i)
        if (auto* b = dynamic_cast<Behaviour*>(attachments_[i].get())) b->Activate();
}

void SceneObject::DeactivateBehaviours() {
    for (size_t i = 0; i < attachments_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(attachments_[i].get())) b->Deactivate();
}

void SceneObject::Attach(std::unique_ptr<Attachment> c) {
    c->sceneObject_ = this;
    c->Join(scene_->Context());
    Attachment* raw = c.get();
    attachments_.push_back(std::move(c));
    raw->OnAdded();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        // Must come before RegisterBehaviour, which appends at exactly this index.
        b->sceneIndex_ = scene_->behaviours_.size();
        scene_->RegisterBehaviour(b);
        if (born_ && shownInTree_ && !destroying_) b->Activate();
    }
}

void SceneObject::KeepAcrossScenes() {
    // The mark goes on the root because UnloadScene looks at roots alone; the whole tree is kept
    // with it.
    transform_.Root()->sceneObject().persistent_ = true;
}

bool SceneObject::KeptAcrossScenes() const {
    return const_cast<Transform&>(transform_).Root()->sceneObject().persistent_;
}

std::string SceneObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent_; t; t = t->parent_)
        path = t->sceneObject().name + "/" + path;
    return path;
}

}  // namespace eng
