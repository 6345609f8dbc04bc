#pragma once
// The accident rules, the game's whole safety model: five independent tests over a loadout,
// each naming one accident kind, judged in a fixed order. The order is part of the interface:
// the outcome screens follow it (the last kind stays on screen) and so does the warning's
// change of gear. The rules are pure: they write nothing (no log), and the same loadout always
// gives the same answer. The object to grind plays no part in any of them.
//
//   GRIPBREAK  the grip is not one of the two safe ones
//   DISCBREAK  the disc's rating is below the grinder's speed (equal is safe)
//   FACEBREAK  the face protection is not the protective one
//   HANDBREAK  the gloves are not the protective ones
//   BODYBREAK  the apron is not the protective one
// A choice a rule reads that is missing fails that rule: nothing passes as safe unchosen.

#include <vector>

#include "game/model/AccidentType.h"
#include "game/model/Loadout.h"
#include "game/model/LoadoutObjectType.h"

namespace model {

// The rules in the order they are judged (and listed): grip, disc, face, hands, body.
inline constexpr AccidentType kRuleOrder[] = {AccidentType::GRIPBREAK, AccidentType::DISCBREAK,
                                              AccidentType::FACEBREAK, AccidentType::HANDBREAK,
                                              AccidentType::BODYBREAK};

// Whether grinding with `loadout` causes accident `kind`; false for NONE and for values
// outside the five.
bool Causes(const Loadout& loadout, AccidentType kind);

// The categories whose choices the rule of `kind` reads, in the order it reads them (the disc
// before the grinder); empty for NONE and for values outside the five.
std::vector<LoadoutObjectType> ChoicesReadBy(AccidentType kind);

// Every accident `loadout` causes, in kRuleOrder; exactly [NONE] when it is safe. Never empty.
std::vector<AccidentType> Judge(const Loadout& loadout);
// The same into `out` (cleared first), so a caller judging every frame reuses its storage.
void Judge(const Loadout& loadout, std::vector<AccidentType>& out);

// Not a rule: whether the disc is rated below `topSpeed`, the grinder's top speed. The disc
// rule compares the rating with the chosen speed, so such a disc passes at a lower setting,
// yet it must never go on this grinder; the outcome and the record say so. False with no disc
// or no top speed.
bool DiscBelowTopSpeed(const Loadout& loadout, int32_t topSpeed);

}  // namespace model
