#pragma once
// Captions for the sound cues: while captions are on (AccessibilitySettings), each cue whose
// channel is playing shows its short caption ("[grinder whines]") near the bottom of the
// screen, one line per cue in the order they started, on a dark backing panel so it reads over
// the 3D view. A cue too short to read (a click) keeps its line for minimumSeconds. The panel
// hides when no caption is due, and at once when captions are turned off.
//
// A caption starts with its cue (the audio manager's OnCueStarted) and lasts while the cue's
// channel plays, so it follows the sound itself on either audio device, loops included. The
// accident's caption says what happens in the accident on screen ("[debris strikes the face]").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioList.h"
#include "game/audio/AudioManager.h"
#include "game/model/AccidentType.h"

class Captions : public eng::Behaviour {
  public:
    // Set by the scene: the backing panel (shown while a caption is due) and its label.
    eng::Ref<eng::SceneObject> panel;
    eng::Ref<eng::ui::Text> label;
    // Game seconds a caption stays at least, so a click's caption can be read.
    float minimumSeconds = 1.0f;

    // Which accident the accident cue stands for now (NONE: not known); set by the scene.
    std::function<AccidentType()> accidentOnScreen;

    // The caption key of a cue; null for NONE and values past it. The accident's caption
    // is the disc's unless a kind is given.
    static const char* CaptionKey(AudioList cue, AccidentType accident = AccidentType::NONE);
    // The captions panel and its label under `parent` (a screen canvas): a strip near the
    // bottom, above the banner strip, that grows upwards with its lines.
    static Captions* Build(const eng::Parent& parent);

    // The cues whose captions show now, in the order they started.
    const std::vector<AudioList>& Shown() const { return shown; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void Step() override;

  private:
    // A cue's channel started: its line shows from now, for at least minimumSeconds.
    void CueStarted(AudioList cue);
    // Subscribes to the audio manager once it exists.
    void Listen();
    struct Line {
        AudioList cue;
        float until;  // game time the line may go once the sound has ended
    };
    // Brings the lines up to date with the channels and rewrites the label when they changed.
    void Refresh();
    void Write();

    std::vector<Line> lines;
    std::vector<AudioList> shown;
    float textScale = 0;
    AccidentType accidentWritten = AccidentType::NONE;
    eng::Ref<AudioManager> listened;
};
