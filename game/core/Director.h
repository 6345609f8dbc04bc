#pragma once
// The simulation director: owns the 3D side of an attempt and judges the loadout. For now it
// holds the accident rules; the grinding loop, camera flow and outcomes build on it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/AccidentType.h"

class Director : public eng::Behaviour {
  public:
    // The director everybody calls: the first one created.
    static eng::Ref<Director> SharedDirector;

    // The five rules. Each reads only the catalogue's current choices; a missing choice counts
    // as unprotected (unsafe), with a log line.
    bool IsGripAccident() const;
    bool IsDiscBreak() const;
    bool IsFaceAccident() const;
    bool IsHandAccident() const;
    bool IsBodyAccident() const;

    // The accidents the current loadout causes, in the fixed order GRIPBREAK, DISCBREAK,
    // FACEBREAK, HANDBREAK, BODYBREAK; exactly [NONE] when it is safe. Never empty.
    std::vector<AccidentType> CalculateAccident() const;

  protected:
    void Awake() override;
};
