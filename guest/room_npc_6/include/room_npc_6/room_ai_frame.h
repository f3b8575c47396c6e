#pragma once

// The frame the room behaviours' roots share: each frame a root finds its enemy, NPC and
// tuning, builds the territory view on its own stack and, on its first call (and, for
// most roots, whenever a suspend is requested), puts the NPC into its starting state.
// These are the set-up steps most roots run as they stand; a root with a set-up of its
// own writes it out itself.

#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"

namespace game {

// Which of the two start bits the standard set-up reads and clears.
enum class RoomAiSetupClear {
  kBoth,         // the suspend request and the start-in-pursuit bit, whatever was acted on
  kActedOn,      // only the bit that chose the starting state
  kSuspendOnly,  // no start in pursuit: the suspend request alone, cleared when acted on
};

// The standard set-up: state 0, timer 0, the NPC back on the floor's handling, animation
// entry 0, the NPC's floor flags from the territory's flag word; then state 99 (saved
// state 0) on a suspend request, else the pursuit on the start-in-pursuit bit (where the
// root reads it).
void room_ai_standard_setup(ScriptInstance script, EnemyRecord enemy, NpcRecord npc, int32_t territory_flag_word,
                            RoomAiSetupClear clear);

// The set-up's floor snap: a floor within 100 units below the NPC's top becomes its height.
void room_ai_snap_to_floor(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
