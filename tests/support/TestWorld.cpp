/*
 * Drives an engine frame by frame from scripted input. The input calls only queue changes; each
 * stepped frame turns the queue into one InputFrame, as touches or as mouse state depending on the
 * platform, and clears what it used. Screen size, pointer position and held buttons or keys carry
 * over from frame to frame, while presses and releases last one frame.
 */
#include "TestWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneSystems.h"
#include "engine/ui/UiSystem.h"

namespace test {

TestWorld::TestWorld(eng::EngineConfig config, float step, WorldSystems systems)
    : dt(step), engine_(std::make_unique<eng::Engine>(config)) {
    engine_->UseOfflineStandIns(systems.offlineStandIns);
    if (systems.scene) eng::InstallSceneSystems(*engine_);
    if (systems.ui) eng::ui::InstallUiSystem(*engine_);
}

TestWorld::~TestWorld() = default;

void TestWorld::SetScreen(int width, int height) {
    base_.screenWidth = width;
    base_.screenHeight = height;
    engine_->SetScreenSize(width, height);
    // What is built before the next frame lays out for the new screen too.
    if (auto* ui = eng::ui::UiSystem::Of(*engine_)) ui->SetScreenSize(width, height);
}

void TestWorld::Press(eng::Vec2 p) {
    base_.mousePosition = p;
    pressNext_ = true;
}
void TestWorld::Move(eng::Vec2 p) {
    base_.mousePosition = p;
    moved_ = true;
}
void TestWorld::Release() {
    releaseNext_ = true;
}
void TestWorld::Tap(eng::Vec2 p) {
    // A release queued with a press waits for the frame after it (see MakeFrame).
    Press(p);
    Release();
}
void TestWorld::Key(eng::Key k) {
    nextKeys_.push_back(k);
}

namespace {
bool Has(const std::vector<eng::Key>& keys, eng::Key k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}
}  // namespace

void TestWorld::KeyDown(eng::Key k) {
    // A key already down or queued gets no second press, so keysHeld_ holds it once.
    if (!Has(keysHeld_, k) && !Has(keysDownNext_, k)) keysDownNext_.push_back(k);
}
void TestWorld::KeyUp(eng::Key k) {
    if (!Has(keysUpNext_, k)) keysUpNext_.push_back(k);
}
eng::InputFrame TestWorld::MakeFrame() {
    eng::InputFrame f = base_;
    bool phone = engine_->config().platform != eng::PlatformKind::Desktop;
    // A release queued with a press stays queued: after Tap, the first frame has the press and the
    // second the release.
    bool pressed = pressNext_, released = releaseNext_ && !pressNext_;
    if (pressed) held_ = true;
    if (released) held_ = false;
    if (phone) {
        f.mousePresent = false;
        if (pressed || released || held_) {
            // Down and Up win over Moved, so a move queued with a press only shows as the position
            // of the Down touch.
            eng::TouchPhase ph = pressed    ? eng::TouchPhase::Down
                                 : released ? eng::TouchPhase::Up
                                 : moved_   ? eng::TouchPhase::Moved
                                            : eng::TouchPhase::Held;
            f.touches.push_back({0, base_.mousePosition, ph});
        }
    } else {
        f.mouseLeftPressed = pressed;
        f.mouseLeftReleased = released;
        f.mouseLeftHeld = held_;
    }
    for (auto& t : nextTouches_)
        f.touches.push_back(t);
    // These keys never enter keysHeld_, so no hold or release follows them.
    f.keysPressed = nextKeys_;
    std::vector<eng::Key> carried;
    // An up for a key neither held nor about to go down is dropped.
    for (eng::Key k : keysUpNext_) {
        if (Has(keysDownNext_, k))
            carried.push_back(k);  // goes down in this frame, up in the next
        else if (Has(keysHeld_, k))
            f.keysReleased.push_back(k);
    }
    // Releases leave keysHeld_ before it is copied into the frame, so a key is not held in its
    // release frame; a new press is both pressed and held.
    for (eng::Key k : f.keysReleased)
        std::erase(keysHeld_, k);
    for (eng::Key k : keysDownNext_) {
        f.keysPressed.push_back(k);
        keysHeld_.push_back(k);
    }
    f.keysHeld = keysHeld_;
    keysDownNext_.clear();
    keysUpNext_ = std::move(carried);
    pressNext_ = false;
    if (released) releaseNext_ = false;
    moved_ = false;
    nextTouches_.clear();
    nextKeys_.clear();
    return f;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Frame(dt, MakeFrame());
}

int TestWorld::StepSeconds(float seconds) {
    double start = engine_->time().time;
    int n = 0;
    // The small slack keeps rounding in the summed time from costing an extra frame. Zero or
    // negative seconds step nothing.
    while (engine_->time().time - start < static_cast<double>(seconds) - 1e-6) {
        Step();
        ++n;
    }
    return n;
}

}  // namespace test
