#pragma once
// Headless input scripts. One command per line; '#' starts a comment.
//
//   wait SECONDS   run frames until SECONDS of game time have passed
//   frames N       run N frames
//   press X Y      pointer down at (X, Y) (pixels, origin bottom-left), one frame
//   move X Y       pointer moves to (X, Y), one frame
//   release        pointer up, one frame
//   key back       the back key (escape), one frame
//   key NAME down|up        a key goes down (and stays held) or comes up, one frame; NAME is
//                           Space, Enter, Escape, Tab, Backspace, Left, Right, Up, Down or Shift
//   hold-key NAME SECONDS   the key down, held for SECONDS of game time, then up
//   sequences      the running sequences into the trace (no frame)
//   quit           end the run (exit code 0)
//
// Other modules add commands (tap PATH, ...) through ScriptCommands::Register. A line that does
// not parse, or a command that fails when it runs, stops the run with exit code 2 and a message
// naming the line number (what it quotes from the script is Printable). The run ends when the
// script runs out.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace app {

// The pointer and keys the script holds between frames.
struct ScriptContext {
    eng::Engine* engine = nullptr;
    float dt = 1.0f / 60.0f;
    int screenWidth = 1920;
    int screenHeight = 1080;
    eng::Vec2 pointer;
    bool held = false;
    std::vector<eng::Key> keysHeld;
    // A step's own time step for the frame it fills (a recorded frame), else `dt`. The runner
    // clears it after each frame.
    std::optional<float> frameDt;
    std::string error;  // set by a step that fails

    // A frame with the held pointer (a stationary touch on a phone, the held mouse button on
    // a desktop) and no events.
    eng::InputFrame BaseFrame() const;
    // Frames for the three pointer events at `p`; they update `pointer` and `held`.
    eng::InputFrame PressFrame(eng::Vec2 p);
    eng::InputFrame MoveFrame(eng::Vec2 p);
    eng::InputFrame ReleaseFrame();
    // Frames for a key going down and coming up; they update `keysHeld`.
    eng::InputFrame KeyDownFrame(eng::Key key);
    eng::InputFrame KeyUpFrame(eng::Key key);
    bool KeyHeld(eng::Key key) const;
};

// The key named in scripts ("Space", "enter"; any case), or false.
bool ParseKeyName(std::string_view name, eng::Key& out);
// The name scripts use for `key` ("Space"), "?" for none.
const char* KeyName(eng::Key key);

enum class StepResult { RunFrame, Done, Quit, Fail, Wait };

// One parsed command. Next() is called before each frame the command takes: it fills the
// frame's input and returns RunFrame, or says the command is over (Done), ends the run (Quit)
// or has failed (Fail, with ctx.error set). Wait runs no frame: the command waits for something
// outside the engine (the network) and is asked again a little later.
class ScriptStep {
  public:
    virtual ~ScriptStep() = default;
    virtual StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) = 0;
    // Whether the runner writes the line into the trace before it runs (a recording's
    // per-frame lines stay out, so that its replay traces what the recorded run traced).
    virtual bool Traced() const { return true; }
};

// Parses the arguments of one command (the words after its name); on failure returns null
// and sets `error`.
using ScriptParser = std::function<std::unique_ptr<ScriptStep>(const std::vector<std::string>& args,
                                                               std::string& error)>;

namespace ScriptCommands {
void Register(const std::string& name, ScriptParser parser);
bool Has(const std::string& name);
// The built-in commands listed above (registered once by the runner).
void RegisterBuiltins();
}  // namespace ScriptCommands

struct ScriptLine {
    int number = 0;
    std::string text;
    std::unique_ptr<ScriptStep> step;
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
};

// Parses a whole script; on failure returns false with "line N: ..." in `error`. A UTF-8 byte
// order mark at the start is skipped.
bool ParseScript(std::string_view text, ParsedScript& out, std::string& error);

// `text` fit for a one-line message: control characters (NUL too) and bytes that are not
// UTF-8 are written as \xNN, so nothing in it cuts the message short or garbles the terminal.
std::string Printable(std::string_view text);

// Runs a parsed script on an engine a frame at a time, for a front end whose frames are
// handed to it (a browser's animation frames). `maxFrames` < 0 means no limit.
class ScriptRunner {
  public:
    ScriptRunner(ParsedScript& script, ScriptContext& ctx, int64_t maxFrames);
    // Runs the script up to and including its next engine frame. True while there is more to
    // run; false once the run is over (ExitCode, Error). After a Step that ran no frame
    // because a command waits (Waiting), the caller lets the outside world move first.
    bool Step();
    bool Waiting() const { return waiting_; }
    // 0 when the script ran out or quit, 2 when a step failed, else the engine's exit code.
    int ExitCode() const { return code_; }
    const std::string& Error() const { return error_; }
    int64_t Frames() const { return frames_; }

  private:
    bool Finish(int code);

    ParsedScript& script_;
    ScriptContext& ctx_;
    int64_t maxFrames_;
    size_t line_ = 0;
    bool lineStarted_ = false;
    bool waiting_ = false;
    bool finished_ = false;
    int64_t frames_ = 0;
    int code_ = 0;
    std::string error_;
};

// Runs a parsed script on an engine to its end: a loop over ScriptRunner::Step. Returns the
// exit code: 0 when the script ran out or quit, 2 when a step failed (message in `error`).
// `maxFrames` < 0 means no limit.
int RunScript(ParsedScript& script, ScriptContext& ctx, int64_t maxFrames, std::string& error);

}  // namespace app
