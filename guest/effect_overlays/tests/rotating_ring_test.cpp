// Something rotating (effect 0x7d) spawned through the effect system from its overlay on a
// test cartridge: the header and seven objects as the entry fills them, the ring turning
// 4 degrees a frame with the overlay's step between neighbours, the appearing animation
// from the overlay's tables (held at their last entries), the shrink to radius 0 and the
// object's end, the life and the end request's 32 frames, and the draw: one matrix an
// object still shown, solid objects by their own lists, the others through two texture
// windows scrolled by the age.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/rotating_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace rotating_ring_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSolidEnd = 0x09000010, kScrollEnd = 0x09000020, kSolidSetup = 0x09000030,
                   kScrollSetup = 0x09000040;
// The index counts from 0 while the ring's objects count from 1, so object 1 is drawn with
// solid_list(0).
uint32_t solid_list(int32_t k) { return 0x09001000u + 0x100u * static_cast<uint32_t>(k); }
// Seven objects 51 degrees apart cover 306 degrees from first to last, leaving 54 between object 7
// and object 1. The two units are powers of two, so scaling a table byte by them loses nothing.
constexpr double kSpacing = 51.0, kBrightnessUnit = 1.0 / 64.0, kSizeUnit = 0.125;
// Runs from -100 to 300 over the 41 entries, so a reader that took the halfwords as unsigned or as
// bytes would fail.
int16_t heading_at(int32_t k) { return static_cast<int16_t>(10 * k - 100); }
// This and the three tables below keep within a byte up to their last entries, which are 240, 207,
// 95 and 71, so no entry wraps.
uint8_t mode_alpha_at(int32_t k) { return static_cast<uint8_t>(20 * k); }
uint8_t solid_alpha_at(int32_t k) { return static_cast<uint8_t>(4 * k + 3); }
uint8_t brightness_at(int32_t k) { return static_cast<uint8_t>(2 * k + 1); }
uint8_t size_at(int32_t k) { return static_cast<uint8_t>(3 * k + 2); }
// Object i's base colour.
uint8_t base_at(int32_t i, int32_t c) {
  // Object 3 gets 120, 170, 51, the colour the animation test works out by hand. For object 7 the
  // first product is 280, which the cast wraps to 24.
  const int32_t v[3] = {40 * i, 200 - 10 * i, 17 * i};
  return static_cast<uint8_t>(v[c]);
}
constexpr float kX = 10.0f, kY = 20.0f, kZ = -30.0f, kScale = 3.0f;

// Places the overlay with tables made by the small functions above, so that a test can compute the
// entry it expects instead of repeating the data. Part 0 of an instance is the header, with the
// centre, life and age; parts 1 to 7 are the objects on the ring.
class RotatingRing : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRotatingRingEffectId, kRotatingRingSection.value, 0xE0116000,
                  call::something_rotating_main.address);
    overlay_word(data::something_rotating_solid_end_list.address, kSolidEnd);
    overlay_word(data::something_rotating_scroll_end_list.address, kScrollEnd);
    overlay_word(data::something_rotating_solid_setup_list.address, kSolidSetup);
    overlay_word(data::something_rotating_scroll_setup_list.address, kScrollSetup);
    for (int32_t k = 0; k < 7; ++k)
      overlay_word(data::something_rotating_solid_lists.address + 4u * static_cast<uint32_t>(k), solid_list(k));
    std::vector<uint8_t> colours;
    // Three bytes an object with no entry for the header, so object i's colour starts at byte 3 (i
    // - 1).
    for (int32_t i = 1; i <= 7; ++i)
      for (int32_t c = 0; c < 3; ++c)
        colours.push_back(base_at(i, c));
    overlay_bytes(data::something_rotating_colours.address, colours);
    // The headings are signed halfwords written two to a word, the even entry in the high half.
    // The casts to uint16_t stop a negative entry from spreading into its neighbour: -100 and -90
    // make 0xFF9CFFA6. With 41 entries the last word has no second one and gets 0 there.
    for (int32_t k = 0; k < 41; k += 2) {
      const uint32_t hi = static_cast<uint16_t>(heading_at(k));
      const uint32_t lo = k + 1 < 41 ? static_cast<uint16_t>(heading_at(k + 1)) : 0u;
      overlay_word(data::something_rotating_headings.address + 2u * static_cast<uint32_t>(k), hi << 16 | lo);
    }
    const auto table = [&](guest::addr_t at, int32_t n, uint8_t (*f)(int32_t)) {
      std::vector<uint8_t> bytes;
      for (int32_t k = 0; k < n; ++k)
        bytes.push_back(f(k));
      overlay_bytes(at, bytes);
    };
    // The lengths differ from table to table, and the animation test clamps its index to each
    // length separately.
    table(data::something_rotating_mode_alphas.address, 13, mode_alpha_at);
    table(data::something_rotating_solid_alphas.address, 52, solid_alpha_at);
    table(data::something_rotating_brightness.address, 48, brightness_at);
    table(data::something_rotating_sizes.address, 24, size_at);
    overlay_double(data::something_rotating_spacing.address, kSpacing);
    overlay_double(data::something_rotating_brightness_unit.address, kBrightnessUnit);
    overlay_double(data::something_rotating_size_unit.address, kSizeUnit);
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_something_rotating(rdram, kind, kX, kY, kZ, kScale, life));
  }
  SomethingRotatingPart part(EffectObject effect, int32_t i) const {
    return effect_part<SomethingRotatingPart>(rdram, effect, i);
  }
  // Object i's place round the centre at `age`, with radius r, as the ring's rule gives it.
  void expect_on_ring(EffectObject effect, int32_t i, int32_t age, float r) {
    // Repeats the game's arithmetic with the same sine table and the same order of operations,
    // which is what allows exact comparison. The 90 is the heading the ring takes on its first
    // update, so this helper holds only after at least one update. Angles are not wrapped: object
    // 7 at age 10 stands at 357 + 40 = 397 degrees.
    const SomethingRotatingPart o = part(effect, i);
    const float a = static_cast<float>(i * kSpacing + static_cast<float>(4.0 * age));
    const float sa = sin_deg(a);
    EXPECT_EQ(o.x(), kX + r * sin_deg(90.0f) * sa) << i;
    EXPECT_EQ(o.y(), kY + r * cos_deg(a)) << i;
    EXPECT_EQ(o.z(), kZ + r * cos_deg(90.0f) * sa) << i;
  }
};

TEST_F(RotatingRing, TheEntryFillsTheHeaderAndSevenObjects) {
  // A life of zero or less is stored as 1000, as for an effect that waits for its end request.
  const struct {
    int32_t kind, life, want_life;
  } cases[] = {{0, 20, 20}, {3, 1, 1}, {1, 0, 1000}, {2, -4, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(c.kind, c.life);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kRotatingRingEffectId);
    EXPECT_EQ(effect.part_count(), 8);
    const SomethingRotatingPart h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), c.want_life);
    EXPECT_EQ(h.age(), 0);
    // The spawn's scale goes to the header; the objects start at a size of 1.5 whatever the scale
    // is.
    EXPECT_EQ(h.size(), kScale);
    EXPECT_EQ(h.tilt(), 30.0f);
    EXPECT_EQ(h.heading(), 0.0f);
    for (int32_t i = 1; i < 8; ++i) {
      SCOPED_TRACE(i);
      const SomethingRotatingPart o = part(effect, i);
      EXPECT_EQ(o.age(), 0);
      EXPECT_EQ(o.size(), 1.5f);
      EXPECT_EQ(o.tilt(), 30.0f);
      EXPECT_EQ(o.heading(), 0.0f);
      EXPECT_EQ(o.mode_alpha(), 0);
      EXPECT_EQ(o.solid_alpha(), 0);
      EXPECT_EQ(o.rgb(0), 255);
      EXPECT_EQ(o.rgb(1), 255);
      EXPECT_EQ(o.rgb(2), 0);
      // State 0 is the resting state: the object turns with the ring, and its alphas stay at 0
      // until an animation is started.
      EXPECT_EQ(o.state(), 0);
      EXPECT_EQ(o.radius(), 50.0f);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::something_rotating_update.address);
    EXPECT_EQ(slot.render_world(), call::something_rotating_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(RotatingRing, TheRingTurnsFourDegreesAFrameWithTheStepBetweenNeighbours) {
  const EffectObject effect = spawn(0, 0);
  step();
  // The entry leaves the heading at 0, so the first update is what sets it to 90.
  EXPECT_EQ(part(effect, 0).heading(), 90.0f) << "the ring stands upright";
  for (int32_t i = 1; i < 8; ++i)
    expect_on_ring(effect, i, 1, 50.0f);
  // By hand: object 1 at 51 + 4 = 55 degrees, 50 out on the upright ring (the game's
  // sine comes from its table, a little off the host's).
  EXPECT_NEAR(part(effect, 1).x(), kX + 50.0f * std::sin(55.0 * std::numbers::pi / 180.0), 0.1);
  EXPECT_NEAR(part(effect, 1).y(), kY + 50.0f * std::cos(55.0 * std::numbers::pi / 180.0), 0.1);
  EXPECT_NEAR(part(effect, 1).z(), kZ, 1e-3);
  // Brings the age to 10, where the ring has turned 40 degrees from its start.
  step(9);
  for (int32_t i = 1; i < 8; ++i) {
    expect_on_ring(effect, i, 10, 50.0f);
    EXPECT_EQ(part(effect, i).age(), 10) << "a resting object's timer counts on";
  }
}

TEST_F(RotatingRing, TheAppearingAnimationFollowsTheTablesAndHoldsTheirLastEntries) {
  const EffectObject effect = spawn(0, 0);
  // Lets the object's timer reach 3 before the animation starts, so that the check of age 1 after
  // the first frame shows the timer being restarted.
  step(3);
  const SomethingRotatingPart o = part(effect, 3);
  // Writing this state is how the animation is asked for; the next update moves it on to the
  // appearing state and plays frame 0 at once.
  o.state() = kRingObjectAppear;
  part(effect, 5).state() = 7;  // acts as resting
  // Sixty frames outlast the longest table, which has 52 entries, so the holding of the last entry
  // is checked for all five.
  for (int32_t t = 0; t < 60; ++t) {
    SCOPED_TRACE(t);
    step();
    EXPECT_EQ(o.state(), kRingObjectAppearing);
    EXPECT_EQ(o.age(), t + 1) << "frame t of the animation, then the timer moves on";
    // Each table stops on its own frame. At t = 20 the mode alpha already holds entry 12, 240,
    // while the heading is still moving and reads 100.
    const int32_t h = t < 41 ? t : 40, m = t < 13 ? t : 12, s = t < 52 ? t : 51, b = t < 48 ? t : 47,
                  z = t < 24 ? t : 23;
    EXPECT_EQ(o.heading(), static_cast<float>(heading_at(h)));
    EXPECT_EQ(o.mode_alpha(), mode_alpha_at(m));
    EXPECT_EQ(o.solid_alpha(), solid_alpha_at(s));
    // Brightness is narrowed to float before the product, and the product is truncated: 51 x 95/64
    // is 75.7 and is stored as 75.
    const float k = static_cast<float>(brightness_at(b) * kBrightnessUnit);
    for (uint32_t c = 0; c < 3; ++c)
      EXPECT_EQ(o.rgb(c), static_cast<uint8_t>(static_cast<int32_t>(base_at(3, static_cast<int32_t>(c)) * k))) << c;
    EXPECT_EQ(o.size(), static_cast<float>(size_at(z) * kSizeUnit));
    EXPECT_EQ(o.radius(), 50.0f);
    // Object 5 must keep its unknown state and its resting values while object 3 is animated
    // beside it.
    const SomethingRotatingPart other = part(effect, 5);
    EXPECT_EQ(other.state(), 7);
    EXPECT_EQ(other.mode_alpha(), 0);
    EXPECT_EQ(other.size(), 1.5f);
  }
  // By hand, at the end: brightness 95/64 on (120, 170, 51) gives 178, 252, 75.
  EXPECT_EQ(o.rgb(0), 178);
  EXPECT_EQ(o.rgb(1), 252);
  EXPECT_EQ(o.rgb(2), 75);
  EXPECT_EQ(o.size(), 8.875f);
  EXPECT_EQ(o.heading(), 300.0f);
}

TEST_F(RotatingRing, AShrinkingObjectReachesTheCentreInEighteenFramesAndIsNoLongerDrawn) {
  const EffectObject effect = spawn(0, 0);
  step();
  const SomethingRotatingPart o = part(effect, 2);
  // Set after one update, so the frame t of the shrink falls at ring age t + 2.
  o.state() = kRingObjectShrink;
  float radius = 50.0f;
  for (int32_t t = 0; t <= 18; ++t) {
    SCOPED_TRACE(t);
    step();
    // Must come before the radius is recomputed: an update places the object first and changes its
    // radius afterwards, so the position lags one frame behind.
    expect_on_ring(effect, 2, t + 2, radius);  // the radius of the update before
    // Half a sine wave from 90 down to -90 degrees: 50 at t = 0, 25 at t = 9, and at t = 18 the
    // radius is 0 and the object is gone.
    radius = t < 18 ? static_cast<float>((sin_deg(static_cast<float>(90 - 10 * t)) + 1.0f) * 50.0f * 0.5) : 0.0f;
    EXPECT_EQ(o.radius(), radius);
    EXPECT_EQ(o.state(), t < 18 ? kRingObjectShrinking : kRingObjectGone);
  }
  // One more update is needed for the zero radius to show in the position, which then is the
  // centre itself.
  step();
  expect_on_ring(effect, 2, 21, 0.0f);
  EXPECT_EQ(o.state(), kRingObjectGone);
  const std::vector<gbi::Command> got = draw_frame();
  size_t matrices = 0;
  // 0xDA is the matrix command, and a shown object has one, so counting them counts the objects
  // drawn.
  for (const gbi::Command& c : got)
    matrices += (c.w0 >> 24) == 0xDA;
  EXPECT_EQ(matrices, 6u) << "the gone object has no matrix";
}

// By hand: t = 0 keeps 50; t = 17 leaves (1 - sin 80) x 25, about 0.38; t = 18 ends it.
TEST_F(RotatingRing, TheShrinkingRadiusByHand) {
  const EffectObject effect = spawn(0, 0);
  const SomethingRotatingPart o = part(effect, 1);
  o.state() = kRingObjectShrink;
  step();
  EXPECT_NEAR(o.radius(), 50.0f, 1e-4f);
  // Seventeen updates after t = 0 reach t = 17, where the angle is 90 - 170 = -80 degrees.
  step(17);
  EXPECT_NEAR(o.radius(), 25.0f * (1.0f - 0.98480775f), 1e-2f);
  EXPECT_EQ(o.state(), kRingObjectShrinking);
  step();
  EXPECT_EQ(o.radius(), 0.0f);
}

// An effect with life L ends in update L + 1, since it stays live at 0. A request sets 32, which
// the same update counts down to 31; 31 more reach 0 and one more ends it, 33 in all. In the last
// case the request comes with 5 frames left and so lengthens the life, from 11 updates to 38.
TEST_F(RotatingRing, ItLivesItsLifeAndThirtyTwoFramesAfterTheEndRequest) {
  const struct {
    int32_t life;
    int32_t end_after;  // the update that sends the end request, 0 for none
    int32_t updates;    // the updates it lives through, the last one ending it
  } cases[] = {{5, 0, 6}, {1, 0, 2}, {0, 3, 3 + 33}, {100, 1, 1 + 33}, {10, 5, 5 + 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(0, c.life);
    const SomethingRotatingPart h = part(effect, 0);
    int32_t n = 0;
    // The bound makes an effect that never ends fail the count below instead of hanging the test.
    while (live(effect) && n < 2000) {
      // Sent once end_after updates have run, so the update inside this branch is the one that
      // takes the request. The continue keeps it from being stepped twice in one pass.
      if (c.end_after != 0 && n == c.end_after) {
        request_end(effect);
        step();
        ++n;
        EXPECT_EQ(h.life(), 31);
        EXPECT_FALSE(end_requested(effect));
        continue;
      }
      step();
      ++n;
    }
    EXPECT_EQ(n, c.updates);
  }
}

TEST_F(RotatingRing, TheDrawShowsSolidObjectsByTheirListsAndTheOthersThroughScrollingWindows) {
  const EffectObject effect = spawn(0, 0);
  step(10);  // age 10: the windows' scroll is 40
  // Gives the objects distinct colours and alphas so that a mix-up between them shows in the
  // commands. Mode alpha 255 on object 1 selects the solid drawing; the lower values send the
  // others through the scrolling windows.
  for (int32_t i = 1; i < 8; ++i) {
    const SomethingRotatingPart o = part(effect, i);
    o.mode_alpha() = static_cast<uint8_t>(i == 1 ? 255 : 10 * i);
    o.solid_alpha() = static_cast<uint8_t>(100 + i);
    o.rgb(0) = static_cast<uint8_t>(i);
    o.rgb(1) = static_cast<uint8_t>(2 * i);
    o.rgb(2) = static_cast<uint8_t>(3 * i);
  }
  // A gap in the middle of the ring: object 5 must follow object 3 directly, in the next matrix
  // slot.
  part(effect, 4).state() = kRingObjectGone;
  const SomethingRotatingPart first = part(effect, 1);
  // Heading 0 and size 1 leave just the tilt and the position in object 1's matrix, which is
  // checked by hand at the end.
  first.heading() = 0.0f;
  first.size() = 1.0f;
  const float fx = first.x(), fy = first.y(), fz = first.z();

  const std::vector<gbi::Command> got = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back({0xDE000000, 0x090042E0});
  want.push_back({0xFB000000, 0x000000FF});
  uint32_t slot = 0;
  for (int32_t i = 1; i < 8; ++i) {
    if (i == 4)
      continue;
    const uint32_t u = static_cast<uint32_t>(i);
    // The low byte is left clear for an alpha: object 1 gives 0x01020300, and its solid alpha 101
    // makes that 0x01020365.
    const uint32_t rgb = u << 24 | (2 * u) << 16 | (3 * u) << 8;
    // The slot advances only for an object that is drawn, after the skip above.
    want.push_back({0xDA380002, matrix_slot(slot++)});
    if (i == 1) {
      want.push_back({0xDE000000, kSolidSetup});
      want.push_back({0xFB000000, rgb | 101});
      want.push_back({0xDE000000, solid_list(0)});
      want.push_back({0xDE000000, kSolidEnd});
    } else {
      // Here the mode alpha goes into a black primitive colour, 0x14 for object 2, and the
      // environment colour takes a fixed alpha of 0x78. The solid alpha set above must not appear.
      want.push_back({0xFA000000, 10 * u});
      want.push_back({0xFB000000, rgb | 0x78});
      want.push_back({0xDE000000, kScrollSetup});
      // s = 40: 4000, 1600, 8000 and 3600 over 1024, truncated: 3, 1, 7, 3.
      want.push_back({0xF2003001, 0x000FF0FD});
      // The second window, on tile 1, starts at 7 and 3. Its far corner, 0x103 and 0x0FF, lies
      // 0xFC beyond the start both ways, as for the first window, so scrolling moves the window
      // without resizing it.
      want.push_back({0xF2007003, 0x011030FF});
      want.push_back({0xDE000000, kScrollEnd});
    }
    // Every drawn object pops the matrix it pushed, so the next one starts from the same stack.
    want.push_back({0xD8380002, 0x00000040});
  }
  // Stops here on a length mismatch, as the loop below indexes both lists by the same k.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].w0, want[k].w0) << k;
    EXPECT_EQ(got[k].w1, want[k].w1) << k;
  }
  // Object 1, heading 0 and size 1: tilted 30 degrees in its plane about the point 2 units
  // off, which puts it at (x + 2, y, z + 2 - 2).
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.8660254f, 1e-3f);
  // The sign is left open, so this checks the amount of tilt and not its direction.
  EXPECT_NEAR(std::fabs(m.element(0, 1)), 0.5f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 0), fx + 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 1), fy, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), fz, 1e-3f);
}

}  // namespace
}  // namespace rotating_ring_test
}  // namespace game
