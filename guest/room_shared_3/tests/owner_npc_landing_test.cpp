// The owner NPC's lowering, proximity and landing functions: every copy registered at its
// address in its room's section (the three back to back) and called through the lookup
// with its section brought in, the owner NPC found through a stand-in; positions, draw
// offsets and the encounter's battle compared with values worked out by hand.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_3/owner_npc_landing.h"
#include "script_interpreter/native.h"

namespace game {
namespace owner_npc_landing_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kScript = 0x80380000, kNpc = 0x80381000, kEnemy = 0x80382000, kEncounter = 0x80383000;
constexpr int32_t kOwnerId = 7, kEncounterIndex = 3;

NpcRecord find_owner(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, kOwnerId);
  return NpcRecord(rdram, kNpc);
}

class OwnerNpcLanding : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    script.ownerNpcId() = kOwnerId;
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    enemy.encounter_index() = kEncounterIndex;
    encounter_status(rdram).encounter(kEncounterIndex) = kEncounter;
    player_record_ptr.pointer(rdram) = player_record.address;
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, &guest::entry<&find_owner>);
  }
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  // Each copy checked at its entry and its section brought in, then `check`ed.
  template <auto Body>
  void each_copy(Rows rows, uint32_t size, const std::function<void(addr_t, const std::string&)>& check) {
    ASSERT_EQ(rows.size(), 10u);
    const std::map<size_t, addr_t> addresses = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, addresses, size));
      check(row.address, "section " + std::to_string(row.section));
    }
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
  const EnemyRecord enemy{rdram, kEnemy};
  const EncounterRecord encounter{rdram, kEncounter};
};

TEST_F(OwnerNpcLanding, CopiesLieBackToBack) {
  const Rows lower = kLowerSelfBelowSpriteCopies, near = kWaitForPlayerNearSelfCopies,
             land = kWaitForSelfLandingSetBattleCopies;
  ASSERT_EQ(lower.size(), near.size());
  ASSERT_EQ(lower.size(), land.size());
  for (size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(near[i].section, lower[i].section);
    EXPECT_EQ(land[i].section, lower[i].section);
    EXPECT_EQ(near[i].address, lower[i].address + 0x48) << lower[i].section;
    EXPECT_EQ(land[i].address, lower[i].address + 0xA0) << lower[i].section;
  }
}

TEST_F(OwnerNpcLanding, LowerSelfBelowSpriteDropsOneHeightAndOffsetsTheDrawing) {
  EXPECT_CHILD_OK([&] {
    // (height, y before, y after, offset byte): 64 at 100 -> 36 with offset 64; 200 at
    // 100 -> -100 with byte 0xC8 (read -56); 0 leaves both.
    struct Case {
      int16_t height;
      float before, after;
      int8_t offset;
    };
    const Case cases[] = {{64, 100.0f, 36.0f, 64}, {200, 100.0f, -100.0f, -56}, {0, 5.5f, 5.5f, 0}};
    each_copy<&LowerSelfBelowSprite>(kLowerSelfBelowSpriteCopies, kLowerSelfBelowSpriteSize,
                                     [&](addr_t address, const std::string& where) {
                                       for (const Case& c : cases) {
                                         npc.collision_height() = c.height;
                                         npc.pos().x() = 3.0f, npc.pos().y() = c.before, npc.pos().z() = -4.0f;
                                         npc.draw_offset_y() = 9;
                                         EXPECT_EQ(run(address, true), kScriptDoneGoOn) << where;
                                         EXPECT_EQ(npc.pos().y(), c.after) << where << " height " << c.height;
                                         EXPECT_EQ(npc.draw_offset_y(), c.offset) << where << " height " << c.height;
                                         EXPECT_EQ(npc.pos().x(), 3.0f) << where;
                                         EXPECT_EQ(npc.pos().z(), -4.0f) << where;
                                       }
                                       // A second call: 100 - 2 * 64 = -28, the offset still 64.
                                       npc.collision_height() = 64;
                                       npc.pos().y() = 100.0f;
                                       run(address, true);
                                       run(address, false);
                                       EXPECT_EQ(npc.pos().y(), -28.0f) << where;
                                       EXPECT_EQ(npc.draw_offset_y(), 64) << where;
                                     });
  });
}

TEST_F(OwnerNpcLanding, WaitForPlayerNearSelfCountsOnlyTheGroundPlane) {
  EXPECT_CHILD_OK([&] {
    // The NPC at (10, 0, 20). (player x, y, z, done): 49.9 on x with the player 300
    // above: near; dx 30, dz 40 is exactly 50: waits; farther waits.
    struct Case {
      float x, y, z;
      int32_t result;
    };
    const Case cases[] = {{59.9f, 300.0f, 20.0f, kScriptDoneGoOn},
                          {40.0f, 0.0f, 60.0f, kScriptBlocked},
                          {10.0f, -500.0f, 20.0f, kScriptDoneGoOn},
                          {-50.0f, 0.0f, 20.0f, kScriptBlocked}};
    each_copy<&WaitForPlayerNearSelf>(
        kWaitForPlayerNearSelfCopies, kWaitForPlayerNearSelfSize, [&](addr_t address, const std::string& where) {
          npc.pos().x() = 10.0f, npc.pos().y() = 0.0f, npc.pos().z() = 20.0f;
          for (const Case& c : cases) {
            const PlayerRecord player = player_record(rdram);
            player.pos_x() = c.x, player.pos_y() = c.y, player.pos_z() = c.z;
            for (const bool initial : {true, false})
              EXPECT_EQ(run(address, initial), c.result) << where << " player at " << c.x << ", " << c.z;
          }
        });
  });
}

TEST_F(OwnerNpcLanding, WaitForSelfLandingSetBattleWaitsForTheFloorThenSetsTheBattle) {
  EXPECT_CHILD_OK([&] {
    each_copy<&WaitForSelfLandingSetBattle>(kWaitForSelfLandingSetBattleCopies, kWaitForSelfLandingSetBattleSize,
                                            [&](addr_t address, const std::string& where) {
                                              // In the air: the initial call clears the offset; no call touches the
                                              // encounter; an offset set by other code after the initial call stays.
                                              npc.flags() = 0x00000001;
                                              npc.draw_offset_y() = 64;
                                              enemy.vars(0) = 0x00012345;
                                              encounter.battle_id() = 0x0101;
                                              EXPECT_EQ(run(address, true), kScriptBlocked) << where;
                                              EXPECT_EQ(npc.draw_offset_y(), 0) << where;
                                              npc.draw_offset_y() = 12;
                                              EXPECT_EQ(run(address, false), kScriptBlocked) << where;
                                              EXPECT_EQ(npc.draw_offset_y(), 12) << where;
                                              EXPECT_EQ(encounter.battle_id(), 0x0101) << where;
                                              // Landed: the low 16 bits of variable 0, 0x2345.
                                              npc.flags() = 0x00000001 | kNpcOnFloor;
                                              EXPECT_EQ(run(address, false), kScriptDoneGoOn) << where;
                                              EXPECT_EQ(static_cast<uint16_t>(encounter.battle_id()), 0x2345) << where;
                                              EXPECT_EQ(npc.draw_offset_y(), 12) << where;
                                              // Already on the floor at the initial call: offset 0, battle 0xFFFF from
                                              // -1.
                                              enemy.vars(0) = -1;
                                              npc.draw_offset_y() = 64;
                                              EXPECT_EQ(run(address, true), kScriptDoneGoOn) << where;
                                              EXPECT_EQ(npc.draw_offset_y(), 0) << where;
                                              EXPECT_EQ(static_cast<uint16_t>(encounter.battle_id()), 0xFFFF) << where;
                                            });
  });
}

}  // namespace
}  // namespace owner_npc_landing_test
}  // namespace game
