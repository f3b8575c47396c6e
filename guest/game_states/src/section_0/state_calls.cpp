/*
 * Holds the ordered lists of system resets that the game states share, and the runner that works
 * through one of them. Arguments such as a sprite set are already bound into a step, so run_calls
 * passes it nothing but the guest memory. The caller answers for the context: status fields that a
 * step depends on must be set before the list runs.
 */
#include "state_calls.h"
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

namespace game::states {

void run_calls(guest::Rdram rdram, std::span<const guest::Step> calls) {
  for (const guest::Step call : calls)
    call(rdram);
}

// The end of the demo runs this list and then kFullResetTail straight after it, with the general
// heap first.
const guest::Step kFullResetHead[11] = {
    guest::step<call::general_heap_init>,     guest::step<call::render_queue_init>,
    guest::step<call::render_hook_list_init>, guest::step<call::reset_script_tables>,
    guest::step<call::init_all_cameras>,      guest::step<call::sprites_init, 0>,
    guest::step<call::entity_models_init>,    guest::step<call::animators_init>,
    guest::step<call::models_init>,           guest::step<call::sprite_shading_init>,
    guest::step<call::background_clear>,
};

const guest::Step kFullResetTail[14] = {
    guest::step<call::hud_elements_init>,    guest::step<call::trigger_list_init>,
    guest::step<call::msg_system_init>,      guest::step<call::entities_init, 0>,
    guest::step<call::screen_overlays_init>, guest::step<call::clear_player_record>,
    guest::step<call::reset_npc_list>,       guest::step<call::player_data_reset>,
    guest::step<call::clear_battle_state>,   guest::step<call::reset_encounter_status>,
    guest::step<call::reset_effect_system>,  guest::step<call::item_entities_init>,
    guest::step<call::save_vars_clear>,      guest::step<call::reset_collision_heap>,
};

// Lighter than the full pair: it has no step for the general heap, the player record, the player
// data or the save variables, and entities_init gets 1 where kFullResetTail gives 0.
const guest::Step kPictureScreenResets[11] = {
    guest::step<call::reset_script_tables>, guest::step<call::render_hook_list_init>,
    guest::step<call::render_queue_init>,   guest::step<call::sprites_init, 0>,
    guest::step<call::animators_init>,      guest::step<call::entity_models_init>,
    guest::step<call::reset_npc_list>,      guest::step<call::hud_elements_init>,
    guest::step<call::background_clear>,    guest::step<call::entities_init, 1>,
    guest::step<call::reset_effect_system>,
};

// state_step_end_battle runs these once in_battle is kContextField again, to select the field's
// tables after a battle.
const guest::Step kFieldTableSelects[12] = {
    guest::step<call::models_select_lists>,       guest::step<call::sprite_shading_select_profiles>,
    guest::step<call::entity_models_reselect>,    guest::step<call::animators_select_table>,
    guest::step<call::render_hook_list_select>,   guest::step<call::hud_elements_set_battle_buffer, 0, 0>,
    guest::step<call::hud_elements_switch_table>, guest::step<call::item_entities_reselect>,
    guest::step<call::select_script_tables>,      guest::step<call::select_npc_list>,
    guest::step<call::entity_tables_select>,      guest::step<call::trigger_list_select>,
};

}  // namespace game::states
