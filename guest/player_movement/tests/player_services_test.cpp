// The small services of the player over tables: the vertical integrator, the animation
// requests and their back-facing variants, the stick reader, the sprite's screen side
// and half-turn, the footsteps, the render modes and the camera's follow rate.

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <vector>

#include "game_data/matrix.h"
#include "player_fixture.h"

namespace game::player_testing {
namespace player_services_test {
namespace {

std::vector<float>& shadow_lengths() {
  static std::vector<float> lengths;
  return lengths;
}

// One level floor at height 0, collider index 0, with the player on it at the origin. The tests
// here call the services directly instead of running frames, so they plant the fields a service
// reads before calling it.
class PlayerServices : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    player = place_player(0.0f, 0.0f, 0.0f);
  }
  PlayerRecord player{nullptr, 0};
};

// A step adds v3 to v2, then v2 to v1, then v1 to v0: -1 + 0.1 = -0.9 and 5 - 0.9 = 4.1. With the
// slowdown flag the added amounts are divided by 1.7, not the terms themselves: -1 + 0.1 / 1.7 =
// -0.94118, then 5 - 0.94118 / 1.7 = 4.44637.
TEST_F(PlayerServices, TheIntegratorStepsItsTermsAndSlowsByOnePointSeven) {
  player.jump_v0() = 5.0f;
  player.jump_v1() = -1.0f;
  player.jump_v2() = 0.1f;
  player.jump_v3() = 0.0f;
  EXPECT_FLOAT_EQ(phys_step_vertical(rdram), 4.1f);
  EXPECT_FLOAT_EQ(player.jump_v1(), -0.9f);
  EXPECT_FLOAT_EQ(player.jump_v2(), 0.1f);
  player.jump_v0() = 5.0f;
  player.jump_v1() = -1.0f;
  player.flags() |= PlayerRecord::kEncounterSlowdown;
  phys_step_vertical(rdram);
  EXPECT_NEAR(player.jump_v1(), -0.94118f, 1e-5f);
  EXPECT_NEAR(player.jump_v0(), 4.44637f, 1e-5f);
  EXPECT_FLOAT_EQ(player.jump_v3(), 0.0f) << "the last term never changes";
  player.action_state() = kActionJumping;
  // The slowdown flag is still set here, so the planted 10 comes out as 5.
  phys_init_integrator_for_current_state(rdram);
  EXPECT_EQ(player.jump_v0(), kJumpCoefficients[0] * 0.5f) << "halved while a battle is about to start";
  player_init_jump_integrator(rdram);
  // This call takes v1 from the fall table, not the jump table: -0.5 / 12 is about -0.04167.
  EXPECT_FLOAT_EQ(player.jump_v1(), kFallCoefficients[1] / 12.0f);
}

TEST_F(PlayerServices, AnimationRequestsMayBeRefusedOrReplaced) {
  struct Case {
    const char* what;
    int8_t state;
    uint8_t active, ability;
    uint32_t request, anim_after;
  };
  const Case cases[] = {
      {"a plain request", kActionStanding, 0, 0, 0x10004, 0x10004},
      {"partner 8 replaces the idle", kActionStanding, 1, 8, 0x10002, 0x8000E},
      {"partner 9 refuses other animations", kActionStanding, 1, 9, 0x10003, 0x11111},
      {"partner 9 lets the idle through", kActionStanding, 2, 9, 0x10002, 0x10002},
      {"partner 4 refuses the idle", kActionStanding, 1, 4, 0x10002, 0x11111},
      {"0x10032 is refused during a first-stage ability", kActionStanding, 1, 2, 0x10032, 0x11111},
      {"the flower ride allows only its own", kActionSpinningFlower, 0, 0, 0x10002, 0x11111},
      {"the flower ride's jump", kActionSpinningFlower, 0, 0, 0x10007, 0x10007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.action_state() = c.state;
    partner_action(rdram).partner_ability_active() = c.active;
    partner_action(rdram).partner_ability_id() = c.ability;
    // A marker that no row requests: finding it unchanged shows that the request was refused.
    player.anim_id() = 0x11111;
    player.flags() |= PlayerRecord::kAnimHeld;
    player_set_anim(rdram, c.request);
    EXPECT_EQ(player.anim_id(), c.anim_after);
    if (c.anim_after != 0x11111) {
      EXPECT_EQ(player.flags() & PlayerRecord::kAnimHeld, 0u);
    }
  }
  struct Back {
    uint32_t anim, back;
  };
  // Some ids move to the next one, 0x6000C to 0x6000D; others gain the bit 0x1000000, 0x60007 to
  // 0x1060007; 0x1000D and 0x90002 come back unchanged.
  for (const Back b :
       {Back{0x1000C, 0x101000C}, Back{0x1000D, 0x1000D}, Back{0x6000C, 0x6000D}, Back{0x6001A, 0x6001B},
        Back{0x60007, 0x1060007}, Back{0xA0006, 0x10A0006}, Back{0xA0007, 0xA0008}, Back{0x90002, 0x90002}})
    EXPECT_EQ(player_back_facing_anim(rdram, b.anim), b.back) << std::hex << b.anim;
}

TEST_F(PlayerServices, TheStickGivesACameraRelativeHeadingAndAStrengthUpTo70) {
  struct Case {
    int32_t x, y;
    float camera, heading, magnitude;
  };
  player.facing_heading() = 123.0f;
  // The heading is the stick's angle plus the camera's yaw: (0, -30) points to 180 and a camera at
  // 90 makes it 270; (-50, 0) points to 270 and 45 more gives 315. A centred stick keeps the
  // facing heading, 123, and a push of 100 is cut to 70.
  for (const Case c : {Case{0, 0, 0.0f, 123.0f, 0.0f}, Case{100, 0, 0.0f, 90.0f, 70.0f}, Case{0, 40, 0.0f, 0.0f, 40.0f},
                       Case{0, -30, 90.0f, 270.0f, 30.0f}, Case{-50, 0, 45.0f, 315.0f, 50.0f}}) {
    player.stick_x() = c.x;
    player.stick_y() = c.y;
    cameras(rdram, 0).yaw() = c.camera;
    guest::Frame frame(rdram);
    // The service writes through two guest addresses, so the results need guest memory: the
    // heading takes the first four bytes and the magnitude the next four.
    const addr_t out = frame.bytes(8);
    player_get_stick_heading(rdram, out, out + 4);
    EXPECT_NEAR(guest::load<float>(rdram, out), c.heading, 0.01f) << c.x << ", " << c.y;
    EXPECT_NEAR(guest::load<float>(rdram, out + 4), c.magnitude, 0.01f) << c.x << ", " << c.y;
  }
}

TEST_F(PlayerServices, TheSpriteFlipsSidesOutsideTheDeadBandAndEasesTheHalfTurn) {
  player.facing_heading() = 4.9f;
  player.yaw() = 4.9f;
  data::sprite_facing_hold(rdram) = 0;
  data::sprite_flip_side(rdram) = 0;
  update_player_sprite(rdram);
  EXPECT_EQ(player.camera_turn(0), 0.0f) << "within 5 degrees of the camera the side is kept";
  EXPECT_EQ(data::sprite_facing_hold(rdram), 0);
  player.yaw() = 5.1f;
  player.facing_heading() = 5.1f;
  update_player_sprite(rdram);
  EXPECT_EQ(data::sprite_flip_side(rdram), 1);
  EXPECT_EQ(data::sprite_facing_hold(rdram), 180);
  EXPECT_EQ(player.camera_turn(0), 180.0f - 28.0f) << "the flip starts a half-turn, eased at once";
  EXPECT_NE(player.flags() & PlayerRecord::kSpriteUpdated, 0u);
  // The turn falls by 28 a call and stops at 0: the call that started it left 152, then come 124,
  // 96, 68, 40 and 12, and 12 - 28 is held at 0.
  std::vector<float> turns;
  for (int i = 0; i < 6; ++i) {
    update_player_sprite(rdram);
    turns.push_back(player.camera_turn(0));
  }
  EXPECT_EQ(turns, (std::vector<float>{124, 96, 68, 40, 12, 0}));
  // Putting the side back makes the next update see a change of side again, since the yaw is still
  // 5.1; without the swing the turn would start at 152.
  data::sprite_flip_side(rdram) = 0;
  player.flags() |= PlayerRecord::kHammerSwing;
  update_player_sprite(rdram);
  EXPECT_EQ(player.camera_turn(0), 0.0f) << "a hammer swing holds the turn at 0";
  cameras(rdram, 0).yaw() = 0.0f;
  player.yaw() = 200.0f;
  EXPECT_FLOAT_EQ(player_calc_sprite_yaw(rdram), 270.0f) << "d = -160: side 0";
}

TEST_F(PlayerServices, FootstepsAlternateByTheFloorsSurface) {
  const int32_t plain = 0;
  player_contact(rdram).floor_collider() = static_cast<int16_t>(plain);
  data::footstep_toggle(rdram) = 0;
  // The interval is tested against this counter: 8 is a multiple of 4, so the three calls in the
  // loop all sound, while 9 leaves a remainder of 1 and is silent.
  status.step_counter() = 8;
  for (int i = 0; i < 3; ++i)
    player_play_footstep(rdram, 4);
  status.step_counter() = 9;
  player_play_footstep(rdram, 4);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{0x142, 0x141, 0x142})) << "the frame 9 is not a multiple of 4";
  player_play_footstep(rdram, 0);
  EXPECT_EQ(sounds().size(), 3u) << "an interval of 0 plays nothing";
}

TEST_F(PlayerServices, TheRenderModeFollowsTheAlpha) {
  struct Case {
    uint8_t alpha;
    uint32_t flags2;
    uint8_t mode;
  };
  for (const Case c :
       {Case{0xFF, 0, 13}, Case{0xFE, 0, 13}, Case{0xFD, 0, 17}, Case{0x80, PlayerRecord::kTranslucentB, 22}}) {
    // One more than the wanted alpha, so the two differ and there is something to apply; 0xFF + 1
    // wraps to 0, which still differs.
    player.applied_alpha() = static_cast<uint8_t>(c.alpha + 1);
    player.alpha() = c.alpha;
    player.flags2() = c.flags2;
    player.flags() |= PlayerRecord::kSpriteUpdated;
    recomp::overlays::replace_function(call::player_sprite_apply_imgfx.address, [](uint8_t*, recomp_context*) {});
    recomp::overlays::replace_function(call::render_queue_push.address,
                                       [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
    player_queue_render(rdram);
    EXPECT_EQ(player.render_mode(), c.mode) << int{c.alpha};
    EXPECT_EQ(player.applied_alpha(), c.alpha);
    EXPECT_EQ(player.flags() & PlayerRecord::kSpriteUpdated, 0u);
  }
}

TEST_F(PlayerServices, TheCameraFollowsFasterOnLevelFloors) {
  struct Case {
    float tilt;
    int8_t state;
    float rate_before, rate;
  };
  // The last two rows differ only in the starting rate, 10 giving 8 and 4 giving 3, so the old
  // rate takes part in the result there. The rows at tilt 15 that start from 10 show the effect of
  // the state alone.
  for (const Case c : {Case{0.0f, kActionJumping, 10.0f, 7.2f}, Case{0.0f, kActionStanding, 10.0f, 24.0f},
                       Case{15.0f, kActionJumping, 10.0f, 32.0f}, Case{15.0f, kActionSliding, 10.0f, 3.0f},
                       Case{15.0f, kActionStanding, 10.0f, 8.0f}, Case{15.0f, kActionStanding, 4.0f, 3.0f}}) {
    // The service finds this record through the replaced shadow_lookup, so the tilt is planted in
    // the shadow and not in the player.
    guest::store<float>(rdram, kShadow + 0x28, c.tilt);
    player.action_state() = c.state;
    cameras(rdram, 0).follow_rate() = c.rate_before;
    calculate_camera_yinterp_rate(rdram);
    EXPECT_FLOAT_EQ(cameras(rdram, 0).follow_rate(), c.rate) << c.tilt << " state " << int{c.state};
  }
}

struct Drawn {
  uint32_t argument;
  int32_t yaw;
  std::array<float, 16> matrix;
};
std::vector<Drawn>& drawn() {
  static std::vector<Drawn> list;
  return list;
}

TEST_F(PlayerServices, TheDrawScalesTheSpriteAboutItsFeetAndMirrorsTheOtherSide) {
  recomp::overlays::replace_function(call::player_sprite_render.address, [](uint8_t* memory, recomp_context* ctx) {
    Drawn d{static_cast<uint32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), {}};
    // Under the O32 calling convention r4 to r7 carry the first four argument words and the fifth
    // lies at sp + 0x10; here that is the matrix's address. The sixteen values are copied during
    // the call, so later writes to guest memory cannot change what is checked.
    const addr_t m = guest::load<uint32_t>(memory, static_cast<addr_t>(ctx->r29) + 0x10);
    for (uint32_t i = 0; i < 16; ++i)
      d.matrix[i] = guest::load<float>(memory, m + 4 * i);
    drawn().push_back(d);
  });
  recomp::overlays::replace_function(call::player_sprite_apply_imgfx.address, [](uint8_t*, recomp_context*) {});
  drawn().clear();
  cameras(rdram, 0).yaw() = 0.0f;
  player.pos_x() = 10.0f;
  player.pos_y() = 20.0f;
  player.pos_z() = -30.0f;
  player.flip_rotation() = 0.0f;
  for (const float rotation : {0.0f, 180.0f}) {
    player.sprite_rotation() = rotation;
    player_draw(rdram, player.address());
  }
  ASSERT_EQ(drawn().size(), 2u);
  // Unturned, the chain is the scale about the origin and then the move to the feet: the
  // feet stay at the position whatever the scale.
  const float s = 5.0f / 7.0f;
  const std::array<float, 16> expected = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 10, 20, -30, 1};
  for (size_t i = 0; i < 16; ++i)
    EXPECT_NEAR(drawn()[0].matrix[i], expected[i], 1e-4f) << i;
  EXPECT_EQ(drawn()[0].argument, 0u) << "slot 0";
  EXPECT_EQ(drawn()[1].argument, kSpriteReverseDepth) << "facing the other side: slot 0, its depth reversed";
  for (const Drawn& d : drawn())
    EXPECT_EQ(d.yaw, 0) << "the matrix alone turns the sprite";
  EXPECT_NEAR(drawn()[1].matrix[0], -s, 1e-3f) << "and turned half round about the vertical";
  EXPECT_NEAR(drawn()[1].matrix[12], 10.0f, 1e-3f);
  // The spin's two passes, the sprite and its after-image, take the same argument.
  recomp::overlays::replace_function(call::player_sprite_apply_imgfx_simple.address, [](uint8_t*, recomp_context*) {});
  // The sprite's rotation is still 180 from the loop's last turn, which is why both passes are
  // expected with the reversed depth.
  drawn().clear();
  player_draw_spin(rdram, player.address());
  ASSERT_EQ(drawn().size(), 2u);
  for (const Drawn& d : drawn()) {
    EXPECT_EQ(d.argument, kSpriteReverseDepth);
    EXPECT_EQ(d.yaw, 0);
  }
}

TEST_F(PlayerServices, TheLandingCameraFollowsByAreaAndMap) {
  struct Case {
    const char* what;
    int16_t area, map, entry;
    float y;
    int32_t result;
    int16_t latch_after;
  };
  landing_camera_latch_clear(rdram);
  // The latch lives in guest data and carries over from row to row, so the order of the table
  // matters: the landing at 0 sets it, and the same height of 10 then gives 0 where it gave 2
  // before.
  const Case cases[] = {
      {"an ordinary area follows", 3, 0, 0, 100.0f, 1, 0},
      {"area 13, map 4 holds", 13, 4, 0, 0.0f, 0, 0},
      {"area 11, map 0 keeps the camera", 11, 0, 0, 0.0f, 2, 0},
      {"map 1: above 0 with the latch clear keeps it", 11, 1, 0, 10.0f, 2, 0},
      {"map 1: the first landing at 0 sets the latch", 11, 1, 0, 0.0f, 2, 1},
      {"map 1: then above 0 holds", 11, 1, 0, 10.0f, 0, 1},
      {"map 1: and at 0 or below follows", 11, 1, 0, -5.0f, 1, 1},
      {"map 3 holds above 25", 11, 3, 0, 26.0f, 0, 1},
      {"map 7 follows within its band", 11, 7, 0, -400.0f, 1, 1},
      {"map 7 holds outside it", 11, 7, 0, -300.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status.area() = c.area;
    status.room() = c.map;
    status.entry() = c.entry;
    player.pos_y() = c.y;
    cameras(rdram, 0).mode_control() = 0;
    EXPECT_EQ(phys_adjust_cam_on_landing(rdram), c.result);
    EXPECT_EQ(data::landing_camera_latch(rdram), c.latch_after);
  }
  // On a floor of surface type 3 the ordinary rule holds the camera and marks it.
  const int32_t hot = 1;
  // Rebuilt to hold two floors: the one at 0 gets index 0 and the one of type 3 at -50 gets index
  // 1, the value planted as the contact below.
  world = std::make_unique<CollisionFixture>(rdram, kWorld);
  world->add_floor(-200, -200, 200, 200, 0.0f);
  world->add_floor(-200, -200, 200, 200, -50.0f, 3);
  world->install();
  player_contact(rdram).floor_collider() = static_cast<int16_t>(hot);
  status.area() = 3;
  EXPECT_EQ(phys_adjust_cam_on_landing(rdram), 0);
  EXPECT_EQ(cameras(rdram, 0).mode_control() & kCameraLeftGround, kCameraLeftGround);
}

TEST_F(PlayerServices, TheShadowLiesOnTheFloorBelowTurnedAgainstTheCamera) {
  // Takes the place of the idle replacement from the base SetUp. The length comes as a float's
  // bits in a general register, so they are reinterpreted; a numeric conversion would give another
  // value.
  recomp::overlays::replace_function(call::shadow_scale_by_height.address, [](uint8_t*, recomp_context* ctx) {
    shadow_lengths().push_back(std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)));
  });
  shadow_lengths().clear();
  cameras(rdram, 0).yaw() = 30.0f;
  player.pos_x() = 4.0f;
  player.pos_y() = 12.0f;
  player.pos_z() = -6.0f;
  player.alpha() = 0xFF;
  update_player_shadow(rdram);
  const Shadow shadow(rdram, kShadow);
  EXPECT_EQ(shadow.pos().x(), 4.0f);
  EXPECT_EQ(shadow.pos().z(), -6.0f);
  EXPECT_NEAR(shadow.pos().y(), 0.0f, 1e-4f) << "on the level floor 12 below";
  EXPECT_FLOAT_EQ(shadow.rotation().x(), -180.0f) << "a level floor's tilt";
  // Turned against the camera's 30: 360 - 30.
  EXPECT_FLOAT_EQ(shadow.rotation().y(), 330.0f);
  // Half of the player's 255, rounded down.
  EXPECT_EQ(shadow.alpha(), 127);
  EXPECT_EQ(player_contact(rdram).shadow_floor(), 0);
  // The probe starts a third of a height up with a reach of 1024; the rest goes to the scale.
  ASSERT_EQ(shadow_lengths().size(), 1u);
  // The ray runs from 37 / 3.5 = 10.571 above the feet to the floor 12 below them, so the length
  // is about 22.571.
  EXPECT_NEAR(shadow_lengths()[0], 12.0f + 37.0f / 3.5f, 1e-3f);
}

}  // namespace
}  // namespace player_services_test
}  // namespace game::player_testing
