/*
 * Keeps keyframes per transform path and samples them at a given time. The Add methods find or
 * create the path's curve, insert the key in time order and return the clip so calls can be
 * chained. Both Sample overloads rely on that order and need at least one key; outside the keyed
 * range they hold the first or last value.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace eng {

namespace {
template <class T>
void Insert(std::vector<Keyframe<T>>& keys, float time, T value) {
    // upper_bound puts a key after existing ones of the same time, so equal times keep the order
    // they were added in.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    keys.insert(at, Keyframe<T>{time, value});
}

// Index i of the key pair (i, i + 1) around `time` and the blend between them.
template <class T>
size_t Locate(const std::vector<Keyframe<T>>& keys, float time, float& blend) {
    blend = 0;
    // The negated test also sends a NaN time to the first key.
    if (keys.size() == 1 || !(time > keys.front().time)) return 0;
    if (time >= keys.back().time) {
        blend = 1;
        return keys.size() - 2;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    // With keys at 0, 0.5 and 1, time 0.6 gives i = 1 and a blend of 0.2.
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    blend = span > 0 ? (time - keys[i].time) / span : 1.0f;
    return i;
}
}  // namespace

// Use the returned reference at once: adding another path may move the curves.
TransformCurve& AnimationClip::Curve(std::string_view path) {
    for (auto& c : curves)
        if (c.path == path) return c;
    curves.push_back({});
    curves.back().path = std::string(path);
    return curves.back();
}

AnimationClip& AnimationClip::AddPosition(std::string_view path, float time, Vec3 value) {
    Insert(Curve(path).position, time, value);
    return *this;
}
AnimationClip& AnimationClip::AddRotation(std::string_view path, float time, Quat value) {
    Insert(Curve(path).rotation, time, value);
    return *this;
}
AnimationClip& AnimationClip::AddScale(std::string_view path, float time, Vec3 value) {
    Insert(Curve(path).scale, time, value);
    return *this;
}

Vec3 AnimationClip::Sample(const std::vector<Keyframe<Vec3>>& keys, float time) {
    float u;
    size_t i = Locate(keys, time, u);
    if (keys.size() == 1) return keys[0].value;
    return Vec3::Lerp(keys[i].value, keys[i + 1].value, u);
}

Quat AnimationClip::Sample(const std::vector<Keyframe<Quat>>& keys, float time) {
    float u;
    size_t i = Locate(keys, time, u);
    if (keys.size() == 1) return keys[0].value;
    return Quat::Lerp(keys[i].value, keys[i + 1].value, u);
}

}  // namespace eng
