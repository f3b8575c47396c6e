/*
 * Refreshes the partner's copy of the controller input, then moves a waiting request into the
 * command word with its step back at 0. Only the done command has an effect here: it clears the
 * change-pending flag. Any other command stays in the command word from call to call until a new
 * request replaces it.
 */
#include "boot_core/game_status.h"
#include "guest/resident_sections.h"
#include "player_data/partner_action.h"
#include "player_data/partner_state.h"

namespace game {

namespace {

void copy_partner_inputs(guest::Rdram rdram) {
  const PartnerActionRecord action = partner_action(rdram);
  // A held lock zeroes the inputs instead of skipping the copy, so a button from the last frame
  // cannot seem still held.
  if (action.lock_count() != 0) {
    action.stick_x() = 0;
    action.stick_y() = 0;
    action.held_buttons() = 0;
    action.pressed_buttons() = 0;
    action.repeat_buttons() = 0;
    return;
  }
  const GameStatusRecord status = game_status(rdram);
  // Only four controllers exist; any other number reads the player's own.
  const int32_t controller = status.partner_controller() < 4 ? status.partner_controller() : 0;
  action.stick_x() = status.stick_x(controller);
  action.stick_y() = status.stick_y(controller);
  action.held_buttons() = status.buttons_held(controller);
  action.pressed_buttons() = status.buttons_pressed(controller);
  action.repeat_buttons() = status.buttons_repeat(controller);
}

}  // namespace

void _use_partner_ability(guest::Rdram rdram) {
  copy_partner_inputs(rdram);
  if (const int32_t request = partner_command_request(rdram); request != 0) {
    partner_command(rdram) = request;
    partner_command_step(rdram) = 0;
    partner_command_request(rdram) = 0;
  }
  // The other commands need the partner overlays; they wait in the command word.
  if (partner_command(rdram) == kPartnerCommandDone)
    partner_change_pending(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA6CC, _use_partner_ability)

}  // namespace game
