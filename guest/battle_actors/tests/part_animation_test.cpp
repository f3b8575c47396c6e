// Part animation by id and index (the player through player sprite slot 0, the others
// through their sprite instances), the setters by id, the player's animation by key with
// its remaps, and the auxiliary script.

#include <gtest/gtest.h>

#include "battle_actor_fixture.h"
#include "battle_actors/part_animation.h"
#include "calls/battle_actors.h"
#include "data/battle_actors.h"
#include "game_data/script_instance.h"

namespace game::battle_testing {
namespace part_animation_test {
namespace {

// Builds a player, a partner and an enemy in guest memory, hangs them on the battle record and
// calls the animation functions and setters on them, mostly by actor id and part index. The high
// byte of an id picks the class and the low byte the slot, so 0x204 is enemy 4. Sprite calls are
// recorded, and every part has its own instance number, so the number in a recorded call tells
// which part was resolved. Other results are read back from the actor and part records.
class PartAnimationTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    // Player and partner with one part, enemy 4 with parts 1 and 2, each with a sprite.
    player = actor(actor_id::kPlayer, {1}, 0);
    // Its two parts get sprite instances 20 and 21, as the enemy's get 30 and 31.
    partner = actor(actor_id::kPartner, {1, 2}, 20);
    enemy = actor(actor_id::enemy(4), {1, 2}, 30);
    battle().player_actor() = player.address();
    battle().partner_actor() = partner.address();
    battle().enemy_actors(4) = enemy.address();
    // Done last, so that a test counts only the calls it makes itself.
    recorded().clear();
  }

  // Allocates one part with its blueprint per index and chains them in the order given, with
  // instance numbers counting up from first_instance. The tests request animations other than the
  // initial 0x100, since a request for the one already playing is ignored.
  BattleActor actor(int32_t id, std::initializer_list<int8_t> indexes, int32_t first_instance) {
    const BattleActor a(rdram, alloc(BattleActor::kSize));
    a.id() = static_cast<int16_t>(id);
    // A record at address 0 tests false, which marks the first pass: that part goes into the
    // actor's head pointer, each later one into its predecessor's next.
    ActorPartRecord previous(rdram, 0);
    int32_t instance = first_instance;
    for (const int8_t index : indexes) {
      const ActorPartRecord part(rdram, alloc(ActorPartRecord::kSize));
      part.blueprint_ptr() = alloc(PartBlueprint::kSize);
      part.blueprint().index() = index;
      part.sprite_instance() = instance++;
      part.anim_rate() = 1.5f;
      part.anim() = 0x100;
      part.next() = 0;
      if (previous)
        previous.next() = part.address();
      else
        a.first_part_ptr() = part.address();
      previous = part;
    }
    return a;
  }

  BattleActor player{nullptr, 0}, partner{nullptr, 0}, enemy{nullptr, 0};
};

TEST_F(PartAnimationTest, AnimationChangesReachTheSpriteOfTheResolvedPart) {
  const ActorPartRecord enemy2 = enemy.first_part().next_part();
  call::change_actor_part_anim(rdram, 0x204, 2, 0x00330002);
  EXPECT_EQ(enemy2.anim(), 0x00330002);
  auto animates = calls_to(call::npc_sprite_animate.address);
  ASSERT_EQ(animates.size(), 1u);
  EXPECT_EQ(animates[0].arg(0), 31);
  EXPECT_EQ(animates[0].word[1], 0x00330002u);
  EXPECT_FLOAT_EQ(animates[0].farg(2), 1.5f);
  // The part keeps what the sprite call returned, here the recorder's value for instance 31.
  EXPECT_EQ(enemy2.anim_result(), signal_of(31, 1));

  // The animation it already plays and a negative id leave the sprite alone.
  enemy2.anim_result() = 0xDEAD;
  call::change_actor_part_anim(rdram, 0x204, 2, 0x00330002);
  call::change_actor_part_anim(rdram, 0x204, 2, -1);
  // 0x300 belongs to none of the three classes set up here, so no sprite may be touched.
  call::change_actor_part_anim(rdram, 0x300, 1, 0x5);
  EXPECT_EQ(calls_to(call::npc_sprite_animate.address).size(), 1u);
  EXPECT_EQ(enemy2.anim_result(), 0xDEADu);
  EXPECT_EQ(enemy2.anim(), 0x00330002);

  // A partner index no part carries animates its first part.
  call::change_actor_part_anim(rdram, 0x100, 7, 0x44);
  EXPECT_EQ(partner.first_part().anim(), 0x44);
  animates = calls_to(call::npc_sprite_animate.address);
  ASSERT_EQ(animates.size(), 2u);
  EXPECT_EQ(animates[1].arg(0), 20);

  // The player plays through player sprite slot 0, whatever the index.
  call::change_actor_part_anim(rdram, 0, 5, 0x77);
  const auto player_calls = calls_to(call::player_sprite_animate.address);
  ASSERT_EQ(player_calls.size(), 1u);
  EXPECT_EQ(player_calls[0].arg(0), 0);
  EXPECT_EQ(player_calls[0].word[1], 0x77u);
  EXPECT_EQ(player.first_part().anim(), 0x77);

  // change_part_anim takes the class from the actor's own id.
  call::change_part_anim(rdram, partner, partner.first_part().next_part(), 0x45);
  EXPECT_EQ(partner.first_part().next_part().anim(), 0x45);
  EXPECT_EQ(calls_to(call::npc_sprite_animate.address).back().arg(0), 21);
}

TEST_F(PartAnimationTest, SettersByIdReachTheActorOrThePart) {
  // 450 stays 450: the yaw is stored without being wrapped into one turn.
  call::set_actor_yaw(rdram, 0x204, 450);
  EXPECT_FLOAT_EQ(enemy.yaw(), 450.0f);
  call::set_actor_part_yaw(rdram, 0x204, 2, -30);
  EXPECT_FLOAT_EQ(enemy.first_part().next_part().yaw(), -30.0f);
  // The partner has no part 9, so the rate falls back to its first part, as animations do.
  call::set_actor_part_anim_rate(rdram, 0x100, 9, 0.25f);
  EXPECT_FLOAT_EQ(partner.first_part().anim_rate(), 0.25f);
  call::set_actor_part_anim_rate(rdram, 0x204, 2, 2.0f);
  EXPECT_FLOAT_EQ(enemy.first_part().next_part().anim_rate(), 2.0f);

  const struct {
    int32_t id, index;
    guest::Field<uint32_t> flags;
  } cases[] = {
      {0x000, 3, player.flags()},                            // the player's index is ignored
      {0x100, 0, partner.flags()},                           // index 0: the actor
      {0x100, 2, partner.first_part().next_part().flags()},  // other indexes: the part
      {0x204, 1, enemy.first_part().flags()},
  };
  for (const auto& c : cases) {
    // Each row starts from 0x11: setting 0x300 gives 0x311, and clearing 0x101 takes away bits
    // 0x100 and 0x1, leaving 0x210.
    c.flags = 0x11;
    call::set_actor_or_part_flags(rdram, c.id, c.index, 0x300u);
    EXPECT_EQ(c.flags.get(), 0x311u) << c.id << " " << c.index;
    call::clear_actor_or_part_flags(rdram, c.id, c.index, 0x101u);
    EXPECT_EQ(c.flags.get(), 0x210u) << c.id << " " << c.index;
  }
  // The player's flags went to the actor, even with index 3, so its part must still have none.
  EXPECT_EQ(player.first_part().flags(), 0u);
}

TEST_F(PartAnimationTest, ThePlayersAnimationForAKeyFollowsItsHpAndStatus) {
  // The requested keys and their remapped ones are both listed, so a missed remap shows as another
  // animation, such as 0x128 in place of 0x129.
  player.first_part().anim_table() =
      table({{1, 0x101}, {4, 0x104}, {18, 0x118}, {22, 0x122}, {24, 0x124}, {26, 0x126}, {28, 0x128}, {29, 0x129}});
  // At 5 HP key 1 becomes 26, 18 becomes 22 and 28 becomes 29, while at 6 HP key 1 stays. Status 9
  // also turns 1 into 26 and status 4 turns 18 into 24, but at 3 HP the HP rule has already made
  // it 22. Special mode leaves key 1 alone at 5 HP.
  const struct {
    int8_t hp;
    int8_t status;
    bool special;
    int32_t key;
    uint32_t anim;
  } cases[] = {
      {5, 0, false, 1, 0x126},  {6, 0, false, 1, 0x101},   {5, 0, false, 18, 0x122}, {5, 0, false, 28, 0x129},
      {10, 9, false, 1, 0x126}, {10, 4, false, 18, 0x124}, {3, 4, false, 18, 0x122},  // remapped to 22 first
      {5, 0, true, 1, 0x101},   {10, 0, false, 30, 0x101},                            // an unlisted key: key 1
  };
  for (const auto& c : cases) {
    player_stats(rdram).hp() = c.hp;
    player.status_key() = c.status;
    // Written whole for each row, so special mode does not last into the next one.
    battle().flags2() = c.special ? BattleRecord::kSpecialMode : 0;
    EXPECT_EQ(call::player_anim_for_key(rdram, c.key), c.anim) << int(c.hp) << " " << int(c.status) << " " << c.key;
  }
  player.first_part().anim_table() = 0;
  EXPECT_EQ(call::player_anim_for_key(rdram, 1), 0u);
}

TEST_F(PartAnimationTest, TheAuxiliaryScriptStartsWithItsArgument) {
  // The long pause keeps the script from reaching its end before its instance is examined.
  testing::Bytecode(rdram, data::kActorAuxScript).op(testing::op::PAUSE_FRAMES, 1000).end();
  const ScriptInstance script = call::launch_actor_aux_script(rdram, 1234);
  ASSERT_TRUE(script);
  EXPECT_EQ(script.localWords(0), 1234);
  EXPECT_EQ(script.runPriority(), 10);
}

}  // namespace
}  // namespace part_animation_test
}  // namespace game::battle_testing
