#include "game/input/ButtonPressGestureRecognizer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/ScreenHits.h"
#include "engine/physics/WorldHits.h"
#include "engine/ui/UiSystem.h"
#include "game/input/ITouchable.h"

namespace {

template <class Fn>
void Notify(eng::SceneObject* object, Fn fn) {
    for (ITouchable* touchable : object->GetAll<ITouchable>())
        fn(*touchable);
}

eng::Vec3 ScreenPoint(eng::Vec2 p) {
    return {p.x, p.y, 0.0f};
}

}  // namespace

void ButtonPressGestureRecognizer::OnCreated() {
    if (!uiCamera) uiCamera = eng::Camera::Main();
}

eng::Camera* ButtonPressGestureRecognizer::PickCamera() {
    // A scene whose camera is made after this behaviour still gets its main camera.
    if (!uiCamera) uiCamera = eng::Camera::Main();
    return uiCamera.Get();
}

eng::SceneObject* ButtonPressGestureRecognizer::Raycast(eng::Vec3 pos) {
    return use3D ? Raycast3D(pos) : Raycast2D(pos);
}

eng::SceneObject* ButtonPressGestureRecognizer::Raycast3D(eng::Vec3 pos) {
    const eng::Camera* cam = PickCamera();
    if (!cam) return nullptr;
    const eng::Ray ray = cam->RayThroughScreen(pos);
    if (!eng::WorldHits::Cast(sceneObject().scene(), ray, hit)) return nullptr;
    return hit.sceneObject();
}

eng::SceneObject* ButtonPressGestureRecognizer::Raycast2D(eng::Vec3 pos) {
    const eng::Camera* cam = PickCamera();
    if (!cam) return nullptr;
    const eng::Ray ray = cam->RayThroughScreen(pos);
    // A camera looking straight along z gives a zero direction: the shape under the point.
    const eng::ScreenRayHit found = eng::ScreenHits::Cast(
        sceneObject().scene(), {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    return found ? found.sceneObject() : nullptr;
}

void ButtonPressGestureRecognizer::Step() {
    if (eng::Platform::IsPhone())
        TouchControl();
    else
        MouseControl();
}

void ButtonPressGestureRecognizer::TouchControl() {
    for (const eng::Touch& touch : eng::Input::Touches()) {
        if (touch.phase == eng::TouchPhase::Down)
            Began(touch.position);
        else if (touch.phase == eng::TouchPhase::Up)
            Ended(touch.position);
        // Moved, stationary and canceled touches change nothing; a canceled one stays
        // remembered until some later touch ends.
    }
}

void ButtonPressGestureRecognizer::MouseControl() {
    if (eng::Input::MousePressed()) Began(eng::Input::MousePosition());
    if (eng::Input::MouseReleased()) Ended(eng::Input::MousePosition());
}

void ButtonPressGestureRecognizer::Began(eng::Vec2 screen) {
    // A press on an interface element that catches the pointer is that element's, not the
    // scene object's behind it.
    if (const eng::ui::UiSystem* ui = eng::ui::UiSystem::Current())
        if (ui->VisualAt(screen)) return;
    eng::SceneObject* p = Raycast(ScreenPoint(screen));
    if (!p) return;
    Notify(p, [](ITouchable& t) { t.OnTouchDown(); });
    touchedObjects.emplace_back(p);
}

void ButtonPressGestureRecognizer::Ended(eng::Vec2 screen) {
    if (eng::SceneObject* p = Raycast(ScreenPoint(screen))) {
        auto first =
            std::find_if(touchedObjects.begin(), touchedObjects.end(),
                         [p](const eng::Ref<eng::SceneObject>& r) { return r.Get() == p; });
        if (first != touchedObjects.end()) {
            Notify(p, [](ITouchable& t) {
                t.OnTouchUpInside();
                t.OnTouchUp();
            });
            touchedObjects.erase(first);  // only this recognizer edits the list
        }
    }
    // Everyone else still remembered is released outside, even if another finger holds it.
    for (size_t i = 0; i < touchedObjects.size(); ++i)
        if (eng::SceneObject* o = touchedObjects[i].Get())
            Notify(o, [](ITouchable& t) {
                t.OnTouchUpOutside();
                t.OnTouchUp();
            });
    touchedObjects.clear();
}
