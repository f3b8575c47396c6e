/*
 * Turns a double into the pieces of a printed number: text runs plus counts of zeros to insert
 * between and after them. format_float_digits classifies the value with unscale_double, scales it
 * by powers of ten, generates decimal digits in groups of eight and rounds them. It then hands
 * digits, their count and the decimal exponent to layout_float_field, which chooses fixed or
 * exponent form and fills in the PrintField. Long zero runs are recorded only as counts, so the
 * text stays short whatever the precision.
 */
#include <cmath>

#include "calls/system_library.h"
#include "data/system_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/division.h"
#include "system_library/memory.h"
#include "system_library/print.h"

namespace game {

using guest::addr_t;
using guest::load;
using guest::store;

namespace {

// 10^(2^k) for k = 0..8.
inline constexpr uint32_t kDigitBufferSize = 32;

bool is_g(int32_t c) { return c == 'g' || c == 'G'; }
bool point_wanted(int32_t precision, uint32_t flags) { return precision > 0 || (flags & kPrintHash) != 0; }

// Appends characters at text + count.
class Text {
 public:
  Text(guest::Rdram rdram, addr_t start) : rdram_(rdram), start_(start) {}
  void put(uint8_t c) { store<uint8_t>(rdram_, start_ + count_++, c); }
  void copy(addr_t source, int32_t n) {
    // A negative n would become a huge unsigned count, so it is stopped here; the layouts may pass
    // 0 or less.
    if (n <= 0)
      return;
    call::copy_bytes(rdram_, start_ + count_, source, static_cast<uint32_t>(n));
    count_ += static_cast<uint32_t>(n);
  }
  int32_t count() const { return static_cast<int32_t>(count_); }

 private:
  guest::Rdram rdram_;
  addr_t start_;
  uint32_t count_ = 0;
};

// Scales the magnitude near [1, 10^8) and returns the decimal exponent of the scaling.
int32_t scale_magnitude(guest::Rdram rdram, double& x, int16_t binary_exponent) {
  // 30103/100000 approximates log10(2), turning the binary exponent into a decimal one; the 4
  // taken off leaves several digits before the point.
  int32_t e = (binary_exponent * 30103) / 100000 - 4;
  if (e < 0) {
    // Rounds the scaling up to a multiple of 4. For 1.0 the binary exponent is 1, so e is -4, n is
    // 4 and x becomes 10000.
    const int32_t n = (3 - e) & ~3;
    e = -n;
    // Each set bit k of n multiplies by 10^(2^k), so n = 12 uses 10^4 and 10^8.
    for (int k = 0; n >> k != 0; ++k) {
      if (((n >> k) & 1) != 0)
        x *= data::decimal_powers(rdram, k);
    }
  } else if (e > 0) {
    e &= ~3;
    double factor = data::print_one(rdram);
    for (int k = 0; e >> k != 0; ++k) {
      if (((e >> k) & 1) != 0)
        factor *= data::decimal_powers(rdram, k);
    }
    x /= factor;
  }
  return e;
}

// Generates up to three groups of eight digits after the buffer's leading '0';
// returns the number generated.
int32_t generate_digits(guest::Rdram rdram, addr_t buffer, double x, int32_t wanted) {
  guest::Frame frame(rdram);
  const IntQuotient step = frame.alloc<IntQuotient>();
  store<uint8_t>(rdram, buffer, '0');
  addr_t group = buffer + 1;
  // Stops early once nothing is left of x, so the result can be less than wanted. It is a multiple
  // of 8: 19 wanted digits take up to three groups, 24 digits.
  while (wanted > 0 && x > 0.0) {
    int32_t lo = guest::trunc_w(x);
    wanted -= 8;
    if (wanted > 0)
      x = (x - static_cast<double>(lo)) * data::print_group_scale(rdram);
    // Fills the group from its last digit back to its first; once lo runs out, the rest become
    // '0', which keeps each group eight wide.
    for (addr_t i = 8; i > 0; --i) {
      uint8_t digit = '0';
      if (lo > 0) {
        call::divide_int_with_remainder(rdram, step, lo, 10);
        digit = static_cast<uint8_t>('0' + step.remainder());
        lo = step.quotient();
      }
      store<uint8_t>(rdram, group + i - 1, digit);
    }
    group += 8;
  }
  return static_cast<int32_t>(group - buffer - 1);
}

}  // namespace

void format_float_digits(guest::Rdram rdram, PrintField field, int32_t conversion) {
  int32_t precision = field.precision();
  if (precision < 0)
    precision = 6;
  else if (precision == 0 && is_g(conversion))
    precision = 1;
  field.precision() = precision;

  guest::Frame frame(rdram);
  const addr_t exponent_slot = frame.bytes(2);
  const addr_t buffer = frame.bytes(kDigitBufferSize);
  // The double must be read before unscale_double runs, because that call overwrites the exponent
  // bits in the field.
  double x = field.value_double();
  const int32_t kind = call::unscale_double(rdram, exponent_slot, field.address());
  // Infinity and NaN skip the layout, so they get neither precision nor zero padding.
  if (kind == 2 || kind == 1) {
    call::copy_bytes(rdram, field.text(), kind == 2 ? data::kNotANumberWord : data::kInfinityWord, 3);
    field.first_count() = 3;
    return;
  }
  addr_t digits = buffer + 1;
  int32_t nsig = 0, e = 0;
  if (kind != 0) {
    x = std::fabs(x);
    e = scale_magnitude(rdram, x, load<int16_t>(rdram, exponent_slot));
    // Fixed form needs digits for the integer part as well, hence e. The cap of 19 keeps the
    // output within three groups, 25 bytes of the buffer with its leading '0'.
    int32_t wanted = guest::add32(precision, conversion == 'f' ? e + 10 : 6);
    if (wanted > 19)
      wanted = 19;
    int32_t count = generate_digits(rdram, buffer, x, wanted);
    // The first digit of an eight-digit group stands for 10^7. For 1.0, e goes from -4 to 3, and
    // stripping the three leading zeros of "00010000" brings it to 0.
    e += 7;
    for (; count > 0 && load<uint8_t>(rdram, digits) == '0'; ++digits, --count, --e) {
    }
    nsig = guest::add32(precision, conversion == 'f' ? e + 1 : (conversion == 'e' || conversion == 'E') ? 1 : 0);
    if (nsig > count)
      nsig = count;
    if (nsig > 0) {
      // Trailing digits equal to drop are removed: 9s when rounding up, since they would carry,
      // and 0s otherwise, since the layout restores them as counts. Keeping 3 digits of "1996"
      // drops both 9s and raises the 1, leaving "2" with the exponent unchanged.
      const uint8_t drop = nsig < count && load<uint8_t>(rdram, digits + static_cast<addr_t>(nsig)) >= '5' ? '9' : '0';
      int32_t i = nsig - 1;
      for (; i >= 0 && load<uint8_t>(rdram, digits + static_cast<addr_t>(i)) == drop; --i)
        --nsig;
      if (drop == '9') {
        // Every digit was a 9: the '0' before them becomes the leading 1.
        if (i < 0) {
          --digits;
          ++nsig;
          ++e;
          i = 0;
        }
        const addr_t raised = digits + static_cast<addr_t>(i);
        store<uint8_t>(rdram, raised, static_cast<uint8_t>(load<uint8_t>(rdram, raised) + 1));
      }
    }
  }
  call::layout_float_field(rdram, field, conversion, digits, static_cast<int16_t>(nsig), static_cast<int16_t>(e));
}
GUEST_FUNCTION(guest::kMainSection, 0x8006BBD0, format_float_digits)

int32_t unscale_double(guest::Rdram rdram, addr_t exponent, addr_t value) {
  const uint16_t top = load<uint16_t>(rdram, value);
  // The top halfword holds the sign, 11 exponent bits and the 4 highest fraction bits.
  const int32_t biased = (top >> 4) & 0x7FF;
  if (biased == 0x7FF) {
    store<int16_t>(rdram, exponent, 0);
    const bool fraction =
        (top & 0xF) != 0 || load<uint16_t>(rdram, value + 2) != 0 || load<uint32_t>(rdram, value + 4) != 0;
    return fraction ? 2 : 1;
  }
  // Subnormal numbers share this exponent with zero and are reported as zero too.
  if (biased == 0) {
    store<int16_t>(rdram, exponent, 0);
    return 0;
  }
  store<uint16_t>(rdram, value, static_cast<uint16_t>((top & 0x800F) | (1023 << 4)));
  // For 8.0 the biased exponent is 1026, so 4 is stored.
  store<int16_t>(rdram, exponent, static_cast<int16_t>(biased - 1022));
  return -1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006C01C, unscale_double)

namespace {

// What a float's layout works out: the digits still to place, the exponent, the
// precision and the zero runs, and where the text's second run begins (once it does).
struct FloatLayout {
  int32_t nsig, e, precision;
  uint32_t flags;
  int32_t middle = 0, trailing = 0;
  int32_t second_start = -1;
};

// %f, and %g where the exponent is in %f's range.
void layout_fixed(Text& text, FloatLayout& l, int32_t conversion, addr_t digits) {
  // From here e counts the digits before the point instead of giving the first digit's power of
  // ten.
  l.e += 1;
  if (is_g(conversion)) {
    if ((l.flags & kPrintHash) == 0 && l.nsig < l.precision)
      l.precision = l.nsig;
    // %g precision counts significant digits; taking off the integer digits leaves the number
    // after the point.
    l.precision = guest::sub32(l.precision, l.e);
    if (l.precision < 0)
      l.precision = 0;
  }
  // Below 1: 0.00123 with %.5f gives "0.", two middle zeros, then "123". The middle zeros are
  // capped at the precision.
  if (l.e <= 0) {
    text.put('0');
    if (point_wanted(l.precision, l.flags))
      text.put('.');
    if (l.precision < -l.e)
      l.e = -l.precision;
    l.middle = -l.e;
    l.precision += l.e;
    if (l.nsig > l.precision)
      l.nsig = l.precision;
    l.second_start = text.count();
    text.copy(digits, l.nsig);
    // Fewer digits than integer places: 1200 with %.2f gives "12", two middle zeros, ".", then two
    // trailing zeros.
    l.trailing = l.precision - l.nsig;
  } else if (l.nsig < l.e) {
    text.copy(digits, l.nsig);
    l.middle = l.e - l.nsig;
    l.second_start = text.count();
    if (point_wanted(l.precision, l.flags))
      text.put('.');
    l.trailing = l.precision;
  } else {
    text.copy(digits, l.e);
    l.nsig -= l.e;
    if (point_wanted(l.precision, l.flags))
      text.put('.');
    if (l.nsig > l.precision)
      l.nsig = l.precision;
    text.copy(digits + static_cast<addr_t>(l.e), l.nsig);
    // No second run is started here, so the middle zeros end the number: 3.14 with %.4f is "3.14"
    // and two zeros.
    l.middle = l.precision - l.nsig;
  }
}

// %e, and %g outside %f's range: one digit, the fraction, then the exponent.
void layout_exponent(guest::Rdram rdram, Text& text, FloatLayout& l, int32_t conversion, addr_t digits) {
  if (is_g(conversion)) {
    if (l.nsig < l.precision)
      l.precision = l.nsig;
    l.precision -= 1;
    if (l.precision < 0)
      l.precision = 0;
    conversion = conversion == 'g' ? 'e' : 'E';
  }
  text.put(load<uint8_t>(rdram, digits));
  if (point_wanted(l.precision, l.flags))
    text.put('.');
  if (l.precision > 0) {
    const int32_t n = l.nsig - 1 < l.precision ? l.nsig - 1 : l.precision;
    text.copy(digits + 1, n);
    l.middle = l.precision - n;
  }
  // The exponent is the second run, so that missing fraction zeros fall before it: 1.5 with %.3e
  // is "1.5", two zeros, "e+00".
  l.second_start = text.count();
  text.put(static_cast<uint8_t>(conversion));
  int32_t e = l.e;
  if (e < 0) {
    text.put('-');
    e = -e;
  } else {
    text.put('+');
  }
  if (e >= 1000)
    text.put(static_cast<uint8_t>('0' + e / 1000 % 10));
  if (e >= 100)
    text.put(static_cast<uint8_t>('0' + e / 100 % 10));
  text.put(static_cast<uint8_t>('0' + e / 10 % 10));
  text.put(static_cast<uint8_t>('0' + e % 10));
}

}  // namespace

void layout_float_field(guest::Rdram rdram, PrintField field, int32_t conversion, addr_t digits, int16_t significant,
                        int16_t exponent) {
  FloatLayout l{significant, exponent, field.precision(), field.flags()};
  // No digits are left for a zero value, or for one too small for the precision, so a single '0'
  // stands in.
  if (l.nsig <= 0) {
    l.nsig = 1;
    digits = data::kZeroDigit;
  }
  Text text(rdram, field.text());
  // %g with precision 6 prints exponents -4 to 5 in fixed form and the others in exponent form.
  if (conversion == 'f' || (is_g(conversion) && -4 <= l.e && l.e < l.precision))
    layout_fixed(text, l, conversion, digits);
  else
    layout_exponent(rdram, text, l, conversion, digits);
  field.first_count() = l.second_start >= 0 ? l.second_start : text.count();
  field.middle_zeros() = l.middle;
  field.second_count() = l.second_start >= 0 ? text.count() - l.second_start : 0;
  field.trailing_zeros() = l.trailing;
  // A '-' flag overrides '0'. The sign counts toward the width, since it sits in the prefix ahead
  // of these zeros.
  if ((l.flags & (kPrintZero | kPrintMinus)) == kPrintZero) {
    int32_t n = 0;
    for (const int32_t count :
         {field.prefix_count().get(), field.first_count().get(), l.middle, field.second_count().get(), l.trailing})
      n = guest::add32(n, count);
    if (n < field.width())
      field.leading_zeros() = guest::sub32(field.width(), n);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8006C0B4, layout_float_field)

}  // namespace game
