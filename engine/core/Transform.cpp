/*
 * Keeps the tree of transforms and derives world poses from local ones. The local values are the
 * truth: world setters convert through the parent, and world getters work up towards the root.
 * Positions go through the parent's cached matrix, while rotation and scale are composed level by
 * level. Roots have no parent and sit in the scene's own list, so sibling order works for them
 * too.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // IsChildOf counts self, so this also refuses parent == this. A loop would keep Root and the
    // matrix recursion from ending.
    if (parent && parent->IsChildOf(this)) {
        GS_LOG_HERE("'" + sceneObject().name + "' cannot become a child of its own descendant");
        return;
    }
    Vec3 wp, ws;
    Quat wr;
    // Read before relinking, since the world pose depends on the old parent_.
    if (keepWorldPose) {
        wp = Position();
        wr = Rotation();
        ws = WorldScale();
    }
    Scene& scene = sceneObject().scene();
    scene.NoteHierarchyChange();
    scene.Unlink(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene.roots_.push_back(this);
    if (keepWorldPose) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->WorldScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale can't be
        // divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    sceneObject().RefreshShown();
}

Transform* Transform::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::IndexInParent() const {
    auto& sib = const_cast<Transform*>(this)->sceneObject().scene().SiblingsOf(
        const_cast<Transform*>(this));
    auto it = std::find(sib.begin(), sib.end(), this);
    return static_cast<int>(it - sib.begin());
}

void Transform::MoveToIndex(int index) {
    auto& sib = sceneObject().scene().SiblingsOf(this);
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sceneObject().scene().NoteHierarchyChange();
    sib.erase(it);
    // Clamped after the erase, so index counts the list without this: moving A to 1 in A, B, C
    // gives B, A, C, and INT32_MAX means last.
    size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(sib.size())));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(i), this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking: with two children A,
        // "A/B" looks only under the first.
        for (Transform* c : cur->children_)
            if (c->sceneObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->PointToWorld(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->PointToLocal(world) : world;
}

Quat Transform::Rotation() const {
    return parent_ ? (parent_->Rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
    localRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::WorldScale() const {
    return parent_ ? parent_->WorldScale().Scale(localScale) : localScale;
}

namespace {
// Bitwise, so that a NaN compares equal to itself and is not made again every time.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Mat4& Transform::LocalToWorldMatrix() const {
    const Mat4* parentWorld = parent_ ? &parent_->LocalToWorldMatrix() : nullptr;
    // Read after the call above, which may have remade the parent's matrix and given it a new
    // version.
    const uint64_t parentVersion = parent_ ? parent_->worldVersion_ : 0;
    if (worldVersion_ != 0 && madeParent_ == parent_ && madeParentVersion_ == parentVersion &&
        Same(madePosition_, localPosition) && Same(madeRotation_, localRotation) &&
        Same(madeScale_, localScale))
        return world_;
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    world_ = parentWorld ? *parentWorld * local : local;
    madePosition_ = localPosition;
    madeRotation_ = localRotation;
    madeScale_ = localScale;
    madeParent_ = parent_;
    madeParentVersion_ = parentVersion;
    // The new number is what tells children: one made from parent version 7 no longer matches and
    // is remade when next read.
    worldVersion_ = Context()->NextWorldVersion();
    return world_;
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // With point (1,0,0) and position (3,0,0), 180 degrees about y turns the offset (2,0,0) to
    // (-2,0,0), giving (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation((q * Rotation()).Normalized());
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // q on the left turns about world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation((q * Rotation()).Normalized());
    else
        localRotation = (localRotation * q).Normalized();
}

}  // namespace eng
