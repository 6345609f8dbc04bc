/*
 * Shows one fact a day and keeps the place in the shuffled order across runs through two settings.
 * OnStarted runs dayCheck, which opens a cycle when no date is stored or the old cycle has run
 * out, then turns the whole days since its start into an entry of the order and that entry into a
 * text key. SuffleArray leaves a new order in `store`, `list` and the settings; dayCheck reads the
 * saved order only when it has not just drawn one.
 */
#include "game/ui/RizurIvovideTip.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/SettingsStore.h"
#include "game/localization/Localization.h"

namespace {

// Typographic quotes and apostrophes as they stand: the texts are the resource's keys.
constexpr LocalizationKeyTable<RizurIvovideTip::kFactCount> kFacts = {
    "More than 10 European countries refer to the Angle Grinder simple as ‘Flex’.",
    "Cut off discs for Angle Grinders are made with Diamond blades.",
    "Angle grinders can be used to cut, grind, sand or even polish materials.",
    "Angle Grinder was invented by German company Ackermann + Schmitt.",
    "Angle Grinders are a very recent tool, having been invented in 1954.",
    "The first Angle Grinder was made in Steinheim an der Murr, a small German town.",
    "Angle Grinders are often considered to be the most dangerous power tool to operate and thus, "
    "training is important.",
    "Angle Grinders replaced a lot of tools due to their versatility across many tasks.",
    "The design of the angle grinder is done so as to provide full control of the device while "
    "maintaining visual its work.",
    "Angle Grinders have been powered using electricity, petrol and even compressed air.",
    "Specialized Cutting Disks within the grinder can be swapped to perform specific results.",
    "Portable Angle Grinders are an essential tool to mobile metal working tasks.",
    "The original Angle Grinder had only one, irreplaceable abrasive disk.",
    "Eye protection is mandatory for handling the Angle Grinder in several nations.",
    "Despite being used on high speeds against hard materials, the disks of Angle Grinders are "
    "very fragile and can be broken by hand when not in use.",
    "The blades of a Grinder can break during operation and as such it has to be handles very "
    "carefully.",
    "Angle Grinders can be used on both Stone and Metal, among other things.",
    "Select Angle Grinders can reach speeds higher than 7000 RPM.",
    "Steinheim an der Murr, the town the Angle Grinder was invented in is also famous for the "
    "discovery of a early human skull.",
    "The origin of the Angle Grinder is conflicting, thus we don’t know who originally invented "
    "the device.",
    "Angle Grinder belongs to the family of ‘grinding machine’ the same family that includes the "
    "belt grinder and jig grinder among others.",
    "Angle Grinders must be used away from flammable material due to the amount of sparks it "
    "produces.",
    "The sound of the Angle Grinder and its various disks are used for creating many sound effects "
    "used in film and cinema.",
    "Angle Grinders are used to cut off rusted bolts that can’t be undone.",
    "Angle Grinders are used to clean weld marks on metal.",
    "An Angle Grinder can be used to remove paint using low RPM.",
    "Proper ventilation is a must when using an Angle Grinder due to the grinding fumes that are "
    "produced.",
    "The grinding area must be properly lit for easy viewing of the grinding process.",
    "The company that made the original Angle Grinder still exists and continues to make high end "
    "electronic tools.",
    "Angle Grinders can also be used for small drilling operations.",
    "Angle Grinders range in price and are used by everyone from hobbyists to professionals.",
    "Petrol powered Angle Grinders were used extensively by field engineers in World War 2.",
    "The handle at the front of a grinder is to give an additional level of control to the "
    "operator.",
};

// Saved progress hangs on both names. Under another date key dayCheck would find no date and start
// a new cycle; under another list key a running cycle would read an empty order and show fact 0
// until it ended.
constexpr const char* kPlayDateKey = "PlayDate";
constexpr const char* kListKey = "list";

}  // namespace

const LocalizationKeyTable<RizurIvovideTip::kFactCount>& RizurIvovideTip::FactTable() {
    return kFacts;
}

RizurIvovideTip::RizurIvovideTip() {
    // Indexes match the table's, and saved orders hold these indexes: moving a text in the table
    // changes which fact a running cycle shows.
    for (int32_t i = 0; i < kFactCount; ++i)
        facts[static_cast<size_t>(i)] = kFacts[static_cast<size_t>(i)];
}

void RizurIvovideTip::OnStarted() {
    presentDay = eng::DeviceFacts::Current().Now().DateText();
    dayCheck();
}

void RizurIvovideTip::dayCheck() {
    eng::SettingsStore& settings = eng::SettingsStore::Current();
    // Empty from here on means that no order was drawn in this call; SuffleArray fills it, and the
    // choice between `store` and the saved text below depends on that.
    list.clear();
    // One reading serves the whole check, so the moment stored and the moment compared with it
    // cannot fall on different sides of a day's end.
    const eng::LocalDateTime now = eng::DeviceFacts::Current().Now();

    if (!settings.Has(kPlayDateKey)) {
        SuffleArray();
        settings.Set(kPlayDateKey, now.ToText());
    }

    const std::string stored = settings.GetOr(kPlayDateKey, "");
    std::string why;
    std::optional<eng::LocalDateTime> parsed = eng::LocalDateTime::Parse(stored, &why);
    if (!parsed) {
        // Left as it is: the label keeps the scene's text and nothing is stored.
        GS_LOG_HERE("stored \"PlayDate\" '" + eng::LogValue(stored) + "' is not a date and time (" +
                    why + "); no fact shown");
        return;
    }
    oldDate = *parsed;

    // Real elapsed time, so a daylight-saving change in between neither adds nor loses an hour.
    const int64_t days = eng::WholeDaysBetween(oldDate, now);
    // Past the cycle's last day (32): a new cycle starts now.
    if (days > kFactCount - 1) {
        // Day 32 still shows the order's last entry; day 33 or day 100 begins again from today.
        // `days` keeps its old count, which is not used again because the new order fills `list`.
        settings.Set(kPlayDateKey, now.ToText());
        SuffleArray();
    }

    if (!list.empty()) {
        // A cycle that begins now is on day 0, so its first entry is taken straight from memory.
        number = store[0];
    } else {
        // Entry `days` of the stored order. A negative day count, or a list too short, runs
        // past the last "," and leaves 0.
        list = settings.GetOr(kListKey, "");
        // `store` holds no order in a run that drew none, so the text is parsed. With "5,12,0,"
        // and day 1, the first comma drops the 5 and counts one, the digits build 12, and the
        // second comma ends the search with 12.
        number = 0;
        int64_t commas = 0;
        for (char c : list) {
            if (c == ',') {
                if (commas == days) break;
                number = 0;
                ++commas;
            } else if (c >= '0' && c <= '9') {
                // A list edited outside the game may hold any digits; saturate instead of
                // overflowing, the index is refused below anyway.
                if (number <= kFactCount) number = number * 10 + (c - '0');
            }
        }
    }
    // An entry too large for the table ends up here, since digits stop being added once the number
    // is above 33. Fact 0 is shown then, and the saved list is left unchanged.
    if (number < 0 || number >= kFactCount) {
        GS_LOG_HERE("stored \"list\" gives fact " + std::to_string(number) +
                    ", outside 0 to 32; showing fact 0");
        number = 0;
    }

    // A missing label skips only the text; the date and the order are already saved. A key without
    // a translation contributes an empty text.
    if (eng::ui::Text* label = tipText.Get()) {
        label->text =
            Localization::LocalizedString("Fact").value_or("") + FactSeparator() +
            Localization::LocalizedString(facts[static_cast<size_t>(number)]).value_or("");
    }
}

// French sets a space before its colon; the other languages do not.
const char* RizurIvovideTip::FactSeparator() {
    return Localization::currentLanguage() == "French" ? "\u00a0: " : ": ";
}

void RizurIvovideTip::SuffleArray() {
    list.clear();
    // Starting from 0 to 32 and only swapping keeps every fact in the order exactly once.
    for (int32_t i = 0; i < kFactCount; ++i)
        store[static_cast<size_t>(i)] = i;
    eng::DeviceFacts& device = eng::DeviceFacts::Current();
    for (int32_t i = 0; i < kFactCount; ++i) {
        // Places before i are settled. The draw includes i itself, so an entry may stay where it
        // is; in the last round, with i at 32, nothing else is left to draw.
        int32_t j = device.RandomRange(i, kFactCount);
        if (j < i || j >= kFactCount) j = i;  // a faulty generator must not reach past the order
        std::swap(store[static_cast<size_t>(i)], store[static_cast<size_t>(j)]);
    }
    // Each entry is closed by a comma, the last one too, because dayCheck recognises the end of
    // the wanted entry by its comma. An order of 7, 0, 21 would be written as "7,0,21,".
    for (int32_t entry : store)
        list += std::to_string(entry) + ",";
    eng::SettingsStore::Current().Set(kListKey, list);
}
