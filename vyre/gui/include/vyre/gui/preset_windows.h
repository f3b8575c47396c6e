#pragma once

// The preset libraries' editors, each in a window of its own beside the game editor and
// drawn in the same inspector frame: "Material library", "Draw call library" (the window
// the debugger's "create a preset from this call" uncollapses and focuses) and "Scene
// library", each with its list, its library controls and the selected preset's form.
// They start collapsed; Dear ImGui keeps their places in the inspector's layout file.

#include "vyre/gui/file_dialogs.h"
#include "vyre/gui/preset_inspector.h"
#include "vyre/hle/state.h"

namespace Vyre {

// What the editors keep from one frame to the next, beside the libraries the State owns.
struct PresetEditors {
  PresetLibraryInspector materials;
  DrawCallLibraryInspector drawCalls;
  PresetLibraryInspector scenes;
};

// The library files are opened and saved through `dialogs` with the one filter "JSON".
// An edit of a material preset empties the draw-call library's match cache, so the calls
// its draw-call presets name take the edited material from the next frame on.
void drawPresetWindows(PresetEditors& editors, State& state, const FileDialogs& dialogs);

}  // namespace Vyre
