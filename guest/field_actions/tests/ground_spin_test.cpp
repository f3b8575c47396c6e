// The ground spin in a small room, frame by frame through update_player, against a model
// of its phases written here from the spin's rules: the countdown, the turn to a side,
// the two-frame slow-down, the dash speed, the badges' variants and the hand-overs.

#include <gtest/gtest.h>

#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "field_actions/spin_and_hazard_actions.h"
#include "game_data/effect_spawn.h"

namespace game::player_testing {
namespace ground_spin_test {
namespace {

constexpr uint32_t kGroundSpinRom = 0xE25D60, kTornadoRom = 0xE26710;
constexpr double kDashGain = 1.5, kMinDashFactor = 0.3;

std::vector<int32_t>& active_abilities() {
  static std::vector<int32_t> abilities;
  return abilities;
}
std::vector<int32_t>& halted() {
  static std::vector<int32_t> sounds;
  return sounds;
}
std::vector<int32_t>& effect_variants() {
  static std::vector<int32_t> variants;
  return variants;
}

class GroundSpin : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    const ActionTableEntry entry = action_table(rdram, kActionGroundSpin);
    entry.handler() = 0x802B6000;
    entry.rom_start() = kGroundSpinRom;
    entry.rom_end() = kTornadoRom;
    data::spin_dash_gain(rdram) = kDashGain;
    data::spin_min_dash_factor(rdram) = kMinDashFactor;
    active_abilities().clear();
    halted().clear();
    effect_variants().clear();
    using recomp::overlays::replace_function;
    replace_function(call::is_ability_active.address, [](uint8_t*, recomp_context* ctx) {
      const int32_t ability = static_cast<int32_t>(ctx->r4);
      ctx->r2 = std::count(active_abilities().begin(), active_abilities().end(), ability);
    });
    replace_function(call::sound_halt.address,
                     [](uint8_t*, recomp_context* ctx) { halted().push_back(static_cast<int32_t>(ctx->r4)); });
    replace_function(effects::spawn_effect_46.address, [](uint8_t*, recomp_context* ctx) {
      effect_variants().push_back(static_cast<int32_t>(ctx->r4));
      ctx->r2 = 0x80300000;
    });
    world->add_floor(-400, -400, 400, 400, 0.0f);
    world->install();
  }

  PlayerRecord start_spin() {
    const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
    frame();
    frame(0, kButtonZ, kButtonZ);
    return player;
  }
};

// The spin's turn, as the player sees it: 40 degrees a frame from the second frame while
// the countdown runs, then on until the sprite crosses a side.
struct SpinModel {
  float rotation;
  int countdown = 25, timer = 0, phase = 0, slow = 0;
  float dash_speed = 0.0f;
  bool ended = false;
  void next_frame() {
    if (phase == 2) {
      dash_speed = std::max(dash_speed - 1.0f, 0.0f);
      if (--slow == 0)
        ended = true;
      return;
    }
    if (timer > 15)
      dash_speed = std::max(dash_speed - 1.0f, 0.0f);
    else
      dash_speed = std::min(static_cast<float>(dash_speed + kDashGain), 9.0f);
    ++timer;
    if (phase == 0) {
      if (--countdown > 0) {
        if (timer >= 2)
          rotation = std::fmod(rotation + 40.0f, 360.0f);
        return;
      }
      phase = 1;
    }
    const float old_rotation = rotation, next = rotation + 40.0f;
    rotation = next >= 360.0f ? next - 360.0f : next;
    if (next >= 180.0f && old_rotation < 180.0f) {
      rotation = 180.0f;
      phase = 2;
      slow = 2;
      dash_speed = std::max(dash_speed - 1.0f, 0.0f);
      --slow;
    }
  }
};

TEST_F(GroundSpin, WithoutTheStickThePlayerSpinsInPlaceAndStandsAgain) {
  const PlayerRecord player = start_spin();
  ASSERT_EQ(player.action_state(), kActionGroundSpin);
  EXPECT_EQ(sounds().back(), 0x2111);
  EXPECT_EQ(player.anim_id(), 0x10010u);
  EXPECT_TRUE(effect_variants().empty()) << "no badge, no effect";
  const SpinStateRecord spin = spin_state(rdram);
  EXPECT_EQ(spin.countdown_length(), 25);
  EXPECT_EQ(spin.dash_frames(), 15);
  EXPECT_EQ(player.spin_rate(), 40.0f) << "facing the camera's right half";
  SpinModel model{0.0f};
  model.rotation = player.sprite_rotation();
  model.next_frame();
  int frames = 1;
  int32_t history = 2 % kPositionHistoryEntries;
  for (;;) {
    ASSERT_EQ(spin.dash_speed(), model.dash_speed) << "frame " << frames;
    ASSERT_EQ(player.speed(), 0.0f) << "no stick, no dash";
    ASSERT_EQ(player.pos_x(), 0.0f);
    ASSERT_EQ(data::position_history_index(rdram), history) << "two slots a frame";
    if (model.ended)
      break;
    // Once the turn is over the sprite step owns the rotation again.
    if (model.phase < 2) {
      ASSERT_EQ(player.sprite_rotation(), model.rotation) << "frame " << frames;
    }
    ASSERT_EQ(player.action_state(), kActionGroundSpin) << "frame " << frames;
    ASSERT_EQ(player.action_substate(), model.phase) << "frame " << frames;
    EXPECT_EQ((player.flags() & PlayerRecord::kSpinDraw) != 0, model.phase < 2);
    frame();
    model.next_frame();
    history = (history + 2) % kPositionHistoryEntries;
    ASSERT_LT(++frames, 60);
  }
  EXPECT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(player.flags() & PlayerRecord::kSpinDraw, 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kSpinActive, 0u);
  EXPECT_EQ(spin.spin_countdown(), 4);
  // The change to standing halts the spin's sound, and the spin halts it once more.
  EXPECT_EQ(halted(), (std::vector<int32_t>{0x2111, 0x2111}));
  EXPECT_EQ(frames, 34) << "24 frames of countdown, 9 of the turn on to 180 and 1 more of the slow-down";
}

struct BadgeCase {
  std::vector<int32_t> abilities;
  int32_t sound;
  uint32_t anim;
  int32_t countdown_length, dash_frames;
  std::vector<int32_t> effects;  // the variant the effect starts with
};

class SpinBadges : public GroundSpin, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(SpinBadges, TheBadgesChooseTheSoundTheAnimationTheLengthAndTheEffect) {
  const BadgeCase& c = GetParam();
  active_abilities() = c.abilities;
  const PlayerRecord player = start_spin();
  ASSERT_EQ(player.action_state(), kActionGroundSpin);
  const SpinStateRecord spin = spin_state(rdram);
  EXPECT_EQ(sounds().back(), c.sound);
  EXPECT_EQ(spin.spin_sound(), c.sound);
  EXPECT_EQ(player.anim_id(), c.anim);
  EXPECT_EQ(spin.countdown_length(), c.countdown_length);
  EXPECT_EQ(spin.dash_frames(), c.dash_frames);
  EXPECT_EQ(spin.countdown(), c.countdown_length - 1) << "one frame of it gone";
  EXPECT_EQ(effect_variants(), c.effects);
  EXPECT_EQ(player.action_effect(), c.effects.empty() ? 0u : 0x80300000u);
}

INSTANTIATE_TEST_SUITE_P(ByBadge, SpinBadges,
                         ::testing::Values(BadgeCase{{}, 0x2111, 0x10010, 25, 15, {}},
                                         BadgeCase{{0x27}, 0x2112, 0x10011, 30, 20, {0}},
                                         BadgeCase{{0x28}, 0x2113, 0x10012, 25, 15, {2}},
                                         BadgeCase{{0x27, 0x28}, 0x2114, 0x10012, 30, 20, {2}},
                                         BadgeCase{{0x2D}, 0x2111, 0x10010, 25, 15, {4}},
                                         BadgeCase{{0x2D, 0x28}, 0x2113, 0x10012, 25, 15, {2}}));

TEST_F(GroundSpin, ZLateInTheSpinBuffersTheNextAndCutsTheTurnShort) {
  const PlayerRecord player = start_spin();
  const SpinStateRecord spin = spin_state(rdram);
  frame(0, kButtonZ, kButtonZ);
  EXPECT_EQ(spin.spin_requested(), 0) << "too early to buffer";
  while (spin.countdown() > 1)
    frame();
  frame(0, kButtonZ, kButtonZ);
  ASSERT_EQ(spin.spin_requested(), 1);
  EXPECT_EQ(spin.spin_resume_action(), kActionStanding);
  // The countdown ran out on that frame; the turn ended at once, and one frame later the
  // slow-down is over and the buffered spin starts.
  EXPECT_EQ(player.action_substate(), 2);
  EXPECT_EQ(player.action_timer(), 1);
}

TEST_F(GroundSpin, PressingAHandsOverToTheJumpAndHaltsTheSpinSound) {
  const PlayerRecord player = start_spin();
  for (int i = 0; i < 5; ++i)
    frame();
  ASSERT_EQ(player.action_state(), kActionGroundSpin);
  frame(0, kButtonA, kButtonA);
  EXPECT_EQ(player.action_state(), kActionJumping);
  // The change of action halts the spin's sound, and the spin halts it once more.
  EXPECT_EQ(halted(), (std::vector<int32_t>{0x2111, 0x2111}));
  EXPECT_EQ(player.flags() & PlayerRecord::kSpinDraw, 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kSpinActive, 0u);
}

}  // namespace
}  // namespace ground_spin_test
}  // namespace game::player_testing
