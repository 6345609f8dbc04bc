/*
 * Steps particle emitters through worlds with a fixed frame time, so that results can be worked
 * out by hand or compared between runs. One test compares emitters by seed, including a restart
 * after hiding; the others take randomness out of what they measure and check motion, fading,
 * death, emission rate and the cap. Fields are set before the first particle is emitted, since
 * speed and lifetime are drawn for each one at birth.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneSystems.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

struct SparkScene {
    test::TestWorld world{{}, 1.0f / 60.0f};
    ParticleEmitter* sparks;
    explicit SparkScene(uint32_t seed) {
        InstallSceneSystems(world.engine());
        InstallSceneSystems(world.engine());  // a second install adds nothing
        SceneObject* go = world.Create("Sparks");
        go->transform().localPosition = {1, 2, 3};
        go->transform().SetLocalEulerAngles({0, 0, 30});
        sparks = go->Add<ParticleEmitter>();
        sparks->seed = seed;
        sparks->sceneObject().SetShown(false);
        sparks->sceneObject().SetShown(true);  // reseeds with the seed just set
    }
};

// Order counts as well as values, and lifetime and age must match exactly, with no tolerance: a
// repeated run has to make the same draws in the same sequence.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) ||
            a[i].lifetime != b[i].lifetime || a[i].age != b[i].age)
            return false;
    return true;
}

}  // namespace

TEST(ParticleEmitter, TheSameSeedGivesTheSameSparks) {
    SparkScene a(7), b(7), c(8);
    a.world.Step(45);
    b.world.Step(45);
    c.world.Step(45);
    // Two empty lists would count as the same, so there must be particles before the comparison
    // means anything.
    ASSERT_FALSE(a.sparks->Particles().empty());
    EXPECT_TRUE(Same(a.sparks->Particles(), b.sparks->Particles()));
    EXPECT_FALSE(Same(a.sparks->Particles(), c.sparks->Particles()));

    // Hidden: stops and clears. Shown again: starts over from the seed.
    std::vector<Particle> first;
    {
        SparkScene d(7);
        d.world.Step(10);
        // Copied, because the scene and its emitter end with this block.
        first = d.sparks->Particles();
    }
    a.sparks->sceneObject().SetShown(false);
    EXPECT_TRUE(a.sparks->Particles().empty());
    a.world.Step(5);
    EXPECT_TRUE(a.sparks->Particles().empty());
    a.sparks->sceneObject().SetShown(true);
    // Ten steps after being shown again must equal a fresh emitter's first ten, so neither the 45
    // earlier steps nor the 5 hidden ones may leave a trace.
    a.world.Step(10);
    EXPECT_TRUE(Same(a.sparks->Particles(), first));
}

TEST(ParticleEmitter, ParticlesFallFadeShrinkAndDie) {
    test::TestWorld world{{}, 0.1f};
    InstallSceneSystems(world.engine());
    SceneObject* go = world.Create("Sparks");
    go->transform().SetLocalEulerAngles({0, 0, 90});  // local up now points to -x
    auto* e = go->Add<ParticleEmitter>();
    // No emission by rate, so the single particle from Emit is the only one. Equal minimum and
    // maximum values and a zero spread leave nothing to chance.
    e->rate = 0;
    e->spreadAngle = 0;
    e->speedMin = e->speedMax = 2;
    e->lifetimeMin = e->lifetimeMax = 0.45f;
    e->gravity = {0, -10, 0};
    e->startColor = {1, 1, 0, 1};
    e->endColor = {1, 0, 0, 0};
    e->startSize = 0.2f;
    e->endSize = 0.0f;
    e->Emit(1);
    ASSERT_EQ(e->Particles().size(), 1u);
    EXPECT_NEAR(e->Particles()[0].velocity.x, -2, 1e-5f);
    EXPECT_NEAR(e->Particles()[0].velocity.y, 0, 1e-5f);

    world.Step(2);
    const Particle& p = e->Particles()[0];
    // Two steps of 0.1 s at -10 give -2. Gravity acts along the world's axes and is not turned
    // with the emitter.
    EXPECT_NEAR(p.velocity.y, -2, 1e-5f);
    EXPECT_NEAR(p.position.x, -0.4f, 1e-5f);
    // Velocity is updated before position: -1 * 0.1 - 2 * 0.1 = -0.3. Moving first would give only
    // -0.1.
    EXPECT_NEAR(p.position.y, -0.3f, 1e-5f);  // -1 after the first step, -2 after the second
    // Age over lifetime, about 0.444. Green, alpha and size all run down to 0, so each keeps 1 -
    // u, about 0.556 of its start.
    float u = 0.2f / 0.45f;
    EXPECT_NEAR(p.color.g, 1 - u, 1e-5f);
    EXPECT_NEAR(p.color.a, 1 - u, 1e-5f);
    EXPECT_NEAR(p.size, 0.2f * (1 - u), 1e-5f);
    // Brings the age to 0.4 s, still short of 0.45 s.
    world.Step(2);
    EXPECT_EQ(e->Particles().size(), 1u);
    world.Step();  // 0.5 s > 0.45 s
    EXPECT_TRUE(e->Particles().empty());
}

TEST(ParticleEmitter, EmitsAtItsRateUpToItsCap) {
    test::TestWorld world{{}, 0.1f};
    InstallSceneSystems(world.engine());
    auto* e = world.Create("Sparks")->Add<ParticleEmitter>();
    e->rate = 25;  // 2.5 a frame
    e->lifetimeMin = e->lifetimeMax = 10;
    e->maxParticles = 12;
    world.Step();
    EXPECT_EQ(e->Particles().size(), 2u);
    world.Step();
    // The half particle left over from the first frame is carried on: 0.5 + 2.5 makes 3 more, 5 in
    // all.
    EXPECT_EQ(e->Particles().size(), 5u);
    world.Step(10);
    // Twelve frames at 2.5 would make 30, and none dies within its 10 s, so only the cap holds the
    // count at 12.
    EXPECT_EQ(e->Particles().size(), 12u);
    // Disabling the emitter (its object still shown) stops it too.
    e->SetEnabled(false);
    EXPECT_TRUE(e->Particles().empty());
    world.Step();
    EXPECT_TRUE(e->Particles().empty());
}
