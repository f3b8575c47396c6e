// Model textures: entry sizes, loading a tree's textures from an archive on a synthetic
// cartridge (indices, shared handles, continuations, the heap layout, the 256 KiB
// limit) and the words of the set-up display lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "data/entities_models.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/texture_archive_writer.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace model_texture_test {
namespace {

using guest::addr_t;

// Checks texture loading from the cartridge into guest memory and the display lists that set the
// textures up. For the loading tests, an archive of headers and patterned pixels is placed on the
// cartridge and loaded for a tree whose shapes name their textures; the handles, the id map and
// the heap are then read back. The other tests write one header to guest memory and call the size
// or set-up routine on it directly, picking out single commands by opcode. The fixture zeroes the
// handles first, so a nonzero set-up address shows that a texture was loaded.
constexpr uint32_t kArchive = 0x03F40000;
// kHead is a word that holds the current list position; kList is where that position starts.
constexpr addr_t kTree = 0x80500000, kHeader = 0x80510000, kHead = 0x80510100, kList = 0x80520000;
constexpr addr_t kBufferBase = 0x80600000;

// An archive entry's header fields.
struct Entry {
  std::string name;
  uint16_t main_width, main_height;
  // Formats and depths hold two values each, the main image in the low four bits and the aux image
  // in the high four. Depths 0x10 is a 4-bit main image with an 8-bit aux image. The wrap fields
  // are packed in the same way.
  uint8_t kind, formats, depths;
  // The tests fill this struct by position, so a new field must go at the end or their values
  // shift.
  uint8_t continuation = 0;
  uint16_t aux_width = 0, aux_height = 0;
  uint8_t combine = 0, wrap_s = 0, wrap_t = 0, filter = 2;
  // Given by hand, not worked out from the header, so that it stays independent of the size code
  // under test. It also decides where put_archive places the next entry.
  uint32_t data_bytes = 0;  // everything after the header, as the format gives it
};

// The header as the test cartridge's texture archive writer lays it out.
std::vector<uint8_t> header_bytes(const Entry& e) {
  guest::testing::ArchiveTexture t;
  t.name = e.name;
  t.main_width = e.main_width;
  t.main_height = e.main_height;
  t.aux_width = e.aux_width;
  t.aux_height = e.aux_height;
  t.continuation = e.continuation != 0;
  t.layout = e.kind;
  t.combine = e.combine;
  // The writer takes the main and aux values apart, so the packed bytes are split here.
  t.main_format = e.formats & 0xF;
  t.aux_format = static_cast<uint8_t>(e.formats >> 4);
  t.main_size = e.depths & 0xF;
  t.aux_size = static_cast<uint8_t>(e.depths >> 4);
  t.main_wrap_s = e.wrap_s & 0xF;
  t.aux_wrap_s = static_cast<uint8_t>(e.wrap_s >> 4);
  t.main_wrap_t = e.wrap_t & 0xF;
  t.aux_wrap_t = static_cast<uint8_t>(e.wrap_t >> 4);
  t.filter = e.filter;
  return guest::testing::texture_header(t);
}

// A pattern that depends on both the entry and the offset, so pixels from the wrong entry or the
// wrong place show up. Entry 2, byte 97 gives 74 + 679 + 1 = 754, stored as 242.
uint8_t pixel(uint32_t entry, uint32_t i) { return static_cast<uint8_t>(entry * 37 + i * 7 + 1); }

class ModelTextureTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    testing::install_test_cartridge(rdram);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::model_buffer_base(rdram) = kBufferBase;
    for (int32_t i = 0; i < kTextureHandles; ++i)
      texture_handles(rdram, i).setup_gfx() = 0;
    // Combiner row i: a combine command that names its row.
    for (uint32_t row = 0; row < 32; ++row) {
      // Both words end in the row number, so an expected pair of 0xFC000001 and 0x11110001
      // identifies row 1.
      guest::store<uint32_t>(rdram, data::kCombineModeTable + kCombineModeRowSize * row, 0xFC000000 | row);
      guest::store<uint32_t>(rdram, data::kCombineModeTable + kCombineModeRowSize * row + 4, 0x11110000 | row);
    }
    models_init(rdram);
  }

  // Lays the entries out back to back.
  void put_archive(const std::vector<Entry>& entries) {
    // Header and data take 0x30 plus data_bytes, so after an entry with 0x600 bytes of data the
    // next header starts 0x630 further on. The total ends up in archive_size, which the test
    // passes to the loader.
    uint32_t at = kArchive;
    for (uint32_t n = 0; n < entries.size(); ++n) {
      testing::put_cartridge_bytes(at, header_bytes(entries[n]));
      std::vector<uint8_t> data(entries[n].data_bytes);
      for (uint32_t i = 0; i < data.size(); ++i)
        data[i] = pixel(n, i);
      testing::put_cartridge_bytes(at + 0x30, data);
      at += 0x30 + entries[n].data_bytes;
    }
    archive_size = at - kArchive;
  }

  // Reads commands up to and including the end command. The limit of 200 stops the read if there
  // is no end command, and the caller finds out by checking the last one.
  std::vector<gbi::Command> list_at(addr_t at) {
    std::vector<gbi::Command> out;
    for (int i = 0; i < 200; ++i) {
      const gbi::Command c{guest::load<uint32_t>(rdram, at + 8u * static_cast<uint32_t>(i)),
                           guest::load<uint32_t>(rdram, at + 8u * static_cast<uint32_t>(i) + 4)};
      out.push_back(c);
      if (c.w0 >> 24 == static_cast<uint8_t>(gbi::Op::EndDisplayList))
        break;
    }
    return out;
  }

  // The set-up list of one header, written at kList.
  std::vector<gbi::Command> setup(const Entry& e, addr_t main, addr_t main_palette, addr_t aux = 0,
                                  addr_t aux_palette = 0) {
    const std::vector<uint8_t> bytes = header_bytes(e);
    for (uint32_t i = 0; i < bytes.size(); ++i)
      guest::store<uint8_t>(rdram, kHeader + i, bytes[i]);
    // The routine takes the address of the list position and moves it forward as it writes, so the
    // word at kHead afterwards marks the end of the output. No end command is part of this result.
    guest::store<uint32_t>(rdram, kHead, kList);
    appendGfx_texture_setup(rdram, TextureHeader(rdram, kHeader), kHead, main, main_palette, aux, aux_palette, 0, 0, 0,
                            0);
    std::vector<gbi::Command> out;
    for (addr_t at = kList; at < guest::load<uint32_t>(rdram, kHead); at += 8)
      out.push_back({guest::load<uint32_t>(rdram, at), guest::load<uint32_t>(rdram, at + 4)});
    return out;
  }

  // Keeps the commands with the given opcode in their list order, so at(0) is the first of its
  // kind and back() the last.
  static std::vector<gbi::Command> only(const std::vector<gbi::Command>& list, gbi::Op op) {
    std::vector<gbi::Command> out;
    for (const gbi::Command& c : list) {
      if (c.w0 >> 24 == static_cast<uint8_t>(op))
        out.push_back(c);
    }
    return out;
  }

  GameStatusRecord status{rdram, 0};
  uint32_t archive_size = 0;
};

TEST_F(ModelTextureTest, EntrySizesFollowFromTheHeader) {
  struct Case {
    Entry entry;
    uint32_t main, palette, aux, aux_palette;
  };
  // An image takes width * height * bits / 8 bytes. A 16-colour palette is 0x20 bytes and a
  // 256-colour one 0x200. Mipmaps add levels of half the width and height while a row is at least
  // 8 bytes: the 32 by 16 case is 1024 + 256 + 64 + 16 = 1360, and the 4-bit 32 by 32 case stops
  // after 512 + 128 = 640. Aux fields add bytes for kTextureWithAux but not for kTextureTwoTiles.
  const Case cases[] = {
      {{"ci8", 32, 32, kTextureSingle, 0x02, 0x01}, 0x400, 0x200, 0, 0},
      {{"ci4", 32, 32, kTextureSingle, 0x02, 0x00}, 0x200, 0x20, 0, 0},
      {{"ci16", 32, 32, kTextureSingle, 0x02, 0x02}, 0x800, 0x20, 0, 0},
      {{"rgba16 mip", 32, 16, kTextureMipmapped, 0x00, 0x02}, 1360, 0, 0, 0},
      {{"i4 mip", 32, 32, kTextureMipmapped, 0x04, 0x00}, 640, 0, 0, 0},
      {{"rgba16 mip square", 32, 32, kTextureMipmapped, 0x00, 0x02}, 2720, 0, 0, 0},
      {{"i4 mip narrow", 16, 16, kTextureMipmapped, 0x04, 0x00}, 128, 0, 0, 0},
      {{"rgba32", 8, 4, kTextureSingle, 0x00, 0x03}, 128, 0, 0, 0},
      {{"aux only with kind 3", 16, 16, kTextureWithAux, 0x22, 0x10, 0, 8, 8}, 128, 0x20, 64, 0x200},
      {{"aux ignored", 16, 16, kTextureTwoTiles, 0x22, 0x10, 0, 8, 8}, 128, 0x20, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = header_bytes(c.entry);
    for (uint32_t i = 0; i < bytes.size(); ++i)
      guest::store<uint8_t>(rdram, kHeader + i, bytes[i]);
    const TextureEntrySizes sizes = texture_entry_sizes(TextureHeader(rdram, kHeader));
    EXPECT_EQ(sizes.main_image, c.main) << c.entry.name;
    EXPECT_EQ(sizes.main_palette, c.palette) << c.entry.name;
    EXPECT_EQ(sizes.aux_image, c.aux) << c.entry.name;
    EXPECT_EQ(sizes.aux_palette, c.aux_palette) << c.entry.name;
  }
}

TEST_F(ModelTextureTest, ATreesTexturesLoadOnceEachWithTheirContinuationsIntoTheHeapInWalkOrder) {
  Entry grass{"grass", 32, 32, kTextureSingle, 0x02, 0x01};
  // 0x400 bytes of 8-bit indices followed by the 0x200-byte palette.
  grass.data_bytes = 0x600;
  Entry grass_b{"grass_b", 8, 8, kTextureSingle, 0x00, 0x02, 1};
  grass_b.data_bytes = 128;
  Entry stone{"stone", 32, 16, kTextureMipmapped, 0x00, 0x02};
  stone.data_bytes = 1360;
  Entry stone_b{"stone_b", 8, 8, kTextureSingle, 0x04, 0x01, 1};
  stone_b.data_bytes = 64;
  put_archive({grass, grass_b, stone, stone_b});

  testing::TreeWriter tree(rdram, kTree);
  const auto named = [&](const char* name) { return tree.shape({{kModelPropTextureName, tree.string(name)}}); };
  const ModelNode a = named("stone"), b = named("grass"), c = named("grass"), d = named("missing");
  // A leftover value that the loader has to reset: the final 5 counts the four shapes and their
  // parent group from 0.
  data::model_tree_index(rdram) = 77;
  texture_archive_load_for_tree(rdram, tree.group(1, {a, b, c, d}), kArchive, archive_size);

  // An id is the archive position plus one, so stone, third in the archive, is 3. Both grass
  // shapes share id 1, and a name that is not found gives 0.
  const uint8_t expected_ids[] = {3, 1, 1, 0};
  for (int32_t p = 0; p < 4; ++p)
    EXPECT_EQ(model_id_map_entry(rdram, p).texture_index(), expected_ids[p]) << "position " << p;
  EXPECT_EQ(data::model_tree_index(rdram), 5);

  // Loaded in walk order: stone and its continuation, then grass and its continuation;
  // each set-up list follows its pixels and the next texture follows its end command.
  const int32_t order[] = {3, 4, 1, 2};
  const uint32_t data[] = {1360, 64, 0x600, 128};
  const uint32_t entry_of[] = {2, 3, 0, 1};
  addr_t next = kBufferBase;
  for (int32_t k = 0; k < 4; ++k) {
    const TextureHandle handle = texture_handles(rdram, order[k]);
    ASSERT_NE(handle.setup_gfx(), 0u) << "handle " << order[k];
    EXPECT_EQ(handle.main_raster(), next) << "handle " << order[k];
    EXPECT_EQ(handle.setup_gfx(), next + data[k]) << "handle " << order[k];
    EXPECT_EQ(handle.aux_raster(), 0u);
    // Samples one byte in 97 to keep the check short.
    for (uint32_t i = 0; i < data[k]; i += 97)
      EXPECT_EQ(guest::load<uint8_t>(rdram, handle.main_raster() + i), pixel(entry_of[k], i)) << "handle " << order[k];
    for (uint32_t i = 0; i < 0x30; ++i)
      EXPECT_EQ(guest::load<uint8_t>(rdram, handle.header().address() + i),
                header_bytes(std::vector<Entry>{grass, grass_b, stone, stone_b}[entry_of[k]])[i]);
    const std::vector<gbi::Command> list = list_at(handle.setup_gfx());
    ASSERT_EQ(list.back().w0, 0xDF000000u);
    // The size includes the end command, so this is the first byte after the list, where the next
    // raster must start.
    next = handle.setup_gfx() + 8u * static_cast<uint32_t>(list.size());
  }
  EXPECT_EQ(data::texture_cursor(rdram), next);
  EXPECT_EQ(texture_handles(rdram, 1).main_palette(), texture_handles(rdram, 1).main_raster() + 0x400);
  EXPECT_EQ(texture_handles(rdram, 5).setup_gfx(), 0u) << "the archive ends after the last continuation";

  // The grass texture's set-up list, word for word.
  const addr_t image = texture_handles(rdram, 1).main_raster(), palette = image + 0x400;
  // The palette is loaded first, to texture memory word 0x100, with the count 255 for 256 colours.
  // The image goes as 16-bit units: 0x400 bytes are 512 of them, so the block load ends at 0x1FF,
  // and a row of four 8-byte words gives the step 2048 / 4 = 0x200. The tile's far corner is 31 *
  // 4 = 0x7C on both axes.
  const std::vector<gbi::Command> expected = {
      {0xFD100000, palette},    {0xE8000000, 0},          {0xF5000100, 0x07000000}, {0xE6000000, 0},
      {0xF0000000, 0x073FC000}, {0xE7000000, 0},          {0xFC000001, 0x11110001}, {0xD7000002, 0xFFFFFFFF},
      {0xFD500000, image},      {0xF5500000, 0x07014050}, {0xE6000000, 0},          {0xF3000000, 0x071FF200},
      {0xE7000000, 0},          {0xF5480800, 0x00014050}, {0xF2000000, 0x0007C07C}, {0xE3000C0F, 0x0008AC00},
      {0xDF000000, 0}};
  EXPECT_EQ(list_at(texture_handles(rdram, 1).setup_gfx()), expected);
}

TEST_F(ModelTextureTest, NamesPastTheFirst256KiBAndAResetWithoutATreeLoadNothing) {
  Entry huge{"huge", 256, 256, kTextureSingle, 0x00, 0x03};
  // These pixels alone are 0x40000 bytes, exactly 256 KiB, so together with the first header they
  // put the second header beyond the searched part.
  huge.data_bytes = 256 * 256 * 4;
  Entry distant{"far", 8, 8, kTextureSingle, 0x00, 0x02};
  distant.data_bytes = 128;
  testing::put_cartridge_bytes(kArchive, header_bytes(huge));
  testing::put_cartridge_bytes(kArchive + 0x30 + huge.data_bytes, header_bytes(distant));
  archive_size = 2 * 0x30 + huge.data_bytes + distant.data_bytes;

  testing::TreeWriter tree(rdram, kTree);
  const ModelNode shape = tree.shape({{kModelPropTextureName, tree.string("far")}});
  // Starts nonzero, so the 0 expected below must have been written by the load.
  model_id_map_entry(rdram, 0).texture_index() = 9;
  texture_archive_load_for_tree(rdram, tree.group(1, {shape}), kArchive, archive_size);
  EXPECT_EQ(model_id_map_entry(rdram, 0).texture_index(), 0);
  EXPECT_EQ(texture_handles(rdram, 2).setup_gfx(), 0u);

  texture_handles(rdram, 1).setup_gfx() = 0x80612345;
  status.in_battle() = 1;
  // A node at address 0 means no tree: the cursor moves to the battle part of the buffer, since
  // in_battle is set, and the handle filled in above keeps its list.
  texture_archive_load_for_tree(rdram, ModelNode(rdram, 0), 0, 0);
  EXPECT_EQ(data::texture_cursor(rdram), kBufferBase + kBattleTextureOffset);
  EXPECT_EQ(texture_handles(rdram, 1).setup_gfx(), 0x80612345u);
}

TEST_F(ModelTextureTest, MipmapsLoadEveryLevelAtLeastEightBytesWide) {
  const Entry mip16{"m", 32, 32, kTextureMipmapped, 0x00, 0x02};
  const std::vector<gbi::Command> list = setup(mip16, 0x80700000, 0);
  const std::vector<gbi::Command> sizes = only(list, gbi::Op::SetTileSize);
  ASSERT_EQ(sizes.size(), 4u);
  // At 2 bytes a texel the width of 4 is the last that fills 8 bytes; the next level would be 4
  // bytes wide. Tile sizes are in quarter texels, so level 0 ends at 31 * 4 = 124.
  const uint16_t widths[] = {32, 16, 8, 4};
  for (uint8_t level = 0; level < 4; ++level) {
    const gbi::TileFields f = gbi::decode_tile(sizes[level]);
    EXPECT_EQ(f.tile, level);
    EXPECT_EQ(f.lrs, (widths[level] - 1) * 4);
    EXPECT_EQ(f.lrt, (widths[level] - 1) * 4);
  }
  // Each level's image follows the one before (2 bytes a texel).
  const std::vector<gbi::Command> images = only(list, gbi::Op::SetTextureImage);
  const uint32_t starts[] = {0x80700000, 0x80700000 + 2048, 0x80700000 + 2048 + 512, 0x80700000 + 2048 + 512 + 128};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(images[i].w1, starts[i]);
  // The field holds the number of levels less one.
  EXPECT_EQ(gbi::decode_texture(only(list, gbi::Op::Texture).at(0)).level, 3);
  EXPECT_EQ(list.back().w1 & 0x10000u, 0x10000u) << "the level-of-detail bit";

  // An 8-texel row at 4 bits is 4 bytes, so not even the first level is loaded. The level field
  // then gets 0 - 1, which reads as 7 in its three bits.
  const Entry narrow{"n", 8, 8, kTextureMipmapped, 0x00, 0x00};
  const std::vector<gbi::Command> none = setup(narrow, 0x80700000, 0);
  EXPECT_TRUE(only(none, gbi::Op::SetTextureImage).empty());
  EXPECT_EQ(gbi::decode_texture(only(none, gbi::Op::Texture).at(0)).level, 7);
}

TEST_F(ModelTextureTest, AnAuxImageTakesTile1WithPalette1AfterTheMainImage) {
  const Entry both{"b", 16, 16, kTextureWithAux, 0x22, 0x00, 0, 16, 8};
  const std::vector<gbi::Command> list = setup(both, 0x80700000, 0x80701000, 0x80702000, 0x80703000);
  std::vector<uint16_t> palette_tmem;
  for (const gbi::Command& c : only(list, gbi::Op::SetTile)) {
    const gbi::SetTileFields f = gbi::decode_set_tile(c);
    // Palettes load into the upper half of texture memory, from word 0x100, so the bound leaves
    // out image loads through the same tile. A colour takes a whole word there, which puts the
    // second palette of 16 at 0x110.
    if (f.tile == 7 && f.tmem >= 0x100)
      palette_tmem.push_back(f.tmem);
  }
  EXPECT_EQ(palette_tmem, (std::vector<uint16_t>{0x100, 0x110}));
  const gbi::SetTileFields tile1 = gbi::decode_set_tile(only(list, gbi::Op::SetTile).back());
  EXPECT_EQ(tile1.tile, 1);
  EXPECT_EQ(tile1.palette, 1);
  // The main image is 128 bytes, rounded up to 16 words, and the aux image starts right after it.
  EXPECT_EQ(tile1.tmem, ((16 * 16 >> 1) + 7) >> 3);
  EXPECT_EQ(tile1.size, gbi::TexelSize::Bits4);
  const gbi::TileFields aux_size = gbi::decode_tile(only(list, gbi::Op::SetTileSize).back());
  EXPECT_EQ(aux_size.lrs, 15 * 4);
  EXPECT_EQ(aux_size.lrt, 7 * 4);

  // Without kind 3 an aux 16-colour palette goes to 0x100.
  const Entry single{"s", 16, 16, kTextureSingle, 0x22, 0x00};
  // No main palette is passed, so the first tile command belongs to the aux palette.
  const std::vector<gbi::Command> one = setup(single, 0x80700000, 0, 0, 0x80703000);
  EXPECT_EQ(gbi::decode_set_tile(only(one, gbi::Op::SetTile).at(0)).tmem, 0x100);
}

TEST_F(ModelTextureTest, BlockLoadCountsAreBounded) {
  const Entry big{"big", 64, 64, kTextureSingle, 0x00, 0x02};
  // 64 * 64 texels would need a last index of 4095; the load is cut to 0x7FF, or 2048 texels.
  EXPECT_EQ(gbi::decode_tile(only(setup(big, 0x80700000, 0), gbi::Op::LoadBlock).at(0)).lrs, 0x7FF);
  const Entry empty{"empty", 0, 0, kTextureSingle, 0x00, 0x02};
  const gbi::TileFields f = gbi::decode_tile(only(setup(empty, 0x80700000, 0), gbi::Op::LoadBlock).at(0));
  // With no texels the last index is -1, which is 0xFFF in 12 bits. The other field is the row
  // step, which comes out as 2048 over one word, the smallest row length used, so there is no
  // division by zero.
  EXPECT_EQ(f.lrs, 0xFFF);
  EXPECT_EQ(f.lrt, 0x800 & 0xFFF);
}

}  // namespace
}  // namespace model_texture_test
}  // namespace game
