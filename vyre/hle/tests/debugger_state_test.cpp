/*
 * Checks that debugger settings travel with the work the State hands out. The fixture sets the
 * State up again with a callback that records present requests, and sync() finishes the pending
 * work and takes the resulting workload from the ring. A test must change settings before the
 * sync() or updateScreen() call that should carry them.
 */
#include <gtest/gtest.h>

#include "hle_fixture.h"

namespace Vyre {
namespace {

struct DebuggerStateTest : ::testing::Test, Testing::HleFixture {
  std::vector<PresentEntry> presents;
  DebuggerStateTest() {
    StateSetup setup = baseSetup();
    setup.present = [](void* context, const PresentEntry& entry) {
      static_cast<DebuggerStateTest*>(context)->presents.push_back(entry);
    };
    // The callback captures nothing and reaches the fixture through this pointer.
    setup.presentContext = this;
    state->setup(setup);
  }
  const Workload& sync() {
    state->fullSync();
    const auto taken = ring.tryTakeSubmitted();
    EXPECT_TRUE(taken.has_value());
    // The slot is handed back before it is read, so examine the returned workload before
    // submitting more work.
    ring.release(*taken);
    return ring.slot(*taken);
  }
};

TEST_F(DebuggerStateTest, WorkloadsCarryTheInitialValues) {
  const Workload& w = sync();
  EXPECT_EQ(w.debugLimits.framebufferPairLimit, -1);
  EXPECT_EQ(w.debugLimits.drawCallLimit, -1);
  EXPECT_EQ(w.debugLimits.viewDepthBuffer, 0u);
  EXPECT_EQ(w.interpolationWeight, 1.0f);
  EXPECT_FALSE(w.freeCamera.enabled);
  EXPECT_EQ(w.freeCamera.projectionIndex, 0u);
  EXPECT_EQ(w.freeCamera.viewMatrix, identity4());
  EXPECT_EQ(w.freeCamera.cameraMatrix, Matrix4{});
  EXPECT_EQ(w.freeCamera.projectionMatrix, Matrix4{});
  EXPECT_EQ(w.freeCamera.nearPlane, 1.0f);
  EXPECT_EQ(w.freeCamera.farPlane, 1000.0f);
  EXPECT_EQ(w.freeCamera.fieldOfView, 0.75f);
  const DebuggerState fresh;
  EXPECT_EQ(fresh.focusLoadOperation, -1);
  EXPECT_TRUE(fresh.callCandidates.empty());
  EXPECT_FALSE(fresh.paused);
}

TEST_F(DebuggerStateTest, LimitsReachWorkloadsAndPresentRequests) {
  ViRegisters vi;
  vi.status = 2;
  vi.origin = 0x100000 + 640;
  vi.width = 320;
  vi.h_start = (108u << 16) | 748;
  vi.v_start = (37u << 16) | 511;
  vi.x_scale = 512;
  vi.y_scale = 1024;
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_FALSE(presents[0].hasDisplayAddress);
  // The second value comes back as the framebuffer pair limit, the third as the display address
  // and the fourth as the draw call limit.
  state->debugger().debugLimits = {1, 0, 0x200000, 3};
  state->debugger().interpolationWeight = 0.25f;
  const Workload& w = sync();
  EXPECT_EQ(w.debugLimits.framebufferPairLimit, 0);
  EXPECT_EQ(w.debugLimits.drawCallLimit, 3);
  EXPECT_EQ(w.interpolationWeight, 0.25f);
  vi.origin += 640;
  state->updateScreen(vi, false);
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_TRUE(presents[1].hasDisplayAddress);
  EXPECT_EQ(presents[1].displayAddress, 0x200000u);
}

}  // namespace
}  // namespace Vyre
