#pragma once
// Short-lived particles (sparks) simulated on the CPU in world space. While its object is shown
// the emitter emits `rate` particles a second from its position, in a cone about its local
// `direction`; each falls under `gravity` and fades from the start to the end colour and
// size over its life. Hidden, it stops and clears. Each showing starts its own random
// generator from `seed`, so the same seed and frame times give the same particles.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    Rgba color;
    float size = 0;
    float age = 0;
    float lifetime = 0;
};

class ParticleEmitter : public Behaviour {
  public:
    uint32_t seed = 1;
    float rate = 120.0f;  // particles a second while shown
    int maxParticles = 256;
    float lifetimeMin = 0.2f, lifetimeMax = 0.4f;  // seconds
    float speedMin = 2.0f, speedMax = 4.0f;        // world units a second
    Vec3 direction{0, 1, 0};                       // local
    float spreadAngle = 25.0f;                     // degrees from `direction`
    Vec3 gravity{0, -9.81f, 0};
    Rgba startColor{1.0f, 0.85f, 0.35f, 1.0f};
    Rgba endColor{1.0f, 0.35f, 0.05f, 0.0f};
    float startSize = 0.03f, endSize = 0.01f;
    std::shared_ptr<Material> material;  // empty: the renderer's particle default

    const std::vector<Particle>& Particles() const { return particles_; }
    // Emits `count` particles now (on top of the steady rate).
    void Emit(int count);
    void Clear();
    // One step of dt seconds: age and move the particles, drop the dead, emit the new. The
    // scene systems call it once a frame while the emitter is shown.
    void Simulate(float dt);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    // PCG32: small, fast, and the same on every platform (unlike std distributions).
    struct Random {
        uint64_t state = 0, inc = 1;
        void Seed(uint64_t seed);
        uint32_t Next();
        float Unit();  // [0, 1)
        float Range(float a, float b) { return a + (b - a) * Unit(); }
    };

    void Spawn(Vec3 origin, Vec3 axis);

    std::vector<Particle> particles_;
    Random random_;
    float pending_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace eng
