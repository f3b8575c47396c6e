#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbi/commands.h"
#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

constexpr uint32_t kVertices = 0x20000;
constexpr uint32_t kList = 0x10000;

struct FamilyFixture : Testing::HleFixture {
  explicit FamilyFixture(uint32_t familyId) : HleFixture(familyId) { vertices(kVertices, 32); }
  Workload& workload() { return state->workload(); }
  const GBI& family() { return *interpreter.currentGBI(); }
};

struct TriangleCase {
  uint32_t family, w0, w1;
  std::vector<uint32_t> indices;
};

// Each family's triangle commands: the buffer indices they pass, in order. The buffer
// holds vertices 0 to 31, loaded in order, so the workload indices equal them.
TEST(FamilyCommandTest, TriangleCommandsDecodeTheirIndices) {
  const TriangleCase cases[] = {
      {2, 0xBF000000, (10 << 16) | (20 << 8) | 30, {1, 2, 3}},
      {2, 0xB5000000, (0u << 24) | (10 << 16) | (20 << 8) | 30, {0, 1, 2, 0, 2, 3}},
      {3, 0xB1000003, 0, {}},
      {3, 0xB1000003, 0x000000FF, {15, 15, 3}},
      {3, 0xB100ABCD, 0x12345678, {8, 7, 0xD, 6, 5, 0xC, 4, 3, 0xB, 2, 1, 0xA}},
      {4, 0xB1000001, 0x00000021, {1, 2, 1}},
      {5, 0xB1000000 | (5 << 16) | (10 << 8) | 15, (20 << 16) | (25 << 8) | 30, {1, 2, 3, 4, 5, 6}},
      {5, 0xBF000000, (5 << 16) | (10 << 8) | 15, {1, 2, 3}},
      {5, 0xB5000000, (5u << 24) | (10 << 16) | (15 << 8) | 20, {1, 2, 3, 1, 3, 4}},
      {6, 0xBF000000, (1 << 17) | (2 << 9) | (3 << 1), {1, 2, 3}},
      {6, 0xB1000000 | (4 << 17) | (5 << 9) | (6 << 1), (7 << 17) | (8 << 9) | (31 << 1), {4, 5, 6, 7, 8, 31}},
      {6, 0xB5000000, (1u << 25) | (2 << 17) | (3 << 9) | (4 << 1), {1, 2, 3, 1, 3, 4}},
      {7, 0x05000000 | (1 << 17) | (2 << 9) | (3 << 1), 0, {1, 2, 3}},
      {7, 0x06000000 | (1 << 17) | (2 << 9) | (3 << 1), (4 << 17) | (5 << 9) | (6 << 1), {1, 2, 3, 4, 5, 6}},
      {8, 0x07000000 | (1 << 17) | (2 << 9) | (3 << 1), (4 << 17) | (5 << 9) | (6 << 1), {1, 2, 3, 4, 5, 6}},
      {11, 0x05000000 | (9 << 17) | (8 << 9) | (7 << 1), 0, {9, 8, 7}},
  };
  for (const TriangleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " w0 0x" << std::hex << c.w0);
    FamilyFixture f(c.family);
    f.state->rsp().setVertex(kVertices, 32, 0);
    f.runCommand(c.w0, c.w1);
    EXPECT_EQ(f.workload().triangleIndices, c.indices);
    EXPECT_EQ(f.state->drawCall().triangleCount, c.indices.size() / 3);
  }
}

struct VertexCase {
  uint32_t family, w0;
  uint32_t first, count;  // count 0: nothing may be loaded
};

TEST(FamilyCommandTest, VertexCommandsDecodeFirstAndCount) {
  const VertexCase cases[] = {
      {2, 0x04000000 | (2 << 20) | (2 << 16), 2, 3},
      {3, 0x04000000 | (15 << 20), 0, 16},
      {5, 0x04000000 | (10 << 16) | (3 << 9), 2, 3},
      {6, 0x04000000 | (2 << 17) | (3 << 10), 2, 3},
      {7, 0x01000000 | (3 << 12) | (5 << 1), 2, 3},
      {7, 0x01000000 | (6 << 12) | (5 << 1), 0, 0},  // count past the end index
      {8, 0x01000000 | (32 << 12) | (32 << 1), 0, 32},
  };
  for (const VertexCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " w0 0x" << std::hex << c.w0);
    FamilyFixture f(c.family);
    f.runCommand(c.w0, kVertices);
    ASSERT_EQ(f.workload().vertexCount(), c.count);
    for (uint32_t n = 0; n < RSP::kVertexCount; ++n) {
      EXPECT_EQ(f.state->rsp().loadedVertices.test(n), n >= c.first && n < c.first + c.count) << n;
    }
    if (c.count > 0) {
      // The first loaded entry is guest vertex 0.
      EXPECT_EQ(f.workload().vertexPos[0], 0);
      EXPECT_EQ(f.workload().vertexNormCol[0], 0x10);
      EXPECT_EQ(f.state->rsp().vertexIndices[c.first], 0u);
    }
  }
}

TEST(FamilyCommandTest, FamilyDifferencesInTheFirstGeneration) {
  {
    FamilyFixture f(3);
    f.runCommand(0xBD000006 | (4 << 10), 0x345600);  // a second move word
    EXPECT_EQ(f.state->rsp().segments[4], 0x345600u);
  }
  {
    FamilyFixture f(2);
    f.state->rsp().matrix(0x9000, 0x4);  // push a model-view entry
    f.runCommand(0xBD000000, 1);         // pop of the projection
    EXPECT_EQ(f.state->rsp().modelViewDepth, 2);
    f.runCommand(0xBD000000, 0);
    EXPECT_EQ(f.state->rsp().modelViewDepth, 1);
    EXPECT_EQ(f.family().handlers[0xB1], nullptr);
  }
  {
    FamilyFixture f(5);
    f.runCommand(0xB3000000, 0x11111111);
    f.runCommand(0xB2000000, 0x22222222);
    f.runCommand(0xB4000000, 0x33333333);
    EXPECT_EQ(f.state->half1(), 0x11111111u);
    EXPECT_EQ(f.state->half2(), 0x22222222u);
    EXPECT_EQ(f.family().handlers[0xB4], nullptr);
  }
  {
    FamilyFixture f(4);
    f.runCommand(0x07000000, 0x00030000);
    EXPECT_EQ(f.state->rsp().colorTableAddress, 0x30000u);
    for (uint32_t i = 0; i < 4; ++i) {
      f.memory.word(0x30000 + 4 * i, 0x01020300 | i);
    }
    // Two 12-byte records; the second names colour entry 2.
    f.memory.half(0x31000, 7);
    f.memory.byte(0x31000 + 12 + 7, 8);
    f.memory.half(0x31000 + 12 + 8, 0x40);
    f.runCommand(0x04000000 | (1 << 20) | (3 << 16), 0x31000);
    const Workload& w = f.workload();
    ASSERT_EQ(w.vertexCount(), 2u);
    EXPECT_EQ(w.vertexPos[0], 7);
    EXPECT_EQ(std::vector<uint8_t>(w.vertexNormCol.begin() + 4, w.vertexNormCol.end()),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x02}));
    EXPECT_TRUE(f.state->rsp().loadedVertices.test(3));
  }
}

TEST(FamilyCommandTest, SecondGenerationStateCommands) {
  FamilyFixture f(7);
  RSP& rsp = f.state->rsp();
  f.runCommand(0xDB060000 | (5 << 2), 0x456700);
  EXPECT_EQ(rsp.segments[5], 0x456700u);
  f.runCommand(0xE1000000, 0xAAAA);
  f.runCommand(0xF1000000, 0xBBBB);
  EXPECT_EQ(f.state->half1(), 0xAAAAu);
  EXPECT_EQ(f.state->half2(), 0xBBBBu);
  f.runCommand(0xD9000000 | 0xFFFFFE, 0x4);  // keep all but bit 0, set bit 2
  EXPECT_EQ(rsp.geometryMode().word, 0x00800004u);
  // Other mode high: shift 20 and length 2 in this layout are 31 - 1 - 10 and 1.
  f.runCommand(0xE3000000 | (10 << 8) | 1, 0x00300000);
  EXPECT_EQ(rsp.otherMode().high & 0x00300000, 0x00300000u);
  f.runCommand(0xEF000000 | 0x123456, 0x00000020);
  EXPECT_EQ(rsp.otherMode().high, 0x123456u);
  EXPECT_EQ(rsp.otherMode().low, 0x20u);
  f.runCommand(0xD7000000 | (2 << 11) | (1 << 8) | (1 << 1), 0x80004000);
  EXPECT_EQ(rsp.textureOn, 1);
  EXPECT_EQ(rsp.textureTile, 1);
  EXPECT_EQ(rsp.textureScaleS, 0x8000);
  f.runCommand(0xDB020000, 3 * 24);
  EXPECT_EQ(rsp.lightCount, 3u);
  f.runCommand(0xDB0A0000 | 48, 0x11223344);  // light 2's colour
  EXPECT_EQ(recomp::guest_word(rsp.lights[2].data(), 0), 0x11223344u);
  f.runCommand(0xDB0A0000 | 0xFFFF, 0x55555555);  // light 2730: out of the array
  for (const auto& light : rsp.lights) {
    EXPECT_NE(recomp::guest_word(light.data(), 0), 0x55555555u);
  }
  // Move memory of a light: slot ((w0[8..15] * 8) mod 256) / 24 = 3 is light 1; the last
  // slots lie past the light array and change nothing.
  f.memory.word(0x32000, 0x01020304);
  f.runCommand(0xDC00000A | (9 << 8), 0x32000);
  EXPECT_EQ(recomp::guest_word(rsp.lights[1].data(), 0), 0x01020304u);
  const auto lights = rsp.lights;
  f.runCommand(0xDC00000A | (31 << 8), 0x32000);
  EXPECT_EQ(rsp.lights, lights);
  // Matrix with bit 0 set: no push.
  f.runCommand(0xDA000001, 0x9000);
  EXPECT_EQ(rsp.modelViewDepth, 1);
  f.runCommand(0xDA000000, 0x9000);
  EXPECT_EQ(rsp.modelViewDepth, 2);
  f.runCommand(0xD8000000, 64);
  EXPECT_EQ(rsp.modelViewDepth, 1);
}

TEST(FamilyCommandTest, ForcedMatrixMovesConsumeFourOrOneCommands) {
  struct Case {
    uint32_t family, forcedW0, segmentW0;
    bool skipped;
  };
  const Case cases[] = {{2, 0x039E0000, 0xBC000006, true}, {7, 0xDC00000E, 0xDB060000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    FamilyFixture f(c.family);
    const uint32_t segmentShift = c.family == 2 ? 10 : 2;
    Testing::ListWriter list{f.memory, kList};
    list(c.forcedW0, 0x9000);
    for (uint32_t n = 1; n <= 4; ++n) {
      list(c.segmentW0 | (n << segmentShift), n * 0x100);
    }
    list(c.family == 2 ? 0xB8000000 : 0xDF000000, 0);
    f.run(kList);
    EXPECT_EQ(f.state->rsp().modelViewProjectionForced, 1);
    for (uint32_t n = 1; n <= 3; ++n) {
      EXPECT_EQ(f.state->rsp().segments[n], c.skipped ? 0u : n * 0x100) << n;
    }
    EXPECT_EQ(f.state->rsp().segments[4], 0x400u);
  }
}

// A callee that loads another microcode: the caller goes on with the new family's table.
TEST(FamilyCommandTest, LoadMicrocodeInACalleeChangesTheCallersTable) {
  FamilyFixture f(6);
  constexpr uint32_t kText7 = 0x3000, kData7 = 0x4000;
  GBIDescriptor second{"second", 7, {0, 0, 0, 0}, 0};
  for (uint32_t i = 0; i < Testing::kSegmentBytes; ++i) {
    f.memory.bytes[kText7 + i] = static_cast<uint8_t>(i * 5 + 3);
    f.memory.bytes[kData7 + i] = static_cast<uint8_t>(i * 11 + 3);
  }
  f.microcode.databases.text.push_back(
      {Testing::kSegmentBytes, XXH3_64bits(f.memory.base() + kText7, Testing::kSegmentBytes), {&second}});
  f.microcode.databases.data.push_back(
      {Testing::kSegmentBytes, XXH3_64bits(f.memory.base() + kData7, Testing::kSegmentBytes), {&second}});
  // Probes of the tests' own (an opcode no family uses) record the return stack's depth.
  static std::vector<std::pair<uint32_t, size_t>> probes;
  probes.clear();
  f.interpreter.extendedOpcode = 0x70;
  f.interpreter.extendedCallback = [](State& state, const uint8_t*& command) {
    probes.emplace_back(commandW1(command), state.returnStackDepth());
  };
  Testing::ListWriter callee{f.memory, 0x11000};
  callee(0x70000000, 1)(0xB4000000, kData7)(0xAF000000, kText7)(0x70000000, 2)(0xDF000000, 0);  // the new family's end
  Testing::ListWriter caller{f.memory, kList};
  caller(0x06000000, 0x11000)(0x70000000, 3)(0xDB060000 | (6 << 2), 0x660000)(0xDF000000, 0)(0xBC000006 | (7 << 10),
                                                                                             0x77);
  f.run(kList);
  EXPECT_EQ(f.family().familyId, 7u);
  EXPECT_EQ(f.state->rsp().segments[6], 0x660000u);
  EXPECT_EQ(f.state->rsp().segments[7], 0u) << "the list ended at the second generation's end command";
  EXPECT_EQ(probes, (std::vector<std::pair<uint32_t, size_t>>{{1, 1}, {2, 1}, {3, 0}}))
      << "the callee's end in the new family's form returns to the caller";
}

// The frame's opening as the game writes it, in the game's release family: segment 0 at
// 0, then calls of its two base lists, which lie 32 bytes apart. The first one branches
// to, or calls, a list longer than the room between the two. A branch replaces the
// current list without a return entry, so the branched-to list's end returns to the
// frame; a call pushes one, so the longer list's end comes back after the call. Probes
// of the tests' own (an opcode the family does not use) record the return stack's depth.
TEST(FamilyCommandTest, TheFramesBaseListsBranchAndCallIntoLongerLists) {
  constexpr uint32_t kFirstBase = 0x74230, kSecondBase = 0x74210, kLonger = 0x30000, kBranched = 0x31000;
  constexpr uint32_t kProbe = 0x70;
  constexpr uint32_t kLongerProbes = 12;  // three times the room before the next base list
  const auto probe = [](uint32_t id) { return gbi::Command{kProbe << 24, id}; };
  struct Case {
    const char* name;
    std::vector<gbi::Command> first;  // the first base list
    std::vector<std::pair<uint32_t, size_t>> expected;
  };
  std::vector<std::pair<uint32_t, size_t>> longer;  // the longer list's probes, called from the first base list
  for (uint32_t i = 0; i < kLongerProbes; ++i)
    longer.emplace_back(100 + i, 2);
  const auto with = [](std::vector<std::pair<uint32_t, size_t>> a, const std::vector<std::pair<uint32_t, size_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto atDepth = [](std::vector<std::pair<uint32_t, size_t>> probes, size_t depth) {
    for (auto& p : probes)
      p.second = depth;
    return probes;
  };
  const Case cases[] = {
      {"a branch", {gbi::branch_list(kBranched), probe(1), gbi::end_list()}, {{50, 1}, {51, 1}, {60, 1}, {70, 0}}},
      {"a branch by a direct-mapped address",
       {gbi::branch_list(0x80000000u | kBranched), gbi::end_list()},
       {{50, 1}, {51, 1}, {60, 1}, {70, 0}}},
      {"a call of the longer list",
       {gbi::call_list(kLonger), probe(1), gbi::end_list()},
       with(with(longer, {{1, 1}}), {{60, 1}, {70, 0}})},
      {"a branch to the longer list",
       {gbi::branch_list(kLonger), probe(1), gbi::end_list()},
       with(atDepth(longer, 1), {{60, 1}, {70, 0}})},
      {"a call, then a branch to the longer list",
       {gbi::call_list(kBranched), gbi::branch_list(kLonger), probe(1), gbi::end_list()},
       with(with({{50, 2}, {51, 2}}, atDepth(longer, 1)), {{60, 1}, {70, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyFixture f(7);
    static std::vector<std::pair<uint32_t, size_t>> probes;
    probes.clear();
    f.interpreter.extendedOpcode = kProbe;
    f.interpreter.extendedCallback = [](State& state, const uint8_t*& command) {
      probes.emplace_back(commandW1(command), state.returnStackDepth());
    };
    const auto put = [&f](uint32_t address, const std::vector<gbi::Command>& commands) {
      Testing::ListWriter list{f.memory, address};
      for (const gbi::Command& command : commands)
        list(command.w0, command.w1);
      return list.address;
    };
    std::vector<gbi::Command> longerList;
    for (uint32_t i = 0; i < kLongerProbes; ++i)
      longerList.push_back(probe(100 + i));
    longerList.push_back(gbi::end_list());
    put(kLonger, longerList);
    put(kBranched, {probe(50), probe(51), gbi::end_list()});
    ASSERT_LE(put(kSecondBase, {probe(60), gbi::end_list()}), kFirstBase);
    put(kFirstBase, c.first);
    put(kList,
        {gbi::segment(0, 0), gbi::call_list(kFirstBase), gbi::call_list(kSecondBase), probe(70), gbi::end_list()});
    f.run(kList);
    EXPECT_EQ(probes, c.expected);
    EXPECT_EQ(f.state->faultReports(), 0u) << f.state->lastFaultText();
    EXPECT_EQ(f.state->returnStackDepth(), 0u);
  }
}

TEST(FamilyCommandTest, MoveWordModifiesVerticesAndDepthBranches) {
  FamilyFixture f(2);
  f.state->rsp().setVertex(kVertices, 4, 0);
  // Offset 3 * 40 + 0x10: colour of vertex 3.
  f.runCommand(0xBC00000C | ((3 * 40 + 0x10) << 8), 0xA1B2C3D4);
  const Workload& w = f.workload();
  EXPECT_EQ(std::vector<uint8_t>(w.vertexNormCol.begin() + 12, w.vertexNormCol.end()),
            (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));

  FamilyFixture g(6);
  g.enhancement.forceBranch = true;
  Testing::ListWriter target{g.memory, 0x12000};
  target(0xBC000006 | (9 << 10), 0x99)(0xB8000000, 0);
  Testing::ListWriter list{g.memory, kList};
  list(0xB4000000, 0x12000)(0xB0000000 | (1 << 1), 0)(0xBC000006 | (8 << 10), 0x88)(0xB8000000, 0);
  g.run(kList);
  EXPECT_EQ(g.state->rsp().segments[9], 0x99u);
  EXPECT_EQ(g.state->rsp().segments[8], 0u);
}

}  // namespace
}  // namespace Vyre
