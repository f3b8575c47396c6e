// The partner manager's requests and entries: change requests, the ability request, the
// partner NPC's creation and deletion, the set-up at room entry and the world start's
// reset.

#include "player_data/partner_state.h"

#include <cstdio>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_npc.h"
#include "recomp/overlays.h"

namespace game {

namespace {

// The commands one request function writes for each kind of change.
struct ChangeCommands {
  int32_t bring_out, swap, put_away;
  bool saves_position;  // bringing out from none starts the partner where the player stands
  bool clears_ability;
};
constexpr ChangeCommands kChange{kPartnerCommandBringOut, kPartnerCommandSwap, kPartnerCommandPutAway, true, false};
constexpr ChangeCommands kChangeAlt{kPartnerCommandBringOutQuick, kPartnerCommandSwap, kPartnerCommandPutAwayQuick,
                                    false, false};
constexpr ChangeCommands kChangeQuick{kPartnerCommandBringOut, kPartnerCommandSwapQuick, kPartnerCommandPutAway, true,
                                      true};

void save_player_position(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  partner_saved_pos(rdram).set(player.pos_x(), player.pos_y(), player.pos_z());
}

int32_t request_change(guest::Rdram rdram, int32_t partner, const ChangeCommands& commands) {
  if (partner == data::partner_current(rdram))
    return 1;
  data::partner_change_pending(rdram) = 1;
  data::partner_requested(rdram) = partner;
  if (commands.clears_ability) {
    partner_action(rdram).partner_ability_active() = 0;
    partner_action(rdram).ability_sub_flag() = 0;
  }
  int32_t command;
  if (data::partner_current(rdram) == 0) {
    if (commands.saves_position)
      save_player_position(rdram);
    command = commands.bring_out;
  } else {
    command = partner != 0 ? commands.swap : commands.put_away;
  }
  data::partner_command_request(rdram) = command;
  return command;
}

}  // namespace

int32_t partner_request_change(guest::Rdram rdram, int32_t partner) { return request_change(rdram, partner, kChange); }
GUEST_FUNCTION(guest::kSection1, 0x800EB168, partner_request_change)

int32_t partner_request_change_quick(guest::Rdram rdram, int32_t partner) {
  return request_change(rdram, partner, kChangeQuick);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB200, partner_request_change_quick)

int32_t partner_request_change_alt(guest::Rdram rdram, int32_t partner) {
  return request_change(rdram, partner, kChangeAlt);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB2A4, partner_request_change_alt)

int32_t partner_try_use_ability(guest::Rdram rdram) {
  if (call::encounter_blocks_actions(rdram) != 0 || data::partner_descriptor(rdram) == 0)
    return 0;
  if (const uint32_t can_use = current_partner_descriptor(rdram).can_use_ability();
      can_use != 0 && call_partner_slot<int32_t>(rdram, can_use) == 0)
    return 0;
  if (game_status(rdram).partner_controller() != 0 && (partner_action(rdram).held_buttons() & 0x4000) != 0) {
    call::sound_start(rdram, 0x21D);
    return 0;
  }
  if (data::partner_current(rdram) == 0)
    return 0;
  data::partner_change_pending(rdram) = 1;
  data::partner_command_request(rdram) = kPartnerCommandUseAbility;
  call::_use_partner_ability(rdram);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB314, partner_try_use_ability)

void partner_load_and_create(guest::Rdram rdram) {
  const PartnerDescriptor descriptor = partner_descriptor_table(rdram, data::partner_current(rdram));
  data::partner_descriptor(rdram) = descriptor.address();
  // The new overlay is copied over the old one: the old partner's code goes whole, also
  // at the addresses where the new overlay has no function of its own.
  if (descriptor.rom_end() > descriptor.rom_start())
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(descriptor.load_address().get()),
                                                  descriptor.rom_end() - descriptor.rom_start());
  call::load_rom_range(rdram, descriptor.rom_start(), descriptor.rom_end(), descriptor.load_address());
  guest::Frame frame(rdram);
  const NpcCreateInfo blueprint = frame.alloc<NpcCreateInfo>();
  blueprint.flags() = 0x04000100;
  blueprint.animation() = descriptor.npc_anim();
  blueprint.update_callback() = 0;
  blueprint.draw_callback() = 0;
  const int32_t index = call::create_npc_basic(rdram, blueprint);
  data::partner_npc_index(rdram) = index;
  const NpcRecord npc = call::npc_by_list_index(rdram, index);
  data::partner_npc(rdram) = npc.address();
  npc.npc_id() = -4;  // the partner NPC's id everywhere
  npc.collision_diameter() = 10;
  npc.collision_height() = 10;
  npc.pos().set(0.0f, -1000.0f, 0.0f);
  npc.scale().set(0.0f, 0.0f, 0.0f);  // the command machine shows it
  data::partner_whirl_entity(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA5D0, partner_load_and_create)

void partner_delete_npc(guest::Rdram rdram) { call::delete_npc_by_index(rdram, data::partner_npc_index(rdram).get()); }
GUEST_FUNCTION(guest::kSection1, 0x800EA6A8, partner_delete_npc)

void partner_room_init(guest::Rdram rdram) {
  call::fill_zero(rdram, partner_action.address, PartnerActionRecord::kSize);
  call::render_hook_add_front_ui(rdram, call::_use_partner_ability.address, 0);
  data::partner_change_pending(rdram) = 1;
  data::partner_command_request(rdram) = kPartnerCommandRoomEntry;
  // A partner number past the descriptor table (a damaged save) would load whatever
  // follows the table as an overlay: the room starts without a partner instead.
  if (const int8_t saved = player_stats(rdram).current_partner(); saved < 0 || saved >= kPartnerDescriptorCount) {
    std::fprintf(stderr, "[WARN] partner %d has no descriptor; the room starts without a partner\n", saved);
    player_stats(rdram).current_partner() = 0;
  }
  data::partner_current(rdram) = player_stats(rdram).current_partner();
  // A partner ability that was in use as the last room was left goes on in this one.
  if (const GameStatusRecord status = game_status(rdram); status.steed_state() != 0) {
    partner_action(rdram).partner_ability_active() = 1;
    status.steed_state() = 0;
  }
  data::partner_descriptor(rdram) = 0;
  save_player_position(rdram);
  if (data::partner_current(rdram) == 0) {
    data::partner_command_request(rdram) = kPartnerCommandDone;
    return;
  }
  call::partner_load_and_create(rdram);
  NpcRecord(rdram, data::partner_npc(rdram)).scale().set(1.0f, 1.0f, 1.0f);
  call::_use_partner_ability(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB474, partner_room_init)

void partner_state_reset(guest::Rdram rdram) {
  data::partner_current(rdram) = 0;
  data::partner_change_pending(rdram) = 0;
  data::partner_command_request(rdram) = 0;
  data::partner_entry_mode(rdram) = 0;
  data::partner_descriptor(rdram) = 0;
  const PartnerActionRecord action = partner_action(rdram);
  action.partner_ability_active() = 0;
  action.partner_ability_id() = 0;
  action.ability_sub_flag() = 0;
  action.follow_button_flag() = 0;
  action.lock_count() = 0;
  action.cleared_358() = 0;
  partner_saved_pos(rdram).set(0.0f, 0.0f, 0.0f);
}
GUEST_FUNCTION(guest::kSection1, 0x800EB580, partner_state_reset)

}  // namespace game
