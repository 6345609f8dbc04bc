/*
 * Appends animation states to a graph's list and finds their index by name, the first match
 * winning where two share one.
 */
#include "engine/anim/AnimationGraph.h"

namespace eng {

AnimationState& AnimationGraph::AddState(std::string stateName, float length, bool loop,
                                         std::shared_ptr<const AnimationClip> clip) {
    states.push_back({std::move(stateName), length, loop, std::move(clip)});
    // Valid only until the next AddState, which may reallocate the list.
    return states.back();
}

int AnimationGraph::IndexOf(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
