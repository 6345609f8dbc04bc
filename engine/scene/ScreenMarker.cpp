/*
 * Turns the enable and disable callbacks into trace events, keeping the last reported state so
 * that a repeated callback emits nothing.
 */
#include "engine/scene/ScreenMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace eng {

const char* ScreenMarker::KindName(ScreenKind k) {
    switch (k) {
        case ScreenKind::Screen:
            return "screen";
        case ScreenKind::Dialog:
            return "dialog";
        case ScreenKind::Overlay:
            return "overlay";
    }
    return "screen";
}

void ScreenMarker::OnEnabled() {
    Report(true);
}

void ScreenMarker::OnDisabled() {
    Report(false);
}

void ScreenMarker::Report(bool shown) {
    if (shown == shown_) return;
    // Recorded before the trace check, so the state stays right even when the event is inactive
    // and nothing is emitted.
    shown_ = shown;
    TraceEvent t("screen");
    if (!t.Active()) return;
    t.Add("name", name.empty() ? sceneObject().name : name)
        .Add("type", KindName(kind))
        .Add("shown", shown)
        .Emit();
}

}  // namespace eng
