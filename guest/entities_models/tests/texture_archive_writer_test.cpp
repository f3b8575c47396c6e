// The texture archive writer of the tests, read back through the game's own texture
// loader: every part's size agrees with the one the loader derives from the header, and
// a tree's named textures load with their continuations into handles holding the
// header, the images and the palettes as described. Descriptions that do not fit are
// refused.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "entities_models/model_textures.h"
#include "entities_models/models.h"
#include "entities_models_testing/model_tree_fixture.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "guest/testing/texture_archive_writer.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace texture_archive_writer_test {
namespace {

using guest::addr_t;
using guest::testing::ArchiveTexture;
using guest::testing::Bytes;

// Builds texture descriptions on the host and checks what the game's loader makes of the bytes
// written from them. The size test puts bare headers in guest memory, while the load test stores a
// whole archive on the test cartridge, builds a tree that names some of its textures and compares
// the loaded handles with the descriptions. Texture ids count from 1 in archive order, so
// textures[id - 1] describes handle id. Image and palette bytes are filled in after the fields
// that decide their sizes.
constexpr uint32_t kArchive = 0x03F40000;
constexpr addr_t kTree = 0x80500000, kHeader = 0x80510000, kBufferBase = 0x80600000;

// Byte i is seed + 7i modulo 256, so seed 20 gives 20, 27, 34 and so on. As 7 is odd, the run
// repeats only after 256 bytes, and two different seeds differ at every offset, which shows up a
// part swapped with another or shifted by a few bytes. A size of 0 gives an empty vector.
Bytes pattern(size_t n, uint8_t seed) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>(seed + i * 7);
  return out;
}

// A texture with every part the header implies, each filled with its own pattern.
ArchiveTexture filled(ArchiveTexture t, uint8_t seed) {
  // The sizes follow from the dimensions, formats and layout, so a caller sets those, the aux
  // fields included, before this call. A part of size 0 stays empty. The four parts use seed to
  // seed + 3, so seeds at least 4 apart, such as 20, 40 and 60, keep two textures' patterns
  // distinct.
  const guest::testing::TexturePartSizes sizes = guest::testing::texture_part_sizes(t);
  t.main_image = pattern(sizes.main_image, seed);
  t.main_palette = pattern(sizes.main_palette, static_cast<uint8_t>(seed + 1));
  t.aux_image = pattern(sizes.aux_image, static_cast<uint8_t>(seed + 2));
  t.aux_palette = pattern(sizes.aux_palette, static_cast<uint8_t>(seed + 3));
  return t;
}

// Sets the main image's fields alone: aux fields, wrap modes, combine and continuation keep their
// defaults, and the image bytes stay empty. That is enough for the part sizes and the header
// bytes, but an archive needs the result passed through filled first.
ArchiveTexture header(const char* name, uint16_t w, uint16_t h, uint8_t layout, uint8_t format, uint8_t size) {
  ArchiveTexture t;
  t.name = name;
  t.main_width = w;
  t.main_height = h;
  t.layout = layout;
  t.main_format = format;
  t.main_size = size;
  return t;
}

class TextureArchiveWriterTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    testing::install_test_cartridge(rdram);
    test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::model_buffer_base(rdram) = kBufferBase;
    // A zero setup_gfx marks a handle with no texture. The load test relies on it both ways:
    // handle 1 must still be 0 afterwards, and the loaded ones must not be.
    for (int32_t i = 0; i < kTextureHandles; ++i)
      texture_handles(rdram, i).setup_gfx() = 0;
    models_init(rdram);
  }

  // Stops at the first difference, so a wrong part gives one failure and not one for each byte. An
  // empty expectation passes without reading anything, so callers check the address for 0 where a
  // part should be absent.
  void expect_bytes(addr_t at, const Bytes& expected, const std::string& what) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (guest::load<uint8_t>(rdram, at + static_cast<addr_t>(i)) != expected[i]) {
        ADD_FAILURE() << what << " differs at byte " << i;
        return;
      }
    }
  }
};

TEST_F(TextureArchiveWriterTest, PartSizesAgreeWithTheLoaders) {
  ArchiveTexture with_aux = header("aux", 16, 16, guest::testing::kTextureLayoutWithAux,
                                   guest::testing::kTexelColourIndexed, guest::testing::kTexel4Bit);
  with_aux.aux_width = 32;
  with_aux.aux_height = 8;
  with_aux.aux_format = guest::testing::kTexelColourIndexed;
  with_aux.aux_size = guest::testing::kTexel8Bit;
  // The order matters: the written-out sizes below pick cases[3] and cases[4] by index, so new
  // cases belong after those two.
  const ArchiveTexture cases[] = {
      header("rgba16", 32, 32, 0, guest::testing::kTexelRgba, guest::testing::kTexel16Bit),
      header("ci8", 32, 16, 0, guest::testing::kTexelColourIndexed, guest::testing::kTexel8Bit),
      header("ci16", 8, 8, 0, guest::testing::kTexelColourIndexed, guest::testing::kTexel16Bit),
      header("mip4", 32, 32, 1, guest::testing::kTexelColourIndexed, guest::testing::kTexel4Bit),
      header("mip16", 32, 32, 1, guest::testing::kTexelRgba, guest::testing::kTexel16Bit),
      header("mip4narrow", 16, 16, 1, guest::testing::kTexelRgba, guest::testing::kTexel4Bit),
      header("mip32odd", 16, 6, 1, guest::testing::kTexelRgba, guest::testing::kTexel32Bit),
      with_aux,
  };
  for (const ArchiveTexture& t : cases) {
    const Bytes bytes = guest::testing::texture_header(t);
    for (size_t i = 0; i < bytes.size(); ++i)
      guest::store<uint8_t>(rdram, kHeader + static_cast<addr_t>(i), bytes[i]);
    const TextureEntrySizes game = texture_entry_sizes(TextureHeader(rdram, kHeader));
    const guest::testing::TexturePartSizes ours = guest::testing::texture_part_sizes(t);
    EXPECT_EQ(ours.main_image, game.main_image) << t.name;
    EXPECT_EQ(ours.main_palette, game.main_palette) << t.name;
    EXPECT_EQ(ours.aux_image, game.aux_image) << t.name;
    EXPECT_EQ(ours.aux_palette, game.aux_palette) << t.name;
  }
  // Two sizes written out from the layout's rules.
  EXPECT_EQ(guest::testing::texture_part_sizes(cases[3]).main_image, 640u);
  // The level sizes add up: at 4 bits, 32x32 and 16x16 take 512 + 128 = 640 bytes; at 16 bits, 32,
  // 16, 8 and 4 texels square take 2048 + 512 + 128 + 32 = 2720. In both, the last level counted
  // has rows of 8 bytes.
  EXPECT_EQ(guest::testing::texture_part_sizes(cases[4]).main_image, 2720u);
}

// The tree names "second" and "first"; "first" has a continuation behind it, and
// "unused" is named by no node.
TEST_F(TextureArchiveWriterTest, ATreesTexturesLoadWithTheirHeadersImagesPalettesAndContinuations) {
  ArchiveTexture second = header("second", 16, 16, guest::testing::kTextureLayoutWithAux,
                                 guest::testing::kTexelColourIndexed, guest::testing::kTexel4Bit);
  second.aux_width = second.aux_height = 8;
  second.aux_format = guest::testing::kTexelColourIndexed;
  second.aux_size = guest::testing::kTexel8Bit;
  // Values other than zero here let the header comparison notice a wrap or combine field that is
  // dropped or misplaced.
  second.combine = 0x0C;
  second.main_wrap_s = 2;
  second.aux_wrap_t = 1;
  ArchiveTexture continuation = header("first_more", 8, 8, 0, guest::testing::kTexelRgba, guest::testing::kTexel32Bit);
  continuation.continuation = true;
  // The continuation must stand directly behind "first". The ids that result are unused 1, first
  // 2, first_more 3 and second 4.
  const std::vector<ArchiveTexture> textures = {
      filled(header("unused", 8, 8, 0, guest::testing::kTexelRgba, guest::testing::kTexel16Bit), 1),
      filled(header("first", 32, 32, 1, guest::testing::kTexelColourIndexed, guest::testing::kTexel8Bit), 20),
      filled(continuation, 40),
      filled(second, 60),
  };
  const Bytes archive = guest::testing::texture_archive(textures);
  testing::put_cartridge_bytes(kArchive, archive);
  testing::TreeWriter tree(rdram, kTree);
  // The tree names the textures in the opposite order to the archive, so the expected 4 and 2 can
  // only come from places in the archive, not from the order in which nodes are met.
  const ModelNode a = tree.shape({{kModelPropTextureName, tree.string("second")}});
  const ModelNode b = tree.shape({{kModelPropTextureName, tree.string("first")}});
  const ModelNode root = tree.group(7, {a, b});
  texture_archive_load_for_tree(rdram, root, kArchive, static_cast<uint32_t>(archive.size()));

  EXPECT_EQ(model_id_map_entry(rdram, 0).texture_index(), 4) << "the node naming \"second\"";
  EXPECT_EQ(model_id_map_entry(rdram, 1).texture_index(), 2) << "the node naming \"first\"";
  EXPECT_EQ(texture_handles(rdram, 1).setup_gfx(), 0u) << "a texture no node names was loaded";
  // Id 3 is the continuation: no node names it, so it is loaded only because it follows "first".
  for (const uint32_t id : {2u, 3u, 4u}) {
    const ArchiveTexture& t = textures[id - 1];
    const TextureHandle handle = texture_handles(rdram, static_cast<int32_t>(id));
    // Fatal, because the checks below read guest memory through the handle's addresses.
    ASSERT_NE(handle.setup_gfx(), 0u) << t.name;
    expect_bytes(handle.header().address(), guest::testing::texture_header(t), t.name + "'s header");
    expect_bytes(handle.main_raster(), t.main_image, t.name + "'s main image");
    if (t.main_palette.empty())
      EXPECT_EQ(handle.main_palette(), 0u) << t.name;
    else
      expect_bytes(handle.main_palette(), t.main_palette, t.name + "'s main palette");
    // Only "second" has an aux image. Its colour-indexed aux format also gives it a palette, so
    // that is compared without a check for an empty one.
    if (t.aux_image.empty()) {
      EXPECT_EQ(handle.aux_raster(), 0u) << t.name;
    } else {
      expect_bytes(handle.aux_raster(), t.aux_image, t.name + "'s aux image");
      expect_bytes(handle.aux_palette(), t.aux_palette, t.name + "'s aux palette");
    }
  }
}

TEST_F(TextureArchiveWriterTest, DescriptionsThatDoNotFitAreRefused) {
  // The bad descriptions below start from this one and change a single thing, so a throw can have
  // no other cause. Its image is 8 x 8 x 2 = 128 bytes, which leaves short_image with 127.
  const ArchiveTexture good =
      filled(header("good", 8, 8, 0, guest::testing::kTexelRgba, guest::testing::kTexel16Bit), 3);
  ArchiveTexture short_image = good;
  short_image.main_image.pop_back();
  ArchiveTexture stray_palette = good;
  stray_palette.main_palette = Bytes(0x20, 0);
  ArchiveTexture long_name = good;
  long_name.name = std::string(32, 'n');
  struct Case {
    const char* what;
    std::vector<ArchiveTexture> textures;
  } const cases[] = {
      {"a main image short of its header's size", {good, short_image}},
      {"a palette the header gives none of", {stray_palette}},
      {"a name past 31 characters", {long_name}},
      {"more textures than a map's ids", std::vector<ArchiveTexture>(guest::testing::kTextureArchiveLimit + 1, good)},
  };
  for (const Case& c : cases)
    EXPECT_THROW(guest::testing::texture_archive(c.textures), std::invalid_argument) << c.what;
  // The limit itself is allowed and one more is refused. This also shows that the good description
  // is accepted, and that textures sharing a name are no error.
  EXPECT_NO_THROW(
      guest::testing::texture_archive(std::vector<ArchiveTexture>(guest::testing::kTextureArchiveLimit, good)));
}

}  // namespace
}  // namespace texture_archive_writer_test
}  // namespace game
