// The small nok rooms' functions with their sections resident: the facing test at its
// edges, the status bar's and the second sequence player's calls in order, the coin test,
// the enemy word setter and nok_13's angle and orbit events. The services they call are
// recorded stand-ins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/arith.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/nok_rooms.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace nok_rooms_test {
namespace {

using guest::addr_t;

// kEnemies is the base of an array of enemy records indexed by id, while kNpc is the single NPC
// that can be found.
constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kNpc = 0x80420000, kEnemies = 0x80440000;
// Record handed back for every launched script, so a test can read what the caller stored in the
// new script's local words.
constexpr addr_t kLaunched = 0x80450000;

// One log shared by all the recorders, which lets a test check the order of calls across different
// services.
std::vector<std::string> calls;
// Joins a name and its numbers with spaces, as in "volume 2 1500 127". The 64-bit values let
// unsigned guest addresses and negative numbers both print unchanged.
std::string line(const char* name, std::initializer_list<int64_t> values = {}) {
  std::string text = name;
  for (const int64_t v : values)
    text += " " + std::to_string(v);
  return text;
}
// Makes one recorder per name for services that take no arguments. The name has to be a named
// array, because a string literal cannot be a template argument.
template <const char* kName>
void logged(guest::Rdram) {
  calls.push_back(kName);
}
constexpr char kForceOn[] = "force_on", kForceOff[] = "force_off", kPin[] = "pin", kUnpin[] = "unpin",
               kShowTimed[] = "show_timed", kHide[] = "hide";
int32_t seq_load(guest::Rdram, int32_t sequence) {
  calls.push_back(line("load", {sequence}));
  return 0;
}
int32_t seq_variations(guest::Rdram, int32_t variation) {
  calls.push_back(line("variations", {variation}));
  return 0;
}
int32_t seq_select(guest::Rdram, int32_t variation) {
  calls.push_back(line("select", {variation}));
  return 0;
}
int32_t seq_volume(guest::Rdram, uint32_t slot, int32_t ms, int32_t volume) {
  calls.push_back(line("volume", {slot, ms, volume}));
  return 0;
}
// Only id 5 exists. Any other id yields a record at address 0, which is how a failed search is
// reported.
NpcRecord npc_or_null(guest::Rdram rdram, int32_t id) { return NpcRecord(rdram, id == 5 ? kNpc : 0); }
// Id 99 is the one that finds nothing; other ids index the array, so id 3 is the record at
// kEnemies + 3 x kSize.
EnemyRecord enemy_or_null(guest::Rdram rdram, int32_t id) {
  return EnemyRecord(rdram, id == 99 ? 0 : kEnemies + static_cast<addr_t>(id) * EnemyRecord::kSize);
}
// Nothing is run. Only the request is logged, with the bytecode address, priority and flags.
ScriptInstance launch(guest::Rdram rdram, addr_t bytecode, int32_t priority, int32_t flags) {
  calls.push_back(line("launch", {bytecode, priority, flags}));
  return ScriptInstance(rdram, kLaunched);
}
// The coordinates arrive as floats and are cut to whole numbers for the log, so tests should use
// whole positions.
int32_t spawn_item(guest::Rdram, int32_t item, float x, float y, float z, int32_t kind, int32_t pickup) {
  calls.push_back(line("item", {item, static_cast<int64_t>(x), static_cast<int64_t>(y), static_cast<int64_t>(z), kind,
                                pickup}));
  return 0;
}

// Fixture shared by several rooms. SetUp replaces the services but loads no section; each test
// makes the room it needs resident before calling into it.
class NokRoomsTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    // The log is a global, so entries from an earlier test must be dropped here.
    calls.clear();
    using recomp::overlays::replace_function;
    replace_function(call::status_bar_force_show_on.address, &guest::entry<&logged<kForceOn>>);
    replace_function(call::status_bar_force_show_off.address, &guest::entry<&logged<kForceOff>>);
    replace_function(call::status_bar_pin.address, &guest::entry<&logged<kPin>>);
    replace_function(call::status_bar_unpin.address, &guest::entry<&logged<kUnpin>>);
    replace_function(call::status_bar_show_timed.address, &guest::entry<&logged<kShowTimed>>);
    replace_function(call::status_bar_hide.address, &guest::entry<&logged<kHide>>);
    replace_function(call::snd_seq2_load.address, &guest::entry<&seq_load>);
    replace_function(call::snd_seq2_play_variations.address, &guest::entry<&seq_variations>);
    replace_function(call::snd_seq2_select_variation.address, &guest::entry<&seq_select>);
    replace_function(call::snd_seq2_set_volume.address, &guest::entry<&seq_volume>);
    replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&npc_or_null>);
    replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&enemy_or_null>);
    replace_function(call::launch_script.address, &guest::entry<&launch>);
    replace_function(call::item_entity_spawn.address, &guest::entry<&spawn_item>);
  }
  void resident(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // Writes the words from kArgs on and makes the call as a first call. The functions tested here
  // finish at once, so no later call is needed.
  int32_t run(addr_t native, std::initializer_list<int32_t> words = {}) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, true);
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(NokRoomsTest, TheFacingTestHoldsStrictlyWithinNinetyDegrees) {
  resident(kNok01Section);
  // Camera 1 is made current and only its yaw is set, so the cases hold only if the room looks up
  // the current camera.
  data::current_camera_id(rdram) = 1;
  cameras(rdram, 1).yaw() = 30.0f;
  // t = yaw + 180 - 30, wrapped: 1 when above 270 or below 90.
  const struct {
    // With the camera at 30, t is yaw + 150. Yaw 120 gives exactly 270 and yaw 300 gives 450,
    // wrapped to 90: both edges count as not facing. Yaw 130 gives 280 and yaw 290 gives 80, just
    // inside.
    float yaw;
    int32_t want;
  } cases[] = {{30, 0}, {210, 1}, {120, 0}, {300, 0}, {130, 1}, {290, 1}, {200, 1}};
  for (const auto& c : cases) {
    NpcRecord(rdram, kNpc).yaw() = c.yaw;
    EXPECT_EQ(run(call::nok_01_TestNpcFacingCamera.address, {5, testing::LW(3)}), 2);
    EXPECT_EQ(script.localWords(3), c.want) << c.yaw;
  }
  // The stale 7 shows that an unknown NPC writes 0 instead of leaving the word alone.
  script.localWords(3) = 7;
  run(call::nok_01_TestNpcFacingCamera.address, {6, testing::LW(3)});  // no such NPC
  EXPECT_EQ(script.localWords(3), 0);
  EXPECT_EQ(run(call::nok_01_Done.address), 2);
}

TEST_F(NokRoomsTest, TheStatusBarAndTheSecondSequencePlayerAreCalledInOrder) {
  resident(kNok01Section);
  // Fills the table with 3, 2, 1, 0, so an index and its entry differ and the log shows which of
  // them was passed on.
  for (int32_t i = 0; i < 4; ++i)
    guest::store<int16_t>(rdram, data::kNok01Seq2Variations + 2 * static_cast<addr_t>(i), static_cast<int16_t>(3 - i));
  run(call::nok_01_ShowStatusBar.address);
  run(call::nok_01_HideStatusBar.address);
  // The argument 77 appears nowhere in the log: the sequence loaded is 16 whatever the script
  // passes.
  run(call::nok_01_StartSeq2Sequence16.address, {77});
  // Entry 1 is 2, which serves both as the variation selected and as the slot whose volume goes to
  // 127 over 1500 ms.
  run(call::nok_01_SelectAndRaiseSeq2.address, {1});
  // Entry 2 is 1, so slot 1 is lowered to 1 over the same 1500 ms.
  run(call::nok_01_LowerSeq2.address, {2});
  run(call::nok_01_SelectSeq2.address, {0});
  // The whole log is compared at once, so an extra, absent or swapped call fails the test.
  EXPECT_EQ(calls, (std::vector<std::string>{"force_on", "pin", "show_timed", "force_off", "unpin", "hide", "load 16",
                                             "variations 4", "volume 0 250 1", "select 2", "volume 2 1500 127",
                                             "volume 1 1500 1", "select 3"}));
}

TEST_F(NokRoomsTest, CoinsEnemyWordsAndTheAngleToThePlayer) {
  resident(kNok11Section);
  // 100 itself is not fewer than 100, so the answer changes between 99 and 100.
  for (const auto& [coins, want] : {std::pair{int16_t{99}, 1}, std::pair{int16_t{100}, 0}, std::pair{int16_t{0}, 1}}) {
    player_stats(rdram).coins() = coins;
    EXPECT_EQ(run(call::nok_11_TestFewerThan100Coins.address), 2);
    EXPECT_EQ(script.localWords(0), want) << coins;
  }
  resident(kNok12Section);
  const EnemyRecord own(rdram, kEnemies + 4 * EnemyRecord::kSize);
  // The id matches the record's index in the array, so a search by id 4 and the owner's address
  // lead to the same record.
  own.npc_id() = 4;
  // The script keeps its owner as the address of the enemy record, not as an id.
  script.ownerActorId() = static_cast<int32_t>(own.address());
  // Id -1 means the enemy that owns the script, so the value goes into record 4. The remaining
  // words are the variable's index and its new value.
  run(call::nok_12_SetEnemyVar.address, {-1, 2, 55});
  run(call::nok_12_SetEnemyVar.address, {3, 0, -8});
  run(call::nok_12_SetEnemyVar.address, {99, 0, 12});  // no enemy: nothing written
  EXPECT_EQ(own.vars(2), 55);
  EXPECT_EQ(EnemyRecord(rdram, kEnemies + 3 * EnemyRecord::kSize).vars(0), -8);
  resident(kNok13Section);
  player_record(rdram).pos_x() = -300.0f;
  player_record(rdram).pos_z() = -100.0f;
  EXPECT_EQ(run(call::nok_13_GetPlayerAngleFromPoint.address, {testing::LW(9)}), 2);
  // The angle is measured from the fixed point (-364, -135) to the player and cut to a whole
  // number before it is stored.
  EXPECT_EQ(script.localWords(9), guest::trunc_w(call::angle_to_point(rdram, -364.0f, -135.0f, -300.0f, -100.0f)));
}

TEST_F(NokRoomsTest, TheOrbitEventsStartTheScriptOrDropThePrize) {
  resident(kNok13Section);
  const addr_t state = 0x80460000;
  // The state begins with three whole-number words, x, y and z, which come back as the position of
  // the item in case 1.
  guest::store<int32_t>(rdram, state, -12);
  guest::store<int32_t>(rdram, state + 4, 40);
  guest::store<int32_t>(rdram, state + 8, 300);
  const std::string launch_line = line("launch", {data::kNok13OrbitScript, 1, 0});
  const struct {
    int32_t code;
    std::vector<std::string> want;
    int32_t local0;
  } cases[] = {{0, {launch_line}, 132}, {1, {"item 342 -12 40 300 3 0"}, -1}, {2, {}, -1},
               {3, {launch_line}, 17},  {4, {launch_line}, 17},               {5, {}, -1},
               {-1, {}, -1}};
  for (const auto& c : cases) {
    calls.clear();
    // Reset to -1 before each case, because all launches share one record and a value from the
    // previous case would otherwise remain.
    ScriptInstance(rdram, kLaunched).localWords(0) = -1;
    // This function is a callback taking a state address and a code, not a script command, so it
    // is called directly and not through run().
    guest::call_pointer<void(addr_t, int32_t)>(rdram, call::nok_13_on_orbit_event.address, state, c.code);
    EXPECT_EQ(calls, c.want) << c.code;
    EXPECT_EQ(ScriptInstance(rdram, kLaunched).localWords(0), c.local0) << c.code;
  }
}

}  // namespace
}  // namespace nok_rooms_test
}  // namespace game
