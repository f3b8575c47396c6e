/*
 * Checks the guest's printf-style formatting engine. A test writes a format and an argument list
 * into guest memory, and the engine passes its output in runs to a routine named by guest address:
 * either the game's appending routine, whose buffer is read back as text, or a recorder that keeps
 * the runs and can refuse one. The recorder's state lives in globals, because it is reached by
 * address, so the set-up resets it before each test. The last test goes through the guest's own
 * variadic entry instead, with arguments in registers and on the stack.
 */
#include "system_library/print.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calls/system_library.h"
#include "guest/testing/guest_test.h"
#include "recomp/main_section.h"
#include "system_library_testing/print_data.h"

namespace game {
namespace print_test {
namespace {

using guest::addr_t;

// The areas lie 0x1000 bytes apart, which leaves the buffer room for the longest text read back
// here, 9989 characters, only because the strings behind it are not needed by that test.
constexpr addr_t kFormat = 0x801C0000, kArgs = 0x801C1000, kBuffer = 0x801C2000, kString = 0x801C3000;
constexpr addr_t kCountTarget = 0x801C3100;

// An output routine of the tests' own, in a section of its own: it records every run
// and refuses the run numbered `refuse_at` (counting from 0).
constexpr addr_t kRecorder = 0x80400000;
constexpr uint32_t kRecorderRom = 0x03F00000;  // past every range of the game's own table
GUEST_TEST_SECTION(kRecorderSection, 732, kRecorderRom, kRecorder, 0x100);
std::vector<std::string> runs;
// -1 can never equal the number of recorded runs, so by default nothing is refused.
int refuse_at = -1;

addr_t record_run(guest::Rdram rdram, addr_t state, addr_t characters, int32_t count) {
  // The number of runs kept so far is the number of this one. A refused run is not recorded, and
  // the 0 returned tells the engine to stop.
  if (static_cast<int>(runs.size()) == refuse_at)
    return 0;
  std::string run;
  for (int32_t i = 0; i < count; ++i)
    run.push_back(static_cast<char>(guest::load<uint8_t>(rdram, characters + static_cast<addr_t>(i))));
  runs.push_back(run);
  // Success has to be non-zero. The tests start with a state of 0, so handing it back unchanged
  // would look like a refusal.
  return state + 1;
}
GUEST_FUNCTION(kRecorderSection, kRecorder, record_run)

struct Arg {
  // Decides the space an argument takes in the list: four bytes, or eight on an 8-byte boundary.
  enum Kind { Word, Doubleword } kind;
  uint64_t bits;
};
Arg W(int64_t v) { return {Arg::Word, static_cast<uint64_t>(v)}; }
Arg L(int64_t v) { return {Arg::Doubleword, static_cast<uint64_t>(v)}; }
// A double travels as its raw bits, so NaN signs and negative zero survive.
Arg D(double v) { return {Arg::Doubleword, std::bit_cast<uint64_t>(v)}; }

class PrintTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The recorder's section must be loaded before the engine can call its address.
    recomp::overlays::load_overlays(kRecorderRom, static_cast<int32_t>(kRecorder), 0x100);
    runs.clear();
    refuse_at = -1;
    test_data::install_print_data(rdram);
  }

  // Lays arguments out as a guest caller would. A word, a double and a word go to offsets 0, 8 and
  // 16, with offsets 4 to 7 left as padding.
  addr_t place_arguments(const std::vector<Arg>& args) {
    addr_t p = kArgs;
    for (const Arg& a : args) {
      if (a.kind == Arg::Word) {
        p = (p + 3) & ~3u;
        guest::store<uint32_t>(rdram, p, static_cast<uint32_t>(a.bits));
        p += 4;
      } else {
        p = (p + 7) & ~7u;
        guest::store<uint64_t>(rdram, p, a.bits);
        p += 8;
      }
    }
    return kArgs;
  }

  // Prints into the buffer through the engine and the game's own appending routine.
  std::string print(const std::string& format, const std::vector<Arg>& args = {}) {
    guest::write_string(rdram, kFormat, format);
    const int32_t count =
        format_to_output(rdram, call::copy_and_advance.address, kBuffer, kFormat, place_arguments(args));
    std::string out;
    for (int32_t i = 0; i < count; ++i)
      out.push_back(static_cast<char>(guest::load<uint8_t>(rdram, kBuffer + static_cast<addr_t>(i))));
    return out;
  }
};

struct Case {
  const char* format;
  std::vector<Arg> args;
  std::string expected;
};

TEST_F(PrintTest, IntegersStringsAndCharacters) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  guest::write_string(rdram, kString, "abc");
  // An unknown conversion prints its own letter, padded to the width. With h only the low 16 bits
  // count, so 0x18000 prints as -32768, while a word read for %lx or %p is sign-extended to 64
  // bits. A precision switches zero filling off, and a negative width from '*' means
  // left-justified.
  const Case cases[] = {
      {"plain text", {}, "plain text"},
      {"%5%", {}, "    %"},
      {"%3q", {}, "  q"},
      {"%F", {D(1.0)}, "F"},
      {"%d|%i", {W(42), W(-42)}, "42|-42"},
      {"%#o|%#x|%#u|%#X", {W(0), W(0), W(5), W(255)}, "00|0x0|05|0XFF"},
      {"%x|%hx|%lx", {W(-1), W(-1), W(-1)}, "ffffffff|ffff|ffffffffffffffff"},
      {"[%.0d][%3.0d][%.0u][%u]", {W(0), W(0), W(0), W(0)}, "[][   ][][0]"},
      {"%.5d|%05.3d|%-05d|", {W(42), W(42), W(42)}, "00042|  042|42   |"},
      {"%06d|%-06d|%+d|% d|%+ d", {W(-42), W(-42), W(5), W(5), W(5)}, "-00042|-42   |+5| 5|+5"},
      {"%#06x|%#-6o|", {W(10), W(8)}, "0x000a|010   |"},
      {"%hd|%hu", {W(0x18000), W(-1)}, "-32768|65535"},
      {"%Ld|%lld", {L(kMin), L(-5)}, "-9223372036854775808|-5"},
      {"%Lo", {L(-1)}, "1777777777777777777777"},
      {"%Lu|%Lx", {L(-1), L(0x123456789ABCDEF)}, "18446744073709551615|123456789abcdef"},
      {"%p|%#p", {W(static_cast<int32_t>(0x80001234)), W(0x1234)}, "ffffffff80001234|1234"},
      {"%s|%.2s|%5s|%-5s|%.9s", {W(kString), W(kString), W(kString), W(kString), W(kString)}, "abc|ab|  abc|abc  |abc"},
      {"%c%c%3c", {W('o'), W(0x14B), W('k')}, "oK  k"},
      {"%*d|%-*d|%*d|", {W(-4), W(7), W(3), W(8), W(2), W(9)}, "7   |8  | 9|"},
      {"%.*d|%.*d", {W(3), W(5), W(-2), W(5)}, "005|5"},
      {"%d %s %d", {W(1), W(kString), W(2)}, "1 abc 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(print(c.format, c.args), c.expected) << c.format;
  // Digits are taken only while the width so far is below 999: 123 still accepts the 4, and 1234
  // accepts no more. In the same way 998 grows to 9989, while 999 stays. Digits left over are
  // skipped, not printed.
  EXPECT_EQ(print("%12345d", {W(7)}), std::string(1233, ' ') + "7");  // only 1234 counts
  EXPECT_EQ(print("%999999d", {W(7)}).size(), 999u);                  // 999 is no longer below 999
  EXPECT_EQ(print("%9989d", {W(7)}).size(), 9989u);
}

TEST_F(PrintTest, FloatingPointConversions) {
  // Some results differ from a usual host printf. A half rounds up (0.125 to 0.13, 2.5 to 3), but
  // a value whose first digit lies past the last printed place gives zero, as 0.7 does with %.0f.
  // Denormals print as zero, and infinity is padded with spaces even when zeros are asked for.
  const Case cases[] = {
      {"%f|%e|%g", {D(0.0), D(0.0), D(0.0)}, "0.000000|0.000000e+00|0"},
      {"%f|%g", {D(-0.0), D(-0.0)}, "-0.000000|-0"},
      {"%f|%e|%g", {D(5e-324), D(-5e-324), D(1e-310)}, "0.000000|-0.000000e+00|0"},
      {"%.2f|%.0f|%.0f|%.3f", {D(0.125), D(2.5), D(0.7), D(0.0005)}, "0.13|3|0|0.000"},
      {"%.2e|%.3e|%E", {D(9.9999999), D(123456.0), D(-0.00125)}, "1.00e+01|1.235e+05|-1.250000E-03"},
      {"%g|%g|%g|%g", {D(100000.0), D(1000000.0), D(0.0001), D(0.00001)}, "100000|1e+06|0.0001|1e-05"},
      {"%#g|%#g|%G|%g", {D(1.5), D(0.00001), D(1e-10), D(123.456)}, "1.50000|1.e-05|1E-10|123.456"},
      {"%.0e|%#.0e|%e|%e", {D(1.0), D(1.0), D(1e-300), D(1.0)}, "1e+00|1.e+00|1.000000e-300|1.000000e+00"},
      {"%f", {D(1e20)}, "100000000000000000000.000000"},
      {"%010.2f|%-8.1f|%+.1f|% f", {D(-1.5), D(2.25), D(3.0), D(1.0)}, "-000001.50|2.3     |+3.0| 1.000000"},
      {"%010f|%+f|%f|%-5f|%e",
       {D(HUGE_VAL), D(HUGE_VAL), D(-HUGE_VAL), D(std::nan("")), D(std::copysign(std::nan(""), -1.0))},
       "       inf|+inf|-inf|nan  |-nan"},
      {"%f|%.1f|%5.1f|%.3g", {D(3.14159), D(0.05), D(9.96), D(0.000123456)}, "3.141590|0.0| 10.0|0.000123"},
      {"%.10f|%.15g", {D(1.0 / 3.0), D(0.1)}, "0.3333333333|0.1"},
      {"%Lf|%lf", {D(2.0), D(-2.0)}, "2.000000|-2.000000"},
      {"%d %f %d", {W(1), D(0.5), W(2)}, "1 0.500000 2"},
      // Scaled by the largest powers of the table alone: exact powers leave exact digits.
      {"%.0f", {D(1e70)}, "1" + std::string(70, '0')},
      {"%.20e|%.20e", {D(1e132), D(1e260)}, "1.00000000000000000000e+132|1.00000000000000000000e+260"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(print(c.format, c.args), c.expected) << c.format;
}

TEST_F(PrintTest, CountsAreStoredWhereTheArgumentPoints) {
  // Filling the targets with ones shows how wide each store is: the halfword store of 6 leaves the
  // lower half of its word at 0xFFFF.
  guest::store<uint64_t>(rdram, kCountTarget, ~0ull);
  guest::store<uint32_t>(rdram, kCountTarget + 8, ~0u);
  guest::store<uint32_t>(rdram, kCountTarget + 12, ~0u);
  // Each count covers the characters printed before it: 2 after "ab", then 6 after "ab|cde", since
  // the conversions themselves print nothing.
  EXPECT_EQ(print("ab%Ln|cde%n%hn", {W(kCountTarget), W(kCountTarget + 8), W(kCountTarget + 12)}), "ab|cde");
  EXPECT_EQ(guest::load<uint64_t>(rdram, kCountTarget), 2u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kCountTarget + 8), 6u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kCountTarget + 12), 0x0006FFFFu);
}

TEST_F(PrintTest, AFormatEndingInsideASpecificationStopsAtItsTerminator) {
  const char* unfinished[] = {"ab%", "ab%-", "ab%5", "ab%.", "ab%.*", "ab%l", "ab%ll", "ab%h", "ab%#0"};
  // The one argument is there for the '*' in "%.*", which may fetch a precision before the end is
  // noticed.
  for (const char* format : unfinished)
    EXPECT_EQ(print(format, {W(1)}), "ab") << format;
  // What follows a terminator is never read: here it would print "SECRET".
  guest::write_string(rdram, kString, "SECRET");
  guest::write_string(rdram, kFormat, "ab%");
  // The terminator is at offset 3, so an engine that stepped over it would meet this 's' and
  // complete a %s.
  guest::write_string(rdram, kFormat + 4, "s");
  EXPECT_EQ(format_to_output(rdram, call::copy_and_advance.address, kBuffer, kFormat, place_arguments({W(kString)})),
            2);
  guest::write_string(rdram, kFormat, "ab%l");
  guest::write_string(rdram, kFormat + 5, "s");
  EXPECT_EQ(format_to_output(rdram, call::copy_and_advance.address, kBuffer, kFormat, place_arguments({W(kString)})),
            2);
}

TEST_F(PrintTest, RunsPaddingPiecesAndARefusingOutput) {
  guest::write_string(rdram, kFormat, "x%40dy");
  place_arguments({W(5)});
  // A width of 40 leaves 39 spaces before the digit, sent as runs of 32 and 7. With x, the digit
  // and y the total is 42.
  EXPECT_EQ(format_to_output(rdram, kRecorder, 0, kFormat, kArgs), 42);
  EXPECT_EQ(runs, (std::vector<std::string>{"x", std::string(32, ' '), std::string(7, ' '), "5", "y"}));

  for (int refuse = 0; refuse < 5; ++refuse) {
    runs.clear();
    refuse_at = refuse;
    // The characters accepted before the refusal: refusing run 3 leaves 1 + 32 + 7 = 40.
    const int32_t counts[] = {0, 1, 33, 40, 41};
    EXPECT_EQ(format_to_output(rdram, kRecorder, 0, kFormat, kArgs), counts[refuse]) << refuse;
    EXPECT_EQ(static_cast<int>(runs.size()), refuse);
  }
}

// Widths and precisions from '*' may be any int; the engine's sums wrap as the guest's
// do, and an output that refuses ends what would be billions of characters.
TEST_F(PrintTest, StarWidthsAndPrecisionsWrapAsTheGuestsDo) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  guest::write_string(rdram, kFormat, "%*d");
  // The negative width asks for left justification, so the two characters of -5 come first. The
  // width less 2 then wraps to 2147483646 spaces on the right, of which two runs of 32 are
  // accepted: 2 + 64 = 66.
  place_arguments({W(kMin), W(-5)});  // the magnitude of the most negative width is itself
  refuse_at = 4;
  EXPECT_EQ(format_to_output(rdram, kRecorder, 0, kFormat, kArgs), 66);
  EXPECT_EQ(runs, (std::vector<std::string>{"-", "5", std::string(32, ' '), std::string(32, ' ')}));

  // 0 less 2 characters less kMax zeros wraps to a width of spaces on the left.
  runs.clear();
  // The wrapped width is 2147483647, so the padding would go on almost without end; refusing the
  // third run stops it at 64.
  refuse_at = 2;
  guest::write_string(rdram, kFormat, "%.*e");
  place_arguments({W(kMax), D(1.5)});
  EXPECT_EQ(format_to_output(rdram, kRecorder, 0, kFormat, kArgs), 64);
  EXPECT_EQ(runs, (std::vector<std::string>{std::string(32, ' '), std::string(32, ' ')}));

  runs.clear();
  refuse_at = 3;
  guest::write_string(rdram, kFormat, "%#.*g");
  place_arguments({W(kMax), D(2.5)});
  // Only a positive count and the three accepted runs are required; how the text is split is left
  // open.
  EXPECT_GT(format_to_output(rdram, kRecorder, 0, kFormat, kArgs), 0);
  EXPECT_EQ(runs.size(), 3u);
}

TEST_F(PrintTest, PrintingIntoABufferTakesVariableArguments) {
  guest::write_string(rdram, kFormat, "%d-%c%c-%s-%d-%f");
  guest::write_string(rdram, kString, "str");
  ctx.r4 = recomp::sign_extend32(kBuffer);
  ctx.r5 = recomp::sign_extend32(kFormat);
  ctx.r6 = 12;  // first variable argument in a2
  ctx.r7 = 0;   // 'c' of 0: a NUL inside the text
  // The words continue from the slots of a2 and a3 at sp+8 and sp+12, so the third variable
  // argument is at sp+16.
  guest::store<uint32_t>(rdram, kStackTop + 16, 'z');
  guest::store<uint32_t>(rdram, kStackTop + 20, kString);
  guest::store<int32_t>(rdram, kStackTop + 24, -3);
  guest::store<double>(rdram, kStackTop + 32, 0.25);  // 8-aligned after the five words from sp+8
  const auto count = static_cast<int32_t>(run(0x800654F0));
  // The explicit length keeps the text after the embedded NUL, where a plain literal would end at
  // "12-".
  const std::string expected = std::string("12-\0z-str--3-0.250000", 21);
  // Stops the test on a wrong count, since the loop below uses it to index the expected text.
  ASSERT_EQ(count, 21);
  for (int32_t i = 0; i < count; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer + static_cast<addr_t>(i)),
              static_cast<uint8_t>(expected[static_cast<size_t>(i)]))
        << i;
  // A terminator follows the text and is not part of the count.
  EXPECT_EQ(guest::load<uint8_t>(rdram, kBuffer + 21), 0);
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
}

}  // namespace
}  // namespace print_test
}  // namespace game
