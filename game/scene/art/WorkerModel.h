#pragma once
// The stylised worker of the loadout screen, about 1.75 m tall, feet at the origin, facing -z
// (towards a camera with no rotation). The loadout screen changes its look by showing and
// hiding children, so the children are laid out in the screen's order:
//
//   child 0  "Body": legs, torso in a T-shirt, head (always shown)
//   child 1  "Aprons": one variant per apron item, in list order (leather apron, nylon rain
//            jacket, cotton T-shirt print); only the first shown
//   child 2  "FacePieces": one per face-protection item, in list order (face shield over
//            safety glasses, safety glasses, baseball cap); only the first shown
//   child 3  "Poses": node 0 the arms before any grip is chosen, node k + 1 the grip at list
//            position k (grip ids 0, 1, 3, 2); only node 0 shown. The first child of every
//            node is "Gloves", holding three variants in glove list order (leather, rubber,
//            bare hands), the first shown.
//
// The root carries a box collision shape around the figure, switched off, for the model's
// turning on the confirmation screen.

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"

namespace art {

struct WorkerModel {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* body = nullptr;
    eng::SceneObject* aprons = nullptr;
    eng::SceneObject* facePieces = nullptr;
    eng::SceneObject* poses = nullptr;
    eng::HitBox* box = nullptr;
};

WorkerModel BuildWorker(eng::Scene& scene, eng::Transform* parent, std::string name = "Model");

// The worker's meshes (Mesh/Worker/...), for RegisterMeshes.
void RegisterWorkerMeshes(eng::AssetRegistry& registry);

}  // namespace art
