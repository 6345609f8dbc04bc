// The loadout in words; see LoadoutSummary.h.

#include "game/scene/LoadoutSummary.h"

#include "game/core/StaticData.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"

namespace scene {

namespace {
// The categories in their order, each with its heading.
constexpr LocalizationKeyTable<7> kHeadings = {
    "Apron", "Gloves", "Face protection", "Disc", "Work piece", "Grinder speed", "Grip"};
constexpr LoadoutObjectType kOrder[7] = {
    LoadoutObjectType::EyeGear,     LoadoutObjectType::HandGear,       LoadoutObjectType::HeadGear,
    LoadoutObjectType::GrinderDisc, LoadoutObjectType::GrindingObject, LoadoutObjectType::Grinder,
    LoadoutObjectType::Pose};

std::string Localized(const std::string& key) {
    return Localization::LocalizedString(key).value_or(key);
}
}  // namespace

std::string LoadoutSummary::Text() {
    StaticData* d = StaticData::data.Get();
    if (!d) return {};
    std::string out;
    for (size_t i = 0; i < 7; ++i) {
        const LoadoutItemInfo* item = d->SelectedCategoryWithType(kOrder[i]);
        if (!out.empty()) out += '\n';
        // Heading and item on one line (wrapping only when the item is long): seven lines that
        // fit the column at every text size and screen shape.
        out +=
            "<b>" + Localized(kHeadings[i]) + "</b> \u2013 " + (item ? Localized(item->name) : "-");
    }
    return out;
}

void LoadoutSummary::OnEnabled() {
    Localization::SubscribeLanguageChanged([this] { Write(); }, this);
    Write();
}

void LoadoutSummary::OnDisabled() {
    Localization::UnsubscribeLanguageChanged(this);
}

void LoadoutSummary::Write() {
    if (eng::ui::Text* t = label.Get()) t->text = Text();
}

}  // namespace scene
