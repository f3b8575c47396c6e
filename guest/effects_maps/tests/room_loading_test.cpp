// Room loading from the area and room catalogue and the catalogue's name lookup (the
// collider flag backups across a trip out of the world are the collision tests').

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "effects_maps/room_loading.h"
#include "hud_sprites/hud_sprites.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace {

using guest::addr_t;

// The catalogue the tests lay out: two areas, the first with two rooms.
constexpr addr_t kRoomLists = 0x80610000;
constexpr addr_t kNames = 0x80611000;
constexpr addr_t kSetups = 0x80612000;
constexpr addr_t kOverlay = 0x80620000;  // room 1's overlay lands here
constexpr uint32_t kOverlayRom = 0x03F40000;

constexpr addr_t kRoutines = 0x80430000;
GUEST_TEST_SECTION(kRoomTestSection, 734, 0x03F30000, kRoutines, 0x100);
std::vector<std::string> calls;
int32_t init_result = 0;
int32_t room_init(guest::Rdram rdram) {
  calls.push_back("init, script tables reset to " + std::to_string(currentScriptTable.pointer(rdram).get()));
  return init_result;
}
GUEST_FUNCTION(kRoomTestSection, kRoutines, room_init)

// The image effects the sprite system's reset reaches.
void imgfx_stand_in(uint8_t*, recomp_context* ctx) { ctx->r2 = 0; }

// The save record's restore is not built yet: the stand-in puts a destination in.
void restore_stand_in(uint8_t* rdram, recomp_context*) {
  calls.push_back("restore from save");
  game_status(rdram).area() = 1;
  game_status(rdram).room() = 0;
}

class RoomLoadingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(guest::kSection4);
    recomp::overlays::load_overlays(0x03F30000, static_cast<int32_t>(kRoutines), 0x100);
    recomp::overlays::replace_function(call::apply_game_save.address, restore_stand_in);
    recomp::overlays::replace_function(call::imgfx_init.address, imgfx_stand_in);
    install_test_cartridge(rdram);
    hud_graphics_buffer_size(rdram) = kHudGraphicsDefaultSize;  // the game's data: the HUD takes its buffer
    calls.clear();
    init_result = 0;
    for (addr_t a = 0; a < 3 * AreaCatalogEntry::kSize; a += 4)
      guest::store<uint32_t>(rdram, area_table.address + a, 0);
    area(0, 2);
    area(1, 1);
    room(0, 0, "kmr_00", 0);
    room(0, 1, "kmr_01", 0);
    room(1, 0, "kmr_01", 0);  // a name in two areas: the first wins
  }
  void area(int32_t index, int32_t rooms) {
    const AreaCatalogEntry a = area_table(rdram).at(index);
    a.room_count() = rooms;
    a.rooms_ptr() = kRoomLists + 0x100 * static_cast<addr_t>(index);
  }
  RoomCatalogEntry room(int32_t area_index, int32_t index, const std::string& name, addr_t background) {
    const RoomCatalogEntry r = area_table(rdram).at(area_index).room(index);
    const addr_t name_at = kNames + 0x40 * static_cast<addr_t>(4 * area_index + index);
    guest::write_string(rdram, name_at, name);
    r.name() = name_at;
    const addr_t setup = kSetups + 0x100 * static_cast<addr_t>(4 * area_index + index);
    r.setup_record() = setup;
    r.background_name() = background;
    const RoomSetupRecord s(rdram, setup);
    for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, setup + i, 0x1000 + i);
    s.background() = 0;
    s.main_script() = bytecode(0x100 * static_cast<addr_t>(4 * area_index + index))
                          .op(op::PAUSE_FRAMES, 2)
                          .op(op::ASSIGN, SB(area_index * 4 + index), 1)
                          .op(op::FINISH)
                          .end()
                          .start();
    return r;
  }
  CameraRecord camera(int32_t i) const { return cameras(rdram, i); }
};

TEST_F(RoomLoadingTest, TheCatalogueIsSearchedByNameInTableOrder) {
  constexpr addr_t kArea = 0x80500000, kRoom = 0x80500002;
  guest::store<int16_t>(rdram, kArea, 77);
  guest::store<int16_t>(rdram, kRoom, 77);
  guest::write_string(rdram, 0x80500010, "kmr_02");
  EXPECT_EQ(find_map_indices_by_name(rdram, 0x80500010, kArea, kRoom), 0);
  EXPECT_EQ(guest::load<int16_t>(rdram, kArea), 77);
  EXPECT_EQ(guest::load<int16_t>(rdram, kRoom), 77);
  guest::write_string(rdram, 0x80500010, "kmr_01");
  EXPECT_EQ(find_map_indices_by_name(rdram, 0x80500010, kArea, kRoom), 1);
  EXPECT_EQ(guest::load<int16_t>(rdram, kArea), 0);
  EXPECT_EQ(guest::load<int16_t>(rdram, kRoom), 1);
}

TEST_F(RoomLoadingTest, ALoadBringsInTheOverlayAndSetupRunsTheInitAndStartsTheMainScript) {
  // Room 1 of area 0 comes with an overlay that holds its setup record.
  const RoomCatalogEntry entry = room(0, 1, "kmr_01", 0);
  entry.overlay_rom_start() = kOverlayRom;
  entry.overlay_rom_end() = kOverlayRom + 0x40;
  entry.overlay_address() = kOverlay;
  entry.setup_record() = kOverlay;
  entry.init() = kRoutines;
  entry.flags() = 2;
  audio_mode_table(rdram, 2) = 5;
  for (uint32_t i = 0; i < 0x40; i += 4)
    put_cartridge_word(kOverlayRom + i, 0xA000 + i);
  const addr_t main_script = bytecode(0x800).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end().start();
  put_cartridge_word(kOverlayRom + 0x10, main_script);
  put_cartridge_word(kOverlayRom + 0x38, 0);  // no background descriptor

  const ScriptInstance earlier = start(bytecode(0xC00).op(op::PAUSE_FRAMES, 100).end());
  const int32_t earlier_id = earlier.scriptId();
  status.intro_chapter() = 3;
  status.clear_room_vars() = 0;
  load_room(rdram, 0, 1, kLoadRoomNormally);

  EXPECT_EQ(loaded_room_entry(rdram), entry.address());
  EXPECT_EQ(get_loaded_map_config(rdram).address(), 0x800A41E8u);
  EXPECT_EQ(get_loaded_map_config(rdram).main_script(), main_script);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800A41E8 + 0x3C), 0xA03Cu);  // copied from the overlay
  EXPECT_EQ(calls,
            (std::vector<std::string>{"init, script tables reset to " + std::to_string(fieldScriptTable.address)}));
  // The earlier room's scripts are gone; the new main script runs and is named.
  EXPECT_EQ(find_script_by_id(rdram, earlier_id).address(), 0u);
  const ScriptInstance main = find_script_by_id(rdram, status.room_main_script());
  ASSERT_FALSE(main.is_null());
  EXPECT_EQ(main.runPriority(), 0);
  EXPECT_EQ(status.load_type(), 0);
  EXPECT_EQ(status.set_90(), 1000);
  EXPECT_EQ(sound_mode(rdram), 5u);
  // The default background layout, and camera 0's viewport outside the intro.
  EXPECT_EQ(status.background_width(), 296);
  EXPECT_EQ(status.background_height(), 200);
  EXPECT_EQ(status.background_x(), 12);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_NE(camera(i).flags() & kCameraDisabled, 0) << i;
  EXPECT_EQ(current_camera_id(rdram), 0);
  EXPECT_EQ(camera(0).screen_width(), 262);
  EXPECT_EQ(camera(0).screen_height(), 162);
  EXPECT_EQ(camera(0).screen_x(), 29);
  EXPECT_EQ(camera(0).screen_y(), 28);

  frames(3);
  EXPECT_EQ(is_script_id_live(rdram, status.room_main_script()), 1);
  frames(1);
  EXPECT_EQ(is_script_id_live(rdram, status.room_main_script()), 0);
}

TEST_F(RoomLoadingTest, AResidentRoomFromTheSaveTakesTheSavedDestination) {
  room(1, 0, "kmr_01", 0);
  RoomSetupRecord(rdram, kSetups + 0x400).background() = 0x80500000;
  status.intro_chapter() = -1;
  load_room(rdram, 0, 0, kLoadRoomFromSave);
  EXPECT_EQ(calls, (std::vector<std::string>{"restore from save"}));
  EXPECT_EQ(loaded_room_entry(rdram), area_table(rdram).at(1).room(0).address());
  EXPECT_EQ(status.load_type(), 1);
  EXPECT_EQ(status.previous_area(), 1);
  EXPECT_EQ(status.background_flags() & kBackgroundImagePresent, kBackgroundImagePresent);
  EXPECT_EQ(camera(0).screen_width(), 296);
  EXPECT_EQ(camera(0).screen_height(), 200);
  EXPECT_EQ(camera(0).screen_x(), 12);
  EXPECT_EQ(camera(0).screen_y(), 20);
  frames(4);
  EXPECT_EQ(save_byte_get(rdram, 4), 1);  // the main script of area 1's room ran
}

}  // namespace
}  // namespace game::testing
