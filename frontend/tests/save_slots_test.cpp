// The File menu's save-state slots against the runtime's requests, with the game "running"
// on guest memory of the test's own and no display (a request's wait then runs on the
// asking thread, and a box prints its text alone). No frame runs: what is asked waits.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/menu_bar.h"
#include "frontend/message_boxes.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/save_slots.h"
#include "frontend/state_request_hold.h"
#include "frontend/user_folder.h"
#include "frontend/wait_notice.h"
#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "platform/testing/temp_folder.h"
#include "recomp/game_status.h"
#include "recomp/save_state.h"

namespace {

using recomp::SaveStateResult;

// How often `text` comes in `log`.
size_t count_of(const std::string& log, const std::string& text) {
  size_t count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
    ++count;
  return count;
}

std::string refusal(int slot, SaveStateResult result) {
  return "Could not save state slot " + std::to_string(slot) + ": " +
         std::string(recomp::save_state_result_text(result)) + "\n";
}

// The user folder in `folder`, guest memory of the scenario's own, and the game started.
void running_game(const std::filesystem::path& folder, std::vector<uint8_t>& memory) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  frontend::override_program_folder(folder);
  memory.assign(recomp::kSaveStateImageSize, 0);
  recomp::publish_guest_memory(memory.data());
  recomp::request_game_start("slots.test");
}

// A save asked while a load waits for its frame is told why it was refused, as every
// other refusal is, and so is a load asked then.
TEST(SaveSlots, ASaveAskedWhileALoadWaitsIsToldItsRefusal) {
  platform::testing::TempFolder folder;
  const auto result = platform::testing::run_in_child([&] {
    std::vector<uint8_t> memory;
    running_game(folder.path(), memory);
    ASSERT_TRUE(recomp::write_state_file(frontend::state_slot_path(2), memory.data()));
    EXPECT_TRUE(frontend::run_menu_command(frontend::kFirstLoadSlot + 1));
    EXPECT_TRUE(frontend::run_menu_command(frontend::kFirstSaveSlot));
    EXPECT_TRUE(frontend::run_menu_command(frontend::kFirstLoadSlot + 2));
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("Queued load state slot 2. It will apply on the next game frame.\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(count_of(result.err, refusal(1, SaveStateResult::AlreadyQueued)), 1u) << result.err;
  const std::string load_refused =
      "Could not load state slot 3: " + std::string(recomp::save_state_result_text(SaveStateResult::AlreadyQueued)) +
      "\n";
  EXPECT_EQ(count_of(result.err, load_refused), 1u) << result.err;
}

// A save the quit overtakes (asked, and no frame took it before the quit's end) is
// refused at the quit's end at once, with one reason on standard error and no error the
// quit holds: the program's end then shows no box and ends with status 0. Once the save
// waited ten seconds for frames that never came, was told twice with two reasons, and
// its refusal held as an error of the quit.
TEST(SaveSlots, ASaveTheQuitOvertakesIsRefusedOnceAndQuietly) {
  platform::testing::TempFolder folder;
  const auto result = platform::testing::run_in_child([&] {
    std::vector<uint8_t> memory;
    running_game(folder.path(), memory);
    std::thread asking([] { frontend::run_menu_command(frontend::kFirstSaveSlot); });
    const std::filesystem::path probe = folder.path() / "probe";
    ASSERT_TRUE(platform::testing::eventually(
        [&] { return recomp::request_load_state(probe) == SaveStateResult::AlreadyQueued; }));
    EXPECT_TRUE(frontend::slot_save_in_flight());
    recomp::mark_quit_requested();
    frontend::finish_state_work();
    frontend::settle_slot_saves();
    asking.join();
    EXPECT_FALSE(frontend::slot_save_in_flight());
    EXPECT_FALSE(frontend::show_quit_errors()) << "no error of the quit, no box after it";
    EXPECT_FALSE(std::filesystem::exists(frontend::state_slot_path(1)));
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(count_of(result.err, "Could not save state slot 1: "), 1u) << result.err;
  EXPECT_EQ(count_of(result.err, refusal(1, SaveStateResult::QuitFirst)), 1u) << result.err;
}

// A request that waits shows its notice, naming its slot, once it has waited
// kWaitNoticeDelay from its request, and until its wait ends; its answer is told after.
// The times are the test's own, read around the request: the notice is not shown at a
// moment before the request, and is at kWaitNoticeDelay after a moment it already waited
// at. The test aid holds each request before the game is asked for it, while its file
// exists; then a load is refused at once (its slot holds nothing), and a save waits for
// a frame until the quit.
TEST(SaveSlots, ARequestThatWaitsShowsItsNoticeAMomentAfterItsRequestUntilItsWaitEnds) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLater = std::chrono::hours(1);
  struct Case {
    int command;
    const char* notice;
    bool waits_for_a_frame;
    const char* told;
  };
  const Case cases[] = {
      {frontend::kFirstSaveSlot + 1,
       "Save state slot 2: waiting for the game to reach a point where it can be saved...", true,
       "Could not save state slot 2: "},
      {frontend::kFirstLoadSlot + 3,
       "Load state slot 4: waiting for the game to reach a point where it can be loaded...", false,
       "Could not load state slot 4: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    platform::testing::TempFolder folder;
    const std::filesystem::path hold = folder.path() / "hold";
    std::ofstream(hold).put('1');
    const auto result = platform::testing::run_in_child([&] {
      setenv(frontend::kHoldStateRequestsVariable, hold.c_str(), 1);
      ASSERT_EQ(frontend::apply_environment_state_request_hold(), "");
      std::vector<uint8_t> memory;
      running_game(folder.path(), memory);
      const Clock::time_point before = Clock::now();
      EXPECT_EQ(frontend::wait_notice_at(before + kLater), "");
      std::atomic<bool> answered{false};
      std::thread asking([&] {
        frontend::run_menu_command(c.command);
        answered.store(true);
      });
      const bool noticed =
          platform::testing::eventually([&] { return !frontend::wait_notice_at(before + kLater).empty(); });
      const Clock::time_point after = Clock::now();
      EXPECT_TRUE(noticed) << "no notice while the request waited";
      EXPECT_EQ(frontend::wait_notice_at(before), "") << "the notice was shown before the request";
      EXPECT_EQ(frontend::wait_notice_at(after + frontend::kWaitNoticeDelay), c.notice);
      EXPECT_FALSE(answered.load()) << "the request went on while it was held";
      std::filesystem::remove(hold);
      if (c.waits_for_a_frame) {
        const std::filesystem::path probe = folder.path() / "probe";
        ASSERT_TRUE(platform::testing::eventually(
            [&] { return recomp::request_load_state(probe) == SaveStateResult::AlreadyQueued; }));
        recomp::mark_quit_requested();
        frontend::finish_state_work();
        frontend::settle_slot_saves();
      }
      asking.join();
      EXPECT_EQ(frontend::wait_notice_at(Clock::now() + kLater), "") << "the notice stayed after the wait";
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(count_of(result.err, c.told), 1u) << result.err;
  }
}

}  // namespace
