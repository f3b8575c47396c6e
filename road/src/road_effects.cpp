#include "road/road_effects.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "effect_overlays/dust_puff.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effects.h"
#include "gbi/commands.h"
#include "guest/section_table.h"

namespace guest::testing::road {

namespace {

// The ids whose catalogue entry names no code.
constexpr int32_t kIdsWithoutCode[] = {0x00, 0x02, 0x03, 0x04, 0x05, 0x2A, 0x6A, 0x76};

// The library's forwarding table: stub k continues at word k - 1.
void put_effect_library(CartridgeWriter& writer) {
  const struct {
    int32_t stub;
    addr_t target;
  } forwards[] = {
      {1, call::mtx_f_rotate_axis.address},    {2, call::mtx_f_translate.address},
      {4, call::mtx_f_scale.address},          {5, call::mtx_f_multiply.address},
      {6, call::mtx_f_to_fixed.address},       {8, call::render_queue_push.address},
      {9, call::create_effect_object.address}, {10, call::free_effect_instance.address},
      {11, call::general_heap_alloc.address},  {12, call::fill_zero.address},
      {16, call::sine_degrees.address},        {17, call::cosine_degrees.address},
      {21, call::square_root_f.address},
  };
  for (const auto& [stub, target] : forwards) {
    const addr_t word = data::fxlib_forward_table.address + 4 * static_cast<addr_t>(stub - 1);
    writer.put_word(game::kEffectLibraryRomStart + (word - game::kEffectLibraryAddress), target);
  }
}

// The dust puff's overlay data, its two sequences of cells, and its graphics: the
// display lists its draw calls, each an end.
void put_dust_puff(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link) {
  const auto rom = [&](addr_t address) { return overlay_rom + (address - link); };
  const addr_t sequences[2] = {data::dust_puff_sequences.address + 8, data::dust_puff_sequences.address + 16};
  const std::vector<uint8_t> cells[2] = {{0, 1, 2, 3, 4, 5, 6, 0xFF}, {0, 1, 2, 3, 4, 5, 6, 7, 0xFF}};
  for (size_t k = 0; k < 2; ++k) {
    writer.put_word(rom(data::dust_puff_sequences.address + 4 * static_cast<addr_t>(k)), sequences[k]);
    writer.put(rom(sequences[k]), cells[k]);
  }
  const gbi::Command end = gbi::end_list();
  for (const uint32_t list : {0x09002780u, 0x09002868u, 0x09002950u, 0x09002B20u, 0x09002B40u}) {
    writer.put_word(kDustPuffGraphicsRom + (list & 0xFFFFFF), end.w0);
    writer.put_word(kDustPuffGraphicsRom + (list & 0xFFFFFF) + 4, end.w1);
  }
}

constexpr uint32_t kDustPuffGraphicsSize = 0x2B48;

void check_free(const CartridgeWriter& writer, uint32_t start, uint32_t size, const char* what) {
  const Bytes& image = writer.image();
  if (start + size > image.size() ||
      std::any_of(image.begin() + start, image.begin() + start + size, [](uint8_t b) { return b != 0; }))
    throw std::logic_error(std::string("the road's ") + what + " overlaps what the cartridge holds");
}

}  // namespace

void put_road_effects(CartridgeWriter& writer) {
  put_effect_library(writer);
  std::vector<const CodeSectionRow*> rows;
  for (const CodeSectionRow& row : code_section_rows()) {
    if (row.catalogue == SectionCatalogue::kEffectCatalogue)
      rows.push_back(&row);
  }
  check_free(writer, kEffectOverlaysRom, kEffectOverlayRoom * static_cast<uint32_t>(rows.size()), "effect overlays");
  check_free(writer, kDustPuffGraphicsRom, kDustPuffGraphicsSize, "dust puff's graphics");
  size_t next_row = 0;
  uint32_t next_rom = kEffectOverlaysRom;
  for (int32_t id = 0; id < game::kEffectIds; ++id) {
    if (std::find(std::begin(kIdsWithoutCode), std::end(kIdsWithoutCode), id) != std::end(kIdsWithoutCode))
      continue;
    if (next_row == rows.size())
      throw std::logic_error("the code section table has fewer effect overlays than the catalogue");
    const CodeSectionRow& row = *rows[next_row++];
    // A row's own facts where the table has them, else a page of the road's own.
    uint32_t rom = row.rom, size = row.size == kUnknown ? kEffectOverlayRoom : row.size;
    if (rom == kUnknown) {
      rom = next_rom;
      next_rom += kEffectOverlayRoom;
    }
    const addr_t link = row.address != kUnknown ? row.address : 0xE0000000 + 0x2000 * static_cast<addr_t>(id);
    const addr_t entry = game::effect_catalog.address + 24 * static_cast<addr_t>(id);
    const bool dust_puff = id == game::kDustPuffEffectId;
    writer.put_section_word(0, entry + 0x00, dust_puff ? call::effect_07_main.address : 0);
    writer.put_section_word(0, entry + 0x04, rom);
    writer.put_section_word(0, entry + 0x08, rom + size);
    writer.put_section_word(0, entry + 0x0C, link);
    writer.put_section_word(0, entry + 0x10, dust_puff ? kDustPuffGraphicsRom : 0);
    writer.put_section_word(0, entry + 0x14, dust_puff ? kDustPuffGraphicsRom + kDustPuffGraphicsSize : 0);
    if (dust_puff)
      put_dust_puff(writer, rom, link);
  }
  if (next_row != rows.size())
    throw std::logic_error("the code section table has more effect overlays than the catalogue");
}

}  // namespace guest::testing::road
