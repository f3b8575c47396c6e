// Room load callbacks and message image set-ups: every placement reached through the
// lookup with its section resident; the sprite-set byte of the game status and the
// message image table read back where the game keeps them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/room_loading.h"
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

// The callbacks whose room names are not known: each copy, through the lookup in its own
// section, keeps the loader's default shape, hit and background names, chooses its sprite
// set where it chooses one, lets the loader go on, and says once in its room that it
// stands in.
TEST_F(RoomLoadSetups, CallbacksWithoutTheirRoomsNamesKeepTheDefaultNames) {
  EXPECT_CHILD_OK([&] {
    using StandIns = std::span<const guest::CopyRow<guest::StandInCopy>>;
    struct Family {
      StandIns rows;
      recomp_func_t* entry;
      const char* name;
      int8_t set;        // -1: the byte is left as the loader set it
      int16_t entrance;  // the entrance that needs the room's name, 0: every one
    };
    const Family families[] = {
        {kRoomInitSpriteSet1AndAssetNamesStandIns, &guest::copy_entry<&room_init_sprite_set_1_and_asset_names_stand_in>,
         "room_init_sprite_set_1_and_asset_names", 1, 0},
        {kRoomInitSpriteSet2AndAssetNamesStandIns, &guest::copy_entry<&room_init_sprite_set_2_and_asset_names_stand_in>,
         "room_init_sprite_set_2_and_asset_names", 2, 0},
        {kRoomInitAssetNamesStandIns, &guest::copy_entry<&room_init_asset_names_stand_in>, "room_init_asset_names", -1,
         0},
        {kRoomInitBackgroundForEntry4StandIns, &guest::copy_entry<&room_init_background_for_entry_4_stand_in>,
         "room_init_background_for_entry_4", -1, 4},
        {kRoomInitBackgroundForEntry3StandIns, &guest::copy_entry<&room_init_background_for_entry_3_stand_in>,
         "room_init_background_for_entry_3", -1, 3},
    };
    // The 21 rooms whose names are not known, written out apart from the data files.
    std::set<size_t> rooms;
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections)) << where;
        EXPECT_EQ(row.address, 0x80240000u) << where;
        EXPECT_TRUE(rooms.insert(row.section).second) << where;
        ::testing::internal::CaptureStderr();
        for (const int16_t entrance : {int16_t{3}, int16_t{4}, int16_t{0}}) {
          guest::write_string(rdram, data::kMapShapeAssetName, "dflt_shape");
          guest::write_string(rdram, data::kMapCollisionAssetName, "dflt_hit");
          guest::write_string(rdram, data::kRoomBackgroundName, "dflt_bg");
          game_status(rdram).battle_sprite_set() = 0;
          game_status(rdram).entry() = entrance;
          EXPECT_EQ(guest::call_pointer<int32_t()>(rdram, row.address), 0) << where;
          EXPECT_EQ(game_status(rdram).battle_sprite_set(), f.set < 0 ? 0 : f.set) << where;
          EXPECT_EQ(guest::read_string(rdram, data::kMapShapeAssetName), "dflt_shape") << where;
          EXPECT_EQ(guest::read_string(rdram, data::kMapCollisionAssetName), "dflt_hit") << where;
          EXPECT_EQ(guest::read_string(rdram, data::kRoomBackgroundName), "dflt_bg") << where;
          EXPECT_EQ(game_status(rdram).entry(), entrance) << where;
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string warning =
            std::string(f.name) + " of the room in section " + std::to_string(row.section) + " stands in";
        EXPECT_NE(said.find(warning), std::string::npos) << where << ": " << said;
        EXPECT_EQ(said.find(warning), said.rfind(warning)) << where << ": said once";
      }
    }
    EXPECT_EQ(rooms, (std::set<size_t>{311, 334, 445, 469, 471, 477, 478, 479, 483, 484, 488,
                                       494, 497, 637, 641, 651, 652, 659, 660, 661, 662}));
  });
}

// The message image set-ups whose pictures are not known: each copy, called by a script
// through the lookup in its own section, leaves the message image table as it was and
// answers as the set-up does (the 32-pixel one lets the script go on at its next step).
TEST_F(RoomLoadSetups, ImageSetUpsWithoutTheirRoomsPicturesSetUpNoImage) {
  EXPECT_CHILD_OK([&] {
    using StandIns = std::span<const guest::CopyRow<guest::StandInCopy>>;
    struct Family {
      StandIns rows;
      recomp_func_t* entry;
      const char* name;
      bool rests;  // answers 1: the rest of the frame is skipped
    };
    const Family families[] = {
        {kLoadMessageImage150x105StandIns, &guest::copy_entry<&LoadMessageImage150x105_stand_in>,
         "LoadMessageImage150x105", false},
        {kUseMessageImage32StandIns, &guest::copy_entry<&UseMessageImage32_stand_in>, "UseMessageImage32", true},
        {kUseMessageImage48StandIns, &guest::copy_entry<&UseMessageImage48_stand_in>, "UseMessageImage48", false},
    };
    std::set<std::pair<size_t, addr_t>> placed;
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections)) << where;
        placed.insert({row.section, row.address});
        data::message_image_table(rdram) = 0x80123450;
        const ScriptInstance script = start(
            bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
        frames(1);
        EXPECT_EQ(script.localWords(1), f.rests ? 0 : 7) << where;
        frames(1);
        EXPECT_EQ(script.localWords(1), 7) << where;
        EXPECT_EQ(data::message_image_table(rdram), 0x80123450u) << where;
        reset_game_state();
      }
    }
    EXPECT_EQ(placed, (std::set<std::pair<size_t, addr_t>>{{339, 0x80242734},
                                                           {339, 0x802439A0},
                                                           {341, 0x802403E0},
                                                           {360, 0x80241510},
                                                           {431, 0x80240C80},
                                                           {439, 0x80240E90},
                                                           {525, 0x802409E0},
                                                           {560, 0x80240350},
                                                           {609, 0x802435D0},
                                                           {675, 0x80240420}}));
  });
}

}  // namespace
}  // namespace room_load_setups_test
}  // namespace game
