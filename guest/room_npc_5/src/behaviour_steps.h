#pragma once

// What the behaviours' handlers share: the emote over the NPC, the reaction to the player,
// and the hop's sound, the landing test of a falling hop and a frame of its flight.

#include "game_states/enemy_ai.h"
#include "guest/call.h"

namespace game::steps {

// The gravity of every hop, taken from the vertical velocity each frame of flight.
inline constexpr float kHopGravity = 1.5f;

// A state handler of the behaviour's room, called through the lookup at its address.
inline void run_handler(guest::Rdram rdram, guest::addr_t handler, ScriptInstance script, NpcAiSettings settings,
                        AiTerritoryView view) {
  guest::call_pointer<void(ScriptInstance, NpcAiSettings, AiTerritoryView)>(rdram, handler, script, settings, view);
}
// The reset the tackle and groove roots make on an initial call or a reset request: state 0,
// the state timer 0, the NPC out of the air in its idle animation, and the NPC system's own
// floor handling chosen by the territory (its airborne word set: no drop to the floor).
void reset_behaviour(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcRecord npc);
// The emote of `kind` over the NPC for `frames` frames.
void show_emote(guest::Rdram rdram, NpcRecord npc, int32_t kind, int32_t frames);
inline constexpr int32_t kEmoteFrames = 15;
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

}  // namespace game::steps
