/*
 * Checks six small visual components: a pulsing image, a spinner, a bouncing arrow, a
 * camera-facing board, a model turned by dragging, and a shader switcher. Each test builds its own
 * world, sets the component's fields, steps frames and reads the resulting colour, transform or
 * material. Several components do part of their work at the moment they are enabled, so the order
 * of setting fields, enabling and stepping matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/effects/BillboardBehaviour.h"
#include "game/effects/BouncingArrow.h"
#include "game/effects/FadeinFadeOut.h"
#include "game/effects/LoadingImage.h"
#include "game/effects/ModelViewRotation.h"
#include "game/effects/SetShaders.h"
#include "support/Near.h"
#include "support/TestWorld.h"

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

namespace {

using test::Near;

// ---- FadeinFadeOut ----------------------------------------------------------------------

struct Pulse {
    test::TestWorld world;
    eng::ui::Image* image = nullptr;
    FadeinFadeOut* fade = nullptr;

    // A speed of 0.25 is exact in binary, so the tests can compare alpha values for equality.
    Pulse() {
        eng::SceneObject* go = world.Create("Marker");
        image = go->Add<eng::ui::Image>();
        image->color = {0.9f, 0.1f, 0.1f, 1};
        fade = go->Add<FadeinFadeOut>();
        fade->animSpeed = 0.25f;
    }
    float Alpha() const { return image->color.a; }
};

TEST(FadeinFadeOut, PulsesOneStepPerFramePastZeroAndOne) {
    Pulse p;
    p.fade->SetEnabled(false);
    p.fade->isAnim = true;  // asked while disabled: starts when enabled
    p.fade->SetEnabled(true);
    EXPECT_FALSE(p.fade->isAnim);
    // The first sample is taken before any step: enabling has already started the pulse and
    // lowered alpha from 1 to 0.75.
    std::vector<float> seen{p.Alpha()};
    for (int i = 0; i < 12; ++i) {
        p.world.Step();
        seen.push_back(p.Alpha());
    }
    // Reaching 0 or 1 exactly does not turn the pulse; going beyond does. From 0 it takes one more
    // step to -0.25 and then rises, and from 1 it goes to 1.25 and then falls.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, -0.25f, 0, 0.25f, 0.5f, 0.75f, 1,
                                        1.25f, 1, 0.75f}));
    EXPECT_FLOAT_EQ(p.image->color.r, 0.9f);  // only alpha changes
}

TEST(FadeinFadeOut, StartsAtMostOncePerEnabledPeriod) {
    Pulse p;
    p.world.Step(2);
    EXPECT_EQ(p.Alpha(), 1);  // nothing asked yet

    p.fade->isAnim = true;  // asked while enabled: starts in the next frame
    p.world.Step();
    EXPECT_LT(p.Alpha(), 1);
    EXPECT_EQ(p.fade->SequenceCount(), 1u);

    p.fade->isAnim = true;  // a second request waits for the next enabling
    p.world.Step(3);
    EXPECT_EQ(p.fade->SequenceCount(), 1u);
    // The request stays set while it waits, and that lets the later enabling start a new pulse
    // without being asked again.
    EXPECT_TRUE(p.fade->isAnim);

    // Disabling ends the pulse and leaves the image opaque.
    p.fade->SetEnabled(false);
    // Alpha is back at 1 as soon as the component is disabled, without a step, so an interrupted
    // pulse cannot leave the image half transparent.
    EXPECT_EQ(p.Alpha(), 1);
    EXPECT_EQ(p.fade->SequenceCount(), 0u);
    p.world.Step(3);
    EXPECT_EQ(p.Alpha(), 1);

    // Enabled again with the request still standing: the next pulse.
    p.fade->SetEnabled(true);
    EXPECT_EQ(p.Alpha(), 0.75f);
    EXPECT_FALSE(p.fade->isAnim);

    // Hiding the object ends it the same way.
    p.world.Step(2);
    p.fade->sceneObject().SetShown(false);
    EXPECT_EQ(p.Alpha(), 1);
}

TEST(FadeinFadeOut, ASpeedThatIsNotANumberStopsThePulse) {
    // One step with either value would leave alpha no longer finite, and further steps could not
    // bring it back. The pulse must end with alpha still at 1 and log the object's name.
    for (float speed : {NAN, INFINITY}) {
        Pulse p;
        p.fade->animSpeed = speed;
        eng::LogCapture log;
        p.fade->isAnim = true;
        p.world.Step(4);
        EXPECT_EQ(p.Alpha(), 1);
        EXPECT_EQ(p.fade->SequenceCount(), 0u);
        EXPECT_TRUE(log.Contains("FadeinFadeOut: 'Marker'"));
    }
}

// ---- LoadingImage -------------------------------------------------------------------------

TEST(LoadingImage, TurnsClockwiseAtItsSpeedAndSurvivesSceneChanges) {
    // At 90 degrees per second, one second is ten frames of 9 degrees or fifty of 1.8. Both must
    // give the same quarter turn, which fails if the rotation is applied per frame instead of per
    // unit of time.
    for (float dt : {0.1f, 0.02f}) {
        SCOPED_TRACE(dt);
        test::TestWorld world({}, dt);
        eng::SceneObject* go = world.Create("Spinner");
        go->Add<LoadingImage>()->speed = 90;
        world.StepSeconds(1);
        // A quarter turn clockwise: the right-hand side now points down.
        EXPECT_TRUE(Near(go->transform().Right(), {0, -1, 0}, 1e-3f));

        // This reference becomes empty when its object is destroyed, so finding it still set after
        // the unload and a step shows that the spinner outlived its scene.
        eng::Ref<eng::SceneObject> kept = go;
        world.scene().UnloadScene();
        world.Step();
        EXPECT_TRUE(kept);
    }
}

// ---- BouncingArrow ------------------------------------------------------------------------

TEST(BouncingArrow, GoesOutAndBackOncePerLoop) {
    test::TestWorld world({}, 0.5f);
    eng::SceneObject* parent = world.Create("Panel");
    parent->transform().localPosition = {100, 100, 0};
    eng::SceneObject* go = world.Create("Arrow", &parent->transform());
    auto* arrow = go->Add<BouncingArrow>();
    arrow->pos1 = {0, 0, 0};
    arrow->pos2 = {10, 20, 0};
    arrow->loopDuration = 2;
    // The arrow was enabled when it was added, before its positions were set. Switching it off and
    // on applies the new pos1 at once.
    arrow->SetEnabled(false);
    arrow->SetEnabled(true);
    EXPECT_EQ(go->transform().localPosition, arrow->pos1);

    // time 0, 0.5, 1, 1.5, 2, then a step past 2 starts the loop again at 0.
    const Vec3 want[] = {{0, 0, 0}, {5, 10, 0}, {10, 20, 0}, {5, 10, 0},
                         {0, 0, 0}, {0, 0, 0},  {5, 10, 0}};
    // A loop of 2 s spends one second each way, so 0.5 s is halfway out: (5, 10, 0). The first
    // step still shows time 0, meaning the position is written before the clock advances.
    for (const Vec3& w : want) {
        world.Step();
        EXPECT_TRUE(Near(go->transform().localPosition, w));
    }
    // The positions are local to the parent: (100, 100, 0) plus the last (5, 10, 0) gives (105,
    // 110, 0).
    EXPECT_TRUE(Near(go->transform().Position(), Vec3{105, 110, 0}));

    // Enabling restarts from pos1.
    arrow->SetEnabled(false);
    arrow->SetEnabled(true);
    world.Step();
    EXPECT_TRUE(Near(go->transform().localPosition, {0, 0, 0}));

    // No loop length: it rests at pos1.
    arrow->loopDuration = 0;
    world.Step(3);
    EXPECT_TRUE(Near(go->transform().localPosition, {0, 0, 0}));
}

// ---- BillboardBehaviour ---------------------------------------------------------------------

TEST(BillboardBehaviour, FacesAgainstTheCamerasView) {
    const Vec3 angles[] = {{0, 0, 0}, {20, 30, 0}, {-40, 170, 0}, {10, -90, 0}};
    test::TestWorld world;
    eng::SceneObject* cam = world.Create("Camera");
    eng::SceneObject* board = world.Create("Board");
    // The board stands off the camera's axis on purpose of the check below: its forward must be
    // the reverse of the camera's view direction. Pointing it at the camera's position would give
    // a slanted direction and fail.
    board->transform().localPosition = {3, 1, 8};
    auto* b = board->Add<BillboardBehaviour>();
    world.Step();  // no camera yet: left alone
    EXPECT_TRUE(Near(board->transform().Forward(), {0, 0, 1}));
    b->cameraTransform = &cam->transform();
    for (const Vec3& a : angles) {
        SCOPED_TRACE(a.y);
        cam->transform().SetLocalEulerAngles(a);
        world.Step();
        EXPECT_TRUE(Near(board->transform().Forward(), -cam->transform().Forward(), 1e-4f));
        EXPECT_GT(board->transform().Up().y, 0);  // kept upright
    }
}

// ---- ModelViewRotation -------------------------------------------------------------------

struct Model {
    test::TestWorld world;
    eng::SceneObject* model = nullptr;
    eng::HitBox* ownBox = nullptr;
    eng::Transform* init = nullptr;
    ModelViewRotation* turn = nullptr;

    // The area lies centred in front of the camera, so a press at (960, 540), the middle of the
    // screen, lands on it. ownBox stays null when withBox is false, so only tests that ask for a
    // box may read it.
    explicit Model(bool withBox = true) {
        world.SetScreen(1920, 1080);
        world.Step();
        // Holds back creation until the fields below are set, because the component reads init
        // when it starts up to orient the model.
        eng::BuildScope scope(world.scene());
        auto* cam = world.Create("Camera")->Add<eng::Camera>();
        auto* area = world.Create("ModelArea")->Add<eng::HitBox>();
        area->transform().localPosition = {0, 0, 10};
        area->size = {4, 4, 0.1f};
        init = &world.Create("Init")->transform();
        init->SetLocalEulerAngles({0, 30, 0});
        model = world.Create("Model");
        model->transform().localPosition = {0, 0, 12};
        if (withBox) ownBox = model->Add<eng::HitBox>();
        turn = model->Add<ModelViewRotation>();
        turn->rotationSpeed = 2;
        turn->init = init;
        turn->cam = cam;
        turn->modelArea = area;
    }
    float Yaw() const { return model->transform().EulerAngles().y; }
};

TEST(ModelViewRotation, DragsThatStartOnTheAreaTurnTheModel) {
    Model m;
    EXPECT_NEAR(m.Yaw(), 30, 1e-3f);  // starts in the starting orientation
    EXPECT_FALSE(m.ownBox->IsEnabled());

    // 100 px to the right is 10 "Mouse X" units: 20 degrees about the downward axis.
    m.world.Press({960, 540});
    // The press gets a frame of its own before the pointer moves, so the start of the drag is
    // judged at the pressed point.
    m.world.Step();
    m.world.Move({1060, 540});
    m.world.Step();
    EXPECT_NEAR(m.Yaw(), 10, 1e-3f);
    EXPECT_TRUE(Near(m.model->transform().Position(), {0, 0, 12}));  // turns in place
    // Back 50 px is 5 units, or 10 degrees the other way: 10 + 10 = 20. Movement counts from the
    // previous frame's pointer position, not from where the press began.
    m.world.Move({1010, 540});
    m.world.Step();
    EXPECT_NEAR(m.Yaw(), 20, 1e-3f);
    m.world.Release();
    m.world.Step();
    m.world.Move({1500, 540});
    m.world.Step();
    EXPECT_NEAR(m.Yaw(), 20, 1e-3f);

    // Starting beside the area never turns it, even across the area.
    m.world.Press({100, 100});
    m.world.Step();
    for (float x : {960.0f, 1200.0f}) {
        // The pointer crosses the area with the button still held; only the place where the press
        // began decides whether the model turns.
        m.world.Move({x, 540});
        m.world.Step();
    }
    EXPECT_NEAR(m.Yaw(), 20, 1e-3f);
    m.world.Release();
    m.world.Step();

    // Enabling again puts it back.
    m.turn->SetEnabled(false);
    m.turn->SetEnabled(true);
    EXPECT_NEAR(m.Yaw(), 30, 1e-3f);
}

TEST(ModelViewRotation, AModelWithoutABoxStillResetsAndTurns) {
    Model m(false);
    m.model->transform().SetLocalEulerAngles({0, 90, 0});
    m.turn->SetEnabled(false);
    m.turn->SetEnabled(true);
    EXPECT_NEAR(m.Yaw(), 30, 1e-3f);
    m.world.Press({960, 540});
    m.world.Step();
    // 50 px to the left is -5 units, times speed 2 is -10 degrees about the downward axis, so the
    // yaw grows from 30 to 40.
    m.world.Move({910, 540});
    m.world.Step();
    EXPECT_NEAR(m.Yaw(), 40, 1e-3f);
}

// ---- SetShaders -------------------------------------------------------------------------

struct Outfit {
    test::TestWorld world;
    SetShaders* setter = nullptr;
    std::shared_ptr<eng::Material> body, cap, glove, strap, badge, floor;

    static std::shared_ptr<eng::Material> Standard(const char* name) {
        return eng::Material::Make(name, eng::Shader::kStandard);
    }
    // A null parent places the object at the top level, and a null material leaves the renderer
    // without one.
    eng::SceneObject* Renderer(const char* name, eng::Transform* parent,
                               std::shared_ptr<eng::Material> mat) {
        eng::SceneObject* go = world.Create(name, parent);
        go->Add<eng::MeshRenderer>()->sharedMaterial = std::move(mat);
        return go;
    }

    explicit Outfit(std::string shader) {
        // The built-in shaders are registered first because the materials made below refer to them
        // by name.
        eng::Shader::RegisterBuiltins();
        body = Standard("Body");
        cap = Standard("Cap");
        glove = Standard("Glove");
        strap = Standard("Strap");
        floor = Standard("Floor");
        badge = eng::Material::Make("Badge", eng::Shader::kSprites);

        eng::BuildScope scope(world.scene());
        eng::SceneObject* root = world.Create("Model");
        setter = root->Add<SetShaders>();
        setter->shaderName = std::move(shader);
        Renderer("Body", &root->transform(), body);
        Renderer("Cap", &root->transform(), cap)->SetShown(false);
        eng::SceneObject* hands = Renderer("Hands", &root->transform(), glove);
        Renderer("Strap", &hands->transform(), strap);
        // A renderer with no material sits among the others, so the walk over the model has to
        // pass it without using the null pointer.
        Renderer("NoMaterial", &root->transform(), nullptr);
        eng::SceneObject* b = world.Create("Badge", &root->transform());
        b->Add<eng::SpriteRenderer>()->sharedMaterial = badge;
        // Only Hands is listed, not its child Strap, which lets the tests tell ignoring one object
        // from ignoring everything below it.
        setter->ignoreChildren.emplace_back(hands);
        // Outside the model: one shares the body's material, one has its own.
        world.Create("Twin")->Add<eng::MeshRenderer>()->sharedMaterial = body;
        Renderer("Floor", nullptr, floor);
    }
};

TEST(SetShaders, SwitchesTheSharedMaterialsBelowItsObjectOnStart) {
    Outfit o{std::string(eng::Shader::kUnlitColor)};
    const eng::Shader* standard = eng::Shader::Find(eng::Shader::kStandard);
    const eng::Shader* unlit = eng::Shader::Find(eng::Shader::kUnlitColor);
    EXPECT_EQ(o.body->shader, standard);  // nothing before the first start
    // The switch happens in the component's start, which runs in the first step and not while the
    // objects are being built.
    o.world.Step();
    // The shader is changed on the material itself, not on a copy for one renderer. Everything
    // holding the same pointer changes with it, even outside the model.
    EXPECT_EQ(o.body->shader, unlit);      // and so the twin outside shows it too
    EXPECT_EQ(o.cap->shader, unlit);       // hidden renderers included
    EXPECT_EQ(o.badge->shader, unlit);     // sprite renderers are renderers
    EXPECT_EQ(o.glove->shader, standard);  // the ignored object itself
    EXPECT_EQ(o.strap->shader, unlit);     // but not what hangs below it
    EXPECT_EQ(o.floor->shader, standard);
}

TEST(SetShaders, AnUnknownShaderLeavesEveryMaterialAsItWas) {
    Outfit o("Custom/DoesNotExist");
    eng::LogCapture log;
    o.world.Step();
    const eng::Shader* standard = eng::Shader::Find(eng::Shader::kStandard);
    for (const auto& m : {o.body, o.cap, o.strap})
        EXPECT_EQ(m->shader, standard);
    // The badge is checked separately because it began with the sprite shader; an unchanged badge
    // must not show the standard one.
    EXPECT_EQ(o.badge->shader, eng::Shader::Find(eng::Shader::kSprites));
    EXPECT_TRUE(log.Contains("SetShaders::OnStarted(): no shader named 'Custom/DoesNotExist'"));
}

}  // namespace
