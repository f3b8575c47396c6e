#include "game_states/state_field.h"

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "game_states/game_mode_slots.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

void state_init_field(guest::Rdram rdram) {
  call::set_game_mode_ui_draw(rdram, 0, call::state_drawLateUI_field.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035D30, state_init_field)

// The encounters run first, so an encounter begun this frame sees the NPCs and the
// player where the last frame left them.
void state_step_field(guest::Rdram rdram) { step_field_systems(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80035D54, state_step_field)

void state_drawUI_field(guest::Rdram rdram) {
  call::status_bar_frame(rdram);
  call::draw_encounter_ui(rdram);
  call::step_deferred_frees(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035DA0, state_drawUI_field)

void state_drawLateUI_field(guest::Rdram rdram) { call::draw_encounter_banner_layer(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80035DCC, state_drawLateUI_field)

}  // namespace game
