/*
 * Gives tests a host-side copy of the guest camera record that they can load, change, write back
 * and compare. Each load function has a store function using the same byte offsets, and the Camera
 * pair builds on the V3, Placement and Settings pairs for the parts embedded in the record.
 * install_constants has to run before camera code that reads those doubles, the trigonometry
 * tables or the pool word. expect_same then reports where two Camera values differ. Nothing is
 * cached here: state lives in the Rdram passed in or in structs returned by value, so a loaded
 * Camera goes stale once the guest writes the record again.
 */
#pragma once

// A host model of the cameras, written apart from the guest code: camera state in
// plain host structs, read from and written to guest memory at the record's raw
// offsets, and every mode, the matrices and the projection computed in single
// precision in the guest's order of operations. Only the base library's angle and
// trigonometry routines (tested on their own) are shared with the code under test.
//
// Also: the game's read-only constants the camera code reads, with values of the
// tests' own choosing, and a fixture that lays out collision zones in guest memory.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

#include "boot_core/trigonometry.h"
#include "boot_core_testing/game_data.h"
#include "recomp/guest_memory.h"

namespace game::camera_model {

using guest::addr_t;
using guest::Rdram;

// These are literal guest addresses that go unchanged into guest::load and guest::store, so they
// have to be edited by hand if the guest layout moves.
constexpr addr_t kCameraArray = 0x800B1D80;
// Distance in bytes from one camera record to the next. The last modelled field, side_facing, is
// two bytes at 0x556 and so ends exactly at 0x558.
constexpr addr_t kCameraSize = 0x558;
constexpr addr_t kDistanceScale = 0x8009A5EC;
constexpr addr_t kActiveCamera = 0x8009A634;
constexpr addr_t kPoolWord = 0x8009A674;
constexpr addr_t kTestPool = 0x80190000;  // the frame's graphics memory in the tests
constexpr addr_t kPlayer = 0x8010EFC8;
constexpr addr_t kPlayerPointer = 0x800F7B30;
constexpr addr_t kPartnerStickX = 0x8010EBB4;
constexpr addr_t kBattleLookAt = 0x800DC070 + 0xCC;
// A placement-sized block: seven floats take 0x1C bytes, so it ends at 0x800A08DC, where
// kPitchOffset begins.
constexpr addr_t kBlended = 0x800A08C0;
constexpr addr_t kPitchOffset = 0x800A08DC, kYawOffset = 0x800A08E0, kUntrackedOffset = 0x800A08E4;

// The index is not range-checked. Index 1 gives 0x800B1D80 + 0x558 = 0x800B22D8; index 4 gives
// 0x800B32E0, already past the four records the fixture clears. A negative index wraps in the
// unsigned cast and lands below the array.
inline addr_t camera_address(int i) { return kCameraArray + kCameraSize * static_cast<addr_t>(i); }

// Comparing the bit patterns is stricter than comparing floats: 0.0 and -0.0 count as different,
// and a NaN equals another NaN with the same bits.
inline uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// The doubles of the game's read-only data, as the tests choose them.
struct Constants {
  // The two limits are symmetric around zero, as are the snap values below; a test may override
  // either side separately.
  double unprojectable_upper = 0.001, unprojectable_lower = -0.001;
  // 1.0, 0.125 and 0.25 are exact in binary, but 0.505 and 0.01 are not. Code that has to match
  // the guest bit for bit must use these doubles, since a float 0.01f widened to double is a
  // different number.
  double follow_rate = 1.0, fast_follow = 0.125, target_blend = 0.25, ease_angle = std::numbers::pi, ease = 0.505,
         percent = 0.01;
  double snap_positive = 0.5, snap_negative = -0.5;
  double look_k1 = 1.0, look_k2 = 1.0;  // the view matrix's normalising constants
  // Multiplying degrees by this gives radians, for example 90 * pi / 180 = 1.5708 approximately.
  double fov_to_radians = std::numbers::pi / 180.0;
  // These are 2, 2 to the 17th and 2 to the 31st, so each is held exactly in both float and double
  // and adds no rounding of its own.
  double norm_threshold = 2.0, norm_numerator = 131072.0, norm_bound = 2147483648.0;
};

// Without a second argument the defaults above are installed. A test that needs other values can
// call this again with a changed Constants, which rewrites each listed double and also sets the
// pool word back to the start of the test pool.
inline void install_constants(Rdram rdram, const Constants& k = {}) {
  test_data::install_trigonometry_tables(rdram);
  // Each entry ties one guest address to one member, so a member added to Constants reaches the
  // guest only once it has a row here. The values are eight-byte doubles, hence addresses 8 apart
  // within a run; the gaps between runs are not written.
  const std::pair<addr_t, double> values[] = {{0x80098200, k.unprojectable_upper},
                                              {0x80098208, k.unprojectable_lower},
                                              {0x80098250, k.follow_rate},
                                              {0x80098258, k.fast_follow},
                                              {0x80098260, k.target_blend},
                                              {0x80098268, k.ease_angle},
                                              {0x80098270, k.ease},
                                              {0x80098278, k.percent},
                                              {0x80098280, k.snap_positive},
                                              {0x80098288, k.snap_negative},
                                              {0x80099BA0, k.look_k1},
                                              {0x80099BA8, k.look_k2},
                                              {0x80099BB0, k.fov_to_radians},
                                              {0x80099BB8, k.norm_threshold},
                                              {0x80099BC0, k.norm_numerator},
                                              {0x80099BC8, k.norm_bound}};
  for (const auto& [address, value] : values)
    guest::store<double>(rdram, address, value);
  // Points the guest's pool word at memory set aside for the tests, so that code taking graphics
  // memory through this word starts from a known address.
  guest::store<uint32_t>(rdram, kPoolWord, kTestPool);
}

struct V3 {
  float x = 0, y = 0, z = 0;
  // Member-wise float equality: 0.0 equals -0.0, and a vector holding a NaN is unequal even to
  // itself. Use bits() on the components where the exact pattern matters.
  bool operator==(const V3&) const = default;
};

// A vector takes 12 bytes, which is why neighbours in the camera record are 0x0C apart: eye at
// 0x3C, at at 0x48, follow at 0x54, focus at 0x60.
inline V3 load_v3(Rdram rdram, addr_t a) {
  return {guest::load<float>(rdram, a), guest::load<float>(rdram, a + 4), guest::load<float>(rdram, a + 8)};
}
inline void store_v3(Rdram rdram, addr_t a, V3 v) {
  guest::store<float>(rdram, a, v.x);
  guest::store<float>(rdram, a + 4, v.y);
  guest::store<float>(rdram, a + 8, v.z);
}

using Matrix = std::array<float, 16>;  // m[r][c] at 4 r + c

// Guest order is row by row, the same as Matrix, so no transposing is needed: m[1][2] is element 4
// * 1 + 2 = 6, at byte offset 24.
inline Matrix load_matrix(Rdram rdram, addr_t a) {
  Matrix m;
  for (addr_t i = 0; i < 16; ++i)
    m[i] = guest::load<float>(rdram, a + 4 * i);
  return m;
}
// Writes 64 bytes from the given address.
inline void store_matrix(Rdram rdram, addr_t a, const Matrix& m) {
  for (addr_t i = 0; i < 16; ++i)
    guest::store<float>(rdram, a + 4 * i, m[i]);
}

struct Placement {
  float yaw = 0, distance = 0, pitch = 0, view_pitch = 0;
  V3 target;
  // The order of this array is the guest layout: yaw at 0x00, distance at 0x04, pitch at 0x08,
  // view_pitch at 0x0C and target from 0x10. Loading, storing and comparing placements rely on it.
  std::array<float, 7> words() const { return {yaw, distance, pitch, view_pitch, target.x, target.y, target.z}; }
  // Inverse of words(); the two must keep the same order, or a load followed by a store would move
  // values between fields.
  static Placement from(const std::array<float, 7>& w) { return {w[0], w[1], w[2], w[3], {w[4], w[5], w[6]}}; }
};

// Reads 28 bytes as seven floats and lets Placement::from assign them, so the field order is
// stated only in Placement.
inline Placement load_placement(Rdram rdram, addr_t a) {
  std::array<float, 7> w;
  for (addr_t i = 0; i < 7; ++i)
    w[i] = guest::load<float>(rdram, a + 4 * i);
  return Placement::from(w);
}
inline void store_placement(Rdram rdram, addr_t a, const Placement& p) {
  const auto w = p.words();
  for (addr_t i = 0; i < 7; ++i)
    guest::store<float>(rdram, a + 4 * i, w[i]);
}

// A zone's camera settings as the fixture lays them out (44 bytes).
struct Settings {
  // Member order matters because load_settings fills the struct by position. Swapping two members
  // of the same type would still compile but exchange their values.
  int32_t type = 0;
  float distance = 0, pitch = 0;
  V3 a, b;
  float view_pitch = 0;
  int32_t constraint = 0;
};

// The last word starts at 0x28 and ends at 0x2C, the 44 bytes the zone fixture allocates for each
// settings record.
inline Settings load_settings(Rdram rdram, addr_t s) {
  return {guest::load<int32_t>(rdram, s),
          guest::load<float>(rdram, s + 4),
          guest::load<float>(rdram, s + 8),
          load_v3(rdram, s + 0x0C),
          load_v3(rdram, s + 0x18),
          guest::load<float>(rdram, s + 0x24),
          guest::load<int32_t>(rdram, s + 0x28)};
}
// Must use the same offsets as load_settings. It serves both the separate records of the zones and
// the copy embedded in a camera at 0x4D8.
inline void store_settings(Rdram rdram, addr_t s, const Settings& v) {
  guest::store<int32_t>(rdram, s, v.type);
  guest::store<float>(rdram, s + 4, v.distance);
  guest::store<float>(rdram, s + 8, v.pitch);
  store_v3(rdram, s + 0x0C, v.a);
  store_v3(rdram, s + 0x18, v.b);
  guest::store<float>(rdram, s + 0x24, v.view_pitch);
  guest::store<int32_t>(rdram, s + 0x28, v.constraint);
}

// The camera state the modes read and write, at the record's offsets.
struct Camera {
  uint16_t flags = 0, mode_control = 0;
  // Nine consecutive signed halfwords from 0x004 to 0x014. They are sign-extended on load, so a
  // stored 0xFFFF reads as -1.
  int16_t mode = 0, reset = 0, reset2 = 0, width = 0, height = 0, left = 0, top = 0, near_clip = 0, far_clip = 0;
  float fov = 0;
  std::array<int16_t, 8> settings{};
  V3 eye, at, follow, focus;
  // Not one unbroken run in the record: the words at 0x080, before mode_yaw, and 0x08C, before
  // negated_yaw, are not modelled.
  float yaw = 0, yaw_setting = 0, pitch_setting = 0, distance = 0, height_offset = 0, mode_yaw = 0, eased_yaw = 0,
        negated_yaw = 0, pitch = 0;
  std::array<float, 2> mode_state{};
  // zone-driven mode
  int32_t previous_settings = 0, current_settings = 0;
  // The two placements lie back to back: 0x44C + 0x1C = 0x468, and 0x468 + 0x1C = 0x484, where
  // weight begins.
  Placement previous, current;
  float weight = 0, progress = 0, blend_speed = 0, next_blend_speed = 0, goal_height = 0, follow_progress = 0,
        follow_rate = 0, followed_height = 0;
  V3 last_focus, next_fixed, previous_fixed, current_fixed;
  int16_t use_previous_fixed = 0, use_current_fixed = 0;
  // Held by value inside the record, unlike zone settings, which have a guest address of their
  // own. It fills 0x4D8 to 0x504, where use_own follows.
  Settings own;
  int16_t use_own = 0, force_change = 0;
  float ease_start = 0;
  // screen offset
  float offset = 0, offset_goal = 0, offset_speed = 0, offset_lead = 0;
  int32_t offset_moving = 0;
  float offset_strength = 0, edge_x = 0, edge_z = 0;
  int32_t edge_side = 0, first_run = 0;
  // Unsigned, while previous_settings and current_settings are int32_t: a word such as 0x80300000
  // is positive here but negative in those two, which matters for ordered comparisons and printed
  // values.
  uint32_t edge_settings = 0;
  // side scroll
  float side_lead = 0;
  int16_t side_countdown = 0, side_facing = 0;
};

// Takes a snapshot; later guest writes do not show up in the returned struct. Bytes of the record
// without a Camera member are skipped, so two records can load as equal and still differ there.
inline Camera load_camera(Rdram rdram, addr_t c) {
  Camera m;
  m.flags = guest::load<uint16_t>(rdram, c + 0x000);
  m.mode_control = guest::load<uint16_t>(rdram, c + 0x002);
  m.mode = guest::load<int16_t>(rdram, c + 0x004);
  m.reset = guest::load<int16_t>(rdram, c + 0x006);
  m.reset2 = guest::load<int16_t>(rdram, c + 0x008);
  m.width = guest::load<int16_t>(rdram, c + 0x00A);
  m.height = guest::load<int16_t>(rdram, c + 0x00C);
  m.left = guest::load<int16_t>(rdram, c + 0x00E);
  m.top = guest::load<int16_t>(rdram, c + 0x010);
  m.near_clip = guest::load<int16_t>(rdram, c + 0x012);
  m.far_clip = guest::load<int16_t>(rdram, c + 0x014);
  m.fov = guest::load<float>(rdram, c + 0x018);
  // Eight halfwords from 0x01C to 0x02A; element 3, for example, is at 0x01C + 6 = 0x022.
  for (addr_t k = 0; k < 8; ++k)
    m.settings[k] = guest::load<int16_t>(rdram, c + 0x01C + 2 * k);
  m.eye = load_v3(rdram, c + 0x03C);
  m.at = load_v3(rdram, c + 0x048);
  m.follow = load_v3(rdram, c + 0x054);
  m.focus = load_v3(rdram, c + 0x060);
  m.yaw = guest::load<float>(rdram, c + 0x06C);
  m.yaw_setting = guest::load<float>(rdram, c + 0x070);
  m.pitch_setting = guest::load<float>(rdram, c + 0x074);
  m.distance = guest::load<float>(rdram, c + 0x078);
  m.height_offset = guest::load<float>(rdram, c + 0x07C);
  m.mode_yaw = guest::load<float>(rdram, c + 0x084);
  m.eased_yaw = guest::load<float>(rdram, c + 0x088);
  m.negated_yaw = guest::load<float>(rdram, c + 0x090);
  m.pitch = guest::load<float>(rdram, c + 0x094);
  m.mode_state = {guest::load<float>(rdram, c + 0x098), guest::load<float>(rdram, c + 0x09C)};
  // Jumps from 0x0A0 to 0x444: the 932 bytes between have no member in Camera.
  m.previous_settings = guest::load<int32_t>(rdram, c + 0x444);
  m.current_settings = guest::load<int32_t>(rdram, c + 0x448);
  m.previous = load_placement(rdram, c + 0x44C);
  m.current = load_placement(rdram, c + 0x468);
  m.weight = guest::load<float>(rdram, c + 0x484);
  m.progress = guest::load<float>(rdram, c + 0x488);
  m.blend_speed = guest::load<float>(rdram, c + 0x48C);
  m.next_blend_speed = guest::load<float>(rdram, c + 0x490);
  m.goal_height = guest::load<float>(rdram, c + 0x494);
  m.follow_progress = guest::load<float>(rdram, c + 0x498);
  m.follow_rate = guest::load<float>(rdram, c + 0x49C);
  m.followed_height = guest::load<float>(rdram, c + 0x4A0);
  m.last_focus = load_v3(rdram, c + 0x4A4);
  m.next_fixed = load_v3(rdram, c + 0x4B0);
  m.previous_fixed = load_v3(rdram, c + 0x4BC);
  m.current_fixed = load_v3(rdram, c + 0x4C8);
  m.use_previous_fixed = guest::load<int16_t>(rdram, c + 0x4D4);
  m.use_current_fixed = guest::load<int16_t>(rdram, c + 0x4D6);
  m.own = load_settings(rdram, c + 0x4D8);
  m.use_own = guest::load<int16_t>(rdram, c + 0x504);
  m.force_change = guest::load<int16_t>(rdram, c + 0x506);
  m.ease_start = guest::load<float>(rdram, c + 0x508);
  m.offset = guest::load<float>(rdram, c + 0x50C);
  m.offset_goal = guest::load<float>(rdram, c + 0x510);
  m.offset_speed = guest::load<float>(rdram, c + 0x514);
  m.offset_lead = guest::load<float>(rdram, c + 0x518);
  m.offset_moving = guest::load<int32_t>(rdram, c + 0x51C);
  m.offset_strength = guest::load<float>(rdram, c + 0x520);
  m.edge_x = guest::load<float>(rdram, c + 0x524);
  m.edge_z = guest::load<float>(rdram, c + 0x528);
  m.edge_side = guest::load<int32_t>(rdram, c + 0x52C);
  m.first_run = guest::load<int32_t>(rdram, c + 0x530);
  m.edge_settings = guest::load<uint32_t>(rdram, c + 0x534);
  // The 24 bytes from 0x538 up to here are not modelled either.
  m.side_lead = guest::load<float>(rdram, c + 0x550);
  m.side_countdown = guest::load<int16_t>(rdram, c + 0x554);
  m.side_facing = guest::load<int16_t>(rdram, c + 0x556);
  return m;
}

// Mirrors load_camera offset for offset, so a new field needs a line in both. Unmodelled bytes
// keep their guest values, which lets side_by_side load a record, move it and store it back
// without disturbing the rest. For the same reason, storing a default Camera does not clear a
// whole record.
inline void store_camera(Rdram rdram, addr_t c, const Camera& m) {
  guest::store<uint16_t>(rdram, c + 0x000, m.flags);
  guest::store<uint16_t>(rdram, c + 0x002, m.mode_control);
  guest::store<int16_t>(rdram, c + 0x004, m.mode);
  guest::store<int16_t>(rdram, c + 0x006, m.reset);
  guest::store<int16_t>(rdram, c + 0x008, m.reset2);
  guest::store<int16_t>(rdram, c + 0x00A, m.width);
  guest::store<int16_t>(rdram, c + 0x00C, m.height);
  guest::store<int16_t>(rdram, c + 0x00E, m.left);
  guest::store<int16_t>(rdram, c + 0x010, m.top);
  guest::store<int16_t>(rdram, c + 0x012, m.near_clip);
  guest::store<int16_t>(rdram, c + 0x014, m.far_clip);
  guest::store<float>(rdram, c + 0x018, m.fov);
  for (addr_t k = 0; k < 8; ++k)
    guest::store<int16_t>(rdram, c + 0x01C + 2 * k, m.settings[k]);
  store_v3(rdram, c + 0x03C, m.eye);
  store_v3(rdram, c + 0x048, m.at);
  store_v3(rdram, c + 0x054, m.follow);
  store_v3(rdram, c + 0x060, m.focus);
  guest::store<float>(rdram, c + 0x06C, m.yaw);
  guest::store<float>(rdram, c + 0x070, m.yaw_setting);
  guest::store<float>(rdram, c + 0x074, m.pitch_setting);
  guest::store<float>(rdram, c + 0x078, m.distance);
  guest::store<float>(rdram, c + 0x07C, m.height_offset);
  guest::store<float>(rdram, c + 0x084, m.mode_yaw);
  guest::store<float>(rdram, c + 0x088, m.eased_yaw);
  guest::store<float>(rdram, c + 0x090, m.negated_yaw);
  guest::store<float>(rdram, c + 0x094, m.pitch);
  guest::store<float>(rdram, c + 0x098, m.mode_state[0]);
  guest::store<float>(rdram, c + 0x09C, m.mode_state[1]);
  guest::store<int32_t>(rdram, c + 0x444, m.previous_settings);
  guest::store<int32_t>(rdram, c + 0x448, m.current_settings);
  store_placement(rdram, c + 0x44C, m.previous);
  store_placement(rdram, c + 0x468, m.current);
  guest::store<float>(rdram, c + 0x484, m.weight);
  guest::store<float>(rdram, c + 0x488, m.progress);
  guest::store<float>(rdram, c + 0x48C, m.blend_speed);
  guest::store<float>(rdram, c + 0x490, m.next_blend_speed);
  guest::store<float>(rdram, c + 0x494, m.goal_height);
  guest::store<float>(rdram, c + 0x498, m.follow_progress);
  guest::store<float>(rdram, c + 0x49C, m.follow_rate);
  guest::store<float>(rdram, c + 0x4A0, m.followed_height);
  store_v3(rdram, c + 0x4A4, m.last_focus);
  store_v3(rdram, c + 0x4B0, m.next_fixed);
  store_v3(rdram, c + 0x4BC, m.previous_fixed);
  store_v3(rdram, c + 0x4C8, m.current_fixed);
  guest::store<int16_t>(rdram, c + 0x4D4, m.use_previous_fixed);
  guest::store<int16_t>(rdram, c + 0x4D6, m.use_current_fixed);
  // Writes the embedded settings in full, up to but not including use_own at 0x504.
  store_settings(rdram, c + 0x4D8, m.own);
  guest::store<int16_t>(rdram, c + 0x504, m.use_own);
  guest::store<int16_t>(rdram, c + 0x506, m.force_change);
  guest::store<float>(rdram, c + 0x508, m.ease_start);
  guest::store<float>(rdram, c + 0x50C, m.offset);
  guest::store<float>(rdram, c + 0x510, m.offset_goal);
  guest::store<float>(rdram, c + 0x514, m.offset_speed);
  guest::store<float>(rdram, c + 0x518, m.offset_lead);
  guest::store<int32_t>(rdram, c + 0x51C, m.offset_moving);
  guest::store<float>(rdram, c + 0x520, m.offset_strength);
  guest::store<float>(rdram, c + 0x524, m.edge_x);
  guest::store<float>(rdram, c + 0x528, m.edge_z);
  guest::store<int32_t>(rdram, c + 0x52C, m.edge_side);
  guest::store<int32_t>(rdram, c + 0x530, m.first_run);
  guest::store<uint32_t>(rdram, c + 0x534, m.edge_settings);
  guest::store<float>(rdram, c + 0x550, m.side_lead);
  guest::store<int16_t>(rdram, c + 0x554, m.side_countdown);
  guest::store<int16_t>(rdram, c + 0x556, m.side_facing);
}

// Every modelled field, bit for bit.
#define CAMERA_MODEL_EXPECT_FLOAT(field) \
  EXPECT_EQ(bits(got.field), bits(want.field)) << #field << ": " << got.field << " vs " << want.field
// Compares with operator==, which suits integers. For members made of floats, such as mode_state,
// words() or a V3, this means 0.0 matches -0.0 and a NaN never matches. Both macros expect
// variables called got and want in scope, and are undefined after the function so they don't reach
// files that include this header.
#define CAMERA_MODEL_EXPECT(field) EXPECT_EQ(got.field, want.field) << #field
// Uses EXPECT rather than ASSERT, so one call reports each listed field that differs instead of
// stopping at the first. Only listed fields are checked: a member added to Camera needs its own
// line here before a difference in it can fail a test. Callers such as side_by_side find out
// through HasFailure.
inline void expect_same(const Camera& got, const Camera& want) {
  // The four vectors are checked by component, so a failure names the vector and the axis and
  // prints both values.
  for (const auto& [g, w, name] :
       {std::tuple{got.eye, want.eye, "eye"}, std::tuple{got.at, want.at, "look-at"},
        std::tuple{got.follow, want.follow, "follow"}, std::tuple{got.focus, want.focus, "focus"}}) {
    EXPECT_EQ(bits(g.x), bits(w.x)) << name << " x: " << g.x << " vs " << w.x;
    EXPECT_EQ(bits(g.y), bits(w.y)) << name << " y: " << g.y << " vs " << w.y;
    EXPECT_EQ(bits(g.z), bits(w.z)) << name << " z: " << g.z << " vs " << w.z;
  }
  CAMERA_MODEL_EXPECT(reset);
  CAMERA_MODEL_EXPECT(reset2);
  CAMERA_MODEL_EXPECT(settings);
  CAMERA_MODEL_EXPECT_FLOAT(fov);
  CAMERA_MODEL_EXPECT_FLOAT(yaw);
  CAMERA_MODEL_EXPECT_FLOAT(yaw_setting);
  CAMERA_MODEL_EXPECT_FLOAT(pitch_setting);
  CAMERA_MODEL_EXPECT_FLOAT(distance);
  CAMERA_MODEL_EXPECT_FLOAT(height_offset);
  CAMERA_MODEL_EXPECT_FLOAT(mode_yaw);
  CAMERA_MODEL_EXPECT_FLOAT(eased_yaw);
  CAMERA_MODEL_EXPECT_FLOAT(negated_yaw);
  CAMERA_MODEL_EXPECT_FLOAT(pitch);
  CAMERA_MODEL_EXPECT(mode_state);
  CAMERA_MODEL_EXPECT(previous_settings);
  CAMERA_MODEL_EXPECT(current_settings);
  // The macro pastes its argument after "got." and "want.", so a call works as well as a field
  // name. Placement has no operator== of its own, hence the comparison of its seven words.
  CAMERA_MODEL_EXPECT(previous.words());
  CAMERA_MODEL_EXPECT(current.words());
  CAMERA_MODEL_EXPECT_FLOAT(weight);
  CAMERA_MODEL_EXPECT_FLOAT(progress);
  CAMERA_MODEL_EXPECT_FLOAT(blend_speed);
  CAMERA_MODEL_EXPECT_FLOAT(goal_height);
  CAMERA_MODEL_EXPECT_FLOAT(follow_progress);
  CAMERA_MODEL_EXPECT_FLOAT(followed_height);
  CAMERA_MODEL_EXPECT(last_focus);
  CAMERA_MODEL_EXPECT(previous_fixed);
  CAMERA_MODEL_EXPECT(current_fixed);
  CAMERA_MODEL_EXPECT(use_previous_fixed);
  CAMERA_MODEL_EXPECT(use_current_fixed);
  CAMERA_MODEL_EXPECT(force_change);
  CAMERA_MODEL_EXPECT_FLOAT(offset);
  CAMERA_MODEL_EXPECT_FLOAT(offset_goal);
  CAMERA_MODEL_EXPECT_FLOAT(offset_speed);
  CAMERA_MODEL_EXPECT_FLOAT(offset_lead);
  CAMERA_MODEL_EXPECT(offset_moving);
  CAMERA_MODEL_EXPECT_FLOAT(edge_x);
  CAMERA_MODEL_EXPECT_FLOAT(edge_z);
  CAMERA_MODEL_EXPECT(edge_side);
  CAMERA_MODEL_EXPECT(first_run);
  CAMERA_MODEL_EXPECT(edge_settings);
  CAMERA_MODEL_EXPECT_FLOAT(side_lead);
  CAMERA_MODEL_EXPECT(side_countdown);
  CAMERA_MODEL_EXPECT(side_facing);
}
#undef CAMERA_MODEL_EXPECT
#undef CAMERA_MODEL_EXPECT_FLOAT

}  // namespace game::camera_model
