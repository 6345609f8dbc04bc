// The director's camera and scene flow: the four camera moves between the start, loadout and
// grinding views, each a move and a turn tween joined so that the follow-up runs once both
// have ended, and what each travel shows, hides or resets.
//
// Only the latest move runs its follow-up: a move started while another is under way stops the
// older one's tweens, so a back tap during the travel to the grinding view cannot start grinding
// at the loadout view.

#include <string>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/audio/AudioManager.h"
#include "game/core/Director.h"
#include "game/core/StaticData.h"
#include "game/training/TrainingRecord.h"

namespace {
// Game seconds of each travel.
constexpr float kToLoadout = 1.0f;
constexpr float kToGrinding = 0.7f;
constexpr float kBackToLoadout = 0.7f;
constexpr float kBackToStart = 1.3f;

struct Pose {
    eng::Vec3 position;
    eng::Quat rotation;
};

// A marker's pose in the camera's parent space (the tweens write local values; with the camera
// at the root that is the world pose). A missing marker gives where the camera stands, with a
// log line.
Pose PoseOf(std::string_view who, int view, const eng::Transform* marker,
            const eng::Transform* cam) {
    if (marker) {
        const eng::Transform* parent = cam ? cam->Parent() : nullptr;
        if (!parent) return {marker->Position(), marker->Rotation()};
        return {parent->PointToLocal(marker->Position()),
                (parent->Rotation().Inverse() * marker->Rotation()).Normalized()};
    }
    eng::Log(std::string(who) + "(): no view marker camPos" + std::to_string(view) +
             "; the camera keeps its pose there");
    if (cam) return {cam->localPosition, cam->localRotation};
    return {};
}
}  // namespace

// ---- one camera move ----------------------------------------------------------------------

eng::Transform* Director::ViewMarker(int view) const {
    switch (view) {
        case 1:
            return camPos1.Get();
        case 2:
            return camPos2.Get();
        case 3:
            return camPos3.Get();
        default:
            return nullptr;
    }
}

void Director::StartCameraMove(std::string_view who, int fromView, int toView, float duration,
                               CompletionCallback followUp) {
    // The move under way (if any) is superseded: it stops where it is and its follow-up is
    // dropped.
    TweenUtility::Stop(cameraMoveTween);
    TweenUtility::Stop(cameraRotateTween);

    auto join = std::make_shared<CameraJoin>();
    join->move = ++cameraMoves;
    join->director = this;
    join->followUp = std::move(followUp);
    auto completed = [join, toView] {
        if (join->isSynced) {
            Director* d = join->director.Get();
            if (d && d->cameraMoves == join->move) {
                d->TraceArrival(toView);
                if (join->followUp) join->followUp();
            }
        }
        join->isSynced = true;
    };

    // Without a camera the move still keeps its timing.
    eng::Transform* cam = camera ? &camera->transform() : nullptr;
    if (!cam) eng::Log(std::string(who) + "(): no camera; only the timing runs");
    const Pose a = PoseOf(who, fromView, ViewMarker(fromView), cam);
    const Pose b = PoseOf(who, toView, ViewMarker(toView), cam);
    cameraMoveTween = TweenUtility::MoveTween(cam, a.position, b.position, duration, completed);
    cameraRotateTween = TweenUtility::RotateTween(cam, a.rotation, b.rotation, duration, completed);
}

void Director::TraceArrival(int view) const {
    eng::TraceEvent t("camera");
    if (!t.Active()) return;
    static constexpr const char* kViews[] = {"?", "start", "loadout", "grinding"};
    t.Add("view", kViews[view >= 1 && view <= 3 ? view : 0]);
    if (const eng::Camera* cam = camera.Get()) {
        const eng::Vec3 p = cam->transform().Position();
        const eng::Quat q = cam->transform().Rotation();
        t.Add("x", p.x).Add("y", p.y).Add("z", p.z);
        t.Add("qx", q.x).Add("qy", q.y).Add("qz", q.z).Add("qw", q.w);
    }
    t.Emit();
}

// ---- the travels --------------------------------------------------------------------------

void Director::OnPlayButtonPressed() {
    if (!Working()) return;
    PlayCue(AudioList::CAMERAMOVEMENT, GS_CALLER);
    StartCameraMove(GS_CALLER, 1, 2, kToLoadout, [this] {
        if (ScreenFlow* ui = uiManager.Get())
            ui->DisplayIntro1();
        else
            GS_LOG_HERE(
                "no screen controller (uiManager); the "
                "intro does not go on");
    });
}

void Director::ShowShowLoadoutButtonItem() {
    if (!Working()) return;
    // Each arrival at the loadout view asks again; an earlier check still waiting goes on.
    StartSequence("WebResponse", WebResponse());
    if (Button3D* button = showLoadoutButtonItem.Get())
        button->sceneObject().SetShown(true);
    else
        GS_LOG_HERE(
            "no loadout button "
            "(showLoadoutButtonItem)");
    if (eng::SceneObject* g = grinder.Get())
        g->SetShown(true);
    else
        GS_LOG_HERE("no grinder");
}

void Director::OnLoadoutSelected() {
    if (!Working()) return;
    PlayCue(AudioList::CAMERAMOVEMENT, GS_CALLER);
    StartCameraMove(GS_CALLER, 2, 3, kToGrinding, [this] { InitGrinding(); });
}

void Director::Reset(CompletionCallback OnComplete) {
    if (!Working()) return;
    LeaveGrindingView(GS_CALLER, 2, kBackToLoadout, std::move(OnComplete));
}

void Director::ResetToFirstScene(CompletionCallback OnComplete) {
    if (!Working()) return;
    LeaveGrindingView(GS_CALLER, 1, kBackToStart, std::move(OnComplete));
}

void Director::LeaveGrindingView(std::string_view who, int toView, float duration,
                                 CompletionCallback OnComplete) {
    // Training record: an attempt without an outcome ends here (back to the loadout from a
    // warning is its answer "change the gear").
    TrainingRecord::Current().AttemptLeft(toView == 2 ? LeftFor::Loadout : LeftFor::Menu);
    CancelAttemptWork();
    StopGrindingAudioImmediate();
    warningCount = 1;

    // The model the attempt showed; before any attempt, the current choice's.
    eng::SceneObject* object = shownObjectModel.Get();
    if (!object) {
        StaticData* catalogue = StaticData::data.Get();
        LoadoutItemInfo* choice = catalogue ? catalogue->selectedGrindingObject : nullptr;
        object = choice ? choice->model.Get() : nullptr;
    }
    if (object) object->SetShown(false);
    shownObjectModel.Reset();
    attemptLoadout.reset();

    isGrinding = false;
    EnterState(AttemptState::Idle);
    if (GripController* grip = gripController.Get()) grip->Reset();
    // Back on its stand for the views that show it.
    if (eng::SceneObject* g = grinder.Get()) g->SetShown(true);

    // No camera sound on the way back.
    StartCameraMove(who, 3, toView, duration, std::move(OnComplete));
}
