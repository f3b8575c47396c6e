#pragma once

// The partner manager's state words and the entries of it that the game states call.
// It grows here with the partner manager.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "system_library/matrix.h"

namespace game {

inline constexpr guest::Global<int32_t> partner_current{0x8010CFD8};  // partner number, 0 = none
inline constexpr guest::Global<int32_t> partner_change_pending{0x8010CFE0};
inline constexpr guest::Global<int32_t> partner_requested{0x8010CFE4};
inline constexpr guest::Global<int32_t> partner_command_request{0x8010CFE8};  // non-zero: a new command
inline constexpr guest::Global<uint32_t> partner_descriptor{0x8010CFEC};
inline constexpr guest::Global<int32_t> partner_ability_script_id{0x8010CFDC};
inline constexpr guest::Global<int16_t> partner_follow_substate{0x8010CFCA};
inline constexpr guest::Global<int32_t> partner_entry_mode{0x8010CFC4};
// The command the command machine carries out, taken from the request word, and its step.
inline constexpr guest::Global<int32_t> partner_command{0x8010CD30};
inline constexpr guest::Global<int32_t> partner_command_step{0x8010CD34};
// Kept across frames and rooms.
inline constexpr guest::GlobalRecord<Vec3f> partner_saved_pos{0x800F833C};

// The partner kinds' nine animation ids each (cartridge data), by partner kind.
struct PartnerAnimRow : guest::Record<PartnerAnimRow, 0x24> {
  using Record::Record;
  GUEST_ARRAY(uint32_t, animation, 0x00, 9);
};
inline constexpr guest::GlobalRecordArray<PartnerAnimRow, 12> partner_anim_table{0x800F8348};

// Commands of the command machine that a change request or a room load writes.
inline constexpr int32_t kPartnerCommandDone = 1;  // no partner after a room load; ends a command
inline constexpr int32_t kPartnerCommandSwapQuick = 2;
inline constexpr int32_t kPartnerCommandPutAway = 4;
inline constexpr int32_t kPartnerCommandBringOut = 6;
inline constexpr int32_t kPartnerCommandRoomEntry = 9;

// Requests the change to `partner` (0 puts the partner away) without the swap's
// animation; returns the command written, 1 when the partner is already current.
int32_t partner_request_change_quick(guest::Rdram rdram, int32_t partner);
// The world start's reset of the partner state.
void partner_state_reset(guest::Rdram rdram);
// The partner's part in encounters: taking over a contact with an enemy, halting for a
// battle and starting again after it.
int32_t partner_claims_enemy_contact(guest::Rdram rdram, guest::addr_t npc);
void partner_halt_for_battle(guest::Rdram rdram);
void partner_resume_after_battle(guest::Rdram rdram);
void partner_set_follow_substate(guest::Rdram rdram, int16_t value);
// Puts the partner follow parameter back to 40.0.
void partner_reset_follow_param(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF3A4, partner_reset_follow_param)
void partner_action_lock(guest::Rdram rdram);
void partner_action_unlock(guest::Rdram rdram);

// Requests the change to `partner` (0 puts the partner away) with the swap's animation;
// returns 1 when the partner is already current.
int32_t partner_request_change(guest::Rdram rdram, int32_t partner);
GUEST_PENDING(guest::kSection1, 0x800EB168, partner_request_change)
// 0 when a partner is out whose descriptor forbids the player to act now, else 1.
int32_t partner_permits_player(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EB3E0, partner_permits_player)
// Starts the current partner's field ability when it may start now.
void partner_try_use_ability(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EB314, partner_try_use_ability)
// Sets the partner up for a new room, after the room's own set-up.
void partner_room_init(guest::Rdram rdram);
// The partner command machine, run every frame by the front-UI render hook the room's
// set-up adds: copies the partner's controller inputs, takes a new command from the
// request word and carries it out. So far it carries out only command 1 (end).
void _use_partner_ability(guest::Rdram rdram);
// Loads the current partner's overlay and creates its NPC, hidden.
void partner_load_and_create(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EA5D0, partner_load_and_create)

// The follow machine's entries scripts steer it with.
void partner_clear_follow_state(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF43C, partner_clear_follow_state)
// 1 when word +0x0C of the current descriptor is 0, else 0.
int32_t partner_descriptor_flag_clear(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EA5A4, partner_descriptor_flag_clear)
// 1 when the current descriptor's permission routine refuses the partner NPC, else 0.
int32_t partner_permit_refused(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EB42C, partner_permit_refused)
// Fills the follow trail with the NPC's position.
void partner_reset_follow_trail(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EF45C, partner_reset_follow_trail)
void partner_resume_following(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF328, partner_resume_following)
void partner_set_follow_mode_15(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF3E4, partner_set_follow_mode_15)
void partner_set_follow_mode_40(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF300, partner_set_follow_mode_40)
void partner_set_follow_mode_50(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF314, partner_set_follow_mode_50)

// The partner's hops out of and back into the player, and the walking and flying
// follow, which the partner overlays run (the NPC is the partner's).
void partner_emerge_begin(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EECC4, partner_emerge_begin)
int32_t partner_emerge_step(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EECE8, partner_emerge_step)
void partner_retreat_begin(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EE994, partner_retreat_begin)
int32_t partner_retreat_step(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EE9B8, partner_retreat_step)
void partner_walking_init(guest::Rdram rdram, guest::addr_t npc, int32_t first);
GUEST_PENDING(guest::kSection1, 0x800EB8A8, partner_walking_init)
void partner_walking_trail_record(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EBA3C, partner_walking_trail_record)
void partner_walking_update(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800EBB40, partner_walking_update)
void partner_flying_init(guest::Rdram rdram, guest::addr_t npc, int32_t first);
GUEST_PENDING(guest::kSection1, 0x800ED310, partner_flying_init)
void partner_flying_trail_record(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800ED4B8, partner_flying_trail_record)
void partner_flying_update(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(guest::kSection1, 0x800ED5D0, partner_flying_update)
// 1 when the player may start partner `partner`'s ability now, else 0.
int32_t partner_can_start_ability(guest::Rdram rdram, int32_t partner);
GUEST_PENDING(guest::kSection1, 0x800EA52C, partner_can_start_ability)
// Asks the manager to stop the partner's ability and stops the partner's script.
void partner_stop_ability(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EB7CC, partner_stop_ability)
// Turns the player to face across the screen; the side it chose (0 or 1).
int32_t player_turn_sideways(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800EF4E0, player_turn_sideways)

}  // namespace game
