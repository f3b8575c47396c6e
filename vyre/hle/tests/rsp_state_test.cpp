/*
 * Checks the RSP's state handling by calling its operations directly on the state that HleFixture
 * prepares. Input such as matrices and lights is first put into guest memory, the RSP call reads
 * it from there, and the expectations look at the RSP, RDP or workload members it changed. Many
 * steps go past a limit and expect the excess to be ignored or clamped. Steps within a test build
 * on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

struct RspStateTest : ::testing::Test, Testing::HleFixture {
  RSP& rsp() { return state->rsp(); }
  // Takes exactly sixteen elements, row by row; m starts uninitialised, so a shorter list would
  // store stray values. An encoded matrix fills 64 bytes, hence the addresses 0x40 apart.
  void writeMatrix(uint32_t address, std::initializer_list<float> values) {
    float m[16];
    std::copy(values.begin(), values.end(), m);
    memory.matrix(address, m);
  }
};

TEST_F(RspStateTest, ResetValuesAndTheTaskStartHook) {
  EXPECT_EQ(rsp().modelViewDepth, 1);
  // Reset leaves an all-zero matrix in the one open slot, not an identity.
  EXPECT_EQ(rsp().modelViewStack[0], Matrix4{});
  EXPECT_EQ(rsp().modelViewProjectionDirty, 0);
  EXPECT_EQ(rsp().otherMode().high, 0x00080CFFu);
  EXPECT_EQ(rsp().geometryMode().word, 0x00800000u);
  EXPECT_EQ(rsp().currentProjectionGroup, -1);
  // The family's default task reset ran after the RSP reset.
  EXPECT_EQ(rsp().lookAtX, (Float4{0, 1, 0, 0}));
  EXPECT_EQ(rsp().lookAtY, (Float4{1, 0, 0, 0}));
  EXPECT_EQ(rsp().fogMultiplier, 256.0f);
  EXPECT_EQ(rsp().cullBothMask, 0x3000u);
  EXPECT_EQ(rsp().projectionBit, 1u);
}

TEST_F(RspStateTest, ModelViewPushStopsAt32AndStillLoads) {
  writeMatrix(0x9000, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  writeMatrix(0x9040, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1});
  // 0x06 pushes and loads. From depth 1 the first 31 calls reach 32; the other 9 find the stack
  // full.
  for (int i = 0; i < 40; ++i) {
    rsp().matrix(0x9000, 0x06);
  }
  EXPECT_EQ(rsp().modelViewDepth, 32);
  rsp().matrix(0x9040, 0x06);
  EXPECT_EQ(rsp().modelViewDepth, 32);
  EXPECT_EQ(rsp().modelViewStack[31][0][0], 3.0f);
  rsp().popMatrix(0xFFFFFFFF);  // a huge count only empties the stack
  EXPECT_EQ(rsp().modelViewDepth, 1);
}

TEST_F(RspStateTest, ProjectionLoadsSplitOnlyCombinedProjections) {
  writeMatrix(0x9000, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0});
  // 0x03 loads the projection; 0x01 further down multiplies into it.
  rsp().matrix(0x9000, 0x03);
  EXPECT_EQ(rsp().projectionView[0], identity4()) << "M[3][3] = 0: a pure perspective";
  EXPECT_EQ(rsp().projectionKind(), ProjectionType::Perspective);
  // A rotated, translated view times that perspective: M[3][3] = 0.5.
  Matrix4 view = rotationY(0.5f);
  view[3] = {1.0f, 2.0f, -0.5f, 1.0f};
  Matrix4 perspective{};
  perspective[0][0] = perspective[1][1] = 1.0f;
  perspective[2][2] = perspective[2][3] = -1.0f;
  perspective[3][2] = -2.0f;
  // Row 3 of the view times column 3 of the perspective gives -0.5 * -1 + 1 * 0 = 0.5. Unlike the
  // 0 above, this makes the load split off a view.
  const Matrix4 combined = multiply(view, perspective);
  float elements[16];
  for (int i = 0; i < 16; ++i) {
    elements[i] = combined[i / 4][i % 4];
  }
  memory.matrix(0x9040, elements);
  rsp().matrix(0x9040, 0x03);
  EXPECT_NE(rsp().projectionView[0], identity4());
  // Compared with the loaded matrix rather than with combined, because storing in guest memory
  // rounds the elements to fixed point.
  EXPECT_LT(difference(multiply(rsp().projectionView[0], rsp().projectionPure[0]), rsp().projectionStack[0]), 1e-3f);
  EXPECT_EQ(rsp().projectionKind(), ProjectionType::Perspective);
  // An affine multiply goes into the view part; the identity into the pure projection.
  const Matrix4 pureBefore = rsp().projectionPure[0];
  const Matrix4 viewBefore = rsp().projectionView[0];
  writeMatrix(0x9080, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1});
  rsp().matrix(0x9080, 0x01);
  EXPECT_EQ(rsp().projectionPure[0], pureBefore);
  EXPECT_NE(rsp().projectionView[0], viewBefore);
  writeMatrix(0x90C0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Matrix4 viewAfter = rsp().projectionView[0];
  rsp().matrix(0x90C0, 0x01);
  EXPECT_EQ(rsp().projectionView[0], viewAfter);
}

TEST_F(RspStateTest, MatrixWordOffsetsSelectTheMatrix) {
  // The targets lie 0x40 bytes apart and wrap at 16 bits: model-view at 0xFF80, projection at
  // 0xFFC0, the combined matrix at 0x0000. One word sets two neighbouring elements, here 2 and 3.
  rsp().insertMatrixElement(0x0000, 0x00020003);
  EXPECT_EQ(rsp().modelViewProjection[0][0], 2.0f);
  EXPECT_EQ(rsp().modelViewProjection[0][1], 3.0f);
  EXPECT_EQ(rsp().modelViewProjectionForced, 1);
  rsp().insertMatrixElement(0xFFC0, 0x00040005);
  EXPECT_EQ(rsp().projectionStack[0][0][0], 4.0f);
  EXPECT_EQ(rsp().projectionChanged, 1);
  rsp().insertMatrixElement(0xFF80, 0x00060007);
  EXPECT_EQ(rsp().modelViewStack[0][0][0], 6.0f);
  // Integer halves fill the first 0x20 bytes of a matrix and fractions the next 0x20. 0x8000 /
  // 0x10000 = 0.5 joins the 6 already there.
  rsp().insertMatrixElement(0xFF80 + 0x20, 0x80000000);
  EXPECT_EQ(rsp().modelViewStack[0][0][0], 6.5f) << "fraction half of element (0, 0)";
  rsp().insertMatrixElement(0xFF80 + 0x1E, 0x00090009);  // the last integer pair: only (3, 3)
  EXPECT_EQ(rsp().modelViewStack[0][3][3], 9.0f);
  const Matrix4 before = rsp().modelViewProjection;
  rsp().insertMatrixElement(0x0040, 0xFFFFFFFF);  // past the three matrices
  EXPECT_EQ(rsp().modelViewProjection, before);
}

TEST_F(RspStateTest, AddressResolutionWithAndWithoutExtendedAddressing) {
  rsp().setSegment(1, 0x00100000);
  // The segment base is added, 0x00100000 + 0x123, and the sum is rounded down to a multiple of 8;
  // resolveAddress4 rounds to 4.
  EXPECT_EQ(rsp().resolveAddress(0x01000123), 0x00100120u);
  EXPECT_EQ(rsp().resolveAddress4(0x01000123), 0x00100120u + 0);
  EXPECT_EQ(rsp().resolveAddress4(0x01000126), 0x00100124u);
  EXPECT_EQ(rsp().resolveAddress(0x81000123), 0x00100120u) << "segment 1 of a KSEG0-looking address";
  state->setExtendedAddressing(true);
  // With extended addressing the top bit is removed, no segment base is added and the low bits
  // stay.
  EXPECT_EQ(rsp().resolveAddress(0x81000123), 0x01000123u);
  EXPECT_EQ(rsp().resolveAddressRaw(0x81000123), 0x81000123u);
  state->rdp().setTextureImage(0, 2, 16, 0x81234567);
  EXPECT_EQ(state->rdp().textureImage.address, 0x01234567u);
  state->setExtendedAddressing(false);
  state->rdp().setTextureImage(0, 2, 16, 0x81234567);
  EXPECT_EQ(state->rdp().textureImage.address, 0x00234567u);
}

TEST_F(RspStateTest, LightsAreBoundedByTheLightArray) {
  memory.word(0x9000, 0x11223300);
  rsp().setLight(7, 0x9000);
  EXPECT_EQ(recomp::guest_word(rsp().lights[7].data(), 0), 0x11223300u);
  rsp().setLight(8, 0x9000);
  rsp().setLightColor(200, 0xFFFFFFFF);
  rsp().setLightCount(255);
  EXPECT_EQ(rsp().lightCount, 7u);
  memory.byte(0x9108, 0);
  rsp().setLookAt(false, 0x9100);
  EXPECT_EQ(rsp().lookAtX, (Float4{0, 0, 0, 0})) << "a zero direction is not divided";
  // The direction (3, 4, 0) has length 5, so normalising gives 0.6 and 0.8.
  memory.byte(0x9108, 3);
  memory.byte(0x9109, 4);
  rsp().setLookAt(true, 0x9100);
  EXPECT_FLOAT_EQ(rsp().lookAtY.x, 0.6f);
  EXPECT_FLOAT_EQ(rsp().lookAtY.y, 0.8f);
}

TEST_F(RspStateTest, DepthBranchTestsBoundVertexIndicesAndTakeForcedBranches) {
  memory.command(0x20000, 0xB4000000, 0x55);
  memory.command(0x20008, 0xB8000000, 0);
  state->setHalf1(0x20000);
  // Family 2 has no depth-branch command; drive the RSP operation directly.
  const uint8_t* p = memory.base() + 0x10000;
  rsp().branchZ(0x20000, 2047, 0xFFFFFFFF, p);
  EXPECT_EQ(p, memory.base() + 0x10000) << "a vertex index past the buffer never branches";
  rsp().branchZ(0x20000, 3, 0xFFFFFFFF, p);
  EXPECT_EQ(p, memory.base() + 0x10000) << "a vertex that was never loaded never branches";
  enhancement.forceBranch = true;
  rsp().branchW(0x20000, 2047, 0, p);
  // Forcing wins even over vertex index 2047. p stops one 8-byte command before the target, so a
  // caller that then steps over one command reads the one at 0x20000.
  EXPECT_EQ(p, memory.base() + 0x20000 - 8);
}

TEST_F(RspStateTest, NoNearClippingChangeClosesThePendingCall) {
  state->drawCall().triangleCount = 1;
  rsp().setNoNearClipping(false);
  EXPECT_EQ(state->drawCall().triangleCount, 1u) << "same value: nothing closed";
  // The closed call is counted in the current framebuffer pair, so the pair and its projection are
  // set up before the value changes.
  state->workload().beginFramebufferPair(0, 0, 2, 320, 0);
  state->workload().currentFramebufferPair().addProjection(0, ProjectionType::Perspective);
  rsp().setNoNearClipping(true);
  EXPECT_EQ(state->drawCall().triangleCount, 0u);
  EXPECT_EQ(state->workload().currentFramebufferPair().drawCallCount, 1u);
}

TEST_F(RspStateTest, StacksIgnorePushesPastTheTopAndPopsPastTheBottom) {
  // Depth starts at 1, so 15 of the 20 pushes take effect and 5 are ignored; the pops mirror this.
  for (int i = 0; i < 20; ++i) {
    rsp().pushGeometryMode();
    state->rdp().pushCombine();
  }
  EXPECT_EQ(rsp().geometryModeDepth, 16);
  EXPECT_EQ(state->rdp().combineDepth, 16);
  for (int i = 0; i < 20; ++i) {
    rsp().popGeometryMode();
    state->rdp().popCombine();
  }
  EXPECT_EQ(rsp().geometryModeDepth, 1);
  (void)state->flushOnAttributeChange();
  // Settles the attribute changes made by the loops, so that the check below sees just the extra
  // pop.
  state->updateDrawCall();
  state->rdp().popCombine();
  EXPECT_EQ(state->changedAttributes(), 0u) << "an ignored pop marks nothing";
}

}  // namespace
}  // namespace Vyre
