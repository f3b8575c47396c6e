#pragma once

// The map models' textures: the map's texture archive on the cartridge (entries of a
// 48-byte header followed by the main image with its mip levels, the main palette, the
// aux image and the aux palette), the 128 texture handles a loaded texture fills, and
// the set-up display list each handle holds.

#include "data/entities_models.h"
#include "game_data/models.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Tile modes.
inline constexpr uint8_t kTextureSingle = 0;
inline constexpr uint8_t kTextureMipmapped = 1;
inline constexpr uint8_t kTextureTwoTiles = 2;
inline constexpr uint8_t kTextureWithAux = 3;

struct TextureHeader : guest::Record<TextureHeader, 0x30> {
  using Record::Record;
  GUEST_ARRAY(uint8_t, name, 0x00, 32);  // NUL-terminated
  GUEST_FIELD(uint16_t, aux_width, 0x20);
  GUEST_FIELD(uint16_t, main_width, 0x22);
  GUEST_FIELD(uint16_t, aux_height, 0x24);
  GUEST_FIELD(uint16_t, main_height, 0x26);
  GUEST_FIELD(uint8_t, continuation, 0x28);  // non-zero: loaded into the handle after the one before
  GUEST_FIELD(uint8_t, tile_mode, 0x29);
  GUEST_FIELD(uint8_t, combine, 0x2A);  // type in bits 2-7, sub-type in bits 0-1
  GUEST_FIELD(uint8_t, formats, 0x2B);  // main in the low nibble, aux in the high one
  GUEST_FIELD(uint8_t, depths, 0x2C);
  GUEST_FIELD(uint8_t, wrap_s, 0x2D);
  GUEST_FIELD(uint8_t, wrap_t, 0x2E);
  GUEST_FIELD(uint8_t, filter, 0x2F);
};

struct TextureHandle : guest::Record<TextureHandle, 0x44> {
  using Record::Record;
  GUEST_FIELD(uint32_t, setup_gfx, 0x00);  // 0: not loaded
  GUEST_SUBRECORD(TextureHeader, header, 0x04);
  GUEST_FIELD(uint32_t, main_raster, 0x34);
  GUEST_FIELD(uint32_t, main_palette, 0x38);
  GUEST_FIELD(uint32_t, aux_raster, 0x3C);
  GUEST_FIELD(uint32_t, aux_palette, 0x40);
};

inline constexpr int32_t kTextureHandles = 128;
// Handle i serves texture index i; index 0 means untextured.
inline constexpr guest::GlobalRecordArray<TextureHandle, 128> texture_handles{0x8015A590};
// The scratch header of the archive scan.
inline constexpr guest::GlobalRecord<TextureHeader> texture_scan_header{0x80151740};
// The next free byte of the texture heap: images and set-up lists are placed here one
// after the other while a tree's textures load.
GUEST_DATA(guest::kNoSection, 0x80153368, texture_cursor, guest::Global<uint32_t>)
// The model buffer region; the battle's textures start 0x20000 bytes into it.
GUEST_DATA(guest::kSection2, 0x8014B748, model_buffer_base, guest::Global<uint32_t>)
inline constexpr uint32_t kBattleTextureOffset = 0x20000;
// Names are matched only in the archive's first 256 KiB.
inline constexpr uint32_t kTextureArchiveSearchLimit = 0x40000;
// The combiner rows, five commands of 8 bytes each; the first of a row sets the
// combiner up for a texture's combine type.
GUEST_DATA(guest::kSection2, 0x8014B0B8, kCombineModeTable, guest::addr_t)
inline constexpr uint32_t kCombineModeRowSize = 40;
// The combiner rows used instead for render modes 13 and 15.
GUEST_DATA(guest::kSection2, 0x8014B400, kCombineModeTableAlt, guest::addr_t)
inline constexpr uint32_t kCombineModeRows =
    (data::kCombineModeTableAlt - data::kCombineModeTable) / kCombineModeRowSize;
// The set-up lists of the render modes (game data): one list address per set-up index
// of the model drawing's render-mode rows (0x00 to 0x3C), and the word holding the
// set-up list of tint mode 1.
GUEST_DATA(guest::kSection2, 0x8014AFC0, kRenderModeSetupLists, guest::addr_t)
inline constexpr int32_t kRenderModeSetupIndices = 0x3D;
GUEST_DATA(guest::kSection2, 0x8014B000, kTintOneSetupList, guest::addr_t)

// The byte sizes of the four parts of an archive entry.
struct TextureEntrySizes {
  uint32_t main_image = 0;
  uint32_t main_palette = 0;
  uint32_t aux_image = 0;
  uint32_t aux_palette = 0;
  uint32_t total() const { return main_image + main_palette + aux_image + aux_palette; }
};
TextureEntrySizes texture_entry_sizes(TextureHeader header);

void texture_archive_load_for_tree(guest::Rdram rdram, ModelNode root, uint32_t archive_rom, uint32_t archive_size);
void texture_archive_load_node(guest::Rdram rdram, ModelNode node, uint32_t archive_rom, uint32_t archive_size);
void load_model_texture(guest::Rdram rdram, ModelNodeProperty name_property, uint32_t archive_rom,
                        uint32_t archive_size);
void texture_record_load(guest::Rdram rdram, uint32_t data_rom, TextureHandle handle, TextureHeader header,
                         uint32_t main_image_size, uint32_t main_palette_size, uint32_t aux_image_size,
                         uint32_t aux_palette_size);
void texture_load_continuations(guest::Rdram rdram, uint32_t next_rom, int32_t texture_index, uint32_t archive_rom,
                                uint32_t archive_size);
// Writes the commands that set the rasteriser up for a texture at the display-list head
// held in the word at `head`: palettes, the combiner row, the texture unit, the loads
// into TMEM, the tiles and the texture bits of the other mode. The last four arguments
// are tile 1's shifts and upper-left corner (two-tile and aux textures).
void appendGfx_texture_setup(guest::Rdram rdram, TextureHeader header, guest::addr_t head, guest::addr_t main_raster,
                             guest::addr_t main_palette, guest::addr_t aux_raster, guest::addr_t aux_palette,
                             int32_t shift_s, int32_t shift_t, int32_t tile1_uls, int32_t tile1_ult);

}  // namespace game
