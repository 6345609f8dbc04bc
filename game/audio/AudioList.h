#pragma once
// The sound cues. Each value is the index of its channel under the audio manager, so the
// channels are laid out in this order.

#include <cstdint>

enum class AudioList : int32_t {
    GRINDINGSTART = 0,
    GRINDINGLOOP,
    GRINDINGEND,
    BUTTONCLICK,
    ACCIDENT,
    SUCCESS,
    CAMERAMOVEMENT,
    ITEMSELECTED,
    CAROUSELSPIN,
    NONE
};
