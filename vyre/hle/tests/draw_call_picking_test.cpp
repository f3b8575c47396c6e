// The draw calls under a point of the frame: rectangles by their place in the frame,
// triangles by the depth of their first triangle that holds the point, each call once.
#include "vyre/hle/draw_call_picking.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vyre/hle/color_packing.h"

namespace Vyre {
namespace {

struct PickingWorkload {
  Workload w;
  Projection& projection(ProjectionType type) {
    if (w.framebufferPairCount == 0) {
      w.framebufferPairs.resize(1);
      w.framebufferPairCount = 1;
    }
    FramebufferPair& pair = w.framebufferPairs[0];
    pair.addProjection(0, type);
    return pair.projections[pair.projectionCount - 1];
  }
  void rectangle(Projection& p, FixedRect rect) {
    DrawCall call;
    call.rect = rect;
    p.addDrawCall(call);
  }
  // A projected call whose triangles are given by their screen corners (x, y, depth).
  void projected(Projection& p, const std::vector<Float4>& corners) {
    DrawCall call;
    call.triangleCount = static_cast<uint32_t>(corners.size() / 3);
    p.addDrawCall(call);
    p.drawCalls[p.drawCallCount - 1].vertexStart = static_cast<uint32_t>(w.triangleIndices.size());
    for (const Float4& corner : corners) {
      w.triangleIndices.push_back(static_cast<uint32_t>(w.vertexPosScr.size()));
      w.vertexPosScr.push_back(corner);
    }
  }
  // A raw-triangle call whose corners sit in the rectangle vertex lists.
  void raw(Projection& p, const std::vector<Float4>& corners) {
    DrawCall call;
    call.triangleCount = static_cast<uint32_t>(corners.size() / 3);
    p.addDrawCall(call);
    p.drawCalls[p.drawCallCount - 1].vertexStart = static_cast<uint32_t>(w.rectPositions.size() / 4);
    for (const Float4& corner : corners) {
      w.rectPositions.insert(w.rectPositions.end(), {corner.x, corner.y, corner.z, corner.w});
    }
  }
};

TEST(DrawCallPicking, CallsUnderAPointNearestFirstEachOnce) {
  PickingWorkload f;
  Projection& rectangles = f.projection(ProjectionType::Rectangle);
  f.rectangle(rectangles, FixedRect(0, 0, 100, 100));    // call 0, depth 1
  f.rectangle(rectangles, FixedRect(40, 40, 200, 200));  // call 1, drawn later: 1 - 1/8
  f.rectangle(rectangles, FixedRect(60, 0, 20, 100));    // right < left: never
  Projection& perspective = f.projection(ProjectionType::Perspective);
  // Two triangles holding the point: listed at the first one's depth, 0.6.
  f.projected(perspective, {{0, 0, 0.6f, 1}, {30, 0, 0.6f, 1}, {0, 30, 0.6f, 1},  //
                            {0, 0, 0.3f, 1}, {30, 0, 0.3f, 1}, {0, 30, 0.3f, 1}});
  // A triangle missing the point, then one whose depth there is below 0.
  f.projected(perspective, {{50, 50, 0.1f, 1}, {60, 50, 0.1f, 1}, {50, 60, 0.1f, 1},  //
                            {0, 0, -0.5f, 1}, {30, 0, -0.5f, 1}, {0, 30, -0.5f, 1}});
  // The point on an edge, depth 0.2.
  f.projected(perspective, {{12, 0, 0.2f, 1}, {40, 0, 0.2f, 1}, {12, 40, 0.2f, 1}});
  f.projected(perspective, {});  // no triangles
  Projection& triangles = f.projection(ProjectionType::Triangle);
  f.raw(triangles, {{0, 0, 0.5f, 1}, {40, 0, 0.5f, 1}, {0, 40, 0.5f, 1}});

  const std::vector<CallCandidate> got = callsUnderPoint(f.w, 12.0f, 12.0f);
  const std::vector<CallCandidate> want = {{0, 1, 2}, {0, 2, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  EXPECT_EQ(got, want);
  EXPECT_TRUE(callsUnderPoint(f.w, 300.0f, 230.0f).empty()) << "a point no call covers";
  // Rectangles are tested in quarter pixels, halves rounded away from zero: x 25.125 is
  // 100.5, rounded to 101, outside the first rectangle; 25.1 is 100.4, inside (no
  // triangle reaches y 24 there).
  EXPECT_EQ(callsUnderPoint(f.w, 25.125f, 24.0f), (std::vector<CallCandidate>{{0, 0, 1}}));
  EXPECT_EQ(callsUnderPoint(f.w, 25.1f, 24.0f), (std::vector<CallCandidate>{{0, 0, 1}, {0, 0, 0}}));
}

TEST(DrawCallPicking, LabelsAndTheHoverTint) {
  PickingWorkload f;
  f.projection(ProjectionType::Rectangle);
  Projection& perspective = f.projection(ProjectionType::Perspective);
  f.projected(perspective, {{0, 0, 0.5f, 1}, {1, 0, 0.5f, 1}, {0, 1, 0.5f, 1}});
  EXPECT_EQ(framebufferPairLabel(3), "Framebuffers #3");
  EXPECT_EQ(projectionLabel(f.w, 0, 1), "Perspective #1");
  EXPECT_EQ(projectionLabel(f.w, 0, 0), "Rectangle #0");
  EXPECT_TRUE(hasCall(f.w, {0, 1, 0}));
  EXPECT_FALSE(hasCall(f.w, {0, 1, 1}));
  EXPECT_FALSE(hasCall(f.w, {1, 0, 0}));
  highlightDrawCall(f.w, 0, 1, 0);
  highlightDrawCall(f.w, 0, 1, 7);  // no such call: nothing
  EXPECT_EQ(perspective.drawCalls[0].highlightColor, packColorRGBA8({1.0f, 0.0f, 1.0f, 0.5f}));
}

// A background command tints its run of calls and nothing else; a run past the end of
// its projection stops there, and a command naming no call tints nothing.
TEST(DrawCallPicking, APatrumCommandTintsItsRunOfCalls) {
  PickingWorkload f;
  Projection& rectangles = f.projection(ProjectionType::Rectangle);
  for (int i = 0; i < 5; i++) {
    f.rectangle(rectangles, FixedRect(0, 0, 4, 4));
  }
  f.w.backgroundGroups = {{0, 0, 1, 2, 0x1234}, {0, 0, 3, 0xFFFFFFFF, 0}, {0, 0, 5, 1, 0}, {0, 1, 0, 1, 0}};
  struct Case {
    uint32_t command;
    std::vector<uint32_t> tinted;
  };
  for (const Case& c : {Case{0, {1, 2}}, Case{1, {3, 4}}, Case{2, {}}, Case{3, {}}, Case{9, {}}}) {
    SCOPED_TRACE(c.command);
    for (StoredDrawCall& call : rectangles.drawCalls) {
      call.highlightColor = 0;
    }
    highlightPatrumCommand(f.w, c.command);
    for (uint32_t i = 0; i < 5; i++) {
      const bool want = std::find(c.tinted.begin(), c.tinted.end(), i) != c.tinted.end();
      EXPECT_EQ(rectangles.drawCalls[i].highlightColor, want ? kHoverHighlightColor : 0u) << i;
    }
  }
}

}  // namespace
}  // namespace Vyre
