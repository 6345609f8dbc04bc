#pragma once
// Marks the gear selection screen's root in the scene; it has no behaviour of its own.

#include "engine/core/Behaviour.h"

class GearSelectionScreen : public eng::Behaviour {};
