/*
 * Stops the process when recompiled code reaches a point it cannot run past: each trap prints or
 * reports where it happened, then exits with code 1. The remaining two functions read and write
 * the context's copy of the status register, where a write may change one bit and a change to
 * another bit is as fatal as a trap.
 */
#include "recomp/traps.h"

#include <cstdio>

#include "platform/error_report.h"
#include "platform/fatal_exit.h"

namespace {
constexpr uint32_t kFloatModeBit = 0x4000000u;
}

void switch_error(const char* function, uint32_t guest_address, uint32_t jump_table) {
  std::printf("Switch-case out of bounds in %s at 0x%08X for jump table at 0x%08X\n", function, guest_address,
              jump_table);
  platform::fatal_exit(1);
}

void code_ran_past_end(const char* text) {
  platform::report_error_message(text);
  platform::fatal_exit(1);
}

void do_break(uint32_t guest_address) {
  std::printf("Encountered break at original vram 0x%08X\n", guest_address);
  platform::fatal_exit(1);
}

void recomp_syscall_handler(uint8_t*, recomp_context*, uint32_t guest_address) {
  std::printf("Encountered syscall at original vram 0x%08X\n", guest_address);
  platform::fatal_exit(1);
}

gpr cop0_status_read(recomp_context* ctx) {
  // The cast through int32_t copies bit 31 into the upper half, so 0x80000000 reads as
  // 0xFFFFFFFF80000000.
  return static_cast<gpr>(static_cast<int64_t>(static_cast<int32_t>(ctx->status_reg)));
}

void cop0_status_write(recomp_context* ctx, gpr value) {
  const uint32_t new_value = static_cast<uint32_t>(value);
  // XOR keeps just the bits that differ, so writing back the held value passes.
  uint32_t changed = new_value ^ ctx->status_reg;
  if (changed & kFloatModeBit) {
    recomp::set_float_register_mode(*ctx, (new_value & kFloatModeBit) != 0);
    // Without this, the mode change handled above would count as unhandled below.
    changed &= ~kFloatModeBit;
  }
  if (changed != 0) {
    std::printf("Unhandled status register bits changed: 0x%08X\n", changed);
    platform::fatal_exit(1);
  }
  ctx->status_reg = new_value;
}
