// The battle camera: every preset's row, the lock against every request, the timed move
// against a model of its curve, and the framing modes' final look-at and boom over a table
// of actor placements against a model of the framing written here from the rules.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "battle_core/battle_camera.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/player_record.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace battle_camera_test {
namespace {

using guest::addr_t;
using testing::Bytecode;
using testing::LW;

// A host-side point, so that the models can do their arithmetic without touching guest memory.
struct P3 {
  float x, y, z;
};

constexpr addr_t kActors = 0x80400000, kActorStride = 0x500, kParts = 0x80410000;
// Entry mode - 2 belongs to framing modes 2 to 6. The five values differ, so a mode that reads the
// wrong entry comes to rest at another aim once the keep-in-view limit acts.
constexpr double kKeepScale[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
// Indexed by mode - 1: mode 5 calls 0x8024A990.
constexpr addr_t kModeRoutines[14] = {0x80248DD0, 0x80248DE4, 0x80249804, 0x8024A214, 0x8024A990,
                                      0x8024AFE4, 0x8024B5FC, 0x8024B9A0, 0x8024BDA4, 0x8024C180,
                                      0x8024C570, 0x8024C944, 0x8024CB68, 0x8024CE9C};

class BattleCameraTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(kBattleSection);
    test_data::install_trigonometry_tables(rdram);
    // Start with no actors and no camera script, so that nothing in the battle record is left to
    // chance.
    for (addr_t a = battle_record.address; a < battle_record.address + BattleRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // These 18 words hold camera state. The lock test takes its snapshot over the same range.
    for (addr_t a = 0x8029F270; a < 0x8029F2B8; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    data::btl_cam_locked(rdram) = 0;
    // With -1 no preset counts as current, so the first request in a test is not taken for a
    // repeat.
    data::btl_cam_preset(rdram) = -1;
    // The fourteen camera scripts: call mode k, end.
    for (int k = 1; k <= 14; ++k)
      Bytecode(rdram, battle_cam_script(k))
          .op(op::CALL_NATIVE, static_cast<int32_t>(kModeRoutines[k - 1]))
          .op(op::FINISH)
          .end();
    for (int i = 0; i < 5; ++i)
      data::btl_cam_keep_in_view_scale(rdram, i) = kKeepScale[i];
    // The camera's own boom length and the stored start length are set to the same value, 500. The
    // keep-in-view limit is worked out from the start length, and at 500 it is at its narrowest
    // here, 30.
    place_camera({0, 0, 0}, 500, 20, 30, 0);
    data::btl_cam_start_boom_length(rdram) = 500.0f;
  }

  // Lengths and angles are whole numbers, but the look height is stored in 1/256 units: a height
  // of 15 becomes 3840.
  void place_camera(P3 look, int16_t length, int16_t pitch, int16_t yaw, int16_t height) {
    const CameraRecord camera = battle_camera(rdram);
    camera.follow().set(look.x, look.y, look.z);
    camera.setting(kCamSettingBoomLength) = length;
    camera.setting(kCamSettingBoomPitch) = pitch;
    camera.setting(kCamSettingBoomYaw) = yaw;
    camera.setting(kCamSettingLookHeight) = static_cast<int16_t>(height * 256);
  }
  P3 look_at() {
    const Vec3f look = battle_camera(rdram).follow();
    return {look.x(), look.y(), look.z()};
  }
  int16_t setting(int32_t i) { return battle_camera(rdram).setting(i); }

  BattleActor actor(int i) { return BattleActor(rdram, kActors + kActorStride * static_cast<addr_t>(i)); }
  // Wipes the whole record before filling it in, so anything else a test needs on the actor, such
  // as its motion goal, must be set after this call.
  BattleActor place_actor(int i, P3 pos, int w, int h, int16_t target) {
    const BattleActor a = actor(i);
    for (addr_t off = 0; off < BattleActor::kSize; off += 4)
      guest::store<uint32_t>(rdram, a.address() + off, 0);
    a.position().set(pos.x, pos.y, pos.z);
    a.size_x() = static_cast<uint8_t>(w);
    a.size_y() = static_cast<uint8_t>(h);
    a.target_actor() = target;
    return a;
  }
  // The player (0), the partner (0x100) and enemy slot 0 (0x200) at actors 0, 1 and 2.
  void set_sides(bool partner = true) {
    const BattleRecord battle = battle_record(rdram);
    battle.player_actor() = actor(0).address();
    battle.partner_actor() = partner ? actor(1).address() : 0;
    battle.enemy_actors(0) = actor(2).address();
  }

  // Goes through the entry point that respects the lock: a test that has locked the camera must
  // unlock it before a preset can take effect.
  void preset(int32_t p) { call::btl_cam_use_preset_unless_locked(rdram, p); }
};

// ---- presets -------------------------------------------------------------------------

constexpr int16_t D = -32768;  // a dash: the value stays
// One row of expectations. The six int16_t fields may hold D, which means the preset must leave
// the old value alone. The point coordinates count only when point is true.
struct PresetCase {
  int preset, mode;  // mode 0: the script launched last
  int16_t subject, length, pitch, yaw, height, frames;
  int height_mode, frame_x, linear, keep, x_offset, lock;
  bool point;
  float px, py, pz;
};
// The game's preset table, written out apart from the code.
const PresetCase kPresetCases[] = {
    {0, 14, D, D, D, D, D, D, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {1, 1, D, D, D, D, D, D, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {2, 8, D, 500, D, D, D, 30, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {3, 9, D, 480, D, D, 0, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {4, 10, D, 500, D, D, 0, 10, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {5, 2, D, 300, D, D, D, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {6, 4, D, 300, D, D, D, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {7, 6, D, 300, D, D, D, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {8, 5, D, 300, D, D, D, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {9, 8, D, 500, D, D, D, 120, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {10, 2, D, 200, 8, 0, 15, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {11, 2, D, 300, 8, 0, 16, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {12, 2, D, 400, 8, 0, 30, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {13, 5, D, 200, 8, 0, 15, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {14, 5, D, 300, 8, 0, 16, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {15, 5, D, 400, 8, 0, 30, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {16, 6, D, 267, 8, 0, 23, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {17, 6, D, 300, 8, 0, 8, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {18, 6, D, 400, 8, 0, 0, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {19, 11, D, D, D, D, D, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {20, 12, D, D, D, D, 0, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {21, 13, D, D, D, D, 0, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {22, 11, 0, 230, 8, 0, 0, 20, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {23, 11, 0, 255, 8, 0, 29, 20, 0, 0, 0, 1, 0, 0, true, -95, 18, 10},
    {24, 5, 0, 250, 8, 0, 14, 20, 1, 1, 0, 0, 0, 1, false, 0, 0, 0},
    {25, 11, 0, 266, 8, 0, 40, 20, 0, 0, 0, 1, 0, 0, true, -80, 0, 0},
    {26, 3, 0, 310, 8, 0, 16, 30, 1, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {27, 3, 0, 320, 8, 0, 0, 5, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {28, 3, 0, 340, 8, 0, 0, 5, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {29, 9, D, 500, D, D, 0, 50, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {30, 5, 0, 300, 8, 0, -32, 15, 1, 1, 0, 1, 20, 0, false, 0, 0, 0},
    {31, 5, 0, 300, 8, 0, -32, 15, 1, 1, 0, 1, 20, 0, false, 0, 0, 0},
    {32, 7, D, 300, 8, 0, 10, 10, 0, 0, 0, 1, 0, 0, true, -65, 30, 0},
    {33, 5, 0, 220, 8, 0, 24, 30, 1, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {34, 3, 0, 280, 8, 0, -4, 30, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {35, 3, 0, 380, 8, 0, 0, 60, 1, 0, 1, 0, 0, 0, false, 0, 0, 0},
    {36, 3, 0, 300, 8, 0, 0, 60, 1, 0, 1, 0, 0, 0, false, 0, 0, 0},
    {37, 3, 0, 320, 8, 0, -4, 30, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {38, 3, 0, 320, 8, 0, -4, 30, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {39, 3, 0, 320, 8, 0, 0, 30, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {40, 3, 0, 360, 8, 0, -4, 20, 1, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {41, 0, D, 200, D, D, D, 7, 0, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {42, 0, D, 200, D, D, D, 7, 0, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {43, 3, 0, 214, 8, 0, 16, 20, -2, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {44, 3, 0, 300, 8, 0, 16, 8, 0, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {45, 7, 0, 430, 8, 0, 16, 10, 0, 0, 0, 1, 0, 0, true, 60, 40, 0},
    {46, 7, 0, 460, 8, 0, 27, 10, 0, 0, 0, 1, 0, 0, true, 60, 40, 0},
    {47, 3, 0x100, 310, 8, 0, 16, 30, 1, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {48, 3, 0x100, 250, 8, 0, 16, 120, 1, 1, 1, 0, 0, 0, false, 0, 0, 0},
    {49, 5, 0x100, 300, 8, 0, 16, 120, 1, 1, 1, 0, 0, 0, false, 0, 0, 0},
    {50, 3, 0x100, 320, 8, 0, 0, 5, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {51, 9, D, 500, D, D, 0, 50, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {52, 3, 0x100, 280, 8, 0, -4, 30, 1, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {53, 3, 0x100, 380, 8, 0, 0, 60, 1, 0, 1, 0, 0, 0, false, 0, 0, 0},
    {54, 5, 0x100, 220, 8, 0, 24, 30, 1, 1, 0, 0, 0, 0, false, 0, 0, 0},
    {55, 7, D, 210, 8, 0, 10, 20, 0, 0, 0, 1, 0, 0, true, -95, 22, 0},
    {56, 3, 0x100, 320, 8, 0, -4, 30, 1, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {57, 3, 0x100, 320, 8, 0, 0, 30, 1, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {58, 7, D, 400, 8, 0, 10, 30, 0, 0, 0, 1, 0, 0, true, 25, 60, 0},
    {59, 5, 0x100, 200, 8, 0, 11, 60, 1, 1, 1, 0, 0, 0, false, 0, 0, 0},
    {60, 5, 0x100, 300, 8, 0, 16, 8, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {61, 5, 0x100, 300, 8, 0, -32, 15, 1, 1, 0, 1, 20, 0, false, 0, 0, 0},
    {62, 5, 0x100, 300, 8, 0, -32, 15, 1, 1, 0, 1, 20, 0, false, 0, 0, 0},
    {63, 2, D, 400, 8, 0, 27, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {64, 2, D, 358, 8, 0, 16, 10, 1, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {65, 8, D, 500, D, D, D, 50, 0, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {66, 2, D, 267, 8, 0, 16, 20, 1, 0, 0, 1, 0, 0, false, 0, 0, 0},
    {67, 2, D, 214, 8, 0, 16, 20, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {68, 2, D, 300, 8, 0, 16, 4, 1, 1, 0, 1, 0, 0, false, 0, 0, 0},
    {69, 11, D, 300, 8, 0, 45, 20, 0, 0, 0, 0, 0, 0, true, -50, 0, 0},
    {70, 11, D, 390, 8, 0, 45, 10, 0, 0, 0, 0, 0, 0, true, -70, 0, 0},
    {71, 11, D, 500, 8, 0, 45, 40, 0, 0, 0, 0, 0, 0, true, 0, 0, 0},
    {72, 11, D, 300, 8, 0, 45, 20, 0, 0, 0, 0, 0, 0, true, -50, 0, 0},
    {73, 7, D, 166, 8, 0, 17, 1, 0, 0, 0, 1, 0, 0, true, -75, 150, 0},
};

TEST_F(BattleCameraTest, EveryPresetStoresItsRowAndLaunchesItsScript) {
  // Presets 0 to 73 have one row each, so a row dropped from the table fails here at once.
  ASSERT_EQ(std::size(kPresetCases), 74u);
  // No row contains 1234, so a field that still holds it was left unwritten.
  constexpr int16_t kOld = 1234;
  for (const PresetCase& c : kPresetCases) {
    SCOPED_TRACE(c.preset);
    // The lock is opened for each row because preset 24 closes it, and preset 25 would then be
    // ignored. The current preset is forgotten as well, so no row is skipped as a repeat.
    data::btl_cam_locked(rdram) = 0;
    data::btl_cam_preset(rdram) = -1;
    // Gives the rows with mode 0 a script to relaunch: presets 41 and 42 must start script 5
    // again, while the others replace it.
    const addr_t previous = battle_cam_script(5);
    data::btl_cam_script_source(rdram) = previous;
    for (const auto& field : {data::btl_cam_target_actor, data::btl_cam_goal_boom_length, data::btl_cam_goal_boom_pitch,
                              data::btl_cam_goal_boom_yaw, data::btl_cam_goal_look_height, data::btl_cam_move_time})
      field(rdram) = kOld;
    btl_cam_point(rdram).set(1.0f, 2.0f, 3.0f);
    // The sevens are values no row uses in these fields, so a preset that forgets to write its 0
    // or 1 is caught.
    data::btl_cam_frame_x(rdram) = 7;
    data::btl_cam_linear(rdram) = 7;
    data::btl_cam_x_offset(rdram) = 7;
    data::btl_cam_move_done(rdram) = 1;
    data::btl_cam_instant(rdram) = 9;
    call::btl_cam_use_preset_impl(rdram, c.preset);

    // Turns a dash into the seeded value, so one comparison covers both a field that is written
    // and one that must stay.
    const auto expect16 = [&](guest::Global<int16_t> field, int16_t want, const char* name) {
      EXPECT_EQ(field(rdram).get(), want == D ? kOld : want) << name;
    };
    expect16(data::btl_cam_target_actor, c.subject, "subject");
    expect16(data::btl_cam_goal_boom_length, c.length, "length");
    expect16(data::btl_cam_goal_boom_pitch, c.pitch, "pitch");
    expect16(data::btl_cam_goal_boom_yaw, c.yaw, "yaw");
    expect16(data::btl_cam_goal_look_height, c.height, "height");
    expect16(data::btl_cam_move_time, c.frames, "frames");
    EXPECT_EQ(data::btl_cam_height_mode(rdram).get(), c.height_mode);
    EXPECT_EQ(data::btl_cam_frame_x(rdram).get(), c.frame_x);
    EXPECT_EQ(data::btl_cam_linear(rdram).get(), c.linear);
    EXPECT_EQ(data::btl_cam_keep_in_view(rdram).get(), c.keep);
    EXPECT_EQ(data::btl_cam_x_offset(rdram).get(), c.x_offset);
    EXPECT_EQ(data::btl_cam_locked(rdram).get(), c.lock);
    const Vec3f point = btl_cam_point(rdram);
    // Rows without a point must leave the seeded 1, 2, 3 in place.
    const P3 want_point = c.point ? P3{c.px, c.py, c.pz} : P3{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(point.x(), want_point.x);
    EXPECT_EQ(point.y(), want_point.y);
    EXPECT_EQ(point.z(), want_point.z);
    EXPECT_EQ(data::btl_cam_instant(rdram).get(), 9) << "the preset leaves the instant byte to its caller";
    EXPECT_EQ(data::btl_cam_preset(rdram).get(), c.preset);
    // The source must be the script of the row's mode, and the running instance must begin at that
    // same address and carry the id kept in the battle record.
    const addr_t script = c.mode == 0 ? previous : battle_cam_script(c.mode);
    EXPECT_EQ(data::btl_cam_script_source(rdram).get(), script);
    const ScriptInstance running(rdram, battle_record(rdram).camera_script());
    ASSERT_FALSE(running.is_null());
    EXPECT_EQ(running.firstCommand().get(), script);
    EXPECT_EQ(running.scriptId().get(), battle_record(rdram).camera_script_id().get());
    // It was seeded with 1, so 0 shows that launching a preset marks a new move as unfinished.
    EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 0);
  }
  EXPECT_EQ(live_scripts(), 1) << "each preset stops the camera script before it";
}

TEST_F(BattleCameraTest, RepeatedViewPresetsOnlyResetTheFramingFlags) {
  for (const int32_t p : {BTL_CAM_VIEW_CENTER, BTL_CAM_VIEW_OFFSET, BTL_CAM_VIEW_OFFSET_HIGH}) {
    SCOPED_TRACE(p);
    preset(p);
    // Keeping the instance's address lets the test tell a script that runs on from one that was
    // stopped and launched again.
    const uint32_t script = battle_record(rdram).camera_script();
    data::btl_cam_move_done(rdram) = 1;
    // A full application would overwrite 77 with the preset's own length. The keep and frame flags
    // get the opposite of what the preset sets, so resetting them is visible.
    data::btl_cam_goal_boom_length(rdram) = 77;
    data::btl_cam_keep_in_view(rdram) = 0;
    data::btl_cam_frame_x(rdram) = 1;
    preset(p);
    EXPECT_EQ(battle_record(rdram).camera_script().get(), script);
    EXPECT_EQ(data::btl_cam_goal_boom_length(rdram).get(), 77);
    EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 1);
    EXPECT_EQ(data::btl_cam_keep_in_view(rdram).get(), 1);
    EXPECT_EQ(data::btl_cam_frame_x(rdram).get(), 0);
  }
  // Preset 9 is dropped while camera script 8 runs, whichever preset launched it.
  preset(BTL_CAM_VIEW_CENTER_MEDIUM);
  // The row of preset 9 has 120 frames. The move time staying at 50 shows that none of the row was
  // stored.
  preset(BTL_CAM_VIEW_CENTER_SLOW);
  EXPECT_EQ(data::btl_cam_preset(rdram).get(), BTL_CAM_VIEW_CENTER_MEDIUM);
  EXPECT_EQ(data::btl_cam_move_time(rdram).get(), 50);
}

// ---- the lock ------------------------------------------------------------------------

TEST_F(BattleCameraTest, TheLockIgnoresEveryRequestAndSetter) {
  // This preset closes the lock as part of its own row, so the snapshot is taken from a camera
  // that locked itself.
  preset(BTL_CAM_PLAYER_FOCUS_LOCK);
  ASSERT_EQ(data::btl_cam_locked(rdram).get(), 1);
  // Covers the camera state words, the first 0x60 bytes of the battle camera, the current preset
  // and the script instance. Anything a request changes outside these would go unseen.
  const auto snapshot = [&] {
    std::vector<uint32_t> words;
    for (addr_t a = 0x8029F270; a < 0x8029F2B8; a += 4)
      words.push_back(guest::load<uint32_t>(rdram, a));
    for (addr_t a = 0; a < 0x60; a += 4)
      words.push_back(guest::load<uint32_t>(rdram, battle_camera(rdram).address() + a));
    words.push_back(data::btl_cam_preset(rdram));
    words.push_back(battle_record(rdram).camera_script());
    return words;
  };
  const std::vector<uint32_t> before = snapshot();
  // The unconditional preset function is in the list as well: the lock has to hold there too, not
  // just in the wrapper that is named for it.
  const std::vector<std::function<void()>> requests = {
      [&] { call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER); },
      [&] { call::btl_cam_use_preset_instant(rdram, BTL_CAM_PAIR_200); },
      [&] { call::btl_cam_use_preset_impl(rdram, BTL_CAM_RESET); },
      [&] { call::btl_cam_set_target_actor(rdram, 0x203); },
      [&] { call::btl_cam_set_target_actor_part(rdram, 0x203, 2); },
      [&] { call::btl_cam_set_params(rdram, 1, 2, 3, 4, 5, 6, 7, 8); },
      [&] { call::btl_cam_start_move(rdram, 40); },
      [&] { call::btl_cam_set_point(rdram, 5.0f, 6.0f, 7.0f); },
      [&] { call::btl_cam_set_look_at(rdram, 5.0f, 6.0f, 7.0f); },
      [&] { call::btl_cam_set_boom_length(rdram, 99); },
      [&] { call::btl_cam_add_boom_length(rdram, 99); },
      [&] { call::btl_cam_set_boom_pitch(rdram, 99); },
  };
  // Comparing after each request ties a failure to the one that caused it, instead of to the sum
  // of all twelve.
  for (size_t i = 0; i < requests.size(); ++i) {
    requests[i]();
    EXPECT_EQ(snapshot(), before) << "request " << i;
  }
  // The script functions return 2 at once and change nothing, LockBattleCam aside.
  const addr_t natives[] = {0x8024E61C, 0x8024E664, 0x8024E6B4, 0x8024E748, 0x8024E820, 0x8024E90C,
                            0x8024E9B0, 0x8024EA58, 0x8024EA98, 0x8024EAE4, 0x8024EB24, 0x8024EB84,
                            0x8024EC08, 0x8024EC6C, 0x8024ECAC, 0x8024ECF8};
  // All sixteen natives run in one script with the arguments 3 to 10, so a setter that ignored the
  // lock would leave a new value behind in the snapshot.
  Bytecode code = bytecode();
  for (const addr_t native : natives)
    code.op(op::CALL_NATIVE, static_cast<int32_t>(native), 3, 4, 5, 6, 7, 8, 9, 10);
  code.op(op::ASSIGN, LW(0), 1).op(op::FINISH).end();
  const ScriptInstance script = start(code);
  frames(1);
  (void)script;
  EXPECT_EQ(snapshot(), before);

  // LockBattleCam 0 opens the camera again; the next preset goes through.
  Bytecode unlock = bytecode(0x800);
  // The order matters: the lock opens first, because the preset call after it would otherwise be
  // dropped.
  unlock.op(op::CALL_NATIVE, 0x8024ED78, 0).op(op::CALL_NATIVE, 0x8024E61C, BTL_CAM_VIEW_CENTER).op(op::FINISH).end();
  start(unlock);
  frames(1);
  EXPECT_EQ(data::btl_cam_locked(rdram).get(), 0);
  EXPECT_EQ(data::btl_cam_preset(rdram).get(), BTL_CAM_VIEW_CENTER);
  // The reset mode unlocks too, and btl_cam_unlock always does.
  data::btl_cam_locked(rdram) = 1;
  // The byte is closed by hand just before, so this checks the function apart from the script
  // route above.
  call::btl_cam_unlock(rdram);
  EXPECT_EQ(data::btl_cam_locked(rdram).get(), 0);
}

// ---- entry points and script functions ----------------------------------------------

TEST_F(BattleCameraTest, ScriptFunctionsSetTheirValues) {
  Bytecode code = bytecode();
  // The calls run in this order and later ones build on earlier ones. The eight parameters are
  // stored first, then index 6 replaces the sixth with 3 * 256 = 768, and indices 0 and 9 must not
  // touch any of them.
  code.op(op::CALL_NATIVE, 0x8024E820, 1, 2, 3, 4, 5, 6, 7, 8)  // SetBattleCamParams
      .op(op::CALL_NATIVE, 0x8024E748, 6, 3)                    // the height, shifted
      .op(op::CALL_NATIVE, 0x8024E748, 0, 99)                   // no such index
      .op(op::CALL_NATIVE, 0x8024E748, 9, 99)
      .op(op::CALL_NATIVE, 0x8024E90C, -10, 20, 30)  // SetBattleCamPoint
      .op(op::CALL_NATIVE, 0x8024E9B0, 11, -12, 13)  // SetBattleCamLookAt
      .op(op::CALL_NATIVE, 0x8024EA58, 40)           // SetBattleCamHeight
      .op(op::CALL_NATIVE, 0x8024EA98, -5)           // AddBattleCamHeight
      .op(op::CALL_NATIVE, 0x8024EAE4, 45)           // SetBattleCamBoomYaw
      .op(op::CALL_NATIVE, 0x8024EC6C, 300)          // SetBattleCamBoomLength
      .op(op::CALL_NATIVE, 0x8024ECAC, 25)           // AddBattleCamBoomLength
      .op(op::CALL_NATIVE, 0x8024ECF8, -2, 1, 1)     // SetBattleCamFraming
      .op(op::CALL_NATIVE, 0x8024EB84, -127, 3)      // SetBattleCamTargetPart
      .op(op::CALL_NATIVE, 0x8024EDA4)               // ClearBattleCamKeepInView
      .op(op::FINISH)
      .end();
  // Set to 1 so that the clearing call at the end of the script has something to change.
  data::btl_cam_keep_in_view(rdram) = 1;
  const ScriptInstance script = start(code);
  // Target -127 stands for the actor that owns the script, so the owner must be in place before
  // the frame runs. The target then reads 0x205.
  script.ownerActorId() = 0x205;
  frames(1);
  const int16_t want[8] = {1, 2, 3, 4, 5, 3 << 8, 7, 8};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(setting(i), want[i]) << i;
  const Vec3f point = btl_cam_point(rdram);
  EXPECT_EQ(point.x(), -10.0f);
  EXPECT_EQ(point.z(), 30.0f);
  EXPECT_EQ(look_at().y, -12.0f);
  // Set to 40, then -5 added. The boom length below is built the same way, 300 + 25 = 325.
  EXPECT_EQ(data::btl_cam_goal_look_height(rdram).get(), 35);
  EXPECT_EQ(data::btl_cam_goal_boom_yaw(rdram).get(), 45);
  EXPECT_EQ(data::btl_cam_goal_boom_length(rdram).get(), 325);
  EXPECT_EQ(data::btl_cam_height_mode(rdram).get(), -2);
  EXPECT_EQ(data::btl_cam_linear(rdram).get(), 1);
  EXPECT_EQ(data::btl_cam_target_actor(rdram).get(), 0x205);
  EXPECT_EQ(data::btl_cam_target_part(rdram).get(), 3);
  EXPECT_EQ(data::btl_cam_keep_in_view(rdram).get(), 0);

  // MoveBattleCamOver forgets the preset, so that a repeated view preset applies again.
  preset(BTL_CAM_VIEW_CENTER);
  Bytecode over = bytecode(0x800);
  over.op(op::CALL_NATIVE, 0x8024EC08, 12).op(op::FINISH).end();
  start(over);
  frames(1);
  EXPECT_EQ(data::btl_cam_preset(rdram).get(), 0);
  // A repeat would leave this 1 alone. Seeing 500 again proves that the preset was applied in
  // full.
  data::btl_cam_goal_boom_length(rdram) = 1;
  preset(BTL_CAM_VIEW_CENTER);
  EXPECT_EQ(data::btl_cam_goal_boom_length(rdram).get(), 500);
}

// ---- the timed move ------------------------------------------------------------------

// The game's sine: a table of 4096 steps a turn, the angle truncated to its step.
double table_sine(double radians) {
  // The floor matters at the end of a move: 0.5 * 3.14159 falls just short of step 1024 and gives
  // step 1023. Its sine rounds to 32767, so the result is still exactly 1 and the start values
  // lose all their weight.
  const double step = std::floor(radians * 4096.0 / (2.0 * std::numbers::pi));
  return std::round(std::sin(step * 2.0 * std::numbers::pi / 4096.0) * 32767.0) / 32767.0;
}

// The weight of the start values on the frame with `time` of `total` frames left.
double model_weight(int time, int total, int passes, bool linear) {
  // Runs from 1 on the first frame to 0 on the last. A linear move uses it as the weight directly.
  const double r = static_cast<double>(time) / total;
  if (linear)
    return r;
  // Each pass sends the progress through the sine again, which speeds up the beginning. Halfway
  // through, the progress is about 0.71 after one pass, 0.90 after two and 0.99 after three.
  double s = table_sine(0.5 * 3.14159 * (1.0 - r));
  for (int i = 1; i < passes; ++i)
    s = table_sine(0.5 * 3.14159 * s);
  return 1.0 - s;
}

TEST_F(BattleCameraTest, PointMoveFollowsTheEasedCurveAndEndsOnItsLastFrame) {
  struct Case {
    int32_t preset;
    int passes;
    bool linear;
  };
  // The point preset eases in three passes and the stage view in two. The second case repeats the
  // first with the linear flag, which bypasses the sine.
  for (const Case c :
       {Case{BTL_CAM_POINT_300, 3, false}, Case{BTL_CAM_POINT_300, 3, true}, Case{BTL_CAM_VIEW_CENTER, 2, false}}) {
    SCOPED_TRACE(c.preset);
    place_camera({100, 10, 50}, 500, 20, 30, 4);
    preset(c.preset);
    // Must follow the preset, whose row writes the linear flag itself and would undo an earlier
    // change.
    data::btl_cam_linear(rdram) = c.linear ? 1 : 0;
    const Vec3f point = btl_cam_point(rdram);
    const int total = data::btl_cam_move_time(rdram);
    for (int frame = 1; frame <= total + 2; ++frame) {
      frames(1);
      // Read again after each frame, so that the model uses the point as guest memory holds it.
      // The view preset's own row stores no point.
      const P3 goal{point.x(), point.y(), point.z()};
      // With 10 frames, frame 1 has 10 left and shows the start, and frame 11 has 0 left and shows
      // the goal. The loop runs one frame further, where the count is clamped to 0, to see that
      // the camera stays there.
      const int time = total + 1 - frame;
      const double w = model_weight(time < 0 ? 0 : time, total, c.passes, c.linear);
      // The linear path has no sine table in it, so it is held to a much tighter bound.
      const double tol = c.linear ? 1e-4 : 0.05;
      EXPECT_NEAR(look_at().x, w * 100 + (1 - w) * goal.x, tol) << frame;
      EXPECT_NEAR(look_at().y, w * 10 + (1 - w) * goal.y, tol) << frame;
      EXPECT_NEAR(look_at().z, w * 50 + (1 - w) * goal.z, tol) << frame;
      // The boom settings are whole numbers while the model is not, so they may differ by up to
      // one unit.
      EXPECT_NEAR(setting(kCamSettingBoomLength), w * 500 + (1 - w) * data::btl_cam_goal_boom_length(rdram), 1.01)
          << frame;
      // Both moves head for a pitch of 8 and a yaw of 0, which is why the goals are constants
      // here.
      EXPECT_NEAR(setting(kCamSettingBoomPitch), w * 20 + (1 - w) * 8, 1.01) << frame;
      EXPECT_NEAR(setting(kCamSettingBoomYaw), w * 30, 1.01) << frame;
      // The flag must rise exactly on frame total + 1, not a frame early, and stay up afterwards.
      EXPECT_EQ(data::btl_cam_move_done(rdram).get(), frame >= total + 1 ? 1 : 0) << frame;
    }
    EXPECT_EQ(setting(kCamSettingLookHeight), data::btl_cam_goal_look_height(rdram) * 256);
  }
}

TEST_F(BattleCameraTest, EasedMoveCoversMostOfTheWayEarly) {
  // Preset 58 moves 30 frames: after a tenth about 37 %, after half about 99 %.
  place_camera({0, 60, 0}, 500, 8, 0, 0);
  // This preset's point is 25, 60, 0. The camera starts at 0, 60, 0, so only x moves, and x
  // divided by 25 is the part of the way covered.
  preset(BTL_CAM_POINT_400);
  frames(4);  // the first frame keeps the start; three frames make a tenth
  EXPECT_NEAR(look_at().x / 25.0, 0.37, 0.02);
  // This makes 16 frames in all. With 15 of 30 frames left, three passes of the sine give about
  // 0.987.
  frames(12);
  EXPECT_NEAR(look_at().x / 25.0, 0.99, 0.01);
}

TEST_F(BattleCameraTest, HoldAndResetModes) {
  preset(BTL_CAM_HOLD);
  // The hold mode has no move to make, so it reports itself finished on its first frame.
  frames(1);
  EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 1);
  place_camera({1, 2, 3}, 321, 17, 40, 9);
  // The preset has to be requested with the lock open. Closing it again before the frame lets the
  // test see the reset mode open it.
  data::btl_cam_locked(rdram) = 0;
  preset(BTL_CAM_RESET);
  data::btl_cam_locked(rdram) = 1;
  frames(1);
  EXPECT_EQ(data::btl_cam_locked(rdram).get(), 0);
  // Yaw 40 and height 9 return to 0, while the length and pitch placed above stay as they were.
  // Only the goal for the pitch becomes 8.
  EXPECT_EQ(setting(kCamSettingBoomYaw), 0);
  EXPECT_EQ(setting(kCamSettingLookHeight), 0);
  EXPECT_EQ(setting(kCamSettingBoomLength), 321);
  EXPECT_EQ(setting(kCamSettingBoomPitch), 17);
  EXPECT_EQ(data::btl_cam_goal_boom_pitch(rdram).get(), 8);
  EXPECT_EQ(live_scripts(), 0) << "the reset mode ends its script";
}

// ---- framing modes -------------------------------------------------------------------

struct Placement {
  // Positions and sizes of the three sides: pw and ph belong to the player, qw and qh to the
  // partner, ew and eh to the enemy. The player's height is separate, because aiming at the player
  // alone uses that height and not the actor's size.
  P3 player, partner, enemy;
  int pw, ph, qw, qh, ew, eh;
  int16_t player_height;
};
// The target given here holds only for presets whose row has a dash as subject. The others
// overwrite it, so the test reads it back after the preset.
struct Framing {
  int32_t preset;
  int16_t target;  // the camera's target actor
};

// The framing rules, for a camera that has come to rest on still actors: the aim point
// (kept in view) and the boom length the mode holds.
struct Framed {
  double x, y, z, length;
};
// Valid for targets of class 0 to 2 and modes 2 to 6, since both the sides and the keep scales are
// indexed without a check. The goal length must be the preset's own, before an actor's size has
// been added to it.
Framed model_framing(const Placement& p, int mode, int16_t target, int height_mode, bool frame_x, bool keep,
                     int x_offset, double goal_length, double start_length, P3 start_look, P3 goal_point) {
  struct A {
    P3 pos;
    int w, h;
  };
  const A sides[3] = {{p.player, p.pw, p.ph}, {p.partner, p.qw, p.qh}, {p.enemy, p.ew, p.eh}};
  // The class sits in bits 8 to 10: 0x000 is the player, 0x100 the partner and 0x200 the enemy.
  // The low byte does not matter here.
  const int cls = (target & 0x700) >> 8;
  const A& s = sides[cls];
  // Each actor aims at the next side: the player and the partner at the enemy, the enemy at the player.
  const A& t = sides[cls == 2 ? 0 : 2];
  // Three quarters of the actor's height, with each shift dropping its own fraction: a height of
  // 37 gives 18 + 9 = 27, not 27.75.
  const auto pair_h = [](const A& a) { return a.pos.y + (a.h >> 1) + (a.h >> 2); };
  double x = 0, y = 0, z = 0;
  // The player's collision height may be negative: -38 puts the aim 19 below the player's
  // position. The other sides use half their size.
  const double single_h = s.pos.y + (cls == 0 ? p.player_height / 2 : s.h >> 1);
  if (mode <= 4) {
    // The pair modes aim halfway between the two actors on x and z. The height follows its own
    // rule below.
    const double sy = pair_h(s), ty = pair_h(t);
    x = s.pos.x + (t.pos.x - s.pos.x) * 0.5;
    z = s.pos.z + (t.pos.z - s.pos.z) * 0.5;
    // A positive mode goes two thirds of the way from the other actor to the subject: with heights
    // 27 and 37, y = 37 - 5 - 1.67 = 30.33. Zero takes the subject's height and -1 the other
    // actor's. Below that the class decides: the partner uses the other actor's height, the enemy
    // its own, and the player goes a quarter of the way, here 29.5.
    if (height_mode > 0)
      y = ty + (sy - ty) * 0.5 + (sy - ty) / 6;
    else if (height_mode == 0)
      y = sy;
    else if (height_mode == -1 || cls == 1)
      y = ty;
    else
      y = cls == 2 ? sy : sy + (ty - sy) * 0.25;
  } else if (mode == 5) {
    x = s.pos.x, y = single_h, z = s.pos.z;
  } else {
    // Mode 6 starts from the actor's goal point. With the frame flag x moves halfway towards the
    // actor but never past 75, and with a height mode y goes two thirds of the way to the actor's
    // own aim height.
    const P3 g = goal_point;
    y = height_mode != 0 ? g.y + (single_h - g.y) * 0.5 + (single_h - g.y) / 6 : g.y;
    x = frame_x ? std::min(g.x + (s.pos.x - g.x) * 0.5, 75.0) : g.x;
    z = g.z;
  }
  if (keep) {
    // The closer the camera starts, the further the aim may lie from the centre. In mode 6 with a
    // start length of 480 the limit is 30 + 20 * 0.5 = 40. Only half of the excess is taken back,
    // so x = 75 becomes 57.5.
    const double limit = 30 + (500 - start_length) * kKeepScale[mode - 2];
    if (x < -limit)
      x += (-limit - x) * 0.5;
    else if (x > limit)
      x += (limit - x) * 0.5;
  }
  double goal = goal_length;
  // Only what exceeds 24 in either direction counts. A subject of 60 by 80 adds 36 + 56 = 92, and
  // one of 24 by 24 adds nothing.
  if (mode != 6)
    goal += std::max(0, s.w - 24) + std::max(0, s.h - 24);
  double length = goal;
  // The subject's half size keeps its fraction, while the other actor's is shifted and loses it:
  // 24 and 37 give 30.5, 40 and 50 give 45.
  const double a_s = (s.w + s.h) * 0.5;
  const int a_t = (t.w + t.h) >> 1;
  // Measured from the aim after the keep-in-view step, so an aim that was pulled back also changes
  // the boom length in the pair modes.
  const double d2 = std::hypot(x - t.pos.x, y - pair_h(t), z - t.pos.z);
  // For the first placement with the player as subject and a goal of 200, the goal grows to 213.
  // The sizes add 75.5 / 8 = 9.44, and half the distance of 100.22 adds 50.11. Less 64 this makes
  // 208.55, which is cut to 208. Mode 4 has no branch and keeps its grown goal.
  if (mode == 2)
    length = goal + (a_s + a_t) / 8 + 0 - 64 + d2 * 0.5;
  else if (mode == 3)
    length = goal + a_s + a_t - 64 + d2 * 0.5;
  else if (mode == 5)
    length = goal + a_s - 32;
  else if (mode == 6)
    length = goal + ((s.w + s.h) >> 1) - 32;
  // These replacements come after the keep-in-view step, so neither the x offset nor a kept start
  // x is pulled back to the limit.
  if (mode == 5) {
    if (!frame_x)
      x = start_look.x;
    else
      x += x_offset;
    if (height_mode == 0)
      y = start_look.y;
  }
  // The setting holds a whole number, so the fraction is cut off here.
  return {x, y, z, std::trunc(length)};
}

TEST_F(BattleCameraTest, FramingModesComeToRestWhereTheModelSays) {
  // The second placement has differing depths and heights, which brings y and z into the
  // distances. The third spreads the actors widely and gives the player a negative height.
  const Placement placements[] = {
      {{-100, 0, 0}, {-140, 0, 10}, {100, 0, 0}, 24, 37, 30, 30, 40, 50, 37},
      {{-60, 0, -20}, {-120, 5, 0}, {30, 40, 15}, 20, 20, 26, 44, 60, 80, 41},
      {{-200, 10, 0}, {-250, 0, 0}, {240, 0, 30}, 24, 38, 24, 24, 24, 24, -38},
  };
  const Framing framings[] = {
      {BTL_CAM_PAIR_200, 0x000},         {BTL_CAM_PAIR_300, 0x200},         {BTL_CAM_PLAYER_PAIR_310, 0x000},
      {BTL_CAM_PARTNER_PAIR_280, 0x100}, {BTL_CAM_PLAYER_PAIR_214, 0x000},  {BTL_CAM_PART_PAIR_300, 0x000},
      {BTL_CAM_FOCUS_300_B, 0x200},      {BTL_CAM_PLAYER_FOCUS_LOW, 0x000}, {BTL_CAM_PARTNER_FOCUS_300_QUICK, 0x100},
      {BTL_CAM_GOAL_267, 0x200},         {BTL_CAM_GOAL_300, 0x100},
  };
  for (const Placement& p : placements)
    for (const Framing& f : framings) {
      SCOPED_TRACE(::testing::Message() << "preset " << f.preset << " target " << f.target << " placement "
                                        << (&p - placements));
      data::btl_cam_locked(rdram) = 0;
      // The start length of 480 and the start look-at are handed to the model below as well, so
      // the values have to change together.
      place_camera({5, 50, 0}, 480, 10, 0, 0);
      data::btl_cam_start_boom_length(rdram) = 480.0f;
      set_sides();
      place_actor(0, p.player, p.pw, p.ph, 0x200);
      place_actor(1, p.partner, p.qw, p.qh, 0x200);
      place_actor(2, p.enemy, p.ew, p.eh, 0x000);
      player_record(rdram).collision_height() = p.player_height;
      const P3 goal_point{p.enemy.x - 30, 0, p.enemy.z + 5};
      // All three actors get the same goal, so the model needs one goal point whichever of them is
      // the subject. It has to follow place_actor, which wipes the records.
      for (int i = 0; i < 3; ++i)
        actor(i).motion().goal().set(goal_point.x, goal_point.y, goal_point.z);
      // Stored before the preset, because a row with a dash as subject keeps what is already
      // there.
      data::btl_cam_target_actor(rdram) = f.target;
      data::btl_cam_preset(rdram) = -1;
      preset(f.preset);
      const int16_t target = data::btl_cam_target_actor(rdram);
      // Recovers the mode from the script the preset launched: the camera scripts lie a fixed
      // stride apart and mode 1 is the first.
      const int mode =
          static_cast<int>((data::btl_cam_script_source(rdram) - data::kBattleCamScripts) / kBattleCamScriptStride) + 1;
      // The model has to run before the first frame, because the mode adds the subject's size to
      // the stored goal on that frame and the model would add it a second time.
      const Framed want =
          model_framing(p, mode, target, data::btl_cam_height_mode(rdram), data::btl_cam_frame_x(rdram) != 0,
                        data::btl_cam_keep_in_view(rdram) != 0, data::btl_cam_x_offset(rdram),
                        data::btl_cam_goal_boom_length(rdram), 480.0, {5, 50, 0}, goal_point);
      // The move ends on frame total + 1. Two more frames show that the camera holds its framing
      // afterwards.
      frames(data::btl_cam_move_time(rdram) + 3);
      EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 1);
      EXPECT_NEAR(look_at().x, want.x, 1e-3);
      EXPECT_NEAR(look_at().y, want.y, 1e-3);
      EXPECT_NEAR(look_at().z, want.z, 1e-3);
      EXPECT_NEAR(setting(kCamSettingBoomLength), want.length, 1.0);
      EXPECT_EQ(setting(kCamSettingBoomPitch), data::btl_cam_goal_boom_pitch(rdram).get());
      EXPECT_EQ(setting(kCamSettingLookHeight), data::btl_cam_goal_look_height(rdram) * 256);
    }
}

TEST_F(BattleCameraTest, PairFramingFollowsAMovingEnemyAndStretchesWhileTravelling) {
  set_sides();
  place_actor(0, {-100, 0, 0}, 24, 24, 0x200);
  place_actor(2, {100, 0, 0}, 24, 24, 0x000);
  data::btl_cam_target_actor(rdram) = 0x000;
  place_camera({-100, 60, 0}, 300, 8, 0, 15);
  preset(BTL_CAM_PAIR_200);
  // This is early in a move of 20 frames. The midpoint of the two actors is x = 0, so an x that is
  // clearly off 0 means the camera is still travelling.
  frames(5);
  // Still on its way: the boom is longer than at rest, by the distance still to go.
  EXPECT_GT(std::fabs(look_at().x), 1.0f);
  const int16_t moving = setting(kCamSettingBoomLength);
  // Brings the total to 25 frames, past the end of the move, so the length read below is the one
  // at rest.
  frames(20);
  EXPECT_NEAR(look_at().x, 0.0f, 1e-4);
  EXPECT_GT(moving, setting(kCamSettingBoomLength));
  // The enemy walks on; the aim follows it.
  actor(2).position().x() = 140.0f;
  // The midpoint of -100 and 140 is 20, which lies inside the keep-in-view limit and is not pulled
  // back. The move is long over, so the script must still be tracking the pair.
  frames(2);
  EXPECT_NEAR(look_at().x, 20.0f, 1e-4);
}

TEST_F(BattleCameraTest, FramingEdgeCases) {
  // A very large actor grows the boom goal once, on the first frame.
  set_sides();
  place_actor(0, {-50, 0, 0}, 60, 80, 0x200);
  place_actor(2, {50, 0, 0}, 24, 24, 0x000);
  data::btl_cam_target_actor(rdram) = 0x000;
  preset(BTL_CAM_PAIR_300);
  // Three frames, so a goal that grew on each of them would show 300 + 3 * 92 instead of 392.
  frames(3);
  EXPECT_EQ(data::btl_cam_goal_boom_length(rdram).get(), 300 + 92);

  // Mode 6 with frame x and the actor and its goal at x = 120 stops at 75.
  place_actor(2, {120, 0, 0}, 24, 24, 0x000);
  actor(2).motion().goal().set(120.0f, 0.0f, 0.0f);
  data::btl_cam_target_actor(rdram) = 0x200;
  preset(BTL_CAM_GOAL_300);
  // Both flags are written after the preset, whose row sets them the other way. With keep-in-view
  // left on, the aim would be pulled back from 75.
  data::btl_cam_frame_x(rdram) = 1;
  data::btl_cam_keep_in_view(rdram) = 0;
  frames(25);
  EXPECT_NEAR(look_at().x, 75.0f, 1e-4);

  // Mode 5 aimed at a missing partner asks for the stage view.
  set_sides(false);
  // The partner's slot is empty now. The preset itself is accepted, and it is the mode's routine
  // that finds no actor on its first frame and requests the other view.
  preset(BTL_CAM_PARTNER_FOCUS_300_QUICK);
  frames(1);
  EXPECT_EQ(data::btl_cam_script_source(rdram).get(), battle_cam_script(8));
  EXPECT_EQ(data::btl_cam_preset(rdram).get(), BTL_CAM_VIEW_CENTER);
  // Locked, it keeps waiting and the camera holds still.
  preset(BTL_CAM_PARTNER_FOCUS_300_QUICK);
  // The lock may close only after the preset is in, or the request would be dropped. The mode's
  // own request for the stage view is then refused, so its script keeps running and tries again.
  data::btl_cam_locked(rdram) = 1;
  place_camera({3, 4, 5}, 250, 8, 0, 0);
  frames(3);
  EXPECT_EQ(data::btl_cam_preset(rdram).get(), BTL_CAM_PARTNER_FOCUS_300_QUICK);
  EXPECT_EQ(look_at().x, 3.0f);
  EXPECT_EQ(setting(kCamSettingBoomLength), 250);
  EXPECT_EQ(live_scripts(), 1);

  // Modes 4 to 6 end their script for an unknown class; 2 and 3 keep waiting.
  data::btl_cam_locked(rdram) = 0;
  // Class 3 is none of the three sides. The two presets used below have a dash as subject, so this
  // target survives them.
  data::btl_cam_target_actor(rdram) = 0x300;
  preset(BTL_CAM_FOCUS_300);
  frames(1);
  EXPECT_EQ(live_scripts(), 0);
  preset(BTL_CAM_PAIR_300);
  frames(2);
  EXPECT_EQ(live_scripts(), 1);
}

TEST_F(BattleCameraTest, InstantPairStartsAtTheGoal) {
  set_sides();
  place_actor(0, {-80, 0, 0}, 24, 24, 0x200);
  place_actor(2, {80, 0, 0}, 24, 24, 0x000);
  data::btl_cam_target_actor(rdram) = 0x000;
  // An ordinary move shows its start values on the first frame, here yaw 30 and pitch 20. The
  // instant request has to show the goals there instead.
  call::btl_cam_use_preset_instant(rdram, BTL_CAM_PAIR_400);
  frames(1);
  EXPECT_NEAR(look_at().x, 0.0f, 1e-4);
  EXPECT_EQ(setting(kCamSettingBoomYaw), 0);
  EXPECT_EQ(setting(kCamSettingBoomPitch), 8);
  EXPECT_EQ(setting(kCamSettingLookHeight), 30 * 256);
}

}  // namespace
}  // namespace battle_camera_test
}  // namespace game

namespace game {
namespace battle_camera_test {
namespace {

// ---- follow modes and the waiting preset ----------------------------------------------

int32_t screen_x = 160, screen_y = 120;

// Builds on the camera fixture, but takes the actor's projected screen position from screen_x and
// screen_y, so a test can put the actor at a screen edge without setting up a projection.
class BattleCameraFollowTest : public BattleCameraTest {
 protected:
  void SetUp() override {
    BattleCameraTest::SetUp();
    // The two output pointers are the fifth and sixth arguments, which the calling convention
    // passes on the stack at sp + 16 and sp + 20.
    recomp::overlays::replace_function(call::project_to_screen.address, [](uint8_t* rdram, recomp_context* ctx) {
      const addr_t sp = static_cast<addr_t>(ctx->r29);
      guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 16), screen_x);
      guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 20), screen_y);
    });
    // The mode that follows height alone has a threshold of its own, 2. The three below are for x,
    // y and z in the full follow mode. The values differ, so a mix-up between axes shows in the
    // step at which the camera lands.
    data::btl_cam_follow_height_snap(rdram) = 2.0;
    data::btl_cam_follow_snap(rdram, 0) = 1.0;
    data::btl_cam_follow_snap(rdram, 1) = 4.0;
    data::btl_cam_follow_snap(rdram, 2) = 0.5;
    set_sides();
    // Half of 41 with the fraction dropped gives the 20 that the follow test adds to the player's
    // y.
    player_record(rdram).collision_height() = 41;
    data::btl_cam_target_actor(rdram) = 0x000;
  }
};

// A fifth of the gap a frame, onto the target below the threshold.
double approach(double present, double target, double snap) {
  // A gap of 10 closes by 2 in one frame. With a threshold of 4, a gap of exactly 4 still moves by
  // 0.8, and the 3.2 that is left is closed in one step.
  const double d = target - present;
  return std::fabs(d) >= snap ? present + d / 5 : target;
}

TEST_F(BattleCameraFollowTest, FollowApproachesTheActorByFifths) {
  struct Case {
    int32_t sx, sy;
    P3 actor;
  };
  const Case cases[] = {
      {150, 150, {80, 100, 10}},  // in the middle of the screen
      {50, 150, {-80, 100, 10}},  // the left edge: never left of where the mode started
      {230, 60, {90, 0, -10}},    // the right edge and the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sx);
    screen_x = c.sx;
    screen_y = c.sy;
    place_actor(0, c.actor, 24, 24, 0x200);
    place_camera({5, 30, 0}, 300, 8, 0, 0);
    // Requested after the camera is placed, because the position where the mode starts becomes the
    // lower bound for x and y.
    preset(BTL_CAM_FOLLOW);
    double x = 5, y = 30, z = 0;
    // The player is aimed at half the collision height above its position.
    double tx = c.actor.x, ty = c.actor.y + 20, tz = c.actor.z;
    if (c.sy < 100)
      ty += 25;
    // The camera does not sink below its starting height. In the third case the actor stands at 0
    // and is near the top of the screen, so y = 0 + 20 + 25 = 45 and the bound of 30 does not act.
    ty = std::max(ty, 30.0);
    if (c.sx < 100)
      tx -= 25;
    // In the second case -80 - 25 = -105 is raised to the start, 5, so x does not move at all. The
    // push to the right comes after this bound: the third case aims at 90 + 25 = 115.
    tx = std::max(tx, 5.0);
    if (c.sx >= 221)
      tx += 25;
    // Checking each frame, not just the last, also pins down the rate of approach and the frame on
    // which each axis lands.
    for (int frame = 0; frame < 30; ++frame) {
      frames(1);
      x = approach(x, tx, 1.0);
      y = approach(y, ty, 4.0);
      z = approach(z, tz, 0.5);
      EXPECT_NEAR(look_at().x, x, 1e-3) << frame;
      EXPECT_NEAR(look_at().y, y, 1e-3) << frame;
      EXPECT_NEAR(look_at().z, z, 1e-3) << frame;
    }
    EXPECT_EQ(setting(kCamSettingBoomLength), 300) << "the follow modes leave the boom alone";
  }
}

TEST_F(BattleCameraFollowTest, FollowHeightSteersYAloneAndAMissingActorHolds) {
  // Away from the top of the screen, so the upward push of 25 stays out of the expected height.
  screen_y = 150;
  place_actor(1, {60, 80, 0}, 24, 30, 0x200);
  data::btl_cam_target_actor(rdram) = 0x100;
  place_camera({5, 30, 7}, 300, 8, 0, 0);
  preset(BTL_CAM_FOLLOW_HEIGHT);
  double y = 30;
  for (int frame = 0; frame < 20; ++frame) {
    frames(1);
    y = approach(y, 80, 2.0);  // the partner is aimed at its position
    EXPECT_NEAR(look_at().y, y, 1e-3) << frame;
  }
  // The partner stands at x = 60, z = 0, so any sideways following would have moved the camera off
  // 5 and 7.
  EXPECT_EQ(look_at().x, 5.0f);
  EXPECT_EQ(look_at().z, 7.0f);
  // Following has no end of its own: even after y has landed on its target the move is not
  // reported as done.
  EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 0);
  // The partner's place empties: the camera holds still and the mode keeps running.
  battle_record(rdram).partner_actor() = 0;
  // Moved away from the partner's old height, so a mode that went on using the last known target
  // would pull y off 2.
  place_camera({1, 2, 3}, 300, 8, 0, 0);
  frames(3);
  EXPECT_EQ(look_at().y, 2.0f);
  EXPECT_EQ(live_scripts(), 1);
}

TEST_F(BattleCameraTest, UseBattleCamPresetWaitEndsWithTheMove) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, 0x8024E6B4, BTL_CAM_POINT_300).op(op::ASSIGN, LW(0), 1).op(op::FINISH).end();
  const ScriptInstance script = start(code);
  int frame = 0;
  // The script sets its first local word only once the wait is over. The cap of 40 frames turns a
  // wait that never ends into a failure instead of a hang.
  while (script.localWords(0) == 0 && frame < 40) {
    frames(1);
    ++frame;
    if (script.localWords(0) == 0) {
      EXPECT_LT(frame, 13) << "still waiting after the move";
    }
  }
  // Fewer than 11 frames would mean that the script went on before the camera had arrived.
  EXPECT_GE(frame, 11) << "a move of 10 frames ends on its 11th call";
  EXPECT_EQ(data::btl_cam_move_done(rdram).get(), 1);

  // Preset 2 again while it is current: nothing is applied and the finished move ends the wait.
  preset(BTL_CAM_VIEW_CENTER);
  // The repeated request launches nothing that could finish a move, so the flag has to be up
  // already, or the wait would depend on the earlier move.
  data::btl_cam_move_done(rdram) = 1;
  const uint32_t camera_script = battle_record(rdram).camera_script();
  Bytecode again = bytecode(0x400);
  again.op(op::CALL_NATIVE, 0x8024E6B4, BTL_CAM_VIEW_CENTER).op(op::ASSIGN, LW(0), 1).op(op::FINISH).end();
  const ScriptInstance second = start(again);
  frames(1);
  // The first frame makes the request and still waits, even though the move is already done. The
  // flag is looked at on the next frame, which lets the script go on.
  EXPECT_EQ(second.localWords(0).get(), 0);
  frames(1);
  EXPECT_EQ(second.localWords(0).get(), 1);
  // The same instance as before shows that the repeated request did not launch the camera script
  // again.
  EXPECT_EQ(battle_record(rdram).camera_script().get(), camera_script);
}

}  // namespace
}  // namespace battle_camera_test
}  // namespace game
