#pragma once

// The print engine's data of the game's read-only data, as tests and benchmarks
// install it: flag characters and bits, qualifier letters, padding runs, digit
// characters, powers of ten and the words for not-a-number and infinity.

#include "guest/memory.h"

namespace game::test_data {

inline void install_print_data(guest::Rdram rdram) {
  guest::write_string(rdram, 0x80099BF0, " +-#0");
  for (guest::addr_t i = 0; i < 5; ++i)
    guest::store<uint32_t>(rdram, 0x80099BF8 + 4 * i, 1u << i);
  guest::write_string(rdram, 0x80099C10, "hlL");
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, 0x800945E0 + i, ' ');
  for (guest::addr_t i = 0; i < 32; ++i)
    guest::store<uint8_t>(rdram, 0x80094604 + i, '0');
  guest::write_string(rdram, 0x80095940, "0123456789abcdef");
  guest::write_string(rdram, 0x80095954, "0123456789ABCDEF");
  double power = 10.0;
  for (guest::addr_t k = 0; k < 9; ++k, power *= power)
    guest::store<double>(rdram, 0x80099DD0 + 8 * k, power);
  guest::write_string(rdram, 0x80099E18, "nan");
  guest::write_string(rdram, 0x80099E1C, "inf");
  guest::store<double>(rdram, 0x80099E20, 1.0);
  guest::store<double>(rdram, 0x80099E28, 1e8);
  guest::write_string(rdram, 0x80099E30, "0");
}

}  // namespace game::test_data
