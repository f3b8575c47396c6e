// The five jan rooms' own functions with their rooms resident: floors, items, the tilt,
// the partner scene and the windows by tables of cases worked out from their rules, with
// stand-ins for the model groups, the entity, the partner, the launch and the enemy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/partner_npc.h"
#include "native_through_lookup.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace jan_02_x540_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320200, kEntity = 0x80321000, kScene = 0x80322000,
                 kPartner = 0x80323000, kEnemy = 0x80324000, kStatus = 0x80325000;

struct Seen {
  std::vector<std::string> calls;
  uint32_t descriptor_script = 0;
  bool enemy = false;
};
Seen seen;
void group_flags(guest::Rdram, int32_t group, int32_t bits, int32_t mode) {
  seen.calls.push_back("group " + std::to_string(group) + " " + std::to_string(bits) + " " + std::to_string(mode));
}
// The same entity comes back for every id, so a wrong id shows up only in the log.
Entity lookup(guest::Rdram rdram, int32_t id) {
  seen.calls.push_back("entity " + std::to_string(id));
  return Entity(rdram, kEntity);
}
// Leaves no log entry, which lets the partner test demand an empty log when nothing was launched.
uint32_t descriptor(guest::Rdram) { return seen.descriptor_script; }
ScriptInstance launch(guest::Rdram rdram, addr_t bytecode, int32_t priority, int32_t state) {
  seen.calls.push_back("launch " + std::to_string(bytecode) + " " + std::to_string(priority) + " " +
                       std::to_string(state));
  return ScriptInstance(rdram, kScene);
}
// Address 0 plays the part of a search that found nothing.
EnemyRecord enemy(guest::Rdram rdram, int32_t id) {
  seen.calls.push_back("enemy " + std::to_string(id));
  return EnemyRecord(rdram, seen.enemy ? kEnemy : 0);
}

class JanRooms : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The record outlives a single test, so without this reset the calls and answers of an earlier
    // one would leak in.
    seen = Seen{};
    script.argPointer() = kArgs;
    // The status record is reached through this pointer, so it must be set before a test writes
    // buttons through game_status.
    game_status.pointer(rdram) = kStatus;
    using recomp::overlays::replace_function;
    replace_function(call::model_group_set_flags.address, &guest::entry<&group_flags>);
    replace_function(call::entity_lookup.address, &guest::entry<&lookup>);
    replace_function(call::partner_descriptor_word_3c.address, &guest::entry<&descriptor>);
    replace_function(call::launch_script.address, &guest::entry<&launch>);
    replace_function(call::find_enemy_by_npc_id_or_null.address, &guest::entry<&enemy>);
  }
  // Has to return void, because a fatal assertion leaves its function with a plain return.
  void bring_in(guest::SectionNumber section) {
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value));
  }
  // In these tests a status of 0 means the function wants to be called again and 2 means it has
  // finished; initial marks the first call of a run.
  int32_t run_native(addr_t address, bool initial) {
    return testing::call_room_native(rdram, address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
};

// The rows form one sequence, not independent cases: the state left by a row is the starting point
// of the next. The second 0x2E, for example, makes no call only because the first one already
// moved the state to 1.
TEST_F(JanRooms, TheModelGroupFollowsTheFloorsOfEachState) {
  bring_in(kJan02Section);
  struct Step {
    int16_t floor;
    int32_t state;
    const char* call;
  };
  // State 0 ignores 10 and 13; 0x2E hides; state 1 ignores 0x2B; 13 shows; 0x2B hides.
  const Step steps[] = {{10, 0, nullptr},  {13, 0, nullptr},         {0x2E, 1, "group 9 2 1"}, {0x2B, 1, nullptr},
                        {0x2E, 1, nullptr}, {13, 0, "group 9 2 0"}, {0x2B, 1, "group 9 2 1"}, {10, 0, "group 9 2 0"}};
  for (const Step& s : steps) {
    // Cleared at each step so that a call made for an earlier floor cannot satisfy this one.
    seen.calls.clear();
    player_contact(rdram).floor_collider() = s.floor;
    EXPECT_EQ(run_native(call::jan_02_ToggleModelGroupByFloor.address, false), 0);
    EXPECT_EQ(data::jan_02_floor_state(rdram).get(), s.state) << s.floor;
    EXPECT_EQ(seen.calls, s.call ? std::vector<std::string>{s.call} : std::vector<std::string>{}) << s.floor;
  }
}

TEST_F(JanRooms, CountListedItemsCountsEveryMatchingPair) {
  bring_in(kJan03Section);
  EXPECT_EQ(run_native(call::jan_03_Done.address, true), 2);
  // The list 0x80, 0x81, 0x80, 0x90, end; slots hold 0x80 twice and 0x81 once, 0x90
  // after the end mark is not counted: 2 x 2 + 1 = 5.
  const int32_t list[] = {0x80, 0x81, 0x80, 0x90, 0, 0x95};
  for (int i = 0; i < 6; ++i)
    guest::store<int32_t>(rdram, data::jan_03_listed_items + 4 * i, list[i]);
  // 0x90 is listed but sits in no slot, so it adds nothing. 0x95 sits in a slot but is listed only
  // after the 0, so counting past the end would give 6. The empty slots must not match the 0
  // either.
  const int16_t items[10] = {0x80, 0, 0x81, 0x95, 0x80, 0, 0, 0, 0, 0};
  for (int i = 0; i < 10; ++i)
    player_stats(rdram).items(i) = items[i];
  // The argument is a reference to local word 4, not a number, and the count is stored through it.
  guest::store<int32_t>(rdram, kArgs, ScriptArgWord::variable(VarSpace::LocalWords, 4).word);
  EXPECT_EQ(run_native(call::jan_03_CountListedItems.address, true), 2);
  EXPECT_EQ(script.localWords(4).get(), 5);
}

// The angle on call n, counted from 0, is n - 30: the first call gives -30, and call 30 gives 0
// and ends the tilt, which makes 31 calls.
TEST_F(JanRooms, TiltEntityTurnsFromMinusThirtyToZeroInThirtyOneCalls) {
  bring_in(kJanX525Section);
  // Local word 10 supplies the entity id, seen again in the logged "entity 3".
  script.localWords(10) = 3;
  const Entity entity(rdram, kEntity);
  int calls = 0;
  int32_t status = 0;
  // The limit of 40 keeps the test from hanging if the function never reports its end.
  for (; status == 0 && calls < 40; ++calls) {
    status = run_native(call::jan_x525_TiltEntity.address, calls == 0);
    EXPECT_EQ(entity.rotation().x().get(), static_cast<float>(calls - 30));
    EXPECT_EQ(entity.rotation().z().get(), static_cast<float>(calls - 30));
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(calls, 31);
  EXPECT_EQ(seen.calls.front(), "entity 3");
}

TEST_F(JanRooms, PartnerSceneLaunchesWaitsTwoCallsAndTurnsEveryone) {
  bring_in(kJanX525Section);
  data::partner_npc(rdram) = kPartner;
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = 15.5f;
  player.pos_y() = -2.75f;
  player.pos_z() = 40.9f;
  // Without a partner script the function waits in state 0, so the same call can succeed later
  // once a script exists.
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, true), 0);  // no partner script
  EXPECT_EQ(data::jan_x525_scene_state(rdram).get(), 0);
  EXPECT_TRUE(seen.calls.empty());
  seen.descriptor_script = 0x80250000;
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, true), 0);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"launch " + std::to_string(0x80250000u) + " 0 32"}));
  const ScriptInstance scene(rdram, kScene);
  EXPECT_EQ(data::jan_x525_scene_script(rdram).get(), kScene);
  // 15.5 - 10 = 5.5 -> 5; -2.75 -> -2; 40.9 -> 40.
  EXPECT_EQ(scene.localWords(1).get(), 5);
  // Conversion cuts toward zero; rounding down would give -3 here.
  EXPECT_EQ(scene.localWords(2).get(), -2);
  EXPECT_EQ(scene.localWords(3).get(), 40);
  EXPECT_EQ(scene.localWords(12).get(), 1);
  // Two more calls only wait; the third turns the partner and the player, sets the scene's scratch
  // word and finishes.
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, false), 0);
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, false), 0);
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, false), 2);
  EXPECT_EQ(NpcRecord(rdram, kPartner).yaw().get(), 270.0f);
  EXPECT_EQ(player.facing_heading().get(), 270.0f);
  EXPECT_EQ(player.yaw().get(), 270.0f);
  EXPECT_EQ(player.sprite_rotation().get(), 180.0f);
  EXPECT_EQ(scene.scratch(1).get(), 1u);
  // Progress is kept in the room's data, so a fresh initial call does not start over: it reports 2
  // at once and the log still holds a single launch.
  EXPECT_EQ(run_native(call::jan_x525_StartPartnerScene.address, true), 2);  // state kept
  EXPECT_EQ(seen.calls.size(), 1u);
}

TEST_F(JanRooms, HasEnemy0TellsWhetherTheSearchFoundOne) {
  bring_in(kJan05Section);
  // The found case comes first, so the second pass also proves that the 1 left in local word 0 is
  // overwritten with 0.
  for (const bool present : {true, false}) {
    seen.enemy = present;
    EXPECT_EQ(run_native(call::jan_05_HasEnemy0.address, true), 2);
    EXPECT_EQ(script.localWords(0).get(), present ? 1 : 0);
  }
  EXPECT_EQ(seen.calls.front(), "enemy 0");
}

TEST_F(JanRooms, ReadAOutsideWindowsGivesThePressBitOnlyOutsideBoth) {
  bring_in(kJan22Section);
  // Each window reaches 17 to either side of its argument: 100 gives 83 to 117 and -200 gives -217
  // to -183. Inside a window the result is -1 even with nothing pressed, as at x = 100; outside, a
  // button other than 0x8000 gives 0.
  struct Case {
    float x;
    uint32_t pressed;
    int32_t result;
  };
  // Windows [83, 117] and [-217, -183], inclusive.
  const Case cases[] = {{117.0f, 0x8000, -1}, {117.5f, 0x8000, 0x8000}, {83.0f, 0x8000, -1},
                        {-183.0f, 0x8000, -1}, {-182.9f, 0x8000, 0x8000}, {0.0f, 0x4000, 0},
                        {100.0f, 0, -1}};
  for (const Case& c : cases) {
    guest::store<int32_t>(rdram, kArgs, 100);
    guest::store<int32_t>(rdram, kArgs + 4, -200);
    player_record(rdram).pos_x() = c.x;
    game_status(rdram).buttons_pressed(0) = c.pressed;
    EXPECT_EQ(run_native(call::jan_22_ReadAOutsideWindows.address, true), 2);
    EXPECT_EQ(script.localWords(8).get(), c.result) << c.x;
  }
}

}  // namespace
}  // namespace jan_02_x540_test
}  // namespace game
