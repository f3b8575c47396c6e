// The crash screen's thread search, its drawing primitives and the screen it prints
// for a faulted thread.

#include "boot_core/crash_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "calls/boot_core.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace crash_screen_test {
namespace {

using guest::addr_t;

constexpr addr_t kBuffer = 0x80300000;
constexpr addr_t kThreads = 0x80200000;
constexpr addr_t kText = 0x80210000;

struct Print {
  int32_t x, y;
  addr_t format;
  std::vector<uint32_t> words;  // the next words after the format
};
// The replacement printf is a plain function that can capture nothing, so its log outlives each
// test and SetUp has to empty it.
std::vector<Print>& prints() {
  static std::vector<Print> log;
  return log;
}
// Reads arguments as the o32 convention passes them: x, y, format and one more word in r4 to r7,
// the rest on the stack from sp+16. So words[0] is r7, and words[1] to words[3] are stack words,
// whether or not the format uses them.
void log_printf(uint8_t* rdram, recomp_context* ctx) {
  Print p{static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<addr_t>(ctx->r6), {}};
  p.words.push_back(static_cast<uint32_t>(ctx->r7));
  for (addr_t i = 0; i < 3; ++i)
    p.words.push_back(guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16 + 4 * i));
  prints().push_back(p);
}

uint64_t fake_clock = 0;
void fake_set_time(uint8_t*, recomp_context*) { fake_clock = 0; }
// Each read moves time on by ten million, so guest code polling for a deadline gets there without
// real time passing. The 64-bit result is split, high half in r2 and low half in r3.
void fake_get_time(uint8_t*, recomp_context* ctx) {
  fake_clock += 10'000'000;
  ctx->r2 = static_cast<int32_t>(fake_clock >> 32);
  ctx->r3 = static_cast<int32_t>(static_cast<uint32_t>(fake_clock));
}

class CrashScreenTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    prints().clear();
    crash_screen_set_frame_buffer(rdram, kBuffer, 320, 240);
    // Covers a 640 x 480 frame of 16-bit pixels, the largest used here. 0xFFFE differs from both
    // ink (0xFFFF) and glyph background (0x0001), so untouched pixels stand out.
    for (addr_t i = 0; i < 640 * 480 * 2; i += 4)
      guest::store<uint32_t>(rdram, kBuffer + i, 0xFFFEFFFE);
    // Glyph indices: 'A' is glyph 7, everything else has none; glyph 7 (group 1, slot 2)
    // has ink in column 0 of every row and in column 5 of row 3.
    for (addr_t c = 0; c < 128; ++c)
      guest::store<uint8_t>(rdram, 0x80077210 + c, c == 'A' ? 7 : 0xFF);
    // Group 1 starts 28 bytes in, after seven 4-byte rows. Slot 2 starts 12 bits from the top, as
    // slots are six bits wide, which puts column 5 at bit 17.
    for (addr_t r = 0; r < 7; ++r)
      guest::store<uint32_t>(rdram, 0x80077290 + 28 + 4 * r, (1u << (31 - 12)) | (r == 3 ? 1u << (31 - 17) : 0));
  }
  uint16_t pixel(int32_t x, int32_t y, int32_t width = 320) {
    return guest::load<uint16_t>(rdram, kBuffer + static_cast<addr_t>((y * width + x) * 2));
  }
};

TEST_F(CrashScreenTest, TheFaultedThreadIsTheFirstBreakOrFaultBetweenPriorities1And126) {
  struct Thread {
    int32_t priority;
    uint16_t flags;
  };
  // Links each block to the next one 0x200 bytes on, the last included, so a set needs a priority
  // of -1 to end the list.
  const auto build = [&](std::vector<Thread> threads) {
    for (size_t i = 0; i < threads.size(); ++i) {
      const SavedThreadContext t(rdram, kThreads + 0x200 * static_cast<addr_t>(i));
      t.priority() = threads[i].priority;
      t.flags() = threads[i].flags;
      t.next_active() = t.address() + 0x200;
    }
    data::active_thread_list(rdram) = kThreads;
  };
  // Priorities 127 and 0 are out of range and the thread of priority 10 has no flag, so the
  // fourth, at 3 * 0x200, is the first match.
  build({{127, 2}, {0, 1}, {10, 0}, {126, 2}, {5, 1}, {-1, 3}});
  EXPECT_EQ(crash_screen_find_faulted_thread(rdram), kThreads + 0x600);
  // Flag 4 is neither break nor fault, and the thread of priority 60 lies behind the terminator.
  build({{50, 4}, {-1, 3}, {60, 1}});
  EXPECT_EQ(crash_screen_find_faulted_thread(rdram), 0u);
  build({{-1, 1}});
  EXPECT_EQ(crash_screen_find_faulted_thread(rdram), 0u);
}

TEST_F(CrashScreenTest, RectanglesDarkenAndGlyphsScaleWithTheWidth) {
  crash_screen_darken_rect(rdram, 10, 20, 3, 2);
  // 0xFFFE >> 2 is 0x3FFF; the mask leaves 0x39CE, dropping bits shifted in from the neighbouring
  // colour, so each five-bit colour falls from 31 to 7.
  EXPECT_EQ(pixel(10, 20), ((0xFFFE >> 2) & 0x39CE) | 1);
  EXPECT_EQ(pixel(12, 21), ((0xFFFE >> 2) & 0x39CE) | 1);
  EXPECT_EQ(pixel(13, 20), 0xFFFE);
  EXPECT_EQ(pixel(10, 22), 0xFFFE);
  crash_screen_darken_rect(rdram, 0, 0, 0, 5);
  EXPECT_EQ(pixel(0, 0), 0xFFFE);

  crash_screen_draw_glyph(rdram, 100, 50, 7);
  for (int32_t r = 0; r < 7; ++r) {
    EXPECT_EQ(pixel(100, 50 + r), 0xFFFF);
    for (int32_t c = 1; c < 5; ++c)
      EXPECT_EQ(pixel(100 + c, 50 + r), 0x0001);
    EXPECT_EQ(pixel(105, 50 + r), r == 3 ? 0xFFFF : 0x0001);
  }
  EXPECT_EQ(pixel(106, 50), 0xFFFE);

  // At this width positions and sizes double: the glyph starts at pixel (20, 20), so row 3's
  // column 5 covers x 30 to 31 and y 26 to 27, while x 29 is still blank column 4.
  crash_screen_set_frame_buffer(rdram, kBuffer, 640, 480);
  crash_screen_draw_glyph(rdram, 10, 10, 7);
  EXPECT_EQ(pixel(31, 27, 640), 0xFFFF);  // the 2 x 2 block of row 3's last column
  EXPECT_EQ(pixel(29, 27, 640), 0x0001);
  crash_screen_darken_rect(rdram, 100, 100, 1, 1);
  EXPECT_EQ(pixel(201, 201, 640), ((0xFFFE >> 2) & 0x39CE) | 1);

  // Nothing may be drawn at a width of 400. Glyph 7 has ink in its first column, so a drawn glyph
  // would turn this pixel into 0xFFFF.
  crash_screen_set_frame_buffer(rdram, kBuffer, 400, 240);
  const uint16_t before = pixel(0, 0, 400);
  crash_screen_draw_glyph(rdram, 0, 0, 7);
  EXPECT_EQ(pixel(0, 0, 400), before);
}

TEST_F(CrashScreenTest, PrintedTextAdvancesSixPixelsPerCharacterDrawnOrNot) {
  guest::write_string(rdram, kText, "A%cA");
  call::crash_screen_printf(rdram, 30, 40, kText, int32_t{'#'});
  EXPECT_EQ(pixel(30, 40), 0xFFFF);
  EXPECT_EQ(pixel(36, 40), 0xFFFE);  // '#' has no glyph: its cell is untouched
  EXPECT_EQ(pixel(42, 40), 0xFFFF);
}

TEST_F(CrashScreenTest, TheScreenPrintsTheThreadCauseRegistersAndFloats) {
  recomp::overlays::replace_function(0x8002C208, log_printf);
  recomp::overlays::replace_function(0x80066330, fake_set_time);
  recomp::overlays::replace_function(0x800662A0, fake_get_time);
  const SavedThreadContext t(rdram, kThreads);
  t.id() = 42;
  // The exception code occupies the MIPS cause register from bit 2 up, hence the shift.
  t.cause() = 23 << 2;
  t.pc() = 0x80001000;
  guest::store<uint32_t>(rdram, 0x80001000, 0x0000000D);
  t.status() = 0xFF03;
  t.bad_address() = 0x1234;
  for (int32_t r = 1; r <= 25; ++r)
    t.gpr(r) = 0x100 + static_cast<uint32_t>(r);
  t.gp() = 0x200;
  t.sp() = 0x201;
  t.s8() = 0x202;
  t.ra() = 0x203;
  t.fpcsr() = 0x21000;
  for (int32_t k = 0; k < 16; ++k)
    guest::store<uint32_t>(rdram, t.even_float(k), k == 1 ? 0x80000000 : (k == 2 ? 0x7F800000 : 0x3F800000));
  // Distinct made-up pointers let a logged argument reveal which table index was used.
  for (addr_t i = 0; i < 18; ++i)
    guest::store<uint32_t>(rdram, 0x80077390 + 4 * i, 0x80078000 + i);
  for (addr_t i = 0; i < 6; ++i)
    guest::store<uint32_t>(rdram, 0x800773D8 + 4 * i, 0x80079000 + i);

  crash_screen_draw(rdram, t);

  // Two header lines, ten register lines, two for the float control word, sixteen floats and the
  // instruction word. A wrong count stops the test before the fixed indices below are used.
  ASSERT_EQ(prints().size(), 2u + 10 + 2 + 16 + 1);
  EXPECT_EQ(prints()[0].format, 0x80098064u);
  EXPECT_EQ(prints()[0].words[0], 42u);
  EXPECT_EQ(prints()[0].words[1], 0x80078000u + 16);  // cause 23 names entry 16
  EXPECT_EQ(prints()[1].format, 0x80098074u);
  EXPECT_EQ((std::vector<uint32_t>{prints()[1].words[0], prints()[1].words[1], prints()[1].words[2]}),
            (std::vector<uint32_t>{0x80001000, 0xFF03, 0x1234}));
  // Register lines: at v0 v1, a0 a1 a2, ... t9 gp sp, then s8 ra.
  for (int32_t line = 0; line < 9; ++line) {
    const Print& p = prints()[2 + line];
    EXPECT_EQ(p.y, 50 + 10 * line);
    EXPECT_EQ(p.format, 0x80098094u + 0x20u * static_cast<uint32_t>(line));
    for (int32_t j = 0; j < 3; ++j) {
      const int32_t r = 3 * line + j + 1;
      EXPECT_EQ(p.words[static_cast<size_t>(j)],
                r <= 25 ? 0x100u + static_cast<uint32_t>(r) : 0x200u + static_cast<uint32_t>(r - 26));
    }
  }
  EXPECT_EQ(prints()[11].format, 0x800981B4u);
  EXPECT_EQ(prints()[11].words[0], 0x202u);
  EXPECT_EQ(prints()[11].words[1], 0x203u);
  // The control/status word, then only the name of its first cause bit (0x20000).
  EXPECT_EQ(prints()[12].format, 0x80098050u);
  EXPECT_EQ(prints()[13].format, 0x8009805Cu);
  EXPECT_EQ(prints()[13].words[0], 0x80079000u);
  // f0 as a value (a double at sp+16), f2 (negative zero) and f4 (infinity) as placeholders.
  EXPECT_EQ(prints()[14].format, 0x80098034u);
  EXPECT_EQ(prints()[14].words[0], 0u);
  // High word of 1.0 as a double: the stored single 0x3F800000 was widened for printing.
  EXPECT_EQ(prints()[14].words[1], 0x3FF00000u);
  EXPECT_EQ(prints()[15].format, 0x80098040u);
  EXPECT_EQ(prints()[15].words[0], 2u);
  EXPECT_EQ(prints()[16].format, 0x80098040u);
  EXPECT_EQ(prints()[29].x, 30);
  EXPECT_EQ(prints()[29].y, 220);
  EXPECT_EQ(prints()[29].words[0], 30u);
  EXPECT_EQ(prints()[30].format, 0x800981C8u);
  EXPECT_EQ(prints()[30].words[0], 0x0000000Du);
}

}  // namespace
}  // namespace crash_screen_test
}  // namespace game
