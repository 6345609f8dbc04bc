#pragma once
// Keeps the selected-items bar clear of the dialog frames it is drawn over (it stays above the
// dimmer so its alert marks stay in sight): while one of `frames` shows, the bar stands as a
// column down the right edge, under the language button, where that leaves the frame clear
// (wide screens); otherwise (4:3) the frame sits on the banner strip and the bar lies across
// the top left of the controls to avoid (the language button), shrunk as far as the room
// above the frame asks. Everything goes back as built when the frame hides.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"

class BarClearOfDialogs : public eng::Behaviour {
  public:
    enum class Mode { Row, Column, Strip };

    std::vector<eng::Ref<eng::SceneObject>> frames;  // the dialog frames to keep clear of
    std::vector<eng::Ref<eng::SceneObject>> avoid;   // controls at the top the bar leaves free
    float margin = 12;                               // canvas units kept between them
    float minimumScale = 0.4f;                       // never smaller than this

    Mode Current() const { return mode; }

  protected:
    void Step() override;
    void OnDisabled() override;

  private:
    struct Saved {
        eng::Ref<eng::SceneObject> object;
        eng::Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    Saved Save(eng::SceneObject& object);
    void RestoreAll();
    bool Column(eng::SceneObject& frame);
    void Strip(eng::SceneObject& frame);
    void FitStrip(eng::SceneObject& frame);
    float PixelsPerUnit();
    float BannerTop();  // in screen pixels
    eng::Vec3 BuiltScale();

    Mode mode = Mode::Row;
    std::vector<Saved> saved;
    eng::Vec3 builtScale{1, 1, 1};
    eng::Vec2 screenSeen{0, 0};
};
