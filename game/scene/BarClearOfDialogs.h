#pragma once
// Keeps the selected-items bar clear of the dialog frames it is drawn over (it stays above the
// dimmer so its alert marks stay in sight): while one of `frames` shows, the bar stands as a
// column at the right edge on screens wide enough to leave room beside the frame, and on
// narrower ones (4:3) the frame sits on the banner strip and the bar, shrunk as far as it must,
// in the room left above it. Everything goes back as built when the frame hides.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class BarClearOfDialogs : public eng::Behaviour {
  public:
    enum class Mode { Row, Column, Strip };

    std::vector<eng::Ref<eng::SceneObject>> frames;  // the dialog frames to keep clear of
    float margin = 12;                               // canvas units kept between them
    float minimumScale = 0.4f;                       // the strip's bar never smaller than this
    float wideAspect = 1.45f;                        // screens at least this wide take the column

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
    void Column();
    void Strip(eng::SceneObject& frame);

    Mode mode = Mode::Row;
    std::vector<Saved> saved;
    eng::Vec3 builtScale{1, 1, 1};
};
