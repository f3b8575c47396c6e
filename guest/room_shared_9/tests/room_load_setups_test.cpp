// Room load callbacks and message image set-ups: every placement reached through the
// lookup with its section resident; the sprite-set byte of the game status and the
// message image table read back where the game keeps them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_load_setups.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_load_setups_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

class RoomLoadSetups : public ScriptTest {};

TEST_F(RoomLoadSetups, EachCallbackChoosesItsSpriteSetAndLetsTheLoaderGoOn) {
  EXPECT_CHILD_OK([&] {
    struct Family {
      Rows rows;
      recomp_func_t* entry;
      int8_t set;
    };
    const Family families[] = {
        {kRoomInitSpriteSet1Copies, &guest::copy_entry<&room_init_sprite_set_1>, 1},
        {kRoomInitSpriteSet2Copies, &guest::copy_entry<&room_init_sprite_set_2>, 2},
        {kRoomInitSpriteSet3Copies, &guest::copy_entry<&room_init_sprite_set_3>, 3},
    };
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = "set " + std::to_string(f.set) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        EXPECT_EQ(row.address, 0x80240000u) << where;  // the start of the room's overlay
        for (const int8_t before : {int8_t{0}, int8_t{4}}) {
          game_status(rdram).battle_sprite_set() = before;
          game_status(rdram).entry() = 3;
          EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, row.address), 0) << where;
          EXPECT_EQ(game_status(rdram).battle_sprite_set(), f.set) << where;
          EXPECT_EQ(game_status(rdram).entry(), 3) << where;
        }
      }
    }
  });
}

TEST_F(RoomLoadSetups, TwoRoomsInstallTheirOwnImageTables) {
  EXPECT_CHILD_OK([&] {
    const std::map<size_t, addr_t> tables = {{684, 0x80243560}, {685, 0x802484C0}};
    const auto rows = std::span<const guest::CopyRow<RoomImageTableCopy>>(kUseRoomMessageImageTableCopies);
    const auto sections = guest::testing::bind_copy_sections(rows);
    ASSERT_EQ(rows.size(), tables.size());
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&UseRoomMessageImageTable>(row, sections));
      data::message_image_table(rdram) = 0x80123450;
      const ScriptInstance script = start(
          bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
      frames(1);
      EXPECT_EQ(script.localWords(1), 7) << "section " << row.section;
      EXPECT_EQ(data::message_image_table(rdram), tables.at(row.section)) << "section " << row.section;
      reset_game_state();
    }
  });
}

}  // namespace
}  // namespace room_load_setups_test
}  // namespace game
