// The frame callback, the game step and the frozen-frame transition, with every other
// system's routine replaced by a logging stand-in.

#include "boot_core/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "boot_core/boot.h"
#include "boot_core/crash_screen.h"
#include "boot_core/graphics.h"
#include "boot_core/random.h"
#include "boot_core_testing/game_data.h"
#include "call_log.h"
#include "calls/boot_core.h"
#include "data/boot_core.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/player_stats.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"
#include "task_ring.h"
#include "zuvududezi/message_queue.h"

namespace game {
namespace frame_loop_test {
namespace {

using guest::addr_t;
using testing::call_log;

// The order matters here: on a step that runs the systems, the log from its third entry on must
// equal this list. The first entry also serves as the sign of whether the systems ran at all.
constexpr std::array<uint32_t, 15> kSystemUpdates = {
    0x8011BAE8, 0x8003857C, 0x80123404, 0x80145860, 0x802C3D74, 0x801237D8, 0x80141610, 0x80112E78,
    0x8010F6D0, 0x80138198, 0x8014A548, 0x80147264, 0x80149734, 0x80147414, 0x8002BA78,
};
// The step calls kControllers and kIdleTimer first, even while the countdown skips the systems.
// The fade test counts the calls to the other three.
constexpr uint32_t kControllers = 0x80028874, kIdleTimer = 0x80028F8C, kInputLock = 0x800E0178, kStopLoops = 0x80149838,
                   kSwitchMode = 0x800334F0;
constexpr std::array<uint32_t, 20> kOthers = {
    kControllers, kIdleTimer, kInputLock, kStopLoops, kSwitchMode, 0x802DDA60, 0x800E0260,
    0x802C3EE4,   0x80138220, 0x80123550, 0x80142210, 0x80059F94,  0x80112F58, 0x80147AC4,
    0x80124204,   0x801234E0, 0x8014271C, 0x801381A0, 0x80112FC4,  0x80136A80,
};
// The world render's passes and the frame set-up's background image.
constexpr std::array<uint32_t, 11> kRenderPasses = {0x80116698, 0x80123470, 0x8011D9B8, 0x8010FEB4,
                                                    0x80116B90, 0x800E1138, 0x8003A7F0, 0x80059EF4,
                                                    0x801436B4, 0x80132E54, 0x80145EC0};

// The log is a function-local static and outlives a test, so SetUp has to empty it.
std::vector<uint32_t>& step_calls() {
  static std::vector<uint32_t> log;
  return log;
}
// Reached through the guest address of the step, so it counts the steps frame_callback takes and
// still runs the real one. The 0 is only a mark; the tests read the size of the log. A test that
// calls frame_step directly adds nothing here.
void log_frame_step(uint8_t* rdram, recomp_context* ctx) {
  step_calls().push_back(0);
  guest::entry<&frame_step>(rdram, ctx);
}

class FrameLoopTest : public guest::testing::GuestTest {
 protected:
  // Puts every word the callback, the step and the drawing start from into a known state, and
  // routes the calls to other systems into call_log.
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
    status.controller_bits() = 1;  // no marker from the stage overlay
    testing::log_calls_to<kSystemUpdates>();
    testing::log_calls_to<kOthers>();
    testing::log_calls_to<kRenderPasses>();
    recomp::overlays::replace_function(call::frame_step.address, log_frame_step);
    // Both logs are shared by the whole process, so entries from an earlier test are dropped here.
    call_log().clear();
    step_calls().clear();
    // Task submission: the scheduler's queue, the ring, three frame buffers.
    testing::install_task_ring(rdram);
    data::microcode_table(rdram) = 0x80330000;
    // The buffers lie 0x26000 apart: 0x80380000, 0x803A6000 and 0x803CC000. The list index and the
    // drawn buffer set below both name the first of them.
    for (addr_t i = 0; i < 3; ++i)
      guest::store<uint32_t>(rdram, 0x80340000 + 4 * i, 0x80380000 + 0x26000 * i);
    data::frame_buffer_list(rdram) = 0x80340000;
    data::frame_buffer_count(rdram) = 3;
    data::frame_buffer_index(rdram) = 0;
    data::drawn_frame_buffer(rdram) = 0x80380000;
    data::depth_buffer(rdram) = 0x80000400;
    data::gfx_tasks_in_flight(rdram) = 0;
    data::display_list_pool_index(rdram) = 0;
    data::game_flags(rdram) = 0;
    data::step_skip_countdown(rdram) = 0;
    data::step_skip_reload(rdram) = 0;
    data::frame_freeze_state(rdram) = 0;
    // With phase 1 the first frame_callback is one that steps, which the table of alternating
    // calls relies on.
    data::frame_step_phase(rdram) = 1;
    data::restart_fade_level(rdram) = 0;
    data::restart_fade_phase(rdram) = 0;
    player_stats(rdram).play_time() = 0;
    for (int32_t i = 0; i < 4; ++i)
      cameras(rdram, i).flags() = 0;
  }

  // The submissions that reached the scheduler since the last call: (list, flags).
  std::vector<std::pair<addr_t, uint32_t>> submitted() {
    // Drains the scheduler's queue, so a second call returns only what was submitted in between.
    // The tests depend on this to tell the tasks of one frame from those of the next.
    std::vector<std::pair<addr_t, uint32_t>> tasks;
    const addr_t slot = 0x80350000;
    // The last argument 0 asks for no waiting: an empty queue gives a non-zero result and ends the
    // loop instead of blocking the test.
    while (zuvududezi::guest_queue_receive(rdram, scheduler(rdram).gfx_queue(), slot, 0) == 0) {
      // The message is the guest address of a ring record, received through a scratch word in
      // guest memory.
      const GfxTaskRecord t(rdram, guest::load<uint32_t>(rdram, slot));
      // Two flag words are packed into one, the task's above bit 16 and the scheduler's below:
      // 0x40001 means task flags 4 and scheduler flags 1.
      tasks.emplace_back(t.task().data(), t.task().flags() << 16 | t.scheduler_flags());
    }
    return tasks;
  }

  // Counts since call_log was last cleared, so a test that wants the calls of a single step clears
  // the log before it.
  size_t count_calls(uint32_t address) {
    return static_cast<size_t>(std::count_if(call_log().begin(), call_log().end(),
                                             [&](const testing::LoggedCall& c) { return c.address == address; }));
  }

  // Holds no memory until SetUp assigns the installed record.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(FrameLoopTest, EverySecondCallStepsAndDrawsWhileFewerThanThreeTasksAreInFlight) {
  // Steps alternate whatever the number in flight, but a step submits its two lists only below
  // three: with 3 in flight the step still runs and draws nothing. The count is compared as
  // signed, so -1 draws.
  struct Call {
    int32_t in_flight;
    bool steps;
    size_t tasks;
  } calls[] = {{0, true, 2}, {0, false, 0}, {2, true, 2}, {2, false, 0}, {3, true, 0}, {7, false, 0}, {-1, true, 2}};
  // The pool the next drawn frame should use. It is kept apart from the game's own index and
  // flipped only when two tasks are expected.
  uint32_t pool_index = 0;
  for (const Call& c : calls) {
    const size_t steps_before = step_calls().size();
    frame_callback(rdram, c.in_flight);
    EXPECT_EQ(step_calls().size() - steps_before, c.steps ? 1u : 0u) << c.in_flight;
    const auto tasks = submitted();
    ASSERT_EQ(tasks.size(), c.tasks) << c.in_flight;
    if (c.tasks == 2) {
      // Each pool is 0x19630 bytes long. For index 1 it starts at 0x8017D630, with the main list
      // at 0x8017D860 and the set-up list at 0x8018DC60.
      const addr_t pool = 0x80164000 + pool_index * 0x19630;
      // The set-up list has to be queued ahead of the main list, since it clears the buffer the
      // main list draws into.
      EXPECT_EQ(tasks[0], std::make_pair(pool + 0x10630, 0u));
      EXPECT_EQ(tasks[1], std::make_pair(pool + 0x230, 0x40001u));
      pool_index ^= 1;
    }
    // Checked after the calls that draw nothing as well: there the pool must stay as it was.
    EXPECT_EQ(data::display_list_pool_index(rdram), pool_index);
  }
}

TEST_F(FrameLoopTest, TheStepRunsTheSystemsInOrderAndSkipsThemWhileTheCountdownRuns) {
  // A countdown of 5 lets the systems run on the fifth step; from there the reload value takes
  // over.
  data::step_skip_countdown(rdram) = 5;
  data::step_skip_reload(rdram) = 2;
  std::vector<size_t> systems_ran;
  for (int step = 0; step < 10; ++step) {
    call_log().clear();
    frame_step(rdram);
    // The step counter and the first two calls advance on skipped steps too.
    EXPECT_EQ(status.step_counter(), step + 1);
    EXPECT_EQ(call_log().front().address, kControllers);
    EXPECT_EQ(call_log()[1].address, kIdleTimer);
    systems_ran.push_back(count_calls(kSystemUpdates[0]));
    if (count_calls(kSystemUpdates[0]) != 0) {
      const std::vector<uint32_t> order = testing::logged_addresses();
      // The first two entries are the controllers and the idle timer. Comparing the whole
      // remainder also rejects any extra logged call, so a full step logs exactly 17.
      EXPECT_EQ(std::vector<uint32_t>(order.begin() + 2, order.end()),
                std::vector<uint32_t>(kSystemUpdates.begin(), kSystemUpdates.end()));
    }
  }
  // The first four steps are skipped; then the reload of 2 runs every second one.
  EXPECT_EQ(systems_ran, (std::vector<size_t>{0, 0, 0, 0, 1, 0, 1, 0, 1, 0}));
  // Ten steps add 2 each, so the skipped ones count as play time as well.
  EXPECT_EQ(player_stats(rdram).play_time(), 20);
}

TEST_F(FrameLoopTest, PlayTimeStopsBelowAThousandHoursAndTheFreezeBitsAreKept) {
  // This is 215,999,998, one below the cap. Adding 2 gives 216,000,000, which is cut back to
  // 215,999,999; the second step has to leave it there.
  player_stats(rdram).play_time() = 0x0CDFE5FE;
  // The two bits of 0xA000 come out one place lower, as 0x5000, while 0x0500 passes through
  // unchanged.
  data::game_flags(rdram) = 0xA000 | 0x0500;
  const uint32_t seed = data::random_seed(rdram);
  frame_step(rdram);
  EXPECT_EQ(player_stats(rdram).play_time(), 0x0CDFE5FF);
  EXPECT_EQ(data::game_flags(rdram), 0x0500u | 0x5000u);
  EXPECT_NE(data::random_seed(rdram), seed);
  frame_step(rdram);
  EXPECT_EQ(player_stats(rdram).play_time(), 0x0CDFE5FF);
}

// The step adds 2 and caps at one unit below 1,000 hours, both as unsigned words: a start at
// or past the sign bit is past the cap, and an add that wraps past 2^32 keeps what it gives.
TEST_F(FrameLoopTest, PlayTimeAddsAndCapsAsUnsignedWords) {
  constexpr uint32_t kCap = 215'999'999;  // 1,000 hours at 60 units a second, less one
  // Starts around each boundary. From 0x7FFFFFFE the sum is 0x80000000, which a signed comparison
  // would take for negative and leave uncapped. From 0xFFFFFFFE the sum wraps to 0, which is below
  // the cap and stays.
  const struct {
    uint32_t start, after;
  } cases[] = {
      {0, 2},
      {kCap - 2, kCap},
      {kCap - 1, kCap},
      {kCap, kCap},
      {0x7FFFFFFD, kCap},
      {0x7FFFFFFE, kCap},
      {0x7FFFFFFF, kCap},
      {0x80000000, kCap},
      {0xFFFFFFFD, kCap},
      {0xFFFFFFFE, 0},
      {0xFFFFFFFF, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    // The field is signed, so the casts here and in the check carry the bit pattern through
    // unchanged.
    player_stats(rdram).play_time() = static_cast<int32_t>(c.start);
    frame_step(rdram);
    EXPECT_EQ(static_cast<uint32_t>(player_stats(rdram).play_time().get()), c.after);
  }
}

// The level rises by 10 a step: 250 after step 25, then 255 rather than 260 after step 26. Step 27
// finds it full and starts a countdown of 3, which runs out on step 30, where the mode is
// switched.
TEST_F(FrameLoopTest, TheFadeToRestartTakesThirtyStepsAndInstallsModeZero) {
  data::game_flags(rdram) = kFlagFadeToRestart;
  data::restart_fade_level(rdram) = 0;
  for (int step = 1; step <= 30; ++step) {
    call_log().clear();
    frame_step(rdram);
    if (step == 25) {
      EXPECT_EQ(data::restart_fade_level(rdram), 250);
    }
    if (step == 26) {
      EXPECT_EQ(data::restart_fade_level(rdram), 255);
    }
    if (step == 27) {
      EXPECT_EQ(data::restart_fade_phase(rdram), 1);
      EXPECT_EQ(data::restart_fade_countdown(rdram), 3);
    }
    // Input is locked on each step up to the one that starts the countdown, and no longer during
    // it.
    EXPECT_EQ(count_calls(kInputLock), step <= 27 ? 1u : 0u) << step;
    EXPECT_EQ(count_calls(kSwitchMode), step == 30 ? 1u : 0u) << step;
    EXPECT_EQ(count_calls(kStopLoops), step == 30 ? 1u : 0u) << step;
  }
  EXPECT_EQ(data::game_flags(rdram) & kFlagFadeToRestart, 0u);
  // The mask holds two flags, and either one being set is enough to pass.
  EXPECT_NE(data::game_flags(rdram) & (kFlagDrawNothing | 0x200), 0u);
  // The level and the phase are cleared by the step after the switch, not by the switch itself.
  frame_step(rdram);
  EXPECT_EQ(data::restart_fade_level(rdram), 0);
  EXPECT_EQ(data::restart_fade_phase(rdram), 0);
}

// The frame set-up's background image, standing in with as many no-ops as asked.
uint32_t background_commands = 0;
// Each no-op is one 8-byte command, so the count sets the length of the set-up list exactly.
void append_background(uint8_t* rdram, recomp_context*) {
  for (uint32_t i = 0; i < background_commands; ++i)
    gfx_append(rdram, gbi::no_op());
}

// A set-up list that fills its area stops the frame thread for good, and says so: one
// command fewer is submitted.
TEST_F(FrameLoopTest, ASetUpListOfFiveHundredAndTwelveCommandsStopsTheThreadWithALine) {
  recomp::overlays::replace_function(0x80145EC0, append_background);
  status.background_flags() = kBackgroundImagePresent;
  // A first run with no extra commands measures how many begin_frame writes by itself. The later
  // lengths are built on that, so the test holds if the fixed part changes.
  background_commands = 0;
  begin_frame(rdram);
  const auto base = submitted();
  ASSERT_EQ(base.size(), 1u);
  const uint32_t others = (data::display_list_head(rdram) - base[0].first) / 8;
  // Brings the total to 511, the longest list that is still submitted. begin_frame does not flip
  // the pool, so the start address from the first run still serves to measure it.
  background_commands = kSetupListLimit - 1 - others;
  begin_frame(rdram);
  EXPECT_EQ(submitted().size(), 1u);
  EXPECT_EQ((data::display_list_head(rdram) - base[0].first) / 8, kSetupListLimit - 1);

  // One command more makes 512. The thread then never returns from begin_frame, so this run needs
  // a process of its own.
  background_commands = kSetupListLimit - others;
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [&] {
        begin_frame(rdram);
        // Printed only if begin_frame returns; the exact comparison of the error output below
        // would then fail.
        std::fprintf(stderr, "the frame went on\n");
      },
      std::chrono::milliseconds(30000),
      [](const platform::testing::ChildResult& r) { return r.err.find('\n') != std::string::npos; });
  EXPECT_TRUE(child.timed_out) << child.err;
  EXPECT_EQ(child.err, "[frame] the set-up list holds 512 commands, 512 or more; the thread stops here\n");
}

TEST_F(FrameLoopTest, DrawingNothingOnlyFlipsThePoolAndTheMainListFollowsTheFlags) {
  // The pool flips although nothing is submitted, unlike in frame_callback's calls that draw
  // nothing.
  data::game_flags(rdram) = kFlagDrawNothing;
  draw_frame(rdram);
  EXPECT_TRUE(submitted().empty());
  EXPECT_EQ(data::display_list_pool_index(rdram), 1u);

  // Messages early, windows early, camera 3 (no camera is enabled, so nothing of it).
  struct Case {
    // Either 0x10 or 0x100000 moves 0x80124204 from second place to just after 0x801381A0. Adding
    // 0x10000 moves 0x80147AC4 behind it as well. 0x80112FC4 comes last in each case.
    uint32_t flags;
    std::vector<uint32_t> after_back;  // the calls after the game-mode draw
  } cases[] = {
      {0, {0x80147AC4, 0x80124204, 0x801234E0, 0x8014271C, 0x801381A0, 0x80112FC4}},
      {0x10, {0x80147AC4, 0x801234E0, 0x8014271C, 0x801381A0, 0x80124204, 0x80112FC4}},
      {0x100000, {0x80147AC4, 0x801234E0, 0x8014271C, 0x801381A0, 0x80124204, 0x80112FC4}},
      {0x10010, {0x801234E0, 0x8014271C, 0x801381A0, 0x80124204, 0x80147AC4, 0x80112FC4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    data::game_flags(rdram) = c.flags;
    call_log().clear();
    draw_frame(rdram);
    std::vector<uint32_t> order = testing::logged_addresses();
    // Splits the log at the game-mode draw: what comes before it must be the same for every set of
    // flags, and only what follows depends on them.
    const auto mode_draw = std::find(order.begin(), order.end(), 0x80112F58u);
    ASSERT_NE(mode_draw, order.end());
    EXPECT_EQ(std::vector<uint32_t>(mode_draw + 1, order.end()), c.after_back);
    EXPECT_EQ(std::vector<uint32_t>(order.begin(), mode_draw + 1),
              (std::vector<uint32_t>{0x802DDA60, 0x80116698, 0x800E0260, 0x802C3EE4, 0x80138220, 0x80123550, 0x80142210,
                                     0x80059F94, 0x80112F58}));
    const auto tasks = submitted();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].second, 0x40001u);
    // The list starts with the frame's matrix and ends with a full sync and the end.
    EXPECT_EQ(guest::load<uint32_t>(rdram, tasks[0].first), 0xDA380003u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, tasks[0].first + 4), data::kMainListMatrix);
    // The head points just past the last command, and a command takes 8 bytes, so these are the
    // last two.
    EXPECT_EQ(guest::load<uint32_t>(rdram, data::display_list_head(rdram) - 16), 0xE9000000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, data::display_list_head(rdram) - 8), 0xDF000000u);
  }
  // The OR turns 0x80380000 into 0xA0380000, the uncached view of the same memory.
  EXPECT_EQ(crash_screen(rdram).frame_buffer(), data::drawn_frame_buffer(rdram) | 0xA0000000);
}

TEST_F(FrameLoopTest, AFreezeWaitsForNoTaskThenDrawsOnlyTheTileTransition) {
  // The screen shows 0x80390000, and no swap is on its way.
  const auto shown = [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0x80390000; };
  // Giving the same answer for the current and the next buffer is what tells the game that no swap
  // is pending.
  recomp::overlays::replace_function(call::osViGetCurrentFramebuffer_recomp.address, shown);
  recomp::overlays::replace_function(call::osViGetNextFramebuffer_recomp.address, shown);
  // A retrace arrives at once for every wait on an empty queue (the buffer list's
  // installation waits for one).
  recomp::overlays::replace_function(0x800656F0, [](uint8_t* rdram, recomp_context* ctx) {
    // The guest's first two arguments, the queue and the address for the message, arrive in r4 and
    // r5; the result goes back in r2.
    const auto queue = static_cast<uint32_t>(ctx->r4), out = static_cast<uint32_t>(ctx->r5);
    // A message that is really there is taken first. Only an empty queue gets the made-up one, and
    // a null address means the caller wants no message stored.
    if (zuvududezi::guest_queue_receive(rdram, queue, out, 0) != 0 && out != 0)
      guest::store<uint32_t>(rdram, out, 0);
    ctx->r2 = 0;
  });
  data::frame_freeze_state(rdram) = 1;
  frame_callback(rdram, 1);  // a task is still in flight: retried next time
  EXPECT_EQ(data::frame_freeze_state(rdram), 1u);
  EXPECT_TRUE(submitted().empty());
  EXPECT_TRUE(step_calls().empty());

  // At counter 0 only the three cells nearest the outer corner have begun, all at phase 15. The
  // centre cell starts 16 frames later and reaches phase 0 at counter 31, so at 32 nothing is left
  // to draw. A cell count of 0 sets no fixed number; the list's length is still checked against
  // the walk.
  struct Frame {
    uint16_t counter;
    size_t cells;
    int corner_phase;  // of column 19, row 0; -1 when not drawn
    int centre_phase;  // of column 0, row 14
  } frames[] = {{0, 3, 15, -1}, {16, 0, -1, 15}, {31, 0, -1, 0}, {32, 0, -1, -1}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.counter);
    data::transition_counter(rdram) = f.counter;
    const uint32_t pool_index = data::display_list_pool_index(rdram);
    frame_callback(rdram, 0);
    // The first of these calls turns the requested freeze, 1, into the running one, 2, and the
    // later ones keep it there.
    EXPECT_EQ(data::frame_freeze_state(rdram), 2u);
    EXPECT_EQ(data::frozen_frame_buffer(rdram), 0x80390000u);
    // All three entries name the frozen buffer, so advancing through the list never leaves that
    // picture.
    for (addr_t i = 0; i < 3; ++i)
      EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFrozenFrameBufferList + 4 * i), 0x80390000u);
    EXPECT_EQ(data::transition_counter(rdram), f.counter + 1);
    EXPECT_EQ(data::display_list_pool_index(rdram), pool_index ^ 1);
    const auto tasks = submitted();
    ASSERT_EQ(tasks.size(), 1u);
    // Task flags 4 as for a normal main list, but without the scheduler flag 1.
    EXPECT_EQ(tasks[0].second, 0x40000u);
    const addr_t list = tasks[0].first;
    EXPECT_EQ(list, 0x80164000 + pool_index * 0x19630 + 0x230);
    // Base lists, then the 19 fixed commands: the depth image and the frozen buffer first.
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 24 + 4), 0x00000400u);
    // Three base commands take 24 bytes, so this is the second fixed command. Its address word is
    // 0x80390000 without the segment bits.
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 32), 0xFF10013Fu);
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 36), 0x00390000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 24 + 8 * 18 + 4), 0x001FC01Cu);
    // The rectangles, counted from an independent walk of every cell.
    const addr_t cells = list + 24 + 8 * 19;
    std::vector<std::pair<int, int>> drawn;  // (column, row) of each first rectangle
    size_t count = 0;
    // Columns outside, rows inside: the walk has to follow the order in which the list holds the
    // cells, since count gives each one's place.
    for (int c = 0; c < 20; ++c) {
      for (int r = 0; r < 15; ++r) {
        // The delay grows with the distance from column 19, row 0. For column 0, row 14 it is (14
        // - 0 + 19) / 2 = 16, so at counter 16 the phase is 15. The sum is never negative, so the
        // division always rounds down.
        const int k = 15 + (r - c + 19) / 2 - f.counter;
        if (k < 0 || k > 15)
          continue;
        // A cell is four rectangles of 24 bytes, one for each quarter of the screen; the first
        // lies in the top right quarter.
        const addr_t first = cells + static_cast<addr_t>(count) * 4 * 24;
        const uint32_t x0 = 160 + 8 * c, x1 = x0 + 8, y0 = 8 * r, y1 = y0 + 8;
        // Coordinates are in quarter pixels, with the lower right corner in this word and the
        // upper left in the next. Column 0, row 0 ends at (168, 8), which gives 0xE42A0020.
        EXPECT_EQ(guest::load<uint32_t>(rdram, first), 0xE4000000 | (x1 * 4) << 12 | (y1 * 4));
        EXPECT_EQ(guest::load<uint32_t>(rdram, first + 4), (x0 * 4) << 12 | (y0 * 4));
        // The texture coordinate has 5 fraction bits, hence the 32: phase k starts 8k texels along
        // the strip.
        EXPECT_EQ(guest::load<uint32_t>(rdram, first + 12), static_cast<uint32_t>(8 * k * 32) << 16);
        EXPECT_EQ(guest::load<uint32_t>(rdram, first + 20), 0x04000400u);
        // The bottom-left mirror: s from 8k + 7, steps -1 both ways.
        EXPECT_EQ(guest::load<uint32_t>(rdram, first + 72 + 12), static_cast<uint32_t>((8 * k + 7) * 32) << 16 | 224);
        // 0xFC00 is -0x400, one texel backwards per pixel, which is what mirrors the image.
        EXPECT_EQ(guest::load<uint32_t>(rdram, first + 72 + 20), 0xFC00FC00u);
        if (c == 19 && r == 0) {
          EXPECT_EQ(k, f.corner_phase);
        }
        if (c == 0 && r == 14) {
          EXPECT_EQ(k, f.centre_phase);
        }
        ++count;
      }
    }
    EXPECT_EQ(count, f.cells == 0 ? count : f.cells);
    // The 16 bytes are the two closing commands after the last cell's 96.
    EXPECT_EQ(data::display_list_head(rdram), cells + static_cast<addr_t>(count) * 96 + 16);
  }
  // Neither the refused call nor the frozen frames may run the game step.
  EXPECT_TRUE(step_calls().empty());
}

}  // namespace
}  // namespace frame_loop_test
}  // namespace game
