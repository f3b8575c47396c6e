// The fourth partner overlay's flights and chances: the power levels by rank and by meter,
// the carry chance against the values worked out by hand, the carry flight frame by frame
// against a small model of its bob, and the bounce flight's reflections, sounds and exit.

#include <cmath>

#include "battle_partners/flying_moves.h"
#include "game_data/effects.h"
#include "partner_fixture.h"
#include "scripted_random.h"

namespace game::battle_testing {
namespace flying_moves_test {
namespace {

void stand_in_trail(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_65.address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

class FlyingMovesTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    const PartnerOverlay& o = kPartnerOverlays[3];
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
    partner = add_actor(actor_id::kPartner);
    partner.blueprint_ptr() = alloc(ActorBlueprint::kSize);
    clear(partner.blueprint_ptr(), ActorBlueprint::kSize);
    target = add_actor(actor_id::enemy(2), {1, 2});
    target.blueprint_ptr() = alloc(ActorBlueprint::kSize);
    clear(target.blueprint_ptr(), ActorBlueprint::kSize);
    partner.target_actor() = static_cast<int16_t>(actor_id::enemy(2));
    partner.target_part() = 2;
    random_answers().clear();
    stand_in(call::random_number.address, stand_in_random);
    stand_in(call::sound_play_positional.address, record_only<call::sound_play_positional.address>);
    stand_in(effects::spawn_effect_65.address, stand_in_trail);
  }

  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_play_positional.address))
      out.push_back(r.arg(0));
    return out;
  }

  BattleActor partner{nullptr, 0}, target{nullptr, 0};
};

TEST_F(FlyingMovesTest, ThePowerFollowsTheRankAndTheMeter) {
  const struct {
    uint8_t rank;
    int32_t power;
  } ranks[] = {{0, 5}, {1, 6}, {2, 7}, {3, 0}, {255, 0}};
  for (const auto& c : ranks) {
    partner.blueprint().level() = c.rank;
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner4_RankPower(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(15), c.power) << int(c.rank);
  }
  // Every 2499ths of a hundred is a level above 2.
  const struct {
    int32_t meter, power;
  } meters[] = {{0, 2}, {24, 2}, {25, 3}, {49, 3}, {50, 4}, {75, 5}, {99, 5}, {100, 6}};
  for (const auto& c : meters) {
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.meter;
    EXPECT_EQ(call::battle_partner4_PowerFromMeter(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(15), c.power) << c.meter;
    EXPECT_EQ(script.localWords(0), c.meter);
  }
}

TEST_F(FlyingMovesTest, TheCarryChanceRisesAsTheTargetWeakensAndUnderAStatus) {
  const struct {
    uint8_t chance;
    int8_t hp, max_hp, status, transparency;
    uint32_t part_flags;
    int32_t expected;
  } cases[] = {
      {40, 10, 10, 0, 0, 0, 40},    // full health: the enemy's own chance
      {40, 5, 10, 0, 0, 0, 60},     // half: 40 + 40 * 50 / 100
      {40, 1, 10, 0, 0, 0, 76},     // a tenth
      {40, 1, 10, 3, 0, 0, 114},    // ... and under a status, half again
      {80, 0, 10, 0, 0, 0, 100},    // 160 is capped
      {80, 0, 10, 5, 0, 0, 150},    // ... and under a status, 150
      {40, 1, 10, 0, 14, 0, 0},     // a transparent enemy is not carried off
      {40, 1, 10, 0, 0, 0x20, 0},   // nor a part kept out of the chance
      {40, 1, 10, 0, 0, 0x10, 76},  // another part flag changes nothing
      {0, 1, 10, 3, 0, 0, 0},       // no chance of its own: none at all
      {40, 3, 0, 0, 0, 0, 0},       // no maximum to judge the health by
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    target.blueprint().carry_chance() = c.chance;
    target.hp() = c.hp;
    target.max_hp() = c.max_hp;
    target.status_key() = c.status;
    target.transparency_key() = c.transparency;
    part(target, 1).flags3() = c.part_flags;  // the chosen part, index 2
    part(target, 0).flags3() = 0x20;          // the other part does not count
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner4_TargetChanceFromHealth(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.expected);
  }
}

TEST_F(FlyingMovesTest, TheCarryFliesTheTargetOffTheRightEdgeWithItsBob) {
  const double amplitude = 1.5;
  data::partner4_carry_bob_amplitude(rdram) = amplitude;
  partner.position().set(-20.0f, 30.0f, 4.0f);
  partner.motion().position().set(0.0f, 30.0f, 4.0f);  // set by the move's script
  target.position().set(-5.0f, 10.0f, 9.0f);
  const ScriptInstance script = call_script(call::battle_partner4_CarryTargetAwayStep.address, {});
  // The model: 2 units to the right a frame, the bob's phase 6 degrees on each frame.
  // The game's sines come from a table, so each frame's rise is compared on its own.
  double x = 0.0, last_y = 30.0;
  int phase = 0;
  for (int frame = 0; frame <= 121; ++frame) {
    SCOPED_TRACE(frame);
    status.step_counter() = static_cast<uint16_t>(frame + 3);
    recorded().clear();
    frames(1);
    if (frame == 0) {
      // The first frame takes the target's offset and places both where the flight starts.
      EXPECT_EQ(script.localWords(kAfterCall), 0);
      EXPECT_FLOAT_EQ(partner.position().x(), 0.0f);
      EXPECT_FLOAT_EQ(target.position().x(), 15.0f);
      EXPECT_FLOAT_EQ(target.position().y(), 10.0f);
      EXPECT_FLOAT_EQ(target.position().z(), 9.0f);
      EXPECT_TRUE(sounds().empty());
      continue;
    }
    x += 2.0;
    const double rise = 0.5 + amplitude * std::sin(6.2831853 * std::sin(phase * 3.14159265358979 / 180.0));
    phase = (phase + 6) % 360;
    EXPECT_EQ(sounds().size(), (frame + 3) % 10 == 0 ? 1u : 0u);
    if (frame == 121) {
      // Off the field on the 121st step: the actors stay where the 120th left them.
      EXPECT_EQ(script.localWords(kAfterCall), 1);
      EXPECT_FLOAT_EQ(partner.position().x(), 240.0f);
      EXPECT_FLOAT_EQ(target.position().x(), 255.0f);
      EXPECT_EQ(battle().action_level(), 1);
      break;
    }
    ASSERT_EQ(script.localWords(kAfterCall), 0);
    ASSERT_NEAR(partner.position().x(), x, 1e-3);
    const double y = partner.position().y();
    ASSERT_NEAR(y - last_y, rise, 0.02);
    last_y = y;
    EXPECT_FLOAT_EQ(partner.position().z(), 4.0f);
    EXPECT_NEAR(target.position().x(), x + 15.0, 1e-3);
    EXPECT_NEAR(target.position().y(), y - 20.0, 1e-4);
    EXPECT_FLOAT_EQ(partner.first_part().anim_rate(), 1.0f);
  }
  for (const Recorded& r : calls_to(call::sound_play_positional.address))
    EXPECT_EQ(r.arg(0), 0x2009);
}

TEST_F(FlyingMovesTest, TheBounceMirrorsItsHeadingAtEachEdgeWithAlternatingSounds) {
  const struct {
    float x, y, heading;
    int32_t random;  // the turn rate's draw, at the left edge alone
    float after;     // the heading once the call is over
    int sounds;
  } cases[] = {
      {-200, 50, 300, 3, 60.5f, 1},  // left: 180 - 120, turning by +1 a frame
      {-200, 50, 200, 0, 159, 1},    // left, the lower quadrant: 180 - 20, turning by -2
      {-200, 50, 60, 3, 60, 1},      // already heading inward: left alone, but heard
      {200, 50, 60, 0, 300, 1},      // right: 540 - 240
      {200, 50, 120, 0, 240, 1},     //
      {200, 50, 250, 0, 250, 1},     //
      {0, -40, 30, 0, 150, 1},       // floor: 360 - 210
      {0, -40, 300, 0, 240, 1},      //
      {0, -40, 150, 0, 150, 1},      //
      {0, 170, 120, 0, 60, 1},       // ceiling: 720 - 300, brought into range
      {0, 170, 200, 0, 340, 1},      //
      {0, 170, 10, 0, 10, 1},        //
      {200, 170, 120, 0, 300, 2},    // a corner: the right edge, then the ceiling
      {0, 50, 45, 0, 45, 0},         // inside the field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    recorded().clear();
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner4_BounceFlightStep(rdram, script, true), kScriptBlocked);
    const ActorMotion m = partner.motion();
    m.pace() = 0.0f;  // the point stays where the case puts it
    m.position().set(c.x, c.y, 0.0f);
    m.heading() = c.heading;
    random_answers() = {c.random};
    recorded().clear();
    EXPECT_EQ(call::battle_partner4_BounceFlightStep(rdram, script, false), kScriptBlocked);
    EXPECT_NEAR(m.heading(), c.after, 1e-3);
    std::vector<int32_t> expected;
    for (int i = 0; i < c.sounds; ++i)
      expected.push_back(i % 2 == 0 ? 0x200B : 0x200A);
    EXPECT_EQ(sounds(), expected);
    EXPECT_FLOAT_EQ(partner.position().x(), c.x);
    EXPECT_FLOAT_EQ(partner.position().y(), c.y);
  }
}

TEST_F(FlyingMovesTest, TheBounceLeavesFiveFramesAfterItsFirstEdgeOnceItsTimeIsOver) {
  partner.position().set(10.0f, 50.0f, -6.0f);
  partner.rotation().z() = 25.0f;
  random_answers() = {4};  // the start heading 56 degrees
  const ScriptInstance script = script_with({});
  EXPECT_EQ(call::battle_partner4_BounceFlightStep(rdram, script, true), kScriptBlocked);
  const auto spawns = calls_to(effects::spawn_effect_65.address);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].arg(0), 0);
  EXPECT_FLOAT_EQ(spawns[0].farg(1), 10.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(2), 50.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(3), -6.0f);
  EXPECT_FLOAT_EQ(spawns[0].farg(4), 1.0f);
  const ActorMotion m = partner.motion();
  EXPECT_FLOAT_EQ(m.heading(), 56.0f);
  EXPECT_FLOAT_EQ(m.pace(), 48.0f);
  const EffectObject effect(rdram, data::partner4_bounce_effect(rdram));
  ASSERT_TRUE(effect);
  const Vec3f trail(rdram, effect.data() + 0x38);
  int contact = -1;
  for (int call = 1; call < 400; ++call) {
    SCOPED_TRACE(call);
    const float x0 = m.position().x(), y0 = m.position().y(), heading = m.heading();
    const Vec3f before = partner.position();
    const float px = before.x(), py = before.y();
    const size_t sounds_before = sounds().size();
    const int32_t status = call::battle_partner4_BounceFlightStep(rdram, script, false);
    const bool leaving = (effect.flags() & kEffectEndRequest) != 0;
    if (contact < 0 && leaving) {
      contact = call;
      // The edges end the bouncing only once its 90 frames and one more are over.
      EXPECT_GE(call, 92);
      EXPECT_EQ(sounds().size(), sounds_before);
    }
    if (contact < 0) {
      ASSERT_EQ(status, kScriptBlocked);
      EXPECT_FLOAT_EQ(trail.x(), m.position().x());
      EXPECT_FLOAT_EQ(trail.y(), m.position().y());
      EXPECT_FLOAT_EQ(partner.position().x(), m.position().x());
      continue;
    }
    // Leaving: straight on, 48 units a frame (twice on the contact frame).
    EXPECT_FLOAT_EQ(m.heading(), heading);
    const float step = std::hypot(m.position().x() - x0, m.position().y() - y0);
    EXPECT_NEAR(step, call == contact ? 96.0f : 48.0f, 0.2f);
    if (call < contact + 5) {
      ASSERT_EQ(status, kScriptBlocked);
      EXPECT_FLOAT_EQ(partner.position().x(), m.position().x());
      continue;
    }
    EXPECT_EQ(status, kScriptDoneGoOn);
    EXPECT_FLOAT_EQ(partner.position().x(), px);  // not moved on the last call
    EXPECT_FLOAT_EQ(partner.position().y(), py);
    EXPECT_FLOAT_EQ(partner.rotation().z(), 0.0f);
    break;
  }
  ASSERT_GT(contact, 0);
  const std::vector<int32_t> heard = sounds();
  ASSERT_GE(heard.size(), 2u);
  for (size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(heard[i], i % 2 == 0 ? 0x200B : 0x200A) << i;
}

}  // namespace
}  // namespace flying_moves_test
}  // namespace game::battle_testing
