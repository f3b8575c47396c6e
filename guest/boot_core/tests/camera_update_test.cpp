/*
 * Checks the per-frame camera update and the projection of points to the screen against a model.
 * FrameModel loads the four camera records and their matrices once, then carries its own state
 * forward, so a difference is not hidden by reloading. For each frame the fixture runs the guest
 * routine first, then steps the model and compares the two, the matrices bit for bit. The
 * projection tests reuse that fixture, read a camera's matrix from guest memory and compare the
 * guest's screen position with the model's or with fixed numbers.
 */
#include <gtest/gtest.h>

#include <bit>

#include "boot_core/utilities.h"
#include "camera_fixture.h"

namespace game {
namespace camera_update_test {
namespace {

using namespace camera_model;
using guest::addr_t;

constexpr addr_t kOut = 0x80130000;

// The model of one whole update_cameras call over the four cameras.
struct FrameModel {
  std::array<Camera, 4> cams;
  std::array<Matrix, 4> projection, view;
  std::array<uint16_t, 4> norm{};
  std::array<std::array<int16_t, 3>, 4> on_screen{};
  // One set serves all cameras: each look-at overwrites it, so after a frame it holds the
  // directions of the last camera updated, and those are compared with the guest's.
  std::array<int8_t, 3> right{}, up{};
  ZoneGlobals zone;
  V3 battle;

  // Matrices, norm and screen points are loaded along with the records because a skipped camera
  // must keep its old values and because the screen offset is worked out from the projection
  // already in place.
  void load(Rdram rdram) {
    for (int i = 0; i < 4; ++i) {
      cams[static_cast<size_t>(i)] = load_camera(rdram, camera_address(i));
      projection[static_cast<size_t>(i)] = load_matrix(rdram, camera_address(i) + 0x0D4);
      view[static_cast<size_t>(i)] = load_matrix(rdram, camera_address(i) + 0x114);
      norm[static_cast<size_t>(i)] = guest::load<uint16_t>(rdram, camera_address(i) + 0x038);
      for (addr_t k = 0; k < 3; ++k)
        on_screen[static_cast<size_t>(i)][k] = guest::load<int16_t>(rdram, camera_address(i) + 0x032 + 2 * k);
    }
  }

  // Steps the cameras in index order. Within a camera the order matters: the mode sets the eye and
  // the look-at point, the view is built from them, the projection from the view, and the focus
  // point is projected last.
  void update(const World& w, Rdram rdram) {
    for (size_t i = 0; i < 4; ++i) {
      Camera& m = cams[i];
      // A free slot has flags 0 and a disabled camera has bit 1 set. Both are passed over with
      // their matrices and screen values untouched.
      if (m.flags == 0 || (m.flags & 2) != 0)
        continue;
      // The sign is kept while widening, so mode -1 becomes 0xFFFFFFFF and falls into the default
      // case together with the modes above 5.
      const uint32_t mode = static_cast<uint32_t>(static_cast<int32_t>(m.mode));
      switch (mode) {
        case 0:
          mode_fixed(w, m);
          break;
        case 1:
          mode_aim(w, m);
          break;
        case 2:
          mode_orbit(w, m);
          break;
        case 3:
          // The zone mode is also given the guest address of the camera's own settings, which lie
          // at 0x4D8 in its record, because settings are identified by address.
          mode_zone(w, m, zone, camera_address(static_cast<int>(i)) + 0x4D8);
          break;
        case 4:
          mode_bounded(w, m);
          break;
        case 5:
          mode_side_scroll(w, m);
          break;
        default:
          mode_zoom_orbit(w, m, battle);
          break;
      }
      const View v = look_at(w, m.eye, m.at);
      view[i] = v.m;
      right = v.right, up = v.up;
      // Bit 0x10 picks the orthographic branch: a width of 320 spans -160 to 160. It leaves out
      // the view matrix, so moving the eye does not move points on the screen, and it leaves norm
      // and the offset matrix as they were.
      if ((m.flags & 0x10) != 0) {
        projection[i] =
            ortho(static_cast<float>(-m.width * 0.5), static_cast<float>(m.width * 0.5),
                  static_cast<float>(-m.height * 0.5), static_cast<float>(m.height * 0.5), -1000.0f, 1000.0f);
      } else {
        Matrix offset;
        // This must come before projection[i] is overwritten: the offset is computed from the
        // previous projection together with the view just built.
        if ((m.flags & 4) != 0)
          offset = screen_offset(w, m, projection[i], view[i]);
        Matrix p = perspective(w, m.fov, static_cast<float>(m.width) / static_cast<float>(m.height), m.near_clip,
                               m.far_clip, &norm[i]);
        // The extra matrix is read from guest memory, not from the model. As the guest has already
        // run this frame, it relies on the guest leaving 0x194 unchanged.
        if ((m.flags & 8) != 0)
          p = multiply(load_matrix(rdram, camera_address(static_cast<int>(i)) + 0x194), p);
        if ((m.flags & 4) != 0)
          p = multiply(offset, p);
        // With every perspective flag set, the product is view, offset, extra matrix, perspective,
        // in that order. Changing the order changes the result.
        projection[i] = multiply(view[i], p);
        if ((m.flags & 4) != 0)
          offset_matrix[i] = offset;
      }
      // Each focus point goes through the projection and rectangle of camera 0, not the camera's
      // own. Camera 0 is stepped first, so the others see its new matrix; if it is skipped, its
      // old one is used.
      const Camera& c0 = cams[0];
      const Screen s = project(w, projection[0], c0.width, c0.height, c0.left, c0.top, m.focus);
      on_screen[i] = {static_cast<int16_t>(s.x), static_cast<int16_t>(s.y), static_cast<int16_t>(s.depth)};
    }
  }

  void expect_matches(Rdram rdram) const {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const size_t k = static_cast<size_t>(i);
      expect_same(load_camera(rdram, camera_address(i)), cams[k]);
      const Matrix p = load_matrix(rdram, camera_address(i) + 0x0D4), v = load_matrix(rdram, camera_address(i) + 0x114);
      // Comparing bit patterns means that an error in the last place, or -0.0 in place of 0.0,
      // counts as a failure.
      for (size_t e = 0; e < 16; ++e) {
        EXPECT_EQ(bits(v[e]), bits(view[k][e])) << "view " << e;
        EXPECT_EQ(bits(p[e]), bits(projection[k][e]))
            << "projection " << e << ": " << p[e] << " vs " << projection[k][e];
      }
      EXPECT_EQ(guest::load<uint16_t>(rdram, camera_address(i) + 0x038), norm[k]);
      for (addr_t s = 0; s < 3; ++s)
        EXPECT_EQ(guest::load<int16_t>(rdram, camera_address(i) + 0x032 + 2 * s), on_screen[k][s]) << s;
      if (offset_matrix[k]) {
        const Matrix o = load_matrix(rdram, camera_address(i) + 0x154);
        for (size_t e = 0; e < 16; ++e)
          EXPECT_EQ(bits(o[e]), bits((*offset_matrix[k])[e])) << "offset matrix " << e;
      }
    }
    for (addr_t k = 0; k < 3; ++k) {
      EXPECT_EQ(guest::load<int8_t>(rdram, kTestPool + 8 + k), right[k]);
      EXPECT_EQ(guest::load<int8_t>(rdram, kTestPool + 24 + k), up[k]);
    }
  }

  // Empty until a camera has run the perspective branch with its screen offset on; until then the
  // guest's matrix at 0x154 is not compared. Once set it stays, so later frames go on checking it.
  std::array<std::optional<Matrix>, 4> offset_matrix;
};

class CameraUpdateTest : public CameraTest {
 protected:
  // Only the disabled bit is cleared and the extra flags are added. The other bits stay, so
  // turning the screen offset off takes a separate store.
  void enable(int i, int16_t mode, uint16_t extra_flags = 0) {
    Camera c = load(i);
    c.flags = static_cast<uint16_t>((c.flags & ~kCameraDisabled) | extra_flags);
    c.mode = mode;
    store(i, c);
  }
  // Runs update_cameras and the model for some frames, with an optional change
  // before each frame applied to both.
  void run_frames(int frames, const std::function<void(int, FrameModel&)>& move = {}) {
    FrameModel model;
    model.load(rdram);
    // If the test had already failed before this call, the run goes on to its last frame;
    // otherwise the first new failure ends it.
    const bool failed_before = HasFailure();
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE(frame);
      if (move) {
        // The change is applied to a fresh copy of the guest's state and written back, and
        // separately to the model. Each side keeps its own values, so a drift between them stays
        // visible.
        FrameModel g;
        g.load(rdram);
        move(frame, g);
        for (int i = 0; i < 4; ++i)
          store(i, g.cams[static_cast<size_t>(i)]);
        move(frame, model);
      }
      run(0x8002D400);  // update_cameras
      model.update(world, rdram);
      model.expect_matches(rdram);
      EXPECT_EQ(guest::load<int16_t>(rdram, kActiveCamera), 0);
      if (HasFailure() && !failed_before)
        return;  // the first frame that differs says it all
    }
  }
};

TEST_F(CameraUpdateTest, EveryEnabledCameraRunsItsModeAndGetsItsMatrices) {
  set_player(1.5f, 90.0f, {}, 0, 0, 20);
  // Modes 1, 2, 5 and 4 run side by side, with the extra matrix on camera 1 and the orthographic
  // branch on camera 3, so both kinds of projection are built in one frame.
  enable(0, 1);
  enable(1, 2, kCameraExtraMatrix);
  enable(2, 5);
  enable(3, 4, kCameraOrthographic);
  Camera c0 = load(0);
  c0.settings = {10, 1, 4, 2, 0, 0, 0, 100};
  c0.focus = {300, 0, -300};
  store(0, c0);
  Camera c1 = load(1);
  c1.settings = {25, 60, 350, 30, 0, 0, 0, 100};
  c1.flags |= kCameraCentred;  // its screen offset returns to the centre
  store(1, c1);
  Matrix extra = identity();
  extra[0] = 1.25f, extra[13] = -3.0f;
  store_matrix(rdram, camera_address(1) + 0x194, extra);
  // Camera 0 gets the full 320 by 240 area because its rectangle places the focus points of all
  // four cameras.
  camera_build_viewport(rdram, 0, 0, 0, 320, 240);
  run_frames(30, [](int frame, FrameModel& m) {
    m.cams[0].follow = {static_cast<float>(frame) * 4.0f, 0, static_cast<float>(frame) * -2.0f};
    m.cams[1].follow = {50.0f, static_cast<float>(frame), 20.0f};
    m.cams[2].focus = {static_cast<float>(frame) * 3.0f, 10, 0};
    m.cams[3].focus = {static_cast<float>(frame) * 20.0f - 200.0f, 0, 40};
  });
}

TEST_F(CameraUpdateTest, ModesOutsideTheTableRunTheZoomOrbit) {
  for (const int16_t mode : {int16_t{6}, int16_t{9}, int16_t{-1}, int16_t{0x7FFF}}) {
    SCOPED_TRACE(mode);
    // Starting over for each mode keeps the state left by one from feeding the next.
    init_all_cameras(rdram);
    enable(2, mode);
    Camera c = load(2);
    c.follow = {10, 20, 30};
    store(2, c);
    run_frames(2);
    EXPECT_EQ(load(2).fov, 25.0f);
    EXPECT_EQ(load_v3(rdram, kBattleLookAt), (V3{10, 20, 30}));
  }
}

TEST_F(CameraUpdateTest, DisabledAndFreeCamerasAreLeftAlone) {
  enable(0, 0);
  // Camera 1 is in use but disabled and camera 2 is free. Cameras 0 and 3 are enabled around them,
  // so the loop has to carry on past both.
  guest::store<uint16_t>(rdram, camera_address(1), 0x0003);
  guest::store<uint16_t>(rdram, camera_address(2), 0);
  enable(3, 2);
  const Matrix stale = load_matrix(rdram, camera_address(1) + 0x0D4);
  const auto before1 = load(1), before2 = load(2);
  // A value other than 0 is planted so that the check in run_frames shows the update writing the
  // active camera.
  guest::store<int16_t>(rdram, kActiveCamera, 7);
  run_frames(1);
  EXPECT_EQ(load_matrix(rdram, camera_address(1) + 0x0D4), stale);
  EXPECT_EQ(load(1).eye, before1.eye);
  EXPECT_EQ(load(2).reset, before2.reset);
}

TEST_F(CameraUpdateTest, FocusPointsAreProjectedThroughCameraZero) {
  enable(0, 0);
  enable(2, 0);
  // The two rectangles differ in position and size, so a focus point of camera 2 placed through
  // its own rectangle would give other coordinates.
  camera_build_viewport(rdram, 0, 10, 20, 320, 240);
  camera_build_viewport(rdram, 2, 0, 120, 160, 120);
  for (const int i : {0, 2}) {
    Camera c = load(i);
    c.focus = {40.0f * static_cast<float>(i), 30, -600};
    c.flags &= static_cast<uint16_t>(~kCameraScreenOffset);
    store(i, c);
  }
  run_frames(1);
  const Camera c2 = load(2);
  const Screen through0 = project(world, load_matrix(rdram, camera_address(0) + 0x0D4), 320, 240, 10, 20, c2.focus);
  EXPECT_EQ(guest::load<int16_t>(rdram, camera_address(2) + 0x032), static_cast<int16_t>(through0.x));
  EXPECT_EQ(guest::load<int16_t>(rdram, camera_address(2) + 0x034), static_cast<int16_t>(through0.y));
}

class ProjectionTest : public CameraUpdateTest {
 protected:
  // As the first argument is an integer, the floats travel as bit patterns in the integer
  // registers. The three output addresses follow on the stack from offset 16.
  Screen project_guest(int camera, V3 p) {
    ctx.r4 = camera;
    ctx.r5 = static_cast<int32_t>(std::bit_cast<uint32_t>(p.x));
    ctx.r6 = static_cast<int32_t>(std::bit_cast<uint32_t>(p.y));
    ctx.r7 = static_cast<int32_t>(std::bit_cast<uint32_t>(p.z));
    guest::store<uint32_t>(rdram, kStackTop + 16, kOut);
    guest::store<uint32_t>(rdram, kStackTop + 20, kOut + 4);
    guest::store<uint32_t>(rdram, kStackTop + 24, kOut + 8);
    run(0x8002E538);  // project_to_screen
    return {guest::load<int32_t>(rdram, kOut), guest::load<int32_t>(rdram, kOut + 4),
            guest::load<int32_t>(rdram, kOut + 8)};
  }
};

TEST_F(ProjectionTest, PointsInFrontBesideAndBehindTheCamera) {
  enable(1, 0);
  camera_build_viewport(rdram, 1, 0, 0, 320, 240);
  Camera c = load(1);
  c.flags &= static_cast<uint16_t>(~kCameraScreenOffset);
  c.reset = 0;
  c.eye = {0, 50, 400};
  c.at = {0, 50, 0};
  store(1, c);
  update_cameras(rdram);
  const Matrix m = load_matrix(rdram, camera_address(1) + 0x0D4);
  // The eye is at z 400 looking towards z 0, so smaller z is in front. The point 0, 50, 0 lies on
  // the view axis and must land at 320 / 2 = 160 and 240 / 2 = 120.
  const V3 points[] = {{0, 50, 0},      {0, 50, -2000},  {120, 80, 100},  {-300, -40, 350},    // in front
                       {2000, 50, 399}, {-5000, 0, 300},                                       // beside
                       {0, 50, 800},    {30, 90, 1500},  {0, 50, 400.0f}, {1, 2, 399.9999f}};  // behind, at the eye
  for (const V3& p : points) {
    SCOPED_TRACE(::testing::Message() << p.x << " " << p.y << " " << p.z);
    EXPECT_EQ(project_guest(1, p), project(world, m, 320, 240, 0, 0, p));
  }
  // the centre of the view lands on the centre of the rectangle
  EXPECT_EQ(project_guest(1, {0, 50, 0}).x, 160);
  EXPECT_EQ(project_guest(1, {0, 50, 0}).y, 120);
  // a point in the eye's plane is inside the unprojectable band
  EXPECT_EQ(project_guest(1, {10, 50, 400}), (Screen{0, 0, 0}));
}

TEST_F(ProjectionTest, DepthClampsAndScreenCoordinatesTruncateTowardZero) {
  // A matrix of the test's own: (ox, oy, oz, ow) = (x, y, z, 1).
  Matrix m{};
  // With an identity matrix, x becomes x * 160 + 160 + 7, y becomes 120 - y * 120 + 9, and depth
  // is z + 5000 held between 0 and 10000. For example y -0.25 gives 120 + 30 + 9 = 159, and z 7000
  // gives 12000, held at 10000.
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  store_matrix(rdram, camera_address(2) + 0x0D4, m);
  camera_build_viewport(rdram, 2, 7, 9, 320, 240);
  struct Case {
    V3 p;
    Screen s;
  } cases[] = {
      {{0, 0, -6000}, {167, 129, 0}},
      {{0, 0, 7000}, {167, 129, 10000}},
      {{0, 0, 10.4f}, {167, 129, 5010}},
      {{-1.02f, 0, 0}, {4, 129, 5000}},  // 160 - 163.2 = -3.2 truncates to -3, then + 7
      {{0.5f, -0.25f, -5000.5f}, {247, 159, 0}},
      // oz + 5000 in (-1, 0]: truncated toward zero it is 0, never below; just above, 0 then 1.
      {{0, 0, -5000.0f}, {167, 129, 0}},
      {{0, 0, -5000.25f}, {167, 129, 0}},
      {{0, 0, -5000.999f}, {167, 129, 0}},
      {{0, 0, -5001.0f}, {167, 129, 0}},
      {{0, 0, -4999.999f}, {167, 129, 0}},
      {{0, 0, -4999.0f}, {167, 129, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(project_guest(2, c.p), c.s) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(ProjectionTest, AnOrthographicCameraIgnoresItsEye) {
  enable(3, 0, kCameraOrthographic);
  camera_build_viewport(rdram, 3, 0, 0, 200, 100);
  const V3 p = {30, -20, 5};
  Camera c = load(3);
  c.reset = 0;
  c.eye = {0, 0, 100};
  c.at = {0, 0, 0};
  store(3, c);
  update_cameras(rdram);
  const Screen first = project_guest(3, p);
  // The record is read again after the update, then both the eye and the look-at point are moved.
  // The same point must still give the same screen position.
  c = load(3);
  c.eye = {500, 300, -100};
  c.at = {20, 10, 0};
  store(3, c);
  update_cameras(rdram);
  EXPECT_EQ(project_guest(3, p), first);
  const Matrix bare = ortho(-100.0f, 100.0f, -50.0f, 50.0f, -1000.0f, 1000.0f);
  EXPECT_EQ(first, project(world, bare, 200, 100, 0, 0, p));
}

TEST_F(ProjectionTest, TheHomogeneousTransformTakesWAsOne) {
  // The elements run from -3.0 to 4.5 without repeating, so a swapped row or column shows. The
  // 123.0 passed below as w must have no effect.
  Matrix m;
  for (size_t k = 0; k < 16; ++k)
    m[k] = static_cast<float>(k) * 0.5f - 3.0f;
  store_matrix(rdram, kOut + 0x100, m);
  const FloatMatrix fm(rdram, kOut + 0x100);
  transform_point_homogeneous(rdram, fm, 1.5f, -2.0f, 4.0f, 123.0f, kOut, kOut + 4, kOut + 8, kOut + 12);
  const auto want = transform(m, {1.5f, -2.0f, 4.0f});
  for (addr_t k = 0; k < 4; ++k)
    EXPECT_EQ(guest::load<float>(rdram, kOut + 4 * k), want[k]) << k;
}

}  // namespace
}  // namespace camera_update_test
}  // namespace game
