#pragma once
// Training runs made by hand for the record's readers (the report page, the statements), and a
// world that speaks the game's own localization resource in a chosen language.
//
// The sample: learner "0123…" plays two runs. Run 1 (German): an accident after carrying on
// (face and hands), then a warning for the hands answered by changing the gloves, then a safe
// loadout. Run 2: an attempt left for the menu before its judgement, then an accident with a
// disc rated too low. A second learner, named by the trainer, has one run with one safe attempt.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/localization/Localization.h"
#include "game/localization/LocalizationTestKit.h"
#include "game/training/TrainingRun.h"

namespace trainingtest {

inline eng::LocalDateTime At(const char* text) {
    return *eng::LocalDateTime::Parse(text);
}

inline std::vector<RecordedChoice> Loadout(int apron, int gloves, int face, int disc, int grip) {
    const char* aprons[] = {"Leather apron", "Nylon rain jacket", "Cotton T-shirt"};
    const char* gloveNames[] = {"Leather work gloves", "Rubber gloves", "Bare hands"};
    const char* faces[] = {"Face shield and safety glasses", "Safety glasses only", "Baseball cap"};
    const char* discs[] = {"125 mm high-speed cutting disc, max 15,300 RPM",
                           "125 mm grinding disc, max 9,600 RPM"};
    const char* grips[] = {"Both hands, side handle", "One hand"};
    using T = LoadoutObjectType;
    return {{T::EyeGear, apron, aprons[apron]},       {T::HandGear, gloves, gloveNames[gloves]},
            {T::HeadGear, face, faces[face]},         {T::GrinderDisc, disc, discs[disc]},
            {T::GrindingObject, 0, "Steel pipe"},     {T::Grinder, 4, "Speed 5: 11,500 RPM"},
            {T::Pose, grip == 0 ? 0 : 1, grips[grip]}};
}

inline AttemptRecord Attempt(const char* start, double seconds,
                             std::vector<RecordedChoice> choices) {
    AttemptRecord a;
    a.start = At(start);
    a.end = a.start.PlusSeconds(static_cast<int64_t>(seconds));
    a.seconds = seconds;
    a.choices = std::move(choices);
    return a;
}

inline std::vector<TrainingRun> SampleRuns() {
    using K = AccidentType;
    using T = LoadoutObjectType;
    TrainingRun one;
    one.id = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
    one.learner = "0123456789abcdef0123456789abcdef";
    one.language = "German";
    one.start = At("2024-03-04T09:00:00+01:00");
    one.end = At("2024-03-04T09:03:00+01:00");
    one.playSeconds = 180;
    one.ended = RunEnd::Menu;

    AttemptRecord accident = Attempt("2024-03-04T09:00:20+01:00", 9.5, Loadout(0, 1, 1, 0, 0));
    accident.judgements = {{4.06, {K::FACEBREAK, K::HANDBREAK}},
                           {9.5, {K::FACEBREAK, K::HANDBREAK}}};
    accident.warnings = {{{K::FACEBREAK, K::HANDBREAK}, WarningAnswer::CarryOn}};
    accident.outcome = AttemptOutcome::Accident;

    AttemptRecord warned = Attempt("2024-03-04T09:01:10+01:00", 4.06, Loadout(0, 1, 0, 0, 0));
    warned.judgements = {{4.06, {K::HANDBREAK}}};
    warned.warnings = {{{K::HANDBREAK}, WarningAnswer::ChangeGear}};
    warned.gearChange = GearChange{{T::HandGear}, {T::HandGear}, true};
    warned.left = LeftFor::Loadout;

    AttemptRecord safe = Attempt("2024-03-04T09:02:00+01:00", 4.06, Loadout(0, 0, 0, 0, 0));
    safe.judgements = {{4.06, {}}};
    safe.outcome = AttemptOutcome::Success;
    one.attempts = {accident, warned, safe};

    TrainingRun two;
    two.id = "6fa459ea-ee8a-4ca4-894e-db77e160355e";
    two.learner = one.learner;
    two.start = At("2024-03-05T14:00:00+01:00");
    two.end = At("2024-03-05T14:02:00+01:00");
    two.playSeconds = 75.25;
    two.ended = RunEnd::Quit;
    AttemptRecord left = Attempt("2024-03-05T14:00:30+01:00", 2.5, Loadout(0, 0, 0, 1, 0));
    left.left = LeftFor::Menu;
    AttemptRecord disc = Attempt("2024-03-05T14:01:00+01:00", 65.25, Loadout(0, 0, 0, 1, 1));
    disc.judgements = {{4.06, {K::GRIPBREAK, K::DISCBREAK}}};
    disc.outcome = AttemptOutcome::Accident;
    two.attempts = {left, disc};

    TrainingRun other;
    other.id = "9c5b94b1-35ad-49bb-b118-8e8fc24abf80";
    other.learner = "Apprentice <7>";
    other.learnerNamed = true;
    other.language = "English";
    other.start = At("2024-03-04T10:00:00+01:00");
    other.end = At("2024-03-04T10:01:00+01:00");
    other.playSeconds = 60;
    AttemptRecord first = Attempt("2024-03-04T10:00:10+01:00", 4.06, Loadout(0, 0, 0, 0, 0));
    first.judgements = {{4.06, {}}};
    first.outcome = AttemptOutcome::Success;
    other.attempts = {first};
    // Written in the order they ended.
    return {one, other, two};
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own localization resource, in `language`.
struct GameTexts {
    loctest::LocalizationWorld loc;
    explicit GameTexts(const std::string& language)
        : loc(ReadText(std::filesystem::path(GS_SOURCE_DIR) / "assets" / "AllLanguageText.json"),
              {{"Language", language}}) {
        Localization::currentLanguage() = language;
    }
    static std::string In(const std::string& language, const std::string& key);
};

// A key's text in a language, read straight from the resource file.
inline std::string GameTexts::In(const std::string& language, const std::string& key) {
    const std::string text =
        ReadText(std::filesystem::path(GS_SOURCE_DIR) / "assets" / "AllLanguageText.json");
    const auto json = nlohmann::json::parse(text);
    return json.at(language).at(key).get<std::string>();
}

}  // namespace trainingtest
