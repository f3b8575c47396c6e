#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "camera_fixture.h"
#include "game_data/player_record.h"

namespace game {
namespace camera_screen_offset_test {
namespace {

using namespace camera_model;
using guest::addr_t;

constexpr addr_t kOut = 0x80130000;

// update_camera_screen_offset against the model, frame by frame, on camera 1 looking
// down -z from (0, 300, 600) at its focus point's ground.
class ScreenOffsetTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    camera_build_viewport(rdram, 1, 0, 0, 320, 240);
    Camera c = load(1);
    c.flags = static_cast<uint16_t>(kCameraInUse | kCameraScreenOffset);
    c.eye = {0, 300, 600};
    c.at = {0, 0, 0};
    c.yaw = 0.0f;  // looking toward -z
    c.mode_yaw = 0.0f;
    store(1, c);
    store_matrix(rdram, camera_address(1) + 0x114, look_at(world, c.eye, c.at).m);
  }
  void run_frames(int frames, const std::function<void(int, Camera&)>& move = {}) {
    zones.connect(world);
    Camera m = load(1);
    Matrix projection = load_matrix(rdram, camera_address(1) + 0x0D4);
    const Matrix view = load_matrix(rdram, camera_address(1) + 0x114);
    side_by_side(1, frames, m, move, [&] {
      update_camera_screen_offset(rdram, record(1));
      const Matrix offset = screen_offset(world, m, projection, view);
      expect_same(load(1), m);
      const Matrix got = load_matrix(rdram, camera_address(1) + 0x154),
                   p = load_matrix(rdram, camera_address(1) + 0x0D4);
      for (size_t e = 0; e < 16; ++e) {
        EXPECT_EQ(bits(got[e]), bits(offset[e])) << "offset matrix " << e;
        EXPECT_EQ(bits(p[e]), bits(projection[e])) << "projection " << e;
      }
      offsets.push_back(m.offset);
      goals.push_back(m.offset_goal);
    });
  }
  void stick(int32_t x, uint32_t flags2 = 0, int16_t partner = 0) {
    set_player(0, 0, {}, 0, flags2, x);
    guest::store<int16_t>(rdram, kPartnerStickX, partner);
    world.partner_stick_x = partner;
  }

  ZoneFixture zones{rdram};
  std::vector<float> offsets, goals;
};

TEST_F(ScreenOffsetTest, TheStickHasToKeepItsSideForSixFrames) {
  stick(20);
  run_frames(60);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(goals.at(static_cast<size_t>(k)), 0.0f) << k;
  EXPECT_GT(goals.at(5), 0.0f);
  EXPECT_EQ(offsets.at(4), 0.0f);
  for (size_t k = 1; k < offsets.size(); ++k)
    EXPECT_LE(offsets[k] - offsets[k - 1], 3.0f + 1e-4f) << k;
  EXPECT_EQ(offsets.back(), goals.back());  // the last stretch below the snap threshold is covered at once
  // to the other side: the goal changes sign six frames later and the speed ramp restarts
  offsets.clear();
  goals.clear();
  stick(-5);
  run_frames(80);
  EXPECT_GT(goals.at(4), 0.0f);
  EXPECT_LT(goals.at(5), 0.0f);
  EXPECT_LT(offsets.back(), 0.0f);
}

TEST_F(ScreenOffsetTest, AStickThatFlipsEveryFrameLeavesTheGoalAlone) {
  run_frames(40, [this](int frame, Camera&) { stick(frame % 2 == 0 ? 30 : -30); });
  for (const float g : goals)
    EXPECT_EQ(g, 0.0f);
  // without a stick the offset stays where it is
  stick(0);
  Camera c = load(1);
  c.offset = 12.5f;
  c.offset_goal = 40.0f;
  c.offset_speed = 0.5f;
  c.offset_moving = 1;
  store(1, c);
  run_frames(5);
  EXPECT_EQ(load(1).offset, 12.5f);
  EXPECT_EQ(load(1).offset_speed, 0.0f);
}

TEST_F(ScreenOffsetTest, WhileRidingThePartnersStickCounts) {
  stick(-40, PlayerRecord::kRidingPartner, 25);
  run_frames(12);
  EXPECT_GT(goals.back(), 0.0f);
}

TEST_F(ScreenOffsetTest, ACentredCameraReturnsToTheMiddle) {
  stick(50);
  Camera c = load(1);
  c.offset = 20.0f;
  c.offset_goal = 60.0f;
  c.flags |= kCameraCentred;
  store(1, c);
  run_frames(12);
  EXPECT_EQ(offsets.back(), 0.0f);
  for (size_t k = 1; k < offsets.size(); ++k)
    EXPECT_GE(offsets[k], offsets[k - 1] - 3.0f - 1e-4f) << k;
  // the zone-driven mode's type-4 settings centre it too
  const uint32_t fixed = zones.add_settings({.type = 4, .distance = 300, .b = {0, 0, 0}});
  Camera z = load(1);
  z.flags &= static_cast<uint16_t>(~kCameraCentred);
  z.offset = -9.0f;
  z.current_settings = static_cast<int32_t>(fixed);
  store(1, z);
  offsets.clear();
  run_frames(5);
  EXPECT_EQ(offsets.back(), 0.0f);
}

TEST_F(ScreenOffsetTest, TheOffsetNeverCarriesTheViewPastARailZonesEdge) {
  // The focus point stands in an open zone; to its right lies a rail zone, whose
  // triangles' edges the offset point must not cross.
  const uint32_t open = zones.add_settings({.type = 3, .distance = 300});
  const uint32_t rail = zones.add_settings({.type = 2, .distance = 300, .a = {0, 0, -100}, .b = {100, 0, 100}});
  zones.add_zone(open, -1000, -1000, 30, 1000);
  zones.add_zone(rail, 30, -1000, 1000, 1000);
  zones.install();
  stick(20);
  run_frames(80, [](int, Camera& m) { m.focus = {5, 0, 7}; });
  EXPECT_GT(offsets.back(), 0.0f);
  EXPECT_LE(offsets.back(), 25.0f + 1e-3f);  // cut back to the edge at x = 30
  // walking into the rail zone: the first edge check projects the focus point to find its side
  run_frames(30, [](int frame, Camera& m) { m.focus = {5.0f + 4.0f * static_cast<float>(frame), 0, 7}; });
  EXPECT_EQ(load(1).first_run, 0);
  // and back, then toward the other side
  stick(-20);
  run_frames(60, [](int frame, Camera& m) { m.focus = {125.0f - 4.0f * static_cast<float>(frame), 0, 7}; });
  // into the rail zone again from the open one: the side comes from the motion
  stick(20);
  run_frames(60, [](int, Camera& m) { m.focus = {0, 0, 7}; });
  run_frames(20, [](int frame, Camera& m) { m.focus = {20.0f + 2.0f * static_cast<float>(frame), 0, 7}; });
  EXPECT_EQ(load(1).offset, 0.0f);  // it pointed to the side the focus point is on
  // standing on the edge itself: the crossing is at the focus point, so no offset is left
  stick(20);
  run_frames(40, [](int, Camera& m) { m.focus = {29.0f, 0, 7}; });
  EXPECT_GT(load(1).offset, 0.0f);
  run_frames(3, [](int, Camera& m) { m.focus = {30.0f, 0, 7}; });
  EXPECT_EQ(load(1).offset, 0.0f);
}

TEST_F(ScreenOffsetTest, ATurnedCameraLeadsAlongItsYaw) {
  const uint32_t open = zones.add_settings({.type = 3, .distance = 300});
  const uint32_t rail = zones.add_settings({.type = 5, .distance = 300, .a = {0, 0, -100}, .b = {100, 0, 100}});
  zones.add_zone(open, -1000, -1000, 1000, 40);
  zones.add_zone(rail, -1000, 40, 1000, 1000);
  zones.install();
  Camera c = load(1);
  c.mode_yaw = 90.0f;
  c.yaw = 270.0f;
  store(1, c);
  stick(20);
  run_frames(80, [](int, Camera& m) { m.focus = {3, 0, 25}; });
  EXPECT_GT(offsets.back(), 0.0f);
  EXPECT_LE(offsets.back(), 15.0f + 1e-3f);  // cut back to the edge at z = 40
}

TEST_F(ScreenOffsetTest, SegmentZonesLimitTheOffsetAtTheirEnds) {
  const uint32_t segment =
      zones.add_settings({.type = 6, .distance = 300, .a = {-50, 0, -20}, .b = {50, 0, 20}, .constraint = 1});
  const uint32_t beyond = zones.add_settings({.type = 3, .distance = 300});
  zones.add_zone(segment, -200, -1000, 200, 1000);
  zones.add_zone(beyond, 200, -1000, 1000, 1000);
  zones.install();
  stick(20);
  // beside the segment: the lines square to it at its ends limit the offset
  run_frames(80, [](int, Camera& m) { m.focus = {40, 0, 10}; });
  EXPECT_GT(offsets.back(), 0.0f);
  EXPECT_LT(offsets.back(), 20.0f);
  // past its end: the span side
  run_frames(40, [](int frame, Camera& m) { m.focus = {60.0f + static_cast<float>(frame), 0, 10}; });
  stick(-20);
  run_frames(40, [](int frame, Camera& m) { m.focus = {-40.0f - 2.0f * static_cast<float>(frame), 0, -10}; });
  // with the camera turned the offset point moves along z
  Camera turned = load(1);
  turned.mode_yaw = 90.0f;
  turned.yaw = 270.0f;
  store(1, turned);
  stick(30);
  run_frames(50, [](int frame, Camera& m) { m.focus = {0, 0, -30.0f + static_cast<float>(frame)}; });
}

TEST_F(ScreenOffsetTest, CrossingTestsAndTheSpanSide) {
  struct Case {
    float x1, z1, x2, z2, x3, z3, x4, z4;
    int32_t line, segment;
  } cases[] = {
      {0, 0, 10, 0, 5, -5, 5, 5, 1, 1},    // a plain crossing
      {0, 0, 10, 0, 20, -5, 20, 5, 1, 0},  // beyond the first segment's end
      {0, 0, 10, 0, 5, 0, 5, 5, 1, 1},     // P3 on the line, P4 off it
      {0, 0, 10, 0, 2, 0, 8, 0, 0, 0},     // both on the line
      {0, 0, 10, 0, 2, 1, 8, 3, 0, 0},     // both on one side
      {0, 0, 0, 0, 1, -1, 1, 1, 0, 0},     // P1 = P2
      {0, 0, 10, 10, 3, 3, 3, 3, 0, 0},    // P3 = P4
      {-3, 7, 4, -2, -10, -10, 9, 12, 1, 1},
      {0, 0, 1, 100, -50, 50, 50, 51, 1, 1},  // a steep first line: the other solution
      {0, 0, 0, 10, -5, 20, 5, 20, 1, 0},     // beyond the end of an upright first segment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << " " << c.z1 << " " << c.x3 << " " << c.z3);
    for (addr_t k = 0; k < 3; ++k)
      guest::store<float>(rdram, kOut + 4 * k, -1.0f);
    EXPECT_EQ(line_crosses_segment(rdram, c.x1, c.z1, c.x2, c.z2, c.x3, c.z3, c.x4, c.z4, kOut, kOut + 4, kOut + 8),
              c.line);
    const auto line = crossing_distance(c.x1, c.z1, c.x2, c.z2, c.x3, c.z3, c.x4, c.z4, false);
    ASSERT_EQ(line.has_value(), c.line == 1);
    if (line) {
      EXPECT_EQ(guest::load<float>(rdram, kOut + 8), *line);
    }
    for (addr_t k = 0; k < 3; ++k)
      guest::store<float>(rdram, kOut + 4 * k, -1.0f);
    // through the entry: f12, f14, a2, a3 and the stack
    ctx.f12.fl = c.x1;
    ctx.f14.fl = c.z1;
    ctx.r6 = static_cast<int32_t>(std::bit_cast<uint32_t>(c.x2));
    ctx.r7 = static_cast<int32_t>(std::bit_cast<uint32_t>(c.z2));
    const float stack[] = {c.x3, c.z3, c.x4, c.z4};
    for (addr_t k = 0; k < 4; ++k)
      guest::store<float>(rdram, kStackTop + 16 + 4 * k, stack[k]);
    for (addr_t k = 0; k < 3; ++k)
      guest::store<uint32_t>(rdram, kStackTop + 32 + 4 * k, kOut + 4 * k);
    EXPECT_EQ(static_cast<int32_t>(run(0x800322DC)), c.segment);  // segments_cross
    if (c.segment == 0) {
      EXPECT_EQ(guest::load<float>(rdram, kOut + 8), -1.0f);  // nothing stored
    } else {
      EXPECT_EQ(guest::load<float>(rdram, kOut + 8), *line);
    }
  }
  // A crossing's place and distance from P3.
  line_crosses_segment(rdram, 0, 0, 10, 0, 5, -4, 5, 6, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(guest::load<float>(rdram, kOut), 5.0f);
  EXPECT_EQ(guest::load<float>(rdram, kOut + 4), 0.0f);
  EXPECT_EQ(guest::load<float>(rdram, kOut + 8), 16.0f);

  const uint32_t segment = zones.add_settings({.type = 6, .a = {0, 0, 0}, .b = {100, 0, 0}});
  const uint32_t other = zones.add_settings({.type = 5, .a = {0, 0, 0}, .b = {100, 0, 0}});
  zones.connect(world);
  struct Side {
    float x, z;
    int32_t side;
  } sides[] = {{-10, 5, -1}, {110, -5, 1}, {50, 30, 0}, {0, 9, 0}, {100, 0, 0}};
  for (const Side& s : sides) {
    EXPECT_EQ(camera_segment_span_side(rdram, CameraZoneSettings(rdram, segment), s.x, s.z), s.side) << s.x;
    EXPECT_EQ(span_side(world, segment, s.x, s.z), s.side);
    EXPECT_EQ(camera_segment_span_side(rdram, CameraZoneSettings(rdram, other), s.x, s.z), 0);
    EXPECT_EQ(camera_segment_span_side(rdram, CameraZoneSettings(rdram, 0), s.x, s.z), 0);
  }
}

TEST_F(ScreenOffsetTest, TheZoneLookUpReportsItsEntry) {
  const uint32_t s = zones.add_settings({.type = 3});
  zones.add_zone(s, -10, -10, 10, 10);
  zones.add_zone(s, 20, -10, 40, 10, 5.0f);
  zones.install();
  guest::store<uint32_t>(rdram, kOut, 0xDEADBEEF);
  EXPECT_EQ(get_camera_zone_settings_and_entry(rdram, 30, 10, 0, kOut), s);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kOut), guest::load<uint32_t>(rdram, 0x800D91D4) + 28);
  guest::store<uint32_t>(rdram, kOut, 0xDEADBEEF);
  EXPECT_EQ(get_camera_zone_settings_and_entry(rdram, 100, 10, 0, kOut), 0u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kOut), 0xDEADBEEFu);  // left alone on a miss
  EXPECT_EQ(get_camera_zone_settings_and_entry(rdram, 0, 10, 0, 0), s);
}

}  // namespace
}  // namespace camera_screen_offset_test
}  // namespace game
