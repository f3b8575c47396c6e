// The particle ring (effect 0x3a) spawned through the effect system from its overlay on a
// test cartridge: the start timers spread over the duration, the particles starting on
// the ring at random and flying outwards, the fade and the end by life or by request, and
// the draw: the ring's list branched past in line and called three times round the
// vertical axis.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/particle_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace particle_ring_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kEasing = 0.25, kRise = 0.5, kRampStep = 1.5, kRampStepB = -0.5;
float size_at(int32_t step) { return 0.125f * static_cast<float>(step + 1); }
uint32_t list_at(int32_t k) { return 0x09000100 + 0x10 * static_cast<uint32_t>(k); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class ParticleRing : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kParticleRingEffectId, kParticleRingSection.value, call::effect_3a_main.address);
    for (int32_t k = 0; k < 8; ++k)
      overlay_word(data::particle_ring_lists.address + 4 * static_cast<uint32_t>(k), list_at(k));
    for (int32_t k = 0; k < kParticleRingSteps; ++k)
      overlay_float(data::particle_ring_sizes.address + 4 * static_cast<uint32_t>(k), size_at(k));
    overlay_double(data::particle_ring_easing.address, kEasing);
    overlay_double(data::particle_ring_rise.address, kRise);
    overlay_double(data::particle_ring_ramp_step.address, kRampStep);
    overlay_double(data::particle_ring_ramp_step_b.address, kRampStepB);
  }
  EffectObject spawn(float radius, float spread, int32_t count, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_3a(rdram, 0, kX, kY, kZ, radius, spread, count, duration));
  }
  Effect3AData part(EffectObject effect, int32_t i) const { return effect_part<Effect3AData>(rdram, effect, i); }
};

// The header as the entry fills it, and each particle's start timer: the duration (at
// least 20) shared out evenly, truncated and one more update on.
TEST_F(ParticleRing, TheEntrySpreadsTheParticlesStartsOverTheDuration) {
  const struct {
    int32_t count, duration, life;
    std::vector<int32_t> timers;
  } cases[] = {
      {10, 20, 20, {-3, -5, -7, -9, -11, -13, -15, -17, -19, -21}},  // the rings of effect 0x39
      {6, 0, 1000, {-4, -7, -11, -14, -17, -21}},                    // 20 / 6 a particle
      {4, 40, 40, {-11, -21, -31, -41}},
      {3, 5, 5, {-7, -14, -21}},  // a short duration still spreads over 20
      {2, -3, 1000, {-11, -21}},
      {0, 12, 12, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const EffectObject effect = spawn(8.0f, 10.0f, c.count, c.duration);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kParticleRingEffectId);
    EXPECT_EQ(effect.part_count(), c.count + 1);
    const Effect3AData h = part(effect, 0);
    EXPECT_EQ(h.kind(), 0);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.radius(), 8.0f);
    EXPECT_EQ(h.spread(), 10.0f);
    EXPECT_EQ(h.life(), c.life);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    EXPECT_EQ(h.scale(), 1.0f);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(h.env_rgb(k), 255);
      EXPECT_EQ(h.prim_rgb(k), k == 2 ? 127 : 255);
    }
    EXPECT_EQ(h.env_alpha(), 255);
    EXPECT_EQ(guest::load<uint32_t>(rdram, h.address() + 0x18), 0xABABABABu) << "the block is not cleared";
    for (int32_t i = 1; i <= c.count; ++i)
      EXPECT_EQ(part(effect, i).timer(), c.timers[static_cast<size_t>(i - 1)]) << i;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_3a_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_3a_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Particle 1 of a ring of ten waits two updates and starts on the third: a heading and a
// second draw, a height within the spread, the two ramps; then it moves on that same
// update and every one after, for 20 updates, and starts anew.
TEST_F(ParticleRing, AParticleStartsOnTheRingAtRandomAndFliesOutwards) {
  const float radius = 24.0f, spread = 10.0f;
  const EffectObject effect = spawn(radius, spread, 10, 0);  // spread over 20 updates, as a duration of 20
  const Effect3AData p = part(effect, 1);
  step(2);
  EXPECT_EQ(p.timer(), -1);
  EXPECT_TRUE(testing::rand_asked().empty()) << "a waiting particle draws nothing";
  step();
  EXPECT_EQ(p.timer(), 0);
  // The scripted draws: n / 2 plus the number of earlier draws.
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 359, 10, 15, 15}));
  const float s = sin_deg(179.0f), c = cos_deg(179.0f);
  // Start: (s R, 7 - 5, c R), velocity (15 s, 2 x 0.5, 15 c), target half of it; the
  // move on the same update adds the velocity and eases it a quarter towards the target.
  float x = s * radius, y = 2.0f, z = c * radius;
  float v[3] = {s * 15.0f, 1.0f, c * 15.0f};
  const float target[3] = {v[0] * 0.5f, 0.5f, v[2] * 0.5f};
  float ramp0 = 10.0f, ramp1 = 11.0f;
  const auto move = [&] {
    x += v[0];
    y += v[1];
    z += v[2];
    for (int k = 0; k < 3; ++k)
      v[k] = static_cast<float>(static_cast<double>(v[k]) + static_cast<double>(target[k] - v[k]) * kEasing);
    ramp0 = static_cast<float>(ramp0 + kRampStep);
    ramp1 = static_cast<float>(ramp1 + kRampStepB);
  };
  move();
  float spin = 4.0f;
  for (int32_t t = 0; t < 20; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(p.timer(), t);
    ASSERT_EQ(p.x(), x);
    ASSERT_EQ(p.y(), y);
    ASSERT_EQ(p.z(), z);
    for (uint32_t k = 0; k < 3; ++k) {
      ASSERT_EQ(p.velocity(k), v[k]) << k;
      ASSERT_EQ(p.target_velocity(k), target[k]) << k;
    }
    ASSERT_EQ(p.spin(), spin);
    ASSERT_EQ(p.scale(), 2.0f * size_at(t));
    ASSERT_EQ(p.ramp(0), ramp0);
    ASSERT_EQ(p.ramp(1), ramp1);
    ASSERT_EQ(p.alpha(), 255);
    if (t == 19)
      break;
    step();
    move();
    spin += 4.0f;
  }
  // Update 22: particle 2 started on update 5, particle 10 on update 21.
  EXPECT_EQ(part(effect, 2).timer(), 17);
  EXPECT_EQ(part(effect, 10).timer(), 1);
  // Update 23: particle 1 starts again, whole and unturned.
  p.alpha() = 7;
  step();
  EXPECT_EQ(p.timer(), 0);
  EXPECT_EQ(p.spin(), 4.0f);
  EXPECT_EQ(p.alpha(), 255);
  EXPECT_EQ(p.scale(), 2.0f * size_at(0));
}

// A ring of 20 updates: whole until its life falls below 8, then 32 x life, and the 21st
// update ends it; the age counts on every update.
TEST_F(ParticleRing, TheRingFadesOverItsLastEightUpdatesAndEndsAfterItsDuration) {
  const EffectObject effect = spawn(8.0f, 10.0f, 10, 20);
  const Effect3AData h = part(effect, 0);
  for (int32_t n = 1; n <= 20; ++n) {
    step();
    const int32_t life = 20 - n;
    EXPECT_EQ(h.life(), life) << n;
    EXPECT_EQ(h.age(), n) << n;
    EXPECT_EQ(h.alpha(), life < 8 ? 32 * life : 255) << n;
  }
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Without a duration the life holds at 1000; the request sets 16 and counts it to 15 at
// once, so the 16th update after it ends the ring. A request on a ring with a shorter
// remaining life raises it back to 16.
TEST_F(ParticleRing, TheEndRequestCutsTheLifeToSixteen) {
  const EffectObject endless = spawn(8.0f, 0.5f, 0, 0);
  step(30);
  EXPECT_EQ(part(endless, 0).life(), 1000);
  EXPECT_EQ(part(endless, 0).age(), 30);
  request_end(endless);
  step();
  EXPECT_FALSE(end_requested(endless));
  EXPECT_EQ(part(endless, 0).life(), 15);
  step(15);
  EXPECT_TRUE(live(endless));
  step();
  EXPECT_FALSE(live(endless));

  const EffectObject timed = spawn(8.0f, 0.5f, 0, 12);
  step(8);
  EXPECT_EQ(part(timed, 0).life(), 4);
  request_end(timed);
  step();
  EXPECT_EQ(part(timed, 0).life(), 15);
  EXPECT_EQ(part(timed, 0).alpha(), 128) << "the fade keeps its last step, 32 x 4";
  fxlib::destroy_instance(rdram, timed);
}

// A spread below 1 draws the height from 0 to 0.
TEST_F(ParticleRing, ANarrowSpreadDrawsTheHeightFromNothing) {
  const EffectObject effect = spawn(8.0f, 0.5f, 1, 0);
  step(21);  // the one particle waits 20 updates: trunc(-20) - 1
  EXPECT_EQ(part(effect, 1).timer(), 0);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 359, 0, 15, 15}));
  // The height: 0 - 0.25, then the move by 0.5 of it.
  EXPECT_EQ(part(effect, 1).y(), -0.25f - 0.125f);
}

TEST_F(ParticleRing, ARenderQueuesItsDrawAsASubListOfTheFacingPass) {
  const EffectObject effect = spawn(8.0f, 10.0f, 2, 20);
  const DrawQueueEntry entry = call::effect_3a_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_3a_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, depth offset 10";
}

// One frame of a ring of nine with particles 1, 2 and 9 started: the base matrix loaded,
// the environment colour, the set-up list, the branch past the particles' list, each
// started particle under its matrix with the ring's alpha in its colour, the list's end,
// and the three calls of it.
TEST_F(ParticleRing, TheDrawCallsTheParticlesListThreeTimesRoundTheVerticalAxis) {
  const EffectObject effect = spawn(8.0f, 10.0f, 9, 0);
  const Effect3AData h = part(effect, 0);
  h.alpha() = 0x80;  // f = 128 / 255
  h.scale() = 2.0f;
  h.env_rgb(0) = 0x110;  // the low bytes are drawn
  h.env_alpha() = 0x1C0;
  h.prim_rgb(1) = 0x240;
  for (const int32_t i : {1, 2, 9}) {
    const Effect3AData p = part(effect, i);
    p.timer() = i == 9 ? 0 : 5;
    p.x() = static_cast<float>(i);
    p.y() = 1.0f;
    p.z() = -2.0f;
    p.spin() = 90.0f;
    p.scale() = 3.0f;
    p.alpha() = 200;
  }
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_3a_appendGfx(rdram, effect);

  const float f = 128.0f / 255.0f;
  const uint32_t alpha = static_cast<uint32_t>(200.0f * f);  // 100
  ASSERT_EQ(alpha, 100u);
  const guest::addr_t list = testing::kEffectList + 8 * 6;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFB000000, 0x10FFFFC0});
  expected.push_back({0xDE000000, 0x09000F20});
  const guest::addr_t after = list + 8 * (3 * 4 + 1);
  expected.push_back({0xDE010000, after});
  uint32_t slot = 1;
  for (const int32_t i : {1, 2, 9}) {
    expected.push_back({0xDA380000, matrix_slot(slot++)});
    expected.push_back({0xFA000000, 0xFF407F00 | alpha});
    expected.push_back({0xDE000000, list_at(i & 7)});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xDF000000, 0});
  expected.push_back({0xDE000000, list});
  for (int k = 0; k < 2; ++k) {
    expected.push_back({0xDA380000, matrix_slot(slot++)});
    expected.push_back({0xDE000000, list});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 6);

  // The base: scaled by 2 at the centre.
  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_NEAR(base.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(base.element(1, 1), 2.0f, 1e-3f);
  EXPECT_EQ(base.element(3, 0), kX);
  EXPECT_EQ(base.element(3, 2), kZ);
  // Particle 2: a quarter turn about z, scaled by 3 f, at (2, 1, -2).
  const FixedMatrix second(rdram, matrix_slot(2));
  EXPECT_NEAR(second.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(second.element(0, 1), 3.0f * f, 1e-3f);
  EXPECT_NEAR(second.element(1, 0), -3.0f * f, 1e-3f);
  EXPECT_NEAR(second.element(2, 2), 3.0f * f, 1e-3f);
  EXPECT_EQ(second.element(3, 0), 2.0f);
  EXPECT_EQ(second.element(3, 2), -2.0f);
  // The turns: 120 degrees about y, then -120.
  const FixedMatrix turned(rdram, matrix_slot(4));
  EXPECT_NEAR(turned.element(0, 0), -0.5f, 1e-3f);
  EXPECT_NEAR(turned.element(0, 2), -0.866f, 1e-3f);
  EXPECT_NEAR(turned.element(1, 1), 1.0f, 1e-3f);
  const FixedMatrix back(rdram, matrix_slot(5));
  EXPECT_NEAR(back.element(0, 2), 0.866f, 1e-3f);
}

// With no particle the list is empty and still called three times; through the world pass
// the draw waits for the first update.
TEST_F(ParticleRing, AnEmptyRingStillCallsItsEmptyListThreeTimes) {
  const EffectObject effect = spawn(8.0f, 10.0f, 0, 20);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_3a_appendGfx(rdram, effect);
  const std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 2u + 3 + 2 + 1 + 3 + 3 + 1);
  EXPECT_EQ(list[5], (gbi::Command{0xDE010000, testing::kEffectList + 8 * 7}));
  EXPECT_EQ(list[6], (gbi::Command{0xDF000000, 0}));
  size_t calls = 0;
  for (const gbi::Command& c : list)
    calls += c == gbi::Command{0xDE000000, testing::kEffectList + 8 * 6} ? 1 : 0;
  EXPECT_EQ(calls, 3u);
  EXPECT_FALSE(draw_frame().empty());
}

}  // namespace
}  // namespace particle_ring_test
}  // namespace game
