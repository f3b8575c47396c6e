#pragma once

// Draw calls picked with the pointer: a right click on the picture lists every call under
// it in a popup, nearest first; hovering an entry tints its call, choosing one asks the
// debugger to open and scroll to it.

#include "vyre/hle/debugger_state.h"
#include "vyre/hle/workload.h"

namespace Vyre {

inline constexpr const char* kCallCandidatesPopup = "##popupCallindices";

// At a point of the frame's native coordinates: when some call is under it, the calls
// become the popup's entries and the popup opens; otherwise nothing changes.
void pickDrawCalls(DebuggerState& debugger, const Workload& workload, float x, float y);
// Draws the popup while it is open (its entries that the workload still has) and drops
// the entries once it has closed; answers whether a chosen call waits for the debugger.
bool drawCallPickerPopup(DebuggerState& debugger, Workload& workload);

}  // namespace Vyre
