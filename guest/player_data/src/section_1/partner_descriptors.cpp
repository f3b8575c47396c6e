// The resident entries that reach the current partner's overlay through its descriptor:
// its callbacks and scripts around abilities, encounters and battles, and the field item
// use, which brings in the item-use overlay the same way.

#include "player_data/partner_descriptors.h"

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"
#include "player_data/player_stats.h"

namespace game {

// The slot goes to the used-item word and the item's id to the script. The returned script id lets
// the caller follow the use to its end.
int32_t field_use_item(guest::Rdram rdram, int32_t slot) {
  data::used_item_index(rdram) = slot;
  const int16_t item = player_stats(rdram).items(slot);
  const FieldItemOverlay overlay = field_item_overlay(rdram);
  // The overlay is loaded before the launch, so its use script is in memory when the script
  // starts.
  call::load_rom_range(rdram, overlay.rom_start(), overlay.rom_end(), kFieldItemOverlayAddress);
  const ScriptInstance script = call::launch_script(rdram, overlay.use_script(), 1, 0);
  // The new script gets the item id through its local word 10, written after the launch because
  // the instance does not exist before.
  script.localWords(10) = item;
  return script.scriptId();
}
GUEST_FUNCTION(guest::kSection1, 0x800EA400, field_use_item)

int32_t partner_ability_not_active(guest::Rdram rdram) {
  return partner_action(rdram).partner_ability_active() == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA514, partner_ability_not_active)

int32_t callback_always_true(guest::Rdram) { return 1; }
GUEST_FUNCTION(guest::kSection1, 0x800EA524, callback_always_true)

int32_t partner_can_start_ability(guest::Rdram rdram, int32_t partner) {
  const PlayerRecord player = player_record(rdram);
  // This flag refuses every partner, before the action state is looked at.
  if ((player.flags() & 0x800) != 0)
    return 0;
  // As an unsigned byte, a negative state becomes large and fails the test below: -1 reads as 255.
  // State 33 passes for partners 4 and 9 only.
  const uint8_t action = static_cast<uint8_t>(player.action_state());
  if (action <= 2)
    return 1;
  return (partner == 4 || partner == 9) && action == 33 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA52C, partner_can_start_ability)

// The callers ask only with a partner out; without one there is no descriptor to read,
// and the answer is that of a partner without a flying follow or a refusal.
int32_t partner_is_walker(guest::Rdram rdram) {
  return data::partner_descriptor(rdram) == 0 || current_partner_descriptor(rdram).is_flying() == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA5A4, partner_is_walker)

int32_t partner_permits_player(guest::Rdram rdram) {
  if (data::partner_current(rdram) == 0)
    return 1;
  const uint32_t permits = current_partner_descriptor(rdram).can_player_act();
  // A descriptor without this callback permits the player; only a callback that returns 0 forbids.
  return permits != 0 && call_partner_slot<int32_t>(rdram, permits) == 0 ? 0 : 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB3E0, partner_permits_player)

int32_t partner_ability_refused(guest::Rdram rdram) {
  if (data::partner_descriptor(rdram) == 0)
    return 0;
  const uint32_t can_use = current_partner_descriptor(rdram).can_use_ability();
  // The sense is turned round from the callback: its 0, meaning the ability cannot be used,
  // becomes 1 here. No callback means no refusal.
  return can_use != 0 && call_partner_slot<int32_t>(rdram, can_use) == 0 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB42C, partner_ability_refused)

int32_t partner_test_enemy_collision(guest::Rdram rdram, NpcRecord enemy) {
  if (data::partner_current(rdram) == 0)
    return 0;
  const uint32_t test = current_partner_descriptor(rdram).test_enemy_collision();
  // The callback gets the partner NPC first and the enemy's address second, and its result is
  // passed on unchanged.
  return test == 0 ? 0 : call_partner_slot<int32_t>(rdram, test, enemy.address());
}
GUEST_FUNCTION(guest::kSection1, 0x800EB5E4, partner_test_enemy_collision)

uint32_t partner_descriptor_word_3c(guest::Rdram rdram) {
  return data::partner_descriptor(rdram) == 0 ? 0 : current_partner_descriptor(rdram).aux_script();
}
GUEST_FUNCTION(guest::kSection1, 0x800EB638, partner_descriptor_word_3c)

void partner_interrupt(guest::Rdram rdram) {
  if (data::partner_current(rdram) == 0)
    return;
  // The script is stopped before the callback runs and is not started again here;
  // partner_post_battle does that.
  if (partner_script_alive(rdram))
    stop_partner_script(rdram);
  if (const uint32_t pre_battle = current_partner_descriptor(rdram).pre_battle())
    call_partner_slot<void>(rdram, pre_battle);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB658, partner_interrupt)

void partner_post_battle(guest::Rdram rdram) {
  if (data::partner_current(rdram) == 0)
    return;
  // start_partner_script overwrites the stored script id, so a script still running must be
  // stopped first or nothing here could reach it again.
  if (partner_script_alive(rdram))
    stop_partner_script(rdram);
  const PartnerDescriptor descriptor = current_partner_descriptor(rdram);
  start_partner_script(rdram, descriptor.update_script());
  // The command machine takes this on its next pass, dropping whatever command was in progress,
  // and then goes idle.
  data::partner_command_request(rdram) = kPartnerCommandDone;
  // Cleans up after ability 6 when partner 6 is no longer the current one: with partner 4 and
  // ability id 6 the two low flag bits and the id are cleared, with partner 6 both stay.
  if (player_stats(rdram).current_partner() != 6 && partner_action(rdram).partner_ability_id() == 6) {
    player_record(rdram).flags2() &= ~0x3u;
    partner_action(rdram).partner_ability_id() = 0;
  }
  if (const uint32_t post_battle = descriptor.post_battle())
    call_partner_slot<void>(rdram, post_battle);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB6C4, partner_post_battle)

void partner_stop_ability(guest::Rdram rdram) {
  // The script stops at once below, while the request waits for the machine's next pass. The
  // silence command never finishes by itself, so the partner stays without a script until another
  // request.
  data::partner_command_request(rdram) = kPartnerCommandSilence;
  if (partner_script_alive(rdram))
    stop_partner_script(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB7CC, partner_stop_ability)

void partner_suspend_script(guest::Rdram rdram) {
  // Suspending keeps the script and its id, so partner_resume_script can find the same one later.
  if (data::partner_current(rdram) != 0 && partner_script_alive(rdram))
    call::suspend_scripts_with_id(rdram, data::partner_script_id(rdram).get());
}
GUEST_FUNCTION(guest::kSection1, 0x800EB818, partner_suspend_script)

void partner_resume_script(guest::Rdram rdram) {
  if (data::partner_current(rdram) != 0 && partner_script_alive(rdram))
    call::resume_scripts_with_id(rdram, data::partner_script_id(rdram).get());
}
GUEST_FUNCTION(guest::kSection1, 0x800EB860, partner_resume_script)

void partner_empty_hook(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800EFD00, partner_empty_hook)

}  // namespace game
