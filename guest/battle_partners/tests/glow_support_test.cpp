// The fifth partner overlay's support moves: the orbit around the player frame by frame
// against a model of its circle, the targets' chances for the partner's status, and the
// hit count kept as the best.

#include <cmath>

#include "glow_fixture.h"

namespace game::battle_testing {
namespace glow_support_test {
namespace {

// Turns the model's degrees into radians for std::sin and std::cos, which it uses in place of the
// game's own table.
constexpr double kDegrees = 3.14159265358979 / 180.0;

class GlowSupportTest : public GlowTest {
 protected:
  // A target in enemy slot `slot` with a status table of its own and one part.
  BattleActor add_target(int32_t slot, std::initializer_list<std::pair<uint32_t, uint32_t>> chances,
                         int8_t transparency = 0, uint32_t part_flags = 0) {
    // The actor gets a single part numbered 1, the part index that list_targets and the tests aim
    // at.
    const BattleActor t = add_actor(actor_id::enemy(slot), {1});
    t.status_table() = table(chances);
    t.transparency_key() = transparency;
    t.first_part().flags3() = part_flags;
    return t;
  }
  // Entries are filled from 0 up and the count is set afterwards, so entries left over from a
  // longer earlier list lie beyond the count. A slot need not hold an actor: the average test
  // lists slot 9, which is empty.
  void list_targets(std::initializer_list<int32_t> slots) {
    int32_t i = 0;
    for (const int32_t slot : slots) {
      partner.target(i).actor() = static_cast<int16_t>(actor_id::enemy(slot));
      partner.target(i).part_index() = 1;
      ++i;
    }
    partner.target_count() = static_cast<int8_t>(i);
  }
};

// The run is made twice, with the script's argument 0 and 1; 1 keeps the player from turning while
// the partner's path stays the same. The speed climbs from 5 to 50 over calls 2 to 91, and the
// angle has then reached 2587.5, which is 67.5 after wrapping. Call 92 would take it to 117.5, so
// the move ends there.
TEST_F(GlowSupportTest, ThePartnerCirclesThePlayerFasterAndFasterThenStops) {
  for (const bool no_spin : {false, true}) {
    SCOPED_TRACE(no_spin);
    player.position().set(20.0f, 0.0f, 4.0f);
    player.yaw() = 0.0f;
    partner.position().set(-40.0f, 0.0f, -8.0f);
    const ScriptInstance script = script_with({no_spin ? 1 : 0});
    // The model: radius 60 about (20, 36), from 90 degrees at 5 a frame gaining 0.5; the
    // game's sines come from a table of quarter turns in 1024 steps.
    const double cx = 20.0, cy = 36.0, r = 60.0;
    // The last place starts as the partner's own, since the set-up call does not move it.
    double angle = 90.0, speed = 5.0, spin = 0.0, last_x = -40.0, last_y = 0.0;
    int spin_step = 10;
    // The set-up call only turns the partner to 180 and gives the player its first 10 degrees; the
    // circle starts with call 2.
    EXPECT_EQ(call::battle_partner5_OrbitPlayerStep(rdram, script, true), kScriptBlocked);
    EXPECT_FLOAT_EQ(partner.position().x(), -40.0f);
    EXPECT_FLOAT_EQ(partner.yaw(), 180.0f);
    if (!no_spin)
      spin += spin_step++;
    EXPECT_FLOAT_EQ(player.yaw(), static_cast<float>(spin));
    int call = 2;
    for (; call < 200; ++call) {
      SCOPED_TRACE(call);
      // The place comes from the angle before this call's advance, so call 2 expects 90 degrees,
      // which is (80, 36), while the heading checked below is already 95.5.
      const double x = cx + r * std::sin(angle * kDegrees), y = cy - r * std::cos(angle * kDegrees);
      const bool coasting = call > 91;
      if (!coasting)
        speed += 0.5;
      angle = std::fmod(angle + speed, 360.0);
      const int32_t status = call::battle_partner5_OrbitPlayerStep(rdram, script, false);
      // The angle tested here is the advanced one, and the move ends without showing it. Hence the
      // comparison with the place of the call before.
      if (coasting && angle >= 45.0) {
        // Done at once: the partner stays where the last call put it.
        EXPECT_EQ(status, kScriptDoneGoOn);
        EXPECT_NEAR(partner.position().x(), last_x, 0.1);
        EXPECT_NEAR(partner.position().y(), last_y, 0.1);
        break;
      }
      ASSERT_EQ(status, kScriptBlocked);
      // A table step is 90 / 1024 degrees, which on a radius of 60 is about 0.092 units, so the
      // tolerance of 0.1 allows for one step.
      ASSERT_NEAR(partner.position().x(), x, 0.1);
      ASSERT_NEAR(partner.position().y(), y, 0.1);
      EXPECT_FLOAT_EQ(partner.position().z(), -8.0f);
      EXPECT_NEAR(partner.motion().heading(), angle, 1e-3);
      EXPECT_FLOAT_EQ(partner.yaw(), angle > 180.0 ? 0.0f : 180.0f);
      // The player's turn grows by one degree a call: 10, 21, 33 and so on to 5005 after call 91.
      // It is compared without wrapping at 360.
      if (!no_spin)
        spin += spin_step++;
      EXPECT_FLOAT_EQ(player.yaw(), static_cast<float>(spin));
      last_x = x;
      last_y = y;
      if (coasting) {
        // Below 45 degrees it finishes on the next call.
        EXPECT_EQ(call::battle_partner5_OrbitPlayerStep(rdram, script, false), kScriptDoneGoOn);
        break;
      }
    }
    EXPECT_GT(call, 91);
    EXPECT_LT(call, 200);
    // Both yaws must be put back to 0 at the end, whatever the spin had added up to.
    EXPECT_EQ(player.yaw(), 0.0f);
    EXPECT_EQ(partner.yaw(), 0.0f);
  }
}

// Key 5 is the partner's status and key 2 the default that is asked only when 5 is absent.
// Transparency 14 or part flag 0x20 turns a chance of 60 into 0, while flag 0x40 leaves it at 60.
TEST_F(GlowSupportTest, TheChosenTargetsChanceForTheStatus) {
  const struct {
    std::initializer_list<std::pair<uint32_t, uint32_t>> table;
    int8_t transparency;
    uint32_t part_flags;
    int32_t chance;
  } cases[] = {
      {{{4, 10}, {5, 60}, {2, 25}}, 0, 0, 60},  // its own key
      {{{4, 10}, {2, 25}}, 0, 0, 25},           // the default key answers for it
      {{{4, 10}}, 0, 0, 0},                     // neither
      {{{5, 60}}, 14, 0, 0},                    // transparent
      {{{5, 60}}, 0, 0x20, 0},                  // the part is kept out
      {{{5, 60}}, 0, 0x40, 60},                 //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    add_target(2, c.table, c.transparency, c.part_flags);
    partner.target_actor() = static_cast<int16_t>(actor_id::enemy(2));
    partner.target_part() = 1;
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner5_TargetStatusChance(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.chance);
  }
  // Slot 9 was never filled. The call must still finish and write 0, or the script would read a
  // stale local word.
  partner.target_actor() = static_cast<int16_t>(actor_id::enemy(9));  // gone
  const ScriptInstance script = script_with({});
  EXPECT_EQ(call::battle_partner5_TargetStatusChance(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(0), 0);
}

// Targets with a chance of 0 add nothing to the sum or to the divisor: slots 0 and 2 give (40 +
// 81) / 2 = 60 after truncation, whether or not the other three are listed. With nobody counted
// the result is 0, not a division by zero.
TEST_F(GlowSupportTest, TheAverageCountsOnlyTheTargetsWithAChance) {
  add_target(0, {{5, 40}});
  add_target(1, {{5, 0}, {2, 90}});  // immune: its own key says 0
  add_target(2, {{2, 81}});          // the default key answers
  add_target(3, {{5, 70}}, 14);      // transparent
  add_target(4, {{5, 70}}, 0, 0x20);
  const struct {
    std::initializer_list<int32_t> slots;
    int32_t average;
  } cases[] = {{{0, 1, 2, 3, 4}, 60}, {{1, 3, 4}, 0}, {{}, 0}, {{2}, 81}, {{0, 9, 2}, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.average);
    list_targets(c.slots);
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner5_AverageTargetChance(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.average);
  }
}

// Only a count above the best replaces it and raises the mark: 3 beats 1 and 0 beats -1, but 5
// against 5 changes nothing. Local word 0 ends as 1 for any hits in these cases and 0 for none, so
// the count itself moves to word 10.
TEST_F(GlowSupportTest, TheHitCountIsKeptAsTheBest) {
  const addr_t display = make_effect(rdram);
  battle().player_effects_display() = display;
  const addr_t shown = EffectObject(rdram, display).data() + 0x24;
  const struct {
    int32_t hits;
    int8_t best;
    uint32_t flags2;
    int32_t local0;
    int8_t best_after;
    bool marked;
    uint32_t flags2_after;
  } cases[] = {
      {3, 1, 0, 1, 3, true, 0},         {0, 0, 0x02, 0, 0, false, 0x102},  {0, -1, 0, 0, 0, true, 0},
      {2, 5, 0x02, 1, 5, false, 0x102}, {5, 5, 0x100, 1, 5, false, 0x100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hits);
    battle().player_effect_11_turns() = c.best;
    battle().player_effect_11_mark() = 0;
    battle().flags2() = c.flags2;
    // A value that no case produces, so that an unmarked case can prove the display was left
    // alone.
    guest::store<int16_t>(rdram, shown, -9);
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.hits;
    // Word 15 starts dirty to show that the call clears it.
    script.localWords(15) = 77;
    EXPECT_EQ(call::battle_partner5_RecordHitCount(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.local0);
    EXPECT_EQ(script.localWords(10), c.hits);
    EXPECT_EQ(script.localWords(15), 0);
    EXPECT_EQ(battle().player_effect_11_turns(), c.best_after);
    EXPECT_EQ(battle().player_effect_11_mark(), c.marked ? 1 : 0);
    EXPECT_EQ(guest::load<int16_t>(rdram, shown), c.marked ? c.best_after : -9);
    EXPECT_EQ(battle().flags2(), c.flags2_after);
  }
}

}  // namespace
}  // namespace glow_support_test
}  // namespace game::battle_testing
