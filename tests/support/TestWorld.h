#pragma once
// A stepped test world: an engine driven frame by frame with a fixed time step and scripted
// pointer input. Press/Move/Release/Key take effect in the next stepped frame.

#include <memory>

#include "engine/core/Engine.h"

namespace test {

class TestWorld {
  public:
    explicit TestWorld(eng::EngineConfig config = {}, float dt = 1.0f / 60.0f);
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
    void Key(eng::KeyCode key);
    // Raw access for touch-level tests: the touches of the next frame (cleared after it).
    std::vector<eng::Touch>& NextTouches() { return nextTouches_; }

    eng::GameObject* Create(const std::string& name, eng::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }

  private:
    eng::InputFrame MakeFrame();

    std::unique_ptr<eng::Engine> engine_;
    eng::InputFrame base_;
    std::vector<eng::Touch> nextTouches_;
    std::vector<eng::KeyCode> nextKeys_;
    bool pressNext_ = false, releaseNext_ = false, moved_ = false, held_ = false;
};

}  // namespace test
