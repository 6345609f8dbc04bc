#pragma once
// Named animation states: a length in seconds, a loop flag and a clip. Shared by the
// animators that use it; one layer.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state then moves nothing
};

class AnimationGraph {
  public:
    std::string name;
    std::vector<AnimationState> states;
    int defaultState = 0;  // entered when an animator starts; -1 for none

    AnimationState& AddState(std::string name, float length, bool loop,
                             std::shared_ptr<const AnimationClip> clip = nullptr);
    // Index of the state named `name`, or -1.
    int IndexOf(std::string_view name) const;
};

}  // namespace eng
