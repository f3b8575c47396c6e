#pragma once

// The Debugger tab of the game editor: the most recent workload's statistics, VI
// registers, messages, background groups, fog, lights and look-at records, and the tree
// of its framebuffer pairs, projections and draw calls; its controls freeze the picture,
// choose the viewed framebuffer and draw call, tint calls and start the free camera.

#include <cstdint>

#include "vyre/gui/draw_call_view.h"
#include "vyre/hle/debugger_state.h"
#include "vyre/hle/vi_registers.h"
#include "vyre/hle/workload.h"
#include "vyre/presets/draw_call_presets.h"

namespace Vyre {

class GuestTextureCache;

// F4, which pauses and resumes, as Dear ImGui's key index: the SDL back end indexes its
// key states by scancode (SDL_SCANCODE_F4).
inline constexpr int kPauseKeyIndex = 61;

// The tint of a call of a perspective or orthographic projection by its matrix group:
// equal group ids give equal tints; groups without an id are told apart by the call's
// first world matrix.
uint32_t transformGroupTint(const Workload& workload, const DrawCall& call);
// The tint of a call by how many of its tiles the GPU samples itself.
uint32_t nativeSamplerTint(const Workload& workload, const DrawCall& call);

// Fills the free camera from the frame's perspective projections (the last pair holding
// one wins) and switches it on; without one only the switch changes.
void initFreeCameraFromProjection(DebuggerState& debugger, const Workload& workload);

// The focus request of choosing a message: one about a load operation or a texture tile
// focuses the last call whose range holds it, one about a call focuses that call.
void focusWorkloadMessage(DebuggerState& debugger, const Workload& workload, const WorkloadMessage& message);

// Draws the tab's content. The workload is written only in its calls' highlightColor;
// tileCopies names the framebuffer tile copies the calls sample; textureCache serves
// the texture-replacement panels and the TMEM dumps (none without one); the dialogs are
// the host's. createDrawCallPreset is cleared first and set, with filterOut filled, when
// the developer asks for a draw-call preset of the inspected call.
void drawDebugger(DebuggerState& debugger, const ViRegisters& vi, Workload& workload, const TileCopyLookup& tileCopies,
                  GuestTextureCache* textureCache, const FileDialogs& dialogs, DrawCallFilter& filterOut,
                  bool& createDrawCallPreset);

}  // namespace Vyre
