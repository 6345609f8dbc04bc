#pragma once
// Script commands that drive UI widgets by their path from the scene root:
//
//   tap PATH               press at the centre of the element's rectangle, release next frame
//   toggle PATH            tap a toggle
//   drag-slider PATH VALUE press the slider's handle, drag it to VALUE, release
//
// A path that does not exist, is hidden, or is not the right kind of widget stops the run.
// Object names may contain single spaces (the words are joined again).

namespace app {

void RegisterUiScriptCommands();

}  // namespace app
