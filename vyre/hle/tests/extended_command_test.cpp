/*
 * Drives the extended commands, which a display list switches on with a tag command naming the
 * opcode they will use. The fixture sends that tag first, for opcode 0x70, and each command then
 * carries its index in the low bits of w0. A command can take several 8-byte slots, so runSlots()
 * follows it with a marker that sets segment 5 and shows that the walk resumed in the right place.
 * The tests then read the RSP, RDP and workload state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hle_fixture.h"

namespace Vyre {
namespace {

// The top byte is 0, so the tag arrives as command 0. The top four bits of w1 choose its action: 1
// sets the extended opcode, 2 gives the opcode back to the family, and 3 calls the list whose
// address is in the remaining bits.
constexpr uint32_t kTag = 0x00567964;  // "Vyd"
constexpr uint32_t kOpcode = 0x70;
constexpr uint32_t kList = 0x10000;
constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kSegment5 = 0xBC000006 | (5 << 10);  // marks that the walk went on

uint32_t extended(uint32_t index) { return (kOpcode << 24) | index; }
// Masking each half keeps a negative low half from spilling into the high one: pack(-4, 8) is
// 0xFFFC0008.
uint32_t pack(int32_t high, int32_t low) {
  return (static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF);
}

struct ExtendedCommandTest : ::testing::Test, Testing::HleFixture {
  ExtendedCommandTest() {
    runCommand(kTag, (1u << 28) | kOpcode);
    // The origin tests depend on this width: 320 pixels are 1280 quarter pixels.
    state->rdp().setColorImage(0, 2, 320, 0x100000);
  }
  RSP& rsp() { return state->rsp(); }
  RDP& rdp() { return state->rdp(); }
  // Each writer starts again at kList, so a new list overwrites the previous one.
  Testing::ListWriter list() { return Testing::ListWriter{memory, kList}; }
  // Runs the slots of one extended command, then the segment marker and the end.
  void runSlots(const std::vector<std::pair<uint32_t, uint32_t>>& slots) {
    Testing::ListWriter writer = list();
    for (const auto& [a, b] : slots) {
      writer(a, b);
    }
    writer(kSegment5, 0x5000)(kEnd, 0);
    // Cleared first because an earlier call may have left 0x5000 there, which would let the check
    // pass without the marker being reached.
    rsp().setSegment(5, 0);
    run(kList);
    EXPECT_EQ(rsp().segments[5], 0x5000u) << "the walk goes on after the command's last slot";
  }
};

TEST_F(ExtendedCommandTest, TagSelectsTheOpcodeOverTheFamilysHandling) {
  EXPECT_EQ(interpreter.extendedOpcode, kOpcode);
  // Opcode 0xBC is the family's move word; made extended, it is dispatched by index.
  runCommand(kTag, (1u << 28) | 0xBC);
  runCommand(0xBC000006 | (5 << 10), 0x1234);  // index 0x1406: past the table
  EXPECT_EQ(rsp().segments[5], 0u);
  runCommand(kTag, 2u << 28);
  runCommand(0xBC000006 | (5 << 10), 0x1234);
  EXPECT_EQ(rsp().segments[5], 0x1234u);
  // A call through the tag returns to the command after it.
  Testing::ListWriter callee{memory, 0x12000};
  callee(0xB4000000, 99)(kEnd, 0);
  list()(kTag, (3u << 28) | 0x12000)(kSegment5, 0x5500)(kEnd, 0);
  run(kList);
  EXPECT_EQ(state->half1(), 99u);
  EXPECT_EQ(rsp().segments[5], 0x5500u);
  // Index 46 takes one slot and does nothing.
  runSlots({{extended(46), 0xFFFFFFFF}});
}

struct FlagCase {
  const char* name;
  uint32_t index, w1;
  std::function<bool(State&)> holds;
};

TEST_F(ExtendedCommandTest, OneSlotSwitchesAndOverrides) {
  // Keep the order: indices 14, 15 and 16 add to one flag word, which goes from 1 to 1 + (3 << 1)
  // = 7 and then to 7 + (1 << 3) = 15. The workload float is fixed point, 2304 / 1024 = 2.25, and
  // index 45 stores the inverse of w1.
  const FlagCase cases[] = {
      {"refresh rate", 9, 50, [](State& s) { return s.extendedOverrides().viRateOverride == 50; }},
      {"rectangle upscale", 14, 1, [](State& s) { return s.rdp().extendedFlags.word == 1u; }},
      {"filter override", 15, 3, [](State& s) { return s.rdp().extendedFlags.word == 7u; }},
      {"lod scaling", 16, 1, [](State& s) { return s.rdp().extendedFlags.word == 15u; }},
      {"force branch", 17, 1, [](State& s) { return s.rsp().forceBranch == 1; }},
      {"render to RAM", 18, 1, [](State& s) { return s.extendedOverrides().renderToRamOverride == 1; }},
      {"workload float", 43, 2048 + 256, [](State& s) { return s.extendedOverrides().extendedFloat == 2.25f; }},
      {"extended addressing", 44, 1, [](State& s) { return s.extendedAddressing(); }},
      {"near clipping off", 45, 0, [](State& s) { return s.rsp().noNearClipping == 1; }},
      {"near clipping on", 45, 1, [](State& s) { return s.rsp().noNearClipping == 0; }},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    runCommand(extended(c.index), c.w1);
    EXPECT_TRUE(c.holds(*state));
  }
}

struct StackCase {
  // The matching pop command has the next index.
  uint32_t pushIndex;
  std::function<int32_t(State&)> depth;
};

TEST_F(ExtendedCommandTest, PushAndPopCommandsReachTheirStacks) {
  const StackCase cases[] = {
      {21, [](State& s) { return s.rsp().viewportDepth; }},     {23, [](State& s) { return s.rdp().scissorDepth; }},
      {25, [](State& s) { return s.rsp().otherModeDepth; }},    {27, [](State& s) { return s.rdp().combineDepth; }},
      {29, [](State& s) { return s.rsp().projectionDepth; }},   {31, [](State& s) { return s.rdp().envColorDepth; }},
      {33, [](State& s) { return s.rdp().blendColorDepth; }},   {35, [](State& s) { return s.rdp().fogColorDepth; }},
      {37, [](State& s) { return s.rdp().fillColorDepth; }},    {39, [](State& s) { return s.rdp().primColorDepth; }},
      {41, [](State& s) { return s.rsp().geometryModeDepth; }},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.pushIndex);
    runCommand(extended(c.pushIndex + 1), 0);  // a pop at depth 1 is ignored
    EXPECT_EQ(c.depth(*state), 1);
    list()(extended(c.pushIndex), 0)(extended(c.pushIndex), 0)(kEnd, 0);
    run(kList);
    EXPECT_EQ(c.depth(*state), 3);
    runCommand(extended(c.pushIndex + 1), 0);
    EXPECT_EQ(c.depth(*state), 2);
    // Brings the stack back to the depth of 1 it started from.
    runCommand(extended(c.pushIndex + 1), 0);
  }
}

TEST_F(ExtendedCommandTest, AlignedRectanglesAndScissors) {
  // Fill rectangle with the right origin at the middle of a 320-pixel image.
  runSlots({{extended(3), (1024u << 12) | 2048}, {pack(0, 0), pack(40, 40)}});
  // The first slot holds the left origin in bits 0 to 11 and the right one in bits 12 to 23. A
  // right origin of 1024 adds 320 * 4 * 1024 / 1024 = 1280, while 2048 leaves the coordinate as it
  // is.
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 40 + 1280, 40)) << "half of 320 pixels in quarter pixels";
  // Texture rectangle: tile 5, no origins, flipped.
  runSlots({{extended(2), 5 | (2048u << 3) | (2048u << 15) | (1u << 27)},
            {pack(0, 0), pack(40, 80)},
            {pack(0, 0), pack(1024, 2048)}});
  // The tile takes the low three bits here, so the origins start at bits 3 and 15 and the flip
  // flag is bit 27.
  EXPECT_EQ(state->drawCall().baseTile, 5);
  EXPECT_EQ(state->drawCall().textureOn, 1);
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 40, 80));
  const auto& tc = state->workload().rectTexcoords;
  // An ASSERT, because the positions counted back from the end would wrap on a shorter list. The
  // last 12 values are six vertices of two coordinates.
  ASSERT_GE(tc.size(), 12u);
  // Flipped: the second vertex (top right) carries (s0, t1); s runs over the height.
  EXPECT_EQ(tc[tc.size() - 10], 0.0f);
  // The width is 40 / 4 = 10 pixels with a step of 2048 / 1024 = 2, so t reaches 20. The height is
  // 20 pixels with a step of 1, so s reaches 20 as well.
  EXPECT_EQ(tc[tc.size() - 9], 20.0f);
  EXPECT_EQ(tc[tc.size() - 8], 20.0f);

  runSlots({{extended(5), 2 | (2048u << 2) | (2048u << 14)}, {pack(4, 8), pack(400, 300)}});
  EXPECT_EQ(rdp().scissor(), FixedRect(4, 8, 400, 300));
  EXPECT_EQ(rdp().scissorModeStack[0], 2);

  runSlots({{extended(6), 100 | (200u << 12)}, {pack(-4, 8), pack(12, -16)}});
  const RectAlignment& r = rdp().rectAlignment;
  EXPECT_EQ(r.originLeft, 100);
  EXPECT_EQ(r.originRight, 200);
  EXPECT_EQ(r.offsetLeft, -4);
  EXPECT_EQ(r.offsetBottom, -16);
  // This command carries no bounds, so the maximum stays wide open; index 8 below has a third slot
  // for them.
  EXPECT_EQ(r.maxX, INT32_MAX);

  runSlots({{extended(8), 2048 | (1024u << 12)}, {pack(1, 2), pack(3, 4)}, {pack(10, 20), pack(0xFFFF, 40)}});
  const RectAlignment& sa = rdp().scissorAlignment;
  EXPECT_EQ(sa.originRight, 1024);
  EXPECT_EQ(sa.offsetTop, 2);
  EXPECT_EQ(sa.minY, 20);
  EXPECT_EQ(sa.maxX, 0xFFFF) << "the bounds are unsigned";
  EXPECT_EQ(sa.maxY, 40);
}

TEST_F(ExtendedCommandTest, ViewportOriginsAndOffsets) {
  const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
  for (uint32_t i = 0; i < 8; ++i) {
    memory.half(0x9000 + 2 * i, viewport[i]);
  }
  runSlots({{extended(7), 1024}, {pack(8, -8), 0}});
  EXPECT_EQ(rsp().viewportOrigin, 1024);
  runCommand(0x03800010, 0x9000);  // the family's viewport uses the stored origin and offsets
  // The 640 from memory, 1280 for origin 1024 on the 320-pixel image and the offset 8 add up to
  // 1928 quarter pixels, or 482 pixels.
  EXPECT_EQ(rsp().viewportStack[0].translate[0], (640 + 1280 + 8) / 4.0f);
  EXPECT_EQ(rsp().viewportStack[0].translate[1], (480 - 8) / 4.0f);
  // This command brings its own origin, and the viewport address sits in w1 of its second slot.
  runSlots({{extended(4), 0}, {0, 0x9000}});
  EXPECT_EQ(rsp().viewportStack[0].translate[0], 640 / 4.0f) << "origin 0 and no offsets";
  EXPECT_EQ(rsp().viewportStack[0].translate[1], 480 / 4.0f);
  EXPECT_EQ(rsp().lastViewportOrigin, 0);
  EXPECT_EQ(rsp().viewportChanged, 1);
}

TEST_F(ExtendedCommandTest, MatrixGroupsStackRecordAndEdit) {
  vertices(0x20000, 4);
  // Settings: setting A 0, POS 3, editable; no push, model-view stack.
  const uint32_t fields = (3u << 3) | (1u << 19);
  // The group id is w1 of the first slot and the settings are w0 of the second. Without a push the
  // top entry is replaced, so the depth stays 1.
  runSlots({{extended(12), 77}, {fields, 0}});
  EXPECT_EQ(rsp().modelViewGroups.depth, 1);
  EXPECT_EQ(rsp().modelViewGroups.top().id, 77u);
  EXPECT_EQ(rsp().modelViewGroups.top().positionMode, 3);
  EXPECT_EQ(rsp().modelViewGroups.top().decompose, 0);
  rsp().matrix(0x9100, 0x2);
  rsp().setVertex(0x20000, 4, 0);
  Workload& w = state->workload();
  // Stops here on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(w.worldGroupIndices.empty());
  const uint32_t group = w.worldGroupIndices.back();
  EXPECT_EQ(w.matrixGroups[group].id, 77u);
  // Edit through the matrix's address: ORDER 2, editable cleared.
  runSlots({{extended(19), 0x9100}, {2u << 17, 0}});
  EXPECT_EQ(w.matrixGroups[group].order, 2);
  // Bit 19 was clear in this edit, which locks the group against the next one.
  EXPECT_EQ(w.matrixGroups[group].editable, 0);
  runSlots({{extended(19), 0x9100}, {3u << 17, 0}});
  EXPECT_EQ(w.matrixGroups[group].order, 2) << "no longer editable";
  const auto groups = w.matrixGroups.size();
  runSlots({{extended(19), 0x9900}, {3u << 17, 0}});  // an address no matrix used
  EXPECT_EQ(w.matrixGroups.size(), groups);

  // Pushes on the projection stack stop at 256; the pop's selector is w1 bit 8.
  for (int i = 0; i < 300; ++i) {
    rsp().setMatrixGroup(i, 3);
  }
  EXPECT_EQ(rsp().projectionGroups.depth, 256);
  // Without bit 8 the pop is not aimed at the projection stack, so that stack stays full.
  runCommand(extended(13), 10);
  EXPECT_EQ(rsp().projectionGroups.depth, 256);
  runCommand(extended(13), 10 | (1u << 8));
  EXPECT_EQ(rsp().projectionGroups.depth, 246);
  // The stack starts at depth 1, so id 0 sits at depth 2 and id n at depth n + 2. Ten pops from
  // 256 leave 246, whose entry has id 244.
  EXPECT_EQ(rsp().projectionGroups.top().id, 244u);
}

TEST_F(ExtendedCommandTest, VertexTestAndDeltaVertices) {
  // Vertices are 24 bytes apart, with the earlier position 16 bytes after the current one.
  for (uint32_t i = 0; i < 3; ++i) {
    memory.half(0x34000 + 24 * i, static_cast<uint16_t>(10 * i));
    memory.half(0x34000 + 24 * i + 16, static_cast<uint16_t>(10 * i - 3));
  }
  // First slot 4 and count 3 fill slots 4 to 6.
  runSlots({{extended(20), 4 | (3u << 8)}, {0, 0x34000}});
  Workload& w = state->workload();
  ASSERT_EQ(w.vertexCount(), 3u);
  // With three components per vertex, entry 3 is the x of the second vertex: 10 - 7 = 3.
  EXPECT_EQ(w.vertexDelta[3], 3);
  EXPECT_TRUE(rsp().loadedVertices.test(6));
  const uint32_t calls = w.currentFramebufferPair().drawCallCount;
  runCommand(extended(10), 5);
  EXPECT_EQ(state->drawCall().vertexTestMode, 1);
  // The command names slot 5, but the draw call keeps the vertex index which that slot refers to.
  EXPECT_EQ(state->drawCall().vertexTestValue, rsp().vertexIndices[5]);
  runCommand(extended(11), 0);
  EXPECT_EQ(state->drawCall().vertexTestMode, 2);
  // Both test commands add a triangle, so the second triangle starts at entry 3.
  EXPECT_EQ(w.triangleIndices.size(), 6u);
  EXPECT_EQ(w.triangleIndices[3], rsp().vertexIndices[5]);
  EXPECT_GT(w.currentFramebufferPair().drawCallCount, calls) << "the first test triangle has its own call";
  EXPECT_EQ(rsp().vertexTestMode, 0);
}

TEST_F(ExtendedCommandTest, ASlotPastGuestMemoryEndsTheList) {
  // The last slot that fits in guest memory. Index 12 needs a second slot, which would begin at
  // 0x00800000, just past the end.
  const uint32_t last = Testing::kRamSize - 8;
  memory.command(last, extended(12), 1);
  const uint32_t reports = state->faultReports();
  interpreter.runDL(last, memory.base() + last);
  EXPECT_EQ(state->faultReports(), reports + 1);
  EXPECT_NE(
      state->lastFaultText().find("guest memory 0x00800000 (8 bytes) is out of range; the display list ends there."),
      std::string::npos)
      << state->lastFaultText();
  // The half-read command is not applied, so id 1 does not reach the stack.
  EXPECT_EQ(rsp().modelViewGroups.top().id, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace Vyre
