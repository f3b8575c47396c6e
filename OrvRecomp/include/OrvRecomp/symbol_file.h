#pragma once

// The mod symbol file ("mod_syms.bin", magic "OrvRSYMS", version 1): the description of
// a mod's code image "mod_binary.bin" (sections, functions, relocations, dependencies,
// imports, dependency events, replacements, exports, callbacks, events and hooks).
// All integers are 32-bit little-endian; the layout is header, string area, each
// section with its function and relocation records, then the eight further tables.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "OrvRecomp/context.h"

namespace OrvRecomp {

enum class SymbolFileResult : int { ok = 0, bad_magic = 1, bad_version = 2, bad_body = 3, words_past_image = 4 };

// Section keys of relocation records.
inline constexpr uint32_t kImportSectionKey = 0xFFFFFFFEu;
inline constexpr uint32_t kEventSectionKey = 0xFFFFFFFDu;
inline constexpr uint32_t kLocalSectionKeyBit = 0x80000000u;

inline constexpr size_t kSymbolFileHeaderSize = 52;

// Reads a symbol file and its code image into `context`, which is reset first and
// again on every failure: it is left fully read or in its default state.
// `original_sections` maps each base-program section's ROM address to its index.
// Faults print one line on standard output.
SymbolFileResult load_symbol_file(std::span<const uint8_t> symbols, std::span<const uint8_t> image,
                                  const std::unordered_map<uint32_t, uint16_t>& original_sections,
                                  RecompilerContext& context);

// The body parser of load_symbol_file (everything but the magic, the version and the
// copy of the words): every section and function is checked against an image of
// `image_size` bytes before its words are allocated (words_past_image otherwise).
SymbolFileResult parse_symbol_body(std::span<const uint8_t> symbols, size_t image_size,
                                   const std::unordered_map<uint32_t, uint16_t>& original_sections,
                                   RecompilerContext& context);

// Writes `context` as a version-1 symbol file that load_symbol_file accepts. Needs one
// list of functions_per_section per section and every base section a relocation names;
// an empty vector after an internal error (its message on standard output).
std::vector<uint8_t> serialize_symbol_file(const RecompilerContext& context);

bool has_symbol_file_magic(std::span<const uint8_t> data);

}  // namespace OrvRecomp
