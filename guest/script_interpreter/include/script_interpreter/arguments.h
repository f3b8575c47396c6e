#pragma once

// Reading and writing through argument words (see script_arg_word.h): the interpreter,
// the natives and the game's other code all go through these. Variables of the local
// spaces belong to the script passed in; the context spaces are those of the current
// context. No index is range-tested: scripts stay inside their arrays.

#include "game_data/script_instance.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// The integer value of a word. A word variable that holds a fixed-point number
// (-270,000,000 < x <= -220,000,000) reads as that number's integer part.
int32_t evt_resolve_int(guest::Rdram rdram, ScriptInstance script, int32_t word);
// The float value of a word; every word variable at or below -220,000,000 reads as
// fixed point.
float evt_resolve_float(guest::Rdram rdram, ScriptInstance script, int32_t word);
// Stores into the variable a word names; words that name none store nothing. The result
// is the variable's previous value for word and byte variables and for save flags, the
// stored value otherwise (the decoded value for words in the fixed-point range).
int32_t evt_store_int(guest::Rdram rdram, ScriptInstance script, int32_t word, int32_t value);
// Word variables receive the fixed-point form; the result is the previous value decoded
// (word variables) or the value itself.
float evt_store_float(guest::Rdram rdram, ScriptInstance script, int32_t word, float value);
// The word's index within its variable space; other words unchanged.
int32_t evt_var_slot(guest::Rdram rdram, ScriptInstance script, int32_t word);
int32_t evt_var_slot_of_word(guest::Rdram rdram, int32_t word);
float evt_decode_fixed_float(guest::Rdram rdram, int32_t word);
int32_t evt_encode_fixed_float(guest::Rdram rdram, float value);
// The NPC record an argument names (-1 the script's owner NPC, an NPC id, or the
// record's address), 0 when there is none.
guest::addr_t resolve_script_npc(guest::Rdram rdram, ScriptInstance script, int32_t npc);

}  // namespace game
