// The rising pulse (effect 0x69) spawned through the effect system from its overlay on a
// test cartridge: the record the entry fills, the rise and the size read from the table
// (six opening entries, then a cycle of seven), the fade, the end by life or request, and
// the draw: the placed and sized picture facing the camera in its two colours.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/rising_pulse.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace rising_pulse_test {
namespace {

// The overlay's data on this cartridge: entry i of the size table is 10 + i.
constexpr double kRise = 0.75, kSizeUnit = 0.05;
// The draw is expected to point the display list at this address for the facing matrix. The tests
// compare the pointer alone, and put no matrix there.
constexpr guest::addr_t kFacing = 0x80410000;

class RisingPulse : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRisingPulseEffectId, kRisingPulseSection.value, 0xE00D2000, call::effect_69_main.address);
    // The bytes all differ, so a size read back tells which entry it came from: a size of 0.9 is
    // 18 x 0.05, hence entry 8.
    std::vector<uint8_t> sizes;
    for (uint8_t i = 0; i < kRisingPulseSizes; ++i)
      sizes.push_back(static_cast<uint8_t>(10 + i));
    overlay_bytes(data::effect_69_sizes.address, sizes);
    overlay_double(data::effect_69_rise.address, kRise);
    overlay_double(data::effect_69_size_unit.address, kSizeUnit);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  // Wraps the address the spawn call itself returns; the first test checks that it is the instance
  // spawned() finds.
  EffectObject spawn(int32_t kind, float x, float y, float z, float scale, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_69(rdram, kind, x, y, z, scale, duration));
  }
  Effect69Part part(EffectObject effect) const { return effect_part<Effect69Part>(rdram, effect, 0); }
};

TEST_F(RisingPulse, TheEntryFillsTheRecord) {
  const struct {
    // A duration of zero or less is stored as 1000, the value of a held pulse; a positive one is
    // kept as it is, down to 1.
    int32_t kind, duration, time_left;
    float scale;
  } cases[] = {{0, 25, 25}, {0, 0, 1000}, {3, -4, 1000}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.kind, 1.0f, 2.0f, 3.0f, 1.5f, c.duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kRisingPulseEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect69Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.time_left(), c.time_left);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.prim_rgb(k), 255);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.env_rgb(0), 10);
    EXPECT_EQ(p.env_rgb(1), 10);
    EXPECT_EQ(p.env_rgb(2), 120);
    EXPECT_EQ(p.scale(), 1.5f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_69_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_69_render.address);
    // Ends this case's instance before the next case spawns its own.
    fxlib::destroy_instance(rdram, effect);
  }
}

// Follows one pulse through its whole life of 25. From age 7 on, the expected entry is 8 + (age -
// 7) % 7, so age 20 reads entry 14 and age 21 is back at 8. Entry 7 is never expected, and neither
// is entry 0, as the first check comes at age 1.
TEST_F(RisingPulse, ItRisesAndPulsesThroughTheTableThenFadesAndEnds) {
  const EffectObject effect = spawn(0, 0.0f, 10.0f, 0.0f, 1.0f, 25);
  const Effect69Part p = part(effect);
  // Ages 1 to 6 read entries 1 to 6, age 7 entry 8, age 13 entry 14, age 14 entry 8 again.
  const int32_t entry[26] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 8, 9, 10, 11, 12, 13, 14, 8, 9, 10, 11, 12};
  float y = 10.0f;
  for (int32_t age = 1; age <= 25; ++age) {
    SCOPED_TRACE(age);
    step();
    // Added in double and narrowed to float on each frame, so that the sum can be compared exactly
    // with the stored height.
    y = static_cast<float>(y + kRise);
    EXPECT_EQ(p.age(), age);
    EXPECT_EQ(p.time_left(), 25 - age);
    EXPECT_EQ(p.y(), y);
    EXPECT_EQ(p.size(), static_cast<float>((10 + entry[age]) * kSizeUnit));
    // Sixteen steps of 16 would make 256, so the fade starts one frame later: at age 9, with 16
    // frames left, alpha is still 255, and at age 10, with 15 left, it is 240.
    EXPECT_EQ(p.alpha(), 25 - age < 16 ? (25 - age) * 16 : 255);
  }
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_NEAR(p.y(), 28.75f, 1e-4f) << "25 rises of 0.75";
  // No time left does not yet mean ended: the pulse stays live at 0 with alpha 0 and goes on the
  // update after.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 26th update ends it";
}

TEST_F(RisingPulse, AHeldPulseLastsUntilTheEndRequestAndSixteenFramesMore) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1.0f, 0);
  // Longer than the timed pulse above lives; a held one must still read 1000 and be opaque.
  step(40);
  EXPECT_EQ(part(effect).time_left(), 1000);
  EXPECT_EQ(part(effect).alpha(), 255);
  request_end(effect);
  // The update that takes the request also counts its first frame: 16 becomes 15, and alpha 15 x
  // 16 = 240. Fifteen more updates reach 0, and the next one ends the pulse, 17 updates after the
  // request in total.
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(part(effect).time_left(), 15);
  EXPECT_EQ(part(effect).alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(RisingPulse, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1.0f, 0);
  const DrawQueueEntry entry = call::effect_69_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_69_appendGfx.address);
  // The expected key comes from queueing the same effect with this offset, so the test depends on
  // no fixed depth value.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

TEST_F(RisingPulse, TheDrawPlacesAndSizesThePictureFacingTheCamera) {
  const EffectObject effect = spawn(0, 0, 0, 0, 2.0f, 0);
  // The fields are written by hand with no update in between, which keeps the motion and the size
  // table out of this check of the draw.
  const Effect69Part p = part(effect);
  p.x() = 4.0f;
  p.y() = 5.0f;
  p.z() = 6.0f;
  p.size() = 0.75f;  // drawn at 2 x 0.75
  // Wider than a byte on purpose: just the low byte, 0xA0, may reach the primitive colour.
  p.alpha() = 0x1A0;
  p.env_rgb(0) = 100;
  p.env_rgb(1) = 0;
  p.env_rgb(2) = 0;
  // The draw function is called directly, so the list head and the matrix count are set here
  // first; commands() and matrix_slot(0) then refer to this draw.
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_69_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  // This matrix is pushed and loaded, and the facing matrix after it is multiplied on without a
  // push. The single pop at the end therefore balances the pair.
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xFA000000, 0xFFFFFFA0});
  expected.push_back({0xFB000000, 0x64000000});
  expected.push_back({0xDE000000, 0x09000080});
  expected.push_back({0xDE000000, 0x09000168});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  const FixedMatrix m(rdram, matrix_slot(0));
  // Scale 2 times size 0.75 on the diagonal and nothing off it: the turn towards the camera is
  // left to the second matrix.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.element(r, c), r == c ? 1.5f : 0.0f, 1e-3f) << r << c;
  }
  EXPECT_EQ(m.element(3, 0), 4.0f);
  EXPECT_EQ(m.element(3, 1), 5.0f);
  EXPECT_EQ(m.element(3, 2), 6.0f);
}

TEST_F(RisingPulse, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0, 0, 0, 0, 1.0f, 10);
  // A pulse that has had no update yet must add nothing to the frame.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t pictures = 0;
  for (const gbi::Command& c : draw_frame())
    pictures += c == gbi::Command{0xDE000000, 0x09000168} ? 1 : 0;
  EXPECT_EQ(pictures, 1u);
}

}  // namespace
}  // namespace rising_pulse_test
}  // namespace game
