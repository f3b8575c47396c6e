#pragma once

// What the hopping behaviour's handlers share: the reaction to the player, the landing
// test of a falling hop and a frame of flight.

#include "game_states/enemy_ai.h"

namespace game::hopping {

// The gravity of every hop, taken from the vertical velocity each frame of flight.
inline constexpr float kHopGravity = 1.5f;

// The emote of `kind` over the NPC for 15 frames.
void show_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind);
// The player noticed: the emote, the alert sound and the NPC turned to face the player.
void notice_player(guest::Rdram rdram, NpcRecord npc);
// The NPC's hop sound.
void play_hop_sound(guest::Rdram rdram, NpcRecord npc);
// The landing test of a falling hop (vertical velocity below 0): the floor probed from 13
// units above the feet down 16 + |vy|, found within 13 + |vy|. On a landing the NPC stands
// on the floor, out of the air, with no vertical velocity, and the answer is true.
bool land_hop(guest::Rdram rdram, NpcRecord npc);
// A frame of flight: the height moved by the vertical velocity, which then loses the gravity.
void fly_hop(NpcRecord npc);

}  // namespace game::hopping
