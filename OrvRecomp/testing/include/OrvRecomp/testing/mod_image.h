#pragma once

// Mod code for the tests: contexts built from hand-assembled functions or from a MIPS
// ELF linked by Debian's cross toolchain (its relocations kept with --emit-relocs), and
// the two ways to put them into guest memory: as the mod manager does (sections copied,
// 32-bit pointers rebased) and fully relocated for the reference interpreter.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "OrvRecomp/context.h"

namespace OrvRecomp::testing {

struct HandFunction {
  std::string name;
  std::vector<uint32_t> words;       // host-order instruction words
  std::vector<uint32_t> data_after;  // words of the section that follow it (a jump table)
};

// One section at `link_address`: the functions one after another (each followed by its
// data), then `data` words.
// Functions are named; the section is movable, as the symbol-file reader makes them.
RecompilerContext hand_assembled_context(uint32_t link_address, const std::vector<HandFunction>& functions,
                                         const std::vector<uint32_t>& data = {});
// The guest address of function `index` of a context.
inline uint32_t function_address(const RecompilerContext& context, size_t index) {
  return context.mod_functions[index].entry_address;
}

// Reads a linked big-endian ELF into a context of one section that holds every
// allocated section (the zero-filled ones as its zero fill). Functions are the ELF's
// function symbols, named `prefix` + their name; calls of undefined or absolute symbols become
// imports from the game ("*"). Empty context and `error` set when the file is not one.
RecompilerContext context_from_elf(std::span<const uint8_t> elf, const std::string& prefix, std::string& error);

// Fills functions_per_section and functions_at_vram from the functions' sections and
// addresses, for contexts built by hand.
void index_functions(RecompilerContext& context);

// Sections placed one after another from `load_address` as the mod manager places them,
// each copied byte for byte and followed by its zero fill, the next starting 16-byte
// aligned and 1024 bytes further; 32-bit pointers between the mod's sections rebased.
std::vector<uint32_t> place_sections(uint8_t* rdram, const RecompilerContext& context, uint32_t load_address);

// Applies the instruction relocations too (HI16, LO16, 26), so that the placed code runs
// as it is; `special_target` gives the guest address that stands for an import, an
// event or a base-program function.
void relocate_for_interpreter(uint8_t* rdram, const RecompilerContext& context,
                              const std::vector<uint32_t>& load_addresses,
                              const std::function<uint32_t(const Relocation&)>& special_target);

}  // namespace OrvRecomp::testing
