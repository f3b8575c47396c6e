// A process that calls exit() on its main thread ends with its status while the guest's
// threads run mods' hooks, trigger their events and read their configuration: what the
// mods keep is never destroyed under them.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "mod_fixture.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "recomp/mods/events.h"
#include "recomp/mods/hooks.h"
#include "recomp/mods/mod_calls.h"

namespace {

using namespace recomp::mods;
using namespace mod_testing;

// What the guest thread does, over and over, as exit is called.
enum class Work { kRunsAHook, kTriggersAnEvent, kReadsItsConfiguration };

struct Row : platform::testing::ExitRow {
  Work work;
};

// The guest thread takes two more steps once the exit has destroyed every other static
// (the exit's tail holds it for them): a hook or an event run from a destroyed list, or a
// value read from a destroyed manager, faults.
constexpr Row kRows[] = {
    {{"WhileAGuestThreadRunsAHook", 81}, Work::kRunsAHook},
    {{"WhileAGuestThreadTriggersAnEvent", 82}, Work::kTriggersAnEvent},
    {{"WhileAGuestThreadReadsItsModsConfiguration", 83}, Work::kReadsItsConfiguration},
};

// As many hook slots and events as a large set of mods has: their lists are mappings
// of their own (see run_row).
constexpr size_t kSlots = 4096;
constexpr size_t kSlot = 7;
constexpr int kValueLost = 4;
// The value the mod stores in its option: a long text, made where it is needed (a
// static of its own would go with the others).
constexpr size_t kTitleBytes = 100 * 1024;
std::string title() { return std::string(kTitleBytes, 't'); }
constexpr const char* kTitleSchema =
    R"(, "config_schema": {"options": [{"id": "title", "name": "T", "type": "String", "default": "hello"}]})";

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
Row row{};
std::atomic<uint64_t> steps{0};

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

void step_on_after_the_statics() {
  const uint64_t stepped = steps.load();
  platform::testing::hold_the_exit_until([&] { return steps.load() >= stepped + 2; });
}

void count_step(uint8_t*, recomp_context*) { steps.fetch_add(1); }

void guest_thread() {
  for (;;) {
    recomp_context ctx{};
    switch (row.work) {
      case Work::kRunsAHook:
        run_hook(nullptr, &ctx, kSlot);
        break;
      case Work::kTriggersAnEvent:
        recomp_trigger_event(nullptr, &ctx, kSlot);
        break;
      case Work::kReadsItsConfiguration:
        if (read_config_value("m", "title") != ModConfigValue(title())) {
          std::fputs("the mod's configuration was lost\n", stderr);
          std::_Exit(kValueLost);
        }
        count_step(nullptr, &ctx);
        break;
    }
  }
}

void run_row(const fs::path& folder) {
  // The lists of hook slots and of events, and the value of the mod's option, are each a
  // mapping of their own, which the system takes back once they are freed: a run from a
  // destroyed list, or a read of a destroyed value, faults at once.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  exit_tail.arm(step_on_after_the_statics);
  switch (row.work) {
    case Work::kRunsAHook:
      set_hook_slot_count(kSlots);
      add_hook(kSlot, 0, count_step);
      break;
    case Work::kTriggersAnEvent:
      set_event_count(kSlots);
      add_event_callback(kSlot, 0, count_step);
      break;
    case Work::kReadsItsConfiguration:
      recomp::set_project_version(recomp::Version{0, 1, 1, ""});
      add_mod_game("g");
      prepare_mod_folders(folder);
      write_file(folder / "mods" / "m" / "mod.json", manifest("m", kTitleSchema));
      scan_mods_at_startup(folder);
      store_config_value("m", "title", title());
      break;
  }
  std::thread(guest_thread).detach();
  if (!platform::testing::eventually([] { return steps.load() > 0; }))
    platform::testing::scene_never_set();
  std::exit(row.status);
}

class ExitWhileModsRun : public ::testing::TestWithParam<Row> {};

TEST_P(ExitWhileModsRun, EndsTheProcessWithItsStatus) {
  row = GetParam();
  const platform::testing::TempFolder folder;  // the child ends without running destructors
  platform::testing::run_exit_scene([&] { run_row(folder.path()); }, row.status, "the guest thread never took a step");
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitWhileModsRun, ::testing::ValuesIn(kRows), platform::testing::ExitRowName());

}  // namespace
