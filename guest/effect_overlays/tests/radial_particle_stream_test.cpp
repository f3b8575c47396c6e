// The radial particle stream (effect 0x4f) spawned through the effect system from its
// overlay on a test cartridge: the header and the five particles as the entry sets
// them, the fades, the held life and the end request, each particle's alpha from its
// radius and its restart past 80, and one frame's list with the centre piece and a
// particle's four shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/radial_particle_stream.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace radial_particle_stream_test {
namespace {

constexpr double kFirstUnit = 0.25, kFirstBase = 1.5, kUnit = 0.5, kBase = 2.0, kOddAlpha = 0.5;
constexpr double kMirrorShrink = 3.0, kThirdStretch = 0.01, kFourthStretch = 0.05;
constexpr guest::addr_t kBillboard = 0x80450000;
uint32_t shape_list(int32_t k) { return 0x09000A00 + 0x10 * static_cast<uint32_t>(k); }

class RadialParticleStream : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kRadialParticleStreamEffectId, kRadialParticleStreamSection.value,
                         call::effect_4f_main.address);
    overlay_double(data::effect_4f_first_speed_unit.address, kFirstUnit);
    overlay_double(data::effect_4f_first_size_base.address, kFirstBase);
    overlay_double(data::effect_4f_speed_unit.address, kUnit);
    overlay_double(data::effect_4f_size_base.address, kBase);
    overlay_double(data::effect_4f_odd_frame_alpha.address, kOddAlpha);
    overlay_double(data::effect_4f_mirror_shrink.address, kMirrorShrink);
    overlay_double(data::effect_4f_third_stretch.address, kThirdStretch);
    overlay_double(data::effect_4f_fourth_stretch.address, kFourthStretch);
    for (int32_t k = 0; k < 4; ++k)
      overlay_word(data::effect_4f_shape_lists.address + 4 * static_cast<uint32_t>(k), shape_list(k));
    cameras(rdram, 0).billboard_matrix() = kBillboard;
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_4f(rdram, kind, 1.0f, 2.0f, 3.0f, 77, life));
  }
  Effect4FHeader header(EffectObject effect) const { return effect_part<Effect4FHeader>(rdram, effect, 0); }
  Effect4FParticle particle(EffectObject effect, int32_t k) const {
    return effect_part<Effect4FParticle>(rdram, effect, k);
  }
};

// The life: 100 (held) for 0 or less, else as given; each particle draws its direction,
// size and speed in that order, and starts at 62, 64, ... 70.
TEST_F(RadialParticleStream, TheEntrySetsTheHeaderAndFiveParticles) {
  const struct { int32_t kind, life, stored; } cases[] = {{0, 0, 100}, {3, -5, 100}, {1, 40, 40}, {2, 100, 100}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, c.life);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kRadialParticleStreamEffectId);
    EXPECT_EQ(effect.part_count(), 6);
    const Effect4FHeader h = header(effect);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), 1.0f);
    EXPECT_EQ(h.y(), 2.0f);
    EXPECT_EQ(h.z(), 3.0f);
    EXPECT_EQ(h.alpha(), 0);
    EXPECT_EQ(h.life(), c.stored);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(testing::rand_asked(),
              (std::vector<int32_t>{360, 15, 10, 360, 15, 10, 360, 15, 10, 360, 15, 10, 360, 15, 10}));
    for (int32_t k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      const auto d = static_cast<size_t>(3 * (k - 1));
      const Effect4FParticle p = particle(effect, k);
      EXPECT_EQ(p.direction(), static_cast<float>(testing::scripted_answer(360, d)));
      EXPECT_EQ(p.size(), static_cast<float>(testing::scripted_answer(15, d + 1) * kFirstUnit + kFirstBase));
      EXPECT_EQ(p.radius_step(), static_cast<float>(testing::scripted_answer(10, d + 2) * kFirstUnit + kFirstUnit));
      EXPECT_EQ(p.radius(), static_cast<float>(60 + 2 * k));
    }
    if (first) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, effect.data()), 0xABABABABu) << "the block is not cleared";
      EXPECT_EQ(particle(effect, 1).alpha(), static_cast<int32_t>(0xABABABAB));
      first = false;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_4f_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_4f_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Life 30: 12 an update up to 240 at age 20 (the fade-in wins while the life is already
// below 20), then 12 x life down to 0; the 31st update ends it.
TEST_F(RadialParticleStream, ItFadesInOverTwentyFramesAndOutOverItsLastTwenty) {
  const EffectObject effect = spawn(0, 30);
  const Effect4FHeader h = header(effect);
  for (int32_t n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(h.age(), n);
    EXPECT_EQ(h.life(), 30 - n);
    EXPECT_EQ(h.alpha(), n <= 20 ? 12 * n : 12 * (30 - n));
  }
  step();
  EXPECT_FALSE(live(effect));
}

// A held life stays 100 and the alpha 240 after the fade-in; the end request gives 30,
// lowered in the same update, and 30 updates later the instance ends.
TEST_F(RadialParticleStream, AHeldStreamLivesUntilTheEndRequestAndThirtyFramesMore) {
  const EffectObject effect = spawn(0, 0);
  const Effect4FHeader h = header(effect);
  step(40);
  EXPECT_EQ(h.life(), 100);
  EXPECT_EQ(h.alpha(), 240);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(h.life(), 29);
  EXPECT_EQ(h.alpha(), 240);
  step(10);
  EXPECT_EQ(h.life(), 19);
  EXPECT_EQ(h.alpha(), 228);
  step(19);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(h.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

// A particle's alpha is 255 cos((r - 70) 90 / 10) of its radius before the step; one
// that reaches exactly 80 goes on, one past 80 starts again at 60 with a new size,
// speed and direction (drawn in that order from the update's own constants).
TEST_F(RadialParticleStream, EachParticleBrightensTowardSeventyAndRestartsPastEighty) {
  const EffectObject effect = spawn(0, 50);
  const struct {
    float radius, step, after;
  } cases[] = {
      {70.0f, 1.0f, 71.0f}, {60.0f, 0.5f, 60.5f}, {65.0f, 2.0f, 67.0f}, {79.0f, 1.0f, 80.0f}, {79.5f, 1.0f, 60.0f}};
  for (int32_t k = 1; k <= 5; ++k) {
    particle(effect, k).radius() = cases[k - 1].radius;
    particle(effect, k).radius_step() = cases[k - 1].step;
  }
  testing::rand_asked().clear();
  step();
  const size_t before = 0;  // the draws counted from the clear
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{15, 10, 360}));
  for (int32_t k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const Effect4FParticle p = particle(effect, k);
    const float angle = (cases[k - 1].radius - 70.0f) * 90.0f / 10.0f;
    EXPECT_EQ(p.alpha(), static_cast<int32_t>(std::trunc(255.0f * cos_deg(angle))));
    EXPECT_EQ(p.radius(), cases[k - 1].after);
  }
  EXPECT_EQ(particle(effect, 1).alpha(), 255);
  const Effect4FParticle restarted = particle(effect, 5);
  EXPECT_EQ(restarted.size(), static_cast<float>(testing::scripted_answer(15, before) * kUnit + kBase));
  EXPECT_EQ(restarted.radius_step(), static_cast<float>((testing::scripted_answer(10, before + 1) + 1) * kUnit));
  EXPECT_EQ(restarted.direction(), static_cast<float>(testing::scripted_answer(360, before + 2)));
  EXPECT_EQ(particle(effect, 4).radius_step(), 1.0f) << "80 itself is not past the range";
}

// The frame faces the camera at the point; the centre turns by the age, two degrees more
// on odd ages, when the header alpha also takes the odd-frame factor. A particle of size
// 0 writes nothing; a drawn one is four shapes under their own matrices.
TEST_F(RadialParticleStream, AFrameDrawsTheCentreAndEachShownParticlesFourShapes) {
  const EffectObject effect = spawn(0, 50);
  step();  // age 1
  const Effect4FHeader h = header(effect);
  h.alpha() = 200;
  for (int32_t k = 1; k <= 5; ++k)
    particle(effect, k).size() = 0.0f;
  const Effect4FParticle p = particle(effect, 2);
  p.size() = 2.0f;
  p.radius() = 70.0f;
  p.direction() = 90.0f;
  p.alpha() = 255;
  const std::vector<gbi::Command> list = draw_frame();

  const uint32_t h_odd = 100, shown = (255 * 100) >> 8;  // 99
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back(gbi::matrix(gbi::kMatrixLoad, matrix_slot(0)));
  expected.push_back(gbi::matrix(gbi::kMatrixNoPush, kBillboard));
  expected.push_back(gbi::set_prim_color(0xFF404000 | h_odd));
  expected.push_back(gbi::matrix(0, matrix_slot(1)));
  expected.push_back(gbi::call_list(0x090012A8));
  expected.push_back(gbi::call_list(0x09001510));
  expected.push_back(gbi::pop_matrix(1));
  expected.push_back(gbi::call_list(0x09001200));
  expected.push_back(gbi::set_prim_color(0xFFFFFF00 | shown));
  expected.push_back(gbi::set_combine(0xFFFF97FFFF2DFEFFull));
  for (const auto& [slot, list_index] : {std::pair{2u, 3}, std::pair{3u, 2}}) {
    expected.push_back(gbi::matrix(0, matrix_slot(slot)));
    expected.push_back(gbi::call_list(shape_list(list_index)));
    expected.push_back(gbi::pop_matrix(1));
  }
  expected.push_back(gbi::set_prim_color(0xFF00FF00 | (shown >> 1)));
  expected.push_back(gbi::set_env_color(0xFF80FF00));
  expected.push_back(gbi::set_combine(0xFF5096A1332DFEFFull));
  expected.push_back(gbi::matrix(0, matrix_slot(4)));
  expected.push_back(gbi::call_list(shape_list(1)));
  expected.push_back(gbi::pop_matrix(1));
  expected.push_back(gbi::set_prim_color(0xFF404000 | shown));
  expected.push_back(gbi::matrix(0, matrix_slot(5)));
  expected.push_back(gbi::call_list(shape_list(0)));
  expected.push_back(gbi::pop_matrix(1));
  expected.push_back(gbi::pop_matrix(1));
  EXPECT_EQ(list, expected);

  const FixedMatrix at(rdram, matrix_slot(0));
  EXPECT_EQ(at.element(3, 0), 1.0f);
  EXPECT_EQ(at.element(3, 1), 2.0f);
  EXPECT_EQ(at.element(3, 2), 3.0f);
  const FixedMatrix centre(rdram, matrix_slot(1));
  EXPECT_NEAR(centre.element(0, 0), std::cos(3.0 * 3.14159265358979 / 180.0), 5e-3);
  EXPECT_NEAR(std::fabs(centre.element(0, 1)), std::sin(3.0 * 3.14159265358979 / 180.0), 5e-3);
  // The scale applies first, then the step out along x, then the turn by the direction
  // (90: x goes to y).
  const FixedMatrix first(rdram, matrix_slot(2)), second(rdram, matrix_slot(3));
  EXPECT_NEAR(std::fabs(first.element(0, 1)), 2.0f, 5e-3f);
  EXPECT_NEAR(first.element(3, 0), 0.0f, 0.05f);
  EXPECT_NEAR(std::fabs(first.element(3, 1)), 70.0f, 0.05f);
  EXPECT_NEAR(std::fabs(second.element(0, 1)), 1.0f, 5e-3f) << "3.0 less the size";
  EXPECT_NEAR(std::fabs(second.element(3, 1)), 75.0f, 0.05f);
  // The third and fourth shapes: their rows' lengths are the scale's factors and the
  // translation's length is the step out, whatever the turns.
  const auto row_length = [](const FixedMatrix& m, int r) {
    return std::sqrt(m.element(r, 0) * m.element(r, 0) + m.element(r, 1) * m.element(r, 1) +
                     m.element(r, 2) * m.element(r, 2));
  };
  const FixedMatrix third(rdram, matrix_slot(4)), fourth(rdram, matrix_slot(5));
  EXPECT_NEAR(row_length(third, 0), 1.1f, 5e-3f) << "1 + (70 - 60) 0.01";
  EXPECT_NEAR(row_length(third, 1), 1.9f, 5e-3f);
  EXPECT_NEAR(row_length(third, 2), 1.0f, 5e-3f);
  EXPECT_NEAR(row_length(third, 3), 20.0f, 0.05f);
  EXPECT_NEAR(row_length(fourth, 0), 2.5f, 5e-3f) << "2 + (70 - 60) 0.05";
  EXPECT_NEAR(row_length(fourth, 1), 1.0f, 5e-3f);
  EXPECT_NEAR(row_length(fourth, 3), 15.0f, 0.05f);
}

// On even ages the header alpha is drawn as it is and the centre turns by the age alone
// (2 degrees at age 2); full alphas give 254 for the particle.
TEST_F(RadialParticleStream, OnEvenAgesTheAlphaIsTheHeadersAndTheCentreTurnsByTheAge) {
  const EffectObject effect = spawn(0, 50);
  step(2);
  header(effect).alpha() = 255;
  for (int32_t k = 1; k <= 5; ++k)
    particle(effect, k).size() = k == 1 ? 1.0f : 0.0f;
  particle(effect, 1).alpha() = 255;
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_GE(list.size(), 11u);
  EXPECT_EQ(list[4], gbi::set_prim_color(0xFF4040FF));
  EXPECT_EQ(list[10], gbi::set_prim_color(0xFFFFFFFE));
  const FixedMatrix centre(rdram, matrix_slot(1));
  EXPECT_NEAR(centre.element(0, 0), std::cos(2.0 * 3.14159265358979 / 180.0), 5e-3);
  EXPECT_NEAR(std::fabs(centre.element(0, 1)), std::sin(2.0 * 3.14159265358979 / 180.0), 5e-3);
}

TEST_F(RadialParticleStream, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 10);
  const DrawQueueEntry entry = call::effect_4f_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_4f_appendGfx.address);
}

}  // namespace
}  // namespace radial_particle_stream_test
}  // namespace game
