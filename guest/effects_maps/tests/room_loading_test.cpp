// Room loading from the area and room catalogue and a cartridge with an asset archive:
// the room's overlay, setup record, shape, collision and textures, the world's systems
// reset in their order, and the catalogue's name lookup (the collider flag backups
// across a trip out of the world are the collision tests').

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "boot_core/camera.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "effects_maps_testing/asset_archive_fixture.h"
#include "effects_maps_testing/collision_asset.h"
#include "effects_maps_testing/overlay_cartridge.h"
#include "game_data/player_record.h"
#include "hud_sprites/hud_sprites.h"
#include "recomp/memory.h"
#include "script_interpreter_testing/script_test.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {
namespace room_loading_test {
namespace {

using collision_testing::AssetCollider;
using collision_testing::AssetSection;
using collision_testing::CollisionAssetWriter;
using guest::addr_t;

// The catalogue the tests lay out: two areas, the first with two rooms.
constexpr addr_t kRoomLists = 0x80610000;
// Names are 0x40 bytes apart and setup records 0x100 apart, both indexed by 4 * area + room, so an
// area can have at most four rooms before its slots run into the next area's.
constexpr addr_t kNames = 0x80611000;
constexpr addr_t kSetups = 0x80612000;
constexpr addr_t kOverlay = 0x80620000;  // room 1's overlay lands here
constexpr uint32_t kOverlayRom = 0x03F40000;
constexpr addr_t kBackgroundName = 0x80613000;
constexpr addr_t kShapeRoot = 0x80210040;  // inside the unpacked shape

// The init routine of a resident room, and of room 1's overlay, which its load brings in.
constexpr addr_t kRoutines = 0x80430000;
// SetUp loads this section by hand, and the cartridge address, guest address and size it passes
// must match these.
GUEST_TEST_SECTION(kRoomTestSection, 734, 0x03F30000, kRoutines, 0x100);
// SetUp does not load this one: its code becomes callable only when load_room transfers the bytes
// at kOverlayRom.
GUEST_TEST_SECTION(kRoomOverlaySection, 737, kOverlayRom, kOverlay, 0x100);
// Lies past the first 0x40 bytes of the overlay, which the test fills with the words of the setup
// record.
constexpr addr_t kOverlayInit = kOverlay + 0x80;
// The log that the watched functions and the overlay's init append to; the tests compare it whole
// with the expected sequence.
std::vector<std::string> calls;
// What both init routines answer: 0 makes load_room fetch the room's assets from the archive,
// anything else says the room has its own geometry.
int32_t init_result = 0;
// Unlike the overlay's init it logs nothing, so a room that uses it shows no init entry in the
// expected calls.
int32_t room_init(guest::Rdram) { return init_result; }
GUEST_FUNCTION(kRoomTestSection, kRoutines, room_init)
int32_t overlay_room_init(guest::Rdram) {
  calls.push_back("the overlay's init");
  return init_result;
}
GUEST_FUNCTION(kRoomOverlaySection, kOverlayInit, overlay_room_init)

// What load_room calls, in the order it calls them; each call is logged with as many
// argument words as given, and the real function runs after it where one is named.
struct Watched {
  // The guest address at which the function is replaced, and where the real one is looked up
  // first.
  addr_t address;
  // The text that goes into the log; it need not equal the name in the call table, as with
  // save_vars_b_reset, logged as clear_area_save_flags.
  const char* name;
  // How many argument registers to print, counted from r4. Only r4 to r7 carry arguments, so 4 is
  // the limit.
  int arguments;
  // When false the call is only logged, apart from the few values watched() itself sets for the
  // save and the player.
  bool runs_real;
};
// A row's index ties three things together: the watched<I> installed at its address, its slot in
// real_functions and the text it logs. The tests take the order of calls from the log and not from
// this table.
constexpr Watched kWatched[] = {
    {call::sound_loops_stop_all.address, "sound_loops_stop_all", 0, false},
    {call::general_heap_init.address, "general_heap_init", 0, true},
    {call::render_queue_init.address, "render_queue_init", 0, false},
    {call::render_hook_list_init.address, "render_hook_list_init", 0, true},
    {call::reset_script_tables.address, "reset_script_tables", 0, true},
    {call::save_vars_b_reset.address, "clear_area_save_flags", 0, true},
    {call::apply_game_save.address, "restore_game_from_save", 0, false},
    {call::load_map_script_overlay.address, "load_map_script_overlay", 0, true},
    {call::background_load.address, "background_load", 1, false},
    {call::sound_loops_restart_or_clear.address, "sound_loops_restart_or_clear", 1, false},
    {call::init_all_cameras.address, "init_all_cameras", 0, true},
    {call::sprites_init.address, "sprites_init", 1, false},
    {call::animators_init.address, "animators_init", 0, false},
    {call::entity_models_init.address, "entity_models_init", 0, false},
    {call::reset_npc_list.address, "reset_npc_list", 0, false},
    {call::hud_elements_init.address, "hud_elements_init", 0, false},
    {call::trigger_list_init.address, "trigger_list_init", 0, true},
    {call::models_init.address, "models_init", 0, false},
    {call::sprite_shading_init.address, "sprite_shading_init", 0, false},
    {call::background_clear.address, "background_clear", 0, true},
    {call::screen_overlay_clear_back_amount.address, "screen_overlay_clear_back_amount", 0, false},
    {call::reset_collision_heap.address, "reset_collision_heap", 0, true},
    {call::clear_battle_state.address, "clear_battle_state", 0, false},
    {call::reset_encounters_for_room.address, "clear_encounter_status", 0, false},
    {call::entities_init.address, "entities_init", 1, false},
    {call::reset_effect_system.address, "reset_effect_system", 0, true},
    {call::clear_player_record.address, "clear_player_record", 0, true},
    {call::init_player.address, "player_init", 0, false},
    {call::partner_room_init.address, "partner_init", 0, false},
    {call::msg_system_init.address, "msg_system_init", 0, false},
    {call::item_entities_init.address, "item_entities_init", 0, false},
    {call::sound_set_mode.address, "sound_set_mode", 1, true},
    {call::clear_room_script_halfwords.address, "clear_room_script_halfwords", 0, false},
    {call::model_tree_init_transforms.address, "model_tree_init_transforms", 3, false},
    {call::background_set_image.address, "background_set_image", 0, true},
    {call::background_set_layout.address, "background_set_layout", 4, true},
    {call::camera_build_viewport.address, "camera_build_viewport", 0, true},
    {call::status_bar_init.address, "status_bar_init", 0, false},
    {call::launch_script_in_group.address, "launch_script_in_group", 0, true},
};

// Filled by SetUp before the replacements go in; rows that do not run the real function hold null
// and must not be called through.
std::array<recomp_func_t*, std::size(kWatched)> real_functions{};
// The yaw the replaced init_player gives the player; a test sets it before load_room.
float player_yaw_at_init = 0.0f;

// Logs one call of row I, sets the few values the tests need from functions that do not really
// run, then passes on to the real function if the row asks for it. The row is a template argument
// because a replacement is a plain function pointer and is not told which address it was called
// at.
template <size_t I>
void watched(uint8_t* rdram, recomp_context* ctx) {
  // Builds text such as "background_set_layout(128, C8, C, 14)". The cast keeps the low 32 bits of
  // the register, so a guest address prints as 80210040 without its sign extension. The longest
  // piece, a comma, a space and eight digits, fits the 16 characters.
  std::string text = kWatched[I].name;
  for (int i = 0; i < kWatched[I].arguments; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "%s%X", i == 0 ? "(" : ", ", static_cast<uint32_t>(ctx->*recomp::kGprs[4 + i]));
    text += word;
  }
  // Logged before the real function runs, so calls made inside it come after it in the log:
  // init_all_cameras is followed by its four camera_build_viewport entries.
  calls.push_back(kWatched[I].arguments == 0 ? text : text + ")");
  if (kWatched[I].address == call::apply_game_save.address) {  // the save record's destination
    // Differs from the area 0 that the save test passes to load_room, so the room that ends up
    // loaded shows whether the restored destination was used.
    game_status(rdram).area() = 1;
    game_status(rdram).room() = 0;
  }
  // Set here and not by the test beforehand, because clear_player_record runs for real just before
  // init_player.
  if (kWatched[I].address == call::init_player.address)  // the player faces its entry
    player_record(rdram).yaw() = player_yaw_at_init;
  // The same context is handed on, so the real function sees the caller's arguments and its result
  // goes back to the caller.
  if (kWatched[I].runs_real)
    real_functions[I](rdram, ctx);
}

// Lays out a small catalogue, replaces the functions load_room calls by logging ones and serves
// cartridge transfers from a test cartridge. Each test then changes the room entry it loads, calls
// load_room and checks the log and guest memory.
class RoomLoadingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(guest::kSection4);
    // Makes room_init callable, as it belongs to a resident room that no transfer brings in.
    recomp::overlays::load_overlays(0x03F30000, static_cast<int32_t>(kRoutines), 0x100);
    // The real functions are taken before they are replaced.
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((real_functions[I] = kWatched[I].runs_real ? get_function(static_cast<int32_t>(kWatched[I].address)) : nullptr),
       ...);
      (recomp::overlays::replace_function(kWatched[I].address, &watched<I>), ...);
    }
    (std::make_index_sequence<std::size(kWatched)>{});
    // Cartridge transfers made from here on also load the code sections they cover, which is how
    // overlay_room_init becomes callable during load_room.
    install_overlay_cartridge(rdram);
    data::hud_graphics_buffer_size(rdram) = kHudGraphicsDefaultSize;
    // These are globals that outlive a fixture, so each test has to start from a fresh log and
    // default answers.
    calls.clear();
    init_result = 0;
    player_yaw_at_init = 0.0f;
    // The room's name goes into the first two formats: kmr_01 gives kmr_01_shape and kmr_01_hit.
    guest::write_string(rdram, data::kShapeNameFormat, "%s_shape");
    guest::write_string(rdram, data::kCollisionNameFormat, "%s_hit");
    // Textures are shared by an area, so only the part before the room number goes in: kmr_01
    // gives kmr_tex.
    guest::write_string(rdram, data::kTextureNameFormat, "%s_tex");
    // Three entries are cleared though only two areas are filled in, so the entry after the last
    // area reads as zero.
    for (addr_t a = 0; a < 3 * AreaCatalogEntry::kSize; a += 4)
      guest::store<uint32_t>(rdram, area_table.address + a, 0);
    // Areas come before rooms, since room() reaches its entry through the room list that area()
    // sets.
    area(0, 2);
    area(1, 1);
    room(0, 0, "kmr_00");
    room(0, 1, "kmr_01");
    room(1, 0, "kmr_01");  // a name in two areas: the first wins
  }
  // Gives the area its room count and a list of its own, 0x100 bytes after the previous area's.
  void area(int32_t index, int32_t rooms) {
    const AreaCatalogEntry a = area_table(rdram).at(index);
    a.room_count() = rooms;
    a.rooms_ptr() = kRoomLists + 0x100 * static_cast<addr_t>(index);
  }
  // Fills one catalogue entry with a name, a setup record and a main script, and returns it so
  // that a test can add what it needs. Area 1, room 0 uses slot 4: its name is at kNames + 0x100
  // and its record at kSetups + 0x400.
  RoomCatalogEntry room(int32_t area_index, int32_t index, const std::string& name) {
    const RoomCatalogEntry r = area_table(rdram).at(area_index).room(index);
    const addr_t name_at = kNames + 0x40 * static_cast<addr_t>(4 * area_index + index);
    guest::write_string(rdram, name_at, name);
    r.name() = name_at;
    const addr_t setup = kSetups + 0x100 * static_cast<addr_t>(4 * area_index + index);
    r.setup_record() = setup;
    // Zero stands for none here: by default a room has no background name, no overlay and no init
    // routine.
    r.background_name() = 0;
    r.overlay_rom_start() = 0;
    r.init() = 0;
    r.flags() = 0;
    const RoomSetupRecord s(rdram, setup);
    // Every word holds 0x1000 plus its own offset, so a word found later in the loaded record
    // tells where it came from: 0x1028 is the one from offset 0x28.
    for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, setup + i, 0x1000 + i);
    s.background() = 0;
    // The script leaves a trace that can be checked: after two frames it sets the save byte
    // numbered 4 * area + room to 1. Scripts are 0x100 apart, the last at 0x400, which keeps them
    // clear of those the tests place at 0x800 and 0xC00.
    s.main_script() = bytecode(0x100 * static_cast<addr_t>(4 * area_index + index))
                          .op(op::PAUSE_FRAMES, 2)
                          .op(op::ASSIGN, SB(area_index * 4 + index), 1)
                          .op(op::FINISH)
                          .end()
                          .start();
    return r;
  }
  CameraRecord camera(int32_t i) const { return cameras(rdram, i); }
  // Reads a zero-terminated guest string; the length gathered so far serves as the offset of the
  // next byte.
  std::string text_at(addr_t at) const {
    std::string s;
    for (char c; (c = static_cast<char>(guest::load<uint8_t>(rdram, at + static_cast<addr_t>(s.size())))) != 0;)
      s += c;
    return s;
  }
};

// Covers both outcomes of the search: an unknown name answers 0 and leaves the outputs alone, a
// known one answers 1 and writes both indices.
TEST_F(RoomLoadingTest, TheCatalogueIsSearchedByNameInTableOrder) {
  constexpr addr_t kArea = 0x80500000, kRoom = 0x80500002;
  // 77 is no index in this catalogue, so finding it afterwards proves that the failed search wrote
  // nothing.
  guest::store<int16_t>(rdram, kArea, 77);
  guest::store<int16_t>(rdram, kRoom, 77);
  guest::write_string(rdram, 0x80500010, "kmr_02");
  EXPECT_EQ(find_map_indices_by_name(rdram, 0x80500010, kArea, kRoom), 0);
  EXPECT_EQ(guest::load<int16_t>(rdram, kArea), 77);
  EXPECT_EQ(guest::load<int16_t>(rdram, kRoom), 77);
  // This name is at area 0, room 1 and again at area 1, room 0; the expected 0 and 1 are the
  // earlier entry.
  guest::write_string(rdram, 0x80500010, "kmr_01");
  EXPECT_EQ(find_map_indices_by_name(rdram, 0x80500010, kArea, kRoom), 1);
  EXPECT_EQ(guest::load<int16_t>(rdram, kArea), 0);
  EXPECT_EQ(guest::load<int16_t>(rdram, kRoom), 1);
}

// The shape: its header (the model tree's root, a word not copied, three words for the
// setup record), then bytes of its own.
std::vector<uint8_t> shape_asset() {
  // The fill runs from 0x30 to 0x8F without wrapping, so no two fill bytes are equal and a shifted
  // copy cannot pass the later byte-by-byte comparison.
  std::vector<uint8_t> shape(0x60);
  for (size_t i = 0; i < shape.size(); ++i)
    shape[i] = static_cast<uint8_t>(0x30 + i);
  // The word at 0x04 is skipped and keeps its fill bytes; the three from 0x08 end in their own
  // offsets, so a mix-up between them shows.
  put_big_endian_word(shape, 0x00, kShapeRoot);
  put_big_endian_word(shape, 0x08, 0x5A000008);
  put_big_endian_word(shape, 0x0C, 0x5A00000C);
  put_big_endian_word(shape, 0x10, 0x5A000010);
  return shape;
}

// One floor square of two triangles, and no zones.
std::vector<uint8_t> collision_asset() {
  AssetSection floor;
  // A square 100 units wide at height 0. Both triangles are wound to face up: for 0, 1, 2 the
  // edges (0, 0, 100) and (100, 0, 100) have a cross product along +y.
  floor.vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
  AssetCollider square;
  square.triangles = {{{0, 1, 2}}, {{0, 2, 3}}};
  floor.colliders = {square};
  // With no zones the second header word stays 0, and the collider section starts at offset 8,
  // right after the header.
  return CollisionAssetWriter::write(floor, std::nullopt);
}

// Takes the normal path with everything a room can bring: an overlay with its own init, a
// background name and all three assets, while a script from an earlier room is still running.
TEST_F(RoomLoadingTest, ARoomLoadsItsOverlayAndAssetsAndResetsTheWorldInOrder) {
  // The archive, in name order: collision, shape, texture.
  const std::vector<uint8_t> hit = collision_asset(), shape = shape_asset(), textures(0x44, 0x7E);
  build_asset_archive({{"kmr_01_hit", hit}, {"kmr_01_shape", shape}, {"kmr_tex", textures}});
  // The textures are the third asset, so they start after three table entries and the stored forms
  // of the other two. load_room passes this cartridge address and the stored size to
  // model_tree_init_transforms, and the log is checked for both.
  const uint32_t texture_rom = kAssetArchiveRom + 3 * ArchiveTocEntry::kSize +
                               static_cast<uint32_t>(literal_lz_asset(hit).size() + literal_lz_asset(shape).size());
  const auto texture_size = static_cast<uint32_t>(literal_lz_asset(textures).size());

  // Room 1 of area 0 comes with an overlay that holds its setup record.
  const RoomCatalogEntry entry = area_table(rdram).at(0).room(1);
  entry.overlay_rom_start() = kOverlayRom;
  entry.overlay_rom_end() = kOverlayRom + 0x100;
  entry.overlay_address() = kOverlay;
  // The setup record is the very start of the overlay, so its contents exist only once the
  // transfer has run.
  entry.setup_record() = kOverlay;
  entry.init() = kOverlayInit;
  // Selects entry 2 of the audio mode table, which is set to 5 below and shows up as
  // sound_set_mode(5).
  entry.flags() = 2;
  guest::write_string(rdram, kBackgroundName, "kmr_bg");
  entry.background_name() = kBackgroundName;
  data::audio_mode_table(rdram, 2) = 5;
  // Each word is 0xA000 plus its offset, unlike the 0x1000 pattern of the catalogue's records, so
  // a word such as 0xA03C can only come from the overlay. The loop must run before the two words
  // at 0x10 and 0x38 are put in, or it would overwrite them.
  for (uint32_t i = 0; i < 0x40; i += 4)
    put_cartridge_word(kOverlayRom + i, 0xA000 + i);
  const addr_t main_script = bytecode(0x800).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end().start();
  put_cartridge_word(kOverlayRom + 0x10, main_script);
  put_cartridge_word(kOverlayRom + 0x38, 0);  // no background descriptor
  // The map script overlay's variables lie past its image: the copy leaves them alone.
  guest::store<uint32_t>(rdram, 0x80286520, 0x600D0520);
  guest::store<uint32_t>(rdram, 0x80286540, 0x600D0540);

  // Pauses for 100 frames, far longer than the test runs, so only the reset of the script tables
  // can end it.
  const ScriptInstance earlier = start(bytecode(0xC00).op(op::PAUSE_FRAMES, 100).end());
  const int32_t earlier_id = earlier.scriptId();
  status.intro_chapter() = 3;
  status.battle_sprite_set() = 4;
  // Non-zero so that the check for 0 after the load means something.
  status.shop() = 0x80123450;
  player_yaw_at_init = 33.0f;
  calls.clear();  // the earlier script's launch
  load_room(rdram, 0, 1, kLoadRoomNormally);

  // The whole sequence is compared, so an added, dropped or moved call fails. The general heap,
  // render hooks and script tables are each reset twice, before the overlay comes in and again
  // after its init and the background. Arguments are in hexadecimal: background_set_layout(128,
  // C8, C, 14) is 296 by 200 at 12, 20.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "sound_loops_stop_all",
                       "general_heap_init",
                       "render_queue_init",
                       "render_hook_list_init",
                       "reset_script_tables",
                       "clear_area_save_flags",
                       "load_map_script_overlay",
                       "the overlay's init",
                       "background_load(800D9668)",
                       "general_heap_init",
                       "sound_loops_restart_or_clear(0)",
                       "render_hook_list_init",
                       "reset_script_tables",
                       "init_all_cameras",
                       "camera_build_viewport",  // one for each of the four cameras it sets up
                       "camera_build_viewport",
                       "camera_build_viewport",
                       "camera_build_viewport",
                       "sprites_init(0)",
                       "animators_init",
                       "entity_models_init",
                       "reset_npc_list",
                       "hud_elements_init",
                       "trigger_list_init",
                       "models_init",
                       "sprite_shading_init",
                       "background_clear",
                       "reset_collision_heap",
                       "clear_battle_state",
                       "clear_encounter_status",
                       "entities_init(0)",
                       "reset_effect_system",
                       "clear_player_record",
                       "player_init",
                       "partner_init",
                       "msg_system_init",
                       "item_entities_init",
                       "sound_set_mode(5)",
                       "clear_room_script_halfwords",
                       "model_tree_init_transforms(80210040, " +
                           [&] {
                             // Put together at run time because the address and size depend on how
                             // large the stored assets are; the format has to match the one in
                             // watched().
                             char words[32];
                             std::snprintf(words, sizeof words, "%X, %X)", texture_rom, texture_size);
                             return std::string(words);
                           }(),
                       "background_set_layout(128, C8, C, 14)",
                       "camera_build_viewport",
                       "status_bar_init",
                       "launch_script_in_group",
                   }));
  // The names, the entry and the setup record.
  EXPECT_EQ(text_at(data::kMapShapeAssetName), "kmr_01_shape");
  EXPECT_EQ(text_at(data::kMapCollisionAssetName), "kmr_01_hit");
  // Has no room number, unlike the two names above.
  EXPECT_EQ(text_at(data::kAreaTextureAssetName), "kmr_tex");
  EXPECT_EQ(text_at(data::kRoomBackgroundName), "kmr_bg");
  EXPECT_EQ(data::loaded_room_entry(rdram), entry.address());
  EXPECT_NE(recomp::overlays::find_function(kOverlayInit), nullptr) << "the overlay's code is callable";
  // The loaded record is a copy at a fixed address and not the one in the overlay, so the words
  // filled in from the assets below do not touch the original.
  const RoomSetupRecord setup = get_loaded_map_config(rdram);
  EXPECT_EQ(setup.address(), 0x800A41E8u);
  EXPECT_EQ(setup.main_script(), main_script);
  EXPECT_EQ(guest::load<uint32_t>(rdram, setup.address() + 0x3C), 0xA03Cu);  // copied from the overlay
  EXPECT_EQ(status.shop(), 0u);
  EXPECT_EQ(status.load_type(), 0);
  // The shape, unpacked at its place, and its header in the setup record.
  for (uint32_t i = 0; i < shape.size(); ++i)
    ASSERT_EQ(guest::load<uint8_t>(rdram, data::kMapShapeAddress + i), shape[i]) << i;
  // From here the record holds what was read from the shape's header: the root from 0x00, then the
  // words at 0x08, 0x0C and 0x10.
  EXPECT_EQ(setup.model_tree(), kShapeRoot);
  EXPECT_EQ(setup.shape_words(0), 0x5A000008u);
  EXPECT_EQ(setup.shape_words(1), 0x5A00000Cu);
  EXPECT_EQ(setup.shape_words(2), 0x5A000010u);
  // The collision: the square's two triangles, the asset's sections in the record.
  EXPECT_EQ(collider_set(rdram).count(), 1);
  EXPECT_EQ(collider_set(rdram).entry(0).triangle_count(), 2);
  EXPECT_EQ(zone_set(rdram).count(), 0);
  // The asset is big-endian, so its first header word is assembled from the top byte down; it
  // gives 8, the offset of the collider section.
  uint32_t colliders_at = 0;
  for (size_t i = 0; i < 4; ++i)
    colliders_at = colliders_at << 8 | hit[i];
  EXPECT_EQ(setup.collider_section(), colliders_at);
  EXPECT_EQ(setup.zone_section(), 0u);
  // The map script overlay's variables, the effect library, the player's heading.
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80286520), 0x600D0520u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80286540), 0x600D0540u);
  EXPECT_EQ(recomp::mapped_range_table()[16].virtual_start, 0xE0200000u);
  // The replaced init_player writes only the yaw, so the heading has to be taken over from it
  // after that call.
  EXPECT_EQ(player_record(rdram).facing_heading(), 33.0f);
  EXPECT_EQ(data::sound_mode(rdram), 5u);
  // Camera 0's viewport outside the intro; every camera starts disabled.
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_NE(camera(i).flags() & kCameraDisabled, 0) << i;
  EXPECT_EQ(data::current_camera_id(rdram), 0);
  EXPECT_EQ(camera(0).screen_width(), 262);
  EXPECT_EQ(camera(0).screen_height(), 162);
  EXPECT_EQ(camera(0).screen_x(), 29);
  EXPECT_EQ(camera(0).screen_y(), 28);
  EXPECT_EQ(status.set_90(), 1000);
  EXPECT_EQ(status.set_92(), 1000);
  // The earlier room's scripts are gone; the new main script runs and is named.
  EXPECT_EQ(find_script_by_id(rdram, earlier_id).address(), 0u);
  const ScriptInstance main = find_script_by_id(rdram, status.room_main_script());
  ASSERT_FALSE(main.is_null());
  EXPECT_EQ(main.runPriority(), 0);
  // The script pauses for three frames: it is still live after the third and finishes in the
  // fourth.
  frames(3);
  EXPECT_EQ(is_script_id_live(rdram, status.room_main_script()), 1);
  frames(1);
  EXPECT_EQ(is_script_id_live(rdram, status.room_main_script()), 0);
}

// A room whose init answers non-zero brings its own geometry: nothing of the archive is
// read (it is empty here), the collision sets stay and the setup record keeps the words
// the overlay gave it. From the save, the saved destination is taken.
TEST_F(RoomLoadingTest, ARoomWithItsOwnGeometryFromTheSaveTakesNoAssets) {
  // With an empty archive no asset could be found, so the load only works if none is asked for.
  build_asset_archive({});
  const RoomCatalogEntry entry = area_table(rdram).at(1).room(0);
  entry.init() = kRoutines;
  init_result = 1;
  // A descriptor address makes the load call background_set_image in place of the
  // background_set_layout seen in the other test.
  RoomSetupRecord(rdram, entry.setup_record()).background() = 0x80500000;
  // A marker count: it survives only if the collision sets are neither reset nor filled.
  collider_set(rdram).count() = 7;
  data::audio_mode_table(rdram, 0) = 0;
  // Selects the larger viewport checked below, 296 by 200, where chapter 3 in the other test gives
  // 262 by 162.
  status.intro_chapter() = -1;
  // Area 0, room 0 is asked for, but the replaced apply_game_save changes the destination to area
  // 1, room 0.
  load_room(rdram, 0, 0, kLoadRoomFromSave);

  // Differs from the normal load where the branches do: the save is restored in place of clearing
  // the area's flags, no background is loaded as the entry names none, and
  // screen_overlay_clear_back_amount is called where the collision heap was reset. No model tree
  // is set up either.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "sound_loops_stop_all",
                       "general_heap_init",
                       "render_queue_init",
                       "render_hook_list_init",
                       "reset_script_tables",
                       "restore_game_from_save",
                       "load_map_script_overlay",
                       "general_heap_init",
                       "sound_loops_restart_or_clear(0)",
                       "render_hook_list_init",
                       "reset_script_tables",
                       "init_all_cameras",
                       "camera_build_viewport",  // one for each of the four cameras it sets up
                       "camera_build_viewport",
                       "camera_build_viewport",
                       "camera_build_viewport",
                       "sprites_init(0)",
                       "animators_init",
                       "entity_models_init",
                       "reset_npc_list",
                       "hud_elements_init",
                       "trigger_list_init",
                       "models_init",
                       "sprite_shading_init",
                       "background_clear",
                       "screen_overlay_clear_back_amount",
                       "clear_battle_state",
                       "clear_encounter_status",
                       "entities_init(0)",
                       "reset_effect_system",
                       "clear_player_record",
                       "player_init",
                       "partner_init",
                       "msg_system_init",
                       "item_entities_init",
                       "sound_set_mode(0)",
                       "clear_room_script_halfwords",
                       "background_set_image",
                       "camera_build_viewport",
                       "status_bar_init",
                       "launch_script_in_group",
                   }));
  // The entry of the saved destination, not of the room passed in.
  EXPECT_EQ(data::loaded_room_entry(rdram), entry.address());
  EXPECT_EQ(status.load_type(), 1);
  EXPECT_EQ(status.previous_area(), 1);
  EXPECT_EQ(collider_set(rdram).count(), 7);
  const RoomSetupRecord setup = get_loaded_map_config(rdram);
  // The fill pattern at these offsets shows that the record was copied and that no shape or
  // collision words were written over it.
  for (const uint32_t offset : {0x0u, 0x4u, 0x8u, 0x28u, 0x2Cu, 0x30u})
    EXPECT_EQ(guest::load<uint32_t>(rdram, setup.address() + offset), 0x1000 + offset) << offset;
  EXPECT_EQ(status.background_flags() & kBackgroundImagePresent, kBackgroundImagePresent);
  EXPECT_EQ(camera(0).screen_width(), 296);
  EXPECT_EQ(camera(0).screen_height(), 200);
  EXPECT_EQ(camera(0).screen_x(), 12);
  EXPECT_EQ(camera(0).screen_y(), 20);
  frames(4);
  // Byte 4 is 4 * 1 + 0. The room passed to load_room would have set byte 0, so this also confirms
  // whose script was launched; four frames cover its pause of two.
  EXPECT_EQ(save_byte_get(rdram, 4), 1);  // the main script of area 1's room ran
}

}  // namespace
}  // namespace room_loading_test
}  // namespace game::testing
