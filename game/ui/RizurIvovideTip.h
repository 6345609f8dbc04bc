#pragma once
// The fact of the day on the start screen: "Fact: <fact>" in the current language ("Fact : " in
// French), written once per run when first started. The 33 facts are shown in a shuffled order kept
// in the settings ("list"); on day d of a 33-day cycle that began at the stored moment ("PlayDate")
// the order's entry d is shown, so no fact comes back within a cycle. Days are whole 24-hour
// periods of real elapsed time. After the cycle a new order is drawn.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationKey.h"

class RizurIvovideTip : public eng::Behaviour {
  public:
    static constexpr int32_t kFactCount = 33;

    // The label that shows the fact. Set in the scene.
    eng::Ref<eng::ui::Text> tipText;

    RizurIvovideTip();

    // Picks today's fact and shows it.
    void dayCheck();
    // Draws a new fact order (Fisher-Yates) and stores it under "list".
    void SuffleArray();

    // The fact texts in their fixed order; each is its own localization key.
    static const LocalizationKeyTable<kFactCount>& FactTable();
    // What stands between "Fact" and the fact in the current language: ": ", and in French
    // " : " with a no-break space.
    static const char* FactSeparator();

  protected:
    void OnStarted() override;

  private:
    std::array<std::string, kFactCount> facts;
    std::array<int32_t, kFactCount> store{};
    std::string dailyPuzzleDay;
    std::string presentDay;  // today as "MM/dd/yyyy"; nothing reads it
    std::string list;
    int32_t number = 0;
    eng::LocalDateTime oldDate;
};
