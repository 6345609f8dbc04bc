#pragma once
// Recording what the player did as a headless script, and the `frame` command that plays a
// recording back. The window build writes one line per frame (`--record FILE`):
//
//   frame DT [screen W H] [at X Y] [nomouse] [down] [up] [held 0|1] [wheel N]
//            [key-down NAME]... [key-up NAME]... [keys NAME,...|-] [touch ID PHASE X Y]...
//
// DT is the frame's time step. `at` is the mouse position, written when it moved; `down` and
// `up` are the left button's press and release; the held button and held keys follow from
// them and are written (`held`, `keys`) only where they do not. Touches are listed each frame
// a finger is down, in platform order (PHASE: began, moved, stationary, ended, canceled).
// Numbers are written so that they read back bit for bit: the replay sees the very frames the
// window saw.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/input/Input.h"

namespace app {

// Turns frames into `frame` lines; keeps the state the lines are relative to.
class FrameEncoder {
  public:
    std::string Line(float dt, const eng::InputFrame& frame);

  private:
    bool first_ = true;
    int width_ = 0, height_ = 0;
    eng::Vec2 mouse_;
    bool held_ = false;
    std::vector<eng::Key> keys_;
};

// Writes a recording file: a header naming how to replay it, then a line per frame.
class InputRecorder {
  public:
    // Opens `path` for writing; on failure returns false with a message in `error`.
    bool Open(const std::string& path, const std::string& header, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Frame(float dt, const eng::InputFrame& frame);
    ~InputRecorder();

  private:
    FILE* file_ = nullptr;
    FrameEncoder encoder_;
};

// The header of a recording: comment lines with the headless options that replay it (seed,
// screen, start time, language, platform and settings of the recorded run).
std::string RecordingHeader(const Options& options);

// Registers `frame` with the script commands.
void RegisterRecordingCommands();

}  // namespace app
