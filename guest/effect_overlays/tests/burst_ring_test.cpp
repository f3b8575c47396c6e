// Effect 0x17 spawned through the effect system from its overlay on a test cartridge:
// the ring by kind, its burst and fall back, its byte sequence's cells and alpha, its end
// at the negative byte and the draw of the ring in the centre's camera-facing frame.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/burst_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace burst_ring_test {
namespace {

constexpr guest::addr_t kBytes = 0xE002E800;
constexpr float kX = 30.0f, kY = 60.0f, kZ = -90.0f;

// Thirty bytes, then the end: 0x00, 0x47 (column 7, alpha 0, second row), 0x1A (column 2,
// alpha 0x60, first row), then 0x01 to 0x1B.
std::vector<uint8_t> sequence() {
  std::vector<uint8_t> bytes = {0x00, 0x47, 0x1A};
  for (uint8_t b = 0x01; bytes.size() < 30; ++b)
    bytes.push_back(b);
  bytes.push_back(0xFF);
  return bytes;
}

class BurstRing : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kBurstRingEffectId, kBurstRingSection.value, 0xE002E000, call::effect_17_main.address);
    overlay_word(data::effect_17_sequences.address, kBytes);
    overlay_bytes(kBytes, sequence());
  }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_17(rdram, kind, kX, kY, kZ);
    return spawned();
  }
  Effect17Data part(EffectObject effect, int32_t i) const { return effect_part<Effect17Data>(rdram, effect, i); }
};

// The kind sets the ring: 6 sprites 60 degrees apart at 14, 8 at 45 and 28, and for any
// other kind 10 at 36 and 42; each sprite starts on the circle at its angle from straight
// down, moving along its direction at -3.0 with the acceleration just below 0.2.
TEST_F(BurstRing, TheKindSetsTheRing) {
  const struct {
    int32_t kind, parts;
    float step, radius;
  } cases[] = {{0, 7, 60.0f, 14.0f}, {1, 9, 45.0f, 28.0f}, {2, 11, 36.0f, 42.0f}, {-3, 11, 36.0f, 42.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    EXPECT_EQ(effect.effect_id(), kBurstRingEffectId);
    EXPECT_EQ(effect.part_count(), c.parts);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), (68u * static_cast<uint32_t>(c.parts) + 15) & ~15u);
    const Effect17Data centre = part(effect, 0);
    EXPECT_EQ(centre.kind(), static_cast<uint16_t>(c.kind));
    EXPECT_EQ(centre.x(), kX);
    EXPECT_EQ(centre.y(), kY);
    EXPECT_EQ(centre.z(), kZ);
    EXPECT_EQ(centre.sequence(), 0);
    EXPECT_EQ(centre.position(), 0);
    EXPECT_EQ(centre.current(), 0);
    EXPECT_EQ(centre.speed(), 0.0f) << "the block is cleared";
    for (int32_t k = 1; k < c.parts; ++k) {
      SCOPED_TRACE(k);
      const Effect17Data p = part(effect, k);
      const float a = c.step * static_cast<float>(k - 1);
      EXPECT_EQ(p.direction_x(), sin_deg(a));
      EXPECT_EQ(p.direction_y(), cos_deg(a));
      EXPECT_EQ(p.x(), -sin_deg(a) * c.radius);
      EXPECT_EQ(p.y(), -cos_deg(a) * c.radius);
      EXPECT_EQ(p.z(), 0.0f);
      EXPECT_EQ(p.speed(), -3.0f);
      EXPECT_EQ(std::bit_cast<uint32_t>(p.acceleration().get()), 0x3E4CCCCCu);
      EXPECT_EQ(p.jerk(), 0.0f);
      EXPECT_EQ(p.jerk_step(), 0.0f);
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// Update n shows byte n - 1; the radius of kind 0 grows to 14 + 3n - 0.1 n (n + 1): 35
// after 14 updates, back at 14 after 29; the speed, summed in single precision, is just
// below 0 after 14 and just above after 15. The 31st update reads the end and ends it,
// the end request left as it was.
TEST_F(BurstRing, TheRingBurstsFallsBackAndEndsAtItsSequencesEnd) {
  const EffectObject effect = spawn(0);
  const Effect17Data centre = part(effect, 0);
  const Effect17Data down = part(effect, 1), up = part(effect, 4), side = part(effect, 2);
  request_end(effect);
  const std::vector<uint8_t> bytes = sequence();
  for (int32_t n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(centre.position(), n);
    EXPECT_EQ(centre.current(), bytes[static_cast<size_t>(n - 1)]);
    const float radius = 14.0f + 3.0f * static_cast<float>(n) - 0.1f * static_cast<float>(n * (n + 1));
    EXPECT_NEAR(down.y(), -radius, 1e-3f);
    EXPECT_NEAR(down.x(), 0.0f, 1e-4f);
    EXPECT_NEAR(up.y(), radius, 1e-3f);
    // The engine's sine and cosine of 60 degrees make a direction not quite of length 1.
    EXPECT_NEAR(std::hypot(side.x(), side.y()), radius * std::hypot(side.direction_x(), side.direction_y()), 1e-3f);
    EXPECT_EQ(side.z(), 0.0f);
    if (n == 14) {
      EXPECT_EQ(down.speed(), -0.19999963f);
      EXPECT_NEAR(radius, 35.0f, 1e-4f);
    }
    if (n == 15) {
      EXPECT_EQ(down.speed(), 3.5762787e-7f);
    }
    if (n == 29) {
      EXPECT_NEAR(radius, 14.0f, 1e-4f);
    }
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BurstRing, ANegativeFirstByteEndsItInTheFirstUpdate) {
  overlay_bytes(kBytes, {0x80});
  const EffectObject effect = spawn(1);
  step();
  EXPECT_FALSE(live(effect));
}

// The draw: the set-up list, the centre facing the camera, the ring's colour, the byte's
// alpha and the two cells, then each sprite at its offset in that frame.
TEST_F(BurstRing, TheDrawFramesTheRingAndSetsTheBytesCells) {
  const struct {
    int32_t kind, updates;
    uint32_t alpha, tile0_0, tile0_1, tile1_0, tile1_1, sprite;
  } cases[] = {
      {0, 2, 0x00, 0xF2380000, 0x003FC07C, 0xF2400080, 0x0147C0FC, 0x09002B40},  // byte 0x47
      {2, 3, 0x60, 0xF2100000, 0x0017C07C, 0xF2180000, 0x011FC07C, 0x09002B60},  // byte 0x1A
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    step(c.updates);
    cameras(rdram, 0).yaw() = 90.0f;
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    const std::vector<gbi::Command> head = {{0xDE000000, 0x09002950}, {0xDA380000, matrix_slot(0)},
                                            {0xFA000000, 0xEEDCD7A0}, {0xFB000000, c.alpha},
                                            {c.tile0_0, c.tile0_1},   {c.tile1_0, c.tile1_1}};
    expected.insert(expected.end(), head.begin(), head.end());
    for (uint32_t k = 1; k < static_cast<uint32_t>(effect.part_count()); ++k) {
      expected.push_back({0xDA380000, matrix_slot(k)});
      expected.push_back({0xDE000000, c.sprite});
      expected.push_back({0xD8380002, 0x40});
    }
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(list, expected);

    // The centre turned by -90 about the vertical: its x axis along z; a sprite's matrix
    // only its offset.
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
    EXPECT_NEAR(m.m(0, 2), 1.0f, 1e-3f);
    EXPECT_NEAR(m.m(3, 0), kX, 2e-3f);
    EXPECT_NEAR(m.m(3, 1), kY, 2e-3f);
    EXPECT_NEAR(m.m(3, 2), kZ, 2e-3f);
    const Effect17Data p = part(effect, 2);
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(2)));
    EXPECT_NEAR(m.m(3, 0), p.x(), 2e-3f);
    EXPECT_NEAR(m.m(3, 1), p.y(), 2e-3f);
    EXPECT_NEAR(m.m(0, 0), 1.0f, 1e-3f);
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_17_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u) << "its render leaves the entry as queued";
  EXPECT_EQ(entry.draw_function(), call::effect_17_appendGfx.address);
}

}  // namespace
}  // namespace burst_ring_test
}  // namespace game
