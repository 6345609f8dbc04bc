/*
 * Runs the popup as nested coroutines. Play shows the popup object and starts PlayAnim, which
 * fills in the picture and caption, waits for one AnimCo leg, rests, then waits for a second leg
 * before hiding the popup and calling back. Both legs move the same picture and recolour the same
 * caption, so they run strictly one after the other. Scene references are tested before use, and a
 * missing one drops its part of the effect while the timing and the callback stay.
 */
#include "game/effects/SelectedItemAnimatedPopup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void SelectedItemAnimatedPopup::OnCreated() {
    // Play may run before creation; isInitialized is then already true, and hiding here would
    // close the popup it has just shown.
    if (!isInitialized) HidePopup();
}

void SelectedItemAnimatedPopup::HidePopup() {
    if (eng::SceneObject* p = popup.Get()) p->SetShown(false);
}

// With five slots, indices 0 to 4 are accepted; other indices give an empty reference. An unset
// entry in the list comes back empty too, so callers need only one test.
eng::Ref<eng::Transform> SelectedItemAnimatedPopup::Target(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= targetPositions.size()) return {};
    return targetPositions[static_cast<size_t>(index)];
}

void SelectedItemAnimatedPopup::Play(std::shared_ptr<const eng::Sprite> sprite,
                                     const std::string& name, int32_t targetPositionIndex,
                                     std::function<void()> OnComplete) {
    isInitialized = true;
    if (eng::SceneObject* p = popup.Get()) p->SetShown(true);
    eng::Log("index" + std::to_string(targetPositionIndex));
    if (!Target(targetPositionIndex))
        GS_LOG_HERE("no target position for slot " + std::to_string(targetPositionIndex) +
                    "; the picture fades out in the middle");
    StartSequence(PlayAnim(std::move(sprite), name, targetPositionIndex, std::move(OnComplete)));
}

// The strings, sprite and callback are taken by value because the coroutine outlives the Play call
// that starts it; a reference to the caller's name could dangle.
eng::Sequence SelectedItemAnimatedPopup::PlayAnim(std::shared_ptr<const eng::Sprite> sprite,
                                                  std::string name, int32_t targetPositionIndex,
                                                  std::function<void()> OnComplete) {
    if (eng::ui::Text* label = itemName.Get()) label->text = name;
    if (eng::ui::Image* image = selectedItemImage.Get()) image->sprite = sprite;
    eng::Ref<eng::Transform> rect;
    if (eng::ui::Image* image = selectedItemImage.Get()) rect = &image->transform();

    co_await StartSequence(AnimCo(rect, startingPosition, middlePosition, eng::Rgba::Clear(),
                                  eng::Rgba::White(), duration));
    co_await eng::Seconds{1.0f};
    // Looked up after the rest, so a change to targetPositions during the first leg still counts.
    // With the middle as fallback, both ends of the leg are equal: the picture stays put while the
    // caption fades for the full duration.
    eng::Ref<eng::Transform> target = Target(targetPositionIndex);
    if (!target) target = middlePosition;
    co_await StartSequence(
        AnimCo(rect, middlePosition, target, eng::Rgba::White(), eng::Rgba::Clear(), duration));

    // Hidden before the callback, so the caller is told when the popup is already gone.
    HidePopup();
    if (OnComplete) OnComplete();
    HidePopup();  // even if the callback showed it
}

eng::Sequence SelectedItemAnimatedPopup::AnimCo(eng::Ref<eng::Transform> rect,
                                                eng::Ref<eng::Transform> origin,
                                                eng::Ref<eng::Transform> destination,
                                                eng::Rgba fromC, eng::Rgba toC, float legDuration) {
    float t = 0;
    if (rect && origin) {
        rect->SetPosition(origin->Position());
        rect->localScale = origin->localScale;
    }
    if (itemName) itemName->color = fromC;
    // A duration of zero skips the loop, and the end values below apply at once. Inside it
    // legDuration is positive, so the division holds: 0.25 s into a 0.5 s leg gives u = 0.5.
    while (t < legDuration) {
        const float u = std::clamp(t / legDuration, 0.0f, 1.0f);
        if (itemName) itemName->color = eng::Rgba::Lerp(fromC, toC, u);
        // The ends are read again every frame, so moving anchors are followed.
        if (rect && origin && destination) {
            const eng::Vec3 a = origin->Position(), b = destination->Position();
            rect->SetPosition({eng::Lerp(a.x, b.x, u), eng::Lerp(a.y, b.y, u), 0});
            const eng::Vec3 sa = origin->localScale, sb = destination->localScale;
            rect->localScale = {eng::Lerp(sa.x, sb.x, u), eng::Lerp(sa.y, sb.y, u), 0};
        }
        co_await eng::NextFrame{};
        t += eng::Time::deltaTime();
    }
    // The loop stops before u reaches 1, so the exact end state is set here. This also restores
    // the destination's z position and z scale, which the loop holds at 0.
    if (itemName) itemName->color = toC;
    if (rect && destination) {
        rect->SetPosition(destination->Position());
        rect->localScale = destination->localScale;
    }
}
