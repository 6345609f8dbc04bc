#pragma once
// Approximate comparison of vectors, with a readable failure message.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace test {

inline ::testing::AssertionResult Near(eng::Vec3 a, eng::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace test
