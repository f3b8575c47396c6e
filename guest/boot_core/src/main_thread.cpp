// The main thread, the game initialisation and the time-freeze mode.

#include "boot_core/boot.h"
#include "boot_core/crash_screen.h"
#include "boot_core/graphics.h"
#include "boot_core/random.h"
#include "boot_core/rom_loader.h"
#include "boot_core/si_manager.h"
#include "boot_core/time_freeze.h"
#include "calls/audio_engine.h"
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
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "recomp/main_section.h"
#include "recomp/overlays.h"
#include "system_library/frame_buffers.h"
#include "system_library/scheduler.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The code the initialisation copies in from the cartridge, in this order.
struct BootOverlay {
  uint32_t rom_start;
  // Exclusive: load_rom_range takes the length as end minus start, so the first entry copies
  // 0x37E0 bytes.
  uint32_t rom_end;
  guest::addr_t destination;
};
// The six ranges join end to end on the cartridge, from 0x759B0 to 0x10F1B0, and their
// destinations don't overlap. A range that grows must still end before the next destination: the
// one loaded at 0x802E0D90 ends at 0x802EB390, just 0x40 bytes below the one at 0x802EB3D0.
constexpr BootOverlay kBootOverlays[] = {
    {0xFEE30, 0x102610, 0x802DBD40},  {0x759B0, 0xA5DD0, 0x800DC500}, {0xE79B0, 0xFEE30, 0x802C3000},
    {0x102610, 0x10CC10, 0x802E0D90}, {0xA5DD0, 0xE79B0, 0x8010F6D0}, {0x10CC10, 0x10F1B0, 0x802EB3D0},
};

// Every game system's start-up, in its fixed order. Each is reached through the
// lookup: most lie in the code just copied in, and the rest belong to other systems.
constexpr guest::Step kSystemInits[] = {
    guest::step<call::flash_init>,
    guest::step<call::init_input>,
    guest::step<call::general_heap_init>,
    guest::step<call::render_queue_init>,
    guest::step<call::render_hook_list_init>,
    guest::step<call::reset_script_tables>,
    guest::step<call::init_all_cameras>,
    guest::step<call::clear_player_record>,
    guest::step<call::sprites_init, 0>,
    guest::step<call::entity_models_init>,
    guest::step<call::animators_init>,
    guest::step<call::models_init>,
    guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,
    guest::step<call::msg_invalidate_font_set>,
    guest::step<call::msg_system_init>,
    guest::step<call::clear_game_mode_slots>,
    guest::step<call::reset_npc_list>,
    guest::step<call::hud_elements_init>,
    guest::step<call::trigger_list_init>,
    guest::step<call::entities_init, 0>,
    guest::step<call::player_data_reset>,
    guest::step<call::reset_encounter_status>,
    guest::step<call::screen_overlays_init>,
    guest::step<call::reset_effect_system>,
    guest::step<call::save_vars_clear>,
    guest::step<call::item_entities_init>,
    guest::step<call::music_players_init>,
    guest::step<call::sound_seq2_init>,
    guest::step<call::sound_manager_init>,
    guest::step<call::windows_reset>,
    guest::step<call::stage_fx_reset>,
    guest::step<call::init_vibration>,
};

}  // namespace

// Brings up video, graphics and controllers, then audio and the game, and finally parks itself. It
// has no loop of its own, so later work has to come from the callbacks it registers or from other
// threads.
void main_thread(guest::Rdram rdram, uint32_t) {
  switch (data::tv_type(rdram)) {
    case 1:
      call::osViSetMode_recomp(rdram, data::kVideoModeTv1);
      break;
    case 2:
      call::osViSetMode_recomp(rdram, data::kVideoModeTv2);
      break;
    default:
      // No video mode for this TV type: the game never starts.
      sdk::pause_self(rdram);
  }
  call::osViSetSpecialFeatures_recomp(rdram, 0x5A);
  call::gfx_blank_screen(rdram);
  call::crash_screen_init(rdram);
  call::debug_port_init(rdram);
  call::gfx_init(rdram);
  // Bit 0 of this byte is what update_controller_input tests before it reads the first pad.
  game_status(rdram).controller_bits() = static_cast<uint8_t>(call::controllers_init(rdram));
  // The start-up section's entry points are called directly: nothing copies that
  // section in before the main thread runs. It is in memory from the start, so the
  // lookup finds its entry points from here on (a game mode calls the battle heap's).
  recomp::overlays::load_resident_section(guest::kSection13.value);
  call::enter_audio_init(rdram);
  call::enter_game_init(rdram);
  // The graphics code is given guest addresses here, not host function pointers.
  call::gfx_set_frame_callback(rdram, call::frame_callback.address);
  call::gfx_set_reset_callback(rdram, call::reset_callback.address);
  // The CPU's running counter makes the seed depend on how long start-up took. It is added, so
  // whatever the seed already held still counts.
  data::random_seed(rdram) += call::osGetCount_recomp(rdram);
  // Ends the blanking begun before gfx_init, once the initialisation calls have returned and both
  // callbacks are in place.
  call::gfx_unblank_on_next_frame(rdram);
  sdk::pause_self(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025F70, main_thread)

void game_init(guest::Rdram rdram) {
  // Has to come before the start-up steps below, which call into the code copied here.
  for (const BootOverlay& overlay : kBootOverlays)
    call::load_rom_range(rdram, overlay.rom_start, overlay.rom_end, overlay.destination);

  data::game_flags(rdram) = 0;
  const GameStatusRecord status = game_status(rdram);
  status.cleared_79() = 0;
  status.music_enabled() = 1;
  status.background_flags() = 0;
  status.set_7c() = 1;
  status.intro_chapter() = -1;
  status.battle_flags() = 0;
  status.partner_controller() = 0;
  // As a signed byte 0xF8 is -8.
  status.screen_offset_x() = static_cast<int8_t>(0xF8);
  status.screen_offset_y() = 4;
  // Written directly, not through set_time_freeze_mode: the flags were just cleared, which already
  // matches mode 0, and the script tables are not reset until the steps below.
  data::time_freeze_mode(rdram) = 0;
  status.cleared_13c() = 0;
  status.cleared_75() = 0;
  data::step_skip_countdown(rdram) = 5;
  // load_game_save raises this to a loaded record's count if that is higher, and write_game_save
  // adds one for each save.
  status.save_count() = 0;

  for (const guest::Step init : kSystemInits)
    init(rdram);

  // Has to follow the start-up steps, because init_input sets entry 0 to 15 and 4 through
  // reset_input_state.
  for (int32_t i = 0; i < 4; ++i) {
    game_status(rdram).repeat_delay(i) = 12;
    game_status(rdram).repeat_interval(i) = 3;
  }
  // Added to the flags with an OR, so bits set by the start-up steps survive.
  data::game_flags(rdram) |= kFlagDrawNothing;
  call::switch_game_mode(rdram, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80026DDC, game_init)

void set_time_freeze_mode(guest::Rdram rdram, int32_t mode) {
  // The unsigned cast rejects negative modes as well: -1 becomes 0xFFFFFFFF. A rejected mode
  // changes nothing. The limit has to match the number of rows in kModes, which is indexed without
  // another check.
  if (static_cast<uint32_t>(mode) >= 5)
    return;
  data::time_freeze_mode(rdram) = static_cast<uint32_t>(mode);
  struct FreezeMode {
    uint32_t clear;
    uint32_t set;
    guest::Step scripts;  // the group routine with its group, or none
  };
  // In each row clear and set share no bit and together make 0xF00, so the four freeze bits depend
  // on the new mode alone. Each higher mode sets one bit more. Only mode 0 resumes scripts, and
  // mode 4 leaves them as they are.
  static constexpr FreezeMode kModes[] = {
      {0xF00, 0x000, guest::step<call::resume_scripts_in_group, 3>},
      {0xE00, 0x100, guest::step<call::suspend_scripts_in_group, 1>},
      {0xC00, 0x300, guest::step<call::suspend_scripts_in_group, 2>},
      {0x800, 0x700, guest::step<call::suspend_scripts_in_group, 2>},
      {0x000, 0xF00, nullptr},
  };
  const FreezeMode& m = kModes[mode];
  // Clearing first lets the mode go down as well as up: from mode 3, flags of 0x701 become 0x301
  // in mode 2, and the bits outside 0xF00 are kept.
  data::game_flags(rdram) = (data::game_flags(rdram) & ~m.clear) | m.set;
  if (m.scripts != nullptr)
    m.scripts(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80027088, set_time_freeze_mode)

int32_t get_time_freeze_mode(guest::Rdram rdram) { return static_cast<int32_t>(data::time_freeze_mode(rdram)); }
GUEST_FUNCTION(guest::kMainSection, 0x80027190, get_time_freeze_mode)

}  // namespace game
