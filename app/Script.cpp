/*
 * Drives the engine from a text script. ParseScript looks up the first word of each line in a
 * registry of parsers, and each parser turns the remaining words into a step, so commands must be
 * registered before a script is parsed. ScriptRunner then asks the current step for input frames,
 * one at a time, and passes them to the engine until the step reports that it is done. Steps build
 * their frames through ScriptContext, whose pointer, held button and held keys carry over from one
 * line to the next. Steps also count their own progress, so a parsed script is good for one run.
 */
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include "engine/core/Decimal.h"
#include "engine/core/Trace.h"

namespace app {

// ---- input frames -------------------------------------------------------------------------

eng::InputFrame ScriptContext::BaseFrame() const {
    // The frame in which nothing new happens: it repeats the pointer, button and keys as earlier
    // steps left them. The other frame builders start from it and add their one event.
    eng::InputFrame f;
    f.screenWidth = screenWidth;
    f.screenHeight = screenHeight;
    f.mousePosition = pointer;
    f.keysHeld = keysHeld;
    // Without an engine the context behaves as a desktop with a mouse.
    bool phone = engine && engine->config().platform != eng::PlatformKind::Desktop;
    if (phone) {
        f.mousePresent = false;
        // The script has one finger, id 0 throughout, so a press, its moves and its release belong
        // to the same touch.
        if (held) f.touches.push_back({0, pointer, eng::TouchPhase::Held});
    } else {
        f.mouseLeftHeld = held;
    }
    return f;
}

// Builds the frame while `held` still has its old value and sets it afterwards, so that BaseFrame
// shows it from the next frame on.
eng::InputFrame ScriptContext::PressFrame(eng::Vec2 p) {
    pointer = p;
    eng::InputFrame f = BaseFrame();
    f.mousePosition = p;
    if (!f.mousePresent) {
        // If the finger was already down, BaseFrame has added a Held touch; clearing it keeps id 0
        // from appearing twice in one frame.
        f.touches.clear();
        f.touches.push_back({0, p, eng::TouchPhase::Down});
    } else {
        f.mouseLeftPressed = true;
        // BaseFrame copied the state from before the press, so the held flag has to be set here as
        // well for the frame to be both pressed and held.
        f.mouseLeftHeld = true;
    }
    held = true;
    return f;
}

eng::InputFrame ScriptContext::MoveFrame(eng::Vec2 p) {
    pointer = p;
    eng::InputFrame f = BaseFrame();
    // `front()` needs a touch to be there: BaseFrame adds one exactly when there is no mouse and
    // `held` is true, which is what this condition tests.
    if (!f.mousePresent && held) f.touches.front().phase = eng::TouchPhase::Moved;
    return f;
}

// A release with nothing held still runs a frame, but one without a release event: no touch on a
// phone, and mouseLeftReleased false with a mouse. `held` is read before it is cleared for that
// reason.
eng::InputFrame ScriptContext::ReleaseFrame() {
    eng::InputFrame f = BaseFrame();
    if (!f.mousePresent) {
        f.touches.clear();
        if (held) f.touches.push_back({0, pointer, eng::TouchPhase::Up});
    } else {
        f.mouseLeftReleased = held;
        f.mouseLeftHeld = false;
    }
    held = false;
    return f;
}

bool ScriptContext::KeyHeld(eng::Key key) const {
    return std::find(keysHeld.begin(), keysHeld.end(), key) != keysHeld.end();
}

eng::InputFrame ScriptContext::KeyDownFrame(eng::Key key) {
    // The key joins keysHeld before the frame is built, so its first frame lists it as both
    // pressed and held. The check keeps it in the list once.
    if (!KeyHeld(key)) keysHeld.push_back(key);
    eng::InputFrame f = BaseFrame();
    f.keysPressed.push_back(key);
    return f;
}

eng::InputFrame ScriptContext::KeyUpFrame(eng::Key key) {
    // Removed before the frame is built, so the frame that reports the release no longer lists the
    // key as held.
    std::erase(keysHeld, key);
    eng::InputFrame f = BaseFrame();
    f.keysReleased.push_back(key);
    return f;
}

namespace {
struct KeyEntry {
    const char* name;
    eng::Key key;
};
// The one list of key names: KeyName returns these spellings, ParseKeyName accepts them in any
// letter case, and the usage errors print them in this order. A key missing here is "?" to KeyName
// and cannot be named in a script.
constexpr KeyEntry kKeyNames[] = {
    {"Space", eng::Key::Space},         {"Enter", eng::Key::Enter},
    {"Escape", eng::Key::Escape},       {"Tab", eng::Key::Tab},
    {"Backspace", eng::Key::Backspace}, {"Left", eng::Key::Left},
    {"Right", eng::Key::Right},         {"Up", eng::Key::Up},
    {"Down", eng::Key::Down},           {"Shift", eng::Key::Shift},
};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold for bytes above 0x7f.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string KeyNameList() {
    std::string s;
    for (const KeyEntry& k : kKeyNames)
        s += (s.empty() ? "" : ", ") + std::string(k.name);
    return s;
}

}  // namespace

const char* KeyName(eng::Key key) {
    for (const KeyEntry& k : kKeyNames)
        if (k.key == key) return k.name;
    return "?";
}

// Leaves `out` untouched when no name matches, so callers may use it only after a true result.
bool ParseKeyName(std::string_view name, eng::Key& out) {
    for (const KeyEntry& k : kKeyNames)
        if (SameLetters(name, k.name)) {
            out = k.key;
            return true;
        }
    return false;
}

// ---- built-in commands --------------------------------------------------------------------

namespace {

std::map<std::string, ScriptParser>& registry() {
    // Created on first use, so a command can be registered at any time, even while other static
    // objects are being set up.
    static std::map<std::string, ScriptParser> r;
    return r;
}

bool ParseFloat(const std::string& s, float& out) {
    // Infinity and NaN are refused; a NaN would also slip past the `s < 0` checks of the callers.
    return eng::ParseDecimal(s, out) && std::isfinite(out);
}

bool ParseInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be the number: "12x" stops at the x and fails, as do an empty word and a
    // value beyond 64 bits.
    return ec == std::errc() && p == s.data() + s.size();
}

bool WantArgs(const std::vector<std::string>& args, size_t n, const char* usage,
              std::string& error) {
    if (args.size() == n) return true;
    error = std::string("expected '") + usage + "'";
    return false;
}

// Runs a fixed number of plain frames (frames N, wait SECONDS).
class FramesStep : public ScriptStep {
  public:
    explicit FramesStep(int64_t n) : left_(n) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        // The count is checked before a frame is handed out, so `frames 0` finishes without
        // running one.
        if (left_ <= 0) return StepResult::Done;
        --left_;
        frame = ctx.BaseFrame();
        return StepResult::RunFrame;
    }

  private:
    int64_t left_;
};

class WaitStep : public ScriptStep {
  public:
    explicit WaitStep(float seconds) : seconds_(seconds) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        // The tolerance absorbs rounding in the sum. With dt 0.1 and `wait 0.3`, three frames add
        // up to just under the float 0.3 (about 0.300000012), and an exact comparison would run a
        // fourth. `wait 0` runs no frame.
        if (elapsed_ >= static_cast<double>(seconds_) - 1e-6) return StepResult::Done;
        elapsed_ += ctx.dt;
        frame = ctx.BaseFrame();
        return StepResult::RunFrame;
    }

  private:
    float seconds_;
    double elapsed_ = 0;
};

// One frame built by `make`.
template <class F>
class OneFrameStep : public ScriptStep {
  public:
    explicit OneFrameStep(F make) : make_(std::move(make)) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        if (done_) return StepResult::Done;
        done_ = true;
        // `make_` is called when the step runs, not when the line is parsed, so it sees the
        // pointer and held state that the earlier lines left.
        frame = make_(ctx);
        return StepResult::RunFrame;
    }

  private:
    F make_;
    bool done_ = false;
};
template <class F>
std::unique_ptr<ScriptStep> OneFrame(F make) {
    return std::make_unique<OneFrameStep<F>>(std::move(make));
}

// Lists the running sequences in the trace; takes no frame.
class SequencesStep : public ScriptStep {
  public:
    StepResult Next(ScriptContext& ctx, eng::InputFrame&) override {
        if (ctx.engine) ctx.engine->scheduler().TraceList();
        return StepResult::Done;
    }
};

// key NAME down|up: one frame, failing when the key is not in the state it leaves.
class KeyStep : public ScriptStep {
  public:
    KeyStep(eng::Key key, bool down) : key_(key), down_(down) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        if (done_) return StepResult::Done;
        done_ = true;
        // True in both wrong cases: asked to go down while held, or to come up while not held. The
        // message carries no line number; ScriptRunner adds it.
        if (ctx.KeyHeld(key_) == down_) {
            ctx.error = std::string("key: '") + KeyName(key_) + "' is " +
                        (down_ ? "already down" : "not down");
            return StepResult::Fail;
        }
        frame = down_ ? ctx.KeyDownFrame(key_) : ctx.KeyUpFrame(key_);
        return StepResult::RunFrame;
    }

  private:
    eng::Key key_;
    bool down_;
    bool done_ = false;
};

// hold-key NAME SECONDS: the key goes down, stays held until SECONDS of game time have passed
// (at least the frame it went down in), then comes up in the next frame.
class HoldKeyStep : public ScriptStep {
  public:
    // Works in stages across calls: 0 presses the key, 1 holds it and then releases it, 2 is
    // finished.
    HoldKeyStep(eng::Key key, float seconds) : key_(key), seconds_(seconds) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        switch (stage_) {
            case 0:
                if (ctx.KeyHeld(key_)) {
                    ctx.error = std::string("hold-key: '") + KeyName(key_) + "' is already down";
                    return StepResult::Fail;
                }
                stage_ = 1;
                // The frame of the press counts towards the time. With dt 0.1 and 0.3 seconds, the
                // key is held for the press frame and two plain ones, and the fourth frame
                // releases it. With 0 seconds, the release comes in the second frame.
                elapsed_ = ctx.dt;
                frame = ctx.KeyDownFrame(key_);
                return StepResult::RunFrame;
            case 1:
                if (elapsed_ < static_cast<double>(seconds_) - 1e-6) {
                    elapsed_ += ctx.dt;
                    frame = ctx.BaseFrame();
                    return StepResult::RunFrame;
                }
                stage_ = 2;
                frame = ctx.KeyUpFrame(key_);
                return StepResult::RunFrame;
            default:
                return StepResult::Done;
        }
    }

  private:
    eng::Key key_;
    float seconds_;
    double elapsed_ = 0;
    int stage_ = 0;
};

class QuitStep : public ScriptStep {
  public:
    StepResult Next(ScriptContext&, eng::InputFrame&) override { return StepResult::Quit; }
};

// Shared by `press` and `move`, which differ only in the frame they build. Like the other parsers,
// it returns null with the reason in `error`.
std::unique_ptr<ScriptStep> ParsePoint(const std::vector<std::string>& args, const char* usage,
                                       bool press, std::string& error) {
    if (!WantArgs(args, 2, usage, error)) return nullptr;
    float x, y;
    if (!ParseFloat(args[0], x) || !ParseFloat(args[1], y)) {
        error = std::string("expected '") + usage + "' with numbers";
        return nullptr;
    }
    eng::Vec2 p{x, y};
    if (press) return OneFrame([p](ScriptContext& c) { return c.PressFrame(p); });
    return OneFrame([p](ScriptContext& c) { return c.MoveFrame(p); });
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Trailing blanks leave j equal to i, so no empty word is added.
        if (j > i) w.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

}  // namespace

namespace ScriptCommands {

void Register(const std::string& name, ScriptParser parser) {
    // Registering a name again replaces its earlier parser.
    registry()[name] = std::move(parser);
}

bool Has(const std::string& name) {
    return registry().count(name) != 0;
}

void RegisterBuiltins() {
    Register("frames",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 int64_t n;
                 if (!WantArgs(a, 1, "frames N", e)) return nullptr;
                 if (!ParseInt(a[0], n) || n < 0) {
                     e = "expected 'frames N' with a count";
                     return nullptr;
                 }
                 return std::make_unique<FramesStep>(n);
             });
    Register("wait",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 float s;
                 if (!WantArgs(a, 1, "wait SECONDS", e)) return nullptr;
                 if (!ParseFloat(a[0], s) || s < 0) {
                     e = "expected 'wait SECONDS' with a number of seconds";
                     return nullptr;
                 }
                 return std::make_unique<WaitStep>(s);
             });
    Register("press", [](const std::vector<std::string>& a, std::string& e) {
        return ParsePoint(a, "press X Y", true, e);
    });
    Register("move", [](const std::vector<std::string>& a, std::string& e) {
        return ParsePoint(a, "move X Y", false, e);
    });
    Register("release",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 if (!WantArgs(a, 0, "release", e)) return nullptr;
                 return OneFrame([](ScriptContext& c) { return c.ReleaseFrame(); });
             });
    Register("key",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 if (a.size() == 1 && a[0] == "back")
                     return OneFrame([](ScriptContext& c) {
                         eng::InputFrame f = c.BaseFrame();
                         // Only keysPressed gets Escape, not keysHeld: `key back` is a
                         // single-frame tap that leaves nothing to release, unlike `key Escape
                         // down`.
                         f.keysPressed.push_back(eng::Key::Escape);
                         return f;
                     });
                 eng::Key k;
                 // The size is tested first, which is what makes reading a[0] and a[1] valid.
                 if (a.size() != 2 || !ParseKeyName(a[0], k) || (a[1] != "down" && a[1] != "up")) {
                     e = "expected 'key back' or 'key NAME down|up' (NAME: " + KeyNameList() + ")";
                     return nullptr;
                 }
                 return std::make_unique<KeyStep>(k, a[1] == "down");
             });
    Register("hold-key",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 eng::Key k;
                 float s;
                 if (a.size() != 2 || !ParseKeyName(a[0], k) || !ParseFloat(a[1], s) || s < 0) {
                     e = "expected 'hold-key NAME SECONDS' (NAME: " + KeyNameList() + ")";
                     return nullptr;
                 }
                 return std::make_unique<HoldKeyStep>(k, s);
             });
    Register("sequences",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 if (!WantArgs(a, 0, "sequences", e)) return nullptr;
                 return std::make_unique<SequencesStep>();
             });
    Register("quit",
             [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
                 if (!WantArgs(a, 0, "quit", e)) return nullptr;
                 return std::make_unique<QuitStep>();
             });
}

}  // namespace ScriptCommands

// ---- parsing and running ------------------------------------------------------------------

std::string Printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t len = eng::Utf8Length(text, i);
        if (len == 0 || c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            continue;
        }
        out.append(text.substr(i, len));
        // The loop's own ++i supplies the last byte of the step past a multi-byte character.
        i += len - 1;
    }
    return out;
}

// Stops at the first bad line and reports it in `error`; `out` then still holds the lines before
// it.
bool ParseScript(std::string_view text, ParsedScript& out, std::string& error) {
    out.lines.clear();
    // Editors on some systems start UTF-8 files with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts blank and comment lines too, so messages match the line numbers an editor shows.
        ++number;
        // Words splits only at spaces and tabs, so with CRLF line ends the '\r' would stick to the
        // last word and make `release` an unknown command.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A '#' starts a comment anywhere in the line, even inside a word, so no argument can
        // contain one.
        std::string_view line = raw.substr(0, raw.find('#'));
        std::vector<std::string> words = Words(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto it = registry().find(words[0]);
        if (it == registry().end()) {
            error = "line " + std::to_string(number) + ": unknown command '" + Printable(words[0]) +
                    "'";
            return false;
        }
        std::vector<std::string> args(words.begin() + 1, words.end());
        std::string why;
        std::unique_ptr<ScriptStep> step = it->second(args, why);
        if (!step) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        ScriptLine sl;
        sl.number = number;
        // Trimmed command text, for the trace.
        size_t a = line.find_first_not_of(" \t"), b = line.find_last_not_of(" \t");
        // There is at least one word here, so both searches succeed and the length cannot wrap
        // around.
        sl.text = std::string(line.substr(a, b - a + 1));
        sl.step = std::move(step);
        out.lines.push_back(std::move(sl));
        if (end == text.size()) break;
    }
    return true;
}

ScriptRunner::ScriptRunner(ParsedScript& script, ScriptContext& ctx, int64_t maxFrames)
    : script_(script), ctx_(ctx), maxFrames_(maxFrames) {}

// Returns false so that Step can end the run and report it in one statement.
bool ScriptRunner::Finish(int code) {
    finished_ = true;
    waiting_ = false;
    code_ = code;
    return false;
}

// Runs at most one engine frame per call, passing over steps that finish without one. True means
// call again, either after a frame or because a step is waiting; false means the run is over and
// the exit code is set.
bool ScriptRunner::Step() {
    if (finished_) return false;
    waiting_ = false;
    while (line_ < script_.lines.size()) {
        ScriptLine& line = script_.lines[line_];
        // A line can span many calls, and the flag makes it appear in the trace once, when it
        // starts.
        if (!lineStarted_) {
            lineStarted_ = true;
            if (line.step->Traced())
                eng::TraceEvent("script").Add("line", line.number).Add("command", line.text).Emit();
        }
        // Checked before the step is asked, so at the limit no further step acts, not even one
        // that takes no frame. Reaching it is a normal end with code 0, and a negative limit means
        // none.
        if (maxFrames_ >= 0 && frames_ >= maxFrames_) return Finish(0);
        eng::InputFrame frame = ctx_.BaseFrame();
        StepResult r = line.step->Next(ctx_, frame);
        if (r == StepResult::Done) {
            ++line_;
            lineStarted_ = false;
            continue;
        }
        if (r == StepResult::Quit) return Finish(0);
        if (r == StepResult::Fail) {
            error_ = "line " + std::to_string(line.number) + ": " + Printable(ctx_.error);
            return Finish(2);
        }
        // The same step is asked again on the next call; no engine frame runs and none is counted.
        if (r == StepResult::Wait) {
            waiting_ = true;
            return true;
        }
        // `frameDt` replaces the usual time step for one frame only; without the reset, the frames
        // after it would run with it too.
        float dt = ctx_.frameDt.value_or(ctx_.dt);
        ctx_.frameDt.reset();
        ctx_.engine->Frame(dt, frame);
        ++frames_;
        // The game can end the script early, and its exit code then becomes the run's.
        if (ctx_.engine->QuitRequested()) return Finish(ctx_.engine->ExitCode());
        return true;
    }
    return Finish(0);
}

int RunScript(ParsedScript& script, ScriptContext& ctx, int64_t maxFrames, std::string& error) {
    ScriptRunner runner(script, ctx, maxFrames);
    // The short sleep keeps a waiting step from taking a whole processor core. After a failed step
    // the code is 2 and `error` is filled; otherwise `error` is left as it was.
    while (runner.Step())
        if (runner.Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!runner.Error().empty()) error = runner.Error();
    return runner.ExitCode();
}

}  // namespace app
