// The shared box renderer: the display-list words of a framed box in 2D and 3D, of each
// box flag, of a built-in style, of a 3D box's content drawn off screen and mapped onto
// it, and the boxes it rejects; the words expected are written out from the command
// layouts, apart from the encoders the code uses.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/hud_sprites.h"
#include "entities_models/model_textures.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/box_render.h"
#include "recomp/overlays.h"
#include "system_library/frame_buffers.h"
#include "system_library/rotation.h"

namespace game {
namespace box_render_test {
namespace {

using Words = std::vector<std::pair<uint32_t, uint32_t>>;

// The regions lie apart so that no write can disturb another: the list has 0x20000 bytes, room for
// 16384 eight-byte commands, before it would reach the pool. kContent holds no data; it is the
// guest address handed over as the content callback.
constexpr guest::addr_t kList = 0x80400000, kPool = 0x80420000, kStyle = 0x80600000;
constexpr guest::addr_t kBackground = 0x80601000, kCorners = 0x80602000, kContent = 0x80700000;
constexpr guest::addr_t kModelBuffer = 0x80500000, kFrameBuffer = 0x80300000;
// The room for content images. Tests put the texture cursor relative to the end of these 163840
// bytes to make an image fit exactly or miss by one step.
constexpr uint32_t kModelBufferBytes = 0x28000;
// The words the content callback appends, so that the list shows where it ran.
constexpr std::pair<uint32_t, uint32_t> kContentWords{0x00000000, 0xC0DEC0DE};

// One call of the content callback, with its arguments in the order in which the guest code passes
// them.
struct ContentCall {
  uint32_t argument;
  int32_t x, y, width, height, opacity, darkening;
};
// The callback is a plain function without a pointer to the fixture, so its calls are kept in a
// static here. The list outlives a test, which is why SetUp empties it.
std::vector<ContentCall>& content_calls() {
  static std::vector<ContentCall> calls;
  return calls;
}
// Stands in for guest code, so it takes its arguments as the MIPS calling convention passes them:
// four in r4 to r7, the rest on the stack.
void record_content(uint8_t* rdram, recomp_context* ctx) {
  // The first 16 bytes at the stack pointer are reserved for the four register arguments, so the
  // fifth argument, the height, is at offset 16, the opacity at 20 and the darkening at 24.
  const auto stack = [&](uint32_t i) {
    return guest::load<int32_t>(rdram, static_cast<uint32_t>(ctx->r29) + 16 + 4 * i);
  };
  content_calls().push_back({static_cast<uint32_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                             static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7), stack(0), stack(1),
                             stack(2)});
  // Appending at the current list head puts the marker between the words written before the call
  // and those written after it, so comparing lists also checks the order.
  gfx_append(rdram, gbi::Command{kContentWords.first, kContentWords.second});
}

// The tile-load sequence of a whole image: format f, pixel size z, w x h texels, render
// tile t at texture-memory word m, clamp bits c.
Words load_words(uint32_t f, uint32_t z, uint32_t w, uint32_t h, uint32_t t, uint32_t m, uint32_t c, uint32_t image,
                 uint32_t es, uint32_t et) {
  // A 4-bit image is loaded as an 8-bit one of half the width, then described as 4-bit again for
  // the render tile. The line is the row length in 8-byte words, rounded up: 32 texels of 16 bits
  // give (64 + 7) >> 3 = 8, and 8 texels of 4 bits give (4 + 7) >> 3 = 1.
  const bool four = z == 0;
  const uint32_t zl = four ? 1 : z, wl = four ? w / 2 : w;
  const uint32_t line = four ? (w / 2 + 7) >> 3 : z == 1 ? (w + 7) >> 3 : (2 * w + 7) >> 3;
  const uint32_t masks = c << 18 | et << 14 | c << 8 | es << 4;
  // The load goes through tile 7 and the drawing through tile t; the syncs between them keep the
  // load apart from the tile changes around it. Sizes are in quarter texels and name the last
  // texel, hence (w - 1) * 4, or half that when two 4-bit texels share a loaded byte.
  return {{0xFD000000 | f << 21 | zl << 19 | (wl - 1), image},
          {0xF5000000 | f << 21 | zl << 19 | line << 9 | m, 0x07000000 | masks},
          {0xE6000000, 0},
          {0xF4000000, 0x07000000 | ((w - 1) * (four ? 2 : 4)) << 12 | (h - 1) * 4},
          {0xE7000000, 0},
          {0xF5000000 | f << 21 | z << 19 | line << 9 | m, t << 24 | masks},
          {0xF2000000, t << 24 | ((w - 1) * 4) << 12 | (h - 1) * 4}};
}
// A texture rectangle from screen (x0, y0) to (x1, y1) with texture coordinate (s, t).
Words rectangle_words(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t s, uint32_t t) {
  // Screen corners are in quarter pixels, with the lower right one first. Texture coordinates have
  // five fraction bits, hence the 32, and the step 0x0400 is 1.0 with ten fraction bits: one texel
  // for each pixel.
  return {{0xE4000000 | (x1 * 4) << 12 | y1 * 4, (x0 * 4) << 12 | y0 * 4},
          {0xE1000000, (s * 32) << 16 | t * 32},
          {0xF1000000, 0x04000400}};
}
void append(Words& to, const Words& more) { to.insert(to.end(), more.begin(), more.end()); }

// Each test calls the renderer on guest memory set up here, then reads the list back and compares
// it word by word with one built by the helpers above and below.
class BoxRenderTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    status = test_data::install_game_status(rdram);
    // The list, pool, matrix count and texture cursor start from known values because the expected
    // words contain addresses derived from them.
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    content_calls().clear();
    data::model_buffer_base(rdram) = kModelBuffer;
    data::texture_cursor(rdram) = kModelBuffer;
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
    // A guest call to kContent now runs the host function, so the renderer reaches the callback in
    // the same way as it would reach guest code.
    recomp::overlays::replace_function(kContent, record_content);
    // A style with a 32 x 16 16-bit background and 8 x 8 4-bit intensity corners.
    const BoxStyle s(rdram, kStyle);
    s.background().raster() = kBackground;
    // The high four bits are the image format and the low four the pixel size: 0x02 is loaded as
    // format 0, size 2, and the corners' 0x40 as format 4, size 0.
    s.background().format() = 0x02;
    s.background().width() = 32;
    s.background().height() = 16;
    s.frame().raster() = kCorners;
    s.frame().format() = 0x40;
    // An 8 x 8 corner of 4-bit texels takes 32 bytes, and the four are stored one after another,
    // so corner q is expected at kCorners + 32 * q.
    for (int32_t q = 0; q < 4; ++q) {
      s.frame().corner_width(q) = 8;
      s.frame().corner_height(q) = 8;
    }
    // The two pairs differ so that the list shows which one was picked: the opaque pair when the
    // resulting alpha is 255, the translucent one in the test that lowers it.
    s.opaque_combine(0) = 0xFC111111;
    s.opaque_combine(1) = 0x22222222;
    s.translucent_combine(0) = 0xFC333333;
    s.translucent_combine(1) = 0x44444444;
    s.prim_color(0) = 10;
    s.prim_color(1) = 20;
    s.prim_color(2) = 30;
    s.prim_alpha() = 255;
    for (int32_t i = 0; i < 4; ++i)
      s.env_color(i) = static_cast<uint8_t>(i + 1);
  }

  // Calls the renderer with the arguments the tests share: depth 7, the recording callback and its
  // argument 0xA5. The result is 0 for a drawn box and 1 for a rejected one.
  int32_t box(int32_t flags, int32_t style, int32_t x, int32_t y, int32_t w, int32_t h, int32_t opacity = 255,
              int32_t darkening = 0x30, guest::addr_t out = 0) {
    return ui_box_render(rdram, flags, style, x, y, 7, w, h, opacity, darkening, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, kContent,
                         0xA5, 0, 0, 0, out);
  }
  // Reads from kList up to the head, so a test starts a fresh list by setting the head back to
  // kList; older words beyond the new head are not seen.
  Words list() const {
    Words words;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      words.emplace_back(guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4));
    return words;
  }
  // The words that open a box's list. With the scissor there are eight and the combiner is at
  // index 6; the tests that index the list directly rely on this.
  static Words fixed_state(bool scissor, uint32_t combine0, uint32_t combine1) {
    Words w = {
        {0xE7000000, 0}, {0xE3000A01, 0x00100000}, {0xF9000000, 0}, {0xF8000000, 0x30}, {0xE200001C, 0x84104240}};
    // The scissor is the full screen in quarter pixels: 320 * 4 = 0x500 and 240 * 4 = 0x3C0.
    if (scissor)
      w.push_back({0xED000000, 0x005003C0});
    w.push_back({combine0, combine1});
    w.push_back({0xE3001201, 0});
    return w;
  }
  // The state for drawing the background, ending with the style's primitive colour (10, 20, 30)
  // and environment colour (1, 2, 3, 4). Only the alpha varies between the tests, as it combines
  // the style's alpha with the box's opacity.
  static Words texture_state(uint32_t alpha) {
    return {{0xD7000002, 0xFFFFFFFF},         {0xE3001001, 0},         {0xE3000D01, 0}, {0xE3000F00, 0},
            {0xFA000000, 0x0A141E00 | alpha}, {0xFB000000, 0x01020304}};
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(BoxRenderTest, AFramedBoxIsFourQuartersOverItsBackground) {
  ASSERT_EQ(box(0, static_cast<int32_t>(kStyle), 100, 50, 61, 40), 0);
  Words expected = fixed_state(true, 0xFC111111, 0x22222222);
  expected.push_back({0xE3000C00, 0});
  append(expected, texture_state(0xFF));
  append(expected, load_words(0, 2, 32, 16, 0, 0, 0, kBackground, 5, 4));
  // The background tile is moved so that its first texel falls on the middle of the box, (61 / 2,
  // 40 / 2) = (30, 20). Texture coordinates count from the box's corner, so coordinate 30 reads
  // texel column 0.
  expected.push_back({0xF2000000 | (30 * 4) << 12 | 20 * 4, (30 * 4 + 31 * 4) << 12 | (20 * 4 + 15 * 4)});
  // Quarters split at (30, 20): the right ones one pixel wider; each corner's tile
  // placed at the box's outer corner.
  const uint32_t tile_sizes[4][2] = {{0, 0},
                                     {0xF2000000 | (53 * 4) << 12, 0x01000000 | (60 * 4) << 12 | 7 * 4},
                                     {0xF2000000 | 32 * 4, 0x01000000 | (7 * 4) << 12 | 39 * 4},
                                     {0xF2000000 | (53 * 4) << 12 | 32 * 4, 0x01000000 | (60 * 4) << 12 | 39 * 4}};
  // Left, top, right and bottom of each quarter, relative to the box. The odd width 61 leaves the
  // left half 30 pixels wide and the right half 31.
  const uint32_t parts[4][4] = {{0, 0, 30, 20}, {30, 0, 61, 20}, {0, 20, 30, 40}, {30, 20, 61, 40}};
  for (uint32_t q = 0; q < 4; ++q) {
    // The corner goes to tile 1 at texture-memory word 0x100, behind the background, whose 32 * 16
    // * 2 = 1024 bytes fill words 0 to 0x7F. Both textures can then be used by one rectangle.
    append(expected, load_words(4, 0, 8, 8, 1, 0x100, 2, kCorners + 32 * q, 3, 3));
    // The first quarter needs no tile move, since the load leaves its corner at (0, 0). The others
    // start 8 texels before the far edge: 61 - 8 = 53 across and 40 - 8 = 32 down.
    if (q != 0)
      expected.push_back({tile_sizes[q][0], tile_sizes[q][1]});
    const uint32_t* p = parts[q];
    append(expected, rectangle_words(100 + p[0], 50 + p[1], 100 + p[2], 50 + p[3], p[0], p[1]));
    expected.push_back({0xE7000000, 0});
  }
  // The callback comes after these resets, so the content starts without the box's texture
  // settings for perspective and cycle type.
  expected.push_back({0xE3000C00, 0});
  expected.push_back({0xE3000A01, 0});
  expected.push_back(kContentWords);
  EXPECT_EQ(list(), expected);
  EXPECT_EQ(data::texture_cursor(rdram), kModelBuffer) << "a 2D box renders nothing off screen";
  ASSERT_EQ(content_calls().size(), 1u);
  const ContentCall c = content_calls()[0];
  EXPECT_EQ(c.argument, 0xA5u);
  EXPECT_EQ((std::array<int32_t, 6>{c.x, c.y, c.width, c.height, c.opacity, c.darkening}),
            (std::array<int32_t, 6>{100, 50, 61, 40, 255, 0x30}));
}

// With no frame raster the box is one rectangle instead of four quarters, and no corner tile is
// loaded. The alpha becomes 200 * 128 / 255 = 100, which selects the translucent combiner.
TEST_F(BoxRenderTest, AScrollingTranslucentBackgroundKeepsTheScissor) {
  BoxStyle(rdram, kStyle).frame().raster() = 0;
  BoxStyle(rdram, kStyle).prim_alpha() = 200;
  status.step_counter() = 200;  // (4 x 200) & 0x1FF = 0x120 quarter texels
  ASSERT_EQ(box(BOX_FLAG_SCROLL_BACKGROUND | BOX_FLAG_KEEP_SCISSOR, static_cast<int32_t>(kStyle), 10, 20, 40, 30, 128),
            0);
  Words expected = fixed_state(false, 0xFC333333, 0x44444444);
  expected.push_back({0xE3000C00, 0});
  append(expected, texture_state(200 * 128 / 255));
  append(expected, load_words(0, 2, 32, 16, 0, 0, 0, kBackground, 5, 4));
  // The tile's origin is half the box size plus the scroll, in quarter texels: s = 80 + (511 -
  // 288) = 303 and t = 60 + 288 = 348. The two move in opposite directions as the step counter
  // rises, so the background drifts diagonally.
  const uint32_t s = 20 * 4 + (0x1FF - 0x120), t = 15 * 4 + 0x120;
  expected.push_back({0xF2000000 | s << 12 | t, (s + 31 * 4) << 12 | (t + 15 * 4)});
  append(expected, rectangle_words(10, 20, 50, 50, 0, 0));
  expected.push_back({0xE7000000, 0});
  expected.push_back({0xE3000C00, 0});
  expected.push_back({0xE3000A01, 0});
  expected.push_back(kContentWords);
  EXPECT_EQ(list(), expected);
}

// A small style number selects an entry of the style table instead of being taken as the address
// of a style; the entry in turn holds indices into the background, frame and combiner tables.
TEST_F(BoxRenderTest, ABuiltInStyleReadsItsTablesAndABoxLeftOfTheScreenIsCut) {
  const BoxStyleEntry e = box_styles(rdram, 3);
  e.background() = 1;
  e.frame() = 0;
  e.combine() = 1;
  for (int32_t i = 0; i < 3; ++i)
    e.prim_color(i) = static_cast<uint8_t>(0x40 + i);
  e.prim_alpha() = 255;
  for (int32_t i = 0; i < 4; ++i)
    e.env_color(i) = 0;
  const BoxBackgroundImage bg = box_backgrounds(rdram, 1);
  bg.raster() = kBackground;
  bg.format() = 0x31;  // 8-bit intensity-alpha
  bg.width() = 16;
  bg.height() = 3;
  // No frame raster, so the box is a single rectangle, which keeps the word positions used below
  // simple.
  box_frames(rdram, 0).raster() = 0;
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<uint32_t>(rdram, data::kBoxCombineModes + 4 * i, 0xC0DE0000 + i);
  ASSERT_EQ(box(0, 3, -10, 30, 40, 20, 255, 0x30), 0);
  const Words words = list();
  // A combiner takes two words, so combiner 1 is expected to give table words 2 and 3.
  EXPECT_EQ(words[6], (std::pair<uint32_t, uint32_t>{0xC0DE0002, 0xC0DE0003})) << "combiner 1, opaque";
  EXPECT_EQ(words[13], (std::pair<uint32_t, uint32_t>{0xFA000000, 0x404142FF}));
  // The mask exponents are the powers of two that cover the image: 16 = 2^4 across, and 3 rows are
  // rounded up to 4 = 2^2.
  const Words load = load_words(3, 1, 16, 3, 0, 0, 0, kBackground, 4, 2);
  // Eight opening words, one for perspective and six of texture state come before the load at
  // index 15. Its seven words and the tile move at 22 put the rectangle at 23.
  EXPECT_EQ(Words(words.begin() + 15, words.begin() + 22), load);
  // The visible part runs from 0 to -10 + 40 = 30, and s starts at 10, so cutting the box does not
  // shift the image.
  EXPECT_EQ(Words(words.begin() + 23, words.begin() + 26), rectangle_words(0, 30, 30, 50, 10, 0))
      << "the ten columns left of the screen are cut off";
}

TEST_F(BoxRenderTest, BoxesOutsideTheLimitsAreRejectedWithoutAWord) {
  struct Case {
    int32_t x, y, w, h, opacity;
  };
  // Empty boxes, opacities outside 1 to 255, boxes starting at or past the right or bottom screen
  // edge, and boxes ending at or before the left or top one. Of the large ones, x = -768 is
  // refused although the box would reach the screen, and 300 + 468 = 768 is refused for its right
  // edge.
  const Case rejected[] = {{0, 0, 0, 10, 255},      {0, 0, 10, 0, 255},      {0, 0, 10, 10, 0},
                           {0, 0, 10, 10, 0x100},   {320, 0, 10, 10, 255},   {0, 240, 10, 10, 255},
                           {-768, 0, 800, 10, 255}, {0, -768, 10, 800, 255}, {300, 0, 468, 10, 255},
                           {-20, 0, 20, 10, 255},   {0, -20, 10, 20, 255}};
  for (const Case& c : rejected) {
    EXPECT_EQ(box(0, static_cast<int32_t>(kStyle), c.x, c.y, c.w, c.h, c.opacity), 1) << c.x << " " << c.y;
    EXPECT_EQ(data::display_list_head(rdram), kList) << c.x << " " << c.y;
  }
  EXPECT_TRUE(content_calls().empty());
  // Both far edges are at 767 here (319 + 448 and 239 + 528), one below the limit that the
  // rejected 300 + 468 meets.
  EXPECT_EQ(box(0, static_cast<int32_t>(kStyle), 319, 239, 448, 528), 0) << "the largest box still drawn";
}

TEST_F(BoxRenderTest, A3DBoxIsQuadsInItsVertexSlotThroughTheFixedPerspective) {
  // The index names the slot used last and is advanced before use, so this box takes slot 0 and
  // its vertices start at the ring's base.
  data::box_vertex_ring_index(rdram) = 20;
  data::texture_cursor(rdram) = kModelBuffer + kModelBufferBytes;  // no room: the content is left out
  constexpr guest::addr_t kOut = 0x80603000;
  ASSERT_EQ(box(BOX_FLAG_3D | BOX_FLAG_CULL_BACK, static_cast<int32_t>(kStyle), 100, 50, 15, 15, 255, 0x30, kOut), 0);
  EXPECT_EQ(data::box_vertex_ring_index(rdram), 0) << "after slot 20 the ring starts again";
  // One slot holds the projection and the next the box's own matrix; each is 64 bytes, which gives
  // the second address in the words below.
  EXPECT_EQ(data::matrix_slot_count(rdram), 2);
  const Words words = list();
  Words start = fixed_state(true, 0xFC111111, 0x22222222);
  append(start, {{0xDC080008, data::kBoxViewport},
                 {0xDA380007, kPool + kPoolMatrixSlots},
                 {0xD9FDF9FF, 0},
                 {0xD9FFFFFF, 0x00000400},
                 {0xDA380002, kPool + kPoolMatrixSlots + 64},
                 {0xE3000C00, 0x00080000},
                 {0xDB0E0000, 0x00000014}});
  ASSERT_GE(words.size(), start.size());
  // Just the opening is compared here. The quads and the closing words are checked separately
  // below.
  EXPECT_EQ(Words(words.begin(), words.begin() + static_cast<long>(start.size())), start);
  // The box's translation lands in the out matrix: (x + 7, y + 7, z).
  EXPECT_EQ(guest::load<float>(rdram, kOut + 48), 107.0f);
  EXPECT_EQ(guest::load<float>(rdram, kOut + 52), 57.0f);
  EXPECT_EQ(guest::load<float>(rdram, kOut + 56), 7.0f);

  // Four quads of the 15 x 15 box in slot 0: x from -7 to 8, y from -7 to 7.
  Words quads;
  // Picks each command that loads four vertices, together with the one after it, which draws the
  // quad's two triangles.
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].first == 0x01004008) {
      quads.push_back(words[i]);
      quads.push_back(words[i + 1]);
    }
  Words expected_quads;
  for (uint32_t q = 0; q < 4; ++q) {
    // A quad is four 16-byte vertices, so quads follow each other at 64 bytes and a slot of the
    // ring holds four of them.
    expected_quads.push_back({0x01004008, data::kBoxVertexRing + 64 * q});
    // The triangle command holds doubled vertex numbers: 0, 6, 2 and 0, 4, 6 are the triangles 0,
    // 3, 1 and 0, 2, 3.
    expected_quads.push_back({0x06000602, 0x00000406});
  }
  EXPECT_EQ(quads, expected_quads);
  // Reads a vertex's position from offsets 0, 2 and 4 and its texture coordinate from 8 and 10,
  // leaving out the halfword at 6.
  const auto vertex = [&](uint32_t q, uint32_t v) {
    const guest::addr_t a = data::kBoxVertexRing + 64 * q + 16 * v;
    return std::array<int16_t, 5>{guest::load<int16_t>(rdram, a), guest::load<int16_t>(rdram, a + 2),
                                  guest::load<int16_t>(rdram, a + 4), guest::load<int16_t>(rdram, a + 8),
                                  guest::load<int16_t>(rdram, a + 10)};
  };
  // Vertices go top left, top right, bottom left, bottom right, around the box's middle. Positions
  // are in pixels and texture coordinates in 1/32 texel from the box's top left corner, so the
  // split at 0 reads texel 7.
  EXPECT_EQ(vertex(0, 0), (std::array<int16_t, 5>{-7, -7, 0, 0, 0}));
  EXPECT_EQ(vertex(0, 3), (std::array<int16_t, 5>{0, 0, 0, 7 * 32, 7 * 32}));
  EXPECT_EQ(vertex(3, 3), (std::array<int16_t, 5>{8, 7, 0, 15 * 32, 15 * 32}));
  EXPECT_EQ(vertex(1, 1), (std::array<int16_t, 5>{8, -7, 0, 15 * 32, 0}));
  EXPECT_EQ(vertex(2, 2), (std::array<int16_t, 5>{-7, 7, 0, 0, 15 * 32}));
  const Words end(words.end() - 3, words.end());
  // The closing words pop one 64-byte matrix, turn perspective correction off and synchronise. The
  // content tests rely on there being exactly three.
  EXPECT_EQ(end, (Words{{0xD8380002, 0x00000040}, {0xE3000C00, 0}, {0xE7000000, 0}}));
  EXPECT_TRUE(content_calls().empty()) << "without room for its image the content is left out";

  // Without culling no back-face command; the next 3D box takes slot 1.
  data::display_list_head(rdram) = kList;
  ASSERT_EQ(box(BOX_FLAG_3D, static_cast<int32_t>(kStyle), 100, 50, 15, 15), 0);
  EXPECT_EQ(data::box_vertex_ring_index(rdram), 1);
  for (const auto& word : list())
    EXPECT_NE(word.first, 0xD9FFFFFFu);
}

// The words of a 3D box's content for a w x h box whose image is at `image`: the image
// filled with the primitive colour (10, 20, 30) in 5-5-5-1 inside a one-pixel border,
// the callback's words, the restored frame state, the move to the top edge, and one
// strip of six rows (seven when a next row exists) for each whole six rows.
Words content_words(uint32_t w, uint32_t h, guest::addr_t image) {
  // Each 8-bit component loses its low three bits: 10, 20 and 30 become 1, 2 and 3. The lowest
  // bit, alpha, stays 0. The fill register holds two 16-bit pixels, so the value is repeated in
  // both halves.
  const uint32_t fill = 1 << 11 | 2 << 6 | 3 << 1;
  // Slot 0 is the projection, slot 1 the box's matrix, and slot 2, at 128, the move to the top
  // edge that content adds.
  const uint32_t projection = kPool + kPoolMatrixSlots, top_edge = kPool + kPoolMatrixSlots + 128;
  Words words = {{0xFF100000 | (w - 1), image - 0x80000000},
                 {0xED000000, (w * 4) << 12 | h * 4},
                 {0xE3000A01, 0x00300000},
                 {0xF7000000, fill << 16 | fill},
                 {0xE200001C, 0},
                 {0xF6000000 | ((w - 1) * 4) << 12 | (h - 1) * 4, 0},
                 {0xE7000000, 0},
                 {0xED000000 | 4 << 12 | 4, ((w - 1) * 4) << 12 | (h - 1) * 4},
                 {0xE3000A01, 0},
                 kContentWords,
                 {0xE7000000, 0},
                 {0xFF10013F, kFrameBuffer - 0x80000000},
                 {0xED000000, 0x005003C0},
                 {0xDC080008, data::kBoxViewport},
                 {0xDA380007, projection},
                 {0xD7000002, 0xFFFFFFFF},
                 {0xE3000A01, 0},
                 {0xE3001001, 0},
                 {0xFCFFFFFF, 0xFFFCF279},
                 {0xE200001C, 0x00404340},
                 {0xE3000C00, 0x00080000},
                 {0xE3001201, 0x00002000},
                 {0xDA380001, top_edge}};
  // The masks cover 2^9 columns and 2^3 rows, enough for the seven rows of a strip.
  const uint32_t line = (2 * w + 7) >> 3, clamp = 2 << 18 | 3 << 14 | 2 << 8 | 9 << 4;
  // Rows left over after the last whole six get no strip: 20 rows give strips at 0, 6 and 12, and
  // rows 18 and 19 are not mapped. A height of 18 gives strips of 7, 7 and 6 rows, as nothing
  // follows the last.
  for (uint32_t first = 0; first + 6 <= h; first += 6) {
    const uint32_t rows = first + 6 < h ? 7 : 6;
    // The load takes rows counted from `first`, while the render tile counts from 0 again and is
    // centred on texture column 160. That lets the same four vertices serve every strip and width,
    // with the final matrix multiplied in to move on to the next strip.
    append(words, {{0xFD100000 | (w - 1), image},
                   {0xF5100000 | line << 9, 0x07000000 | clamp},
                   {0xE6000000, 0},
                   {0xF4000000 | first * 4, 0x07000000 | ((w - 1) * 4) << 12 | (first + rows - 1) * 4},
                   {0xE7000000, 0},
                   {0xF5100000 | line << 9, clamp},
                   {0xF2000000 | ((160 - w / 2) * 4) << 12, ((159 + w - w / 2) * 4) << 12 | (rows - 1) * 4},
                   {0x01004008, 0x8010BBC8},
                   {0x06000602, 0x00000406},
                   {0xDA380001, 0x8010BC08}});
  }
  return words;
}

TEST_F(BoxRenderTest, A3DBoxsContentIsDrawnOffScreenAndMappedOntoItInStripsOfSixRows) {
  struct Case {
    int32_t width, height;
    uint32_t cursor;  // bytes of the model buffer in use
    guest::addr_t image;
  };
  // 32 x 18 needs 1152 bytes, 20 x 20 800 bytes: a used count is rounded up to 64 bytes,
  // and an image that fits exactly is drawn.
  const Case cases[] = {{32, 18, 0x41, kModelBuffer + 0x80},
                        {20, 20, kModelBufferBytes - 832, kModelBuffer + kModelBufferBytes - 832},
                        {32, 18, kModelBufferBytes - 1152, kModelBuffer + kModelBufferBytes - 1152}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " with " << c.cursor << " bytes in use");
    // The same box without content: its words are the box part and the end.
    data::texture_cursor(rdram) = kModelBuffer + c.cursor;
    // Both runs start from the same head, matrix count and ring index, as the addresses in their
    // words depend on them.
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    data::box_vertex_ring_index(rdram) = 0;
    ASSERT_EQ(ui_box_render(rdram, BOX_FLAG_3D, static_cast<int32_t>(kStyle), 100, 50, 7, c.width, c.height, 200, 0x30,
                            1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0xA5, 0, 0, 0, 0),
              0);
    const Words plain = list();
    ASSERT_GT(plain.size(), 3u);

    // The texture cursor is not set again: the run without a callback has to leave it alone, or
    // the image would not be at the expected address.
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    data::box_vertex_ring_index(rdram) = 0;
    content_calls().clear();
    ASSERT_EQ(box(BOX_FLAG_3D, static_cast<int32_t>(kStyle), 100, 50, c.width, c.height, 200, 0x30), 0);
    // The content belongs between the box and its three closing words, while the box's matrix is
    // still on the stack.
    Words expected(plain.begin(), plain.end() - 3);
    append(expected, content_words(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height), c.image));
    expected.insert(expected.end(), plain.end() - 3, plain.end());
    EXPECT_EQ(list(), expected);

    ASSERT_EQ(content_calls().size(), 1u);
    const ContentCall call = content_calls()[0];
    EXPECT_EQ(call.argument, 0xA5u);
    // The position is (0, 0) rather than (100, 50), because the callback draws into an image of
    // its own. Size, opacity and darkening are passed on unchanged.
    EXPECT_EQ((std::array<int32_t, 6>{call.x, call.y, call.width, call.height, call.opacity, call.darkening}),
              (std::array<int32_t, 6>{0, 0, c.width, c.height, 200, 0x30}));
    // Each strip moves the next one six rows down; the first starts at the top edge.
    EXPECT_EQ(box_strip_step(rdram).element(3, 1), 6.0f);
    EXPECT_EQ(box_strip_step(rdram).element(3, 0), 0.0f);
    EXPECT_EQ(box_strip_step(rdram).element(1, 1), 1.0f);
    const FixedMatrix top(rdram, kPool + kPoolMatrixSlots + 128);
    // The first strip starts half the height above the box's middle: -9 for 18 rows and -10 for
    // 20.
    EXPECT_EQ(top.element(3, 1), static_cast<float>(-(c.height / 2)));
    EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  }
}

TEST_F(BoxRenderTest, A3DBoxsContentIsLeftOutWhenTheModelBufferHasNoRoomForItsImage) {
  // 32 x 18 needs 1152 bytes; one byte more in use leaves 1088 after the rounding.
  data::texture_cursor(rdram) = kModelBuffer + kModelBufferBytes - 1152 + 1;
  data::box_vertex_ring_index(rdram) = 0;
  // The reference run passes no callback but otherwise the same arguments as box() uses, so the
  // two lists can differ only through the content.
  ASSERT_EQ(ui_box_render(rdram, BOX_FLAG_3D, static_cast<int32_t>(kStyle), 100, 50, 7, 32, 18, 255, 0x30, 1.0f, 1.0f,
                          0.0f, 0.0f, 0.0f, 0, 0xA5, 0, 0, 0, 0),
            0);
  const Words plain = list();
  data::display_list_head(rdram) = kList;
  data::matrix_slot_count(rdram) = 0;
  data::box_vertex_ring_index(rdram) = 0;
  ASSERT_EQ(box(BOX_FLAG_3D, static_cast<int32_t>(kStyle), 100, 50, 32, 18), 0);
  EXPECT_EQ(list(), plain) << "the box is drawn as without content";
  EXPECT_TRUE(content_calls().empty());
  // Just the projection and the box's matrix were taken; the slot for the top edge is not used
  // when the content is left out.
  EXPECT_EQ(data::matrix_slot_count(rdram), 2);
}

}  // namespace
}  // namespace box_render_test
}  // namespace game
