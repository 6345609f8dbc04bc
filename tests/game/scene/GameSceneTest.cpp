// The designer's scene built whole, headless, and checked against what the game's parts read:
// every link set, the cue channels in order, the model's variants and the grip rigs' gloves in
// their two orders, the speed slider against the grinder steps, the overlays, the flags
// against the localization resource, the dialogs' buttons, and no localized label on a label
// the screen controller writes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Config.h"
#include "engine/platform/FolderResources.h"
#include "engine/platform/Services.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/Director.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"
#include "game/effects/FadeinFadeOut.h"
#include "game/effects/ModelViewRotation.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/AssetNames.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/scene/art/AssetNames.h"
#include "game/shell/ApplicationExit.h"
#include "game/shell/GoogleMobileAdsManager.h"
#include "game/ui/Contrast.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/RPMSlider.h"
#include "game/ui/RizurIvovideTip.h"
#include "game/ui/UIManager.h"

namespace {

using eng::SceneObject;

// The engine's resource service and the test's own reading of AllLanguageText.json both start from
// this folder, so the flags are compared with the same resource the game is given.
const std::string kAssets = std::string(GS_SOURCE_DIR) + "/assets";

struct SceneWorld {
    test::TestWorld world;
    scene::GameScene s;

    // `partnerUrl`: the partner link's address setting (none when null).
    explicit SceneWorld(const char* partnerUrl = nullptr) {
        eng::ProvideService<eng::Resources>(world.engine(),
                                            std::make_shared<eng::FolderResources>(kAssets));
        if (partnerUrl) {
            auto config = std::make_shared<eng::Config>();
            config->Set(std::string(eng::ConfigKey::kPartnerUrl), partnerUrl);
            world.engine().Provide<eng::Config>(config);
        }
        s = scene::BuildGameScene(world.engine());
        world.Step(2);
    }
    StaticData& data() { return *s.catalogue.Get(); }
    UIManager* ui() { return world.scene().FindFirst<UIManager>(true); }
};

std::vector<SceneObject*> Children(SceneObject& g) {
    std::vector<SceneObject*> out;
    for (eng::Transform* t : g.transform().Children())
        out.push_back(&t->sceneObject());
    return out;
}

std::string LabelKey(eng::ui::Button* button) {
    if (!button) return "(no button)";
    eng::Transform* label = button->transform().Find("Label");
    auto* key = label ? label->sceneObject().Get<LocalizedText>() : nullptr;
    return key ? key->localizationKey : "(no localized label)";
}

TEST(GameScene, EveryLinkTheDirectorReadsIsSet) {
    SceneWorld w;
    Director* d = Director::SharedDirector.Get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->camera);
    EXPECT_TRUE(d->camPos1 && d->camPos2 && d->camPos3);
    EXPECT_TRUE(d->showLoadoutButtonItem);
    EXPECT_TRUE(d->grinder);
    EXPECT_EQ(d->uiManager.Get(), w.ui());
    // And the screen controller's calls come back to this director.
    ASSERT_NE(w.ui(), nullptr);
    EXPECT_EQ(w.ui()->director.Get(), d);
    ASSERT_TRUE(d->hurtScreenEffect);
    // The overlay's first child carries the text the flashes fade.
    auto children = Children(d->hurtScreenEffect->sceneObject());
    ASSERT_FALSE(children.empty());
    EXPECT_NE(children[0]->Get<eng::ui::Text>(), nullptr);
    // The camera is a root object, so the tweens' local pose is its world pose; it starts at
    // the start view.
    EXPECT_EQ(d->camera->transform().Parent(), nullptr);
    EXPECT_LT(eng::Vec3::Distance(d->camera->transform().Position(), d->camPos1->Position()),
              1e-4f);
    // The 3D button is hidden until the loadout view and has a shape to be touched.
    EXPECT_FALSE(d->showLoadoutButtonItem->sceneObject().IsShown());
    EXPECT_NE(d->showLoadoutButtonItem->Get<eng::HitBox>(), nullptr);
}

TEST(GameScene, EveryLinkTheScreenControllerReadsIsSet) {
    SceneWorld w;
    UIManager* ui = w.ui();
    ASSERT_NE(ui, nullptr);
    // The scene's own, and shown for the whole run once the scene is built.
    EXPECT_EQ(w.s.ui.Get(), ui);
    EXPECT_TRUE(ui->sceneObject().IsShown());
    const std::pair<const char*, bool> links[] = {
        {"splashScreen", bool(ui->splashScreen)},
        {"startScreen", bool(ui->startScreen)},
        {"loadoutScreen", bool(ui->loadoutScreen)},
        {"loadoutPopup", bool(ui->loadoutPopup)},
        {"simulationHUD", bool(ui->simulationHUD)},
        {"accidentScreen", bool(ui->accidentScreen)},
        {"selectedItemIndicator", bool(ui->selectedItemIndicator)},
        {"selectedItemsHUD", bool(ui->selectedItemsHUD)},
        {"languageButton", bool(ui->languageButton)},
        {"headGearView", bool(ui->headGearView)},
        {"handGearView", bool(ui->handGearView)},
        {"attireGearView", bool(ui->attireGearView)},
        {"grinderDiscView", bool(ui->grinderDiscView)},
        {"grindingObjectsView", bool(ui->grindingObjectsView)},
        {"poseView", bool(ui->poseView)},
        {"handGearPrefab", bool(ui->handGearPrefab)},
        {"headGearPrefab", bool(ui->headGearPrefab)},
        {"attireGearPrefab", bool(ui->attireGearPrefab)},
        {"grinderDiscPrefab", bool(ui->grinderDiscPrefab)},
        {"grindingObjectsPrefab", bool(ui->grindingObjectsPrefab)},
        {"poseObjectsPrefab", bool(ui->poseObjectsPrefab)},
        {"rpmSlider", bool(ui->rpmSlider)},
        {"warningPopup", bool(ui->warningPopup)},
        {"introPopup", bool(ui->introPopup)},
        {"itemNameDisplay", bool(ui->itemNameDisplay)},
        {"itemDescriptionDisplay", bool(ui->itemDescriptionDisplay)},
        {"accidentNameDisplay", bool(ui->accidentNameDisplay)},
        {"accidentDescriptionDisplay", bool(ui->accidentDescriptionDisplay)},
        {"loadoutHeader", bool(ui->loadoutHeader)},
        {"GrindingSpeedText", bool(ui->GrindingSpeedText)},
        {"selectedItemAnimation", bool(ui->selectedItemAnimation)},
        {"accidentImage", bool(ui->accidentImage)},
        {"facebreakSprite", bool(ui->facebreakSprite)},
        {"handbreakSprite", bool(ui->handbreakSprite)},
        {"successSprite", bool(ui->successSprite)},
        {"localizationController", bool(ui->localizationController)},
        {"model", bool(ui->model)},
        {"modelView", bool(ui->modelView)},
        {"itemLoadOut", bool(ui->itemLoadOut)},
        {"splashFill", bool(ui->splashFill)},
        {"uiCamera", bool(ui->uiCamera)},
        {"canvas0", bool(ui->canvas0)},
        {"canvas1", bool(ui->canvas1)},
        {"grinderView", bool(ui->grinderView)},
        {"grinderPrefab", bool(ui->grinderPrefab)},
        {"director", bool(ui->director)},
    };
    for (const auto& [name, set] : links) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(set);
    }
    ASSERT_EQ(ui->selectedItemsImageList.size(), 7u);
    for (const auto& slot : ui->selectedItemsImageList)
        EXPECT_TRUE(slot);
    // The bar's slots, by category value: each slot's picture is its image.
    ASSERT_EQ(ui->categoryButtons.size(), 7u);
    for (size_t t = 0; t < 7; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(ui->categoryButtons[t] && ui->selectedItemsImageList[t]);
        EXPECT_EQ(ui->selectedItemsImageList[t]->transform().Parent(),
                  &ui->categoryButtons[t]->transform());
    }
    ASSERT_TRUE(ui->splashFill);
    auto* fill = ui->splashFill->Get<eng::ui::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->filled);
    // The confirmation's controls are the frame's first child; the frame catches the pointer.
    ASSERT_FALSE(Children(*ui->modelView.Get()).empty());
    EXPECT_NE(ui->modelView->Get<eng::ui::Image>(), nullptr);
    // The popup flies to one slot per category, and reports to this controller.
    ASSERT_TRUE(ui->selectedItemAnimation);
    EXPECT_EQ(ui->selectedItemAnimation->uiManager.Get(), ui);
    EXPECT_EQ(ui->selectedItemAnimation->targetPositions.size(), 7u);
    EXPECT_TRUE(ui->selectedItemAnimation->startingPosition);
    EXPECT_TRUE(ui->selectedItemAnimation->middlePosition);
    EXPECT_TRUE(ui->selectedItemAnimation->itemName);
    EXPECT_TRUE(ui->selectedItemAnimation->selectedItemImage);
}

TEST(GameScene, TheCatalogueHasEveryPictureAndModel) {
    SceneWorld w;
    StaticData& d = w.data();
    for (int t = 0; t < 7; ++t) {
        auto type = static_cast<LoadoutObjectType>(t);
        SCOPED_TRACE(t);
        ASSERT_FALSE(d.ListOf(type).empty());
        for (const LoadoutItemInfo& item : d.ListOf(type))
            EXPECT_TRUE(item.image);
    }
    for (const LoadoutItemInfo& object : d.grindingObjectInfos) {
        SCOPED_TRACE(object.name);
        ASSERT_TRUE(object.model);
        EXPECT_FALSE(object.model->IsShown());  // shown by an attempt
    }
    for (const LoadoutItemInfo& grip : d.grinderGripInfos) {
        SCOPED_TRACE(grip.name);
        ASSERT_TRUE(grip.model);
        EXPECT_NE(grip.model->Get<GripController>(), nullptr);
        EXPECT_FALSE(grip.model->IsShown());  // every rig hides itself
    }
    // The carousels' rings and touch areas.
    for (const auto& view : w.s.views) {
        if (!view) continue;
        EXPECT_TRUE(view->carousel);
        EXPECT_TRUE(view->touchableArea);
        EXPECT_GT(view->carousel->radius, 0);
    }
}

TEST(GameScene, NineAudioChannelsInCueOrder) {
    SceneWorld w;
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->audioSources.size(), 9u);
    // Holds clip addresses, not names. If two cues were given the same clip, each channel could
    // still match its own lookup, but the set would end with fewer than nine entries.
    std::set<const eng::AudioClip*> distinct;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        eng::AudioSource* channel = audio->Sources(static_cast<AudioList>(i));
        ASSERT_NE(channel, nullptr);
        // Channel i plays cue i's own clip; the loop's is recorded at the chosen speed.
        const auto cue = static_cast<AudioList>(i);
        // The loop's clip is looked up by the speed of the grinder selected at the start, so this
        // also shows that the channel was brought in line with that selection by the end of the
        // first two frames.
        auto clip = eng::AssetRegistry::Current().FindAudioClip(
            cue == AudioList::GRINDINGLOOP
                ? scene::names::GrindingLoopAt(w.data().selectedGrinder->rpm)
                : scene::names::CueClip(cue));
        // Without this, a clip missing from the registry would match a channel that has no clip
        // either.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(channel->clip, clip);
        distinct.insert(clip.get());
    }
    EXPECT_EQ(distinct.size(), 9u);
    // NONE is an accepted argument that gives no channel, so callers can pass it and test the
    // result for null.
    EXPECT_EQ(audio->Sources(AudioList::NONE), nullptr);
}

// Level in dB (full scale 0) of a channel's clip at its volume: the loudest 50 ms window's RMS.
float LoudestWindowDb(const eng::AudioSource& channel) {
    const auto& samples = channel.clip->samples;
    const size_t window = static_cast<size_t>(channel.clip->sampleRate) / 20;
    double best = 0, sum = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = samples[i] / 32768.0;
        sum += v * v;
        if (i >= window) {
            const double old = samples[i - window] / 32768.0;
            sum -= old * old;
        }
        if (i + 1 >= window) best = std::max(best, sum / static_cast<double>(window));
    }
    return static_cast<float>(10.0 * std::log10(std::max(best, 1e-12)) +
                              20.0 * std::log10(std::max(channel.volume, 1e-6f)));
}

TEST(GameScene, TheAccidentBangStandsWellOutOverTheGrindingLoop) {
    SceneWorld w;
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    const eng::AudioSource* bang = audio->Sources(AudioList::ACCIDENT);
    const eng::AudioSource* loop = audio->Sources(AudioList::GRINDINGLOOP);
    ASSERT_TRUE(bang && loop && bang->clip && loop->clip);
    EXPECT_GE(LoudestWindowDb(*bang) - LoudestWindowDb(*loop), 6.0f);
}

TEST(GameScene, TheOrangeOfNamesReadsOnThePanelsAsBodyText) {
    // Not only as large text: at the smallest screen an item's name is body-sized.
    EXPECT_GE(contrast::Ratio(scene::look::kAccentDark, scene::look::kPaper),
              contrast::kNormalRatio);
}

TEST(GameScene, TheModelsChildrenMatchTheCatalogue) {
    SceneWorld w;
    StaticData& d = w.data();
    ASSERT_TRUE(w.s.ui->model);
    auto children = Children(*w.s.ui->model.Get());
    ASSERT_GE(children.size(), 4u);
    // What each variant shows, by the item's id.
    const std::map<int, std::string> aprons = {
        {0, "LeatherApron"}, {1, "NylonJacket"}, {2, "CottonTShirt"}};
    const std::map<int, std::string> faces = {
        {0, "FaceShield"}, {1, "SafetyGlasses"}, {2, "BaseballCap"}};
    const std::map<int, std::string> gloves = {{0, "Leather"}, {1, "Rubber"}, {2, "Bare"}};
    struct Case {
        size_t child;
        LoadoutObjectType type;
        const std::map<int, std::string>* names;
    };
    for (Case c : {Case{1, LoadoutObjectType::EyeGear, &aprons},
                   Case{2, LoadoutObjectType::HeadGear, &faces}}) {
        SCOPED_TRACE(c.child);
        auto variants = Children(*children[c.child]);
        ASSERT_EQ(variants.size(), d.ListOf(c.type).size());
        for (size_t i = 0; i < variants.size(); ++i)
            EXPECT_EQ(variants[i]->name, c.names->at(d.ListOf(c.type)[i].id));
    }
    // Pose node 0 before a grip is chosen, node k + 1 for grip k; each node's first child
    // holds the glove variants in glove catalogue order.
    auto poses = Children(*children[3]);
    ASSERT_EQ(poses.size(), d.grinderGripInfos.size() + 1);
    for (size_t k = 0; k < d.grinderGripInfos.size(); ++k)
        EXPECT_EQ(poses[k + 1]->name, "PoseGrip" + std::to_string(d.grinderGripInfos[k].id));
    for (SceneObject* node : poses) {
        SCOPED_TRACE(node->name);
        auto variants = Children(*Children(*node).at(0));
        ASSERT_EQ(variants.size(), d.handGearInfos.size());
        for (size_t i = 0; i < variants.size(); ++i)
            EXPECT_EQ(variants[i]->name, gloves.at(d.handGearInfos[i].id));
    }
    // The drag area starts off; the turning has its camera, area and start pose.
    ASSERT_TRUE(w.s.modelBox);
    EXPECT_FALSE(w.s.modelBox->IsEnabled());
    auto* turn = w.s.ui->model->Get<ModelViewRotation>();
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->cam && turn->init);
    EXPECT_EQ(turn->modelArea.Get(), w.s.modelBox.Get());
}

// The grip controller shows entries 2 and 3 for the leather gloves (id 0) and 0 and 1 for the
// rubber ones (id 1): the rigs' gloves must stand in that order, which is not the catalogue's.
TEST(GameScene, TheGripRigsGlovesAreInTheGripControllersOrder) {
    SceneWorld w;
    StaticData& d = w.data();
    ASSERT_EQ(w.s.gripRigs.size(), d.grinderGripInfos.size());
    for (const auto& rig : w.s.gripRigs) {
        SCOPED_TRACE(rig->sceneObject().name);
        ASSERT_EQ(rig->gloves.size(), 4u);
        for (const auto& glove : rig->gloves)
            ASSERT_TRUE(glove);
        EXPECT_EQ(rig->gloves[0]->name, "RubberGlove");
        EXPECT_EQ(rig->gloves[1]->name, "RubberGlove");
        EXPECT_EQ(rig->gloves[2]->name, "LeatherGlove");
        EXPECT_EQ(rig->gloves[3]->name, "LeatherGlove");
        // Each pair: one glove per hand, the right hand first.
        EXPECT_EQ(rig->gloves[0]->transform().Parent(), rig->gloves[2]->transform().Parent());
        EXPECT_EQ(rig->gloves[1]->transform().Parent(), rig->gloves[3]->transform().Parent());
        EXPECT_NE(rig->gloves[0]->transform().Parent(), rig->gloves[1]->transform().Parent());
        EXPECT_EQ(rig->gloves[0]->transform().Parent()->sceneObject().name, "RightHand");
        ASSERT_TRUE(rig->sparksParticleSystem);
        EXPECT_NE(rig->sparksParticleSystem->Get<eng::ParticleEmitter>(), nullptr);
        auto* animator = rig->Get<eng::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller, nullptr);
        for (const std::string& state :
             {rig->holdingAnimationName, rig->grindingAnimationName, rig->accidentAnimationName}) {
            SCOPED_TRACE(state);
            int i = animator->controller->IndexOf(state);
            ASSERT_GE(i, 0);
            EXPECT_GT(animator->controller->states[static_cast<size_t>(i)].length, 0);
        }
        EXPECT_TRUE(animator->controller
                        ->states[static_cast<size_t>(
                            animator->controller->IndexOf(rig->grindingAnimationName))]
                        .loop);
    }
    // Dressed for each glove choice: exactly the entries the controller picks are shown.
    struct Case {
        int gloveId;
        std::set<size_t> shown;
    };
    GripController* rig = w.s.gripRigs.front().Get();
    for (Case c : {Case{0, {2, 3}}, Case{1, {0, 1}}, Case{2, {}}}) {
        SCOPED_TRACE(c.gloveId);
        for (LoadoutItemInfo& g : d.handGearInfos)
            if (g.id == c.gloveId) d.selectedHandGear = &g;
        rig->sceneObject().SetShown(true);
        rig->StartHolding();
        for (size_t e = 0; e < 4; ++e)
            EXPECT_EQ(rig->gloves[e]->IsShown(), c.shown.count(e) == 1) << "entry " << e;
        rig->Reset();
    }
}

TEST(GameScene, TheSpeedSliderMatchesTheGrinderSteps) {
    SceneWorld w;
    RPMSlider* rpm = w.s.ui->rpmSlider.Get();
    ASSERT_NE(rpm, nullptr);
    ASSERT_TRUE(rpm->slider);
    const size_t steps = w.data().grinderInfos.size();
    EXPECT_EQ(rpm->slider->MinValue(), 0);
    EXPECT_EQ(rpm->slider->MaxValue(), static_cast<float>(steps - 1));
    EXPECT_TRUE(rpm->slider->WholeNumbers());
    ASSERT_EQ(rpm->toggles.size(), steps);
    // One toggle on, at the chosen step, and all in one group.
    for (size_t i = 0; i < steps; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rpm->toggles[i]);
        EXPECT_EQ(rpm->toggles[i]->IsOn(), static_cast<int32_t>(i) == rpm->value);
        EXPECT_EQ(rpm->toggles[i]->Group(), rpm->toggles[0]->Group());
    }
}

TEST(GameScene, FiveOverlaysAndTheirTwoSprites) {
    SceneWorld w;
    UIManager* ui = w.ui();
    ASSERT_EQ(ui->overLay.size(), 5u);
    for (const auto& overlay : ui->overLay) {
        ASSERT_TRUE(overlay);
        SCOPED_TRACE(overlay->Path());
        EXPECT_NE(overlay->Get<eng::ui::Image>(), nullptr);
        EXPECT_NE(overlay->Get<FadeinFadeOut>(), nullptr);
        EXPECT_FALSE(overlay->IsShown());
    }
    // Apron, gloves, face, disc and grip: on the bar's slots of those categories.
    const int slots[5] = {0, 1, 2, 3, 6};
    for (int o = 0; o < 5; ++o)
        EXPECT_EQ(ui->overLay[o]->transform().Parent(),
                  &ui->categoryButtons[slots[o]]->transform());
    ASSERT_EQ(ui->overLaySprites.size(), 2u);
    EXPECT_TRUE(ui->overLaySprites[0] && ui->overLaySprites[1]);
    EXPECT_NE(ui->overLaySprites[0], ui->overLaySprites[1]);
}

TEST(GameScene, TheFlagsAreTheResourcesLanguages) {
    SceneWorld w;
    std::ifstream file(kAssets + "/AllLanguageText.json", std::ios::binary);
    const nlohmann::json resource = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(resource.is_object());
    std::set<std::string> languages;
    for (const auto& [language, table] : resource.items())
        languages.insert(language);
    LocalizationController* c = w.s.ui->localizationController.Get();
    ASSERT_NE(c, nullptr);
    std::set<std::string> flags;
    for (const auto& flag : c->flags) {
        ASSERT_TRUE(flag);
        flags.insert(flag->name);
    }
    EXPECT_EQ(flags, languages);
    EXPECT_EQ(c->flags.size(), languages.size());
    EXPECT_TRUE(c->languageButtonText && c->languageButtonFlag && c->languagePopup);
    EXPECT_NE(c->languageButtonText->Get<eng::ui::Text>(), nullptr);
    EXPECT_NE(c->languageButtonFlag->Get<eng::ui::Image>(), nullptr);
    // One entry in the popup per language.
    EXPECT_EQ(Children(*c->languagePopup.Get()).size(), languages.size());
}

TEST(GameScene, EachDialogsButtons) {
    SceneWorld w;
    struct Case {
        const char* dialog;
        DialogueBox* box;
        std::vector<std::string> keys;  // caption of button 0, 1, ...
    };
    auto* exitPrompt = w.world.scene().FindFirst<ApplicationExit>(true);
    ASSERT_NE(exitPrompt, nullptr);
    const Case cases[] = {
        {"intro", w.s.ui->introPopup.Get(), {"OK"}},
        // Button 0 changes the gear, button 1 carries on.
        {"warning", w.s.ui->warningPopup.Get(), {"Change gear", "Continue"}},
        // Button 0 ends the program.
        {"quit", exitPrompt->quitPrompt.Get(), {"Quit", "No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_NE(c.box, nullptr);
        EXPECT_TRUE(c.box->title && c.box->message);
        ASSERT_EQ(c.box->buttons.size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(LabelKey(c.box->buttons[i].Get()), c.keys[i]);
        EXPECT_FALSE(c.box->sceneObject().IsShown());
    }
}

TEST(GameScene, NoLocalizedLabelOnALabelTheGameWrites) {
    SceneWorld w;
    UIManager* ui = w.ui();
    std::vector<std::pair<std::string, eng::ui::Text*>> written = {
        {"itemNameDisplay", ui->itemNameDisplay.Get()},
        {"itemDescriptionDisplay", ui->itemDescriptionDisplay.Get()},
        {"accidentNameDisplay", ui->accidentNameDisplay.Get()},
        {"accidentDescriptionDisplay", ui->accidentDescriptionDisplay.Get()},
        {"loadoutHeader", ui->loadoutHeader.Get()},
        {"GrindingSpeedText", ui->GrindingSpeedText.Get()},
        {"fact", w.s.factOfTheDay->tipText.Get()},
        {"popup caption", ui->selectedItemAnimation->itemName.Get()},
        {"loadout summary", w.s.loadoutSummary.Get()},
    };
    for (DialogueBox* box :
         {w.s.ui->introPopup.Get(), w.s.ui->warningPopup.Get(), w.s.quitPrompt.Get()}) {
        written.emplace_back(box->sceneObject().name + " title", box->title.Get());
        written.emplace_back(box->sceneObject().name + " message", box->message.Get());
    }
    written.emplace_back("language button",
                         ui->localizationController->languageButtonText->Get<eng::ui::Text>());
    for (const auto& [name, label] : written) {
        SCOPED_TRACE(name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Get<LocalizedText>(), nullptr);
    }
}

TEST(GameScene, TheShellIsInPlace) {
    SceneWorld w;
    GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->preloader.Get(), w.s.preloader.Get());
    ASSERT_TRUE(w.s.partnerLink);
    // The partner link lives on the start screen.
    EXPECT_TRUE(w.s.partnerLink->transform().IsChildOf(&w.s.ui->startScreen->transform()));
    // The HUD carries both ways back.
    EXPECT_TRUE(
        w.s.backToLoadoutButton->transform().IsChildOf(&w.s.ui->simulationHUD->transform()));
    EXPECT_TRUE(w.s.backToMenuButton->transform().IsChildOf(&w.s.ui->simulationHUD->transform()));
}

// A partner link that could open nothing would be a button that does nothing: it shows only
// with an address the rules allow.
TEST(GameScene, ThePartnerLinkShowsOnlyWithAnAddressItCanOpen) {
    struct Case {
        const char* url;  // null: not set
        bool shown;
    };
    for (Case c : {Case{nullptr, false}, Case{"", false}, Case{"http://partner.example/", false},
                   Case{"https://partner.example/", true}}) {
        SCOPED_TRACE(c.url ? c.url : "(not set)");
        SceneWorld w(c.url);
        ASSERT_TRUE(w.s.partnerLink);
        EXPECT_EQ(w.s.partnerLink->IsShown(), c.shown);
    }
}

// The paths the README lists for scripts.
TEST(GameScene, TheDocumentedPathsExist) {
    SceneWorld w;
    // Each entry is a full path from a root object, so renaming or moving any object along the way
    // breaks it. The dialogs are hidden at this point, and their buttons still have to be found.
    for (const char* path : {
             "Canvas/StartScreen/TitleCard/PlayButton",
             "Canvas/StartScreen/PartnerLink",
             "Canvas/StartScreen/FactPanel/FactLabel",
             "Canvas/LanguageButton",
             "Canvas/LoadoutScreen/Column/Inner/Header",
             "Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/LeftArrow",
             "Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/RightArrow",
             "Canvas/LoadoutScreen/Column/Inner/RPMSlider/Slider",
             "Canvas/LoadoutScreen/Column/Inner/RPMSlider/Steps/Step1",
             "Canvas/LoadoutScreen/Column/Inner/DoneButton",
             "Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton",
             "Canvas/LoadoutScreen/ModelView/Controls/BackButton",
             "Canvas/SelectedItemsHUD/Slot0",
             "Canvas/SelectedItemsHUD/Slot6",
             "Canvas/SimulationHUD/BackButton",
             "Canvas/SimulationHUD/MenuButton",
             "Canvas/AccidentScreen/Card/RetryButton",
             "Canvas/AccidentScreen/Card/MenuButton",
             "Canvas/SplashScreen/ProgressBar/SplashFill",
             "DialogCanvas/IntroPopup/Frame/OkButton",
             "DialogCanvas/WarningPopup/Frame/ChangeGearButton",
             "DialogCanvas/WarningPopup/Frame/ContinueButton",
             "DialogCanvas/QuitPrompt/Frame/QuitButton",
             "DialogCanvas/QuitPrompt/Frame/StayButton",
             "DialogCanvas/LanguagePopup/German",
             "Workshop/LoadoutButton",
             "Workshop/DisplayGrinder",
             "Workshop/SteelPipe",
             "Model",
             "ItemLoadOut/PoseView",
             "GripRigs/GripRig0",
             "Director/camPos1",
             "Main Camera",
         }) {
        SCOPED_TRACE(path);
        EXPECT_NE(w.world.scene().Find(path), nullptr);
    }
}

}  // namespace

namespace {

// The grinders' nameplates and disc labels and the grinding loop follow the chosen speed and
// disc; a speed without its own clip plays the loop the channel was built with.
TEST(GameScene, TheNameplateTheDiscAndTheLoopFollowTheLoadout) {
    SceneWorld w;
    StaticData& d = w.data();
    auto& registry = eng::AssetRegistry::Current();
    eng::AudioSource* loop = AudioManager::Instance()->Sources(AudioList::GRINDINGLOOP);
    ASSERT_NE(loop, nullptr);
    const auto base = registry.FindAudioClip(scene::names::CueClip(AudioList::GRINDINGLOOP));
    // The shared materials of the grinders' nameplate and disc label.
    std::shared_ptr<eng::Material> plate, label;
    for (auto* r : w.s.grinder->FindBelow<eng::MeshRenderer>(true)) {
        if (r->sharedMaterial && r->sharedMaterial->name == "Nameplate") plate = r->sharedMaterial;
        if (r->sharedMaterial && r->sharedMaterial->name == "DiscLabel") label = r->sharedMaterial;
    }
    ASSERT_TRUE(plate && label);
    for (LoadoutItemInfo& step : d.grinderInfos) {
        SCOPED_TRACE(step.rpm);
        d.selectedGrinder = &step;
        w.world.Step(1);
        auto own = registry.FindAudioClip(scene::names::GrindingLoopAt(step.rpm));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(loop->clip, own);
        EXPECT_EQ(plate->mainTexture, registry.FindTexture(art::NameplateTextureName(step.rpm)));
    }
    d.grinderInfos.back().rpm = 1234;  // a speed the art has no loop for
    d.selectedGrinder = &d.grinderInfos.back();
    w.world.Step(1);
    EXPECT_EQ(loop->clip, base);
    for (LoadoutItemInfo& disc : d.grinderDiscInfos) {
        SCOPED_TRACE(disc.id);
        d.selectedGrinderDisc = &disc;
        w.world.Step(1);
        EXPECT_EQ(label->mainTexture, registry.FindTexture(art::ItemSpriteName(
                                          LoadoutObjectType::GrinderDisc, disc.id)));
    }
}

}  // namespace

namespace {

// Every control of every screen and dialog lies on the screen and above the banner strip, at
// each screen shape and after the window changes size (the interface follows the new size).
TEST(GameScene, EveryControlIsOnTheScreenAboveTheBanner) {
    struct Screen {
        int width, height;
    };
    SceneWorld w;
    const std::vector<SceneObject*> screens = {w.s.ui->startScreen.Get(),
                                               w.s.ui->loadoutScreen.Get(),
                                               w.s.ui->loadoutPopup.Get(),
                                               w.s.ui->modelView.Get(),
                                               w.s.ui->simulationHUD.Get(),
                                               w.s.ui->accidentScreen.Get(),
                                               w.s.ui->selectedItemsHUD.Get(),
                                               &w.s.ui->introPopup->sceneObject(),
                                               &w.s.ui->warningPopup->sceneObject(),
                                               &w.s.quitPrompt->sceneObject(),
                                               w.s.ui->localizationController->languagePopup.Get()};
    for (SceneObject* g : screens) {
        ASSERT_NE(g, nullptr);
        g->SetShown(true);
        for (eng::Transform* c : g->transform().Children())
            c->sceneObject().SetShown(true);  // the confirmation's controls, the speed panel
    }
    for (Screen screen :
         {Screen{1024, 768}, Screen{1920, 1080}, Screen{2400, 1080}, Screen{1280, 720}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        w.world.SetScreen(screen.width, screen.height);
        w.world.Step(2);
        const float banner = eng::AdNetwork::Current().BannerHeight(eng::AdSize::Banner,
                                                                    screen.width, screen.height);
        ASSERT_GT(banner, 0);
        for (SceneObject* g : screens)
            for (auto* b : g->FindBelow<eng::ui::Control>(true)) {
                SCOPED_TRACE(b->sceneObject().Path());
                eng::ui::Rect r = eng::ui::RectLayout::Of(b->sceneObject()).ScreenRect();
                EXPECT_GE(r.x, -0.5f);
                EXPECT_LE(r.x + r.width, screen.width + 0.5f);
                EXPECT_GE(r.y, banner - 0.5f);
                EXPECT_LE(r.y + r.height, screen.height + 0.5f);
            }
    }
}

// Made for 16:9, the bar shrinks on narrower screens so that it stays right of the middle, where
// the confirmation's enlarged worker stands; on 16:9 and wider it keeps its size.
TEST(GameScene, TheSelectedItemsBarStaysClearOfTheMiddle) {
    struct Case {
        int width, height;
        float slotPixels;  // one slot's width on the screen
    };
    SceneWorld w;
    SceneObject* bar = w.s.ui->selectedItemsHUD.Get();
    ASSERT_NE(bar, nullptr);
    bar->SetShown(true);
    for (Case c : {Case{1024, 768, 100 * 0.75f * 768 / 1080}, Case{1920, 1080, 100},
                   Case{1280, 720, 100 * 720.0f / 1080}, Case{2400, 1080, 100}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        w.world.SetScreen(c.width, c.height);
        w.world.Step(2);
        eng::ui::Rect slot =
            eng::ui::RectLayout::Of(w.s.ui->categoryButtons[0]->sceneObject()).ScreenRect();
        EXPECT_NEAR(slot.width, c.slotPixels, 0.5f);
        eng::ui::Rect r = eng::ui::RectLayout::Of(*bar).ScreenRect();
        EXPECT_GT(r.x, c.width * 0.56f);
        EXPECT_LE(r.x + r.width, c.width + 0.5f);
    }
}

// The confirmation's frame takes the loadout column's place: the column hides with it shown and
// comes back with it hidden, also when the whole loadout screen went away in between.
TEST(GameScene, TheConfirmationHidesTheLoadoutColumn) {
    SceneWorld w;
    SceneObject* screen = w.s.ui->loadoutScreen.Get();
    SceneObject* view = w.s.ui->modelView.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(view, nullptr);
    eng::Transform* column = screen->transform().Find("Column");
    ASSERT_NE(column, nullptr);
    screen->SetShown(true);
    EXPECT_TRUE(column->sceneObject().IsShownInTree());
    view->SetShown(true);
    EXPECT_FALSE(column->sceneObject().IsShownInTree());
    // Confirmed: the screen goes first, then the frame; the next visit shows the column.
    screen->SetShown(false);
    view->SetShown(false);
    screen->SetShown(true);
    EXPECT_TRUE(column->sceneObject().IsShownInTree());
    view->SetShown(true);
    view->SetShown(false);
    EXPECT_TRUE(column->sceneObject().IsShownInTree());
}

}  // namespace

// On a 4:3 screen the rings are smaller, so the items at their back stay clear of the worker,
// who stands closer there; the touch area follows the ring.
TEST(GameScene, TheRingsAreSmallerOnA43Screen) {
    struct Case {
        int width, height;
        float radius;
    };
    for (Case c : {Case{1920, 1080, scene::layout::kCarouselRadius},
                   Case{1024, 768, scene::layout::kNarrowCarouselRadius},
                   Case{800, 600, scene::layout::kNarrowCarouselRadius}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::TestWorld world;
        world.SetScreen(c.width, c.height);
        eng::ProvideService<eng::Resources>(world.engine(),
                                            std::make_shared<eng::FolderResources>(kAssets));
        scene::GameScene s = scene::BuildGameScene(world.engine());
        world.Step(2);
        for (auto& view : s.views) {
            ASSERT_TRUE(view);
            ASSERT_TRUE(view->carousel);
            EXPECT_FLOAT_EQ(view->carousel->radius, c.radius);
            ASSERT_TRUE(view->touchableArea);
            auto* box = dynamic_cast<eng::HitBox*>(view->touchableArea.Get());
            ASSERT_TRUE(box);
            EXPECT_FLOAT_EQ(box->center.z, c.radius);
        }
    }
}
