// State files of the forms before the services' block, loaded through the runtime's
// save-state queue with the OS services installed as the program installs them.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "recomp/memory.h"
#include "recomp/save_state.h"
#include "recomp/state_bounds.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/restored_state.h"
#include "zuvududezi/timers.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;
namespace fs = std::filesystem;

constexpr uint64_t kTicksPerMs = kTicksPerSecond / 1000;
constexpr uint32_t kReceived = 0x80130000;
// The messages of this run's timers armed before the load, and of the one armed after.
constexpr uint32_t kOld = 1, kAfterLoad = 2;

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A state file as the form before the services' block wrote it: the header (its last
// word saying a trailer follows), the image, then the code trailer of version 3 (its
// magic, the version, the loaded sections, here none, and the mapped ranges), with
// nothing after it.
void write_version_3_state(const fs::path& path, const std::vector<uint8_t>& image) {
  std::vector<uint8_t> header(16, 0);
  std::memcpy(header.data(), "QVVTSTATE", 9);
  put32(header, recomp::kSaveStateVersion);
  put32(header, recomp::kSaveStateImageSize);
  put32(header, 0);
  put32(header, 1);
  std::vector<uint8_t> trailer{'Q', 'V', 'V', 'T', 'C', 'O', 'D', 'E'};
  put32(trailer, 3);
  put32(trailer, 0);
  for (const recomp::MappedRange& range : recomp::mapped_range_table()) {
    put32(trailer, range.valid);
    put32(trailer, range.virtual_start);
    put32(trailer, range.physical_start);
    put32(trailer, range.size);
  }
  std::ofstream file(path, std::ios::binary);
  const auto write = [&](const std::vector<uint8_t>& part) {
    file.write(reinterpret_cast<const char*>(part.data()), static_cast<std::streamsize>(part.size()));
  };
  write(header);
  write(image);
  write(trailer);
}

// B: takes each message of queue 0 and logs it as "B took <message>".
uint32_t add_receiver(EventLog& log) {
  return add_entry([&log](uint8_t* r, uint32_t) {
    for (;;) {
      guest_queue_receive(r, queue_record(0), kReceived, kBlock);
      log.add("B took " + std::to_string(guest::load<uint32_t>(r, kReceived)));
    }
  });
}

std::vector<std::string> refusals;

// The save-state services as the program installs them, each refusal kept in `refusals`,
// and the game started.
void start_with_state_services(uint8_t* rdram) {
  recomp::set_state_services(
      {.settle = [](uint8_t* m, std::chrono::nanoseconds step) { return settle_for_state(m, step).why; },
       .resume = resume_after_state,
       .host_records = host_records_for_state,
       .load_blocker = restore_mismatch,
       .adopt = adopt_restored_threads,
       .load_refused = [](const std::string& why) { refusals.push_back(why); }});
  recomp::publish_guest_memory(rdram);
  recomp::request_game_start("state.forms");
}

// B waits on queue 0, the queue of a periodic timer, and logs what it takes. Two timers
// were armed and stopped again before the state, so that its image holds their records:
// the periodic one to queue 0, and a one-shot one to queue 2, which the image has no
// queue at. A takes the state in the earlier form, then makes queue 2 and arms both
// timers again in this run. A loads the state through the save-state queue, at frames of
// its own: the state does not say which timers it had armed. The periodic timer's record
// in the restored memory names the queue, the message and the interval it is armed with,
// at a ring there: it goes on, and B, waiting on it in the state, wakes again (dropped,
// B waited for good). The one-shot timer's queue has no ring in the restored memory: it
// is dropped and never sends there. A timer armed after the load wakes B as well.
TEST(StateFileForms, AVersion3StateLoadedWhileThisRunsTimersAreArmedKeepsThoseItsMemoryStillNames) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    platform::testing::TempFolder folder;
    const fs::path slot = folder / "slot1.qvvtstate";
    std::string settled = "not settled";
    recomp::SaveStateResult queued = recomp::SaveStateResult::NotRunning;
    uint64_t loads = 0;
    std::vector<ArmedTimer> armed_before_load, armed_after_load, armed_timers_at_end;
    bool old_timers_ran = false, woke_after_load = false;
    const uint32_t b_entry = add_receiver(log);
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      start_receiver_and_clocks(r, b_entry);
      start_with_state_services(r);

      const auto arm_both = [&] {
        guest_set_timer(r, timer_record(0), 100 * kTicksPerMs, 0, queue_record(2), kOld);
        guest_set_timer(r, timer_record(1), 2 * kTicksPerMs, 2 * kTicksPerMs, queue_record(0), kOld);
      };
      arm_both();
      guest_stop_timer(r, timer_record(0));
      guest_stop_timer(r, timer_record(1));
      settled = settle_for_state(r).why;
      write_version_3_state(slot, image_of(r));
      resume_after_state(false);

      make_queue(r, 2, 4);
      arm_both();
      old_timers_ran = play_until(r, [&] { return log.entries().size() >= 2; });
      armed_before_load = armed_timers();
      queued = recomp::request_load_state(slot);
      for (int frame = 0; frame < 40 && recomp::loaded_state_count() == 0; ++frame)
        recomp::perform_queued_state(r);
      loads = recomp::loaded_state_count();
      armed_after_load = armed_timers();
      log.add("loaded");
      guest_set_timer(r, timer_record(2), 200 * kTicksPerMs, 0, queue_record(0), kAfterLoad);
      woke_after_load = play_until(r, [&] { return log.contains("B took " + std::to_string(kAfterLoad)); });
      armed_timers_at_end = armed_timers();
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(settled, "");
    EXPECT_TRUE(old_timers_ran);
    EXPECT_EQ(armed_before_load.size(), 2u) << "this run's timers, armed as the load is asked for";
    EXPECT_EQ(queued, recomp::SaveStateResult::Ok);
    EXPECT_EQ(loads, 1u);
    EXPECT_EQ(refusals, std::vector<std::string>{});
    ASSERT_EQ(armed_after_load.size(), 1u) << "the periodic timer, and not the one-shot one";
    EXPECT_EQ(armed_after_load[0].timer, timer_record(1));
    EXPECT_TRUE(woke_after_load);
    const std::vector<std::string> entries = log.entries();
    const auto loaded = std::find(entries.begin(), entries.end(), "loaded");
    const std::vector<std::string> after(loaded + 1, entries.end());
    const std::string old = "B took " + std::to_string(kOld), armed_after = "B took " + std::to_string(kAfterLoad);
    EXPECT_NE(std::find(after.begin(), after.end(), old), after.end()) << "the periodic timer wakes B again";
    for (const std::string& entry : after)
      EXPECT_TRUE(entry == old || entry == armed_after) << entry;
    EXPECT_EQ(armed_timers_at_end.size(), 1u) << "the one-shot timer never came back";
  });
}

// B waits on queue 0, the queue of a periodic timer. The state, in the earlier form, holds
// the timer's record as it was armed then, with one message; this run arms it again with
// another, and B takes those. Loaded, the state would have the timer dropped (its memory
// does not name it as this run armed it, and the state does not say it had it armed)
// and leave B, which waits on that queue in the state, waiting for good: the load is
// refused with what it would strand, and this run goes on, B waking at the timer's ticks.
TEST(StateFileForms, AVersion3StateThatWouldDropTheTimerAThreadWaitsOnIsRefused) {
  EXPECT_CHILD_OK([] {
    Scenario s;
    auto& [rdram, log, done] = s;
    platform::testing::TempFolder folder;
    const fs::path slot = folder / "slot1.qvvtstate";
    const uint32_t timer = timer_record(1);
    std::string settled = "not settled";
    uint64_t loads = 0;
    std::vector<ArmedTimer> armed_after_load;
    bool woke_before_load = false, woke_after_load = false;
    const uint32_t b_entry = add_receiver(log);
    const uint32_t a_entry = add_entry([&](uint8_t* r, uint32_t) {
      start_receiver_and_clocks(r, b_entry);
      start_with_state_services(r);
      const auto arm = [&](uint32_t message) {
        guest_set_timer(r, timer, 2 * kTicksPerMs, 2 * kTicksPerMs, queue_record(0), message);
      };
      arm(kOld);
      guest_stop_timer(r, timer);
      settled = settle_for_state(r).why;
      write_version_3_state(slot, image_of(r));
      resume_after_state(false);

      arm(kAfterLoad);
      const auto takes = [&] {
        const std::vector<std::string> entries = log.entries();
        return std::count(entries.begin(), entries.end(), "B took " + std::to_string(kAfterLoad));
      };
      woke_before_load = play_until(r, [&] { return takes() >= 1; });
      recomp::request_load_state(slot);
      for (int frame = 0; frame < 2 * recomp::kMostFramesTried && refusals.empty() && recomp::loaded_state_count() == 0;
           ++frame)
        recomp::perform_queued_state(r);
      loads = recomp::loaded_state_count();
      armed_after_load = armed_timers();
      // Only a timer still armed wakes B: with it dropped, B waits for good.
      const auto taken = takes();
      woke_after_load = !armed_after_load.empty() && play_until(r, [&] { return takes() > taken; });
      finish(r, done);
    });
    boot_first_thread(rdram, a_entry);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(settled, "");
    EXPECT_TRUE(woke_before_load);
    EXPECT_EQ(loads, 0u);
    EXPECT_EQ(refusals,
              std::vector<std::string>{
                  "The queued save state was not loaded: thread record 0x80100040 waits in the state on the queue at "
                  "0x80110000, which the timer at 0x80140020 sends to; the load drops that timer, as the state does "
                  "not list its armed timers and its memory does not have that one as this run armed it."});
    EXPECT_EQ(armed_after_load.size(), 1u);
    EXPECT_TRUE(woke_after_load);
  });
}

}  // namespace
}  // namespace zuvududezi
