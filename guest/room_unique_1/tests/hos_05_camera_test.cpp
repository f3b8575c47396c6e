// Room hos_05's camera with its section resident (the shared float step among its copies):
// the easing's kinds, the field of view always on camera 0, the orbit glides once per drawn
// frame, the sweeps' values and ends, and the shakes' extra matrix. NPC 7's lookup and the
// effect spawn are recorded stand-ins.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/hos_05_camera.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace hos_05_camera_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kNpc7 = 0x80324000;
constexpr double kFactor = 0.5;

float sin_deg(double a) { return static_cast<float>(std::sin(a * std::numbers::pi / 180.0)); }
float cos_deg(double a) { return static_cast<float>(std::cos(a * std::numbers::pi / 180.0)); }

struct Spawn {
  int32_t kind;
  float x0, y0, z0, x1, y1, z1;
  int32_t copies, interval, duration;
};
std::vector<Spawn> spawns;
std::vector<int32_t> npc_asked;
addr_t spawn_37(guest::Rdram, int32_t kind, float x0, float y0, float z0, float x1, float y1, float z1, int32_t copies,
                int32_t interval, int32_t duration) {
  spawns.push_back({kind, x0, y0, z0, x1, y1, z1, copies, interval, duration});
  return 0;
}
addr_t resolve_npc(guest::Rdram, ScriptInstance, int32_t npc) {
  npc_asked.push_back(npc);
  return kNpc7;
}

class Hos05CameraTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05Section.value));
    test_data::install_trigonometry_tables(rdram);
    data::hos_05_fov_factor(rdram) = kFactor;
    data::current_camera_id(rdram) = 1;
    data::drawn_frame_buffer(rdram) = 0x80200000;
    spawns.clear();
    npc_asked.clear();
    recomp::overlays::replace_function(effects::spawn_effect_37.address, &guest::entry<&spawn_37>);
    recomp::overlays::replace_function(call::resolve_script_npc.address, &guest::entry<&resolve_npc>);
  }
  int32_t run(addr_t native, bool initial = false) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // The glides' gate opens once per frame buffer.
  void next_frame() { data::drawn_frame_buffer(rdram) = data::drawn_frame_buffer(rdram) + 0x40000; }
  float ease(int32_t kind, float start, float end, float t, float d) {
    const addr_t out = 0x80325000;
    call::hos_05_interp_value_with_easing(rdram, kind, start, end, t, d, out);
    return guest::load<float>(rdram, out);
  }
  CameraRecord camera() const { return cameras(rdram, 1); }
  // The game's sine and cosine of degrees, as the functions see them.
  float gsin(float a) const { return call::sine_degrees(rdram, a); }
  float gcos(float a) const { return call::cosine_degrees(rdram, a); }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(Hos05CameraTest, TheEasingsKindsShapeTheirValueBetweenTheEnds) {
  // From 10 to 50 over 40 (kind 2 over 60), the factors through the game's sine.
  const struct {
    int32_t kind;
    float t, d, want;
  } cases[] = {
      {0, 10, 40, 20.0f},
      {5, 10, 40, 20.0f},
      {-1, 30, 40, 40.0f},
      {1, 20, 40, 10.0f + 40.0f * gsin(45.0f)},
      {2, 20, 60, 10.0f},
      {2, 45, 60, 10.0f + 40.0f * (1.0f + gsin(-45.0f))},
      {3, 20, 40, 30.0f},
      {3, 10, 40, 10.0f + 40.0f * ((1.0f + gsin(-45.0f)) * 0.5f)},
      {4, 20, 40, 10.0f + 40.0f * (1.0f + gsin(-45.0f))},
      {0, 80, 40, 50.0f},
      {1, 41, 40, 50.0f},
      {2, 90, 60, 50.0f},
      {3, 1000, 40, 50.0f},
      {4, 40.5f, 40, 50.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ease(c.kind, 10.0f, 50.0f, c.t, c.d), c.want, 1e-4f) << c.kind << " " << c.t;
  // Against the true sine the easings stay near: 1 - sin 45 = 0.29289.
  EXPECT_NEAR(ease(4, 10.0f, 50.0f, 20.0f, 40.0f), 21.7157f, 0.1f);
}

TEST_F(Hos05CameraTest, TheFieldOfViewGoesToCameraZeroTimesTheFactor) {
  guest::store<int32_t>(rdram, kArgs, 0);
  guest::store<int32_t>(rdram, kArgs + 4, testing::FX(40.0));
  script.argPointer() = kArgs;
  EXPECT_EQ(run(call::hos_05_SetCameraFov.address, true), 2);
  EXPECT_EQ(cameras(rdram, 0).fov_y(), 20.0f);
  call::hos_05_set_camera_fov(rdram, 2, 30.0f);
  EXPECT_EQ(cameras(rdram, 2).fov_y(), 15.0f);
}

TEST_F(Hos05CameraTest, TheOrbitStepGlidesOncePerDrawnFrame) {
  data::hos_05_orbit_angle(rdram) = 10.0f;
  data::hos_05_orbit_distance_target(rdram) = 300.0f;
  data::hos_05_orbit_pitch_target(rdram) = 13.4f;
  data::hos_05_orbit_view_pitch_target(rdram) = -16.0f;
  const float start[4] = {0.0f, 12.4f, -16.8f, 62.0f};
  for (int32_t i = 0; i < 4; ++i)
    data::hos_05_step_orbit_values(rdram, i) = start[i];
  next_frame();
  EXPECT_EQ(run(call::hos_05_StepCameraOrbit.address), 2);
  EXPECT_EQ(run(call::hos_05_StepCameraOrbit.address), 0);  // the same frame: nothing more
  // The angle 0.5 toward 0; the distance the held start; the pitches 0.05 toward their
  // targets; the field of view 0.1 toward 49, on camera 0.
  EXPECT_EQ(data::hos_05_orbit_angle(rdram), 9.5f);
  EXPECT_FLOAT_EQ(camera().own_settings().distance(), 130.4f);
  EXPECT_FLOAT_EQ(camera().own_settings().pitch(), 12.45f);
  EXPECT_FLOAT_EQ(camera().own_settings().view_pitch(), -16.75f);
  EXPECT_FLOAT_EQ(cameras(rdram, 0).fov_y(), 61.9f * 0.5f);
  EXPECT_NEAR(camera().own_settings().point_b().x(), 500.0f * gsin(9.5f), 1e-3f);
  EXPECT_NEAR(camera().own_settings().point_b().z(), -500.0f * gcos(9.5f), 1e-3f);
  EXPECT_EQ(camera().force_settings_change(), 1);
  EXPECT_EQ(cameras(rdram, 0).force_settings_change(), 0);
  // The run's glide shares the gate: in this frame it does nothing.
  EXPECT_EQ(run(call::hos_05_RunCameraOrbit.address), 0);
  EXPECT_EQ(data::hos_05_run_orbit_frames(rdram), 0);
}

TEST_F(Hos05CameraTest, TheOrbitRunEndsThirtyOneDrawnFramesAfterTheAngleReachesZero) {
  data::hos_05_orbit_angle(rdram) = 1.0f;
  data::hos_05_orbit_distance_target(rdram) = 200.0f;
  // Drawn frame 1: 0.5; frame 2: 0.0, the first settled; frames 3 to 32 settle 2 to 31.
  int frames = 0;
  for (; frames < 100; ++frames) {
    next_frame();
    const int32_t result = run(call::hos_05_RunCameraOrbit.address);
    EXPECT_EQ(run(call::hos_05_RunCameraOrbit.address), 0);  // twice a frame: the second waits
    if (result == 1)
      break;
  }
  EXPECT_EQ(frames + 1, 32);
  EXPECT_EQ(data::hos_05_run_orbit_settle(rdram), 31);
  EXPECT_EQ(data::hos_05_run_orbit_frames(rdram), 32);
  // The distance at time 31 of 470, held for 30: 130.4 + 69.6 (1 + sin(90 / 440 - 90)).
  EXPECT_NEAR(camera().own_settings().distance(), 130.4f + 69.6f * (1.0f + gsin(90.0f / 440.0f - 90.0f)), 1e-3f);
}

TEST_F(Hos05CameraTest, TheZoomAndTheStepEndOnTheirValues) {
  data::hos_05_zoom_fov(rdram) = 17.0f;
  EXPECT_EQ(run(call::hos_05_ZoomCameraFov.address), 0);
  EXPECT_EQ(run(call::hos_05_ZoomCameraFov.address), 1);
  EXPECT_EQ(cameras(rdram, 0).fov_y(), 7.5f);
  EXPECT_EQ(camera().force_settings_change(), 1);
  data::hos_05_camera_step_start(rdram) = 100.0f;
  data::hos_05_camera_step_target(rdram) = 700.0f;
  data::hos_05_camera_step_value(rdram) = 698.5f;
  EXPECT_EQ(run(call::hos_05_CameraStepToTarget.address), 0);
  EXPECT_EQ(camera().own_settings().distance(), 699.5f);
  EXPECT_EQ(run(call::hos_05_CameraStepToTarget.address), 1);
  EXPECT_EQ(camera().own_settings().distance(), 700.0f);
  // Toward another value it keeps waiting there.
  data::hos_05_camera_step_target(rdram) = 600.0f;
  data::hos_05_camera_step_value(rdram) = 600.0f;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(run(call::hos_05_CameraStepToTarget.address), 0);
  EXPECT_EQ(camera().own_settings().distance(), 600.0f);
}

TEST_F(Hos05CameraTest, SweepASpawnsItsEffectEveryFifthFrameUntilItsValueEnds) {
  for (int32_t k = 0; k < 6; ++k)
    script.localWords(k) = 10 * (k + 1);
  NpcRecord(rdram, kNpc7).pos().y() = 170.0f;  // dy = 20
  int calls = 0;
  while (calls < 100) {
    ++calls;
    const int32_t result = run(call::hos_05_CameraSweepA.address);
    if (calls == 21) {  // t = 20: half way from 121.6 to 90
      EXPECT_FLOAT_EQ(camera().own_settings().distance(), 105.8f);
    }
    if (result == 1)
      break;
  }
  EXPECT_EQ(calls, 41);
  EXPECT_EQ(camera().own_settings().distance(), 90.0f);
  ASSERT_EQ(spawns.size(), 8u);  // t = 0, 5, ... 35; at 40 the value is 90
  for (const Spawn& s : spawns) {
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ((std::vector<float>{s.x0, s.y0, s.z0, s.x1, s.y1, s.z1}),
              (std::vector<float>{10.0f, 40.0f, 30.0f, 35.0f, 70.0f, 30.0f}));
    EXPECT_EQ((std::vector<int32_t>{s.copies, s.interval, s.duration}), (std::vector<int32_t>{0, 5, 20}));
  }
  EXPECT_EQ(npc_asked, std::vector<int32_t>(8, 7));
}

TEST_F(Hos05CameraTest, TheSweepsPutTheirValuesInPlaceAndEndOnTheirCounts) {
  // B: its 21st call, at t = 20, reaches 474.7 and ends.
  data::hos_05_sweep_b_counter(rdram) = 20;
  EXPECT_EQ(run(call::hos_05_CameraSweepB.address), 1);
  EXPECT_FLOAT_EQ(camera().own_settings().distance(), 474.7f);
  // C past its duration holds its ends until its 91st call.
  data::hos_05_sweep_c_counter(rdram) = 85;
  EXPECT_EQ(run(call::hos_05_CameraSweepC.address), 0);
  EXPECT_EQ(camera().own_settings().distance(), 270.0f);
  EXPECT_EQ(camera().next_fixed_position().x(), 0.0f);
  EXPECT_EQ(camera().next_fixed_position().y(), 177.0f);
  EXPECT_EQ(camera().next_fixed_position().z(), 0.0f);
  EXPECT_EQ(cameras(rdram, 0).fov_y(), 17.5f);
  data::hos_05_sweep_c_counter(rdram) = 90;
  EXPECT_EQ(run(call::hos_05_CameraSweepC.address), 1);
  // D: half way (t = 85 of 170) x -45 and z 45, the angle eased to 35; its orbit point at
  // +500 cos. It ends only on the count 170.
  data::hos_05_sweep_d_counter(rdram) = 85;
  EXPECT_EQ(run(call::hos_05_CameraSweepD.address), 0);
  EXPECT_FLOAT_EQ(camera().next_fixed_position().x(), -45.0f);
  EXPECT_FLOAT_EQ(camera().next_fixed_position().z(), 45.0f);
  EXPECT_NEAR(camera().own_settings().point_b().x(), 500.0f * gsin(35.0f), 1e-3f);
  EXPECT_NEAR(camera().own_settings().point_b().z(), 500.0f * gcos(35.0f), 1e-3f);
  data::hos_05_sweep_d_counter(rdram) = 169;
  EXPECT_EQ(run(call::hos_05_CameraSweepD.address), 1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(run(call::hos_05_CameraSweepD.address), 0);  // from 170 on it never ends
  // E at t = 60: the angle half way from 25 to 200, the others at their ends.
  data::hos_05_sweep_e_counter(rdram) = 60;
  EXPECT_EQ(run(call::hos_05_CameraSweepE.address), 0);
  EXPECT_NEAR(camera().own_settings().point_b().x(), 500.0f * gsin(112.5f), 1e-3f);
  EXPECT_NEAR(camera().own_settings().point_b().z(), 500.0f * gcos(112.5f), 1e-3f);
  EXPECT_EQ(cameras(rdram, 0).fov_y(), 17.5f);
  EXPECT_FLOAT_EQ(camera().own_settings().distance(), 180.0f);
  EXPECT_FLOAT_EQ(camera().next_fixed_position().y(), 220.0f);
  data::hos_05_sweep_e_counter(rdram) = 120;
  EXPECT_EQ(run(call::hos_05_CameraSweepE.address), 1);
  EXPECT_EQ(camera().force_settings_change(), 1);
}

TEST_F(Hos05CameraTest, TheShakeSettlesTowardTwelveAndLeavesNoExtraMatrix) {
  data::hos_05_shake_amplitude(rdram) = 2.0f;
  data::hos_05_shake_settle(rdram) = 0.5;
  const FloatMatrix extra = camera().extra_matrix();
  EXPECT_EQ(run(call::hos_05_ShakeCamera.address, true), 0);
  EXPECT_NE(camera().flags() & kCameraExtraMatrix, 0);
  // n = 0: (2 sin 0, 2 cos 0, 0); then 2 + 10 x 0.5.
  EXPECT_EQ(extra.m(3, 0), 0.0f);
  EXPECT_FLOAT_EQ(extra.m(3, 1), 2.0f);
  EXPECT_EQ(data::hos_05_shake_amplitude(rdram), 7.0f);
  EXPECT_EQ(run(call::hos_05_ShakeCamera.address), 0);  // n = 1: 7 (sin 486, cos 254)
  EXPECT_NEAR(extra.m(3, 0), 7.0f * gsin(486.0f), 1e-4f);
  EXPECT_NEAR(extra.m(3, 1), 7.0f * gcos(254.0f), 1e-4f);
  int calls = 2;
  while (run(call::hos_05_ShakeCamera.address) == 0 && calls < 50)
    ++calls;
  EXPECT_EQ(calls + 1, 21);
  EXPECT_EQ(camera().flags() & kCameraExtraMatrix, 0);
  EXPECT_EQ(extra.m(3, 0), 0.0f);
  EXPECT_EQ(extra.m(3, 1), 0.0f);
  EXPECT_EQ(extra.m(0, 0), 1.0f);
  // Again in the same room load: from 21 it ends at once.
  EXPECT_EQ(run(call::hos_05_ShakeCamera.address, true), 1);
  EXPECT_EQ(data::hos_05_shake_counter(rdram), 22);
}

TEST_F(Hos05CameraTest, TheRollingShakeKeepsItsRollUntilTheReset) {
  data::hos_05_roll_shake_amplitude(rdram) = 3.0f;
  int calls = 0;
  for (bool initial = true; calls < 50; initial = false) {
    ++calls;
    if (run(call::hos_05_ShakeAndRollCamera.address, initial) == 1)
      break;
  }
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(data::hos_05_roll_shake_counter(rdram), 10);
  const FloatMatrix extra = camera().extra_matrix();
  EXPECT_NE(camera().flags() & kCameraExtraMatrix, 0);
  EXPECT_NEAR(extra.m(0, 0), cos_deg(20.0), 1e-3f);  // through the game's sine table
  EXPECT_NEAR(std::abs(extra.m(0, 1)), sin_deg(20.0), 1e-3f);
  EXPECT_EQ(extra.m(3, 0), 0.0f);
  EXPECT_EQ(extra.m(3, 1), 0.0f);
  EXPECT_EQ(run(call::hos_05_ResetCameraShake.address, true), 2);
  EXPECT_EQ(camera().flags() & kCameraExtraMatrix, 0);
  EXPECT_EQ(extra.m(0, 0), 1.0f);
  EXPECT_EQ(extra.m(0, 1), 0.0f);
}

}  // namespace
}  // namespace hos_05_camera_test
}  // namespace game
