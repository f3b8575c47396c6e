#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "hle_fixture.h"

namespace Vyre {
namespace {

// Every family's table walked with random commands drawn from its own opcodes, random
// operands and random guest data (vertices, backgrounds, object textures, matrices), with
// the extended set switched on now and then: each task ends, and under the sanitizers no
// access leaves guest memory or a host array.
class RandomListTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomListTest, EveryTaskEndsWithoutAFault) {
  Testing::HleFixture f(GetParam());
  const GBI* family = f.interpreter.currentGBI();
  ASSERT_NE(family, nullptr);
  std::vector<uint8_t> opcodes;
  for (uint32_t op = 0; op < 256; ++op) {
    if (family->handlers[op] != nullptr) {
      opcodes.push_back(static_cast<uint8_t>(op));
    }
  }
  constexpr uint8_t kExtendedOpcode = 0x70;
  opcodes.push_back(kExtendedOpcode);
  // A probe of the tests' own on an opcode the family leaves free: the main list calls
  // the random list between two probes, and the second one, when the walk comes back
  // to it, must find the return stack as the first one did.
  uint32_t probeOpcode = 0;
  while (family->handlers[probeOpcode] != nullptr || probeOpcode == kExtendedOpcode) {
    ++probeOpcode;
  }
  static std::vector<std::pair<uint32_t, size_t>> probes;
  const_cast<GBI*>(family)->handlers[probeOpcode] = [](State& state, const uint8_t*& command) {
    probes.emplace_back(commandW1(command), state.returnStackDepth());
  };
  const uint32_t callOpcode =
      family->familyId == 7 || family->familyId == 8 || family->familyId == 10 || family->familyId == 11 ? 0xDE : 0x06;
  const uint32_t endOpcode = callOpcode == 0xDE ? 0xDF : 0xB8;
  uint32_t resumed = 0;
  f.state->setWorkBudget(20000);
  std::thread consumer([&f] {
    while (auto index = f.ring.takeSubmitted()) {
      f.ring.release(*index);
    }
  });
  uint32_t seed = 977 + GetParam();
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int round = 0; round < 60; ++round) {
    // Random data where the operands mostly point: the list's own neighbourhood.
    for (uint32_t a = 0x20000; a < 0x24000; a += 4) {
      f.memory.word(a, (next() & 7) == 0 ? next() : next() & 0x00FF03FF);
    }
    for (uint32_t i = 0; i < 512; ++i) {
      const uint32_t r = next();
      const uint32_t op = opcodes[r % opcodes.size()];
      uint32_t w0 = (op << 24) | (next() & 0xFFFFFF);
      if (op == kExtendedOpcode) {
        w0 = (op << 24) | (next() % 48);
      }
      uint32_t w1 = next();
      if ((r >> 8) % 4 != 0) {
        w1 &= 0x0F03FFF8;
      }
      f.memory.command(0x10000 + 8 * i, w0, w1);
    }
    for (uint32_t s = 0; s < 16; ++s) {
      f.state->rsp().setSegment(s, (next() & 0x3) == 0 ? next() : 0);
    }
    f.startTask();
    if (round % 3 == 0) {
      f.state->enableExtendedCommands(kExtendedOpcode);
    }
    Testing::ListWriter main{f.memory, 0x30000};
    main(probeOpcode << 24, 1)(callOpcode << 24, 0x10000)(probeOpcode << 24, 2)(endOpcode << 24, 0);
    probes.clear();
    f.run(0x30000);
    ASSERT_FALSE(probes.empty());
    EXPECT_EQ(probes.front(), (std::pair<uint32_t, size_t>{1, 0}));
    for (const auto& [which, depth] : probes) {
      if (which == 2) {
        EXPECT_EQ(depth, 0u) << "round " << round;
        ++resumed;
      }
    }
  }
  EXPECT_GT(resumed, 0u) << "some random lists return to the main list";
  f.state->fullSync();
  f.ring.stop();
  consumer.join();
}

INSTANTIATE_TEST_SUITE_P(Families, RandomListTest, ::testing::Values(2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u));

}  // namespace
}  // namespace Vyre
