#pragma once

// The palette list of an NPC's sprite as the palette modes and the sprite restoration
// count it.

#include "game_data/npc_record.h"

namespace game {

// palette_count := the list's entries before its end, at most the 16 copies a record
// holds; a missing list counts none.
void scan_palette_list(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
