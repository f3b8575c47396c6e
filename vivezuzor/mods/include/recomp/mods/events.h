#pragma once

// Mod events: named points at which code announces that something happened. Global
// event indices are the game's base events first, then one block per code mod; the
// callbacks of an event run in mod load order, each from the context of the trigger.

#include <cstddef>
#include <cstdint>

#include "recomp/context.h"

namespace recomp::mods {

class ModManager;

void set_event_count(size_t count);
void add_event_callback(size_t event_index, size_t mod_index, recomp_func_t* function);
// Orders every event's callbacks by their mods' load positions, first loaded first.
void sort_event_callbacks(const ModManager& manager);
void clear_event_callbacks();
size_t event_count();

}  // namespace recomp::mods

// Runs the callbacks of an event; an index out of range ends the process.
extern "C" void recomp_trigger_event(uint8_t* rdram, recomp_context* ctx, uint32_t event_index);
