// Player, camera, encounter, flag and item script values: every placement run by a script
// through the interpreter's call command with its section resident, each against the
// game's outcomes, with the fields written at the guest addresses the game keeps them
// at.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "data/player_data.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/encounter_values.h"
#include "room_shared_9/player_camera_values.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace player_values_test {
namespace {

using guest::addr_t;
using namespace game::testing;

// Each test follows one path: placed binds a family's copies to their sections and checks each
// entry, a section is made resident, and a short bytecode script calls the copy for one frame. The
// test then reads guest memory or the script's own variables. The section addresses that placed
// records are what resident looks up, so placed has to come first for a family. Guest state is
// reset between cases, which means the fields and tables a case depends on are written afresh
// rather than inherited.
constexpr addr_t kPlayer = 0x8010EFC8;
constexpr addr_t kFloor = 0x8015A552;
constexpr addr_t kCamera0 = 0x800B1D80;
constexpr addr_t kEncounterStatus = 0x800B0F10;
// Free guest memory where lay_out builds its encounter and enemy records, spaced 0x100 apart so
// that they do not overlap.
constexpr addr_t kEncounters = 0x80421000, kEnemies = 0x80422000;

class PlayerValues : public ScriptTest {
 protected:
  // Body is the host function that every row's address must lead to. The rows come back as a
  // vector, so a test can loop over them directly in the same statement that checks them.
  template <auto Body, class Values, size_t N>
  std::vector<guest::CopyRow<Values>> placed(const guest::CopyRow<Values> (&rows)[N]) {
    const auto sections = guest::testing::bind_copy_sections(std::span<const guest::CopyRow<Values>>(rows));
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
    // Merged into the map rather than replacing it, so the sections of families placed earlier in
    // the same test stay available.
    for (const auto& [section, address] : sections)
      addresses[section] = address;
    return {std::begin(rows), std::end(rows)};
  }
  template <class Values>
  void resident(const guest::CopyRow<Values>& row) {
    // at() throws for a section that placed has not recorded, so a forgotten placed call fails
    // here instead of running against the wrong section.
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
  }
  // Runs one call of the native with the argument words; the script then waits.
  template <class Values, class... Words>
  ScriptInstance run(const guest::CopyRow<Values>& row, Words... args) {
    resident(row);
    const ScriptInstance script =
        start(bytecode().op(op::CALL_NATIVE, ADDR(row.address), args...).op(op::PAUSE_FRAMES, 100).end());
    // One frame is enough to reach the call. The long pause after it keeps the script alive, so
    // its local words can still be read through the returned instance.
    frames(1);
    return script;
  }
  // Resolves a variable word such as CW(9) or SF(496) through the interpreter, for results that do
  // not live in the script's local words.
  int32_t value(ScriptInstance script, int32_t word) { return evt_resolve_int(rdram, script, word); }

  std::map<size_t, addr_t> addresses;
};

TEST_F(PlayerValues, PlayerAndCameraFieldsFromScriptArguments) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : placed<&SetPlayerByte0D>(kSetPlayerByte0DCopies)) {
      // The value is truncated to 300 and only its low byte is kept: 300 - 256 = 44.
      run(row, FX(300.9));
      EXPECT_EQ(guest::load<uint8_t>(rdram, kPlayer + 0x0D), 44) << "section " << row.section;
      reset_game_state();
    }
    for (const auto& row : placed<&SetPlayerYOnFloorCollider>(kSetPlayerYOnFloorColliderCopies)) {
      // The native is called with 12 and 7 while local word 0 holds 30. On floor 12 the height
      // becomes 30 + 7 = 37; on floor 13 the first argument does not match and the height keeps
      // its starting -1.5.
      for (const auto& [floor, y] : std::vector<std::pair<int16_t, float>>{{12, 37.0f}, {13, -1.5f}}) {
        // Set before each case, so that the floor 13 case can tell "left alone" from "written".
        guest::store<float>(rdram, kPlayer + 0x2C, -1.5f);
        guest::store<int16_t>(rdram, kFloor, floor);
        resident(row);
        start(bytecode()
                  .op(op::ASSIGN, LW(0), 30)
                  .op(op::CALL_NATIVE, ADDR(row.address), 12, 7)
                  .op(op::PAUSE_FRAMES, 100)
                  .end());
        frames(1);
        EXPECT_EQ(guest::load<float>(rdram, kPlayer + 0x2C), y) << "section " << row.section << " floor " << floor;
        reset_game_state();
      }
    }
    for (const auto& row : placed<&GetPlayerAngles>(kGetPlayerAnglesCopies)) {
      // Both angles are truncated toward zero: 179.9 gives 179, and -45.5 gives -45 where rounding
      // down would give -46. The field at 0xA8 goes to the first argument and the one at 0x80 to
      // the second.
      guest::store<float>(rdram, kPlayer + 0xA8, 179.9f);
      guest::store<float>(rdram, kPlayer + 0x80, -45.5f);
      const ScriptInstance s = run(row, LW(3), LW(4));
      EXPECT_EQ(s.localWords(3), 179);
      EXPECT_EQ(s.localWords(4), -45);
      reset_game_state();
    }
    for (const auto& row : placed<&SetCamera0FieldOfView>(kSetCamera0FieldOfViewCopies)) {
      run(row, FX(42.5));
      EXPECT_EQ(guest::load<float>(rdram, kCamera0 + 0x18), 42.5f);
      reset_game_state();
    }
    for (const auto& row : placed<&SetCamera0ControlParam>(kSetCamera0ControlParamCopies)) {
      run(row, FX(-3.25));
      EXPECT_EQ(guest::load<float>(rdram, kCamera0 + 0x490), -3.25f);
      reset_game_state();
    }
    for (const auto& row : placed<&SetCurrentPartnerByte>(kSetCurrentPartnerByteCopies)) {
      // Only the low byte of the argument is stored, so 0x104 leaves 4.
      run(row, 0x104);
      EXPECT_EQ(guest::load<uint8_t>(rdram, 0x8010F2A2), 4);
      reset_game_state();
    }
    for (const auto& row : placed<&SetSceneAlphaHalfword>(kSetSceneAlphaHalfwordCopies)) {
      // The halfword store drops everything above the low 16 bits: 0x12345 becomes 0x2345.
      run(row, 0x12345);
      EXPECT_EQ(guest::load<uint16_t>(rdram, 0x802D9D72), 0x2345);
      reset_game_state();
    }
  });
}

TEST_F(PlayerValues, SineTimes20TruncatesTheProduct) {
  EXPECT_CHILD_OK([&] {
    test_data::install_trigonometry_tables(rdram);
    for (const auto& row : placed<&SineTimes20>(kSineTimes20Copies)) {
      // 30 degrees expects 9, not 10: the product lands just under 10 and the fraction is cut off.
      // 45 degrees gives 14.14, hence 14, and the negative products are cut toward zero as well.
      for (const auto& [angle, want] :
           std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {90, 20}, {30, 9}, {-90, -20}, {270, -20}, {45, 14}}) {
        resident(row);
        // Local word 2 is both input and output: the script puts the angle there, passes it as the
        // argument, and the native overwrites it with the result.
        const ScriptInstance script = start(bytecode()
                                                .op(op::ASSIGN, LW(2), angle)
                                                .op(op::CALL_NATIVE, ADDR(row.address), LW(2))
                                                .op(op::PAUSE_FRAMES, 9)
                                                .end());
        frames(1);
        // The host's own sine, to the table's precision.
        const auto host = static_cast<int32_t>(std::sin(angle * 3.14159265358979 / 180.0) * 20.0);
        // A tolerance of 1 is needed because two sines that differ slightly on either side of a
        // whole number truncate to neighbouring integers. The next check pins the exact value.
        EXPECT_NEAR(script.localWords(2), host, 1) << angle;
        EXPECT_EQ(script.localWords(2), want) << "section " << row.section << " angle " << angle;
        reset_game_state();
        // Installed again after the reset, so that the next angle's lookup does not depend on what
        // the reset leaves in memory.
        test_data::install_trigonometry_tables(rdram);
      }
    }
  });
}

// A watcher writes 0 beyond one limit and 1 beyond the other, and between them leaves the word as
// it was. In the low pair, -99 writes 0 and -241 writes 1, while -150 shows 77, 0 or 1 depending
// on what came before. The order of the steps is therefore part of the test.
TEST_F(PlayerValues, HeightWatchersKeepGlobalWord9InTheirBands) {
  EXPECT_CHILD_OK([&] {
    struct Band {
      guest::CopyRow<guest::NoCopyValues> row;
      std::vector<std::pair<int16_t, int32_t>> steps;  // height, global word 9 after
    };
    // Every copy has its entry checked by placed, but only the first of each family is run through
    // the steps.
    const std::vector<Band> bands = {
        {placed<&WatchPlayerHeightBandsLow>(kWatchPlayerHeightBandsLowCopies).at(0),
         {{-150, 77}, {-99, 0}, {-100, 0}, {-150, 0}, {-241, 1}, {-240, 1}, {-150, 1}}},
        {placed<&WatchPlayerHeightBandsHigh>(kWatchPlayerHeightBandsHighCopies).at(0),
         {{200, 77}, {201, 0}, {100, 0}, {39, 1}, {40, 1}, {200, 1}}},
    };
    for (const Band& band : bands) {
      resident(band.row);
      const ScriptInstance script =
          start(bytecode().op(op::CALL_NATIVE, ADDR(band.row.address)).op(op::ASSIGN, LW(5), 1).op(op::FINISH).end());
      // 77 is a value neither band writes, so the first step, at a height between the limits,
      // proves that the watcher leaves the word alone.
      evt_store_int(rdram, script, CW(9), 77);
      for (const auto& [height, word] : band.steps) {
        guest::store<int16_t>(rdram, kPlayer + 0x18, height);
        // The same call runs once more in each frame. No reset may come between steps, since the
        // word carries the band from one to the next.
        frames(1);
        EXPECT_EQ(value(script, CW(9)), word) << "height " << height;
      }
      // The assignment after the call has not run, which shows that the native kept the script
      // waiting on it through all the steps.
      EXPECT_EQ(script.localWords(5), 0);
      reset_game_state();
    }
  });
}

TEST_F(PlayerValues, EncounterFlagAndItemValues) {
  EXPECT_CHILD_OK([&] {
    // Two encounters, the second a null pointer, then a third with a gone enemy.
    const auto lay_out = [&](int8_t count) {
      // The count limits how many of the pointers from 0x28 on are looked at. With 3, the live
      // enemies are 2 from the first encounter, none from the null one and 2 of the 3 slots in the
      // third, making 4; with 1 only the first 2 count.
      guest::store<int8_t>(rdram, kEncounterStatus + 0x1C, count);
      guest::store<uint32_t>(rdram, kEncounterStatus + 0x28, kEncounters);
      guest::store<uint32_t>(rdram, kEncounterStatus + 0x2C, 0);
      guest::store<uint32_t>(rdram, kEncounterStatus + 0x30, kEncounters + 0x100);
      guest::store<int32_t>(rdram, kEncounters, 2);
      guest::store<uint32_t>(rdram, kEncounters + 4, kEnemies);
      guest::store<uint32_t>(rdram, kEncounters + 8, kEnemies + 0x100);
      guest::store<int32_t>(rdram, kEncounters + 0x100, 3);
      guest::store<uint32_t>(rdram, kEncounters + 0x104, kEnemies + 0x200);
      guest::store<uint32_t>(rdram, kEncounters + 0x108, 0);
      guest::store<uint32_t>(rdram, kEncounters + 0x10C, kEnemies + 0x300);
      guest::store<int8_t>(rdram, kEnemies + 0x200 + 0x04, 2);  // its encounter's index
    };
    for (const auto& row : placed<&CountLiveEnemies>(kCountLiveEnemiesCopies)) {
      for (const auto& [count, live] : std::vector<std::pair<int8_t, int32_t>>{{3, 4}, {1, 2}, {0, 0}}) {
        lay_out(count);
        const ScriptInstance s = run(row, LW(7));
        EXPECT_EQ(s.localWords(7), live) << "section " << row.section << " encounters " << int{count};
        reset_game_state();
      }
    }
    for (const auto& row : placed<&SetEncounterBattleFromTable>(kSetEncounterBattleFromTableCopies)) {
      lay_out(3);
      resident(row);
      for (int i = 0; i < 4; ++i)
        guest::store<int16_t>(rdram, row.values.table + 4 * static_cast<addr_t>(i), static_cast<int16_t>(0x1100 + i));
      const ScriptInstance script =
          start(bytecode().op(op::CALL_NATIVE, ADDR(row.address), 2).op(op::PAUSE_FRAMES, 100).end());
      // Set after start and before the frame, because the native finds its encounter through the
      // owner: the enemy's index 2 selects the pointer at 0x30, the encounter at kEncounters +
      // 0x100. Argument 2 selects the table entry 0x1102, entries being 4 bytes apart.
      script.ownerActorId() = static_cast<int32_t>(kEnemies + 0x200);
      frames(1);
      EXPECT_EQ(guest::load<int16_t>(rdram, kEncounters + 0x100 + 0x44), 0x1102) << "section " << row.section;
      reset_game_state();
    }
    for (const auto& row : placed<&SetFlagForMatchingLocal0>(kSetFlagForMatchingLocal0Copies)) {
      // The flag is 494 plus the index of the first match. 30 stands at indexes 2 and 3 and sets
      // only 496; -4 at index 0 sets 494; 99 is not in the table, and -1 here means that no flag
      // is expected.
      for (const auto& [local, flag] : std::vector<std::pair<int32_t, int32_t>>{{30, 496}, {-4, 494}, {99, -1}}) {
        resident(row);
        const int32_t table[5] = {-4, 8, 30, 30, 12};
        for (int i = 0; i < 5; ++i)
          guest::store<int32_t>(rdram, row.values.table + 4 * static_cast<addr_t>(i), table[i]);
        const ScriptInstance script = start(bytecode()
                                                .op(op::ASSIGN, LW(0), local)
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        frames(1);
        // All five flags are checked, so a second flag set for the duplicate 30 would be noticed.
        for (int32_t f = 494; f < 499; ++f)
          EXPECT_EQ(value(script, SF(f)), f == flag ? 1 : 0) << "section " << row.section << " flag " << f;
        reset_game_state();
      }
    }
    for (const auto& row : placed<&GetItemTypeFlag80>(kGetItemTypeFlag80Copies)) {
      // Item records are 0x20 bytes apart with the flags at 0x18. Item 5 has bit 0x80 set and
      // gives 1; item 6 has every bit but that one and gives 0. Item 187 gives 2 although its
      // flags are zero, so its answer does not come from the bit.
      guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 5 + 0x18, 0x0088);
      guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 6 + 0x18, 0xFF7F);
      guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 187 + 0x18, 0x0000);
      for (const auto& [item, want] : std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {6, 0}, {187, 2}, {-1, 0}}) {
        const ScriptInstance s = run(row, item);
        EXPECT_EQ(s.localWords(9), want) << "section " << row.section << " item " << item;
        reset_game_state();
        guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 5 + 0x18, 0x0088);
        guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 6 + 0x18, 0xFF7F);
      }
    }
  });
}

}  // namespace
}  // namespace player_values_test
}  // namespace game
