// The demo battles' player loadout, the two field script natives and the encounter
// marker query.

#include <gtest/gtest.h>

#include "boot_core_testing/game_data.h"
#include "effects_maps/field_natives.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace field_natives_test {
namespace {

using guest::addr_t;

// Runs field routines directly on records laid out in guest memory and compares what they write.
// The script natives take their arguments from the script's local words and put results back into
// the same words, so a test has to fill those words again before each new run. Their last
// parameter tells the first call from later polls. The view test also links a script to an enemy
// record and, through a shared id, to an NPC in the active list.
class FieldNatives : public ScriptTest {
 protected:
  static constexpr addr_t kNpc = 0x80640000;
  static constexpr addr_t kEnemy = 0x80641000;
  static constexpr addr_t kScript = 0x80642000;

  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
  }
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }
  // An NPC with the id in the first slot of the active list.
  NpcRecord place_npc(int8_t id) {
    for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kNpc + a, 0);
    // The active list must point at the slots filled below, and the other slots are emptied so
    // that no other NPC can match the id.
    data::active_npc_list(rdram) = data::field_npc_slots.address;
    for (int i = 0; i < kNpcSlots; ++i)
      data::field_npc_slots(rdram, i) = 0;
    data::field_npc_slots(rdram, 0) = kNpc;
    const NpcRecord npc(rdram, kNpc);
    npc.flags() = kNpcInUse;
    npc.npc_id() = id;
    return npc;
  }
};

TEST_F(FieldNatives, TheDemoLoadoutIsWrittenAndEverythingElseKept) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // The 0x5A fill makes untouched bytes visible: a table entry that expects 0x5A below is one the
  // loadout must leave alone.
  for (addr_t a = 0; a < PlayerStatsRecord::kSize; ++a)
    guest::store<uint8_t>(rdram, stats.address() + a, 0x5A);
  set_demo_player_loadout(rdram);
  set_demo_player_loadout(rdram);  // twice is once
  const std::vector<std::pair<uint32_t, uint8_t>> bytes = {
      {0x00, 0},  {0x01, 0},     {0x02, 15},   {0x03, 15},    {0x04, 15}, {0x05, 10},   {0x06, 10},
      {0x07, 10}, {0x08, 0x5A},  {0x09, 3},    {0x0A, 1},     {0x0C, 0},  {0x0D, 34},   {0x10, 55},
      {0x12, 1},  {0x14, 0x5A},  {0x15, 0x5A}, {0x1C, 1},     {0x1D, 2},  {0x74, 0x5A}, {0xB4, 0},
      {0x1B3, 0}, {0x1B4, 0},    {0x1C7, 0},   {0x1C8, 0x5A}, {0x208, 0}, {0x287, 0},   {0x288, 0},
      {0x28A, 0}, {0x28B, 0x5A}, {0x28C, 0},   {0x28E, 0},    {0x290, 0}, {0x292, 0},   {0x2B4, 0x5A}};
  for (const auto& [offset, value] : bytes)
    EXPECT_EQ(guest::load<uint8_t>(rdram, stats.address() + offset), value) << "offset " << std::hex << offset;
  // These are byte pairs eight apart, from 0x1C (k = 1) to 0x6C (k = 11). The neighbours at 0x14
  // and 0x74 lie outside the run and keep their fill.
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(guest::load<uint8_t>(rdram, stats.address() + 0x14 + 8u * k), 1);
    EXPECT_EQ(guest::load<uint8_t>(rdram, stats.address() + 0x15 + 8u * k), 2);
  }
}

TEST_F(FieldNatives, FoldAngleToLevelWrapsAndFolds) {
  struct Case {
    int32_t angle, wrapped, level;
  };
  // The level is 255 at 0 and 180 degrees and falls to 160 at 90 and 270, with fractions dropped:
  // 45 degrees is halfway, 207.5, and gives 207. Angles outside the circle are wrapped first, so
  // -90 becomes 270 and 400 becomes 40.
  for (const Case c : {Case{-90, 270, 160}, Case{45, 45, 207}, Case{0, 0, 255}, Case{180, 180, 255}, Case{90, 90, 160},
                       Case{400, 40, 212}}) {
    script().localWords(0) = c.angle;
    EXPECT_EQ(FoldAngleToLevel(rdram, script(), true), kScriptDoneGoOn);
    // The wrapped angle replaces the input in word 0, while the level goes to word 2.
    EXPECT_EQ(script().localWords(0), c.wrapped) << c.angle;
    EXPECT_EQ(script().localWords(2), c.level) << c.angle;
  }
}

TEST_F(FieldNatives, AwaitPlayerInNpcViewWatchesItsCone) {
  const NpcRecord npc = place_npc(7);
  const EnemyRecord enemy(rdram, kEnemy);
  enemy.npc_id() = 7;
  // The native reaches the NPC in two steps: the script's owner word holds the enemy's address,
  // and the enemy's npc_id selects the NPC with id 7.
  script().ownerActorId() = static_cast<int32_t>(kEnemy);
  npc.pos().x() = 0;
  npc.pos().z() = 0;
  npc.yaw() = 90;  // facing +x
  // A heading of -1 uses the NPC's own yaw, and any other heading tried here replaces it. The
  // angle is the full width of the cone, so 60 reaches 30 degrees to either side. Word 10 is the
  // animation that the first call gives the NPC.
  const auto set_view = [&](float distance, int32_t mode, int32_t heading, int32_t angle) {
    script().localWords(0) = ScriptArgWord::encode(distance);
    script().localWords(1) = mode;
    script().localWords(2) = heading;
    script().localWords(3) = angle;
    script().localWords(10) = 0x1234;
  };
  const auto player_at = [&](float x, float z) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_y() = 0;
    player_record(rdram).pos_z() = z;
  };
  set_view(50, 1, -1, 60);
  player_at(20, 0);
  // The player already stands in view here, so the blocked result comes from the first call itself
  // and not from the position.
  EXPECT_EQ(AwaitPlayerInNpcView(rdram, script(), true), kScriptBlocked) << "never done on the first call";
  EXPECT_EQ(npc.animation(), 0x1234u);
  EXPECT_EQ(AwaitPlayerInNpcView(rdram, script(), false), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(0), 1);

  struct Case {
    const char* what;
    float px, pz;
    int32_t mode, heading, angle;
    int32_t want;
  };
  // Each case changes little from a player 20 ahead in a 60 degree cone. The last two points also
  // lie 20 away, turned 40 and 20 degrees off the +x heading, so the angle alone decides them. The
  // distance limit is inclusive: 50 is seen, 51 is not.
  for (const Case c :
       {Case{"exactly at the view distance", 50, 0, 1, -1, 60, kScriptDoneGoOn},
        Case{"beyond it", 51, 0, 1, -1, 60, kScriptBlocked}, Case{"behind the NPC", -20, 0, 1, -1, 60, kScriptBlocked},
        Case{"a fixed heading that looks behind", -20, 0, 1, 270, 60, kScriptDoneGoOn},
        Case{"a view angle of 1 sees nothing", 20, 0, 1, -1, 1, kScriptBlocked},
        Case{"a negative angle sees nothing", 20, 0, 1, -1, -60, kScriptBlocked},
        Case{"an unknown distance mode waits", 20, 0, 2, -1, 60, kScriptBlocked},
        Case{"40 off the heading, half angle 30, is outside", 15.32f, -12.86f, 1, -1, 60, kScriptBlocked},
        Case{"20 off the heading is inside", 18.79f, -6.84f, 1, -1, 60, kScriptDoneGoOn}}) {
    set_view(50, c.mode, c.heading, c.angle);
    player_at(c.px, c.pz);
    AwaitPlayerInNpcView(rdram, script(), true);
    // Clearing word 0 after the first call shows that the later poll doesn't take its distance
    // from there, and that a 1 found afterwards was written by the poll.
    script().localWords(0) = 0;
    EXPECT_EQ(AwaitPlayerInNpcView(rdram, script(), false), c.want) << c.what;
    EXPECT_EQ(script().localWords(0), c.want == kScriptDoneGoOn ? 1 : 0) << c.what;
  }
  set_view(50, 1, -1, 60);
  player_at(20, 0);
  AwaitPlayerInNpcView(rdram, script(), true);
  // The view is the one that succeeded at the start, so the partner state alone explains the
  // block. Nothing restores the state, and a check added after this point would have to reset it.
  partner_action(rdram).partner_ability_active() = 9;
  EXPECT_EQ(AwaitPlayerInNpcView(rdram, script(), false), kScriptBlocked) << "not while the partner state is 9";
}

TEST_F(FieldNatives, TheEncounterMarkerIsSetUnlessAllOnes) {
  encounter_status(rdram).battle_done() = 0xFF;
  EXPECT_EQ(encounter_marker_is_set(rdram), 0);
  encounter_status(rdram).battle_done() = 1;
  EXPECT_EQ(encounter_marker_is_set(rdram), 1);
  // Zero counts as set too; of the values tried, just 0xFF means no marker.
  encounter_status(rdram).battle_done() = 0;
  EXPECT_EQ(encounter_marker_is_set(rdram), 1);
}

}  // namespace
}  // namespace field_natives_test
}  // namespace game::testing
