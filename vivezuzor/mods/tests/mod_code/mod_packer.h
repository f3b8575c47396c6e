#pragma once

// The tests' packer of mod code: a MIPS ELF linked by the cross compiler becomes the
// two files of a code mod, "mod_binary.bin" and "mod_syms.bin". What the mod's C text
// cannot say (which functions it exports, which of its undefined functions are its
// own events, game functions or imports from other mods, its hooks, replacements and
// event callbacks) the pack description says, by function name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "OrvRecomp/context.h"

namespace mod_testing {

struct GameFunctionRef {
  uint32_t section_rom;
  uint32_t offset;  // in the section
};

struct HookSpec {
  std::string function;  // the mod's function that runs or replaces
  uint32_t section_rom;
  uint32_t vram;
  uint32_t flags;  // hooks: bit 0 at return; replacements: bit 0 even over the program's patches
};

struct CallbackSpec {
  std::string function;
  std::string dependency;  // "*", "." or a mod id
  std::string event;
};

struct PackSpec {
  std::vector<std::string> exports;
  std::vector<std::string> events;                        // undefined functions that trigger the mod's events
  std::map<std::string, std::string> imports;             // undefined function -> dependency (default "*")
  std::map<std::string, GameFunctionRef> game_functions;  // undefined function -> called directly
  std::vector<HookSpec> hooks;
  std::vector<HookSpec> replacements;
  std::vector<CallbackSpec> callbacks;
};

struct PackedMod {
  std::vector<uint8_t> binary;
  std::vector<uint8_t> symbols;
  OrvRecomp::RecompilerContext context;     // what the symbol file says
  std::map<std::string, uint32_t> offsets;  // each function's offset in the mod's one section
};

// Empty files and `error` set when the ELF or the pack description does not fit.
PackedMod pack_mod(const std::vector<uint8_t>& elf, const PackSpec& pack_spec, std::string& error);
// The symbol file of an edited context, for broken mods.
std::vector<uint8_t> symbols_of(const OrvRecomp::RecompilerContext& context);

}  // namespace mod_testing
