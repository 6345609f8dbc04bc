// Recording a window session as a headless script and playing it back (`frame` lines).

#include "app/Recording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/Script.h"
#include "engine/core/Check.h"
#include "engine/core/Decimal.h"
#include "engine/core/Log.h"

namespace app {

namespace {

// What a frame's events leave held: the rules both sides of a recording share.
bool HeldAfter(bool before, bool down, bool up) {
    // A release wins, so a press and release within one frame leaves the button up.
    if (up) return false;
    return down || before;
}

// Releases go first, so a key both released and pressed in one frame ends up held, unlike the
// mouse button. Keys that stay keep their order and new ones join at the end; the order matters
// because FrameEncoder compares whole lists.
std::vector<eng::Key> KeysAfter(std::vector<eng::Key> held, const std::vector<eng::Key>& pressed,
                                const std::vector<eng::Key>& released) {
    for (eng::Key k : released)
        std::erase(held, k);
    for (eng::Key k : pressed)
        if (std::find(held.begin(), held.end(), k) == held.end()) held.push_back(k);
    return held;
}

// One table serves both directions, NameOf for writing and ParseFrame for reading, so changing a
// word makes existing recordings unreadable.
struct PhaseName {
    const char* name;
    eng::TouchPhase phase;
};
constexpr PhaseName kPhases[] = {
    {"began", eng::TouchPhase::Down},         {"moved", eng::TouchPhase::Moved},
    {"stationary", eng::TouchPhase::Held},    {"ended", eng::TouchPhase::Up},
    {"canceled", eng::TouchPhase::Cancelled},
};

const char* NameOf(eng::TouchPhase p) {
    for (const PhaseName& n : kPhases)
        if (n.phase == p) return n.name;
    // ParseFrame knows no such word, so a new touch phase needs a row in kPhases before it can be
    // recorded.
    return "?";
}

// Shortest text that reads back as the same float.
std::string Num(float v) {
    // ReadFloat refuses infinity and NaN, so they are written as 0 to keep the line playable.
    return std::isfinite(v) ? eng::ShortestDecimal(v) : "0";
}

bool ReadFloat(const std::string& s, float& out) {
    return eng::ParseDecimal(s, out) && std::isfinite(out);
}

bool ReadInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// One parsed `frame` line.
struct RecordedFrame {
    float dt = 0;
    // Empty when the line does not name a size or position; the step then keeps the one left in
    // ctx by earlier lines.
    std::optional<std::pair<int, int>> screen;
    std::optional<eng::Vec2> at;
    bool noMouse = false, down = false, up = false;
    // Set only by an explicit `held` word; otherwise the state follows from HeldAfter.
    std::optional<bool> held;
    float wheel = 0;
    std::vector<eng::Key> pressed, released;
    // Empty means "derive it with KeysAfter"; a present but empty list, written as `keys -`, means
    // no key is held.
    std::optional<std::vector<eng::Key>> keys;
    std::vector<eng::Touch> touches;
};

// Plays one line as one frame: the first Next fills the input and returns RunFrame, the second
// returns Done. What lasts from line to line (screen size, pointer, held button and keys) lives in
// ctx, so the lines must run in file order.
class RecordedFrameStep : public ScriptStep {
  public:
    explicit RecordedFrameStep(RecordedFrame f) : f_(std::move(f)) {}
    bool Traced() const override { return false; }
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        if (done_) return StepResult::Done;
        done_ = true;
        if (f_.screen) {
            ctx.screenWidth = f_.screen->first;
            ctx.screenHeight = f_.screen->second;
        }
        if (f_.at) ctx.pointer = *f_.at;
        // Starting from a blank frame keeps presses, wheel and touches of the frame before from
        // being repeated.
        frame = eng::InputFrame{};
        frame.screenWidth = ctx.screenWidth;
        frame.screenHeight = ctx.screenHeight;
        frame.mousePresent = !f_.noMouse;
        frame.mousePosition = ctx.pointer;
        frame.mouseLeftPressed = f_.down;
        frame.mouseLeftReleased = f_.up;
        // Without a `held` word this repeats the encoder's rule: `down` gives held, the next line
        // with no button word stays held, and `up` ends it.
        ctx.held = f_.held.value_or(HeldAfter(ctx.held, f_.down, f_.up));
        frame.mouseLeftHeld = ctx.held;
        frame.scrollWheel = f_.wheel;
        frame.keysPressed = f_.pressed;
        frame.keysReleased = f_.released;
        ctx.keysHeld = f_.keys.value_or(KeysAfter(ctx.keysHeld, f_.pressed, f_.released));
        frame.keysHeld = ctx.keysHeld;
        frame.touches = f_.touches;
        // Each line brings its own time step, since the frames of a window session need not be
        // equally long.
        ctx.frameDt = f_.dt;
        return StepResult::RunFrame;
    }

  private:
    RecordedFrame f_;
    bool done_ = false;
};

constexpr const char* kFrameUsage =
    "expected 'frame DT [screen W H] [at X Y] [nomouse] [down] [up] [held 0|1] [wheel N] "
    "[key-down NAME] [key-up NAME] [keys NAME,...|-] [touch ID PHASE X Y]'";

// The first argument is the time step; after it the words may come in any order. i points at the
// next unread argument, and each branch moves it past its own operands. For "0.016 at 5 7 down",
// `at` is read at index 1, its operands at 2 and 3, and i goes to 4 for `down`. Key events and
// touches add up when repeated; for other words with a value the last one counts.
std::unique_ptr<ScriptStep> ParseFrame(const std::vector<std::string>& a, std::string& error) {
    RecordedFrame f;
    auto fail = [&](const std::string& why) -> std::unique_ptr<ScriptStep> {
        error = std::string(kFrameUsage) + ": " + why;
        return nullptr;
    };
    // Zero is allowed here, unlike for --dt.
    if (a.empty() || !ReadFloat(a[0], f.dt) || f.dt < 0 || f.dt > 1)
        return fail("DT must be seconds in [0, 1]");
    size_t i = 1;
    // Has to come first in each condition, as it guards the reads of a[i] and beyond.
    auto need = [&](size_t n) { return i + n <= a.size(); };
    while (i < a.size()) {
        const std::string& w = a[i++];
        if (w == "screen") {
            int width, height;
            if (!need(2) || !ReadInt(a[i], width) || !ReadInt(a[i + 1], height) || width <= 0 ||
                height <= 0 || width > 16384 || height > 16384)
                return fail("'screen' wants a width and a height in pixels");
            f.screen = std::make_pair(width, height);
            i += 2;
        } else if (w == "at") {
            float x, y;
            if (!need(2) || !ReadFloat(a[i], x) || !ReadFloat(a[i + 1], y))
                return fail("'at' wants X Y");
            f.at = eng::Vec2{x, y};
            i += 2;
        } else if (w == "nomouse") {
            f.noMouse = true;
        } else if (w == "down") {
            f.down = true;
        } else if (w == "up") {
            f.up = true;
        } else if (w == "held") {
            if (!need(1) || (a[i] != "0" && a[i] != "1")) return fail("'held' wants 0 or 1");
            f.held = a[i++] == "1";
        } else if (w == "wheel") {
            if (!need(1) || !ReadFloat(a[i], f.wheel)) return fail("'wheel' wants a number");
            ++i;
        } else if (w == "key-down" || w == "key-up") {
            eng::Key k;
            if (!need(1) || !ParseKeyName(a[i], k)) return fail("'" + w + "' wants a key name");
            (w == "key-down" ? f.pressed : f.released).push_back(k);
            ++i;
        } else if (w == "keys") {
            if (!need(1)) return fail("'keys' wants names or '-'");
            std::vector<eng::Key> keys;
            const std::string& list = a[i++];
            // For "A,B" p goes 0, 2, 4 and stops past the length of 3. The `<=` lets a trailing
            // comma yield an empty last name, which goes to ParseKeyName like the others instead
            // of being dropped.
            for (size_t p = 0; list != "-" && p <= list.size();) {
                size_t q = std::min(list.find(',', p), list.size());
                eng::Key k;
                if (!ParseKeyName(std::string_view(list).substr(p, q - p), k))
                    return fail("'keys' has an unknown key in '" + list + "'");
                keys.push_back(k);
                p = q + 1;
            }
            f.keys = std::move(keys);
        } else if (w == "touch") {
            eng::Touch t;
            float x, y;
            // Stays null when operands are missing or the phase word is unknown, so testing it
            // first also guards the reads after it.
            const PhaseName* phase = nullptr;
            if (need(4))
                for (const PhaseName& n : kPhases)
                    if (a[i + 1] == n.name) phase = &n;
            if (!phase || !ReadInt(a[i], t.fingerId) || !ReadFloat(a[i + 2], x) ||
                !ReadFloat(a[i + 3], y))
                return fail("'touch' wants ID PHASE X Y");
            t.phase = phase->phase;
            t.position = {x, y};
            f.touches.push_back(t);
            i += 4;
        } else {
            return fail("unknown word '" + w + "'");
        }
    }
    return std::make_unique<RecordedFrameStep>(std::move(f));
}

// One shell word for any value: single quotes around it, and a control character (a line
// break above all) as bash's $'\xHH' between them, so a value can neither split nor add a line.
std::string Quoted(const std::string& s) {
    // Two examples: it's becomes 'it'\''s', and a line break between a and b becomes
    // 'a'$'\x0a''b'. An empty value still gives a word, ''.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (char c : s) {
        // Plain char may be signed; UTF-8 bytes would then be negative, count as control
        // characters and index kHex out of range.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\'') {
            out += "'\\''";
        } else if (b < 0x20 || b == 0x7F) {
            out += std::string("'$'\\x") + kHex[b >> 4] + kHex[b & 15] + "''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

// Writes only what playback cannot work out from the lines before, so a frame where nothing
// changes is just "frame 0.016". The members remember the previous frame, which means every frame
// must pass through here once and in order. A change to what is left out needs the matching change
// in RecordedFrameStep.
std::string FrameEncoder::Line(float dt, const eng::InputFrame& f) {
    std::string s = "frame " + Num(dt);
    // The first line names size and position whatever they are, so playback does not depend on
    // where the run puts its pointer at the start.
    if (first_ || f.screenWidth != width_ || f.screenHeight != height_) {
        s += " screen " + std::to_string(f.screenWidth) + " " + std::to_string(f.screenHeight);
        width_ = f.screenWidth;
        height_ = f.screenHeight;
    }
    if (first_ || f.mousePosition.x != mouse_.x || f.mousePosition.y != mouse_.y) {
        s += " at " + Num(f.mousePosition.x) + " " + Num(f.mousePosition.y);
        mouse_ = f.mousePosition;
    }
    first_ = false;
    if (!f.mousePresent) s += " nomouse";
    if (f.mouseLeftPressed) s += " down";
    if (f.mouseLeftReleased) s += " up";
    // Compared with the rule applied to the previous frame, so held_ may be updated only
    // afterwards. If the button was held and now is not, without a release event, the line gets
    // "held 0".
    if (f.mouseLeftHeld != HeldAfter(held_, f.mouseLeftPressed, f.mouseLeftReleased))
        s += f.mouseLeftHeld ? " held 1" : " held 0";
    held_ = f.mouseLeftHeld;
    if (f.scrollWheel != 0) s += " wheel " + Num(f.scrollWheel);
    for (eng::Key k : f.keysPressed)
        s += std::string(" key-down ") + KeyName(k);
    for (eng::Key k : f.keysReleased)
        s += std::string(" key-up ") + KeyName(k);
    // The comparison includes order: the same keys listed differently also write a `keys` word,
    // and playback then takes that list as it stands.
    if (f.keysHeld != KeysAfter(keys_, f.keysPressed, f.keysReleased)) {
        std::string list;
        for (eng::Key k : f.keysHeld)
            list += (list.empty() ? "" : ",") + std::string(KeyName(k));
        s += " keys " + (list.empty() ? std::string("-") : list);
    }
    keys_ = f.keysHeld;
    for (const eng::Touch& t : f.touches)
        s += " touch " + std::to_string(t.fingerId) + " " + NameOf(t.phase) + " " +
             Num(t.position.x) + " " + Num(t.position.y);
    return s;
}

// Replaces any file of that name. The header is written as it is and must bring its own line
// break, as RecordingHeader's does. After a failed open file_ is null and Frame does nothing.
bool InputRecorder::Open(const std::string& path, const std::string& header, std::string& error) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::fputs(header.c_str(), file_);
    return true;
}

void InputRecorder::Frame(float dt, const eng::InputFrame& frame) {
    if (!file_) return;
    std::string line = encoder_.Line(dt, frame);
    line += '\n';
    // One failed write ends the recording for good, because later lines build on earlier ones and
    // a gap would make playback drift. The null pointer makes further calls return early and keeps
    // the destructor from closing the file twice.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        GS_LOG_HERE("writing the recording failed; recording stops");
        std::fclose(file_);
        file_ = nullptr;
    }
}

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

// Lists the arguments a replay needs to start from the same state; THIS_FILE is left for the
// reader to fill in. No --dt is given, as each line carries its own. The text sits in a comment
// line, so Quoted matters twice: a raw line break in a value would end the comment and start a
// script line.
std::string RecordingHeader(const Options& o) {
    std::string args = "--headless --script THIS_FILE";
    args += " --screen " + std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight);
    if (o.seed) args += " --seed " + std::to_string(*o.seed);
    if (!o.now.empty()) args += " --now " + Quoted(o.now);
    if (!o.systemLanguage.empty()) args += " --system-language " + Quoted(o.systemLanguage);
    if (o.platform != eng::PlatformKind::Desktop) args += " --phone";
    for (const std::string& s : o.settings)
        // The store's credentials stay out of the file.
        if (s.rfind("xapi.key=", 0) != 0 && s.rfind("xapi.secret=", 0) != 0)
            args += " --set " + Quoted(s);
    return "# A recorded session of grinder-safety; one line per frame.\n"
           "# replay: " +
           args + "\n";
}

// Has to run before a recording is parsed; RunHeadless calls it ahead of ParseScript.
void RegisterRecordingCommands() {
    ScriptCommands::Register("frame", ParseFrame);
}

}  // namespace app
