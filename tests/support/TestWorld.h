#pragma once
// A stepped test world: an engine driven frame by frame with a fixed time step and scripted
// pointer and key input. Press/Move/Release/Tap/Key take effect in the next stepped frame.
//
// The world runs what a game run runs around its scene: the scene systems (animators, then
// particle emitters, after the sequence resumes) and the UI system (layout and pointer routing
// before the behaviours' steps). A test of the bare frame loop opts out with
// TestWorld::kBare. Services are the offline stand-ins unless a test provides its own: the
// world chooses them (Engine::UseOfflineStandIns), so taking one is no mistake worth a log
// line; a test of that line opts out with WorldSystems::offlineStandIns.
//
// This is its own small library (gs_testworld, core engine only), so benchmarks, fuzz targets
// and whole play-through programs can step a world too.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

// Which engine systems the world installs.
struct WorldSystems {
    bool scene = true;            // animators and particle emitters
    bool ui = true;               // canvases and pointer routing
    bool offlineStandIns = true;  // services nobody provided are the offline stand-ins
};

class TestWorld {
  public:
    static constexpr WorldSystems kBare{false, false};

    explicit TestWorld(eng::EngineConfig config = {}, float dt = 1.0f / 60.0f,
                       WorldSystems systems = {});
    ~TestWorld();

    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return engine_->scene(); }
    float dt = 1.0f / 60.0f;

    // Steps `frames` frames with the current input.
    void Step(int frames = 1);
    // Steps frames until at least `seconds` of game time have passed; returns the count.
    int StepSeconds(float seconds);

    void SetScreen(int width, int height);
    void Press(eng::Vec2 position);
    void Move(eng::Vec2 position);
    void Release();
    // A press and its release queued together: the next frame sees the press and the one
    // after it the release, the way the window spreads a click that came within one frame.
    // Step(2) completes the tap.
    void Tap(eng::Vec2 position);
    // A key pressed for one frame (as the phone's back key arrives: down, never held).
    void Key(eng::Key key);
    // A key going down (held from the next frame on) and coming up again; an up queued with
    // its down comes in the frame after it.
    void KeyDown(eng::Key key);
    void KeyUp(eng::Key key);
    // Raw access for touch-level tests: the touches of the next frame (cleared after it).
    std::vector<eng::Touch>& NextTouches() { return nextTouches_; }

    eng::SceneObject* Create(const std::string& name, eng::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }

  private:
    eng::InputFrame MakeFrame();

    std::unique_ptr<eng::Engine> engine_;
    eng::InputFrame base_;
    std::vector<eng::Touch> nextTouches_;
    std::vector<eng::Key> nextKeys_;
    std::vector<eng::Key> keysDownNext_, keysUpNext_, keysHeld_;
    bool pressNext_ = false, releaseNext_ = false, moved_ = false, held_ = false;
};

}  // namespace test
