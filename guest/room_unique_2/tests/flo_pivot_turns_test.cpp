// Rooms flo_00 and flo_x614 with their sections resident: the turns about the pivots
// for the player and for NPC 0 from the locals' base points and heights, the cosine
// oscillator's curve and clamp, and the back overlay. The host's sine and cosine stand
// in for the game's tables, a host heading for its arc tangent; stand-ins give NPC 0
// and record the overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/flo_pivot_turns.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace flo_pivot_turns_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpc = 0x80330000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }
float cosine_rad(guest::Rdram, float r) { return static_cast<float>(std::cos(static_cast<double>(r))); }
// 0 toward -z, 90 toward +x, in [0, 360).
float heading(guest::Rdram, float x1, float z1, float x2, float z2) {
  const double a = std::atan2(static_cast<double>(x2 - x1), static_cast<double>(z1 - z2)) / kRadians;
  return static_cast<float>(a < 0.0 ? a + 360.0 : a);
}
NpcRecord npc0(guest::Rdram rdram, int32_t index) {
  EXPECT_EQ(index, 0);
  return NpcRecord(rdram, kNpc);
}
std::vector<float> backs;
void back(guest::Rdram, int32_t type, float amount) {
  EXPECT_EQ(type, 1);
  backs.push_back(amount);
}

constexpr int32_t room_var(int n) { return ScriptArgWord::variable(VarSpace::ContextWords, n).word; }
constexpr int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
constexpr int32_t fx(double v) { return ScriptArgWord::kFixedPointZero + static_cast<int32_t>(v * 1024.0); }

class FloPivotTurns : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine_rad>);
    replace_function(call::angle_to_point.address, &guest::entry<&heading>);
    replace_function(call::npc_by_list_index.address, &guest::entry<&npc0>);
    replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    guest::store<int32_t>(rdram, data::kFieldContextWords + 8, 12);  // room variable 2
    backs.clear();
  }
  int32_t call(addr_t native, std::vector<int32_t> words = {}) {
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }
  // The turn's words: the angle as a literal, the second height a room variable (12).
  void turn(int32_t angle, int base_x, int32_t x, int height, int32_t h, int base_z, int32_t z) {
    script.localWords(2) = angle;
    script.localWords(3) = room_var(2);
    script.localWords(base_x) = x;
    script.localWords(height) = h;
    script.localWords(base_z) = z;
  }
  const ScriptInstance script{rdram, kScript};
  const PlayerRecord player = player_record(rdram);
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(FloPivotTurns, TargetsLandOnTheCircleAboutEachPivot) {
  ASSERT_TRUE(testing::make_room_resident(kFlo00Section.value));
  // Base 40 due -z of (-83, 87) (direction 0), turned by 90: direction 270, at px - 40.
  turn(90, 9, -83, 10, 30, 11, 47);
  EXPECT_EQ(call(call::flo_00_RotatePlayerAboutPivot.address), 2);
  EXPECT_NEAR(player.pos_x(), -123.0f, 1e-4);
  EXPECT_EQ(player.pos_y(), 42.0f);  // 30 + room variable 2
  EXPECT_NEAR(player.pos_z(), 87.0f, 1e-4);
  // A base point on the pivot puts the target on it, whatever the angle.
  turn(33, 12, -83, 13, -5, 14, 87);
  npc.pos().x() = 500.0f;
  EXPECT_EQ(call(call::flo_00_RotateNpc0AboutPivot.address), 2);
  EXPECT_EQ(npc.pos().x(), -83.0f);
  EXPECT_EQ(npc.pos().y(), 7.0f);
  EXPECT_EQ(npc.pos().z(), 87.0f);
  // Base due +x (direction 90) turned by -90: direction 180, toward +z.
  turn(-90, 12, -63, 13, 0, 14, 87);
  call(call::flo_00_RotateNpc0AboutPivot.address);
  EXPECT_NEAR(npc.pos().x(), -83.0f, 1e-4);
  EXPECT_NEAR(npc.pos().z(), 107.0f, 1e-4);

  ASSERT_TRUE(testing::make_room_resident(kFloX614Section.value));
  // About the origin: no turn leaves the base point where it is.
  turn(0, 9, 30, 10, 1, 11, 40);
  EXPECT_EQ(call(call::flo_x614_RotatePlayerAboutOrigin.address), 2);
  EXPECT_NEAR(player.pos_x(), 30.0f, 1e-4);
  EXPECT_EQ(player.pos_y(), 13.0f);
  EXPECT_NEAR(player.pos_z(), 40.0f, 1e-4);
  // (0, -50) is direction 0; turned by 180 it is (0, 50).
  turn(180, 12, 0, 13, 2, 14, -50);
  EXPECT_EQ(call(call::flo_x614_RotateNpc0AboutOrigin.address), 2);
  EXPECT_NEAR(npc.pos().x(), 0.0f, 1e-4);
  EXPECT_NEAR(npc.pos().z(), 50.0f, 1e-4);
}

TEST_F(FloPivotTurns, TheOscillatorFollowsItsCosineAndTheBackOverlayLocal0) {
  ASSERT_TRUE(testing::make_room_resident(kFloX614Section.value));
  struct Case {
    int32_t counter;
    double a, b;
    int32_t period, clamp;
    double phase;
    float out;
    int32_t counter_after;
  };
  const Case cases[] = {
      {0, 10, 20, 10, 0, 0, 10.0f, 0},    // from A
      {5, 10, 20, 10, 0, 0, 15.0f, 5},    // half-way
      {10, 10, 20, 10, 0, 0, 20.0f, 10},  // to B
      {10, 20, 10, 10, 0, 0, 30.0f, 10},  // B below A: 2A - B
      {15, 10, 20, 10, 1, 0, 20.0f, 10},  // clamped: P written back
      {15, 10, 20, 10, 0, 0, 15.0f, 15},  // unclamped: back toward A
      {0, 10, 20, 10, 0, 90, 15.0f, 0},   // a quarter turn ahead
  };
  for (const Case& c : cases) {
    script.localWords(5) = c.counter;
    EXPECT_EQ(call(call::flo_x614_CosineOscillate.address,
                   {local(5), local(6), fx(c.a), fx(c.b), c.period, c.clamp, fx(c.phase)}),
              2);
    EXPECT_NEAR(ScriptArgWord::decode(script.localWords(6)), c.out, 2e-3) << c.counter << " " << c.a;
    EXPECT_EQ(script.localWords(5), c.counter_after);
  }
  script.localWords(0) = 77;
  EXPECT_EQ(call(call::flo_x614_SetBackOverlayFromLocal0.address), 2);
  EXPECT_EQ(backs, std::vector<float>{77.0f});
}

}  // namespace
}  // namespace flo_pivot_turns_test
}  // namespace game
