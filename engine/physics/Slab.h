#pragma once
// Ray against an axis-aligned box, one axis (slab) at a time; shared by the 3D and 2D boxes.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/Ray.h"

namespace eng {

struct SlabCast {
    float tNear = -kInfinity, tFar = kInfinity;
    int axis = -1;   // the axis the ray enters through
    float sign = 0;  // -1 through the low face, +1 through the high one

    // Narrows the cast to where the ray lies between lo and hi on `i`; false when it misses.
    bool Clip(int i, float origin, float dir, float lo, float hi) {
        if (std::fabs(dir) < 1e-12f) return origin >= lo && origin <= hi;
        float t1 = (lo - origin) / dir, t2 = (hi - origin) / dir;
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        return tNear <= tFar;
    }
    // Entered in front of the origin and within reach (a ray starting inside only leaves).
    bool Hit(float maxDistance) const { return axis >= 0 && tNear >= 0 && tNear <= maxDistance; }
};

}  // namespace eng
