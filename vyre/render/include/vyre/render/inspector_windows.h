#pragma once

// The windows of one inspector frame, built between the inspector's newFrame and
// endFrame on the Gfx Thread: the Debugger tab over the latest workload and the
// material, draw-call and scene preset editors. The configuration editor, once it
// exists, is the root of these windows and takes this call's place.

#include "vyre/gui/debugger_window.h"
#include "vyre/gui/preset_inspector.h"
#include "vyre/hle/state.h"

namespace Vyre {

class GuestTextureCache;

// What the editors keep from one frame to the next.
struct InspectorWindowsState {
  PresetLibraryInspector materialLibrary;
  PresetLibraryInspector sceneLibrary;
  DrawCallLibraryInspector drawCallLibrary;
  DrawCallFilter pendingFilter;
};

void drawInspectorWindows(InspectorWindowsState& windows, State& state, const ViRegisters& vi,
                          GuestTextureCache* textureCache, const FileDialogs& dialogs);

}  // namespace Vyre
