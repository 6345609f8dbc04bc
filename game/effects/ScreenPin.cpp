// Places the element each frame from the main camera's view of its target; with no camera,
// target or canvas it stays where it is.

#include "game/effects/ScreenPin.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

void ScreenPin::Place() {
    eng::SceneObject* t = target.Get();
    const eng::Camera* cam = eng::Camera::Main();
    if (!t || !cam) return;
    const eng::ui::Canvas* canvas = nullptr;
    for (eng::Transform* p = transform().Parent(); p && !canvas; p = p->Parent())
        canvas = p->sceneObject().Get<eng::ui::Canvas>();
    if (!canvas) return;
    const float k = canvas->ScaleFactor();
    if (!(k > 0)) return;
    const eng::Vec3 s = cam->WorldToScreen(t->transform().Position() + targetOffset);
    if (!(s.z > cam->nearPlane)) return;  // behind the camera: nothing sensible to point at
    eng::ui::RectLayout& r = eng::ui::RectLayout::Of(sceneObject());
    r.anchorMin = r.anchorMax = {0, 0};
    r.SetAnchoredPosition({s.x / k + shift.x, s.y / k + shift.y});
}
