/*
 * Small helpers the action commands share for the mode check, HUD elements, difficulty table and
 * closing linger. They work on the one action command state, where an element is known by its slot
 * k and its id is looked up on each call. A command fills the slots at init, then shows, places
 * and draws them by slot, and destroys them at the end.
 */
#include "action_commands/command_frame.h"
#include "action_commands/command_hud_scripts.h"

#include <algorithm>

#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"

namespace game {

bool command_mode_off(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // Mode 0 means no command runs. The result is cleared here, and a caller that gets true must
  // return before it touches the command state.
  if (battle.action_command_mode() != 0)
    return false;
  battle.action_result() = 0;
  return true;
}

int32_t create_command_element(guest::Rdram rdram, guest::addr_t script, int32_t x, int32_t y, uint32_t flags,
                               int32_t key, bool opaque) {
  const int32_t id = call::hud_element_alloc(rdram, script);
  call::hud_element_add_flags(rdram, id, flags);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_set_byte_44(rdram, id, key);
  if (opaque)
    call::hud_element_set_opacity(rdram, id, 255);
  return id;
}

void reveal_command_element(guest::Rdram rdram, int32_t k) {
  const ActionCommandState state = action_command_state(rdram);
  // With show_hud at 0 the hidden flag stays on, so the command still runs but its element is not
  // revealed.
  if (state.show_hud() != 0)
    call::hud_element_remove_flags(rdram, state.hud_element_ids(k), kCommandElementHidden);
}

void show_command_elements(guest::Rdram rdram, int32_t count) {
  const ActionCommandState state = action_command_state(rdram);
  for (int32_t k = 0; k < count; ++k) {
    call::hud_element_set_opacity(rdram, state.hud_element_ids(k), 255);
    reveal_command_element(rdram, k);
  }
}

void place_command_element(guest::Rdram rdram, int32_t k, int32_t dx, int32_t dy) {
  const ActionCommandState state = action_command_state(rdram);
  call::hud_element_set_screen_pos(rdram, state.hud_element_ids(k), state.hud_x() + dx, state.hud_y() + dy);
}

void draw_command_elements(guest::Rdram rdram, std::initializer_list<int32_t> elements) {
  const ActionCommandState state = action_command_state(rdram);
  for (const int32_t k : elements)
    call::hud_element_draw(rdram, state.hud_element_ids(k));
}

void destroy_command_elements(guest::Rdram rdram, int32_t count) {
  const ActionCommandState state = action_command_state(rdram);
  // Covers slots 0 to count - 1, so each of them must hold an element the command created.
  for (int32_t k = 0; k < count; ++k)
    call::hud_element_destroy(rdram, state.hud_element_ids(k));
}

void slide_command_hud(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Moves one step per call and stops exactly at the resting place, even when the last step would
  // overshoot.
  state.hud_x() = static_cast<int16_t>(std::min<int32_t>(state.hud_x() + kCommandHudSlideStep, kCommandHudX));
}

int32_t command_table_entry(guest::Rdram rdram) {
  const guest::addr_t table = battle_record(rdram).action_command_table();
  // Entries are 4 bytes wide, so difficulty 3 reads at table + 12. Init must have set the table
  // and start the difficulty; the index is not range-checked.
  return guest::load<int32_t>(rdram, table + 4 * static_cast<uint32_t>(action_command_state(rdram).difficulty()));
}

void linger_command(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The call that finds the timer at 0 does the freeing, so a timer of 2 lasts for three calls.
  if (state.phase_timer() == 0)
    call::action_command_free(rdram);
  else
    state.phase_timer() -= 1;
}

}  // namespace game
