// The small script functions of the partner attack file, called as the interpreter calls
// them, with the values worked out from the game's behaviour, apart from the code.

#include "battle_damage/partner_attack_natives.h"

#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "game_data/effects.h"

namespace game::attack_testing {
namespace partner_attack_natives_test {
namespace {

class PartnerAttackNativesTest : public AttackTest {};

TEST_F(PartnerAttackNativesTest, ChooseTargetByPositionTakesTheOrderedEntryAndClampsThePosition) {
  BattleActor owner = partner();
  // Three entries in the list; the order puts entry 2 first, then 0, then 1.
  const int16_t ids[] = {0x201, 0x202, 0x203};
  for (int i = 0; i < 3; i++) {
    owner.target(i).actor() = ids[i];
    owner.target(i).part_index() = static_cast<int16_t>(0x100 + 10 * i + 1);  // the low byte is the part
  }
  owner.target_count() = 3;
  const int8_t order[] = {2, 0, 1};
  for (int i = 0; i < 3; i++)
    owner.target_order(i) = order[i];
  struct Case {
    int32_t position;
    int32_t stored;  // the list position used
  };
  for (const Case c : {Case{0, 0}, {1, 0}, {2, 1}, {3, 2}, {9, 2}}) {
    ScriptInstance script = script_with_args({77, c.position, testing::LW(5)}, actor_id::kPartner);
    EXPECT_EQ(ChooseTargetByPosition(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(5), c.stored) << c.position;
    const int e = order[c.stored];
    EXPECT_EQ(owner.target_actor(), ids[e]) << c.position;
    EXPECT_EQ(owner.target_part(), static_cast<int8_t>(10 * e + 1)) << c.position;
  }
  // An empty list stores -1 and leaves the chosen target alone.
  owner.target_count() = 0;
  owner.target_actor() = 0x123;
  ScriptInstance script = script_with_args({0, 1, testing::LW(5)}, actor_id::kPartner);
  EXPECT_EQ(ChooseTargetByPosition(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(5), -1);
  EXPECT_EQ(owner.target_actor(), 0x123);
}

TEST_F(PartnerAttackNativesTest, SmallReadsAndFlags) {
  target().blueprint().level() = 200;
  ScriptInstance script = script_with_args({kTargetId, testing::LW(2)});
  EXPECT_EQ(ReadActorLevel(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(2), 200);  // unsigned

  // The twins read and raise what the player damage code's pair does.
  for (const auto& [value, read] : {std::pair{6, 6}, {0, 0}, {-3, 0}}) {
    battle().action_result() = static_cast<int8_t>(value);
    script = script_with_args({testing::LW(4)});
    script.localWords(4) = 99;
    EXPECT_EQ(ReadBattleByte81Twin(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(4), read);
  }
  battle().flags1() = 0x4;
  EXPECT_EQ(RaiseBattleFlag200000Twin(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().flags1(), 0x200004u);

  for (const auto& [damage, tier] : {std::pair{3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 3}, {99, 3}, {-5, 0}}) {
    battle().hit_damage() = static_cast<int16_t>(damage);
    script.localWords(0) = -1;
    EXPECT_EQ(ReadLastDamageTier(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), tier) << damage;
  }
}

TEST_F(PartnerAttackNativesTest, OffsetEffectInstanceMovesTheDataWords) {
  const addr_t instance = alloc(EffectObject::kSize);
  const addr_t data = alloc(0x20);
  EffectObject(rdram, instance).data() = data;
  guest::store<float>(rdram, data + 0x04, 1.5f);
  guest::store<float>(rdram, data + 0x08, -2.0f);
  guest::store<float>(rdram, data + 0x0C, 10.0f);
  ScriptInstance script = script_with_args({static_cast<int32_t>(instance), 3, -4, 0});
  EXPECT_EQ(OffsetEffectInstance(rdram, script, true), kScriptDoneGoOn);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, data + 0x04), 4.5f);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, data + 0x08), -6.0f);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, data + 0x0C), 10.0f);
}

TEST_F(PartnerAttackNativesTest, FreePartnerActorDeletesThePartnerAndKeepsItsSlot) {
  std::vector<addr_t> deleted;
  static std::vector<addr_t>* log;
  log = &deleted;
  stand_in(call::btl_delete_actor.address, [](uint8_t* rdram, recomp_context* ctx) {
    (void)rdram;
    log->push_back(static_cast<addr_t>(ctx->r4));
  });
  const addr_t partner_address = battle().partner_actor();
  ScriptInstance script = script_with_args({});
  EXPECT_EQ(FreePartnerActor(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(deleted, std::vector<addr_t>{partner_address});
  EXPECT_EQ(battle().partner_actor(), partner_address);
  // Without a partner nothing is freed.
  battle().partner_actor() = 0;
  EXPECT_EQ(FreePartnerActor(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(deleted.size(), 1u);
}

}  // namespace
}  // namespace partner_attack_natives_test
}  // namespace game::attack_testing
