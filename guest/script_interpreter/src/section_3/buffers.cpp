// Opcodes 48 to 62: reading a table of words through the script's buffer cursor, and
// the word and flag arrays behind the array variable spaces. None of these addresses is
// checked: they are plain guest addresses the script sets.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "command_args.h"
#include "guest/resident_sections.h"
#include "script_interpreter/opcode_handlers.h"

namespace game {

namespace {

int32_t take_word(guest::Rdram rdram, ScriptInstance script) {
  const int32_t word = guest::load<int32_t>(rdram, script.bufferCursor());
  script.bufferCursor() += 4;
  return word;
}

// The buffer's next words, stored unchanged into the command's targets in order.
int32_t take_words(guest::Rdram rdram, ScriptInstance script, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t word = take_word(rdram, script);
    call::evt_store_int(rdram, script, raw_arg(script, i), word);
  }
  return kScriptDoneGoOn;
}

// The buffer's next words read as float arguments (fixed point, variables or literals).
int32_t take_floats(guest::Rdram rdram, ScriptInstance script, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t word = take_word(rdram, script);
    call::evt_store_float(rdram, script, raw_arg(script, i), call::evt_resolve_float(rdram, script, word));
  }
  return kScriptDoneGoOn;
}

int32_t picked_word(guest::Rdram rdram, ScriptInstance script) {
  return guest::load<int32_t>(rdram, script.bufferCursor() + 4 * static_cast<guest::addr_t>(int_arg(script, 1)));
}

int32_t set_cursor(ScriptInstance script) {
  script.bufferCursor() = static_cast<guest::addr_t>(int_arg(script, 0));
  return kScriptDoneGoOn;
}

}  // namespace

int32_t evt_handle_source_words(guest::Rdram, ScriptInstance script) { return set_cursor(script); }
GUEST_FUNCTION(guest::kSection3, 0x802C5C28, evt_handle_source_words)

int32_t evt_handle_take_words_1(guest::Rdram rdram, ScriptInstance script) { return take_words(rdram, script, 1); }
GUEST_FUNCTION(guest::kSection3, 0x802C5C90, evt_handle_take_words_1)

int32_t evt_handle_take_words_2(guest::Rdram rdram, ScriptInstance script) { return take_words(rdram, script, 2); }
GUEST_FUNCTION(guest::kSection3, 0x802C5CC4, evt_handle_take_words_2)

int32_t evt_handle_take_words_3(guest::Rdram rdram, ScriptInstance script) { return take_words(rdram, script, 3); }
GUEST_FUNCTION(guest::kSection3, 0x802C5D2C, evt_handle_take_words_3)

int32_t evt_handle_take_words_4(guest::Rdram rdram, ScriptInstance script) { return take_words(rdram, script, 4); }
GUEST_FUNCTION(guest::kSection3, 0x802C5DB4, evt_handle_take_words_4)

int32_t evt_handle_pick_word(guest::Rdram rdram, ScriptInstance script) {
  call::evt_store_int(rdram, script, raw_arg(script, 0), picked_word(rdram, script));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C5E5C, evt_handle_pick_word)

int32_t evt_handle_source_floats(guest::Rdram, ScriptInstance script) { return set_cursor(script); }
GUEST_FUNCTION(guest::kSection3, 0x802C5C5C, evt_handle_source_floats)

int32_t evt_handle_take_floats_1(guest::Rdram rdram, ScriptInstance script) { return take_floats(rdram, script, 1); }
GUEST_FUNCTION(guest::kSection3, 0x802C5EB4, evt_handle_take_floats_1)

int32_t evt_handle_take_floats_2(guest::Rdram rdram, ScriptInstance script) { return take_floats(rdram, script, 2); }
GUEST_FUNCTION(guest::kSection3, 0x802C5F0C, evt_handle_take_floats_2)

int32_t evt_handle_take_floats_3(guest::Rdram rdram, ScriptInstance script) { return take_floats(rdram, script, 3); }
GUEST_FUNCTION(guest::kSection3, 0x802C5F9C, evt_handle_take_floats_3)

int32_t evt_handle_take_floats_4(guest::Rdram rdram, ScriptInstance script) { return take_floats(rdram, script, 4); }
GUEST_FUNCTION(guest::kSection3, 0x802C605C, evt_handle_take_floats_4)

// The picked word is converted as an integer, not decoded as fixed point.
int32_t evt_handle_pick_float(guest::Rdram rdram, ScriptInstance script) {
  call::evt_store_float(rdram, script, raw_arg(script, 0), static_cast<float>(picked_word(rdram, script)));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C614C, evt_handle_pick_float)

int32_t evt_handle_attach_array(guest::Rdram, ScriptInstance script) {
  script.arrayAddress() = static_cast<guest::addr_t>(int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C61AC, evt_handle_attach_array)

int32_t evt_handle_attach_flag_array(guest::Rdram, ScriptInstance script) {
  script.flagArrayAddress() = static_cast<guest::addr_t>(int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C61E0, evt_handle_attach_flag_array)

// The block is not the script's own: it outlives the script, and a second allocation
// leaves the first one allocated.
int32_t evt_handle_alloc_array(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t block = call::game_alloc(rdram, static_cast<uint32_t>(int_arg(script, 0)) * 4);
  script.arrayAddress() = block;
  call::evt_store_int(rdram, script, raw_arg(script, 1), static_cast<int32_t>(block));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6214, evt_handle_alloc_array)

}  // namespace game
