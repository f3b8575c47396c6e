#pragma once

// The functions over the records of game_data/effects.h.

#include "game_data/effects.h"

namespace game {

// The routine a slot holds for a pass its effect does not draw or update in.
void effect_noop(guest::Rdram rdram);
// Stores three words at +4, +8 and +12 of the instance's data; v0 = the data.
guest::addr_t set_effect_data_xyz(guest::Rdram rdram, EffectObject instance, uint32_t x, uint32_t y, uint32_t z);
void effects_empty_stub(guest::Rdram rdram);

// Makes an effect kind's code (and graphics) resident in a code slot, or finds the slot
// that holds it; cancels a pending eviction; answers 1. The code goes into the slot's
// page, mapped through the slot's TLB entry at the link address the catalogue names. All
// 15 slots in use, or no room for the graphics, stops the thread.
int32_t load_effect_code(guest::Rdram rdram, int32_t id);
// A new live instance of the descriptor's effect in the lowest free entry of the table,
// tied to the slot that holds its code; the slot takes its routines from the first
// descriptor after a load request. A full table, no heap block, or no resident slot for
// the id stops the thread.
EffectObject create_effect_object(guest::Rdram rdram, EffectDescriptor descriptor);
// An instance that is not in the table stops the calling thread for good.
void free_effect_instance(guest::Rdram rdram, EffectObject instance);
void purge_battle_effects(guest::Rdram rdram);

}  // namespace game
