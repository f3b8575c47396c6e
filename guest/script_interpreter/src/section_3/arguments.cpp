/*
 * Reads and writes the variables that a script names in its argument words, as integers or as
 * floats. A word is a fixed-point constant, a reference to a variable or a plain number, and the
 * resolve functions test for these in that order. For a variable, shape_of sorts its space into
 * words, bytes or flags, and the helpers then find its place in guest memory or the save record.
 * Word variables hold floats as fixed-point words, so integer and float accesses share one storage
 * and each has to cope with what the other left there.
 */
#include "script_interpreter/arguments.h"

#include "calls/script_interpreter.h"
#include "game_data/game_save.h"
#include "guest/resident_sections.h"
#include "script_interpreter/save_vars.h"

namespace game {

namespace {

// The words in the fixed-point range that a word variable reads as a number when read as
// an integer (the float read decodes every word at or below -220,000,000).
constexpr int32_t kIntegerFixedPointMin = -270000000;  // exclusive

struct Variable {
  VarSpace space;
  int32_t index;
};

// Where the flag `index` of an array of flag words lives: word index / 32, bit index % 32,
// both truncating toward zero.
struct FlagBit {
  guest::addr_t word;
  uint32_t mask;
};
FlagBit flag_bit(guest::addr_t base, int32_t index) {
  // Index 37 gives the word at base + 4 and the mask 1 << 5. The & 31 keeps the shift count within
  // 0 to 31 when the remainder is negative, since shifting by a negative count is undefined.
  return {base + static_cast<guest::addr_t>(index / 32) * 4, 1u << ((index % 32) & 31)};
}

// The default case stands for LocalWords, so this may be called only for spaces that shape_of
// sorts under Words. The array base is read from the script at each access, so a newly attached
// array takes effect at once. The index is not checked here; the script must keep it inside the
// array.
guest::addr_t word_address(guest::Rdram rdram, ScriptInstance script, Variable v) {
  const guest::addr_t offset = static_cast<guest::addr_t>(v.index) * 4;
  switch (v.space) {
    case VarSpace::ArrayWords:
      return script.arrayAddress() + offset;
    case VarSpace::ContextWords:
      return data::contextWordsPointer(rdram) + offset;
    default:
      return script.localWords(v.index).address();
  }
}

guest::addr_t flag_words(guest::Rdram rdram, ScriptInstance script, VarSpace space) {
  switch (space) {
    case VarSpace::ArrayBits:
      return script.flagArrayAddress();
    case VarSpace::ContextFlags:
      return data::contextFlagsPointer(rdram);
    default:
      // The base has to be word 0, because flag_bit adds the word offset itself.
      return script.localFlagWords(0).address();
  }
}

guest::addr_t byte_address(guest::Rdram rdram, Variable v) {
  const GameSaveRecord save = game_save(rdram);
  // Every space other than SaveBytes lands in the second byte array, so only the two byte spaces
  // may come here.
  return (v.space == VarSpace::SaveBytes ? save.save_bytes(v.index) : save.save_bytes_b(v.index)).address();
}

// SaveFlags is kept apart from Flags for evt_store_int, which answers with a save flag's previous
// state but with the given value for other flags.
enum class Shape { Words, Bytes, Flags, SaveFlags };

Shape shape_of(VarSpace space) {
  switch (space) {
    case VarSpace::ArrayWords:
    case VarSpace::ContextWords:
    case VarSpace::LocalWords:
      return Shape::Words;
    case VarSpace::SaveBytes:
    case VarSpace::SaveBytesB:
      return Shape::Bytes;
    case VarSpace::SaveFlags:
    case VarSpace::SaveFlagsB:
      return Shape::SaveFlags;
    // A space not listed above counts as a flag, and flag_words takes one it does not know as
    // local flags, so a new VarSpace needs its own case in these switches.
    default:
      return Shape::Flags;
  }
}

int32_t read_flag(guest::Rdram rdram, ScriptInstance script, Variable v) {
  switch (v.space) {
    case VarSpace::SaveFlags:
      return call::save_flag_test(rdram, v.index);
    case VarSpace::SaveFlagsB:
      return call::save_flag_b_test(rdram, v.index);
    default: {
      const FlagBit bit = flag_bit(flag_words(rdram, script, v.space), v.index);
      // The masked word is reduced to 0 or 1; bit 31 would otherwise come out as a negative
      // number.
      return (guest::load<uint32_t>(rdram, bit.word) & bit.mask) != 0 ? 1 : 0;
    }
  }
}

// Sets or clears a flag; the save flags answer with their previous state.
int32_t write_flag(guest::Rdram rdram, ScriptInstance script, Variable v, bool set) {
  switch (v.space) {
    case VarSpace::SaveFlags:
      return set ? call::save_flag_set(rdram, v.index) : call::save_flag_clear(rdram, v.index);
    case VarSpace::SaveFlagsB:
      return set ? call::save_flag_b_set(rdram, v.index) : call::save_flag_b_clear(rdram, v.index);
    default: {
      const FlagBit bit = flag_bit(flag_words(rdram, script, v.space), v.index);
      const uint32_t word = guest::load<uint32_t>(rdram, bit.word);
      // The whole word is written back, so the other 31 flags in it keep their state.
      guest::store<uint32_t>(rdram, bit.word, set ? word | bit.mask : word & ~bit.mask);
      return 0;
    }
  }
}

Variable variable_of(ScriptArgWord w) { return {w.space(), w.index()}; }

// Stores a value where a word or byte variable lives and answers what was there.
template <class T>
T exchange(guest::Rdram rdram, guest::addr_t address, T value) {
  // The load must come before the store, which overwrites the value to be returned.
  const T previous = guest::load<T>(rdram, address);
  guest::store<T>(rdram, address, value);
  return previous;
}

int32_t truncate(float value) { return guest::trunc_w(value); }

}  // namespace

int32_t evt_resolve_int(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  const ScriptArgWord w{word};
  if (w.is_fixed_point())
    return truncate(ScriptArgWord::decode(word));
  if (!w.is_variable())
    return word;
  const Variable v = variable_of(w);
  switch (shape_of(v.space)) {
    case Shape::Words: {
      const int32_t x = guest::load<int32_t>(rdram, word_address(rdram, script, v));
      // A stored word in the fixed-point range is decoded and truncated, so an encoded 2.5 reads
      // as 2. Words outside it come back unchanged, which lets a variable hold a guest address:
      // 0x80200000 is -2145386496, far below the lower bound.
      return x > kIntegerFixedPointMin && x <= ScriptArgWord::kFixedPointMax ? truncate(ScriptArgWord::decode(x)) : x;
    }
    case Shape::Bytes:
      // The signed load extends the sign, so a byte of 0xFF reads as -1.
      return guest::load<int8_t>(rdram, byte_address(rdram, v));
    default:
      return read_flag(rdram, script, v);
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C7ABC, evt_resolve_int)

float evt_resolve_float(guest::Rdram rdram, ScriptInstance script, int32_t word) {
  const ScriptArgWord w{word};
  if (w.is_fixed_point())
    return ScriptArgWord::decode(word);
  if (!w.is_variable())
    return static_cast<float>(word);
  const Variable v = variable_of(w);
  switch (shape_of(v.space)) {
    case Shape::Words:
      // There is no lower bound here, unlike in evt_resolve_int, so a word that holds an address
      // is decoded as a number too.
      return ScriptArgWord::decode(guest::load<int32_t>(rdram, word_address(rdram, script, v)));
    case Shape::Bytes:
      return static_cast<float>(guest::load<int8_t>(rdram, byte_address(rdram, v)));
    default:
      return read_flag(rdram, script, v) != 0 ? 1.0f : 0.0f;
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C842C, evt_resolve_float)

int32_t evt_store_int(guest::Rdram rdram, ScriptInstance script, int32_t word, int32_t value) {
  const ScriptArgWord w{word};
  if (word > kIntegerFixedPointMin && word <= ScriptArgWord::kFixedPointMax)
    return truncate(ScriptArgWord::decode(value));
  // A plain number names no storage, so nothing is written and the value is handed back.
  if (!w.is_variable())
    return value;
  const Variable v = variable_of(w);
  switch (shape_of(v.space)) {
    case Shape::Words:
      // The word is stored as given, so an encoded fixed-point value stays encoded;
      // evt_handle_assign_raw relies on this.
      return exchange<int32_t>(rdram, word_address(rdram, script, v), value);
    case Shape::Bytes:
      // Only the low 8 bits are kept: 200 is stored as 0xC8 and later reads as -56.
      return exchange<int8_t>(rdram, byte_address(rdram, v), static_cast<int8_t>(value));
    case Shape::SaveFlags:
      return write_flag(rdram, script, v, value != 0);
    default:
      write_flag(rdram, script, v, value != 0);
      return value;
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C8098, evt_store_int)

// A save byte takes the value's integer part in its low byte.
float evt_store_float(guest::Rdram rdram, ScriptInstance script, int32_t word, float value) {
  const ScriptArgWord w{word};
  if (!w.is_variable())
    return value;
  const Variable v = variable_of(w);
  switch (shape_of(v.space)) {
    case Shape::Words:
      // The old word is decoded for the answer, and the new value is encoded so that a later read
      // can tell it from a plain integer.
      return ScriptArgWord::decode(
          exchange<int32_t>(rdram, word_address(rdram, script, v), ScriptArgWord::encode(value)));
    case Shape::Bytes:
      return static_cast<float>(exchange<int8_t>(rdram, byte_address(rdram, v), static_cast<int8_t>(truncate(value))));
    default:
      // The test is made on the float, so 0.5 sets the flag although its integer part is 0. The
      // given value is returned even for save flags, unlike in evt_store_int.
      write_flag(rdram, script, v, value != 0.0f);
      return value;
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C8640, evt_store_float)

int32_t evt_var_slot_of_word(guest::Rdram, int32_t word) { return ScriptArgWord{word}.index(); }
GUEST_FUNCTION(guest::kSection3, 0x802C7F20, evt_var_slot_of_word)

int32_t evt_var_slot(guest::Rdram rdram, ScriptInstance, int32_t word) {
  return call::evt_var_slot_of_word(rdram, word);
}
GUEST_FUNCTION(guest::kSection3, 0x802C7DA8, evt_var_slot)

float evt_decode_fixed_float(guest::Rdram, int32_t word) { return ScriptArgWord::decode(word); }
GUEST_FUNCTION(guest::kSection3, 0x802C4920, evt_decode_fixed_float)

int32_t evt_encode_fixed_float(guest::Rdram, float value) { return ScriptArgWord::encode(value); }
GUEST_FUNCTION(guest::kSection3, 0x802C496C, evt_encode_fixed_float)

}  // namespace game
