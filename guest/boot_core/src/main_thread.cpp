// The main thread, the game initialisation and the time-freeze mode.

#include "boot_core/boot.h"
#include "boot_core/crash_screen.h"
#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "boot_core/graphics.h"
#include "boot_core/random.h"
#include "boot_core/rom_loader.h"
#include "boot_core/si_manager.h"
#include "boot_core/time_freeze.h"
#include "guest/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr guest::addr_t kVideoModeTv1 = 0x80095820;
constexpr guest::addr_t kVideoModeTv2 = 0x80095870;
constexpr guest::addr_t kFrameCallback = 0x8002605C;
constexpr guest::addr_t kResetCallback = 0x8002670C;
constexpr guest::addr_t kSwitchGameMode = 0x800334F0;
constexpr guest::addr_t kResumeScriptsInGroup = 0x802C4648;
constexpr guest::addr_t kSuspendScriptsInGroup = 0x802C45E8;

// The code the initialisation copies in from the cartridge, in this order.
struct BootOverlay {
  uint32_t rom_start;
  uint32_t rom_end;
  guest::addr_t destination;
};
constexpr BootOverlay kBootOverlays[] = {
    {0xFEE30, 0x102610, 0x802DBD40},  {0x759B0, 0xA5DD0, 0x800DC500}, {0xE79B0, 0xFEE30, 0x802C3000},
    {0x102610, 0x10CC10, 0x802E0D90}, {0xA5DD0, 0xE79B0, 0x8010F6D0}, {0x10CC10, 0x10F1B0, 0x802EB3D0},
};

// Every game system's start-up, in its fixed order. Each is reached through the
// lookup: most lie in the code just copied in, and the rest belong to other systems.
struct InitCall {
  guest::addr_t routine;
  bool takes_zero;  // called with the argument 0
};
constexpr InitCall kSystemInits[] = {
    {0x8002B84C, false},  // flash_init
    {0x80028838, false},  // init_input
    {0x8002AC00, false},  // general_heap_init
    {0x8011D890, false},  // render_queue_init
    {0x801230B8, false},  // render_hook_list_init
    {0x802C31DC, false},  // reset_script_tables
    {0x8002DEF4, false},  // init_all_cameras
    {0x800DFC50, false},  // clear_player_record
    {0x802DD8F8, true},   // sprites_init
    {0x80120BB0, false},  // entity_models_init
    {0x8011E224, false},  // animators_init
    {0x80115D44, false},  // models_init
    {0x80148040, false},  // sprite_shading_init
    {0x80145DF8, false},  // background_clear
    {0x80123660, false},  // msg_reset_marker
    {0x80123674, false},  // msg_system_init
    {0x80112B98, false},  // clear_game_mode_slots
    {0x800384BC, false},  // reset_npc_list
    {0x80141100, false},  // hud_elements_init
    {0x80145680, false},  // trigger_list_init
    {0x80110CB8, true},   // entities_init
    {0x800E73A0, false},  // player_data_reset
    {0x8003E338, false},  // reset_encounter_status
    {0x80138108, false},  // screen_overlays_init
    {0x80059C9C, false},  // reset_effect_system
    {0x80145320, false},  // save_vars_clear
    {0x80130FF0, false},  // item_entities_init
    {0x8014A498, false},  // music_players_init
    {0x80147230, false},  // ambient_sound_init
    {0x80149618, false},  // sound_manager_init
    {0x801473F0, false},  // windows_reset
    {0x8002BA40, false},  // stage_fx_reset
    {0x80028EE0, false},  // init_vibration
};

}  // namespace

void main_thread(guest::Rdram rdram, uint32_t) {
  switch (tv_type(rdram)) {
    case 1:
      sdk::osViSetMode_recomp(rdram, kVideoModeTv1);
      break;
    case 2:
      sdk::osViSetMode_recomp(rdram, kVideoModeTv2);
      break;
    default:
      // No video mode for this TV type: the game never starts.
      sdk::pause_self(rdram);
  }
  sdk::osViSetSpecialFeatures_recomp(rdram, 0x5A);
  gfx_blank_screen(rdram);
  crash_screen_init(rdram);
  debug_port_init(rdram);
  gfx_init(rdram);
  game_status(rdram).controller_bits() = static_cast<uint8_t>(controllers_init(rdram));
  // The start-up section's entry points are called directly: nothing copies that
  // section in before the main thread runs.
  enter_audio_init(rdram);
  enter_game_init(rdram);
  gfx_set_frame_callback(rdram, kFrameCallback);
  gfx_set_reset_callback(rdram, kResetCallback);
  random_seed(rdram) += sdk::osGetCount_recomp(rdram);
  gfx_unblank_on_next_frame(rdram);
  sdk::pause_self(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025F70, main_thread)

void game_init(guest::Rdram rdram) {
  for (const BootOverlay& overlay : kBootOverlays)
    load_rom_range(rdram, overlay.rom_start, overlay.rom_end, overlay.destination);

  game_flags(rdram) = 0;
  const GameStatusRecord status = game_status(rdram);
  status.cleared_79() = 0;
  status.music_enabled() = 1;
  status.background_flags() = 0;
  status.set_7c() = 1;
  status.intro_chapter() = -1;
  status.battle_flags() = 0;
  status.cleared_81() = 0;
  status.screen_offset_x() = static_cast<int8_t>(0xF8);
  status.screen_offset_y() = 4;
  time_freeze_mode(rdram) = 0;
  status.cleared_13c() = 0;
  status.cleared_75() = 0;
  step_skip_countdown(rdram) = 5;
  status.save_count() = 0;

  for (const InitCall& init : kSystemInits) {
    if (init.takes_zero)
      guest::call(rdram, init.routine, 0);
    else
      guest::call(rdram, init.routine);
  }

  for (int32_t i = 0; i < 4; ++i) {
    game_status(rdram).repeat_delay(i) = 12;
    game_status(rdram).repeat_interval(i) = 3;
  }
  game_flags(rdram) |= kFlagDrawNothing;
  guest::call(rdram, kSwitchGameMode, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80026DDC, game_init)

void set_time_freeze_mode(guest::Rdram rdram, int32_t mode) {
  if (static_cast<uint32_t>(mode) >= 5)
    return;
  time_freeze_mode(rdram) = static_cast<uint32_t>(mode);
  struct FreezeMode {
    uint32_t clear;
    uint32_t set;
    guest::addr_t scripts;  // the group routine, 0 = none
    int32_t group;
  };
  static constexpr FreezeMode kModes[] = {
      {0xF00, 0x000, kResumeScriptsInGroup, 3},
      {0xE00, 0x100, kSuspendScriptsInGroup, 1},
      {0xC00, 0x300, kSuspendScriptsInGroup, 2},
      {0x800, 0x700, kSuspendScriptsInGroup, 2},
      {0x000, 0xF00, 0, 0},
  };
  const FreezeMode& m = kModes[mode];
  game_flags(rdram) = (game_flags(rdram) & ~m.clear) | m.set;
  if (m.scripts != 0)
    guest::call(rdram, m.scripts, m.group);
}
GUEST_FUNCTION(guest::kMainSection, 0x80027088, set_time_freeze_mode)

int32_t get_time_freeze_mode(guest::Rdram rdram) { return static_cast<int32_t>(time_freeze_mode(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x80027190, get_time_freeze_mode)

}  // namespace game
