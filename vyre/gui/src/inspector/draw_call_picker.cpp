/*
 * Turns a point in the view into one chosen draw call. The calls found there are stored in the
 * debugger state and listed in a popup on the following frames. Hovering a row highlights its
 * call, and choosing one leaves a pending focus request for the inspector. Open and draw the popup
 * in the same ImGui ID scope, since popup ids depend on the ID stack.
 */
#include "vyre/gui/draw_call_picker.h"

#include <imgui.h>

#include <string>

#include "vyre/hle/draw_call_picking.h"

namespace Vyre {

void pickDrawCalls(DebuggerState& debugger, const Workload& workload, float x, float y) {
  std::vector<CallCandidate> calls = callsUnderPoint(workload, x, y);
  if (calls.empty()) {
    return;
  }
  debugger.callCandidates = std::move(calls);
  ImGui::OpenPopup(kCallCandidatesPopup);
}

bool drawCallPickerPopup(DebuggerState& debugger, Workload& workload) {
  debugger.popupHoverPair = debugger.popupHoverProjection = debugger.popupHoverCall = kNoCall;
  if (!ImGui::BeginPopup(kCallCandidatesPopup)) {
    debugger.callCandidates.clear();
    return debugger.focusPending;
  }
  for (const CallCandidate& candidate : debugger.callCandidates) {
    // The candidates outlive the frame that found them, so a call the current workload lacks is
    // skipped.
    if (!hasCall(workload, candidate)) {
      continue;
    }
    const std::string label = framebufferPairLabel(candidate.pair) + " - " +
                              projectionLabel(workload, candidate.pair, candidate.projection) + " - Call #" +
                              std::to_string(candidate.call);
    const bool chosen = ImGui::Selectable(label.c_str());
    if (ImGui::IsItemHovered()) {
      highlightDrawCall(workload, candidate.pair, candidate.projection, candidate.call);
      debugger.popupHoverPair = candidate.pair;
      debugger.popupHoverProjection = candidate.projection;
      debugger.popupHoverCall = candidate.call;
    }
    if (chosen) {
      debugger.focusPair = candidate.pair;
      debugger.focusProjection = candidate.projection;
      debugger.focusCall = candidate.call;
      // With -1 in both, the focus lands on the call itself and on none of its loads or tiles.
      debugger.focusLoadOperation = debugger.focusTextureTile = -1;
      debugger.focusPending = true;
      ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
      return true;
    }
  }
  ImGui::EndPopup();
  return debugger.focusPending;
}

}  // namespace Vyre
