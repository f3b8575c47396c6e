#pragma once

// The print engine's data of the game's read-only data, as tests and benchmarks
// install it: flag characters and bits, qualifier letters, padding runs, digit
// characters, powers of ten and the words for not-a-number and infinity.

#include "guest/memory.h"
#include "system_library/print.h"

namespace game::test_data {

inline void install_print_data(guest::Rdram rdram) {
  guest::write_string(rdram, kFlagCharacters, " +-#0");
  for (int32_t i = 0; i < 5; ++i)
    flag_bits(rdram, i) = 1u << i;
  guest::write_string(rdram, kQualifierLetters, "hlL");
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, kSpaces + i, ' ');
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, kZeros + i, '0');
  guest::write_string(rdram, kLowerDigits, "0123456789abcdef");
  guest::write_string(rdram, kUpperDigits, "0123456789ABCDEF");
  double power = 10.0;
  for (int32_t k = 0; k < 9; ++k, power *= power)
    decimal_powers(rdram, k) = power;
  guest::write_string(rdram, kNotANumberWord, "nan");
  guest::write_string(rdram, kInfinityWord, "inf");
  print_one(rdram) = 1.0;
  print_group_scale(rdram) = 1e8;
  guest::write_string(rdram, kZeroDigit, "0");
}

}  // namespace game::test_data
