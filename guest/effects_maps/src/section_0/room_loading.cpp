// Room loading: an (area, room) pair becomes a running room.

#include "effects_maps/room_loading.h"
#include "data/game_data.h"

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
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
#include "calls/system_library.h"
#include "data/effects_maps.h"
#include "effects_maps/collision.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/script_instance.h"
#include "guest/frame.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The world's systems, reset in this order once the room's code and data are in.
constexpr guest::Step kWorldResets[] = {
    guest::step<call::animators_init>,      guest::step<call::entity_models_init>, guest::step<call::reset_npc_list>,
    guest::step<call::hud_elements_init>,   guest::step<call::trigger_list_init>,  guest::step<call::models_init>,
    guest::step<call::sprite_shading_init>, guest::step<call::background_clear>,
};
// Then, after the room's collision, the game's state around the player.
constexpr guest::Step kStateResets[] = {
    guest::step<call::clear_battle_state>,  guest::step<call::reset_encounters_for_room>,
    guest::step<call::entities_init, 0>,    guest::step<call::reset_effect_system>,
    guest::step<call::clear_player_record>, guest::step<call::init_player>,
    guest::step<call::partner_room_init>,   guest::step<call::msg_system_init>,
    guest::step<call::item_entities_init>,
};
constexpr uint32_t kFlagsClearedByALoad = 0xC0;
constexpr uint32_t kTexturePrefixLength = 3;

// The three asset names, formatted from the room's name.
void format_asset_names(guest::Rdram rdram, guest::addr_t room_name) {
  // Writes the names into fixed buffers that load_shape and build_model_tree read later, so the
  // formatting must come before them.
  call::format_to_buffer(rdram, data::kMapShapeAssetName, data::kShapeNameFormat, room_name);
  call::format_to_buffer(rdram, data::kMapCollisionAssetName, data::kCollisionNameFormat, room_name);
  guest::Frame frame(rdram);
  const guest::addr_t prefix = frame.bytes(kTexturePrefixLength + 1);
  // Copies three characters without looking for an end, so the room name needs at least three.
  // Rooms whose names share them share one texture asset: abc_01 and abc_02 both give the prefix
  // abc.
  for (uint32_t i = 0; i < kTexturePrefixLength; ++i)
    guest::store<uint8_t>(rdram, prefix + i, guest::load<uint8_t>(rdram, room_name + i));
  guest::store<uint8_t>(rdram, prefix + kTexturePrefixLength, 0);
  call::format_to_buffer(rdram, data::kAreaTextureAssetName, data::kTextureNameFormat, prefix);
}

// The room's shape, unpacked at its fixed place; its header fills the setup record.
void load_shape(guest::Rdram rdram, RoomSetupRecord setup) {
  guest::addr_t packed = 0;
  {
    guest::Frame frame(rdram);
    // The four frame bytes only receive a result of the call that is not used here; the returned
    // block belongs to the general heap and is freed once it has been unpacked.
    packed = call::read_asset_from_archive(rdram, data::kMapShapeAssetName, frame.bytes(4));
  }
  call::decode_lz_asset(rdram, packed, data::kMapShapeAddress);
  call::general_heap_free(rdram, packed);
  const ShapeAssetHeader shape(rdram, data::kMapShapeAddress);
  // Replaces values that load_room copied from the catalog's setup record, so this has to run
  // after that copy.
  setup.model_tree() = shape.model_tree();
  for (int32_t i = 0; i < 3; ++i)
    setup.shape_words(i) = shape.setup_words(i);
}

// The model tree, built with the area's textures.
void build_model_tree(guest::Rdram rdram, RoomSetupRecord setup) {
  guest::Frame frame(rdram);
  const guest::addr_t size = frame.bytes(4);
  // Writes the textures' size through the pointer; a room with no model tree uses neither result.
  const uint32_t rom = call::locate_asset_in_archive(rdram, data::kAreaTextureAssetName, size);
  if (setup.model_tree() != 0)
    call::model_tree_init_transforms(rdram, setup.model_tree(), rom, guest::load<uint32_t>(rdram, size));
}

}  // namespace

void load_map_script_overlay(guest::Rdram rdram) {
  call::load_rom_range(rdram, kMapScriptOverlayRomStart, kMapScriptOverlayRomEnd, kMapScriptOverlayAddress);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A6C0, load_map_script_overlay)

// Neither area nor room is range-tested: callers pass the destination the game status
// holds. A room whose init routine answers non-zero supplies its own geometry: its
// shape, collision and textures are not loaded.
void load_room(guest::Rdram rdram, int16_t area, int16_t room, int16_t load_type) {
  const GameStatusRecord status = game_status(rdram);
  call::sound_loops_stop_all(rdram);
  data::game_flags(rdram) &= ~kFlagsClearedByALoad;
  status.battle_sprite_set() = 0;
  // First of two rounds of resets: this one prepares the heap and script tables for the loading
  // steps, and the second, after the background, drops what they left.
  call::general_heap_init(rdram);
  call::render_queue_init(rdram);
  call::render_hook_list_init(rdram);
  call::reset_script_tables(rdram);
  if (load_type == kLoadRoomNormally) {
    call::save_vars_b_reset(rdram);
    status.load_type() = 0;
  } else if (load_type == kLoadRoomFromSave) {
    // The save is applied first because it supplies the area and room; the values passed in are
    // dropped. Making previous_area equal to area means a comparison of the two shows no change.
    call::apply_game_save(rdram);
    area = status.area();
    room = status.room();
    status.load_type() = 1;
    status.previous_area() = area;
  }
  status.shop() = 0;

  // Looked up only now, since loading from a save may have replaced both indices.
  const RoomCatalogEntry entry = area_table(rdram).at(area).room(room);
  format_asset_names(rdram, entry.name());
  data::loaded_room_entry(rdram) = entry.address();
  if (entry.background_name() != 0)
    call::copy_string(rdram, data::kRoomBackgroundName, entry.background_name());
  call::load_map_script_overlay(rdram);
  // Must come before the setup record is copied and the init routine is called, as both may lie
  // inside the overlay loaded here.
  if (entry.overlay_rom_start() != 0)
    call::load_rom_range(rdram, entry.overlay_rom_start(), entry.overlay_rom_end(), entry.overlay_address());
  const RoomSetupRecord setup = loaded_room_setup(rdram);
  // Works on a copy so that load_shape can overwrite fields without changing the catalog's own
  // record.
  for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, setup.address() + i, guest::load<uint32_t>(rdram, entry.setup_record() + i));
  const bool own_geometry = entry.init() != 0 && guest::call_pointer<int32_t()>(rdram, entry.init()) != 0;
  if (!own_geometry)
    load_shape(rdram, setup);
  // Loads by the copied name, not the catalog's, so a change the init routine makes to the buffer
  // takes effect.
  if (entry.background_name() != 0)
    call::background_load(rdram, data::kRoomBackgroundName);

  // From here on, no general heap block allocated during loading may be used. The unpacked shape
  // is not such a block: it lies at a fixed address.
  call::general_heap_init(rdram);
  call::sound_loops_restart_or_clear(rdram, 0);
  call::render_hook_list_init(rdram);
  call::reset_script_tables(rdram);
  call::init_all_cameras(rdram);
  call::sprites_init(rdram, static_cast<int32_t>(status.battle_sprite_set()));
  for (const guest::Step reset : kWorldResets)
    reset(rdram);
  if (status.intro_chapter() == -1)
    call::screen_overlay_clear_back_amount(rdram);
  // The heap reset sits inside the test as well, so collision data put there by a room's init
  // routine is not wiped.
  if (!own_geometry) {
    call::reset_collision_heap(rdram);
    load_collision_assets(rdram);
  }
  for (const guest::Step reset : kStateResets)
    reset(rdram);
  // Has to follow kStateResets, which clear and set up the player record; an earlier copy would be
  // lost.
  player_record(rdram).facing_heading() = player_record(rdram).yaw();
  call::sound_set_mode(rdram, data::audio_mode_table(rdram, static_cast<int32_t>(entry.flags() & 3)));
  call::clear_room_script_halfwords(rdram);
  // Comes after models_init in kWorldResets, which would otherwise reset the models just built.
  if (!own_geometry)
    build_model_tree(rdram, setup);

  // Without an image, the layout takes the same 296 by 200 area at 12, 20 as the viewport built
  // below when intro_chapter is -1.
  if (setup.background() != 0)
    call::background_set_image(rdram, setup.background());
  else
    call::background_set_layout(rdram, 296, 200, 12, 20);
  data::current_camera_id(rdram) = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(cameras.kCount); ++i)
    cameras(rdram, i).flags() |= kCameraDisabled;
  if (status.intro_chapter() == -1)
    call::camera_build_viewport(rdram, 0, 12, 20, 296, 200);
  else
    call::camera_build_viewport(rdram, 0, 29, 28, 262, 162);
  call::status_bar_init(rdram);
  status.set_90() = 1000;
  status.set_92() = 1000;
  // Started last, once the systems, player, cameras and models it may use are set up; its id is
  // kept so that the script can be found again.
  const ScriptInstance script = call::launch_script_in_group(rdram, setup.main_script(), 0, 0, 0);
  status.room_main_script() = script.scriptId();
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A6F4, load_room)

RoomSetupRecord get_loaded_map_config(guest::Rdram rdram) { return loaded_room_setup(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x8005ABE8, get_loaded_map_config)

int32_t find_map_indices_by_name(guest::Rdram rdram, guest::addr_t name, guest::addr_t area_out,
                                 guest::addr_t room_out) {
  // The search has no count to stop it: the table must end with an area whose room list is null.
  // Reaching that area returns 0 and leaves both outputs untouched.
  for (int32_t area = 0;; ++area) {
    const AreaCatalogEntry entry = area_table(rdram).at(area);
    if (entry.rooms().is_null())
      return 0;
    for (int32_t room = 0; room < entry.room_count(); ++room) {
      // The first match in table order wins, and both indices are stored as halfwords.
      if (call::compare_strings(rdram, entry.room(room).name(), name) == 0) {
        guest::store<int16_t>(rdram, area_out, static_cast<int16_t>(area));
        guest::store<int16_t>(rdram, room_out, static_cast<int16_t>(room));
        return 1;
      }
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ABF8, find_map_indices_by_name)

}  // namespace game
