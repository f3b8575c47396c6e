// The layered burst (effect 0x19) spawned through the effect system from its overlay on
// a test cartridge: its two layers by kind, their scales, growths, alphas and spin over
// its 60 updates and the end in the 61st; the confetti its first update starts and the
// ring of effect 0x17 its seventh starts, each of its kind at its point; the draw of both
// layers facing the camera, the second's alpha and blue by the step.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/burst_ring.h"
#include "effect_overlays/layered_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace layered_burst_test {
namespace {

// The overlay's constants as this test's image carries them.
constexpr double kEarlyGrowth = 0.5, kEarlyAlpha = 0.5, kLateFade = 0.9, kLateGrowth = 0.8;
constexpr double kSpinGrowth = -0.25, kSpinFade = 0.75;
constexpr uint32_t kStepList = 0x09000A00;
constexpr float kX = 15.0f, kY = 25.0f, kZ = -35.0f;

// Where the ring's overlay (effect 0x17) and the confetti's catalogue entry lie on the
// test cartridge, beside this effect's.
constexpr uint32_t kRingRom = 0x03F96000, kRingGraphicsRom = 0x03F98000;
constexpr guest::addr_t kRingLink = 0xE002E000, kRingBytes = 0xE002E800;
constexpr int32_t kConfettiId = 0x44;
constexpr uint32_t kConfettiRom = 0x03F9A000, kConfettiGraphicsRom = 0x03F9C000;
constexpr guest::addr_t kConfettiLink = 0xE0088000, kConfettiEntry = 0xE008817C;

// An independent model of the two layers, step by step.
struct Layers {
  int32_t kind;
  float s1, g1, s2, g2, spin;
  int32_t a1, a2;
  explicit Layers(int32_t k)
      : kind(k),
        s1(k == 1 ? 1.0f : 3.0f),
        g1(k == 1 ? 1.0f : 3.0f),
        s2(k == 0   ? 9.9f
           : k == 1 ? 13.9f
                    : 17.8f),
        g2(k == 0   ? 1.6f
           : k == 1 ? 2.4f
                    : 3.2f),
        spin(0.0f),
        a1(0),
        a2(255) {}
  void update(int32_t step) {
    const float g = g1;
    s1 += g;
    if (step >= 8) {
      a1 = static_cast<int32_t>(a1 * kLateFade);
      g1 = static_cast<float>(g * kLateGrowth);
    } else {
      g1 = static_cast<float>(g + (kind == 2 ? 1.0 : kEarlyGrowth));
      a1 = static_cast<int32_t>((255 - a1) * kEarlyAlpha);
    }
    if (step >= 3) {
      if (step == 3)
        s2 = 1.0f;
      s2 += g2;
      if (step >= 6) {
        a2 = static_cast<int32_t>(a2 * kSpinFade);
        g2 = static_cast<float>(g2 * 0.5);
      } else {
        g2 = static_cast<float>(g2 + kSpinGrowth);
      }
    }
    spin += 30.0f;
  }
};

class LayeredBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kLayeredBurstEffectId, kLayeredBurstSection.value, 0xE0032000, call::effect_19_main.address);
    for (uint32_t k = 0; k < kLayeredBurstLists; ++k)
      overlay_word(data::layered_burst_lists.address + 4 * k, kStepList + 0x10 * k);
    overlay_double(data::layered_burst_early_growth.address, kEarlyGrowth);
    overlay_double(data::layered_burst_early_alpha.address, kEarlyAlpha);
    overlay_double(data::layered_burst_late_fade.address, kLateFade);
    overlay_double(data::layered_burst_late_growth.address, kLateGrowth);
    overlay_double(data::layered_burst_spin_growth.address, kSpinGrowth);
    overlay_double(data::layered_burst_spin_fade.address, kSpinFade);

    // The ring's overlay with a sequence of 40 zero bytes and its end.
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kBurstRingSection.value, kRingRom, testing::kOverlaySize));
    catalogue(kBurstRingEffectId, kRingLink, kRingRom, testing::kOverlaySize, kRingGraphicsRom);
    testing::put_cartridge_word(kRingRom + (data::effect_17_sequences.address - kRingLink), kRingBytes);
    std::vector<uint8_t> bytes(40, 0);
    bytes.push_back(0xFF);
    testing::put_cartridge_bytes(kRingRom + (kRingBytes - kRingLink), bytes);
    // The confetti's entry has no code here: its spawn gets the effect system's stand-in.
    catalogue(kConfettiId, kConfettiLink, kConfettiRom, testing::kOverlaySize, kConfettiGraphicsRom);
    effect_catalog(rdram, kConfettiId).entry() = kConfettiEntry;
  }
  Effect19Data part(EffectObject effect, int32_t i) const { return effect_part<Effect19Data>(rdram, effect, i); }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_19(rdram, kind, kX, kY, kZ);
    return spawned();
  }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_19_appendGfx(rdram, effect);
    return commands();
  }
  // The live instances of effect `id`.
  std::vector<EffectObject> instances_of(int32_t id) const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == id)
        out.emplace_back(rdram, a);
    }
    return out;
  }
};

TEST_F(LayeredBurst, TheKindSetsBothLayers) {
  const struct {
    int32_t kind, first_switch;
    float s1, g1, s2, g2;
  } cases[] = {{0, -1, 3.0f, 3.0f, 9.9f, 1.6f},
               {1, 1, 1.0f, 1.0f, 13.9f, 2.4f},
               {2, 2, 3.0f, 3.0f, 17.8f, 3.2f},
               {5, 5, 3.0f, 3.0f, 17.8f, 3.2f}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    effects::spawn_effect_19(rdram, c.kind, kX, kY, kZ);
    const EffectObject effect(rdram, data::effect_instances(rdram, index++));
    EXPECT_EQ(effect.effect_id(), kLayeredBurstEffectId);
    ASSERT_EQ(effect.part_count(), 3);
    const Effect19Data h = part(effect, 0), first = part(effect, 1), second = part(effect, 2);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), 60);
    EXPECT_EQ(h.step(), 0);
    EXPECT_EQ(first.kind(), c.first_switch);
    EXPECT_EQ(first.scale(), c.s1);
    EXPECT_EQ(first.growth(), c.g1);
    EXPECT_EQ(first.alpha(), 0);
    EXPECT_EQ(second.kind(), c.kind);
    EXPECT_EQ(second.scale(), c.s2);
    EXPECT_EQ(second.growth(), c.g2);
    EXPECT_EQ(second.spin(), 0.0f);
    EXPECT_EQ(second.spin_speed(), 30.0f);
    EXPECT_EQ(second.alpha(), 255);
  }
  EXPECT_TRUE(testing::rand_asked().empty());
}

// Every update against the model; 60 updates keep it, the 61st ends it.
class LayeredBurstByKind : public LayeredBurst, public ::testing::WithParamInterface<int32_t> {};

TEST_P(LayeredBurstByKind, TheLayersGrowFadeAndSpinStepByStepForSixtyFrames) {
  {
    const int32_t kind = GetParam();
    const EffectObject effect = spawn(kind);
    const Effect19Data h = part(effect, 0), first = part(effect, 1), second = part(effect, 2);
    Layers model(kind);
    for (int32_t n = 1; n <= 60; ++n) {
      SCOPED_TRACE(n);
      call::effect_19_update(rdram, effect);
      model.update(n);
      ASSERT_EQ(h.life(), 60 - n);
      ASSERT_EQ(h.step(), n);
      EXPECT_EQ(first.scale(), model.s1);
      EXPECT_EQ(first.growth(), model.g1);
      EXPECT_EQ(first.alpha(), model.a1);
      EXPECT_EQ(second.scale(), model.s2);
      EXPECT_EQ(second.growth(), model.g2);
      EXPECT_EQ(second.alpha(), model.a2);
      EXPECT_EQ(second.spin(), model.spin);
      if (n <= 2) {
        EXPECT_EQ(second.scale(), Layers(kind).s2) << "held at its start scale";
      }
      if (n == 3) {
        EXPECT_EQ(second.scale(), 1.0f + Layers(kind).g2) << "restarted from 1.0";
      }
      if (kind == 2 && n <= 7) {
        EXPECT_EQ(first.growth(), 3.0f + static_cast<float>(n)) << "a whole 1.0 a frame";
      }
    }
    call::effect_19_update(rdram, effect);
    EXPECT_FALSE(live(effect));
  }
}

// The first update starts the confetti (here the stand-in of an effect without code),
// the seventh the ring of the burst's kind at its point; neither again.
TEST_P(LayeredBurstByKind, ItStartsTheConfettiFirstAndTheRingOnItsSeventhUpdate) {
  {
    const struct { int32_t kind, ring_parts; } c = {GetParam(), 7 + 2 * GetParam()};
    const EffectObject effect = spawn(c.kind);
    EXPECT_TRUE(instances_of(kConfettiId).empty());
    step(1);
    const std::vector<EffectObject> confetti = instances_of(kConfettiId);
    ASSERT_EQ(confetti.size(), 1u);
    EXPECT_EQ(confetti[0].part_count(), 1);
    EXPECT_NE(confetti[0].flags() & kEffectLive, 0u);
    step(5);
    EXPECT_TRUE(instances_of(kBurstRingEffectId).empty());
    step(1);
    const std::vector<EffectObject> rings = instances_of(kBurstRingEffectId);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].part_count(), c.ring_parts);
    const Effect17Data centre = effect_part<Effect17Data>(rdram, rings[0], 0);
    EXPECT_EQ(centre.kind(), static_cast<uint16_t>(c.kind));
    EXPECT_EQ(centre.x(), kX);
    EXPECT_EQ(centre.y(), kY);
    EXPECT_EQ(centre.z(), kZ);
    step(10);
    EXPECT_EQ(instances_of(kConfettiId).size(), 1u);
    EXPECT_EQ(instances_of(kBurstRingEffectId).size(), 1u);
    EXPECT_EQ(effect_part<Effect17Data>(rdram, rings[0], 0).position(), 11)
        << "the ring runs on its own, from the pass that started it (it lies after the burst in the table)";
    EXPECT_TRUE(live(effect));
  }
}

TEST_F(LayeredBurst, ARenderQueuesItsDrawWithoutMarkingIt) {
  const EffectObject effect = spawn(1);
  const DrawQueueEntry entry = call::effect_19_render(rdram, effect);
  EXPECT_EQ(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_19_appendGfx.address);
}

// The base matrix loaded and pushed, the first layer (none for kind 0), then the second:
// alpha 192 and 255 on steps 1 and 2 whatever it holds, the blue 176 to 240 on steps 3 to
// 7, and the list of step mod 3.
TEST_P(LayeredBurstByKind, BothLayersAreDrawnFacingTheCameraWithTheSecondsColourByStep) {
  {
    const int32_t kind = GetParam();
    const EffectObject effect = spawn(kind);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    for (int32_t n = 1; n <= 9; ++n) {
      SCOPED_TRACE(n);
      step(1);
      const Effect19Data first = part(effect, 1), second = part(effect, 2);
      first.alpha() = 0x100 + 3 * n;
      second.alpha() = 0x200 + 5 * n;
      const uint32_t a = n == 1 ? 192 : n == 2 ? 255 : static_cast<uint32_t>(5 * n);
      const uint32_t blue = n >= 3 && n <= 7 ? static_cast<uint32_t>(16 * n + 128) : 255;
      std::vector<gbi::Command> expected = {
          {0xE7000000, 0}, {0xDB060024, slot.graphics() - 0x80000000u}, {0xDA380002, matrix_slot(0)}};
      uint32_t next = 1;
      if (kind != 0) {
        expected.push_back({0xDE000000, 0x09000840});
        expected.push_back({0xFA000000, 0xFFFFF000 | static_cast<uint32_t>(3 * n)});
        expected.push_back({0xDA380000, matrix_slot(next++)});
        expected.push_back({0xDE000000, 0x090008F0});
        expected.push_back({0xD8380002, 0x40});
      }
      expected.push_back({0xDE000000, 0x09000910});
      expected.push_back({0xFA000000, 0xFFFF0000 | blue << 8 | a});
      expected.push_back({0xDA380000, matrix_slot(next)});
      expected.push_back({0xDE000000, kStepList + 0x10 * static_cast<uint32_t>(n % 3)});
      expected.push_back({0xD8380002, 0x40});
      expected.push_back({0xD8380002, 0x40});
      // From step 7 the ring draws in the same frame: the burst's draw alone then.
      EXPECT_EQ(n < 7 ? draw_frame() : draw_alone(effect), expected);
    }
  }
}

// The base at the point turned back by the camera's yaw; the first layer scaled in the
// screen plane; the second scaled evenly and turned by its spin about the viewing axis.
TEST_F(LayeredBurst, TheLayersMatricesScaleAndSpinInTheFacingPlane) {
  const EffectObject effect = spawn(1);
  step(1);
  const Effect19Data first = part(effect, 1), second = part(effect, 2);
  first.scale() = 2.0f;
  second.scale() = 4.0f;
  second.spin() = 90.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  draw_frame();
  const FixedMatrix base(rdram, matrix_slot(0)), one(rdram, matrix_slot(1)), two(rdram, matrix_slot(2));
  EXPECT_NEAR(base.element(0, 2), 1.0f, 2e-3f);
  EXPECT_NEAR(base.element(3, 0), kX, 1e-3f);
  EXPECT_NEAR(base.element(3, 1), kY, 1e-3f);
  EXPECT_NEAR(base.element(3, 2), kZ, 1e-3f);
  EXPECT_NEAR(one.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(one.element(1, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(one.element(2, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(one.element(3, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(two.element(0, 1), 4.0f, 2e-3f) << "x turned to y";
  EXPECT_NEAR(two.element(1, 0), -4.0f, 2e-3f);
  EXPECT_NEAR(two.element(2, 2), 4.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayeredBurstByKind, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace layered_burst_test
}  // namespace game
