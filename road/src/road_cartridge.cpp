#include "road/road_cartridge.h"
#include "data/game_data.h"
#include "road/road_memory_map.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <iterator>
#include <span>
#include <stdexcept>

#include "audio_engine_testing/engine_game_data.h"
#include "boot_core/boot.h"
#include "boot_core/easing.h"
#include "boot_core/frame_loop.h"
#include "boot_core/graphics.h"
#include "boot_core_testing/game_data.h"
#include "calls/field_actions.h"
#include "data/boot_core.h"
#include "data/effects_maps.h"
#include "data/game_states.h"
#include "data/hud_sprites.h"
#include "data/player_data.h"
#include "effects_maps_testing/collision_asset.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "game_data/script_instance.h"
#include "game_states/state_logos.h"
#include "game_states/state_pause.h"
#include "game_states/state_title_screen.h"
#include "gbi/commands.h"
#include "guest/section_table.h"

#include "guest/testing/room_writer.h"
#include "guest/testing/sound_archive_writer.h"
#include "hud_sprites/sprites.h"
#include "player_data/status_bar_sparkles.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"
#include "road/road_battle.h"
#include "road/road_demo.h"
#include "road/road_effects.h"
#include "road/road_file_menu.h"
#include "road/road_messages.h"
#include "road/road_npcs.h"
#include "road/road_partner.h"
#include "road/road_pause_menu.h"
#include "road/road_pause_pages.h"
#include "road/road_songs.h"
#include "road/road_speech.h"
#include "road_image_effects.h"
#include "road_room_look.h"
#include "script_interpreter/opcodes.h"
#include "system_library_testing/si_device_data.h"

namespace guest::testing::road {

namespace {

const char* const kTitleAsset = "title_data";
const char* const kTitleBackground = "title_bg";

// The set-up lists of the game's data, as this cartridge holds them: 2D drawing of
// rectangles, textured texel for texel (the logos, the title, the HUD) or filled in the
// primitive colour (every solid rectangle).
constexpr gbi::Command kTextureRectangleSetup[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_filter(gbi::TextureFilter::Point),
    gbi::set_texture_perspective(false),
    gbi::set_render_mode(0),
    gbi::set_combine(0xFFFFFFFFFCF279),  // colour and alpha of texel 0
    gbi::end_list(),
};
constexpr gbi::Command kSolidRectangleSetup[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_texture_perspective(false),
    gbi::end_list(),
};
constexpr gbi::Command kEmptyList[] = {gbi::end_list()};
// The HUD's back pass has room for five commands before the front pass's list: it
// branches to that list, whose commands it shares.
constexpr gbi::Command kHudBackSetup[] = {gbi::branch_list(data::kHudFrontSetupList)};
struct StaticList {
  size_t section;
  addr_t address;
  std::span<const gbi::Command> commands;
};
// The first frame's static list, the two the frame's set-up calls, and the set-up lists
// the states' drawing calls. Each keeps to its room: a list written over the start of
// another would run on into that one's commands (and, where that one branches or calls
// back, round and round).
const StaticList kStaticLists[] = {
    {0, game::kFirstFrameList | 0x80000000u, kEmptyList},
    {0, at(Region::kFrameSetupListB), kEmptyList},
    {0, at(Region::kFrameSetupListA), kEmptyList},
    {0, data::kSolidRectSetup, kSolidRectangleSetup},
    {0, data::kLogoDrawSetup, kTextureRectangleSetup},
    {0, data::kTitleDrawSetup, kTextureRectangleSetup},
    {2, data::kHudBackSetupList, kHudBackSetup},
    {2, data::kHudFrontSetupList, kTextureRectangleSetup},
    {1, data::kSparkleSetupList, kEmptyList},
};

// Writes the static lists, none of which may reach into another.
void put_static_lists(CartridgeWriter& writer) {
  for (const StaticList& a : kStaticLists) {
    for (const StaticList& b : kStaticLists) {
      const uint64_t a_end = uint64_t{a.address} + 8 * a.commands.size();
      if (&a != &b && a.section == b.section && a.address <= b.address && b.address < a_end) {
        char what[128];
        std::snprintf(what, sizeof(what), "the list at 0x%08X runs into the list at 0x%08X", a.address, b.address);
        throw std::logic_error(what);
      }
    }
  }
  for (const StaticList& list : kStaticLists)
    writer.put_section_data(list.section, list.address, list_bytes(list.commands));
}

Bytes texels16(uint16_t texel, size_t count) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(texel >> 8), static_cast<uint8_t>(texel)};
  return repeated_texel(bytes, count);
}

// Stand-in microcode segments (Region::kMicrocodeText and at(Region::kMicrocodeData)).
constexpr uint32_t kMicrocodeTextSize = region(Region::kMicrocodeText).size;
constexpr uint32_t kMicrocodeDataSize = region(Region::kMicrocodeData).size;
Bytes microcode_bytes(uint32_t size, uint32_t step) {
  Bytes out(size);
  for (uint32_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>(i * step + 1);
  return out;
}

uint64_t guest_memory_digest(Bytes bytes) {
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    std::reverse(bytes.begin() + static_cast<ptrdiff_t>(i), bytes.begin() + static_cast<ptrdiff_t>(i + 4));
  return XXH3_64bits(bytes.data(), bytes.size());
}

// The player's action table: each state's update and the overlay that holds it (its
// section's cartridge range); states without an update of their own keep a null row.
// An encounter's contact (state 12, where a talk holds the player) has the update that
// holds the player where it stands and never leaves its state (the partner ability's):
// the talk's end stands the player again. The standing update would walk on at once with
// the stick held as A goes down, and the dispatch loop, meeting the talk's contact again
// in that frame, would go round for good. The bounce and the jump whose button was let
// go early (states 4 and 5), which the jump's physics steps, have the jump's update, as
// the ordinary jump has.
struct ActionRow {
  int8_t state;
  size_t section;
  addr_t update;
  bool alt_enabled;
};
template <class Callee>
constexpr ActionRow action(int8_t state, const Callee& update, bool alt_enabled = false) {
  return {state, update.section, update.address, alt_enabled};
}
const ActionRow kActions[] = {
    action(0, call::action_update_standing, true),
    action(1, call::action_update_walking, true),
    action(2, call::action_update_running, true),
    action(3, call::action_update_jumping),
    action(4, call::action_update_jumping),
    action(5, call::action_update_jumping),
    action(6, call::action_update_jumping),
    action(7, call::action_update_launched),
    action(8, call::action_update_falling, true),
    action(9, call::action_update_stepping_down, true),
    action(10, call::action_update_landing, true),
    action(11, call::action_update_step_landing, true),
    action(game::kActionEncounterContact, call::action_update_partner_ability),
    action(13, call::action_update_spin_jump),
    action(14, call::action_update_spin_jump),
    action(15, call::action_update_tornado_jump),
    action(16, call::action_update_tornado_jump),
    action(17, call::action_update_sliding),
    action(18, call::action_update_use_hammer),
    action(21, call::action_update_hazard_knockback),
    action(23, call::action_update_hit_lava),
    action(24, call::action_update_bumped, true),
    action(25, call::action_update_parasol, true),
    action(26, call::action_update_ground_spin),
    action(27, call::action_update_contact_hit),
    action(28, call::action_update_hold_pose_while_flag),
    action(29, call::action_update_use_spinning_flower),
    action(30, call::action_update_use_munchwort),
    action(31, call::action_update_whirl_ride),
    action(33, call::action_update_partner_ability),
    action(34, call::action_update_stepping_up),
    action(38, call::action_update_bounce_to_safe_pos),
};

void put_action_table(CartridgeWriter& writer) {
  const std::span<const CodeSectionRow> rows = code_section_rows();
  for (const ActionRow& row : kActions) {
    const CodeSectionRow& section = rows[row.section];
    Bytes entry;
    append_word(entry, row.update);
    append_word(entry, section.rom);
    append_word(entry, section.rom + section.size);
    append_word(entry, row.alt_enabled ? 0x01000000u : 0);
    writer.put_section_data(
        1, game::action_table.address + static_cast<addr_t>(row.state) * game::ActionTableEntry::kSize, entry);
  }
}

constexpr int32_t kSaveByte0Word = -170000000;  // the script variable word of save byte 0
constexpr int32_t kStoryPastTheOpening = -127;

// The room the intro's first chapter plays (area 5, room 5): the road's room again, so
// that the intro reaches a chapter whose room runs its main script to the end, where a
// press of Start skips the intro at leisure.
constexpr int16_t kIntroArea = 5, kIntroRoom = 5;

// The catalogue: area 0's rooms up to the road's, the areas up to the intro's, and its
// rooms up to its chapter's, every other one a name only.
void put_road_catalogue(CartridgeWriter& writer) {
  const RoomDescription road_room{kRoadRoomName, segment(Segment::kRoomOverlay).address,
                                  segment(Segment::kRoomOverlay).rom_start, segment(Segment::kRoomOverlay).rom_end,
                                  segment(Segment::kRoomOverlay).address};
  // Area n's rooms before the last are named "tsN_RR" ("tst_RR" in area 0).
  const auto area_up_to = [](int16_t area, int16_t last, const RoomDescription& room) {
    AreaDescription description;
    for (int16_t i = 0; i < last; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, area == 0 ? "tst_%02d" : "ts%d_%02d", area % 10, i);
      description.rooms.push_back({name});
    }
    description.rooms.push_back(room);
    return description;
  };
  std::vector<AreaDescription> areas = {area_up_to(0, kRoadRoom, road_room)};
  for (int16_t area = 1; area < kIntroArea; ++area)
    areas.push_back(area_up_to(area, 0, {"ts" + std::to_string(area) + "_00"}));
  areas.push_back(area_up_to(kIntroArea, kIntroRoom, road_room));
  writer.put_area_catalogue(areas, at(Region::kCataloguePool));
  // The asset names' formats, from the room's name and its area's three letters.
  writer.put_section_string(0, data::kShapeNameFormat, "%s_shape");
  writer.put_section_string(0, data::kCollisionNameFormat, "%s_hit");
  writer.put_section_string(0, data::kTextureNameFormat, "%s_tex");
  RoomOverlay overlay;
  overlay.address = segment(Segment::kRoomOverlay).address;
  overlay.entries = {{0, 0, 0, 90}};
  // The field camera's set-up; the room's song; the story's progress (save byte 0) past a
  // new game's opening, whose value keeps the menus shut; the room's characters; the
  // gifts and the partner who joins; a demo's end of the room; then the end.
  overlay.main_script = room_camera_setup();
  const std::vector<ScriptCommand> song = room_song_script();
  overlay.main_script.insert(overlay.main_script.end(), song.begin(), song.end());
  overlay.main_script.insert(overlay.main_script.end(),
                             {{game::op::ASSIGN, {kSaveByte0Word, kStoryPastTheOpening}}, room_npc_setup()});
  const std::vector<ScriptCommand> gifts = pause_page_gifts();
  overlay.main_script.insert(overlay.main_script.end(), gifts.begin(), gifts.end());
  const std::vector<ScriptCommand> join = partner_join_script();
  overlay.main_script.insert(overlay.main_script.end(), join.begin(), join.end());
  const std::vector<ScriptCommand> demo = demo_room_script();
  overlay.main_script.insert(overlay.main_script.end(), demo.begin(), demo.end());
  overlay.main_script.insert(overlay.main_script.end(), {{game::op::FINISH, {}}, {game::op::CODE_END_MARK, {}}});
  const CodeSectionRow& place = code_section_rows()[kPartnerRoomSection];
  if (segment(Segment::kRoomOverlay).rom_start != place.rom ||
      segment(Segment::kRoomOverlay).address != place.address ||
      segment(Segment::kRoomOverlay).rom_end - segment(Segment::kRoomOverlay).rom_start > place.size)
    throw std::logic_error("the road's room does not lie in the place of the partner's room");
  const Bytes room = room_overlay(overlay);
  check_fits(Region::kRoomImage, room.size(), "the road room's set-up, entries and main script");
  writer.put_segment_data(segment(Segment::kRoomOverlay), segment(Segment::kRoomOverlay).address, room);
  put_room_npcs(writer, segment(Segment::kRoomOverlay));
  put_road_demo(writer);
}

// The room's shape with its model tree, its floor with its camera zone and its area's
// textures.
std::vector<ArchiveAsset> road_room_assets() {
  const std::string room = kRoadRoomName;
  const int16_t w = kRoomFloorHalfWidth;
  // e1 x e2 = (P3 - P1) x (P1 - P2) points up for corners (0, 1, 2) and (0, 2, 3).
  game::collision_testing::AssetSection floor;
  floor.vertices = {{-w, 0, -w}, {-w, 0, w}, {w, 0, w}, {w, 0, -w}};
  floor.colliders = {{{{{0, 1, 2}}, {{0, 2, 3}}}}};
  return {
      {room + "_shape", room_shape_asset(), true},
      {room + "_hit", game::collision_testing::CollisionAssetWriter::write(floor, room_camera_zones(floor)), true},
      {room.substr(0, 3) + "_tex", room_texture_archive(), false},
  };
}

}  // namespace

StandInMicrocode stand_in_microcode() {
  return {kMicrocodeTextSize, guest_memory_digest(microcode_bytes(kMicrocodeTextSize, 3)), kMicrocodeDataSize,
          guest_memory_digest(microcode_bytes(kMicrocodeDataSize, 5))};
}

namespace {

// The system's data: the frame buffers, the microcode, the player's and the scheduler's
// settings, the video mode and the game modes.
void put_system_data(CartridgeWriter& writer) {
  const auto put = [&](addr_t address, uint32_t word) { writer.put_section_word(0, address, word); };
  put(game::game_status.address, at(Region::kStatus));
  game::test_data::put_si_device_data(put);
  // The frame buffers.
  const addr_t frame_buffers[3] = {at(Region::kFrameBuffer0), at(Region::kFrameBuffer1), at(Region::kFrameBuffer2)};
  // The pause's, the file menu's and the battle's lists are the same three: each draws
  // into the first two while the third's memory serves its heap, and installs all three
  // again when it hands back to the field or the title.
  for (const addr_t list :
       {data::kFrameBufferTable, data::kPauseFrameBuffers, data::kFileMenuFrameBuffers, data::kBattleFrameBuffers}) {
    for (int i = 0; i < 3; ++i)
      put(list + 4 * static_cast<addr_t>(i), frame_buffers[i]);
  }
  // The graphics microcode's table entry and segments: bytes of the road's own, which
  // the renderer is told stand for the game's release.
  put(data::kMicrocodeTable, at(Region::kMicrocodeText));
  put(data::kMicrocodeTable + 4, at(Region::kMicrocodeData));
  writer.put_section_data(0, at(Region::kMicrocodeText), microcode_bytes(kMicrocodeTextSize, 3));
  writer.put_section_data(0, at(Region::kMicrocodeData), microcode_bytes(kMicrocodeDataSize, 5));
  writer.put_section_word(2, data::hud_graphics_buffer_size.address, 0x11000);
  writer.put_section_word(1, game::player_record_ptr.address, game::player_record.address);
  put_action_table(writer);
  // The sine table, its scales and the arc-tangent corrections.
  game::test_data::put_trigonometry_tables(
      [&](addr_t address, std::span<const uint8_t> bytes) { writer.put_section_data(0, address, bytes); });
  // The player's walking and running speeds and the bound of its vertical speed.
  for (const auto& [setting, value] : {std::pair{data::walk_speed_setting, 2.0f},
                                       {data::run_speed_setting, 4.0f},
                                       {data::max_vertical_speed_setting, 16.0f}})
    writer.put_section_word(1, setting.address, std::bit_cast<uint32_t>(value));
  // The vertical integrators a jump and a fall start from (the speed, its change per frame
  // and the two terms above): a jump rises 45 units over nine frames, and a fall gathers
  // speed until a floor stops it. Without them a player who jumps, or steps off the floor,
  // hangs at one height in its fall for good and never stands again, and nothing that
  // asks for a standing player (the pause menu, a talk, the next jump) is taken.
  constexpr std::array<float, 4> kJumpStart = {10.0f, -1.0f, 0.0f, 0.0f}, kFallStart = {0.0f, -1.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < 4; ++i) {
    writer.put_section_word(1, data::jump_coef_table.address + 4 * i, std::bit_cast<uint32_t>(kJumpStart[i]));
    writer.put_section_word(1, data::fall_coef_table.address + 4 * i, std::bit_cast<uint32_t>(kFallStart[i]));
  }
  // The script scheduler's first id and the step rate a new script takes: one step a frame.
  writer.put_section_word(3, data::nextScriptId.address, 1);
  writer.put_section_word(3, data::defaultStepRate.address, std::bit_cast<uint32_t>(1.0f));
  // The video mode of the first TV type: 320 x 240, 16-bit, the console's usual timing.
  const struct {
    uint32_t offset, word;
  } video_mode[] = {{0x04, 0x0000311E}, {0x08, 320},        {0x0C, 0x03E52239}, {0x10, 0x020D}, {0x14, 0x0C15},
                    {0x18, 0x0C150C15}, {0x1C, 0x006C02EC}, {0x20, 0x200},      {0x28, 0x280},  {0x2C, 0x400},
                    {0x30, 0x002501FF}, {0x34, 0x000E0204}, {0x38, 2}};
  for (const auto& [offset, word] : video_mode)
    put(data::kVideoModeTv1 + offset, word);
  for (const ModeRow& m : kModes) {
    const addr_t record = at(Region::kModeRecords) + 0x20 * static_cast<addr_t>(m.id);
    put(data::kGameModeTable + 4 * static_cast<addr_t>(m.id), record);
    put(record + 4, m.init);
    put(record + 8, m.step);
    put(record + 0x10, m.draw);
  }
}

// The main list's matrix, the title's assets and the rooms' and battles' archives.
void put_title_and_assets(CartridgeWriter& writer) {
  const auto put = [&](addr_t address, uint32_t word) { writer.put_section_word(0, address, word); };
  // The matrix the main list loads first: the identity, in the fixed-point layout
  // (integer halves, then fractions).
  for (const addr_t row : {0u, 1u, 2u, 3u})
    put(data::kMainListMatrix + 8 * row + (row & 2 ? 4 : 0), row & 1 ? 0x00000001u : 0x00010000u);
  writer.put_section_string(0, data::kTitleAssetName, kTitleAsset);
  writer.put_section_string(0, data::kTitleBackgroundName, kTitleBackground);

  writer.put_logo_block(
      {texels16(kLogoTexels[0], 128 * 112), texels16(kLogoTexels[1], 256 * 48), texels16(kLogoTexels[2], 256 * 112)});
  std::vector<uint16_t> palette(256, kBackgroundTop);
  palette[1] = kBackgroundBottom;
  Bytes indices(size_t{kBackgroundWidth} * kBackgroundHeight, 0);
  std::fill(indices.begin() + static_cast<ptrdiff_t>(indices.size() / 2), indices.end(), 1);
  const BackgroundPicture background{0, 0, kBackgroundWidth, kBackgroundHeight, palette, indices};
  std::vector<ArchiveAsset> assets = {
      {kTitleAsset,
       title_asset({repeated_texel(kTitleLogoTexel, 200 * 112), Bytes(144 * 32, 0xFF), Bytes(128 * 32, 0xFF)}), true},
      {kTitleBackground, background_asset(background, at(Region::kTitleBackground)), true},
  };
  for (ArchiveAsset& asset : road_room_assets())
    assets.push_back(std::move(asset));
  for (ArchiveAsset& asset : road_battle_assets())
    assets.push_back(std::move(asset));
  assets.push_back(pause_partner_portrait());
  writer.put_asset_archive(assets);
}

void put_sprites_and_sound(CartridgeWriter& writer, bool sound) {
  // The sprites, and the field's and the battle's player sprite sets: the raster cache
  // holds one raster of the player's, and each loads the player's sprite.
  put_sprite_bank(writer, road_sprites());
  Bytes sprite_set;
  for (const uint32_t word : {4u, uint32_t{kSpriteWidth} * kSpriteHeight / 2, 1u << kPlayerSprite})
    append_word(sprite_set, word);
  writer.put_section_data(4, game::player_sprite_sets.address, sprite_set);
  // The battle's player sprite set is the same.
  writer.put_section_data(4, game::player_sprite_sets.address + 5 * game::PlayerSpriteSetEntry::kSize, sprite_set);
  // The audio engine's data and the sound archive: the title screen's song and the
  // battle's are square waves.
  if (sound) {
    game::testing::put_audio_engine_game_data(
        [&](addr_t address, std::span<const uint8_t> bytes) { writer.put_section_data(0, address, bytes); });
    put_sound_archive(writer, road_sound_archive());
  }
}

}  // namespace

Bytes cartridge(bool sound) {
  CartridgeWriter writer(kImageSize);
  put_system_data(writer);
  put_file_menu(writer);
  put_pause_menu(writer);
  put_static_lists(writer);
  put_title_and_assets(writer);
  put_messages_and_items(writer);
  put_speech(writer);
  put_road_catalogue(writer);
  put_road_battle(writer);
  put_road_partner(writer);
  put_room_look_game_data(writer);
  put_image_effect_data(writer);
  // The effect library and the effect catalogue: the run's step dust is the game's own.
  put_road_effects(writer);
  put_sprites_and_sound(writer, sound);
  return writer.image();
}

}  // namespace guest::testing::road
