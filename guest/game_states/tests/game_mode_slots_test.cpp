// The game-mode slots: installs, the flag setters and the frame loop's three passes.

#include "data/game_data.h"
#include "game_states/game_mode_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "boot_core/game_mode.h"
#include "boot_core_testing/fatal_halt.h"
#include "calls/entities_models.h"
#include "data/game_states.h"
#include "entities_models/game_mode_stub.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/memory.h"

namespace game {
namespace game_mode_slots_test {
namespace {

using guest::addr_t;

// Two test modes, A and B, whose functions log their names; A's step switches to B
// when asked to, and goes on logging after the switch has returned.
constexpr addr_t kRoutines = 0x80420000;
GUEST_TEST_SECTION(kSlotTestSection, 733, 0x03F20000, kRoutines, 0x100);
constexpr addr_t kInitA = kRoutines, kStepA = kRoutines + 0x10, kDrawA = kRoutines + 0x20, kUiA = kRoutines + 0x30;
constexpr addr_t kInitB = kRoutines + 0x40, kStepB = kRoutines + 0x50, kDrawB = kRoutines + 0x60;
constexpr addr_t kUiB = kRoutines + 0x70;
constexpr addr_t kRecords = 0x80140000;
constexpr int16_t kModeA = 6, kModeB = 7;

std::vector<std::string> calls;
bool a_switches = false;
bool b_sets_ui_draw = false;

void init_a(guest::Rdram) { calls.push_back("init A"); }
void step_a(guest::Rdram rdram) {
  calls.push_back("step A");
  if (a_switches) {
    switch_game_mode(rdram, kModeB);
    calls.push_back("step A after the switch");
  }
}
void draw_a(guest::Rdram) { calls.push_back("draw A"); }
void ui_a(guest::Rdram) { calls.push_back("ui A"); }
void init_b(guest::Rdram rdram) {
  calls.push_back("init B, mode " + std::to_string(get_game_mode(rdram)));
  if (b_sets_ui_draw)
    set_game_mode_ui_draw(rdram, 0, kUiB);
}
void step_b(guest::Rdram) { calls.push_back("step B"); }
void draw_b(guest::Rdram) { calls.push_back("draw B"); }
void ui_b(guest::Rdram) { calls.push_back("ui B"); }
GUEST_FUNCTION(kSlotTestSection, kInitA, init_a)
GUEST_FUNCTION(kSlotTestSection, kStepA, step_a)
GUEST_FUNCTION(kSlotTestSection, kDrawA, draw_a)
GUEST_FUNCTION(kSlotTestSection, kUiA, ui_a)
GUEST_FUNCTION(kSlotTestSection, kInitB, init_b)
GUEST_FUNCTION(kSlotTestSection, kStepB, step_b)
GUEST_FUNCTION(kSlotTestSection, kDrawB, draw_b)
GUEST_FUNCTION(kSlotTestSection, kUiB, ui_b)

class GameModeSlotsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    recomp::overlays::load_overlays(0x03F20000, static_cast<int32_t>(kRoutines), 0x100);
    calls.clear();
    a_switches = false;
    b_sets_ui_draw = false;
    set_mode(kModeA, kInitA, kStepA, kDrawA);
    set_mode(kModeB, kInitB, kStepB, kDrawB);
    clear_game_mode_slots(rdram);
  }
  GameModeRecord set_mode(int16_t id, uint32_t init, uint32_t step, uint32_t draw) {
    const GameModeRecord record(rdram, kRecords + 0x20 * static_cast<addr_t>(id));
    guest::store<uint32_t>(rdram, data::kGameModeTable + 4 * static_cast<addr_t>(id), record.address());
    record.init() = init;
    record.step() = step;
    record.draw() = draw;
    return record;
  }
  // One frame of the loop as it reaches the slots: step, main draw, UI draw.
  void frame() {
    step_game_mode_slots(rdram);
    draw_game_mode_slots(rdram);
    draw_game_mode_slots_ui(rdram);
  }
  GameModeSlot slot(int32_t i) const { return game_mode_slots(rdram, i); }
};

TEST_F(GameModeSlotsTest, AModeInstalledFromAStepRunsItsInitAtOnceAndIsDrawnBeforeItsFirstStep) {
  a_switches = true;
  b_sets_ui_draw = true;
  switch_game_mode(rdram, kModeA);
  set_game_mode_ui_draw(rdram, 0, kUiA);
  EXPECT_EQ(calls, (std::vector<std::string>{"init A"}));
  calls.clear();

  frame();
  // B's init runs inside A's step, which then runs to its end; B is drawn in the main
  // pass of that frame, but its UI drawing waits for its first step.
  EXPECT_EQ(calls, (std::vector<std::string>{"step A", "init B, mode 7", "step A after the switch", "draw B"}));
  EXPECT_EQ(slot(0).flags(), kGameModeSlotInstalled | kGameModeSlotUiDraw);
  calls.clear();

  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"step B", "draw B", "ui B"}));
  EXPECT_EQ(slot(0).flags(), kGameModeSlotInUse | kGameModeSlotUiDraw);
  EXPECT_EQ(slot(1).flags(), 0);  // never filled by the switch
}

TEST_F(GameModeSlotsTest, AnInstallFillsEveryWordAndDropsWhatTheLastModeSet) {
  switch_game_mode(rdram, kModeA);
  set_game_mode_ui_draw(rdram, 0, kUiA);
  hold_game_mode_step(rdram, 0);
  EXPECT_EQ(slot(0).flags(), 0x0003 | 0x0020 | 0x0008);
  EXPECT_EQ(slot(0).ui_draw(), kUiA);

  switch_game_mode(rdram, kModeA);
  EXPECT_EQ(slot(0).flags(), kGameModeSlotInstalled);
  EXPECT_EQ(slot(0).init(), kInitA);
  EXPECT_EQ(slot(0).step(), kStepA);
  EXPECT_EQ(slot(0).reserved_hook(), call::game_mode_stub.address);
  EXPECT_EQ(slot(0).draw(), kDrawA);
  EXPECT_EQ(slot(0).ui_draw(), call::game_mode_stub.address);
  EXPECT_EQ(calls, (std::vector<std::string>{"init A", "init A"}));

  // A record of zeros makes a slot that calls the empty function everywhere.
  const GameModeRecord empty = set_mode(9, 0, 0, 0);
  guest::store<uint32_t>(rdram, empty.address(), 0xDEADBEEF);  // +0x00 and +0x0C are not read
  guest::store<uint32_t>(rdram, empty.address() + 0xC, 0xDEADBEEF);
  calls.clear();
  EXPECT_EQ(install_game_mode_in_slot(rdram, 1, empty).address(), 0x80151718u);
  for (const uint32_t word : {slot(1).init().get(), slot(1).step().get(), slot(1).reserved_hook().get(),
                              slot(1).draw().get(), slot(1).ui_draw().get()})
    EXPECT_EQ(word, call::game_mode_stub.address);
  frame();
  frame();
  run_game_mode_reserved_hooks(rdram);
  EXPECT_EQ(calls, (std::vector<std::string>{"step A", "draw A", "step A", "draw A"}));

  // A null UI-draw function is the empty one, and still sets the flag.
  set_game_mode_ui_draw(rdram, 1, 0);
  EXPECT_EQ(slot(1).ui_draw(), call::game_mode_stub.address);
  EXPECT_NE(slot(1).flags() & kGameModeSlotUiDraw, 0);
}

TEST_F(GameModeSlotsTest, TheFlagSettersSteerEachPass) {
  switch_game_mode(rdram, kModeA);
  set_game_mode_ui_draw(rdram, 0, kUiA);
  frame();
  struct Case {
    void (*setter)(guest::Rdram, int32_t);
    uint16_t flags;
    std::vector<std::string> frame;
  } cases[] = {
      {hold_game_mode_step, 0x0029, {"draw A", "ui A"}},
      {resume_game_mode_slot, 0x0021, {"step A", "draw A", "ui A"}},
      {suspend_game_mode_slot, 0x0025, {}},
      {move_game_mode_draw_to_ui, 0x0031, {"step A", "ui A", "draw A"}},
      {hold_game_mode_step, 0x0039, {"ui A", "draw A"}},
      {resume_game_mode_slot, 0x0021, {"step A", "draw A", "ui A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    c.setter(rdram, 0);
    EXPECT_EQ(slot(0).flags(), c.flags);
    calls.clear();
    frame();
    EXPECT_EQ(calls, c.frame);
  }
}

TEST_F(GameModeSlotsTest, EachPassSkipsTheSlotsItsFlagsExclude) {
  // Both slots hold mode A's functions, with slot 1's own UI-draw function.
  switch_game_mode(rdram, kModeA);
  install_game_mode_in_slot(rdram, 1,
                            GameModeRecord(rdram, guest::load<uint32_t>(rdram, data::kGameModeTable + 4 * kModeB)));
  slot(0).ui_draw() = kUiA;
  slot(1).ui_draw() = kUiB;
  struct Case {
    uint16_t first, second;
    std::vector<std::string> step, draw, ui;
  } cases[] = {
      {0x0003, 0x0000, {"step A"}, {"draw A"}, {}},
      {0x0001, 0x0005, {"step A"}, {"draw A"}, {}},
      {0x0009, 0x0011, {"step B"}, {"draw A"}, {"draw B"}},
      // UI-draw functions first, then the moved draws; a slot before its first step is
      // passed over by the UI pass only.
      {0x0031, 0x0021, {"step A", "step B"}, {"draw B"}, {"ui A", "ui B", "draw A"}},
      {0x0033, 0x0000, {"step A"}, {}, {}},
      {0x0023, 0x0027, {"step A"}, {"draw A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const auto pass = [&](void (*f)(guest::Rdram)) {
      slot(0).flags() = c.first;
      slot(1).flags() = c.second;
      calls.clear();
      f(rdram);
      return calls;
    };
    EXPECT_EQ(pass(draw_game_mode_slots_ui), c.ui);
    EXPECT_EQ(pass(draw_game_mode_slots), c.draw);
    EXPECT_EQ(pass(step_game_mode_slots), c.step);
    // The step clears the first-step bit of the slots it steps, and only of those.
    EXPECT_EQ(slot(0).flags(), c.step.empty() || c.step[0] != "step A" ? c.first : (c.first & ~0x0002));
  }
  clear_game_mode_slots(rdram);
  EXPECT_EQ(slot(0).flags(), 0);
  EXPECT_EQ(slot(1).flags(), 0);
}

TEST_F(GameModeSlotsTest, TheFirstFreeSlotIsTakenAndAFullSetHalts) {
  const GameModeRecord a(rdram, guest::load<uint32_t>(rdram, data::kGameModeTable + 4 * kModeA));
  EXPECT_EQ(install_game_mode_first_free(rdram, a).address(), 0x80151700u);
  EXPECT_EQ(install_game_mode_first_free(rdram, a).address(), 0x80151718u);
  EXPECT_EQ(calls, (std::vector<std::string>{"init A", "init A"}));
  test_data::expect_parks(ctx, [&] { install_game_mode_first_free(rdram, a); });
  for (const int32_t index : {2, -1}) {
    SCOPED_TRACE(index);
    test_data::expect_parks(ctx, [&] { set_game_mode_ui_draw(rdram, index, kUiA); });
  }
}

// A mode the table has no record for in guest memory is refused: the switch names it on
// one line, once while it is asked again, the id and slot 0 stay, and the mode in place
// keeps running; the ends of the guest's windows and a mapped range bound what counts
// as a record.
TEST_F(GameModeSlotsTest, ASwitchToAModeWithoutARecordKeepsTheCurrentMode) {
  constexpr int16_t kMissing = 17;
  constexpr addr_t kMappedStart = 0x00400000;  // a mapped range onto the records' page
  recomp::set_mapped_range(0, {1, kMappedStart, kRecords - recomp::kCachedWindow, 0x1000});
  const GameModeRecord b(rdram, guest::load<uint32_t>(rdram, data::kGameModeTable + 4 * kModeB));
  struct Case {
    addr_t word;
    bool installs;
  } cases[] = {
      {0, false},                             // the row the table leaves out
      {0x00000004, false},                    // below the direct windows, no range there
      {0xC0000000, false},                    // past the read-write part
      {0xA07FFFF0, false},                    // starts in the uncached window and runs out of it
      {0x9FFFFFEC, true},                     // the last record of the read-write part
      {kMappedStart + 0x20u * kModeB, true},  // mode B's record through the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    if (c.installs && c.word >= recomp::kCachedWindow)
      for (const auto& [offset, value] : {std::pair{0x04u, kInitB}, {0x08u, kStepB}, {0x10u, kDrawB}})
        guest::store<uint32_t>(rdram, c.word + offset, value);
    clear_game_mode_slots(rdram);
    switch_game_mode(rdram, kModeA);
    guest::store<uint32_t>(rdram, data::kGameModeTable + 4 * kMissing, c.word);
    calls.clear();
    ::testing::internal::CaptureStderr();
    switch_game_mode(rdram, kMissing);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.installs) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(get_game_mode(rdram), kMissing);
      EXPECT_EQ(slot(0).step(), b.step());
      EXPECT_EQ(calls, (std::vector<std::string>{"init B, mode 17"}));
      continue;
    }
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", c.word);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("game mode 17"), std::string::npos) << err;
    EXPECT_NE(err.find(word), std::string::npos) << err;
    EXPECT_EQ(get_game_mode(rdram), kModeA);
    EXPECT_EQ(slot(0).flags(), kGameModeSlotInstalled);
    EXPECT_EQ(slot(0).step(), kStepA);
    // A state that asks again each frame is not named again.
    ::testing::internal::CaptureStderr();
    switch_game_mode(rdram, kMissing);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"step A", "draw A"}));
  }
  recomp::set_mapped_range(0, {});
}

}  // namespace
}  // namespace game_mode_slots_test
}  // namespace game
