/*
 * Helpers shared by the game states: stepping the field's systems, pointing camera 0 at a fixed
 * picture view, testing which frame buffer is being drawn, and finding and reloading the current
 * room's data. They keep nothing of their own and work on guest memory, so their results depend on
 * the game status and camera records at the time of the call.
 */
#include "state_helpers.h"

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/effects_maps.h"
#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "state_calls.h"
#include "system_library/frame_buffers.h"

namespace game::states {

namespace {

// Where the room's geometry is unpacked.

}  // namespace

// Entries are 4-byte pointers: entry 2 is read 8 bytes into the list.
bool drawing_into_frame_buffer(guest::Rdram rdram, int32_t entry) {
  return data::drawn_frame_buffer(rdram) == guest::load<uint32_t>(rdram, data::frame_buffer_list(rdram) + 4u * entry);
}

void step_field_systems(guest::Rdram rdram) {
  call::update_encounters(rdram);
  call::step_all_npcs(rdram);
  call::update_player(rdram);
  call::update_item_entities(rdram);
  call::update_effects_frame(rdram);
  call::models_frame_step(rdram);
  call::update_cameras(rdram);
}

void set_up_picture_camera(guest::Rdram rdram) {
  const CameraRecord camera = cameras(rdram, 0);
  camera.update_mode() = 6;
  camera.reset_request() = 1;
  camera.near_clip() = 16;
  camera.far_clip() = 0x1000;
  data::current_camera_id(rdram) = 0;
  camera.fov_y() = 25.0f;
  // Camera 0 is disabled with the rest, although it is the current one and is still being filled
  // in. It draws again only once its flag is cleared, as intro_room_start does.
  for (int32_t i = 0; i < static_cast<int32_t>(cameras.kCount); ++i)
    cameras(rdram, i).flags() |= kCameraDisabled;
  call::camera_build_viewport(rdram, 0, 12, 28, 296, 184);
  camera.setting(1) = 40;
  for (int32_t i = 0; i < 3; ++i)
    camera.background_color(i) = 0;
  camera.follow().x() = 25.0f;
  camera.follow().y() = 25.0f;
  camera.setting(0) = 0;
  camera.setting(2) = 100;
  camera.setting(3) = 0;
  camera.eye().x() = 500.0f;
  camera.eye().y() = 1000.0f;
  camera.eye().z() = 1500.0f;
  camera.follow().z() = 150.0f;
}

RoomCatalogEntry current_room_entry(guest::Rdram rdram) {
  // Area and room are used directly as table indices, so the status must already name an existing
  // room.
  const GameStatusRecord status = game_status(rdram);
  return area_table(rdram).at(status.area()).room(status.room());
}

void reload_room_memory(guest::Rdram rdram, RoomSetupRecord config, RoomCatalogEntry entry) {
  {
    // The frame lends guest stack space for the size the archive read writes back, and gives it up
    // at the end of this block.
    guest::Frame frame(rdram);
    const guest::addr_t size = frame.bytes(4);
    const guest::addr_t packed = call::read_asset_from_archive(rdram, data::kMapShapeAssetName, size);
    call::decode_lz_asset(rdram, packed, data::kMapShapeAddress);
    // The packed copy is only needed for the decode, so it is freed after it and not before.
    call::general_heap_free(rdram, packed);
  }
  call::reset_collision_heap(rdram);
  call::restore_collider_flags(rdram);
  // A ROM start of 0 means the room has no overlay to load.
  if (entry.overlay_rom_start() != 0)
    call::load_rom_range(rdram, entry.overlay_rom_start(), entry.overlay_rom_end(), entry.overlay_address());
  call::background_load(rdram, entry.background_name());
  // A room without its own background gets the default 296 by 200 layout at 12, 20.
  if (config.background() != 0)
    call::background_set_image(rdram, config.background());
  else
    call::background_set_layout(rdram, 296, 200, 12, 20);
}

}  // namespace game::states
