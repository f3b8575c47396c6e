#pragma once

// The draw calls of a workload under a point of the frame's native 320 x 240 space, and
// the labels and tint the inspector shows them with.

#include <cstdint>
#include <string>
#include <vector>

#include "vyre/hle/debugger_state.h"
#include "vyre/hle/workload.h"

namespace Vyre {

// The tint of a hovered call: RGBA (1, 0, 1, 0.5) packed as the colour packer packs it (the
// half rounds down), red in the top byte.
inline constexpr uint32_t kHoverHighlightColor = 0xFF00FF7F;

// Every call covering (x, y), nearest first, each once at its nearest depth. Rectangle
// calls cover their rectangle (bounds inclusive, in quarter pixels) at a depth that falls
// with their place in the frame, so later ones come first; other calls are hit through
// their first triangle that holds the point at a depth from 0 to 1.
std::vector<CallCandidate> callsUnderPoint(const Workload& workload, float x, float y);

// "Framebuffers #" and the index.
std::string framebufferPairLabel(uint32_t pair);
// The projection's kind ("Perspective", "Orthographic", "Rectangle", "Triangle" or
// "Unknown"), " #" and its index.
std::string projectionLabel(const Workload& workload, uint32_t pair, uint32_t projection);
// Whether the workload still has that call.
bool hasCall(const Workload& workload, const CallCandidate& call);
// Tints the call with the hover colour.
void highlightDrawCall(Workload& workload, uint32_t pair, uint32_t projection, uint32_t call);
// Tints the calls of one of the workload's background (Patrum) commands with the hover
// colour: its run of calls within its pair's projection, as far as the projection has them.
void highlightPatrumCommand(Workload& workload, uint32_t command);

}  // namespace Vyre
