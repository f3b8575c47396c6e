// The seen actor types: the save bits and the battle bits, groups marked whole, the
// battle byte receiving the whole updated save byte, and the ability that sees them all.

#include "battle_script_api/seen_actor_types.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"
#include "data/battle_script_api.h"
#include "script_interpreter/save_vars.h"

namespace game::battle_testing {
namespace seen_actor_types_test {
namespace {

class SeenActorTypesTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    // Groups {0x21, 0x22, 0x30} and {0x40}.
    const addr_t group_a = alloc(4), group_b = alloc(4);
    // 0xFF ends a group's list of types and is not a member itself.
    for (uint32_t i = 0; i < 4; ++i)
      guest::store<uint8_t>(rdram, group_a + i, std::array<uint8_t, 4>{0x21, 0x22, 0x30, 0xFF}[i]);
    guest::store<uint8_t>(rdram, group_b, 0x40);
    guest::store<uint8_t>(rdram, group_b + 1, 0xFF);
    guest::store<uint32_t>(rdram, data::kActorTypeGroups, group_a);
    guest::store<uint32_t>(rdram, data::kActorTypeGroups + 4, group_b);
    // The zero word after the two group addresses ends the table.
    guest::store<uint32_t>(rdram, data::kActorTypeGroups + 8, 0);
  }
  // Eight types share a byte, lowest bit first, in the save data from byte 0x16D and in the battle
  // record from index 0. Type 0x22 is 34, so it is bit 2 of byte 4, save byte 0x171.
  int32_t save_bit(int32_t type) { return (save_byte_get(rdram, 0x16D + type / 8) >> (type % 8)) & 1; }
  int32_t battle_bit(int32_t type) { return (battle().seen_types(type / 8) >> (type % 8)) & 1; }
};

TEST_F(SeenActorTypesTest, RecordingMarksTheWholeGroupInTheSaveAndTheBattle) {
  call::record_actor_type_seen(rdram, 0x22);
  // Going through all 256 types also catches bits set by mistake outside the group.
  for (int32_t t = 0; t < 256; ++t) {
    const int32_t expected = t == 0x21 || t == 0x22 || t == 0x30;
    EXPECT_EQ(save_bit(t), expected) << t;
    EXPECT_EQ(battle_bit(t), expected) << t;
  }
  call::record_actor_type_seen(rdram, 0x05);  // in no group
  EXPECT_EQ(save_bit(0x05), 1);
  EXPECT_EQ(save_bit(0x40), 0);
  EXPECT_EQ(call::actor_type_seen(rdram, 0x30), 1);
  EXPECT_EQ(call::actor_type_seen(rdram, 0x31), 0);
}

TEST_F(SeenActorTypesTest, BattleMarksCountForActorsWithTheFlagOnly) {
  save_byte_set(rdram, 0x16D + 1, 0x04);  // type 10 seen in the save data
  // Type 0x0B is bit 3 of byte 1, next to type 10 at bit 2. The battle byte becomes 0x04 | 0x08 =
  // 0x0C, taking in the mark for type 10 from the save data, while the save byte itself stays
  // unchanged.
  call::mark_actor_type_seen_in_battle(rdram, 0x0B);
  EXPECT_EQ(save_bit(0x0B), 0);
  EXPECT_EQ(battle().seen_types(1), 0x0C);  // the whole save byte with the new bit
  EXPECT_EQ(call::actor_type_seen(rdram, 0x0B), 1);
  const BattleActor actor = add_actor(kOwner);
  actor.type() = 0x0B;
  // Without the flag the query for an actor goes by the save bits, so type 0x0B counts as unseen
  // here although the plain query above returns 1. With the flag set the battle bits decide.
  EXPECT_EQ(call::actor_type_seen_for_actor(rdram, actor), 0);
  actor.flags() = BattleActor::kSeenTypeUsesBattleBits;
  EXPECT_EQ(call::actor_type_seen_for_actor(rdram, actor), 1);
  actor.flags() = 0;
  actor.type() = 10;
  EXPECT_EQ(call::actor_type_seen_for_actor(rdram, actor), 1);
}

TEST_F(SeenActorTypesTest, TheEdgeTypesUseTheFirstAndLastSaveBytes) {
  call::record_actor_type_seen(rdram, 0);
  call::record_actor_type_seen(rdram, 255);
  EXPECT_EQ(save_byte_get(rdram, 0x16D), 0x01);
  // Type 255 is bit 7 of byte 31, and 0x16D + 31 = 0x18C. The mask makes the comparison hold
  // whether the byte comes back signed or unsigned.
  EXPECT_EQ(save_byte_get(rdram, 0x18C) & 0xFF, 0x80);
  EXPECT_EQ(battle().seen_types(31), 0x80);
}

TEST_F(SeenActorTypesTest, TheAbilitySeesEveryType) {
  const BattleActor actor = add_actor(kOwner);
  actor.type() = 0x77;
  EXPECT_EQ(call::actor_type_seen(rdram, 0x77), 0);
  // No bit is set for type 0x77 in either place, so the two results of 1 below can come only from
  // the ability.
  stand_ins().active_abilities.insert(kAbilityAllTypesSeen);
  EXPECT_EQ(call::actor_type_seen(rdram, 0x77), 1);
  EXPECT_EQ(call::actor_type_seen_for_actor(rdram, actor), 1);
  EXPECT_EQ(calls_to(call::is_ability_active.address).back().arg(0), kAbilityAllTypesSeen);
}

}  // namespace
}  // namespace seen_actor_types_test
}  // namespace game::battle_testing
