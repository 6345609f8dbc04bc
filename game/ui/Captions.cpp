// Captions for the sound cues, shown while their channels play.

#include "game/ui/Captions.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "game/audio/AudioManager.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/shell/BannerSafeArea.h"

namespace {

// By cue value, in AudioList order.
constexpr LocalizationKeyTable<9> kCaptionKeys = {
    "[grinder starts]",          // GRINDINGSTART
    "[grinder whines]",          // GRINDINGLOOP
    "[grinder winds down]",      // GRINDINGEND
    "[click]",                   // BUTTONCLICK
    "[disc bursts]",             // ACCIDENT
    "[success chime]",           // SUCCESS
    "[whoosh]",                  // CAMERAMOVEMENT
    "[item clicks into place]",  // ITEMSELECTED
    "[carousel ticks]",          // CAROUSELSPIN
};

// The look: light text on a near-black panel (far past 4.5:1 over anything behind it).
constexpr eng::Rgba kBacking{0.04f, 0.04f, 0.04f, 0.88f};
constexpr eng::Rgba kCaptionText{1, 1, 1, 1};
constexpr float kCaptionSize = 34;
constexpr float kLineHeight = 1.3f;  // line advance over the font size
constexpr float kPadding = 14;
constexpr float kWidth = 1100;

}  // namespace

// By accident kind, in AccidentType order (NONE: the disc's, the cue's own).
constexpr LocalizationKeyTable<6> kAccidentCaptionKeys = {
    "[disc bursts]",                 // NONE
    "[disc bursts]",                 // DISCBREAK
    "[disc catches the hand]",       // HANDBREAK
    "[debris strikes the face]",     // FACEBREAK
    "[sparks set clothing alight]",  // BODYBREAK
    "[grinder kicks back]",          // GRIPBREAK
};

const char* Captions::CaptionKey(AudioList cue, AccidentType accident) {
    const auto kind = static_cast<size_t>(static_cast<int32_t>(accident));
    if (cue == AudioList::ACCIDENT && kind < kAccidentCaptionKeys.size())
        return kAccidentCaptionKeys[kind];
    const auto i = static_cast<size_t>(static_cast<int32_t>(cue));
    return i < kCaptionKeys.size() ? kCaptionKeys[i] : nullptr;
}

Captions* Captions::Build(const eng::Parent& parent) {
    namespace make = eng::ui::make;
    // The area keeps clear of the banner strip; the panel sits at its bottom.
    eng::ui::Element area = make::Panel(parent, "Captions").Add<BannerSafeArea>();
    eng::ui::Element panel = make::Panel(area, "CaptionPanel", kBacking)
                                 .Anchor(eng::ui::anchor::Bottom)
                                 .Pos({0, 240})  // over the screens' own bottom lines
                                 .Size({kWidth, kCaptionSize * kLineHeight + 2 * kPadding})
                                 .CatchPointer(false)
                                 .Hidden();
    eng::ui::Element text = make::Label(panel, "CaptionLabel", "", kCaptionSize)
                                .Stretch({kPadding, kPadding}, {-kPadding, -kPadding})
                                .Color(kCaptionText);
    Captions* captions = nullptr;
    area.Add<Captions>([&](Captions& c) {
        c.panel = panel.object();
        c.label = text.Get<eng::ui::Text>();
        captions = &c;
    });
    return captions;
}

void Captions::OnCreated() {
    Listen();
    // A change of the setting shows or hides the captions in the same frame.
    eng::Ref<Captions> self(this);
    AccessibilitySettings::Current().OnChanged().Add(
        [self] {
            if (Captions* c = self.Get()) c->Refresh();
        },
        this);
    Localization::SubscribeLanguageChanged(
        [self] {
            if (Captions* c = self.Get()) c->Write();
        },
        this);
}

void Captions::OnDestroyed() {
    if (eng::Engine::CurrentOrNull())
        AccessibilitySettings::Current().OnChanged().RemoveOwner(this);
    Localization::UnsubscribeLanguageChanged(this);
    if (AudioManager* audio = listened.Get()) {
        audio->OnCueStarted.RemoveOwner(this);
        audio->OnCueStopped.RemoveOwner(this);
    }
}

void Captions::Listen() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio || audio == listened.Get()) return;
    if (AudioManager* old = listened.Get()) {
        old->OnCueStarted.RemoveOwner(this);
        old->OnCueStopped.RemoveOwner(this);
    }
    listened = audio;
    eng::Ref<Captions> self(this);
    audio->OnCueStarted.Add(
        [self](AudioList cue) {
            if (Captions* c = self.Get()) c->CueStarted(cue);
        },
        this);
    // A stopped sound's line goes in the same frame (when its minimum is over).
    audio->OnCueStopped.Add(
        [self](AudioList) {
            if (Captions* c = self.Get()) c->Refresh();
        },
        this);
}

void Captions::CueStarted(AudioList cue) {
    if (!CaptionKey(cue) || !AccessibilitySettings::Current().Captions()) return;
    const float until = eng::Time::time() + minimumSeconds;
    auto line =
        std::find_if(lines.begin(), lines.end(), [cue](const Line& l) { return l.cue == cue; });
    if (line == lines.end())
        lines.push_back({cue, until});
    else
        line->until = std::max(line->until, until);
    Refresh();
}

void Captions::Step() {
    Refresh();
}

void Captions::Refresh() {
    Listen();
    const float now = eng::Time::time();
    AudioManager* audio = listened.Get();
    const bool on = AccessibilitySettings::Current().Captions();
    if (!on || !audio) lines.clear();
    // Sounds already playing when captions were turned on (or the manager came) join too.
    for (size_t i = 0; on && audio && i < kCaptionKeys.size(); ++i) {
        const auto cue = static_cast<AudioList>(i);
        eng::AudioSource* source = audio->Sources(cue);
        if (!source || !source->IsPlaying()) continue;
        if (std::none_of(lines.begin(), lines.end(), [cue](const Line& l) { return l.cue == cue; }))
            lines.push_back({cue, now + minimumSeconds});
    }
    // A line goes once its sound has ended and its minimum is over.
    std::erase_if(lines, [&](const Line& l) {
        eng::AudioSource* source = audio ? audio->Sources(l.cue) : nullptr;
        return !(source && source->IsPlaying()) && now >= l.until;
    });
    // Written again only on a change (no work on a steady frame).
    const float scale = eng::ui::TextScale();
    const bool same = lines.size() == shown.size() &&
                      std::equal(lines.begin(), lines.end(), shown.begin(),
                                 [](const Line& l, AudioList cue) { return l.cue == cue; });
    const AccidentType accident = accidentOnScreen ? accidentOnScreen() : AccidentType::NONE;
    if (same && scale == textScale && accident == accidentWritten) return;
    accidentWritten = accident;
    shown.clear();
    for (const Line& l : lines)
        shown.push_back(l.cue);
    textScale = scale;
    Write();
}

void Captions::Write() {
    eng::SceneObject* box = panel.Get();
    eng::ui::Text* t = label.Get();
    // The panel grows upwards with its lines and the text size (sized for one line while
    // hidden, so it is ready at any text size).
    if (box && t) {
        const float lineHeight = eng::ui::ScaledFontSize(t->fontSize, t->Scale()) * kLineHeight;
        const size_t lines = std::max<size_t>(shown.size(), 1);
        eng::ui::RectLayout::Of(*box).sizeOffset.y =
            lineHeight * static_cast<float>(lines) + 2 * kPadding;
    }
    if (shown.empty()) {
        if (box) box->SetShown(false);
        return;
    }
    std::string text;
    for (AudioList cue : shown) {
        if (!text.empty()) text += '\n';
        const std::string key = CaptionKey(cue, accidentWritten);
        text += Localization::LocalizedString(key).value_or(key);
    }
    if (t) t->text = text;
    if (box) box->SetShown(true);
}
