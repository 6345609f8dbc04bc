#pragma once
// Keyframes for the local position, rotation and scale of objects under an animator, each
// curve naming its object by a path relative to the animator's object ("" for the object
// itself, "Arm/Hand" for a grandchild). Values between keys are linear blends (rotations the
// normalised blend); before the first key and after the last the end values hold.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

template <class T>
struct Keyframe {
    float time = 0;  // seconds into the state
    T value{};
};

struct TransformCurve {
    std::string path;
    // Each list is sorted by time (the Add functions of the clip keep it so).
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
};

struct AnimationClip {
    std::string name;
    std::vector<TransformCurve> curves;

    // The curve for `path`, added if missing.
    TransformCurve& Curve(std::string_view path);
    AnimationClip& AddPosition(std::string_view path, float time, Vec3 value);
    AnimationClip& AddRotation(std::string_view path, float time, Quat value);
    AnimationClip& AddScale(std::string_view path, float time, Vec3 value);

    // Value of a key list at `time`; the list must not be empty.
    static Vec3 Sample(const std::vector<Keyframe<Vec3>>& keys, float time);
    static Quat Sample(const std::vector<Keyframe<Quat>>& keys, float time);
};

}  // namespace eng
