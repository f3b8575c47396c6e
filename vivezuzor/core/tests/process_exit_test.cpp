// A process that calls exit() ends with its status while the guest's threads call
// through the lookup and load sections: the lookup and the section table are never
// destroyed under them, whichever thread calls exit.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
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

struct Row : platform::testing::ExitRow {
  Caller caller;
  Work work;
};

// The guest thread that goes on takes two steps of its work once the exit has destroyed
// every other static (the exit's tail holds it for them): a call through a destroyed
// lookup, or a load into it, faults.
constexpr Row kRows[] = {
    {{"MainThreadWhileAGuestThreadCallsThroughTheLookup", 61}, Caller::kMain, Work::kCalls},
    {{"MainThreadWhileAGuestThreadLoadsItsSection", 62}, Caller::kMain, Work::kLoadsAndCalls},
    {{"AGuestThreadInACalledFunctionWhileAnotherCalls", 63}, Caller::kGuest, Work::kCalls},
};

// A section of more functions than the lookup holds in its first table: the table it
// grows to is a mapping of its own (see run_row).
constexpr uint32_t kFunctions = 3000;
constexpr uint32_t kRom = 0x10000;
constexpr uint32_t kAddress = 0x80400000;
constexpr uint32_t kSize = 0x3000;

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
Row row{};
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
    platform::testing::scene_never_set();
  if (row.caller == Caller::kMain)
    std::exit(row.status);
  caller_exits = true;
  // The process ends on the row's thread.
  platform::testing::park_until_the_exit();
}

class ExitWhileTheLookupIsUsed : public ::testing::TestWithParam<Row> {};

TEST_P(ExitWhileTheLookupIsUsed, EndsTheProcessWithItsStatus) {
  row = GetParam();
  platform::testing::run_exit_scene(run_row, row.status, "the guest thread never called");
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitWhileTheLookupIsUsed, ::testing::ValuesIn(kRows),
                         platform::testing::ExitRowName());

}  // namespace
