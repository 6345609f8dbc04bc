#pragma once
// What the grinding loop takes as its pointer: the primary pointer (the held mouse button or
// finger) or, on a keyboard, the Space key. Pressing one while the other is held starts
// nothing new; the grinding stops when the last of them comes up. A Space press the interface
// used (it clicked the focused button) does not grind, nor does a press on a button.

struct GrindPointer {
    bool pressed = false;   // went down this frame (neither was held before)
    bool held = false;      // one of them is down at the end of the frame
    bool released = false;  // the last one came up this frame

    static GrindPointer Read();
};
