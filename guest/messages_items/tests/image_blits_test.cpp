// The clipped image blits: the blocks of 64 x 32 texels loaded and drawn for an image,
// cut at each edge of the clip rectangle, with the words worked out from the command
// layouts apart from the encoders; and the palettized wrapper's render state.

#include <gtest/gtest.h>

#include "boot_core/display_list.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/image_blits.h"

namespace game {
namespace {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;
constexpr guest::addr_t kList = 0x80400000, kRaster = 0x80600000, kPalette = 0x80610000;

class ImageBlitsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    display_list_head(rdram) = kList;
  }
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
};

struct Block {
  uint32_t s0, s1, t0, t1, left, top, right, bottom, skip_left, skip_top;
};
// The load and rectangle of one block of an 8-bit (size 1) or 4-bit (size 0) image.
Words block_words(uint32_t format, uint32_t size, uint32_t width, const Block& b) {
  const uint32_t f = format << 21;
  Words w;
  if (size == 1) {
    const uint32_t line = ((b.s1 - b.s0 + 8) >> 3) << 9;
    w = {{0xFD080000 | f | ((width - 1) & 0xFFF), kRaster},
         {0xF5080000 | f | line, 0x07014060},
         {0xE6000000, 0},
         {0xF4000000 | (4 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2,
          0x07000000 | (4 * b.s1 & 0xFFC) << 12 | (4 * b.t1 & 0xFFC)},
         {0xE7000000, 0},
         {0xF5080000 | f | line, 0x00014060}};
  } else {
    const uint32_t line = ((((b.s1 - b.s0 + 1) >> 1) + 7) >> 3) << 9;
    w = {{0xFD080000 | f | (((width >> 1) - 1) & 0xFFF), kRaster},
         {0xF5080000 | f | line, 0x07014060},
         {0xE6000000, 0},
         {0xF4000000 | (2 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2,
          0x07000000 | (2 * b.s1 & 0xFFE) << 12 | (4 * b.t1 & 0xFFC)},
         {0xE7000000, 0},
         {0xF5000000 | f | line, 0x00014060}};
  }
  w.push_back(
      {0xF2000000 | (4 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2, (4 * b.s1 & 0xFFC) << 12 | (b.t1 & 0x3FF) << 2});
  w.push_back(
      {0xE4000000 | (b.right & 0x3FF) << 14 | (b.bottom & 0x3FF) << 2, (b.left & 0x3FF) << 14 | (b.top & 0x3FF) << 2});
  w.push_back({0xE1000000, b.skip_left << 21 | (b.skip_top << 5 & 0xFFE0)});
  w.push_back({0xF1000000, 0x04000400});
  return w;
}
Words blocks_words(uint32_t format, uint32_t size, uint32_t width, std::initializer_list<Block> blocks) {
  Words w;
  for (const Block& b : blocks)
    for (const auto& word : block_words(format, size, width, b))
      w.push_back(word);
  return w;
}

TEST_F(ImageBlitsTest, AnImageIsDrawnInBlocksCutAtEachClipEdge) {
  struct Case {
    const char* name;
    int32_t x, y, clip_x, clip_y, clip_w, clip_h;
    std::initializer_list<Block> blocks;
  };
  const Case cases[] = {
      {"whole",
       0,
       0,
       0,
       0,
       320,
       240,
       {{0, 63, 0, 31, 0, 0, 64, 32, 0, 0},
        {64, 99, 0, 31, 64, 0, 100, 32, 0, 0},
        {0, 63, 32, 39, 0, 32, 64, 40, 0, 0},
        {64, 99, 32, 39, 64, 32, 100, 40, 0, 0}}},
      {"cut left and top",
       -10,
       -5,
       0,
       0,
       320,
       240,
       {{0, 63, 0, 31, 0, 0, 54, 27, 10, 5},
        {64, 99, 0, 31, 54, 0, 90, 27, 0, 5},
        {0, 63, 32, 39, 0, 27, 54, 35, 10, 0},
        {64, 99, 32, 39, 54, 27, 90, 35, 0, 0}}},
      {"cut right and bottom", 0, 0, 0, 0, 50, 20, {{0, 49, 0, 19, 0, 0, 50, 20, 0, 0}}},
      {"clip inside", 100, 100, 170, 133, 20, 4, {{64, 89, 32, 36, 170, 133, 190, 137, 70, 33}}},
  };
  for (const Case& c : cases) {
    display_list_head(rdram) = kList;
    blit_image_clipped(rdram, kRaster, 100, 40, 4, 1, c.x, c.y, c.clip_x, c.clip_y, c.clip_w, c.clip_h);
    EXPECT_EQ(list(), blocks_words(4, 1, 100, c.blocks)) << c.name;
  }
}

TEST_F(ImageBlitsTest, FourBitImagesLoadAsHalfWidthBytesAndOutsideImagesDrawNothing) {
  blit_image_clipped(rdram, kRaster, 9, 4, 2, 0, 10, 20, 0, 0, 320, 240);
  EXPECT_EQ(list(), blocks_words(2, 0, 9, {{0, 8, 0, 3, 10, 20, 19, 24, 0, 0}}));
  for (const auto& [x, y] : {std::pair{320, 0}, {0, 240}, {-100, 0}, {0, -40}}) {
    display_list_head(rdram) = kList;
    blit_image_clipped(rdram, kRaster, 100, 40, 4, 1, x, y, 0, 0, 320, 240);
    EXPECT_TRUE(list().empty()) << x << " " << y;
  }
  // Sizes other than 4, 8 and 16 bits draw the rectangles without loads.
  display_list_head(rdram) = kList;
  blit_image_clipped(rdram, kRaster, 10, 10, 0, 3, 0, 0, 0, 0, 320, 240);
  EXPECT_EQ(list(), (Words{{0xE4000000 | 10 << 14 | 10 << 2, 0}, {0xE1000000, 0}, {0xF1000000, 0x04000400}}));
}

TEST_F(ImageBlitsTest, ThePalettizedBlitSetsTheStateForItsOpacity) {
  const Words modes = {{0xE7000000, 0}, {0xE3000A01, 0}, {0xE3001201, 0}, {0xE3000C00, 0}};
  blit_palettized_image(rdram, kRaster, 8, 8, 2, 0, kPalette, 0, 0, 0, 0, 320, 240, 255);
  Words expected = modes;
  for (const auto& w : Words{{0xE200001C, 0x0F0A7008},
                             {0xFCFFFFFF, 0xFFFCF279},
                             {0xE3001001, 0x00008000},
                             {0xFD100000, kPalette},
                             {0xE8000000, 0},
                             {0xF5000100, 0x07000000},
                             {0xE6000000, 0},
                             {0xF0000000, 0x0703C000},
                             {0xE7000000, 0}})
    expected.push_back(w);
  for (const auto& w : blocks_words(2, 0, 8, {{0, 7, 0, 7, 0, 0, 8, 8, 0, 0}}))
    expected.push_back(w);
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list(), expected);

  display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 2, 1, kPalette, 0, 0, 0, 0, 320, 240, 255);
  EXPECT_EQ(list()[11], (std::pair<uint32_t, uint32_t>{0xF0000000, 0x073FC000})) << "256 colours";

  display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 3, 1, kPalette, 0, 0, 0, 0, 320, 240, 200);
  const Words words = list();
  EXPECT_EQ(Words(words.begin() + 4, words.begin() + 8),
            (Words{{0xE200001C, 0x00504240}, {0xFCFF97FF, 0xFF2CFE7F}, {0xFA000000, 200}, {0xE3001001, 0}}));

  display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 3, 1, kPalette, 0, 0, 0, 0, 320, 240, 0);
  EXPECT_EQ(list(), modes) << "opacity 0: the modes and nothing more";
}

}  // namespace
}  // namespace game
