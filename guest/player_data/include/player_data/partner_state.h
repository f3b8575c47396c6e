#pragma once

// The partner manager's state words, its records and its entries: the change requests,
// the partner NPC's creation, the set-up at room entry, the command machine that carries
// the requests out frame by frame, and the callbacks into the current partner's overlay.

#include "data/player_data.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "player_data/partner_descriptors.h"
#include "player_data/partner_follow.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8010CFD8, partner_current, guest::Global<int32_t>)  // partner number, 0 = none
GUEST_DATA(guest::kNoSection, 0x8010CFE0, partner_change_pending, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFE4, partner_requested, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFE8, partner_command_request, guest::Global<int32_t>)  // non-zero: a new command
GUEST_DATA(guest::kNoSection, 0x8010CFEC, partner_descriptor,
           guest::Global<uint32_t>)  // its PartnerDescriptor, 0 = none
GUEST_DATA(guest::kNoSection, 0x8010CFD0, partner_npc_index, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFD4, partner_script, guest::Global<uint32_t>)  // its ScriptInstance
GUEST_DATA(guest::kNoSection, 0x8010CFDC, partner_script_id, guest::Global<int32_t>)
// How the partner enters for the next follow set-up: 1 room entry, 2 brought out without
// animation, 3 swapped in, 0 otherwise.
GUEST_DATA(guest::kNoSection, 0x8010CFC4, partner_entry_mode, guest::Global<int32_t>)
inline constexpr int32_t kEntryRoom = 1, kEntryQuick = 2, kEntrySwap = 3;
// The command the command machine carries out, taken from the request word, and its step.
GUEST_DATA(guest::kNoSection, 0x8010CD30, partner_command, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CD34, partner_command_step, guest::Global<int32_t>)
// Where a recreated partner NPC is placed; kept up to date by the follow updates.
inline constexpr guest::GlobalRecord<Vec3f> partner_saved_pos{0x800F833C};

// The partner kinds' nine animation ids each (cartridge data), by partner kind.
struct PartnerAnimRow : guest::Record<PartnerAnimRow, 0x24> {
  using Record::Record;
  GUEST_ARRAY(uint32_t, animation, 0x00, 9);
  GUEST_FIELD(uint32_t, slow_walk, 0x04);  // steps slower than 4.0 a frame
  GUEST_FIELD(uint32_t, jump, 0x08);
  GUEST_FIELD(uint32_t, fall, 0x0C);
  GUEST_FIELD(uint32_t, land, 0x10);
  GUEST_FIELD(uint32_t, idle, 0x14);
  GUEST_FIELD(uint32_t, walk, 0x18);
  GUEST_FIELD(uint32_t, slippery_jump, 0x20);  // a jump taken from a floor of collider flags 2 or 3
};
inline constexpr guest::GlobalRecordArray<PartnerAnimRow, 12> partner_anim_table{0x800F8348};

// The commands of the command machine (the request word names the one to enter next).
inline constexpr int32_t kPartnerCommandIdle = 0;
inline constexpr int32_t kPartnerCommandDone = 1;  // ends a command
inline constexpr int32_t kPartnerCommandSwapQuick = 2;
inline constexpr int32_t kPartnerCommandSwap = 3;
inline constexpr int32_t kPartnerCommandPutAway = 4;
inline constexpr int32_t kPartnerCommandPutAwayQuick = 5;
inline constexpr int32_t kPartnerCommandBringOut = 6;
inline constexpr int32_t kPartnerCommandBringOutQuick = 7;
inline constexpr int32_t kPartnerCommandUseAbility = 8;
inline constexpr int32_t kPartnerCommandRoomEntry = 9;
inline constexpr int32_t kPartnerCommandSilence = 10;

// Partner scripts run at this priority with these state flags, in this group.
inline constexpr int32_t kPartnerScriptPriority = 20;
inline constexpr int32_t kPartnerScriptState = 0x20;
inline constexpr uint8_t kPartnerScriptGroup = 10;

// Change requests: `partner` 0 puts the partner away. Each returns the command written,
// 1 when the partner is already current (then nothing changes).
int32_t partner_request_change(guest::Rdram rdram, int32_t partner);
int32_t partner_request_change_alt(guest::Rdram rdram, int32_t partner);
int32_t partner_request_change_quick(guest::Rdram rdram, int32_t partner);
// Requests the partner's field ability when it may start now; 1 when requested.
int32_t partner_try_use_ability(guest::Rdram rdram);
// The world start's reset of the partner state.
void partner_state_reset(guest::Rdram rdram);
// Sets the partner up for a new room, after the room's own set-up.
void partner_room_init(guest::Rdram rdram);
// The command machine, run every frame by the front-UI render hook the room's set-up adds.
void _use_partner_ability(guest::Rdram rdram);
// Loads the current partner's overlay and creates its NPC, hidden below the room.
void partner_load_and_create(guest::Rdram rdram);
void partner_delete_npc(guest::Rdram rdram);

// The current descriptor and its callbacks.
int32_t partner_ability_not_active(guest::Rdram rdram);
int32_t partner_is_walker(guest::Rdram rdram);  // a partner must be out
int32_t partner_permits_player(guest::Rdram rdram);
int32_t partner_ability_refused(guest::Rdram rdram);  // a partner must be out
uint32_t partner_descriptor_word_3c(guest::Rdram rdram);
int32_t partner_test_enemy_collision(guest::Rdram rdram, NpcRecord enemy);
void partner_interrupt(guest::Rdram rdram);
void partner_post_battle(guest::Rdram rdram);
void partner_stop_ability(guest::Rdram rdram);
void partner_suspend_script(guest::Rdram rdram);
void partner_resume_script(guest::Rdram rdram);
void partner_action_lock(guest::Rdram rdram);
void partner_action_unlock(guest::Rdram rdram);
// Whether the player may start partner `partner`'s ability in its present action.
int32_t partner_can_start_ability(guest::Rdram rdram, int32_t partner);
int32_t callback_always_true(guest::Rdram rdram);
void partner_empty_hook(guest::Rdram rdram);

}  // namespace game
