/*
 * Owns the objects and drives their behaviours through creation, start, per-frame step and
 * destruction. New objects go live at once or wait in a list until the outermost build scope ends.
 * Starts and destructions are queued as handles and checked again when run, because callbacks can
 * change the scene meanwhile. Behaviours and objects store their own index in the scene's lists,
 * so every move or gap there must keep those indices in step.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace eng {

Scene::Scene(EngineContext& context) : context_(context) {}

Scene::~Scene() {
    Clear();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> go(new SceneObject(*this, std::move(name)));
    SceneObject* raw = go.get();
    // Lets DestroyNow find the owning entry without a search.
    raw->flatIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    raw->transform_.parent_ = parent;
    NoteHierarchyChange();
    if (parent)
        parent->children_.push_back(&raw->transform_);
    else
        roots_.push_back(&raw->transform_);
    // Under a hidden parent the object starts hidden, so going live does not activate its
    // behaviours.
    raw->shownInTree_ = parent ? parent->sceneObject().shownInTree_ : true;
    if (Building())
        unborn_.push_back(raw);
    else
        raw->born_ = true;
    return raw;
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

void Scene::EndBuild() {
    // Inner scopes just lower the depth; a call without a matching BeginBuild is ignored.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Every object is marked born before the first activates. The pending list is emptied first
    // too, so an activation can open a build scope of its own.
    std::vector<Ref<SceneObject>> born;
    born.reserve(unborn_.size());
    for (SceneObject* go : unborn_) {
        go->born_ = true;
        born.emplace_back(go);
    }
    unborn_.clear();
    // Creation order: parents come before their children.
    for (auto& r : born)
        if (SceneObject* go = Resolve(r); go && go->shownInTree_ && !go->destroying_)
            go->ActivateBehaviours();
}

// Marks the whole subtree but queues only its top, since DestroyNow gathers the descendants
// itself. Marked objects stay usable until ApplyDestroys; a repeated request is ignored.
void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroying_) return;
    ++destroyRequests_;
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (Transform* c : g->transform_.children_)
            stack.push_back(&c->sceneObject());
    }
    destroyQueue_.emplace_back(object);
}

SceneObject* Scene::Find(std::string_view path) const {
    // "A/B/C" looks for a root named A and hands "B/C" to its transform. If that fails, the search
    // goes on to the next root named A.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : roots_) {
        if (r->sceneObject().name != first) continue;
        if (slash == std::string_view::npos) return &r->sceneObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

void Scene::UnloadScene() {
    std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
        if (!r->sceneObject().persistent_) Destroy(&r->sceneObject());
}

void Scene::RunStarts() {
    // Behaviours enabled by a start call start in the same step.
    while (!startQueue_.empty()) {
        startSwap_.clear();
        // Start calls may queue more starts, so the walk runs over a swapped-out list that they
        // cannot reallocate.
        std::swap(startQueue_, startSwap_);
        for (auto& r : startSwap_) {
            Behaviour* b = Resolve(r);
            if (!b || b->started_ || !b->live_) continue;
            // Set before the call, so a second queue entry for the same behaviour is skipped.
            b->started_ = true;
            b->OnStarted();
        }
    }
}

// The caller sets sceneIndex_ to the current list size beforehand, as SceneObject::Attach does.
void Scene::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    b->stepIndex_ = steppers_.size();
    steppers_.push_back(b);
}

void Scene::RunSteps() {
    // Behaviours added during this step wait for their start call in the next frame.
    const size_t n = steppers_.size();
    // Walks by index up to the old size, because a step may append behaviours and reallocate the
    // list.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = steppers_[i];
        if (!b || !b->live_ || !b->started_) continue;
        b->Step();
        // The slot is nulled, not erased, so the indices of later behaviours hold during the walk.
        // The index check skips a slot already given up in the step, and SIZE_MAX means not in the
        // list.
        if (b->stepless_ && b->stepIndex_ == i) {
            steppers_[i] = nullptr;
            b->stepIndex_ = SIZE_MAX;
            steppersDirty_ = true;
        }
    }
    if (steppersDirty_) CompactSteppers();
}

// Closes the gaps in order: [A, null, B] becomes [A, B] and B's index goes from 2 to 1. Must not
// run while RunSteps is walking the list.
void Scene::CompactSteppers() {
    std::erase(steppers_, nullptr);
    for (size_t i = 0; i < steppers_.size(); ++i)
        steppers_[i]->stepIndex_ = i;
    steppersDirty_ = false;
}

std::vector<Transform*>& Scene::SiblingsOf(Transform* t) {
    return t->parent_ ? t->parent_->children_ : roots_;
}

void Scene::Unlink(Transform* t) {
    auto& sib = SiblingsOf(t);
    auto it = std::find(sib.begin(), sib.end(), t);
    if (it != sib.end()) sib.erase(it);
    t->parent_ = nullptr;
    NoteHierarchyChange();
}

uint64_t Scene::HierarchyChanges() const {
    return context_.HierarchyChanges();
}

void Scene::NoteHierarchyChange() {
    context_.NoteHierarchyChange();
}

// Works in passes so that callbacks meet a complete subtree: deactivate, announce destruction,
// unlink, then delete.
void Scene::DestroyNow(SceneObject* object) {
    std::vector<SceneObject*> subtree;  // parents before children
    subtree.push_back(object);
    // The list grows while it is walked, so it needs an index; iterators would be invalidated.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children_)
            subtree.push_back(&c->sceneObject());
    for (SceneObject* g : subtree)
        g->destroying_ = true;

    for (SceneObject* g : subtree)
        if (g->born_ && g->shownInTree_) g->DeactivateBehaviours();
    for (SceneObject* g : subtree)
        for (auto& c : g->attachments_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->StopAllSequences();
                // The destroyed call pairs with creation: a behaviour that was never created gets
                // none.
                if (b->created_ && !b->destroyed_) {
                    b->destroyed_ = true;
                    b->OnDestroyed();
                }
                b->destroyed_ = true;
            }

    Unlink(&object->transform_);
    std::erase(unborn_, object);
    // Going backwards deletes children before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* g = *it;
        for (auto& c : g->attachments_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours_[b->sceneIndex_] = nullptr;
                behavioursDirty_ = true;
                if (b->stepIndex_ != SIZE_MAX) {
                    steppers_[b->stepIndex_] = nullptr;
                    b->stepIndex_ = SIZE_MAX;
                    steppersDirty_ = true;
                }
            }
        size_t idx = g->flatIndex_;
        // The last object fills the gap and takes over its index, so objects_ does not keep
        // creation order.
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->flatIndex_ = idx;
        }
        objects_.pop_back();  // deletes the object and its attachments
    }
}

// Destroy calls made by callbacks land in a fresh queue and are handled in the next round. A
// handle whose object already went with its parent resolves to null.
void Scene::ApplyDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<SceneObject>> queue;
        std::swap(queue, destroyQueue_);
        for (auto& r : queue)
            if (SceneObject* g = Resolve(r)) DestroyNow(g);
    }
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        for (size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->sceneIndex_ = i;
        behavioursDirty_ = false;
    }
    if (steppersDirty_) CompactSteppers();
}

// Repeats until nothing is left, because destruction callbacks can create or queue more objects.
void Scene::Clear() {
    while (!roots_.empty() || !destroyQueue_.empty()) {
        if (!roots_.empty()) DestroyNow(&roots_.back()->sceneObject());
        ApplyDestroys();
    }
}

}  // namespace eng
