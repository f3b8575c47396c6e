// The tornado jump, the spin jump and the hazard knockback in a small room, frame by
// frame through update_player, against models of their curves written here from the
// actions' rules. The overlays' read-only doubles are planted where the overlay image
// holds them; the hazard floor state is a stand-in that only records its frames.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/script_api.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/display_list.h"

namespace game::player_testing {
namespace air_spin_and_hazard_test {
namespace {

// Each end is the start of the overlay that follows in ROM. The action table and the expected load
// list use the same values, so they must change together.
constexpr uint32_t kTornadoRom = 0xE26710, kSpinJumpRom = 0xE26DE0, kSlidingRom = 0xE27510, kKnockbackRom = 0xE27C90,
                   kHitLavaRom = 0xE27F40;
constexpr addr_t kHazardStandIn = 0x80001000;

// These two outlive a single test, so SetUp resets them.
int hazard_frames = 0;
int8_t hazard_kind_seen = -1;  // at the hazard state's first frame
// Takes its first frame as the hazard floor does: the player's own fall stays off.
void hazard_stand_in(uint8_t* rdram, recomp_context*) {
  const PlayerRecord player = player_record(rdram);
  // The kind is noted on the first call, before later frames could change it; the counter rises on
  // each call.
  if (hazard_frames++ == 0)
    hazard_kind_seen = player.hazard_kind();
  player.flags() = (player.flags() & ~PlayerRecord::kActionChanged) | PlayerRecord::kAirborneSuppressed;
}

// The shakes asked for: the camera script's arguments and the vibration's.
std::vector<std::vector<int32_t>>& shakes() {
  static std::vector<std::vector<int32_t>> asked;
  return asked;
}

// The vertical integrator's cubic, one frame at a time.
struct Curve {
  float v0, v1, v2, v3;
  bool slowed = false;  // the encounter slow-down takes each term by 1.7
  float step() {
    if (slowed) {
      // The division is done in double and each term is narrowed to float before the next uses it,
      // so rounding builds up term by term.
      v2 = static_cast<float>(v2 + v3 / 1.7);
      v1 = static_cast<float>(v1 + v2 / 1.7);
      v0 = static_cast<float>(v0 + v1 / 1.7);
      return v0;
    }
    v2 += v3;
    v1 += v2;
    v0 += v1;
    return v0;
  }
};

class AirSpinAndHazard : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    // The jump and its impact name the same handler and ROM range, which lets a test check that
    // the overlay is loaded once for both. The hazard floor has an empty range because its handler
    // is a replaced function outside the overlay address.
    const ActionBinding bindings[] = {
        {kActionTornadoJump, 0x802B6000, kTornadoRom, kSpinJumpRom},
        {kActionTornadoJumpImpact, 0x802B6000, kTornadoRom, kSpinJumpRom},
        {kActionSpinJump, 0x802B6000, kSpinJumpRom, kSlidingRom},
        {kActionSpinJumpImpact, 0x802B6000, kSpinJumpRom, kSlidingRom},
        {kActionHazardKnockback, 0x802B6000, kKnockbackRom, kHitLavaRom},
        {kActionHitHazardFloor, kHazardStandIn, 0, 0},
        {kActionLaunched, 0x802B6198, kJumpingRom, kSteppingUpRom},
    };
    for (const ActionBinding& binding : bindings) {
      const ActionTableEntry entry = action_table(rdram, binding.state);
      entry.handler() = binding.handler;
      entry.rom_start() = binding.rom_start;
      entry.rom_end() = binding.rom_end;
    }
    hazard_frames = 0;
    hazard_kind_seen = -1;
    recomp::overlays::replace_function(kHazardStandIn, &hazard_stand_in);
    shakes().clear();
    // Arguments arrive in r4 to r6 and the result goes back in r2. The script launcher reports 0
    // here; the vibration request sets no result.
    recomp::overlays::replace_function(call::launch_builtin_script_3i.address, [](uint8_t*, recomp_context* ctx) {
      shakes().push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6)});
      ctx->r2 = 0;
    });
    recomp::overlays::replace_function(call::request_vibration.address, [](uint8_t*, recomp_context* ctx) {
      shakes().push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5)});
    });
  }

  // The player in mid-air over the floor, started in `state`.
  PlayerRecord start_in_air(int32_t state, float y) {
    const PlayerRecord player = place_player(0.0f, y, 0.0f);
    const PlayerContactRecord contact = player_contact(rdram);
    contact.floor_collider() = -1;
    contact.ceiling_collider() = -1;
    contact.ground_impact() = 0;
    call::player_change_action(rdram, state);
    return player;
  }

  void plant_spin_jump_doubles() {
    data::spin_jump_rise_slowdown(rdram) = 0.5;
    data::spin_jump_hang_slowdown(rdram) = 0.25;
    // 450 is a full flip of 360 plus 90 more, which the turn before the plunge covers in two steps
    // of 45.
    data::spin_jump_plunge_angle(rdram) = 450.0;
  }
};

TEST_F(AirSpinAndHazard, TheTornadoJumpRisesHoversPlungesAndLandsHeavily) {
  world->add_floor(-400, -400, 400, 400, 0.0f);
  world->install();
  const PlayerRecord player = start_in_air(kActionTornadoJump, 2000.0f);
  // Read before the first frame runs, so it is the count that the landing has to restore.
  const uint8_t locks = player.input_lock_count();
  float y = 2000.0f, rotation = player.sprite_rotation();
  // The model's speeds are 11.31, 8.57, 7.02, 5.92, 4.52, 2.07 and -2.19. The seventh is the first
  // at or below zero, hence the seven rise frames expected later.
  Curve curve{16.0f, -7.38624f, 3.44694f, -0.75f};
  enum { kRise, kHover, kPlunge, kRecover } phase = kRise;
  int hover = 0, recover = 0, frames = 0, rise_frames = 0;
  float fastest = 0.0f;
  while (phase != kRecover && frames < 200) {
    frame();
    ++frames;
    rotation += 60.0f;
    if (rotation >= 360.0f)
      rotation -= 360.0f;
    if (phase == kRise) {
      const float v = curve.step();
      y += v;
      ++rise_frames;
      if (v <= 0.0f) {
        phase = kHover;
        hover = 3;
        EXPECT_EQ(sounds().back(), 0x147) << "the top of the leap";
      }
    } else if (phase == kHover) {
      // Three frames pass without movement, and the third switches to the plunge. The curve is not
      // stepped meanwhile, so the fall goes on from the -2.19 the rise ended with.
      if (--hover == 0)
        phase = kPlunge;
    } else {
      const float v = curve.step();
      // Recorded before the cap is applied, so it can show a speed beyond -100.
      fastest = std::min(fastest, v);
      if (y + v <= 0.0f) {
        y = 0.0f;
        phase = kRecover;
      } else {
        y += v;
      }
      // The cap comes after the move: the frame that passes -100 still falls by its full speed,
      // and later ones fall by exactly 100. With the other terms at zero the speed then stays
      // constant.
      if (v < -100.0f)
        curve = {-100.0f, 0.0f, 0.0f, 0.0f};
    }
    // The height starts at 2000, where a float is coarse, so the tolerance grows with it: about
    // 0.021 at the top and 0.001 at the floor.
    ASSERT_NEAR(player.pos_y(), y, std::fabs(y) * 1e-5f + 1e-3f) << "frame " << frames;
    ASSERT_EQ(player.sprite_rotation(), rotation) << "frame " << frames;
    // On the landing frame the action has already changed to the impact, so these checks apply to
    // the airborne frames.
    if (phase != kRecover) {
      ASSERT_EQ(player.action_state(), kActionTornadoJump) << "frame " << frames;
      EXPECT_EQ(player.flags() & (PlayerRecord::kSpinDraw | PlayerRecord::kAirborneSuppressed),
                PlayerRecord::kSpinDraw | PlayerRecord::kAirborneSuppressed);
    }
  }
  ASSERT_EQ(phase, kRecover);
  EXPECT_EQ(rise_frames, 7);
  EXPECT_LT(fastest, -100.0f) << "the fall reached the cap";
  EXPECT_EQ(player.jump_v0(), -100.0f);
  // The impact: the overlay's own impact state, the shake, the one-frame ground impact.
  EXPECT_EQ(player.action_state(), kActionTornadoJumpImpact);
  EXPECT_EQ(player.action_substate(), 3);
  EXPECT_EQ(player.action_timer(), 8);
  EXPECT_EQ(sounds().back(), 0x14A);
  // One camera script and one vibration, in that order. The spin jump asks for the same script but
  // a weaker vibration.
  EXPECT_EQ(shakes(), (std::vector<std::vector<int32_t>>{{0, 0, 4}, {0x100, 50}}));
  EXPECT_EQ(player_contact(rdram).ground_impact(), 1);
  EXPECT_EQ(player_contact(rdram).ground_impact_y(), 0.0f);
  EXPECT_NE(player.flags() & PlayerRecord::kFlag400, 0u);
  // The timer of 8 keeps the impact state for seven frames; the eighth, after the loop, passes
  // through landing to standing.
  for (recover = 1; recover < 8; ++recover) {
    frame();
    rotation = std::fmod(rotation + 60.0f, 360.0f);
    ASSERT_EQ(player.action_state(), kActionTornadoJumpImpact) << "recovery frame " << recover;
    EXPECT_EQ(player.sprite_rotation(), rotation) << "still turning";
  }
  frame();
  EXPECT_EQ(player.action_state(), kActionStanding) << "through the landing in the same frame";
  EXPECT_EQ(player.flags() & (PlayerRecord::kSpinDraw | PlayerRecord::kAirborneSuppressed), 0u);
  EXPECT_EQ(player.input_lock_count(), locks) << "the change of action released the jump's lock";
  // One copy of the overlay serves the impact state too.
  EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{kTornadoRom, kSpinJumpRom, 0x802B6000},
                                               {kLandingRom, kLandingRomEnd, 0x802B6000},
                                               {kStandingRom, kWalkingRom, 0x802B6000}}));
  // The history: one angle a frame, the index wrapping with the history's length.
  const int32_t written = frames + 8;
  EXPECT_EQ(data::position_history_index(rdram), written % kPositionHistoryEntries);
}

// Where a plunge ends by the floor's surface type.
struct HazardLanding {
  int32_t state;
  uint32_t surface;
  int8_t hazard_kind;
  bool refused;
};

class HazardLandings : public AirSpinAndHazard, public ::testing::WithParamInterface<HazardLanding> {};

TEST_P(HazardLandings, APlungeOntoAHazardFloorHandsOverToTheHazardState) {
  const HazardLanding& c = GetParam();
  // Planted for both jumps so that one body serves every parameter set.
  plant_spin_jump_doubles();
  world->add_floor(-400, -400, 400, 400, 0.0f, c.surface);
  world->install();
  const PlayerRecord player = start_in_air(c.state, 60.0f);
  int frames = 0;
  while (hazard_frames == 0 && frames < 100) {
    frame();
    ++frames;
  }
  // The loop stops as soon as the handler has run, so exactly one call shows that the landing
  // frame itself handed over, without a frame in between.
  ASSERT_EQ(hazard_frames, 1) << "the hazard state ran once, in the landing frame";
  EXPECT_EQ(player.action_state(), kActionHitHazardFloor);
  EXPECT_EQ(hazard_kind_seen, c.hazard_kind);
  EXPECT_EQ((player.flags() & PlayerRecord::kHazardRefused) != 0, c.refused);
  EXPECT_EQ(player_contact(rdram).ground_impact(), 0) << "no heavy impact on a hazard";
  EXPECT_EQ(player.flags() & PlayerRecord::kFlag400, 0u);
  EXPECT_TRUE(shakes().empty());
}

INSTANTIATE_TEST_SUITE_P(ByStateAndSurface, HazardLandings,
                         ::testing::Values(HazardLanding{kActionTornadoJump, 2, 0, false},
                                         HazardLanding{kActionTornadoJump, 3, 1, true},
                                         HazardLanding{kActionSpinJump, 2, 0, false},
                                         HazardLanding{kActionSpinJump, 3, 1, true}));

TEST_F(AirSpinAndHazard, TheSpinJumpFlipsHangsTurnsPlungesBouncesAndRecovers) {
  plant_spin_jump_doubles();
  world->add_floor(-400, -400, 400, 400, 0.0f);
  world->install();
  const PlayerRecord player = start_in_air(kActionSpinJump, 40.0f);
  float y = 40.0f, v0 = 5.2f, flip = 0.0f;
  player.flip_rotation() = 0.0f;
  int frames = 0;
  // The rise: the flip turns 40 degrees a frame up to 360 while the speed runs out.
  for (;;) {
    frame();
    ++frames;
    flip = std::min(flip + 40.0f, 360.0f);
    // Movement stops once the speed has gone below zero, though the loop may still be waiting for
    // the flip. Here the flip is complete after 9 frames and the speed, 5.2 less 0.5 a frame,
    // reaches -0.3 on the eleventh, so the speed ends the rise.
    if (v0 >= 0.0f) {
      v0 = static_cast<float>(v0 - 0.5);
      y += v0;
    }
    ASSERT_EQ(player.flip_rotation(), flip) << "frame " << frames;
    ASSERT_NEAR(player.pos_y(), y, 1e-4f) << "frame " << frames;
    // Both conditions must hold before the hang begins. The break comes ahead of the substate
    // check because the action has already moved on in this frame.
    if (flip == 360.0f && v0 <= 0.0f)
      break;
    ASSERT_EQ(player.action_substate(), 0);
    ASSERT_LT(frames, 30);
  }
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(player.action_substate(), 2);
  // The hang: five frames from 2.0, slowing by a quarter.
  v0 = 2.0f;
  // The speeds are 1.75, 1.5, 1.25, 1.0 and 0.75, so the hang adds 6.25 to the height.
  for (int i = 0; i < 5; ++i) {
    frame();
    v0 = static_cast<float>(v0 - 0.25);
    y += v0;
    EXPECT_NEAR(player.pos_y(), y, 1e-4f);
  }
  EXPECT_EQ(player.action_substate(), 3);
  // The turn on: 45 degrees a frame until the plunge angle.
  frame();
  EXPECT_EQ(player.flip_rotation(), 405.0f);
  EXPECT_EQ(player.action_substate(), 3);
  // The second step reaches 450, and the angle is set back to 0 in the same frame that the plunge
  // phase begins.
  frame();
  EXPECT_EQ(player.action_substate(), 4);
  EXPECT_EQ(player.flip_rotation(), 0.0f);
  EXPECT_NEAR(player.pos_y(), y, 1e-4f) << "turning on holds the height";
  // The plunge down to the floor.
  Curve curve{-3.4744f, -3.4744f, 0.4704f, -1.1904f};
  while (player.action_state() == kActionSpinJump) {
    frame();
    const float v = curve.step();
    y = y + v <= 0.0f ? 0.0f : y + v;
    ASSERT_NEAR(player.pos_y(), y, 1e-3f);
    ASSERT_LT(++frames, 100);
  }
  ASSERT_EQ(y, 0.0f);
  EXPECT_EQ(player.action_state(), kActionSpinJumpImpact);
  EXPECT_EQ(player.action_substate(), 5);
  EXPECT_EQ(player.impact_frames(), 12);
  EXPECT_EQ(sounds().back(), 0x149);
  EXPECT_EQ(shakes(), (std::vector<std::vector<int32_t>>{{0, 0, 4}, {0x80, 25}}));
  EXPECT_EQ(player_contact(rdram).ground_impact(), 1);
  // The bounce from 10.0 on the plunge's coefficients, until it comes down again.
  curve = {10.0f, -3.4744f, 0.4704f, -1.1904f};
  int bounce = 0;
  while (player.action_substate() == 5) {
    frame();
    const float v = curve.step();
    y = y + v <= 0.0f ? 0.0f : y + v;
    ASSERT_NEAR(player.pos_y(), y, 1e-3f) << "bounce frame " << bounce;
    ASSERT_LT(++bounce, 20);
  }
  EXPECT_EQ(bounce, 3);
  EXPECT_EQ(player.action_substate(), 6);
  // Twelve frames of recovery, the last one handing over to the landing.
  for (int i = 1; i < 12; ++i) {
    frame();
    ASSERT_EQ(player.action_state(), kActionSpinJumpImpact) << "recovery frame " << i;
    EXPECT_EQ(player.impact_frames(), 12 - i);
    // Standing exactly on the floor, the still probe's ray ends on the surface and does
    // not count it, so the bounce's speed is left as it came down.
    EXPECT_EQ(player.jump_v0(), curve.v0);
    EXPECT_EQ(player.pos_y(), 0.0f);
  }
  frame();
  EXPECT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(player.pos_y(), 0.0f);
  EXPECT_EQ(player.flags() & PlayerRecord::kAirborneSuppressed, 0u);
}

TEST_F(AirSpinAndHazard, ACeilingStopsTheSpinJumpsRiseButNotItsFlip) {
  plant_spin_jump_doubles();
  world->add_floor(-400, -400, 400, 400, 0.0f);
  world->install();
  const PlayerRecord player = start_in_air(kActionSpinJump, 40.0f);
  player.flip_rotation() = 0.0f;
  // Something over the head this frame: the rise holds the height, the flip goes on.
  frame();
  const float after_first = player.pos_y();
  // The ceiling is planted by hand and the action called directly with the step counter moved on,
  // so this one update runs outside the usual frame.
  player_contact(rdram).ceiling_collider() = 3;
  status.step_counter() += 1;
  call::action_update_spin_jump(rdram);
  EXPECT_EQ(player.pos_y(), after_first);
  // Two steps of 40: the flip advanced on the blocked frame as well.
  EXPECT_EQ(player.flip_rotation(), 80.0f);
  EXPECT_EQ(player_contact(rdram).ceiling_collider(), -1) << "the ceiling is taken every frame";
}

class Knockbacks : public AirSpinAndHazard, public ::testing::WithParamInterface<bool> {};

TEST_P(Knockbacks, TheKnockbackThrowsThePlayerToTheSafePositionForOneHp) {
  world->add_floor(-400, -400, 400, 400, 0.0f);
  world->install();
  const bool slowed = GetParam();
  {
    const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
    player_stats(rdram).hp() = 5;
    data::game_flags(rdram) = 0;
    player.safe_pos_x() = 36;
    player.safe_pos_z() = -72;
    // A nonzero kind, so that the 0 expected at the end shows the action cleared it.
    player.hazard_kind() = 3;
    if (slowed)
      player.flags() |= PlayerRecord::kEncounterSlowdown;
    call::player_change_action(rdram, kActionHazardKnockback);
    const double distance = std::hypot(36.0, 72.0);
    const double heading = std::atan2(36.0, 72.0);
    // The distance of about 80.5 is covered in 18 equal steps, which here means 2 units in x and 4
    // in z per frame. The slow-down halves these, while the vertical curve divides its terms by
    // 1.7.
    const double step = distance / 18.0 * (slowed ? 0.5 : 1.0);
    Curve curve{18.3473f, -3.738f, 0.8059f, -0.0987f, slowed};
    float y = 0.0f;
    bool falling = false;
    int frames = 0;
    while (player.action_state() == kActionHazardKnockback) {
      frame();
      ++frames;
      const float v = curve.step();
      if (falling && y + v <= 0.0f)
        y = 0.0f;
      else
        y += v;
      // Set after the move, so landing is tested from the frame after the first downward step.
      // Without it the model would have no way to tell the start on the floor from the return to
      // it.
      if (v < 0.0f)
        falling = true;
      const int moved = frames;
      // The allowance grows with the number of steps, since a small error in the heading or speed
      // adds up over the flight.
      EXPECT_NEAR(player.pos_x(), step * moved * std::sin(heading), 0.02 * moved) << "frame " << frames;
      EXPECT_NEAR(player.pos_z(), -step * moved * std::cos(heading), 0.02 * moved) << "frame " << frames;
      EXPECT_NEAR(player.pos_y(), y, 1e-3f) << "frame " << frames;
      EXPECT_EQ(player_stats(rdram).hp(), 4) << "one HP, on the first frame only";
      // On the last frame the action has already ended and cleared both flags, so they are checked
      // as set only while the knockback lasts.
      if (player.action_state() == kActionHazardKnockback) {
        EXPECT_NE(data::game_flags(rdram) & 0x40u, 0u);
        EXPECT_NE(player.flags() & PlayerRecord::kHazardRefused, 0u);
      }
      ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(y, 0.0f) << "the model came down on the frame the action did";
    // The loop ends on the frame the action changes, so finding the standing state here means the
    // landing was passed within that same frame.
    EXPECT_EQ(player.action_state(), kActionStanding) << "landed and stood up";
    EXPECT_EQ(player.hazard_kind(), 0);
    EXPECT_GE(player.blink_timer(), 59);
    EXPECT_EQ(player.flags() & PlayerRecord::kHazardRefused, 0u);
    EXPECT_EQ(data::game_flags(rdram) & 0x40u, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(FullAndSlowed, Knockbacks, ::testing::Bool());

}  // namespace
}  // namespace air_spin_and_hazard_test
}  // namespace game::player_testing
