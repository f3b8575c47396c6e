#include <gtest/gtest.h>

#include <functional>

#include "camera_fixture.h"
#include "platform/testing/child_process.h"

namespace game {
namespace camera_modes_test {
namespace {

using namespace camera_model;

class CameraModeTest : public CameraTest {
 protected:
  using GuestMode = void (*)(guest::Rdram, CameraRecord);
  using ModelMode = std::function<void(const World&, Camera&)>;

  // Runs the guest mode and the model side by side from the same start, moving the
  // follow and focus points each frame, and compares every modelled field.
  void run_frames(GuestMode guest_mode, const ModelMode& model_mode, Camera start, int frames,
                  const std::function<void(int, Camera&)>& move = {}) {
    store(1, start);
    Camera m = start;
    side_by_side(1, frames, m, move, [&] {
      guest_mode(rdram, record(1));
      model_mode(world, m);
      expect_same(load(1), m);
    });
  }

  Camera start(std::array<int16_t, 8> settings, V3 follow, V3 focus) {
    Camera c = load(1);
    c.settings = settings;
    c.follow = follow;
    c.focus = focus;
    return c;
  }
};

TEST_F(CameraModeTest, FixedModeResetsOntoTheZAxisAndOtherwiseOnlyDerivesItsAngles) {
  const Camera c = start({}, {}, {});
  run_frames(update_camera_mode_fixed, mode_fixed, c, 1);
  EXPECT_EQ(load(1).eye, (V3{0, 0, -1000.0f}));
  EXPECT_EQ(load(1).yaw, 180.0f);
  EXPECT_EQ(load(1).pitch, 0.0f);

  world.scale = 2.5f;
  guest::store<float>(rdram, kDistanceScale, 2.5f);
  Camera placed = load(1);
  placed.reset = 1;
  run_frames(update_camera_mode_fixed, mode_fixed, placed, 1);
  placed = load(1);
  placed.eye = {30, 40, -50};
  placed.at = {-10, 55, 20};
  run_frames(update_camera_mode_fixed, mode_fixed, placed, 2);
  EXPECT_EQ(load(1).eye, (V3{30, 40, -50}));
}

TEST_F(CameraModeTest, AimModeOverATableOfSettingsAndPaths) {
  struct Case {
    std::array<int16_t, 8> settings;
    float scale;
    V3 follow, focus, step;
  } cases[] = {
      {{15, 1, 3, 2}, 1.0f, {0, 0, 0}, {300, 0, -200}, {7, 1, -3}},
      {{-10, 0, 5, 4}, 2.0f, {100, 50, 100}, {-400, 20, 100}, {0, 0, 0}},
      {{30, 4, 2, 1}, 0.5f, {10, 0, 10}, {10, 0, 10}, {-5, 0, 5}},  // inside the dead radius
      {{0, 2, 4, 3}, 1.0f, {0, 10, 0}, {-1000, 10, 1000}, {25, 0, 25}},
      {{5, 1, 3, 0}, 1.0f, {0, 0, 0}, {0, 0, -100}, {0, 0, 0}},  // exactly on the dead radius: aimed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings[0]);
    world.scale = c.scale;
    guest::store<float>(rdram, kDistanceScale, c.scale);
    Camera s = start(c.settings, c.follow, c.focus);
    s.reset = 1;
    s.mode_yaw = 33.0f;  // the last valid aim before the first frame
    run_frames(update_camera_mode_aim_at_focus, mode_aim, s, 40, [&](int, Camera& m) {
      m.follow = {m.follow.x + c.step.x, m.follow.y + c.step.y, m.follow.z + c.step.z};
    });
  }
}

TEST_F(CameraModeTest, AimModeEasesTheShortWayAndLeavesTheCircle) {
  Camera s = start({0, 0, 2, 0}, {0, 0, 0}, {0, 0, -500});  // aim 0 from the follow point toward -z
  s.reset = 0;
  s.eased_yaw = 350.0f;
  store(1, s);
  guest::store<float>(rdram, camera_address(1) + 0x088, 350.0f);
  // an aim of 10: the focus point lies at heading 10 from the follow point
  const float r = 10.0f * std::numbers::pi_v<float> / 180.0f;
  store_v3(rdram, camera_address(1) + 0x060, V3{500.0f * std::sin(r), 0, -500.0f * std::cos(r)});
  const float aim = angle_to_point(rdram, 0, 0, 500.0f * std::sin(r), -500.0f * std::cos(r));
  update_camera_mode_aim_at_focus(rdram, record(1));
  EXPECT_EQ(load(1).eased_yaw, 350.0f + (360.0f - 350.0f + aim) / 10.0f);
  EXPECT_NEAR(load(1).eased_yaw, 352.0f, 1e-3f);
  for (int frame = 0; frame < 200; ++frame)
    update_camera_mode_aim_at_focus(rdram, record(1));
  EXPECT_NEAR(load(1).eased_yaw, 360.0f + aim, 1e-3f);  // near 370, not 10
}

TEST_F(CameraModeTest, OrbitModeCapsTheSteps) {
  Camera s = start({20, 45, 300, 40}, {0, 0, 0}, {});
  s.reset = 1;
  run_frames(update_camera_mode_orbit, mode_orbit, s, 1);
  const Camera before = load(1);
  // the follow point jumps 100 in x: the look-at point moves 8 a frame until the gap is under 16
  run_frames(update_camera_mode_orbit, mode_orbit, before, 12, [](int frame, Camera& m) {
    if (frame == 0)
      m.follow.x = 100.0f;
  });
  const float xs[] = {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 94};
  Camera g = before;
  g.follow.x = 100.0f;
  store(1, g);
  for (const float x : xs) {
    const V3 eye = load(1).eye;
    update_camera_mode_orbit(rdram, record(1));
    EXPECT_EQ(load(1).at.x, x);
    EXPECT_LE(std::fabs(load(1).eye.x - eye.x), 16.0f);
  }
  // however far the wanted eye is, the eye moves at most 16 per axis
  Camera far = load(1);
  far.settings[2] = 30000;
  run_frames(update_camera_mode_orbit, mode_orbit, far, 5);
  world.scale = 1.5f;
  guest::store<float>(rdram, kDistanceScale, 1.5f);
  Camera scaled = start({-30, 200, 250, -20}, {-40, 20, 60}, {});
  scaled.reset = 1;
  run_frames(update_camera_mode_orbit, mode_orbit, scaled, 20,
             [](int frame, Camera& m) { m.follow.z += static_cast<float>(frame) * 3.0f; });
}

TEST_F(CameraModeTest, BoundedModeKeepsTheLookAtPointInItsBox) {
  struct Case {
    std::array<int16_t, 8> settings;
    V3 focus;
  } cases[] = {{{100, 50, 400, 30}, {250, 10, -70}},
               {{100, 50, 400, 30}, {-20, 10, 20}},
               {{0, 0, 300, 0}, {77, 5, -90}},  // limits 0 pin x and z to 0
               {{-20, 10, 100, 10}, {5, 0, 5}}};
  for (const Case& c : cases) {
    Camera s = start(c.settings, {1, 2, 3}, c.focus);
    s.reset = 1;
    run_frames(update_camera_mode_bounded, mode_bounded, s, 3, [](int, Camera& m) { m.follow.y += 5.0f; });
  }
  EXPECT_EQ(load(1).mode_yaw, 0.0f);
}

TEST_F(CameraModeTest, SideScrollFollowsAndLeadsAheadOfThePlayer) {
  Camera s = start({}, {0, 0, 0}, {0, 0, 0});
  s.reset = 1;
  s.side_facing = 0;
  run_frames(update_camera_mode_side_scroll, mode_side_scroll, s, 1);
  // standing still: 5 % of the gap a frame, at most 1 unit
  set_player(0.0f, 90.0f);
  Camera g = load(1);
  g.focus.x = 500.0f;
  store(1, g);
  const float x = load(1).at.x;
  update_camera_mode_side_scroll(rdram, record(1));
  EXPECT_EQ(load(1).at.x, x + 1.0f);
  // the player turns toward -x: the lead changes sign 16 updates later
  set_player(4.0f, 270.0f);
  Camera turned = load(1);
  turned.side_lead = 35.0f;
  turned.side_countdown = 0;
  turned.side_facing = 0;
  store(1, turned);
  for (int n = 0; n < 16; ++n) {
    update_camera_mode_side_scroll(rdram, record(1));
    EXPECT_EQ(load(1).side_countdown, 15 - n);
    EXPECT_EQ(load(1).side_lead, 35.0f);
  }
  update_camera_mode_side_scroll(rdram, record(1));
  EXPECT_EQ(load(1).side_lead, -35.0f);

  // the whole path against the model: turns, a pause toward +z, speeds and the freeze
  struct Step {
    float speed, yaw;
    uint16_t control;
  } path[] = {{0, 90, 0}, {2, 90, 0}, {4, 270, 0}, {4, 270, 0}, {1, 0, 0}, {3, 85, 1}, {6, 95, 1}, {0, 180, 0}};
  Camera model = load(1);
  run_frames(update_camera_mode_side_scroll, mode_side_scroll, model, 8 * 12, [&](int frame, Camera& m) {
    const Step& st = path[frame / 12];
    set_player(st.speed, st.yaw);
    m.mode_control = st.control;
    m.focus = {m.focus.x + st.speed * (st.yaw < 180 ? 1.0f : -1.0f), m.focus.y + 0.5f, m.focus.z - 1.0f};
  });
}

TEST_F(CameraModeTest, ZoomOrbitDefaultsZoomsAndReportsToTheBattle) {
  Camera s = start({}, {10, 20, 30}, {5, 5, 5});
  s.reset = 1;
  V3 battle;
  const auto model = [&](const World& w, Camera& m) { mode_zoom_orbit(w, m, battle); };
  run_frames(update_camera_mode_zoom_orbit, model, s, 1);
  EXPECT_EQ(load(1).fov, 25.0f);
  EXPECT_EQ(load(1).at, (V3{10, 20, 30}));
  EXPECT_EQ(load(1).eye, (V3{10, 20, 30 + 100.0f * cosine_radians(rdram, 0.0f)}));
  EXPECT_EQ(load_v3(rdram, kBattleLookAt), (V3{10, 20, 30}));

  struct Case {
    std::array<int16_t, 8> settings;
    float fov;
  } cases[] = {
      {{0, 250, 200, 30, 45, 128}, 12.0f}, {{0, 80, 30, -20, 300, -77}, 83.0f}, {{0, 120, -100, 10, -90, 0}, -25.0f}};
  for (const Case& c : cases) {
    Camera z = start(c.settings, {-40, 7, 9}, {3, 4, -5});
    run_frames(update_camera_mode_zoom_orbit, model, z, 3, [](int, Camera& m) { m.follow.x += 11.0f; });
    EXPECT_EQ(load(1).fov, c.fov);
    EXPECT_EQ(load_v3(rdram, kBattleLookAt), load(1).at);
  }
  // a height setting of 128 lifts the look-at point by exactly 0.5
  Camera lift = start({0, 100, 100, 0, 0, 128}, {0, 10, 0}, {0, 0, 0});
  store(1, lift);
  update_camera_mode_zoom_orbit(rdram, record(1));
  EXPECT_EQ(load(1).at.y, 10.5f);
  // held: eye, look-at point and field of view stay, the angles and the report do not
  Camera held = load(1);
  held.settings[0] = 1;
  held.eye = {400, 300, 200};
  held.fov = 60.0f;
  run_frames(update_camera_mode_zoom_orbit, model, held, 2);
  EXPECT_EQ(load(1).eye, (V3{400, 300, 200}));
  EXPECT_EQ(load(1).fov, 60.0f);
  EXPECT_EQ(load_v3(rdram, kBattleLookAt), load(1).at);
  // the second reset request resets too
  Camera again = load(1);
  again.reset2 = 1;
  run_frames(update_camera_mode_zoom_orbit, model, again, 1);
  EXPECT_EQ(load(1).settings, (std::array<int16_t, 8>{0, 100, 100, 0, 0, 0, 0, 0}));  // 6 and 7 untouched
}

TEST_F(CameraModeTest, PlayerZoomOrbitFollowsThePlayer) {
  Camera s = start({0, 0, 0, 0, 0, 55}, {1, 2, 3}, {9, 9, 9});
  s.reset2 = 1;
  set_player(0, 0, {100, 20, -50});
  run_frames(update_camera_mode_player_zoom_orbit, mode_player_zoom_orbit, s, 1);
  EXPECT_EQ(load(1).follow, (V3{100, 80, 350}));
  EXPECT_EQ(load(1).settings[5], 55);  // setting 5 and the focus point are not reset
  EXPECT_EQ(load(1).focus, (V3{9, 9, 9}));
  set_player(0, 0, {120, 40, -60}, 0x2u);  // jumping
  run_frames(update_camera_mode_player_zoom_orbit, mode_player_zoom_orbit, load(1), 1);
  EXPECT_EQ(load(1).follow, (V3{120, 80, 340}));  // the height stays while jumping
  set_player(0, 0, {130, 10, -70}, 0x4u);         // and while falling
  run_frames(update_camera_mode_player_zoom_orbit, mode_player_zoom_orbit, load(1), 1);
  EXPECT_EQ(load(1).follow, (V3{130, 80, 330}));
  Camera tilted = load(1);
  tilted.settings = {0, 300, 50, 25, 60, 0, 0, 100};
  run_frames(update_camera_mode_player_zoom_orbit, mode_player_zoom_orbit, tilted, 2);
}

TEST_F(CameraModeTest, AZeroZoomMeetsTheDivisionTrap) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([&] {
    Camera z = start({0, 100, 0, 0, 0, 0}, {}, {});
    z.reset = 0;
    store(1, z);
    update_camera_mode_zoom_orbit(rdram, record(1));
  });
  EXPECT_EQ(child.exit_code, 1);
  EXPECT_NE(child.out.find("Encountered break at original vram 0x8002F990"), std::string::npos) << child.out;
}

}  // namespace
}  // namespace camera_modes_test
}  // namespace game
