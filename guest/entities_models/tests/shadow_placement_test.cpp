// Shadows under entities over a world of colliders: the ground under a point through
// entity boxes and the world, the flat-ground kind, the entity shadows' kinds, the scale
// rules, and shadow tracking from a script.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "boot_core_testing/game_data.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "data/entities_models.h"
#include "data/game_data.h"
#include "effects_maps_testing/collision_fixture.h"
#include "effects_maps_testing/entity_box_tables.h"
#include "entities_models/entity_update.h"
#include "entity_frame_fixture.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game::testing {
namespace shadow_placement_test {
namespace {

using guest::addr_t;

constexpr addr_t kWorld = 0x80700000, kOut = 0x806F0000;
constexpr uint16_t kRoundMark = 0x1000, kSquareMark = 0x4000;

struct Ground {
  int32_t found;
  float y, rotation_x, rotation_z, distance;
};

class ShadowPlacement : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    collision_testing::install_entity_box_tables(rdram);
    world.add_floor(-100, -100, 100, 100, 0.0f);
    world.install();
    for (const auto& [address, mark] :
         {std::pair{data::kShadowBlueprintRound, kRoundMark}, {data::kShadowBlueprintSquare, kSquareMark}}) {
      const ShadowBlueprint b(rdram, address);
      b.flags() = mark;
      b.model_commands() = 0;
      b.animator_data() = 0;
      b.init() = 0;
    }
  }

  // A box of the kind standing at (x, y, z), tilted about x by `tilt` degrees.
  Entity box(int32_t slot, uint8_t type, float x, float y, float z, int16_t size, int16_t height, float tilt = 0) {
    const Entity e = place_entity(slot, blueprint(slot, type), x, y, z);
    e.box_size_x() = size;
    e.box_size_z() = size;
    e.box_height() = height;
    e.rotation().x() = tilt;
    mtx_f_rotate_axis(rdram, e.inverse_rotation(), -tilt, 1, 0, 0);
    e.bounding_radius() = static_cast<float>(size);
    return e;
  }

  Ground ground_under(float x, float y, float z) {
    guest::store<float>(rdram, kOut, x);
    guest::store<float>(rdram, kOut + 4, y);
    guest::store<float>(rdram, kOut + 8, z);
    guest::store<float>(rdram, kOut + 12, 55.0f);
    guest::store<float>(rdram, kOut + 16, 66.0f);
    const int32_t found = shadow_find_ground(rdram, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20);
    return {found, guest::load<float>(rdram, kOut + 4), guest::load<float>(rdram, kOut + 12),
            guest::load<float>(rdram, kOut + 16), guest::load<float>(rdram, kOut + 20)};
  }

  collision_testing::CollisionFixture world{rdram, kWorld};
};

TEST_F(ShadowPlacement, TheGroundUnderAPointIsTheNearestBoxOrFloor) {
  box(2, 5, 40, 0, 40, 20, 15);    // an ordinary box on the floor
  box(3, 12, -40, 0, 40, 20, 15);  // a box of the flat-ground kind
  // The floor faces straight up: both rotations are -180.
  const Ground floor = ground_under(0, 50, 0);
  EXPECT_EQ(floor.found, 1);
  EXPECT_FLOAT_EQ(floor.y, 0);
  EXPECT_FLOAT_EQ(floor.distance, 50);
  EXPECT_FLOAT_EQ(floor.rotation_x, -180);
  EXPECT_FLOAT_EQ(floor.rotation_z, -180);
  // Box tops are ground, the flat-ground kind's too.
  for (const float x : {40.0f, -40.0f}) {
    const Ground top = ground_under(x, 50, 40);
    EXPECT_EQ(top.found, 1) << x;
    EXPECT_NEAR(top.y, 15, 1e-4) << x;
    EXPECT_NEAR(top.distance, 35, 1e-4) << x;
    EXPECT_NEAR(top.rotation_x, -180, 1e-3) << x;
  }
  // Nothing below: y and the distance keep their values.
  const Ground none = ground_under(500, 50, 500);
  EXPECT_EQ(none.found, 0);
  EXPECT_EQ(none.y, 50.0f);
  EXPECT_EQ(none.distance, 32767.0f);
  EXPECT_EQ(none.rotation_x, 0.0f);
  EXPECT_EQ(none.rotation_z, 0.0f);
}

// The entity ray of these tests hits slot 6 `sloped_depth` below the point, on a face
// whose normal is (0, 0.8, 0.6).
float sloped_depth = 0;
void sloped_entity_hit(uint8_t* rdram, recomp_context* ctx) {
  const auto arg = [&](int i) { return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 0x10 + 4 * i); };
  guest::store<float>(rdram, arg(3), ctx->f14.fl - sloped_depth);
  guest::store<float>(rdram, arg(5), sloped_depth);
  guest::store<float>(rdram, arg(6), 0.0f);
  guest::store<float>(rdram, arg(7), 0.8f);
  guest::store<float>(rdram, arg(8), 0.6f);
  ctx->r2 = 6;
}

// A sloped face of the flat-ground kind is no ground, yet the world is searched only
// above it; an ordinary kind's sloped face is ground, turned by its slope.
TEST_F(ShadowPlacement, ASlopedFaceOfTheFlatGroundKindIsNoGround) {
  recomp::overlays::replace_function(call::raycast_entity_colliders.address, sloped_entity_hit);
  const Entity e = box(6, 12, 0, 0, 0, 20, 15);
  sloped_depth = 20;
  const Ground refused = ground_under(0, 50, 0);
  EXPECT_EQ(refused.found, 0);
  EXPECT_EQ(refused.rotation_x, 0.0f);
  EXPECT_EQ(refused.rotation_z, 0.0f);
  sloped_depth = 60;  // below the floor: the floor lies within the reach
  const Ground beyond = ground_under(0, 50, 0);
  EXPECT_EQ(beyond.found, 1);
  EXPECT_FLOAT_EQ(beyond.y, 0);
  EXPECT_FLOAT_EQ(beyond.distance, 50);

  e.blueprint().type() = 5;
  sloped_depth = 20;
  const Ground slope = ground_under(0, 50, 0);
  EXPECT_EQ(slope.found, 1);
  EXPECT_FLOAT_EQ(slope.y, 30);
  EXPECT_FLOAT_EQ(slope.distance, 20);
  // The angle from the origin toward (100 nz, 100 ny), 0 toward -z and 90 toward +x.
  const auto toward = [](double x, double z) {
    return std::fmod(std::atan2(x, -z) * 180 / std::numbers::pi + 360, 360);
  };
  EXPECT_NEAR(slope.rotation_x, -toward(60, 80), 0.1);
  EXPECT_NEAR(slope.rotation_z, -toward(0, 80), 0.1);
  recomp::overlays::replace_function(call::raycast_entity_colliders.address, guest::entry<&raycast_entity_colliders>);
}

// The blueprint's flags choose the shadow's kind; the shadow is requested for one update
// with the entity alpha, and placed on the floor under the entity by its height.
TEST_F(ShadowPlacement, AnEntityShadowIsChosenByItsBlueprintAndLaidOnTheGround) {
  const struct {
    uint16_t flags;
    uint32_t shadow_flags;
  } cases[] = {{0x800, kRoundMark}, {0x000, kSquareMark}, {0xA00, kRoundMark | 0x200u}, {0x200, kSquareMark | 0x200u}};
  for (int32_t i = 0; i < 4; ++i) {
    const Entity e = place_entity(10 + i, blueprint(10 + i, 5, cases[i].flags), 10, 50, 10);
    const int32_t id = entity_create_shadow(rdram, e, 10, 50, 10);
    EXPECT_EQ(e.shadow_index(), id);
    const Shadow s = shadow_lookup(rdram, id);
    EXPECT_EQ(s.flags(), cases[i].shadow_flags | kShadowPlaceOnce | kShadowDark | kShadowInUse) << i;
    EXPECT_EQ(s.pos().y(), 50.0f);
  }
  data::shadow_field_base(rdram) = 0.2;
  data::shadow_floor(rdram) = 0.05;
  const Shadow s = shadow_lookup(rdram, 0);
  guest::Frame frame(rdram);
  const addr_t out = frame.bytes(12);
  const Ground g = ground_under(s.pos().x(), s.pos().y(), s.pos().z());
  EXPECT_EQ(g.found, 1);
  EXPECT_EQ(g.y, 0.0f);
  guest::store<float>(rdram, out, g.distance);
  shadow_scale_by_height(rdram, s, g.distance);
  const float expected = static_cast<float>(0.2 - static_cast<double>(50.0f / 2600.0f));
  EXPECT_EQ(s.scale().x(), expected);
  EXPECT_EQ(s.scale().z(), expected);
  EXPECT_EQ(s.scale().y(), 1.0f);
}

// Each rule against its own arithmetic: base - height / divisor (single-precision
// division, double subtraction), 0.01 below the floor.
TEST_F(ShadowPlacement, TheScaleRulesShrinkTheShadowWithTheHeight) {
  data::shadow_field_base(rdram) = 0.3;
  data::shadow_battle_base(rdram) = 0.25;
  data::shadow_floor(rdram) = 0.1;
  data::npc_shadow_field_base(rdram) = 0.4;
  data::npc_shadow_battle_base(rdram) = 0.35;
  data::npc_shadow_floor(rdram) = 0.02;
  data::player_pose_shadow_floor(rdram) = 0.05;
  data::player_shadow_floor(rdram) = 0.03;
  const int32_t id = create_shadow_type(rdram, 0, 0, 0, 0);
  const Shadow s = shadow_lookup(rdram, id);
  const auto rule = [](double base, float h, float d, double floor) {
    const float v = static_cast<float>(base - static_cast<double>(h / d));
    return floor > v ? 0.01f : v;
  };
  for (const bool battle : {false, true}) {
    status.in_battle() = battle ? 1 : 0;
    for (const float h : {0.0f, 130.0f, 700.0f}) {
      const float d = battle ? 3600.0f : 2600.0f;
      shadow_scale_by_height(rdram, s, h);
      EXPECT_EQ(s.scale().x(), rule(battle ? 0.25 : 0.3, h, d, 0.1)) << battle << h;
      EXPECT_EQ(s.scale().z(), s.scale().x());
      for (const float w : {60.0f, 61.0f}) {
        shadow_scale_for_npc(rdram, s, h, w);
        const float x = rule(battle ? 0.35 : 0.4, h, d, 0.02);
        EXPECT_EQ(s.scale().x(), x);
        EXPECT_EQ(s.scale().z(), w > 60.0f ? 2 * x : x) << w;
      }
    }
  }
  // The player: battle, the stretched poses and the ordinary ones.
  status.in_battle() = 1;
  shadow_scale_for_player(rdram, s, 100.0f);
  EXPECT_EQ(s.scale().x(), rule(0.12, 100.0f, 3600.0f, 0.03));
  EXPECT_EQ(s.scale().z(), s.scale().x());
  status.in_battle() = 0;
  for (const uint32_t pose : {0xC0018u, 0xC0019u, 0xC001Au, 0xD0008u, 0xC001Bu}) {
    player_record(rdram).anim_id() = pose;
    shadow_scale_for_player(rdram, s, 200.0f);
    if (pose == 0xC001B) {
      EXPECT_EQ(s.scale().x(), rule(0.16, 200.0f, 3600.0f, 0.03));
      EXPECT_EQ(s.scale().z(), s.scale().x());
    } else {
      EXPECT_EQ(s.scale().x(), rule(0.26, 200.0f, 2600.0f, 0.05)) << pose;
      EXPECT_EQ(s.scale().z(), rule(0.13, 200.0f, 2600.0f, 0.05)) << pose;
    }
  }
}

TEST_F(ShadowPlacement, ScriptsSwitchTheShadowTrackingOfTheirEntity) {
  const Entity e = place_entity(7, blueprint(7, 5), 0, 10, 0);
  entity_create_shadow(rdram, e, 0, 10, 0);
  const Shadow s = shadow_lookup(rdram, e.shadow_index());
  s.flags() &= ~kShadowPlaceOnce;
  const Entity bare = place_entity(8, blueprint(8, 5));
  data::current_script_entity(rdram) = 7;
  start(bytecode().op(op::CALL_NATIVE, ADDR(call::SetEntityShadowTracking.address), 1).op(op::FINISH).end());
  frames(1);
  EXPECT_NE(e.flags() & kEntityShadowFollows, 0u);
  EXPECT_NE(s.flags() & kShadowPlaceOnce, 0u);
  start(bytecode(0x100).op(op::CALL_NATIVE, ADDR(call::SetEntityShadowTracking.address), 0).op(op::FINISH).end());
  frames(1);
  EXPECT_EQ(e.flags() & kEntityShadowFollows, 0u);
  // An entity without a shadow takes the flag alone.
  data::current_script_entity(rdram) = 8;
  start(bytecode(0x200).op(op::CALL_NATIVE, ADDR(call::SetEntityShadowTracking.address), 1).op(op::FINISH).end());
  frames(1);
  EXPECT_NE(bare.flags() & kEntityShadowFollows, 0u);
}

// Shadows are reached through the current table: the battle's are apart from the
// field's, and a full table stops the thread.
TEST_F(ShadowPlacement, ShadowsLiveInTheTableOfTheMode) {
  const int32_t field = create_shadow_type(rdram, 1, 0, 0, 0);
  const addr_t field_shadow = shadow_lookup(rdram, field).address();
  EXPECT_EQ(data::current_shadow_table(rdram), data::kFieldShadowTable);
  select_mode(true);
  EXPECT_EQ(data::current_shadow_table(rdram), data::kBattleShadowTable);
  EXPECT_TRUE(shadow_lookup(rdram, field).is_null());
  const int32_t battle = create_shadow_type(rdram, 1, 0, 0, 0);
  EXPECT_EQ(battle, 0);  // plain slots, no battle bit
  EXPECT_NE(shadow_lookup(rdram, battle).address(), field_shadow);
  status.in_battle() = 0;
  entity_tables_select(rdram);
  EXPECT_EQ(shadow_lookup(rdram, field).address(), field_shadow);
}

}  // namespace
}  // namespace shadow_placement_test
}  // namespace game::testing
