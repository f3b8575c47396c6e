// Room omo_x674's platform wheel with its section resident, through the lookup: the
// platforms ride a circle about the hub upright, the player and the partner on them are
// carried, the hubs turn, and the wheel holds while the player grips it. The matrix
// routines are the game's; stand-ins give the models, the NPC, the heap and record the
// sound and the colliders moved.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "omo_models_fixture.h"
#include "room_unique_2/platform_wheel.h"

namespace game {
namespace platform_wheel_test {
namespace {

using guest::addr_t;

constexpr addr_t kPartner = 0x80310000, kRecord = testing::OmoModelsTest::kBlock, kPlayer = 0x80316000;
// Platform models 20..25 (pairs 20/21, 22/23, 24/25) on colliders 60..65; hubs 74 and 63.
constexpr int32_t kPlatform[6] = {20, 21, 22, 23, 24, 25};
constexpr int32_t kCollider[6] = {60, 61, 62, 63, 64, 65};

std::vector<int> colliders_moved;

NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, -4);
  return NpcRecord(rdram, kPartner);
}
void collider(guest::Rdram, int16_t id) { colliders_moved.push_back(id); }

class PlatformWheel : public testing::OmoModelsTest {
 protected:
  void SetUp() override {
    OmoModelsTest::SetUp();
    set_up_room(kOmoX674Section.value);
    for (int k = 0; k < 6; ++k) {
      data::omo_x674_platform_models(rdram, k) = kPlatform[k];
      data::omo_x674_platform_colliders(rdram, k) = kCollider[k];
    }
    model_at(rdram, 74).center().set(10.0f, 20.0f, 0.0f);
    // Pair 0 lies 30 to the hub's right, pair 1 40 above it, pair 2 at the hub.
    const float centre[6][3] = {{40, 20, 0}, {99, 99, 99}, {10, 60, 5}, {0, 0, 0}, {10, 20, 0}, {7, 7, 7}};
    for (int k = 0; k < 6; ++k) {
      const Model m = model_at(rdram, kPlatform[k]);
      m.center().set(centre[k][0], centre[k][1], centre[k][2]);
      set_translation(m.transform(), static_cast<float>(k), 2.0f * static_cast<float>(k), 0.0f);
    }
    guest::store<uint32_t>(rdram, player_record_ptr.address, kPlayer);
    player().push_x() = 0.0f, player().push_y() = 0.0f, player().push_z() = 0.0f;
    player_contact(rdram).floor_collider() = -1;
    player_contact(rdram).takeoff_collider() = -1;
    NpcRecord(rdram, kPartner).floor_collider() = -1;
    colliders_moved.clear();
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc>);
    replace_function(call::update_collider_from_model.address, &guest::entry<&collider>);
  }
  PlayerRecord player() { return PlayerRecord(rdram, kPlayer); }
  int32_t turn(bool initial) { return call_script(call::omo_x674_TurnPlatformWheel.address, initial); }
  int32_t angle() { return static_cast<int32_t>(script().scratch(1).get()); }
  FloatMatrix matrix(int k) { return model_at(rdram, kPlatform[k]).transform(); }
};

TEST_F(PlatformWheel, FirstFrameKeepsTheSavedMatricesAndTurnsOneDegree) {
  EXPECT_EQ(turn(true), 0);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(sounds[0].id), 0x80000016u);
  EXPECT_EQ(sounds[0].flags, 0u);
  EXPECT_EQ(sounds[0].x, 315.0f);
  EXPECT_EQ(sounds[0].y, 125.0f);
  EXPECT_EQ(sounds[0].z, -100.0f);
  EXPECT_EQ(allocations, std::vector<uint32_t>{528});
  EXPECT_EQ(script().scratch(0).get(), kRecord);
  EXPECT_EQ(angle(), -1);
  // Both entries of pair 0 hold the first model's offset from the hub.
  for (int k : {0, 1}) {
    const WheelPlatform e = wheel_platform(rdram, kRecord, k);
    EXPECT_EQ(e.offset().x(), 30.0f);
    EXPECT_EQ(e.offset().y(), 0.0f);
  }
  EXPECT_EQ(wheel_platform(rdram, kRecord, 3).offset().y(), 40.0f);
  EXPECT_EQ(wheel_platform(rdram, kRecord, 3).offset().z(), 5.0f);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(matrix(k).m(3, 0), static_cast<float>(k), 1e-5f) << k;
    EXPECT_NEAR(matrix(k).m(3, 1), 2.0f * static_cast<float>(k), 1e-5f) << k;
    EXPECT_EQ(model_at(rdram, kPlatform[k]).flags() & 0x1400, 0x1400);
    EXPECT_NEAR(wheel_platform(rdram, kRecord, k).previous_pos().y(), 2.0f * static_cast<float>(k), 1e-5f);
  }
  // Six platforms, then the hubs' 50 and 39; nobody stood on a platform, so no push.
  EXPECT_EQ(colliders_moved, (std::vector<int>{60, 61, 62, 63, 64, 65, 50, 39}));
  EXPECT_EQ(player().push_x(), 0.0f);
  EXPECT_EQ(model_at(rdram, 74).transform().m(0, 0), 1.0f);
  EXPECT_EQ(model_at(rdram, 63).flags() & 0x1400, 0x1400);
}

TEST_F(PlatformWheel, PlatformsRunOnACircleAboutTheHubUpright) {
  turn(true);
  for (int frame = 0; frame < 89; ++frame)
    turn(false);
  // The 90th frame drew angle -89; the next draws -90: d = (30, 0) turned by -90 degrees
  // is (0, -30), so pair 0 moves by (-30, -30) from its saved place; pair 1's d = (0, 40)
  // turns to (40, 0): a move of (40, -40). Orientation is kept (linear part identity).
  player_contact(rdram).floor_collider() = 61;
  const float before_x = matrix(1).m(3, 0), before_y = matrix(1).m(3, 1);
  turn(false);
  EXPECT_EQ(angle(), -91);
  EXPECT_NEAR(matrix(0).m(3, 0), 0.0f - 30.0f, 0.05f);
  EXPECT_NEAR(matrix(0).m(3, 1), 0.0f - 30.0f, 0.05f);
  EXPECT_NEAR(matrix(1).m(3, 0), 1.0f - 30.0f, 0.05f);
  EXPECT_NEAR(matrix(3).m(3, 0), 3.0f + 40.0f, 0.05f);
  EXPECT_NEAR(matrix(3).m(3, 1), 6.0f - 40.0f, 0.05f);
  EXPECT_NEAR(matrix(4).m(3, 0), 4.0f, 0.05f);  // pair 2 sits on the axis
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(matrix(k).m(0, 0), 1.0f, 1e-4f);
    EXPECT_NEAR(matrix(k).m(0, 1), 0.0f, 1e-4f);
  }
  // The player on platform 1 is pushed by its move of this frame.
  EXPECT_NEAR(player().push_x(), matrix(1).m(3, 0) - before_x, 1e-4f);
  EXPECT_NEAR(player().push_y(), matrix(1).m(3, 1) - before_y, 1e-4f);
  // The hub is turned by the same -90 degrees.
  EXPECT_NEAR(std::fabs(model_at(rdram, 74).transform().m(0, 1)), 1.0f, 1e-4f);
}

TEST_F(PlatformWheel, CarriesThePartnerAndPushesOnTheSecondColliderId) {
  const NpcRecord partner(rdram, kPartner);
  partner.pos().set(100.0f, 0.0f, 0.0f);
  partner.floor_collider() = 62;
  player_contact(rdram).takeoff_collider() = 62;
  turn(true);  // frame 1: p_prev was 0, so the move is the saved translation (2, 4, 0)
  EXPECT_NEAR(partner.pos().x(), 102.0f, 1e-5f);
  EXPECT_NEAR(partner.pos().y(), 4.0f, 1e-5f);
  EXPECT_NEAR(player().push_x(), 2.0f, 1e-5f);
  EXPECT_NEAR(player().push_y(), 4.0f, 1e-5f);
  EXPECT_EQ(angle(), -1);  // the hold test reads the floor collider only
}

TEST_F(PlatformWheel, HoldsWhileThePlayerGripsAPlatform) {
  turn(true);
  turn(false);
  ASSERT_EQ(angle(), -2);
  struct Case {
    int8_t action;
    int32_t angle_after;
  };
  for (const Case c : {Case{14, -2}, Case{16, -2}, Case{15, -3}}) {
    script().scratch(1) = static_cast<uint32_t>(-2);
    player().action_state() = c.action;
    player().flags() = 0x1000;
    player().pos_x() = 5.0f, player().pos_y() = 6.0f, player().pos_z() = 7.0f;
    player_contact(rdram).floor_collider() = 64;
    turn(false);
    EXPECT_EQ(angle(), c.angle_after) << int(c.action);
    EXPECT_EQ(cameras(rdram, 0).focus().y(), 6.0f);
  }
  // Held: the next frame draws the same angle, so every move is zero.
  script().scratch(1) = static_cast<uint32_t>(-2);
  player().action_state() = 14;
  turn(false);
  turn(false);
  EXPECT_EQ(player().push_x(), 0.0f);
  EXPECT_EQ(player().push_y(), 0.0f);
}

}  // namespace
}  // namespace platform_wheel_test
}  // namespace game
