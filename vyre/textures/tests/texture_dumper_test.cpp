/*
 * Checks how texture dumps are named, written and matched to earlier files. Names go through
 * dumpFileName and parseDumpName; pixels go through writeTextureDump, are read back with stb_image
 * and compared with what convertTmemToRgba8 gives for the same tile. The writer returns false both
 * when it refuses a dump and when it only renames an existing file, so the tests also look at the
 * folder.
 */
#include "vyre/textures/texture_dumper.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <fstream>

#include "platform/testing/temp_folder.h"
#include "vyre/textures/tmem_decode.h"

namespace Vyre {
namespace {

using platform::testing::TempFolder;

void touch(const std::filesystem::path& path, const std::string& text = "x") { std::ofstream(path) << text; }

TEST(TextureDumper, FileNamesAndTheirParsing) {
  EXPECT_EQ(dumpFileName(35, 0xAB), "000035_00000000000000ab.v5.png");
  EXPECT_EQ(dumpFileName(1234567, 0x0123456789ABCDEFull), "1234567_0123456789abcdef.v5.png");
  struct Case {
    const char* name;
    bool parses;
    uint32_t number;
    uint64_t hash;
  };
  // The number ends at the first non-digit and the hash at the first non-hex character, but the
  // underscore and the version part are required. The last two rows hold 2^32 and 2^64, one more
  // than the 32-bit number and the 64-bit hash can take.
  const Case cases[] = {
      {"000012_00000000000000ab.v5.png", true, 12, 0xab},
      {"12x_ab.v5.png", true, 12, 0xab},
      {"7_ABzz.v3.png", true, 7, 0xab},
      {"_ab.v5.png", false, 0, 0},
      {"12_.v5.png", false, 0, 0},
      {"12ab.v5.png", false, 0, 0},
      {"x_ab.v5.png", false, 0, 0},
      {"12_ab.png", false, 0, 0},
      {"4294967296_ab.v5.png", false, 0, 0},
      {"1_10000000000000000.v5.png", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<DumpName> name = parseDumpName(c.name);
    ASSERT_EQ(name.has_value(), c.parses) << c.name;
    if (c.parses) {
      EXPECT_EQ(name->number, c.number) << c.name;
      EXPECT_EQ(name->hash, c.hash) << c.name;
    }
  }
}

TEST(TextureDumper, WritesThePixelsOfTheConversionAsPng) {
  TempFolder temp;
  std::array<uint8_t, 4096> tmem{};
  for (uint32_t i = 0; i < 4096; ++i)
    tmem[i] = uint8_t(i * 7);
  TileDescriptor tile;
  tile.fmt = 0;
  tile.siz = 2;
  // Two 64-bit words a row: 8 texels of 2 bytes fill the 16 bytes exactly.
  tile.line = 2;
  // Neither level exists yet, so the dump has to create both.
  const std::filesystem::path folder = temp.path() / "dumps" / "new";
  ASSERT_TRUE(writeTextureDump(folder, 3, 0xFEED, tmem.data(), tile, 8, 5, 0));
  const std::filesystem::path file = folder / "000003_000000000000feed.v5.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives RGBA whatever the PNG stores, so its 8 x 5 x 4 = 160 bytes line up
  // with the conversion's.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 5);
  std::vector<uint8_t> expected;
  ASSERT_TRUE(convertTmemToRgba8(tmem.data(), tile, 8, 5, 0, expected));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels));
  stbi_image_free(pixels);
  // The same target again is refused; so is a texture the conversion refuses.
  EXPECT_FALSE(writeTextureDump(folder, 3, 0xFEED, tmem.data(), tile, 8, 5, 0));
  EXPECT_FALSE(writeTextureDump(folder, 4, 0xBEEF, tmem.data(), tile, 0, 5, 0));
  EXPECT_FALSE(std::filesystem::exists(folder / dumpFileName(4, 0xBEEF)));
}

TEST(TextureDumper, AnEarlierFileOfTheHashTakesTheNewName) {
  TempFolder temp;
  // The text tells a renamed file from a newly written PNG.
  touch(temp / "mytexture_0123456789abcdef.png", "painted");
  std::array<uint8_t, 4096> tmem{};
  TileDescriptor tile;
  tile.siz = 1;
  tile.line = 1;
  EXPECT_FALSE(writeTextureDump(temp.path(), 9, 0x0123456789abcdefull, tmem.data(), tile, 8, 1, 0));
  EXPECT_FALSE(std::filesystem::exists(temp / "mytexture_0123456789abcdef.png"));
  std::ifstream moved(temp / dumpFileName(9, 0x0123456789abcdefull));
  std::string text;
  moved >> text;
  EXPECT_EQ(text, "painted");
}

}  // namespace
}  // namespace Vyre
