// The hint follows the last input the player touched; the bar follows the director's held
// countdown (Director::TimeHeldDown against timeToAccident).

#include "game/ui/GrindHint.h"

#include "engine/input/Input.h"
#include "game/core/Director.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"

const char* GrindHint::KeyFor(Way way) {
    switch (way) {
        case Way::Finger:
            return LocalizationKey("Hold your finger on the screen to grind");
        case Way::Keyboard:
            return LocalizationKey("Hold Space to grind");
        case Way::Mouse:
            break;
    }
    return LocalizationKey("Hold the mouse button down to grind");
}

void GrindHint::OnEnabled() {
    // Each visit starts from the platform's own way, unless the player already used another.
    if (!seenMouse_) way_ = eng::Platform::IsPhone() ? Way::Finger : Way::Mouse;
    FollowInput();
    Show();
}

void GrindHint::Step() {
    FollowInput();
    Show();
}

void GrindHint::FollowInput() {
    const eng::InputState& in = eng::Input::State();
    if (!in.Touches().empty()) {
        way_ = Way::Finger;
    } else if (in.KeyPressed(eng::Key::Space) || in.KeyHeld(eng::Key::Space)) {
        way_ = Way::Keyboard;
    } else if (!eng::Platform::IsPhone()) {
        const eng::Vec2 at = in.MousePosition();
        const bool moved = seenMouse_ && (at.x != lastMouse_.x || at.y != lastMouse_.y);
        if (in.MousePressed() || moved) way_ = Way::Mouse;
        seenMouse_ = true;
        lastMouse_ = at;
    }
}

void GrindHint::Show() {
    const Director* d = Director::SharedDirector.Get();
    const float total = d ? d->timeToAccident : 0;
    const bool running = d && d->isGrinding && total > 0;
    const float done = running ? 1 - d->TimeHeldDown() / total : 0;
    const bool started = running && done > 0;
    if (eng::SceneObject* h = hint.Get(); h && h->IsShown() == started) h->SetShown(!started);
    // The bar takes the hint's place once the hold has begun.
    if (eng::SceneObject* b = bar.Get(); b && b->IsShown() != started) b->SetShown(started);
    if (eng::ui::Image* f = fill.Get()) f->SetFillAmount(done < 0 ? 0 : (done > 1 ? 1 : done));

    eng::ui::Text* label = text.Get();
    if (!label) return;
    const char* key = KeyFor(way_);
    // Written again only when the way or the language changed: a steady frame allocates nothing.
    const std::string& language = Localization::currentLanguage();
    if (key == writtenKey_ && language == writtenLanguage_) return;
    writtenKey_ = key;
    writtenLanguage_ = language;
    label->text = Localization::LocalizedString(key).value_or("");
}
