#include "state_helpers.h"

#include "boot_core/camera.h"
#include "boot_core/game_status.h"
#include "guest/frame.h"
#include "state_calls.h"
#include "system_library/frame_buffers.h"

namespace game::states {

namespace {

// Where the room's geometry is unpacked.
constexpr guest::addr_t kRoomShape = 0x80210000;

}  // namespace

bool drawing_into_frame_buffer(guest::Rdram rdram, int32_t entry) {
  return drawn_frame_buffer(rdram) == guest::load<uint32_t>(rdram, frame_buffer_list(rdram) + 4u * entry);
}

void step_field_systems(guest::Rdram rdram) {
  for (const addr_t update : {kUpdateEncounters, kStepAllNpcs, kUpdatePlayer, kUpdateItemEntities, kUpdateEffectsFrame,
                              kModelsFrameStep, kUpdateCameras})
    guest::call(rdram, update);
}

void set_up_picture_camera(guest::Rdram rdram) {
  const CameraRecord camera = cameras(rdram, 0);
  camera.update_mode() = 6;
  camera.reset_request() = 1;
  camera.near_clip() = 16;
  camera.far_clip() = 0x1000;
  current_camera_id(rdram) = 0;
  camera.fov_y() = 25.0f;
  for (int32_t i = 0; i < static_cast<int32_t>(cameras.kCount); ++i)
    cameras(rdram, i).flags() |= kCameraDisabled;
  guest::call(rdram, kCameraBuildViewport, 0, 12, 28, 296, 184);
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
  const GameStatusRecord status = game_status(rdram);
  return area_table(rdram).at(status.area()).room(status.room());
}

void reload_room_memory(guest::Rdram rdram, RoomSetupRecord config, RoomCatalogEntry entry) {
  {
    guest::Frame frame(rdram);
    const guest::addr_t size = frame.bytes(4);
    const guest::addr_t packed = guest::call<guest::addr_t>(rdram, kReadAssetFromArchive, kMapShapeAssetName, size);
    guest::call(rdram, kDecodeLzAsset, packed, kRoomShape);
    guest::call(rdram, kGeneralHeapFree, packed);
  }
  guest::call(rdram, kResetCollisionHeap);
  guest::call(rdram, kRestoreColliderFlags);
  if (entry.overlay_rom_start() != 0)
    guest::call(rdram, kLoadRomRange, entry.overlay_rom_start(), entry.overlay_rom_end(), entry.overlay_address());
  guest::call(rdram, kBackgroundLoad, entry.background_name());
  if (config.background() != 0)
    guest::call(rdram, kBackgroundSetImage, config.background());
  else
    guest::call(rdram, kBackgroundSetLayout, 296, 200, 12, 20);
}

}  // namespace game::states
