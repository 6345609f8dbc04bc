#pragma once
// A scene object: a name, a transform, a shown flag, and owned attachments (behaviours and
// layouts).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class SceneObject final : public Object {
  public:
    std::string name;
    std::string tag;

    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool IsShown() const { return shown_; }
    bool IsShownInTree() const { return shownInTree_; }
    // Shows or hides the object (and so its subtree). Hiding stops the sequences of its
    // behaviours and disables them; showing enables them (and creates them the first time).
    void SetShown(bool active);

    // Marked for destruction at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    bool IsBorn() const { return born_; }
    void KeepAcrossScenes();
    bool KeptAcrossScenes() const;

    template <class T, class... Args>
    T* Add(Args&&... args) {
        static_assert(std::is_base_of_v<Attachment, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* Get() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        for (const auto& c : attachments_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (const auto& c : attachments_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first in child order. Hidden objects (and
    // their subtrees) are skipped unless includeHidden.
    template <class T>
    std::vector<T*> FindBelow(bool includeHidden = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeHidden);
        return out;
    }
    template <class T>
    T* FindFirstBelow(bool includeHidden = false) const {
        if (!includeHidden && !shownInTree_) return nullptr;
        if (T* t = Get<T>()) return t;
        for (Transform* ch : transform_.Children())
            if (T* t = ch->sceneObject().FindFirstBelow<T>(includeHidden)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Attachment>>& Attachments() const { return attachments_; }

    // Full path from the scene root ("Canvas/StartScreen/PlayButton").
    std::string Path() const;

  private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    SceneObject(Scene& scene, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
        if (!includeHidden && !shownInTree_) return;
        for (const auto& c : attachments_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.Children())
            ch->sceneObject().CollectInChildren<T>(out, includeHidden);
    }

    void Attach(std::unique_ptr<Attachment> c);
    void RefreshShown();  // recompute shownInTree from self and parent; cascade
    void ActivateBehaviours();
    void DeactivateBehaviours();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Attachment>> attachments_;
    size_t flatIndex_ = 0;
    bool shown_ = true;
    bool shownInTree_ = true;
    bool born_ = false;
    bool destroying_ = false;
    bool persistent_ = false;
};

template <class T>
T* Attachment::Get() const {
    return sceneObject_->Get<T>();
}

}  // namespace eng
