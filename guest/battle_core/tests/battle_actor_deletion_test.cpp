// Actors made by the real creation and then deleted: every heap block the creation took is
// given back once, the actor's last; the scripts it ran are stopped; its shadows, sprites,
// icons and status display are released; its enemy slot is cleared and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/actor_creation.h"
#include "boot_core_testing/fatal_halt.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_section.h"
#include "game_data/script_instance.h"
#include "script_interpreter/script_tables.h"

namespace game::battle_testing {
namespace battle_actor_deletion_test {
namespace {

// The heap's blocks as the creation takes them and the deletion gives them back.
struct HeapLog {
  recomp_func_t* alloc = nullptr;
  recomp_func_t* free = nullptr;
  std::vector<addr_t> allocated, freed;
};
HeapLog heap_log;
void logging_alloc(uint8_t* rdram, recomp_context* ctx) {
  heap_log.alloc(rdram, ctx);
  heap_log.allocated.push_back(static_cast<addr_t>(ctx->r2));
}
void logging_free(uint8_t* rdram, recomp_context* ctx) {
  heap_log.freed.push_back(static_cast<addr_t>(ctx->r4));
  heap_log.free(rdram, ctx);
}
int32_t sprite_release_result = 0;
void stand_in_sprite_release(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::npc_sprite_release.address);
  ctx->r2 = sprite_release_result;
}

constexpr addr_t kShadowFree = call::shadow_free.address, kIconRemove = call::status_icon_remove.address,
                 kEffectFree = call::free_effect_instance.address, kImgfx = call::npc_sprite_apply_imgfx_simple.address,
                 kRelease = call::npc_sprite_release.address, kDetach = call::detach_actor_decoration.address,
                 kPalette = call::apply_image_effect_to_actor.address;

class ActorDeletionTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    heap_log = HeapLog{};
    heap_log.alloc = recomp::overlays::find_function(call::game_alloc.address);
    heap_log.free = recomp::overlays::find_function(call::game_free.address);
    ASSERT_NE(heap_log.alloc, nullptr);
    ASSERT_NE(heap_log.free, nullptr);
    sprite_release_result = 0;
    stand_in(call::game_alloc.address, logging_alloc);
    stand_in(call::game_free.address, logging_free);
    stand_in(kShadowFree, record_only<kShadowFree>);
    stand_in(kIconRemove, record_only<kIconRemove>);
    stand_in(kEffectFree, record_only<kEffectFree>);
    stand_in(kImgfx, record_only<kImgfx>);
    stand_in(kRelease, stand_in_sprite_release);
    stand_in(kDetach, record_only<kDetach>);
    stand_in(kPalette, record_only<kPalette>);
  }

  // An enemy of three parts: one drawn with a shadow, one with a sprite but no render
  // record of its own, one with neither a sprite nor a movement record.
  BattleActor spawn_enemy(int32_t after_slot = -1) {
    write_sound_row(2);
    const addr_t anims = table({{1, 0x00120003}});
    const ActorBlueprint b =
        blueprint({.type = 2,
                   .init_script = idle_script(),
                   .parts = {{.index = 1, .anim_table = anims},
                             {.flags = ActorPartRecord::kNoRender, .index = 2, .anim_table = anims},
                             {.flags = ActorPartRecord::kNoMotion, .index = 3}}});
    const FormationEntry e(rdram, alloc(FormationEntry::kSize));
    e.blueprint() = b.address();
    e.home() = 3;
    for (int32_t i = 0; i <= after_slot; ++i)
      if (battle().enemy_actors(i) == 0)
        battle().enemy_actors(i) = 0x80199000u + 4u * static_cast<uint32_t>(i);
    return call::spawn_enemy_actor(rdram, e);
  }

  std::vector<addr_t> sorted(std::vector<addr_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(ActorDeletionTest, AnEnemyGivesBackEveryBlockItsCreationTookAndItsSlot) {
  const BattleActor enemy = spawn_enemy(1);  // slots 0 and 1 are taken
  ASSERT_TRUE(enemy);
  ASSERT_EQ(battle().enemy_actors(2), enemy.address());
  // The actor, three parts, two movement records, one render record and its init script.
  const std::vector<addr_t> taken = heap_log.allocated;
  ASSERT_EQ(taken.size(), 8u);
  // Its init script runs as its turn script; an idle script that has only an id is not
  // stopped.
  const int32_t script_id = enemy.script_id(1);
  const ScriptInstance turn = find_script_by_id(rdram, script_id);
  ASSERT_TRUE(turn);
  EXPECT_EQ(taken.back(), turn.address());
  enemy.script(1) = turn.address();
  const ScriptInstance idle = call::launch_script(rdram, idle_script(), 10, 0);
  enemy.script_id(0) = idle.scriptId();
  const addr_t effect = make_effect(rdram);
  enemy.rating_effect() = effect;
  const addr_t effect_data = guest::load<uint32_t>(rdram, effect + 0xC);
  guest::store<uint32_t>(rdram, effect_data + 0x24, enemy.address());
  guest::store<uint32_t>(rdram, effect_data + 0x20, 0x1234);

  const ActorPartRecord p1 = enemy.first_part(), p2 = p1.next_part();
  p1.flags() = p1.flags() & ~ActorPartRecord::kNoShadow;  // the first part keeps a shadow
  p1.shadow() = 21;
  const int32_t actor_shadow = enemy.shadow(), icons = enemy.status_icons();
  const addr_t display = enemy.status_display();
  const int32_t sprite1 = p1.sprite_instance(), sprite2 = p2.sprite_instance();
  recorded().clear();
  call::btl_delete_actor(rdram, enemy.address());

  EXPECT_EQ(sorted(heap_log.freed), sorted(taken));
  ASSERT_FALSE(heap_log.freed.empty());
  EXPECT_EQ(heap_log.freed.back(), taken.front());  // the actor's own block last
  EXPECT_FALSE(is_script_id_live(rdram, script_id));
  EXPECT_TRUE(is_script_id_live(rdram, idle.scriptId()));
  EXPECT_EQ(battle().enemy_actors(2), 0u);
  EXPECT_EQ(battle().enemy_actors(0), 0x80199000u);
  EXPECT_EQ(battle().enemy_actors(1), 0x80199004u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, effect_data + 0x24), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, effect_data + 0x20), 0x1234u);

  // The services in their order, with what the actor and its parts held.
  std::vector<std::pair<addr_t, int32_t>> seen;
  for (const Recorded& c : recorded())
    seen.emplace_back(c.address, c.address == kDetach || c.address == kPalette ? c.arg(1) : c.arg(0));
  const std::vector<std::pair<addr_t, int32_t>> expected = {{kDetach, 0},
                                                            {kDetach, 1},
                                                            {kPalette, 0},
                                                            {kShadowFree, 21},
                                                            {kImgfx, sprite1},
                                                            {kRelease, sprite1},
                                                            {kImgfx, sprite2},
                                                            {kRelease, sprite2},
                                                            {kShadowFree, actor_shadow},
                                                            {kIconRemove, icons},
                                                            {kEffectFree, static_cast<int32_t>(display)}};
  EXPECT_EQ(seen, expected);
  for (const Recorded& c : calls_to(kImgfx))
    for (int i = 1; i < 7; ++i)
      EXPECT_EQ(c.arg(i), 0) << i;
}

TEST_F(ActorDeletionTest, PartsKeepTheBlocksTheirFlagsSayTheyDoNotOwnAndPartlessActorsFreeOnlyThemselves) {
  const BattleActor enemy = spawn_enemy();
  const ActorPartRecord p1 = enemy.first_part();
  const addr_t motion = p1.motion().address(), render = p1.render().address();
  p1.flags() = p1.flags() | ActorPartRecord::kNoMotion | ActorPartRecord::kNoRender | ActorPartRecord::kNoShadow;
  const std::vector<addr_t> taken = heap_log.allocated;
  // Its init script's record is its script's, which runs on: no turn script names it.
  const addr_t init_script = find_script_by_id(rdram, enemy.script_id(1)).address();
  call::btl_delete_actor(rdram, enemy.address());
  std::vector<addr_t> kept = taken;
  std::erase_if(kept, [&](addr_t a) { return std::count(heap_log.freed.begin(), heap_log.freed.end(), a) != 0; });
  EXPECT_EQ(sorted(kept), sorted({motion, render, init_script}));
  EXPECT_EQ(battle().enemy_actors(0), 0u);

  // An actor without parts, in no slot (as the partner is).
  const addr_t partner = call::game_alloc(rdram, BattleActor::kSize);
  clear(partner, BattleActor::kSize);
  const BattleActor bare(rdram, partner);
  bare.shadow() = 9;
  bare.status_icons() = 4;
  battle().enemy_actors(5) = 0x80199000u;
  battle().partner_actor() = partner;
  heap_log.freed.clear();
  recorded().clear();
  call::btl_delete_actor(rdram, partner);
  EXPECT_EQ(heap_log.freed, (std::vector<addr_t>{partner}));
  EXPECT_EQ(calls_to(kShadowFree).size(), 1u);
  EXPECT_EQ(calls_to(kShadowFree)[0].arg(0), 9);
  EXPECT_EQ(calls_to(kIconRemove)[0].arg(0), 4);
  EXPECT_TRUE(calls_to(kRelease).empty());
  EXPECT_EQ(battle().enemy_actors(5), 0x80199000u);
  EXPECT_EQ(battle().partner_actor(), partner);  // the caller clears its own word
}

TEST_F(ActorDeletionTest, ThePlayerGivesBackItsBlocksWithoutTouchingSpritesOrSlots) {
  const BattleActor player = setup_player();
  const std::vector<addr_t> taken = heap_log.allocated;
  ASSERT_EQ(taken.size(), 4u);  // the actor, its part, the part's movement and render records
  const ActorPartRecord part = player.first_part();
  const int32_t script_id = 77;
  player.script(2) = 0x80199100;  // an event handler that is running
  player.script_id(2) = script_id;
  battle().enemy_actors(0) = player.address();  // never searched for the player
  recorded().clear();
  call::btl_delete_player_actor(rdram, player.address());
  EXPECT_EQ(heap_log.freed,
            (std::vector<addr_t>{part.motion().address(), part.render().address(), part.address(), player.address()}));
  EXPECT_EQ(battle().enemy_actors(0), player.address());
  std::vector<addr_t> order;
  for (const Recorded& c : recorded())
    order.push_back(c.address);
  EXPECT_EQ(order, (std::vector<addr_t>{kDetach, kDetach, kShadowFree, kIconRemove, kEffectFree}));
}

TEST_F(ActorDeletionTest, ASpriteThatCannotBeReleasedStopsTheDeletionForGood) {
  const BattleActor enemy = spawn_enemy();
  sprite_release_result = 1;
  test_data::expect_parks(ctx, [&] { call::btl_delete_actor(rdram, enemy.address()); });
}

}  // namespace
}  // namespace battle_actor_deletion_test
}  // namespace game::battle_testing
