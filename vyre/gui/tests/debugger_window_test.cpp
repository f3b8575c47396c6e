// The Debugger tab drawn over a workload built here, through Dear ImGui frames without a
// window: its controls change the debugger's state, a focus request opens the chosen
// pair and closes the others for one draw, and hovered pairs and the tint toggles
// recolour the calls.
#include "vyre/gui/debugger_window.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "imgui_frames.h"
#include "vyre/hle/color_packing.h"
#include "vyre/hle/draw_call_picking.h"

namespace Vyre {
namespace {

Matrix4 translated(float x, float y, float z) {
  Matrix4 m = identity4();
  m[3] = {x, y, z, 1};
  return m;
}

// A perspective matrix (row vectors, depth -1 to 1) for near n, far f and vertical field of view fov.
Matrix4 perspective(float n, float f, float fov) {
  const float t = 1.0f / std::tan(fov / 2);
  Matrix4 m{};
  m[0][0] = t;
  m[1][1] = t;
  m[2][2] = (f + n) / (n - f);
  m[2][3] = -1;
  m[3][2] = 2 * n * f / (n - f);
  return m;
}

struct DebuggerWindowTest : testing::ImGuiFrames {
  // Pair 0: a perspective projection (transform 0) of two calls; pair 1: a rectangle
  // projection of one call, then a perspective projection (transform 1) of one call.
  DebuggerWindowTest() {
    windowSize = ImVec2(800, 600);
    workload.framebufferPairs.resize(2);
    workload.framebufferPairCount = 2;
    FramebufferPair& first = workload.framebufferPairs[0];
    first.colorAddress = 0x100000;
    first.depthAddress = 0x200000;
    first.addProjection(0, ProjectionType::Perspective);
    DrawCall call;
    call.triangleCount = 3;
    call.minWorldMatrix = 0;
    first.addDrawCall(call);
    call.minWorldMatrix = 1;
    call.triangleCount = 4;
    first.addDrawCall(call);
    FramebufferPair& second = workload.framebufferPairs[1];
    second.colorAddress = 0x300000;
    second.depthAddress = 0x400000;
    second.addProjection(0, ProjectionType::Rectangle);
    call.triangleCount = 2;
    second.addDrawCall(call);
    second.addProjection(1, ProjectionType::Perspective);
    call.minWorldMatrix = 2;
    call.triangleCount = 5;
    second.addDrawCall(call);
    workload.drawCallCounter = 4;
    workload.viewTransforms = {translated(1, 2, 3), translated(-4, 5, -6)};
    workload.projTransforms = {perspective(2, 500, 1.0f), perspective(4, 800, 0.5f)};
    workload.rspFogs = {{2.0f, 0.5f}};
    workload.rspLights.resize(2);
    workload.rspLookAts.resize(1);
  }
  uint32_t tint(uint32_t pair, uint32_t projection, uint32_t call) const {
    return workload.framebufferPairs[pair].projections[projection].drawCalls[call].highlightColor;
  }
  std::vector<uint32_t> tints() const {
    return {tint(0, 0, 0), tint(0, 0, 1), tint(1, 0, 0), tint(1, 1, 0)};
  }
  void draw(ImVec2 pointer = ImVec2(-1, -1)) {
    frame([&] { drawDebugger(debugger, vi, workload, {}, nullptr, {}, filter, create); }, pointer);
  }
  // Whether the debugger's collapsing header of a framebuffer pair is open.
  bool pairOpen(uint32_t pair) {
    bool open = false;
    frame([&] {
      ImGui::BeginChild("##debugger");
      ImGui::PushID(static_cast<int>(pair));
      open = ImGui::GetStateStorage()->GetInt(ImGui::GetID(framebufferPairLabel(pair).c_str()), 0) != 0;
      ImGui::PopID();
      ImGui::EndChild();
    });
    return open;
  }

  DebuggerState debugger;
  ViRegisters vi;
  Workload workload;
  DrawCallFilter filter;
  bool create = true;
};

TEST_F(DebuggerWindowTest, SlidersAreClampedToTheWorkloadAndTheViewedImageFollowsThePair) {
  struct Case {
    uint32_t pairCount;
    int32_t framebuffer, drawCall;
    bool depth;
    int32_t wantFramebuffer, wantDrawCall;
    uint32_t wantAddress;
  };
  const Case cases[] = {
      {2, 5, 99, false, 1, 4, 0x300000},  // clamped to the last pair, to drawCallCount itself
      {2, 0, 4, true, 0, 4, 0x200000},    // the depth image of pair 0
      {2, -1, -1, true, -1, -1, 0},       // nothing viewed: the address is left alone
      {0, 3, 2, false, -1, 2, 0},         // no pairs: at most -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framebuffer);
    workload.framebufferPairCount = c.pairCount;
    debugger.debugLimits = {c.depth ? 1u : 0u, c.framebuffer, 0, c.drawCall};
    draw();
    EXPECT_FALSE(create);
    EXPECT_EQ(debugger.debugLimits.framebufferPairLimit, c.wantFramebuffer);
    EXPECT_EQ(debugger.debugLimits.drawCallLimit, c.wantDrawCall);
    EXPECT_EQ(debugger.debugLimits.viewedFramebufferAddress, c.wantAddress);
  }
}

TEST_F(DebuggerWindowTest, F4TogglesPause) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeysDown[kPauseKeyIndex] = true;
  draw();
  EXPECT_TRUE(debugger.paused);
  io.KeysDown[kPauseKeyIndex] = false;
  draw();
  EXPECT_TRUE(debugger.paused);
  io.KeysDown[kPauseKeyIndex] = true;
  draw();
  EXPECT_FALSE(debugger.paused);
}

TEST_F(DebuggerWindowTest, TheFreeCameraStartsFromTheLastPairsPerspective) {
  initFreeCameraFromProjection(debugger, workload);
  const FreeCamera& camera = debugger.freeCamera;
  EXPECT_TRUE(camera.enabled);
  EXPECT_EQ(camera.viewMatrix, workload.viewTransforms[1]);
  EXPECT_EQ(camera.projectionMatrix, workload.projTransforms[1]);
  EXPECT_EQ(camera.cameraMatrix[3], (std::array<float, 4>{4, -5, 6, 1}));  // the inverse's translation
  EXPECT_NEAR(camera.nearPlane, 4.0f, 1e-3f);
  EXPECT_NEAR(camera.farPlane, 800.0f, 0.5f);
  EXPECT_NEAR(camera.fieldOfView, 0.5f, 1e-4f);

  // Without a perspective projection only the switch changes.
  DebuggerState fresh;
  workload.framebufferPairs[0].projections[0].type = ProjectionType::Orthographic;
  workload.framebufferPairs[1].projections[1].type = ProjectionType::Triangle;
  initFreeCameraFromProjection(fresh, workload);
  EXPECT_TRUE(fresh.freeCamera.enabled);
  EXPECT_EQ(fresh.freeCamera.viewMatrix, identity4());
  EXPECT_EQ(fresh.freeCamera.cameraMatrix, Matrix4{});
  EXPECT_EQ(fresh.freeCamera.farPlane, 1000.0f);
}

TEST_F(DebuggerWindowTest, AFocusRequestOpensItsPairClosesTheOthersAndIsCleared) {
  // The opened pair shows its operations of every kind and its perspective's transforms.
  FramebufferPair& second = workload.framebufferPairs[1];
  second.startOperations.resize(4);
  second.startOperations[1].kind = FramebufferOperationKind::WriteChanges;
  second.startOperations[2].kind = FramebufferOperationKind::CreateTileCopy;
  second.startOperations[3].kind = FramebufferOperationKind::ReinterpretTile;
  second.endOperations = second.startOperations;
  workload.viewports.resize(1);  // transform 1 has none
  debugger.focusPair = 1;
  debugger.focusProjection = 1;
  debugger.focusPending = true;
  draw();
  EXPECT_FALSE(debugger.focusPending);
  EXPECT_FALSE(pairOpen(0));
  EXPECT_TRUE(pairOpen(1));
  debugger.focusPair = 0;
  debugger.focusPending = true;
  draw();
  EXPECT_TRUE(pairOpen(0));
  EXPECT_FALSE(pairOpen(1));
  // Without a request the headers stay as they are.
  draw();
  EXPECT_TRUE(pairOpen(0));
}

TEST_F(DebuggerWindowTest, MessagesFocusTheLastCallHoldingTheirIndex) {
  workload.framebufferPairs[0].projections[0].drawCalls[0].call.loadStart = 0;
  workload.framebufferPairs[0].projections[0].drawCalls[0].call.loadCount = 3;
  workload.framebufferPairs[1].projections[1].drawCalls[0].call.loadStart = 2;
  workload.framebufferPairs[1].projections[1].drawCalls[0].call.loadCount = 1;
  workload.framebufferPairs[0].projections[0].drawCalls[1].call.tileStart = 4;
  workload.framebufferPairs[0].projections[0].drawCalls[1].call.tileCount = 2;
  struct Case {
    WorkloadMessage message;
    uint32_t pair, projection, call;
    int32_t load, tile;
    bool pending;
  };
  const Case cases[] = {
      {{WorkloadMessageKind::LoadOperationMessage, "two calls", {2, 0, 0}}, 1, 1, 0, 2, -1, true},
      {{WorkloadMessageKind::LoadOperationMessage, "one call", {1, 0, 0}}, 0, 0, 0, 1, -1, true},
      {{WorkloadMessageKind::TextureTileMessage, "tile", {5, 0, 0}}, 0, 0, 1, -1, 5, true},
      {{WorkloadMessageKind::TextureTileMessage, "no call", {6, 0, 0}}, 0, 0, 0, -1, -1, false},
      {{WorkloadMessageKind::BlenderMessage, "call", {1, 0, 0}}, 1, 0, 0, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.text);
    DebuggerState state;
    focusWorkloadMessage(state, workload, c.message);
    EXPECT_EQ(state.focusPending, c.pending);
    EXPECT_EQ(state.focusPair, c.pair);
    EXPECT_EQ(state.focusProjection, c.projection);
    EXPECT_EQ(state.focusCall, c.call);
    EXPECT_EQ(state.focusLoadOperation, c.load);
    EXPECT_EQ(state.focusTextureTile, c.tile);
  }
}

TEST_F(DebuggerWindowTest, HoveringAPairHeaderTintsItsCallsForThatFrameOnly) {
  // Somewhere down the tab the pointer rests on each closed pair header in turn.
  const std::vector<uint32_t> none(4, 0);
  const std::vector<uint32_t> firstPair = {kHoverHighlightColor, kHoverHighlightColor, 0, 0};
  const std::vector<uint32_t> secondPair = {0, 0, kHoverHighlightColor, kHoverHighlightColor};
  bool sawFirst = false, sawSecond = false;
  for (float y = 0; y < 600; y += 3) {
    draw(ImVec2(100, y));
    const std::vector<uint32_t> seen = tints();
    EXPECT_TRUE(seen == none || seen == firstPair || seen == secondPair) << y;
    sawFirst |= seen == firstPair;
    sawSecond |= seen == secondPair;
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);
  draw();
  EXPECT_EQ(tints(), none);
}

TEST_F(DebuggerWindowTest, TintTogglesRecolourEveryCallButThePopupsHoveredOne) {
  // Native samplers: call 0 has none of its two tiles, call 1 one of two, the rectangle
  // call all of one, the last call no tiles.
  workload.gpuTiles.resize(5);
  workload.gpuTiles[3].nativeSampler = 1;
  workload.gpuTiles[4].nativeSampler = 1;
  const uint32_t tileRanges[4][2] = {{0, 2}, {2, 2}, {4, 1}, {0, 0}};
  const CallCandidate calls[4] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 0}};
  for (int i = 0; i < 4; i++) {
    DrawCall& call = workload.framebufferPairs[calls[i].pair].projections[calls[i].projection]
                         .drawCalls[calls[i].call].call;
    call.tileStart = tileRanges[i][0];
    call.tileCount = tileRanges[i][1];
  }
  debugger.viewNativeSamplers = true;
  draw();
  EXPECT_EQ(tints(), (std::vector<uint32_t>{packColorRGBA8({0.75f, 0.25f, 0.25f, 0.5f}),
                                            packColorRGBA8({0.25f, 0.25f, 0.75f, 0.5f}),
                                            packColorRGBA8({0.25f, 0.75f, 0.25f, 0.5f}),
                                            packColorRGBA8({0.25f, 0.25f, 0.25f, 0.5f})}));

  // Transform groups: world matrices 0 and 2 in one group of id 7, matrix 1 in group 0;
  // the rectangle call is not tinted. The popup's hovered call keeps its colour.
  debugger.viewNativeSamplers = false;
  debugger.viewTransformGroups = true;
  workload.matrixGroups.resize(2);
  workload.matrixGroups[0].id = 7;
  workload.matrixGroups[1].id = 0;
  workload.worldGroupIndices = {0, 1, 0};
  uint32_t seed = 7;
  const float r1 = nextRandom(seed);
  const float r2 = nextRandom(seed);
  const uint32_t groupSeven = packColorRGBA8({0.25f + 0.75f * r2, 0.25f * r1, 0, 0.5f});
  workload.framebufferPairs[1].projections[0].drawCalls[0].highlightColor = kHoverHighlightColor;
  debugger.popupHoverPair = 1;
  debugger.popupHoverProjection = 0;
  debugger.popupHoverCall = 0;
  draw();
  EXPECT_EQ(tints(), (std::vector<uint32_t>{groupSeven, packColorRGBA8({0.25f, 0.25f, 0.25f, 0.5f}),
                                            kHoverHighlightColor, groupSeven}));
  EXPECT_NE(groupSeven, 0u);

  // Calls of groups without an id are told apart by their world matrix.
  workload.matrixGroups[0].id = 0xFFFFFFFF;
  debugger.popupHoverPair = kNoCall;
  draw();
  EXPECT_NE(tint(0, 0, 0), tint(1, 1, 0));
  EXPECT_EQ(tint(1, 0, 0), 0u);
  EXPECT_EQ(tint(0, 0, 0) >> 24, 0u);  // no red, alpha one half
  EXPECT_EQ(tint(0, 0, 0) & 0xFF, packColorRGBA8({0, 0, 0, 0.5f}));
}

// The vertex modifications of the workload, each pair of words one line: the kind by
// bit 0 of the first word, the vertex index in the rest, then the raw value.
TEST_F(DebuggerWindowTest, TheModifySectionListsTheVertexModifications) {
  EXPECT_EQ(text([&] { drawDebugger(debugger, vi, workload, {}, nullptr, {}, filter, create); }).find("Modify"),
            std::string::npos)
      << "no header without modifications";
  workload.screenOverrides = {6, 0xFFD8000A, 7, 0x18000, 0x41, 0};
  frame([&] {
    ImGui::BeginChild("##debugger");
    ImGui::GetStateStorage()->SetInt(ImGui::GetID("Modify"), 1);  // the header opened
    ImGui::EndChild();
  });
  const std::string shown = text([&] { drawDebugger(debugger, vi, workload, {}, nullptr, {}, filter, create); });
  for (const char* line : {"Modify XY #3: 4292345866 (Raw value)", "Modify Z #3: 98304 (Raw value)",
                           "Modify Z #32: 0 (Raw value)"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in " << shown;
  }
  // Every line follows the header, before the framebuffer pairs.
  EXPECT_LT(shown.find("Modify"), shown.find("Modify XY"));
  EXPECT_LT(shown.find("Modify Z #32"), shown.find(framebufferPairLabel(0)));
}

// Hovering the "Patrum Commands" header tints the calls of every command; hovering one
// command's header, opened below it, tints only that command's calls.
TEST_F(DebuggerWindowTest, HoveringPatrumCommandsTintsTheirCalls) {
  workload.backgroundGroups = {{0, 0, 0, 2, 0x11}, {1, 1, 0, 1, 0x22}};
  const auto body = [&] { drawDebugger(debugger, vi, workload, {}, nullptr, {}, filter, create); };
  // The id of a header of the tab, under the id scope `scope` when it is not negative.
  const auto headerId = [&](const char* label, int scope) {
    ImGuiID id = 0;
    frame([&] {
      ImGui::BeginChild("##debugger");
      if (scope >= 0) ImGui::PushID(scope);
      id = ImGui::GetID(label);
      if (scope >= 0) ImGui::PopID();
      ImGui::EndChild();
    });
    return id;
  };
  const std::optional<ImVec2> commands = locate(body, headerId("Patrum Commands", -1), 800, 600);
  ASSERT_TRUE(commands.has_value());
  frame(body, *commands);
  EXPECT_EQ(tints(), (std::vector<uint32_t>{kHoverHighlightColor, kHoverHighlightColor, 0, kHoverHighlightColor}));
  // Opened, the header lists the commands; the second one's header tints its call alone.
  click(body, *commands);
  const std::optional<ImVec2> second = locate(body, headerId("Command #1", 1), 800, 600);
  ASSERT_TRUE(second.has_value());
  frame(body, *second);
  EXPECT_EQ(tints(), (std::vector<uint32_t>{0, 0, 0, kHoverHighlightColor}));
  frame(body);
  EXPECT_EQ(tints(), std::vector<uint32_t>(4, 0));
}

}  // namespace
}  // namespace Vyre
