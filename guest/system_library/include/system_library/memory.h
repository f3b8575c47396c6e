#pragma once

// The library's memory and string primitives, working on guest memory.

#include "recomp/guest_function.h"

namespace game {

// Overlap-safe move; note the source comes first. Returns the destination.
guest::addr_t move_bytes(guest::Rdram rdram, guest::addr_t source, guest::addr_t destination, uint32_t count);
void zero_bytes(guest::Rdram rdram, guest::addr_t address, int32_t count);
// The first byte equal to the low byte of `character`, or 0; a search for 0 finds
// the terminator.
guest::addr_t find_char(guest::Rdram rdram, guest::addr_t string, int32_t character);
uint32_t string_length(guest::Rdram rdram, guest::addr_t string);
// Forward byte copy, destination first; no provision for overlap.
guest::addr_t copy_bytes(guest::Rdram rdram, guest::addr_t destination, guest::addr_t source, uint32_t count);
// 0 when the ranges are equal, 1 when they differ.
int32_t compare_bytes(guest::Rdram rdram, guest::addr_t first, guest::addr_t second, uint32_t count);

}  // namespace game
