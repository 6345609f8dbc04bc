// The five accident rules and the judgement that runs them in their fixed order.

#include "game/model/AccidentRules.h"

#include "game/model/ItemIds.h"

namespace model {

namespace {
// The protective item of apron, gloves or face protection; a missing choice is unprotected.
bool Protective(const std::optional<LoadoutChoice>& choice, int32_t protectiveId) {
    // The presence test comes first, so the id is read only from a choice that exists.
    return choice && choice->id == protectiveId;
}
}  // namespace

bool Causes(const Loadout& l, AccidentType kind) {
    switch (kind) {
        case AccidentType::GRIPBREAK:
            // With ids 0 and 3 as the safe grips, a grip with id 1 causes the accident, and so
            // does an empty choice.
            return !l.grip ||
                   (l.grip->id != ItemId::kSafeGrip && l.grip->id != ItemId::kSafeGripHandleLeft);
        // A disc rated 8000 fails on a grinder set to 10000 and passes at 8000. Either choice
        // missing gives the accident before the ratings are compared.
        case AccidentType::DISCBREAK:
            // Equal ratings are safe: the disc is rated for the grinder's speed.
            return !l.grinderDisc || !l.grinder || l.grinderDisc->rpm < l.grinder->rpm;
        case AccidentType::FACEBREAK:
            return !Protective(l.headGear, ItemId::kProtectiveFaceGear);
        case AccidentType::HANDBREAK:
            return !Protective(l.handGear, ItemId::kProtectiveGloves);
        case AccidentType::BODYBREAK:
            return !Protective(l.eyeWear, ItemId::kProtectiveApron);
        case AccidentType::NONE:
            break;
    }
    return false;
}

// Kept by hand beside Causes: when a rule there starts or stops reading a choice, its list here
// must change too.
std::vector<LoadoutObjectType> ChoicesReadBy(AccidentType kind) {
    switch (kind) {
        case AccidentType::GRIPBREAK:
            return {LoadoutObjectType::Pose};
        case AccidentType::DISCBREAK:
            return {LoadoutObjectType::GrinderDisc, LoadoutObjectType::Grinder};
        case AccidentType::FACEBREAK:
            return {LoadoutObjectType::HeadGear};
        case AccidentType::HANDBREAK:
            return {LoadoutObjectType::HandGear};
        case AccidentType::BODYBREAK:
            return {LoadoutObjectType::EyeGear};
        case AccidentType::NONE:
            break;
    }
    return {};
}

std::vector<AccidentType> Judge(const Loadout& loadout) {
    std::vector<AccidentType> kinds;
    Judge(loadout, kinds);
    return kinds;
}

void Judge(const Loadout& loadout, std::vector<AccidentType>& out) {
    out.clear();
    for (AccidentType kind : kRuleOrder)
        if (Causes(loadout, kind)) out.push_back(kind);
    // NONE is added only when no rule fired, so it never stands beside another kind.
    if (out.empty()) out.push_back(AccidentType::NONE);
}

bool DiscBelowTopSpeed(const Loadout& loadout, int32_t topSpeed) {
    // With a disc rated 8000, a top speed of 11000 and a chosen speed of 6000, this is true while
    // the DISCBREAK rule passes.
    return loadout.grinderDisc && topSpeed > 0 && loadout.grinderDisc->rpm < topSpeed;
}

}  // namespace model
