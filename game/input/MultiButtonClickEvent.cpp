#include "game/input/MultiButtonClickEvent.h"

#include "engine/core/SceneObject.h"

void MultiButtonClickEvent::OnCreated() {
    for (eng::ui::Button* button : sceneObject().FindBelow<eng::ui::Button>(true)) {
        button->OnClick.Add([this] { OnClick.Raise(); }, this);
        wired.emplace_back(button);
    }
}

void MultiButtonClickEvent::OnDestroyed() {
    // Buttons may outlive this group (moved elsewhere, say); they must not call into it.
    for (const eng::Ref<eng::ui::Button>& button : wired)
        if (button) button->OnClick.RemoveOwner(this);
    wired.clear();
}
