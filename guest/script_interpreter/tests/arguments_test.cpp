// Argument words, the variable spaces and the save variables.

#include <cmath>
#include <random>

#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/script_interpreter.h"
#include "guest/testing/watched_function.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace arguments_test {
namespace {

// Starts a script whose bytecode is nothing but the end marker, so that a live instance owns the
// variables the tests name, and points its word and flag arrays at guest memory the tests can read
// back directly. The helpers pass that script to the four argument functions.
class Arguments : public ScriptTest {
 protected:
  static constexpr guest::addr_t kWordArray = 0x80610000;
  static constexpr guest::addr_t kFlagArray = 0x80610100;

  void SetUp() override {
    ScriptTest::SetUp();
    script = start(bytecode().end());
    script.arrayAddress() = kWordArray;
    script.flagArrayAddress() = kFlagArray;
    // One run of 0x200 bytes clears both arrays and the word just below the flag array, which the
    // negative-index test writes.
    for (guest::addr_t i = 0; i < 0x200; i += 4)
      guest::store<uint32_t>(rdram, kWordArray + i, 0);
  }

  int32_t resolve(int32_t word) { return evt_resolve_int(rdram, script, word); }
  float resolve_f(int32_t word) { return evt_resolve_float(rdram, script, word); }
  int32_t store(int32_t word, int32_t value) { return evt_store_int(rdram, script, word, value); }
  float store_f(int32_t word, float value) { return evt_store_float(rdram, script, word, value); }

  ScriptInstance script{nullptr, 0};
};

TEST_F(Arguments, RangeBoundariesOfLiteralsFixedPointAndSpaces) {
  struct Case {
    int32_t word;
    int32_t slot;  // the index within its space
    int32_t as_int;
    float as_float;
  };
  script.localWords(0) = 41;
  script.localWords(15) = -8;
  // A fixed-point word x means (x + 230000000) / 1024: -229998976 gives 1024 / 1024 = 1, and
  // -220000000 gives 10000000 / 1024 = 9765.625, cut to 9765 as an integer. The rows stand on both
  // sides of the bounds: -250000000 is still a literal and -249999999 is decoded.
  const Case cases[] = {
      {-250000000, -250000000, -250000000, -250000000.0f},
      {-249999999, -249999999, -19531, -19999999.0f / 1024.0f},
      {-230000000, -230000000, 0, 0.0f},
      {-229998976, -229998976, 1, 1.0f},
      {-220000000, -220000000, 9765, 9765.625f},
      {-30000000, 0, 41, 41.0f},
      {-29999985, 15, -8, -8.0f},
      {-19999999, -19999999, -19999999, -19999999.0f},
      {INT32_MIN, INT32_MIN, INT32_MIN, -2147483648.0f},
      {INT32_MAX, INT32_MAX, INT32_MAX, 2147483648.0f},
      {-219999999, -9999999, 0, 0.0f},  // array flag -9,999,999, clear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(evt_var_slot(rdram, script, c.word), c.slot);
    EXPECT_EQ(evt_var_slot_of_word(rdram, c.word), c.slot);
    if (c.word == -219999999)
      continue;  // outside the test's flag array: only its index is checked
    EXPECT_EQ(resolve(c.word), c.as_int);
    EXPECT_EQ(resolve_f(c.word), c.as_float);
  }
  // Each space covers centre - 10,000,000 exclusive to centre + 10,000,000 inclusive.
  for (int32_t centre = -210000000; centre <= -30000000; centre += 20000000) {
    // Neighbouring spaces meet without a gap: -200000000 is index 10000000 of the space centred on
    // -210000000, and the next word, -199999999, is index -9999999 of the one centred on
    // -190000000.
    EXPECT_EQ(evt_var_slot(rdram, script, centre + 10000000), 10000000);
    EXPECT_EQ(evt_var_slot(rdram, script, centre - 9999999), -9999999);
  }
  EXPECT_EQ(evt_var_slot(rdram, script, -20000000), 10000000);  // local word 10,000,000
}

TEST_F(Arguments, WordVariablesHoldingFixedPointNumbers) {
  script.localWords(3) = -229998976;  // 1.0
  EXPECT_EQ(resolve(LW(3)), 1);
  EXPECT_EQ(resolve_f(LW(3)), 1.0f);
  script.localWords(3) = -270000001;  // an integer read takes it as it is, a float read decodes it
  EXPECT_EQ(resolve(LW(3)), -270000001);
  // -270000001 + 230000000 is -40000001, which a float cannot hold; it rounds to -40000000, and
  // that over 1024 is -39062.5.
  EXPECT_EQ(resolve_f(LW(3)), -39062.5f);
  script.localWords(3) = -269999999;  // the lowest word an integer read decodes
  EXPECT_EQ(resolve(LW(3)), -39062);
  // Exactly -270,000,000 is the bound itself: an integer read takes it as it is in every
  // word space, a float read decodes it to -40,000,000 / 1024.
  const std::pair<int32_t, guest::addr_t> word_spaces[] = {
      {LW(5), script.localWords(5).address()}, {CW(6), data::kFieldContextWords + 24}, {AW(2), kWordArray + 8}};
  for (const auto& [word, address] : word_spaces) {
    SCOPED_TRACE(word);
    guest::store<int32_t>(rdram, address, -270000000);
    EXPECT_EQ(resolve(word), -270000000);
    EXPECT_EQ(resolve_f(word), -39062.5f);
    guest::store<int32_t>(rdram, address, -269999999);
    EXPECT_EQ(resolve(word), -39062);
  }

  EXPECT_EQ(evt_encode_fixed_float(rdram, -1.5f), -230001536);
  // 0.0009 * 1024 is 0.9216, which truncates to 0: anything finer than 1/1024 is lost.
  EXPECT_EQ(evt_encode_fixed_float(rdram, 0.0009f), -230000000);
  EXPECT_EQ(evt_decode_fixed_float(rdram, -219999999), -219999999.0f);
  EXPECT_EQ(evt_decode_fixed_float(rdram, -229997440), 2.5f);

  EXPECT_EQ(store_f(CW(4), 2.5f), 0.0f);
  EXPECT_EQ(guest::load<int32_t>(rdram, data::kFieldContextWords + 16), -229997440);
  EXPECT_EQ(resolve(CW(4)), 2);
  EXPECT_EQ(store_f(CW(4), 7.0f), 2.5f);  // the previous word, decoded
}

TEST_F(Arguments, StoresAnswerAsEachSpaceDoes) {
  // Local flags answer with the value passed in, here 7, although just one bit is set. Flag 95
  // below is bit 31 of word 2, as 95 = 2 * 32 + 31.
  EXPECT_EQ(store(LF(5), 7), 7);
  EXPECT_EQ(script.localFlagWords(0), 1u << 5);
  EXPECT_EQ(store(LF(5), 0), 0);
  EXPECT_EQ(script.localFlagWords(0), 0u);
  EXPECT_EQ(store(LF(95), 1), 1);
  EXPECT_EQ(script.localFlagWords(2), 1u << 31);

  // 300 is 0x12C, and its low byte 0x2C is 44; 200 is kept as a signed byte and reads back as 200
  // - 256 = -56.
  EXPECT_EQ(store(SB(7), 300), 0);  // the previous byte
  EXPECT_EQ(resolve(SB(7)), 44);
  EXPECT_EQ(store(SB(7), 200), 44);
  EXPECT_EQ(resolve(SB(7)), -56);
  EXPECT_EQ(resolve_f(SB(7)), -56.0f);

  // Save flags answer with the old state instead of the value, so storing 5 into a clear flag
  // gives 0. Flag 37 is bit 5 of word 1.
  EXPECT_EQ(store(SF(37), 5), 0);  // the flag's previous state
  EXPECT_EQ(store(SF(37), 1), 1);
  EXPECT_EQ(game_save(rdram).save_flags(1), 1u << 5);
  EXPECT_EQ(store(SFB(255), 1), 0);
  EXPECT_EQ(game_save(rdram).save_flags_b(7), 1u << 31);

  EXPECT_EQ(store(LW(2), 11), 0);  // the previous word
  EXPECT_EQ(store(LW(2), 12), 11);
  EXPECT_EQ(store(AW(1), 99), 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, kWordArray + 4), 99);
  EXPECT_EQ(store(AF(33), 1), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kFlagArray + 4), 2u);

  // Words that name no variable store nothing.
  EXPECT_EQ(store(-270000000, 5), 5);
  // The literal -250000000 still lies in the range, above -270000000 and up to -220000000, where
  // an integer store decodes the value it hands back: (-229998976 + 230000000) / 1024 = 1.
  EXPECT_EQ(store(-250000000, -229998976), 1);  // the value decoded, truncated
  EXPECT_EQ(store(-19999999, 5), 5);
  EXPECT_EQ(store_f(-220000000, 2.0f), 2.0f);
  EXPECT_EQ(store_f(5, 2.0f), 2.0f);

  // Float stores to flags: anything but zero sets, a NaN included.
  EXPECT_TRUE(std::isnan(store_f(CF(3), NAN)));
  EXPECT_EQ(resolve(CF(3)), 1);
  store_f(CF(3), -0.0f);
  EXPECT_EQ(resolve(CF(3)), 0);
  EXPECT_EQ(resolve_f(CF(3)), 0.0f);
}

// Negative flag indices address bits before the array, as the truncating division does.
TEST_F(Arguments, NegativeFlagIndicesTruncateTowardZero) {
  // -1 / 32 is 0 with remainder -1, and the shift lands on bit 31, so AF(-1) and AF(31) name the
  // same bit.
  store(AF(-1), 1);  // word 0, bit -1: the top bit of word 0
  EXPECT_EQ(guest::load<uint32_t>(rdram, kFlagArray), 1u << 31);
  // -33 / 32 is -1 with remainder -1: the word just before the array, where a division rounding
  // down would go to word -2.
  store(AF(-33), 1);  // word -1, bit -1
  EXPECT_EQ(guest::load<uint32_t>(rdram, kFlagArray - 4), 1u << 31);
  EXPECT_EQ(resolve(AF(-33)), 1);
}

TEST_F(Arguments, ContextSpacesFollowTheCurrentContext) {
  store(CW(0), 5);
  store(CF(0), 1);
  status.in_battle() = 1;
  reset_script_tables(rdram);
  const ScriptInstance battle_script = start(bytecode(0x100).end());
  EXPECT_EQ(evt_resolve_int(rdram, battle_script, CW(0)), 0);
  evt_store_int(rdram, battle_script, CW(0), 9);
  EXPECT_EQ(guest::load<int32_t>(rdram, data::kBattleContextWords), 9);
  status.in_battle() = 0;
  // Returns to the field by selecting its tables, not by resetting them: the 5 and the flag stored
  // before the battle must still be there.
  select_script_tables(rdram);
  EXPECT_EQ(resolve(CW(0)), 5);
  EXPECT_EQ(resolve(CF(0)), 1);
}

// A model of the ten spaces written from the word ranges, compared with the decoder over
// random stores and reads.
class VariableModel {
 public:
  // Sized to the indices the random test draws. place() does not check an index, so a wider draw
  // needs larger arrays here.
  int32_t local[16] = {}, context[16] = {}, array[16] = {};
  uint32_t local_flags[3] = {}, context_flags[3] = {}, array_flags[3] = {}, save_flags[64] = {}, save_flags_b[8] = {};
  int8_t save_bytes[512] = {}, save_bytes_b[16] = {};

  static float decode(int32_t x) { return x <= -220000000 ? float(x + 230000000) / 1024.0f : float(x); }
  // Truncation as the guest's conversion does it: out of range (or NaN) gives INT32_MAX.
  static int32_t whole(float v) {
    // A NaN fails both comparisons and takes the INT32_MAX branch, as does a number too far below
    // zero. 2^31 itself must be excluded, because casting it to int32_t is undefined.
    return v >= -2147483648.0f && v < 2147483648.0f ? static_cast<int32_t>(v) : INT32_MAX;
  }
  static int32_t encode(float v) {
    // The subtraction is unsigned so that it may wrap: INT32_MIN less 230000000 gives 1917483648,
    // where a signed one would overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(whole(v * 1024.0f)) - 230000000u);
  }

  // Flag and SaveFlag read alike and differ in the answer to an integer store: the value passed in
  // for Flag, the previous state for SaveFlag.
  enum Kind { Literal, Fixed, Word, Byte, Flag, SaveFlag };
  struct Place {
    Kind kind;
    int32_t* word = nullptr;
    int8_t* byte = nullptr;
    uint32_t* flags = nullptr;
    int32_t bit = 0;
  };
  Place place(int32_t w) {
    if (w <= -250000000 || w > -20000000)
      return {Literal};
    if (w <= -220000000)
      return {Fixed};
    // Adding 219999999 maps the lowest variable word to 0, which keeps the division free of
    // negatives. LW(3) is -29999997: 190000002 / 20000000 is space 9, whose centre is -30000000,
    // and the index is 3.
    const int space = (w + 219999999) / 20000000;
    const int32_t i = w - (-210000000 + 20000000 * space);
    switch (space) {
      case 0:
        return {Flag, nullptr, nullptr, array_flags, i};
      case 1:
        return {Word, &array[i]};
      case 2:
        return {Byte, nullptr, &save_bytes[i]};
      case 3:
        return {Byte, nullptr, &save_bytes_b[i]};
      case 4:
        return {SaveFlag, nullptr, nullptr, save_flags, i};
      case 5:
        return {SaveFlag, nullptr, nullptr, save_flags_b, i};
      case 6:
        return {Flag, nullptr, nullptr, context_flags, i};
      case 7:
        return {Flag, nullptr, nullptr, local_flags, i};
      case 8:
        return {Word, &context[i]};
      default:
        return {Word, &local[i]};
    }
  }
  static bool bit(const Place& p) { return (p.flags[p.bit / 32] >> (p.bit % 32)) & 1; }
  static int32_t set_bit(const Place& p, bool on) {
    const bool before = bit(p);
    if (on)
      p.flags[p.bit / 32] |= 1u << (p.bit % 32);
    else
      p.flags[p.bit / 32] &= ~(1u << (p.bit % 32));
    return before;
  }

  int32_t read_int(int32_t w) {
    const Place p = place(w);
    switch (p.kind) {
      case Literal:
        return w;
      case Fixed:
        return whole(decode(w));
      case Word:
        // An integer read has two bounds where decode() has one: a stored word at or below
        // -270000000 comes back as it is.
        return *p.word > -270000000 && *p.word <= -220000000 ? whole(decode(*p.word)) : *p.word;
      case Byte:
        return *p.byte;
      default:
        return bit(p);
    }
  }
  float read_float(int32_t w) {
    const Place p = place(w);
    switch (p.kind) {
      case Literal:
        return float(w);
      case Fixed:
        return decode(w);
      case Word:
        return decode(*p.word);
      case Byte:
        return float(*p.byte);
      default:
        return bit(p) ? 1.0f : 0.0f;
    }
  }
  int32_t store_int(int32_t w, int32_t v) {
    // Comes before place() because the range spans two kinds, the literals above -270000000 and
    // the fixed-point words. The value passes through a float, so a large one can change: 20000001
    // comes back as 20000000.
    if (w > -270000000 && w <= -220000000)
      return whole(decode(v));
    const Place p = place(w);
    switch (p.kind) {
      case Word: {
        const int32_t old = *p.word;
        *p.word = v;
        return old;
      }
      case Byte: {
        const int8_t old = *p.byte;
        *p.byte = static_cast<int8_t>(v);
        return old;
      }
      case Flag:
        set_bit(p, v != 0);
        return v;
      case SaveFlag:
        return set_bit(p, v != 0);
      default:
        return v;
    }
  }
  // Unlike store_int(), this has no special case for fixed-point words: the value comes back
  // unchanged. Both kinds of flag answer with the value too, while words and bytes answer with
  // what they held.
  float store_float(int32_t w, float f) {
    const Place p = place(w);
    switch (p.kind) {
      case Word: {
        const int32_t old = *p.word;
        *p.word = encode(f);
        return decode(old);
      }
      case Byte: {
        const int8_t old = *p.byte;
        *p.byte = static_cast<int8_t>(whole(f));
        return float(old);
      }
      case Flag:
      case SaveFlag:
        set_bit(p, f != 0.0f);
        return f;
      default:
        return f;
    }
  }
};

TEST_F(Arguments, RandomStoresAndReadsMatchAModelOfTheSpaces) {
  std::mt19937 random(29);
  VariableModel model;
  const int32_t centres[] = {-210000000, -190000000, -170000000, -150000000, -130000000,
                             -110000000, -90000000,  -70000000,  -50000000,  -30000000};
  const int32_t sizes[] = {96, 16, 512, 16, 2048, 256, 96, 96, 16, 16};
  auto any_word = [&] {
    switch (random() % 4) {
      case 0: {  // a literal or fixed-point word anywhere in the 32 bits
        int32_t w = static_cast<int32_t>(random());
        // Words that name variables are drawn again, since a random index could lie millions of
        // entries outside the arrays; the default case draws those within bounds.
        while (w > -220000000 && w <= -20000000)
          w = static_cast<int32_t>(random());
        return w;
      }
      case 1:
        return -270000000 + static_cast<int32_t>(random() % 50000001);  // up to the fixed-point end
      case 2:
        return static_cast<int32_t>(random() % 2001) - 1000;
      default: {
        const int space = static_cast<int>(random() % 10);
        return centres[space] + static_cast<int32_t>(random() % static_cast<uint32_t>(sizes[space]));
      }
    }
  };
  auto value = [&] {
    switch (random() % 3) {
      case 0:
        return static_cast<int32_t>(random());
      case 1:
        return -270000000 + static_cast<int32_t>(random() % 60000001);
      default:
        // Numbers from -300 to 300 include zero, which clears flags, and go beyond a signed byte,
        // which makes bytes wrap.
        return static_cast<int32_t>(random() % 601) - 300;
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const int32_t w = any_word();
    SCOPED_TRACE(::testing::Message() << "step " << i << " word " << w);
    switch (random() % 4) {
      case 0: {
        const int32_t v = value();
        // Stops at the first difference, since the guest's variables and the model's may disagree
        // from then on and later failures would mean little.
        ASSERT_EQ(store(w, v), model.store_int(w, v));
        break;
      }
      case 1: {
        const float f = static_cast<float>(value()) / static_cast<float>(1 + random() % 2048);
        const float got = store_f(w, f), want = model.store_float(w, f);
        ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want)));
        break;
      }
      case 2:
        ASSERT_EQ(resolve(w), model.read_int(w));
        break;
      default: {
        const float got = resolve_f(w), want = model.read_float(w);
        ASSERT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << got << " " << want;
      }
    }
  }
  // Compares the memory itself, read without the decoder, so that a store to a wrong place shows
  // even if no later read met it.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(script.localWords(i), model.local[i]);
    EXPECT_EQ(guest::load<int32_t>(rdram, data::kFieldContextWords + 4 * i), model.context[i]);
    EXPECT_EQ(guest::load<int32_t>(rdram, kWordArray + 4 * i), model.array[i]);
  }
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(game_save(rdram).save_flags(i), model.save_flags[i]);
  for (int i = 0; i < 512; ++i)
    EXPECT_EQ(game_save(rdram).save_bytes(i), model.save_bytes[i]);
}

// Setting and clearing answer with the state before the call. A save flag may be given as a plain
// index or as its variable word, so 37 and SF(37) reach the same bit.
TEST_F(Arguments, SaveVariableAccessors) {
  EXPECT_EQ(save_flag_set(rdram, 37), 0);
  EXPECT_EQ(game_save(rdram).save_flags(1), 1u << 5);
  EXPECT_EQ(save_flag_set(rdram, 37), 1);
  EXPECT_EQ(save_flag_test(rdram, -129999963), 1);  // flag 37 as its variable word
  EXPECT_EQ(save_flag_clear(rdram, SF(37)), 1);
  EXPECT_EQ(save_flag_test(rdram, 37), 0);

  EXPECT_EQ(save_byte_set(rdram, 3, 200), 0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, 0x800DBD73), 0xC8);
  EXPECT_EQ(save_byte_get(rdram, 3), -56);
  EXPECT_EQ(save_byte_b_set(rdram, 15, -1), 0);
  EXPECT_EQ(save_byte_b_get(rdram, 15), -1);
  EXPECT_EQ(save_flag_b_set(rdram, 9), 0);
  EXPECT_EQ(save_flag_b_test(rdram, 9), 1);
  EXPECT_EQ(save_flag_b_clear(rdram, 9), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x800DBF74), 0u);

  // The room set is cleared only when the game status asks for it.
  save_flag_b_set(rdram, 200);
  save_byte_b_set(rdram, 0, 5);
  save_flag_set(rdram, 1);
  status.clear_room_vars() = 0;
  save_vars_b_reset(rdram);
  EXPECT_EQ(save_flag_b_test(rdram, 200), 1);
  status.clear_room_vars() = 1;
  save_vars_b_reset(rdram);
  EXPECT_EQ(save_flag_b_test(rdram, 200), 0);
  EXPECT_EQ(save_byte_b_get(rdram, 0), 0);
  EXPECT_EQ(save_flag_test(rdram, 1), 1);
  save_vars_clear(rdram);
  EXPECT_EQ(save_flag_test(rdram, 1), 0);
}

// A native's cursor and the variables it names resolve and store through the lookup at
// the argument functions' addresses, where a mod's replacement would sit.
TEST_F(Arguments, TheCursorResolvesAndStoresThroughTheLookup) {
  using guest::testing::watch, guest::testing::watched_calls;
  watch<&evt_resolve_int>(call::evt_resolve_int.address);
  watch<&evt_resolve_float>(call::evt_resolve_float.address);
  watch<&evt_store_int>(call::evt_store_int.address);
  watch<&evt_store_float>(call::evt_store_float.address);
  constexpr guest::addr_t kArgs = 0x80610400;
  const int32_t words[] = {7, ScriptArgWord::encode(2.5f), LW(3), LW(4)};
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<int32_t>(rdram, kArgs + 4 * i, words[i]);
  script.argPointer() = kArgs;
  ScriptArgs args(script);
  EXPECT_EQ(args.next_int(), 7);
  EXPECT_EQ(args.next_float(), 2.5f);
  // next_var() takes the argument word without resolving it, so it adds nothing to the counts
  // below.
  const ScriptVar word = args.next_var(), real = args.next_var();
  word.set_int(11);
  real.set_float(0.5f);
  EXPECT_EQ(word.get_int(), 11);
  EXPECT_EQ(real.get_float(), 0.5f);
  // One call from next_int() and one from get_int(); the float count comes from next_float() and
  // get_float() in the same way.
  EXPECT_EQ(watched_calls<&evt_resolve_int>(), 2);
  EXPECT_EQ(watched_calls<&evt_resolve_float>(), 2);
  EXPECT_EQ(watched_calls<&evt_store_int>(), 1);
  EXPECT_EQ(watched_calls<&evt_store_float>(), 1);
}

}  // namespace
}  // namespace arguments_test
}  // namespace game::testing
