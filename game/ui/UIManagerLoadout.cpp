// The screen controller's gear loadout: one category open at a time (a carousel, or the RPM
// slider for the grinder speed), the model dressed in the front item, Done flying the item into
// the selected-items bar and storing it in the catalogue, and the validation that opens the next
// unconfirmed category or starts the confirmation on the model.

#include <cmath>
#include <limits>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/core/StaticData.h"
#include "game/localization/LocalNumbers.h"
#include "game/localization/LocalizationKey.h"
#include "game/ui/UIManager.h"

namespace {

// The heading of each category, by category value.
constexpr LocalizationKeyTable<7> kHeaders = {
    "Please select an apron",
    "Please select protection for your hands",
    "Please select protection for your face",
    "Please select a disc to grind with",
    "Please select the object to grind",
    "loadoutHeader",
    "Please select how you want to hold the grinder.",
};

// Matches the size of kHeaders. OpenCategory tests an index against this count before it reads a
// heading, and the validation scan walks the same range of allGearViewed.
constexpr int32_t kCategoryCount = 7;

// Model children that hold the variants.
constexpr int kApronNode = 1;
constexpr int kFaceNode = 2;
// This one node serves two categories: its children are the poses, and child 0 of each pose holds
// that pose's glove variants.
constexpr int kPoseNode = 3;

const char* GroupName(int child) {
    return child == kApronNode ? "aprons" : (child == kFaceNode ? "face protection" : "poses");
}

// Shows child `index` of `group` and hides the others; false (and nothing changed) when there
// is no such child.
bool ShowOnly(eng::Transform& group, int32_t index) {
    // Checked before the hiding loop, so a bad index leaves the current variant on instead of a
    // model with nothing shown.
    if (index < 0 || index >= group.ChildCount()) return false;
    for (eng::Transform* child : group.Children())
        child->sceneObject().SetShown(false);
    group.Child(index)->sceneObject().SetShown(true);
    return true;
}

// One flag per child, in child order. A null group gives an empty list, which RestoreChildren then
// treats as nothing to restore.
std::vector<bool> ActiveChildren(const eng::Transform* group) {
    std::vector<bool> out;
    if (group)
        for (const eng::Transform* child : group->Children())
            out.push_back(child->sceneObject().IsShown());
    return out;
}

void RestoreChildren(eng::Transform* group, const std::vector<bool>& shown) {
    if (!group) return;
    // Stops at the shorter of the two, so children beyond the recorded flags keep the state they
    // have.
    for (size_t i = 0; i < shown.size() && i < group->Children().size(); ++i)
        group->Children()[i]->sceneObject().SetShown(shown[i]);
}

}  // namespace

// ---- Carousels ----

void UIManager::SetListData(LoadoutItemList& infos,
                            const eng::Template<LoadoutItemDisplay>& displayPrefab,
                            CarouselLayoutScrollController* viewController) {
    if (!viewController) {
        GS_LOG_HERE("a carousel is missing; its " + std::to_string(infos.size()) +
                    " items are not shown");
        return;
    }
    eng::Transform& ring = viewController->transform();
    if (!displayPrefab) {
        GS_LOG_HERE("'" + viewController->sceneObject().name +
                    "' has no display template; it stays empty");
    } else {
        // Taken by reference because SetData receives the address of the element. The address of a
        // loop copy would be dead at the end of its pass.
        for (LoadoutItemInfo& item : infos) {
            LoadoutItemDisplay* display = eng::Clone(sceneObject().scene(), displayPrefab, &ring);
            if (!display) {
                GS_LOG_HERE("the template of '" + viewController->sceneObject().name +
                            "' built nothing");
                continue;
            }
            // The item's place on the ring is its place in the catalogue list.
            if (display->transform().Parent() != &ring) display->transform().SetParent(&ring);
            display->SetData(&item);
        }
    }
    eng::Ref<CarouselLayoutScrollController> view(viewController);
    // The handler goes through a Ref, and OnItemSelected turns away a null as well as any carousel
    // other than the open one, so every carousel can stay subscribed while hidden.
    viewController->OnValueChanged.Add([this, view] { OnItemSelected(view.Get()); }, this);
}

void UIManager::DeactivateAllCarousels() {
    for (auto* view : {&handGearView, &headGearView, &attireGearView, &grinderDiscView,
                       &grindingObjectsView, &poseView})
        if (CarouselLayoutScrollController* c = view->Get()) c->sceneObject().SetShown(false);
}

// EyeGear stands for the apron here as in ApplyLook, hence attireGearView. The grinder has no
// carousel because OpenCategory handles it with the RPM slider. An index outside the enum matches
// no case and also ends as null.
CarouselLayoutScrollController* UIManager::CarouselFor(int32_t index) const {
    switch (static_cast<LoadoutObjectType>(index)) {
        case LoadoutObjectType::EyeGear:
            return attireGearView.Get();
        case LoadoutObjectType::HandGear:
            return handGearView.Get();
        case LoadoutObjectType::HeadGear:
            return headGearView.Get();
        case LoadoutObjectType::GrinderDisc:
            return grinderDiscView.Get();
        case LoadoutObjectType::GrindingObject:
            return grindingObjectsView.Get();
        case LoadoutObjectType::Pose:
            return poseView.Get();
        case LoadoutObjectType::Grinder:
            break;
    }
    return nullptr;
}

// ---- Categories ----

bool UIManager::LoadoutLive(std::string_view call) const {
    // The gate for the button and slider handlers. OpenCategory does not check the screen itself,
    // since the validation and the answer to a warning call it directly.
    if (state_ == ScreenState::Loadout) return true;
    eng::Log(std::string(call) + "(): the loadout takes no input on the " + StateName(state_) +
             " screen; ignored");
    return false;
}

void UIManager::OnShowGearLoadoutPressed(int32_t index) {
    if (!LoadoutLive(GS_CALLER)) return;
    OpenCategory(index);
}

void UIManager::OpenCategory(int32_t index) {
    SetShown(model, true);
    SetShown(barInvite, false);
    categoryType = static_cast<LoadoutObjectType>(index);
    DeactivateAllCarousels();
    activeController.Reset();
    // Goes back to true only once a slider or a carousel has been shown. After any of the early
    // returns below it stays false, and Done then runs the validation instead of confirming an
    // item.
    categoryOpen_ = false;
    // Unconfirmed gear the player only scrolled to comes off again: the model wears what the
    // rules will judge, plus the front item of the category now open.
    DressModel();

    // Tested after the previous category has been closed, so a bad index still leaves no carousel
    // open. The test must stay ahead of the kHeaders lookup, which has no bounds check of its own
    // here.
    if (index < 0 || index >= kCategoryCount) {
        GS_LOG_HERE("no category " + std::to_string(index) + "; nothing opened");
        return;
    }
    SetLabel(loadoutHeader, kHeaders[static_cast<size_t>(index)], headerKey_);

    if (categoryType == LoadoutObjectType::Grinder) {
        SetShown(loadoutPopup, false);
        SetShown(selectedItemIndicator, false);
        RPMSlider* slider = rpmSlider.Get();
        if (!slider) {
            GS_LOG_HERE("no RPM slider; nothing opened");
            return;
        }
        slider->sceneObject().SetShown(true);
        // Stores the grinder at the slider's present step as soon as the category opens, so the
        // player can press Done without moving the slider. The speed text comes after it because
        // it reads the stored grinder.
        SelectGrinder(slider->value, GS_CALLER);
        WriteGrindingSpeedText();
        categoryOpen_ = true;
        return;
    }

    CarouselLayoutScrollController* view = CarouselFor(index);
    if (!view) {
        GS_LOG_HERE("category " + std::to_string(index) + " has no carousel; nothing opened");
        return;
    }
    // Must be set before the OnItemSelected call below, which ignores a carousel that is not the
    // active one.
    activeController = view;
    if (RPMSlider* slider = rpmSlider.Get()) slider->sceneObject().SetShown(false);
    SetShown(loadoutPopup, true);
    // Hidden and shown again, so whatever the indicator does when shown starts over.
    SetShown(selectedItemIndicator, false);
    SetShown(selectedItemIndicator, true);
    view->sceneObject().SetShown(true);
    categoryOpen_ = true;
    // Called directly so that the labels, selectedItem and the model follow the front item at
    // once, without waiting for the player to turn the ring.
    OnItemSelected(view);
}

void UIManager::OnItemSelected(CarouselLayoutScrollController* viewController) {
    // Only the open carousel speaks for the loadout (a hidden one may still finish a turn).
    if (!viewController || viewController != activeController.Get()) {
        GS_LOG_HERE("a carousel that is not open reported; ignored");
        return;
    }
    CarouselLayoutGroup* ring = viewController->carousel.Get();
    GS_GUARD(ring, "'" + viewController->sceneObject().name + "' has no carousel group");
    // One index has three uses: child of the ring, place in the catalogue list and variant on the
    // model. Item 2 of the aprons is ring child 2 and apron child 2, so the three orders have to
    // agree.
    const int32_t index = ring->GetIndex();
    eng::Transform* child = ring->transform().Child(index);
    LoadoutItemDisplay* display = child ? child->sceneObject().Get<LoadoutItemDisplay>() : nullptr;
    if (!display || !display->info) {
        GS_LOG_HERE("'" + viewController->sceneObject().name + "' has no item in front (index " +
                    std::to_string(index) + ")");
        return;
    }
    // Set before ChangeModelLook, which takes the item's type from here. The returns above leave
    // the earlier item in place, which is why Done checks that the item belongs to the open
    // carousel.
    selectedItem = display;
    SetLabel(itemNameDisplay, display->info->name, itemNameKey_);
    SetLabel(itemDescriptionDisplay, display->info->description, itemDescriptionKey_);
    ChangeModelLook(index);
}

// ---- The model's look ----

void UIManager::ChangeModelLook(int32_t itemIndex) {
    const LoadoutItemDisplay* item = selectedItem.Get();
    if (!item || !item->info) return;
    ApplyLook(item->info->type, itemIndex, GS_CALLER);
}

// Returns true for a type that has nothing to show on the model, and false with a log line when
// the model lacks the node or variant. The caller's name serves the log lines.
bool UIManager::ApplyLook(LoadoutObjectType type, int32_t itemIndex, std::string_view caller) {
    const std::string where = std::string(caller) + "(): ";
    int node = 0;
    switch (type) {
        case LoadoutObjectType::EyeGear:
            node = kApronNode;
            break;
        case LoadoutObjectType::HeadGear:
            node = kFaceNode;
            break;
        case LoadoutObjectType::HandGear:
        case LoadoutObjectType::Pose:
            node = kPoseNode;
            break;
        default:
            return true;  // the disc, the object to grind and the grinder do not show on it
    }
    eng::SceneObject* m = model.Get();
    eng::Transform* group = m ? m->transform().Child(node) : nullptr;
    if (!group) {
        eng::Log(where + "the model has no child " + std::to_string(node) + " (" + GroupName(node) +
                 ")");
        return false;
    }

    // With five pose nodes, grips 0 to 3 are accepted: grip 3 passes because 3 is less than 5 - 1,
    // and shows node 4. Grip 4 is refused, as it would need a sixth node.
    if (type == LoadoutObjectType::Pose) {
        // Node 0 is the pose before any grip; grip k is node k + 1.
        if (itemIndex < 0 || itemIndex >= group->ChildCount() - 1) {
            eng::Log(where + "no pose node for grip " + std::to_string(itemIndex));
            return false;
        }
        return ShowOnly(*group, itemIndex + 1);
    }
    if (type == LoadoutObjectType::HandGear) {
        // Gloves change in every pose at once, so they stay on when the grip changes.
        for (eng::Transform* pose : group->Children()) {
            // This first pass only checks. Every pose, node 0 included, must have the variant
            // before any glove changes, so a gap in one pose cannot leave the poses with different
            // gloves.
            eng::Transform* gloves = pose->Child(0);
            if (!gloves || itemIndex < 0 || itemIndex >= gloves->ChildCount()) {
                eng::Log(where + "pose node '" + pose->sceneObject().name +
                         "' has no glove variant " + std::to_string(itemIndex));
                return false;
            }
        }
        // Child(0) is dereferenced without a test because the pass above has returned already if
        // any pose lacks it.
        for (eng::Transform* pose : group->Children())
            ShowOnly(*pose->Child(0), itemIndex);
        return true;
    }
    // Aprons and face protection use the item index as it is, without the offset of one that the
    // poses need.
    if (!ShowOnly(*group, itemIndex)) {
        eng::Log(where + "the model has no variant " + std::to_string(itemIndex) + " of " +
                 GroupName(node));
        return false;
    }
    return true;
}

// Records which variants the model shows at the moment of the call, so it has to run before any
// ApplyLook. RestoreSceneLook brings this state back for categories with no confirmed choice. The
// old record is cleared first, so without a model nothing is left to restore.
void UIManager::CaptureSceneLook() {
    sceneLook_ = {};
    eng::SceneObject* m = model.Get();
    if (!m) return;
    eng::Transform& t = m->transform();
    sceneLook_.aprons = ActiveChildren(t.Child(kApronNode));
    sceneLook_.faces = ActiveChildren(t.Child(kFaceNode));
    if (eng::Transform* poses = t.Child(kPoseNode)) {
        sceneLook_.poses = ActiveChildren(poses);
        // Adds one list per pose even when a pose has no glove node, which gives an empty list.
        // That keeps gloves[i] paired with pose i when RestoreSceneLook walks both.
        for (eng::Transform* pose : poses->Children())
            sceneLook_.gloves.push_back(ActiveChildren(pose->Child(0)));
    }
}

void UIManager::RestoreSceneLook(LoadoutObjectType type) {
    eng::SceneObject* m = model.Get();
    if (!m) return;
    eng::Transform& t = m->transform();
    switch (type) {
        case LoadoutObjectType::EyeGear:
            RestoreChildren(t.Child(kApronNode), sceneLook_.aprons);
            break;
        case LoadoutObjectType::HeadGear:
            RestoreChildren(t.Child(kFaceNode), sceneLook_.faces);
            break;
        case LoadoutObjectType::Pose:
            RestoreChildren(t.Child(kPoseNode), sceneLook_.poses);
            break;
        case LoadoutObjectType::HandGear:
            if (eng::Transform* poses = t.Child(kPoseNode))
                for (size_t i = 0; i < poses->Children().size() && i < sceneLook_.gloves.size();
                     ++i)
                    RestoreChildren(poses->Children()[i]->Child(0), sceneLook_.gloves[i]);
            break;
        default:
            break;
    }
}

// Rebuilds the whole look from what is confirmed, dropping items that were only scrolled to. The
// order of types does not matter: the pose step switches the pose nodes, the glove step switches
// nodes further down inside them.
void UIManager::DressModel() {
    for (LoadoutObjectType type : {LoadoutObjectType::EyeGear, LoadoutObjectType::HeadGear,
                                   LoadoutObjectType::Pose, LoadoutObjectType::HandGear}) {
        // A negative index means nothing has been confirmed in this category. Otherwise it is the
        // ring index that SelectItem recorded.
        const int32_t confirmed = confirmedIndex_[static_cast<size_t>(type)];
        if (confirmed >= 0)
            ApplyLook(type, confirmed, GS_CALLER);
        else
            RestoreSceneLook(type);
    }
}

// ---- Choices ----

void UIManager::SelectItem(const ItemRef& info, int32_t index) {
    StaticData* d = StaticData::data.Get();
    if (!info) return;
    if (!d) {
        GS_LOG_HERE("no catalogue; the choice is not stored");
        return;
    }
    switch (info->type) {
        case LoadoutObjectType::EyeGear:
            d->selectedEyeWear = info;
            break;
        case LoadoutObjectType::HandGear:
            d->selectedHandGear = info;
            break;
        case LoadoutObjectType::HeadGear:
            d->selectedHeadGear = info;
            break;
        case LoadoutObjectType::GrinderDisc:
            d->selectedGrinderDisc = info;
            break;
        case LoadoutObjectType::GrindingObject:
            d->selectedGrindingObject = info;
            break;
        case LoadoutObjectType::Pose:
            d->selectedGrip = info;
            break;
        default:
            // Returns rather than breaks, so no confirmed index is recorded for a type that is not
            // stored here.
            return;  // the grinder comes from the RPM slider
    }
    // Kept in step with the catalogue choice above, so that DressModel shows the variant belonging
    // to the stored item.
    confirmedIndex_[static_cast<size_t>(info->type)] = index;
}

bool UIManager::SelectGrinder(int32_t step, std::string_view caller) {
    StaticData* d = StaticData::data.Get();
    if (!d) {
        eng::Log(std::string(caller) + "(): no catalogue; no grinder chosen");
        return false;
    }
    // A step is a position in grinderInfos: with four grinders, 0 to 3 are accepted and 4 is
    // refused. A refused step keeps the earlier grinder, so the callers can pass slider values
    // unchecked.
    if (step < 0 || static_cast<size_t>(step) >= d->grinderInfos.size()) {
        eng::Log(std::string(caller) + "(): RPM step " + std::to_string(step) +
                 " has no grinder (" + std::to_string(d->grinderInfos.size()) +
                 " grinders); the grinder is unchanged");
        return false;
    }
    d->selectedGrinder = &d->grinderInfos[static_cast<size_t>(step)];
    return true;
}

// The chosen speed as the language writes it, large, with its unit at the text's size (free to
// wrap below the figure in a narrow column) ("11,500 RPM", "11.500 U/min").
std::string UIManager::SpeedFigure(int32_t rpm) {
    return "<size=72><color=teal>" + LocalNumber(rpm) + "</color></size><color=teal> " +
           Localized(LocalizationKey("RPM")) + "</color>";
}

void UIManager::WriteGrindingSpeedText() {
    eng::ui::Text* label = GrindingSpeedText.Get();
    const StaticData* d = StaticData::data.Get();
    const LoadoutItemInfo* grinder = d ? d->selectedGrinder : nullptr;
    if (!grinder) {
        GS_LOG_HERE("no grinder chosen; the speed is not shown");
        return;
    }
    speedTextWritten_ = true;
    if (!label) return;
    label->text = Localized(
                      "Try to ensure that the RPM setting on the grinder is less than the RPM "
                      "tolerance of the disc.\nGrinding Speed") +
                  // On a line of its own at every speed: the heading stays where it is.
                  "\n" + SpeedFigure(grinder->rpm);
}

// Splits a localised grinder name into figure and unit on two lines. For "Grinder: 11,500 RPM" the
// part after the colon is " 11,500 RPM"; the blank is skipped, the figure is "11,500" and the unit
// "RPM". A name without a colon comes back unchanged.
std::string UIManager::SpeedSlotText(const std::string& name) {
    // The last colon counts, so an earlier one inside the name does not cut it too soon.
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return name;
    const std::string rest = name.substr(colon + 1);
    // The length of the space (plain, no-break or thin no-break) at `i` of `s`; 0 for none.
    auto spaceAt = [](const std::string& s, size_t i) -> size_t {
        if (s[i] == ' ') return 1;
        // The no-break space takes two bytes in UTF-8 and the thin one three, so the returned
        // length is also how far the caller must step. The compare stops at the end of the string,
        // so a cut-off sequence does not match.
        if (s.compare(i, 2, "\u00a0") == 0) return 2;
        if (s.compare(i, 3, "\u202f") == 0) return 3;
        return 0;
    };
    // Does its own bounds check because the figure loop asks about the byte after a mark, which
    // may lie past the end.
    auto isDigit = [&rest](size_t i) {
        return i < rest.size() && rest[i] >= '0' && rest[i] <= '9';
    };
    size_t i = 0;
    while (i < rest.size() && spaceAt(rest, i) > 0)
        i += spaceAt(rest, i);
    // The figure: digits with the language's group marks between them.
    size_t end = i;
    // The end moves forward only past a digit, so a mark or space that follows the figure is left
    // to the unit.
    for (size_t j = i; j < rest.size();) {
        if (isDigit(j)) {
            end = ++j;
            continue;
        }
        const size_t n = rest[j] == '.' || rest[j] == ',' ? 1 : spaceAt(rest, j);
        // A mark belongs to the figure only when a digit follows it. In "11.500 U/min" the point
        // is followed by 5 and is kept, while the space is followed by U and ends the figure.
        if (n == 0 || !isDigit(j + n)) break;
        j += n;
    }
    const std::string unit = rest.substr(end);
    size_t u = 0;
    while (u < unit.size() && spaceAt(unit, u) > 0)
        u += spaceAt(unit, u);
    return rest.substr(i, end - i) + "\n" + unit.substr(u);
}

void UIManager::WriteSpeedSlot() {
    const StaticData* d = StaticData::data.Get();
    const LoadoutItemInfo* grinder = d ? d->selectedGrinder : nullptr;
    eng::ui::Text* label = speedSlotLabel.Get();
    if (!grinder || !label) return;
    // Translated before it is split, since the colon and the group marks are looked for in the
    // text the player reads.
    label->text = SpeedSlotText(Localized(grinder->name));
}

void UIManager::OnGrinderSpeedChanged() {
    if (!LoadoutLive(GS_CALLER)) return;
    RPMSlider* slider = rpmSlider.Get();
    if (!slider) return;
    // The text is rewritten only when the step was accepted, so a refused step leaves both the
    // stored grinder and the shown speed as they were.
    if (SelectGrinder(slider->value, GS_CALLER)) WriteGrindingSpeedText();
}

void UIManager::OnRPMValueChanged(eng::ui::Slider* slider) {
    if (!LoadoutLive(GS_CALLER)) return;
    GS_GUARD(slider, "no slider");
    const float v = slider->Value();
    // Has to come before the clamp: both comparisons are false for NaN, so it would pass straight
    // through to the integer conversion, which is undefined for it.
    if (std::isnan(v)) {
        GS_LOG_HERE("the slider's value is not a number; ignored");
        return;
    }
    // Truncated toward zero, held inside int32 so the conversion stays defined.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    // Held as double because a float cannot represent 2147483647. It would round up to 2147483648,
    // one past the range, and the clamp would let that value through.
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double f = std::trunc(static_cast<double>(v));
    // A value of 2.9 gives step 2 and -0.5 gives step 0. Infinity is clamped to the largest int32,
    // which SelectGrinder then judges like any other step.
    SelectGrinder(static_cast<int32_t>(f < lo ? lo : (f > hi ? hi : f)), GS_CALLER);
}

void UIManager::OnScrollItemButtonPressed(int32_t direction) {
    if (!LoadoutLive(GS_CALLER)) return;
    // Null while the grinder category is open, because OpenCategory resets it and the slider
    // branch sets no carousel. The scroll buttons then do nothing.
    if (CarouselLayoutScrollController* view = activeController.Get())
        view->MoveFixedIndexes(direction);
}

// ---- Done and validation ----

void UIManager::HideOverlayOf(LoadoutObjectType category) {
    size_t index = 0;
    switch (category) {
        case LoadoutObjectType::EyeGear:
        case LoadoutObjectType::HandGear:
        case LoadoutObjectType::HeadGear:
        case LoadoutObjectType::GrinderDisc:
            index = static_cast<size_t>(category);
            break;
        case LoadoutObjectType::Pose:
            // The object to grind has no overlay, so the pose takes place 4 here although its
            // heading is at place 6. The warning table uses the same numbering, and the two must
            // change together.
            index = 4;
            break;
        default:
            return;  // the object to grind and the grinder have no overlay
    }
    if (index >= overLay.size() || !overLay[index]) {
        GS_LOG_HERE("no overlay " + std::to_string(index));
        return;
    }
    overLay[index]->SetShown(false);
}

void UIManager::OnDoneButtonPressed() {
    if (!LoadoutLive(GS_CALLER)) return;
    if (doneInFlight_) {
        // Done shows that it waits; a press that still reaches it (a key) is dropped.
        GS_LOG_HERE(
            "the last choice is still on its way to the "
            "bar; ignored");
        return;
    }
    if (!categoryOpen_) {
        // With no category open, Done goes on with the gear as it is: to the first category
        // never confirmed, or to the confirmation on the model.
        ValidateAndSubmitLoadoutInfo();
        return;
    }
    // With categoryOpen_ true the type has passed the range check in OpenCategory, so it can index
    // allGearViewed directly.
    const auto category = static_cast<size_t>(categoryType);
    if (categoryType == LoadoutObjectType::Grinder) {
        // The slider already stored the grinder; no carousel item is stored again.
        allGearViewed[category] = true;
        speedConfirmed_ = true;
        WriteSpeedSlot();
        ValidateAndSubmitLoadoutInfo();
        return;
    }

    LoadoutItemDisplay* item = selectedItem.Get();
    CarouselLayoutScrollController* open = activeController.Get();
    // selectedItem can still be the item of an earlier carousel when the open one had nothing in
    // front. Comparing the parent keeps that item from being confirmed under the wrong category.
    if (!item || !item->info || !open || item->transform().Parent() != &open->transform()) {
        GS_LOG_HERE(
            "no item in front of the open carousel; "
            "nothing confirmed");
        return;
    }
    allGearViewed[category] = true;
    HideOverlayOf(categoryType);

    // What is confirmed is fixed now; scrolling or another category while it flies changes
    // nothing of it.
    const PendingDone done{categoryType, item->info, item->transform().IndexInParent(), ++flight_};
    // Raised before the animation is started and before the direct call below, since OnDoneLanded
    // drops a landing that finds it down.
    doneInFlight_ = true;
    SetDoneWaiting(true);
    SelectedItemAnimatedPopup* popup = selectedItemAnimation.Get();
    if (popup) {
        // The callback holds a Ref instead of a bare this, and does nothing if the controller is
        // gone when the animation ends.
        eng::Ref<UIManager> self(this);
        popup->Play(item->info->image, Localized(item->info->selectedItemInfo),
                    static_cast<int32_t>(category), [self, done] {
                        if (UIManager* m = self.Get()) m->OnDoneLanded(done);
                    });
        // A count above zero means the landing is left to the callback. Otherwise control falls
        // through to the direct landing, so Done is not left waiting for an animation that is not
        // running.
        if (popup->SequenceCount() > 0) return;
        GS_LOG_HERE(
            "the confirmation animation did not start; "
            "the choice lands at once");
    } else {
        GS_LOG_HERE(
            "no confirmation animation; the choice lands "
            "at once");
    }
    OnDoneLanded(done);
}

void UIManager::OnDoneLanded(PendingDone done) {
    // The flight number tells landings apart. If flight 3 is abandoned and flight 4 begins, a late
    // callback of 3 finds flight_ at 4 and is ignored, even though a flight is under way.
    if (!doneInFlight_ || done.flight != flight_) {
        GS_LOG_HERE("a choice from an earlier visit landed; ignored");
        return;
    }
    // Lowered ahead of the item check, so Done accepts presses again even when the item has gone
    // from the catalogue.
    doneInFlight_ = false;
    SetDoneWaiting(false);
    if (!done.info) {
        GS_LOG_HERE(
            "the confirmed item left the catalogue; nothing "
            "stored");
        return;
    }
    const auto slot = static_cast<size_t>(done.category);
    if (eng::ui::Image* image =
            slot < selectedItemsImageList.size() ? selectedItemsImageList[slot].Get() : nullptr)
        image->sprite = done.info->image;
    else
        GS_LOG_HERE("no selected-items slot " + std::to_string(slot));
    // Must precede the validation. That may open the next category, whose DressModel reads the
    // confirmed index stored here; in the other order the model would lose the item just
    // confirmed. A missing bar slot does not prevent the storing.
    SelectItem(done.info, done.index);
    ValidateAndSubmitLoadoutInfo();
}

void UIManager::ValidateAndSubmitLoadoutInfo() {
    // Needed because OnDoneLanded checks the flight but not the screen, and a landing can come
    // after the loadout has been left.
    if (!In(ScreenState::Loadout, GS_CALLER)) return;
    // Starts from category 0 each time, whichever category was just confirmed. With 0, 1 and 2
    // viewed and 3 not, it opens 3. A flag cleared by a warning therefore brings its category up
    // again, even if later ones are still set.
    for (int32_t i = 0; i < kCategoryCount; ++i) {
        if (!allGearViewed[static_cast<size_t>(i)]) {
            OpenCategory(i);
            return;
        }
    }
    StartConfirmModel();
}
