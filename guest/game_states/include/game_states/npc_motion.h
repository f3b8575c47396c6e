#pragma once

// The NPCs' motion each frame: the per-frame update of the active list (each NPC's own
// update callback, then collision and gravity, the motion trail, the rescue from a fall
// below the world, animation, shadow, decorations and the delayed re-creation of a
// sprite), and the physical steps it applies, which partner and behaviour code also call
// one by one.

#include "game_data/npc_record.h"
#include "recomp/guest_function.h"

namespace game {

// Below this height an NPC without kNpcLargeBody is put back at the player's height.
inline constexpr float kNpcFallRescueHeight = -2000.0f;
// In the game flags: either bit suspends the NPC update for the frame.
inline constexpr uint32_t kFlagsSuspendNpcs = 0x0C00;

void npc_resolve_wall_contacts(guest::Rdram rdram, NpcRecord npc);
void npc_fall_under_gravity(guest::Rdram rdram, NpcRecord npc);
// 1 when the NPC stands on a floor within 13 units above to 3 + |extra| below its feet.
int32_t npc_drop_to_floor(guest::Rdram rdram, NpcRecord npc, float extra);
// 1 when the NPC overlapped the player and pushed it out.
int32_t npc_push_player_away(guest::Rdram rdram, NpcRecord npc);
void npc_separate_from_npcs(guest::Rdram rdram, NpcRecord npc);
void npc_move_along_heading(guest::Rdram rdram, NpcRecord npc, float distance, float heading);

void step_all_npcs(guest::Rdram rdram);
void npc_push_trail_position(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
