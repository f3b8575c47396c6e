// Room loading: an (area, room) pair becomes a running room.

#include "effects_maps/room_loading.h"

#include "boot_core/camera.h"
#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "guest/main_section.h"
#include "player_movement/player_record.h"
#include "script_interpreter/script_instance.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// Other systems' routines, through the lookup.
constexpr guest::addr_t kSoundLoopsStopAll = 0x80149838;
constexpr guest::addr_t kSoundLoopsRestartOrClear = 0x80149670;
constexpr guest::addr_t kSoundSetMode = 0x801497FC;
constexpr guest::addr_t kRenderQueueInit = 0x8011D890;
constexpr guest::addr_t kRenderHookListInit = 0x801230B8;
constexpr guest::addr_t kResetScriptTables = 0x802C31DC;
constexpr guest::addr_t kClearAreaSaveFlags = 0x80145390;
constexpr guest::addr_t kRestoreGameFromSave = 0x8002B490;
constexpr guest::addr_t kBackgroundLoad = 0x80145D70;
constexpr guest::addr_t kBackgroundSetImage = 0x80145E28;
constexpr guest::addr_t kBackgroundSetLayout = 0x80145E70;
constexpr guest::addr_t kInitAllCameras = 0x8002DEF4;
constexpr guest::addr_t kSpritesInit = 0x802DD8F8;
constexpr guest::addr_t kScreenOverlayClearBackAmount = 0x80138188;
constexpr guest::addr_t kClearPlayerRecord = 0x800DFC50;
constexpr guest::addr_t kStatusBarRestore = 0x800E9BB0;
constexpr guest::addr_t kCameraBuildViewport = 0x8002E314;
constexpr guest::addr_t kLaunchScriptInGroup = 0x802C35D0;

// The world's systems, reset in this order once the room's code and data are in.
constexpr guest::addr_t kWorldResets[] = {
    0x8011E224,  // animators_init
    0x80120BB0,  // entity_models_init
    0x800384BC,  // reset_npc_list
    0x80141100,  // hud_elements_init
    0x80145680,  // trigger_list_init
    0x80115D44,  // models_init
    0x80148040,  // sprite_shading_init
    0x80145DF8,  // background_clear
};
constexpr guest::addr_t kClearBattleState = 0x80072B30;
constexpr guest::addr_t kResetEncountersForRoom = 0x8003E400;
constexpr guest::addr_t kEntitiesInit = 0x80110CB8;
constexpr guest::addr_t kResetEffectSystem = 0x80059C9C;
constexpr guest::addr_t kLateResets[] = {
    0x80123674,  // msg_system_init
    0x80130FF0,  // item_entities_init
};

constexpr uint32_t kFlagsClearedByALoad = 0xC0;

}  // namespace

void load_map_script_overlay(guest::Rdram rdram) {
  load_rom_range(rdram, kMapScriptOverlayRomStart, kMapScriptOverlayRomEnd, kMapScriptOverlayAddress);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A6C0, load_map_script_overlay)

// Neither area nor room is range-tested: callers pass the destination the game status
// holds. The room's geometry, collision and texture assets come with the asset loaders
// of the collision and model systems; what is built here loads the room's code and
// setup record, runs its init, resets the world around it and starts its main script.
void load_room(guest::Rdram rdram, int16_t area, int16_t room, int16_t load_type) {
  const GameStatusRecord status = game_status(rdram);
  guest::call(rdram, kSoundLoopsStopAll);
  game_flags(rdram) &= ~kFlagsClearedByALoad;
  status.battle_sprite_set() = 0;
  general_heap_init(rdram);
  for (const guest::addr_t reset : {kRenderQueueInit, kRenderHookListInit, kResetScriptTables})
    guest::call(rdram, reset);
  if (load_type == kLoadRoomNormally) {
    guest::call(rdram, kClearAreaSaveFlags);
    status.load_type() = 0;
  } else if (load_type == kLoadRoomFromSave) {
    guest::call(rdram, kRestoreGameFromSave);
    area = status.area();
    room = status.room();
    status.load_type() = 1;
    status.previous_area() = area;
  }
  status.shop() = 0;

  const RoomCatalogEntry entry = area_table(rdram).at(area).room(room);
  loaded_room_entry(rdram) = entry.address();
  if (entry.background_name() != 0)
    copy_string(rdram, kRoomBackgroundName, entry.background_name());
  load_map_script_overlay(rdram);
  if (entry.overlay_rom_start() != 0)
    load_rom_range(rdram, entry.overlay_rom_start(), entry.overlay_rom_end(), entry.overlay_address());
  const RoomSetupRecord setup = loaded_room_setup(rdram);
  for (uint32_t i = 0; i < RoomSetupRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, setup.address() + i, guest::load<uint32_t>(rdram, entry.setup_record() + i));
  if (entry.init() != 0)
    guest::call<uint32_t>(rdram, entry.init());
  if (entry.background_name() != 0)
    guest::call(rdram, kBackgroundLoad, kRoomBackgroundName);

  general_heap_init(rdram);
  guest::call(rdram, kSoundLoopsRestartOrClear, 0);
  for (const guest::addr_t reset : {kRenderHookListInit, kResetScriptTables, kInitAllCameras})
    guest::call(rdram, reset);
  guest::call(rdram, kSpritesInit, static_cast<int32_t>(status.battle_sprite_set()));
  for (const guest::addr_t reset : kWorldResets)
    guest::call(rdram, reset);
  if (status.intro_chapter() == -1)
    guest::call(rdram, kScreenOverlayClearBackAmount);
  guest::call(rdram, kClearBattleState);
  guest::call(rdram, kResetEncountersForRoom);
  guest::call(rdram, kEntitiesInit, 0);
  guest::call(rdram, kResetEffectSystem);
  guest::call(rdram, kClearPlayerRecord);
  for (const guest::addr_t reset : kLateResets)
    guest::call(rdram, reset);
  player_record(rdram).facing_heading() = player_record(rdram).yaw();
  guest::call(rdram, kSoundSetMode, audio_mode_table(rdram, static_cast<int32_t>(entry.flags() & 3)));

  if (setup.background() != 0)
    guest::call(rdram, kBackgroundSetImage, setup.background());
  else
    guest::call(rdram, kBackgroundSetLayout, 296, 200, 12, 20);
  current_camera_id(rdram) = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(cameras.kCount); ++i)
    cameras(rdram, i).flags() |= kCameraDisabled;
  if (status.intro_chapter() == -1)
    guest::call(rdram, kCameraBuildViewport, 0, 12, 20, 296, 200);
  else
    guest::call(rdram, kCameraBuildViewport, 0, 29, 28, 262, 162);
  guest::call(rdram, kStatusBarRestore);
  status.set_90() = 1000;
  status.set_92() = 1000;
  const ScriptInstance script(rdram,
                              guest::call<guest::addr_t>(rdram, kLaunchScriptInGroup, setup.main_script(), 0, 0, 0));
  status.room_main_script() = script.scriptId();
}
GUEST_FUNCTION(guest::kMainSection, 0x8005A6F4, load_room)

RoomSetupRecord get_loaded_map_config(guest::Rdram rdram) { return loaded_room_setup(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x8005ABE8, get_loaded_map_config)

int32_t find_map_indices_by_name(guest::Rdram rdram, guest::addr_t name, guest::addr_t area_out,
                                 guest::addr_t room_out) {
  for (int32_t area = 0;; ++area) {
    const AreaCatalogEntry entry = area_table(rdram).at(area);
    if (entry.rooms().is_null())
      return 0;
    for (int32_t room = 0; room < entry.room_count(); ++room) {
      if (compare_strings(rdram, entry.room(room).name(), name) == 0) {
        guest::store<int16_t>(rdram, area_out, static_cast<int16_t>(area));
        guest::store<int16_t>(rdram, room_out, static_cast<int16_t>(room));
        return 1;
      }
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ABF8, find_map_indices_by_name)

}  // namespace game
