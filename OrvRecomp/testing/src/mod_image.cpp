/*
 * Builds recompiler contexts for test mods and puts their images into guest memory. A context
 * comes either from hand-written instruction words or from a linked 32-bit big-endian ELF file,
 * whose relocations are turned into offsets within one combined section. place_sections then
 * copies the image to its load address and adjusts data pointers. relocate_for_interpreter must
 * follow it, using the addresses it returned, before the placed instructions are run directly from
 * guest memory.
 */
#include "OrvRecomp/testing/mod_image.h"

#include <algorithm>
#include <map>

#include "recomp/memory.h"

namespace OrvRecomp::testing {

namespace {

// Does no bounds check; the offset must leave four bytes in the span.
uint32_t be32(std::span<const uint8_t> bytes, size_t offset) {
  return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) | (uint32_t{bytes[offset + 2]} << 8) |
         bytes[offset + 3];
}
uint16_t be16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}
void put_be32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
// Turns 0x8000 into 0xFFFF8000, so that adding it to a 32-bit value subtracts 0x8000.
uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// A section header's words in file order, without the alignment word at byte 32, which is why the
// reader jumps from byte 28 to byte 36.
struct ElfSection {
  uint32_t name, type, flags, addr, offset, size, link, info, entsize;
};

// ELF section types, except kAlloc, which is a bit in the section flags.
constexpr uint32_t kProgbits = 1, kSymtab = 2, kNobits = 8, kRel = 9, kAlloc = 2;
constexpr uint32_t kFuncType = 2;
constexpr uint16_t kAbsoluteSection = 0xFFF1;

}  // namespace

// Rebuilds both indexes from nothing, so it has to run again whenever functions are added or
// moved. The sections must already be in the context, as each function's section number is used as
// an index unchecked.
void index_functions(RecompilerContext& context) {
  context.functions_per_section.assign(context.mod_sections.size(), {});
  context.functions_at_vram.clear();
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    const ModFunction& function = context.mod_functions[i];
    context.functions_per_section[function.section].push_back(i);
    context.functions_at_vram[function.entry_address].push_back(i);
  }
}

// Lays everything out in one section: each function followed by its own data_after, then the
// shared data. With three words of code and one of data_after in the first function, the second
// starts at link_address + 16.
RecompilerContext hand_assembled_context(uint32_t link_address, const std::vector<HandFunction>& functions,
                                         const std::vector<uint32_t>& data) {
  RecompilerContext context;
  ModSection section;
  section.link_address = link_address;
  section.movable = true;
  section.name = "mod_section_0";
  uint32_t offset = 0;
  for (const HandFunction& hand : functions) {
    ModFunction function;
    function.entry_address = link_address + offset;
    function.image_offset = offset;
    function.name = hand.name;
    for (uint32_t word : hand.words) {
      // code_words holds instructions byte-swapped, while the image gets the same word as
      // big-endian bytes; both must describe the same instruction.
      function.code_words.push_back(__builtin_bswap32(word));
      context.code_image.resize(offset + 4);
      put_be32(context.code_image, offset, word);
      offset += 4;
    }
    context.mod_functions.push_back(std::move(function));
    // These words take up addresses between functions but are not part of any function's
    // code_words.
    for (uint32_t word : hand.data_after) {
      context.code_image.resize(offset + 4);
      put_be32(context.code_image, offset, word);
      offset += 4;
    }
  }
  for (uint32_t word : data) {
    context.code_image.resize(offset + 4);
    put_be32(context.code_image, offset, word);
    offset += 4;
  }
  section.size = offset;
  context.mod_sections.push_back(std::move(section));
  index_functions(context);
  return context;
}

// Writes error only on failure, so the caller should pass an empty string and test it afterwards.
// The context returned with an error may be partly filled.
RecompilerContext context_from_elf(std::span<const uint8_t> elf, const std::string& prefix, std::string& error) {
  RecompilerContext context;
  // 52 bytes is the size of the ELF header; the last two tests ask for the 32-bit class and
  // big-endian data.
  if (elf.size() < 52 || elf[0] != 0x7F || elf[1] != 'E' || elf[4] != 1 || elf[5] != 2) {
    error = "not a 32-bit big-endian ELF file";
    return context;
  }
  const uint32_t shoff = be32(elf, 0x20);
  const uint16_t shentsize = be16(elf, 0x2E), shnum = be16(elf, 0x30);
  // The sum is made in 64 bits because a 32-bit one could wrap: 0xFFFFFFF0 + 40 would become 0x18
  // and pass.
  if (shentsize != 40 || uint64_t{shoff} + uint64_t{shnum} * 40 > elf.size()) {
    error = "bad section header table";
    return context;
  }
  std::vector<ElfSection> sections(shnum);
  for (size_t i = 0; i < shnum; ++i) {
    const size_t at = shoff + 40 * i;
    sections[i] =
        ElfSection{be32(elf, at),      be32(elf, at + 4),  be32(elf, at + 8),  be32(elf, at + 12), be32(elf, at + 16),
                   be32(elf, at + 20), be32(elf, at + 24), be32(elf, at + 28), be32(elf, at + 36)};
    // Zero-filled sections have a size but no bytes in the file, so their range is not tested.
    if (sections[i].type != kNobits && uint64_t{sections[i].offset} + sections[i].size > elf.size()) {
      error = "a section lies outside the file";
      return context;
    }
  }

  // The mod section: every allocated section, the zero-filled ones at the end.
  uint32_t start = UINT32_MAX, bytes_end = 0, zero_end = 0;
  // With code at 0x80400000 of size 0x100 and a zero-filled section of 0x20 right behind it, start
  // is 0x80400000, bytes_end 0x80400100 and zero_end 0x80400120. That gives a size of 0x100 and a
  // zero_fill_size of 0x20.
  for (const ElfSection& s : sections) {
    if (!(s.flags & kAlloc) || s.size == 0)
      continue;
    if (s.type == kProgbits) {
      start = std::min(start, s.addr);
      bytes_end = std::max(bytes_end, s.addr + s.size);
    } else if (s.type == kNobits) {
      zero_end = std::max(zero_end, s.addr + s.size);
    }
  }
  if (start == UINT32_MAX) {
    error = "no code";
    return context;
  }
  // Starts as zeros so that gaps between sections are defined; each section keeps its linked
  // distance from start.
  context.code_image.assign(bytes_end - start, 0);
  for (const ElfSection& s : sections) {
    if ((s.flags & kAlloc) && s.type == kProgbits)
      std::copy_n(elf.begin() + s.offset, s.size, context.code_image.begin() + (s.addr - start));
  }
  ModSection section;
  section.link_address = start;
  section.size = bytes_end - start;
  section.zero_fill_size = zero_end > bytes_end ? zero_end - bytes_end : 0;
  section.movable = true;
  section.name = "mod_section_0";
  // Includes the zero-filled part, so that relocations pointing there are kept too.
  const uint32_t end = bytes_end + section.zero_fill_size;

  const ElfSection* symtab = nullptr;
  for (const ElfSection& s : sections) {
    if (s.type == kSymtab)
      symtab = &s;
  }
  if (symtab == nullptr || symtab->link >= sections.size()) {
    error = "no symbol table";
    return context;
  }
  // A symbol table's link field is the index of the section with its names.
  const ElfSection& strtab = sections[symtab->link];
  auto symbol_name = [&](uint32_t name) {
    std::string text;
    for (size_t at = strtab.offset + name; at < strtab.offset + strtab.size && elf[at] != 0; ++at)
      text += static_cast<char>(elf[at]);
    return text;
  };
  struct Symbol {
    std::string name;
    uint32_t value, size;
    uint8_t type;
    uint16_t shndx;
  };
  std::vector<Symbol> symbols;
  // Every entry is kept, even unnamed or undefined ones, because relocations refer to symbols by
  // their position in this table.
  for (size_t at = symtab->offset; at + 16 <= symtab->offset + symtab->size; at += 16)
    symbols.push_back(Symbol{symbol_name(be32(elf, at)), be32(elf, at + 4), be32(elf, at + 8),
                             static_cast<uint8_t>(elf[at + 12] & 0xF), be16(elf, at + 14)});

  // Ordered by address, and emplace keeps the first symbol at an address, so aliases yield one
  // function.
  std::map<uint32_t, Symbol> functions;
  for (const Symbol& symbol : symbols) {
    if (symbol.type == kFuncType && symbol.size > 0 && symbol.shndx != 0 && symbol.value >= start &&
        symbol.value + symbol.size <= bytes_end)
      functions.emplace(symbol.value, symbol);
  }
  for (const auto& [address, symbol] : functions) {
    ModFunction function;
    function.entry_address = address;
    function.image_offset = address - start;
    function.name = prefix + symbol.name;
    for (uint32_t at = 0; at + 4 <= symbol.size; at += 4)
      function.code_words.push_back(__builtin_bswap32(be32(context.code_image, function.image_offset + at)));
    context.mod_functions.push_back(std::move(function));
  }

  // Relocations: the target of each from the linked words, as an offset in the section;
  // a call of an undefined symbol is an import from the game.
  std::map<std::string, uint32_t> imports;
  // Returns the same index for repeated calls of one name. The first import also creates the
  // dependency "*" at index 0, together with its entries in the two lookup vectors, which must
  // exist before imported_symbol_lookup[0] is used.
  auto import_index = [&](const std::string& name) {
    const auto found = imports.find(name);
    if (found != imports.end())
      return found->second;
    if (context.dependency_ids.empty()) {
      context.dependency_ids.push_back("*");
      context.dependency_index_by_id["*"] = 0;
      context.imported_symbol_lookup.emplace_back();
      context.attached_event_lookup.emplace_back();
    }
    ImportedSymbol symbol;
    symbol.name = name;
    symbol.section = IMPORT_SECTION;
    symbol.is_code = true;
    const uint32_t index = static_cast<uint32_t>(context.imported_symbols.size());
    context.imported_symbol_lookup[0][name] = index;
    context.imported_symbols.push_back(symbol);
    imports.emplace(name, index);
    return index;
  };
  for (const ElfSection& rel : sections) {
    // The info field of a relocation section is the index of the section it applies to.
    if (rel.type != kRel || rel.info >= sections.size())
      continue;
    const ElfSection& target = sections[rel.info];
    if (!(target.flags & kAlloc) || target.type != kProgbits)
      continue;
    struct Entry {
      uint32_t address, symbol;
      uint8_t type;
    };
    std::vector<Entry> entries;
    for (size_t at = rel.offset; at + 8 <= rel.offset + rel.size; at += 8) {
      // The upper 24 bits are the symbol index and the lower 8 the type: 0x00000504 is symbol 5,
      // type 4.
      const uint32_t info = be32(elf, at + 4);
      entries.push_back(Entry{be32(elf, at), info >> 8, static_cast<uint8_t>(info)});
    }
    // The relocation entries read here hold no addend. The file is already linked, so targets are
    // worked out from the words themselves.
    auto word_at = [&](uint32_t address) { return be32(context.code_image, address - start); };
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (e.address < start || e.address + 4 > bytes_end || e.symbol >= symbols.size())
        continue;
      const uint32_t word = word_at(e.address);
      uint32_t value = 0;
      bool known = true;
      if (e.type == R_MIPS_32) {
        value = word;
      } else if (e.type == R_MIPS_26) {
        // Undefined or absolute: a function of the game.
        if (symbols[e.symbol].shndx == 0 || symbols[e.symbol].shndx == kAbsoluteSection) {
          Relocation reloc;
          reloc.address = e.address;
          reloc.kind = R_MIPS_26;
          reloc.target_section_id = IMPORT_SECTION;
          reloc.symbol = import_index(symbols[e.symbol].name);
          reloc.to_reference = true;
          section.relocations.push_back(reloc);
          continue;
        }
        // The field counts words, and the top four bits come from the address after the jump. For
        // example 0x0C100040 at 0x80400000 leads to 0x80400100.
        value = ((e.address + 4) & 0xF0000000u) | ((word & 0x3FFFFFFu) << 2);
      } else if (e.type == R_MIPS_HI16 || e.type == R_MIPS_LO16) {
        // A HI16 pairs with the next LO16 of its symbol, a LO16 with the last HI16.
        known = false;
        if (e.type == R_MIPS_HI16) {
          for (size_t k = i + 1; k < entries.size() && !known; ++k) {
            if (entries[k].type == R_MIPS_LO16 && entries[k].symbol == e.symbol) {
              // The low half is signed: a high half of 0x8041 with a low half of 0x8000 gives
              // 0x80408000.
              value = ((word & 0xFFFF) << 16) + sext16(word_at(entries[k].address));
              known = true;
            }
          }
        } else {
          for (size_t k = i; k-- > 0 && !known;) {
            if (entries[k].type == R_MIPS_HI16 && entries[k].symbol == e.symbol) {
              value = ((word_at(entries[k].address) & 0xFFFF) << 16) + sext16(word);
              known = true;
            }
          }
        }
      } else {
        continue;
      }
      // A target outside the mod does not move with it, so the linked word is left as it is.
      if (!known || value < start || value >= end)
        continue;
      Relocation reloc;
      reloc.address = e.address;
      reloc.kind = e.type;
      reloc.target_section_id = 0;
      reloc.target_offset = value - start;
      section.relocations.push_back(reloc);
    }
  }
  // Entries come grouped by relocation section, so they are sorted by address here; those sharing
  // an address keep their order.
  std::stable_sort(section.relocations.begin(), section.relocations.end(),
                   [](const Relocation& a, const Relocation& b) { return a.address < b.address; });
  context.mod_sections.push_back(std::move(section));
  index_functions(context);
  return context;
}

// Returns one address per section, in the order of mod_sections. Instruction words are left as
// linked.
std::vector<uint32_t> place_sections(uint8_t* rdram, const RecompilerContext& context, uint32_t load_address) {
  std::vector<uint32_t> load_addresses;
  uint32_t cursor = load_address;
  for (const ModSection& section : context.mod_sections) {
    // Such a section is neither copied nor counted in the cursor, but still needs its entry to
    // keep the indexes aligned.
    if (section.at_link_address) {
      load_addresses.push_back(section.link_address);
      continue;
    }
    load_addresses.push_back(cursor);
    recomp::copy_to_guest(rdram, recomp::sign_extend32(cursor), context.code_image.data() + section.image_offset,
                          section.size);
    for (uint32_t i = 0; i < section.zero_fill_size; ++i)
      recomp::store<uint8_t>(rdram, recomp::sign_extend32(cursor + section.size + i), 0);
    // Rounds up to 16 bytes and leaves 1024 more free: a section of 0x104 bytes at 0x80500000 puts
    // the next at 0x80500510.
    cursor = ((cursor + section.size + section.zero_fill_size + 15) & ~15u) + 1024;
  }
  // A second pass, since a pointer may refer to a section whose load address was not yet known in
  // the first.
  for (size_t s = 0; s < context.mod_sections.size(); ++s) {
    const ModSection& section = context.mod_sections[s];
    for (const Relocation& reloc : section.relocations) {
      if (reloc.kind != R_MIPS_32 || reloc.to_reference)
        continue;
      const gpr at = recomp::sign_extend32(reloc.address - section.link_address + load_addresses[s]);
      const uint32_t word = recomp::load<uint32_t>(rdram, at);
      // Shifts the word by the distance its target section moved: 0x80400010 becomes 0x80500010
      // when the section goes from 0x80400000 to 0x80500000. Applying this twice to one copy would
      // shift it twice.
      recomp::store<uint32_t>(
          rdram, at,
          word - context.mod_sections[reloc.target_section_id].link_address + load_addresses[reloc.target_section_id]);
    }
  }
  return load_addresses;
}

// Patches the instruction fields place_sections left alone; pointers in data are skipped because
// they are done already. special_target is called just for relocations marked to_reference and
// must then be callable. Fields are computed from the target, not from their old contents.
void relocate_for_interpreter(uint8_t* rdram, const RecompilerContext& context,
                              const std::vector<uint32_t>& load_addresses,
                              const std::function<uint32_t(const Relocation&)>& special_target) {
  for (size_t s = 0; s < context.mod_sections.size(); ++s) {
    const ModSection& section = context.mod_sections[s];
    for (const Relocation& reloc : section.relocations) {
      if (reloc.kind == R_MIPS_32)
        continue;
      const uint32_t target =
          reloc.to_reference ? special_target(reloc) : load_addresses[reloc.target_section_id] + reloc.target_offset;
      const gpr at = recomp::sign_extend32(reloc.address - section.link_address + load_addresses[s]);
      uint32_t word = recomp::load<uint32_t>(rdram, at);
      if (reloc.kind == R_MIPS_26) {
        // Keeps the opcode and drops the target's top four bits, so the jump must lie in the same
        // 256 MiB region as its target.
        word = (word & 0xFC000000u) | ((target >> 2) & 0x3FFFFFFu);
      } else if (reloc.kind == R_MIPS_HI16) {
        // The low half is added as a signed number, so the high half is rounded up when bit 15 is
        // set: 0x80508000 needs 0x8051 here, with 0x8000 in the low half.
        word = (word & 0xFFFF0000u) | (((target + 0x8000u) >> 16) & 0xFFFF);
      } else if (reloc.kind == R_MIPS_LO16) {
        word = (word & 0xFFFF0000u) | (target & 0xFFFF);
      }
      recomp::store<uint32_t>(rdram, at, word);
    }
  }
}

}  // namespace OrvRecomp::testing
