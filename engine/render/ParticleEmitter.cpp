/*
 * Simulates particles with simple Euler steps and refills them at a steady rate. Enabling reseeds
 * the generator and lists the emitter as live. Simulate then ages, moves and compacts the
 * particles before it hands the whole number owed to Emit, which works out origin and axis once
 * and calls Spawn for each new one.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

void ParticleEmitter::Random::Seed(uint64_t s) {
    state = 0;
    // The increment must be odd for the generator to run through its full period; seed 1 gives 3.
    inc = (s << 1u) | 1u;
    Next();
    state += 0x853c49e6748fea9bULL ^ s;
    Next();
}

uint32_t ParticleEmitter::Random::Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // With `rot` 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ParticleEmitter::Random::Unit() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::OnEnabled() {
    particles_.clear();
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    random_.Seed(seed);
    pending_ = 0;
    LiveList<ParticleEmitter>::Add(this);
}

void ParticleEmitter::OnDisabled() {
    LiveList<ParticleEmitter>::Remove(this);
    Clear();
}

void ParticleEmitter::OnDestroyed() {
    LiveList<ParticleEmitter>::Remove(this);
}

void ParticleEmitter::Clear() {
    particles_.clear();
    pending_ = 0;
}

void ParticleEmitter::Spawn(Vec3 origin, Vec3 axis) {
    if (particles_.size() >= static_cast<size_t>(std::max(0, maxParticles))) return;
    // A direction in the cone: cos of the angle uniform, so the cone is evenly covered.
    float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
    // A spread of 0 gives cosT = 1, straight along the axis; 180 degrees lets it run from 1 down
    // towards -1, the whole sphere.
    float cosT = 1.0f - random_.Unit() * (1.0f - std::cos(spread));
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = 2.0f * kPi * random_.Unit();
    // The cross product with up vanishes as the axis nears vertical, so such an axis is crossed
    // with right instead.
    Vec3 side = axis.Cross(std::fabs(axis.y) < 0.99f ? Vec3::Up() : Vec3::Right()).Normalized();
    Vec3 side2 = axis.Cross(side);
    Vec3 dir = axis * cosT + (side * std::cos(phi) + side2 * std::sin(phi)) * sinT;

    Particle p;
    p.position = origin;
    p.velocity = dir * random_.Range(speedMin, speedMax);
    p.lifetime = std::max(1e-4f, random_.Range(lifetimeMin, lifetimeMax));
    p.color = startColor;
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleEmitter::Emit(int count) {
    const Transform& t = transform();
    Vec3 axis = (t.Rotation() * direction).Normalized();
    // A unit axis has squared length 1, so less than half means `direction` gave none to use.
    if (axis.SqrLength() < 0.5f) axis = Vec3::Up();
    Vec3 origin = t.Position();
    for (int i = 0; i < count; ++i)
        Spawn(origin, axis);
}

void ParticleEmitter::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Survivors move down in place: `alive` never passes the particle being read, so none is
    // overwritten before its turn.
    size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float u = p.age / p.lifetime;
        p.color = Rgba::Lerp(startColor, endColor, u);
        p.size = Lerp(startSize, endSize, u);
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    // At 120 a second, a step of 0.016 s owes 1.92: one particle is emitted and 0.92 carries over
    // to the next step.
    float owed = pending_ + std::max(0.0f, rate) * dt;
    if (!std::isfinite(owed)) owed = 0;
    // The cap keeps the conversion within int's range.
    int count = static_cast<int>(std::min(owed, 1e6f));
    pending_ = owed - static_cast<float>(count);
    // Emitted after the move, so new particles end this step at the origin with age 0.
    Emit(count);
}

}  // namespace eng
