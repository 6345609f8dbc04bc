/*
 * Keeps the list of member toggles and turns them off through Toggle::Set, which itself asks
 * AnyOtherOn before letting one go off and calls TurnOthersOff once one has gone on. Members are
 * held as handles: lookups skip those whose toggle is gone, and Add and Remove sweep them out.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng::ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyOn() const {
    return FirstOn() != nullptr;
}

Toggle* ToggleGroup::FirstOn() const {
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsOn()) return t;
    return nullptr;
}

bool ToggleGroup::AnyOtherOn(const Toggle* t) const {
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* o = r.Get(); o && o != t && o->IsOn()) return true;
    return false;
}

void ToggleGroup::ClearAll(bool notify) {
    bool allow = allowNone;
    // With allowNone false, Set would refuse to turn off the last one on.
    allowNone = true;
    // Walks a copy, since listeners run inside Set.
    for (Toggle* t : Toggles())
        t->Set(false, notify);
    allowNone = allow;
}

void ToggleGroup::Add(Toggle* t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    toggles_.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* keep, bool notify) {
    // Switching off is allowed for the others: this one is on.
    bool allow = allowNone;
    allowNone = true;
    for (Toggle* t : Toggles())
        if (t != keep) t->Set(false, notify);
    allowNone = allow;
}

}  // namespace eng::ui
