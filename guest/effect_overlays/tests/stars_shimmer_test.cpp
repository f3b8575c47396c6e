// The stars shimmer (effect 0x22) spawned through the effect system from its overlay on
// a test cartridge: the ellipse and its burst, the one-after-another modes with their
// step counts standing in for the age, mode 6's flag, and the tinted colour cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/stars_shimmer.h"
#include "game_data/effect_spawn.h"
#include "recomp/overlays.h"

namespace game {
namespace stars_shimmer_test {
namespace {

using guest::addr_t;
using testing::scripted_answer;

constexpr addr_t kLink = 0xE0044000;
constexpr uint32_t kOverlayRom = 0x03F8E000, kOverlaySize = 0x1000;
constexpr uint32_t kGraphicsRom = 0x03F90400;

// The overlay's data, values of the test's own choosing.
constexpr double kK1 = 0.25, kK2 = 0.01, kK3 = 0.75, kK4 = 0.5, kRise = 0.0625, kUnit = 0.05, kDamping = 0.875,
                 kFinal = 0.5, kDrift = 0.125;
uint8_t ring_step(int32_t k) { return static_cast<uint8_t>(10 + 5 * k); }
uint8_t scale_step(int32_t k) { return static_cast<uint8_t>(30 - k); }
uint8_t color_byte(int32_t k) { return k < 2 ? 200 : static_cast<uint8_t>(20 + 6 * k); }
uint32_t frame_list(int32_t f) { return 0x09000300 + 0x10 * static_cast<uint32_t>(f); }

class StarsShimmer : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kStarsShimmerSection.value, kOverlayRom, kOverlaySize));
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (int32_t f = 0; f < 8; ++f)
      testing::put_cartridge_word(rom(data::stars_shimmer_frame_lists.address) + 4u * static_cast<uint32_t>(f),
                                  frame_list(f));
    for (int32_t k = 0; k < 36; ++k)
      testing::put_cartridge_bytes(rom(data::stars_shimmer_colors.address) + static_cast<uint32_t>(k), {color_byte(k)});
    for (int32_t k = 0; k < 14; ++k) {
      testing::put_cartridge_bytes(rom(data::stars_shimmer_ring_steps.address) + static_cast<uint32_t>(k),
                                   {ring_step(k)});
      testing::put_cartridge_bytes(rom(data::stars_shimmer_scale_steps.address) + static_cast<uint32_t>(k),
                                   {scale_step(k)});
    }
    const std::pair<guest::Global<double>, double> doubles[] = {
        {data::stars_shimmer_k1, kK1},           {data::stars_shimmer_k2, kK2},
        {data::stars_shimmer_k3, kK3},           {data::stars_shimmer_k4, kK4},
        {data::stars_shimmer_rise, kRise},       {data::stars_shimmer_step_unit, kUnit},
        {data::stars_shimmer_damping, kDamping}, {data::stars_shimmer_final_scale, kFinal},
        {data::stars_shimmer_drift, kDrift},
    };
    for (const auto& [global, value] : doubles)
      testing::put_double(rom(global.address), value);
    catalogue(kStarsShimmerEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
  }
  EffectObject spawn(int32_t mode, int32_t stars, int32_t life, float width = 40.0f, float height = 20.0f) {
    effects::spawn_stars_shimmer(rdram, mode, 1.0f, 2.0f, 3.0f, width, height, stars, life);
    return spawned();
  }
  StarsShimmerData part(EffectObject effect, int32_t i) const {
    return StarsShimmerData(rdram, effect.data() + static_cast<uint32_t>(i) * StarsShimmerData::kSize);
  }
};

// Mode 1 with four stars: the ellipse points from the layout factors, 14 pulsing
// updates, then the burst in the directions 60, 30, 240 and 210 degrees and mode 10
// until the life runs out.
TEST_F(StarsShimmer, TheEllipsePulsesThenBurstsAndLivesItsLife) {
  const EffectObject effect = spawn(1, 4, 20);
  EXPECT_EQ(effect.part_count(), 5);
  EXPECT_EQ(part(effect, 0).mode(), 1);
  EXPECT_EQ(part(effect, 0).flag(), 0);
  EXPECT_EQ(part(effect, 0).life(), 20);
  EXPECT_TRUE(testing::rand_asked().empty()) << "mode 1 draws nothing";
  for (int32_t i = 1; i <= 4; ++i) {
    const float a = 90.0f * static_cast<float>(i), d = a * 10.0f - 90.0f;
    const double sd = sin_deg(d);
    const auto rx = static_cast<float>(40.0 * kK3 - sd * (40.0 * kK1));
    const auto ry = static_cast<float>(20.0 * kK4 - sd * (20.0 * kK1));
    EXPECT_EQ(part(effect, i).a(), sin_deg(a) * rx) << i;
    EXPECT_EQ(part(effect, i).b(), cos_deg(a) * ry) << i;
    EXPECT_EQ(part(effect, i).countdown(), i + 30);
  }
  std::vector<float> drift(5, 0.0f);
  for (int32_t update = 1; update <= 14; ++update) {
    update_effects_frame(rdram);
    const int32_t g = update - 1;
    for (int32_t i = 1; i <= 4; ++i) {
      const StarsShimmerData p = part(effect, i);
      drift[static_cast<size_t>(i)] = static_cast<float>(drift[static_cast<size_t>(i)] + kDrift);
      const auto k = static_cast<float>(ring_step(g) * kUnit);
      EXPECT_EQ(p.x(), k * p.a()) << update;
      EXPECT_EQ(p.y(), k * p.b() + drift[static_cast<size_t>(i)]) << update;
      EXPECT_EQ(p.scale(), static_cast<float>(scale_step(g) * kUnit));
      EXPECT_EQ(p.frame(), (update + i - 1) & 7);
    }
    EXPECT_EQ(part(effect, 0).mode(), 1);
  }
  update_effects_frame(rdram);
  EXPECT_EQ(part(effect, 0).mode(), 10);
  const float thetas[] = {60.0f, 30.0f, 240.0f, 210.0f};
  for (int32_t j = 0; j < 4; ++j) {
    EXPECT_EQ(part(effect, j + 1).a(), sin_deg(thetas[j])) << j;
    EXPECT_EQ(part(effect, j + 1).b(), cos_deg(thetas[j])) << j;
    EXPECT_EQ(part(effect, j + 1).c(), -0.05f);
  }
  for (int32_t update = 16; update <= 20; ++update)
    update_effects_frame(rdram);
  ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << "twenty updates for a life of 20";
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
}

// Mode 2: star i shows from update i for 31 updates, each shown star's step count
// standing in for the age in the frames of the stars after it, and the update that
// finds every countdown negative (n + 32) ends it.
TEST_F(StarsShimmer, OneAfterAnotherTheStarsShowRiseAndEnd) {
  const EffectObject effect = spawn(2, 3, 5);
  // Per star: the angle's draw, then the velocity's and the acceleration's.
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{359, 10, 10, 359, 10, 10, 359, 10, 10}));
  const StarsShimmerData first = part(effect, 1);
  EXPECT_EQ(first.b(), -static_cast<float>(scripted_answer(10, 1)) * 0.03f);
  EXPECT_EQ(first.c(), static_cast<float>(scripted_answer(10, 2) * 0.04 + kRise));
  EXPECT_EQ(part(effect, 2).y(), 20.0f / 3.0f * 1.0f) << "the stars stand one above another";
  float y = first.y(), vy = first.b();
  for (int32_t update = 1; update <= 34; ++update) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << update;
    int32_t t = update;
    for (int32_t i = 1; i <= 3; ++i) {
      const StarsShimmerData p = part(effect, i);
      const bool shown = update >= i && update <= i + 30;
      if (!shown) {
        EXPECT_EQ(p.frame(), -1) << i << " " << update;
        continue;
      }
      EXPECT_EQ(p.frame(), (t + 2 * (i - 1)) & 7) << i << " " << update;
      t = update - i + 1;  // this star's new step count
      EXPECT_EQ(p.step_count(), t);
      EXPECT_EQ(p.x(), p.a()) << "mode 2 keeps the star at its radius";
    }
    if (update >= 1 && update <= 31) {
      if (update > 14) {
        vy = vy + first.c();
        y = y + vy;
      }
      vy = static_cast<float>(vy * kDamping);
      EXPECT_EQ(first.y(), y) << update;
      EXPECT_EQ(first.b(), vy) << update;
    }
  }
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "update 35 = 3 + 32 ends it";
}

TEST_F(StarsShimmer, NoStarsEndAStarRunAtOnceAndDrawOnlyTheFrameOfALivedOne) {
  spawn(2, 0, 5);
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
  const EffectObject lived = spawn(1, 0, 3);
  update_effects_frame(rdram);
  call::stars_shimmer_appendGfx(rdram, lived);
  const EffectCodeSlot slot(rdram, lived.code_slot());
  EXPECT_EQ(list_words(), (std::vector<uint32_t>{0xE7000000, 0, 0xDB060024, slot.graphics() - 0x80000000u, 0xDE000000,
                                                 0x09000F20, 0xE7000000, 0}));
}

// Mode 6 is mode 3 with a flag that adds a render mode to the draw; the colours are the
// table's rows from the age on, tinted by the mode and held to 255.
TEST_F(StarsShimmer, ModeSixFlagsTheDrawAndTheColoursAreTintedAndHeld) {
  const EffectObject flagged = spawn(6, 2, 30);
  EXPECT_EQ(part(flagged, 0).mode(), 3);
  EXPECT_EQ(part(flagged, 0).flag(), 1);
  EXPECT_EQ(part(flagged, 1).countdown(), 33);
  update_effects_frame(rdram);
  call::stars_shimmer_appendGfx(rdram, flagged);
  std::vector<uint32_t> words = list_words();
  ASSERT_GE(words.size(), 10u);
  EXPECT_EQ(words[6], 0xE200001Cu);
  EXPECT_EQ(words[7], 0x00504B50u);
  // Age 1: the first shown star takes row 0 (200, 200, 32) times (1.0, 0.8, 0.7).
  EXPECT_EQ(words[8], 0xFA000000u);
  EXPECT_EQ(words[9],
            (200u << 24 | static_cast<uint32_t>(200 * 0.8f) << 16 | static_cast<uint32_t>(32 * 0.7f) << 8 | 0xFF));
  call::free_effect_instance(rdram, flagged);

  const EffectObject plain = spawn(3, 2, 30);
  EXPECT_EQ(part(plain, 0).flag(), 0);
  update_effects_frame(rdram);
  data::display_list_head(rdram) = testing::kEffectList;
  call::stars_shimmer_appendGfx(rdram, plain);
  words = list_words();
  EXPECT_EQ(words[6], 0xFA000000u) << "no render mode without the flag";
  call::free_effect_instance(rdram, plain);

  // Mode 5 tints by (1.4, 1.4, 0.7): 200 x 1.4 = 280 is held to 255; mode 1's green by 0.5: 100.
  const EffectObject bright = spawn(5, 1, 30);
  update_effects_frame(rdram);
  data::display_list_head(rdram) = testing::kEffectList;
  call::stars_shimmer_appendGfx(rdram, bright);
  words = list_words();
  ASSERT_GE(words.size(), 8u);
  EXPECT_EQ(words[7] >> 24, 255u);
  EXPECT_EQ(words[6], 0xFA000000u);
  EXPECT_EQ(words[8], 0xDA380000u);
  EXPECT_EQ(words[10], 0xDE000000u);
  EXPECT_EQ(words[11], frame_list(part(bright, 1).frame() & 7));
  call::free_effect_instance(rdram, bright);
  const EffectObject ellipse = spawn(1, 1, 30);
  update_effects_frame(rdram);
  data::display_list_head(rdram) = testing::kEffectList;
  call::stars_shimmer_appendGfx(rdram, ellipse);
  EXPECT_EQ((list_words()[7] >> 16) & 0xFF, 100u) << "green: 200 x 0.5";
  EXPECT_EQ(list_words()[7] >> 24, 200u);
  call::free_effect_instance(rdram, ellipse);

  // From age 13 on the first shown star takes row 0 again.
  const EffectObject late = spawn(3, 1, 30);
  for (int32_t update = 0; update < 13; ++update)
    update_effects_frame(rdram);
  ASSERT_EQ(part(late, 0).age(), 13);
  data::display_list_head(rdram) = testing::kEffectList;
  call::stars_shimmer_appendGfx(rdram, late);
  EXPECT_EQ(list_words()[7],
            200u << 24 | static_cast<uint32_t>(200 * 0.8f) << 16 | static_cast<uint32_t>(32 * 0.7f) << 8 | 0xFF);
}

}  // namespace
}  // namespace stars_shimmer_test
}  // namespace game
