// The rooms whose load callbacks stand in, each loaded by the room loader from a test
// cartridge that places the room's section where its catalogue row says: the loader
// reaches the stand-in at the start of the room's overlay, loads the room's assets under
// their default names (the archive holds no others), hands the sprite system the set the
// callback chose, and the room's main script then runs on, frame after frame; and the
// rooms whose message image set-ups stand in, whose main scripts call them and go on.

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "effects_maps/room_loading.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "effects_maps_testing/collision_asset.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/room_loading.h"
#include "guest/testing/copy_sections.h"
#include "hud_sprites/hud_sprites.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/room_load_setups.h"
#include "script_interpreter/save_vars.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace stand_in_room_loads_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kShapeRoot = 0x80210040;  // the model tree's root the shape's header names
// Guest memory for the one room that place_room() describes. The blocks are 0x1000 apart and are
// written over for each new room.
constexpr addr_t kRoomList = 0x80610000, kName = 0x80611000, kSetup = 0x80612000, kBackgroundName = 0x80613000;

// What the loader hands on that the test reads: the sprite set and the background's name.
std::vector<int32_t> sprite_sets;
// These lists are globals because the replacement functions are plain function pointers and can't
// capture a test's locals. The loading test clears them before each load.
std::vector<std::string> backgrounds;
// r4 holds the first argument of a guest call, here the sprite set.
void sprites_init_stand_in(uint8_t*, recomp_context* ctx) { sprite_sets.push_back(static_cast<int32_t>(ctx->r4)); }
// Copies the name out during the call, because the guest memory behind the pointer is reused for
// the next room.
void background_load_stand_in(uint8_t* rdram, recomp_context* ctx) {
  backgrounds.push_back(guest::read_string(rdram, static_cast<addr_t>(ctx->r4)));
}
void nothing(uint8_t*, recomp_context*) {}

// The world's systems the loader resets that these rooms do not need.
constexpr addr_t kNotNeeded[] = {
    call::sound_loops_stop_all.address,
    call::render_queue_init.address,
    call::sound_loops_restart_or_clear.address,
    call::animators_init.address,
    call::entity_models_init.address,
    call::reset_npc_list.address,
    call::hud_elements_init.address,
    call::models_init.address,
    call::sprite_shading_init.address,
    call::screen_overlay_clear_back_amount.address,
    call::clear_battle_state.address,
    call::reset_encounters_for_room.address,
    call::entities_init.address,
    call::init_player.address,
    call::partner_room_init.address,
    call::msg_system_init.address,
    call::item_entities_init.address,
    call::clear_room_script_halfwords.address,
    call::model_tree_init_transforms.address,
    call::status_bar_init.address,
};

// A level square at height 0, 100 units on a side and centred on the origin. Its two triangles
// share the diagonal from vertex 0 to vertex 2. It gives the loader a real collision asset to
// read.
std::vector<uint8_t> floor_collision() {
  collision_testing::AssetSection floor;
  floor.vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
  collision_testing::AssetCollider square;
  square.triangles = {{{0, 1, 2}}, {{0, 2, 3}}};
  floor.colliders = {square};
  return collision_testing::CollisionAssetWriter::write(floor, std::nullopt);
}

// SetUp() prepares what all rooms share, and place_room() then writes one room's catalogue entry,
// script and assets. A test calls load_room() only after that, since the loader reads all of
// these.
class StandInRoomLoads : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(guest::kSection4);
    for (const addr_t address : kNotNeeded)
      recomp::overlays::replace_function(address, nothing);
    recomp::overlays::replace_function(call::sprites_init.address, sprites_init_stand_in);
    recomp::overlays::replace_function(call::background_load.address, background_load_stand_in);
    install_overlay_cartridge(rdram);
    data::hud_graphics_buffer_size(rdram) = kHudGraphicsDefaultSize;
    // With these formats a room named r123x looks for r123x_shape and r123x_hit, the names
    // place_room() puts in the archive.
    guest::write_string(rdram, data::kShapeNameFormat, "%s_shape");
    guest::write_string(rdram, data::kCollisionNameFormat, "%s_hit");
    guest::write_string(rdram, data::kTextureNameFormat, "%s_tex");
  }
  // Area 0's one room, named `name`, its overlay the section's cartridge range at the
  // room overlays' address with its callback at the overlay's start, the background
  // `background` (none when empty), its main script counting its frames in save byte 0.
  RoomCatalogEntry place_room(size_t section, const std::string& name, const std::string& background,
                              addr_t set_up = 0) {
    // Clears area 0 and the entry after it, so nothing from an earlier room remains in either.
    for (addr_t a = 0; a < 2 * AreaCatalogEntry::kSize; a += 4)
      guest::store<uint32_t>(rdram, area_table.address + a, 0);
    const AreaCatalogEntry area = area_table(rdram).at(0);
    area.room_count() = 1;
    area.rooms_ptr() = kRoomList;
    const RoomCatalogEntry room = area.room(0);
    guest::write_string(rdram, kName, name);
    room.name() = kName;
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
    // The cartridge range runs from the section's start up to, but not including, start plus size.
    // The loader uses it to bring the overlay in at the section's guest address.
    room.overlay_rom_start() = range.rom_address;
    room.overlay_rom_end() = range.rom_address + range.size;
    room.overlay_address() = range.guest_address;
    // A room has either a load callback or a set-up call in its script. When set_up is given the
    // callback is 0, so the address is reached only through the main script.
    room.init() = set_up == 0 ? range.guest_address : 0;
    room.setup_record() = kSetup;
    room.flags() = 0;
    room.background_name() = 0;
    if (!background.empty()) {
      guest::write_string(rdram, kBackgroundName, background);
      room.background_name() = kBackgroundName;
    }
    for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kSetup + i, 0);
    Bytecode main = bytecode(0x400);
    // The set-up comes before the counting, so a call that held or ended the script would keep the
    // count from starting.
    if (set_up != 0)
      main.op(op::CALL_NATIVE, ADDR(set_up));
    // The count is zeroed first, so a value left by the previous room does not carry over. After
    // that each pass adds 1 and pauses one frame, which makes the byte grow by one per frame.
    RoomSetupRecord(rdram, kSetup).main_script() = main.op(op::ASSIGN, SB(0), 0)
                                                       .op(op::LABEL_MARK, 1)
                                                       .op(op::ADD_INT, SB(0), 1)
                                                       .op(op::PAUSE_FRAMES, 1)
                                                       .op(op::GO_TO_LABEL, 1)
                                                       .end()
                                                       .start();
    // The texture asset is named after the first three characters only: r123x gives r12_tex.
    const std::string area_prefix = name.substr(0, 3);
    std::vector<uint8_t> shape(0x20, 0);
    // The guest is big-endian, and the first word of the shape's header is the pointer that the
    // loading test later expects as the room's model tree.
    put_big_endian_word(shape, 0x00, kShapeRoot);
    build_asset_archive({{name + "_hit", floor_collision()},
                         {name + "_shape", shape},
                         {area_prefix + "_tex", std::vector<uint8_t>(0x10, 0x7E)}});
    return room;
  }
};

TEST_F(StandInRoomLoads, EachRoomLoadsUnderItsDefaultNamesAndGoesOn) {
  EXPECT_CHILD_OK([&] {
    using StandIns = std::span<const guest::CopyRow<guest::StandInCopy>>;
    // One row for each kind of load callback, with the sprite set the loader should hand on and
    // the entrance to come in by.
    struct Family {
      StandIns rows;
      int32_t set;
      int16_t entrance;  // the one whose background the room would name, 0: none
    };
    // The last three families expect set 0. Only the two background families come in by a numbered
    // entrance and get a background in the catalogue.
    const Family families[] = {{kRoomInitSpriteSet1AndAssetNamesStandIns, 1, 0},
                               {kRoomInitSpriteSet2AndAssetNamesStandIns, 2, 0},
                               {kRoomInitAssetNamesStandIns, 0, 0},
                               {kRoomInitBackgroundForEntry4StandIns, 0, 4},
                               {kRoomInitBackgroundForEntry3StandIns, 0, 3}};
    size_t rooms = 0;
    for (const Family& f : families) {
      // The returned addresses are not needed, as the loader itself puts each overlay in place.
      guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string name = "r" + std::to_string(row.section) + "x";
        const std::string where = "section " + std::to_string(row.section);
        place_room(row.section, name, f.entrance != 0 ? "r" + std::to_string(row.section) + "_bg" : "");
        // Set before the load, because the callback runs inside load_room().
        game_status(rdram).entry() = f.entrance;
        sprite_sets.clear();
        backgrounds.clear();
        ::testing::internal::CaptureStderr();
        // Area 0, room 0 is the only room in the catalogue. Stderr is captured around this call
        // alone, so the message looked for below must come from the load.
        load_room(rdram, 0, 0, kLoadRoomNormally);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The message proves that the callback was reached. The text after the number keeps
        // section 12 from matching a message about section 123.
        EXPECT_NE(said.find("of the room in section " + std::to_string(row.section) + " stands in"), std::string::npos)
            << where << ": " << said;
        EXPECT_EQ(guest::read_string(rdram, data::kMapShapeAssetName), name + "_shape") << where;
        EXPECT_EQ(guest::read_string(rdram, data::kMapCollisionAssetName), name + "_hit") << where;
        // The pointer equals the one written into the shape's header, so the asset was read from
        // the archive and not just named.
        EXPECT_EQ(loaded_room_setup(rdram).model_tree(), kShapeRoot) << where << ": the shape is loaded";
        // Comparing whole lists also checks the number of calls: the sprite system is set up
        // exactly once per load.
        EXPECT_EQ(sprite_sets, std::vector<int32_t>{f.set}) << where;
        // Even at the entrance that has a background of its own, the catalogue's name is the one
        // loaded, and just once. The first four characters of the room name are the r and three
        // digits, so section 123 gives r123_bg both here and in the catalogue.
        EXPECT_EQ(backgrounds,
                  f.entrance != 0 ? std::vector<std::string>{name.substr(0, 4) + "_bg"} : std::vector<std::string>{})
            << where;
        EXPECT_TRUE(recomp::overlays::find_function(row.address) != nullptr) << where << ": the room is in";
        frames(5);
        // The first check allows one of the five frames to pass without a count. The second is
        // exact: three more frames must add three.
        const int32_t counted = save_byte_get(rdram, 0);
        EXPECT_GE(counted, 4) << where << ": the room's main script runs";
        frames(3);
        EXPECT_EQ(save_byte_get(rdram, 0), counted + 3) << where << ": and goes on frame after frame";
        ++rooms;
      }
    }
    // Guards against a table that is empty or has lost rows, in which case the loops would pass
    // without testing them.
    EXPECT_EQ(rooms, 21u);
  });
}

TEST_F(StandInRoomLoads, RoomsWhoseScriptsSetUpNoImageGoOn) {
  EXPECT_CHILD_OK([&] {
    using StandIns = std::span<const guest::CopyRow<guest::StandInCopy>>;
    // These are called from the room's main script and not by the loader, so their rooms are
    // placed without a load callback.
    const StandIns families[] = {kLoadMessageImage150x105StandIns, kUseMessageImage32StandIns,
                                 kUseMessageImage48StandIns};
    size_t placements = 0;
    for (const StandIns rows : families) {
      guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
        const std::string name = "r" + std::to_string(row.section) + "x";
        // The copy's own address becomes the script's first call. The empty background leaves the
        // catalogue's background name at 0.
        place_room(row.section, name, "", row.address);
        // A recognisable pointer, planted before the load. Any image set-up that stored its own
        // table would replace it, and the last check of the loop would show that.
        data::message_image_table(rdram) = 0x80123450;
        load_room(rdram, 0, 0, kLoadRoomNormally);
        frames(5);
        const int32_t counted = save_byte_get(rdram, 0);
        // Counting starts only after the set-up call has returned, so a count of 3 or more shows
        // that the call did not hold the script.
        EXPECT_GE(counted, 3) << where << ": the main script goes past the set-up";
        frames(3);
        EXPECT_EQ(save_byte_get(rdram, 0), counted + 3) << where;
        EXPECT_EQ(data::message_image_table(rdram), 0x80123450u) << where << ": no image set up";
        ++placements;
      }
    }
    // As in the test above, the total makes sure that no placement was skipped.
    EXPECT_EQ(placements, 10u);
  });
}

}  // namespace
}  // namespace stand_in_room_loads_test
}  // namespace game
