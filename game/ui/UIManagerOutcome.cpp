// The screen controller's warning dialog and outcome screen. A warning lights the category
// overlays of every unsafe choice, clears their viewed flags so the loadout must be confirmed
// again, and lets the player carry on or go back to change the gear; an outcome fills the
// outcome screen with its title, text and picture. The accidents of one attempt come one
// after another: the title and picture are the last one's, the text keeps every lesson so far.

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceFacts.h"
#include "game/core/StaticData.h"
#include "game/effects/FadeinFadeOut.h"
#include "game/localization/LocalNumbers.h"
#include "game/localization/LocalizationKey.h"
#include "game/model/AccidentRules.h"
#include "game/ui/UIManager.h"

namespace {

// These are positions in overLaySprites. ShowWarning gives each overlay the plain picture first
// and then puts the alert picture on the unsafe ones.
constexpr size_t kAlertSprite = 0;
constexpr size_t kPlainSprite = 1;

// In the order the dialog lists them, whatever the order of the accidents.
struct WarningRow {
    AccidentType accident;
    const char* message;
    // A position in overLay, kept apart from the category because the two need not be equal. It
    // has to agree with HideOverlayOf, or confirming the category would leave this overlay lit.
    size_t overlay;
    LoadoutObjectType category;  // whose viewed flag is cleared
};
// An accident without a row, such as NONE, adds no message and clears no viewed flag.
constexpr WarningRow kWarnings[] = {
    {AccidentType::DISCBREAK,
     LocalizationKey("Your disk might break!\nWould you like to substitute a disc with higher rpm "
                     "tolerance?"),
     3, LoadoutObjectType::GrinderDisc},
    {AccidentType::FACEBREAK,
     LocalizationKey("Your face is not properly protected!\nWould you like to put on stronger "
                     "head gear?"),
     2, LoadoutObjectType::HeadGear},
    {AccidentType::HANDBREAK,
     LocalizationKey("Your hand is unprotected!\nWould you like to put on better gloves?"), 1,
     LoadoutObjectType::HandGear},
    {AccidentType::GRIPBREAK,
     LocalizationKey("You are gripping the grinder dangerously!\nWould you like to change your "
                     "grip?"),
     4, LoadoutObjectType::Pose},
    {AccidentType::BODYBREAK,
     LocalizationKey("You are not wearing an apron suitable for grinding!\nWould like to wear a "
                     "better apron?"),
     0, LoadoutObjectType::EyeGear},
};

// FaceOrHand is settled when the outcome is shown, by a random draw between the face and hand
// pictures.
enum class Picture { Success, Face, Hand, FaceOrHand };

struct OutcomeRow {
    AccidentType option;
    const char* title;
    const char* description;
    Picture picture;
};
constexpr OutcomeRow kOutcomes[] = {
    {AccidentType::NONE, LocalizationKey("Good Job!"),
     LocalizationKey("You have learned to use the Angle Grinder safely!\nWell Done!"),
     Picture::Success},
    {AccidentType::DISCBREAK, LocalizationKey("Oops! The disc broke!"),
     LocalizationKey("The grinding disc You were using had a lower RPM tolerance than the rpm "
                     "rating of the grinder, causing it to break off. Please try again."),
     Picture::FaceOrHand},
    {AccidentType::HANDBREAK, LocalizationKey("Oops!"),
     LocalizationKey("Don't forget wear gloves to protect your hands while grinding!"),
     Picture::Hand},
    {AccidentType::FACEBREAK, LocalizationKey("Oops!"),
     LocalizationKey("You weren't wearing sufficient face protection. Don't forget to protect "
                     "your face while grinding. Please try again."),
     Picture::Face},
    {AccidentType::BODYBREAK, LocalizationKey("Oops!"),
     LocalizationKey("You weren't wearing a protective apron. Don't forget to protect your body "
                     "while grinding."),
     Picture::Hand},
    {AccidentType::GRIPBREAK, LocalizationKey("Oops!"),
     LocalizationKey("You were gripping the grinder incorrectly. Ensure that your hands are "
                     "placed on the handles and away from the disc."),
     Picture::Hand},
};

// Said with every success: what the gear on screen does not cover.
constexpr const char* kHearingNote = LocalizationKey(
    "On a real job, also wear hearing protection, and a dust mask where grinding raises dust.");
// Said with a success on a disc rated below the grinder's top speed: safe only at this setting.
constexpr const char* kLowDiscNote = LocalizationKey(
    "Safe this time, but this disc must not go on this grinder: it is rated for {disc} RPM and "
    "the grinder can run at {top} RPM. Always fit a disc rated at least the top speed marked on "
    "the grinder.");

bool Contains(const std::vector<AccidentType>& list, AccidentType kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

}  // namespace

// ---- Warning ----

void UIManager::ShowOverlay(size_t index, size_t spriteIndex, bool pulse) {
    eng::SceneObject* overlay = index < overLay.size() ? overLay[index].Get() : nullptr;
    GS_GUARD(overlay, "no overlay " + std::to_string(index));
    const eng::Sprite* sprite =
        spriteIndex < overLaySprites.size() ? overLaySprites[spriteIndex].get() : nullptr;
    eng::ui::Image* image = overlay->Get<eng::ui::Image>();
    if (!sprite)
        GS_LOG_HERE("no overlay sprite " + std::to_string(spriteIndex) + "; overlay " +
                    std::to_string(index) + " keeps its picture");
    else if (!image)
        GS_LOG_HERE("overlay " + std::to_string(index) + " has no image");
    else
        image->sprite = overLaySprites[spriteIndex];
    if (pulse) {
        if (auto* fade = overlay->Get<FadeinFadeOut>())
            fade->isAnim = true;
        else
            GS_LOG_HERE("overlay " + std::to_string(index) + " cannot pulse");
    }
    overlay->SetShown(true);
}

void UIManager::ShowWarning(const std::vector<AccidentType>& type) {
    // A warning due after the player left the grinding has nothing to warn about.
    if (!In(ScreenState::Grinding, GS_CALLER)) return;
    title() = LocalizationKey("Warning!");
    std::vector<std::string> messages;
    for (size_t i = 0; i < overLay.size(); ++i)
        ShowOverlay(i, kPlainSprite, false);
    for (const WarningRow& row : kWarnings) {
        if (!Contains(type, row.accident)) continue;
        messages.emplace_back(row.message);
        ShowOverlay(row.overlay, kAlertSprite, true);
        // Not accepted again until this category has been confirmed again.
        allGearViewed[static_cast<size_t>(row.category)] = false;
    }
    if (Contains(type, AccidentType::NONE)) return;

    DialogueBox* dialog = warningPopup.Get();
    if (!dialog) {
        GS_LOG_HERE("no warning dialog; grinding carries on");
        if (SimulationFlow* d = DirectorFor("OnPlayerIgnoredWarning")) d->OnPlayerIgnoredWarning();
        return;
    }
    Enter(ScreenState::Warning);
    eng::Ref<UIManager> self(this);
    // The callback keeps its own copy of the accidents.
    dialog->ShowAllWarning(title(), messages, [self, type](int32_t id) {
        if (UIManager* m = self.Get()) m->OnWarningAnswered(type, id);
    });
}

void UIManager::OnWarningAnswered(const std::vector<AccidentType>& type, int32_t buttonId) {
    if (!In(ScreenState::Warning, GS_CALLER)) return;
    if (buttonId == 1) {
        if (DialogueBox* dialog = warningPopup.Get()) dialog->Hide();
        Enter(ScreenState::Grinding);
        if (SimulationFlow* d = DirectorFor("OnPlayerIgnoredWarning")) d->OnPlayerIgnoredWarning();
    } else if (buttonId == 0) {
        OnBackFromSimulationButtonPressed();
        // Each opens in place of the one before: the last accident's category stays open.
        for (AccidentType accident : type)
            OpenCategory(static_cast<int32_t>(StaticData::GetItemTypeForAccident(accident)));
    }
}

// ---- Outcome ----

void UIManager::OnGameOver(AccidentType option) {
    // Outcomes come one per accident in a row; none counts once the player has left.
    if (state_ != ScreenState::Grinding && state_ != ScreenState::Outcome) {
        GS_LOG_HERE(std::string("ignored on the ") + StateName(state_) + " screen");
        return;
    }
    // The first outcome of an attempt starts its pages afresh.
    if (state_ != ScreenState::Outcome) outcomePages_.clear();
    Enter(ScreenState::Outcome);
    SetShown(accidentScreen, true);
    CalculateTime();
    SetShown(simulationHUD, false);

    const OutcomeRow* row = nullptr;
    for (const OutcomeRow& r : kOutcomes)
        if (r.option == option) row = &r;
    if (!row) {
        GS_LOG_HERE("no outcome " + std::to_string(static_cast<int32_t>(option)) +
                    "; the screen keeps its texts");
        return;
    }

    std::shared_ptr<const eng::Sprite> picture;
    switch (row->picture) {
        case Picture::Success:
            picture = successSprite;
            break;
        case Picture::Face:
            picture = facebreakSprite;
            break;
        case Picture::Hand:
            picture = handbreakSprite;
            break;
        case Picture::FaceOrHand:
            picture = eng::DeviceFacts::Current().RandomRange(0, 2) == 0 ? facebreakSprite
                                                                         : handbreakSprite;
            break;
    }

    if (option == AccidentType::NONE) {
        // A success is one outcome. A disc rated below the grinder's top speed passed only at
        // this setting: that comes first, before the praise.
        outcomePages_.clear();
        const StaticData* d = StaticData::data.Get();
        const model::Loadout loadout = StaticData::CurrentLoadout();
        if (d && model::DiscBelowTopSpeed(loadout, d->TopSpeed()))
            outcomePages_.push_back(
                {option, {kLowDiscNote}, loadout.grinderDisc->rpm, d->TopSpeed(), picture});
        outcomePages_.push_back({option, {row->description}, 0, 0, picture});
        outcomePages_.push_back({option, {kHearingNote}, 0, 0, picture});
        ShowOutcomePage(0);
        return;
    }
    // Each accident adds its lesson; the last one stays on screen, the others a page back.
    auto same = [option](const OutcomePageText& p) { return p.kind == option; };
    const auto at = static_cast<size_t>(
        std::find_if(outcomePages_.begin(), outcomePages_.end(), same) - outcomePages_.begin());
    if (at == outcomePages_.size())
        outcomePages_.push_back({option, {row->description}, 0, 0, picture});
    else
        outcomePages_[at].picture = picture;
    ShowOutcomePage(at);
}

void UIManager::OnOutcomePage(int32_t step) {
    if (!In(ScreenState::Outcome, GS_CALLER)) return;
    const int64_t next = static_cast<int64_t>(outcomePage_) + step;
    if (next < 0 || next >= static_cast<int64_t>(outcomePages_.size())) return;
    ShowOutcomePage(static_cast<size_t>(next));
}

void UIManager::ShowOutcomePage(size_t index) {
    if (index >= outcomePages_.size()) return;
    outcomePage_ = index;
    const OutcomePageText& page = outcomePages_[index];
    for (const OutcomeRow& r : kOutcomes)
        if (r.option == page.kind) SetLabel(accidentNameDisplay, r.title, accidentNameKey_);
    if (eng::ui::Text* label = accidentDescriptionDisplay.Get()) {
        std::string text;
        for (const std::string& key : page.keys) {
            if (!text.empty()) text += "\n\n";
            text += Localized(key);
        }
        if (page.lowDisc > 0) {
            text = FillIn(text, "disc", LocalNumber(page.lowDisc));
            text = FillIn(text, "top", LocalNumber(page.topSpeed));
        }
        label->text = text;
    }
    if (eng::ui::Image* image = accidentImage.Get()) image->sprite = page.picture;

    const bool several = outcomePages_.size() > 1;
    if (eng::ui::Button* b = outcomePreviousPage.Get()) b->sceneObject().SetShown(several);
    if (eng::ui::Button* b = outcomeNextPage.Get()) b->sceneObject().SetShown(several);
    if (eng::ui::Button* b = outcomePreviousPage.Get()) b->interactable = index > 0;
    if (eng::ui::Button* b = outcomeNextPage.Get())
        b->interactable = index + 1 < outcomePages_.size();
    if (eng::ui::Text* number = outcomePageNumber.Get()) {
        number->sceneObject().SetShown(several);
        number->text = std::to_string(index + 1) + " / " + std::to_string(outcomePages_.size());
    }
}
