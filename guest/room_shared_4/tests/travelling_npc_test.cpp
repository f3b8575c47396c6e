// The travelling NPC's presence: each copy, called through the lookup with its section
// resident, on a live script that its enemy owns. The draws come from a stand-in that
// hands out the given results, the removal of the enemy from another; the save data,
// the override byte and the room's own limit table decide the answer in local 0.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/travelling_npc.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace travelling_npc_test {
namespace {

using guest::addr_t;

constexpr addr_t kEnemy = 0x80390000;

struct Seen {
  std::deque<int32_t> results;  // handed out by the draws
  std::vector<int32_t> asked;   // the n of each draw
  std::vector<uint32_t> removed;
  bool remove_ends_caller = false;
  int32_t caller = 0;
};
Seen seen;

void random_stand_in(uint8_t*, recomp_context* ctx) {
  seen.asked.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = seen.results.empty() ? 0 : seen.results.front();
  if (!seen.results.empty())
    seen.results.pop_front();
}
void remove_stand_in(uint8_t* rdram, recomp_context* ctx) {
  seen.removed.push_back(static_cast<uint32_t>(ctx->r4));
  if (seen.remove_ends_caller)
    stop_scripts_with_id(rdram, seen.caller);
}

int32_t flag(int32_t i) { return ScriptArgWord::variable(VarSpace::SaveFlags, i).word; }
int32_t byte(int32_t i) { return ScriptArgWord::variable(VarSpace::SaveBytes, i).word; }

class TravellingNpc : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(call::random_number.address, random_stand_in);
    recomp::overlays::replace_function(call::remove_enemy.address, remove_stand_in);
    seen = {};
  }
  ScriptInstance live_script() {
    const ScriptInstance script = start(bytecode().end());
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    seen.caller = script.scriptId();
    return script;
  }
  int32_t run(addr_t address, ScriptInstance script) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, true);
  }
  int32_t get(int32_t word) { return evt_resolve_int(rdram, ScriptInstance(rdram, 0), word); }
  void set(int32_t word, int32_t value) { evt_store_int(rdram, ScriptInstance(rdram, 0), word, value); }
};

// The room's limit table: thresholds 10, 20, ..., 80 with limits 1 to 8, entry 8's limit 9
// (its threshold word would match anything).
void fill_limits(guest::Rdram rdram, addr_t table) {
  for (int32_t i = 0; i < 9; ++i) {
    TravelLimitEntry entry(rdram, table + static_cast<addr_t>(i) * TravelLimitEntry::kSize);
    entry.threshold() = i < 8 ? 10 * (i + 1) : -1000;
    entry.limit() = i + 1;
  }
}

TEST_F(TravellingNpc, EachCopyPlacesTheNpcAndShowsItOnlyInItsPlaceBelowItsRoomsLimit) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint32_t enemy_word;  // group, count and place in the three low bytes
      int32_t placed, withdrawn, group, place, counter, selector, override_byte;
      std::deque<int32_t> draws;
      int32_t answer;
      std::vector<int32_t> asked;
      int32_t placed_after, withdrawn_after, group_after, place_after;
    };
    // Selector 25 picks entry 2 (thresholds 10, 20 at or below it): limit 3.
    const std::vector<Case> cases = {
        {"in its place", 0x00050302, 1, 0, 5, 2, 2, 25, 0, {}, 1, {}, 1, 0, 5, 2},
        {"another place of the group", 0x00050301, 1, 0, 5, 2, 2, 25, 0, {}, 0, {}, 1, 0, 5, 2},
        {"counter at the limit", 0x00050302, 1, 0, 5, 2, 3, 25, 1, {}, 0, {}, 1, 0, 5, 2},
        {"withdrawn", 0x00050302, 1, 1, 5, 2, 0, 25, 0, {}, 0, {}, 1, 1, 5, 2},
        {"withdrawn with the override", 0x00050302, 1, 1, 5, 2, 0, 25, 1, {}, 1, {}, 1, 1, 5, 2},
        // The stored place is another one (a stale place that matched would show the NPC).
        {"unplaced, no draw", 0x00050302, 0, 0, 5, 3, 0, 25, 0, {30}, 0, {100}, 0, 0, 5, 3},
        {"unplaced, no draw, override", 0x00050302, 0, 0, 5, 3, 0, 25, 1, {30}, 1, {100}, 0, 0, 5, 3},
        {"unplaced, drawn here", 0x00070401, 0, 0, 5, 2, 0, 25, 0, {29, 1}, 1, {100, 3}, 1, 0, 7, 1},
        {"unplaced, drawn elsewhere", 0x00070401, 0, 0, 5, 2, 0, 25, 0, {0, 3}, 0, {100, 3}, 1, 0, 7, 3},
        // Another group clears placed and withdrawn and draws for the new group.
        {"another group", 0x00090100, 1, 1, 5, 2, 0, 25, 0, {10, 0}, 1, {100, 0}, 1, 0, 9, 0},
        {"another group, no draw", 0x00090100, 1, 1, 5, 2, 0, 25, 0, {99}, 0, {100}, 0, 0, 5, 2},
        // A place count of 0 draws with random_number(-1).
        {"count 0", 0x00090000, 0, 0, 9, 0, 0, 25, 0, {5, 1}, 0, {100, -1}, 1, 0, 9, 1},
        // A group code of 0x85 reads back as -123: it never matches its stored copy.
        {"group 0x85", 0x00850100, 1, 0, -123, 0, 0, 25, 0, {50}, 0, {100}, 0, 0, -123, 0},
        // Selector 80 lies at or above all eight thresholds: entry 8's limit 9.
        {"selector above all", 0x00050302, 1, 0, 5, 2, 8, 80, 0, {}, 1, {}, 1, 0, 5, 2},
        {"selector below all", 0x00050302, 1, 0, 5, 2, 1, 9, 0, {}, 0, {}, 1, 0, 5, 2},
    };
    const auto sections = guest::testing::bind_copy_sections<TravellingNpcCopy>(kDecideTravellingNpcPresenceCopies);
    for (const auto& row : kDecideTravellingNpcPresenceCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&DecideTravellingNpcPresence>(row, sections,
                                                                                  kDecideTravellingNpcPresenceSize));
      // Every other room's table would let the NPC show.
      for (const auto& other : kDecideTravellingNpcPresenceCopies)
        for (int32_t i = 0; i < 9; ++i)
          TravelLimitEntry(rdram, other.values.limit_table + static_cast<addr_t>(i) * 8).limit() = 100;
      fill_limits(rdram, row.values.limit_table);
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        EnemyRecord(rdram, kEnemy).vars(0) = static_cast<int32_t>(c.enemy_word | 0xAB000000u);
        set(flag(1768), c.placed);
        set(flag(1769), c.withdrawn);
        set(byte(350), c.group);
        set(byte(351), c.place);
        set(byte(352), c.counter);
        set(byte(0), c.selector);
        game_status(rdram).travelling_npc_override() = static_cast<int8_t>(c.override_byte);
        seen.results = c.draws;
        seen.asked.clear();
        seen.removed.clear();
        const ScriptInstance script = live_script();
        script.localWords(0) = 77;
        EXPECT_EQ(run(row.address, script), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(0), c.answer) << where;
        EXPECT_EQ(seen.asked, c.asked) << where;
        EXPECT_EQ(seen.removed, c.answer ? std::vector<uint32_t>{} : std::vector<uint32_t>{kEnemy}) << where;
        EXPECT_EQ(get(flag(1768)), c.placed_after) << where;
        EXPECT_EQ(get(flag(1769)), c.withdrawn_after) << where;
        EXPECT_EQ(get(byte(350)), c.group_after) << where;
        EXPECT_EQ(get(byte(351)), c.place_after) << where;
        stop_scripts_with_id(rdram, script.scriptId());
      }
    }
  });
}

TEST_F(TravellingNpc, ARemovalThatEndsTheCallingScriptLeavesItAlone) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kDecideTravellingNpcPresenceCopies[4];
    const auto sections = guest::testing::bind_copy_sections<TravellingNpcCopy>(kDecideTravellingNpcPresenceCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    fill_limits(rdram, row.values.limit_table);
    EnemyRecord(rdram, kEnemy).vars(0) = 0x00050301;
    set(flag(1768), 1);
    set(byte(350), 5);
    set(byte(351), 2);
    const ScriptInstance script = live_script();
    seen.remove_ends_caller = true;
    EXPECT_EQ(run(row.address, script), kScriptEnded);
    EXPECT_EQ(seen.removed, std::vector<uint32_t>{kEnemy});
  });
}

TEST_F(TravellingNpc, EachOverrideCopyHandsTheOverrideByteToLocalZero) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetTravellingNpcOverrideCopies);
    for (const auto& row : kGetTravellingNpcOverrideCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&GetTravellingNpcOverride>(row, sections, kGetTravellingNpcOverrideSize));
      for (const auto& [byte_value, want] : std::vector<std::pair<int, int32_t>>{{0, 0}, {1, 1}, {0xFF, -1}}) {
        game_status(rdram).travelling_npc_override() = static_cast<int8_t>(byte_value);
        const ScriptInstance script = live_script();
        EXPECT_EQ(run(row.address, script), kScriptDoneGoOn) << row.section;
        EXPECT_EQ(script.localWords(0), want) << row.section;
        stop_scripts_with_id(rdram, script.scriptId());
      }
    }
  });
}

}  // namespace
}  // namespace travelling_npc_test
}  // namespace game
