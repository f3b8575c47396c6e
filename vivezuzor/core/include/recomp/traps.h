#pragma once

// Runtime routines that recompiled code calls where a guest situation has no host
// equivalent. Native mod libraries import them by these names.

#include <cstdint>

#include "recomp/context.h"

extern "C" {

// A jump-table index out of range: prints the guest function's name, the jump's
// address and the table's address, then ends the process with status 1.
[[noreturn]] void switch_error(const char* function, uint32_t guest_address, uint32_t jump_table);

// Mod code that ran past the end of a function's words: reports the text (which names
// the code's owner and the function's address) and ends the process with status 1.
[[noreturn]] void code_ran_past_end(const char* text);

// A guest `break`: prints its address and ends the process with status 1.
[[noreturn]] void do_break(uint32_t guest_address);

// A guest `syscall` in mod code: the runtime offers no system calls, so it prints its
// address and ends the process with status 1, as a break does.
[[noreturn]] void recomp_syscall_handler(uint8_t* rdram, recomp_context* ctx, uint32_t guest_address);

gpr cop0_status_read(recomp_context* ctx);

// Only the register-mode bit (26) may change; any other changed bit is fatal.
void cop0_status_write(recomp_context* ctx, gpr value);
}
