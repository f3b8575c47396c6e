// A process that calls exit() ends with its status while the guest's threads call
// through the lookup and load sections: the lookup and the section table are never
// destroyed under them, whichever thread calls exit.

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_tail.h"
#include "recomp/overlays.h"

namespace {

namespace ov = recomp::overlays;

// The thread that calls exit: the main thread, or a guest thread inside a function it
// called through the lookup.
enum class Caller { kMain, kGuest };

// What the guest thread that goes on does: calls through the lookup, or loads its section
// again before each call, as a transfer of the section's code does.
enum class Work { kCalls, kLoadsAndCalls };

struct ExitRow {
  const char* name;
  Caller caller;
  Work work;
  int status;
};
void PrintTo(const ExitRow& printed, std::ostream* os) { *os << printed.name; }

// The guest thread that goes on takes two steps of its work once the exit has destroyed
// every other static (the exit's tail holds it for them): a call through a destroyed
// lookup, or a load into it, faults.
constexpr ExitRow kRows[] = {
    {"MainThreadWhileAGuestThreadCallsThroughTheLookup", Caller::kMain, Work::kCalls, 61},
    {"MainThreadWhileAGuestThreadLoadsItsSection", Caller::kMain, Work::kLoadsAndCalls, 62},
    {"AGuestThreadInACalledFunctionWhileAnotherCalls", Caller::kGuest, Work::kCalls, 63},
};

// A section of more functions than the lookup holds in its first table: the table it
// grows to is a mapping of its own (see run_row).
constexpr uint32_t kFunctions = 3000;
constexpr uint32_t kRom = 0x10000;
constexpr uint32_t kAddress = 0x80400000;
constexpr uint32_t kSize = 0x3000;

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
ExitRow row{};
FuncEntry functions[kFunctions];
SectionTableEntry sections[1];
std::atomic<uint64_t> steps{0};  // the going-on thread's calls
std::atomic<bool> caller_exits{false};
thread_local bool exits_here = false;

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

void step_on_after_the_statics() {
  const uint64_t stepped = steps.load();
  platform::testing::hold_the_exit_until([&] { return steps.load() >= stepped + 2; });
}

void called(uint8_t*, recomp_context* ctx) {
  ctx->r2 = 1;
  if (exits_here && caller_exits.load())
    std::exit(row.status);
}

// Calls one function after another through the lookup; `counted` threads count each.
void guest_thread(bool counted, bool loads, bool exits) {
  exits_here = exits;
  for (uint32_t i = 0;; i = (i + 1) % kFunctions) {
    if (loads)
      ov::load_overlays(kRom, static_cast<int32_t>(kAddress), kSize);
    recomp_context ctx{};
    get_function(static_cast<int32_t>(kAddress + 4 * i))(nullptr, &ctx);
    if (counted)
      steps.fetch_add(1);
  }
}

void run_row() {
  // The lookup's table, once grown, is a mapping of its own, which the system takes back
  // once it is freed: a call through a destroyed lookup faults at once.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  exit_tail.arm(step_on_after_the_statics);
  for (uint32_t i = 0; i < kFunctions; ++i)
    functions[i] = FuncEntry{called, 4 * i, 4};
  sections[0] = SectionTableEntry{kRom, kAddress, kSize, functions, kFunctions, nullptr, 0, 1};
  ov::register_overlays(sections, 1, 2, {});
  ov::init_overlays();
  ov::load_overlays(kRom, static_cast<int32_t>(kAddress), kSize);
  std::thread(guest_thread, true, row.work == Work::kLoadsAndCalls, false).detach();
  if (row.caller == Caller::kGuest)
    std::thread(guest_thread, false, false, true).detach();
  if (!platform::testing::eventually([] { return steps.load() > 0; }))
    std::_Exit(2);
  if (row.caller == Caller::kMain)
    std::exit(row.status);
  caller_exits = true;
  // The process ends on the row's thread.
  for (;;)
    std::this_thread::sleep_for(std::chrono::hours(1));
}

class ExitWhileTheLookupIsUsed : public ::testing::TestWithParam<ExitRow> {};

TEST_P(ExitWhileTheLookupIsUsed, EndsTheProcessWithItsStatus) {
  row = GetParam();
  const platform::testing::ChildResult child =
      platform::testing::run_in_child(run_row, platform::testing::kHangDeadline + std::chrono::seconds(30));
  ASSERT_NE(child.exit_code, 2) << "the guest thread never called\n" << child.err;
  platform::testing::expect_ended_with(child, row.status);
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitWhileTheLookupIsUsed, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ExitRow>& param) { return std::string(param.param.name); });

}  // namespace
