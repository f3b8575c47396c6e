// Sparkles spawned through the effect system's spawn function, from an overlay and a
// library on a test cartridge, run through the frame's effect passes: the entry's
// records, the life of a mode 1 cluster and of the star, and the draw's commands,
// each against what the game's effect does, worked out here apart from the code.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/sparkles.h"
#include "game_data/effect_spawn.h"
#include "recomp/overlays.h"

namespace game {
namespace sparkles_test {
namespace {

using guest::addr_t;
using testing::kEffectList;
using testing::kEffectPool;
using testing::rand_asked;
using testing::scripted_answer;

// The overlay's data is looked up by its linked address. SetUp turns such an address into a
// cartridge offset by its distance from kLink, so a word linked at kLink + 0x20 is written at
// kOverlayRom + 0x20.
constexpr addr_t kLink = 0xE0022000;
constexpr uint32_t kOverlayRom = 0x03F80000, kOverlaySize = 0xE00;
constexpr uint32_t kGraphicsRom = 0x03F82000;
constexpr addr_t kPool = kEffectPool;

// The overlay's data, values of the test's own choosing.
constexpr uint8_t kStarSpread[7] = {1, 2, 4, 6, 8, 9, 10};
// These are tenths: the value is multiplied by kUnit, so 10 means scale 1.0 and 40 means 4.0. The
// seven values rise and then fall, so a wrong index gives a wrong scale.
constexpr uint8_t kGrowScale[7] = {10, 20, 30, 40, 35, 30, 25};
// Apart from kUnit these are exact in binary. 0.1 is not, so the expected values multiply by it in
// double and narrow to float at the end; narrowing earlier could change the last bit and fail the
// exact comparisons.
constexpr double kFallNear = 0.125, kFallFar = 0.25, kUnit = 0.1, kBurstDrag = 0.75, kFinalScale = 0.5,
                 kStarDrift = 0.375, kDriftDrag = 0.875;
// The lists are 0x10 apart, so frame 3 gives 0x09000130 and a wrong frame shows up as a wrong
// address in the draw.
uint32_t frame_list(int32_t frame) { return 0x09000100 + 0x10 * static_cast<uint32_t>(frame); }
// The largest index, 35, gives 0x40 + 175 = 239, so no byte wraps and the 36 values all differ.
uint8_t color_byte(int32_t k) { return static_cast<uint8_t>(0x40 + 5 * k); }

class Sparkles : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The overlay's code range (its bytes do not matter), its read-only data and its graphics.
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kSparklesSection.value, kOverlayRom, kOverlaySize));
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (int32_t f = 0; f < 8; ++f)
      testing::put_cartridge_word(rom(data::sparkles_frame_lists.address) + 4u * static_cast<uint32_t>(f),
                                  frame_list(f));
    for (int32_t k = 0; k < 36; ++k)
      testing::put_cartridge_bytes(rom(data::sparkles_colors.address) + static_cast<uint32_t>(k), {color_byte(k)});
    for (int32_t t = 0; t < 7; ++t) {
      testing::put_cartridge_bytes(rom(data::sparkles_star_spread.address) + static_cast<uint32_t>(t),
                                   {kStarSpread[t]});
      testing::put_cartridge_bytes(rom(data::sparkles_grow_scale.address) + static_cast<uint32_t>(t), {kGrowScale[t]});
    }
    testing::put_double(rom(data::sparkles_fall_near.address), kFallNear);
    testing::put_double(rom(data::sparkles_fall_far.address), kFallFar);
    testing::put_double(rom(data::sparkles_table_unit.address), kUnit);
    testing::put_double(rom(data::sparkles_burst_drag.address), kBurstDrag);
    testing::put_double(rom(data::sparkles_final_scale.address), kFinalScale);
    testing::put_double(rom(data::sparkles_star_drift.address), kStarDrift);
    testing::put_double(rom(data::sparkles_drift_drag.address), kDriftDrag);
    catalogue(kSparklesEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
  }

  // Goes through the public spawn function, so the entry code runs as it would for a caller, and
  // then returns the new instance.
  EffectObject spawn(int32_t mode, float x, float y, float z, float size) {
    effects::spawn_sparkles(rdram, mode, x, y, z, size);
    return spawned();
  }
  // Record 0 is the cluster's header and the sparkles start at 1. The result is a view of guest
  // memory, not a copy: after an update the same object reads the new values.
  SparklesData part(EffectObject effect, int32_t i) const {
    return SparklesData(rdram, effect.data() + static_cast<uint32_t>(i) * SparklesData::kSize);
  }
};

TEST_F(Sparkles, AModeOneEntryPlacesFourSparklesAtTheirDrawsRoundTheCentre) {
  const EffectObject effect = spawn(1, 10.0f, 20.0f, 30.0f, 30.0f);
  EXPECT_EQ(effect.effect_id(), kSparklesEffectId);
  EXPECT_EQ(effect.part_count(), 5);
  // The block's header lies 16 bytes below the data. Its size must cover the header record and
  // four sparkles exactly.
  EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 5 * SparklesData::kSize);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::sparkles_update.address);
  EXPECT_EQ(slot.render_world(), call::sparkles_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address) << "no screen-space routine";

  const SparklesData header = part(effect, 0);
  EXPECT_EQ(header.mode(), 1);
  EXPECT_EQ(header.x(), 10.0f);
  EXPECT_EQ(header.y(), 20.0f);
  EXPECT_EQ(header.z(), 30.0f);
  EXPECT_EQ(header.age(), 0);
  EXPECT_EQ(header.frames_left(), 30);

  // Per sparkle: the two spreads, the angle's offset and, for the odd ones, the fall.
  std::vector<int32_t> asked;
  // The answers are scripted by their position in the sequence, so this counter has to advance in
  // the same order as the entry's draws. One draw missed here would shift every later expectation.
  size_t draw = 0;
  for (int32_t i = 1; i <= 4; ++i) {
    const SparklesData p = part(effect, i);
    // The bound is the size times 1000, here 30 * 1000, and the division brings the answer back to
    // thousandths of a unit.
    const float r1 = static_cast<float>(scripted_answer(30000, draw++)) / 1000.0f;
    const float r2 = static_cast<float>(scripted_answer(30000, draw++)) / 1000.0f;
    // The quarter turns give the sparkles base angles of 90, 180, 270 and 360 degrees, and the
    // draw is added to that.
    const float theta = 90.0f * static_cast<float>(i) + static_cast<float>(scripted_answer(359, draw++));
    asked.insert(asked.end(), {30000, 30000, 359});
    float fall = 0.0f;
    // Sparkles 1 and 3 take a fourth draw. Its answer is skipped, but its place must be counted so
    // that the next sparkle reads the right ones; the four sparkles use 14 draws together.
    if (i % 2 == 1) {
      ++draw;
      asked.push_back(50);
      fall = static_cast<float>(-kFallNear);
    }
    EXPECT_EQ(p.x(), r1 * sin_deg(theta)) << i;
    EXPECT_EQ(p.y(), r2 * cos_deg(theta)) << i;
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.velocity_x(), 0.0f);
    EXPECT_EQ(p.velocity_y(), 0.0f);
    EXPECT_EQ(p.acceleration(), fall) << i;
    EXPECT_EQ(p.scale(), 1.0f);
    EXPECT_EQ(p.age(), 0);
    // The lifetimes are staggered by two frames: 32, 34, 36 and 38.
    EXPECT_EQ(p.frames_left(), 30 + 2 * i);
    EXPECT_EQ(p.phase(), i % 3);
  }
  // Comparing the bounds in order catches an extra, missing or swapped draw even where the
  // positions happen to agree.
  EXPECT_EQ(rand_asked(), asked);
}

// Sparkle i shows from update 10 + 2i to update 30 + 2i, the odd ones falling at their
// acceleration, and the cluster ends in the update in which every sparkle had run out.
TEST_F(Sparkles, AModeOneClusterShowsEachSparkleForTwentyOneUpdatesAndThenEnds) {
  const EffectObject effect = spawn(1, 0.0f, 0.0f, 0.0f, 30.0f);
  struct Model {
    float y, vy, acceleration, scale;
    int32_t age;
  };
  // The model starts from the spawned height and acceleration, which the test above checks, so
  // this one tests the updates alone.
  std::vector<Model> model;
  for (int32_t i = 1; i <= 4; ++i)
    model.push_back({part(effect, i).y(), 0.0f, part(effect, i).acceleration(), 1.0f, 0});
  // Sparkle 4 is the last to show, up to update 38. Update 39 finds every sparkle hidden with the
  // effect still in its table slot.
  for (int32_t update = 1; update <= 39; ++update) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << "update " << update;
    EXPECT_EQ(part(effect, 0).age(), update);
    // The animation frame counts on from the update's count, and a shown sparkle's age
    // takes over for the sparkles after it.
    int32_t run = update;
    // For example, in update 14 sparkle 1 shows frame 14 & 7 = 6 and its age goes from 2 to 3.
    // That 3 replaces the update's count, so sparkle 2 shows frame (3 + 1) & 7 = 4.
    for (int32_t i = 1; i <= 4; ++i) {
      Model& m = model[static_cast<size_t>(i - 1)];
      const SparklesData p = part(effect, i);
      // The velocity changes before the position, and both move while the sparkle is still hidden.
      // With a fall of -0.125, sparkle 1 has dropped about 0.125 * 78 = 9.75 by update 12, when it
      // first shows.
      m.vy = m.vy + m.acceleration;
      m.y = m.y + m.vy;
      const bool shown = update >= 10 + 2 * i && update <= 30 + 2 * i;
      const int32_t frame = (run + i - 1) & 7;
      if (shown) {
        EXPECT_EQ(p.frame(), frame) << "sparkle " << i << " update " << update;
        run = m.age + 1;
        // Ages 0 to 6 read the table. After that the scale goes half of the way to 0.5 in each
        // shown update: from the last entry's 2.5 to 1.5, 1.0, 0.75 and so on. kFinalScale serves
        // both as the target and as the fraction.
        m.scale = m.age < 7 ? static_cast<float>(kGrowScale[m.age] * kUnit)
                            : static_cast<float>(m.scale + (kFinalScale - m.scale) * kFinalScale);
        // The age counts shown updates, not elapsed ones, and must rise after the scale is worked
        // out so that the first shown update reads entry 0.
        ++m.age;
      }
      // A negative frame marks a hidden sparkle; the draw test below picks out the shown ones by
      // the same sign.
      ASSERT_EQ(p.frame() >= 0, shown) << "sparkle " << i << " update " << update;
      EXPECT_EQ(p.frames_left(), 30 + 2 * i - update);
      EXPECT_EQ(p.y(), m.y) << "sparkle " << i << " update " << update;
      EXPECT_EQ(p.velocity_x(), 0.0f);
      EXPECT_EQ(p.x(), part(effect, i).x());
      EXPECT_EQ(p.age(), m.age);
      EXPECT_EQ(p.scale(), m.scale) << "sparkle " << i << " update " << update;
    }
  }
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "all four ran out in the 40th update";
}

TEST_F(Sparkles, TheStarSpreadsForSevenUpdatesBurstsOnTheEighthAndEndsOnTheThirtyFirst) {
  const float size = 2.0f;
  const EffectObject effect = spawn(0, 1.0f, 2.0f, 3.0f, size);
  EXPECT_EQ(effect.part_count(), 37);
  EXPECT_EQ(rand_asked(), std::vector<int32_t>(72, 2000)) << "two draws a sparkle of the size, unused";
  // Sparkles stand 10 degrees apart, while b runs through five full turns and so gives the outline
  // five points. Sparkle 1 has a = 10 and b = -40, so rho = 85 + 9.64 - 5 = 89.64. The odd ones
  // lie 5 further in.
  for (const int32_t i : {1, 2, 17, 36}) {
    const SparklesData p = part(effect, i);
    const float a = 360.0f / 36.0f * static_cast<float>(i);
    const float b = 1800.0f / 36.0f * static_cast<float>(i) - 90.0f;
    const float rho = 85.0f - 15.0f * sin_deg(b) - static_cast<float>(5 * (i & 1));
    EXPECT_EQ(p.velocity_x(), rho * sin_deg(a) / 100.0f * size) << i;
    EXPECT_EQ(p.velocity_y(), rho * cos_deg(a) / 100.0f * size) << i;
    EXPECT_EQ(p.acceleration(), 0.0f);
    EXPECT_EQ(p.phase(), 0);
  }
  // In the star's first phase the acceleration field holds a running drift, which grows by 0.375
  // an update to 2.625 after seven.
  std::vector<float> drift(37, 0.0f);
  for (int32_t update = 1; update <= 7; ++update) {
    update_effects_frame(rdram);
    EXPECT_EQ(part(effect, 0).mode(), 0) << update;
    const int32_t t = update - 1;
    for (const int32_t i : {1, 20, 36}) {
      const SparklesData p = part(effect, i);
      float& d = drift[static_cast<size_t>(i)];
      d = static_cast<float>(d + kStarDrift);
      EXPECT_EQ(p.acceleration(), d);
      // The offset is worked out afresh from the unchanged velocity, not added up: 1 * 0.1 of it
      // in the first update, 10 * 0.1, the whole of it, in the seventh. The drift is added to y
      // alone and is not scaled by the table.
      EXPECT_EQ(p.x(), static_cast<float>((kStarSpread[t] * p.velocity_x()) * kUnit)) << i << " " << update;
      EXPECT_EQ(p.y(), static_cast<float>(d + (kStarSpread[t] * p.velocity_y()) * kUnit)) << i << " " << update;
      EXPECT_EQ(p.scale(), static_cast<float>(kGrowScale[t] * kUnit));
      EXPECT_EQ(p.frame(), (update + i - 1) & 7);
    }
  }
  // These must be read before the update, since the records are overwritten in place.
  const float x_before = part(effect, 5).x(), scale_before = part(effect, 5).scale();
  update_effects_frame(rdram);
  EXPECT_EQ(part(effect, 0).mode(), kSparklesBurstMode) << "the eighth update bursts";
  for (const int32_t i : {1, 4, 5, 36}) {
    const int32_t j = i - 1;
    const SparklesData p = part(effect, i);
    // The table's word (j + 177) mod 128, made positive.
    const int32_t index = (j + 177) % 128;
    const int32_t v = index % 2 == 0 ? 7 * index + 3 : 11 * index;
    const auto psi = static_cast<float>(v % 361);
    // The speeds repeat every four sparkles: 1.0, 1.5, 2.0 and 2.5.
    const float speed = static_cast<float>(j & 3) * 0.5f + 1.0f;
    EXPECT_EQ(p.velocity_x(), speed * sin_deg(psi)) << i;
    EXPECT_EQ(p.velocity_y(), speed * cos_deg(psi)) << i;
    EXPECT_EQ(p.acceleration(), -0.05f);
  }
  EXPECT_EQ(part(effect, 5).x(), x_before) << "the burst keeps the offsets and the scale";
  EXPECT_EQ(part(effect, 5).scale(), scale_before);
  // From the ninth update the burst's rules move every sparkle.
  const SparklesData p = part(effect, 9);
  // The expected values are worked out before the update because p will read the new ones
  // afterwards. The drag comes first, then the acceleration on y, and the position moves by the
  // new velocity.
  const float vx = static_cast<float>(p.velocity_x() * kBurstDrag);
  const float vy = static_cast<float>(p.velocity_y() * kBurstDrag) + p.acceleration();
  const float x = p.x() + vx, y = p.y() + vy;
  const auto scale = static_cast<float>(p.scale() + (kFinalScale - p.scale()) * kFinalScale);
  update_effects_frame(rdram);
  EXPECT_EQ(p.velocity_x(), vx);
  EXPECT_EQ(p.velocity_y(), vy);
  EXPECT_EQ(p.x(), x);
  EXPECT_EQ(p.y(), y);
  EXPECT_EQ(p.scale(), scale);
  for (int32_t update = 10; update <= 30; ++update)
    update_effects_frame(rdram);
  ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << "alive after 30 updates";
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "ended in the 31st";
}

TEST_F(Sparkles, TheDrawTakesAMatrixAndAColourStepForEachShownSparkleOnly) {
  const EffectObject effect = spawn(2, 100.0f, 50.0f, -20.0f, 30.0f);
  // In 15 updates sparkle 2 has just come into view and sparkle 3, due in the 16th, has not, so
  // the draw has both shown and hidden ones to tell apart.
  for (int32_t update = 0; update < 15; ++update)
    update_effects_frame(rdram);
  // Sparkles 1 and 2 show from their 12th and 14th updates; 3 to 8 not yet.
  std::vector<int32_t> shown;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    if (part(effect, i).frame() >= 0)
      shown.push_back(i);
  }
  ASSERT_EQ(shown, (std::vector<int32_t>{1, 2}));

  // The render pass queues the draw function with the effect as its argument. The commands are
  // written when that function is called, further down.
  const DrawQueueEntry entry = call::sparkles_render(rdram, effect);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::sparkles_appendGfx.address);
  EXPECT_EQ(entry.flags(), kDrawQueuePushed | kDrawQueueMode45) << "the render adds no flag of its own";
  EXPECT_EQ(data::render_queue_count(rdram), 1);

  // Starting from 3 slots in use shows that the draw takes the next free matrices, slots 3 and 4,
  // and does not overwrite slot 0.
  data::matrix_slot_count(rdram) = 3;
  call::sparkles_appendGfx(rdram, effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  std::vector<uint32_t> expected = {0xE7000000, 0, 0xDB060024, slot.graphics() - 0x80000000u, 0xDE000000, 0x09000F20};
  // At age 15 this is 42. The step before the first shown sparkle makes it (42 + 3) % 36 = 9, and
  // the second gets 12. k stays a multiple of 3 no higher than 33, so k + 2 never passes the
  // table's end.
  int32_t k = 3 * (part(effect, 0).age() - 1);
  for (size_t n = 0; n < shown.size(); ++n) {
    const SparklesData p = part(effect, shown[n]);
    k = (k + 3) % 36;
    const uint32_t rgb =
        (uint32_t{color_byte(k)} << 24) | (uint32_t{color_byte(k + 1)} << 16) | (uint32_t{color_byte(k + 2)} << 8);
    // A matrix takes 64 bytes, so slot 3 lies 0xC0 past the start of the matrices.
    const addr_t matrix = kPool + 0x11630 + 64 * (3 + static_cast<uint32_t>(n));
    expected.insert(expected.end(), {0xFA000000, rgb | 0xFF, 0xDA380000, matrix, 0xDE000000, frame_list(p.frame() & 7),
                                     0xD8380002, 0x40});
    // The camera faces along z: the matrix scales by the sparkle's scale and places it at
    // the centre plus its offset.
    const FixedMatrix m(rdram, matrix);
    EXPECT_NEAR(m.element(3, 0), 100.0f + p.x(), 1.0e-3) << shown[n];
    EXPECT_NEAR(m.element(3, 1), 50.0f + p.y(), 1.0e-3) << shown[n];
    EXPECT_NEAR(m.element(3, 2), -20.0f, 1.0e-3) << shown[n];
    for (int d = 0; d < 3; ++d)
      EXPECT_NEAR(m.element(d, d), p.scale(), 1.0e-3) << shown[n];
    EXPECT_NEAR(m.element(0, 2), 0.0f, 1.0e-3);
  }
  expected.insert(expected.end(), {0xE7000000, 0});
  EXPECT_EQ(list_words(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 5) << "one matrix per shown sparkle";
}

// A camera turned by 90 degrees turns the sparkles' offsets with it.
TEST_F(Sparkles, TheSparklesFaceTheCamera) {
  // With the centre at the origin, the matrix's translation is the sparkle's turned offset and
  // nothing else.
  const EffectObject effect = spawn(1, 0.0f, 0.0f, 0.0f, 30.0f);
  // Twelve updates bring sparkle 1 into view and no other, so the first matrix slot is its own.
  for (int32_t update = 0; update < 12; ++update)
    update_effects_frame(rdram);
  const SparklesData p = part(effect, 1);
  ASSERT_GE(p.frame(), 0);
  // An x of zero would meet the checks below whether or not the offset had turned.
  ASSERT_NE(p.x(), 0.0f);
  cameras(rdram, 0).yaw() = 90.0f;
  call::sparkles_appendGfx(rdram, effect);
  const FixedMatrix m(rdram, kPool + 0x11630);
  // The magnitude is compared, so the direction of the turn is left open here; the height must not
  // change with the yaw.
  EXPECT_NEAR(std::abs(m.element(3, 2)), std::abs(p.x()), 2.0e-3) << "x turned onto z";
  EXPECT_NEAR(m.element(3, 0), 0.0f, 2.0e-3);
  EXPECT_NEAR(m.element(3, 1), p.y(), 2.0e-3);
}

}  // namespace
}  // namespace sparkles_test
}  // namespace game
