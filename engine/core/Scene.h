#pragma once
// The scene: every object, the creation-ordered list of behaviours, the per-frame start and
// update steps, deferred destruction, templates and scene changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class EngineContext;

class Scene {
  public:
    // The scene of the engine that owns `context`; its objects join that engine.
    explicit Scene(EngineContext& context);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an object, the last child of `parent` (a root when null). Outside a build scope
    // it is live at once; inside one, its behaviours are created when the scope ends.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Marks an object (and its subtree) for destruction at the end of the frame.
    void Destroy(SceneObject* object);

    // Objects built inside a scope come to life together when the outermost scope ends, so a
    // builder can set every designer value before any creation call runs.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    EngineContext& Context() const { return context_; }

    const std::vector<Transform*>& Roots() const { return roots_; }
    // Object by its path from the roots ("Canvas/StartScreen/PlayButton"), hidden included.
    SceneObject* Find(std::string_view path) const;
    template <class T>
    T* FindFirst(bool includeHidden = false) const {
        for (Transform* r : roots_)
            if (T* t = r->sceneObject().FindFirstBelow<T>(includeHidden)) return t;
        return nullptr;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // How many objects have been marked for destruction so far: a cache of objects can tell
    // from it whether any of its entries may be gone.
    uint64_t DestroyRequests() const { return destroyRequests_; }
    // Counts changes of the hierarchy (objects made, shown or hidden, parents, sibling order,
    // removals), so a cache of scene order can tell when it may be stale.
    uint64_t HierarchyChanges() const;

    // Scene change: every root not marked to survive is destroyed at the end of the frame.
    void UnloadScene();

    // Frame steps, called by the engine.
    void RunStarts();
    void RunSteps();
    void ApplyDestroys();
    // Destroys everything now (engine shutdown).
    void Clear();

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    void RegisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b) { startQueue_.emplace_back(b); }
    void DestroyNow(SceneObject* object);
    void Unlink(Transform* t);  // out of its parent's or the root list
    std::vector<Transform*>& SiblingsOf(Transform* t);
    void NoteHierarchyChange();
    // The scene's own handles are asked in its engine, whichever engine is current.
    template <class T>
    T* Resolve(const Ref<T>& ref) const {
        return ref.GetIn(context_);
    }

    EngineContext& context_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    // Those with a per-frame step of their own, creation order; null where gone.
    std::vector<Behaviour*> steppers_;
    bool steppersDirty_ = false;
    void CompactSteppers();
    std::vector<Ref<Behaviour>> startQueue_, startSwap_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<SceneObject*> unborn_;
    uint64_t destroyRequests_ = 0;
    int buildDepth_ = 0;
    bool behavioursDirty_ = false;
};

// RAII build scope.
class BuildScope {
  public:
    explicit BuildScope(Scene& s) : scene_(s) { scene_.BeginBuild(); }
    ~BuildScope() { scene_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    Scene& scene_;
};

// A template: a factory that builds a fresh object tree under `parent` and returns
// its root behaviour. Clone builds it in a scope, so creation calls see the finished tree.
template <class T>
using Template = std::function<T*(Scene&, Transform* parent)>;

template <class T>
T* Clone(Scene& scene, const Template<T>& tmpl, Transform* parent = nullptr) {
    if (!tmpl) return nullptr;
    BuildScope scope(scene);
    return tmpl(scene, parent);
}

}  // namespace eng
