// Room tattle-message selectors, each the first function of its room.

#include "room_shared_9/tattle_selectors.h"

#include "calls/script_interpreter.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// Chooses a room's message number from saved progress. Each selector hands a base number to
// by_flag or by_byte, which returns the base or the number right after it, so a room's two
// messages must be adjacent. Progress is read on each call, so the answer follows the save data.
constexpr int32_t kStoryFlag = 1556;

// The save flag and the first save byte, read as any script reads them (no script needed).
int32_t story_flag(guest::Rdram rdram) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0),
                               ScriptArgWord::variable(VarSpace::SaveFlags, kStoryFlag).word);
}
int32_t save_byte_0(guest::Rdram rdram) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
}

// Base 0x190164 gives 0x190164 while the flag is 0 and 0x190165 once it is set.
int32_t by_flag(guest::Rdram rdram, int32_t base) { return story_flag(rdram) != 0 ? base + 1 : base; }
// The threshold itself counts as reached: with 49 and base 0x190119, a byte of 48 gives 0x190119
// and 49 gives 0x19011A.
int32_t by_byte(guest::Rdram rdram, int32_t threshold, int32_t base) {
  return save_byte_0(rdram) >= threshold ? base + 1 : base;
}

}  // namespace

int32_t tattle_by_flag1556_190164(guest::Rdram rdram, const guest::NoCopyValues&) { return by_flag(rdram, 0x190164); }

int32_t tattle_by_flag1556_190162(guest::Rdram rdram, const guest::NoCopyValues&) { return by_flag(rdram, 0x190162); }

int32_t tattle_by_flag1556_190160(guest::Rdram rdram, const guest::NoCopyValues&) { return by_flag(rdram, 0x190160); }

int32_t tattle_by_save_byte0_190119(guest::Rdram rdram, const guest::NoCopyValues&) {
  return by_byte(rdram, 49, 0x190119);
}

int32_t tattle_by_save_byte0_1900F0(guest::Rdram rdram, const guest::NoCopyValues&) {
  return by_byte(rdram, 15, 0x1900F0);
}

int32_t tattle_by_save_byte0_1900F2(guest::Rdram rdram, const guest::NoCopyValues&) {
  // Switches at the same value as the selector above, and the bases lie two apart so the pairs do
  // not overlap.
  return by_byte(rdram, 15, 0x1900F2);
}

int32_t tattle_by_save_byte0_19012B(guest::Rdram rdram, const guest::NoCopyValues&) {
  return by_byte(rdram, 64, 0x19012B);
}

int32_t tattle_by_save_byte0_19010F(guest::Rdram rdram, const guest::NoCopyValues&) {
  // From 39 on the result is 0x190110, as adding one carries into the next hex digit.
  return by_byte(rdram, 39, 0x19010F);
}

}  // namespace game
