/*
 * Supplies the plain value types that carry points, directions, rotations, colours and transforms.
 * Vectors and quaternions are passed by value and their operators return new values; the compound
 * assignments change their object in place. Rotations are kept as unit quaternions, composed with
 * the right-hand one acting first, and become matrices when combined with a position and scale.
 * Normalising a vanishing vector gives zero, while a vanishing quaternion gives the identity.
 */
#pragma once
// Small value types for positions, scales, rotations and colours.
// Coordinates: x right, y up, z forward (away from a camera with no rotation).
// Euler angles are degrees applied about z, then x, then y, all about world axes.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// t is not clamped: Lerp(0, 10, 1.5f) is 15. Callers that need to stay between a and b clamp t
// first.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, so two results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Order matters, as swapping the operands flips the sign. Up x Forward is Right, the order
    // LookAlong uses to find its right vector.
    constexpr Vec3 Cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; limits compared with it must be squared too.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Too short a vector gives zero instead of a division by almost nothing, so a caller that
    // needs a direction must test for it.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// The rotation operators assume unit length. The default is no rotation, not all zeros.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quat&) const = default;

    // Applies `q` first, then this rotation. Products of unit quaternions stay unit length except
    // for rounding, which builds up over long chains.
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // For a quarter turn about y and v = (0, 0, 1), t is (1.414, 0, 0). The second term adds (1,
    // 0, 0) and the third takes away (0, 0, 1), so forward turns to right.
    Vec3 operator*(Vec3 v) const {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    constexpr float Dot(const Quat& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
    }
    // Flipping the vector part undoes the rotation without a division; at any other length the
    // product with the original is not the identity.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions

    // The axis may have any nonzero length. Half the angle goes in because the quaternion is
    // applied on both sides of a vector, which doubles it.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (world axes).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, hence z at the end. EulerAngles() is worked out for
        // this exact order, so the two must change together.
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    Vec3 EulerAngles() const;

    // Normalised linear blend along the shorter way.
    static Quat Lerp(Quat a, Quat b, float t) {
        // q and -q are the same rotation. A negative dot product means the blend would go the long
        // way round, so one end changes sign.
        if (a.Dot(b) < 0.0f) b = Quat{-b.x, -b.y, -b.z, -b.w};
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        // The straight blend cuts inside the unit sphere: halfway from the identity to a half turn
        // its length is about 0.707. The turning speed is therefore not quite even over t.
        return r.Normalized();
    }
    // Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
    static Quat LookAlong(Vec3 forward, Vec3 up = Vec3::Up());
    // Gives 0 to 180 degrees. The absolute value treats q and -q as equal, and the cap keeps acos
    // in its domain. A quarter turn against the identity has a dot product of 0.7071, so acos
    // gives 45 and doubling gives 90.
    static float Angle(Quat a, Quat b) {
        float d = std::fabs(a.Normalized().Dot(b.Normalized()));
        d = std::min(1.0f, d);
        return 2.0f * std::acos(d) * kRad2Deg;
    }
};

// Opaque white by default. Channels are not clamped, so values outside 0 to 1 pass through.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Rgba&) const = default;
    // Alpha is blended like the other channels and does not weight them.
    static Rgba Lerp(Rgba p, Rgba q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
};

// Column-major 4x4 matrix (m[col * 4 + row]), as OpenGL reads it.
struct Mat4 {
    // Starts as the identity, which Inverse() relies on for its fallback. Translation sits in
    // m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // No bounds check; both indices must be 0 to 3. at(0, 3) is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;  // with perspective divide
    Vec3 MultiplyAffine(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 Inverse() const;
};

}  // namespace eng
