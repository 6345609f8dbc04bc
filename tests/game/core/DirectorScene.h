#pragma once
// A stepped scene for the director's tests: the camera and its three view markers, the 3D
// loadout button, the grinder, the hurt-screen overlay with its label, the nine sound channels,
// a catalogue with one item per list (a grip model with its animator, sparks and controller,
// an object to grind), a recording screen controller and a stand-in ad manager, in a test
// world with its scene and UI systems. Frames of
// 1/16 s, which sum exactly: durations of whole frames end on known frames.
//
// Everything the director makes happen goes into one journal, each entry with its frame: calls
// on the stand-ins and sound starts and stops as they happen, then changes of what is shown,
// read at the end of each frame.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/AdService.h"
#include "game/core/Director.h"
#include "game/core/GripController.h"
#include "game/core/ScreenFlow.h"
#include "game/core/StaticData.h"
#include "game/input/Button3D.h"
#include "game/tween/TweenUtility.h"

namespace directortest {

struct Entry {
    int64_t frame;
    std::string what;
    bool operator==(const Entry&) const = default;
};
[[maybe_unused]] inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.frame << ", " << e.what << "}";
}
using Journal = std::vector<Entry>;

// The screen controller's side of the calls, written down.
class RecordingScreenFlow : public ScreenFlow {
  public:
    std::function<void(std::string)> record;
    void DisplayIntro1() override { record("DisplayIntro1"); }
    void ShowWarning(const std::vector<AccidentType>& type) override {
        record("ShowWarning " + AccidentListText(type));
    }
    void OnGameOver(AccidentType option) override {
        record("OnGameOver " + std::string(AccidentTypeName(option)));
    }
};

// The ad manager's side: requests written down, the last callback kept for the test to call.
class StandInAds : public AdService {
  public:
    std::function<void(std::string)> record;
    eng::Ref<eng::SceneObject> preloader;
    InterstitialCallback callback;
    void RequestInterstitial() override { record("RequestInterstitial"); }
    void ShowInterstitial(InterstitialCallback OnComplete) override {
        record("ShowInterstitial");
        callback = std::move(OnComplete);
    }
    eng::SceneObject* Preloader() override { return preloader.Get(); }
};

// One item per catalogue list, so that creation chooses it. Safe as it stands.
struct Loadout {
    int face = 0, gloves = 0, apron = 0, grip = 0;
    int discRpm = 12000, grinderRpm = 11000;
};

// Scene values a test may change before anything is created.
struct Options {
    Loadout loadout;
    int32_t maxWarningCount = 1;
    float timeToAccident = 4.0f;
    float accidentLength = 1.25f;  // 20 frames
    bool overlayLabel = true;
    bool overlayChild = true;
    bool gripController = true;
    bool secondGrip = false;    // a second grip item, "Grip2", with its own model
    bool secondObject = false;  // a second object to grind, "Workpiece2"
};

inline const char* kCueNames[] = {"GRINDINGSTART",  "GRINDINGLOOP", "GRINDINGEND",
                                  "BUTTONCLICK",    "ACCIDENT",     "SUCCESS",
                                  "CAMERAMOVEMENT", "ITEMSELECTED", "CAROUSELSPIN"};

struct DirectorScene {
    static constexpr float kDt = 1.0f / 16.0f;

    Journal journal;
    StandInAds ads;
    test::TestWorld world{{}, kDt};

    Director* director = nullptr;
    StaticData* data = nullptr;
    RecordingScreenFlow* screens = nullptr;
    AudioManager* audio = nullptr;
    eng::Camera* camera = nullptr;
    eng::Transform* marker[4] = {};  // 1 start, 2 loadout, 3 grinding
    eng::SceneObject* button = nullptr;
    eng::SceneObject* grinder = nullptr;
    eng::ui::Image* overlay = nullptr;
    eng::ui::Text* overlayText = nullptr;
    eng::SceneObject* gripModel = nullptr;
    eng::Animator* animator = nullptr;
    eng::SceneObject* sparks = nullptr;
    eng::SceneObject* objectModel = nullptr;
    eng::SceneObject* preloader = nullptr;
    eng::Animator* secondAnimator = nullptr;

    explicit DirectorScene(const Options& o = {}) {
        eng::Trace::Open([this](std::string_view line) { RecordAudio(line); });
        ads.record = screensRecord();
        {
            eng::BuildScope scope(world.scene());
            Build(o);
        }
        Watch("grinding", [this] { return director && director->isGrinding; });
        Watch("object", [this] { return objectModel->IsShownInTree(); });
        Watch("grip", [this] { return gripModel->IsShownInTree(); });
        Watch("sparks", [this] { return sparks->IsShownInTree(); });
        Watch("overlay", [this] { return overlay->sceneObject().IsShownInTree(); });
        Watch("overlay text", [this] {
            return overlay->transform().ChildCount() > 0 &&
                   overlay->transform().Child(0)->sceneObject().IsShownInTree();
        });
        Watch("button", [this] { return button->IsShownInTree(); });
        Watch("grinder", [this] { return grinder->IsShownInTree(); });
        Watch("preloader", [this] { return preloader->IsShownInTree(); });
        world.engine().AddHook(eng::FramePhase::EndFrame, [this] { ReadWatches(); });
    }
    ~DirectorScene() { eng::Trace::Close(); }
    DirectorScene(const DirectorScene&) = delete;
    DirectorScene& operator=(const DirectorScene&) = delete;

    int64_t Frame() { return world.engine().time().frameCount; }
    void Record(std::string what) { journal.push_back({Frame(), std::move(what)}); }
    std::function<void(std::string)> screensRecord() {
        return [this](std::string what) { Record(std::move(what)); };
    }

    // Entries that mention any of `words`, from frame `from` on, with frames counted from it.
    Journal Since(int64_t from, std::initializer_list<std::string_view> words) const {
        Journal out;
        for (const Entry& e : journal) {
            if (e.frame < from) continue;
            for (std::string_view w : words)
                if (e.what.find(w) != std::string::npos) {
                    out.push_back({e.frame - from, e.what});
                    break;
                }
        }
        return out;
    }
    Journal Since(int64_t from) const {
        Journal out;
        for (const Entry& e : journal)
            if (e.frame >= from) out.push_back({e.frame - from, e.what});
        return out;
    }
    size_t Count(std::string_view what) const {
        size_t n = 0;
        for (const Entry& e : journal)
            n += e.what == what ? 1 : 0;
        return n;
    }

    void Step(int frames = 1) { world.Step(frames); }
    // Steps until `done` holds (at most `limit` frames); returns the frame it held on.
    int64_t StepUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i)
            world.Step();
        EXPECT_TRUE(done()) << "not reached within " << limit << " frames";
        return Frame();
    }
    // Steps until the journal has an entry `what`; returns its frame.
    int64_t StepUntilEntry(std::string_view what, int limit = 2000) {
        auto has = [&] {
            for (const Entry& e : journal)
                if (e.what == what) return true;
            return false;
        };
        StepUntil(has, limit);
        for (const Entry& e : journal)
            if (e.what == what) return e.frame;
        return -1;
    }

    // The primary pointer, through the test world: a press, held until released.
    void Press() { world.Press({100, 100}); }
    void Release() { world.Release(); }
    // One frame in which the button goes down and up again.
    void ClickWithinOneFrame() {
        eng::InputFrame f;
        f.mousePosition = {100, 100};
        f.mouseLeftPressed = true;
        f.mouseLeftReleased = true;
        f.mouseLeftHeld = false;
        world.engine().Frame(world.dt, f);
    }

    // Confirms the loadout and steps until the camera has reached the grinding view; returns
    // the frame the attempt started on.
    int64_t StartAttempt() {
        director->OnLoadoutSelected();
        return StepUntil([this] { return director->isGrinding; });
    }

    bool Playing(AudioList cue) {
        eng::AudioSource* s = audio->Sources(cue);
        return s && s->IsPlaying();
    }
    std::string AnimationState() const { return std::string(animator->CurrentState(0).name); }

  private:
    struct Watched {
        std::string name;
        std::function<bool()> read;
        bool last = false;
    };

    void Watch(std::string name, std::function<bool()> read) {
        bool now = read();
        watches_.push_back({std::move(name), std::move(read), now});
    }
    void ReadWatches() {
        for (Watched& w : watches_) {
            const bool now = w.read();
            if (now != w.last) Record((now ? "+" : "-") + w.name);
            w.last = now;
        }
    }
    void RecordAudio(std::string_view line) {
        if (line.find("\"kind\":\"audio\"") == std::string_view::npos) return;
        const bool start = line.find("\"event\":\"start\"") != std::string_view::npos;
        const size_t at = line.find("Audio/") + 6;
        std::string cue(line.substr(at, line.find('"', at) - at));
        std::string what = (start ? "start " : "stop ") + cue;
        if (start) what += line.find("\"loop\":true") != std::string_view::npos ? " loop" : " once";
        Record(what);
    }

    static LoadoutItemList One(LoadoutObjectType type, int id, int rpm = 0,
                               eng::SceneObject* model = nullptr) {
        LoadoutItemInfo item;
        item.type = type;
        item.id = id;
        item.rpm = rpm;
        item.model = model;
        return {item};
    }

    eng::Transform* Marker(const char* name, eng::Vec3 position, eng::Vec3 euler) {
        eng::Transform& t = world.Create(name)->transform();
        t.localPosition = position;
        t.SetLocalEulerAngles(euler);
        return &t;
    }

    // A hands-and-grinder model with its animator, sparks and (unless told) its controller.
    eng::SceneObject* GripModel(const char* name,
                                std::shared_ptr<const eng::AnimationGraph> controller,
                                bool withController, eng::Animator** animatorOut,
                                eng::SceneObject** sparksOut) {
        eng::SceneObject* model = world.Create(name);
        *animatorOut = model->Add<eng::Animator>();
        (*animatorOut)->controller = std::move(controller);
        *sparksOut = world.Create("Sparks", &model->transform());
        (*sparksOut)->Add<eng::ParticleEmitter>();
        if (!withController) {
            model->SetShown(false);
            return model;
        }
        auto* grip = model->Add<GripController>();
        grip->holdingAnimationName = "Hold";
        grip->grindingAnimationName = "Grind";
        grip->accidentAnimationName = "Accident";
        grip->sparksParticleSystem = *sparksOut;
        return model;
    }

    void Build(const Options& o) {
        eng::SceneObject* cam = world.Create("Main Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        camera = cam->Add<eng::Camera>();
        cam->transform().localPosition = {40, 40, 40};
        marker[1] = Marker("CamPos1", {0, 2, -12}, {0, 0, 0});
        marker[2] = Marker("CamPos2", {3, 1.5f, -4}, {10, -30, 0});
        marker[3] = Marker("CamPos3", {0.5f, 1, -1}, {35, 15, 0});

        button = world.Create("LoadoutButton");
        button->Add<Button3D>();
        grinder = world.Create("Grinder");
        grinder->SetShown(false);

        // The overlay and its label start hidden, as the scene builds them.
        eng::SceneObject* hurt = world.Create("HurtScreen");
        overlay = hurt->Add<eng::ui::Image>();
        if (o.overlayChild) {
            eng::SceneObject* label = world.Create("HurtText", &hurt->transform());
            if (o.overlayLabel) overlayText = label->Add<eng::ui::Text>();
            label->SetShown(false);
        }
        hurt->SetShown(false);

        eng::SceneObject* channels = world.Create("Audio");
        audio = channels->Add<AudioManager>();
        for (const char* cue : kCueNames) {
            auto* s = world.Create(cue, &channels->transform())->Add<eng::AudioSource>();
            s->clip = eng::AudioClip::Silence(cue, 1.0f);
        }

        auto controller = std::make_shared<eng::AnimationGraph>();
        controller->AddState("Idle", 1.0f, true);
        controller->AddState("Hold", 1.0f, true);
        controller->AddState("Grind", 0.5f, true);
        controller->AddState("Accident", o.accidentLength, false);
        gripModel = GripModel("Grip", controller, o.gripController, &animator, &sparks);
        eng::SceneObject* secondModel = nullptr;
        if (o.secondGrip) {
            eng::SceneObject* secondSparks = nullptr;
            secondModel = GripModel("Grip2", controller, true, &secondAnimator, &secondSparks);
        }
        objectModel = world.Create("Workpiece");
        objectModel->SetShown(false);
        eng::SceneObject* secondObject = nullptr;
        if (o.secondObject) {
            secondObject = world.Create("Workpiece2");
            secondObject->SetShown(false);
        }

        preloader = world.Create("Preloader");
        preloader->SetShown(false);
        ads.preloader = preloader;

        data = world.Create("StaticData")->Add<StaticData>();
        const Loadout& l = o.loadout;
        data->headGearInfos = One(LoadoutObjectType::HeadGear, l.face);
        data->handGearInfos = One(LoadoutObjectType::HandGear, l.gloves);
        data->eyeWearInfos = One(LoadoutObjectType::EyeGear, l.apron);
        data->grinderGripInfos = One(LoadoutObjectType::Pose, l.grip, 0, gripModel);
        if (secondModel)
            data->grinderGripInfos.push_back(
                One(LoadoutObjectType::Pose, l.grip, 0, secondModel).front());
        data->grinderDiscInfos = One(LoadoutObjectType::GrinderDisc, 0, l.discRpm);
        data->grinderInfos = One(LoadoutObjectType::Grinder, 0, l.grinderRpm);
        data->grindingObjectInfos = One(LoadoutObjectType::GrindingObject, 0, 0, objectModel);
        if (secondObject)
            data->grindingObjectInfos.push_back(
                One(LoadoutObjectType::GrindingObject, 1, 0, secondObject).front());

        screens = world.Create("UIManager")->Add<RecordingScreenFlow>();
        screens->record = screensRecord();

        director = world.Create("Director")->Add<Director>();
        director->camera = camera;
        director->camPos1 = marker[1];
        director->camPos2 = marker[2];
        director->camPos3 = marker[3];
        director->showLoadoutButtonItem = button->Get<Button3D>();
        director->grinder = grinder;
        director->uiManager = screens;
        director->hurtScreenEffect = overlay;
        director->maxWarningCount = o.maxWarningCount;
        director->timeToAccident = o.timeToAccident;
        director->adService = &ads;
    }

    std::vector<Watched> watches_;
};

}  // namespace directortest
