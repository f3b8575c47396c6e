// The clipped image blits: the blocks of 64 x 32 texels loaded and drawn for an image,
// cut at each edge of the clip rectangle, with the words worked out from the command
// layouts apart from the encoders; and the palettized wrapper's render state.

#include <gtest/gtest.h>

#include "game_data/display_list.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/image_blits.h"

namespace game {
namespace image_blits_test {
namespace {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;
// Checks the image blits by the exact display list words they append. A test points the list head
// at kList, calls a blit, reads back the words up to the new head and compares them with words
// built by the helpers from texel ranges and rectangles. The head has to be set back before
// another blit is checked, because the reader starts at kList again. The scaled tests reuse the
// load words of the plain blocks and add their own rectangles, and they also check the return
// value, 1 for drawn and 0 for rejected.
constexpr guest::addr_t kList = 0x80400000, kRaster = 0x80600000, kPalette = 0x80610000;

class ImageBlitsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);
    // The blits append at the head, so this is where the first command of a test lands.
    data::display_list_head(rdram) = kList;
  }
  Words list() const {
    Words words;
    // A command is two 32-bit words, and the head is the address after the last one. An untouched
    // head therefore gives an empty list.
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
};

// Texel ranges s0 to s1 and t0 to t1 include both ends, while right and bottom are one past the
// last pixel: texels 0 to 63 fill pixels 0 to 64. The skips count the texels cut from the image's
// left and top. They are given to the first drawn column or row; later ones start at their own
// edge and have 0.
struct Block {
  uint32_t s0, s1, t0, t1, left, top, right, bottom, skip_left, skip_top;
};
// The load of one block of a 4-bit (size 0), 8-bit (size 1) or 16-bit (size 2) image.
Words block_load(uint32_t format, uint32_t size, uint32_t width, const Block& b) {
  const uint32_t f = format << 21;
  if (size == 0) {
    // Four-bit texels are loaded as bytes, two texels each, so the image width is halved and the
    // load's s coordinates are doubled instead of multiplied by four. The line length is in 8-byte
    // units: 64 texels are 32 bytes, giving 4. Tile 7 does the load as 8-bit texels and tile 0
    // then describes the same data as 4-bit for drawing.
    const uint32_t line = ((((b.s1 - b.s0 + 1) >> 1) + 7) >> 3) << 9;
    return {
        {0xFD080000 | f | (((width >> 1) - 1) & 0xFFF), kRaster},
        {0xF5080000 | f | line, 0x07014060},
        {0xE6000000, 0},
        {0xF4000000 | (2 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2,
         0x07000000 | (2 * b.s1 & 0xFFE) << 12 | (4 * b.t1 & 0xFFC)},
        {0xE7000000, 0},
        {0xF5000000 | f | line, 0x00014060},
        {0xF2000000 | (4 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2, (4 * b.s1 & 0xFFC) << 12 | (b.t1 & 0x3FF) << 2}};
  }
  // Bytes in a row rounded up to 8-byte units. A 36-texel block takes (35 + 8) >> 3 = 5 units at 8
  // bits and (70 + 9) >> 3 = 9 units at 16 bits.
  const uint32_t line = (size == 1 ? (b.s1 - b.s0 + 8) >> 3 : ((b.s1 - b.s0) * 2 + 9) >> 3) << 9;
  const uint32_t bits = size == 1 ? 0x080000 : 0x100000;
  // The order is image, load tile, load sync, load, pipe sync, draw tile, tile size. The constant
  // 0x14060 in both tiles holds wrap masks 5 and 6, that is 32 rows and 64 columns, the size of a
  // full block.
  return {
      {0xFD000000 | bits | f | ((width - 1) & 0xFFF), kRaster},
      {0xF5000000 | bits | f | line, 0x07014060},
      {0xE6000000, 0},
      {0xF4000000 | (4 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2,
       0x07000000 | (4 * b.s1 & 0xFFC) << 12 | (4 * b.t1 & 0xFFC)},
      {0xE7000000, 0},
      {0xF5000000 | bits | f | line, 0x00014060},
      {0xF2000000 | (4 * b.s0 & 0xFFF) << 12 | (b.t0 & 0x3FF) << 2, (4 * b.s1 & 0xFFC) << 12 | (b.t1 & 0x3FF) << 2}};
}
// The load and rectangle of one block, one texel a pixel.
Words block_words(uint32_t format, uint32_t size, uint32_t width, const Block& b) {
  Words w = block_load(format, size, width, b);
  // The lower right corner comes first, in the command's first word, and the upper left in the
  // second. Both are in quarter pixels.
  w.push_back(
      {0xE4000000 | (b.right & 0x3FF) << 14 | (b.bottom & 0x3FF) << 2, (b.left & 0x3FF) << 14 | (b.top & 0x3FF) << 2});
  // The start coordinate is in 1/32 texel, with s in the upper half: a skip of 10 becomes 320
  // there. The steps that follow are 0x0400 both ways, exactly one texel a pixel.
  w.push_back({0xE1000000, b.skip_left << 21 | (b.skip_top << 5 & 0xFFE0)});
  w.push_back({0xF1000000, 0x04000400});
  return w;
}
// The blocks must be listed in drawing order, left to right and then down, since the comparison is
// word for word.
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
  // The image is 100 x 40, so uncut it needs two columns (64 and 36 texels) and two rows (32 and
  // 8). In the last case the clip starts at 170, 133 with the image at 100, 100: 70 columns and 33
  // rows are skipped, which passes over the first column and row of blocks. The clip ends at 190,
  // 137, so the last texels are 89 and 36.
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
    // Without this the list would still hold the previous case's words.
    data::display_list_head(rdram) = kList;
    blit_image_clipped(rdram, kRaster, 100, 40, 4, 1, c.x, c.y, c.clip_x, c.clip_y, c.clip_w, c.clip_h);
    EXPECT_EQ(list(), blocks_words(4, 1, 100, c.blocks)) << c.name;
  }
}

TEST_F(ImageBlitsTest, FourBitImagesLoadAsHalfWidthBytesAndOutsideImagesDrawNothing) {
  // An odd width: nine texels give an image width field of (9 >> 1) - 1 = 3 and a load that ends
  // at 2 * 8 = 16.
  blit_image_clipped(rdram, kRaster, 9, 4, 2, 0, 10, 20, 0, 0, 320, 240);
  EXPECT_EQ(list(), blocks_words(2, 0, 9, {{0, 8, 0, 3, 10, 20, 19, 24, 0, 0}}));
  // These positions just touch the clip rectangle from outside. At x = -100 the 100-wide image
  // ends at 0, so sharing an edge doesn't count as overlapping.
  for (const auto& [x, y] : {std::pair{320, 0}, {0, 240}, {-100, 0}, {0, -40}}) {
    data::display_list_head(rdram) = kList;
    blit_image_clipped(rdram, kRaster, 100, 40, 4, 1, x, y, 0, 0, 320, 240);
    EXPECT_TRUE(list().empty()) << x << " " << y;
  }
  // Sizes other than 4, 8 and 16 bits draw the rectangles without loads.
  data::display_list_head(rdram) = kList;
  blit_image_clipped(rdram, kRaster, 10, 10, 0, 3, 0, 0, 0, 0, 320, 240);
  EXPECT_EQ(list(), (Words{{0xE4000000 | 10 << 14 | 10 << 2, 0}, {0xE1000000, 0}, {0xF1000000, 0x04000400}}));
}

TEST_F(ImageBlitsTest, ThePalettizedBlitSetsTheStateForItsOpacity) {
  // These four commands are expected first whatever the opacity, so they are kept apart from the
  // rest.
  const Words modes = {{0xE7000000, 0}, {0xE3000A01, 0}, {0xE3001201, 0}, {0xE3000C00, 0}};
  blit_palettized_image(rdram, kRaster, 8, 8, 2, 0, kPalette, 0, 0, 0, 0, 320, 240, 255);
  Words expected = modes;
  // The fully opaque state for a colour-indexed image: render mode, combiner, palette lookup on,
  // and then the palette load, which has to come before the blocks.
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

  data::display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 2, 1, kPalette, 0, 0, 0, 0, 320, 240, 255);
  // Word 11 is the palette load. Its count field holds the number of colours minus one, shifted by
  // 14: 15 gives 0x3C000 for the 4-bit image above and 255 gives 0x3FC000 here.
  EXPECT_EQ(list()[11], (std::pair<uint32_t, uint32_t>{0xF0000000, 0x073FC000})) << "256 colours";

  data::display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 3, 1, kPalette, 0, 0, 0, 0, 320, 240, 200);
  // Format 3 at opacity 200: the opacity becomes the primitive alpha and the palette lookup is
  // switched off. The four mode words in front are skipped by the comparison.
  const Words words = list();
  EXPECT_EQ(Words(words.begin() + 4, words.begin() + 8),
            (Words{{0xE200001C, 0x00504240}, {0xFCFF97FF, 0xFF2CFE7F}, {0xFA000000, 200}, {0xE3001001, 0}}));

  data::display_list_head(rdram) = kList;
  blit_palettized_image(rdram, kRaster, 8, 8, 3, 1, kPalette, 0, 0, 0, 0, 320, 240, 0);
  EXPECT_EQ(list(), modes) << "opacity 0: the modes and nothing more";
}

// The scaled blits, with the ROM's smallest scales and block-width term stored by the test.
class ScaledBlitsTest : public ImageBlitsTest {
 protected:
  void SetUp() override {
    ImageBlitsTest::SetUp();
    // These lie in guest memory, so they are stored after the base class has set it up. The two
    // smallest scales differ, which is why the rejection cases test each blit against its own
    // limit.
    data::scaled_blocks_min_scale(rdram) = 0.125;
    data::scaled_blocks_width_term(rdram) = 0.5;
    data::scaled_bands_min_scale(rdram) = 0.25;
  }
};

// Like Block, but the offsets are already in 1/32 texel because a scaled cut is divided by the
// scale first: 30 pixels cut at scale 2 are 15 texels, or 480.
struct Piece {
  uint32_t s0, s1, t0, t1, left, top, right, bottom, s_offset, t_offset;
};
// A scaled rectangle: its corners as drawn and the texel steps of its scales.
void append_scaled_rectangle(Words& w, const Piece& p, uint32_t dsdx, uint32_t dtdy) {
  w.push_back(
      {0xE4000000 | (p.right & 0x3FF) << 14 | (p.bottom & 0x3FF) << 2, (p.left & 0x3FF) << 14 | (p.top & 0x3FF) << 2});
  w.push_back({0xE1000000, p.s_offset << 16 | (p.t_offset & 0xFFFF)});
  // The steps are 1024 divided by the scale, so 2.0 gives 512 and 0.5 gives 2048.
  w.push_back({0xF1000000, dsdx << 16 | (dtdy & 0xFFFF)});
}

TEST_F(ScaledBlitsTest, TheBlockBlitDrawsScaledBlocksCutAtTheClipEdges) {
  struct Case {
    const char* name;
    uint32_t format, size;
    int32_t x, y, clip_x, clip_y, clip_w, clip_h;
    float scale;
    uint32_t step;
    std::vector<Piece> pieces;  // right is the rectangle's right edge as drawn
  };
  // At scale 2 a full block covers 128 x 64 pixels, so the second column starts at 10 + 128 = 138
  // and the second row at 20 + 64 = 84. The last column ends one pixel early, at 209 and not 210,
  // also when the clip cuts it (149 for 150), while the bottom edge isn't shortened. In the last
  // case the first row of blocks ends at -70 + 64 = -6 and is dropped. The rest starts 35 texels
  // down, 1120 in 1/32 texel.
  const Case cases[] = {
      {"one texel a pixel, 16 bits",
       0,
       2,
       0,
       0,
       0,
       0,
       320,
       240,
       1.0f,
       1024,
       {{0, 63, 0, 31, 0, 0, 64, 32, 0, 0},
        {64, 99, 0, 31, 64, 0, 99, 32, 0, 0},
        {0, 63, 32, 39, 0, 32, 64, 40, 0, 0},
        {64, 99, 32, 39, 64, 32, 99, 40, 0, 0}}},
      {"doubled, 4 bits",
       2,
       0,
       10,
       20,
       0,
       0,
       320,
       240,
       2.0f,
       512,
       {{0, 63, 0, 31, 10, 20, 138, 84, 0, 0},
        {64, 99, 0, 31, 138, 20, 209, 84, 0, 0},
        {0, 63, 32, 39, 10, 84, 138, 100, 0, 0},
        {64, 99, 32, 39, 138, 84, 209, 100, 0, 0}}},
      {"doubled, cut right and bottom",
       2,
       0,
       10,
       20,
       0,
       0,
       150,
       90,
       2.0f,
       512,
       {{0, 63, 0, 31, 10, 20, 138, 84, 0, 0},
        {64, 99, 0, 31, 138, 20, 149, 84, 0, 0},
        {0, 63, 32, 39, 10, 84, 138, 90, 0, 0},
        {64, 99, 32, 39, 138, 84, 149, 90, 0, 0}}},
      {"doubled, cut left and top past a whole band",
       0,
       2,
       -30,
       -70,
       0,
       0,
       320,
       240,
       2.0f,
       512,
       {{0, 63, 32, 39, 0, 0, 98, 10, 480, 1120}, {64, 99, 32, 39, 98, 0, 169, 10, 0, 1120}}},
  };
  for (const Case& c : cases) {
    data::display_list_head(rdram) = kList;
    EXPECT_EQ(
        blit_image_scaled_blocks(rdram, kRaster, 100, 40, static_cast<int32_t>(c.format), static_cast<int32_t>(c.size),
                                 c.x, c.y, c.clip_x, c.clip_y, c.clip_w, c.clip_h, c.scale, c.scale),
        1)
        << c.name;
    Words expected;
    for (const Piece& p : c.pieces) {
      // The load depends on the texel range alone, so the rectangle fields are left at zero; the
      // scaled rectangle is appended separately.
      const Words load = block_load(c.format, c.size, 100, {p.s0, p.s1, p.t0, p.t1, 0, 0, 0, 0, 0, 0});
      expected.insert(expected.end(), load.begin(), load.end());
      append_scaled_rectangle(expected, p, c.step, c.step);
    }
    EXPECT_EQ(list(), expected) << c.name;
  }
  // 8-bit texels are not loaded; the rectangles are still drawn.
  data::display_list_head(rdram) = kList;
  EXPECT_EQ(blit_image_scaled_blocks(rdram, kRaster, 10, 10, 4, 1, 0, 0, 0, 0, 320, 240, 1.0f, 1.0f), 1);
  Words expected;
  // Ten texels wide and ten high at scale 1, so the right edge is 9 by the same one-pixel rule and
  // the bottom is 10.
  append_scaled_rectangle(expected, {0, 9, 0, 9, 0, 0, 9, 10, 0, 0}, 1024, 1024);
  EXPECT_EQ(list(), expected);
}

TEST_F(ScaledBlitsTest, RejectedImagesAppendNothing) {
  struct Case {
    const char* name;
    bool bands;
    int32_t width, height, format, size, x, y;
    float scale_x, scale_y;
  };
  // The clip rectangle covers 50 to 150 across and 10 to 90 down. The two cases that end on an
  // edge are exact: 34 + 16 = 50, and -6 + 8 * 2 = 10 once scaled. The 1100-wide image has an
  // allowed scale and overlaps the clip, so its row count alone rejects it: 2048 / 1100 leaves one
  // row a band.
  const Case cases[] = {
      {"blocks: x scale below the smallest", false, 16, 16, 0, 2, 0, 0, 0.1f, 1.0f},
      {"blocks: y scale below the smallest", false, 16, 16, 0, 2, 0, 0, 1.0f, 0.1f},
      {"bands: scale below the smallest", true, 16, 16, 4, 1, 0, 0, 0.2f, 1.0f},
      {"right of the clip", false, 16, 16, 0, 2, 200, 0, 1.0f, 1.0f},
      {"below the clip", true, 16, 16, 4, 1, 0, 100, 1.0f, 1.0f},
      {"ends at the clip's left", false, 16, 16, 0, 2, 34, 10, 1.0f, 1.0f},
      {"ends at the clip's top once scaled", true, 8, 8, 4, 1, 60, -6, 1.0f, 2.0f},
      {"bands: a 16-bit colour-indexed image", true, 16, 16, 2, 2, 60, 60, 1.0f, 1.0f},
      {"bands: too wide for two rows", true, 1100, 2, 2, 1, 60, 60, 0.25f, 1.0f},
      {"bands: no width", true, 0, 16, 4, 1, 60, 60, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    data::display_list_head(rdram) = kList;
    // Both blits take the same arguments, so one call below serves the cases of either.
    const auto blit = c.bands ? blit_image_scaled_bands : blit_image_scaled_blocks;
    EXPECT_EQ(
        blit(rdram, kRaster, c.width, c.height, c.format, c.size, c.x, c.y, 50, 10, 100, 80, c.scale_x, c.scale_y), 0)
        << c.name;
    EXPECT_TRUE(list().empty()) << c.name;
  }
}

// A band spans the image's full width, so it has rows but no s range. As in Block, t1 is included
// and bottom is one past the last pixel.
struct Band {
  uint32_t t0, t1, left, top, right, bottom, s_offset, t_offset;
};
// The load of one full-width band of an 8-bit (size 1) or 16-bit (size 2) image with its
// wrap masks, then its rectangle.
Words band_words(uint32_t format, uint32_t size, uint32_t width, uint32_t masks, uint32_t maskt, const Band& b,
                 uint32_t dsdx, uint32_t dtdy) {
  const uint32_t f = format << 21, bits = size == 1 ? 0x080000 : 0x100000;
  // The same rounding to 8-byte units as for a block, with the whole image width as the row.
  const uint32_t line = (size == 1 ? (width - 1 + 8) >> 3 : ((width - 1) * 2 + 9) >> 3) << 9;
  // The masks are powers of two that reach the image's size: 64 needs 6, 8 needs 3 and 600 needs
  // 10. They go into both the load tile and the draw tile.
  const uint32_t w7 = 0x07000000 | maskt << 14 | masks << 4, w0 = maskt << 14 | masks << 4;
  Words w = {{0xFD000000 | bits | f | ((width - 1) & 0xFFF), kRaster},
             {0xF5000000 | bits | f | line, w7},
             {0xE6000000, 0},
             {0xF4000000 | (b.t0 & 0x3FF) << 2, 0x07000000 | ((4 * (width - 1)) & 0xFFF) << 12 | ((4 * b.t1) & 0xFFF)},
             {0xE7000000, 0},
             {0xF5000000 | bits | f | line, w0},
             {0xF2000000 | (b.t0 & 0x3FF) << 2, ((4 * (width - 1)) & 0xFFF) << 12 | (b.t1 & 0x3FF) << 2}};
  append_scaled_rectangle(w, {0, 0, 0, 0, b.left, b.top, b.right, b.bottom, b.s_offset, b.t_offset}, dsdx, dtdy);
  return w;
}

TEST_F(ScaledBlitsTest, TheBandBlitLoadsFullWidthBandsThatOverlapWhenEnlarged) {
  struct Case {
    const char* name;
    uint32_t width, height, format, size;
    int32_t x, y;
    float scale_x, scale_y;
    uint32_t masks, maskt, dsdx, dtdy;
    std::vector<Band> bands;
  };
  // In the 600-wide case three rows at 2.5 are 7.5 pixels, cut to 7, and the t step is 1024 / 2.5
  // cut to 409. In the 16-bit case the first 32 rows end at -40 + 32 = -8 and are dropped. The
  // second band is drawn down to 24, starting 40 texels into the image (1280) and 16 texels in
  // from the left (512).
  const Case cases[] = {
      {"a 64 x 64 intensity image in one band",
       64,
       64,
       4,
       1,
       0,
       0,
       1.0f,
       1.0f,
       6,
       6,
       1024,
       1024,
       {{0, 63, 0, 0, 64, 64, 0, 0}}},
      // 2048 / 600 = 3 rows a band; each band starts 2 rows and 5 pixels above the last one's end.
      {"600 wide, 2.5 times as high",
       600,
       8,
       2,
       1,
       0,
       0,
       0.5f,
       2.5f,
       10,
       3,
       2048,
       409,
       {{0, 2, 0, 0, 300, 7, 0, 0},
        {1, 3, 0, 2, 300, 9, 0, 0},
        {2, 4, 0, 4, 300, 11, 0, 0},
        {3, 5, 0, 6, 300, 13, 0, 0},
        {4, 6, 0, 8, 300, 15, 0, 0},
        {5, 7, 0, 10, 300, 17, 0, 0}}},
      {"16 bits, cut at the left and past a whole band at the top",
       64,
       64,
       0,
       2,
       -16,
       -40,
       1.0f,
       1.0f,
       6,
       6,
       1024,
       1024,
       {{32, 63, 0, 0, 48, 24, 512, 1280}}},
  };
  for (const Case& c : cases) {
    data::display_list_head(rdram) = kList;
    EXPECT_EQ(blit_image_scaled_bands(rdram, kRaster, static_cast<int32_t>(c.width), static_cast<int32_t>(c.height),
                                      static_cast<int32_t>(c.format), static_cast<int32_t>(c.size), c.x, c.y, 0, 0, 320,
                                      240, c.scale_x, c.scale_y),
              1)
        << c.name;
    Words expected;
    for (const Band& b : c.bands) {
      const Words w = band_words(c.format, c.size, c.width, c.masks, c.maskt, b, c.dsdx, c.dtdy);
      expected.insert(expected.end(), w.begin(), w.end());
    }
    EXPECT_EQ(list(), expected) << c.name;
  }
}

TEST_F(ScaledBlitsTest, EveryBandMovesDownTheImageAndAStuckWalkIsRejected) {
  // Five times as high with three rows a band: an overlap of five rows would walk back
  // up the image for ever, so each band starts one row below the last one's start.
  EXPECT_EQ(blit_image_scaled_bands(rdram, kRaster, 600, 8, 2, 1, 0, 0, 0, 0, 320, 240, 0.5f, 5.0f), 1);
  std::vector<uint32_t> first_rows;
  // The low twelve bits of a tile load's first word hold the first row in quarter texels, so
  // shifting by two gives the row.
  for (const auto& [w0, w1] : list())
    if ((w0 >> 24) == 0xF4)
      first_rows.push_back((w0 & 0xFFF) >> 2);
  // The image has eight rows, so the band starting at row 5 covers 5 to 7 and is the last.
  EXPECT_EQ(first_rows, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  // A scale too small to move a band down a pixel never reaches the clip rectangle.
  data::scaled_blocks_min_scale(rdram) = 0.0;
  data::display_list_head(rdram) = kList;
  // The zero limit stored above lets the scale 0.01 through the first check. The image spans 10 to
  // 90 when scaled and so overlaps the clip that starts at 50, but a 32-row band is 0.32 pixels,
  // which is cut to 0. The walk can't get from 10 down to 50, and the blit has to return 0 without
  // appending.
  EXPECT_EQ(blit_image_scaled_blocks(rdram, kRaster, 16, 8000, 0, 2, 0, 10, 0, 50, 320, 100, 1.0f, 0.01f), 0);
  EXPECT_TRUE(list().empty());
}

}  // namespace
}  // namespace image_blits_test
}  // namespace game
