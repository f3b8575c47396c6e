#include "game_states/state_field.h"

#include "game_states/game_mode_slots.h"
#include "guest/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {
constexpr guest::addr_t kStateDrawLateUiField = 0x80035DCC;
}  // namespace

void state_init_field(guest::Rdram rdram) { set_game_mode_ui_draw(rdram, 0, kStateDrawLateUiField); }
GUEST_FUNCTION(guest::kMainSection, 0x80035D30, state_init_field)

// The encounters run first, so an encounter begun this frame sees the NPCs and the
// player where the last frame left them.
void state_step_field(guest::Rdram rdram) { step_field_systems(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80035D54, state_step_field)

void state_drawUI_field(guest::Rdram rdram) {
  for (const addr_t draw : {kStatusBarFrame, kDrawEncounterUi, kStepDeferredFrees})
    guest::call(rdram, draw);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035DA0, state_drawUI_field)

void state_drawLateUI_field(guest::Rdram rdram) { guest::call(rdram, kDrawEncounterBannerLayer); }
GUEST_FUNCTION(guest::kMainSection, 0x80035DCC, state_drawLateUI_field)

}  // namespace game
