#pragma once
// Position, rotation and scale relative to the parent, and the ordered list of children. The
// world matrix is kept and made again only when the local values or a parent's matrix changed
// (the fields are plain, so the check compares them with the values it was made from).

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Attachment.h"
#include "engine/core/Math.h"

namespace eng {

class Transform final : public Attachment {
  public:
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Transform* Parent() const { return parent_; }
    // Makes this the last child of `parent` (a root when null). With keepWorldPose the
    // world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorldPose = false);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int IndexInParent() const;
    void MoveToIndex(int index);
    void MoveToFront() { MoveToIndex(INT32_MAX); }
    bool IsChildOf(const Transform* ancestor) const;  // self counts
    Transform* Root();
    // Descendant by a relative path of names ("A/B/C").
    Transform* Find(std::string_view path) const;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 WorldScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }

    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    void SetForward(Vec3 forward) { SetRotation(Quat::LookAlong(forward, Vec3::Up())); }

    const Mat4& LocalToWorldMatrix() const;

    // Changes whenever the world matrix is made again; unique across the engine's transforms.
    uint64_t WorldVersion() const {
        LocalToWorldMatrix();
        return worldVersion_;
    }
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 PointToWorld(Vec3 p) const { return LocalToWorldMatrix().MultiplyAffine(p); }
    Vec3 PointToLocal(Vec3 p) const { return WorldToLocalMatrix().MultiplyAffine(p); }
    Vec3 DirectionToWorld(Vec3 d) const { return Rotation() * d; }

    // Turns about a world axis through a world point.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns about an axis in local space (worldSpace false) or world space.
    void Rotate(Vec3 axis, float degrees, bool worldSpace = false);

  private:
    friend class SceneObject;
    friend class Scene;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The world matrix and what it was made from.
    mutable Mat4 world_;
    mutable Vec3 madePosition_{NAN, NAN, NAN};
    mutable Quat madeRotation_;
    mutable Vec3 madeScale_;
    mutable const Transform* madeParent_ = nullptr;
    mutable uint64_t madeParentVersion_ = 0;
    mutable uint64_t worldVersion_ = 0;
};

}  // namespace eng
