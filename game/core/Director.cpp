// The director's creation, start-up and per-frame entry, and its judgement of a loadout by the
// accident rules, with the log lines the game writes for it.

#include "game/core/Director.h"

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticData.h"
#include "game/model/AccidentRules.h"

// Holds the one working director; Awake claims it and Working() compares against it.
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
    RequestInterstitialAd(GS_CALLER);
}

void Director::Step() {
    if (!Working()) return;
    if (isGrinding) DoGrinding();
}

bool Director::Working() const {
    return SharedDirector.Get() == this;
}

// ---- accident rules -----------------------------------------------------------------------
// The rules themselves are the model's (game/model/AccidentRules.h); the director judges a
// loadout with them and writes the lines the game has always written.

namespace {
// How a missing choice's line names it.
const char* ChoiceWord(LoadoutObjectType type) {
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return "apron";
        case LoadoutObjectType::HandGear:
            return "gloves";
        case LoadoutObjectType::HeadGear:
            return "face protection";
        case LoadoutObjectType::GrinderDisc:
            return "disc";
        case LoadoutObjectType::GrindingObject:
            return "object to grind";
        case LoadoutObjectType::Grinder:
            return "grinder";
        case LoadoutObjectType::Pose:
            return "grip";
    }
    return "?";
}

// A line for each choice the rule of `kind` reads that is missing: it is judged unprotected.
// `place` is the director's test of that rule, which the line has always been named after.
void LogMissingChoices(const model::Loadout& loadout, AccidentType kind, std::string_view place) {
    for (LoadoutObjectType type : model::ChoicesReadBy(kind))
        if (!loadout.Of(type))
            eng::Log(std::string(place) + "(): no " + ChoiceWord(type) +
                     " chosen; judged unprotected");
}
}  // namespace

bool Director::IsGripAccident(const model::Loadout& loadout) {
    LogMissingChoices(loadout, AccidentType::GRIPBREAK, GS_CALLER);
    return model::Causes(loadout, AccidentType::GRIPBREAK);
}

bool Director::IsDiscBreak(const model::Loadout& loadout) {
    LogMissingChoices(loadout, AccidentType::DISCBREAK, GS_CALLER);
    return model::Causes(loadout, AccidentType::DISCBREAK);
}

bool Director::IsFaceAccident(const model::Loadout& loadout) {
    LogMissingChoices(loadout, AccidentType::FACEBREAK, GS_CALLER);
    return model::Causes(loadout, AccidentType::FACEBREAK);
}

bool Director::IsHandAccident(const model::Loadout& loadout) {
    LogMissingChoices(loadout, AccidentType::HANDBREAK, GS_CALLER);
    return model::Causes(loadout, AccidentType::HANDBREAK);
}

bool Director::IsBodyAccident(const model::Loadout& loadout) {
    LogMissingChoices(loadout, AccidentType::BODYBREAK, GS_CALLER);
    return model::Causes(loadout, AccidentType::BODYBREAK);
}

bool Director::IsGripAccident() const {
    return IsGripAccident(StaticData::CurrentLoadout());
}

bool Director::IsDiscBreak() const {
    return IsDiscBreak(StaticData::CurrentLoadout());
}

bool Director::IsFaceAccident() const {
    return IsFaceAccident(StaticData::CurrentLoadout());
}

bool Director::IsHandAccident() const {
    return IsHandAccident(StaticData::CurrentLoadout());
}

bool Director::IsBodyAccident() const {
    return IsBodyAccident(StaticData::CurrentLoadout());
}

bool Director::RuleWithLines(const model::Loadout& loadout, AccidentType kind) {
    switch (kind) {
        case AccidentType::GRIPBREAK:
            return IsGripAccident(loadout);
        case AccidentType::DISCBREAK:
            return IsDiscBreak(loadout);
        case AccidentType::FACEBREAK:
            return IsFaceAccident(loadout);
        case AccidentType::HANDBREAK:
            return IsHandAccident(loadout);
        case AccidentType::BODYBREAK:
            return IsBodyAccident(loadout);
        case AccidentType::NONE:
            break;
    }
    return false;
}

std::vector<AccidentType> Director::CalculateAccident() const {
    return AccidentsOf(StaticData::CurrentLoadout());
}

std::vector<AccidentType> Director::AccidentsOf(const model::Loadout& loadout) {
    std::vector<AccidentType> kinds;
    std::string line;
    AccidentsInto(loadout, kinds, line);
    return kinds;
}

void Director::AccidentsInto(const model::Loadout& loadout, std::vector<AccidentType>& kinds,
                             std::string& line) {
    model::Judge(loadout, kinds);
    for (size_t i = 0; i < kinds.size(); ++i) {
        // A missing choice always fails the rule that reads it, so its line comes just before
        // that rule's kind, as when each rule was asked in turn.
        RuleWithLines(loadout, kinds[i]);
        eng::Log(AccidentTypeName(kinds[i]));
        // The list so far once more after a breaking disc: a line the game has always written.
        if (kinds[i] == AccidentType::DISCBREAK) {
            line.assign("Type: ");
            AppendAccidentListText(line, kinds, i + 1);
            eng::Log(line);
        }
    }
    line.assign("Type: ");
    AppendAccidentListText(line, kinds, kinds.size());
    eng::Log(line);
}
