#pragma once

// Binding the rows the table leaves without a cartridge range from the game's own
// catalogues in the cartridge image, at start-up before the first overlay load.
//
// The catalogues lie in the data of sections whose range the table holds (the main
// section and the battle code); each is read from the image, the distinct overlays of
// a family are sorted by cartridge start and numbered in order from the family's first
// row (effects go by their catalogue id instead), and every fact the table holds of a
// row is checked against its entry (an overlay may be longer than its code section,
// never shorter). A row whose entry disagrees, and every row of a
// family whose catalogue names another number of overlays than the table has rows,
// stays unbound and is reported: nothing is guessed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "guest/section_table.h"

namespace guest {

// One overlay a catalogue names.
struct CatalogueEntry {
  uint32_t rom_start;
  uint32_t rom_end;
  addr_t address;  // where the game copies it
};

struct SectionBinding {
  size_t number;
  uint32_t rom;
  uint32_t size;
  addr_t address;  // the load address the catalogue names
};

struct BindingResult {
  std::vector<SectionBinding> bindings;  // what the catalogues bind (rows the table already binds are left out)
  std::vector<std::string> reports;      // disagreements, unreadable catalogues
  size_t checked = 0;                    // rows a catalogue confirmed or bound
};

// The binding the catalogues in `rom` (the cartridge image, big-endian) give for the
// rows of `rows` (the game's table).
BindingResult read_catalogues(std::span<const uint8_t> rom, std::span<const CodeSectionRow> rows);

// Reads the catalogues for the game's table and binds what they give with
// bind_section_rom; reports go to standard error. The start-up binder of the game.
BindingResult bind_catalogued_sections(std::span<const uint8_t> rom);

}  // namespace guest
