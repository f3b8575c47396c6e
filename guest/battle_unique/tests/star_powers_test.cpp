// The star powers' own functions: star power given back (the caps and the results in
// local 0, worked out by hand), the lifted NPC's flight, the wave of puffs,
// the streak, the target tests and the hit's point worked from the target's size, the
// stage tint's ramp and the chance roll.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle_unique/star_powers.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "data/game_data.h"
#include "guest/resident_sections.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "move_overlay_fixture.h"

namespace game {
namespace star_powers_test {
namespace {

using namespace testing;

// Two scratch spots in guest memory. The first is what the current-model pointer is aimed at, so
// the tint test can read back the byte written through it; the second is a record whose word at +4
// the counter test watches.
constexpr addr_t kModelByte = 0x80387000, kCountedRecord = 0x80387100;

// Takes radians, as the sine function it replaces does; the wave test turns its 20-degree steps
// into heights through it.
float star_sine_stand_in(guest::Rdram, float angle) { return std::sin(angle); }
// The heading's rule, with the host's trigonometry.
void heading_stand_in(guest::Rdram rdram, addr_t x, addr_t z, float distance, float heading) {
  // The heading is in degrees. Heading 0 moves the point by -distance in z and heading 90 by
  // +distance in x, hence the plus on x and the minus on z below.
  const double radians = heading * 3.14159265358979 / 180.0;
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + static_cast<float>(distance * std::sin(radians)));
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - static_cast<float>(distance * std::cos(radians)));
}

// Holds what every star power test needs in place before an overlay's function runs: the resident
// section, a model pointer that leads somewhere, and the enemy as the player's target. Each test
// loads its own overlay on top.
class StarPowers : public MoveOverlayTest {
 protected:
  void SetUp() override {
    MoveOverlayTest::SetUp();
    load_section(guest::kSection1);  // the star power's add
    data::current_model_byte(rdram) = kModelByte;
    player().target_actor() = static_cast<int16_t>(kEnemyId);
  }
  // Sets the cap along with the amount: a bar holds 256, so the 3 bars used in most cases fill up
  // at 768.
  void star_power(int8_t bars, int16_t amount) {
    player_stats(rdram).star_power_bars() = bars;
    player_stats(rdram).star_power() = amount;
  }
};

TEST_F(StarPowers, StarPowerIsGivenBackUpToFull) {
  load(kStarPowerOverlay293);
  struct Case {
    const ScriptCall& function;
    int8_t bars;
    int16_t before;
    int32_t ability48, ability49;
    int16_t after;
    int32_t result;
  };
  // The result tells three outcomes apart: 0 when the whole amount fitted, 2 when this call
  // reached the cap, 1 when the power was already full. For the refill, each count of ability 48
  // adds 64 and ability 49 adds 128 to the basic 128, so 500 + 128 + 64 + 128 = 820 is cut to 768.
  const Case cases[] = {
      {call::battle_move_s293_AddStarPower, 3, 600, 0, 0, 728, 0},
      {call::battle_move_s293_AddStarPower, 3, 700, 0, 0, 768, 2},  // capped by the add, full
      {call::battle_move_s293_AddStarPower, 3, 768, 0, 0, 768, 1},
      {call::RefillStarPower, 3, 600, 0, 0, 728, 0},
      {call::RefillStarPower, 3, 300, 2, 0, 556, 0},  // 128 + 2 x 64
      {call::RefillStarPower, 3, 500, 1, 1, 768, 2},  // 128 + 64 + 128 overshoots
      {call::RefillStarPower, 0, 0, 0, 0, 0, 1},      // no bars counts as full
  };
  for (const Case& c : cases) {
    star_power(c.bars, c.before);
    active_abilities = {{48, c.ability48}, {49, c.ability49}};
    // 9 is none of the possible results, so a function that forgets to write local 0 fails the
    // check.
    script().localWords(0) = 9;
    EXPECT_EQ(call_script(c.function, true), kScriptDoneGoOn);
    EXPECT_EQ(player_stats(rdram).star_power(), c.after) << c.before;
    EXPECT_EQ(script().localWords(0), c.result) << c.before;
  }
}

TEST_F(StarPowers, BonusesGoStraightIntoThePlayerDataUpToFull) {
  load(kStarPowerOverlay304);
  struct Case {
    int16_t before;
    int32_t ability48, ability49;
    int16_t after;
  };
  // The bonuses here are twice the refill's: ability 48 adds 128 and ability 49 adds 256 to the
  // basic 128. So 100 becomes 356 with the first and 484 with the second, and 600 with both would
  // be 1112 and stops at 768.
  for (const Case c : {Case{600, 0, 0, 728}, {100, 1, 0, 356}, {100, 0, 1, 484}, {600, 1, 1, 768}, {768, 0, 0, 768}}) {
    star_power(3, c.before);
    active_abilities = {{48, c.ability48}, {49, c.ability49}};
    EXPECT_EQ(call_script(call::battle_move_s304_AddStarPowerWithBonuses, true), kScriptDoneGoOn);
    EXPECT_EQ(player_stats(rdram).star_power(), c.after) << c.before;
  }
  // Nothing resets the flash state between the cases, so a flash started by any of the five would
  // still show here.
  EXPECT_EQ(status_bar(rdram).star_power_flash_state(), 0);
}

TEST_F(StarPowers, TheLiftedNpcCirclesItsStartAndRisesAway) {
  load(kStarPowerOverlay294);
  recomp::overlays::replace_function(call::move_point_by_heading.address, &guest::entry<&heading_stand_in>);
  const NpcRecord npc(rdram, kNpc);
  npc.pos().set(10.0f, 0.0f, 20.0f);
  args({7});
  // The first call only sets up: it finds the NPC, keeps its position as the circle's centre in
  // target, and sets the starting vertical speed. The flight begins with the next call.
  EXPECT_EQ(call_script(call::SpinAndLiftNpc, true), kScriptBlocked);
  EXPECT_EQ(calls, std::vector<std::string>{"find_npc 7"});
  EXPECT_EQ(npc.target().x(), 10.0f);
  EXPECT_EQ(npc.target().z(), 20.0f);
  EXPECT_EQ(npc.vertical_speed(), -1.5f);
  // The first flight frame: the circle 3 wide, the spin 1.75, the fall -1.5 + 0.02.
  calls.clear();
  EXPECT_EQ(call_script(call::SpinAndLiftNpc, false), kScriptBlocked);
  EXPECT_EQ(npc.jump_distance(), 3.0f);
  EXPECT_EQ(npc.move_speed(), 1.75f);
  EXPECT_EQ(npc.vertical_speed(), -1.48f);
  EXPECT_EQ(npc.pos().y(), -1.48f);
  EXPECT_EQ(npc.yaw(), 1.75f);
  EXPECT_NEAR(std::hypot(npc.pos().x() - 10.0f, npc.pos().z() - 20.0f), 3.0f, 1e-3);
  EXPECT_EQ(calls.size(), 1u);  // sparkles on frame 0
  int32_t frames = 1, sparkles = 1;
  float widest = 0.0f;
  // The call that ends the flight is not counted, as the loop stops on its status before the
  // increment. The limit of 1000 keeps a flight that never ends from hanging the test.
  while (call_script(call::SpinAndLiftNpc, false) == kScriptBlocked && frames < 1000) {
    ++frames;
    widest = std::max(widest, npc.jump_distance().get());
    // The horizontal distance from the start must equal the stored radius on each frame, which
    // shows that the position is worked out afresh from the centre and does not drift.
    EXPECT_NEAR(std::hypot(npc.pos().x() - 10.0f, npc.pos().z() - 20.0f), npc.jump_distance(), 1e-3);
  }
  // The log was not cleared after the first flight frame, so it holds that frame's sparkle too,
  // which the count already started with.
  for (const std::string& s : calls)
    sparkles += s.rfind("fx_sparkles 0", 0) == 0 ? 1 : 0;
  sparkles -= 1;  // the first frame's, counted twice
  // The flight ends on the frame after it passes 200, with a sparkle every 14 frames.
  EXPECT_GT(npc.pos().y(), 200.0f);
  // Sparkles fall on frames 0, 14, 28 and so on. With 15 frames, 0 to 14, that gives 14 / 14 + 1 =
  // 2.
  EXPECT_EQ(sparkles, (frames - 1) / 14 + 1) << frames;
  // The radius does not just grow: it peaks at 40 and has come back to 20 by the end of the
  // flight.
  EXPECT_EQ(widest, 40.0f);
  EXPECT_EQ(npc.jump_distance(), 20.0f);
  EXPECT_EQ(npc.move_speed(), 33.0f);
  EXPECT_EQ(npc.jump_scale(), 0.5f);
  EXPECT_EQ(npc.state_timer(), frames);  // one count a flight frame
  // Once finished, a further call without the first-call flag reports done again and does not
  // restart the flight.
  EXPECT_EQ(call_script(call::SpinAndLiftNpc, false), kScriptDoneGoOn);
  // Called afresh, it starts over about where the NPC now is.
  EXPECT_EQ(call_script(call::SpinAndLiftNpc, true), kScriptBlocked);
  EXPECT_EQ(npc.target().y(), npc.pos().y());
  EXPECT_EQ(npc.jump_distance(), 0.0f);
}

// Heights trunc(30 sin a + 30) for a = 0, 20, ... 340 degrees, x from -80 by 14.
TEST_F(StarPowers, TheWaveTrailPuffsEighteenTimesAlongASine) {
  load(kStarPowerOverlay295);
  recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&star_sine_stand_in>);
  // Truncation makes the two halves of the wave uneven: at 20 degrees 40.26 gives 40, while at 200
  // degrees 19.74 gives 19. Near 270 degrees, 0.46 gives 0.
  const int32_t heights[] = {30, 40, 49, 55, 59, 59, 55, 49, 40, 30, 19, 10, 4, 0, 0, 4, 10, 19};
  int32_t status = kScriptBlocked, n = 0;
  // Only the first call carries the first-call flag. The count includes the call that returns
  // done, and the limit of 40 stops a wave that never ends.
  while (status == kScriptBlocked && n < 40)
    status = call_script(call::battle_move_s295_SpawnWaveTrail, ++n == 1);
  EXPECT_EQ(n, 18);
  EXPECT_EQ(status, kScriptDoneGoOn);
  std::vector<std::string> want;
  for (int32_t i = 0; i < 18; ++i)
    want.push_back("fx_26 0 " + std::to_string(-80 + 14 * i) + " " + std::to_string(heights[i]) + " 50");
  EXPECT_EQ(calls, want);
}

TEST_F(StarPowers, RandomEffectsAndTheStreakFromTheLeft) {
  load(kStarPowerOverlay296);
  script().localWords(0) = 2;
  // The draws are used in this order: start x, depth, end x, time. The time is 7 plus the last
  // draw, here 12.
  randoms = {50, 20, 30, 5};
  EXPECT_EQ(call_script(call::battle_move_s296_SpawnRandomStreak, true), kScriptDoneGoOn);
  // sx -50 - 50, sz 20, ex -100 + 200 + 30, time 12; it ends at its start's depth.
  EXPECT_EQ(calls, (std::vector<std::string>{"random 200", "random 40", "random 50", "random 10",
                                             "fx_0f 2 -100 200 20 130 0 20 12"}));
  load(kStarPowerOverlay297);
  // Each effect draws x, y and z in turn and shifts them by -25, 7 and -25: 100, 60 and 30 give
  // 75, 67 and 5. The zero draws for the second effect leave the bare shifts.
  randoms = {100, 60, 30, 0, 0, 0};
  calls.clear();
  EXPECT_EQ(call_script(call::SpawnRandomEffectPair, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"random 200", "random 120", "random 50", "fx_6f 2 75 67 5 2 20",
                                             "random 200", "random 120", "random 50", "fx_sparkles 4 -25 7 -25 40"}));
}

TEST_F(StarPowers, TheTargetTestRefusesFlaggedActorsAndParts) {
  load(kStarPowerOverlay297);
  struct Case {
    uint32_t flags, part_flags;
    int32_t can;
  };
  // Each refusing bit is tried alone, three on the actor and two on its part. The last case sets
  // other bits on both and must still pass, so the test has to look at particular bits and not at
  // a nonzero word.
  const Case cases[] = {{0, 0, 1},       {0x4000, 0, 0}, {0x400000, 0, 0}, {0x2000, 0, 0},
                        {0, 0x40000, 0}, {0, 0x80000, 0}, {0x1, 0x20, 1}};
  for (const Case& c : cases) {
    enemy().flags() = c.flags;
    enemy_part().flags3() = c.part_flags;
    script().localWords(0) = 7;
    EXPECT_EQ(call_script(call::battle_move_s297_CanAffectTarget, true), kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(0), c.can) << c.flags << " " << c.part_flags;
  }
  // The last case left an acceptable enemy and a 1 in local 0, so the 0 expected now has to come
  // from the changed target id.
  player().target_actor() = static_cast<int16_t>(kEnemyId + 3);
  EXPECT_EQ(call_script(call::battle_move_s297_CanAffectTarget, true), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(0), 0);
}

// The burst at (100 + 2 + 20 / 2, 0 + 3 + height, 10 + 4 + 5), the height 30 by default,
// -30 upside down, 60 for half-height anchors.
TEST_F(StarPowers, TheHitLandsOnTheTargetsTop) {
  load(kStarPowerOverlay297);
  struct Case {
    uint32_t flags;
    std::vector<std::string> want;
    int32_t hit;
  };
  // The fourth case sets both height bits: upside down wins, and the height is -30, not -60, so y
  // is 0 + 3 - 30 = -27.
  const Case cases[] = {
      {0, {"damage 80382000 0 10", "fx_56 5 112 33 19 1 60", "sound 2106"}, 1},
      {0x800, {"damage 80382000 0 10", "fx_56 5 112 -27 19 1 60", "sound 2106"}, 1},
      {0x8000, {"damage 80382000 0 10", "fx_56 5 112 63 19 1 60", "sound 2106"}, 1},
      {0x8800, {"damage 80382000 0 10", "fx_56 5 112 -27 19 1 60", "sound 2106"}, 1},
      {0x4000, {}, 0},  // out of reach: nothing at all
  };
  for (const Case& c : cases) {
    const BattleActor target = enemy();
    target.flags() = c.flags;
    target.position().set(100.0f, 0.0f, 10.0f);
    target.draw_offset(0) = 2;
    target.draw_offset(1) = 3;
    target.draw_offset(2) = 4;
    target.size_x() = 20;
    target.size_y() = 30;
    // Cleared before every case, since the enemy is shared: the 4 and the 3 expected after a hit
    // must come from this call, and the refused case must leave both at 0.
    target.bonus_companion() = 0;
    target.icon_group_d() = 0;
    data::star_power_297_hit(rdram) = 0;
    calls.clear();
    EXPECT_EQ(call_script(call::battle_move_s297_HitTargetWithEffect, true), kScriptDoneGoOn);
    EXPECT_EQ(calls, c.want) << c.flags;
    EXPECT_EQ(data::star_power_297_hit(rdram), c.hit);
    EXPECT_EQ(target.bonus_companion(), c.hit != 0 ? 4 : 0);
    EXPECT_EQ(target.icon_group_d(), c.hit != 0 ? 3 : 0);
  }
}

TEST_F(StarPowers, TheStageTintRampsFrom200To254) {
  load(kStarPowerOverlay300);
  int32_t status = kScriptBlocked, n = 0;
  while (status == kScriptBlocked && n < 60)
    status = call_script(call::battle_move_s300_RampStageTintUp, ++n == 1);
  // The steps from 200 to 252 make 27 blends and the closing 254 a 28th, so within 27 calls one
  // call has to blend twice.
  EXPECT_EQ(n, 27);
  std::vector<std::string> want = {"tint_mode 1", "blend 0 0 0 0"};
  for (int32_t a = 200; a <= 252; a += 2)
    want.push_back("blend 0 0 0 " + std::to_string(a));
  want.push_back("blend 0 0 0 254");
  EXPECT_EQ(calls, want);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kModelByte), 1);
}

TEST_F(StarPowers, TheChanceRollDrawsOnlyAgainstAnOpenTargetWithAChance) {
  load(kStarPowerOverlay300);
  struct Case {
    uint32_t flags;
    uint8_t chance;
    int32_t draw;
    int32_t result;
    bool drawn;
  };
  // The roll succeeds when the draw is at most the chance: 50 against 50 passes, 51 fails. With a
  // chance of 0 a draw of 0 would pass that comparison, so the function must give 0 without
  // drawing at all.
  const Case cases[] = {{0, 100, 100, 1, true}, {0, 50, 50, 1, true}, {0, 50, 51, 0, true},
                        {0, 0, 0, 0, false},    {0x2000, 100, 0, 0, false}};
  for (const Case& c : cases) {
    enemy().flags() = c.flags;
    ActorBlueprint(rdram, kEnemyBlueprint).star_power_chance() = c.chance;
    randoms = {c.draw};
    calls.clear();
    script().localWords(0) = 7;
    EXPECT_EQ(call_script(call::battle_move_s300_RollTargetChance, true), kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(0), c.result) << int{c.chance} << " " << c.draw;
    EXPECT_EQ(calls, c.drawn ? std::vector<std::string>{"random 100"} : std::vector<std::string>{});
  }
}

TEST_F(StarPowers, TheCounterInTheScriptsRecordCountsUp) {
  load(kStarPowerOverlay303);
  // Local 0 carries the record's address, not a number to count; the counter is the word 4 bytes
  // in, and the word at the address itself must stay untouched.
  script().localWords(0) = static_cast<int32_t>(kCountedRecord);
  guest::store<int32_t>(rdram, kCountedRecord + 4, 5);
  EXPECT_EQ(call_script(call::battle_move_s303_IncrementCounter, true), kScriptDoneGoOn);
  EXPECT_EQ(guest::load<int32_t>(rdram, kCountedRecord + 4), 6);
  EXPECT_EQ(guest::load<int32_t>(rdram, kCountedRecord), 0);
}

}  // namespace
}  // namespace star_powers_test
}  // namespace game
