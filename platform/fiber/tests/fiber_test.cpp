// Fibers: switches in both directions, the variables that follow them, their own
// floating-point control words, deep stacks and exceptions on them, and
// the processor time counted for each.

#include <cfenv>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fiber.h"

namespace {

thread_local int fiber_test_marker = 0;
const platform::CarriedThreadLocal carried_fiber_test_marker{[]() -> void* { return &fiber_test_marker; },
                                                             sizeof fiber_test_marker};

// Two fibers and the thread's own stack pass a baton round in a fixed pattern, each
// noting its marker as it holds the baton.
struct FiberRing {
  platform::Fiber* own = nullptr;
  platform::Fiber* fibers[2] = {};
  std::vector<std::string> log;
  int rounds = 0;
};

void ring_body(FiberRing& ring, int index) {
  fiber_test_marker = 100 + index;
  for (int round = 0; round < ring.rounds; ++round) {
    ring.log.push_back("fiber " + std::to_string(index) + " sees " + std::to_string(fiber_test_marker));
    fiber_test_marker += 10;
    platform::switch_to_fiber(index == 0 ? ring.fibers[1] : ring.own);
  }
  platform::exit_to_fiber(ring.own);
}

TEST(Fibers, SwitchesKeepTheOrderAndEachFiberItsOwnCarriedValue) {
  FiberRing ring;
  ring.rounds = 3;
  ring.own = platform::running_fiber();
  ring.fibers[0] = platform::create_fiber([](void* r) { ring_body(*static_cast<FiberRing*>(r), 0); }, &ring);
  ring.fibers[1] = platform::create_fiber([](void* r) { ring_body(*static_cast<FiberRing*>(r), 1); }, &ring);
  fiber_test_marker = 7;
  for (int round = 0; round < ring.rounds; ++round) {
    platform::switch_to_fiber(ring.fibers[0]);
    ring.log.push_back("thread sees " + std::to_string(fiber_test_marker));
    fiber_test_marker += 1;
  }
  // Both fibers end: each exits to the thread once.
  platform::switch_to_fiber(ring.fibers[0]);
  EXPECT_EQ(platform::running_fiber(), ring.own);
  platform::switch_to_fiber(ring.fibers[1]);
  platform::destroy_fiber(ring.fibers[0]);
  platform::destroy_fiber(ring.fibers[1]);
  const std::vector<std::string> expected = {
      "fiber 0 sees 100", "fiber 1 sees 101", "thread sees 7",    "fiber 0 sees 110", "fiber 1 sees 111",
      "thread sees 8",    "fiber 0 sees 120", "fiber 1 sees 121", "thread sees 9",
  };
  EXPECT_EQ(ring.log, expected);
  EXPECT_EQ(fiber_test_marker, 10);
}

// The rounding mode lives in MXCSR (and the x87 control word): a fiber that changes it
// keeps its own, and the thread it switches back to keeps the thread's.
struct RoundingFiber {
  platform::Fiber* own = nullptr;
  platform::Fiber* fiber = nullptr;
  int seen_after_switch = -1;
};

TEST(Fibers, EachFiberKeepsItsOwnRoundingMode) {
  RoundingFiber r;
  r.own = platform::running_fiber();
  ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
  r.fiber = platform::create_fiber(
      [](void* p) {
        auto& s = *static_cast<RoundingFiber*>(p);
        std::fesetround(FE_UPWARD);
        platform::switch_to_fiber(s.own);
        s.seen_after_switch = std::fegetround();
        platform::exit_to_fiber(s.own);
      },
      &r);
  platform::switch_to_fiber(r.fiber);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  std::fesetround(FE_DOWNWARD);
  platform::switch_to_fiber(r.fiber);
  EXPECT_EQ(r.seen_after_switch, FE_UPWARD);
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
  std::fesetround(FE_TONEAREST);
  platform::destroy_fiber(r.fiber);
}

// About 6 MiB of frames: deeper than a recursion on a small stack could go.
int fiber_test_recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == 0)
    return frame[0];
  return fiber_test_recurse(depth - 1) + 1 + (frame[0] - static_cast<char>(depth));
}

struct DeepFiber {
  platform::Fiber* own = nullptr;
  int result = 0;
  std::string caught;
};

TEST(Fibers, DeepRecursionAndExceptionsAcrossSwitchesWorkOnAFibersStack) {
  DeepFiber d;
  d.own = platform::running_fiber();
  platform::Fiber* fiber = platform::create_fiber(
      [](void* p) {
        auto& s = *static_cast<DeepFiber*>(p);
        s.result = fiber_test_recurse(6000);
        try {
          platform::switch_to_fiber(s.own);
          throw std::runtime_error("thrown after a switch");
        } catch (const std::runtime_error& e) {
          s.caught = e.what();
        }
        platform::exit_to_fiber(s.own);
      },
      &d);
  platform::switch_to_fiber(fiber);
  EXPECT_EQ(d.result, 6000);
  EXPECT_EQ(d.caught, "");
  platform::switch_to_fiber(fiber);
  EXPECT_EQ(d.caught, "thrown after a switch");
  platform::destroy_fiber(fiber);
}

// With counting on, a fiber's processor time is its own: the time another fiber spent
// spinning before the switch is not charged to the fiber entered after it.
struct CountingFibers {
  platform::Fiber* own = nullptr;
  platform::Fiber* spinner = nullptr;
  platform::Fiber* idler = nullptr;
  int64_t spun_ns = 0;
  int64_t idler_at_entry_ns = -1;
};
constexpr int64_t kSpinNs = 20'000'000;

TEST(Fibers, CountedProcessorTimeIsTheRunningFibersOwn) {
  platform::count_fiber_processor_time(true);
  CountingFibers c;
  c.own = platform::running_fiber();
  c.spinner = platform::create_fiber(
      [](void* p) {
        auto& s = *static_cast<CountingFibers*>(p);
        const int64_t begin = platform::running_fiber_processor_ns();
        while (platform::running_fiber_processor_ns() - begin < kSpinNs) {
        }
        platform::switch_to_fiber(s.idler);
        s.spun_ns = platform::running_fiber_processor_ns();
        platform::exit_to_fiber(s.own);
      },
      &c);
  c.idler = platform::create_fiber(
      [](void* p) {
        auto& s = *static_cast<CountingFibers*>(p);
        s.idler_at_entry_ns = platform::running_fiber_processor_ns();
        platform::exit_to_fiber(s.spinner);
      },
      &c);
  platform::switch_to_fiber(c.spinner);
  EXPECT_GE(c.spun_ns, kSpinNs);
  EXPECT_GE(c.idler_at_entry_ns, 0);
  EXPECT_LT(c.idler_at_entry_ns, kSpinNs / 2);
  platform::destroy_fiber(c.spinner);
  platform::destroy_fiber(c.idler);
  // Turned off, the running fiber's count stands still however long the thread runs.
  platform::count_fiber_processor_time(false);
  const int64_t stopped = platform::running_fiber_processor_ns();
  const auto thread_ns = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
  };
  for (const int64_t begin = thread_ns(); thread_ns() - begin < kSpinNs / 4;) {
  }
  EXPECT_EQ(platform::running_fiber_processor_ns(), stopped);
}

}  // namespace
