#pragma once

// What the debugger shows inside an open draw-call header: everything the renderer
// recorded for the call (changed attributes, geometry, texture loads and tiles with
// their replacement panels, the combiner as formulas, the other-mode words field by
// field with the blender's analysis, the geometry mode and the constant colours) and
// the buttons that turn the call into a draw-call preset, dump its TMEM or save the
// source of its specialised shaders. Read-only but for the buttons' outputs.

#include <cstdint>
#include <functional>
#include <optional>

#include "vyre/gui/file_dialogs.h"
#include "vyre/gui/texture_replacement_panel.h"
#include "vyre/hle/debugger_state.h"
#include "vyre/hle/workload.h"
#include "vyre/presets/draw_call_presets.h"

namespace Vyre {

class GuestTextureCache;

// A framebuffer tile copy as its renderer keeps it: the guest image it was copied from
// and the rectangle in target pixels.
struct TileCopyInfo {
  uint32_t address = 0;
  uint32_t left = 0, top = 0, width = 0, height = 0;
};
// The copy of a tile-copy id, or none.
using TileCopyLookup = std::function<std::optional<TileCopyInfo>(uint64_t id)>;

struct DrawCallView {
  DebuggerState& debugger;
  const Workload& workload;
  const FramebufferPair& pair;
  const Projection& projection;
  const StoredDrawCall& stored;
  const TileCopyLookup& tileCopies;
  TextureReplacementPanel& panel;
  GuestTextureCache* textureCache;  // for "Dump TMEM"; none disables it
  const FileDialogs& dialogs;
  DrawCallFilter& filterOut;
  bool& createDrawCallPreset;
};

// Draws the view at the current position, indented under the call's header.
void drawDrawCallView(const DrawCallView& view);

}  // namespace Vyre
