#pragma once
// The item ids the accident rules know, as the designer's catalogue numbers them
// (assets/Catalogue.json). In the apron, glove and face categories one id is the protective
// item and every other id is unprotected; of the grips two ids are safe and every other one is
// dangerous. The rules compare against these names, never against bare numbers.

#include <cstdint>

namespace ItemId {
// The protective item of its category.
inline constexpr int32_t kProtectiveApron = 0;     // eyeWearInfos: the leather apron
inline constexpr int32_t kProtectiveGloves = 0;    // handGearInfos: leather work gloves
inline constexpr int32_t kProtectiveFaceGear = 0;  // headGearInfos: face shield over glasses

// The safe grips (grinderGripInfos): both hands, with the side handle on the right or, for
// left-handed work, on the left.
inline constexpr int32_t kSafeGrip = 0;
inline constexpr int32_t kSafeGripHandleLeft = 3;
}  // namespace ItemId
