// Item, effect, NPC and encounter setters: every copy run by a script through the lookup
// with its section resident, each setter's record read back, and the records a setter
// cannot find left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <string>

#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_record_setters.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_record_setters_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// Runs guest copies of small record setters from a one-call script and compares the guest memory
// they leave behind. The fixture lays out an item table with four items, binds each copy's section
// and notes where it lives. Its script helper loads that section, presets local words 0, 3 and 4
// and the owner, and lets one frame pass. Each test gives the records known starting values before
// every call, so a value left by the previous copy cannot pass for a fresh write. The test bodies
// run in child processes.
constexpr addr_t kItemTable = 0x80480000, kItems = 0x80481000;
constexpr addr_t kEffect = 0x80482000, kEffectData = 0x80482100;
constexpr addr_t kTaker = 0x80483000, kGiver = 0x80483400, kEnemy = 0x80484000;
constexpr addr_t kEncounters = 0x80485000;

class RoomRecordSetters : public ScriptTest {
 protected:
  // The base set-up comes first; the item table and its records are then written into guest
  // memory.
  void SetUp() override {
    ScriptTest::SetUp();
    data::current_item_entity_table(rdram) = kItemTable;
    // Slots without an item must read 0, because the item test later passes slot 9 as an empty
    // one.
    for (int32_t i = 0; i < kItemEntitySlots; ++i)
      guest::store<uint32_t>(rdram, kItemTable + 4 * static_cast<addr_t>(i), 0);
    // Items lie back to back from kItems and fill slots 0 to 3, so slot 2 points at kItems + 2 *
    // kSize. Each is zeroed by words before its flags become 1.
    for (int32_t i = 0; i < 4; ++i) {
      const addr_t item = kItems + ItemEntity::kSize * static_cast<addr_t>(i);
      for (addr_t a = 0; a < ItemEntity::kSize; a += 4)
        guest::store<uint32_t>(rdram, item + a, 0);
      ItemEntity(rdram, item).flags() = 1;
      guest::store<uint32_t>(rdram, kItemTable + 4 * static_cast<addr_t>(i), item);
    }
  }
  // Must precede run() for the same rows: run() finds a section's address with at(), which throws
  // for a section that was never placed. Entries add up over several calls.
  void place(Rows rows) {
    for (const auto& [section, address] : guest::testing::bind_copy_sections(rows))
      addresses[section] = address;
  }
  // Runs the copy with `args` once; checks that it finished at once.
  template <class... Args>
  ScriptInstance run(const guest::CopyRow<guest::NoCopyValues>& row, int32_t local0, Args... args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    Bytecode code = bytecode();
    // Local word 8 is the marker for finishing at once: 0 before the native call and 7 after it.
    // If the copy made the script wait, the single frame would end with the word still 0.
    code.op(op::ASSIGN, LW(8), 0).op(op::ASSIGN, LW(0), local0);
    code.op(op::ASSIGN, LW(3), static_cast<int32_t>(kTaker)).op(op::ASSIGN, LW(4), static_cast<int32_t>(kGiver));
    code.op(op::CALL_NATIVE, ADDR(row.address), args...);
    // The long pause keeps the script alive after the call, so its local words can still be read.
    const ScriptInstance script = start(code.op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    // Set before the frame runs, since the encounter setters reach their record through the owner
    // enemy.
    script.ownerActorId() = static_cast<int32_t>(kEnemy);
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << "section " << row.section << ": returned 2";
    return script;
  }
  ItemEntity item(int32_t i) { return ItemEntity(rdram, kItems + ItemEntity::kSize * static_cast<addr_t>(i)); }

  std::map<size_t, addr_t> addresses;
};

TEST_F(RoomRecordSetters, ItemSettersScaleOrShowTheItemOfLocalWordZero) {
  EXPECT_CHILD_OK([&] {
    struct Family {
      Rows rows;
      float scale;  // 0: the opacity setter
    };
    // A scale of 0 cannot be an expected result here, so it marks the opacity family and selects
    // the other checks.
    for (const Family& f : {Family{kSetItemEntityScale06Copies, 0.6f}, Family{kSetItemEntityScale08Copies, 0.8f},
                            Family{kEnableItemEntityOpacityCopies, 0.0f}}) {
      place(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = "section " + std::to_string(row.section);
        // Starting values differ from the expected ones: scale 1 against 0.6 or 0.8, alpha 7
        // against 255, and flags without the translucent bit.
        item(2).scale() = 1.0f;
        item(2).alpha() = 7;
        item(2).flags() = 1;
        run(row, 2);
        if (f.scale != 0.0f) {
          EXPECT_EQ(item(2).scale(), f.scale) << where;
        } else {
          EXPECT_EQ(item(2).alpha(), 255) << where;
          // The translucent bit is added to the flags, and the bit already set stays.
          EXPECT_EQ(item(2).flags(), 1u | kItemEntityTranslucent) << where;
          EXPECT_EQ(item(2).scale(), 1.0f) << where;
        }
        run(row, 9);  // an empty slot: nothing is written
        EXPECT_EQ(guest::load<uint32_t>(rdram, kItemTable + 4 * 9), 0u) << where;
      }
    }
  });
}

TEST_F(RoomRecordSetters, EffectSettersWriteThePositionAtTheirOffset) {
  EXPECT_CHILD_OK([&] {
    const EffectObject effect(rdram, kEffect);
    effect.data() = kEffectData;
    for (const auto& [rows, at] : {std::pair{Rows(kSetEffectDataPosition8Copies), 0x08u},
                                   std::pair{Rows(kSetEffectDataPosition4Copies), 0x04u}}) {
      place(rows);
      for (const auto& row : rows) {
        // Fills 0x20 bytes, which covers the words on both sides of either position: 0x00 and 0x10
        // around offset 4, 0x04 and 0x14 around offset 8.
        for (addr_t a = 0; a < 0x20; a += 4)
          guest::store<uint32_t>(rdram, kEffectData + a, 0xDEADBEEF);
        run(row, 0, static_cast<int32_t>(kEffect), FX(1.5), FX(-2.25), FX(300.0));
        EXPECT_EQ(guest::load<float>(rdram, kEffectData + at), 1.5f) << row.section;
        EXPECT_EQ(guest::load<float>(rdram, kEffectData + at + 4), -2.25f) << row.section;
        EXPECT_EQ(guest::load<float>(rdram, kEffectData + at + 8), 300.0f) << row.section;
        // The neighbouring words must keep the fill, so a vector written one word too early or too
        // late fails.
        EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + at - 4), 0xDEADBEEFu) << row.section;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kEffectData + at + 12), 0xDEADBEEFu) << row.section;
      }
    }
  });
}

TEST_F(RoomRecordSetters, TheNpcOfLocalWordThreeTakesTheCollisionSizeOfLocalWordFour) {
  EXPECT_CHILD_OK([&] {
    place(kCopyNpcCollisionSizeCopies);
    for (const auto& row : kCopyNpcCollisionSizeCopies) {
      // Taker and giver start with different sizes, and the negative height shows that the sign
      // survives the copy. run() puts their addresses in local words 3 and 4.
      NpcRecord(rdram, kTaker).collision_diameter() = 10;
      NpcRecord(rdram, kTaker).collision_height() = 20;
      NpcRecord(rdram, kGiver).collision_diameter() = 36;
      NpcRecord(rdram, kGiver).collision_height() = -4;
      run(row, 0);
      EXPECT_EQ(NpcRecord(rdram, kTaker).collision_diameter(), 36) << row.section;
      EXPECT_EQ(NpcRecord(rdram, kTaker).collision_height(), -4) << row.section;
    }
  });
}

// The battle by the count of zero arguments (0x2101 to 0x2104, none for no zero) into the
// owner enemy's encounter; the stage by the player's place, bounds inclusive, NaN outside,
// into every encounter of the room.
TEST_F(RoomRecordSetters, EncounterSettersChooseTheBattleAndTheStage) {
  EXPECT_CHILD_OK([&] {
    const EncounterStatusRecord status = encounter_status(rdram);
    // Four encounters get addresses but only three are counted, which leaves the fourth to show
    // where the stage setter stops.
    status.encounter_count() = 3;
    for (int32_t i = 0; i < 4; ++i)
      status.encounter(i) = kEncounters + EncounterRecord::kSize * static_cast<addr_t>(i);
    const auto encounter = [&](int32_t i) { return EncounterRecord(rdram, status.encounter(i)); };
    // Picks encounter 2 as the one the battle setter must write.
    EnemyRecord(rdram, kEnemy).encounter_index() = 2;
    place(kSetEncounterBattleByZeroCountCopies);
    struct Battle {
      int32_t a, b, c, d;
      int16_t battle;
    };
    for (const auto& row : kSetEncounterBattleByZeroCountCopies) {
      // Zeros count wherever they stand: 0, 0, 3, 0 has three of them and gives 0x2103. With no
      // zero the battle keeps the 0x1234 stored just before the call.
      for (const Battle& b : {Battle{1, 2, 3, 4, 0x1234}, Battle{0, 2, 3, 4, 0x2101}, Battle{0, 0, 3, 0, 0x2103},
                              Battle{0, 0, 0, 0, 0x2104}}) {
        encounter(2).battle_id() = 0x1234;
        run(row, 0, b.a, b.b, b.c, b.d);
        EXPECT_EQ(encounter(2).battle_id(), b.battle) << row.section << " " << b.a << b.b << b.c << b.d;
      }
    }
    place(kSetEncounterStageByPlayerAreaCopies);
    struct Stage {
      float x, z;
      int16_t stage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& row : kSetEncounterStageByPlayerAreaCopies) {
      // With x from -100 to 100 and z from -20 to 20, the point (-100, 0) is on the edge and takes
      // 9, while (-100, 50) fails on z and takes 7. The NaN case matters because comparisons with
      // NaN are false: testing only for x below or above the bounds would count it as inside.
      for (const Stage& s : {Stage{-100.0f, 50.0f, 7}, Stage{100.0f, 200.0f, 7}, Stage{0.0f, 0.0f, 9},
                             Stage{-100.0f, 0.0f, 9}, Stage{nan, 0.0f, 7}}) {
        player_record(rdram).pos_x() = s.x;
        player_record(rdram).pos_z() = s.z;
        encounter(3).stage() = -5;
        run(row, 0, -100, 100, -20, 20, 7, 9);
        for (int32_t i = 0; i < 3; ++i)
          EXPECT_EQ(encounter(i).stage(), s.stage) << row.section << " at " << s.x << "," << s.z;
        EXPECT_EQ(encounter(3).stage(), -5) << "past the encounter count";
      }
    }
  });
}

}  // namespace
}  // namespace room_record_setters_test
}  // namespace game
