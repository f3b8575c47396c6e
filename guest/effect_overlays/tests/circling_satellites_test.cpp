// The circling satellites (effect 0x2f) spawned through the effect system from its overlay
// on a test cartridge: the instance handed back through the owner's word, the satellites
// spread evenly in whole degrees, the radius easing towards its target, each satellite
// moving 16 degrees along the ring (wrapping past 360 to 1..360) and spinning 20 a frame,
// a tilt read for one frame, the active flag freezing and hiding the ring, no end of its
// own, and the draw in the interface pass alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/circling_satellites.h"
#include "game_data/effect_spawn.h"
#include "game_data/render_queue.h"

namespace game {
namespace circling_satellites_test {
namespace {

using guest::addr_t;

// The overlay's data, values of the test's own choosing.
constexpr double kEasing = 0.25;
// Display list addresses of the test's own, written into the overlay's data by SetUp and looked
// for again as the operands of the 0xDE000000 commands, which shows that the draw reads both from
// the overlay.
constexpr uint32_t kSatelliteList = 0x09000380, kSetupList = 0x09000300;
constexpr addr_t kOwnerWord = 0x80480000;

// Fixture that plants the overlay with known data, so that radii and draw commands can be worked
// out by hand. A spawned effect is one block of parts: part 0 is the ring, with centre, radius and
// active flag, and parts 1 to n are its satellites.
class CirclingSatellites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kCirclingSatellitesEffectId, kCirclingSatellitesSection.value, call::effect_2f_main.address);
    overlay_word(data::circling_satellites_satellite_list.address, kSatelliteList);
    overlay_word(data::circling_satellites_setup_list.address, kSetupList);
    // A quarter is exact in binary, which lets the eased radii be compared with EXPECT_EQ.
    overlay_double(data::circling_satellites_easing.address, kEasing);
  }
  // The word is zeroed before the spawn, so a nonzero value afterwards can only be the instance
  // just handed back. The check is an EXPECT because a gtest ASSERT cannot be used in a function
  // that returns a value.
  EffectObject spawn(int32_t satellites, addr_t word = kOwnerWord) {
    guest::store<uint32_t>(rdram, word, 0);
    effects::spawn_effect_2f(rdram, 5, 10.0f, 20.0f, 30.0f, 20.0f, satellites, word);
    const EffectObject effect(rdram, guest::load<uint32_t>(rdram, word));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
  // No bounds check: i must stay below part_count(), which is the satellite count plus one.
  Effect2FData part(EffectObject effect, int32_t i) const {
    return Effect2FData(rdram, effect.data() + static_cast<uint32_t>(i) * Effect2FData::kSize);
  }
};

TEST_F(CirclingSatellites, TheEntryHandsTheRingToItsOwnerWithTheSatellitesSpreadInWholeDegrees) {
  const struct {
    int32_t satellites;
    std::vector<int32_t> degrees;
  } cases[] = {
      {3, {0, 120, 240}},
      {7, {0, 51, 102, 154, 205, 257, 308}},
      {0, {}},
  };
  addr_t word = kOwnerWord;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.satellites);
    const EffectObject effect = spawn(c.satellites, word);
    // No instance is destroyed between cases, so each ring gets an owner word of its own.
    word += 4;
    EXPECT_EQ(effect.effect_id(), kCirclingSatellitesEffectId);
    EXPECT_EQ(effect.part_count(), c.satellites + 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_2f_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_2f_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_2f_render_ui.address);
    const Effect2FData ring = part(effect, 0);
    EXPECT_EQ(ring.kind(), 5);
    EXPECT_EQ(ring.x(), 10.0f);
    EXPECT_EQ(ring.y(), 20.0f);
    EXPECT_EQ(ring.z(), 30.0f);
    EXPECT_EQ(ring.radius(), 0.0f);
    EXPECT_EQ(ring.target_radius(), 20.0f);
    EXPECT_EQ(ring.frame_counter(), 0);
    EXPECT_EQ(ring.active(), 1);
    EXPECT_EQ(ring.spin(), 0.0f) << "the block is cleared";
    for (int32_t i = 1; i <= c.satellites; ++i) {
      SCOPED_TRACE(i);
      const Effect2FData s = part(effect, i);
      const int32_t a = c.degrees[static_cast<size_t>(i - 1)];
      EXPECT_EQ(s.kind(), 0);
      EXPECT_EQ(s.x(), 0.0f);
      EXPECT_EQ(s.y(), 0.0f);
      EXPECT_EQ(s.z(), 0.0f);
      EXPECT_EQ(s.radius(), 0.0f);
      EXPECT_EQ(s.spin(), static_cast<float>(a));
      EXPECT_EQ(s.spin_speed(), 20.0f);
      EXPECT_EQ(s.tilt(), 0.0f);
      EXPECT_EQ(s.orbit(), a);
      // Satellites keep this flag at 0 and move all the same; the ring's flag in part 0 governs
      // them.
      EXPECT_EQ(s.active(), 0);
    }
  }
}

// Radius by hand with the easing a quarter towards 20: 5, 8.75, 11.5625. Each satellite
// lies at its orbit angle before the frame's step, on the radius after the easing.
TEST_F(CirclingSatellites, TheRadiusEasesOutAndTheSatellitesCircleAndSpin) {
  const EffectObject effect = spawn(3);
  const Effect2FData ring = part(effect, 0);
  const float radii[] = {5.0f, 8.75f, 11.5625f};
  for (int32_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    step(1);
    const float r = radii[n];
    EXPECT_EQ(ring.radius(), r);
    EXPECT_EQ(ring.frame_counter(), n + 1);
    for (int32_t i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      const Effect2FData s = part(effect, i);
      const int32_t start = 120 * (i - 1);
      // The angle before this frame's step. For satellite 2 on the third frame it is 120 + 32 =
      // 152; after the update its orbit is 168 and its spin 120 + 60 = 180.
      const auto a = static_cast<float>(start + 16 * n);
      EXPECT_EQ(s.x(), sin_deg(a) * r);
      // The untilted factors cos_deg(0) and sin_deg(0) stay in the product, in this order, so that
      // the exact comparison does not depend on what the table sine returns for 0.
      EXPECT_EQ(s.z(), cos_deg(a) * r * cos_deg(0.0f));
      EXPECT_EQ(s.y(), cos_deg(a) * r * sin_deg(0.0f));
      EXPECT_EQ(s.orbit(), start + 16 * (n + 1));
      EXPECT_EQ(s.spin(), static_cast<float>(start + 20 * (n + 1)));
    }
  }
  // Satellite 1 started straight ahead along z; the third frame places it at 32 degrees
  // (the engine's table sine is good to about 1e-3).
  EXPECT_NEAR(part(effect, 1).z(), 0.848048f * 11.5625f, 2e-2f);
  EXPECT_NEAR(part(effect, 1).x(), 0.529919f * 11.5625f, 2e-2f);
  // The gap to the target shrinks by a quarter each frame, from 8.4375 here to far below the
  // tolerance.
  step(500);
  EXPECT_TRUE(live(effect)) << "it has no end of its own";
  EXPECT_NEAR(ring.radius(), 20.0f, 1e-4f);
}

TEST_F(CirclingSatellites, TheOrbitWrapsPast360ToTheRingsFirstTurn) {
  const EffectObject effect = spawn(4);
  // Only a sum above 360 wraps: 344 + 16 stays at 360, while 352 + 16 = 368 becomes 8. Four
  // satellites give one per case, their spawned orbits overwritten.
  const struct { int32_t before, after; } cases[] = {{344, 360}, {352, 8}, {360, 16}, {340, 356}};
  for (int32_t i = 1; i <= 4; ++i)
    part(effect, i).orbit() = cases[i - 1].before;
  step(1);
  for (int32_t i = 1; i <= 4; ++i)
    EXPECT_EQ(part(effect, i).orbit(), cases[i - 1].after) << cases[i - 1].before;
}

TEST_F(CirclingSatellites, ATiltLiftsASatelliteForOneFrame) {
  const EffectObject effect = spawn(2);
  const Effect2FData tilted = part(effect, 1), plain = part(effect, 2);
  // The tilt splits the cosine part of the offset between z and y. Each update consumes it, so a
  // lasting tilt has to be written again before every step.
  tilted.tilt() = 30.0f;
  step(1);
  const float r = 5.0f;
  EXPECT_EQ(tilted.z(), cos_deg(0.0f) * r * cos_deg(30.0f));
  EXPECT_EQ(tilted.y(), cos_deg(0.0f) * r * sin_deg(30.0f));
  EXPECT_NEAR(tilted.y(), 2.5f, 1e-2f);
  EXPECT_EQ(tilted.tilt(), 0.0f) << "read and reset";
  // The second satellite, half a turn away, stays level: a tilt belongs to one satellite, not to
  // the ring.
  EXPECT_EQ(plain.y(), cos_deg(180.0f) * r * sin_deg(0.0f));
  step(1);
  EXPECT_EQ(tilted.y(), cos_deg(16.0f) * 8.75f * sin_deg(0.0f));
  EXPECT_EQ(tilted.z(), cos_deg(16.0f) * 8.75f * cos_deg(0.0f));
}

TEST_F(CirclingSatellites, ClearingTheActiveFlagFreezesAndHidesTheRing) {
  const EffectObject effect = spawn(2);
  // Two steps bring the orbit to 32 and x away from 0, so a ring that kept moving would show.
  step(2);
  const Effect2FData ring = part(effect, 0), s = part(effect, 1);
  ring.active() = 0;
  const float radius = ring.radius(), x = s.x(), spin = s.spin();
  const int32_t orbit = s.orbit();
  step(3);
  EXPECT_EQ(ring.radius(), radius);
  EXPECT_EQ(ring.frame_counter(), 2);
  EXPECT_EQ(s.x(), x);
  EXPECT_EQ(s.spin(), spin);
  EXPECT_EQ(s.orbit(), orbit);
  // The render is called directly, with the list head and matrix count reset, because the full
  // interface pass would add its own set-up and hide whether this effect wrote anything.
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_2f_render_ui(rdram, effect);
  EXPECT_EQ(data::display_list_head(rdram), testing::kEffectList) << "not even the sync";
  EXPECT_EQ(data::matrix_slot_count(rdram), 0);
  ring.active() = 1;
  step(1);
  EXPECT_EQ(ring.frame_counter(), 3);
  EXPECT_EQ(s.orbit(), orbit + 16) << "resumed where it froze";
}

TEST_F(CirclingSatellites, TheWorldPassQueuesNothing) {
  spawn(3);
  step(1);
  // The ring is active here, so the empty list is not the flag's doing. The queue count rules out
  // drawing put off until later.
  EXPECT_TRUE(draw_frame().empty());
  EXPECT_EQ(data::render_queue_count(rdram), 0);
}

// The interface pass's own set-up first, then the ring: its matrix facing the camera at
// the centre, and each satellite at its offset, turned about the view axis by its spin.
TEST_F(CirclingSatellites, TheInterfacePassDrawsTheRingAndEachSatellite) {
  const EffectObject effect = spawn(2);
  step(1);
  cameras(rdram, 0).yaw() = 90.0f;
  // Set after the step, since an update would recompute the offsets and advance the spin.
  const Effect2FData a = part(effect, 1), b = part(effect, 2);
  a.x() = 3.0f;
  a.y() = 4.0f;
  a.z() = 5.0f;
  a.spin() = 90.0f;
  b.x() = -2.0f;
  b.y() = 0.0f;
  b.z() = 1.0f;
  b.spin() = 0.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  draw_effects_ui(rdram);
  // Three matrices go on and three come off: each satellite's is removed before the next, and the
  // ring's stays beneath them until the last command.
  const std::vector<gbi::Command> ring = {
      {0xE7000000, 0},
      {0xDB060024, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u},
      {0xDE000000, kSetupList},
      {0xDA380000, matrix_slot(0)},
      {0xFA000000, 0xDCDC28FF},
      {0xDA380000, matrix_slot(1)},
      {0xDE000000, kSatelliteList},
      {0xD8380002, 0x40},
      {0xDA380000, matrix_slot(2)},
      {0xDE000000, kSatelliteList},
      {0xD8380002, 0x40},
      {0xD8380002, 0x40},
  };
  const std::vector<gbi::Command> list = commands();
  // Also guards the iterator arithmetic below, which would run before the start of a shorter list.
  ASSERT_GT(list.size(), ring.size()) << "the pass's set-up comes first";
  EXPECT_EQ(std::vector<gbi::Command>(list.end() - static_cast<std::ptrdiff_t>(ring.size()), list.end()), ring);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);

  const FixedMatrix centre(rdram, matrix_slot(0));
  EXPECT_NEAR(centre.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(centre.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(centre.element(3, 0), 10.0f);
  EXPECT_EQ(centre.element(3, 1), 20.0f);
  EXPECT_EQ(centre.element(3, 2), 30.0f);
  // The satellite's matrix holds only its own offset and spin. Neither the centre (10, 20, 30) nor
  // the camera's 90 degrees appears in it; those are in the ring's matrix.
  const FixedMatrix first(rdram, matrix_slot(1));
  EXPECT_NEAR(first.element(0, 1), 1.0f, 1e-3f) << "x turned onto y";
  EXPECT_NEAR(first.element(1, 0), -1.0f, 1e-3f);
  EXPECT_EQ(first.element(3, 0), 3.0f);
  EXPECT_EQ(first.element(3, 1), 4.0f);
  EXPECT_EQ(first.element(3, 2), 5.0f);
  const FixedMatrix second(rdram, matrix_slot(2));
  EXPECT_EQ(second.element(0, 0), 1.0f);
  EXPECT_EQ(second.element(3, 0), -2.0f);
  EXPECT_EQ(second.element(3, 2), 1.0f);
}

TEST_F(CirclingSatellites, NoSatellitesDrawOnlyTheRingsOwnCommands) {
  const EffectObject effect = spawn(0);
  step(1);
  // The ring's own update runs without satellites: a quarter of the way from 0 to 20.
  EXPECT_EQ(part(effect, 0).radius(), 5.0f);
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_2f_render_ui(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupList});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xDCDC28FF});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
}

}  // namespace
}  // namespace circling_satellites_test
}  // namespace game
