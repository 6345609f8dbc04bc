#pragma once
// The four grip rigs of the grinding view: the holder's hands on the grinder in one grip each,
// with gloves, sparks and the three animation states, driven by a GripController.
//
// A rig's origin is where the disc meets the work (place it at the workshop's cut point); the
// holder stands at -z. Its tree:
//   root "GripRig<id>"   GripController, Animator (states "Holding", "Grinding", "Accident" (the
//                        kickback) and one accident state per other kind, "Accident/DISCBREAK")
//     "Pivot"            what the animations move: the grinder and the hands holding it
//       "Grinder"        the grinder, its disc cutting down into the work ("Disc" spins)
//       "RightHand", "LeftHand" (those on the grinder), each with its forearm and gloves
//     "RestingHand"      for the one-handed grip: the free hand, on the bench
//     "Sparks"           ParticleEmitter at the cut, hidden until grinding
//     "AccidentEffects"  one node per accident kind ("DISCBREAK", ...), hidden until it plays:
//                        the disc's pieces, the sparks at the slipping hand, the debris flying
//                        at the face, the sparks and flames on the clothing, the kickback spray
// GripController.gloves lists entries 0 and 1 as the rubber gloves (hand gear id 1) and entries
// 2 and 3 as the leather gloves (id 0), right hand first.

#include <cstdint>
#include <memory>

#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/GripController.h"
#include "game/model/AccidentType.h"

namespace art {

struct GripRig {
    eng::SceneObject* root = nullptr;
    GripController* controller = nullptr;
    eng::Animator* animator = nullptr;
    eng::SceneObject* sparks = nullptr;
    eng::ParticleEmitter* emitter = nullptr;
    eng::SceneObject* grinder = nullptr;
};

// The rig of grip `gripId` (0, 1, 2 or 3); an unknown id logs and builds the safe grip 0's
// rig under its own name. The rig hides itself when it comes to life (GripController).
GripRig BuildGripRig(eng::Scene& scene, eng::Transform* parent, int32_t gripId);

// The controller of a rig's animator: its three states and their clips from the registry.
std::shared_ptr<eng::AnimationGraph> GripAnimationGraph(int32_t gripId);

// Seconds each state lasts (the accident's is what the game-over sequence waits for).
inline constexpr float kHoldingLength = 1.2f;
inline constexpr float kGrindingLength = 0.3f;
inline constexpr float kAccidentLength = 1.4f;

// The accident state of `kind`: "Accident" for the kickback (GRIPBREAK, and any value outside
// the five), "Accident/DISCBREAK" and so on for the others.
std::string AccidentStateName(AccidentType kind);

// The rigs' animation clips (Grip/<id>/<state>), for RegisterAnimations.
void RegisterGripAnimations(eng::AssetRegistry& registry);

}  // namespace art
