#pragma once

// The print engine's data of the game's read-only data, as tests and benchmarks
// install it: flag characters and bits, qualifier letters, padding runs, digit
// characters, powers of ten and the words for not-a-number and infinity.

#include "data/system_library.h"
#include "recomp/guest_memory.h"
#include "system_library/print.h"

namespace game::test_data {

inline void install_print_data(guest::Rdram rdram) {
  guest::write_string(rdram, data::kFlagCharacters, " +-#0");
  for (int32_t i = 0; i < 5; ++i)
    data::flag_bits(rdram, i) = 1u << i;
  guest::write_string(rdram, data::kQualifierLetters, "hlL");
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, data::kSpaces + i, ' ');
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, data::kZeros + i, '0');
  guest::write_string(rdram, data::kLowerDigits, "0123456789abcdef");
  guest::write_string(rdram, data::kUpperDigits, "0123456789ABCDEF");
  // The game's doubles, each the nearest to its power (squaring 1e32 would be ulps off).
  const double powers[9] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
  for (int32_t k = 0; k < 9; ++k)
    data::decimal_powers(rdram, k) = powers[k];
  guest::write_string(rdram, data::kNotANumberWord, "nan");
  guest::write_string(rdram, data::kInfinityWord, "inf");
  data::print_one(rdram) = 1.0;
  data::print_group_scale(rdram) = 1e8;
  guest::write_string(rdram, data::kZeroDigit, "0");
}

}  // namespace game::test_data
