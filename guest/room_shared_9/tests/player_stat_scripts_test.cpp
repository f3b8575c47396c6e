// Player stats, coins and status-bar script functions: every placement run by a script
// through the lookup with its section resident, the player data read back where the
// game keeps it, and the status bar's calls (whose bodies lie elsewhere) seen by
// stand-ins at their addresses, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/player_stat_scripts.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace player_stat_scripts_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// One tag for each callee that stand_in_callees replaces, so that a recorded call can be told from
// the others by name. kSound is the one tag whose call also keeps its argument.
enum Callee { kSync, kShowTimed, kHpStart, kAStart, kHpStop, kAStop, kSound, kIntroSetup, kPin, kHide };
// One recorded call. The defaulted comparison takes in all three fields, so an expected list fixes
// the callee, its argument and the HP at that moment, along with order and number.
struct Call {
  Callee callee;
  int32_t a0;
  int32_t hp;  // the player's HP when the call is made
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

template <Callee C>
void stand_in(uint8_t* rdram, recomp_context* ctx) {
  // r4 holds the first argument. For callees other than the sound it is recorded as 0, so a
  // leftover register value can't upset a comparison. The HP is read now, not at the end of the
  // test, which shows whether a refill came before the call.
  calls.push_back({C, C == kSound ? static_cast<int32_t>(ctx->r4) : 0, player_stats(rdram).hp()});
}

class PlayerStatScripts : public ScriptTest {
 protected:
  // In the child process of each test, so that the stand-ins end with it.
  void stand_in_callees() {
    using recomp::overlays::replace_function;
    // Each tag must be paired with its own callee's address: two swapped pairs would still record
    // calls, but the order expected in the tests would name the wrong ones.
    replace_function(call::status_bar_sync_values.address, &stand_in<kSync>);
    replace_function(call::status_bar_show_timed.address, &stand_in<kShowTimed>);
    replace_function(call::status_bar_blink_hp_start.address, &stand_in<kHpStart>);
    replace_function(call::status_bar_blink_a_start.address, &stand_in<kAStart>);
    replace_function(call::status_bar_blink_hp_stop.address, &stand_in<kHpStop>);
    replace_function(call::status_bar_blink_a_stop.address, &stand_in<kAStop>);
    replace_function(call::sound_start.address, &stand_in<kSound>);
    replace_function(call::state_init_intro.address, &stand_in<kIntroSetup>);
    replace_function(call::status_bar_pin.address, &stand_in<kPin>);
    replace_function(call::status_bar_hide.address, &stand_in<kHide>);
  }
  PlayerStatsRecord stats() { return player_stats(rdram); }
  // A player at 3 of 10 HP, 1 of 5 FP, with 5 star-power bars and 100/256 of one.
  void worn_player() {
    stats().hp() = 3;
    stats().max_hp() = 10;
    stats().fp() = 1;
    stats().max_fp() = 5;
    stats().star_power_bars() = 5;
    stats().star_power() = 100;
  }
  // Starts the copy from a script that sets local word 1 once the call is done.
  ScriptInstance start_copy(Rows rows, const guest::CopyRow<guest::NoCopyValues>& row, recomp_func_t* entry) {
    // The script reaches the copy through the lookup by address, so the sections are bound and the
    // row's entry checked before the script is started.
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    calls.clear();
    // Local word 1 turns 7 in the frame in which the copy finishes and stays 0 while it waits. The
    // long pause keeps the script alive, so the word can still be read after the frames a test
    // runs.
    return start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
  }
  // For copies done in one call: runs the first placement for a single frame and returns 7 if the
  // script got past the call in that frame.
  int32_t run(Rows rows, recomp_func_t* entry) {
    const ScriptInstance script = start_copy(rows, rows[0], entry);
    frames(1);
    return script.localWords(1);
  }
};

// Gives copies with different bodies the same pointer type, so they can stand in one table or be
// passed to start_copy.
template <auto Body>
recomp_func_t* entry() {
  return &guest::copy_entry<Body>;
}

TEST_F(PlayerStatScripts, RefillsSetTheBarsAndSyncTheStatusBarLast) {
  EXPECT_CHILD_OK([&] {
    stand_in_callees();
    const Rows bars[] = {kRefillAndSetStarPowerBars1Copies, kRefillAndSetStarPowerBars2Copies,
                         kRefillAndSetStarPowerBars3Copies, kRefillAndSetStarPowerBars4Copies,
                         kRefillAndSetStarPowerBars5Copies, kRefillAndSetStarPowerBars6Copies,
                         kRefillAndSetStarPowerBars7Copies};
    recomp_func_t* const entries[] = {entry<&RefillAndSetStarPowerBars1>(), entry<&RefillAndSetStarPowerBars2>(),
                                      entry<&RefillAndSetStarPowerBars3>(), entry<&RefillAndSetStarPowerBars4>(),
                                      entry<&RefillAndSetStarPowerBars5>(), entry<&RefillAndSetStarPowerBars6>(),
                                      entry<&RefillAndSetStarPowerBars7>()};
    // The bar count n runs from 1 while the tables start at 0, hence the n - 1 below.
    for (int n = 1; n <= 7; ++n) {
      worn_player();  // 5 bars: the refill to 3 lowers the count
      EXPECT_EQ(run(bars[n - 1], entries[n - 1]), 7) << n;
      EXPECT_EQ(stats().star_power_bars(), n);
      // A full bar is 256, so 3 bars must read 768; the partial 100 from worn_player is replaced,
      // not added to.
      EXPECT_EQ(stats().star_power(), 256 * n);
      EXPECT_EQ(stats().hp(), 10);
      EXPECT_EQ(stats().fp(), 5);
      // HP 10 in the record proves the order: a sync made before the refill would have recorded 3.
      EXPECT_EQ(calls, (std::vector<Call>{{kSync, 0, 10}})) << n;
      reset_game_state();
    }
    struct All {
      Rows rows;
      recomp_func_t* entry;
      uint8_t byte_292;
    };
    // The two copies differ in the value they leave in byte 292; the other expectations are
    // shared.
    for (const All& a : {All{kRefillAllAndSetByte292To2Copies, entry<&RefillAllAndSetByte292To2>(), 2},
                         All{kRefillAllAndSetByte292To1Copies, entry<&RefillAllAndSetByte292To1>(), 1}}) {
      worn_player();
      // With 3 bars the count has to stay at 3 while the power rises from 100 to 3 * 256 = 768.
      stats().star_power_bars() = 3;
      EXPECT_EQ(run(a.rows, a.entry), 7);
      EXPECT_EQ(stats().star_power_bars(), 3);
      EXPECT_EQ(stats().star_power(), 768);
      EXPECT_EQ(stats().cleared_292(), a.byte_292);
      EXPECT_EQ(stats().hp(), 10);
      EXPECT_EQ(stats().fp(), 5);
      EXPECT_EQ(calls, (std::vector<Call>{{kSync, 0, 10}}));
      reset_game_state();
    }
  });
}

TEST_F(PlayerStatScripts, StatusBarReleasesAndBlinks) {
  EXPECT_CHILD_OK([&] {
    stand_in_callees();
    for (const auto& row : kReleaseStatusBarCopies) {
      status_bar(rdram).pinned() = 1;
      const ScriptInstance script = start_copy(kReleaseStatusBarCopies, row, entry<&ReleaseStatusBar>());
      frames(1);
      EXPECT_EQ(script.localWords(1), 7) << "section " << row.section;
      EXPECT_EQ(status_bar(rdram).pinned(), 0);
      // The recorded HP is 0 here because this test never sets up the worn player.
      EXPECT_EQ(calls, (std::vector<Call>{{kSync, 0, 0}}));
      reset_game_state();
    }
    // No reset is needed between these runs: scripts started earlier sit in their 100-frame pause,
    // and start_copy empties the call list each time.
    status_bar(rdram).pinned() = 1;
    EXPECT_EQ(run(kReleaseStatusBarTimedCopies, entry<&ReleaseStatusBarTimed>()), 7);
    EXPECT_EQ(status_bar(rdram).pinned(), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{kShowTimed, 0, 0}}));
    EXPECT_EQ(run(kBlinkHpAndFpCopies, entry<&BlinkHpAndFp>()), 7);
    EXPECT_EQ(calls, (std::vector<Call>{{kHpStart, 0, 0}, {kAStart, 0, 0}}));
    EXPECT_EQ(run(kStopBlinkHpAndFpCopies, entry<&StopBlinkHpAndFp>()), 7);
    EXPECT_EQ(calls, (std::vector<Call>{{kHpStop, 0, 0}, {kAStop, 0, 0}}));
    // The flag goes up beside the others, then the bar is pinned and hidden, in that order.
    for (const auto& row : kSetGlobalFlag40000HideStatusBarCopies) {
      // Two flags are already up, so 0x81 | 0x40000 must give 0x40081; a plain store of the new
      // flag would lose them.
      data::game_flags(rdram) = 0x81;
      calls.clear();
      const ScriptInstance script =
          start_copy(kSetGlobalFlag40000HideStatusBarCopies, row, entry<&SetGlobalFlag40000HideStatusBar>());
      frames(1);
      EXPECT_EQ(script.localWords(1), 7) << "section " << row.section;
      EXPECT_EQ(data::game_flags(rdram), 0x40081u) << "section " << row.section;
      EXPECT_EQ(calls, (std::vector<Call>{{kPin, 0, 0}, {kHide, 0, 0}})) << "section " << row.section;
    }
  });
}

TEST_F(PlayerStatScripts, StarPowerAndCoinsGoPastTheirBounds) {
  EXPECT_CHILD_OK([&] {
    stand_in_callees();
    // One bar holds 256, yet 250 + 32 is expected to give 282: the addition isn't capped by the
    // bar count.
    stats().star_power_bars() = 1;
    stats().star_power() = 250;
    EXPECT_EQ(run(kAddStarPower32Copies, entry<&AddStarPower32>()), 7);
    EXPECT_EQ(stats().star_power(), 282);  // above the one bar's 256
    // 32760 + 32 = 32792 is past the signed halfword's 32767, so it reads back as 32792 - 65536 =
    // -32744.
    stats().star_power() = 32760;
    run(kAddStarPower32Copies, entry<&AddStarPower32>());
    EXPECT_EQ(stats().star_power(), -32744);  // the halfword wraps
    // 30 - 100 = -70: the coins aren't held at 0, unlike in the ten-coin payments tested below.
    stats().coins() = 30;
    EXPECT_EQ(run(kTakeHundredCoinsCopies, entry<&TakeHundredCoins>()), 7);
    EXPECT_EQ(stats().coins(), -70);
    EXPECT_TRUE(calls.empty());
  });
}

TEST_F(PlayerStatScripts, PayingTakesTenFramesOfOneCoinAndOneSound) {
  EXPECT_CHILD_OK([&] {
    stand_in_callees();
    struct Payment {
      Rows rows;
      recomp_func_t* entry;
      uint32_t counter;  // the play counter's offset in the player data
    };
    // Both payments behave alike apart from the counter they raise, so each is checked against its
    // own offset.
    for (const Payment& p : {Payment{kPayTenCoinsCountPlayACopies, entry<&PayTenCoinsCountPlayA>(), 0x32E},
                             Payment{kPayTenCoinsCountPlayBCopies, entry<&PayTenCoinsCountPlayB>(), 0x336}}) {
      const auto plays = [&] { return guest::load<int16_t>(rdram, player_stats.address + p.counter); };
      // Fewer coins than the price: they run out on the fourth frame and must then stay at 0,
      // while the payment still takes its ten frames.
      stats().coins() = 4;
      guest::store<int16_t>(rdram, player_stats.address + p.counter, 7);
      const ScriptInstance script = start_copy(p.rows, p.rows[0], p.entry);
      std::vector<int32_t> coins;
      for (int frame = 1; frame <= 10; ++frame) {
        frames(1);
        coins.push_back(stats().coins());
        // The copy holds the script at the call for nine frames; the tenth call finishes and the
        // assignment follows in the same frame.
        EXPECT_EQ(script.localWords(1), frame == 10 ? 7 : 0) << "frame " << frame;
        EXPECT_EQ(plays(), 8) << "frame " << frame;  // counted once, on the first call
      }
      EXPECT_EQ(coins, (std::vector<int32_t>{3, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
      // The sound is started on each of the ten frames, including the six in which no coin is left
      // to take.
      EXPECT_EQ(calls, std::vector<Call>(10, Call{kSound, 529, 0}));
      frames(1);
      EXPECT_EQ(calls.size(), 10u);  // done: no eleventh coin or sound
      // A second payment by the same script starts its frame count afresh.
      reset_game_state();
      // Enough coins this time, so 50 - 10 = 40 shows that all ten calls took one; a frame count
      // left over from the first payment would end this one early.
      stats().coins() = 50;
      guest::store<int16_t>(rdram, player_stats.address + p.counter, 7);
      const ScriptInstance again = start_copy(p.rows, p.rows[0], p.entry);
      frames(10);
      EXPECT_EQ(again.localWords(1), 7);
      EXPECT_EQ(stats().coins(), 40);
      reset_game_state();
    }
  });
}

TEST_F(PlayerStatScripts, TheIntroMovesOnBelowChapterFiveAndEndsTheStep) {
  EXPECT_CHILD_OK([&] {
    stand_in_callees();
    struct Case {
      int8_t chapter, after;
      bool set_up;
    };
    // Chapters 0 to 4 move on by one and set up the intro, with both ends of that range tried. 5
    // and 100 stay as they are, and so does -1, though it is below five.
    const Case cases[] = {{0, 1, true}, {4, 5, true}, {5, 5, false}, {-1, -1, false}, {100, 100, false}};
    for (const auto& row : kAdvanceIntroPageCopies) {
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " chapter " + std::to_string(c.chapter);
        game_status(rdram).intro_chapter() = c.chapter;
        const ScriptInstance script = start_copy(kAdvanceIntroPageCopies, row, entry<&AdvanceIntroPage>());
        frames(1);
        EXPECT_EQ(game_status(rdram).intro_chapter(), c.after) << where;
        EXPECT_EQ(calls.size(), c.set_up ? 1u : 0u) << where;
        EXPECT_EQ(script.localWords(1), 0) << where;  // returned 1: the step ended at the call
        // The script resumes after the call in the next frame. The call count must not change,
        // which shows that the copy isn't run a second time.
        frames(1);
        EXPECT_EQ(script.localWords(1), 7) << where;
        EXPECT_EQ(calls.size(), c.set_up ? 1u : 0u) << where;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace player_stat_scripts_test
}  // namespace game
