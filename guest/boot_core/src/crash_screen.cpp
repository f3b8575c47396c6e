/*
 * Draws a fault report on screen when a guest thread crashes, with the CPU writing the pixels.
 * Initialisation starts a thread that sleeps on a message queue; a break or fault event wakes it,
 * and it searches the active thread list, stops the thread it finds and prints that thread's saved
 * context. Text goes from a format string through a stack buffer and a character-to-glyph table to
 * single pixels. The drawing methods take the buffer address and row width from the shared crash
 * screen record, so both must be set before anything is printed.
 */
#include "boot_core/crash_screen.h"

#include <bit>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/memory.h"
#include "system_library/print.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr uint32_t kEventCpuBreak = 10;
constexpr uint32_t kEventFault = 12;

// Tables of the game's read-only data.
GUEST_DATA(guest::kMainSection, 0x80077390, kCauseNames, guest::addr_t)    // 18 addresses
GUEST_DATA(guest::kMainSection, 0x800773D8, kFpCauseNames, guest::addr_t)  // 6 addresses
GUEST_DATA(guest::kMainSection, 0x80077210, kGlyphIndices, guest::addr_t)  // by character code; 0xFF = none
GUEST_DATA(guest::kMainSection, 0x80077290, kFont, guest::addr_t)          // 7 words per group of five glyphs

// Format strings of the game's data.
GUEST_DATA(guest::kMainSection, 0x80098064, kFormatThread, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098074, kFormatPc, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098050, kFormatFpcsr, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x8009805C, kFormatFpCause, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098034, kFormatFloat, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80098040, kFormatFloatInvalid, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x800981C8, kFormatInstruction, guest::addr_t)

constexpr uint32_t kTicksPerMillisecond = 46875;

void printf3(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t format, uint32_t a, uint32_t b, uint32_t c) {
  call::crash_screen_printf(rdram, x, y, format, a, b, c);
}

}  // namespace

void crash_screen_init(guest::Rdram rdram) {
  const CrashScreenRecord record = crash_screen(rdram);
  call::osCreateMessageQueue_recomp(rdram, record.queue(), record.queue_slot(), 1);
  // The last 320 x 240 x 2 bytes of RAM, seen uncached.
  record.frame_buffer() = (guest::load<uint32_t>(rdram, 0x80000318) | 0xA0000000) - 0x25800;
  record.width() = 320;
  record.height() = 16;
  // Priority 128 lies outside the range 1 to 126 that crash_screen_find_faulted_thread accepts, so
  // the search cannot return this thread. The stack grows downwards, hence the top address.
  call::osCreateThread_recomp(rdram, record.thread(), 2, call::crash_screen_thread.address, 0, record.stack_top(), 128);
  call::osStartThread_recomp(rdram, record.thread());
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C8B0, crash_screen_init)

void crash_screen_thread(guest::Rdram rdram, uint32_t) {
  const CrashScreenRecord record = crash_screen(rdram);
  // Both events post to the same queue. The messages 1 and 2 are not told apart afterwards,
  // because the thread list shows which thread failed.
  call::osSetEventMessage_recomp(rdram, kEventCpuBreak, record.queue(), 1);
  call::osSetEventMessage_recomp(rdram, kEventFault, record.queue(), 2);
  guest::Frame frame(rdram);
  const guest::addr_t slot = frame.bytes(4);
  guest::addr_t faulted = 0;
  // An event that leaves no matching thread in the list sends the loop back to waiting.
  while (faulted == 0) {
    call::osReceiveMessage_recomp(rdram, record.queue(), slot, sdk::kBlock);
    faulted = call::crash_screen_find_faulted_thread(rdram);
  }
  // The faulted thread is stopped before its saved registers are read for the report.
  call::osStopThread_recomp(rdram, faulted);
  call::crash_screen_draw(rdram, SavedThreadContext(rdram, faulted));
  sdk::pause_self(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C81C, crash_screen_thread)

guest::addr_t crash_screen_find_faulted_thread(guest::Rdram rdram) {
  // The list ends at an entry of priority -1, not at a null link, so the walk relies on that entry
  // being present. The first match in list order wins; 0 means none was found.
  for (SavedThreadContext thread(rdram, call::get_active_thread_list(rdram)); thread.priority() != -1;
       thread = SavedThreadContext(rdram, thread.next_active())) {
    // The two low flag bits are the system library's marks for a CPU break and a fault. Priority
    // 0, the usual idle level, and priorities from 127 up are passed over.
    if (thread.priority() > 0 && thread.priority() < 127 && (thread.flags() & 0x3) != 0)
      return thread.address();
  }
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C7B0, crash_screen_find_faulted_thread)

guest::addr_t get_active_thread_list(guest::Rdram rdram) { return data::active_thread_list(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80066290, get_active_thread_list)

void crash_screen_set_frame_buffer(guest::Rdram rdram, guest::addr_t frame_buffer, uint32_t width, uint32_t height) {
  const CrashScreenRecord record = crash_screen(rdram);
  // The OR moves a physical or cached address into the uncached segment: 0x80200000 becomes
  // 0xA0200000. Pixels stored by the CPU then reach RAM without a cache write-back.
  record.frame_buffer() = frame_buffer | 0xA0000000;
  record.width() = static_cast<uint16_t>(width);
  record.height() = static_cast<uint16_t>(height);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C890, crash_screen_set_frame_buffer)

void crash_screen_darken_rect(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height) {
  const CrashScreenRecord record = crash_screen(rdram);
  const int32_t row_pixels = record.width();
  // Callers give positions in 320-wide units. On a 640-wide buffer everything doubles, so x = 25
  // starts at pixel 50.
  if (row_pixels == 640) {
    x *= 2;
    y *= 2;
    width *= 2;
    height *= 2;
  }
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      const guest::addr_t pixel =
          record.frame_buffer() + static_cast<guest::addr_t>(((y + r) * row_pixels + x + c) * 2);
      // Pixels are 5-5-5-1. The shift quarters each colour channel, the mask removes bits that
      // slid into the neighbouring channel, and the OR sets the alpha bit: 0xFFFF becomes 0x39CF,
      // each channel going from 31 to 7.
      const uint16_t p = guest::load<uint16_t>(rdram, pixel);
      guest::store<uint16_t>(rdram, pixel, static_cast<uint16_t>(((p >> 2) & 0x39CE) | 1));
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BFB0, crash_screen_darken_rect)

void crash_screen_draw_glyph(guest::Rdram rdram, int32_t x, int32_t y, int32_t glyph) {
  const CrashScreenRecord record = crash_screen(rdram);
  const int32_t row_pixels = record.width();
  if (row_pixels != 320 && row_pixels != 640)
    return;
  const int32_t scale = row_pixels == 640 ? 2 : 1;
  // A word holds one row of five glyphs at six bits each, so seven words (28 bytes) make a group.
  // Glyph 7 is the third of group 1: its words start at offset 28 and its columns use bits 19 down
  // to 14.
  const guest::addr_t group = data::kFont + static_cast<guest::addr_t>(glyph / 5) * 28;
  for (int32_t r = 0; r < 7; ++r) {
    const uint32_t bits = guest::load<uint32_t>(rdram, group + 4 * static_cast<guest::addr_t>(r));
    for (int32_t c = 0; c < 6; ++c) {
      const bool ink = ((bits >> (31 - 6 * (glyph % 5) - c)) & 1) != 0;
      for (int32_t dy = 0; dy < scale; ++dy) {
        for (int32_t dx = 0; dx < scale; ++dx) {
          const int32_t px = scale * (x + c) + dx, py = scale * (y + r) + dy;
          // Blank font pixels are stored as opaque black, so a glyph overwrites its whole 6 x 7
          // cell instead of blending with what was there.
          guest::store<uint16_t>(rdram, record.frame_buffer() + static_cast<guest::addr_t>((py * row_pixels + px) * 2),
                                 ink ? 0xFFFF : 0x0001);
        }
      }
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C054, crash_screen_draw_glyph)

guest::addr_t crash_screen_copy_out(guest::Rdram rdram, guest::addr_t destination, guest::addr_t characters,
                                    uint32_t count) {
  // The returned address is just past the copied bytes, so the formatter can pass it back as the
  // destination of the next piece.
  call::copy_bytes(rdram, destination, characters, count);
  return destination + count;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C1D4, crash_screen_copy_out)

namespace {

// Formats into a 256-byte stack buffer and returns the character count.
int32_t format_line(guest::Rdram rdram, guest::addr_t buffer, guest::addr_t format, guest::VarArgs arguments) {
  return call::format_to_output(rdram, call::crash_screen_copy_out.address, buffer, format, arguments.address);
}

// The position advances six pixels even for a character without a glyph, which leaves the
// background visible. A count of zero or less draws nothing.
void draw_text(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t text, int32_t count) {
  for (int32_t i = 0; i < count; ++i, x += 6) {
    const uint8_t character = guest::load<uint8_t>(rdram, text + static_cast<guest::addr_t>(i));
    // The mask keeps the index within 128 table entries, so codes from 0x80 up share the glyphs of
    // the codes 0x80 below them.
    const uint8_t glyph = guest::load<uint8_t>(rdram, data::kGlyphIndices + (character & 0x7F));
    if (glyph != 0xFF)
      call::crash_screen_draw_glyph(rdram, x, y, glyph);
  }
}

}  // namespace

void crash_screen_printf(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t format, guest::VarArgs arguments) {
  guest::Frame frame(rdram);
  const guest::addr_t buffer = frame.bytes(256);
  // The format call is an argument, so the buffer is filled before the body of draw_text reads it.
  draw_text(rdram, x, y, buffer, format_line(rdram, buffer, format, arguments));
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C208, crash_screen_printf)

void crash_screen_printf_boxed(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t format,
                               guest::VarArgs arguments) {
  guest::Frame frame(rdram);
  const guest::addr_t buffer = frame.bytes(256);
  const int32_t n = format_line(rdram, buffer, format, arguments);
  const int32_t bx = static_cast<int16_t>(x), by = static_cast<int16_t>(y);
  // The box leaves six pixels around the text: ten characters give a width of 72, and 19 rows are
  // 6 + 7 + 6. Empty text gets no box.
  if (n > 0)
    call::crash_screen_darken_rect(rdram, bx - 6, by - 6, 6 * n + 12, 19);
  draw_text(rdram, bx, by, buffer, n);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C94C, crash_screen_printf_boxed)

void crash_screen_wait_ms(guest::Rdram rdram, uint32_t milliseconds) {
  // The wait restarts the system clock at zero and polls it, so other users of that clock see it
  // jump back.
  call::osSetTime_recomp(rdram, 0);
  // The product is 64-bit because 32 bits would wrap beyond about 91 seconds. 2000 ms are
  // 93,750,000 ticks.
  const uint64_t ticks = uint64_t{milliseconds} * kTicksPerMillisecond;
  while (call::osGetTime_recomp(rdram) < ticks) {
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002BF40, crash_screen_wait_ms)

void crash_screen_print_fpcsr(guest::Rdram rdram, uint32_t value) {
  call::crash_screen_printf(rdram, 30, 155, data::kFormatFpcsr, value);
  // These are the cause bits 17 down to 12 of the floating-point status word, in the order of the
  // name table. If several are set, just the first one found is printed.
  constexpr uint32_t kCauses[] = {0x20000, 0x10000, 0x8000, 0x4000, 0x2000, 0x1000};
  for (uint32_t k = 0; k < 6; ++k) {
    if ((value & kCauses[k]) != 0) {
      call::crash_screen_printf(rdram, 132, 155, data::kFormatFpCause,
                                guest::load<uint32_t>(rdram, data::kFpCauseNames + 4 * k));
      return;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C324, crash_screen_print_fpcsr)

void crash_screen_print_float_reg(guest::Rdram rdram, int32_t x, int32_t y, int32_t number, guest::addr_t saved) {
  const uint32_t word = guest::load<uint32_t>(rdram, saved);
  const uint32_t exponent = (word >> 23) & 0xFF;
  // Exponents 1 to 254 are normal numbers. Infinities, NaNs, denormals and negative zero take the
  // invalid format; of the values with exponent 0, only the all-zero word is printed as a number.
  if ((exponent >= 1 && exponent <= 254) || word == 0)
    call::crash_screen_printf(rdram, x, y, data::kFormatFloat, number, static_cast<double>(std::bit_cast<float>(word)));
  else
    call::crash_screen_printf(rdram, x, y, data::kFormatFloatInvalid, number);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C2B8, crash_screen_print_float_reg)

void crash_screen_draw(guest::Rdram rdram, SavedThreadContext t) {
  // Dirty cache lines go to RAM first: the buffer is accessed uncached, and a line written back
  // later could overwrite pixels drawn here.
  call::osWritebackDataCacheAll_recomp(rdram);
  call::crash_screen_darken_rect(rdram, 25, 20, 270, 25);
  // Bits 2 to 6 hold the exception code. The name table has 18 entries, so codes 23 and 31 are
  // folded into its last two, 16 and 17.
  uint32_t cause = (t.cause() >> 2) & 31;
  if (cause == 23)
    cause = 16;
  else if (cause == 31)
    cause = 17;
  call::crash_screen_printf(rdram, 30, 25, data::kFormatThread, t.id(),
                            guest::load<uint32_t>(rdram, data::kCauseNames + 4 * cause));
  printf3(rdram, 30, 35, data::kFormatPc, t.pc(), t.status(), t.bad_address());
  // The header is drawn before this two-second wait; the buffer is unblanked and swapped in after
  // it.
  call::crash_screen_wait_ms(rdram, 2000);
  call::osViSetBlack_recomp(rdram, 0);
  sdk::osViSetLineRepeat_recomp(rdram, 0);
  call::osViSwapBuffer_recomp(rdram, crash_screen(rdram).frame_buffer());
  call::crash_screen_darken_rect(rdram, 25, 45, 270, 185);
  // Ten lines of three registers (the last of two): r1 to r25 in order, then gp, sp,
  // s8 and ra.
  const uint32_t values[] = {t.gpr(1),  t.gpr(2),  t.gpr(3),  t.gpr(4),  t.gpr(5),  t.gpr(6),  t.gpr(7),  t.gpr(8),
                             t.gpr(9),  t.gpr(10), t.gpr(11), t.gpr(12), t.gpr(13), t.gpr(14), t.gpr(15), t.gpr(16),
                             t.gpr(17), t.gpr(18), t.gpr(19), t.gpr(20), t.gpr(21), t.gpr(22), t.gpr(23), t.gpr(24),
                             t.gpr(25), t.gp(),    t.sp(),    t.s8(),    t.ra()};
  // The nine format strings lie 0x20 bytes apart. The tenth line's format, 0x800981B4, is the next
  // one in that series.
  for (uint32_t line = 0; line < 9; ++line)
    printf3(rdram, 30, static_cast<int32_t>(50 + 10 * line), 0x80098094 + 0x20 * line, values[3 * line],
            values[3 * line + 1], values[3 * line + 2]);
  call::crash_screen_printf(rdram, 30, 140, 0x800981B4, values[27], values[28]);
  call::crash_screen_print_fpcsr(rdram, t.fpcsr());
  // Only even registers are printed, three to a row: k = 7 is register 14 at x = 120, y = 190.
  // Register 30 is left for a row of its own.
  for (int32_t k = 0; k < 15; ++k)
    call::crash_screen_print_float_reg(rdram, 30 + 90 * (k % 3), 170 + 10 * (k / 3), 2 * k, t.even_float(k));
  call::crash_screen_print_float_reg(rdram, 30, 220, 30, t.even_float(15));
  call::crash_screen_wait_ms(rdram, 500);
  // The instruction word comes last, so the rest of the report is already drawn before memory is
  // read at the thread's pc.
  call::crash_screen_printf(rdram, 210, 140, data::kFormatInstruction, guest::load<uint32_t>(rdram, t.pc()));
}
GUEST_FUNCTION(guest::kMainSection, 0x8002C3B0, crash_screen_draw)

}  // namespace game
