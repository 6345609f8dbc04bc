#pragma once
// Callback shapes shared across the game. Either may be empty; callers test before calling.

#include <cstdint>
#include <functional>

// Called once when something has finished.
using CompletionCallback = std::function<void()>;
// Called with the pressed button's index, from 0.
using ButtonCallback = std::function<void(int32_t)>;
