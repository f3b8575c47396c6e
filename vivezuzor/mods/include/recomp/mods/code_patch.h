#pragma once

// Writing over the first bytes of a host function: the 12-byte jump that sends every
// caller of a replaced or hooked game function to its new code, and the saved bytes
// that undo it. The 16 bytes at the entry are made writable for the write only and get
// their previous protection back afterwards.

#include <cstddef>
#include <cstdint>

#include "recomp/context.h"

namespace recomp::mods {

inline constexpr size_t kPatchWindow = 16;
inline constexpr size_t kJumpPatchSize = 12;

// The protection of the (at most two) pages under a 16-byte window.
struct CodeProtection {
  int pages[2] = {0, 0};
};

// Makes the window writable (and still executable: the writer may share its page).
CodeProtection unprotect_code(uintptr_t address);
void reprotect_code(uintptr_t address, const CodeProtection& protection);
// Copies the saved bytes back over the window.
void write_back_code(uintptr_t address, const uint8_t (&saved)[kPatchWindow]);
// mov rax, target; jmp rax over the entry; the last 4 bytes of the window stay.
void write_entry_jump(uintptr_t address, recomp_func_t* target);

}  // namespace recomp::mods
