// The NPC lists and records: creation in the field and in battle, deletion, the
// lookups, shadows, motion trails and sprite swaps.

#include <gtest/gtest.h>

#include "calls/hud_sprites.h"
#include "data/boot_core.h"
#include "entities_models/shadows.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_record.h"
#include "npc_fixture.h"

namespace game::npc_testing {
namespace npc_records_test {
namespace {

// Follows NPC records through their life: creation from a create-info block, lookup by index or
// id, changes of shadow, trail and sprite, and deletion. The field and battle lists have separate
// slots and heaps but share one count and one active-list pointer. The in-battle status picks the
// heap, while select_npc_list and reset_npc_list pick the list, so several tests change one
// without the other. Conditions that halt the thread are run in a child process, since such a call
// does not come back.
class NpcRecords : public NpcTest {};

TEST_F(NpcRecords, CreationFillsTheLowestSlotWithTheCreatedValues) {
  // A draw callback of 0 stands for none given; creation must fill in the routine that does
  // nothing.
  const NpcCreateInfo info = create_info(0x00000100, 0x00070003, 0x80401000, 0);
  const int32_t index = create_npc_with_anims(rdram, info, 0x80402000);
  ASSERT_EQ(index, 0);
  const NpcRecord npc = npc_by_list_index(rdram, index);
  ASSERT_FALSE(npc.is_null());
  EXPECT_EQ(data::field_npc_slots(rdram, 0), npc.address());
  EXPECT_EQ(data::active_npc_list(rdram), data::field_npc_slots.address);
  EXPECT_GE(npc.address(), data::kGeneralHeap);
  EXPECT_LT(npc.address(), data::kGeneralHeap + kGeneralHeapSize);
  // The 0x100 asked for is kept, and creation adds 0x00410011 to it.
  EXPECT_EQ(npc.flags(), 0x00410111u);
  EXPECT_EQ(npc.update_callback(), 0x80401000u);
  EXPECT_EQ(npc.draw_callback(), 0x80038470u);  // npc_callback_none
  EXPECT_EQ(npc.animation(), 0x00070003u);
  EXPECT_EQ(npc.animation_list(), 0x80402000u);
  EXPECT_EQ(npc.collision_diameter(), 32);
  EXPECT_EQ(npc.collision_height(), 64);
  EXPECT_EQ(npc.render_mode(), 13);
  EXPECT_EQ(npc.base_alpha(), 255);
  EXPECT_EQ(npc.frame_alpha(), 255);
  EXPECT_EQ(npc.jump_scale(), 1.0f);
  EXPECT_EQ(npc.move_speed(), 4.0f);
  EXPECT_EQ(npc.scale().y(), 1.0f);
  EXPECT_EQ(npc.animation_speed(), 1.0f);
  EXPECT_EQ(npc.collision_mask(), 0x20000u);
  EXPECT_EQ(npc.floor_collider(), -1);
  EXPECT_EQ(npc.wall_collider(), -1);
  EXPECT_EQ(npc.draw_scale_y(), 1.0f);
  EXPECT_EQ(npc.shadow_scale(), 1.0f);
  EXPECT_EQ(npc.trail_buffer(), 0u);
  // Its sprite instance shows sprite 7, and it has a shadow at the origin.
  ASSERT_EQ(npc.sprite_instance(), 0);
  // The sprite id is the upper half of the animation: 0x00070003 gives 7.
  EXPECT_EQ(npc_sprite_instances(rdram, 0).sprite_id(), 7);
  const Shadow shadow = shadow_lookup(rdram, npc.shadow_index());
  ASSERT_FALSE(shadow.is_null());
  EXPECT_EQ(shadow.flags(), kShadowInUse);
  EXPECT_EQ(data::npc_list_count(rdram), 1);
  EXPECT_EQ(data::npc_player_push_switch(rdram), 1);
}

TEST_F(NpcRecords, BattleNpcsLiveInTheBattleListAndHeapWithTheBattleBit) {
  const NpcRecord field = make_npc();
  // Resets the battle tables and makes the battle list active; the field NPC must still be in its
  // slot afterwards.
  select_context(1);
  const int32_t index = create_npc_basic(rdram, create_info());
  // Slot 0 of the battle list: bit 0x800 marks the list, and the rest is the slot number. Lookup
  // and deletion accept the index with that bit in it.
  EXPECT_EQ(index, 0x800);
  const NpcRecord npc = npc_by_list_index(rdram, index);
  EXPECT_EQ(data::battle_npc_slots(rdram, 0), npc.address());
  EXPECT_GE(npc.address(), data::kBattleHeap);
  EXPECT_LT(npc.address(), data::kBattleHeap + kBattleHeapSize);
  EXPECT_EQ(data::field_npc_slots(rdram, 0), field.address()) << "the battle's reset leaves the field list alone";
  delete_npc_by_index(rdram, index);
  EXPECT_EQ(data::battle_npc_slots(rdram, 0), 0u);
}

TEST_F(NpcRecords, SelectingTheFieldListAfterABattleKeepsItsNpcs) {
  const NpcRecord a = make_npc(), b = make_npc();
  status.in_battle() = 1;
  // Called directly rather than through select_context, so that the NPC list alone changes hands
  // and the other systems stay as they are.
  reset_npc_list(rdram);
  create_npc_basic(rdram, create_info());
  status.in_battle() = 0;
  select_npc_list(rdram);
  EXPECT_EQ(data::active_npc_list(rdram), data::field_npc_slots.address);
  EXPECT_EQ(npc_by_list_index(rdram, 0).address(), a.address());
  EXPECT_EQ(npc_by_list_index(rdram, 1).address(), b.address());
  // Selecting a list sets the count to 0 and does not recount, although two field NPCs are
  // present. Code that needs the true number has to walk the slots.
  EXPECT_EQ(data::npc_list_count(rdram), 0);
  delete_npc(rdram, a);
  // The count is an unsigned 16-bit value, so one deletion from 0 gives 0xFFFF.
  EXPECT_EQ(data::npc_list_count(rdram), 0xFFFF) << "the count wraps below 0";
}

TEST_F(NpcRecords, DeletionFreesWhatTheNpcOwnsAndTheLowestSlotIsTakenAgain) {
  const NpcRecord first = make_npc(), second = make_npc();
  npc_enable_motion_trail(rdram, second);
  npc_attach_decoration(rdram, second, 1, 3);  // a head effect, not yet spawned
  // Both numbers are read before the deletion, because the record they come from goes back to the
  // heap.
  const int32_t shadow = second.shadow_index();
  const int32_t instance = second.sprite_instance();
  ASSERT_EQ(instance, 1);
  delete_npc_by_index(rdram, 1);
  EXPECT_EQ(data::field_npc_slots(rdram, 1), 0u);
  EXPECT_TRUE(shadow_lookup(rdram, shadow).is_null());
  EXPECT_EQ(npc_sprite_instances(rdram, instance).sprite_id(), 0);
  EXPECT_EQ(data::npc_list_count(rdram), 1);
  // The freed record is the best fit for the next one, in the slot just freed.
  const int32_t again = create_npc_basic(rdram, create_info());
  EXPECT_EQ(again, 1);
  EXPECT_EQ(npc_by_list_index(rdram, again).address(), second.address());
  (void)first;
}

TEST_F(NpcRecords, DeletingAFreeSlotOrADeadRecordChangesNothing) {
  const NpcRecord npc = make_npc();
  delete_npc_by_index(rdram, 5);
  EXPECT_EQ(data::npc_list_count(rdram), 1);
  // A record with no flags counts as absent, so deletion turns back before it touches the count or
  // the slot.
  npc.flags() = 0;
  delete_npc_by_index(rdram, 0);
  EXPECT_EQ(data::npc_list_count(rdram), 1);
  EXPECT_EQ(data::field_npc_slots(rdram, 0), npc.address());
}

TEST_F(NpcRecords, DeletingARecordOutsideTheListWritesNoSlot) {
  const NpcRecord listed = make_npc();
  status.in_battle() = 1;
  reset_npc_list(rdram);
  const NpcRecord battle = make_npc();
  status.in_battle() = 0;
  select_npc_list(rdram);
  const uint32_t before = data::npc_list_count(rdram);
  // Freeing takes the heap from this status, and the record came from the battle heap. The active
  // list stays the field's, because select_npc_list is not called again.
  status.in_battle() = 1;  // its heap
  delete_npc(rdram, battle);
  status.in_battle() = 0;
  // The count drops even though no slot matched. It was 0 after the selection, so the cast is
  // needed for the comparison with 0xFFFF.
  EXPECT_EQ(data::npc_list_count(rdram), static_cast<uint16_t>(before - 1));
  EXPECT_EQ(data::field_npc_slots(rdram, 0), listed.address());
  EXPECT_EQ(data::battle_npc_slots(rdram, 0), battle.address()) << "only the active list is searched";
}

// (The shadow table's 60 slots keep real NPCs fewer: the slots are filled directly.)
TEST_F(NpcRecords, TheSixtyFifthNpcStopsTheThread) {
  const NpcRecord taken = make_npc();
  // Slots 1 to 62 all point at the one live record, which fills them without using up shadows,
  // sprite instances or heap. Slot 63 is left for one more real creation.
  for (int32_t i = 1; i < 63; ++i)
    data::field_npc_slots(rdram, i) = taken.address();
  EXPECT_EQ(create_npc_basic(rdram, create_info()), 63);
  const NpcCreateInfo info = create_info();
  // The create info is made beforehand, so the child does nothing but the creation that must halt.
  expect_stops_with(
      ctx, [&] { create_npc_basic(rdram, info); }, "all 64 NPC slots are taken");
}

TEST_F(NpcRecords, LookupsByIdAndAMissThatNamesTheId) {
  const NpcRecord a = make_npc(), b = make_npc(), c = make_npc();
  a.npc_id() = 3;
  b.npc_id() = -4;
  c.npc_id() = -4;
  // b and c share the id -4, and the lower slot wins.
  EXPECT_EQ(find_npc_by_id(rdram, -4).address(), b.address());
  // The id is stored in a single signed byte, so -4 is 256 - 4 = 0xFC in memory.
  EXPECT_EQ(guest::load<uint8_t>(rdram, b.npc_id().address()), 0xFC);
  EXPECT_EQ(find_npc_by_id_or_null(rdram, 3).address(), a.address());
  b.flags() = 0;  // absent for every loop
  EXPECT_EQ(find_npc_by_id_or_null(rdram, -4).address(), c.address());
  EXPECT_TRUE(find_npc_by_id_or_null(rdram, 9).is_null());
  // Through the guest entry, as scripts reach it.
  ctx.r4 = 3;
  // The cast keeps the low 32 bits, as addresses from 0x80000000 up are sign-extended in the
  // 64-bit register.
  EXPECT_EQ(static_cast<uint32_t>(run(0x8003AB48)), a.address());
  expect_stops_with(
      ctx, [&] { find_npc_by_id(rdram, -7); }, "no NPC has the id -7");
}

TEST_F(NpcRecords, MotionTrailIsMadeOnceFilledWithThePositionAndFreed) {
  const NpcRecord npc = make_npc(0, 5.0f, 6.0f, 7.0f);
  npc_enable_motion_trail(rdram, npc);
  const addr_t buffer = npc.trail_buffer();
  ASSERT_NE(buffer, 0u);
  // The NPC moves before the second call; if that call filled the buffer again, the entries below
  // would read 50 instead of 5.
  npc.pos().x() = 50.0f;
  npc_enable_motion_trail(rdram, npc);
  EXPECT_EQ(npc.trail_buffer(), buffer) << "a second call makes nothing";
  const NpcTrailBuffer trail(rdram, buffer);
  EXPECT_EQ(trail.write_index(), 0);
  for (int i = 0; i < kNpcTrailLength; ++i) {
    EXPECT_EQ(trail.x(i), 5.0f);
    EXPECT_EQ(trail.y(i), 6.0f);
    EXPECT_EQ(trail.z(i), 7.0f);
  }
  npc_disable_motion_trail(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcMotionTrail, 0u);
  EXPECT_EQ(npc.trail_buffer(), 0u);
  // The block's header lies 16 bytes before its data, and it can still be read after the block is
  // freed.
  EXPECT_EQ(HeapBlockHeader(rdram, buffer - 16).in_use(), 0) << "freed";
}

TEST_F(NpcRecords, ShadowSwitchesHideAndShowTheShadowOnce) {
  const NpcRecord npc = make_npc();
  const Shadow shadow = shadow_lookup(rdram, npc.shadow_index());
  // Cleared first, so that an enable call which wrongly did its work again would be seen setting
  // it.
  npc.flags() &= ~kNpcShadowRayDue;
  npc_enable_shadow(rdram, npc);
  EXPECT_EQ(npc.flags() & kNpcShadowRayDue, 0u) << "it already casts a shadow";
  npc_disable_shadow(rdram, npc);
  EXPECT_EQ(npc.flags() & (kNpcHasShadow | kNpcShadowRayDue), 0u);
  EXPECT_EQ(shadow.flags() & kShadowHidden, kShadowHidden);
  npc_enable_shadow(rdram, npc);
  // Turning the shadow back on also raises kNpcShadowRayDue, which the call on an NPC that already
  // had its shadow left alone.
  EXPECT_EQ(npc.flags() & (kNpcHasShadow | kNpcShadowRayDue), kNpcHasShadow | kNpcShadowRayDue);
  EXPECT_EQ(shadow.flags() & kShadowHidden, 0u);
}

TEST_F(NpcRecords, NpcsWithoutASpriteOfTheirOwn) {
  // On the player's sprite: no instance, and none released at deletion.
  const int32_t on_player = create_npc_on_player_sprite(rdram, create_info());
  const NpcRecord p = npc_by_list_index(rdram, on_player);
  EXPECT_EQ(p.flags() & kNpcPlayerSprite, kNpcPlayerSprite);
  EXPECT_EQ(npc_sprite_instances(rdram, 0).sprite_id(), 0);
  // Without a sprite: marked not drawn, the list kept.
  const int32_t bare = create_npc_with_anims(rdram, create_info(kNpcNoSprite), 0x80402000);
  const NpcRecord b = npc_by_list_index(rdram, bare);
  EXPECT_EQ(b.flags() & kNpcNotDrawn, kNpcNotDrawn);
  EXPECT_EQ(b.animation_list(), 0x80402000u);
  // Made last on purpose: it gets instance 0, and a wrong release of index 0 for either of the
  // other two would clear its sprite id 5.
  const NpcRecord sprite_owner = make_npc();
  EXPECT_EQ(sprite_owner.sprite_instance(), 0) << "the first instance is still free";
  delete_npc(rdram, p);
  delete_npc(rdram, b);
  EXPECT_EQ(npc_sprite_instances(rdram, 0).sprite_id(), 5) << "nothing released on their behalf";
}

TEST_F(NpcRecords, LargeBodiesAskForTheirSpriteWithBit31AndFailedInstancesStayNegative) {
  recomp::overlays::replace_function(call::npc_sprite_instantiate.address, [](uint8_t* rdram, recomp_context* ctx) {
    recorded_calls().push_back(read_call(rdram, ctx, call::npc_sprite_instantiate.address, -1));
    ctx->r2 = recomp::sign_extend32(0xFFFFFFFF);
  });
  const int32_t index = create_npc_with_anims(rdram, create_info(kNpcLargeBody, 0x00090002), 0x80402000);
  const auto calls = calls_to(call::npc_sprite_instantiate.address);
  ASSERT_EQ(calls.size(), 1u);
  // Bit 31 is set on top of the animation: 0x80000000 with 0x00090002.
  EXPECT_EQ(calls[0].word[0], 0x80090002u);
  EXPECT_EQ(calls[0].word[1], 0x80402000u);
  EXPECT_EQ(npc_by_list_index(rdram, index).sprite_instance(), -1);
  // Such an NPC has nothing to release: deleting it does not stop the thread.
  delete_npc_by_index(rdram, index);
  EXPECT_EQ(data::field_npc_slots(rdram, 0), 0u);
}

TEST_F(NpcRecords, ReplacingTheSpriteReleasesTheOldInstanceAndAnimatesTheNew) {
  const NpcRecord npc = make_npc();
  // With instance 1 taken, the new sprite gets 0 if the old instance was released first; the other
  // order would give it 2.
  make_npc();  // takes instance 1
  npc.animation_speed() = 0.5f;
  npc_replace_sprite(rdram, npc, 0x000A0004, 0x80403000);
  EXPECT_EQ(npc_sprite_instances(rdram, 0).sprite_id(), 10) << "instance 0, freed, is taken again";
  EXPECT_EQ(npc.sprite_instance(), 0);
  EXPECT_EQ(npc.animation(), 0x000A0004u);
  EXPECT_EQ(npc.animation_list(), 0x80403000u);
  const auto animate = calls_to(call::npc_sprite_animate.address);
  ASSERT_EQ(animate.size(), 1u);
  EXPECT_EQ(animate[0].arg(0), 0);
  EXPECT_EQ(animate[0].word[1], 0x000A0004u);
  // The speed travels as the bits of a float in an argument word, hence farg; the value set on the
  // NPC must reach the new sprite.
  EXPECT_EQ(animate[0].farg(2), 0.5f);
  // A release that fails stops the thread.
  npc.sprite_instance() = 40;  // a free instance: the release gives its index back
  expect_stops_with(
      ctx, [&] { npc_replace_sprite(rdram, npc, 0x000A0004, 0); }, "cannot be released");
}

}  // namespace
}  // namespace npc_records_test
}  // namespace game::npc_testing
