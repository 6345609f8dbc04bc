/*
 * Turns script lines that name a scene object by path into pointer input or a trace record.
 * Parsing checks the words and builds a step; the object is looked up when the step runs, so
 * earlier commands may create or show it. Tap, toggle and drag-slider work out a screen point from
 * the UI layout or the main camera, then spread press, move and release over successive frames
 * through the shared ScriptContext. Probe runs no frame. The helpers report failure by leaving a
 * message in ctx.error, which the steps pass on as Fail.
 */
#include "app/UiScriptCommands.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Decimal.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/WorldHits.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// Joins the half-open range [from, to) with single spaces, so a path containing spaces survives
// having been split into words. An empty range gives an empty string.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        if (i > from) s += ' ';
        s += words[i];
    }
    return s;
}

// For messages: rounds to whole pixels, so (959.5, 540.2) reads "(960, 540)".
std::string Point(eng::Vec2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// The shown object at `path`, or null with a message for the run.
eng::SceneObject* FindShown(const char* command, const std::string& path, ScriptContext& ctx) {
    // The helpers that run after this one dereference ctx.engine without testing it, so this check
    // has to come first.
    if (!ctx.engine) {
        ctx.error = std::string(command) + ": no engine";
        return nullptr;
    }
    eng::SceneObject* go = ctx.engine->scene().Find(path);
    if (!go) {
        ctx.error = std::string(command) + ": no object at '" + path + "'";
        return nullptr;
    }
    // An object already being destroyed is reported as hidden too, so no press is aimed at it.
    if (!go->IsShownInTree() || go->IsDestroying()) {
        ctx.error = std::string(command) + ": '" + path + "' is hidden";
        return nullptr;
    }
    return go;
}

// The shown UI element `go` with the layout brought to the frame's screen, or null with a
// message for the run.
eng::ui::RectLayout* PrepareUi(const char* command, const std::string& path, eng::SceneObject& go,
                               ScriptContext& ctx) {
    eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(*ctx.engine);
    if (!ui) {
        ctx.error = std::string(command) + ": the UI system is not installed";
        return nullptr;
    }
    auto* rect = go.Get<eng::ui::RectLayout>();
    if (!rect) {
        ctx.error = std::string(command) + ": '" + path + "' is not a UI element";
        return nullptr;
    }
    // The coming frame may carry another screen size than the last one.
    ui->SetScreenSize(ctx.screenWidth, ctx.screenHeight);
    // Must follow the new screen size and come before any ScreenCenter or ScreenRect call: callers
    // read their points from the layout this brings up to date.
    ui->Refresh();
    return rect;
}

// For commands that accept nothing but UI elements. TapStep and TapPoint call the two halves
// themselves because they look for a 3D shape in between.
eng::ui::RectLayout* Locate(const char* command, const std::string& path, ScriptContext& ctx) {
    eng::SceneObject* go = FindShown(command, path, ctx);
    return go ? PrepareUi(command, path, *go, ctx) : nullptr;
}

// The first enabled 3D shape on the object.
eng::HitShape* ShapeOf(const eng::SceneObject& go) {
    // Disabled or hidden shapes are passed over, so an object whose shapes are all off counts as
    // having none.
    for (eng::HitShape* c : go.GetAll<eng::HitShape>())
        if (c->IsShownAndEnabled()) return c;
    return nullptr;
}

// Where the main camera sees the centre of `shape`, or false with a message for the run when
// it cannot see it there.
bool Project(const char* command, const std::string& path, const eng::HitShape& shape,
             ScriptContext& ctx, eng::Vec2& out) {
    // The camera maps onto the coming frame's screen.
    ctx.engine->SetScreenSize(ctx.screenWidth, ctx.screenHeight);
    const eng::Camera* cam = eng::Camera::Main();
    if (!cam) {
        ctx.error = std::string(command) + ": no main camera to see '" + path + "' through";
        return false;
    }
    eng::Vec3 s = cam->WorldToScreen(shape.WorldCenter());
    // Both depth limits are exclusive. The comparisons are written negated so that a NaN depth
    // also ends up here instead of passing as visible.
    if (!(s.z > cam->nearPlane) || !(s.z < cam->farPlane)) {
        ctx.error = std::string(command) + ": '" + path + "' is not in front of the camera '" +
                    cam->sceneObject().Path() + "'";
        return false;
    }
    eng::Vec2 p{s.x, s.y};
    // The screen's edges count as on it: at width 1920, x = 1920 passes and x = 1920.5 fails. A
    // NaN coordinate fails as well.
    if (!(p.x >= 0 && p.x <= ctx.screenWidth && p.y >= 0 && p.y <= ctx.screenHeight)) {
        ctx.error = std::string(command) + ": '" + path + "' is off the screen at " + Point(p);
        return false;
    }
    // Written on success alone; after a failure the caller's value is unchanged.
    out = p;
    return true;
}

// Says so in the log when the pointer at `p` would reach something else first: a UI visual
// that catches it, or another shape nearer the camera. The tap still happens.
void WarnIfHidden3D(const char* command, const std::string& path, const eng::HitShape& shape,
                    eng::Vec2 p, ScriptContext& ctx) {
    std::string by;
    // The UI is asked first and is optional here: without a UI system the check goes straight to
    // the 3D shapes.
    if (eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(*ctx.engine)) {
        ui->SetScreenSize(ctx.screenWidth, ctx.screenHeight);
        ui->Refresh();
        if (eng::ui::Visual* top = ui->VisualAt(p)) by = "'" + top->sceneObject().Path() + "'";
    }
    if (by.empty()) {
        eng::RayHit hit;
        // Project must have succeeded just before: it proved that a main camera exists, which is
        // why the pointer is not tested here, and it set the engine's screen size that the ray
        // depends on.
        const eng::Camera* cam = eng::Camera::Main();
        // The ray is cast only when no UI visual caught the point. A hit on something below the
        // shape's own transform is taken as the target itself and gives no message.
        if (!eng::WorldHits::Cast(ctx.engine->scene(), cam->RayThroughScreen(p), hit))
            by = "nothing that catches the pointer";
        else if (eng::SceneObject* g = hit.sceneObject();
                 g && !g->transform().IsChildOf(&shape.transform()))
            by = "'" + g->Path() + "'";
    }
    if (!by.empty())
        eng::Log(std::string(command) + ": '" + path + "' at " + Point(p) + " is covered by " + by);
}

// Says so in the log when something else would take a press at `p`; the tap still happens,
// since a covered widget is something a script may want to show.
void WarnIfCovered(const char* command, const std::string& path, eng::SceneObject& target,
                   eng::Vec2 p, ScriptContext& ctx) {
    // Needs a successful PrepareUi or Locate first, which guarantees the UI system and a fresh
    // layout.
    eng::ui::Visual* top = eng::ui::UiSystem::Of(*ctx.engine)->VisualAt(p);
    if (top && top->transform().IsChildOf(&target.transform())) return;
    // The visual on top lies outside the target, but the press may still be the target's through
    // the widget that visual belongs to. That holds if the widget is inside the target, or if the
    // target is inside the widget, as when the path names a label and the button's background
    // catches the pointer.
    eng::ui::Control* w = top ? eng::ui::UiSystem::WidgetOf(*top) : nullptr;
    if (w && w->transform().IsChildOf(&target.transform())) return;
    if (w && target.transform().IsChildOf(&w->transform())) return;  // it belongs to the widget
    // With no visual at the point this is logged too, because the press would then reach no UI at
    // all.
    eng::Log(std::string(command) + ": '" + path + "' at " + Point(p) + " is covered by " +
             (top ? "'" + top->sceneObject().Path() + "'"
                  : std::string("nothing that catches the pointer")));
}

// Serves both tap and toggle: a press frame, a release frame, then Done on the third call. Nothing
// checks afterwards what the tap did; a toggle's state is not compared.
class TapStep : public ScriptStep {
  public:
    TapStep(const char* command, std::string path, bool toggle)
        : command_(command), path_(std::move(path)), toggle_(toggle) {}

    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        // The stage advances even when a case fails, so a step is good for one run and cannot be
        // retried after Fail.
        switch (stage_++) {
            case 0: {
                // Looked up once, for the press. The release does not search again, so the object
                // may vanish or move in response to the press without failing the command.
                eng::SceneObject* go = FindShown(command_, path_, ctx);
                if (!go) return StepResult::Fail;
                // An object with a 3D shape and no rectangle is tapped where the camera sees
                // it.
                eng::HitShape* shape =
                    toggle_ || go->Get<eng::ui::RectLayout>() ? nullptr : ShapeOf(*go);
                if (shape) {
                    eng::Vec2 p;
                    if (!Project(command_, path_, *shape, ctx, p)) return StepResult::Fail;
                    WarnIfHidden3D(command_, path_, *shape, p, ctx);
                    frame = ctx.PressFrame(p);
                    return StepResult::RunFrame;
                }
                // Without a UI system this is skipped, and PrepareUi below reports the missing
                // system instead.
                if (!toggle_ && !go->Get<eng::ui::RectLayout>() &&
                    eng::ui::UiSystem::Of(*ctx.engine)) {
                    ctx.error = std::string(command_) + ": '" + path_ +
                                "' is neither a UI element nor an object with an enabled "
                                "shape";
                    return StepResult::Fail;
                }
                eng::ui::RectLayout* rect = PrepareUi(command_, path_, *go, ctx);
                if (!rect) return StepResult::Fail;
                // This check, and passing over 3D shapes above, are all that set toggle apart from
                // tap.
                if (toggle_ && !rect->Get<eng::ui::Toggle>()) {
                    ctx.error = std::string(command_) + ": '" + path_ + "' is not a toggle";
                    return StepResult::Fail;
                }
                eng::Vec2 c = rect->ScreenCenter();
                WarnIfCovered(command_, path_, rect->sceneObject(), c, ctx);
                frame = ctx.PressFrame(c);
                return StepResult::RunFrame;
            }
            case 1:
                frame = ctx.ReleaseFrame();
                return StepResult::RunFrame;
            default:
                return StepResult::Done;
        }
    }

  private:
    // Kept as a bare pointer, so it must outlive the step; the registrations below pass string
    // literals.
    const char* command_;
    std::string path_;
    bool toggle_;
    int stage_ = 0;
};

// Takes three frames (press, move, release) and checks the result on the fourth call, once the
// release frame has run and the slider has seen the whole gesture.
class DragSliderStep : public ScriptStep {
  public:
    DragSliderStep(std::string path, float value) : path_(std::move(path)), value_(value) {}

    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        switch (stage_++) {
            case 0: {
                eng::ui::RectLayout* rect = Locate("drag-slider", path_, ctx);
                if (!rect) return StepResult::Fail;
                eng::ui::Slider* s = rect->Get<eng::ui::Slider>();
                if (!s) {
                    ctx.error = "drag-slider: '" + path_ + "' has no slider";
                    return StepResult::Fail;
                }
                // Held as a Ref across frames, because the slider may be destroyed during the
                // drag; the last stage tests for that.
                slider_ = s;
                // Grab the handle where it is (the track's point for the current value when
                // there is no handle), so the press alone does not move it.
                eng::ui::RectLayout* h = s->handleRect.Get();
                eng::Vec2 from = h && h->sceneObject().IsShownInTree()
                                     ? h->ScreenCenter()
                                     : s->ScreenPointForValue(s->Value());
                // Fixed before the press from the current layout. The move jumps there in one
                // frame and does not follow a slider that shifts in the meantime.
                to_ = s->ScreenPointForValue(value_);
                WarnIfCovered("drag-slider", path_, rect->sceneObject(), from, ctx);
                frame = ctx.PressFrame(from);
                return StepResult::RunFrame;
            }
            case 1:
                frame = ctx.MoveFrame(to_);
                return StepResult::RunFrame;
            case 2:
                frame = ctx.ReleaseFrame();
                return StepResult::RunFrame;
            default: {
                eng::ui::Slider* s = slider_.Get();
                if (!s) {
                    ctx.error = "drag-slider: '" + path_ + "' went away during the drag";
                    return StepResult::Fail;
                }
                // What the slider makes of the wanted value (clamped, maybe rounded).
                float want = WantedValue(*s);
                float range = std::fabs(s->MaxValue() - s->MinValue());
                // The tolerance is a thousandth of the range: 0.001 for a slider from 0 to 1, 0.1
                // for one from 0 to 100. The floor on the range keeps it above zero (one
                // millionth) when both limits are equal.
                if (std::fabs(s->Value() - want) > 1e-3f * std::max(range, 1e-3f)) {
                    ctx.error = "drag-slider: '" + path_ + "' stopped at " +
                                std::to_string(s->Value()) + " instead of " + std::to_string(want);
                    return StepResult::Fail;
                }
                return StepResult::Done;
            }
        }
    }

  private:
    float WantedValue(const eng::ui::Slider& s) const {
        // The limits are sorted because std::clamp needs lo <= hi and a slider's minimum may be
        // the larger one. From 0 to 10 in whole numbers, 7.6 becomes 8 and 12 becomes 10.
        float lo = std::min(s.MinValue(), s.MaxValue()), hi = std::max(s.MinValue(), s.MaxValue());
        float v = std::clamp(value_, lo, hi);
        return s.WholeNumbers() ? std::round(v) : v;
    }

    std::string path_;
    float value_;
    eng::Vec2 to_;
    eng::Ref<eng::ui::Slider> slider_;
    int stage_ = 0;
};

// Writes what the player would find at `path` into the trace and goes on, whatever it is:
// {"kind":"probe","path":...,"found":...,"shown":...,"enabled":...} and, for a shown object,
// where it is ("x","y" the centre and "w","h" the size in screen pixels of its rectangle, or
// "x","y" where the main camera sees its 3D shape, with "seen" whether that is on the screen).
// "enabled" is whether it takes the pointer: an interactable widget, or a 3D shape.
class ProbeStep : public ScriptStep {
  public:
    explicit ProbeStep(std::string path) : path_(std::move(path)) {}

    StepResult Next(ScriptContext& ctx, eng::InputFrame&) override {
        eng::TraceEvent t("probe");
        t.Add("path", path_);
        // A missing engine is traced as "not found" instead of failing the run.
        eng::SceneObject* go = ctx.engine ? ctx.engine->scene().Find(path_) : nullptr;
        t.Add("found", go != nullptr);
        if (!go) {
            t.Emit();
            return StepResult::Done;
        }
        const bool shown = go->IsShownInTree() && !go->IsDestroying();
        t.Add("shown", shown);
        auto* rect = go->Get<eng::ui::RectLayout>();
        // A rectangle takes precedence over a shape, as it does for tap.
        eng::HitShape* shape = rect ? nullptr : ShapeOf(*go);
        bool enabled = false;
        if (rect) {
            // One interactable control is enough. An element without controls, such as a plain
            // picture, stays false.
            for (eng::ui::Control* c : go->GetAll<eng::ui::Control>())
                enabled = enabled || c->IsInteractable();
        } else {
            enabled = shown && shape != nullptr;
        }
        t.Add("enabled", enabled);
        if (shown && rect && eng::ui::UiSystem::Of(*ctx.engine)) {
            eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(*ctx.engine);
            ui->SetScreenSize(ctx.screenWidth, ctx.screenHeight);
            ui->Refresh();
            const eng::Vec2 c = rect->ScreenCenter();
            const eng::ui::Rect r = rect->ScreenRect();
            t.Add("x", c.x).Add("y", c.y).Add("w", r.width).Add("h", r.height);
        } else if (shown && shape) {
            ctx.engine->SetScreenSize(ctx.screenWidth, ctx.screenHeight);
            if (const eng::Camera* cam = eng::Camera::Main()) {
                const eng::Vec3 p = cam->WorldToScreen(shape->WorldCenter());
                // The same limits as in Project, but here the position is traced either way: x =
                // 2000 on a 1920 pixel wide screen is written with "seen" false. Without a main
                // camera all three fields are left out.
                const bool seen = p.z > cam->nearPlane && p.z < cam->farPlane && p.x >= 0 &&
                                  p.x <= ctx.screenWidth && p.y >= 0 && p.y <= ctx.screenHeight;
                t.Add("x", p.x).Add("y", p.y).Add("seen", seen);
            }
        }
        t.Emit();
        return StepResult::Done;
    }

  private:
    std::string path_;
};

// Infinity and NaN are refused at parse time, since no slider position could match them.
bool ParseValue(const std::string& s, float& out) {
    return eng::ParseDecimal(s, out) && std::isfinite(out);
}

}  // namespace

// Finds the point tap would press without running a frame or warning about covering objects. It
// borrows the step helpers through a temporary context, so messages start with "where", and the
// given screen size stays set on the engine or the UI system.
bool TapPoint(eng::Engine& engine, const std::string& path, int width, int height, eng::Vec2& out,
              std::string& error) {
    ScriptContext ctx;
    ctx.engine = &engine;
    ctx.screenWidth = width;
    ctx.screenHeight = height;
    eng::SceneObject* go = FindShown("where", path, ctx);
    eng::HitShape* shape = go && !go->Get<eng::ui::RectLayout>() ? ShapeOf(*go) : nullptr;
    bool found = false;
    if (shape) {
        found = Project("where", path, *shape, ctx, out);
    } else if (eng::ui::RectLayout* rect = go ? PrepareUi("where", path, *go, ctx) : nullptr) {
        out = rect->ScreenCenter();
        found = true;
    }
    // The context is new, so this clears the caller's string on success. On failure `out` is left
    // as it was.
    error = ctx.error;
    return found;
}

void RegisterUiScriptCommands() {
    ScriptCommands::Register(
        "tap",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (a.empty()) {
                e = "expected 'tap PATH'";
                return nullptr;
            }
            return std::make_unique<TapStep>("tap", Join(a, 0, a.size()), false);
        });
    ScriptCommands::Register(
        "toggle",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (a.empty()) {
                e = "expected 'toggle PATH'";
                return nullptr;
            }
            return std::make_unique<TapStep>("toggle", Join(a, 0, a.size()), true);
        });
    ScriptCommands::Register(
        "probe",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (a.empty()) {
                e = "expected 'probe PATH'";
                return nullptr;
            }
            return std::make_unique<ProbeStep>(Join(a, 0, a.size()));
        });
    ScriptCommands::Register(
        "drag-slider",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            float v = 0;
            // The last word is the value and all before it the path: "drag-slider Options/Music
            // Volume 0.5" gives "Options/Music Volume" and 0.5. The size is tested first, so
            // back() is never called on an empty list.
            if (a.size() < 2 || !ParseValue(a.back(), v)) {
                e = "expected 'drag-slider PATH VALUE' with a number";
                return nullptr;
            }
            return std::make_unique<DragSliderStep>(Join(a, 0, a.size() - 1), v);
        });
}

}  // namespace app
