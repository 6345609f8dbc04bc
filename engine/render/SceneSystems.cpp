/*
 * Installs one LateStep hook that walks the engine's live animators and emitters. A marker service
 * left on the engine is what makes a second install return early.
 */
#include "engine/render/SceneSystems.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Shader.h"

namespace eng {

namespace {
// Marks an engine as set up.
struct SceneSystemsInstalled {
    int hook = 0;
};

template <class T, class Fn>
void ForEachIn(const Scene& scene, Fn fn) {
    // The size is read anew on each turn, so the walk does not rest on it staying fixed while `fn`
    // runs.
    const auto& all = LiveList<T>::All(scene.Context());
    for (size_t i = 0; i < all.size(); ++i)
        fn(*all[i]);
}
}  // namespace

void InstallSceneSystems(Engine& engine) {
    if (engine.Service<SceneSystemsInstalled>()) return;
    Shader::RegisterBuiltins();
    auto mark = std::make_shared<SceneSystemsInstalled>();
    mark->hook = engine.AddHook(FramePhase::LateStep, [&engine] {
        float dt = engine.time().deltaTime;
        // Animators go first, so whatever they change is in place before the emitters step.
        ForEachIn<Animator>(engine.scene(), [dt](Animator& a) { a.Evaluate(dt); });
        ForEachIn<ParticleEmitter>(engine.scene(), [dt](ParticleEmitter& e) { e.Simulate(dt); });
    });
    engine.Provide<SceneSystemsInstalled>(std::move(mark));
}

}  // namespace eng
