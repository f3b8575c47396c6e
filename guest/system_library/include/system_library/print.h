#pragma once

// The formatted-print engine: `format_to_output` parses a format and hands text in
// runs to an output callback; `_Putfld` lays out one conversion in a PrintField; the
// integer and floating-point conversions produce the digits.

#include "data/system_library.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// The engine's data in the game's read-only data.
GUEST_DATA(guest::kMainSection, 0x80099BF0, kFlagCharacters, guest::addr_t)  // " +-#0"
GUEST_DATA(guest::kMainSection, 0x80099BF8, flag_bits, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(guest::kMainSection, 0x80099C10, kQualifierLetters, guest::addr_t)  // "hlL"
GUEST_DATA(guest::kMainSection, 0x800945E0, kSpaces, guest::addr_t)            // 32 spaces
GUEST_DATA(guest::kMainSection, 0x80094604, kZeros, guest::addr_t)             // 32 '0' characters
GUEST_DATA(guest::kMainSection, 0x80095940, kLowerDigits, guest::addr_t)       // "0123456789abcdef"
GUEST_DATA(guest::kMainSection, 0x80095954, kUpperDigits, guest::addr_t)       // "0123456789ABCDEF"
GUEST_DATA(guest::kMainSection, 0x80099DD0, decimal_powers, guest::GlobalArray<double, 9>)  // 10, 100, 1e4, ... 1e256
GUEST_DATA(guest::kMainSection, 0x80099E18, kNotANumberWord, guest::addr_t)    // "nan"
GUEST_DATA(guest::kMainSection, 0x80099E1C, kInfinityWord, guest::addr_t)      // "inf"
GUEST_DATA(guest::kMainSection, 0x80099E20, print_one, guest::Global<double>)  // 1.0
GUEST_DATA(guest::kMainSection, 0x80099E28, print_group_scale, guest::Global<double>)  // 1e8
GUEST_DATA(guest::kMainSection, 0x80099E30, kZeroDigit, guest::addr_t)         // "0"

// One conversion, in the engine's stack frame.
struct PrintField : guest::Record<PrintField, 0x38> {
  using Record::Record;
  GUEST_FIELD(int64_t, value, 0x0);
  GUEST_FIELD(double, value_double, 0x0);
  GUEST_FIELD(uint32_t, text, 0x8);
  GUEST_FIELD(int32_t, prefix_count, 0xC);  // characters from the work buffer's start
  GUEST_FIELD(int32_t, leading_zeros, 0x10);
  GUEST_FIELD(int32_t, first_count, 0x14);  // characters from text
  GUEST_FIELD(int32_t, middle_zeros, 0x18);
  GUEST_FIELD(int32_t, second_count, 0x1C);  // characters from text + first count
  GUEST_FIELD(int32_t, trailing_zeros, 0x20);
  GUEST_FIELD(int32_t, precision, 0x24);  // -1 when none was given
  GUEST_FIELD(int32_t, width, 0x28);
  GUEST_FIELD(int32_t, char_count, 0x2C);  // delivered so far by this call
  GUEST_FIELD(uint32_t, flags, 0x30);
  GUEST_FIELD(uint8_t, qualifier, 0x34);  // 'h', 'l', 'L' or 0
};

inline constexpr uint32_t kPrintSpace = 1;
inline constexpr uint32_t kPrintPlus = 2;
inline constexpr uint32_t kPrintMinus = 4;  // left-justify
inline constexpr uint32_t kPrintHash = 8;   // alternate form
inline constexpr uint32_t kPrintZero = 16;  // zero padding

// The callback is (state, characters, count) -> next state, 0 to stop. A format that
// ends inside a conversion directive ends the call there, printing nothing for
// the unfinished directive.
int32_t format_to_output(guest::Rdram rdram, guest::addr_t callback, guest::addr_t state, guest::addr_t format,
                         guest::addr_t arguments);
void _Putfld(guest::Rdram rdram, PrintField field, guest::addr_t argument_slot, int8_t conversion, guest::addr_t work);
int32_t format_to_buffer(guest::Rdram rdram, guest::addr_t buffer, guest::addr_t format, guest::VarArgs arguments);
guest::addr_t copy_and_advance(guest::Rdram rdram, guest::addr_t destination, guest::addr_t source, uint32_t count);

// Integer digits for 'd', 'i', 'o', 'u', 'x', 'X' and 'p'.
void format_integer_digits(guest::Rdram rdram, PrintField field, int32_t conversion);

// Floating-point conversions 'e', 'E', 'f', 'g' and 'G'.
void format_float_digits(guest::Rdram rdram, PrintField field, int32_t conversion);
// 2 not-a-number, 1 infinity, 0 zero (and subnormal), -1 otherwise, when the double
// is rewritten to [1, 2) in magnitude and its binary exponent stored.
int32_t unscale_double(guest::Rdram rdram, guest::addr_t exponent, guest::addr_t value);
void layout_float_field(guest::Rdram rdram, PrintField field, int32_t conversion, guest::addr_t digits,
                        int16_t significant, int16_t exponent);

}  // namespace game
