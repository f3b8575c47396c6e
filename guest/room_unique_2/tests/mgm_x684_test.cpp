// Room mgm_x684's score display with its section resident: the record and its hook and
// icon, the panel's slide by the scripts' count, and the roll of the shown score toward
// its target by the game's steps. Stand-ins record every call.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "game_data/player_stats.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/mgm_x684.h"

namespace game {
namespace mgm_x684_test {
namespace {

using guest::addr_t;

constexpr addr_t kEnemy = 0x80320000, kGame = 0x80321000, kScript = 0x80322000;

std::vector<std::string> calls;
// The result is at most 159 characters long. The values are passed on as C varargs and must agree
// with the format's conversions.
std::string line(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
EnemyRecord find_enemy(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 0);
  return EnemyRecord(rdram, kEnemy);
}
// It hands out kGame whatever the size, and the size is logged in hexadecimal, so the expected
// "alloc 468" means 0x468 bytes.
addr_t heap(guest::Rdram, uint32_t size) {
  calls.push_back(line("alloc %X", size));
  return kGame;
}
int32_t add_hook(guest::Rdram, addr_t update, addr_t draw) {
  calls.push_back(line("hook %X %X", update, draw));
  return 8;
}
void remove_hook(guest::Rdram, int32_t id) { calls.push_back(line("unhook %d", id)); }
int32_t hud_alloc(guest::Rdram, addr_t script) {
  calls.push_back(line("hud %X", script));
  return 44;
}
void hud_flags(guest::Rdram, int32_t id, uint32_t bits) { calls.push_back(line("flags %d %X", id, bits)); }
void hud_tint(guest::Rdram, int32_t id, int32_t r, int32_t g, int32_t b) {
  calls.push_back(line("tint %d %d %d %d", id, r, g, b));
}
void hud_destroy(guest::Rdram, int32_t id) { calls.push_back(line("destroy %d", id)); }
void hud_pos(guest::Rdram, int32_t id, int32_t x, int32_t y) { calls.push_back(line("pos %d %d %d", id, x, y)); }
void hud_draw(guest::Rdram, int32_t id) { calls.push_back(line("draw %d", id)); }
void pin(guest::Rdram) { calls.push_back("pin"); }
void hide(guest::Rdram) { calls.push_back("hide"); }
// The floats and addresses have no names because they are neither checked nor logged; the panel is
// compared by its eleven integers.
int32_t box(guest::Rdram, int32_t flags, int32_t style, int32_t x, int32_t y, int32_t z, int32_t w, int32_t h,
            int32_t opacity, int32_t darkening, float, float, float, float, float, addr_t, uint32_t, addr_t, int32_t cw,
            int32_t ch, addr_t) {
  calls.push_back(
      line("box %d %d %d %d %d %d %d %d %d %d %d", flags, style, x, y, z, w, h, opacity, darkening, cw, ch));
  return 0;
}
// This call logs four values and plain_sound just the id, so "sound 211 0 64 50" and "sound 211"
// show which of the two sound functions was used.
void sound(guest::Rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  calls.push_back(line("sound %X %d %d %d", id, volume, pan, pitch));
}
// The log puts the variable before the value, the reverse of the argument order: "var 0 60" is the
// value 60 in variable 0.
void text_number(guest::Rdram, int32_t value, int32_t n) { calls.push_back(line("var %d %d", n, value)); }
int32_t coins(guest::Rdram, int32_t delta) {
  calls.push_back(line("coins %d", delta));
  return 0;
}
void plain_sound(guest::Rdram, int32_t id) { calls.push_back(line("sound %X", id)); }
void number(guest::Rdram, int32_t value, int32_t x, int32_t y, int32_t set, int32_t palette, int32_t opacity,
            int32_t flags) {
  calls.push_back(line("number %d %d %d %d %d %d %d", value, x, y, set, palette, opacity, flags));
}

class MgmX684Hud : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kMgmX684Section.value));
    // Zeroing gives every test the same start: no score, no target, and variable 2 at 0, which the
    // display takes as a running game.
    for (addr_t a = kEnemy; a < kEnemy + EnemyRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (addr_t a = kGame; a < kGame + MgmX684GameRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    enemy.vars(5) = static_cast<int32_t>(kGame);
    // 44 is the id hud_alloc returns, and 321 is the panel's place when out, so the drawing tests
    // start as if the record had just been created.
    game.icon_hud() = 44;
    game.panel_x() = 321;
    calls.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_enemy_by_npc_id.address, &guest::entry<&find_enemy>);
    replace_function(call::general_heap_alloc.address, &guest::entry<&heap>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&add_hook>);
    replace_function(call::render_hook_remove.address, &guest::entry<&remove_hook>);
    replace_function(call::hud_element_alloc.address, &guest::entry<&hud_alloc>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&hud_flags>);
    replace_function(call::hud_element_tint.address, &guest::entry<&hud_tint>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&hud_destroy>);
    replace_function(call::hud_element_set_screen_pos.address, &guest::entry<&hud_pos>);
    replace_function(call::hud_element_draw.address, &guest::entry<&hud_draw>);
    replace_function(call::status_bar_pin.address, &guest::entry<&pin>);
    replace_function(call::status_bar_hide.address, &guest::entry<&hide>);
    replace_function(call::ui_box_render.address, &guest::entry<&box>);
    replace_function(call::sound_start_ex.address, &guest::entry<&sound>);
    replace_function(call::msg_draw_number_text.address, &guest::entry<&number>);
    replace_function(call::msg_var_store_number.address, &guest::entry<&text_number>);
    replace_function(call::player_coins_add.address, &guest::entry<&coins>);
    replace_function(call::sound_start.address, &guest::entry<&plain_sound>);
    // The result is added to the totals kept here, so they are cleared too and nothing carries
    // over from another test.
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
  }
  // The log is emptied before the call, and every call is made as an initial one. The first test
  // calls its functions directly instead and clears the log by hand.
  int32_t run(uint32_t native) {
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), true);
  }
  // One draw with the log emptied first. The slide and the roll both move inside the draw, so each
  // frame also changes the record.
  void frame() {
    calls.clear();
    guest::call_pointer<void(uint32_t)>(rdram, call::mgm_x684_draw_hud.address, 0u);
  }
  // Both are views of guest memory that can be made once and kept: they show later changes by the
  // room's code and write straight through.
  const EnemyRecord enemy{rdram, kEnemy};
  const MgmX684GameRecord game{rdram, kGame};
};

TEST_F(MgmX684Hud, TheRecordComesWithItsHookAndIconAndTheDisplayGoesAway) {
  // The fixture has already stored the record's address, so it is removed here. Finding kGame in
  // variable 5 afterwards then proves that the create function put it there.
  enemy.vars(5) = 0;
  const ScriptInstance script(rdram, kScript);
  EXPECT_EQ(
      guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::mgm_x684_CreateGameRecord.address, script, true),
      2);
  // The order of the whole creation is fixed: the record first, as the ids of the hook and the
  // icon are kept in it, then the hook, the icon with its flag and tint, and last the status bar.
  EXPECT_EQ(calls, (std::vector<std::string>{"alloc 468", "hook 0 802403C4", "hud 80108558", "flags 44 80",
                                             "tint 44 255 255 255", "pin", "hide"}));
  EXPECT_EQ(enemy.vars(5), static_cast<int32_t>(kGame));
  EXPECT_EQ(game.hud_hook(), 8);
  EXPECT_EQ(game.panel_x(), 321);
  calls.clear();
  EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, call::mgm_x684_DestroyHud.address, script, true),
            2);
  EXPECT_EQ(calls, (std::vector<std::string>{"unhook 8", "destroy 44"}));
}

TEST_F(MgmX684Hud, ThePanelSlidesInWhileTheGameRunsAndOutAtMinusOne) {
  // In from 321 to 220 ten a frame; the panel draws from its first frame in.
  const int32_t in[] = {311, 301, 291, 281, 271, 261, 251, 241, 231, 221, 220, 220};
  for (const int32_t want : in) {
    // Ten steps of 10 lead to 221, and the eleventh is cut to 1 to stop at 220, where the panel
    // stays. The icon is 15 and the number 63 to the right of the panel's x, so at 311 they are
    // drawn at 326 and 374.
    frame();
    EXPECT_EQ(game.panel_x(), want);
    EXPECT_EQ(calls, (std::vector<std::string>{line("box 0 9 %d 28 0 72 20 255 0 320 240", want),
                                               line("pos 44 %d 39", want + 15), "draw 44",
                                               line("number 0 %d 32 1 0 255 3", want + 63)}));
  }
  // Out at -1, up to 321 and no further.
  enemy.vars(2) = -1;
  // From 305 one full step gives 315, and the next is cut to 6 to end at 321. The target of 9
  // gives the score something to roll toward, which shows in which of the two frames it moves.
  game.panel_x() = 305;
  game.target_score() = 9;
  frame();
  EXPECT_EQ(game.panel_x(), 315);
  frame();
  EXPECT_EQ(game.panel_x(), 321);
  // Rolled once by 2 (9 to go) while still in; away, not drawn and not rolled, but its
  // number is.
  EXPECT_EQ(calls, (std::vector<std::string>{"number 2 384 32 1 0 255 3"}));
  // The first frame, with the panel at 315, rolled by 2. The second, at 321, did not, or the score
  // would be 4.
  EXPECT_EQ(game.score(), 2);
  frame();
  EXPECT_EQ(game.panel_x(), 321);
}

TEST_F(MgmX684Hud, TheShownScoreRollsUpByItsStepsAndDropsAtOnce) {
  // The panel is put in place first, because the score does not roll while it is away.
  game.panel_x() = 220;
  struct Case {
    int32_t distance, step;
  };
  // The pairs are the two ends of each range of distance: up to 5 the step is 1, up to 10 it is 2,
  // then 5 up to 20, 10 up to 30, 20 up to 50, 30 up to 75, 35 up to 100, and 40 above. No step is
  // longer than the shortest distance in its range, so the roll cannot pass its target.
  const Case cases[] = {{1, 1},   {5, 1},   {6, 2},   {10, 2},  {11, 5},  {20, 5},   {21, 10},  {30, 10},
                        {31, 20}, {50, 20}, {51, 30}, {75, 30}, {76, 35}, {100, 35}, {101, 40}, {5000, 40}};
  for (const Case& c : cases) {
    // Starting from 7 and not 0 makes clear that the step comes from the distance and not from the
    // score.
    game.score() = 7;
    game.target_score() = 7 + c.distance;
    frame();
    EXPECT_EQ(game.score(), 7 + c.step) << c.distance;
    // The sound is the fourth call, after the box and the icon's two and before the number. A
    // rolling frame so has five calls, and a frame without a sound has four.
    EXPECT_EQ(calls[3], "sound 211 0 64 50") << c.distance;
  }
  game.score() = 90;
  game.target_score() = 12;
  frame();
  EXPECT_EQ(game.score(), 12);
  EXPECT_EQ(calls.size(), 4u);  // no sound for the drop
  frame();
  EXPECT_EQ(calls.size(), 4u);  // nor when it is there
}

TEST_F(MgmX684Hud, TheResultIsRecordedWithinItsLimitAndKeptAsTheBestWhenAboveIt) {
  struct Case {
    int32_t total, best, score, total_after, best_after;
  };
  // The total stops at 99999: 99990 + 60 would be 100050. The best changes only for a higher
  // score, so an equal 60 leaves it. The last case needs an unsigned compare, since 65535 read as
  // a signed halfword would be -1 and lose to 12.
  const Case cases[] = {{100, 50, 60, 160, 60},
                        {100, 70, 60, 160, 70},
                        {99990, 0, 60, 99999, 60},
                        {99999, 60, 60, 99999, 60},
                        {0, 65535, 12, 12, 65535}};
  const PlayerStatsRecord stats = player_stats(rdram);
  for (const Case& c : cases) {
    stats.game_total_a() = c.total;
    stats.game_best_a() = static_cast<uint16_t>(c.best);
    game.score() = c.score;
    EXPECT_EQ(run(call::mgm_x684_StoreResult.address), 2);
    EXPECT_EQ(stats.game_total_a(), c.total_after) << c.total;
    EXPECT_EQ(stats.game_best_a(), c.best_after) << c.total;
    // The score also goes to message variable 0, and nothing else is called.
    EXPECT_EQ(calls, (std::vector<std::string>{line("var 0 %d", c.score)}));
  }
}

TEST_F(MgmX684Hud, TheScoreIsPaidOutInChunksByWhatIsLeftAndDoubled) {
  struct Case {
    int32_t score, chunk;
  };
  // The chunks depend on what is left before the payment: above 100 it is 40, above 75 it is 35,
  // above 50 it is 30, above 30 it is 10, above 20 it is 5, above 10 it is 2, and otherwise 1.
  // Below 51 these are smaller than the steps of the shown score's roll, so the two tables are not
  // interchangeable.
  const Case cases[] = {{101, 40}, {100, 35}, {76, 35}, {75, 30}, {51, 30}, {50, 10}, {31, 10}, {30, 5},
                        {21, 5},   {20, 2},   {11, 2},  {10, 1},  {1, 1},   {0, 1},   {-3, 1}};
  for (const Case& c : cases) {
    game.score() = c.score;
    // A target far from the score shows that the payment sets both to the same value. If the
    // target were left alone, the display would roll the score up again.
    game.target_score() = 999;
    const int32_t result = run(call::mgm_x684_PayOutScore.address);
    EXPECT_EQ(game.score(), c.score - c.chunk) << c.score;
    EXPECT_EQ(game.target_score(), c.score - c.chunk) << c.score;
    // The result is 2 once nothing is left. A score of 0 or less still pays one coin before it
    // ends, so 0 becomes -1 and -3 becomes -4.
    EXPECT_EQ(result, c.score - c.chunk <= 0 ? 2 : 0) << c.score;
    EXPECT_EQ(calls, (std::vector<std::string>{line("coins %d", c.chunk), "sound 211"})) << c.score;
  }
  // 45 pays out 10 twice (45, 35), 5 (25), 2 five times (20 down to 12), then 1 ten times:
  // eighteen calls.
  game.score() = 45;
  std::vector<int32_t> paid;
  // The limit of 20 is a little above the eighteen calls expected, so the loop ends even if the
  // function never returns 2.
  for (int32_t calls_left = 20; calls_left > 0; --calls_left) {
    const int32_t before = game.score();
    const int32_t result = run(call::mgm_x684_PayOutScore.address);
    paid.push_back(before - game.score());
    if (result == 2)
      break;
  }
  EXPECT_EQ(paid, (std::vector<int32_t>{10, 10, 5, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  game.score() = 37;
  // Both values are doubled together, 37 to 74, so the display has no distance to roll over. The
  // target was 0 after the payout, which shows that it is set from the score.
  EXPECT_EQ(run(call::mgm_x684_DoubleScore.address), 2);
  EXPECT_EQ(game.score(), 74);
  EXPECT_EQ(game.target_score(), 74);
}

TEST_F(MgmX684Hud, AResetZeroesTheScoreAndSetsThePrizesFromTheTables) {
  // The tables get values that differ by index, and the prizes values that a reset must change, so
  // an entry that was skipped would show.
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    data::mgm_x684_prize_ids(rdram, k) = 0x100 + k;
    data::mgm_x684_prize_kinds(rdram, k) = k % 4;
    game.prize(k).state() = 7;
    game.prize(k).tray() = 3;
    game.prize(k).entity_index() = 20 + k;
  }
  game.score() = 12;
  game.target_score() = 30;
  EXPECT_EQ(run(call::mgm_x684_ResetPrizes.address), 2);
  EXPECT_EQ(game.score(), 0);
  EXPECT_EQ(game.target_score(), 0);
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    EXPECT_EQ(game.prize(k).state(), 0) << k;
    EXPECT_EQ(game.prize(k).id(), 0x100 + k) << k;
    EXPECT_EQ(game.prize(k).kind(), k % 4) << k;
    // A tray of -1 means none has been given. 0 would not do, because it is the first real tray.
    EXPECT_EQ(game.prize(k).tray(), -1) << k;
    EXPECT_EQ(game.prize(k).entity_index(), 20 + k) << k;  // the entity's, not the prize's
  }
}

TEST_F(MgmX684Hud, EachOpeningRescoresTheWholeHistoryAndTakesAFreePrizeOfItsKind) {
  constexpr addr_t kArgs = 0x80322400;
  // The pointer is set once for all openings, and run does not touch it; only the word at kArgs
  // changes, to the spot to open.
  ScriptInstance(rdram, kScript).argPointer() = kArgs;
  // Spots 0 to 10 hold 1, 0, 2, 3, 0, 1, 2, 0, 0, 0, 0; prize k is of kind k % 4, free
  // but for prize 1.
  const int32_t contents[kMgmX684Spots] = {1, 0, 2, 3, 0, 1, 2, 0, 0, 0, 0};
  for (int32_t k = 0; k < kMgmX684Spots; ++k) {
    game.contents(k) = contents[k];
    game.prize(k).kind() = k % 4;
    // State 1 means free to take and 0 not free. Prize 1 is held back so that the search for kind
    // 1 has to go on to prize 5.
    game.prize(k).state() = k == 1 ? 0 : 1;
    game.prize(k).entity_index() = 30 + k;
  }
  struct Opening {
    int32_t spot, target;
    size_t resets;     // sounds of the resets counted
    int32_t assigned;  // the prize it takes
  };
  const Opening openings[] = {
      {0, 5, 0, 5},   // content 1: +5; prize 1 of kind 1 is not free, prize 5 is
      {1, 6, 0, 0},   // content 0: +1
      {2, 30, 0, 2},  // content 2: x5
      {3, 0, 1, 3},   // content 3: back to 0
      {4, 1, 1, 4},   // content 0 after the reset, whose sound plays again; prize 0 is taken
  };
  // The openings build on each other: each adds an entry to the history and the target is worked
  // out from all of it, giving 5, 6, 30, 0 and 1 in turn.
  for (size_t i = 0; i < std::size(openings); ++i) {
    const Opening& o = openings[i];
    guest::store<int32_t>(rdram, kArgs, o.spot);
    EXPECT_EQ(run(call::mgm_x684_OpenEntity.address), 2);
    EXPECT_EQ(game.target_score(), o.target) << i;
    EXPECT_EQ(game.history(static_cast<int32_t>(i)), contents[o.spot]) << i;
    // An entry of the prize array serves two purposes. Its entity index belongs to the spot of
    // that number and is set to -1 when opened, while its state, origin and tray belong to the
    // prize. The first opening changes the index in entry 0 but the rest in entry 5.
    EXPECT_EQ(game.prize(o.spot).entity_index(), -1) << i;
    // Variable 2 counts the openings, so the count before an opening is both the place in the
    // history and the tray of the prize taken.
    EXPECT_EQ(enemy.vars(2), static_cast<int32_t>(i) + 1) << i;
    // The sounds are counted because the whole history is scored again each time: the reset from
    // the fourth opening is heard once more in the fifth, although that one opened content 0.
    size_t resets = 0;
    for (const std::string& c : calls)
      resets += c == "sound 21D" ? 1 : 0;
    EXPECT_EQ(resets, o.resets) << i;
    const MgmX684Prize p = game.prize(o.assigned);
    // Taking a prize moves it from state 1 to 2, so a later opening cannot find it again. That is
    // why the second content of 0 gets prize 4 and not prize 0.
    EXPECT_EQ(p.state(), 2) << i;
    EXPECT_EQ(p.origin(), o.spot) << i;
    EXPECT_EQ(p.tray(), static_cast<int32_t>(i)) << i;
  }
  // No free prize of the kind left: scored, nothing assigned.
  for (int32_t k = 0; k < kMgmX684Spots; ++k)
    if (game.prize(k).kind() == 2)
      game.prize(k).state() = 2;
  // Spot 6 holds content 2, so the search is for kind 2, and prizes 2, 6 and 10 have all just been
  // marked as taken.
  guest::store<int32_t>(rdram, kArgs, 6);
  EXPECT_EQ(run(call::mgm_x684_OpenEntity.address), 2);
  EXPECT_EQ(game.target_score(), 5);  // 5, 6, 30, 0, 1, then x5
  // Prize 2 is left out because its origin was set by the third opening. The origins of 6 and 10
  // are still the 0 from SetUp and would have become 6.
  for (const int32_t k : {6, 10})
    EXPECT_EQ(game.prize(k).origin(), 0) << k;  // no kind-2 prize was free: none taken
}

}  // namespace
}  // namespace mgm_x684_test
}  // namespace game
