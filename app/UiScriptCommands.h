#pragma once
// Script commands that drive UI widgets and 3D objects by their path from the scene root:
//
//   tap PATH               press at the centre of the element's rectangle, release next frame;
//                          an object with an enabled 3D shape and no rectangle is pressed
//                          where the main camera sees the shape's centre (it fails when
//                          there is no main camera or the centre is behind it or off screen)
//   toggle PATH            tap a toggle
//   drag-slider PATH VALUE press the slider's handle, drag it to VALUE, release
//
// A path that does not exist, is hidden, or is not the right kind of widget stops the run. A
// target that something else would take the press from (a widget or shape drawn over it) is
// still pressed, with a log line saying what covers it.
// Object names may contain single spaces (the words are joined again).

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace app {

void RegisterUiScriptCommands();

// Where `tap PATH` presses on a screen of `width` x `height` pixels (from the bottom left), for
// a driver outside the script (the browser tests); false with the reason when it could not.
bool TapPoint(eng::Engine& engine, const std::string& path, int width, int height, eng::Vec2& out,
              std::string& error);

}  // namespace app
