// Rooms x550, x551 and x552 with their sections resident: the one-shot fog setters' calls
// and the background they leave, each ramp frame by frame against its counted values,
// the camera's framing and its pan, the ambient blend through the real easing, and the
// NPC's orbit. Stand-ins record the fog calls; trigonometry and distances are the host's
// (the game's tables are cartridge data).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprite_shading.h"
#include "native_through_lookup.h"
#include "room_unique_2/x550_x552.h"

namespace game {
namespace x550_x552_test {
namespace {

using guest::addr_t;

// Calls the natives of three rooms frame by frame, the first call with the initial flag and the
// rest without, and compares the recorded fog calls and the camera, status, shading and NPC fields
// they leave. Progress between calls lives in the script instance, so each run has to begin with
// an initial call. A status of 0 means another frame is due and 2 means finished, which is what
// calls_until_done counts by.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kStatus = 0x80321000, kProfile = 0x80322000,
                 kNpc = 0x80323000;
// Kept as a double so that the host's sine and cosine are rounded to float only once, at the end.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Screen fog and model fog share one list, so the order between the two groups is checked too.
std::vector<std::string> calls;
std::string line(const char* name, std::initializer_list<int32_t> values) {
  std::string s = name;
  for (const int32_t v : values)
    s += " " + std::to_string(v);
  return s;
}
void fog_on(guest::Rdram) { calls.push_back("fog on"); }
void fog_distances(guest::Rdram, int32_t n, int32_t f) { calls.push_back(line("fog distances", {n, f})); }
void fog_colour(guest::Rdram, int32_t r, int32_t g, int32_t b, int32_t a) {
  calls.push_back(line("fog colour", {r, g, b, a}));
}
void model_on(guest::Rdram) { calls.push_back("model fog on"); }
void model_distances(guest::Rdram, int32_t n, int32_t f) { calls.push_back(line("model distances", {n, f})); }
void model_colour(guest::Rdram, int32_t r, int32_t g, int32_t b, int32_t a) {
  calls.push_back(line("model colour", {r, g, b, a}));
}
float host_sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kDegree)); }
float host_cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kDegree)); }
// Stores the sine at the first address and the cosine at the second, and uses the two functions
// above so that all three agree to the last bit.
void host_sincos(guest::Rdram rdram, float d, addr_t s, addr_t c) {
  guest::store<float>(rdram, s, host_sine(rdram, d));
  guest::store<float>(rdram, c, host_cosine(rdram, d));
}
float host_distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  return static_cast<float>(std::hypot(x2 - x1, z2 - z1));
}
std::vector<float> headings_asked;
// Gives 10 degrees for the point with x 75 and 50 for anything else, and notes the x asked for.
// The pan's end angles are therefore known without working out real headings.
float headings(guest::Rdram, float, float, float x2, float) {
  headings_asked.push_back(x2);
  return x2 == 75.0f ? 10.0f : 50.0f;
}
// Gives the one test NPC for whatever id the script holds.
addr_t script_npc(guest::Rdram, ScriptInstance, int32_t) { return kNpc; }

class FogRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    calls.clear();
    headings_asked.clear();
    script.argPointer() = kArgs;
    // Has to be in place before game_status(rdram) is used, since the record is reached through
    // this pointer.
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::fog_switch_on.address, &guest::entry<&fog_on>);
    replace_function(call::fog_distances_set.address, &guest::entry<&fog_distances>);
    replace_function(call::fog_color_set.address, &guest::entry<&fog_colour>);
    replace_function(call::entity_model_fog_switch_on.address, &guest::entry<&model_on>);
    replace_function(call::entity_model_fog_distances_set.address, &guest::entry<&model_distances>);
    replace_function(call::entity_model_fog_color_set.address, &guest::entry<&model_colour>);
    replace_function(call::sine_degrees.address, &guest::entry<&host_sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&host_cosine>);
    replace_function(call::sincos_degrees.address, &guest::entry<&host_sincos>);
    replace_function(call::planar_distance.address, &guest::entry<&host_distance>);
    replace_function(call::angle_to_point.address, &guest::entry<&headings>);
    replace_function(call::resolve_script_npc.address, &guest::entry<&script_npc>);
  }
  void bring_in(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  int32_t run_native(addr_t address, bool initial) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  // Overwrites from the start of the block and leaves later words as they were, so each test
  // writes all the arguments its native reads.
  void args(std::initializer_list<int32_t> words) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
  }
  // Calls until a status other than 0, the count of calls; -1 on a hang.
  int calls_until_done(addr_t address) {
    // Only the first pass sets the initial flag. A native that finishes at once gives 1, so the
    // result counts the finishing call as well.
    for (int n = 1; n < 1000; ++n)
      if (run_native(address, n == 1) != 0)
        return n;
    return -1;
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(FogRooms, TheSettersSetFogBackgroundAndAmountInOrder) {
  struct Case {
    guest::SectionNumber section;
    addr_t function;
    std::vector<std::string> calls;
    int16_t background[3];
    int16_t amount;  // -1: left alone (the test's 77)
  };
  // The first row has no distances and no amount: that native sets colours alone. The third sets
  // screen fog before model fog and also leaves the amount.
  const Case cases[] = {
      {kX550Section, call::x550_SetFogColours.address, {"fog on", "fog colour 16 16 16 255"}, {20, 20, 28}, -1},
      {kX550Section,
       call::x550_SetFullFog.address,
       {"fog on", "fog distances 990 1000", "fog colour 16 16 16 255"},
       {20, 20, 28},
       240},
      {kX551Section,
       call::x551_SetFogAndModelFog.address,
       {"fog on", "fog distances 960 1000", "fog colour 32 30 28 255", "model fog on", "model distances 990 1000",
        "model colour 0 0 0 255"},
       {24, 24, 24},
       -1},
      {kX552Section,
       call::x552_SetFogClearBackground.address,
       {"fog on", "fog distances 990 1000", "fog colour 0 8 24 255"},
       {24, 24, 24},
       0},
      {kX552Section,
       call::x552_SetFogDimBackground.address,
       {"fog on", "fog distances 980 1000", "fog colour 0 8 24 255"},
       {24, 24, 24},
       232},
  };
  for (const Case& c : cases) {
    bring_in(c.section);
    calls.clear();
    // 77 is none of the amounts in the table, so a native that leaves the amount alone can be told
    // from one that writes 0.
    game_status(rdram).background_status() = 77;
    EXPECT_EQ(run_native(c.function, true), 2);
    EXPECT_EQ(calls, c.calls) << std::hex << c.function;
    // The colour is read from camera 0, the one these natives write.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(cameras(rdram, 0).background_color(i).get(), c.background[i]) << std::hex << c.function;
    EXPECT_EQ(game_status(rdram).background_status().get(), c.amount < 0 ? 77 : c.amount) << std::hex << c.function;
  }
}

TEST_F(FogRooms, TheFixedRampsRunSixtyFrames) {
  bring_in(kX550Section);
  // The far distance on call n is 1060 - n while the near one stays at 990, so 60 calls go from
  // 1059 down to 1000.
  EXPECT_EQ(calls_until_done(call::x550_CloseInFog.address), 60);
  ASSERT_EQ(calls.size(), 60u);
  EXPECT_EQ(calls.front(), "fog distances 990 1059");
  EXPECT_EQ(calls.back(), "fog distances 990 1000");
  std::vector<int16_t> amounts;
  // The amount grows by 4 a frame: 4 on the first call, 120 on the 30th (index 29) and 240 on the
  // 60th, the call that also returns 2.
  for (int n = 1; n <= 60; ++n) {
    EXPECT_EQ(run_native(call::x550_FadeInBackgroundFog.address, n == 1), n == 60 ? 2 : 0);
    amounts.push_back(game_status(rdram).background_status());
  }
  EXPECT_EQ(amounts.front(), 4);
  EXPECT_EQ(amounts[29], 120);
  EXPECT_EQ(amounts.back(), 240);
}

TEST_F(FogRooms, TheSteppedRampsStopAtTheirEnds) {
  bring_in(kX552Section);
  // Start 900, end 880, far distance 1000, step -5. The first call already steps, so 900 itself is
  // never sent and 20 / 5 = 4 calls reach the end.
  args({900, 880, 1000, -5});
  EXPECT_EQ(calls_until_done(call::x552_StepFogNear.address), 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"fog distances 895 1000", "fog distances 890 1000",
                                             "fog distances 885 1000", "fog distances 880 1000"}));
  // The first step gives 55, past 40 in the direction of the step, so the end value is stored and
  // the ramp finishes in one call.
  args({50, 40, 5});  // already beyond the end in the step's direction
  EXPECT_EQ(calls_until_done(call::x552_StepBackgroundFog.address), 1);
  EXPECT_EQ(game_status(rdram).background_status().get(), 40);
  args({10, 31, 7});  // 17, 24, 31
  EXPECT_EQ(calls_until_done(call::x552_StepBackgroundFog.address), 3);
  EXPECT_EQ(game_status(rdram).background_status().get(), 31);
}

TEST_F(FogRooms, TheCameraFramingClimbsThenSlowsToItsEnd) {
  bring_in(kX551Section);
  // A camera other than 0 is made current, so the check at the end can show that camera 0 was not
  // written.
  data::current_camera_id(rdram) = 2;
  const CameraZoneSettings settings = cameras(rdram, 2).own_settings();
  EXPECT_EQ(run_native(call::x551_AnimateCameraFraming.address, true), 0);
  // After one frame the total is 100, and 100 x 0.00105 + 40 = 40.105.
  EXPECT_FLOAT_EQ(settings.pitch().get(), 40.105f);
  int n = 1;
  // n counts the calls that returned 0, starting from the one above. The call that ends the loop
  // is not in it, hence n + 1.
  while (run_native(call::x551_AnimateCameraFraming.address, false) == 0 && n < 1000)
    ++n;
  // 160 frames of 100 to 16000, then 100, 98, ..., 46 (28 frames) to 18044.
  EXPECT_EQ(n + 1, 188);
  // Scratch word 2 is the running total the pitch is worked out from. The slowing part adds 28
  // steps averaging 73, which is 2044 on top of 16000.
  EXPECT_EQ(static_cast<int32_t>(script.scratch(2)), 18044);
  EXPECT_NEAR(settings.pitch().get(), 18044 * 0.00105f + 40.0f, 1e-3);
  EXPECT_NEAR(settings.view_pitch().get(), -16.99f, 0.01);
  EXPECT_EQ(cameras(rdram, 0).own_settings().pitch().get(), 0.0f);
}

TEST_F(FogRooms, ThePanMovesTheControlPointOnItsCircleInFortyOneFrames) {
  bring_in(kX551Section);
  // Unlike the framing test, no current camera is chosen here; the control point is read from
  // camera 0.
  const CameraRecord camera = cameras(rdram, 0);
  EXPECT_EQ(run_native(call::x551_PanCameraAroundPoint.address, true), 0);
  // Headings 10 and 50 from the stand-in: t = 0 at 10 degrees: trunc(17.36) + 89 = 106,
  // trunc(-98.48) + 84 = -14.
  EXPECT_EQ(headings_asked, (std::vector<float>{75.0f, 245.0f}));
  // The circle has its centre at (89, 84) and a radius of 100. The offset is cut to a whole number
  // before the centre is added: 17 + 89 and -98 + 84.
  EXPECT_EQ(camera.next_fixed_position().x().get(), 106.0f);
  EXPECT_EQ(camera.next_fixed_position().z().get(), -14.0f);
  EXPECT_EQ(camera.force_settings_change().get(), 1);
  int n = 1;
  while (run_native(call::x551_PanCameraAroundPoint.address, false) == 0 && n < 100)
    ++n;
  // The steps run from t = 0 to t = 40 with both ends included, which makes 41 calls.
  EXPECT_EQ(n + 1, 41);
  // t = 40 at 50 degrees: trunc(76.60) + 89 = 165, trunc(-64.28) + 84 = 20.
  EXPECT_EQ(camera.next_fixed_position().x().get(), 165.0f);
  EXPECT_EQ(camera.next_fixed_position().z().get(), 20.0f);
}

TEST_F(FogRooms, TheAmbientBlendsInTwentyCallsAndClearsItsFlagOnlyForFullRed) {
  bring_in(kX552Section);
  // The blend reaches the profile through this pointer, so it must be stored before the first
  // call.
  guest::store<uint32_t>(rdram, shading_profile_current.address, kProfile);
  const ShadingProfile profile(rdram, kProfile);
  struct Case {
    int32_t red;
    uint16_t flags_after;
  };
  // The two rows differ only in the red target. Flag bit 0x1 is raised during both blends, and it
  // is gone afterwards only when red ends at 255.
  for (const Case& c : {Case{255, 0x2}, Case{100, 0x3}}) {
    // Set again for each row, because the blend before it left the ambient at its targets and may
    // have left bit 0x1 up.
    profile.flags() = 0x2;
    profile.ambient(0) = 0;
    profile.ambient(1) = 100;
    profile.ambient(2) = 200;
    args({c.red, 255, 255});
    for (int e = 1; e <= 20; ++e) {
      EXPECT_EQ(run_native(call::x552_BlendSpriteAmbient.address, e == 1), e == 20 ? 2 : 0);
      if (e == 10) {  // halfway: 0 + (red) / 2, 100 + 77.5, 200 + 27.5, truncated
        // Integer division drops the half just as the blend does: 255 / 2 is 127 for 127.5.
        EXPECT_EQ(profile.ambient(0).get(), c.red / 2);
        EXPECT_EQ(profile.ambient(1).get(), 177);
        EXPECT_EQ(profile.ambient(2).get(), 227);
        EXPECT_EQ(profile.flags().get(), 0x3);
      }
    }
    EXPECT_EQ(profile.ambient(0).get(), c.red);
    EXPECT_EQ(profile.ambient(1).get(), 255);
    EXPECT_EQ(profile.flags().get(), c.flags_after) << c.red;
  }
}

TEST_F(FogRooms, TheOrbitGoesFromTheSecondAngleTowardTheFirstAndThenFinishes) {
  bring_in(kX552Section);
  const NpcRecord npc(rdram, kNpc);
  // The NPC starts 50 from the origin along z, and that distance becomes the radius. The height of
  // 7 must come through unchanged.
  npc.pos().set(0.0f, 7.0f, 50.0f);
  // The 90 is the second angle and the last word, 2, is the number of frames.
  const int32_t locals[] = {-1, 0, 0, 0, 90, 2};
  for (int i = 0; i < 6; ++i)
    script.localWords(i) = locals[i];
  // Radius 50; frame 1 at lerp(0, 90, 2 of 2) = 90: (50, 0); frame 2 at 45: (35.36, 35.36).
  EXPECT_EQ(run_native(call::x552_OrbitNpc.address, true), 0);
  // The radius is worked out on the initial call and kept in local word 8 as a whole number.
  EXPECT_EQ(script.localWords(8).get(), 50);
  EXPECT_NEAR(npc.pos().x().get(), 50.0f, 1e-4);
  EXPECT_NEAR(npc.pos().z().get(), 0.0f, 1e-4);
  EXPECT_EQ(run_native(call::x552_OrbitNpc.address, false), 0);
  EXPECT_NEAR(npc.pos().x().get(), 35.3553f, 1e-3);
  EXPECT_NEAR(npc.pos().z().get(), 35.3553f, 1e-3);
  // The finishing call does not move the NPC. The count runs 2 of 2, then 1 of 2, so the orbit
  // ends at 45 degrees and never lands on the first angle itself.
  EXPECT_EQ(run_native(call::x552_OrbitNpc.address, false), 2);
  EXPECT_NEAR(npc.pos().x().get(), 35.3553f, 1e-3);
  EXPECT_EQ(npc.pos().y().get(), 7.0f);
  // With no frames to run, the initial call still measures the radius but finishes at once. From
  // (35.36, 35.36) the distance is again 50.
  script.localWords(5) = 0;
  EXPECT_EQ(run_native(call::x552_OrbitNpc.address, true), 2);
  EXPECT_EQ(script.localWords(8).get(), 50);  // still on the circle
}

}  // namespace
}  // namespace x550_x552_test
}  // namespace game
