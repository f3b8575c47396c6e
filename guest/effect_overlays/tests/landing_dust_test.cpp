// Landing dust (effect 0x06) spawned through the effect system from its overlay on a
// test cartridge: each type's cloud of puffs, their motion frame by frame, the end with
// the type's sequence, and one frame's commands through the render queue.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/landing_dust.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace landing_dust_test {
namespace {

using guest::addr_t;

constexpr addr_t kLink = 0xE000C000;
constexpr uint32_t kOpening = 0x09000100, kPuff = 0x09000200;  // + 0x10 x type

// The sequences, of the test's own choosing (0 for types 0 and 1, 2 for 3, 3 for 2 and 4).
constexpr addr_t kSequences = 0xE000CE00;
const std::vector<uint8_t> kBytes[4] = {{0, 8, 0x41, 0x12, 0xFF}, {0xFF}, {1, 2, 3, 0xFF}, {0x40, 5, 0xFF}};

class LandingDust : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kLandingDustEffectId, kLandingDustSection.value, kLink, call::landing_dust_main.address);
    for (uint32_t t = 0; t < 5; ++t) {
      overlay_word(data::landing_dust_opening_lists.address + 4 * t, kOpening + 0x10 * t);
      overlay_word(data::landing_dust_puff_lists.address + 4 * t, kPuff + 0x10 * t);
    }
    for (uint32_t k = 0; k < 4; ++k) {
      overlay_word(data::landing_dust_sequences.address + 4 * k, kSequences + 0x10 * k);
      overlay_bytes(kSequences + 0x10 * k, kBytes[k]);
    }
  }
  EffectObject spawn(int32_t type, float angle = 0.0f) {
    effects::spawn_landing_dust(rdram, type, 10.0f, 20.0f, 30.0f, angle);
    return spawned();
  }
  LandingDustData part(EffectObject effect, int32_t i) const { return effect_part<LandingDustData>(rdram, effect, i); }
};

struct Offset {
  float x, y, z;
};
void expect_at(LandingDustData p, Offset o) {
  EXPECT_NEAR(p.x(), o.x, 1e-4f);
  EXPECT_NEAR(p.y(), o.y, 1e-4f);
  EXPECT_NEAR(p.z(), o.z, 1e-4f);
}

TEST_F(LandingDust, EachTypeMakesItsCloudOverAClearedBlock) {
  const struct {
    int32_t type, parts, sequence;
  } cases[] = {{0, 3, 0}, {1, 3, 0}, {2, 1, 3}, {3, 4, 2}, {4, 9, 3}, {7, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type);
    EXPECT_EQ(effect.effect_id(), kLandingDustEffectId);
    EXPECT_EQ(effect.part_count(), c.parts);
    const LandingDustData cloud = part(effect, 0);
    EXPECT_EQ(cloud.type(), c.type);
    EXPECT_EQ(cloud.sequence(), c.sequence);
    EXPECT_EQ(cloud.frame_counter(), 0);
    expect_at(cloud, {10.0f, 20.0f, 30.0f});
    if (c.type == 7) {
      for (uint32_t at = 0; at < 2 * LandingDustData::kSize; at += 4)
        ASSERT_EQ(guest::load<uint32_t>(rdram, part(effect, 1).address() + at), 0u) << at;
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// Types 0 and 1: two puffs 4 ahead of the cloud, leaving along -x and +x of its frame
// (directions (1, 0) and (-1, 0) at speed -3), rising at 1.75 under a pull of 0.16.
TEST_F(LandingDust, TheSpreadingPuffsLeaveSidewaysAndFallBack) {
  const EffectObject effect = spawn(0);
  const LandingDustData left = part(effect, 1), right = part(effect, 2);
  expect_at(left, {0.0f, 0.0f, 4.0f});
  EXPECT_FLOAT_EQ(left.direction_x(), 1.0f);
  EXPECT_NEAR(left.direction_z(), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(right.direction_x(), -1.0f);
  EXPECT_EQ(left.speed(), -3.0f);
  EXPECT_EQ(left.speed_change(), 0.3f);
  EXPECT_EQ(left.vertical_speed(), 1.75f);
  EXPECT_EQ(left.vertical_acceleration(), -0.16f);
  // Frame by frame: the speed gains 0.3, the rise loses 0.16, each before it moves.
  const struct {
    int frame;
    float speed, x, vertical_speed, y;
  } frames[] = {{1, -2.7f, -2.7f, 1.59f, 1.59f}, {2, -2.4f, -5.1f, 1.43f, 3.02f}, {4, -1.8f, -9.0f, 1.11f, 5.40f}};
  int done = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    step(f.frame - done);
    done = f.frame;
    EXPECT_NEAR(left.speed(), f.speed, 1e-5f);
    EXPECT_NEAR(left.x(), f.x, 1e-4f);
    EXPECT_NEAR(right.x(), -f.x, 1e-4f);
    EXPECT_NEAR(left.vertical_speed(), f.vertical_speed, 1e-5f);
    EXPECT_NEAR(left.y(), f.y, 1e-4f);
    EXPECT_NEAR(left.z(), 4.0f, 1e-4f);
    EXPECT_EQ(part(effect, 0).frame(), kBytes[0][static_cast<size_t>(f.frame - 1)]);
    EXPECT_EQ(part(effect, 0).frame_counter(), f.frame);
  }
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the update that reads the sequence's end ends the cloud";
}

// Type 3: three puffs at 25 from the cloud's centre at 135, -135 and 20 degrees, at
// heights 0, 4 and 10, rising at 0.95, 0.85 and 0.75 and slowing.
TEST_F(LandingDust, TheRisingPuffsSlowDown) {
  const EffectObject effect = spawn(3);
  request_end(effect);
  // (The engine's sine and cosine of the library's slots 16 and 17 are its tables'.)
  const auto at = [&](float a, float h) { return Offset{-(25.0f * sin_deg(a)), h, -(25.0f * cos_deg(a))}; };
  expect_at(part(effect, 1), at(135.0f, 0.0f));
  expect_at(part(effect, 2), at(-135.0f, 4.0f));
  expect_at(part(effect, 3), at(20.0f, 10.0f));
  EXPECT_NEAR(part(effect, 1).x(), -17.677670f, 0.03f);
  EXPECT_NEAR(part(effect, 3).z(), -23.492316f, 0.03f);
  const LandingDustData p = part(effect, 1);
  step();
  EXPECT_NEAR(p.y(), 0.95f, 1e-6f);
  EXPECT_NEAR(p.vertical_speed(), 0.91f, 1e-6f);
  EXPECT_NEAR(p.vertical_acceleration(), -0.0376f, 1e-7f);
  step();
  EXPECT_NEAR(p.y(), 1.86f, 1e-5f);
  EXPECT_NEAR(p.vertical_speed(), 0.8724f, 1e-6f);
  EXPECT_NEAR(p.vertical_acceleration(), -0.035344f, 1e-7f);
  step();
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect)) << "sequence 2 holds three frames";
}

// Type 4: a ring of eight at 10 from the centre, 45 degrees apart from the start angle,
// leaving outwards at 3 slowed by 0.93, lifted by an acceleration that fades by 0.94.
TEST_F(LandingDust, TheRingSpreadsFromItsStartAngle) {
  const EffectObject effect = spawn(4, 2.5f);
  expect_at(part(effect, 1), {-(10.0f * sin_deg(2.5f)), 0.0f, -(10.0f * cos_deg(2.5f))});
  expect_at(part(effect, 3), {-(10.0f * sin_deg(92.5f)), 0.0f, -(10.0f * cos_deg(92.5f))});
  EXPECT_NEAR(part(effect, 1).x(), -0.436194f, 0.01f);
  EXPECT_NEAR(part(effect, 3).x(), -9.990482f, 0.01f);
  EXPECT_EQ(part(effect, 3).direction_x(), sin_deg(92.5f));
  EXPECT_EQ(part(effect, 3).direction_z(), cos_deg(92.5f));
  EXPECT_EQ(part(effect, 8).direction_x(), sin_deg(317.5f));
  fxlib::destroy_instance(rdram, effect);

  const EffectObject ring = spawn(4, 0.0f);
  const LandingDustData p = part(ring, 1);  // at (0, 0, -10), direction (0, 1)
  step();
  expect_at(p, {0.0f, 0.0f, -13.0f});
  EXPECT_NEAR(p.speed(), -2.79f, 1e-6f);
  EXPECT_NEAR(p.vertical_speed(), 0.094f, 1e-6f);
  EXPECT_NEAR(p.vertical_acceleration(), 0.094f, 1e-6f);
  step();
  expect_at(p, {0.0f, 0.094f, -15.79f});
  EXPECT_NEAR(p.vertical_speed(), 0.17672f, 1e-6f);
  EXPECT_NEAR(p.vertical_acceleration(), 0.08836f, 1e-6f);
  step();
  EXPECT_FALSE(live(ring)) << "sequence 3 holds two frames";
}

// One frame of a type-0 cloud through the world pass: the opening, the cloud's matrix
// turned to the camera, the colours and the two tiles of the frame's column, then each
// puff's list under its own offset.
TEST_F(LandingDust, AFrameDrawsTheCloudAndEachPuff) {
  const EffectObject effect = spawn(0);
  step();
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {
      {0xDE000000, kOpening},       {0xDA380000, matrix_slot(0)},
      {0xFA000000, 0xE6DEDE6E},     {0xFB000000, 0},
      {0xF2000000, 0x00060060},     {0xF2060000, 0x010C0060},
      {0xDA380000, matrix_slot(1)}, {0xDE000000, kPuff},
      {0xD8380002, 0x40},           {0xDA380000, matrix_slot(2)},
      {0xDE000000, kPuff},          {0xD8380002, 0x40},
      {0xD8380002, 0x40},           {0xE7000000, 0},
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  // The cloud's matrix places it at its point; a puff's, at its offset.
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  EXPECT_NEAR(m.m(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(m.m(3, 1), 20.0f, 1e-3f);
  EXPECT_NEAR(m.m(3, 2), 30.0f, 1e-3f);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
  EXPECT_NEAR(m.m(3, 0), -2.7f, 1e-3f);
  EXPECT_NEAR(m.m(3, 1), 1.59f, 1e-3f);
  EXPECT_NEAR(m.m(3, 2), 4.0f, 1e-3f);
}

// The frame value's column, alpha and row: 0x41 is column 1 on the second row, 8 alpha 0x20.
TEST_F(LandingDust, TheFrameValueSetsTheTilesAndTheAlpha) {
  const struct {
    int32_t type, frame;
    uint32_t env, tile0[2], tile1[2];
  } cases[] = {
      {0, 0x41, 0x00, {0xF2060000, 0x000C0060}, {0xF20C0060, 0x011200C0}},
      {0, 8, 0x20, {0xF2000000, 0x00060060}, {0xF2060000, 0x010C0060}},
      {1, 2, 0x00, {0xF2100000, 0x00180080}, {0xF2180000, 0x01200080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << ", frame " << c.frame);
    const EffectObject effect = spawn(c.type);
    step();
    part(effect, 0).frame() = c.frame;
    const std::vector<gbi::Command> list = draw_frame();
    ASSERT_GE(list.size(), 8u);
    EXPECT_EQ(list[4], (gbi::Command{0xFA000000, 0xE6DEDE6E}));
    EXPECT_EQ(list[5], (gbi::Command{0xFB000000, c.env}));
    EXPECT_EQ(list[6], (gbi::Command{c.tile0[0], c.tile0[1]}));
    EXPECT_EQ(list[7], (gbi::Command{c.tile1[0], c.tile1[1]}));
    fxlib::destroy_instance(rdram, effect);
  }
}

// Type 2 has no puff records: it draws the puff's list once at the cloud's origin.
TEST_F(LandingDust, TheSinglePuffIsDrawnAtTheCloudsOrigin) {
  const EffectObject effect = spawn(2);
  step();
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {
      {0xDE000000, kOpening + 0x20},
      {0xDA380000, matrix_slot(0)},
      {0xFA000000, 0xE6DEDE82},
      {0xFB000000, 0},
      {0xF2000000, 0x00080080},
      {0xF2080080, 0x01100100},
      {0xDE000000, kPuff + 0x20},
      {0xD8380002, 0x40},
      {0xE7000000, 0},
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected) << "frame 0x40: the second row";
  const DrawQueueEntry entry = call::landing_dust_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::landing_dust_appendGfx.address);
}

// A type without a row in the lists' tables keeps three zeroed records that do not move,
// and draws nothing.
TEST_F(LandingDust, ATypeOutsideTheTablesNeitherMovesNorDraws) {
  const EffectObject effect = spawn(9);
  step();
  expect_at(part(effect, 1), {0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(draw_frame().empty());
}

}  // namespace
}  // namespace landing_dust_test
}  // namespace game
