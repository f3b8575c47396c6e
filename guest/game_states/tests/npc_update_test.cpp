// The per-frame NPC update: what runs for which flags, the fall rescue, animation, the
// shadow, the motion trail and the delayed re-creation of a sprite.

#include <gtest/gtest.h>

#include "calls/hud_sprites.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entities_models/entity_models.h"
#include "entities_models/shadows.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_motion.h"
#include "npc_fixture.h"

namespace game::npc_testing {
namespace npc_update_test {
namespace {

// The NPCs' own update callback: records its NPC and walks it one unit toward +x.
constexpr addr_t kWalker = 0x80401000;
void walker(uint8_t* rdram, recomp_context* ctx) {
  // The call is recorded before the move, so a test can check both that the callback ran and which
  // NPC record it was given.
  recorded_calls().push_back(read_call(rdram, ctx, kWalker, -1));
  const NpcRecord npc(rdram, static_cast<uint32_t>(ctx->r4));
  npc.pos().x() += 1.0f;
}

// Fixture for stepping real NPCs over a flat floor at y = 0 that reaches 500 units each way from
// the origin. A test that needs other ground swaps in its own collision world.
class NpcUpdate : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    // Registered under the guest address that walking_npc puts in the create info, so the update's
    // call through that address lands in walker.
    recomp::overlays::replace_function(kWalker, &walker);
    player_record(rdram).pos_x() = 1000.0f;  // out of every NPC's way
    world = std::make_unique<CollisionFixture>(rdram, alloc(0x8000));
    floor = world->add_floor(-500, -500, 500, 500, 0.0f);
    world->install();
  }
  // Makes an NPC driven by walker. The height goes into the previous position too, so the first
  // step does not see the placement as vertical movement.
  NpcRecord walking_npc(uint32_t flags, float y = 0.0f) {
    const NpcRecord npc = npc_by_list_index(rdram, create_npc_basic(rdram, create_info(flags, 0x00050001, kWalker)));
    npc.pos().y() = y;
    npc.previous_pos().y() = y;
    return npc;
  }
  std::unique_ptr<CollisionFixture> world;
  // The id of the fixture's floor, compared with floor_collider after a step; -1 is also what that
  // field reads when no floor is found.
  int32_t floor = -1;
};

TEST_F(NpcUpdate, TheFlagsDecideWhatRuns) {
  struct Case {
    uint32_t flags;
    bool callback;        // the NPC's own update ran (it walks one unit)
    bool previous_moved;  // the previous position was refreshed
    bool mask_bit;        // collision-mask bit 0x40000 afterwards
    bool on_floor;
  } cases[] = {
      {0, true, true, false, true},
      {kNpcFrozen, false, false, true, false},
      {kNpcDisabled, false, false, true, false},
      {kNpcCollisionMaskBit, true, true, true, true},
      {kNpcGravity, true, true, false, true},  // falls one unit, onto the floor
      {kNpcNoDropToFloor, true, true, false, false},
      {kNpcNoFloorHandling, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.flags);
    // One unit above the floor, so the gravity row has a distance to fall: it must end at 0 with
    // its vertical speed cleared.
    const NpcRecord npc = walking_npc(c.flags, 1.0f);
    // The bit starts set. Rows that expect it clear prove the update removed it, while the frozen
    // and disabled rows prove the record was left alone.
    npc.collision_mask() = 0x20000 | kNpcMaskFollowingFlag;
    // Cleared here so that finding it set afterwards can only be the work of this one step.
    npc.flags() &= ~kNpcOnFloor;
    // A stale collider: the rows without floor handling must see it replaced by -1, not merely
    // left over.
    npc.floor_collider() = 5;
    recorded_calls().clear();
    step_all_npcs(rdram);
    EXPECT_EQ(calls_to(kWalker).size(), c.callback ? 1u : 0u);
    if (c.callback) {
      EXPECT_EQ(calls_to(kWalker)[0].word[0], npc.address());
      EXPECT_EQ(npc.pos().x(), 1.0f);
    }
    // The walker moves x from 0 to 1, so a previous x of 1 shows that the refresh comes after the
    // callback, not before it.
    EXPECT_EQ(npc.previous_pos().x(), c.previous_moved ? 1.0f : 0.0f);
    EXPECT_EQ((npc.collision_mask() & kNpcMaskFollowingFlag) != 0, c.mask_bit);
    EXPECT_EQ((npc.flags() & kNpcOnFloor) != 0, c.on_floor);
    if (c.callback) {
      EXPECT_EQ(npc.floor_collider(), c.on_floor ? floor : -1);
    }
    if ((c.flags & kNpcGravity) != 0) {
      EXPECT_EQ(npc.vertical_speed(), 0.0f);
      EXPECT_EQ(npc.pos().y(), 0.0f) << "landed on the floor below";
    }
    // Without this, NPCs of earlier rows would keep walking and the count of walker calls would no
    // longer be 0 or 1.
    delete_npc(rdram, npc);
  }
}

TEST_F(NpcUpdate, SuspendingFlagsStopEveryNpcButThePlayerTouchIsStillCleared) {
  const NpcRecord npc = walking_npc(0);
  for (const uint32_t suspend : {0x400u, 0x800u}) {
    data::game_flags(rdram) = suspend;
    // Set again on each pass, because the step under test clears it.
    player_record(rdram).flags2() = PlayerRecord::kFlag2_8000;
    recorded_calls().clear();
    step_all_npcs(rdram);
    EXPECT_TRUE(calls_to(kWalker).empty());
    EXPECT_EQ(npc.pos().x(), 0.0f);
    EXPECT_EQ(player_record(rdram).flags2() & PlayerRecord::kFlag2_8000, 0u);
  }
}

TEST_F(NpcUpdate, UpdatesRunInSlotOrderAndSkipAbsentRecords) {
  const NpcRecord a = walking_npc(0), b = walking_npc(0), c = walking_npc(0);
  // NPCs created with flags 0 still run, so creation itself sets something in this word. Wiping
  // the whole word is what makes the record count as absent, and it leaves a gap between a and c.
  b.flags() = 0;
  step_all_npcs(rdram);
  const auto calls = calls_to(kWalker);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].word[0], a.address());
  EXPECT_EQ(calls[1].word[0], c.address());
}

TEST_F(NpcUpdate, AFallBelowTheWorldIsRescuedAtThePlayersHeight) {
  // Differs from the floor's height of 0, so a result of 25 can only have come from the player.
  player_record(rdram).pos_y() = 25.0f;
  const NpcRecord npc = make_npc(kNpcNoFloorHandling, 7.0f, -2000.5f, 9.0f);
  npc.vertical_speed() = -8.0f;
  npc.move_speed() = 3.0f;
  npc.jump_scale() = 2.5f;
  const NpcRecord large = make_npc(kNpcLargeBody | kNpcNoFloorHandling, 300.0f, -2000.5f, 0.0f);
  step_all_npcs(rdram);
  EXPECT_EQ(npc.pos().y(), 25.0f);
  EXPECT_EQ(npc.pos().x(), 7.0f);
  EXPECT_EQ(npc.pos().z(), 9.0f);
  EXPECT_EQ(npc.vertical_speed(), 0.0f);
  EXPECT_EQ(npc.move_speed(), 0.0f);
  EXPECT_EQ(npc.jump_scale(), 0.0f);
  // The rescue also gives the NPC its floor handling back, so it can come to rest on ground again.
  EXPECT_EQ(npc.flags() & kNpcNoFloorHandling, 0u);
  EXPECT_EQ(large.pos().y(), -2000.5f) << "a large body keeps falling";
}

TEST_F(NpcUpdate, AnimationGoesToTheNpcsInstanceOrThePlayersSlot) {
  // Three routes: an instance of its own, an animation that will be zeroed, and a sprite borrowed
  // from the player. The two speeds differ so that each call can be matched to its NPC.
  const NpcRecord own = make_npc(), none = make_npc(),
                  on_player = npc_by_list_index(rdram, create_npc_on_player_sprite(rdram, create_info(0, 0x00020007)));
  own.animation_speed() = 2.0f;
  none.animation() = 0;
  on_player.animation_speed() = 0.5f;
  step_all_npcs(rdram);
  const auto animate = calls_to(call::npc_sprite_animate.address);
  ASSERT_EQ(animate.size(), 1u) << "an animation of 0 is not animated";
  EXPECT_EQ(animate[0].arg(0), own.sprite_instance());
  EXPECT_EQ(animate[0].word[1], 0x00050001u);
  EXPECT_EQ(animate[0].farg(2), 2.0f);
  const auto player = calls_to(call::player_sprite_animate.address);
  ASSERT_EQ(player.size(), 1u);
  EXPECT_EQ(player[0].arg(0), 1);
  EXPECT_EQ(player[0].word[1], 0x00020007u);
  EXPECT_EQ(player[0].farg(2), 0.5f);
}

TEST_F(NpcUpdate, ASpriteCountdownMakesTheInstanceAgainWhenItReachesMinusOne) {
  const NpcRecord npc = make_npc();
  const int32_t first = npc.sprite_instance();
  // Frees the instance before the index is overwritten; the re-creation can then get the same one,
  // which the test relies on below.
  npc_sprite_release(rdram, first);
  // Counts -3 to -2 on the first update with nothing drawn, then reaches -1 on the second, which
  // makes the instance and animates it in that same update.
  npc.sprite_instance() = -3;
  step_all_npcs(rdram);
  EXPECT_EQ(npc.sprite_instance(), -2);
  EXPECT_TRUE(calls_to(call::npc_sprite_animate.address).empty());
  step_all_npcs(rdram);
  EXPECT_EQ(npc.sprite_instance(), first) << "made again on the second update";
  // The sprite id is the upper half of the animation 0x00050001.
  EXPECT_EQ(npc_sprite_instances(rdram, first).sprite_id(), 5);
  const auto animate = calls_to(call::npc_sprite_animate.address);
  ASSERT_EQ(animate.size(), 1u);
  EXPECT_EQ(animate[0].arg(0), first);
}

TEST_F(NpcUpdate, AFailedCreationIsAskedForAgainAndNeverTakesAnotherNpcsInstance) {
  const NpcRecord other = make_npc();
  ASSERT_EQ(other.sprite_instance(), 0);
  // Instance 0 belongs to the other NPC, so filling from 1 upward leaves none free.
  for (int32_t i = 1; i < kNpcSpriteInstances; ++i)
    call::npc_sprite_instantiate(rdram, 0x00030000, 0);
  const NpcRecord npc = make_npc();
  ASSERT_EQ(npc.sprite_instance(), -1) << "no instance was free";
  step_all_npcs(rdram);
  EXPECT_EQ(npc.sprite_instance(), -1);
  EXPECT_EQ(calls_to(call::npc_sprite_animate.address).size(), 1u) << "only the other NPC's instance 0 is animated";
  // Now 7 is the one free instance, so the retry can only succeed with that index.
  npc_sprite_release(rdram, 7);
  step_all_npcs(rdram);
  EXPECT_EQ(npc.sprite_instance(), 7);
  // A countdown whose instance cannot be made stops the thread.
  npc.sprite_instance() = -2;
  call::npc_sprite_instantiate(rdram, 0x00030000, 0);
  // Unlike an NPC already at -1, which retries quietly each update as above, one that counts down
  // from -2 treats the failure as fatal.
  expect_stops_with(
      ctx, [&] { step_all_npcs(rdram); }, "no sprite instance for animation 0x00050001");
}

TEST_F(NpcUpdate, TheShadowFollowsTheGroundOnlyAfterAMoveOrWhenAsked) {
  // Replaces the fixture's flat world; the new one has to be installed again before steps will use
  // it.
  world = std::make_unique<CollisionFixture>(rdram, alloc(0x8000));
  world->add_floor(-500, -500, 500, 500, 0.0f);
  world->add_floor(10, -500, 500, 500, 40.0f);  // a ledge from x = 10
  world->install();
  const NpcRecord npc = make_npc(0, 0.0f, 0.0f, 0.0f);
  npc.flags() |= kNpcMirroredZ;
  const Shadow shadow = shadow_lookup(rdram, npc.shadow_index());
  const EntityModel model = entity_model_lookup(rdram, shadow.model());
  npc.drawn_yaw() = 30.0f;
  step_all_npcs(rdram);  // the creation asked for the first ray
  EXPECT_EQ(shadow.pos().y(), 0.0f);
  EXPECT_EQ(shadow.rotation().y(), 30.0f);
  // The request is used up by the ray, so later steps need a move or a new request.
  EXPECT_EQ(npc.flags() & kNpcShadowRayDue, 0u);
  EXPECT_EQ(model.flags() & kEntityModelMirroredZ, kEntityModelMirroredZ);
  // Standing still on the ledge's edge, the shadow stays where the last ray put it.
  npc.pos().x() = 20.0f;
  // The previous position is set to match, so the step sees no movement although the NPC has been
  // placed elsewhere.
  npc.previous_pos().x() = 20.0f;
  npc.pos().y() = 60.0f;
  npc.previous_pos().y() = 60.0f;
  // Keeps the NPC hovering at 60 instead of being dropped to the ledge at 40, which fixes the
  // ray's distance for the next check.
  npc.flags() |= kNpcNoFloorHandling;
  step_all_npcs(rdram);
  EXPECT_EQ(shadow.pos().y(), 0.0f);
  EXPECT_EQ(shadow.pos().x(), 0.0f);
  // Any move recasts it, from half the NPC's height above its feet: the ground 52 below
  // that is the ledge, and the shadow shrinks with the height (the data's base 0.25
  // less 52 / 2600).
  guest::store<double>(rdram, data::npc_shadow_field_base.address, 0.25);
  guest::store<double>(rdram, data::npc_shadow_floor.address, 0.0);
  // Half a unit from the previous x is enough to count as a move. The ray starts at 60 + 32 = 92,
  // which is 52 above the ledge.
  npc.pos().x() = 20.5f;
  npc.shadow_scale() = 2.0f;
  step_all_npcs(rdram);
  EXPECT_EQ(shadow.pos().x(), 20.5f);
  EXPECT_EQ(shadow.pos().y(), 40.0f);
  // 0.25 - 0.02 gives about 0.23, and x doubles to about 0.46 because shadow_scale stretches that
  // axis alone. The quotient is taken in float and then widened, since the comparisons below are
  // exact.
  const float scale = static_cast<float>(0.25 - static_cast<double>(52.0f / 2600.0f));
  EXPECT_EQ(shadow.scale().x(), scale * 2.0f);
  EXPECT_EQ(shadow.scale().z(), scale);
  // Without a ray the shadow moves along, at the NPC's height unless it keeps its own.
  npc.flags() &= ~kNpcMirroredZ;
  npc.flags() |= kNpcShadowNoRay | kNpcShadowKeepsHeight;
  npc.pos().x() = -3.0f;
  step_all_npcs(rdram);
  EXPECT_EQ(shadow.pos().x(), -3.0f);
  EXPECT_EQ(shadow.pos().y(), 40.0f);
  // The mirror flag is copied in both directions: clearing it on the NPC clears it on the model at
  // the next step.
  EXPECT_EQ(model.flags() & kEntityModelMirroredZ, 0u);
  npc.flags() &= ~kNpcShadowKeepsHeight;
  // The NPC has not moved since the last step, yet the shadow still takes its height of 60, so
  // this path does not depend on a move.
  step_all_npcs(rdram);
  EXPECT_EQ(shadow.pos().y(), 60.0f);
}

TEST_F(NpcUpdate, TheTrailRingTakesOnePositionAFrameAndWraps) {
  const NpcRecord npc = walking_npc(kNpcNoFloorHandling);
  npc_enable_motion_trail(rdram, npc);
  // The buffer address is read after the trail is enabled, as the enabling call is what provides
  // it.
  const NpcTrailBuffer trail(rdram, npc.trail_buffer());
  for (int frame = 1; frame <= 22; ++frame) {
    step_all_npcs(rdram);
    // The walker makes x equal the frame number. Frame 1 stores 1 in entry 0 and leaves the write
    // index at 1, so the index names the next entry to fill.
    const int32_t newest = (frame - 1) % kNpcTrailLength;
    EXPECT_EQ(trail.x(newest), static_cast<float>(frame));
    EXPECT_EQ(trail.write_index(), frame % kNpcTrailLength);
  }
  EXPECT_EQ(trail.x(2), 3.0f) << "entries past the wrap keep their frame";
}

TEST_F(NpcUpdate, DecorationsAreUpdatedEachFrame) {
  const NpcRecord npc = make_npc();
  npc_attach_decoration(rdram, npc, 0, kDecorationHeadBursts);
  for (int frame = 0; frame < 25; ++frame)
    step_all_npcs(rdram);
  // The bursts come 12 frames apart starting with the first, so 24 frames would show just two; the
  // 25th brings the third.
  EXPECT_EQ(effect_calls().size(), 3u) << "frames 1, 13 and 25";
}

}  // namespace
}  // namespace npc_update_test
}  // namespace game::npc_testing
