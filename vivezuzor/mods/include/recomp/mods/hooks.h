#pragma once

// Hooks: functions of loaded mods that run when a game function is entered or
// returns. Generated code calls run_hook with its slot number; a hook function sees
// the context as it was at that point and cannot change it, and reads the hooked
// function's result through the return-value getters.

#include <cstddef>
#include <cstdint>

#include "recomp/context.h"

namespace recomp::mods {

void set_hook_slot_count(size_t count);
void set_hook_slot_type(size_t slot, bool at_return);
void add_hook(size_t slot, size_t mod_index, recomp_func_t* function);
void clear_hook_slots();
size_t hook_slot_count();
// Orders each slot's hooks by their mods' load positions: first loaded first at entry
// slots, last loaded first at return slots.
class ModManager;
void sort_hook_slots(const ModManager& manager);

// Registers recomphook_get_return_s32 and its siblings by name.
void register_hook_return_getters();

}  // namespace recomp::mods

extern "C" void run_hook(uint8_t* rdram, recomp_context* ctx, uint64_t slot);
