// The wobbling disc (effect 0x29) spawned through the effect system from its overlay on
// a test cartridge: the entry handing the instance to its owner, the disc's easing,
// pulse and wobbling rim against a model of the game's, the hold at life 100 and
// the count-down once the owner lowers the life, and its commands for the held and the
// released disc.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/wobbling_disc.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace wobbling_disc_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kStrength = 0.25, kLiftPerRadius = 0.5;
constexpr guest::addr_t kOwnerWord = 0x80420000;

class WobblingDisc : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kWobblingDiscEffectId, kWobblingDiscSection.value, call::effect_29_main.address);
    overlay_double(data::effect_29_wobble_strength.address, kStrength);
    overlay_double(data::effect_29_lift_per_radius.address, kLiftPerRadius);
    guest::store<uint32_t>(rdram, kOwnerWord, 0);
  }
  EffectObject spawn(int32_t argument, float x, float y, float z, float target, float turn) {
    effects::spawn_effect_29(rdram, argument, x, y, z, target, turn, kOwnerWord);
    return spawned();
  }
  Effect29Data disc(EffectObject effect) const { return Effect29Data(rdram, effect.data()); }

  // The disc as the game shapes it, from the radius and the frame counter the
  // update has just stored: the pulsed radius R, then each rim point on the circle with
  // its two waves.
  struct Rim {
    float x[20], y[20];
    float pulsed;
  };
  Rim model(float radius, int32_t counter) {
    Rim rim{};
    const float w = sin_deg(static_cast<float>(3 * counter));
    rim.pulsed = static_cast<float>(radius + static_cast<double>(radius * w) * kStrength);
    const double c = static_cast<float>(counter);
    for (int i = 0; i < 20; ++i) {
      const float a = static_cast<float>(i) * 360.0f / 21.0f + 17.0f;
      const float x = rim.pulsed * sin_deg(a), y = -rim.pulsed * cos_deg(a);
      const double ex = (sin_deg(static_cast<float>(53 * i)) * kStrength + 2.0) * c +
                        static_cast<double>((static_cast<float>(i) + 5.0f) * 30.0f);
      const double ey = (cos_deg(static_cast<float>(36 * i)) * kStrength + 2.0) * c +
                        static_cast<double>((static_cast<float>(i) + 5.0f) * 50.0f);
      rim.x[i] = static_cast<float>(x + sin_deg(static_cast<float>(ex)) * 1.5);
      rim.y[i] = static_cast<float>(y + cos_deg(static_cast<float>(ey)) * 1.5);
    }
    return rim;
  }
  void expect_rim(const Effect29Data& d, const Rim& rim) const {
    for (int32_t i = 0; i < 20; ++i) {
      EXPECT_EQ(d.rim_x(i), rim.x[i]) << "rim " << i;
      EXPECT_EQ(d.rim_y(i), rim.y[i]) << "rim " << i;
    }
  }
};

TEST_F(WobblingDisc, TheEntryHoldsTheDiscAndHandsTheInstanceToItsOwner) {
  const struct {
    int32_t argument;
    float x, y, z, target, turn;
  } cases[] = {{7, 1.0f, 2.0f, 3.0f, 10.0f, 0.0f}, {-3, -5.0f, 0.0f, 8.0f, 0.0f, 45.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const EffectObject effect = spawn(c.argument, c.x, c.y, c.z, c.target, c.turn);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kOwnerWord), effect.address());
    EXPECT_EQ(effect.effect_id(), kWobblingDiscEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 208u) << "204 bytes in the heap's steps of 16";
    const Effect29Data d = disc(effect);
    EXPECT_EQ(d.argument(), c.argument);
    EXPECT_EQ(d.x(), c.x);
    EXPECT_EQ(d.y(), c.y);
    EXPECT_EQ(d.z(), c.z);
    EXPECT_EQ(d.turn(), c.turn);
    EXPECT_EQ(d.target_radius(), c.target);
    EXPECT_EQ(d.radius(), 0.0f);
    EXPECT_EQ(d.frames_left(), 100);
    EXPECT_EQ(d.frame_counter(), 0);
    for (const uint32_t at : {0x24u, 0xC0u, 0xC4u, 0xC8u})
      EXPECT_EQ(guest::load<uint32_t>(rdram, effect.data() + at), 0xABABABABu) << "left as allocated: " << at;
    fxlib::destroy_instance(rdram, effect);
  }
}

// The radius eases a tenth of the way to the target each update: 1.0, then about 1.9; the rim
// and the held lift follow the pulsed radius.
TEST_F(WobblingDisc, TheRadiusEasesPulsesAndTheRimWobbles) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f);
  const Effect29Data d = disc(effect);
  step();
  EXPECT_EQ(d.radius(), 1.0f);
  EXPECT_EQ(d.frame_counter(), 1);
  Rim rim = model(1.0f, 1);
  expect_rim(d, rim);
  EXPECT_EQ(d.sideways(), 0.0f);
  EXPECT_EQ(d.lift(), static_cast<float>(rim.pulsed * kLiftPerRadius));
  step();
  const float second = 1.0f + (10.0f - 1.0f) * 0.1f;
  EXPECT_EQ(d.radius(), second);
  EXPECT_NEAR(second, 1.9f, 1e-6f);
  expect_rim(d, model(second, 2));
  // At counter 30 the pulse's sine is 1: R is 1.25 times the radius.
  step(28);
  const float radius = d.radius();
  rim = model(radius, 30);
  expect_rim(d, rim);
  EXPECT_NEAR(rim.pulsed, radius * 1.25f, 1e-4f);
  EXPECT_NEAR(d.lift(), radius * 0.625f, 1e-4f);
  EXPECT_NEAR(radius, 10.0f * (1.0f - std::pow(0.9f, 30.0f)), 1e-3f);
  // Rim point 0 at 17 degrees on the circle, down the disc's plane at -cos.
  EXPECT_NEAR(d.rim_x(0), rim.pulsed * std::sin(17.0 * std::numbers::pi / 180.0), 1.5 + 1e-2);
  EXPECT_LT(d.rim_y(0), 0.0f);
}

// With a target of 0 each coordinate is only its wobble, and the held disc is not lifted.
TEST_F(WobblingDisc, AZeroTargetLeavesOnlyTheWobble) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  const Effect29Data d = disc(effect);
  for (int k = 1; k <= 12; ++k) {
    step();
    EXPECT_EQ(d.lift(), 0.0f);
    for (int32_t i = 0; i < 20; ++i) {
      EXPECT_LE(std::fabs(d.rim_x(i)), 1.5f);
      EXPECT_LE(std::fabs(d.rim_y(i)), 1.5f);
    }
  }
  expect_rim(d, model(0.0f, 12));
}

// Held: the life stays 100 whatever the end request, and the counter restarts at 256
// after 324000. Released at 99: the disc rises a unit an update and the 100th update
// ends it; a life of -1 ends it on the next.
TEST_F(WobblingDisc, TheOwnerEndsTheHeldDiscByLoweringItsLife) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f);
  const Effect29Data d = disc(effect);
  request_end(effect);
  step(50);
  EXPECT_EQ(d.frames_left(), 100);
  EXPECT_TRUE(end_requested(effect)) << "the request is not its way of ending";
  d.frame_counter() = 323999;
  step();
  EXPECT_EQ(d.frame_counter(), 324000);
  step();
  EXPECT_EQ(d.frame_counter(), 256);
  const float held_lift = d.lift();

  d.frames_left() = 99;
  for (int k = 1; k <= 99; ++k) {
    step();
    ASSERT_TRUE(live(effect)) << k;
    EXPECT_EQ(d.frames_left(), 99 - k);
  }
  float lift = held_lift;
  for (int k = 0; k < 99; ++k)
    lift += 1.0f;
  EXPECT_EQ(d.lift(), lift);
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject other = spawn(0, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f);
  step();
  disc(other).frames_left() = -1;
  step();
  EXPECT_FALSE(live(other));
}

// The commands as the game gives them: 23 matrices, 22 vertices, the tail or the
// closing triangle, then the fan of 19.
std::vector<gbi::Command> disc_commands(std::vector<gbi::Command> opening, uint32_t setup, bool held,
                                        uint32_t (*slot)(uint32_t)) {
  std::vector<gbi::Command> c = std::move(opening);
  c.push_back({0xDE000000, setup});
  c.push_back({0xDA380002, slot(0)});
  c.push_back({0x01001002, 0x09000190});
  c.push_back({0xDA380001, slot(1)});
  c.push_back({0xDA380000, slot(2)});
  c.push_back({0x01001004, 0x09000180});
  for (uint32_t i = 0; i < 20; ++i) {
    c.push_back({0xDA380000, slot(3 + i)});
    c.push_back({0x01001000 | ((i + 3) & 0x7F) << 1, 0x090001A0 + 16 * i});
    c.push_back({0xD8380002, 0x40});
  }
  c.push_back({0xD8380002, 0x40});
  c.push_back({0xD8380002, 0x40});
  if (held) {
    c.push_back({0x05000204, 0});
    c.push_back({0x05002A02, 0});
  } else {
    c.push_back({0x052A0402, 0});
  }
  for (uint32_t k = 0; k <= 18; ++k)
    c.push_back({0x05000002 | (2 * (k + 2)) << 16 | (2 * (k + 3)) << 8, 0});
  return c;
}

TEST_F(WobblingDisc, TheDrawJoinsTheRimToTheCentreAndTheTail) {
  const EffectObject effect = spawn(0, 5.0f, 6.0f, 7.0f, 10.0f, 90.0f);
  const Effect29Data d = disc(effect);
  step(3);
  EXPECT_EQ(draw_frame(), disc_commands(opening(effect), 0x090002E0, true, &matrix_slot));
  EXPECT_EQ(data::matrix_slot_count(rdram), 23);

  // The tip; the turn of 90 about the view axis; the centre at its lift, facing the camera
  // (yaw 0: unturned); rim point 4 at its place.
  const FixedMatrix tip(rdram, matrix_slot(0)), turn(rdram, matrix_slot(1)), centre(rdram, matrix_slot(2));
  EXPECT_EQ(tip.element(3, 0), 5.0f);
  EXPECT_EQ(tip.element(3, 1), 6.0f);
  EXPECT_EQ(tip.element(3, 2), 7.0f);
  EXPECT_NEAR(turn.element(0, 1), 1.0f, 2e-3f);
  EXPECT_NEAR(turn.element(1, 0), -1.0f, 2e-3f);
  EXPECT_NEAR(turn.element(0, 0), 0.0f, 2e-3f);
  EXPECT_NEAR(centre.element(0, 0), 1.0f, 2e-3f);
  EXPECT_NEAR(centre.element(3, 1), d.lift(), 1e-4f);
  EXPECT_EQ(centre.element(3, 0), 0.0f);
  const FixedMatrix rim4(rdram, matrix_slot(3 + 4));
  EXPECT_NEAR(rim4.element(3, 0), d.rim_x(4), 1e-4f);
  EXPECT_NEAR(rim4.element(3, 1), d.rim_y(4), 1e-4f);
  EXPECT_EQ(rim4.element(3, 2), 0.0f);

  // A camera of yaw 90 turns the centre's frame by -90 about the vertical.
  cameras(rdram, 0).yaw() = 90.0f;
  draw_frame();
  const FixedMatrix facing(rdram, matrix_slot(2));
  EXPECT_NEAR(facing.element(0, 2), 1.0f, 2e-3f);
  EXPECT_NEAR(facing.element(2, 0), -1.0f, 2e-3f);

  const struct {
    int32_t life;
    uint32_t setup;
    bool held;
  } cases[] = {{100, 0x090002E0, true}, {150, 0x090002E0, true}, {99, 0x090002E0, false},
               {2, 0x090002E0, false},  {1, 0x09000390, false},  {0, 0x09000440, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    d.frames_left() = c.life;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_29_appendGfx(rdram, effect);
    EXPECT_EQ(commands(), disc_commands(opening(effect), c.setup, c.held, &matrix_slot));
  }

  const DrawQueueEntry entry = call::effect_29_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_29_appendGfx.address);
}

}  // namespace
}  // namespace wobbling_disc_test
}  // namespace game
