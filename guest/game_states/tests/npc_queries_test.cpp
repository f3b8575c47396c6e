// Facing, the push switch, sprite restoration and the NPC searches.

#include <gtest/gtest.h>

#include "calls/hud_sprites.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entities_models/shadows.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_palswap.h"
#include "game_states/npc_queries.h"
#include "npc_fixture.h"

namespace game::npc_testing {
namespace npc_queries_test {
namespace {

// Checks the functions that ask about NPCs or refresh them from outside: facing against the
// current camera, the nearest NPC, the NPC on an entity, the floor probe and sprite restoration.
// Each test builds its NPCs in a chosen order, because list order decides ties, slot results and
// sprite instance numbers. Decoys that differ from the right answer in one property stand beside
// it, so a dropped condition changes the result.
class NpcQueries : public NpcTest {};

TEST_F(NpcQueries, SettingTheAngleTurnsTheSideAtOnce) {
  const NpcRecord npc = make_npc();
  struct Case {
    float camera, yaw;
    int16_t side, target;
  } cases[] = {{0, 0, 1, 180}, {0, 350, 0, 0}, {30, 20, 0, 0}, {30, 200, 1, 180}, {300, 10, 1, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.camera << " " << c.yaw);
    // Camera 2 is used because the fixture leaves camera 0 current at yaw 0; code that ignored the
    // current camera id would turn the NPC the wrong way for camera 30 and yaw 20.
    cameras(rdram, 2).yaw() = c.camera;
    data::current_camera_id(rdram) = 2;
    npc_set_angle_and_facing(rdram, npc, c.yaw);
    EXPECT_EQ(npc.yaw(), c.yaw);
    EXPECT_EQ(npc.facing_side(), c.side);
    EXPECT_EQ(npc.facing_target(), c.target);
  }
  ctx.r4 = npc.address();
  ctx.r5 = std::bit_cast<uint32_t>(350.0f);  // the yaw travels in a1 as its bits
  cameras(rdram, 2).yaw() = 0.0f;
  run(0x8003B340);
  EXPECT_EQ(npc.yaw(), 350.0f);
  npc_player_push_off(rdram);
  EXPECT_EQ(data::npc_player_push_switch(rdram), 0);
  npc_player_push_on(rdram);
  EXPECT_EQ(data::npc_player_push_switch(rdram), 1);
}

TEST_F(NpcQueries, TheNearestNpcStrictlyWithinTheRadius) {
  const NpcRecord a = make_npc(0, 10.0f, 0.0f, 0.0f), b = make_npc(0, 0.0f, 0.0f, -10.0f);
  const NpcRecord close_but_frozen = make_npc(kNpcFrozen, 1.0f, 0.0f, 0.0f);
  const NpcRecord large = make_npc(kNpcLargeBody, 2.0f, 0.0f, 0.0f), edge = make_npc(0, 0.0f, 0.0f, 20.0f);
  // The height of 99 must not matter, as distance is measured in x and z. The frozen NPC at 1 and
  // the large one at 2 are nearer, yet both are passed over.
  EXPECT_EQ(npc_nearest_in_radius(rdram, 0.0f, 99.0f, 0.0f, 50.0f).address(), a.address()) << "a tie: the lower slot";
  EXPECT_EQ(npc_nearest_flagged_in_radius(rdram, 0.0f, 0.0f, 0.0f, 50.0f).address(), large.address());
  EXPECT_TRUE(npc_nearest_in_radius(rdram, 0.0f, 0.0f, 30.0f, 10.0f).is_null()) << "exactly at the radius";
  EXPECT_EQ(npc_nearest_in_radius(rdram, 0.0f, 0.0f, 30.0f, 10.5f).address(), edge.address());
  EXPECT_TRUE(npc_nearest_flagged_in_radius(rdram, 50.0f, 0.0f, 0.0f, 10.0f).is_null());
  (void)b;
  (void)close_but_frozen;
}

TEST_F(NpcQueries, TheNpcStandingOnAnEntity) {
  const Entity entity(rdram, alloc(Entity::kSize));
  entity.pos().y() = 50.0f;
  // Entity 3 has its pointer in word 3 of the table; a floor collider of 0x4003 names it through
  // bit 0x4000 plus the index.
  guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 4 * 3, entity.address());
  const NpcRecord high = make_npc(0, 0.0f, 39.5f, 0.0f), on = make_npc(0, 0.0f, 40.5f, 0.0f);
  high.floor_collider() = 0x4003;
  on.floor_collider() = 0x4003;
  make_npc(0, 0.0f, 41.0f, 0.0f).floor_collider() = 0x0003;  // a map collider of the same number
  // With the entity at height 50, the NPC at 40.5 counts and the one at 39.5 does not.
  EXPECT_EQ(npc_slot_standing_on_entity(rdram, 3), 1) << "the one below 40 does not count";
  on.flags() |= kNpcDisabled;
  // With slot 1 disabled, the NPC on map collider 3 in slot 2 is the last candidate, so -1 also
  // proves that bit 0x4000 is checked.
  EXPECT_EQ(npc_slot_standing_on_entity(rdram, 3), -1);
}

TEST_F(NpcQueries, NpcsWithoutAFloorColliderOfTheirOwnAreProbed) {
  CollisionFixture world(rdram, alloc(0x2000));
  world.add_floor(500, 500, 600, 600, 0.0f);  // elsewhere: the floor's id is not 0
  const int32_t floor = world.add_floor(-50, -50, 50, 50, 0.0f);
  world.add_floor(-50, -50, 50, 50, 40.0f, 0x20000);  // left out by the probe's mask
  world.install();
  const NpcRecord npc = make_npc(kNpcNoDropToFloor, 0.0f, 2.0f, 0.0f);
  EXPECT_EQ(npc_probe_floor_collider(rdram, npc), floor);
  npc.pos().y() = 42.0f;
  // A probe that finds nothing returns 0, which is why the wanted floor must not have the id 0.
  EXPECT_EQ(npc_probe_floor_collider(rdram, npc), 0) << "the ledge is masked, the floor too far";
  // A large body probes from its shadow's height.
  const NpcRecord large = make_npc(kNpcLargeBody, 0.0f, 300.0f, 0.0f);
  shadow_lookup(rdram, large.shadow_index()).pos().y() = 2.0f;
  EXPECT_EQ(npc_probe_floor_collider(rdram, large), floor);
  // Standing on an entity is told by the probe for such NPCs.
  const Entity entity(rdram, alloc(Entity::kSize));
  guest::store<uint32_t>(rdram, data::current_entity_table(rdram), entity.address());
  // Back within reach of the floor. The entity lies at height 0 in zeroed memory, so height does
  // not rule this NPC out and the probe's answer has to.
  npc.pos().y() = 2.0f;
  npc.floor_collider() = 0x4000;
  EXPECT_EQ(npc_slot_standing_on_entity(rdram, 0), -1) << "the probe finds the map's floor, not the entity";
}

TEST_F(NpcQueries, RestoringSpritesMakesNewInstancesAndAppliesTheEffectsAgain) {
  const SpriteData data(rdram, alloc(SpriteData::kSize));
  const addr_t list = alloc(16);
  guest::store<uint32_t>(rdram, list, 0x80410000);
  guest::store<uint32_t>(rdram, list + 4, 0x80410020);
  guest::store<uint32_t>(rdram, list + 8, 0xFFFFFFFF);
  data.palettes() = list;
  data.palettes_per_set() = 3;
  const NpcRecord plain = make_npc(), swapped = make_npc(kNpcLargeBody),
                  on_player = npc_by_list_index(rdram, create_npc_on_player_sprite(rdram, create_info()));
  const NpcRecord bare = make_npc(kNpcNoSprite);
  swapped.palswap_mode() = kPalswapTimed;
  npc_attach_decoration(rdram, swapped, 1, kDecorationRainbow);
  // Set to 1 so that a return to 0 shows the set-up was requested again.
  swapped.decoration_state(1) = 1;
  swapped.imgfx_kind() = 3;
  sprites_init(rdram, 0);  // a screen reused the sprite memory
  // Planted after the NPCs were made, so the palette list and counts checked below have to come
  // from npc_restore_sprites.
  data::npc_sprite_table(rdram, 5) = data.address();
  recorded_calls().clear();
  npc_restore_sprites(rdram);
  // Instances are handed out in list order, so the first NPC gets 0 and the large one 1.
  EXPECT_EQ(plain.sprite_instance(), 0);
  EXPECT_EQ(swapped.sprite_instance(), 1);
  EXPECT_EQ(npc_sprite_instances(rdram, 2).sprite_id(), 0) << "nothing made for the others";
  EXPECT_EQ(swapped.palette_list(), list);
  EXPECT_EQ(swapped.palette_count(), 2);
  EXPECT_EQ(swapped.palettes_per_group(), 3);
  EXPECT_EQ(swapped.decoration_state(1), 0) << "the rainbow is set up again";
  const auto effects = calls_to(call::npc_sprite_apply_imgfx_simple.address);
  ASSERT_EQ(effects.size(), 4u);  // clear and apply, for each of the two
  // Calls 0 and 1 belong to the plain NPC, 2 and 3 to the swapped one; call 3 puts its effect kind
  // 3 back on instance 1.
  EXPECT_EQ(effects[3].arg(0), 1);
  EXPECT_EQ(effects[3].arg(1), 3);
  (void)on_player;
  (void)bare;
}

}  // namespace
}  // namespace npc_queries_test
}  // namespace game::npc_testing
