// The camera natives run through the interpreter: the flag, mode, projection, viewport,
// parameter, colour and point setters on a camera record, the switch to the orbit mode,
// the glide frame by frame, the shakes frame by frame against a model of their rules
// (sign flips, the long shake's hold and decay, the rumble outside battle), and the
// zone-driven settings: setters and fetchers, the override, the downward zone probe,
// the blends and the wait for them.

#include "script_api/camera_natives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects_maps/collision.h"
#include "game_data/camera.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace camera_natives_test {
namespace {

// The natives and the services they call (data written apart from the code).
namespace cam {
inline constexpr addr_t active = 0x802CA6C0, flag80 = 0x802CA774, aux = 0x802CB680, projection = 0x802CA828;
inline constexpr addr_t mode = 0x802CA90C, viewport = 0x802CAB18, orbit_params = 0x802CABE8;
inline constexpr addr_t params_b = 0x802CACC0, colour = 0x802CAD98, orbit_target = 0x802CAE50;
inline constexpr addr_t second_point = 0x802CAF2C, percent = 0x802CB710, to_orbit = 0x802CA988;
inline constexpr addr_t glide = 0x802CB008, shake = 0x802CB2A8;
inline constexpr addr_t copy = 0x802CB9F8, set_kind = 0x802CBAB4, set_value1 = 0x802CBBE4;
inline constexpr addr_t set_values29 = 0x802CBB48, set_a_xz = 0x802CBC58, set_b_xz = 0x802CBCF4;
inline constexpr addr_t set_heights = 0x802CBD90, fetch_kind = 0x802CBF64, fetch_value1 = 0x802CC084;
inline constexpr addr_t fetch_values29 = 0x802CBFF4, fetch_a_xz = 0x802CC0F4, fetch_b_xz = 0x802CC184;
inline constexpr addr_t fetch_heights = 0x802CC214, set_focus = 0x802CBE2C, fetch_focus = 0x802CC2A4;
inline constexpr addr_t blend_rate = 0x802CBEF0, override_settings = 0x802CB79C, adopt = 0x802CB860;
inline constexpr addr_t await_blend = 0x802CC354, blend_to_point = 0x802CC3EC, blend_to_player = 0x802CC660;
inline constexpr addr_t blend_home = 0x802CC8C8;
inline constexpr addr_t request_vibration = 0x80028F08, raycast_zones = 0x8005D124;
}  // namespace cam

// Guest memory laid out by the tests: one zone entry, the settings record its box pointer leads
// to, and a separate source record for the copy native. The 0x100 spacing leaves ample room for a
// settings record of eleven words, which is 44 bytes.
constexpr addr_t kZoneEntries = 0x80680000, kZoneSettings = 0x80680100, kSettingsSource = 0x80680200;

// The zone cast: the origin (in f12, f14 and the third word), the direction and the
// length word; answers the zone the test names.
struct ZoneCast {
  float x, y, z, dx, dy, dz, length;
};
std::vector<ZoneCast>& zone_casts() {
  static std::vector<ZoneCast> casts;
  return casts;
}
// Static for the same reason as the cast list. -1 stands for a miss; 0 names the one entry that
// SetUp places in the zone set.
int32_t& zone_answer() {
  static int32_t zone = -1;
  return zone;
}
// Captures the cast while it happens. The length is passed by address, so it is loaded here and
// kept as a value; the cell it came from may hold something else by the time the test looks. The
// zone index goes back in r2, the return register.
void raycast_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, cam::raycast_zones);
  const addr_t length = guest::abi::read_word(rdram, ctx, 9);
  zone_casts().push_back({ctx->f12.fl, ctx->f14.fl, call.farg(2), call.farg(3), call.farg(4), call.farg(5),
                          guest::load<float>(rdram, length)});
  ctx->r2 = zone_answer();
}

class CameraNativesTest : public ScriptApiTest {
 protected:
  // The base fixture is set up first, then its state is adjusted: four cameras zeroed, the statics
  // reset, the two services replaced and one zone built. Tests rely on the zeroed cameras when
  // they expect 0 in a field that a native must leave alone.
  void SetUp() override {
    ScriptApiTest::SetUp();
    for (int i = 0; i < 4; ++i)
      zero(cameras(rdram, i).address(), CameraRecord::kSize);
    // Casts left over from an earlier test would break the size and index checks on the list.
    zone_casts().clear();
    zone_answer() = -1;
    recomp::overlays::replace_function(cam::request_vibration, recorder<cam::request_vibration>);
    recomp::overlays::replace_function(cam::raycast_zones, raycast_stand_in);
    // One zone, whose settings record the probes copy.
    const ColliderEntry zone(rdram, kZoneEntries);
    // The entry is cleared before its box pointer is set; the other way round would wipe the
    // pointer.
    zero(kZoneEntries, ColliderEntry::kSize);
    zone.box() = kZoneSettings;
    zone_set(rdram).entries_ptr() = kZoneEntries;
    zone_set(rdram).count() = 1;
    // Word w of the zone's record holds 100 + w, so word 4 reads 104. Each word is distinct and
    // differs from the zeroed cameras, which shows both that a copy took place and that no word
    // was shifted.
    for (int w = 0; w < 11; ++w)
      guest::store<float>(rdram, kZoneSettings + 4 * w, 100.0f + static_cast<float>(w));
  }
  // Camera 1 is the default subject, so a native that ignored its camera argument and used camera
  // 0 would be noticed.
  CameraRecord camera(int i = 1) { return cameras(rdram, i); }
  // Appends a tail to the test's commands: local word 9 becomes 1 once everything before it has
  // finished, and the long pause keeps the script alive so its local words can still be read.
  // Tests must therefore keep word 9 free. No frame is run here; the caller steps the frames
  // itself.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
  // Runs a frame before each look at the marker, so 1 means the commands finished in the very next
  // frame. The limit turns a script that hangs into a -1, which fails the comparison instead of
  // looping forever.
  int frames_until_done(ScriptInstance script, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (script.localWords(9) == 1)
        return frame;
    }
    return -1;
  }
  // Reads the camera's own settings by raw word index rather than by field, so the setters are
  // checked against the record's layout.
  float settings_word(int w, int i = 1) {
    return guest::load<float>(rdram, camera(i).own_settings().address() + 4 * static_cast<addr_t>(w));
  }
};

TEST_F(CameraNativesTest, TheSettersWriteTheCameraRecord) {
  // Camera 1 starts with bits that the calls must clear, while camera 2 starts at zero and must
  // gain the same bits. Both directions of the flag setters are thus seen in one script.
  camera().flags() = 0x0082;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cam::active), 1, 1)
      .op(op::CALL_NATIVE, ADDR(cam::flag80), 1, 1)
      .op(op::CALL_NATIVE, ADDR(cam::aux), 1, 1)
      .op(op::CALL_NATIVE, ADDR(cam::active), 2, 0)
      .op(op::CALL_NATIVE, ADDR(cam::flag80), 2, 0)
      .op(op::CALL_NATIVE, ADDR(cam::projection), 1, 3, FX(25.5), 16, 0x12345)
      .op(op::CALL_NATIVE, ADDR(cam::viewport), 1, 12, 20, 296, 200)
      .op(op::CALL_NATIVE, ADDR(cam::orbit_params), 1, -5, 30, 450, 7)
      .op(op::CALL_NATIVE, ADDR(cam::params_b), 1, 1, 2, 3, -4)
      .op(op::CALL_NATIVE, ADDR(cam::colour), 1, 10, 20, 30)
      .op(op::CALL_NATIVE, ADDR(cam::orbit_target), 1, 5, -6, 7)
      .op(op::CALL_NATIVE, ADDR(cam::second_point), 1, -8, 9, 10)
      .op(op::CALL_NATIVE, ADDR(cam::percent), 1, 45)
      .op(op::CALL_NATIVE, ADDR(cam::mode), 0, 6)
      .op(op::CALL_NATIVE, ADDR(cam::mode), 4, 6);  // no fifth camera: nothing
  // A nonzero start value, so that the 0 expected at the end proves the mode native wrote the
  // field.
  camera(0).reset_request() = 9;
  run(code);
  frames(1);
  // The calls with 1 take 0x0082 down to 0x0004 on camera 1; the calls with 0 bring camera 2 from
  // zero up to 0x0082.
  EXPECT_EQ(camera().flags(), 0x0004);
  EXPECT_EQ(camera(2).flags(), 0x0082);
  // The mode native is called for cameras 0 and 4 only, so this value comes from another setter; 3
  // is the argument after the camera number in the projection call.
  EXPECT_EQ(camera().update_mode(), 3);
  EXPECT_EQ(camera().reset_request(), 1);
  EXPECT_EQ(camera().second_reset_request(), 1);
  EXPECT_EQ(camera().fov_y(), 25.5f);
  EXPECT_EQ(camera().near_clip(), 16);
  EXPECT_EQ(camera().far_clip(), 0x2345);  // the low 16 bits
  EXPECT_EQ(camera().screen_x(), 12);
  EXPECT_EQ(camera().screen_height(), 200);
  // The two parameter calls fill one table of eight signed values: orbit_params gives entries 0 to
  // 3, params_b entries 4 to 7. The negative ends, -5 and -4, check that the sign survives.
  const int16_t settings[8] = {-5, 30, 450, 7, 1, 2, 3, -4};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(camera().setting(i), settings[i]) << i;
  EXPECT_EQ(camera().background_color(2), 30);
  EXPECT_EQ(camera().follow().y(), -6.0f);
  EXPECT_EQ(camera().focus().x(), -8.0f);
  // The argument is a percentage: 45 is stored as 0.45.
  EXPECT_EQ(camera().screen_offset_strength(), 0.45f);
  EXPECT_EQ(camera(0).update_mode(), 6);
  EXPECT_EQ(camera(0).reset_request(), 0);
}

// The orbit mode needs angles and a distance, so the native derives them from the current view,
// and hands the same four numbers to the settings and to the script's local words.
TEST_F(CameraNativesTest, TheSwitchToTheOrbitModeKeepsTheView) {
  // Angles picked to pin the rounding. Both change sign, and adding a half and then cutting toward
  // zero fits both results: 2.5 becomes 3.0 and gives 3, -12.7 becomes -12.2 and gives -12.
  // Rounding to the nearest integer would give -13 for the second.
  camera().pitch() = -2.5f;
  camera().negated_yaw() = 12.7f;
  camera().eye().set(1, 2, 3);
  camera().look_at().set(4, 6, 15);  // 3, 4, 12 away: 13
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cam::to_orbit), 1, LW(0), LW(1), LW(2), LW(3));
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(camera().update_mode(), 2);
  const int32_t want[4] = {3, -12, 13, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(camera().setting(i), want[i]) << i;
    EXPECT_EQ(script.localWords(i), want[i]) << i;
  }
  // The old look-at point becomes the point the orbit follows, so the view stays on the same spot.
  EXPECT_EQ(camera().follow().z(), 15.0f);
}

TEST_F(CameraNativesTest, AGlideMovesThePointOnEachOfItsFramesAndFreesItsBlock) {
  // From (10, 0, -4) to (30, 8, -4) in 4 frames the steps are 5, 2 and 0, so every position on the
  // way is exact in floating point and can be compared with equality.
  camera().follow().set(10, 0, -4);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cam::glide), 1, 0, 30, 8, -4, 4);
  const ScriptInstance script = run(code);
  for (int frame = 1; frame <= 4; ++frame) {
    frames(1);
    EXPECT_EQ(camera().follow().x(), 10.0f + 5.0f * static_cast<float>(frame)) << frame;
    EXPECT_EQ(camera().follow().y(), 2.0f * static_cast<float>(frame));
    EXPECT_EQ(camera().follow().z(), -4.0f);
    // The script owns a block for as long as the glide runs. It must be gone on frame 4, the frame
    // that reaches the target, and not before.
    EXPECT_EQ(script.ownedBlock() == 0, frame == 4) << frame;
  }
  EXPECT_EQ(script.localWords(9), 1);  // the last call went on at once

  // One frame moves onto the target at once; point 2 waits its frames and moves nothing.
  camera().focus().set(0, 0, 0);
  // A different bytecode offset for each further script, because the earlier ones are still
  // sitting in their 99-frame pause.
  Bytecode once = bytecode(0x1000);
  once.op(op::CALL_NATIVE, ADDR(cam::glide), 1, 1, 7, 8, 9, 1);
  EXPECT_EQ(frames_until_done(run(once)), 1);
  EXPECT_EQ(camera().focus().z(), 9.0f);
  Bytecode nothing = bytecode(0x2000);
  nothing.op(op::CALL_NATIVE, ADDR(cam::glide), 1, 2, 70, 80, 90, 3);
  EXPECT_EQ(frames_until_done(run(nothing)), 3);
  // Point 2 was sent to (70, 80, 90), yet both real points keep what the earlier glides left: 7 in
  // the focus and 30 in the follow point.
  EXPECT_EQ(camera().focus().x(), 7.0f);
  EXPECT_EQ(camera().follow().x(), 30.0f);
}

// The shake's rules, written out: per call, the matrix from m2 and the scale, then the
// scale's update and the count.
struct ShakeModel {
  // Trace for kind 2 with 2 frames and m2 = 2: the values are -2, 2, -2, 2, -2, 2, 1.5, -1.5, 1.5.
  // The shrink between the sixth and seventh values replaces the sign flip, so two values in a row
  // share a sign. The ninth call ends the shake.
  int kind, frames;
  float m2, scale = 1.0f;
  int left = 0;
  bool first = true;
  // Returns the matrix's value (y translation or roll degrees) and whether it ended.
  std::pair<float, bool> call() {
    int f = frames;
    // Only the first call sees the fourfold count. Later calls compare against the plain frame
    // count, so with 2 frames the first call sets left to 8 and the shrinking test then uses 2 and
    // 4 as its bounds. On the first call f equals left, so it cannot shrink.
    if (first && kind == 2)
      f *= 4;
    if (first)
      left = f;
    // Kind 1 starts with a positive roll, the other kinds with a negative translation.
    const float value = kind == 1 ? m2 * scale : -(m2 * scale);
    // Both bounds are exclusive. With 2 frames only left = 3 qualifies, giving one shrink; with 1
    // frame no whole number lies between 1 and 2, so the scale would just flip.
    if (kind == 2 && f < left && left < 2 * f)
      scale = static_cast<float>(static_cast<double>(scale) * 0.75);
    else
      scale = -scale;
    first = false;
    // Checked before the decrement, so a count of N gives N + 1 calls, and the ending call still
    // yields a value.
    if (left == 0)
      return {value, true};
    --left;
    return {value, false};
  }
};

TEST_F(CameraNativesTest, ShakesFlipFrameByFrameAndTheLongOneHoldsAndShrinks) {
  // The native takes its decay factor from guest data; it has to match the 0.75 written into the
  // model.
  data::camera_shake_decay(rdram) = 0.75;
  struct Case {
    int kind, frames;
    int32_t magnitude;  // argument word
    float m2;
  };
  // The expected m2 is twice the magnitude: 1.5 gives 3 and 2.0 gives 4. The last case passes a
  // bare 1 instead of the FX form and still gives 2, so both ways of writing the argument are
  // covered.
  for (const Case c : {Case{0, 2, FX(1.5), 3.0f}, Case{1, 3, FX(2.0), 4.0f}, Case{2, 2, 1, 2.0f}}) {
    // Each case expects exactly one rumble, so the calls of the case before must go.
    recorded().clear();
    Bytecode code = bytecode(0x1000 * static_cast<addr_t>(c.kind));
    code.op(op::CALL_NATIVE, ADDR(cam::shake), 1, c.kind, c.frames, c.magnitude);
    const ScriptInstance script = run(code);
    ShakeModel model{c.kind, c.frames, c.m2};
    for (int call = 1;; ++call) {
      // Stops the otherwise endless loop if the native and the model disagree about the end. The
      // longest case here needs 9 calls.
      ASSERT_LE(call, 40);
      frames(1);
      const auto [value, ended] = model.call();
      const FloatMatrix m = camera().extra_matrix();
      if (c.kind == 1) {
        // The model's value is a roll in degrees, checked through the sine and cosine it leaves in
        // the matrix. The tolerance leaves room for the native's own trigonometry.
        const double r = value * std::numbers::pi / 180.0;
        EXPECT_NEAR(m.m(0, 1), std::sin(r), 2e-3) << call;
        EXPECT_NEAR(m.m(0, 0), std::cos(r), 2e-3) << call;
      } else {
        EXPECT_FLOAT_EQ(m.m(3, 1), value) << c.kind << " call " << call;
      }
      // The flag is set while the shake goes on and cleared by the ending call, although that call
      // still writes its matrix.
      EXPECT_EQ((camera().flags() & kCameraExtraMatrix) != 0, !ended) << call;
      if (ended) {
        EXPECT_EQ(call, (c.kind == 2 ? 4 : 1) * c.frames + 1);
        break;
      }
      EXPECT_EQ(script.localWords(9), 0);
    }
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
    ASSERT_EQ(calls_to(cam::request_vibration).size(), 1u);
    // Magnitudes 3, 4 and 2 give strengths 160, 192 and 128; the strength stops growing at m2 = 6.
    const int32_t strength = static_cast<int32_t>(std::min(c.m2, 6.0f) * 32 + 64);
    EXPECT_EQ(calls_to(cam::request_vibration)[0].arg(0), strength);
    // Twice the total frame count, with at least 5 frames counted: the 2- and 3-frame shakes both
    // give 10, the long one with 4 * 2 = 8 frames gives 16.
    EXPECT_EQ(calls_to(cam::request_vibration)[0].arg(1), 2 * std::max((c.kind == 2 ? 4 : 1) * c.frames, 5));
  }

  // In battle: no rumble and no clamp of the magnitude.
  recorded().clear();
  status.in_battle() = 1;
  Bytecode battle = bytecode(0x4000);
  battle.op(op::CALL_NATIVE, ADDR(cam::shake), 1, 0, 1, 8);
  run(battle);
  frames(1);
  // Magnitude 8 doubles to 16 and reaches the matrix whole.
  EXPECT_EQ(camera().extra_matrix().m(3, 1), -16.0f);
  EXPECT_TRUE(calls_to(cam::request_vibration).empty());
  // Outside battle a large magnitude is clamped for the first call's matrix and the rumble.
  status.in_battle() = 0;
  Bytecode clamped = bytecode(0x5000);
  clamped.op(op::CALL_NATIVE, ADDR(cam::shake), 1, 0, 1, 8);
  run(clamped);
  // The battle script's one-frame shake still has its second call to make on this same camera, so
  // both scripts act in this frame. The matrix expected below is the new script's.
  frames(1);
  // Two separate limits apply: the doubled magnitude 16 is cut to 10 for the matrix, while the
  // rumble counts at most 6 of it, giving 256.
  EXPECT_EQ(camera().extra_matrix().m(3, 1), -10.0f);
  EXPECT_EQ(calls_to(cam::request_vibration)[0].arg(0), 6 * 32 + 64);
}

TEST_F(CameraNativesTest, TheOwnSettingsSettersAndFetchersMeetInTheRecord) {
  // Integers from 1000 up, unlike the zone's floats from 100 up, so the source of a copied word is
  // plain.
  for (int w = 0; w < 11; ++w)
    guest::store<int32_t>(rdram, kSettingsSource + 4 * w, 1000 + w);
  Bytecode code = bytecode();
  // The first fetch runs right after the copy and must see words 0 and 10 of the source; the
  // setters then overwrite them. Local word 9 is skipped as a destination because it carries the
  // end marker.
  code.op(op::CALL_NATIVE, ADDR(cam::copy), 1, ADDR(kSettingsSource))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_kind), 1, LW(0), LW(1))
      .op(op::CALL_NATIVE, ADDR(cam::set_kind), 1, 4, 1)
      .op(op::CALL_NATIVE, ADDR(cam::set_value1), 1, FX(-300))
      .op(op::CALL_NATIVE, ADDR(cam::set_values29), 1, FX(17.5), FX(-8))
      .op(op::CALL_NATIVE, ADDR(cam::set_a_xz), 1, 3, 5)
      .op(op::CALL_NATIVE, ADDR(cam::set_b_xz), 1, 6, 8)
      .op(op::CALL_NATIVE, ADDR(cam::set_heights), 1, 4, 7)
      .op(op::CALL_NATIVE, ADDR(cam::fetch_value1), 1, LW(2))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_values29), 1, LW(3), LW(4))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_a_xz), 1, LW(5), LW(6))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_b_xz), 1, LW(7), LW(8))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_heights), 1, LW(10), LW(11))
      .op(op::CALL_NATIVE, ADDR(cam::fetch_kind), 1, LW(12), LW(13));
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(script.localWords(0), 1000);
  EXPECT_EQ(script.localWords(1), 1010);
  EXPECT_EQ(script.localWords(12), 4);
  EXPECT_EQ(script.localWords(13), 1);
  // The arguments were picked to equal the index of the word they belong in, so a swapped pair
  // shows up at once.
  for (const int w : {3, 4, 5, 6, 7, 8})
    EXPECT_EQ(settings_word(w), static_cast<float>(w)) << w;
  EXPECT_EQ(settings_word(1), -300.0f);
  // Indexed by local word, not by settings word. Entries 0, 1 and 9 are fillers that the loop
  // skips. Values set as plain integers come back in the FX form, so 3 returns as FX(3).
  const int32_t want[11] = {0, 0, FX(-300), FX(17.5), FX(-8), FX(3), FX(5), FX(6), FX(8), 0, FX(4)};
  for (const int i : {2, 3, 4, 5, 6, 7, 8, 10})
    EXPECT_EQ(script.localWords(i), want[i]) << i;
  EXPECT_EQ(script.localWords(11), FX(7));
  EXPECT_EQ(camera().force_settings_change(), 0);  // none of these asks for a change
}

TEST_F(CameraNativesTest, TheOverrideTheFocusAndTheZoneProbe) {
  // A rate other than 1, to show that an active override leaves it alone while the inactive one on
  // camera 3 writes 1.
  camera().next_blend_speed() = 0.25f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cam::override_settings), 1, FX(5.0), 1)
      .op(op::CALL_NATIVE, ADDR(cam::set_focus), 2, FX(1.5), 2, 3)
      .op(op::CALL_NATIVE, ADDR(cam::fetch_focus), 2, LW(0), LW(1), LW(2))
      .op(op::CALL_NATIVE, ADDR(cam::override_settings), 3, FX(5.0), 0)
      .op(op::CALL_NATIVE, ADDR(cam::blend_rate), 0, FX(0.125));
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(camera().use_own_settings(), 1);
  EXPECT_EQ(camera().ease_start(), 5.0f);
  EXPECT_EQ(camera().force_settings_change(), 1);
  EXPECT_EQ(camera().next_blend_speed(), 0.25f);
  EXPECT_EQ(camera(2).next_fixed_position().x(), 1.5f);
  EXPECT_EQ(camera(2).force_settings_change(), 1);
  EXPECT_EQ(script.localWords(0), FX(1.5));
  EXPECT_EQ(script.localWords(2), FX(3));
  EXPECT_EQ(camera(3).use_own_settings(), 0);
  // With the last argument 0 the given 5.0 is dropped and the ease start is 0.
  EXPECT_EQ(camera(3).ease_start(), 0.0f);
  EXPECT_EQ(camera(3).next_blend_speed(), 1.0f);  // the inactive override resets the rate
  EXPECT_EQ(camera(3).force_settings_change(), 1);
  EXPECT_EQ(camera(0).next_blend_speed(), 0.125f);

  // A miss keeps the settings; a hit copies the zone's, and neither asks for a change.
  Bytecode probe = bytecode(0x1000);
  probe.op(op::CALL_NATIVE, ADDR(cam::adopt), 0, 5, 20, -7);
  run(probe);
  frames(1);
  // Word 4 would read 104 had the zone been copied.
  EXPECT_EQ(settings_word(4, 0), 0.0f);
  ASSERT_EQ(zone_casts().size(), 1u);
  const ZoneCast c = zone_casts()[0];
  EXPECT_EQ(c.x, 5.0f);
  // The probe starts 10 above the given height, 20 + 10, and goes straight down.
  EXPECT_EQ(c.y, 30.0f);
  EXPECT_EQ(c.z, -7.0f);
  EXPECT_EQ(c.dx, 0.0f);
  EXPECT_EQ(c.dy, -1.0f);
  EXPECT_EQ(c.dz, 0.0f);
  EXPECT_EQ(c.length, 32767.0f);
  // From here on the cast hits the single zone of the set.
  zone_answer() = 0;
  Bytecode hit = bytecode(0x2000);
  hit.op(op::CALL_NATIVE, ADDR(cam::adopt), 0, 5, 20, -7);
  run(hit);
  frames(1);
  for (int w = 0; w < 11; ++w)
    EXPECT_EQ(settings_word(w, 0), 100.0f + static_cast<float>(w)) << w;
  EXPECT_EQ(camera(0).force_settings_change(), 0);
}

TEST_F(CameraNativesTest, BlendsWaitForTheCameraUpdateToFinishThem) {
  zone_answer() = 0;
  // The wait: 0 on its initial call whatever the progress, then the threshold.
  camera().blend_weight() = 1.0f;
  Bytecode wait = bytecode();
  wait.op(op::CALL_NATIVE, ADDR(cam::await_blend), 1, 0);
  // Already at full progress the wait still takes two frames, one for its initial call and one for
  // the test of the threshold.
  EXPECT_EQ(frames_until_done(run(wait)), 2);

  camera().blend_weight() = 1.0f;
  Bytecode to_point = bytecode(0x1000);
  to_point.op(op::CALL_NATIVE, ADDR(cam::blend_to_point), 1, FX(0.125), 10, 20, 30, FX(-1), FX(2), FX(9));
  const ScriptInstance script = run(to_point);
  frames(1);
  EXPECT_EQ(script.localWords(9), 0);   // the initial call waits even at progress 1
  EXPECT_EQ(settings_word(0), 100.0f);  // the zone's record...
  EXPECT_EQ(settings_word(1), -1.0f);   // ... with the three values over it
  EXPECT_EQ(settings_word(2), 2.0f);
  EXPECT_EQ(settings_word(9), 9.0f);
  // The blend finds its zone with the same downward probe, again 10 above the point.
  EXPECT_EQ(zone_casts().back().y, 30.0f);
  EXPECT_EQ(camera().next_fixed_position().z(), 30.0f);
  EXPECT_EQ(camera().next_blend_speed(), 0.125f);
  EXPECT_EQ(camera().use_own_settings(), 1);
  EXPECT_EQ(camera().force_settings_change(), 1);
  // No camera update runs in this test, so the progress is written by hand. At 0.5 the script must
  // stay where it is for both frames.
  camera().blend_weight() = 0.5f;  // what the camera update would do
  frames(2);
  EXPECT_EQ(script.localWords(9), 0);
  camera().blend_weight() = 1.0f;
  EXPECT_EQ(frames_until_done(script), 1);    // done, and the next command at once
  EXPECT_EQ(camera().use_own_settings(), 1);  // left set

  // The last two blends take their point from the player's position instead of from arguments.
  player_record(rdram).pos_x() = 50.0f;
  player_record(rdram).pos_y() = 5.0f;
  player_record(rdram).pos_z() = -60.0f;
  Bytecode to_player = bytecode(0x2000);
  to_player.op(op::CALL_NATIVE, ADDR(cam::blend_to_player), 2, FX(0.5), -15, 1, 2, 3);
  run(to_player);
  frames(1);
  // The zone is looked up at the player's own x of 50, while the fixed position is shifted by the
  // argument: 50 - 15 = 35.
  EXPECT_EQ(zone_casts().back().x, 50.0f);
  EXPECT_EQ(camera(2).next_fixed_position().x(), 35.0f);
  EXPECT_EQ(camera(2).next_fixed_position().z(), -60.0f);

  camera(3).blend_weight() = 0.0f;
  Bytecode home = bytecode(0x3000);
  home.op(op::CALL_NATIVE, ADDR(cam::blend_home), 3, FX(0.25));
  const ScriptInstance going_home = run(home);
  frames(2);
  EXPECT_EQ(camera(3).use_own_settings(), 1);
  EXPECT_EQ(settings_word(1, 3), 101.0f);  // the zone's values, unchanged
  EXPECT_EQ(camera(3).next_fixed_position().y(), 5.0f);
  // Cleared by hand so that the 1 expected below must come from the end of the blend and not from
  // its start.
  camera(3).force_settings_change() = 0;
  camera(3).blend_weight() = 1.0f;
  EXPECT_EQ(frames_until_done(going_home), 1);
  // Unlike the blend to a point, this one gives up the camera's own settings when it finishes and
  // asks for another settings change.
  EXPECT_EQ(camera(3).use_own_settings(), 0);
  EXPECT_EQ(camera(3).next_blend_speed(), 1.0f);
  EXPECT_EQ(camera(3).force_settings_change(), 1);
}

}  // namespace
}  // namespace camera_natives_test
}  // namespace game::testing
