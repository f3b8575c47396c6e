/*
 * Interprets a printf-style format held in guest memory and delivers the result in runs to a guest
 * callback. format_to_output sends the literal text up to each '%', has parse_specification fill a
 * PrintField, lets _Putfld convert the argument, then sends padding, prefix, text runs and zero
 * runs in order. One field, one work buffer and one argument slot serve the whole call, so
 * arguments must be consumed strictly in format order. format_to_buffer drives it with
 * copy_and_advance as the callback, whose state is the next write address.
 */
#include <algorithm>

#include "calls/system_library.h"
#include "data/system_library.h"
#include "guest/arith.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/memory.h"
#include "system_library/print.h"

namespace game {

using guest::addr_t;
using guest::load;
using guest::store;

namespace {

// Longest run taken from the space or zero source at once; pad repeats it for longer padding.
inline constexpr int32_t kPadPiece = 32;
inline constexpr uint32_t kWorkBufferSize = 48;

// Arguments through the engine's argument-pointer slot.
uint32_t next_word(guest::Rdram rdram, addr_t slot) {
  // Rounds the pointer up to a word boundary before reading, and leaves the slot just past the
  // word taken.
  const addr_t p = (load<uint32_t>(rdram, slot) + 3) & ~3u;
  store<uint32_t>(rdram, slot, p + 4);
  return load<uint32_t>(rdram, p);
}

uint64_t next_doubleword(guest::Rdram rdram, addr_t slot) {
  // Doublewords sit on 8-byte boundaries, so a word may be skipped: a slot holding 0x104 reads at
  // 0x108 and moves on to 0x110.
  const addr_t p = (load<uint32_t>(rdram, slot) + 7) & ~7u;
  store<uint32_t>(rdram, slot, p + 8);
  return load<uint64_t>(rdram, p);
}

// The cast to int32_t extends the sign, so a word of 0xFFFFFFFF comes back as -1 in 64 bits.
int64_t next_int(guest::Rdram rdram, addr_t slot) { return static_cast<int32_t>(next_word(rdram, slot)); }

// Delivers runs to the callback; a refused run stops everything after it.
class Output {
 public:
  Output(guest::Rdram rdram, addr_t callback, addr_t state, PrintField field)
      : rdram_(rdram), callback_(callback), state_(state), field_(field) {}

  bool run(addr_t characters, int32_t count) {
    // An empty run succeeds without calling the callback, so callers can pass unused parts of the
    // field as they are.
    if (count <= 0)
      return true;
    const auto next =
        guest::call_pointer<addr_t(addr_t, addr_t, int32_t)>(rdram_, callback_, state_, characters, count);
    // The callback returns its next state, and 0 means refusal. The character count grows only
    // after acceptance, so a refused run is not counted.
    if (next == 0)
      return false;
    state_ = next;
    field_.char_count() += count;
    return true;
  }

  bool pad(addr_t source, int32_t count) {
    // 70 characters of padding go out as 32, 32 and 6; a count of 0 or less sends nothing.
    for (; count > 0; count -= kPadPiece) {
      if (!run(source, std::min(count, kPadPiece)))
        return false;
    }
    return true;
  }

 private:
  guest::Rdram rdram_;
  addr_t callback_;
  addr_t state_;
  PrintField field_;
};

// Decimal digits by the engine's rule: each is added only while the number so far
// is below 999; further digits are passed over.
int32_t read_number(guest::Rdram rdram, addr_t& position) {
  int32_t n = 0;
  for (uint8_t c; (c = load<uint8_t>(rdram, position)) >= '0' && c <= '9'; ++position) {
    // "12345" gives 1234: 123 is still below 999 and takes the 4, after which the 5 is skipped.
    // The position passes over every digit either way.
    if (n < 999)
      n = n * 10 + (c - '0');
  }
  return n;
}

// Parses one conversion directive after its '%' into the field; false when the format ends
// inside it.
bool parse_specification(guest::Rdram rdram, PrintField field, addr_t slot, addr_t& position) {
  uint32_t flags = 0;
  // The test for 0 is needed because find_char would match the flag list's own terminator and the
  // loop would run past the end of the format.
  for (uint8_t c; (c = load<uint8_t>(rdram, position)) != 0; ++position) {
    const addr_t found = call::find_char(rdram, data::kFlagCharacters, c);
    if (found == 0)
      break;
    // The character's place in the flag list is the index of its bits.
    flags |= data::flag_bits(rdram, static_cast<int32_t>(found - data::kFlagCharacters));
  }
  int32_t width;
  if (load<uint8_t>(rdram, position) == '*') {
    width = static_cast<int32_t>(next_int(rdram, slot));
    if (width < 0) {
      // A negative '*' width means left alignment with its magnitude. Negating as unsigned avoids
      // signed overflow for the lowest int.
      width = static_cast<int32_t>(0u - static_cast<uint32_t>(width));
      flags |= kPrintMinus;
    }
    ++position;
  } else {
    width = read_number(rdram, position);
  }
  // -1 means no precision was given, while a '.' without digits gives 0. A negative '*' precision
  // is kept, and the float and string conversions treat it as absent.
  int32_t precision = -1;
  if (load<uint8_t>(rdram, position) == '.') {
    ++position;
    if (load<uint8_t>(rdram, position) == '*') {
      precision = static_cast<int32_t>(next_int(rdram, slot));
      ++position;
    } else {
      precision = read_number(rdram, position);
    }
  }
  uint8_t qualifier = load<uint8_t>(rdram, position);
  if (qualifier != 0 && call::find_char(rdram, data::kQualifierLetters, qualifier) != 0) {
    ++position;
    // "ll" is folded into 'L', so later code has one qualifier to test for a doubleword.
    if (qualifier == 'l' && load<uint8_t>(rdram, position) == 'l') {
      qualifier = 'L';
      ++position;
    }
  } else {
    qualifier = 0;
  }
  field.flags() = flags;
  field.width() = width;
  field.precision() = precision;
  field.qualifier() = qualifier;
  // The position is left on the conversion letter, which the caller reads and then steps over.
  return load<uint8_t>(rdram, position) != 0;
}

void add_prefix(guest::Rdram rdram, PrintField field, addr_t work, uint8_t c) {
  // The prefix grows from the start of the work buffer, and digits go right behind it. The prefix
  // must therefore be complete before a conversion sets the field's text address.
  store<uint8_t>(rdram, work + static_cast<addr_t>(field.prefix_count().get()), c);
  field.prefix_count() += 1;
}

void add_sign(guest::Rdram rdram, PrintField field, addr_t work, bool negative) {
  // A minus sign wins over '+', and '+' over a space.
  if (negative)
    add_prefix(rdram, field, work, '-');
  else if ((field.flags() & kPrintPlus) != 0)
    add_prefix(rdram, field, work, '+');
  else if ((field.flags() & kPrintSpace) != 0)
    add_prefix(rdram, field, work, ' ');
}

// The integer argument of a conversion, by its qualifier: 'L' a doubleword, else a word.
int64_t next_integer_argument(guest::Rdram rdram, PrintField field, addr_t slot) {
  return field.qualifier() == 'L' ? static_cast<int64_t>(next_doubleword(rdram, slot)) : next_int(rdram, slot);
}

// %d and %i: the value, narrowed by 'h', after its sign.
void put_signed_field(guest::Rdram rdram, PrintField field, addr_t slot, int8_t conversion, addr_t work) {
  int64_t v = next_integer_argument(rdram, field, slot);
  // Narrowing comes before the sign test, so 0xFFFF with 'h' prints as -1 and 0x10005 as 5.
  if (field.qualifier() == 'h')
    v = static_cast<int16_t>(v);
  field.value() = v;
  add_sign(rdram, field, work, v < 0);
  field.text() = work + static_cast<addr_t>(field.prefix_count().get());
  call::format_integer_digits(rdram, field, conversion);
}

// %o, %u, %x and %X: the value cut to its qualifier's width, after "0" or "0x" for '#'.
void put_unsigned_field(guest::Rdram rdram, PrintField field, addr_t slot, int8_t conversion, addr_t work) {
  int64_t v = next_integer_argument(rdram, field, slot);
  // next_int extended the sign to 64 bits; the mask removes that, so a word of all ones prints as
  // 4294967295 with %u.
  if (field.qualifier() == 'h')
    v &= 0xFFFF;
  else if (field.qualifier() == 0)
    v &= 0xFFFFFFFF;
  field.value() = v;
  if ((field.flags() & kPrintHash) != 0) {
    add_prefix(rdram, field, work, '0');
    if (conversion == 'x' || conversion == 'X')
      add_prefix(rdram, field, work, static_cast<uint8_t>(conversion));
  }
  field.text() = work + static_cast<addr_t>(field.prefix_count().get());
  call::format_integer_digits(rdram, field, conversion);
}

// %e, %E, %f, %g and %G: a double's bits, after its sign.
void put_float_field(guest::Rdram rdram, PrintField field, addr_t slot, int8_t conversion, addr_t work) {
  const uint64_t bits = next_doubleword(rdram, slot);
  field.value() = static_cast<int64_t>(bits);
  // The sign comes from the top bit rather than a comparison, so negative zero keeps its '-'. The
  // digit code then works on the magnitude.
  add_sign(rdram, field, work, (bits >> 63) != 0);
  field.text() = work + static_cast<addr_t>(field.prefix_count().get());
  call::format_float_digits(rdram, field, conversion);
}

// %s: the string itself, no longer than the precision.
void put_string_field(guest::Rdram rdram, PrintField field, addr_t slot) {
  const addr_t string = next_word(rdram, slot);
  field.text() = string;
  const auto length = static_cast<int32_t>(call::string_length(rdram, string));
  const int32_t precision = field.precision();
  // "%.3s" on "abcdef" sends 3 characters; a precision beyond the length changes nothing. The text
  // points at the argument itself, with no copy into the work buffer.
  field.first_count() = precision >= 0 && precision < length ? precision : length;
}

// %n: the count so far stored at the argument, in its qualifier's width.
void store_char_count(guest::Rdram rdram, PrintField field, addr_t slot) {
  const addr_t target = next_word(rdram, slot);
  const int32_t count = field.char_count();
  if (field.qualifier() == 'h')
    store<uint16_t>(rdram, target, static_cast<uint16_t>(count));
  else if (field.qualifier() == 'L')
    store<uint64_t>(rdram, target, static_cast<uint32_t>(count));
  else
    store<int32_t>(rdram, target, count);
}

}  // namespace

int32_t format_to_output(guest::Rdram rdram, addr_t callback, addr_t state, addr_t format, addr_t arguments) {
  guest::Frame frame(rdram);
  const PrintField field = frame.alloc<PrintField>();
  const addr_t slot = frame.bytes(4);
  const addr_t work = frame.bytes(kWorkBufferSize);
  // The argument pointer lives in guest memory so that each reader can advance it for the next
  // directive.
  store<uint32_t>(rdram, slot, arguments);
  field.char_count() = 0;
  Output out(rdram, callback, state, field);
  for (addr_t position = format;;) {
    addr_t end = position;
    for (uint8_t c; (c = load<uint8_t>(rdram, end)) != '%' && c != 0;)
      ++end;
    // Literal text goes out before the directive is parsed, so %n already counts it.
    if (!out.run(position, static_cast<int32_t>(end - position)))
      break;
    if (load<uint8_t>(rdram, end) == 0)
      break;
    position = end + 1;
    if (!parse_specification(rdram, field, slot, position))
      break;
    call::_Putfld(rdram, field, slot, load<int8_t>(rdram, position), work);
    // A width or precision from '*' may be any int: the sum wraps as the guest's does.
    int32_t padding = field.width();
    for (const int32_t count : {field.prefix_count().get(), field.leading_zeros().get(), field.first_count().get(),
                                field.middle_zeros().get(), field.second_count().get(), field.trailing_zeros().get()})
      padding = guest::sub32(padding, count);
    // The width becomes what the converted parts leave over, and a result of 0 or less means no
    // spaces. "%5c" has one prefix character, so 4 spaces come before it, or after it with '-'.
    field.width() = padding;
    const bool left = (field.flags() & kPrintMinus) != 0;
    const addr_t text = field.text();
    // The && chain fixes the output order and stops at the first refusal. The two text runs are
    // adjacent in memory; the middle zeros exist only in the output between them.
    const bool delivered = (left || out.pad(data::kSpaces, padding)) && out.run(work, field.prefix_count()) &&
                           out.pad(data::kZeros, field.leading_zeros()) && out.run(text, field.first_count()) &&
                           out.pad(data::kZeros, field.middle_zeros()) &&
                           out.run(text + static_cast<addr_t>(field.first_count().get()), field.second_count()) &&
                           out.pad(data::kZeros, field.trailing_zeros()) && (!left || out.pad(data::kSpaces, padding));
    if (!delivered)
      break;
    position += 1;
  }
  // After a refusal or an unfinished directive this is the number of characters accepted so far.
  return field.char_count();
}
GUEST_FUNCTION(guest::kMainSection, 0x80064AA0, format_to_output)

void _Putfld(guest::Rdram rdram, PrintField field, addr_t slot, int8_t conversion, addr_t work) {
  // The field is reused, so counts from the previous directive must be cleared first. A conversion
  // then sets only the parts it uses; %n sets none.
  field.prefix_count() = 0;
  field.leading_zeros() = 0;
  field.first_count() = 0;
  field.middle_zeros() = 0;
  field.second_count() = 0;
  field.trailing_zeros() = 0;
  switch (conversion) {
    case 'd':
    case 'i':
      put_signed_field(rdram, field, slot, conversion, work);
      break;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      put_unsigned_field(rdram, field, slot, conversion, work);
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      put_float_field(rdram, field, slot, conversion, work);
      break;
    case 'c':
      // The character travels as prefix, so the text address is left alone; with a first count of
      // 0 it is never delivered from.
      add_prefix(rdram, field, work, static_cast<uint8_t>(next_word(rdram, slot)));
      break;
    case 's':
      put_string_field(rdram, field, slot);
      break;
    case 'p':
      field.value() = next_int(rdram, slot);
      field.text() = work;
      call::format_integer_digits(rdram, field, 'x');
      break;
    case 'n':
      store_char_count(rdram, field, slot);
      break;
    default:
      // An unknown letter prints itself, which is also how "%%" yields a single '%'.
      add_prefix(rdram, field, work, static_cast<uint8_t>(conversion));
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80065020, _Putfld)

int32_t format_to_buffer(guest::Rdram rdram, addr_t buffer, addr_t format, guest::VarArgs arguments) {
  const int32_t count =
      call::format_to_output(rdram, call::copy_and_advance.address, buffer, format, arguments.address);
  // The callback writes no terminator, so it is added here. The buffer needs room for one byte
  // more than the returned count.
  if (count >= 0)
    store<uint8_t>(rdram, buffer + static_cast<addr_t>(count), 0);
  return count;
}
GUEST_FUNCTION(guest::kMainSection, 0x800654F0, format_to_buffer)

addr_t copy_and_advance(guest::Rdram rdram, addr_t destination, addr_t source, uint32_t count) {
  // copy_bytes returns the destination, so the sum is the address just past the copied bytes,
  // where the next run continues.
  return call::copy_bytes(rdram, destination, source, count) + count;
}
GUEST_FUNCTION(guest::kMainSection, 0x80065548, copy_and_advance)

}  // namespace game
