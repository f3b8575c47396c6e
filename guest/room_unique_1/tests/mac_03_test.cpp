// Room mac_03's saved figures with its section resident: spawned from the save bytes,
// added, moved, hidden, re-stated, read back, dropped and looked up, and the circle point.
// Stand-ins answer the effect's spawn (an instance whose part the test lays out), the
// angle functions (host models) and the script variables.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "effect_overlays/hopping_piglets.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "room_test.h"
#include "room_unique_1/mac_03.h"

namespace game {
namespace mac_03_test {
namespace {

using guest::addr_t;
using testing::room_var;
using testing::save_byte;
using testing::script_words;

// The fake effect instance and its part sit 0x100 bytes apart in guest memory. The room's code
// goes from the effect's data pointer to the part, so the tests read at kPart what that code
// wrote.
constexpr addr_t kEffect = 0x80340000, kPart = 0x80340100;
// Encoded references to local words 5 to 8, handed over as output arguments. The store log keys
// its entries by the same encoded word, so these constants serve both as arguments and as expected
// keys.
constexpr int32_t kOut[] = {
    ScriptArgWord::variable(VarSpace::LocalWords, 5).word, ScriptArgWord::variable(VarSpace::LocalWords, 6).word,
    ScriptArgWord::variable(VarSpace::LocalWords, 7).word, ScriptArgWord::variable(VarSpace::LocalWords, 8).word};

int spawns = 0;
// What each spawn received, as (kind, x, y, z, scale, duration).
std::vector<std::vector<double>> spawn_arguments;
// Arguments are widened to double so that integers and floats fit in one row and compare exactly.
// The returned address is the one SetUp has already linked to the part.
addr_t spawn(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  ++spawns;
  spawn_arguments.push_back({static_cast<double>(kind), x, y, z, scale, static_cast<double>(duration)});
  return kEffect;
}
constexpr double kRadians = std::numbers::pi / 180.0;
float sine(guest::Rdram, float d) { return static_cast<float>(std::sin(d * kRadians)); }
float cosine(guest::Rdram, float d) { return static_cast<float>(std::cos(d * kRadians)); }
// Rounding down rather than toward zero brings negative angles into range as well: -90 gives -90 +
// 360 = 270, and 450 gives 90.
float wrap(guest::Rdram, float d) { return d - 360.0f * std::floor(d / 360.0f); }

class Mac03 : public testing::RoomTest {
 protected:
  // The spawn counter and its argument rows are globals that outlive a test, so they are cleared
  // here; otherwise one test's spawns would count in the next.
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kMac03Section.value);
    spawns = 0;
    spawn_arguments.clear();
    EffectObject(rdram, kEffect).data() = kPart;
    // A cleared part gives every figure flags of 0, which is what lets a test tell an untouched
    // figure from one the room's code has switched on.
    for (uint32_t a = 0; a < LilPigletPart::kSize; a += 4)
      guest::store<uint32_t>(rdram, kPart + a, 0);
    // Room variable 2 holds the effect's address. It is filled in here so that tests which never
    // spawn the figures still have an effect to work on.
    script_words.values[room_var(2)] = static_cast<int32_t>(kEffect);
    using recomp::overlays::replace_function;
    replace_function(effects::spawn_lil_piglet.address, &guest::entry<&spawn>);
    replace_function(call::sine_degrees.address, &guest::entry<&sine>);
    replace_function(call::cosine_degrees.address, &guest::entry<&cosine>);
    replace_function(call::wrap_angle_360.address, &guest::entry<&wrap>);
  }
  // Same order as the x, y, z and heading arguments of the script calls, so that expected rows can
  // be copied from them.
  std::vector<float> placement(int32_t i) const { return {part.x(i), part.y(i), part.z(i), part.heading(i)}; }
  const LilPigletPart part{rdram, kPart};
};

TEST_F(Mac03, SpawningRebuildsTheSavedFiguresInARow) {
  // Fresh script words drop the effect address that SetUp put in room variable 2, so the address
  // checked below can come only from the spawn call.
  script_words = testing::ScriptWords{};
  // Save byte 29 is the number of figures and bytes 30 onward hold their kinds, oldest first. Four
  // kinds are written against a count of 3.
  script_words.values[save_byte(29)] = 3;
  for (int32_t i = 0; i < 4; ++i)
    script_words.values[save_byte(30 + i)] = 5 + i;
  EXPECT_EQ(run_native(call::mac_03_SpawnFigures.address), 2);
  EXPECT_EQ(spawns, 1);
  EXPECT_EQ(spawn_arguments, (std::vector<std::vector<double>>{{0, 0, 0, 0, 0, 0}}));  // all six zero
  EXPECT_EQ(script_words.stores,
            (std::vector<std::pair<int32_t, int32_t>>{{room_var(2), static_cast<int32_t>(kEffect)}}));
  for (int32_t i = 0; i < 3; ++i) {
    // The row starts at x = 300 and advances by 30, so the three figures stand at 300, 330 and 360
    // with the same y, z and heading.
    EXPECT_EQ(placement(i), (std::vector<float>{300.0f + 30.0f * static_cast<float>(i), 20.0f, -180.0f, 270.0f}));
    EXPECT_EQ(part.flags(i), 3);
    EXPECT_EQ(part.type(i), 5 + i);
    EXPECT_EQ(part.requested(i), 2);
  }
  EXPECT_EQ(part.flags(3), 0);  // the fourth kind is past the count

  // The newest kind is at byte 30 + count - 1. A count of 2 reads byte 31, which holds 6, and a
  // count of 0 has no such byte and answers -1.
  script_words.values[save_byte(29)] = 0;
  EXPECT_EQ(run_native(call::mac_03_GetNewestFigureKind.address), 2);
  EXPECT_EQ(script.localWords(0), -1);
  script_words.values[save_byte(29)] = 2;
  EXPECT_EQ(run_native(call::mac_03_GetNewestFigureKind.address), 2);
  EXPECT_EQ(script.localWords(0), 6);
}

TEST_F(Mac03, AddedFiguresAreSavedButFigureTen) {
  // The arguments run figure, kind, x, y, z, heading.
  args({4, 7, -10, 20, 30, 90});
  EXPECT_EQ(run_native(call::mac_03_AddFigure.address), 2);
  EXPECT_EQ(placement(4), (std::vector<float>{-10, 20, 30, 90}));
  EXPECT_EQ(part.type(4), 7);
  EXPECT_EQ(part.flags(4), 3);
  EXPECT_EQ(part.requested(4), 2);
  // Figure 10 gets only flag bit 0 and state 0, where figure 4 got both bits and state 2. Its kind
  // reaches the part but not the save bytes.
  args({10, 9, 1, 2, 3, 4});
  EXPECT_EQ(run_native(call::mac_03_AddFigure.address), 2);
  EXPECT_EQ(part.flags(10), 1);
  EXPECT_EQ(part.requested(10), 0);
  EXPECT_EQ(part.type(10), 9);
  // The kind is saved at byte 30 plus the figure's number, here 30 + 4 = 34. The log covers both
  // calls, so a store for figure 10 would show up as a second entry.
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{save_byte(34), 7}}));
}

TEST_F(Mac03, PlacementsAreSetReadBackCutTowardZeroHiddenAndReStated) {
  part.flags(2) = 1;
  args({2, 5, 6, 7, 8});
  EXPECT_EQ(run_native(call::mac_03_SetFigurePlacement_80241BD8.address), 2);
  EXPECT_EQ(placement(2), (std::vector<float>{5, 6, 7, 8}));
  // A second entry point with the same effect as the first; neither touches the flags, which still
  // hold 1 afterwards.
  args({2, -1, -2, -3, -4});
  EXPECT_EQ(run_native(call::mac_03_SetFigurePlacement_80242384.address), 2);
  EXPECT_EQ(placement(2), (std::vector<float>{-1, -2, -3, -4}));
  EXPECT_EQ(part.flags(2), 1);
  // The fractions separate cutting toward zero from other roundings: -2.75 must give -2, where
  // rounding down gives -3, and 359.9 must give 359, not 360.
  part.x(2) = -2.75f;
  part.y(2) = 3.5f;
  part.z(2) = 0.25f;
  part.heading(2) = 359.9f;
  args({2, kOut[0], kOut[1], kOut[2], kOut[3]});
  EXPECT_EQ(run_native(call::mac_03_GetFigurePlacement.address), 2);
  EXPECT_EQ(script_words.stores,
            (std::vector<std::pair<int32_t, int32_t>>{{kOut[0], -2}, {kOut[1], 3}, {kOut[2], 0}, {kOut[3], 359}}));
  // The state is kept in a byte, so 0x1FF leaves 0xFF. Setting it also raises flag bit 1, turning
  // flags 1 into 3.
  args({2, 0x1FF});
  EXPECT_EQ(run_native(call::mac_03_SetFigureState.address), 2);
  EXPECT_EQ(part.flags(2), 3);
  EXPECT_EQ(part.requested(2), 0xFF);
  // Hiding clears bit 0 alone: flags 3 become 2.
  args({2});
  EXPECT_EQ(run_native(call::mac_03_HideFigure.address), 2);
  EXPECT_EQ(part.flags(2), 2);
}

TEST_F(Mac03, DroppingTheOldestMovesEveryFigureDownOneAndLeavesNine) {
  // The count starts at 4 to show that the drop doesn't subtract one from it: it ends at 9
  // whatever it was.
  script_words.values[save_byte(29)] = 4;
  for (int32_t i = 0; i < 10; ++i) {
    script_words.values[save_byte(30 + i)] = 20 + i;
    part.x(i) = static_cast<float>(i);
    part.heading(i) = static_cast<float>(10 * i);
    // Figure 3 starts with bit 0 clear and bit 1 set, so the loop below can show that the drop
    // raises bit 0 and leaves bit 1 alone.
    part.flags(i) = i == 3 ? 2 : 1;
    part.requested(i) = static_cast<uint8_t>(i);
  }
  EXPECT_EQ(run_native(call::mac_03_DropOldestFigure.address), 2);
  // Slot i takes over the kind and placement of slot i + 1, in the save bytes and in the part
  // alike: kind 20 is lost and slot 0 holds 21.
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(script_words.values[save_byte(30 + i)], 21 + i);
    EXPECT_EQ(part.x(i), static_cast<float>(i + 1));
    EXPECT_EQ(part.heading(i), static_cast<float>(10 * (i + 1)));
    EXPECT_EQ(part.type(i), 21 + i);
    EXPECT_EQ(part.flags(i) & 1, 1);
    EXPECT_EQ(part.requested(i), i);  // states stay
  }
  EXPECT_EQ(part.flags(3), 3);  // bit 1 stays
  // Slot 9 has no successor to copy from, so it is switched off by clearing its flags.
  EXPECT_EQ(part.flags(9), 0);
  EXPECT_EQ(script_words.values[save_byte(29)], 9);
}

TEST_F(Mac03, TheOldestFiguresEntryIsReadByItsKind) {
  script_words.values[save_byte(30)] = 3;
  // Entries are three 32-bit words, 12 bytes each, so kind 3 starts at 3 * 12 = 36.
  const FigureKindEntry entry(rdram, data::mac_03_figure_kind_entries + 36);
  entry.words(0) = 11;
  entry.words(1) = -22;
  entry.words(2) = 33;
  args({kOut[0], kOut[1], kOut[2]});
  EXPECT_EQ(run_native(call::mac_03_GetOldestFigureEntry.address), 2);
  EXPECT_EQ(script_words.stores,
            (std::vector<std::pair<int32_t, int32_t>>{{kOut[0], 11}, {kOut[1], -22}, {kOut[2], 33}}));
}

// At 0 degrees z is -343.75 - 110 = -453.75, cut to -453; at 180 it is -343.75 + 110 = -233.75,
// cut to -233. 450 must match 90, a full turn apart.
TEST_F(Mac03, TheCirclePointIsOnARadiusOf110) {
  struct Case {
    float degrees;
    int32_t x, z;
  };
  // x = trunc(sin 110 + 167), z = trunc(-343.75 - cos 110).
  const Case cases[] = {
      {0.0f, 167, -453}, {90.0f, 277, -343}, {450.0f, 277, -343}, {180.0f, 167, -233}, {-90.0f, 57, -343}};
  for (const Case& c : cases) {
    // Local word 2 is both the angle going in and x coming out, so it has to be written again
    // before each call.
    script.localWords(2) = ScriptArgWord::encode(c.degrees);
    EXPECT_EQ(run_native(call::mac_03_GetCirclePoint.address), 2);
    EXPECT_EQ(script.localWords(2), c.x) << c.degrees;
    EXPECT_EQ(script.localWords(3), 85);
    EXPECT_EQ(script.localWords(4), c.z) << c.degrees;
  }
}

}  // namespace
}  // namespace mac_03_test
}  // namespace game
