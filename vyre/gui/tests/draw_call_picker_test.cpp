// Picking draw calls under the pointer through Dear ImGui frames without a window: the
// popup opens only over calls, hovering an entry tints its call, choosing one leaves a
// focus request, and the entries go once the popup has closed.
#include "vyre/gui/draw_call_picker.h"

#include <gtest/gtest.h>

#include "imgui_frames.h"
#include "vyre/hle/draw_call_picking.h"

namespace Vyre {
namespace {

struct DrawCallPickerTest : testing::ImGuiFrames {
  DrawCallPickerTest() {
    workload.framebufferPairs.resize(1);
    workload.framebufferPairCount = 1;
    FramebufferPair& pair = workload.framebufferPairs[0];
    pair.addProjection(0, ProjectionType::Rectangle);
    DrawCall call;
    call.rect = FixedRect(0, 0, 400, 400);  // pixels 0 to 100
    pair.projections[0].addDrawCall(call);
    call.rect = FixedRect(200, 200, 800, 800);  // pixels 50 to 200, drawn later
    pair.projections[0].addDrawCall(call);
  }
  uint32_t tint(uint32_t call) const { return workload.framebufferPairs[0].projections[0].drawCalls[call].highlightColor; }

  DebuggerState debugger;
  Workload workload;
  bool focus = false;
};

TEST_F(DrawCallPickerTest, APickListsTheCallsAndAChoiceAsksForFocus) {
  const ImVec2 click(100, 100);
  // Nothing under the point: no popup, nothing listed.
  frame([&] {
    pickDrawCalls(debugger, workload, 250, 10);
    focus = drawCallPickerPopup(debugger, workload);
  }, click);
  EXPECT_FALSE(focus);
  EXPECT_TRUE(debugger.callCandidates.empty());

  frame([&] {
    pickDrawCalls(debugger, workload, 60, 60);
    focus = drawCallPickerPopup(debugger, workload);
  }, click);
  EXPECT_FALSE(focus);
  EXPECT_EQ(debugger.callCandidates, (std::vector<CallCandidate>{{0, 0, 1}, {0, 0, 0}}));

  // The popup opened at the pointer and is sized in its first frame, shown from the
  // next; its first entry lies just inside its padding.
  frame([&] { focus = drawCallPickerPopup(debugger, workload); }, click);
  const ImVec2 firstEntry(click.x + 20, click.y + ImGui::GetStyle().WindowPadding.y + 4);
  frame([&] { focus = drawCallPickerPopup(debugger, workload); }, firstEntry);
  EXPECT_FALSE(focus);
  EXPECT_EQ(debugger.popupHoverCall, 1u);
  EXPECT_EQ(tint(1), kHoverHighlightColor);
  EXPECT_EQ(tint(0), 0u);

  frame([&] { focus = drawCallPickerPopup(debugger, workload); }, firstEntry, true);
  frame([&] { focus = drawCallPickerPopup(debugger, workload); }, firstEntry, false);
  EXPECT_TRUE(focus);
  EXPECT_TRUE(debugger.focusPending);
  EXPECT_EQ(debugger.focusCall, 1u);
  EXPECT_EQ(debugger.focusLoadOperation, -1);

  // Closed: the entries go, the request stays until the debugger takes it.
  frame([&] { focus = drawCallPickerPopup(debugger, workload); });
  EXPECT_TRUE(focus);
  EXPECT_TRUE(debugger.callCandidates.empty());
  EXPECT_EQ(debugger.popupHoverCall, kNoCall);
}

TEST_F(DrawCallPickerTest, EntriesTheWorkloadNoLongerHasAreNotShown) {
  frame([&] {
    pickDrawCalls(debugger, workload, 60, 60);
    drawCallPickerPopup(debugger, workload);
  }, ImVec2(100, 100));
  frame([&] { drawCallPickerPopup(debugger, workload); }, ImVec2(100, 100));
  workload.framebufferPairs[0].projections[0].drawCallCount = 1;  // the later call is gone
  const ImVec2 firstEntry(120, 100 + ImGui::GetStyle().WindowPadding.y + 4);
  frame([&] { drawCallPickerPopup(debugger, workload); }, firstEntry);
  EXPECT_EQ(debugger.popupHoverCall, 0u) << "the first entry shown is the call that is left";
  EXPECT_EQ(debugger.callCandidates.size(), 2u);
}

}  // namespace
}  // namespace Vyre
