/*
 * Redirects a host function by writing a jump over its first bytes, and puts saved bytes back
 * later. Both writers take the same path: note the protection of the one or two pages under the
 * patch window, open them for writing, copy, restore the protection and clear the instruction
 * cache. A caller that wants to undo a jump must copy kPatchWindow bytes from the entry before
 * writing it.
 */
#include "recomp/mods/code_patch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/error_report.h"

namespace recomp::mods {

namespace {

uintptr_t page_size() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

// The protection of the mapping that holds `page`, read from the process's own map.
int protection_of(uintptr_t page) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    const size_t dash = range.find('-');
    const uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (page >= start && page < end) {
      return (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0) | (perms[2] == 'x' ? PROT_EXEC : 0);
    }
  }
  // Reached when no line of the map covers the page; this is the usual protection of code.
  return PROT_READ | PROT_EXEC;
}

uintptr_t first_page(uintptr_t address) { return address & ~(page_size() - 1); }
// The window may cross a page boundary: if it were 16 bytes with 4096-byte pages, address 0x1ff8
// would have first page 0x1000 and last page 0x2000.
uintptr_t last_page(uintptr_t address) { return (address + kPatchWindow - 1) & ~(page_size() - 1); }

void protect(uintptr_t page, int protection) {
  if (mprotect(reinterpret_cast<void*>(page), page_size(), protection) != 0) {
    platform::report_error_message("Failed to change the protection of host code while patching it");
    platform::exit_with_error_location("protect", 1);
  }
}

}  // namespace

CodeProtection unprotect_code(uintptr_t address) {
  CodeProtection previous;
  const uintptr_t pages[2] = {first_page(address), last_page(address)};
  for (int i = 0; i < 2; ++i) {
    // A second pass over the same page would read back the protection just opened, not the
    // original one.
    if (i == 1 && pages[1] == pages[0])
      break;
    previous.pages[i] = protection_of(pages[i]);
    protect(pages[i], PROT_READ | PROT_WRITE | PROT_EXEC);
  }
  return previous;
}

void reprotect_code(uintptr_t address, const CodeProtection& protection) {
  const uintptr_t pages[2] = {first_page(address), last_page(address)};
  protect(pages[0], protection.pages[0]);
  if (pages[1] != pages[0])
    protect(pages[1], protection.pages[1]);
}

void write_back_code(uintptr_t address, const uint8_t (&saved)[kPatchWindow]) {
  const CodeProtection previous = unprotect_code(address);
  std::memcpy(reinterpret_cast<void*>(address), saved, kPatchWindow);
  reprotect_code(address, previous);
  __builtin___clear_cache(reinterpret_cast<char*>(address), reinterpret_cast<char*>(address + kPatchWindow));
}

void write_entry_jump(uintptr_t address, recomp_func_t* target) {
  // Two opcode bytes, eight bytes of target address and two more opcode bytes make 12; the full
  // 64-bit address lets the jump reach code at any distance.
  uint8_t jump[kJumpPatchSize] = {0x48, 0xB8};
  const uint64_t target_address = reinterpret_cast<uintptr_t>(target);
  std::memcpy(jump + 2, &target_address, 8);  // little-endian on x86-64
  jump[10] = 0xFF;
  jump[11] = 0xE0;
  const CodeProtection previous = unprotect_code(address);
  std::memcpy(reinterpret_cast<void*>(address), jump, kJumpPatchSize);
  reprotect_code(address, previous);
  __builtin___clear_cache(reinterpret_cast<char*>(address), reinterpret_cast<char*>(address + kPatchWindow));
}

}  // namespace recomp::mods
