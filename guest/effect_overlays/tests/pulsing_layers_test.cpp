// Effect 0x1a spawned through the effect system from its overlay on a test cartridge:
// the record by kind, the second layer's alpha, spin and growth, the first layer's pulse,
// the end after its life and the two layers' draw in the table's colours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/pulsing_layers.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace pulsing_layers_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kFade = 0.5, kSpinSlowing = 0.5, kGrowthStep = 0.25, kPulseBase = 1.0;
constexpr uint32_t kLayer[2] = {0x09000500, 0x09000580}, kSetup[2] = {0x09000400, 0x09000480};
constexpr float kX = -12.0f, kY = 34.0f, kZ = 56.0f;

class PulsingLayers : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kPulsingLayersEffectId, kPulsingLayersSection.value, 0xE0034000, call::effect_1a_main.address);
    for (uint32_t k = 0; k < 2; ++k) {
      overlay_word(data::effect_1a_layer_lists.address + 4 * k, kLayer[k]);
      overlay_word(data::effect_1a_setup_lists.address + 4 * k, kSetup[k]);
    }
    std::vector<uint8_t> colours;
    for (uint8_t k = 0; k < 24; ++k)
      colours.push_back(0x10 + k);
    overlay_bytes(data::effect_1a_colours.address, colours);
    overlay_double(data::effect_1a_fade.address, kFade);
    overlay_double(data::effect_1a_spin_slowing.address, kSpinSlowing);
    overlay_double(data::effect_1a_growth_step.address, kGrowthStep);
    overlay_double(data::effect_1a_pulse_base.address, kPulseBase);
  }
  Effect1AData spawn(int32_t kind, int32_t life) {
    effects::spawn_effect_1a(rdram, kind, kX, kY, kZ, life);
    return effect_part<Effect1AData>(rdram, spawned(), 0);
  }
};

TEST_F(PulsingLayers, TheEntryFillsTheRecordByKind) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const Effect1AData p = spawn(kind, 12);
    EXPECT_EQ(spawned().part_count(), 1);
    EXPECT_EQ(p.kind(), kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.spin(), 0.0f);
    EXPECT_EQ(p.spin_rate(), kind == 0 ? 30.0f : 0.0f) << "only kind 0 spins";
    EXPECT_EQ(p.scale(), 0.0f);
    EXPECT_EQ(p.growth(), 0.8f);
    EXPECT_EQ(p.pulse_scale(), 0.0f);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.pulse_alpha(), 0);
    EXPECT_EQ(p.life(), 12);
    EXPECT_EQ(p.age(), 0);
    fxlib::destroy_instance(rdram, spawned());
  }
}

// The alpha halves its distance to 218 over ages 1 to 6 and then halves (the fade 0.5);
// the spin adds its rate before the rate halves, the scale its growth before the growth
// gains 0.25. At the last live update (life 0) the pulse is at its rest: scale 1.0, alpha
// 144; at life 9 its scale is 1.0 + 0.5 sin 450 = 1.5. A life of 10 ends in the 11th update.
TEST_F(PulsingLayers, TheLayersAnimateOverTheLifeAndEnd) {
  const Effect1AData p = spawn(0, 10);
  const EffectObject effect = spawned();
  request_end(effect);
  const int32_t alpha[10] = {109, 163, 190, 204, 211, 214, 107, 53, 26, 13};
  const float spin[3] = {30.0f, 45.0f, 52.5f}, scale[3] = {0.8f, 1.85f, 3.15f};
  for (int32_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.life(), 10 - n);
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.alpha(), alpha[n - 1]);
    if (n <= 3) {
      EXPECT_EQ(p.spin(), spin[n - 1]);
      EXPECT_NEAR(p.scale(), scale[n - 1], 1e-5f);
      EXPECT_NEAR(p.growth(), 0.8f + 0.25f * static_cast<float>(n), 1e-5f);
    }
    if (n == 1) {
      EXPECT_NEAR(p.pulse_scale(), 1.5f, 1e-3f);
    }
    EXPECT_GE(p.pulse_alpha(), 80);
    EXPECT_LE(p.pulse_alpha(), 208);
  }
  EXPECT_EQ(p.pulse_scale(), 1.0f);
  EXPECT_EQ(p.pulse_alpha(), 144);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(PulsingLayers, ALifeOfZeroEndsInTheFirstUpdate) {
  spawn(1, 0);
  const EffectObject effect = spawned();
  step();
  EXPECT_FALSE(live(effect));
}

// Kind 0 at age 8 (life 0): the colour row 24 rem 24 = 0 for both layers, the pulse layer
// first, then the spinning layer's two colours, the second the one its list draws with.
TEST_F(PulsingLayers, KindZeroDrawsThePulseAndTheSpinningLayer) {
  const Effect1AData p = spawn(0, 8);
  const EffectObject effect = spawned();
  step(8);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {{0xDE000000, kSetup[0]},
                                          {0xFA000000, 0x10111290},
                                          {0xDA380000, matrix_slot(0)},
                                          {0xDE000000, kLayer[0]},
                                          {0xD8380002, 0x40},
                                          {0xFA000000, 0x10111235},
                                          {0xFA000000, 0xFFFFFF35},
                                          {0xDA380000, matrix_slot(1)},
                                          {0xDE000000, kLayer[0]},
                                          {0xD8380002, 0x40},
                                          {0xE7000000, 0}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  EXPECT_NEAR(m.m(0, 0), 1.0f, 1e-3f) << "the pulse's rest scale";
  EXPECT_NEAR(m.m(3, 0), kX, 2e-3f);
  EXPECT_NEAR(m.m(3, 1), kY, 2e-3f);
  EXPECT_NEAR(m.m(3, 2), kZ, 2e-3f);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
  // The engine's sine and cosine come from a table, good to about one part in a thousand.
  EXPECT_NEAR(std::hypot(m.m(0, 0), m.m(0, 1)), p.scale(), 1e-3f * p.scale()) << "scaled, and turned in the view plane";
  EXPECT_NEAR(m.m(2, 2), p.scale(), 2e-3f);
  EXPECT_NEAR(m.m(3, 2), kZ, 2e-3f);
  const DrawQueueEntry entry = call::effect_1a_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_1a_appendGfx.address);
}

// Kind 1 draws the second layer only, from the kind-1 lists; the colour row follows the
// age round the table (age 9 takes row 27 rem 24 = 3); an alpha above 255 draws as 255 and
// an alpha of 0 draws no layer.
TEST_F(PulsingLayers, KindOneDrawsTheSecondLayerOnly) {
  const struct {
    int32_t updates, alpha;
    uint32_t colour;
  } cases[] = {{1, 109, 0x1314156D}, {9, 26, 0x1314151A}, {2, 300, 0x161718FF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updates);
    const Effect1AData p = spawn(1, 20);
    const EffectObject effect = spawned();
    step(c.updates);
    p.alpha() = c.alpha;
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    const std::vector<gbi::Command> rest = {{0xDE000000, kSetup[1]},
                                            {0xFA000000, c.colour},
                                            {0xFA000000, 0xFFFFFF00 | (c.colour & 0xFF)},
                                            {0xDA380000, matrix_slot(0)},
                                            {0xDE000000, kLayer[1]},
                                            {0xD8380002, 0x40},
                                            {0xE7000000, 0}};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(list, expected);
    p.alpha() = 0;
    EXPECT_EQ(draw_frame().size(), 4u) << "the opening, the set-up and the closing sync";
    fxlib::destroy_instance(rdram, effect);
  }
}

}  // namespace
}  // namespace pulsing_layers_test
}  // namespace game
