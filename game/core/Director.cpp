// The director's creation, start-up and per-frame entry, and the accident rules.

#include "game/core/Director.h"

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticData.h"

eng::SharedInstance<Director> Director::SharedDirector;

// ---- creation and start-up ----------------------------------------------------------------

void Director::OnCreated() {
    // One being destroyed this frame (a scene being replaced) counts as gone.
    if (Director* shared = SharedDirector.Get(); shared && shared->sceneObject().IsDestroying())
        SharedDirector.Release(shared);
    if (!SharedDirector.Claim(this, eng::SharedRule::FirstWins)) {
        // A second director gives way to the first and does nothing before it is gone.
        sceneObject().scene().Destroy(&sceneObject());
        return;
    }

    if (eng::Camera* cam = camera.Get()) {
        if (eng::Transform* start = camPos1.Get()) {
            cam->transform().SetPosition(start->Position());
            cam->transform().SetRotation(start->Rotation());
        } else {
            GS_LOG_HERE("no start view marker (camPos1); the camera stays put");
        }
    } else {
        GS_LOG_HERE("no camera; camera moves only keep their timing");
    }
    if (Button3D* button = showLoadoutButtonItem.Get())
        button->sceneObject().SetShown(false);
    else
        GS_LOG_HERE("no loadout button (showLoadoutButtonItem)");
}

void Director::OnStarted() {
    if (!Working()) return;
    RequestInterstitialAd("OnStarted");
}

void Director::Step() {
    if (!Working()) return;
    if (isGrinding) DoGrinding();
}

bool Director::Working() const {
    return SharedDirector.Get() == this;
}

// ---- accident rules -----------------------------------------------------------------------

namespace {
StaticData* Catalogue() {
    return StaticData::data.Get();
}

// A current choice, or null with a log line naming the rule when there is none.
const LoadoutItemInfo* Choice(const char* rule, const char* what, const LoadoutItemInfo* choice) {
    if (!choice)
        eng::Log(std::string("Director::") + rule + "(): no " + what +
                 " chosen; judged unprotected");
    return choice;
}
}  // namespace

bool Director::IsGripAccident() const {
    StaticData* d = Catalogue();
    const LoadoutItemInfo* grip = Choice("IsGripAccident", "grip", d ? d->selectedGrip : nullptr);
    return !grip || (grip->id != 0 && grip->id != 3);
}

bool Director::IsDiscBreak() const {
    StaticData* d = Catalogue();
    const LoadoutItemInfo* disc =
        Choice("IsDiscBreak", "disc", d ? d->selectedGrinderDisc : nullptr);
    const LoadoutItemInfo* grinder =
        Choice("IsDiscBreak", "grinder", d ? d->selectedGrinder : nullptr);
    // Equal ratings are safe: the disc is rated for the grinder's speed.
    return !disc || !grinder || disc->rpm < grinder->rpm;
}

bool Director::IsFaceAccident() const {
    StaticData* d = Catalogue();
    const LoadoutItemInfo* face =
        Choice("IsFaceAccident", "face protection", d ? d->selectedHeadGear : nullptr);
    return !face || face->id != 0;
}

bool Director::IsHandAccident() const {
    StaticData* d = Catalogue();
    const LoadoutItemInfo* hands =
        Choice("IsHandAccident", "gloves", d ? d->selectedHandGear : nullptr);
    return !hands || hands->id != 0;
}

bool Director::IsBodyAccident() const {
    StaticData* d = Catalogue();
    const LoadoutItemInfo* apron =
        Choice("IsBodyAccident", "apron", d ? d->selectedEyeWear : nullptr);
    return !apron || apron->id != 0;
}

std::vector<AccidentType> Director::CalculateAccident() const {
    std::vector<AccidentType> kinds;
    if (IsGripAccident()) {
        kinds.push_back(AccidentType::GRIPBREAK);
        eng::Log("GRIPBREAK");
    }
    if (IsDiscBreak()) {
        kinds.push_back(AccidentType::DISCBREAK);
        eng::Log("DISCBREAK");
        eng::Log("Type: " + AccidentListText(kinds));
    }
    if (IsFaceAccident()) {
        kinds.push_back(AccidentType::FACEBREAK);
        eng::Log("FACEBREAK");
    }
    if (IsHandAccident()) {
        kinds.push_back(AccidentType::HANDBREAK);
        eng::Log("HANDBREAK");
    }
    if (IsBodyAccident()) {
        kinds.push_back(AccidentType::BODYBREAK);
        eng::Log("BODYBREAK");
    }
    if (kinds.empty()) {
        kinds.push_back(AccidentType::NONE);
        eng::Log("NONE");
    }
    eng::Log("Type: " + AccidentListText(kinds));
    return kinds;
}
