#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kHalf1 = 0xB4000000;
constexpr uint32_t kCall = 0x06000000;
constexpr uint32_t kBranch = 0x06010000;

struct InterpreterTest : ::testing::Test, Testing::HleFixture {
  Testing::ListWriter list(uint32_t address) { return {memory, address}; }
};

// A probe command of the tests' own: records the return stack's depth where it runs.
constexpr uint32_t kProbe = 0x70000000;
std::vector<std::pair<uint32_t, size_t>> probes;  // (the probe's word 1, the depth)
void probe(State& state, const uint8_t*& command) { probes.emplace_back(commandW1(command), state.returnStackDepth()); }

TEST_F(InterpreterTest, NestedCallsReturnAfterEachCallAndBranchesReturnToTheCaller) {
  // main: half1 1; call A; half1 4; end.  A: half1 2; call B; half2 3; end.
  // B: branch C.  C: half1 5; end  (returns to A, then to main).
  list(0x10000)(kProbe, 0)(kHalf1, 1)(kCall, 0x11000)(kProbe, 4)(0xB3000000, 0)(kHalf1, 4)(kEnd, 0);
  list(0x11000)(kProbe, 1)(kHalf1, 2)(kCall, 0x12000)(kProbe, 3)(0xB3000000, 3)(kEnd, 0);
  list(0x12000)(kProbe, 2)(kBranch, 0x13000)(kHalf1, 99)(kEnd, 0);
  list(0x13000)(kProbe, 5)(kHalf1, 5)(kEnd, 0);
  probes.clear();
  interpreter.extendedOpcode = kProbe >> 24;
  interpreter.extendedCallback = probe;
  run(0x10000);
  EXPECT_EQ(state->half1(), 4u);
  EXPECT_EQ(state->half2(), 0u) << "main's half 2 runs after A's";
  // The branch to C keeps B's depth; C's end returns to A, A's to main.
  EXPECT_EQ(probes, (std::vector<std::pair<uint32_t, size_t>>{{0, 0}, {1, 1}, {2, 2}, {5, 2}, {3, 1}, {4, 0}}));
  EXPECT_EQ(state->faultReports(), 0u);
}

TEST_F(InterpreterTest, AListStartingWithEndRunsNothingElse) {
  list(0x10000)(kEnd, 0)(kHalf1, 7)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(state->half1(), 0u);
  EXPECT_EQ(state->displayListCount(), 1u);
  EXPECT_EQ(state->displayListAddress(), 0x10000u);
}

TEST_F(InterpreterTest, AnEndlessListEndsAtTheWorkBudgetWithOneReport) {
  state->setWorkBudget(1000);
  list(0x10000)(kHalf1, 1)(kBranch, 0x10000);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 1u);
  EXPECT_NE(state->lastFaultText().find("0x00010000"), std::string::npos);
  EXPECT_NE(state->lastFaultText().find("work budget"), std::string::npos);
}

TEST_F(InterpreterTest, UnboundedRecursionEndsAtTheReturnStackLimit) {
  state->setReturnStackLimit(16);
  list(0x10000)(kCall, 0x10000)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 1u);
  EXPECT_NE(state->lastFaultText().find("return stack"), std::string::npos);
  EXPECT_EQ(state->returnStackDepth(), 0u) << "the task's stack does not leak into the next one";
  // The next task starts clean.
  list(0x20000)(kHalf1, 3)(kEnd, 0);
  run(0x20000);
  EXPECT_EQ(state->half1(), 3u);
  EXPECT_EQ(state->faultReports(), 1u);
}

TEST_F(InterpreterTest, GuestReadsOutsideMemoryAreReportedOncePerTaskAndSkipped) {
  const uint32_t outside = 0x0F000000;             // segment 15, which stays 0: beyond 8 MiB
  list(0x10000)(0x01060040, outside)               // matrix
      (0x03800010, outside)                        // viewport
      (0x03860010, outside)                        // light
      (0x04300000, outside)                        // vertices
      (kHalf1, 9)(kCall, 0x00FFFFF8 + 0x01000000)  // a call into nothing ends the list
      (kHalf1, 10)(kEnd, 0);
  state->rsp().setSegment(1, 0x00800000);
  state->rsp().setSegment(15, 0x00800000);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 2u) << "one for the reads, one for the end of the list";
  EXPECT_EQ(state->half1(), 9u);
  EXPECT_EQ(state->rsp().modelViewDepth, 1) << "a skipped matrix command does not push";
  EXPECT_EQ(state->workload().vertexPos.size(), 0u);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 4u) << "the reads' one report per task";
}

TEST_F(InterpreterTest, ACommandPointerLeavingGuestMemoryEndsTheList) {
  list(0x7FFFF8)(kHalf1, 5);  // the last command; the walk would step past the end
  run(0x7FFFF8);
  EXPECT_EQ(state->half1(), 5u);
  EXPECT_EQ(state->faultReports(), 1u);
}

TEST_F(InterpreterTest, ATextureRectangleWhoseOperandsLeaveGuestMemoryIsReportedAtItsOwnAddress) {
  list(0x7FFFF0)(0xE4000000 | (40 << 12) | 40, 0)(kHalf1, 0x00200040);  // the second operand lies beyond
  run(0x7FFFF0);
  EXPECT_EQ(state->faultReports(), 1u);
  EXPECT_NE(state->lastFaultText().find("guest memory 0x007FFFF0 (24 bytes)"), std::string::npos)
      << state->lastFaultText();
}

// What the interpreter does with a command that lies outside guest memory, and what it
// says: the whole list ends there (the commands after it, and those after the call
// that reached it, do not run), where a read outside guest memory only skips its own
// command.
TEST_F(InterpreterTest, ACommandOutsideGuestMemoryEndsTheWholeListAndSaysSo) {
  constexpr uint32_t kLast = Testing::kRamSize - 8;
  constexpr uint32_t kMoveMatrix = 0x03000000 | 0x9E << 16;
  constexpr uint32_t kTextureRectangle = 0xE4000000 | (40 << 12) | 40;
  const struct {
    const char* name;
    uint32_t sublist;  // the list the parent calls, written by `write`
    void (*write)(Testing::GuestMemory&, uint32_t at);
    const char* where;  // the command the report names
  } cases[] = {
      {"the walk steps past the last command", kLast,
       [](Testing::GuestMemory& m, uint32_t at) { m.command(at, kHalf1, 2); }, "0x00800000 (8 bytes)"},
      {"a branch out of guest memory", 0x20000,
       [](Testing::GuestMemory& m, uint32_t at) { m.command(at, kBranch, 0x00900000); }, "0x00900000 (8 bytes)"},
      {"a texture rectangle whose operands lie beyond the end", kLast - 8,
       [](Testing::GuestMemory& m, uint32_t at) {
         m.command(at, kTextureRectangle, 0);
         m.command(at + 8, kHalf1, 0x00200040);
       },
       "0x007FFFF0 (24 bytes)"},
      {"a matrix move whose parts run past the end", kLast - 16,
       [](Testing::GuestMemory& m, uint32_t at) { m.command(at, kMoveMatrix, 0x30000); }, "0x00800000 (8 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->rsp().setSegment(1, 0x00800000);
    c.write(memory, c.sublist);
    list(0x10000)(kHalf1, 1)(kCall, c.sublist)(kHalf1, 3)(kEnd, 0);
    const uint32_t before = state->faultReports();
    run(0x10000);
    EXPECT_EQ(state->faultReports(), before + 1);
    EXPECT_NE(state->half1(), 3u) << "the caller's next command does not run";
    const std::string& text = state->lastFaultText();
    EXPECT_NE(text.find(std::string("guest memory ") + c.where + " is out of range; the display list ends there."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("skipped"), std::string::npos) << text;
  }
}

TEST_F(InterpreterTest, AReadOutsideGuestMemorySkipsOnlyItsCommandAndSaysSo) {
  list(0x10000)(0x04300000, 0x0F000000)(kHalf1, 4)(kEnd, 0);  // vertices from segment 15, beyond 8 MiB
  state->rsp().setSegment(15, 0x00800000);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 1u);
  EXPECT_EQ(state->half1(), 4u) << "the list goes on after the skipped command";
  EXPECT_EQ(state->workload().vertexPos.size(), 0u);
  EXPECT_NE(state->lastFaultText().find("is out of range; the command is skipped."), std::string::npos)
      << state->lastFaultText();
}

TEST_F(InterpreterTest, ExtendedTagCommandsWriteSupportAndSelectTheExtendedOpcode) {
  constexpr uint32_t kTag = 0x00567964;  // "Vyd"
  list(0x10000)(kTag, 0x00030000)(kTag, 0x10000042)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(memory.word(0x30000), 1u);
  EXPECT_EQ(interpreter.extendedOpcode, 0x42);
  // With the extended opcode set to that of an ordinary command, the command goes to
  // the extended callback.
  interpreter.extendedOpcode = 0xB4;
  uint32_t calls = 0;
  static uint32_t* counter;
  counter = &calls;
  interpreter.extendedCallback = [](State&, const uint8_t*&) { ++*counter; };
  list(0x10000)(kHalf1, 77)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(calls, 1u);
  EXPECT_NE(state->half1(), 77u);
  // The support write is checked like every guest access.
  interpreter.extendedOpcode = 0;
  state->rsp().setSegment(4, 0x007FFFFC);
  list(0x10000)(kTag, 0x04000008)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(state->faultReports(), 1u);
}

TEST_F(InterpreterTest, UnrecognisedMicrocodeRunsNoList) {
  interpreter.loadUCodeGBI(0x5000, 0x6000, true);
  ASSERT_EQ(interpreter.currentGBI(), nullptr);
  list(0x10000)(kHalf1, 1)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(state->half1(), 0u);
}

TEST_F(InterpreterTest, RdpStreamCarriesACutCommandIntoTheNextCall) {
  // A 22-word shaded, textured triangle with depth, then a fill colour.
  const uint32_t at = 0x40000;
  memory.command(at, 0x0F000000, 0);
  for (uint32_t i = 1; i < 22; ++i) {
    memory.command(at + 8 * i, 0, 0);
  }
  memory.command(at + 22 * 8, 0x37000000, 0x12345678);
  uint8_t* base = memory.base();
  const size_t rawBefore = state->workload().rectPositions.size();
  interpreter.runRDP(at, base + at, base + at + 100);
  EXPECT_EQ(state->rdp().carryHeld, 100u);
  EXPECT_EQ(state->rdp().carryMissing, 76u);
  interpreter.runRDP(at + 100, base + at + 100, base + at + 120);
  EXPECT_EQ(state->rdp().carryHeld, 120u) << "a stretch shorter than the missing part only adds to the carry";
  EXPECT_EQ(state->workload().rectPositions.size(), rawBefore);
  interpreter.runRDP(at + 120, base + at + 120, base + at + 23 * 8);
  EXPECT_EQ(state->rdp().carryMissing, 0u);
  EXPECT_EQ(state->workload().rectPositions.size(), rawBefore + 12) << "the triangle ran once";
  EXPECT_EQ(state->rdp().fillColorStack[0], 0x12345678u);
  interpreter.runRDP(at, base + at, nullptr);  // a null end processes nothing
  EXPECT_EQ(state->rdp().carryHeld, 0u);
}

TEST_F(InterpreterTest, RdpStreamEndingOneToThreeBytesAfterACommandStopsAtThatCommand) {
  // The stretch ends where readable memory ends: a read of a word across the end faults.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  uint8_t* const limit = static_cast<uint8_t*>(pages) + page;
  ASSERT_EQ(mprotect(limit, page, PROT_NONE), 0);
  for (const ptrdiff_t tail : {1, 2, 3}) {
    uint8_t* const first = limit - 8 - tail;
    const uint32_t words[2] = {0x37000000, 0x00ABCDEFu + static_cast<uint32_t>(tail)};  // fill colour
    std::memcpy(first, words, sizeof words);
    std::memset(first + 8, 0xFF, static_cast<size_t>(tail));
    interpreter.runRDP(0x1000, first, limit);
    EXPECT_EQ(state->rdp().fillColorStack[0], words[1]) << tail;
    EXPECT_EQ(state->rdp().carryHeld, 0u) << tail;
    EXPECT_EQ(state->rdp().carryMissing, 0u) << tail;
  }
  munmap(pages, 2 * page);
}

TEST_F(InterpreterTest, TextureRectangleConsumesTheTwoFollowingCommands) {
  list(0x10000)(0xE4000000 | (40 << 12) | 40, 0x00000000)(kHalf1, 0x00200040)(kHalf1, 0x04000400)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(state->half1(), 0u) << "the operand commands are not run";
  EXPECT_EQ(state->drawCall().dsdx, 0x0400);
  EXPECT_EQ(state->drawCall().rect, FixedRect(0, 0, 40, 40));
  EXPECT_EQ(state->workload().rectTexcoords[0], 1.0f);  // s = 32 / 32
  EXPECT_EQ(state->workload().rectTexcoords[1], 2.0f);  // t = 64 / 32
}

TEST_F(InterpreterTest, FullSyncRaisesTheDpInterruptAndHandsTheWorkloadOn) {
  list(0x10000)(0xE9000000, 0)(kEnd, 0);
  run(0x10000);
  EXPECT_EQ(miInterrupt & 0x20, 0x20u);
  const auto taken = ring.tryTakeSubmitted();
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(ring.slot(*taken).workloadId, 1u);
  EXPECT_EQ(ring.slot(*taken).framebufferPairCount, 0u);
  ring.release(*taken);
}

}  // namespace
}  // namespace Vyre

namespace Vyre {
namespace {

// Lists of random commands drawn from the family's opcodes, with random operands:
// whatever they ask for, the walk ends, and every access stays inside guest memory
// (the sanitizer build checks the latter).
TEST_F(InterpreterTest, RandomListsEndWithoutLeavingGuestMemory) {
  const uint8_t opcodes[] = {0x00, 0x01, 0x03, 0x04, 0x06, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8,
                             0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBF, 0xE4, 0xE5, 0xE9, 0xED, 0xEF,
                             0xF0, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xFA, 0xFC, 0xFD, 0xFE, 0xFF};
  state->setWorkBudget(20000);
  // Full syncs inside the lists hand workloads on; a consumer gives the slots back, as
  // the workload thread does.
  std::thread consumer([this] {
    while (auto index = ring.takeSubmitted()) {
      ring.release(*index);
    }
  });
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int round = 0; round < 300; ++round) {
    for (uint32_t i = 0; i < 512; ++i) {
      const uint32_t r = next();
      const uint32_t op = opcodes[r % sizeof(opcodes)];
      uint32_t w1 = next();
      if ((r >> 8) % 4 != 0) {
        w1 &= 0x0F03FFF8;  // mostly addresses near the list, through any segment
      }
      memory.command(0x10000 + 8 * i, (op << 24) | (next() & 0xFFFFFF), w1);
    }
    for (uint32_t s = 0; s < 16; ++s) {
      state->rsp().setSegment(s, (next() & 0x3) == 0 ? next() : 0);
    }
    startTask();
    run(0x10000);
  }
  state->fullSync();
  ring.stop();
  consumer.join();
  EXPECT_GT(state->faultReports(), 0u) << "random lists do reach outside guest memory";
}

}  // namespace
}  // namespace Vyre
