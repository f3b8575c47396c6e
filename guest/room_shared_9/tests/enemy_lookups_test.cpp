// Enemy record lookups: every placement reached through the lookup with its section
// resident, over a room's encounters laid out by the test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_data/encounter_records.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/enemy_lookups.h"
#include "script_interpreter/native.h"

namespace game {
namespace enemy_lookups_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80420000;
constexpr addr_t kEncounters = 0x80421000;  // two encounter records
constexpr addr_t kEnemies = 0x80422000;     // enemy records, one after another

class EnemyLookups : public guest::testing::GuestTest {
 protected:
  // Lays out the room's enemies, split over two encounters (the second with a gap);
  // returns each record by NPC id.
  std::map<int32_t, EnemyRecord> lay_out(const std::vector<int32_t>& npc_ids) {
    const EncounterStatusRecord status = encounter_status(rdram);
    status.encounter_count() = 2;
    const EncounterRecord first(rdram, kEncounters), second(rdram, kEncounters + EncounterRecord::kSize);
    status.encounter(0) = first.address();
    status.encounter(1) = second.address();
    first.count() = 0;
    second.count() = 0;
    std::map<int32_t, EnemyRecord> out;
    for (size_t i = 0; i < npc_ids.size(); ++i) {
      const EnemyRecord enemy(rdram, kEnemies + static_cast<addr_t>(i) * EnemyRecord::kSize);
      for (int32_t v = 0; v < 16; ++v)
        enemy.vars(v) = 0;
      enemy.npc_id() = static_cast<int16_t>(npc_ids[i]);
      const EncounterRecord into = i % 2 == 0 ? first : second;
      const int32_t slot = into.count() + (i % 2 == 0 ? 0 : 1);  // the second leaves a gap
      if (slot > 0)
        into.enemy(slot - 1) = i % 2 == 0 ? into.enemy(slot - 1).get() : 0;
      into.enemy(slot) = enemy.address();
      into.count() = slot + 1;
      out.emplace(npc_ids[i], enemy);
    }
    return out;
  }

  // The family's one copy, its section bound and its entry checked.
  template <auto Body>
  const guest::CopyRow<guest::NoCopyValues>& placed(Rows rows) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(rows[0], sections));
    return rows[0];
  }

  // The copy's address with its section the one last brought in: the room overlays
  // share one address range, and another room's code at the same address (rooms 490 and
  // 609 both start with a function) is what the lookup finds while that room is in.
  static addr_t resident(const guest::CopyRow<guest::NoCopyValues>& row) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(row.section));
    guest::testing::make_section_resident(row.section, range.guest_address);
    return row.address;
  }

  int32_t native(const guest::CopyRow<guest::NoCopyValues>& row) {
    ScriptInstance(rdram, kScript).localWords(0) = -77;
    EXPECT_EQ(
        guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, resident(row), ScriptInstance(rdram, kScript), true),
        kScriptDoneGoOn);
    return ScriptInstance(rdram, kScript).localWords(0);
  }
};

TEST_F(EnemyLookups, ScriptFunctionsHandOverTheRecordOrItsPresence) {
  EXPECT_CHILD_OK([&] {
    const auto& record0 = placed<&GetEnemyRecordOfNpc0>(kGetEnemyRecordOfNpc0Copies);
    const auto& record2 = placed<&GetEnemyRecordOfNpc2>(kGetEnemyRecordOfNpc2Copies);
    const auto& has1 = placed<&HasEnemyNpc1>(kHasEnemyNpc1Copies);
    const auto& has6 = placed<&HasEnemyNpc6>(kHasEnemyNpc6Copies);
    auto enemies = lay_out({5, 2, 1, 0});
    EXPECT_EQ(native(record0), static_cast<int32_t>(enemies.at(0).address()));
    EXPECT_EQ(native(record2), static_cast<int32_t>(enemies.at(2).address()));
    EXPECT_EQ(native(has1), 1);
    EXPECT_EQ(native(has6), 0);
    enemies = lay_out({6, 7});
    EXPECT_EQ(native(record0), 0);
    EXPECT_EQ(native(record2), 0);
    EXPECT_EQ(native(has1), 0);
    EXPECT_EQ(native(has6), 1);
  });
}

TEST_F(EnemyLookups, PoolLookupsGiveTheLowestFreeMemberOrMinusOne) {
  EXPECT_CHILD_OK([&] {
    struct Pool {
      const char* name;
      const guest::CopyRow<guest::NoCopyValues>& row;
      int32_t last;
      int32_t word;  // the enemy var that marks a member in use
    };
    const Pool pools[] = {
        {"50 to 53", placed<&find_free_enemy_50_to_53>(kFindFreeEnemy50To53Copies), 53, 10},
        {"50 to 59", placed<&find_free_enemy_50_to_59>(kFindFreeEnemy50To59Copies), 59, 0},
        {"50 to 55", placed<&find_free_enemy_50_to_55>(kFindFreeEnemy50To55Copies), 55, 10},
    };
    for (const Pool& pool : pools) {
      std::vector<int32_t> ids = {3};
      for (int32_t id = 50; id <= pool.last; ++id)
        ids.push_back(id);
      auto enemies = lay_out(ids);
      const auto free_one = [&] { return guest::call_pointer<int32_t()>(rdram, resident(pool.row)); };
      EXPECT_EQ(free_one(), 50) << pool.name;
      enemies.at(50).vars(pool.word) = 1;
      enemies.at(51).vars(pool.word) = 0x100;
      EXPECT_EQ(free_one(), 52) << pool.name << ": the lowest free, with later ones free too";
      // The other word marks nothing for this pool.
      enemies.at(52).vars(pool.word == 0 ? 10 : 0) = 1;
      EXPECT_EQ(free_one(), 52) << pool.name;
      for (int32_t id = 50; id <= pool.last; ++id)
        enemies.at(id).vars(pool.word) = -1;
      EXPECT_EQ(free_one(), -1) << pool.name;
      enemies.at(pool.last).vars(pool.word) = 0;
      EXPECT_EQ(free_one(), pool.last) << pool.name;
    }
  });
}

}  // namespace
}  // namespace enemy_lookups_test
}  // namespace game
