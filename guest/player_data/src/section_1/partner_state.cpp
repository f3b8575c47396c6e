#include "player_data/partner_state.h"

#include "boot_core/game_status.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_states/npc_record.h"
#include "guest/resident_sections.h"
#include "player_data/partner_action.h"
#include "player_data/partner_npc.h"
#include "player_data/player_stats.h"
#include "player_movement/player_record.h"
#include "script_interpreter/script_instance.h"

namespace game {

int32_t partner_request_change_quick(guest::Rdram rdram, int32_t partner) {
  if (partner == partner_current(rdram))
    return 1;
  partner_change_pending(rdram) = 1;
  partner_requested(rdram) = partner;
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).ability_sub_flag() = 0;
  int32_t command;
  if (partner_current(rdram) != 0) {
    command = partner != 0 ? kPartnerCommandSwapQuick : kPartnerCommandPutAway;
  } else {
    // The new partner comes out where the player stands.
    const PlayerRecord player = player_record(rdram);
    partner_saved_pos(rdram).x() = player.pos_x();
    partner_saved_pos(rdram).y() = player.pos_y();
    partner_saved_pos(rdram).z() = player.pos_z();
    command = kPartnerCommandBringOut;
  }
  partner_command_request(rdram) = command;
  return command;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB200, partner_request_change_quick)

void partner_state_reset(guest::Rdram rdram) {
  partner_current(rdram) = 0;
  partner_change_pending(rdram) = 0;
  partner_command_request(rdram) = 0;
  partner_entry_mode(rdram) = 0;
  partner_descriptor(rdram) = 0;
  const PartnerActionRecord action = partner_action(rdram);
  action.partner_ability_active() = 0;
  action.partner_ability_id() = 0;
  action.ability_sub_flag() = 0;
  action.follow_button_flag() = 0;
  action.lock_count() = 0;
  action.cleared_358() = 0;
  partner_saved_pos(rdram).x() = 0.0f;
  partner_saved_pos(rdram).y() = 0.0f;
  partner_saved_pos(rdram).z() = 0.0f;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB580, partner_state_reset)

void partner_room_init(guest::Rdram rdram) {
  call::fill_zero(rdram, partner_action.address, PartnerActionRecord::kSize);
  call::render_hook_add_front_ui(rdram, call::_use_partner_ability.address, 0);
  partner_change_pending(rdram) = 1;
  partner_command_request(rdram) = kPartnerCommandRoomEntry;
  partner_current(rdram) = player_stats(rdram).current_partner();
  // A partner ability that was in use as the last room was left goes on in this one.
  if (const GameStatusRecord status = game_status(rdram); status.steed_state() != 0) {
    partner_action(rdram).partner_ability_active() = 1;
    status.steed_state() = 0;
  }
  partner_descriptor(rdram) = 0;
  const PlayerRecord player = player_record(rdram);
  partner_saved_pos(rdram).set(player.pos_x(), player.pos_y(), player.pos_z());
  if (partner_current(rdram) == 0) {
    partner_command_request(rdram) = kPartnerCommandDone;
    return;
  }
  call::partner_load_and_create(rdram);
  if (const guest::addr_t npc = partner_npc(rdram); npc != 0)
    NpcRecord(rdram, npc).scale().set(1.0f, 1.0f, 1.0f);
  call::_use_partner_ability(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB474, partner_room_init)

namespace {

// The script services, reached through the lookup.
// The current partner's descriptor: its ability script and its encounter callbacks.
constexpr uint32_t kDescriptorAbilityScript = 0x18;
constexpr uint32_t kDescriptorClaimContact = 0x28;
constexpr uint32_t kDescriptorHaltForBattle = 0x34;
constexpr uint32_t kDescriptorResumeAfterBattle = 0x38;

uint32_t descriptor_entry(guest::Rdram rdram, uint32_t offset) {
  const guest::addr_t descriptor = partner_descriptor(rdram);
  return descriptor == 0 ? 0 : guest::load<uint32_t>(rdram, descriptor + offset);
}
void stop_ability_script(guest::Rdram rdram) {
  if (call::is_script_id_live(rdram, partner_ability_script_id(rdram).get()) != 0)
    call::stop_scripts_with_id(rdram, partner_ability_script_id(rdram).get());
}

}  // namespace

int32_t partner_claims_enemy_contact(guest::Rdram rdram, guest::addr_t npc) {
  const uint32_t claim = partner_current(rdram) != 0 ? descriptor_entry(rdram, kDescriptorClaimContact) : 0;
  return claim == 0
             ? 0
             : guest::call_pointer<int32_t(guest::addr_t, guest::addr_t)>(rdram, claim, partner_npc(rdram).get(), npc);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB5E4, partner_claims_enemy_contact)

void partner_halt_for_battle(guest::Rdram rdram) {
  if (partner_current(rdram) == 0)
    return;
  stop_ability_script(rdram);
  if (const uint32_t halt = descriptor_entry(rdram, kDescriptorHaltForBattle))
    guest::call_pointer<void(guest::addr_t)>(rdram, halt, partner_npc(rdram).get());
}
GUEST_FUNCTION(guest::kSection1, 0x800EB658, partner_halt_for_battle)

void partner_resume_after_battle(guest::Rdram rdram) {
  if (partner_current(rdram) == 0)
    return;
  stop_ability_script(rdram);
  if (const uint32_t source = descriptor_entry(rdram, kDescriptorAbilityScript)) {
    const ScriptInstance script = call::launch_script(rdram, source, 20, 0x20);
    partner_ability_script_id(rdram) = script.scriptId();
  }
  partner_command_request(rdram) = 1;
  if (const uint32_t resume = descriptor_entry(rdram, kDescriptorResumeAfterBattle))
    guest::call_pointer<void(guest::addr_t)>(rdram, resume, partner_npc(rdram).get());
}
GUEST_FUNCTION(guest::kSection1, 0x800EB6C4, partner_resume_after_battle)

}  // namespace game
