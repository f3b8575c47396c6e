/*
 * Declares the life cycle of NPC records, from list reset and creation through lookup to deletion,
 * with switches for shadow, motion trail and sprite. Records travel as views into the guest memory
 * passed first.
 */
#pragma once

// The functions over the records of game_data/npc_record.h.

#include "game_data/npc_record.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

void npc_system_empty_stub(guest::Rdram rdram);
void npc_callback_none(guest::Rdram rdram);
// Also declared in npc_frame.h, so a signature change must be made in both.
void reset_npc_list(guest::Rdram rdram);
void select_npc_list(guest::Rdram rdram);
void npc_list_idle_pass(guest::Rdram rdram);
// Takes the widest argument set of the four creators; the three below leave out animation_list,
// player_sprite or both.
int32_t create_npc_record(guest::Rdram rdram, NpcCreateInfo info, guest::addr_t animation_list, int32_t player_sprite);
int32_t create_npc_basic(guest::Rdram rdram, NpcCreateInfo info);
int32_t create_npc_with_anims(guest::Rdram rdram, NpcCreateInfo info, guest::addr_t animation_list);
int32_t create_npc_on_player_sprite(guest::Rdram rdram, NpcCreateInfo info);
void delete_npc_by_index(guest::Rdram rdram, int32_t index);
void delete_npc(guest::Rdram rdram, NpcRecord npc);
NpcRecord npc_by_list_index(guest::Rdram rdram, int32_t index);
// A miss parks the calling thread for good, after a line that names the id.
NpcRecord find_npc_by_id(guest::Rdram rdram, int32_t id);
// For ids that may be absent: test the result before use.
NpcRecord find_npc_by_id_or_null(guest::Rdram rdram, int32_t id);
void npc_enable_shadow(guest::Rdram rdram, NpcRecord npc);
void npc_disable_shadow(guest::Rdram rdram, NpcRecord npc);
void npc_replace_sprite(guest::Rdram rdram, NpcRecord npc, uint32_t animation, guest::addr_t animation_list);
void npc_enable_motion_trail(guest::Rdram rdram, NpcRecord npc);
void npc_disable_motion_trail(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
