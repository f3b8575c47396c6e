#pragma once

// The save data's flags and bytes, kept inside the working game save (see
// boot_core/game_save.h): the scripts reach them through four variable spaces, and the
// game's code calls these accessors directly. Flag n is bit n % 32 of word n / 32. No
// index is range-tested.

#include "recomp/guest_memory.h"

namespace game {

void save_vars_clear(guest::Rdram rdram);
// Clears the save flags B and bytes B when the game-status halfword +0x8A asks for it.
void save_vars_b_reset(guest::Rdram rdram);
// The save-flag functions also take the flag's variable word (n - 130,000,000).
int32_t save_flag_test(guest::Rdram rdram, int32_t flag);
int32_t save_flag_set(guest::Rdram rdram, int32_t flag);    // the previous state
int32_t save_flag_clear(guest::Rdram rdram, int32_t flag);  // the previous state
int32_t save_byte_get(guest::Rdram rdram, int32_t index);
int32_t save_byte_set(guest::Rdram rdram, int32_t index, int32_t value);  // the previous byte
int32_t save_flag_b_test(guest::Rdram rdram, int32_t flag);
int32_t save_flag_b_set(guest::Rdram rdram, int32_t flag);
int32_t save_flag_b_clear(guest::Rdram rdram, int32_t flag);
int32_t save_byte_b_get(guest::Rdram rdram, int32_t index);
int32_t save_byte_b_set(guest::Rdram rdram, int32_t index, int32_t value);

}  // namespace game
