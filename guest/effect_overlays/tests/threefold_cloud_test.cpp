// The threefold cloud (effect 0x38) spawned through the effect system from its overlay at
// its section's place on a test cartridge: the header by kind and duration and the
// particles' staggered starts; the count-down, the hold of 1000 frames and more, the end
// request's 16 frames and the fade; a particle's start in the box and on the shell from
// the engine's random integers in their order, its drift, easing, turn, size curve and
// ramps, and its 20-frame cycle; the draw decoded command by command, the particle list
// built in the frame's list, branched past and called three times.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "calls/system_library.h"
#include "effect_fixture.h"
#include "effect_overlays/threefold_cloud.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace threefold_cloud_test {
namespace {

using guest::addr_t;
using testing::kEffectList;

uint32_t particle_list(int32_t k) { return 0x09000300 + 0x10 * static_cast<uint32_t>(k); }
float cycle_size(int32_t c) { return 1.0f + 0.5f * static_cast<float>(c); }
constexpr double kBoxGoal = 0.25, kEasing = 0.5, kShellStart = 0.125, kShellGoal = 2.0, kBoxStart = 0.5, kRampA = 0.75,
                 kRampB = -0.5;
constexpr float kX = 3.0f, kY = -6.0f, kZ = 9.0f;

class ThreefoldCloud : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kThreefoldCloudEffectId, kThreefoldCloudSection.value, call::effect_38_main.address);
    for (int32_t k = 0; k < kThreefoldCloudLists; ++k)
      overlay_word(data::threefold_cloud_lists.address + 4 * static_cast<uint32_t>(k), particle_list(k));
    for (int32_t c = 0; c < kThreefoldCloudCycle; ++c)
      overlay_float(data::threefold_cloud_sizes.address + 4 * static_cast<uint32_t>(c), cycle_size(c));
    overlay_double(data::threefold_cloud_box_goal.address, kBoxGoal);
    overlay_double(data::threefold_cloud_easing.address, kEasing);
    overlay_double(data::threefold_cloud_shell_start.address, kShellStart);
    overlay_double(data::threefold_cloud_shell_goal.address, kShellGoal);
    overlay_double(data::threefold_cloud_box_start.address, kBoxStart);
    overlay_double(data::threefold_cloud_ramp_a_step.address, kRampA);
    overlay_double(data::threefold_cloud_ramp_b_step.address, kRampB);
  }
  EffectObject spawn(int32_t kind, int32_t duration, float size = 1.5f) {
    const addr_t made = effects::spawn_effect_38(rdram, kind, kX, kY, kZ, size, duration);
    const EffectObject effect = spawned();
    EXPECT_EQ(made, effect.address()) << "the entry returns the instance";
    return effect;
  }
  Effect38Data part(EffectObject effect, int32_t i) const { return effect_part<Effect38Data>(rdram, effect, i); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_38_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(ThreefoldCloud, TheEntryFillsTheHeaderByKindAndDuration) {
  const struct {
    int32_t kind, duration, frames_left;
    int32_t prim[3];
  } cases[] = {{0, 60, 60, {215, 255, 235}},
               {1, 0, 1000, {255, 127, 255}},
               {-1, -5, 1000, {255, 127, 255}},
               {0, 1500, 1500, {215, 255, 235}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " for " << c.duration);
    const EffectObject effect = spawn(c.kind, c.duration, 2.5f);
    EXPECT_EQ(effect.effect_id(), kThreefoldCloudEffectId);
    EXPECT_EQ(effect.part_count(), 61);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_38_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_38_render.address);
    const Effect38Data h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.spread(), 30.0f);
    EXPECT_EQ(h.height(), 30.0f);
    EXPECT_EQ(h.frames_left(), c.frames_left);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    EXPECT_EQ(h.env_alpha(), 255);
    EXPECT_EQ(h.size(), 2.5f);
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(h.env_rgb(k), 255);
      EXPECT_EQ(h.prim_rgb(k), c.prim[k]);
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// Duration 60: particle i waits i + 1 frames; 120: 2 i + 1; below 20 (0 and negative
// values too) as for 20: a third of a frame apart.
TEST_F(ThreefoldCloud, TheParticlesStartsAreSpreadOverTheDuration) {
  const struct {
    int32_t duration;
    int32_t counters[6];  // particles 1, 2, 3, 30, 59, 60
  } cases[] = {{60, {-2, -3, -4, -31, -60, -61}}, {120, {-3, -5, -7, -61, -119, -121}},
               {0, {-1, -1, -2, -11, -20, -21}},  {-7, {-1, -1, -2, -11, -20, -21}},
               {19, {-1, -1, -2, -11, -20, -21}}, {30, {-1, -2, -2, -16, -30, -31}}};
  const int32_t particles[6] = {1, 2, 3, 30, 59, 60};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(1, c.duration);
    for (int32_t k = 0; k < 6; ++k)
      EXPECT_EQ(part(effect, particles[k]).counter(), c.counters[k]) << particles[k];
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ThreefoldCloud, ItEndsAfterItsDurationFadingOverTheLastEightFrames) {
  const EffectObject effect = spawn(1, 10);
  const Effect38Data h = part(effect, 0);
  for (int32_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(h.frames_left(), 10 - n);
    EXPECT_EQ(h.age(), n);
    EXPECT_EQ(h.alpha(), 10 - n < 8 ? 32 * (10 - n) : 255);
  }
  step();
  EXPECT_FALSE(live(effect));
}

// 1000 frames and more hold; the request leaves 16, counted from the update that takes it.
TEST_F(ThreefoldCloud, AHeldCloudEndsSixteenUpdatesAfterTheRequest) {
  for (const int32_t duration : {0, 1000, 2000}) {
    SCOPED_TRACE(duration);
    const EffectObject effect = spawn(0, duration);
    const Effect38Data h = part(effect, 0);
    const int32_t held = duration > 0 ? duration : 1000;
    step(50);
    EXPECT_EQ(h.frames_left(), held);
    request_end(effect);
    step();
    EXPECT_FALSE(end_requested(effect));
    EXPECT_EQ(h.frames_left(), 15);
    step(15);
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(h.frames_left(), 0);
    EXPECT_EQ(h.alpha(), 0);
    step();
    EXPECT_FALSE(live(effect));
  }
}

TEST_F(ThreefoldCloud, ARequestRaisesAShortRemainderToSixteen) {
  const EffectObject effect = spawn(1, 5);
  step(2);
  request_end(effect);
  step();
  EXPECT_EQ(part(effect, 0).frames_left(), 15);
}

// Particle 1 of a box cloud (duration 60) starts on the second update. The scripted
// integers answer n / 2 + the draws before: the angles 179 and 180, the place 17 - 15,
// 18 - 15, 19 - 15 across the box, the ramps 12 and 13.
TEST_F(ThreefoldCloud, ABoxParticleStartsFromTheRandomIntegersAndDrifts) {
  const EffectObject effect = spawn(1, 60);
  const Effect38Data p = part(effect, 1);
  step();
  EXPECT_EQ(p.counter(), -1);
  EXPECT_TRUE(testing::rand_asked().empty());
  step();
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 359, 30, 30, 30, 15, 15}));
  EXPECT_EQ(p.counter(), 0);
  // Placed at (2, 3, 4), velocity half of it, goal a quarter of that; moved by the first
  // velocity, which then eases half way to the goal.
  EXPECT_EQ(p.x(), 3.0f);
  EXPECT_EQ(p.y(), 4.5f);
  EXPECT_EQ(p.z(), 6.0f);
  EXPECT_EQ(p.goal_x(), 0.25f);
  EXPECT_EQ(p.goal_y(), 0.375f);
  EXPECT_EQ(p.goal_z(), 0.5f);
  EXPECT_EQ(p.velocity_x(), 0.625f);
  EXPECT_EQ(p.velocity_y(), 0.9375f);
  EXPECT_EQ(p.velocity_z(), 1.25f);
  EXPECT_EQ(p.ramp_a(), 12.75f);
  EXPECT_EQ(p.ramp_b(), 12.5f);
  EXPECT_EQ(p.roll(), 4.0f);
  EXPECT_EQ(p.size(), cycle_size(0));
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.counter(), 1);
  EXPECT_EQ(p.x(), 3.625f);
  EXPECT_EQ(p.y(), 5.4375f);
  EXPECT_EQ(p.z(), 7.25f);
  EXPECT_EQ(p.velocity_x(), 0.4375f);
  EXPECT_EQ(p.roll(), 8.0f);
  EXPECT_EQ(p.size(), cycle_size(1));
  EXPECT_EQ(p.ramp_a(), 13.5f);
  EXPECT_EQ(p.ramp_b(), 12.0f);
}

TEST_F(ThreefoldCloud, TheBoxIsTheHeadersSpreadAcrossAndHeightUp) {
  const EffectObject effect = spawn(2, 60);
  const Effect38Data h = part(effect, 0), p = part(effect, 1);
  h.spread() = 40.0f;
  h.height() = 10.5f;
  step(2);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 359, 40, 10, 40, 15, 15}));
  // 22 - 20, 8 - 5.25, 24 - 20, then moved by half of it.
  EXPECT_EQ(p.x(), 3.0f);
  EXPECT_EQ(p.y(), 2.75f * 1.5f);
  EXPECT_EQ(p.z(), 6.0f);
}

// Kind 0 draws no place from the box: on the shell by the two angles.
TEST_F(ThreefoldCloud, AShellParticleStartsOnTheShellOfTheAngles) {
  const EffectObject effect = spawn(0, 60);
  const Effect38Data p = part(effect, 1);
  step(2);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 359, 15, 15}));
  const float a = 179.0f, b = 180.0f;
  const float x = sin_deg(a) * 30.0f * cos_deg(b), y = cos_deg(a) * 30.0f * cos_deg(b), z = 30.0f * sin_deg(b);
  const auto start = [](float v) { return static_cast<float>(static_cast<double>(v) * kShellStart); };
  EXPECT_EQ(p.x(), x + start(x));
  EXPECT_EQ(p.y(), y + start(y));
  EXPECT_EQ(p.z(), z + start(z));
  EXPECT_EQ(p.goal_x(), static_cast<float>(static_cast<double>(start(x)) * kShellGoal));
  EXPECT_NEAR(p.y(), 30.0f * 1.125f, 0.05f) << "the top of the shell, nearly";
}

// Counter 18, 19, 0, 1: the particle starts again, with four new draws.
TEST_F(ThreefoldCloud, AParticleStartsAgainEveryTwentyFrames) {
  const EffectObject effect = spawn(0, 60);
  const Effect38Data p = part(effect, 1);
  step(2);
  for (int32_t c = 1; c <= 19; ++c) {
    step();
    ASSERT_EQ(p.counter(), c);
    EXPECT_EQ(p.size(), cycle_size(c));
  }
  EXPECT_EQ(p.roll(), 80.0f);
  const size_t draws = testing::rand_asked().size();
  step();
  EXPECT_EQ(p.counter(), 0);
  EXPECT_EQ(p.roll(), 4.0f) << "turned afresh";
  EXPECT_EQ(p.size(), cycle_size(0));
  EXPECT_GE(testing::rand_asked().size(), draws + 4);
  step();
  EXPECT_EQ(p.counter(), 1);
}

TEST_F(ThreefoldCloud, ARenderQueuesItsDrawWithTheFacingPicturesAsASubList) {
  const EffectObject effect = spawn(0, 60);
  const DrawQueueEntry entry = call::effect_38_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_38_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// No particle started: the opening, the centre, the colour and set-up, the branch past an
// empty particle list and its three calls.
TEST_F(ThreefoldCloud, WithNoParticleStartedTheDrawStillCallsTheEmptyListThreeTimes) {
  const EffectObject effect = spawn(1, 60);
  std::vector<gbi::Command> expected = opening(effect);
  const addr_t sub_list = kEffectList + 6 * 8;
  expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                   {0xFB000000, 0xFFFFFFFF},
                                   {0xDE000000, 0x09000F20},
                                   {0xDE010000, sub_list + 8},
                                   {0xDF000000, 0},
                                   {0xDE000000, sub_list},
                                   {0xDA380000, matrix_slot(1)},
                                   {0xDE000000, sub_list},
                                   {0xD8380002, 0x40},
                                   {0xDA380000, matrix_slot(2)},
                                   {0xDE000000, sub_list},
                                   {0xD8380002, 0x40},
                                   {0xD8380002, 0x40}});
  EXPECT_EQ(draw(effect), expected);
}

// After 3 updates of a 60-frame cloud particles 1 and 2 are drawn: their lists by i mod 8,
// their alpha by the cloud's; the two turned calls use the engine's rotation about the
// tilted axis.
TEST_F(ThreefoldCloud, TheStartedParticlesAreDrawnInTheListWithTheCloudsAlpha) {
  const EffectObject effect = spawn(1, 60, 2.0f);
  step(3);
  const Effect38Data h = part(effect, 0);
  h.alpha() = 51;
  h.env_rgb(0) = 1;
  h.env_rgb(1) = 2;
  h.env_rgb(2) = 0x103;
  h.env_alpha() = 0x1FF;
  part(effect, 2).alpha() = 100;
  std::vector<gbi::Command> expected = opening(effect);
  const addr_t sub_list = kEffectList + 6 * 8;
  expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                   {0xFB000000, 0x010203FF},
                                   {0xDE000000, 0x09000F20},
                                   {0xDE010000, sub_list + 9 * 8},
                                   {0xDA380000, matrix_slot(1)},
                                   {0xFA000000, 0xFF7FFF33},
                                   {0xDE000000, particle_list(1)},
                                   {0xD8380002, 0x40},
                                   {0xDA380000, matrix_slot(2)},
                                   {0xFA000000, 0xFF7FFF14},
                                   {0xDE000000, particle_list(2)},
                                   {0xD8380002, 0x40},
                                   {0xDF000000, 0},
                                   {0xDE000000, sub_list},
                                   {0xDA380000, matrix_slot(3)},
                                   {0xDE000000, sub_list},
                                   {0xD8380002, 0x40},
                                   {0xDA380000, matrix_slot(4)},
                                   {0xDE000000, sub_list},
                                   {0xD8380002, 0x40},
                                   {0xD8380002, 0x40}});
  EXPECT_EQ(draw(effect), expected);

  // The centre: scaled by the cloud's size at its point.
  const FixedMatrix centre(rdram, matrix_slot(0));
  EXPECT_EQ(centre.element(0, 0), 2.0f);
  EXPECT_EQ(centre.element(2, 2), 2.0f);
  EXPECT_EQ(centre.element(3, 0), kX);
  EXPECT_EQ(centre.element(3, 1), kY);
  EXPECT_EQ(centre.element(3, 2), kZ);
  // Particle 1 (rolled 8 degrees, size 1.5) scaled by 0.2 at its place.
  const Effect38Data p = part(effect, 1);
  p.roll() = 0.0f;
  draw(effect);
  const FixedMatrix m(rdram, matrix_slot(1));
  EXPECT_NEAR(m.element(0, 0), 0.2f * cycle_size(1), 1e-4f);
  EXPECT_NEAR(m.element(3, 0), p.x(), 1e-4f);
  EXPECT_NEAR(m.element(3, 1), p.y(), 1e-4f);
  EXPECT_NEAR(m.element(3, 2), p.z(), 1e-4f);
  // The turned calls.
  for (const auto& [slot, angle] : {std::pair{3u, 120.0f}, std::pair{4u, -120.0f}}) {
    SCOPED_TRACE(angle);
    guest::Frame frame(rdram);
    const FloatMatrix r = frame.alloc<FloatMatrix>();
    const addr_t fixed = frame.bytes(64);
    call::mtx_f_rotate_axis(rdram, r, angle, 0.4f, 0.0f, 0.8f);
    call::mtx_f_to_fixed(rdram, r.address(), fixed);
    for (uint32_t w = 0; w < 64; w += 4)
      EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(slot) + w), guest::load<uint32_t>(rdram, fixed + w)) << w;
  }
}

TEST_F(ThreefoldCloud, AtAlphaZeroEveryParticleIsDrawnWithScaleAndAlphaZero) {
  const EffectObject effect = spawn(0, 60);
  step(4);
  part(effect, 0).alpha() = 0;
  const std::vector<gbi::Command> list = draw(effect);
  ASSERT_EQ(list.size(), 6u + 3u * 4u + 1u + 8u);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(list[7 + 4 * k], (gbi::Command{0xFA000000, 0xD7FFEB00}));
    const FixedMatrix m(rdram, matrix_slot(1 + k));
    EXPECT_EQ(m.element(0, 0), 0.0f);
    EXPECT_EQ(m.element(1, 1), 0.0f);
  }
}

TEST_F(ThreefoldCloud, ParticlesEightApartShareTheirList) {
  const EffectObject effect = spawn(1, 20);
  step(5);  // particles 1 to 14 started
  const std::vector<gbi::Command> list = draw(effect);
  EXPECT_EQ(list[6 + 2], (gbi::Command{0xDE000000, particle_list(1)}));
  EXPECT_EQ(list[6 + 4 * 8 + 2], (gbi::Command{0xDE000000, particle_list(1)})) << "particle 9";
  EXPECT_EQ(list[6 + 4 * 7 + 2], (gbi::Command{0xDE000000, particle_list(0)})) << "particle 8";
}

}  // namespace
}  // namespace threefold_cloud_test
}  // namespace game
