/*
 * Puts the running field aside for the pause menu or the language select menu and brings it back
 * afterwards. suspend_field silences the field, switches the context, resets the shared tables and
 * then loads and starts the menu's code. restore_field cleans up the menu, switches the context
 * back and reloads the room's memory. The two must be called as a pair with the same menu value,
 * because the pause path saves the background status and sound mode on the way in and reads them
 * back on the way out.
 */
#include "field_suspend.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/game_states.h"
#include "data/pause_file_menus.h"
#include "data/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/file_menu_modes.h"
#include "game_data/game_status.h"
#include "game_states/state_pause.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game::states {

namespace {

// The menu's HUD graphics share the room's background and geometry memory.
constexpr uint32_t kPauseHudGraphicsSize = 0x38000;
constexpr uint32_t kLanguageHudGraphicsSize = 0x20000;

// Run after the context has become the menu's. The resets are split into two lists because the HUD
// buffer has to be set between them, ahead of hud_elements_init.
constexpr guest::Step kMenuTableResets[] = {
    guest::step<call::sound_loops_restart_or_clear, 0>,
    guest::step<call::sprites_init, 0>,
    guest::step<call::models_init>,
    guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,
    guest::step<call::entity_models_init>,
    guest::step<call::animators_init>,
    guest::step<call::render_hook_list_init>,
};
constexpr guest::Step kMenuObjectResets[] = {
    guest::step<call::hud_elements_init>,  guest::step<call::status_bar_restore>,
    guest::step<call::item_entities_init>, guest::step<call::reset_script_tables>,
    guest::step<call::reset_npc_list>,     guest::step<call::entities_init, 0>,
    guest::step<call::trigger_list_init>,
};

}  // namespace

void suspend_field(guest::Rdram rdram, FieldMenu menu) {
  const GameStatusRecord status = game_status(rdram);
  const bool pause = menu == FieldMenu::Pause;
  if (pause) {
    // Pause runs on two frame buffers; restore_field sets three again for either menu.
    call::gfx_set_frame_buffers(rdram, data::kPauseFrameBuffers, kTwoFrameBuffers);
    // Saved before any reset can touch it; restore_field copies it back after the room is
    // reloaded.
    status.background_status_copy() = status.background_status();
  }
  call::sound_loops_stop_all(rdram);  // the field's, the context being the field still
  call::npc_stub_empty(rdram);
  // From here on the context is the menu's, so the field's sound loops must already be stopped and
  // the table resets must come later.
  status.in_battle() = kContextMenu;
  call::save_collider_flags(rdram);
  call::battle_heap_init(rdram);
  if (pause)
    call::si_post_reset_request(rdram);
  run_calls(rdram, kMenuTableResets);
  // The HUD graphics are placed over the room's background image, which is one reason the room has
  // to be reloaded on return.
  call::hud_elements_set_battle_buffer(rdram, data::kBackgroundImage,
                                       pause ? kPauseHudGraphicsSize : kLanguageHudGraphicsSize);
  run_calls(rdram, kMenuObjectResets);
  if (pause) {
    // The mode is read before it is set to 0, since restore_field needs the old value.
    data::pause_saved_sound_mode(rdram) = call::sound_get_mode(rdram);
    call::sound_set_mode(rdram, 0);
    call::music_volume_target_half(rdram);
  }
  // The menu's code must be in memory before its init function is called.
  call::load_code_segment(rdram, pause ? data::kPauseMenuDescriptor : data::kFileMenuDescriptor);
  if (pause)
    call::pause_menu_init(rdram);
  else
    call::filemenu_init(rdram, kFileMenuLanguageSelect);
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  if (!pause)
    call::screen_overlay_set_front(rdram, 255, 255.0f);
}

void restore_field(guest::Rdram rdram, FieldMenu menu, guest::Global<int8_t> counter) {
  const GameStatusRecord status = game_status(rdram);
  const bool pause = menu == FieldMenu::Pause;
  counter(rdram) = -1;
  // The buffer set depends on the menu being left, but the count is three in both cases.
  call::gfx_set_frame_buffers(rdram, pause ? data::kPauseFrameBuffers : data::kFileMenuFrameBuffers,
                              kThreeFrameBuffers);
  // The menu cleans up while the context is still its own and before the field's tables are set up
  // again.
  if (pause)
    call::pause_cleanup(rdram);
  else
    call::filemenu_cleanup(rdram);
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  const RoomSetupRecord config = call::get_loaded_map_config(rdram);
  const RoomCatalogEntry entry = current_room_entry(rdram);
  // Switched before the sound loops, sprites and field tables are initialised, so that these calls
  // run in the field context.
  status.in_battle() = kContextField;
  if (pause)
    status.background_flags() &= static_cast<uint16_t>(~kCaptureStateMask);
  call::empty_world_hook(rdram);
  call::battle_heap_release(rdram);
  if (pause)
    call::rumble_resume_all(rdram);
  call::sound_loops_restart_or_clear(rdram, 1);
  call::sprites_init(rdram, static_cast<int32_t>(status.battle_sprite_set()));
  run_calls(rdram, kFieldTableSelects);
  if (pause) {
    // The old sound mode returns before the music volume is raised to full.
    call::sound_set_mode(rdram, data::pause_saved_sound_mode(rdram));
    call::music_volume_target_full(rdram);
    call::load_map_script_overlay(rdram);
  }
  // Uses the map configuration and catalog entry fetched above to refill the memory lent to the
  // menu. The model extents and NPC sprites are restored after it.
  reload_room_memory(rdram, config, entry);
  // Copied back after the reload, so the saved value stands whatever the reload has set.
  if (pause)
    status.background_status() = status.background_status_copy();
  call::models_init_bounding_extents(rdram);
  call::npc_restore_sprites(rdram);
  if (pause) {
    call::windows_select_group(rdram, 0);
    call::status_bar_unpin(rdram);
    call::set_time_freeze_mode(rdram, 1);
  } else {
    call::status_bar_unpin(rdram);
    call::set_time_freeze_mode(rdram, 1);
    call::windows_select_group(rdram, 0);
  }
}

}  // namespace game::states
