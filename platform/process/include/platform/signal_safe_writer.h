#pragma once

// Writing to standard error from inside a signal handler: write(2) only, no
// allocation, no locks, no stdio. The crash report and the guest-memory fault trap
// both print through it.

#include <cstdint>

namespace platform::signal_safe {

void write_text(const char* text);

// `value` in upper-case hexadecimal, with leading zeros up to `min_digits` digits
// (at most 16) and none beyond them.
void write_hex(uint64_t value, int min_digits = 1);

}  // namespace platform::signal_safe
