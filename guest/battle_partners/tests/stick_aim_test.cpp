// The seventh partner overlay's aiming command: its set-up and HUD, the lead-in and the
// aiming time, the cursor steered by the stick against a small model of its motion
// written apart from the code, and the shot that fires on the button or at the end.

#include <algorithm>
#include <array>
#include <cmath>

#include "data/action_commands.h"
#include "data/battle_core.h"
#include "partner7_fixture.h"

namespace game::battle_testing {
namespace stick_aim_test {
namespace {

constexpr int32_t kCursorId = kFirstHudId, kReticleId = kFirstHudId + 1, kIndicatorId = kFirstHudId + 2,
                  kMarkerId = kFirstHudId + 3;
// The partner stands at (-50, 0, -10): the cursor starts 33, 34 and 15 from it.
constexpr float kStartX = -17.0f, kStartY = 34.0f, kStartZ = 5.0f;
// The target's part: its aim offsets put the aim point 4.5 - 5 units right of the enemy
// and 6 + 16 above it (its size scale is 1.5); its size bytes make a reticle factor of 1.5.
constexpr float kTargetScale = 1.5f, kAimRight = 4.5f - 5.0f, kAimUp = 6.0f + 16.0f, kFactor = 1.5f;

class StickAimTest : public Partner7Test {
 protected:
  void SetUp() override {
    Partner7Test::SetUp();
    script = script_with({});
    partner_actor.position().set(-50.0f, 0.0f, -10.0f);
    target = add_enemy(0);
    target.size_factor() = kTargetScale;
    const ActorPartRecord part = target.first_part();
    part.aim_offset(0) = 3;
    part.aim_offset(1) = 4;
    part.extra(0) = static_cast<uint8_t>(-5);
    part.extra(1) = 16;
    part.size_x() = 40;
    part.size_y() = 33;
    partner_actor.target_actor() = target.id();
    partner_actor.target_part() = 1;
    aim_from_start(0.0f, 0.0f);
  }

  // Places the target so that the aim point lies (dx, dy) from the cursor's start.
  void aim_from_start(float dx, float dy) {
    target.position().set(kStartX + dx - kAimRight, kStartY + dy - kAimUp, 0.0f);
  }

  int32_t step(bool first = false) {
    ++calls;
    return call::battle_partner7_AimCommandStep(rdram, script, first);
  }
  // Runs the command until it fires; the number of calls it took.
  int32_t run_to_fire() {
    for (int32_t guard = 0; guard < 400; ++guard)
      if (step(calls == 0) == kScriptDoneGoOn)
        return calls;
    ADD_FAILURE() << "the command never fired";
    return calls;
  }

  std::vector<int32_t> indicator_xs() {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(call::hud_element_set_screen_pos.address))
      if (c.arg(0) == kIndicatorId)
        out.push_back(c.arg(1));
    return out;
  }

  BattleActor target{nullptr, 0};
  ScriptInstance script{nullptr, 0};
  int32_t calls = 0;
};

TEST_F(StickAimTest, TheSetUpMakesTheHudAndAimsAtTheTargetsPart) {
  const ScriptInstance holder = script_with({});
  EXPECT_EQ(call::battle_partner7_HoldPopupUntilDone(rdram, holder, true), kScriptBlocked);
  EXPECT_EQ(arg_of(call::btl_message_popup_set_time.address, 0), std::vector<int32_t>{99});
  recorded().clear();

  EXPECT_EQ(step(true), kScriptBlocked);
  EXPECT_EQ(arg_of(call::hud_element_alloc.address, 0),
            (std::vector<int32_t>{
                static_cast<int32_t>(data::kAimArrowheadScript), static_cast<int32_t>(data::kAimReticleScript),
                static_cast<int32_t>(data::kStickPromptScript), static_cast<int32_t>(kMarkerScript)}));
  EXPECT_EQ(arg_of(call::hud_element_set_byte_44.address, 0),
            (std::vector<int32_t>{kCursorId, kReticleId, kIndicatorId, kMarkerId}));
  EXPECT_EQ(arg_of(call::hud_element_set_byte_44.address, 1), (std::vector<int32_t>{10, 10, 0, 10}));
  EXPECT_EQ(arg_of(call::hud_element_add_transform.address, 0), std::vector<int32_t>{kReticleId});
  const auto zoom = calls_to(call::hud_element_set_zoom.address);
  ASSERT_EQ(zoom.size(), 1u);
  EXPECT_EQ(zoom[0].arg(0), kReticleId);
  EXPECT_FLOAT_EQ(zoom[0].farg(1), kTargetScale * kFactor);

  const ActorMotion m = partner_actor.motion();
  for (const Vec3f v : {m.position(), m.goal_copy()}) {
    EXPECT_FLOAT_EQ(v.x(), kStartX);
    EXPECT_FLOAT_EQ(v.y(), kStartY);
    EXPECT_FLOAT_EQ(v.z(), kStartZ);
  }
  EXPECT_FLOAT_EQ(m.goal().x(), kStartX);
  EXPECT_FLOAT_EQ(m.goal().y(), kStartY);
  EXPECT_FLOAT_EQ(m.goal().z(), 10.0f);  // the aiming's lift toward the camera
  EXPECT_FLOAT_EQ(m.arc_angle(), kFactor);
  EXPECT_EQ(m.pace(), 0.0f);
  EXPECT_EQ(data::partner7_aim_heading(rdram), -1.0f);

  // The same call already shows it all: the reticle on the aim point, the cursor, the
  // indicator one slide in and the marker on the cursor, which the player's movement
  // position follows; the popup is held.
  const int32_t cx = kScreenCentreX + static_cast<int32_t>(kStartX),
                cy = kScreenCentreY - static_cast<int32_t>(kStartY);
  std::vector<std::array<int32_t, 3>> placed;
  for (const Recorded& c : calls_to(call::hud_element_set_screen_pos.address))
    placed.push_back({c.arg(0), c.arg(1), c.arg(2)});
  EXPECT_EQ(placed, (std::vector<std::array<int32_t, 3>>{{kIndicatorId, -48, 70},
                                                         {kReticleId, cx, cy},
                                                         {kCursorId, cx, cy},
                                                         {kIndicatorId, -28, 70},
                                                         {kMarkerId, cx, cy}}));
  const auto turns = calls_to(call::hud_element_turn.address);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].farg(3), 0.0f);
  EXPECT_EQ(data::partner7_reticle_rotation(rdram), 350);
  EXPECT_FLOAT_EQ(player_actor.motion().position().x(), kStartX);
  EXPECT_FLOAT_EQ(player_actor.motion().position().y(), kStartY);
  EXPECT_EQ(arg_of(call::btl_message_popup_set_time.address, 0), std::vector<int32_t>{99});

  // The popup holder lets its script go on once the command has set itself up.
  EXPECT_EQ(call::battle_partner7_HoldPopupUntilDone(rdram, holder, false), kScriptDoneGoOn);
}

TEST_F(StickAimTest, UntouchedItLeadsInThenAimsAndFiresWhenTheTimeRunsOut) {
  std::vector<int32_t> sound_calls, anim_calls;
  size_t sounds = 0, anims = 0;
  std::vector<float> turns;
  int32_t result = kScriptBlocked;
  while (result == kScriptBlocked && calls < 400) {
    result = step(calls == 0);
    if (calls_to(call::sound_play_positional.address).size() != sounds) {
      sounds = calls_to(call::sound_play_positional.address).size();
      sound_calls.push_back(calls);
    }
    if (calls_to(call::change_actor_part_anim.address).size() != anims) {
      anims = calls_to(call::change_actor_part_anim.address).size();
      anim_calls.push_back(calls);
    }
  }
  EXPECT_EQ(result, kScriptDoneGoOn);
  EXPECT_EQ(calls, 1 + 31 + 81);
  EXPECT_EQ(sound_calls, std::vector<int32_t>{32});  // the aiming sound starts when the lead-in ends
  EXPECT_EQ(arg_of(call::sound_play_positional.address, 0), std::vector<int32_t>{0x312});
  EXPECT_EQ(anim_calls, (std::vector<int32_t>{53, 83}));
  const auto anim = calls_to(call::change_actor_part_anim.address);
  EXPECT_EQ(anim[0].arg(0), 0x100);
  EXPECT_EQ(anim[0].arg(1), 0);
  EXPECT_EQ(anim[0].arg(2), 0x100010);
  EXPECT_EQ(anim[1].arg(2), 0x100011);
  EXPECT_EQ(arg_of(call::hud_element_change_script.address, 0), std::vector<int32_t>{kIndicatorId});
  EXPECT_EQ(arg_of(call::hud_element_change_script.address, 1),
            std::vector<int32_t>{static_cast<int32_t>(data::kStickAimingScript)});

  // The indicator slides in from -48 and stops at 50.
  const std::vector<int32_t> xs = indicator_xs();
  ASSERT_GE(xs.size(), 8u);
  EXPECT_EQ(std::vector<int32_t>(xs.begin(), xs.begin() + 8), (std::vector<int32_t>{-48, -28, -8, 12, 32, 50, 50, 50}));
  // The reticle turns back 10 degrees a frame.
  const auto turned = calls_to(call::hud_element_turn.address);
  ASSERT_EQ(turned.size(), 112u);
  for (size_t i = 0; i < turned.size(); ++i)
    EXPECT_EQ(turned[i].farg(3), static_cast<float>((360 - 10 * static_cast<int32_t>(i) % 360) % 360)) << i;

  // The cursor never moved: the shot is at its start, on the aim point.
  EXPECT_EQ(script.localWords(7), -17);
  EXPECT_EQ(script.localWords(8), 34);
  EXPECT_EQ(script.localWords(9), 5);
  EXPECT_EQ(script.localWords(14), 0);
  EXPECT_EQ(script.localWords(15), 1);
  EXPECT_EQ(arg_of(call::hud_element_destroy.address, 0),
            (std::vector<int32_t>{kReticleId, kCursorId, kIndicatorId, kMarkerId}));
  EXPECT_EQ(arg_of(call::sound_halt.address, 0), std::vector<int32_t>{0x312});
  EXPECT_EQ(arg_of(call::btl_message_popup_set_time.address, 0).back(), 0);
}

TEST_F(StickAimTest, TheShotHitsWithinTwelveSizeUnitsOfTheAimPoint) {
  const struct {
    float dx, dy;
    int32_t hit;
  } cases[] = {{0, 0, 1}, {9, 12, 1}, {17.9f, 0, 1}, {-18.2f, 0, 0}, {12, 16, 0}, {0, -17.5f, 1}, {0, 40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    aim_from_start(c.dx, c.dy);
    calls = 0;
    script = script_with({});
    run_to_fire();
    EXPECT_EQ(script.localWords(15), c.hit);
    EXPECT_NEAR(partner_actor.motion().distance(), std::hypot(c.dx, c.dy) / kFactor, 1e-3);
  }
}

// The cursor as the game's aiming moves it, in host arithmetic.
struct CursorModel {
  guest::Rdram rdram;
  double limit;
  float x = kStartX, y = kStartY, speed = 0.0f, heading = -1.0f;
  float magnitudes[3] = {0, 0, 0};

  void frame(int32_t magnitude, int32_t angle) {
    int32_t m = std::min(magnitude, 80);
    if (m < 35)
      m = static_cast<int32_t>(static_cast<float>(m) * std::sin(2.0 * m * M_PI / 180.0));
    const float average = (magnitudes[0] + magnitudes[1] + magnitudes[2]) / 3.0f;
    magnitudes[2] = magnitudes[1];
    magnitudes[1] = magnitudes[0];
    magnitudes[0] = static_cast<float>(m);
    const int32_t push = static_cast<int32_t>(static_cast<float>(m) - average);
    if (push > 0) {
      speed = static_cast<float>(speed == 0.0f ? push / 8.5 * 0.5 : speed + push / 8.5 / 3.0);
      heading = static_cast<float>(angle);
    }
    if (m >= 31)
      heading = static_cast<float>(angle);
    if (speed > limit)
      speed = 6.7f;
    speed = std::max(0.0f, static_cast<float>(speed - (40 - m) * 2 / 40.0));
    if (heading >= 0.0f) {  // the game's sine tables, which the test does not check
      x += speed * call::sine_radians(rdram, heading * 6.28318f / 360.0f);
      y += speed * call::cosine_radians(rdram, heading * 6.28318f / 360.0f);
    }
    x = std::clamp(x, -30.0f, 170.0f);
    y = std::clamp(y, 0.0f, 130.0f);
  }
};

TEST_F(StickAimTest, TheStickSteersTheCursorAsTheModelDoes) {
  aim_from_start(150.0f, 60.0f);
  step(true);
  // A stick that moves during the lead-in ends it at once.
  battle().stick_x() = 5;
  EXPECT_EQ(step(), kScriptBlocked);
  EXPECT_EQ(calls_to(call::sound_play_positional.address).size(), 1u);
  EXPECT_EQ(data::partner7_aim_timer(rdram), 80);

  struct Run {
    int32_t frames, magnitude, angle;
  };
  // Full right, a small push that brakes, nothing, a push just strong enough to steer
  // up, and a long diagonal into both field limits.
  const Run runs[] = {{6, 80, 90}, {3, 20, 90}, {2, 0, 90}, {4, 34, 0}, {30, 80, 45}};
  CursorModel model{rdram, tuning7.speed_limit};
  int32_t frame = 0;
  for (const Run& r : runs) {
    for (int32_t i = 0; i < r.frames; ++i, ++frame) {
      SCOPED_TRACE(frame);
      battle().stick_magnitude() = r.magnitude;
      battle().stick_angle() = r.angle;
      ASSERT_EQ(step(), kScriptBlocked);
      model.frame(r.magnitude, r.angle);
      const ActorMotion m = partner_actor.motion();
      EXPECT_NEAR(m.pace(), model.speed, 1e-4);
      EXPECT_NEAR(data::partner7_aim_heading(rdram), model.heading, 1e-6);
      EXPECT_NEAR(m.position().x(), model.x, 1e-3);
      EXPECT_NEAR(m.position().y(), model.y, 1e-3);
      EXPECT_FLOAT_EQ(m.position().z(), kStartZ);
    }
  }
  // Held in the corner, still at full speed.
  EXPECT_EQ(partner_actor.motion().position().x(), 170.0f);
  EXPECT_EQ(partner_actor.motion().position().y(), 130.0f);
  EXPECT_NEAR(partner_actor.motion().pace(), 8.7f, 1e-4);

  // The button fires at once.
  battle().stick_magnitude() = 0;
  battle().buttons_pressed() = 0x8000;
  EXPECT_EQ(step(), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(7), 170);
  EXPECT_EQ(script.localWords(8), 130);
  EXPECT_EQ(script.localWords(15), 0);
  EXPECT_EQ(calls_to(call::hud_element_destroy.address).size(), 4u);
}

TEST_F(StickAimTest, ScriptsRunTheCommandAndItsPopupHolderThroughTheOverlay) {
  const ScriptInstance holder = call_script(call::battle_partner7_HoldPopupUntilDone.address, {});
  frames(1);  // the holder waits for the command
  EXPECT_EQ(holder.localWords(kAfterCall), 0);
  const ScriptInstance aim = call_script(call::battle_partner7_AimCommandStep.address, {});
  battle().stick_y() = -3;
  battle().buttons_pressed() = 0x8000;
  frames(1);  // the command sets itself up
  EXPECT_EQ(data::partner7_aim_ready(rdram), 1);
  frames(1);  // the stick ends the lead-in; the holder has gone on
  EXPECT_EQ(holder.localWords(kAfterCall), 1);
  EXPECT_EQ(aim.localWords(kAfterCall), 0);
  frames(1);  // the button fires
  EXPECT_EQ(aim.localWords(kAfterCall), 1);
  EXPECT_EQ(aim.localWords(7), -17);
  EXPECT_EQ(aim.localWords(9), 5);
}

}  // namespace
}  // namespace stick_aim_test
}  // namespace game::battle_testing
