#pragma once
// The grinding view's hint and its held countdown. The hint says how to grind with the input
// in use (the mouse, a finger on a touch screen, Space on a keyboard: whichever the player last
// used, the platform's own at first) and hides once the countdown has started; the bar then
// takes its place and fills as the hold goes on, showing how long is left until the judgement. It
// reads the director's countdown and changes none of its rules or timings.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GrindHint : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Text> text;     // the hint's label
    eng::Ref<eng::SceneObject> hint;  // the hint's panel, hidden once grinding has started
    eng::Ref<eng::SceneObject> bar;   // the countdown's track, shown while an attempt runs
    eng::Ref<eng::ui::Image> fill;    // filled with the share of the hold done

    enum class Way { Mouse, Finger, Keyboard };
    Way WayInUse() const { return way_; }
    // The hint's key for a way of grinding.
    static const char* KeyFor(Way way);

  protected:
    void OnEnabled() override;
    void Step() override;

  private:
    void FollowInput();
    void Show();

    Way way_ = Way::Mouse;
    bool seenMouse_ = false;
    eng::Vec2 lastMouse_;
    const char* writtenKey_ = nullptr;  // the key and language last written
    std::string writtenLanguage_;
};
