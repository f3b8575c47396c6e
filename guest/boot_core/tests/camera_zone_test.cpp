/*
 * Tests how a camera takes its settings from floor zones and blends from one to the next. The
 * raycast tests build zones in guest memory and check which one a downward cast finds, what it
 * writes and from which side a triangle counts. The mode tests run the zone mode on camera 1
 * beside the model, comparing the record and the shared globals after every frame. Zones are added
 * first and then installed, and connect gives the model's world access to them. Movement of the
 * focus point from zone to zone is what sets off most changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>

#include "camera_fixture.h"
#include "effects_maps/collision.h"

namespace game {
namespace camera_zone_test {
namespace {

using namespace camera_model;
using guest::addr_t;

// Scratch space for the cast: the hit point at +0, the distance at +12 and the surface normal at
// +16.
constexpr addr_t kOut = 0x80130000;

class ZoneRaycastTest : public CameraTest {
 protected:
  ZoneFixture zones{rdram};
};

TEST_F(ZoneRaycastTest, TheCastReportsTheNearestZoneStraightBelow) {
  // The look-up returns the address of a settings block, so a result names its zone by the
  // settings given to it.
  const uint32_t low = zones.add_settings({.type = 3});
  const uint32_t high = zones.add_settings({.type = 4});
  const uint32_t ignored = zones.add_settings({.type = 5});
  zones.add_zone(low, -100, -100, 100, 100, 0.0f);
  zones.add_zone(high, 0, 0, 50, 50, 20.0f);                      // a raised step over part of it
  zones.add_zone(ignored, -100, -100, 100, 100, 40.0f, 0x10000);  // passed over
  zones.add_zone(0, -100, -100, 100, 100, 30.0f);                 // no settings: passed over
  // a slope, two-sided, hit from below as well
  zones.add_zone(high, {{{V3{200, 0, 0}, V3{200, 0, 100}, V3{300, 50, 0}}}});
  zones.install();
  zones.connect(world);

  // The starting height matters: from 20, 100, 15 the step at height 20 is met first, while from
  // 20, 10, 15 the cast starts beneath the step and meets the floor at 0.
  struct Probe {
    float x, y, z;
  } probes[] = {{-50, 10, -50}, {20, 100, 15},  {20, 10, 15},   {-50, -5, -50},
                {250, 100, 30}, {250, -10, 30}, {500, 10, 500}, {1, 10, 70}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << p.x << " " << p.y << " " << p.z);
    EXPECT_EQ(get_camera_zone_settings(rdram, p.x, p.y, p.z), world.zone_below(p.x, p.y, p.z));
  }

  // The outputs: written on a hit only, the distance in and out.
  for (addr_t k = 0; k < 7; ++k)
    guest::store<float>(rdram, kOut + 4 * k, -9.0f);
  // The greatest distance to look goes in here. From y 30 the step at 20 is 10 away, so 100
  // becomes 10.
  guest::store<float>(rdram, kOut + 12, 100.0f);
  const int32_t hit =
      raycast_zones(rdram, 10, 30, 10, 0, -1, 0, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20, kOut + 24);
  // The result is the index of the zone in the order of adding: 1 is the raised step, 0 the floor,
  // and -1 means that nothing was hit.
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(load_v3(rdram, kOut), (V3{10, 20, 10}));
  EXPECT_EQ(guest::load<float>(rdram, kOut + 12), 10.0f);
  EXPECT_EQ(load_v3(rdram, kOut + 16), (V3{0, 1, 0}));
  // a hit exactly at the greatest distance is not reported; the direction is not followed
  guest::store<float>(rdram, kOut + 12, 10.0f);
  EXPECT_EQ(
      raycast_zones(rdram, 10, 30, 10, 1, 0, 0, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20, kOut + 24),
      -1);
  guest::store<float>(rdram, kOut + 12, 10.0f);
  guest::store<float>(rdram, kOut, -9.0f);
  EXPECT_EQ(
      raycast_zones(rdram, -50, 5, -50, 0, -1, 0, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20, kOut + 24),
      0);
  EXPECT_EQ(guest::load<float>(rdram, kOut + 12), 5.0f);
  // The limit now equals the 5 units between the origin and the floor, so the cast that has just
  // succeeded must miss. The -9 planted in the point shows whether a miss writes anything.
  guest::store<float>(rdram, kOut + 12, 5.0f);
  guest::store<float>(rdram, kOut, -9.0f);
  EXPECT_EQ(
      raycast_zones(rdram, -50, 5, -50, 0, -1, 0, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20, kOut + 24),
      -1);
  EXPECT_EQ(guest::load<float>(rdram, kOut), -9.0f);  // untouched on a miss
  // through the shared edge of the first zone's two triangles
  EXPECT_EQ(get_camera_zone_settings(rdram, -20, 5, 20), low);
}

TEST_F(ZoneRaycastTest, OneSidedTrianglesAreHitFromTheirNormalsSideOnly) {
  const uint32_t s = zones.add_settings({.type = 3});
  zones.add_zone(s, -10, -10, 10, 10, 0.0f);
  zones.install();
  const ColliderEntry zone = zone_set(rdram).entry(0);
  // The flag belongs to a triangle, not to the zone, so it has to be set on each one the rectangle
  // was split into.
  for (int32_t k = 0; k < zone.triangle_count(); ++k)
    zone.triangle(k).one_sided() = 1;
  EXPECT_EQ(get_camera_zone_settings(rdram, 1, 5, 1), s);
  EXPECT_EQ(get_camera_zone_settings(rdram, 1, -5, 1), 0u);
  // flipped upside down (the normal pointing down), the zone cannot be hit from above
  for (int32_t k = 0; k < zone.triangle_count(); ++k)
    zone.triangle(k).normal().y() = -1.0f;
  // The vertices have not moved, yet the cast from above misses: the stored normal decides the
  // side.
  EXPECT_EQ(get_camera_zone_settings(rdram, 1, 5, 1), 0u);
  EXPECT_EQ(get_camera_zone_settings(rdram, 1, -5, 1), 0u);  // nor from below: it points away from the ray
}

TEST_F(ZoneRaycastTest, AnOriginOnATwoSidedZoneDoesNotHitIt) {
  const uint32_t s = zones.add_settings({.type = 3});
  zones.add_zone(s, -10, -10, 10, 10, 0.0f);
  zones.install();
  // A limit of 100 leaves ample room, so the miss comes from the origin lying in the plane of the
  // floor, at distance 0.
  guest::store<float>(rdram, kOut + 12, 100.0f);
  EXPECT_EQ(
      raycast_zones(rdram, 1, 0, 1, 0, -1, 0, kOut, kOut + 4, kOut + 8, kOut + 12, kOut + 16, kOut + 20, kOut + 24),
      -1);
}

// The zone-driven mode against the model, frame by frame.
class ZoneModeTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    Camera c = load(1);
    c.mode = 3;
    c.reset2 = 1;
    c.follow_rate = 4.0f;
    store(1, c);
  }
  // Runs both for `frames` frames; `move` changes the start of each frame on both sides.
  void run_frames(int frames, const std::function<void(int, Camera&)>& move = {}) {
    // Connecting on every run, not once in SetUp, lets a test replace or rewrite its zones between
    // runs with the model following.
    zones.connect(world);
    // The model starts from a copy of the record and then keeps its own state until the run ends.
    Camera m = load(1);
    side_by_side(1, frames, m, move, [&] {
      // The camera's own settings sit in its record and not among the zones, so the model needs an
      // entry under that address. It is refreshed every frame because move may have changed them.
      world.settings[camera_address(1) + 0x4D8] = m.own;
      update_camera_mode_controller(rdram, record(1));
      mode_zone(world, m, globals, camera_address(1) + 0x4D8);
      expect_same(load(1), m);
      EXPECT_EQ(load_placement(rdram, kBlended).words(), globals.blended.words());
      EXPECT_EQ(load_v3(rdram, kUntrackedOffset), globals.untracked_offset);
      // Both lists grow over all the runs of a test, so tests that look at the first entry of a
      // later run clear them beforehand.
      weights.push_back(m.weight);
      progress.push_back(m.progress);
    });
  }
  // The focus point walking in a straight line at `speed` units a frame.
  static std::function<void(int, Camera&)> walk(V3 from, V3 step) {
    // The position depends only on the frame number within the run, so every run starts again at
    // `from`, and a zero step stands still.
    return [=](int frame, Camera& m) {
      const float f = static_cast<float>(frame);
      m.focus = {from.x + step.x * f, from.y + step.y * f, from.z + step.z * f};
    };
  }

  ZoneFixture zones{rdram};
  // The model's side of the state kept outside the camera record. It lasts from one run to the
  // next, as the guest's globals do.
  ZoneGlobals globals;
  std::vector<float> weights, progress;
};

TEST_F(ZoneModeTest, WithoutZonesTheTargetFollowsTheFocusPoint) {
  // The focus climbs 2 a frame to 58 at frame 29, then drops to 0 at frame 30. With no zone to
  // change to, the weight has to be 1 throughout.
  run_frames(60, [](int frame, Camera& m) {
    // rises gradually, then falls at once
    m.focus = {static_cast<float>(frame) * 5.0f, frame < 30 ? static_cast<float>(frame) * 2.0f : 0.0f, -20.0f};
  });
  for (const float w : weights)
    EXPECT_EQ(w, 1.0f);
  const Camera c = load(1);
  EXPECT_EQ(c.followed_height, 0.0f);  // the fall was followed at once
  // The target takes x and z from the focus point but its height from followed_height, which can
  // lag behind during a rise.
  EXPECT_EQ(c.current.target, (V3{c.focus.x, c.followed_height, c.focus.z}));
}

// Pairs of settings the focus point walks between, blending as it crosses.
TEST_F(ZoneModeTest, BlendsBetweenTwoZonesOverATableOfSettings) {
  const Settings kinds[] = {
      {.type = 0, .distance = 400, .pitch = 15, .a = {0, 0, 0}, .b = {0, 0, -100}, .view_pitch = -5},
      {.type = 0, .distance = 300, .pitch = 25, .a = {0, 0, 0}, .b = {100, 0, -100}, .view_pitch = 0, .constraint = 1},
      {.type = 1, .distance = -350, .pitch = 10, .a = {150, 0, -50}, .b = {150, 0, 150}, .view_pitch = 3},
      {.type = 1, .distance = 500, .pitch = 20, .a = {-20, 0, 40}, .b = {80, 0, 40}, .constraint = 1},
      {.type = 2, .distance = 450, .pitch = 12, .a = {-200, 30, 0}, .b = {200, 60, 100}},
      {.type = 2, .distance = 450, .pitch = 12, .a = {-200, 30, 0}, .b = {200, 60, 100}, .constraint = 1},
      {.type = 3, .distance = 200, .pitch = 40},
      {.type = 4, .distance = 600, .pitch = 30, .a = {0, 0, 300}, .b = {50, 20, 0}},
      {.type = 5, .distance = -420, .pitch = 18, .a = {0, 0, 400}, .b = {200, -100, 100}, .view_pitch = 2},
      {.type = 5, .distance = 420, .pitch = 18, .a = {0, 0, 400}, .b = {200, -100, 100}, .constraint = 1},
      {.type = 6, .distance = -380, .pitch = 22, .a = {-100, 0, 0}, .b = {100, 0, 50}},
      {.type = 6, .distance = 380, .pitch = 22, .a = {-100, 0, 0}, .b = {100, 0, 50}, .constraint = 1},
  };
  constexpr int kKinds = sizeof kinds / sizeof kinds[0];
  int pairs = 0, blended = 0;
  for (int first = 0; first < kKinds; ++first) {
    for (int second = 0; second < kKinds; ++second) {
      // Keeps the pairs whose index sum is a multiple of three, such as 0 with 3, and every kind
      // paired with itself: 56 of the 144 pairs.
      if ((first + second) % 3 != 0 && first != second)
        continue;  // a spread of the pairs keeps the run short
      SCOPED_TRACE(::testing::Message() << "from " << first << " to " << second);
      // Starting from an empty fixture drops the zones of the last pair, which would otherwise
      // cover the same ground as the new ones.
      zones = ZoneFixture(rdram);
      const uint32_t a = zones.add_settings(kinds[first]);
      const uint32_t b = zones.add_settings(kinds[second]);
      zones.add_zone(a, -1000, -1000, 0, 1000);
      zones.add_zone(b, 0, -1000, 1000, 1000);
      zones.install();
      Camera c = load(1);
      // Camera 1 still holds the state of the pair before, so the reset is raised again for the
      // new zones.
      c.reset2 = 1;
      store(1, c);
      weights.clear();
      // x is -1.3 at frame 20 and 1.7 at frame 21, so the focus crosses the border at x 0 and
      // spends the last 89 of the 110 frames in the second zone.
      run_frames(110, walk({-61.3f, 0, 10}, {3.0f, 0.0f, 0.7f}));
      if (HasFailure())
        return;
      ++pairs;
      // A pair counts once if some frame had a weight strictly between 0 and 1. Not every pair can
      // be asked to, since settings that count as alike switch without a blend.
      blended += std::any_of(weights.begin(), weights.end(), [](float w) { return w > 0.0f && w < 1.0f; }) ? 1 : 0;
    }
  }
  EXPECT_GT(blended, pairs / 2);  // most crossings blend
}

TEST_F(ZoneModeTest, TheBlendProgressesByATwentiethToANinetiethAFrame) {
  const uint32_t a = zones.add_settings({.type = 0, .distance = 400, .pitch = 10, .b = {0, 0, -100}});
  // The yaw differs from the first zone's by about 5.7 degrees (10 across in 100) with equal
  // distance and pitch, which makes a small change. The next settings make a large one: 500 units,
  // 70 degrees of pitch and 135 degrees of yaw.
  const uint32_t near = zones.add_settings({.type = 0, .distance = 400, .pitch = 10, .b = {-10, 0, -100}});
  const uint32_t far = zones.add_settings({.type = 0, .distance = 900, .pitch = 80, .b = {100, 0, 100}});
  zones.add_zone(a, -1000, -1000, 0, 1000);
  zones.add_zone(near, 0, -1000, 100, 1000);
  zones.add_zone(far, 100, -1000, 1000, 1000);
  zones.install();
  for (const float x : {50.0f, 500.0f}) {
    // Two frames back in the first zone make the next move a change of settings. Clearing the
    // lists afterwards makes entry 0 the first frame of the new zone.
    run_frames(2, walk({-10, 0, 0}, {0, 0, 0}));
    weights.clear();
    progress.clear();
    // At the slowest rate, a ninetieth a frame, a blend takes 90 frames, so 120 are enough for the
    // last weight to be exactly 1.
    run_frames(120, [x](int, Camera& m) { m.focus = {x, 0, 0}; });
    ASSERT_LT(weights[0], 1.0f);
    // The loop ends at the first full weight, because the step that completes the blend can be cut
    // short at 1 and need not keep to the lower limit.
    for (size_t k = 1; k < weights.size() && weights[k] < 1.0f; ++k) {
      const float step = progress[k] - progress[k - 1];
      // The small margin allows for rounding in the difference between two stored floats.
      EXPECT_GE(step, 1.0f / 90.0f - 1e-6f) << k;
      EXPECT_LE(step, 1.0f / 20.0f + 1e-6f) << k;
      EXPECT_GE(weights[k], weights[k - 1]) << k;
    }
    EXPECT_EQ(weights.back(), 1.0f);
  }
}

TEST_F(ZoneModeTest, AChangeDuringABlendLeavesThePreviousSettingsUntracked) {
  const uint32_t a = zones.add_settings({.type = 0, .distance = 400, .pitch = 10, .b = {0, 0, -100}});
  const uint32_t b =
      zones.add_settings({.type = 1, .distance = 300, .pitch = 30, .a = {100, 0, 100}, .b = {300, 0, 100}});
  const uint32_t c = zones.add_settings({.type = 6, .distance = 500, .pitch = 5, .a = {0, 0, 0}, .b = {100, 0, 0}});
  zones.add_zone(a, -1000, -1000, 0, 1000);
  zones.add_zone(b, 0, -1000, 40, 1000);
  zones.add_zone(c, 40, -1000, 1000, 1000);
  zones.install();
  // x reaches 0 at frame 10 and 40 at frame 30, so the third zone is entered while the blend into
  // the second is still running. The view being left then belongs to no single settings block, so
  // an address cannot stand for it.
  run_frames(60, walk({-20, 0, 5}, {2.0f, 0.2f, 0}));
  EXPECT_EQ(load(1).previous_settings, kSettingsUntracked);
}

TEST_F(ZoneModeTest, SettingsThatDifferOnlyInTheirFlagSwitchAtOnce) {
  const Settings twins[] = {{.type = 6, .distance = 300, .pitch = 20, .a = {-100, 0, 0}, .b = {100, 0, 0}},
                            {.type = 0, .distance = 350, .pitch = 15, .a = {0, 0, 0}, .b = {30, 0, -100}},
                            {.type = 1, .distance = 350, .pitch = 15, .a = {0, 0, 300}, .b = {0, 0, 0}}};
  for (const Settings& base : twins) {
    SCOPED_TRACE(base.type);
    zones = ZoneFixture(rdram);
    Settings flagged = base;
    flagged.constraint = 1;
    // Two blocks with their own addresses that differ only in the flag, so a crossing between them
    // is seen by address and then judged by content.
    const uint32_t a = zones.add_settings(base), b = zones.add_settings(flagged);
    Settings moved = base;
    moved.a.x += 1.0f;  // differs from b in its flag and its first point: type 1 also needs the same centre
    const uint32_t c = zones.add_settings(moved);
    zones.add_zone(a, -1000, -1000, 0, 1000);
    zones.add_zone(b, 0, -1000, 100, 1000);
    zones.add_zone(c, 100, -1000, 1000, 1000);
    zones.install();
    Camera start = load(1);
    start.reset2 = 1;
    store(1, start);
    // The camera first settles in zone a; the two single frames that follow then show the weight
    // right at each crossing.
    run_frames(3, walk({-50, 0, 30}, {0, 0, 0}));
    run_frames(1, walk({50, 0, 30}, {0, 0, 0}));
    // A weight of 1 in the very frame of the crossing means that no blend was started.
    EXPECT_EQ(load(1).weight, 1.0f);
    run_frames(1, walk({500, 0, 30}, {0, 0, 0}));
    if (base.type == 1) {
      EXPECT_LT(load(1).weight, 1.0f);
    } else {
      EXPECT_EQ(load(1).weight, 1.0f);
    }
  }
}

// Crossings from one zone into the next, each path ending in the second zone; the
// model is compared frame by frame, and whether the crossing counted as a change.
TEST_F(ZoneModeTest, ChangesAndTargetsOverATableOfCrossings) {
  using S = Settings;
  // Each path point is held for three frames, and `change` says whether the second zone's settings
  // are expected to take over.
  struct Case {
    const char* what;
    S first, second;
    float second_height;  // of the second zone's floor
    std::vector<V3> path;
    bool change;
  } cases[] = {
      {"type 1 with flag 2 is never alike",
       {.type = 1, .distance = 300, .pitch = 10, .a = {0, 0, 300}, .constraint = 2},
       {.type = 1, .distance = 300, .pitch = 10, .a = {0, 0, 300}, .constraint = 2},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       true},
      {"type 1 with flag 0 and the same centre is alike",
       {.type = 1, .distance = 300, .pitch = 10, .a = {0, 0, 300}},
       {.type = 1, .distance = 300, .pitch = 10, .a = {0, 0, 300}, .b = {7, 7, 7}},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       false},
      {"type 2 differing in the third ground point",
       {.type = 2, .distance = 300, .a = {-100, 0, 0}, .b = {100, 10, 50}},
       {.type = 2, .distance = 300, .a = {-100, 0, 0}, .b = {100, 20, 50}},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       true},
      {"a floor up to 10 above the focus point is found",
       {.type = 3, .distance = 300, .pitch = 10},
       {.type = 3, .distance = 200, .pitch = 30},
       5.0f,
       {{-5, 0, 3}, {5, 0, 3}, {9, 0, 3}},
       true},
      {"type 1 with its flag through the centre",
       {.type = 3, .distance = 300},
       {.type = 1, .distance = 250, .pitch = 10, .a = {20, 0, 3}, .b = {120, 0, 3}, .constraint = 1},
       0,
       {{-5, 0, 3}, {10, 0, 3}, {20, 0, 3}, {30, 0, 3}},
       true},
      {"type 6 just before its first end",
       {.type = 3, .distance = 300},
       {.type = 6, .distance = 250, .pitch = 10, .a = {10, 0, 0}, .b = {110, 0, 0}},
       0,
       {{-5, 0, 3}, {10.5f, 0, 3}, {9.995f, 0, 3}, {160, 0, 3}, {60, 0, 40}},
       true},
      {"type 2 whose first and third points coincide",
       {.type = 3, .distance = 300},
       {.type = 2, .distance = 250, .a = {40, 30, 40}, .b = {40, -60, 40}},
       0,
       {{-5, 0, 3}, {10, 0, 3}, {30, 0, 70}},
       true},
      {"a yaw 185 degrees round",
       {.type = 0, .distance = 300, .b = {0, 0, -100}},
       {.type = 0, .distance = 300, .b = {-8.7f, 0, 100}},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       true},
      {"type 5 with equal yaws still completes at once",
       {.type = 3, .distance = 300},
       {.type = 5, .distance = 300, .a = {0, -100, 300}, .b = {6, 100, 3}, .constraint = 1},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       true},
      {"15 units further blends",
       {.type = 0, .distance = 400, .b = {0, 0, -100}},
       {.type = 0, .distance = 415, .b = {1, 0, -100}},
       0,
       {{-5, 0, 3}, {5, 0, 3}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zones = ZoneFixture(rdram);
    const uint32_t a = zones.add_settings(c.first), b = zones.add_settings(c.second);
    zones.add_zone(a, -1000, -1000, 0, 1000);
    zones.add_zone(b, 0, -1000, 1000, 1000, c.second_height);
    zones.install();
    Camera start = load(1);
    start.reset2 = 1;
    store(1, start);
    // The first path point is held for two frames here and three more in the loop, so the first
    // zone has settled before the crossing.
    run_frames(2, walk(c.path.front(), {0, 0, 0}));
    for (const V3& p : c.path)
      run_frames(3, walk(p, {0, 0, 0}));
    // A slow drift of 100 frames leaves time for a blend at the slowest rate to finish. x only
    // grows, so the focus stays in the second zone.
    run_frames(100, walk(c.path.back(), {0.25f, 0, 0.5f}));
    // When the two blocks count as alike, the first address stays current even though the camera
    // now stands in the second zone.
    EXPECT_EQ(static_cast<uint32_t>(load(1).current_settings), c.change ? b : a);
    if (HasFailure())
      return;
  }
}

// The vertical follow from explicit states, one frame each.
TEST_F(ZoneModeTest, VerticalFollowCases) {
  // Each row writes a complete follow state and runs a single frame, so no row depends on the
  // heights left by the one before.
  struct Case {
    uint16_t control;
    float goal, followed, progress, rate, focus_y;
  } cases[] = {
      {0, 10, 10, 1.0f, 4, 30},   // a rise starts a new follow
      {0, 30, 12, 0.4f, 4, 30},   // and goes on
      {0, 30, 25, 0.4f, 4, 5},    // a fall below the followed height is followed at once
      {1, 50, 20, 0.5f, 4, 20},   // the goal kept, the followed height exactly at the focus point
      {1, 50, 40, 0.5f, 4, 60},   // restarted every frame
      {4, 30, 10, 0.95f, 2, 30},  // the fast follow saturates
      {4, 30, 10, 0.2f, 3, 30},    {2, 30, 10, 0.2f, 4, 50},  // held
      {0, 30, 10, 0.2f, 0.5f, 30},
  };
  const uint32_t a = zones.add_settings({.type = 3, .distance = 300, .pitch = 10});
  // The floor lies at -100, below every focus height in the table (5 to 60), and the one zone
  // covers everything, so no change of settings mixes with the vertical follow.
  zones.add_zone(a, -1000, -1000, 1000, 1000, -100.0f);
  zones.install();
  run_frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.control << " " << c.goal << " " << c.followed);
    run_frames(1, [&](int, Camera& m) {
      m.mode_control = c.control;
      m.goal_height = c.goal;
      m.followed_height = c.followed;
      m.follow_progress = c.progress;
      m.follow_rate = c.rate;
      m.focus = {1, c.focus_y, 1};
    });
  }
}

TEST_F(ZoneModeTest, NearlyEqualFramingsCompleteAtOnceUnlessTheirYawsAreEqual) {
  const uint32_t a = zones.add_settings({.type = 0, .distance = 400, .pitch = 10, .b = {0, 0, -100}});
  // Against the first settings this is about 0.6 degrees of yaw (1 across in 100), 5 units of
  // distance and 0.5 degrees of pitch, each under its limit.
  const uint32_t b = zones.add_settings({.type = 0, .distance = 405, .pitch = 10.5f, .b = {1, 0, -100}});
  // Closer still to the first settings, only 1 unit of distance away with the same direction, yet
  // this is the crossing that blends.
  const uint32_t same_yaw = zones.add_settings({.type = 0, .distance = 401, .pitch = 10, .b = {0, 0, -200}});
  zones.add_zone(a, -1000, -1000, 0, 1000);
  zones.add_zone(b, 0, -1000, 100, 1000);
  zones.add_zone(same_yaw, 100, -1000, 1000, 1000);
  zones.install();
  run_frames(3, walk({-10, 0, 0}, {0, 0, 0}));
  run_frames(1, walk({10, 0, 0}, {0, 0, 0}));
  EXPECT_EQ(load(1).weight, 1.0f);  // under 3 degrees, 10 units and 1 degree apart: shown at once
  // Going back first means that the jump from -10 to 150 leads from a straight to same_yaw,
  // without a frame spent in b.
  run_frames(1, walk({-10, 0, 0}, {0, 0, 0}));
  EXPECT_EQ(load(1).weight, 1.0f);
  run_frames(1, walk({150, 0, 0}, {0, 0, 0}));
  EXPECT_LT(load(1).weight, 1.0f);  // equal yaws skip the test and blend
}

TEST_F(ZoneModeTest, TheSameSettingsAddressNeverStartsAChangeUnlessForced) {
  const uint32_t a = zones.add_settings({.type = 3, .distance = 400, .pitch = 10});
  zones.add_zone(a, -1000, -1000, 1000, 1000);
  zones.install();
  run_frames(3, walk({5, 0, 5}, {0, 0, 0}));
  // The address stays the same while type, distance and pitch change a great deal. The weight must
  // stay at 1, because a change is first recognised by a different address.
  zones.rewrite(a, {.type = 0, .distance = 100, .pitch = 50, .b = {9, 0, 9}});
  run_frames(3, walk({5, 0, 5}, {0, 0, 0}));  // standing still: no look-up
  run_frames(3, walk({6, 0, 5}, {1, 0, 0}));  // moving: the same address is no change
  for (const float w : weights)
    EXPECT_EQ(w, 1.0f);
  weights.clear();
  // The walk above ended at x 8, so the focus does not move here, and it is force_change alone
  // that starts the blend.
  run_frames(2, [](int frame, Camera& m) {
    m.focus = {8, 0, 5};
    if (frame == 0)
      m.force_change = 1;
  });
  EXPECT_LT(weights[0], 1.0f);
  // The request is used up by the change it starts, so it has to be raised again for another.
  EXPECT_EQ(load(1).force_change, 0);
}

TEST_F(ZoneModeTest, OwnSettingsAndFixedPositions) {
  const uint32_t a = zones.add_settings({.type = 3, .distance = 400, .pitch = 10});
  zones.add_zone(a, -1000, -1000, 1000, 1000);
  zones.install();
  run_frames(4, walk({0, 0, 0}, {2, 0, 0}));
  run_frames(60, [](int frame, Camera& m) {
    m.focus = {static_cast<float>(frame), 0, 0};
    // The values are written in frame 0 only and stay in the record, so the remaining frames show
    // the blend running on from them.
    if (frame == 0) {
      m.use_own = 1;
      m.own = {.type = 0, .distance = 250, .pitch = 35, .b = {100, 0, 0}, .view_pitch = 8};
      m.next_fixed = {40, 15, -60};
      m.next_blend_speed = 2.0f;
      m.ease_start = 0.3f;
    }
  });
  EXPECT_EQ(load(1).current_fixed, (V3{40, 15, -60}));
  // The focus stays at height 0, so the 15 can only come from the y of the fixed position.
  EXPECT_EQ(load(1).followed_height, 15.0f);
  run_frames(40, [](int frame, Camera& m) {
    // Starts at 60, one step after the last focus x of 59, so the return to the zone's settings
    // comes without a jump in position.
    m.focus = {60.0f + static_cast<float>(frame), 0, 0};
    if (frame == 0)
      m.use_own = 0;  // back to the zone's settings: the fixed positions move to the previous side
  });
}

TEST_F(ZoneModeTest, ControlBitsAndOffsetsSteerTheHeights) {
  const uint32_t a = zones.add_settings({.type = 0, .distance = 300, .pitch = 20, .b = {50, 0, -100}, .view_pitch = 4});
  zones.add_zone(a, -1000, -1000, 1000, 1000, -500.0f);
  zones.install();
  guest::store<float>(rdram, kPitchOffset, 0.0f);
  run_frames(5);
  guest::store<float>(rdram, kPitchOffset, 7.5f);
  guest::store<float>(rdram, kYawOffset, -30.0f);
  // The offsets live in guest globals outside the record, so loading the camera does not pick them
  // up and the model has to be given the same values by hand.
  globals.pitch_offset = 7.5f;
  globals.yaw_offset = -30.0f;
  struct Phase {
    uint16_t control;
    float rise;
  } phases[] = {{0, 4}, {2, 4}, {4, 4}, {1, 4}, {0, -6}, {6, 3}};
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.control);
    // Taken before the phase starts, as the height that must be found unchanged after its 12
    // frames.
    const V3 eye = load(1).eye;
    run_frames(12, [&](int frame, Camera& m) {
      m.mode_control = p.control;
      // The step is added to the current focus, so each phase goes on from where the last one
      // ended; a walk from a fixed start would jump.
      m.focus = {m.focus.x + 3.0f, m.focus.y + p.rise, m.focus.z};
      static_cast<void>(frame);
    });
    // The focus has risen by 12 * 4 = 48 units by now, yet the eye's height must be exactly the
    // one it had before the phase.
    if (p.control == 2) {
      EXPECT_EQ(load(1).eye.y, eye.y);  // heights held while x and z move
    }
  }
}

}  // namespace
}  // namespace camera_zone_test
}  // namespace game
