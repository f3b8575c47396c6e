#include "game_modes.h"
#include "data/game_data.h"
#include "game_states/state_battle.h"
#include "game_states/state_map.h"

#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/effects_maps.h"
#include "data/game_states.h"
#include "game_data/battle_defeat.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

constexpr int32_t kFieldSpriteSet = 5;
constexpr int32_t kAlternateSpriteSet = 6;
// The one battle fought with the alternate player sprite set whatever the flag says.
constexpr uint8_t kAlternateSpriteArea = 0x26;
constexpr uint32_t kFlagsClearedForBattle = 0x40;  // of the player's second flags word

constexpr guest::Step kBattleTableResets[] = {
    guest::step<call::models_init>,
    guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,
    guest::step<call::entity_models_init>,
    guest::step<call::animators_init>,
    guest::step<call::render_hook_list_init>,
    guest::step<call::hud_elements_set_battle_buffer, 0, 0>,
    guest::step<call::hud_elements_init>,
    guest::step<call::status_bar_restore>,
    guest::step<call::item_entities_init>,
    guest::step<call::reset_script_tables>,
    guest::step<call::reset_npc_list>,
    guest::step<call::entities_init, 1>,
    guest::step<call::trigger_list_init>,
};

// Everything the set-up does once the countdown has run out.
void set_up_battle(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  data::battle_state_byte(rdram) = kBattleRunning;
  call::gfx_set_frame_buffers(rdram, data::kBattleFrameBuffers, kTwoFrameBuffers);
  call::rumble_resume_all(rdram);
  call::sound_loops_stop_all(rdram);
  call::npc_stub_empty(rdram);
  // From here every system's init selects its battle table, and allocations go to the
  // second heap.
  status.in_battle() = kContextBattle;
  call::save_collider_flags(rdram);
  call::enter_battle_heap_init(rdram);
  call::sound_loops_restart_or_clear(rdram, 0);
  int32_t sprite_set = kFieldSpriteSet;
  if ((status.character_flags() & 1) != 0 ||
      (data::current_battle_area(rdram) == kAlternateSpriteArea && data::current_battle_formation(rdram) == 0)) {
    status.character_flags() |= 1;
    sprite_set = kAlternateSpriteSet;
  }
  call::sprites_init(rdram, sprite_set);
  run_calls(rdram, kBattleTableResets);
  call::load_rom_range(rdram, kBattleCodeRomStart, kBattleCodeRomEnd, kBattleCodeAddress);
  call::btl_init_battle(rdram);
  call::btl_save_field_state(rdram);
  call::setup_battle(rdram);
  const PlayerRecord player = player_record_ptr(rdram);
  data::battle_saved_player_flags2(rdram) = player.flags2();
  player.flags2() &= ~kFlagsClearedForBattle;
  data::battle_saved_time_freeze(rdram) = call::get_time_freeze_mode(rdram);
  call::set_time_freeze_mode(rdram, 0);
  data::game_flags(rdram) &= ~kFlagDrawNothing;
}

// What the battle overwrote of the loaded room, loaded again, and the player as it was.
void restore_field_after_battle(guest::Rdram rdram, RoomSetupRecord config, RoomCatalogEntry entry) {
  call::partner_request_change_quick(rdram, static_cast<int32_t>(player_stats(rdram).current_partner()));
  call::load_map_script_overlay(rdram);
  reload_room_memory(rdram, config, entry);
  {
    guest::Frame frame(rdram);
    const guest::addr_t size = frame.bytes(4);
    const uint32_t textures = call::locate_asset_in_archive(rdram, data::kAreaTextureAssetName, size);
    call::texture_archive_load_for_tree(rdram, config.model_tree(), textures, guest::load<uint32_t>(rdram, size));
  }
  call::models_init_bounding_extents(rdram);
  call::npc_restore_sprites(rdram);
  player_record(rdram).flags2() = data::battle_saved_player_flags2(rdram);
  // A mode of 0 is not applied again: the battle's own stays.
  if (data::battle_saved_time_freeze(rdram) != 0)
    call::set_time_freeze_mode(rdram, data::battle_saved_time_freeze(rdram));
  call::switch_game_mode(rdram, kFieldMode);
}

}  // namespace

void state_init_battle(guest::Rdram rdram) { data::battle_state_byte(rdram) = kBattleWaiting; }
GUEST_FUNCTION(guest::kMainSection, 0x800338D0, state_init_battle)

void state_step_battle(guest::Rdram rdram) {
  const guest::Field<int8_t> byte = data::battle_state_byte(rdram);
  if (byte == kBattleWaiting) {
    // Drawing stops once the next picture goes to the list's second buffer.
    if (!drawing_into_frame_buffer(rdram, 1))
      return;
    byte = 4;
    data::game_flags(rdram) |= kFlagDrawNothing;
    call::si_post_reset_request(rdram);
  }
  if (byte >= 0) {
    if (byte > 0) {
      byte = static_cast<int8_t>(byte - 1);
      return;
    }
    set_up_battle(rdram);
    if (byte != kBattleRunning)
      return;
  }
  call::update_encounters(rdram);
  call::btl_update(rdram);
  call::step_all_npcs(rdram);
  call::update_item_entities(rdram);
  call::update_effects_frame(rdram);
  call::models_frame_step(rdram);
  call::update_cameras(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x800338E4, state_step_battle)

void state_drawUI_battle(guest::Rdram rdram) {
  call::draw_encounter_ui(rdram);
  if (data::battle_state_byte(rdram) < 0)
    call::btl_draw_ui(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033B54, state_drawUI_battle)

void state_init_end_battle(guest::Rdram rdram) {
  data::game_flags(rdram) |= kFlagDrawNothing;
  call::si_post_reset_request(rdram);
  data::battle_state_byte(rdram) = kBattleWaiting;
}
GUEST_FUNCTION(guest::kMainSection, 0x80033B88, state_init_end_battle)

// Nothing is drawn until the restore, on the fifth step.
void state_step_end_battle(guest::Rdram rdram) {
  const guest::Field<int8_t> byte = data::battle_state_byte(rdram);
  if (byte < 0)
    return;
  byte = static_cast<int8_t>(byte - 1);
  if (byte != 0)
    return;
  const GameStatusRecord status = game_status(rdram);
  byte = kBattleRunning;
  call::gfx_set_frame_buffers(rdram, data::kBattleFrameBuffers, kThreeFrameBuffers);
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  call::rumble_resume_all(rdram);
  call::sound_loops_stop_all(rdram);
  const RoomSetupRecord config = call::get_loaded_map_config(rdram);
  const RoomCatalogEntry entry = current_room_entry(rdram);
  call::btl_restore_field_state(rdram);
  status.in_battle() = kContextField;
  call::empty_world_hook(rdram);
  call::battle_heap_release(rdram);
  call::sound_loops_restart_or_clear(rdram, 1);
  status.character_flags() &= static_cast<uint8_t>(~1);
  call::battle_heap_init(rdram);
  call::sprites_init(rdram, static_cast<int32_t>(status.battle_sprite_set()));
  run_calls(rdram, kFieldTableSelects);
  // A battle lost for good has made the defeat's map the destination: the map change
  // takes the player there, and the room the battle left is not restored. The defeat's
  // picture is black already: the change starts at its load, since its exit transition
  // would step that room's characters on colliders the battle's memory has overwritten.
  if (battle_lost_for_good(rdram)) {
    switch_to_map_change_covered(rdram);
    return;
  }
  if ((status.battle_flags() & kBattleFlagDemo) == 0) {
    restore_field_after_battle(rdram, config, entry);
    return;
  }
  // A demo battle goes back to the demo with the room as the battle left it.
  call::npc_restore_sprites(rdram);
  player_record(rdram).flags2() = data::battle_saved_player_flags2(rdram);
  call::switch_game_mode(rdram, kDemoMode);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033BC0, state_step_end_battle)

void state_drawUI_end_battle(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80033E64, state_drawUI_end_battle)

}  // namespace game
