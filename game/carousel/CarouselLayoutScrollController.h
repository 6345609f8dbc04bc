#pragma once
// Turns a carousel ring by swipes on its touch area and by fixed steps (the arrow buttons),
// then snaps it so one item stands at the front. OnValueChanged is raised when a movement ends.
//
// A new movement stops the one still running, so only one writes the scroll position and each
// burst of input ends with one snap and one OnValueChanged. Hiding the carousel cuts a movement
// short; the first frame it is shown again finishes it (snap, then OnValueChanged).

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Ray.h"
#include "engine/sched/Sequence.h"
#include "game/carousel/CarouselLayoutGroup.h"

class CarouselLayoutScrollController : public eng::Behaviour {
  public:
    enum class CarouselMovementMode : int32_t {
        Damped = 0,   // momentum that dies down; only the flick's sign counts
        Fixed = 1,    // a timed turn by the flick's scaled length
        Indexed = 2,  // a timed turn by indexesToMove slots (any other value too)
    };

    eng::Ref<CarouselLayoutGroup> carousel;
    eng::Ref<eng::HitShape> touchableArea;
    CarouselMovementMode movementMode = CarouselMovementMode::Damped;
    float anglularMomentum = 0;  // degrees per frame at the start of a momentum movement
    float damping = 0;           // decrease of that step per second
    float fixedMovementDuration = 0;
    float snappingDuration = 0;
    float swipeThreshold = 0;  // reference pixels
    int32_t indexesToMove = 0;
    bool horizontal = false;
    bool vertical = false;
    bool shouldSnap = true;
    bool isInterruptible = false;
    eng::Vec2 referenceScreenResolution;

    eng::Event<> OnValueChanged;

    // Positive amounts turn the ring toward smaller scroll positions.
    void MoveFixedIndexes(int32_t amount);
    void MoveFixedAmount(float amount);
    void MoveWithMomentum(float mov);

    bool IsMoving() const { return isMoving; }

  protected:
    void OnCreated() override;
    void Step() override;
    void OnDisabled() override;

  private:
    enum class Turn : uint8_t { Fixed, Momentum, None };

    void OnFlick(eng::Vec2 flick);
    void StartMovement(Turn turn, float amount);
    // One movement: the turn, the snap, then Finish.
    eng::Sequence Movement(Turn turn, float amount);
    void Finish();

    eng::SequenceRef movementCo;
    bool isMoving = false;
    bool isDown = false;
    eng::Vec2 startTouchPos;
    eng::RayHit hit;
    float referencePixels = 0;
    bool finishWhenShown = false;  // a movement was cut short by hiding
};
