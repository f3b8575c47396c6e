// Room end_01 with its section resident: the init function, the group 91 tint and its
// fade call by call, the NPC's spin and fade-in through the real easing, and the two
// ellipse motions round and back to their start. The host's trigonometry stands in for
// the game's tables; stand-ins give the NPC and record the tints and blend colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/end_01_tint_and_motions.h"

namespace game {
namespace end_01_tint_and_motions_test {
namespace {

using guest::addr_t;

// Drives the room's script functions one frame at a time and checks what they leave in the NPC,
// the script's words and the recorded draw settings. The call helper empties the log, lays out the
// arguments and passes the flag that marks a first frame; later frames pass false and go on from
// the state kept in the script. The log therefore holds what the latest call recorded, and a test
// that wants a whole run must collect it between calls.
constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400, kNpc = 0x80330000;
constexpr double kRadians = 3.14159265358979323846 / 180.0;

std::vector<std::string> calls;
// Calls are logged as text so that a whole sequence can be compared at once. Text beyond 119
// characters is cut off by snprintf; the small unsigned arguments are promoted to int, which suits
// %d.
std::string line(const char* format, auto... values) {
  char text[120];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
void group_tint(guest::Rdram, uint16_t group, int32_t low, int32_t high, int32_t others) {
  calls.push_back(line("group %d %d %d %d", group, low, high, others));
}
void blend(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  calls.push_back(line("blend %d %d %d %d", r, g, b, a));
}
// When false, the lookup returns a record at address 0, its way of saying that no such NPC exists.
bool npc_there = true;
NpcRecord find_npc(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return NpcRecord(rdram, npc_there ? kNpc : 0);
}
addr_t resolve_npc(guest::Rdram, ScriptInstance, int32_t npc) {
  EXPECT_EQ(npc, 5);
  return kNpc;
}
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }

class End01Room : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kEnd01Section.value));
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::model_group_set_tint_modes.address, &guest::entry<&group_tint>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_npc>);
    replace_function(call::resolve_script_npc.address, &guest::entry<&resolve_npc>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
    npc_there = true;
  }
  // The words go into consecutive 4-byte slots and the argument pointer is set again for each
  // call, so a repeated frame reads its arguments from the start. With no words given, the slots
  // keep their former contents.
  int32_t call(addr_t native, bool initial = true, std::vector<int32_t> words = {}) {
    calls.clear();
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
};

TEST_F(End01Room, TheInitLoadsAsUsualAndGroup91IsDarkenedAndFaded) {
  EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, call::end_01_room_init.address), 0);
  EXPECT_EQ(call(call::end_01_DarkenGroup91.address), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"group 91 -1 1 0", "blend 0 0 0 255"}));
  // 245, 235, ..., 5, 0: 26 calls, never 255.
  std::vector<std::string> fade;
  int32_t result = 0;
  for (int i = 0; i < 26; ++i) {
    result = call(call::end_01_FadeGroup91Tint.address, i == 0);
    // The blend colour comes first in the log on each of these calls, also on the last, which logs
    // the group's reset after it.
    fade.push_back(calls[0]);
    // Call i gives 245 - 10 i: i = 24 gives 5, and i = 25 would give -5 but ends at 0 and reports
    // 2.
    EXPECT_EQ(result, i < 25 ? 0 : 2) << i;
  }
  EXPECT_EQ(fade[0], "blend 0 0 0 245");
  EXPECT_EQ(fade[24], "blend 0 0 0 5");
  // The log still holds the 26th call alone. The colour reaches 0 before the group's third value
  // goes back from 1 to 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"blend 0 0 0 0", "group 91 -1 0 0"}));
}

TEST_F(End01Room, TheNpcSpinsBackFrom810WhileFadingIn) {
  script.localWords(10) = 5;
  // Ease out: 810 (45 - t)^2 / 45^2 down to 0 and 255 - 255 (45 - t)^2 / 45^2 up to 255.
  for (int t = 0; t <= 45; ++t) {
    ASSERT_EQ(call(call::end_01_SpinAndFadeInNpc.address, t == 0), t == 45 ? 1 : 0) << t;
    // The share still to go, from 1 down to 0. At t = 15 it is 900 / 2025 = 0.444, so the yaw is
    // 360 and the alpha 141.
    const double left = (45.0 - t) * (45.0 - t) / 2025.0;
    EXPECT_NEAR(npc.rotation().y(), 810.0 * left, 1e-3) << t;
    // The alpha is a whole number cut from a float. The small addition keeps a value just below an
    // integer from dropping a step, and the tolerance of 1 allows for the easing's own rounding.
    EXPECT_NEAR(npc.base_alpha(), static_cast<int>(255.0 - 255.0 * left + 1e-4), 1) << t;
  }
  EXPECT_EQ(npc.rotation().y(), 0.0f);
  EXPECT_EQ(npc.base_alpha(), 255);
  // No NPC of that id: over at once.
  npc_there = false;
  EXPECT_EQ(call(call::end_01_SpinAndFadeInNpc.address), 1);
}

TEST_F(End01Room, TheOrbitsGoOnceRoundTheEllipseEitherWay) {
  struct Case {
    addr_t native;
    float second_angle;  // after the first call
  };
  for (const Case c :
       {Case{call::end_01_OrbitNpcBackward.address, 175.0f}, Case{call::end_01_OrbitNpcForward.address, 185.0f}}) {
    npc.pos().x() = 100.0f;
    npc.pos().z() = -20.0f;
    EXPECT_EQ(call(c.native, true, {5}), 0);
    // The scratch word holds the angle as raw float bits, so it is reinterpreted, not converted.
    // Both motions start from 180 and step by 5 before the first move.
    EXPECT_EQ(std::bit_cast<float>(script.scratch(3).get()), c.second_angle);
    // Moved by (6 cos a, 2.5 sin a); facing 180 - a.
    EXPECT_NEAR(npc.pos().x(), 100.0f + 6.0f * std::cos(c.second_angle * kRadians), 1e-4);
    EXPECT_NEAR(npc.pos().z(), -20.0f + 2.5f * std::sin(c.second_angle * kRadians), 1e-4);
    // The added 360 keeps the argument of fmod positive: 175 gives 5 and 185 gives 355.
    EXPECT_NEAR(npc.drawn_yaw(), std::fmod(360.0 + 180.0 - c.second_angle, 360.0), 1e-4);
    float min_x = npc.pos().x(), max_x = npc.pos().x();
    int calls_made = 1;
    // The first call was made above and the finishing call leaves the loop uncounted, hence the +
    // 1 below: 72 steps of 5 degrees make the full 360. The limit of 100 ends a motion that never
    // finishes.
    while (call(c.native, false, {5}) == 0 && calls_made < 100) {
      ++calls_made;
      min_x = std::min(min_x, npc.pos().x().get());
      max_x = std::max(max_x, npc.pos().x().get());
    }
    EXPECT_EQ(calls_made + 1, 72);
    EXPECT_EQ(std::bit_cast<float>(script.scratch(3).get()), 180.0f);
    // Back where it started, having crossed about 2 x 68.75 along x.
    EXPECT_NEAR(npc.pos().x(), 100.0f, 1e-3);
    // The 72 offsets are spread evenly round the circle and cancel, so the start is regained by
    // summing, to within float error.
    EXPECT_NEAR(npc.pos().z(), -20.0f, 1e-3);
    // Steps of 6 taken every 5 degrees, 0.0873 radians, trace a half-width of about 6 / 0.0873 =
    // 68.75.
    EXPECT_NEAR(max_x - min_x, 137.5f, 0.5f);
  }
}

}  // namespace
}  // namespace end_01_tint_and_motions_test
}  // namespace game
