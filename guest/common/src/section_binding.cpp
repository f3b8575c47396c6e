#include "data/game_data.h"
#include "guest/section_binding.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/effects_maps.h"
#include "data/pause_file_menus.h"
#include "formatted.h"
#include "recomp/overlays.h"

namespace guest {

namespace {

// The game's data as the cartridge image holds it: a guest address inside a section
// whose range the table holds reads from that section's bytes in the image.
class Image {
 public:
  Image(std::span<const uint8_t> rom, std::span<const CodeSectionRow> rows) : rom_(rom) {
    for (const CodeSectionRow& row : rows) {
      if (row.rom != kUnknown && row.size != kUnknown && row.address != kUnknown &&
          row.catalogue == SectionCatalogue::kNone)
        sections_.push_back(&row);
    }
  }

  std::optional<uint32_t> word(addr_t address) const {
    if (address % 4 != 0)
      return std::nullopt;
    for (const CodeSectionRow* row : sections_) {
      if (address < row->address || row->size < 4 || address - row->address > row->size - 4)
        continue;
      const uint32_t offset = address - row->address;
      const uint64_t at = uint64_t{row->rom} + offset;
      if (at + 4 > rom_.size())
        return std::nullopt;
      return uint32_t{rom_[at]} << 24 | uint32_t{rom_[at + 1]} << 16 | uint32_t{rom_[at + 2]} << 8 | rom_[at + 3];
    }
    return std::nullopt;
  }

  size_t size() const { return rom_.size(); }

 private:
  std::span<const uint8_t> rom_;
  std::vector<const CodeSectionRow*> sections_;
};

// What one catalogue gave: its entries in the order they belong to the family's rows,
// or the reason it could not be read.
struct Catalogue {
  std::vector<CatalogueEntry> entries;
  std::string fault;
};

// Reads one entry: the words at start, end and address offsets from `at`.
std::optional<CatalogueEntry> entry_at(const Image& image, addr_t at, uint32_t start, uint32_t end, uint32_t address) {
  const auto s = image.word(at + start), e = image.word(at + end), a = image.word(at + address);
  if (!s || !e || !a)
    return std::nullopt;
  return CatalogueEntry{*s, *e, *a};
}

std::string unreadable(addr_t at) { return formatted("cannot read the catalogue at 0x%08X from the image", at); }

// Rows of a fixed stride from `base`: rows without an overlay (start 0) are skipped, the
// table ends at the first row that names no overlay of the family, or after `limit`.
Catalogue strided(const Image& image, addr_t base, uint32_t stride, uint32_t start, uint32_t end, uint32_t address,
                  SectionFamily family, size_t limit) {
  Catalogue out;
  for (size_t i = 0; i < limit; ++i) {
    const addr_t at = base + static_cast<addr_t>(i) * stride;
    const std::optional<CatalogueEntry> entry = entry_at(image, at, start, end, address);
    if (!entry) {
      if (i == 0)
        out.fault = unreadable(at);
      break;
    }
    if (entry->rom_start == 0)
      continue;
    if (!family_admits(family, entry->address) || entry->rom_end <= entry->rom_start)
      break;
    out.entries.push_back(*entry);
  }
  return out;
}

Catalogue segment_descriptors(const Image& image) {
  Catalogue out;
  for (const addr_t at : {data::kPauseMenuDescriptor, data::kFileMenuDescriptor}) {
    const std::optional<CatalogueEntry> entry = entry_at(image, at, 0x0, 0x4, 0x8);
    if (!entry)
      return Catalogue{{}, unreadable(at)};
    out.entries.push_back(*entry);
  }
  return out;
}

// The area table (16-byte entries: room count, room list; a null list ends it) and its
// room lists (32-byte entries: ROM start at +8, end at +12, load address at +16; a start
// of 0 loads no overlay).
Catalogue room_table(const Image& image) {
  constexpr size_t kMaxAreas = 256, kMaxRooms = 1024;
  Catalogue out;
  for (size_t area = 0;; ++area) {
    const addr_t at = data::kAreaTable + static_cast<addr_t>(area) * 16;
    const auto count = image.word(at), list = image.word(at + 4);
    if (!count || !list)
      return Catalogue{{}, unreadable(at)};
    if (*list == 0)
      break;
    if (area == kMaxAreas || *count > kMaxRooms)
      return Catalogue{{},
                       formatted("the area table at 0x%08X does not end within %zu areas of %zu rooms",
                                 data::kAreaTable, kMaxAreas, kMaxRooms)};
    for (uint32_t room = 0; room < *count; ++room) {
      const std::optional<CatalogueEntry> entry = entry_at(image, *list + room * 32, 0x8, 0xC, 0x10);
      if (!entry)
        return Catalogue{{}, unreadable(*list + room * 32)};
      if (entry->rom_start != 0)
        out.entries.push_back(*entry);
    }
  }
  return out;
}

// The item, move and star-power overlay tables of the battle code (16-byte rows: ROM
// start, end, load address); the item table has one row per entry of the list of items
// with an overlay of their own, which ends with 0.
Catalogue battle_move_tables(const Image& image, SectionFamily family) {
  constexpr size_t kMaxItems = 32;
  size_t items = 0;
  for (;; ++items) {
    const auto word = image.word(data::kOwnOverlayItems + static_cast<addr_t>(items) * 4);
    if (!word)
      return Catalogue{{}, unreadable(data::kOwnOverlayItems)};
    if (*word == 0)
      break;
    if (items == kMaxItems)
      return Catalogue{
          {}, formatted("the item list at 0x%08X does not end within %zu items", data::kOwnOverlayItems, kMaxItems)};
  }
  Catalogue out = strided(image, data::kItemOverlayTable, 16, 0x0, 0x4, 0x8, family, std::max<size_t>(items, 2));
  for (const auto& [base, limit] :
       {std::pair{data::kMoveOverlayTable, size_t{512}}, std::pair{data::kStarPowerOverlayTable, size_t{64}}}) {
    Catalogue more = strided(image, base, 16, 0x0, 0x4, 0x8, family, limit);
    if (!more.fault.empty())
      return more;
    out.entries.insert(out.entries.end(), more.entries.begin(), more.entries.end());
  }
  return out;
}

// The effect catalogue: 135 entries of 24 bytes by effect id (ROM start at +4, end at
// +8, link address at +12); an id whose entry names no range has no code.
Catalogue effect_catalogue(const Image& image) {
  constexpr size_t kEffectIds = 135;
  Catalogue out;
  for (size_t id = 0; id < kEffectIds; ++id) {
    const addr_t at = data::kEffectCatalogTable + static_cast<addr_t>(id) * 24;
    const std::optional<CatalogueEntry> entry = entry_at(image, at, 0x4, 0x8, 0xC);
    if (!entry)
      return Catalogue{{}, unreadable(at)};
    if (entry->rom_start != 0 || entry->rom_end != 0)
      out.entries.push_back(*entry);
  }
  return out;
}

// Distinct overlays by cartridge start, in cartridge order; one start named with two
// ranges or two load addresses is a fault.
void sort_distinct(Catalogue& catalogue) {
  std::map<uint32_t, CatalogueEntry> by_start;
  for (const CatalogueEntry& entry : catalogue.entries) {
    auto [it, inserted] = by_start.emplace(entry.rom_start, entry);
    if (!inserted && (it->second.rom_end != entry.rom_end || it->second.address != entry.address)) {
      catalogue.fault = formatted("the overlay at 0x%08X is named with two ranges (to 0x%08X and 0x%08X)",
                                  entry.rom_start, it->second.rom_end, entry.rom_end);
      return;
    }
  }
  catalogue.entries.clear();
  for (const auto& [start, entry] : by_start)
    catalogue.entries.push_back(entry);
}

Catalogue read(SectionCatalogue which, const Image& image, SectionFamily family) {
  Catalogue catalogue;
  switch (which) {
    case SectionCatalogue::kSegmentDescriptors:
      catalogue = segment_descriptors(image);
      break;
    case SectionCatalogue::kRoomTable:
      catalogue = room_table(image);
      break;
    case SectionCatalogue::kBattleAreaTable:
      catalogue = strided(image, data::kBattleAreaTable, 32, 0x4, 0x8, 0xC, family, 256);
      break;
    case SectionCatalogue::kBattleMoveTables:
      catalogue = battle_move_tables(image, family);
      break;
    case SectionCatalogue::kEffectCatalogue:
      return effect_catalogue(image);  // by id, as the catalogue holds them
    case SectionCatalogue::kNone:
      break;
  }
  if (catalogue.fault.empty())
    sort_distinct(catalogue);
  return catalogue;
}

// Checks one entry against everything the table holds of its row.
std::string disagreement(const CatalogueEntry& entry, const CodeSectionRow& row, size_t image_size) {
  if (entry.rom_end <= entry.rom_start || entry.rom_end > image_size)
    return formatted("names 0x%08X to 0x%08X, which is not a range of the image", entry.rom_start, entry.rom_end);
  if (row.rom != kUnknown && entry.rom_start != row.rom)
    return formatted("starts it at 0x%08X, the table at 0x%08X", entry.rom_start, row.rom);
  // An overlay may carry data past its code section, never less than the section.
  if (row.size != kUnknown && entry.rom_end - entry.rom_start < row.size)
    return formatted("gives it 0x%X bytes, the table 0x%X", entry.rom_end - entry.rom_start, row.size);
  if (row.address != kUnknown && entry.address != row.address)
    return formatted("loads it at 0x%08X, the table at 0x%08X", entry.address, row.address);
  // Where the table has no load address the catalogue's binds, within the family's rule.
  if (row.address == kUnknown && (entry.address == kUnknown || !family_admits(row.family, entry.address)))
    return formatted("loads it at 0x%08X, where its family does not load", entry.address);
  return {};
}

}  // namespace

BindingResult read_catalogues(std::span<const uint8_t> rom, std::span<const CodeSectionRow> rows) {
  BindingResult result;
  const Image image(rom, rows);
  std::map<SectionCatalogue, std::vector<const CodeSectionRow*>> families;
  for (const CodeSectionRow& row : rows) {
    if (row.catalogue != SectionCatalogue::kNone)
      families[row.catalogue].push_back(&row);
  }
  for (const auto& [which, members] : families) {
    const Catalogue catalogue = read(which, image, members.front()->family);
    const char* name = catalogue_name(which);
    if (!catalogue.fault.empty()) {
      result.reports.push_back(
          formatted("%s: %s; its %zu sections stay unbound", name, catalogue.fault.c_str(), members.size()));
      continue;
    }
    if (catalogue.entries.size() != members.size()) {
      result.reports.push_back(
          formatted("%s names %zu overlays where the table has %zu sections (%u to %u); they stay "
                    "unbound",
                    name, catalogue.entries.size(), members.size(), members.front()->number, members.back()->number));
      continue;
    }
    for (size_t i = 0; i < members.size(); ++i) {
      const CodeSectionRow& row = *members[i];
      const CatalogueEntry& entry = catalogue.entries[i];
      const std::string fault = disagreement(entry, row, image.size());
      if (!fault.empty()) {
        result.reports.push_back(formatted("%s disagrees with section %u: it %s; the section stays unbound", name,
                                           row.number, fault.c_str()));
        continue;
      }
      ++result.checked;
      if (row.rom == kUnknown || row.size == kUnknown || row.address == kUnknown)
        result.bindings.push_back(
            SectionBinding{row.number, entry.rom_start, entry.rom_end - entry.rom_start, entry.address});
    }
  }
  return result;
}

BindingResult bind_catalogued_sections(std::span<const uint8_t> rom) {
  BindingResult result = read_catalogues(rom, code_section_rows());
  for (const SectionBinding& binding : result.bindings) {
    if (!recomp::overlays::bind_section_rom(binding.number, binding.rom, binding.size, binding.address)) {
      result.reports.push_back(
          formatted("section %zu cannot take 0x%08X, 0x%X bytes: it is bound elsewhere, a function "
                    "lies past that size, or the range overlaps another section",
                    binding.number, binding.rom, binding.size));
    }
  }
  for (const std::string& report : result.reports)
    std::fprintf(stderr, "[WARN] Section table: %s\n", report.c_str());
  return result;
}

}  // namespace guest
