/*
 * Reads and changes the flags and bytes held in the game save, as a plain set and a B set that can
 * be cleared on its own. A flag call turns its number into a reference to a save word and a mask,
 * then tests or changes that word in place, so no copy has to be written back. The setters answer
 * what was there before, which lets a caller notice a change without a separate read.
 */
#include "script_interpreter/save_vars.h"

#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// Flag n of an array of flag words: bit n % 32 of word n / 32, truncating toward zero.
struct SaveFlag {
  guest::Field<uint32_t> word;
  uint32_t mask;

  int32_t test() const { return (word.get() & mask) != 0 ? 1 : 0; }
  int32_t change(bool set) const {
    // Has to be read before the write, because `word` refers to the save itself and not to a copy.
    const int32_t previous = test();
    word = set ? word.get() | mask : word.get() & ~mask;
    return previous;
  }
};

SaveFlag flag_in(guest::Field<uint32_t> (GameSaveRecord::*words)(int32_t) const, guest::Rdram rdram, int32_t n) {
  // Flag 70 is bit 6 of word 2, mask 0x40. The `& 31` keeps the shift in range when the remainder
  // is negative: -1 gives word 0 and bit 31, the same bit as flag 31.
  return {(game_save(rdram).*words)(n / 32), 1u << ((n % 32) & 31)};
}

// The save flags also take their variable word: n - 130,000,000 names flag n.
int32_t plain_save_flag(int32_t flag) {
  constexpr int32_t kCentre = ScriptArgWord::centre(VarSpace::SaveFlags);
  // The cut is the top of the flag space, -120,000,000. The word -129,999,995 lies below it and
  // becomes flag 5, while a plain 5 lies above it and stays 5.
  return flag <= kCentre + ScriptArgWord::kSpaceWidth / 2 ? flag - kCentre : flag;
}

SaveFlag save_flag(guest::Rdram rdram, int32_t flag) {
  return flag_in(&GameSaveRecord::save_flags, rdram, plain_save_flag(flag));
}
// B flags take a plain index only; a variable word is not translated here.
SaveFlag save_flag_b(guest::Rdram rdram, int32_t flag) { return flag_in(&GameSaveRecord::save_flags_b, rdram, flag); }

// Stores the low byte of the value; answers the previous byte.
int32_t replace_byte(guest::Field<int8_t> byte, int32_t value) {
  // The bytes are signed: after storing 200, the next call answers -56.
  const int8_t previous = byte;
  byte = static_cast<int8_t>(value);
  return previous;
}

void clear_flags_b_and_bytes_b(GameSaveRecord save) {
  for (uint32_t i = 0; i < GameSaveRecord::kSaveFlagBWords; ++i)
    save.save_flags_b(static_cast<int32_t>(i)) = 0;
  for (uint32_t i = 0; i < GameSaveRecord::kSaveBytesB; ++i)
    save.save_bytes_b(static_cast<int32_t>(i)) = 0;
}

}  // namespace

void save_vars_clear(guest::Rdram rdram) {
  const GameSaveRecord save = game_save(rdram);
  for (uint32_t i = 0; i < GameSaveRecord::kSaveFlagWords; ++i)
    save.save_flags(static_cast<int32_t>(i)) = 0;
  for (uint32_t i = 0; i < GameSaveRecord::kSaveBytes; ++i)
    save.save_bytes(static_cast<int32_t>(i)) = 0;
  // The B set goes too, without the status test that `save_vars_b_reset` makes.
  clear_flags_b_and_bytes_b(save);
}
GUEST_FUNCTION(guest::kSection2, 0x80145320, save_vars_clear)

void save_vars_b_reset(guest::Rdram rdram) {
  // The request is only read, not reset, so each call clears the B set again for as long as the
  // halfword stays non-zero.
  if (game_status(rdram).clear_room_vars() != 0)
    clear_flags_b_and_bytes_b(game_save(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x80145390, save_vars_b_reset)

int32_t save_flag_clear(guest::Rdram rdram, int32_t flag) { return save_flag(rdram, flag).change(false); }
GUEST_FUNCTION(guest::kSection2, 0x801453E0, save_flag_clear)

int32_t save_flag_set(guest::Rdram rdram, int32_t flag) { return save_flag(rdram, flag).change(true); }
GUEST_FUNCTION(guest::kSection2, 0x80145450, save_flag_set)

int32_t save_flag_test(guest::Rdram rdram, int32_t flag) { return save_flag(rdram, flag).test(); }
GUEST_FUNCTION(guest::kSection2, 0x801454BC, save_flag_test)

int32_t save_byte_set(guest::Rdram rdram, int32_t index, int32_t value) {
  // Unlike a flag number, the index is used as it stands, so a variable word must be reduced to
  // its index first.
  return replace_byte(game_save(rdram).save_bytes(index), value);
}
GUEST_FUNCTION(guest::kSection2, 0x80145520, save_byte_set)

int32_t save_byte_get(guest::Rdram rdram, int32_t index) { return game_save(rdram).save_bytes(index); }
GUEST_FUNCTION(guest::kSection2, 0x80145538, save_byte_get)

int32_t save_flag_b_clear(guest::Rdram rdram, int32_t flag) { return save_flag_b(rdram, flag).change(false); }
GUEST_FUNCTION(guest::kSection2, 0x8014554C, save_flag_b_clear)

int32_t save_flag_b_set(guest::Rdram rdram, int32_t flag) { return save_flag_b(rdram, flag).change(true); }
GUEST_FUNCTION(guest::kSection2, 0x801455A0, save_flag_b_set)

int32_t save_flag_b_test(guest::Rdram rdram, int32_t flag) { return save_flag_b(rdram, flag).test(); }
GUEST_FUNCTION(guest::kSection2, 0x801455F0, save_flag_b_test)

int32_t save_byte_b_set(guest::Rdram rdram, int32_t index, int32_t value) {
  // Storing 0x90 here reads back as -112, since the B bytes are sign-extended as well.
  return replace_byte(game_save(rdram).save_bytes_b(index), value);
}
GUEST_FUNCTION(guest::kSection2, 0x80145638, save_byte_b_set)

int32_t save_byte_b_get(guest::Rdram rdram, int32_t index) { return game_save(rdram).save_bytes_b(index); }
GUEST_FUNCTION(guest::kSection2, 0x80145650, save_byte_b_get)

}  // namespace game
