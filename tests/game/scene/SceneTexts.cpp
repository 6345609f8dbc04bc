// The texts the game writes into the scene's labels, gathered from the catalogue, the fact
// table, the captions and the keys the screen controllers use.

#include "SceneTexts.h"

#include <algorithm>

#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/platform/FolderResources.h"
#include "engine/platform/Services.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/ui/TextMeasurer.h"
#include "game/core/StaticData.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "game/localization/LanguageNames.h"
#include "game/localization/LocalNumbers.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationController.h"
#include "game/scene/LoadoutSummary.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/ui/Captions.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/GrindHint.h"
#include "game/ui/RizurIvovideTip.h"
#include "game/ui/UIManager.h"

namespace scenetest {

// A key the catalogue does not have gives an empty text, not a failure, so a mistyped key here
// goes unnoticed by the caller.
std::string Text(const std::string& key) {
    return Localization::LocalizedString(key).value_or("");
}

// The texts the game writes into a label, in the current language.
using Candidates = std::map<eng::ui::Text*, std::vector<std::string>>;

// Collects by label, so a label written from several places ends up with all its texts in one
// list. The texts are in the language current at the call, so the caller must ask again after a
// change of language. The scene must be fully built, as most of its references are used without a
// null test. The catalogue's selections are changed on the way and put back before the return.
Candidates Written(scene::GameScene& s) {
    Candidates c;
    StaticData& d = *s.catalogue.Get();
    // Looks the keys up and adds them to what the label already has; nothing is replaced, so the
    // order of the blocks below does not matter.
    auto keys = [&](eng::ui::Text* label, std::initializer_list<const char*> ks) {
        for (const char* k : ks)
            c[label].push_back(Text(k));
    };
    keys(s.ui->loadoutHeader.Get(),
         {"Please select an apron", "Please select protection for your hands",
          "Please select protection for your face", "Please select a disc to grind with",
          "Please select the object to grind", "loadoutHeader",
          "Please select how you want to hold the grinder."});
    // Number 5, the grinder, is left out: its entries are speed steps, which are written into
    // other labels and handled from grinderInfos below.
    for (int t : {0, 1, 2, 3, 4, 6})
        for (const LoadoutItemInfo& item : d.ListOf(static_cast<LoadoutObjectType>(t))) {
            c[s.ui->itemNameDisplay.Get()].push_back(Text(item.name));
            c[s.ui->itemDescriptionDisplay.Get()].push_back(Text(item.description));
            c[s.ui->selectedItemAnimation->itemName.Get()].push_back(Text(item.selectedItemInfo));
        }
    // Put together with its size and colour tags, so that the text measured has the same make-up
    // as the one shown, with one candidate for each speed step.
    for (const LoadoutItemInfo& step : d.grinderInfos)
        c[s.ui->GrindingSpeedText.Get()].push_back(
            Text("Try to ensure that the RPM setting on the grinder is less than the RPM "
                 "tolerance of the disc.\nGrinding Speed") +
            "\n<size=72><color=teal>" + LocalNumber(step.rpm) + "</color></size><color=teal> " +
            Text("RPM") + "</color>");
    // The grinding hint, for each way of grinding.
    if (eng::Transform* hint = s.ui->simulationHUD->transform().Find("HintPanel/Hint"))
        if (auto* label = hint->sceneObject().Get<eng::ui::Text>())
            for (GrindHint::Way way :
                 {GrindHint::Way::Mouse, GrindHint::Way::Finger, GrindHint::Way::Keyboard})
                c[label].push_back(Text(GrindHint::KeyFor(way)));
    // The confirmed speed in its slot of the bar.
    for (const LoadoutItemInfo& step : d.grinderInfos)
        c[s.ui->speedSlotLabel.Get()].push_back(UIManager::SpeedSlotText(Text(step.name)));
    // The outcome's titles and its descriptions go to separate labels, so each gets its own list
    // and the tallest of each is found by itself.
    keys(s.ui->accidentNameDisplay.Get(), {"Good Job!", "Oops! The disc broke!", "Oops!"});
    keys(s.ui->accidentDescriptionDisplay.Get(),
         {"You have learned to use the Angle Grinder safely!\nWell Done!",
          "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
          "grinder, causing it to break off. Please try again.",
          "Don't forget wear gloves to protect your hands while grinding!",
          "You weren't wearing sufficient face protection. Don't forget to protect your face "
          "while grinding. Please try again.",
          "You weren't wearing a protective apron. Don't forget to protect your body while "
          "grinding.",
          "You were gripping the grinder incorrectly. Ensure that your hands are placed on the "
          "handles and away from the disc.",
          "Tap an item in the bar above to change it, or press Done to grind with this gear."});

    // A success's pages: the praise, hearing protection, and the note on a disc rated
    // below the top speed (its numbers the longest the catalogue gives). Accidents' lessons
    // are a page each, as above. The pager's numbers are short.
    {
        c[s.ui->accidentDescriptionDisplay.Get()].push_back(
            Text("On a real job, also wear hearing protection, and a dust mask where grinding "
                 "raises dust."));
        std::string note = Text(
            "Safe this time, but this disc must not go on this grinder: it is rated for "
            "{disc} RPM and the grinder can run at {top} RPM. Always fit a disc rated at "
            "least the top speed marked on the grinder.");
        // The inner call fills {disc} and the outer one {top}, after translation, so a language
        // may put the two numbers in any order. LocalNumber writes them in the current language's
        // way.
        note = FillIn(FillIn(note, "disc", LocalNumber(7600)), "top", LocalNumber(11500));
        c[s.ui->accidentDescriptionDisplay.Get()].push_back(note);
        // Digits only, so it is added as it stands without a lookup.
        c[s.ui->outcomePageNumber.Get()].push_back("5 / 5");
    }
    keys(s.ui->introPopup->title.Get(), {"CAUTION"});
    // The caution with its line on hearing protection.
    c[s.ui->introPopup->message.Get()].push_back(
        Text("Wait a moment!\nBefore you start grinding, you should gear up with all the "
             "equipment you need.") +
        "\n" +
        Text("Wear hearing protection too: an angle grinder is loud enough to damage hearing."));
    keys(s.ui->warningPopup->title.Get(), {"Warning!"});
    // The longest warning names all five problems, each followed by two line breaks.
    std::string all;
    // Each problem is a key of its own, looked up alone and then joined. The joined text is not a
    // key, so it cannot go through the helper above.
    for (const char* k :
         {"Your disk might break!\nWould you like to substitute a disc with higher rpm tolerance?",
          "Your face is not properly protected!\nWould you like to put on stronger head gear?",
          "Your hand is unprotected!\nWould you like to put on better gloves?",
          "You are gripping the grinder dangerously!\nWould you like to change your grip?",
          "You are not wearing an apron suitable for grinding!\nWould like to wear a better "
          "apron?"})
        all += Text(k) + "\n\n";
    c[s.ui->warningPopup->message.Get()].push_back(all);
    keys(s.quitPrompt->message.Get(), {"Are you sure you want to quit?"});
    // The heading and the separator are put before each fact, since they take up room in the same
    // label.
    for (const char* fact : RizurIvovideTip::FactTable())
        c[s.factOfTheDay->tipText.Get()].push_back(Text("Fact") + RizurIvovideTip::FactSeparator() +
                                                   Text(fact));
    // The loadout in words: every item in some summary, and the longest of each category
    // together.
    {
        // LoadoutSummary::Text takes no arguments and follows the catalogue's selection, so the
        // selection itself has to be changed to get other summaries. The seven current choices are
        // kept here to be restored afterwards.
        ItemRef keep[7];
        for (int t = 0; t < 7; ++t)
            keep[t] = d.SelectedCategoryWithType(static_cast<LoadoutObjectType>(t));
        // Selects item i of category t, or the last item when the list is shorter: with three
        // items, i = 4 picks index 2. The list must not be empty, because size() - 1 would then
        // wrap round to a huge number.
        auto choose = [&](int t, size_t i) {
            auto& list = d.ListOf(static_cast<LoadoutObjectType>(t));
            // Points at the item in the catalogue's own list, not at a copy.
            ItemRef pick = &list[std::min(i, list.size() - 1)];
            switch (static_cast<LoadoutObjectType>(t)) {
                case LoadoutObjectType::EyeGear:
                    d.selectedEyeWear = pick;
                    break;
                case LoadoutObjectType::HandGear:
                    d.selectedHandGear = pick;
                    break;
                case LoadoutObjectType::HeadGear:
                    d.selectedHeadGear = pick;
                    break;
                case LoadoutObjectType::GrinderDisc:
                    d.selectedGrinderDisc = pick;
                    break;
                case LoadoutObjectType::GrindingObject:
                    d.selectedGrindingObject = pick;
                    break;
                case LoadoutObjectType::Grinder:
                    d.selectedGrinder = pick;
                    break;
                case LoadoutObjectType::Pose:
                    d.selectedGrip = pick;
                    break;
            }
        };
        // Round i selects item i in all seven categories at once, so five rounds cover lists of up
        // to five items. A longer list would need more rounds for its last items to appear.
        for (size_t i = 0; i < 5; ++i) {
            for (int t = 0; t < 7; ++t)
                choose(t, i);
            c[s.loadoutSummary.Get()].push_back(scene::LoadoutSummary::Text());
        }
        // The five rounds need not bring the longest names together, so this puts the longest of
        // each category into one summary. Length is counted in bytes of the translated name, not
        // in pixels, and the first of equal names is kept.
        for (int t = 0; t < 7; ++t) {
            auto& list = d.ListOf(static_cast<LoadoutObjectType>(t));
            size_t longest = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (Text(list[i].name).size() > Text(list[longest].name).size()) longest = i;
            choose(t, longest);
        }
        c[s.loadoutSummary.Get()].push_back(scene::LoadoutSummary::Text());
        // The indexes follow the numbers of LoadoutObjectType, as in the loop that filled keep.
        // Without this the scene would go on with the longest items selected, and the next call
        // would take those for the player's choice.
        d.selectedEyeWear = keep[0];
        d.selectedHandGear = keep[1];
        d.selectedHeadGear = keep[2];
        d.selectedGrinderDisc = keep[3];
        d.selectedGrindingObject = keep[4];
        d.selectedGrinder = keep[5];
        d.selectedGrip = keep[6];
    }
    // One caption at a time is the widest the strip shows.
    for (int cue = 0; cue < static_cast<int>(AudioList::NONE); ++cue)
        c[s.captions->label.Get()].push_back(
            Text(Captions::CaptionKey(static_cast<AudioList>(cue))));
    // The button shows a language by its English name, so these candidates are the same whichever
    // language is current.
    auto* languageLabel = s.ui->localizationController->languageButtonText->Get<eng::ui::Text>();
    for (const auto& l : kOfferedLanguages)
        c[languageLabel].push_back(l.english);
    return c;
}

// Screen size, services and text size are all set before the scene is built, so that it is laid
// out with them from the start. The objects in the returned scene live in the caller's world,
// which must outlast it.
scene::GameScene BuildMeasuredScene(test::TestWorld& world, int width, int height,
                                    int32_t textSize) {
    world.SetScreen(width, height);
    eng::ProvideService<eng::Resources>(world.engine(),
                                        std::make_shared<eng::FolderResources>(kAssets));
    // Measures with the real font, so that boxes grow by the widths and heights the letters really
    // have.
    eng::ProvideService<eng::ui::TextMeasurer>(
        world.engine(),
        std::make_shared<eng::FontTextMeasurer>(std::make_shared<eng::SdlTtfFont>("")));
    // The setting is shared, not part of the world, and stays after the call. A caller that builds
    // several scenes gets the right size because it is set anew each time.
    AccessibilitySettings::Current().SetTextSizePercent(textSize);
    scene::GameScene s = scene::BuildGameScene(world.engine());
    // The scene is run for two steps before it is handed over, so callers see it after its first
    // updates and not as it was just put together.
    world.Step(2);
    return s;
}

}  // namespace scenetest
