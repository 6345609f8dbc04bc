/*
 * Converts between the ways of writing a rotation or transform: quaternion to Euler angles, a pair
 * of directions to a quaternion, and position, rotation and scale to a matrix. The quaternion
 * functions go by way of rotation matrix entries, named by row and then column. The matrix
 * functions treat points as column vectors, so in a product the right-hand matrix acts first.
 * Nothing here reports an error: degenerate input gets a fallback, such as the identity.
 */
#include "engine/core/Math.h"

namespace eng {

namespace {
// fmod keeps the sign of its input, so a negative remainder is moved up by one turn: -450 becomes
// -90, then 270.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz. Read the angles off the rotation matrix.
    Quat q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Matrix entries (row, col).
    float m12 = 2 * (yz - wx);
    // The entry at row 1, column 2 of the composed rotation is -sin(x angle). A quarter turn about
    // x has wx = 0.5, so m12 = -1, sx = 1 and the angle reads 90.
    float sx = -m12;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // Both arguments of each atan2 below carry a factor cos(x). Within about 0.8 degrees of
    // straight up or down that factor nearly vanishes and the quotients lose their meaning.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
        float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        float m01 = 2 * (xy - wz), m00 = 1 - 2 * (yy + zz);
        // At the lock the matrix holds just y - z (x = 90) or y + z (x = -90), and the sign factor
        // covers both cases. Euler(90, 30, 10) therefore reads back as about (90, 20, 0), which is
        // the same rotation.
        ay = std::atan2(m01 * (sx > 0 ? 1.0f : -1.0f), m00);
        az = 0;
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

// Builds a right, up, forward basis and turns that matrix into a quaternion. `up` is a hint: it
// need not be unit length or perpendicular to `forward`.
Quat Quat::LookAlong(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // Normalized() gives the zero vector for a vanishing input, so a zero `forward` ends here as
    // no rotation.
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = up.Cross(f);
    if (r.SqrLength() < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vec3{1, 0, 0}.Cross(f);
        // With `forward` along x the first substitute is zero as well, so z takes its place.
        if (r.SqrLength() < 1e-12f) r = Vec3{0, 0, 1}.Cross(f);
    }
    r = r.Normalized();
    // f and r are perpendicular unit vectors, so their product already has unit length.
    Vec3 u = f.Cross(r);
    // Columns are the basis vectors r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // The trace equals 4w² - 1, so it is positive when |w| is above one half and s = 4w is a sound
    // divisor. Otherwise the largest diagonal entry picks x, y or z as the divisor. Looking along
    // (0, 0, -1) gives the diagonal -1, 1, -1, so the y case runs with s = 4 and yields (0, 1, 0,
    // 0), a half turn about y.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// The result applies `o` first and this matrix second. It is built in a separate matrix, so `a = a
// * b` reads no half-written values.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A w near zero has no finite image; the undivided coordinates are returned instead of
    // infinities.
    if (std::fabs(w) > 1e-20f) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Skips the bottom row, so it matches MultiplyPoint just where that row is 0, 0, 0, 1, as TRS
// writes it.
Vec3 Mat4::MultiplyAffine(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, since a direction has no position. Scale still applies, so
// the length may change.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Scales first, then rotates, then moves. `q` must be unit length, as it is not normalised here.
// With t = (5, 0, 0), no rotation and s = (2, 1, 1), the point (1, 0, 0) lands on (7, 0, 0).
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = 2 * (xy + wz) * s.x;
    r.at(2, 0) = 2 * (xz - wy) * s.x;
    r.at(3, 0) = 0;
    r.at(0, 1) = 2 * (xy - wz) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = 2 * (yz + wx) * s.y;
    r.at(3, 1) = 0;
    r.at(0, 2) = 2 * (xz + wy) * s.z;
    r.at(1, 2) = 2 * (yz - wx) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(3, 2) = 0;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    r.at(3, 3) = 1;
    return r;
}

Mat4 Mat4::Inverse() const {
    // General 4x4 inverse (cofactors).
    const float* a = m;
    float inv[16];
    // inv first collects the transposed cofactors; dividing them by the determinant gives the
    // inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, whose cofactors are already in inv.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // r is still the identity here, so a singular matrix, such as one with a zero scale, yields
    // the identity. Very small scales count too: a uniform 1e-11 has a determinant of 1e-33.
    if (std::fabs(det) < 1e-30f) return r;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * id;
    return r;
}

}  // namespace eng
