#pragma once

// The crash screen: a guest thread that sleeps until the operating system reports a
// processor break or fault, then paints the faulted thread's registers as text over
// the last drawn frame, with the processor and a small bitmap font.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

struct CrashScreenRecord : guest::Record<CrashScreenRecord, 0x9D4> {
  using Record::Record;
  guest::addr_t thread() const { return address(); }  // the crash-screen thread
  guest::addr_t stack_top() const { return address() + 0x9B0; }
  guest::addr_t queue() const { return address() + 0x9B0; }
  guest::addr_t queue_slot() const { return address() + 0x9C8; }
  GUEST_FIELD(uint32_t, frame_buffer, 0x9CC);  // uncached view
  GUEST_FIELD(uint16_t, width, 0x9D0);         // 320 or 640; any other draws no glyphs
  GUEST_FIELD(uint16_t, height, 0x9D2);        // stored, never read
};
inline constexpr guest::GlobalRecord<CrashScreenRecord> crash_screen{0x8009BB30};

// The saved register context of a guest thread, as the crash screen reads it: each
// general register is saved as 64 bits and its low word is used.
struct SavedThreadContext : guest::Record<SavedThreadContext, 0x1B0> {
  using Record::Record;
  GUEST_FIELD(int32_t, priority, 0x04);
  GUEST_FIELD(uint32_t, next_active, 0x0C);
  GUEST_FIELD(uint16_t, flags, 0x12);  // 0x1 break, 0x2 fault
  GUEST_FIELD(int32_t, id, 0x14);
  // General register r (1..31, without k0 and k1) at +0x24 + 8 * (r - 1) for r < 26.
  guest::Field<uint32_t> gpr(int32_t r) const { return field<uint32_t>(0x24 + 8 * static_cast<uint32_t>(r - 1)); }
  GUEST_FIELD(uint32_t, gp, 0xEC);
  GUEST_FIELD(uint32_t, sp, 0xF4);
  GUEST_FIELD(uint32_t, s8, 0xFC);
  GUEST_FIELD(uint32_t, ra, 0x104);
  GUEST_FIELD(uint32_t, status, 0x118);
  GUEST_FIELD(uint32_t, pc, 0x11C);
  GUEST_FIELD(uint32_t, cause, 0x120);
  GUEST_FIELD(uint32_t, bad_address, 0x124);
  GUEST_FIELD(uint32_t, fpcsr, 0x12C);
  guest::addr_t even_float(int32_t k) const { return address() + 0x134 + 8 * static_cast<uint32_t>(k); }
};

GUEST_DATA(guest::kMainSection, 0x8009465C, active_thread_list, guest::Global<uint32_t>)

void crash_screen_init(guest::Rdram rdram);
void crash_screen_thread(guest::Rdram rdram, uint32_t argument);
guest::addr_t crash_screen_find_faulted_thread(guest::Rdram rdram);
guest::addr_t get_active_thread_list(guest::Rdram rdram);
void crash_screen_draw(guest::Rdram rdram, SavedThreadContext thread);
void crash_screen_set_frame_buffer(guest::Rdram rdram, guest::addr_t frame_buffer, uint32_t width, uint32_t height);
void crash_screen_printf(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t format, guest::VarArgs arguments);
void crash_screen_printf_boxed(guest::Rdram rdram, int32_t x, int32_t y, guest::addr_t format,
                               guest::VarArgs arguments);
guest::addr_t crash_screen_copy_out(guest::Rdram rdram, guest::addr_t destination, guest::addr_t characters,
                                    uint32_t count);
void crash_screen_draw_glyph(guest::Rdram rdram, int32_t x, int32_t y, int32_t glyph);
void crash_screen_darken_rect(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height);
void crash_screen_print_fpcsr(guest::Rdram rdram, uint32_t value);
void crash_screen_print_float_reg(guest::Rdram rdram, int32_t x, int32_t y, int32_t number, guest::addr_t saved);
void crash_screen_wait_ms(guest::Rdram rdram, uint32_t milliseconds);

}  // namespace game
