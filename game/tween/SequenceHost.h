#pragma once

#include "engine/core/Behaviour.h"

// A behaviour with nothing of its own: it exists so that sequences can run on its object
// (tween runners, audio channels).
class SequenceHost : public eng::Behaviour {};
