// The eighth partner overlay against values worked out apart from the code: the marker
// byte, the chosen target's size, the marker and animation switch with the turn's flags,
// the offset at the player's size, the player's holding statuses and the targets' mean
// chance with the targets that do not count.

#include "battle_partners/player_support.h"
#include "battle_actors/actor_creation.h"
#include "data/battle_actors.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace player_support_test {
namespace {

// Calls the eighth overlay's natives directly, each with a script handle, instead of letting a
// script run them. A test writes its inputs into guest memory (the battle record, actor and part
// fields, the script's argument and local words), calls one native and reads back what it stored.
// Natives that answer in local word 0 go through one helper, which also checks the returned
// status. Guest memory is not reset between the rows of a table, so each row must write the inputs
// it depends on.
class PlayerSupportTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(8);
    partner = add_actor(actor_id::kPartner);
    // Two parts, because the animation table test checks that the second one is not touched.
    player = add_actor(actor_id::kPlayer, {1, 2});
  }

  // An enemy in `slot` whose blueprint gives the move's chance `chance`.
  BattleActor enemy_with_chance(int32_t slot, uint8_t chance) {
    const BattleActor e = add_actor(actor_id::enemy(slot), {0, 1});
    // Each enemy gets its own blueprint, so targets in one list can carry different chances;
    // clearing it leaves the chance as the one nonzero field.
    const ActorBlueprint b(rdram, alloc(ActorBlueprint::kSize));
    clear(b.address(), ActorBlueprint::kSize);
    b.partner_chance_factor() = chance;
    e.blueprint_ptr() = b.address();
    return e;
  }
  void aim_partner_at(int32_t i, int32_t id, int16_t part_index) {
    partner.target(i).actor() = static_cast<int16_t>(id);
    partner.target(i).part_index() = part_index;
  }
  int32_t local0_after(addr_t native, std::initializer_list<int32_t> words = {}) {
    const ScriptInstance script = script_with(words);
    // A value no case expects: a native that failed to write word 0 would otherwise pass wherever
    // the expected result is 0.
    script.localWords(0) = 12345;
    EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true), kScriptDoneGoOn);
    return script.localWords(0);
  }

  BattleActor partner{nullptr, 0}, player{nullptr, 0};
};

TEST_F(PlayerSupportTest, TheStoredCountIsTheMarkerByteSignExtended) {
  // Includes both ends of the signed byte. Marker -1 must come back as -1, where a zero-extending
  // read would give 255.
  for (const int8_t marker : {int8_t{1}, int8_t{-1}, int8_t{0}, int8_t{127}, int8_t{-128}}) {
    battle().player_dimmed() = marker;
    EXPECT_EQ(local0_after(call::battle_partner8_GetStoredCount.address), marker);
  }
}

TEST_F(PlayerSupportTest, TheTargetsSizeIsItsMeanSizeHalfAsMuchAgain) {
  // The mean is truncated before it is scaled: 24 and 31 average to 27, and half as much again is
  // 40.5, stored as 40. Truncating only at the end would give 41.
  const struct {
    uint8_t width, height;
    int32_t value;
  } cases[] = {{24, 31, 40}, {24, 24, 36}, {1, 2, 1}, {0, 0, 0}, {255, 255, 382}, {3, 0, 1}};
  const BattleActor target = add_actor(actor_id::enemy(5));
  partner.target_actor() = static_cast<int16_t>(actor_id::enemy(5));
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.width});
    target.size_x() = c.width;
    target.size_y() = c.height;
    EXPECT_EQ(local0_after(call::battle_partner8_TargetSizeScale.address), c.value);
  }
  // No actor in the chosen target's place: size 0.
  partner.target_actor() = static_cast<int16_t>(actor_id::enemy(9));
  EXPECT_EQ(local0_after(call::battle_partner8_TargetSizeScale.address), 0);
}

TEST_F(PlayerSupportTest, TheSupportSwitchesThePlayersAnimationsAndClearsTheTurnsPlayerEffect) {
  // The marker follows bit 0x2 of flags2 alone: 0x42 gives 1, while 0xFFFFFFFD, with every other
  // bit set, gives -1.
  const struct {
    uint32_t flags1, flags2;
    int8_t marker;
  } cases[] = {{0xFFFFFFFFu, 0x2, 1}, {0x04000001u, 0x0, -1}, {0x0, 0xFFFFFFFDu, -1}, {0x0BFFFFFFu, 0x42, 1}};
  const ActorPartRecord first = player.first_part();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags1);
    const BattleRecord b = battle();
    b.flags1() = c.flags1;
    b.flags2() = c.flags2;
    // Nonzero beforehand, so that the 0 expected after the call proves a write.
    b.room_set_byte() = 3;
    first.anim_table() = data::kPlayerAnimTable;
    EXPECT_EQ(call::battle_partner8_ClearTurnFlags(rdram, script_with({}), true), kScriptDoneGoOn);
    EXPECT_EQ(b.player_dimmed(), c.marker);
    EXPECT_EQ(first.anim_table(), data::kPlayerSupportAnimTable);
    EXPECT_EQ(b.room_set_byte(), 0);
    // Just the one bit goes: 0xFFFFFFFF becomes 0xFBFFFFFF, and 0x0BFFFFFF, which lacks the bit,
    // stays as it is.
    EXPECT_EQ(b.flags1(), c.flags1 & ~0x04000000u);
    EXPECT_EQ(b.flags2(), c.flags2);
    // And back to the usual ones.
    EXPECT_EQ(call::battle_partner8_SetPlayerPartAnimTable(rdram, script_with({}), true), kScriptDoneGoOn);
    EXPECT_EQ(first.anim_table(), data::kPlayerAnimTable);
    // Switching back restores the table only; the marker keeps the value the first call gave it.
    EXPECT_EQ(b.player_dimmed(), c.marker);
  }
  // The second part is left alone.
  const ActorPartRecord second = first.next_part();
  // Matches neither animation table, so a write of either one would show.
  second.anim_table() = 0x80001234;
  call::battle_partner8_ClearTurnFlags(rdram, script_with({}), true);
  EXPECT_EQ(second.anim_table(), 0x80001234u);
}

TEST_F(PlayerSupportTest, TheOffsetIsScaledByThePlayersSizeAndTruncated) {
  using testing::LW;
  // The sum is truncated toward zero, not the scaled offset: 10 with -5 at 1.5 is 2.5, stored as
  // 2, while cutting -7.5 to -7 first would give 3. Likewise 4 with -3 at 1.5 is -0.5, stored as
  // 0.
  const struct {
    int32_t x, y, dx, dy;
    float scale;
    int32_t out_x, out_y;
  } cases[] = {{10, 0, 5, 0, 1.5f, 17, 0},   {10, 0, -5, 0, 1.5f, 2, 0},      {-10, 4, 5, -3, 1.5f, -2, -0},
               {0, 100, 7, -7, 0.5f, 3, 96}, {20, -20, 3, 3, 2.25f, 26, -13}, {0, 0, 1, -1, 0.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    player.size_factor() = c.scale;
    // dy comes through a variable, as scripts pass it.
    const ScriptInstance script = script_with({c.dx, LW(5)});
    script.localWords(5) = c.dy;
    script.localWords(0) = c.x;
    script.localWords(1) = c.y;
    EXPECT_EQ(call::battle_partner8_OffsetByScale(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.out_x);
    EXPECT_EQ(script.localWords(1), c.out_y);
  }
}

TEST_F(PlayerSupportTest, ThePlayersStatusHoldsTheSupportFromThreeToEightOrUnderTheLowStatus) {
  // Either condition is enough: status 9 is outside the range, yet low status 12 still gives 1.
  // Low status 11 does not count, and neither does a negative status.
  const struct {
    int8_t status, low_status;
    int32_t held;
  } cases[] = {{2, 0, 0}, {3, 0, 1}, {5, 0, 1}, {8, 0, 1}, {9, 0, 0}, {-1, 0, 0}, {0, 12, 1}, {0, 11, 0}, {9, 12, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.status});
    player.status_key() = c.status;
    player.status_key_12() = c.low_status;
    EXPECT_EQ(local0_after(call::battle_partner8_CheckPlayerStatus.address), c.held);
  }
}

TEST_F(PlayerSupportTest, TheMeanChanceCountsOnlyTheTargetsTheMoveCanReach) {
  struct Target {
    uint8_t chance;
    bool transparent = false, untouchable = false;
  };
  // A target that does not count leaves the divisor as well as the sum: 30, 0 and 50 give 80 / 2 =
  // 40, not 80 / 3 = 26. When no target is left the result is 0, with no division by zero.
  const struct {
    const char* what;
    std::vector<Target> targets;
    int32_t mean;
  } cases[] = {
      {"three targets, one at 0", {{30}, {0}, {50}}, 40},
      {"the mean is truncated", {{30}, {45}}, 37},
      {"a transparent target", {{30}, {90, true}, {50}}, 40},
      {"an untouchable part", {{30}, {90, false, true}}, 30},
      {"none counts", {{0}, {80, true}}, 0},
      {"no targets", {}, 0},
      {"a chance above 127 is unsigned", {{200}, {100}}, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t slot = 0;
    for (const Target& t : c.targets) {
      const BattleActor e = enemy_with_chance(slot, t.chance);
      e.transparency_key() = t.transparent ? 14 : 0;
      // The list names the second part; the first one's flags do not matter.
      this->part(e, 0).flags3() = 0x20;
      // An ordinary part still has a nonzero flags3, so a check for any set bit instead of 0x20
      // would wrongly drop it.
      this->part(e, 1).flags3() = t.untouchable ? 0x20u : 0x10u;
      aim_partner_at(slot, actor_id::enemy(slot), 1);
      ++slot;
    }
    // Entries written by a longer earlier row remain in the target list; the count is what keeps
    // them out of this row's mean.
    partner.target_count() = static_cast<int8_t>(slot);
    EXPECT_EQ(local0_after(call::battle_partner8_AverageTargetChance.address), c.mean);
  }
  // A refused list (count -1) gives 0.
  partner.target_count() = -1;
  EXPECT_EQ(local0_after(call::battle_partner8_AverageTargetChance.address), 0);
}

}  // namespace
}  // namespace player_support_test
}  // namespace game::battle_testing
