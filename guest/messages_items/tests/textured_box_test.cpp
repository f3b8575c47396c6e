// The textured message box: its display-list words written out from the command layouts,
// the frame pieces of small, narrow and off-screen boxes, the two backgrounds and their
// alphas; the glyph description; the primitive-colour rectangle fills.

#include <gtest/gtest.h>

#include "calls/messages_items.h"
#include "message_box_fixture.h"

namespace game {
namespace textured_box_test {
namespace {

using testing::Words;

constexpr guest::addr_t kPieceImages = 0x80300000;  // piece i of set k at + 0x200 k + 0x20 i
constexpr uint16_t kFlatColour = 0x8A53;            // RGB 0x88, 0x48, 0x48 as the box takes it

class TexturedBoxTest : public testing::MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    for (uint32_t k = 0; k < 2; ++k)
      for (uint32_t i = 0; i < 16; ++i)
        guest::store<uint32_t>(rdram, 0x8008FEE0 + 0x40 * k + 4 * i, kPieceImages + 0x200 * k + 0x20 * i);
    guest::store<uint16_t>(rdram, 0x802EC3F8, kFlatColour);
    data::message_scroll_forward(rdram) = 120;
    data::message_scroll_backward(rdram) = 1928;
  }
  // The frame pieces drawn: {piece, left, top, right, bottom, s, t} with screen
  // coordinates in pixels and texture coordinates in texels x 32.
  struct Piece {
    int32_t piece;
    uint32_t left, top, right, bottom, s, t;
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> pieces(uint32_t set = 0) const {
    const Words w = list();
    std::vector<Piece> out;
    int32_t current = -1;
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      if (w[i].first == 0xFD480003)
        current = static_cast<int32_t>((w[i].second - kPieceImages - 0x200 * set) / 0x20);
      if (w[i].first >> 24 == 0xE4)
        out.push_back({current, (w[i].second >> 12 & 0xFFF) / 4, (w[i].second & 0xFFF) / 4,
                       (w[i].first >> 12 & 0xFFF) / 4, (w[i].first & 0xFFF) / 4, w[i + 1].second >> 16,
                       w[i + 1].second & 0xFFFF});
    }
    return out;
  }
};

const Words kCommonModes = {{0xE7000000, 0}, {0xE3000A01, 0},    {0xE3000C00, 0},          {0xE3000F00, 0},
                            {0xE3001001, 0}, {0xE3001801, 0xC0}, {0xE3001A01, 0x00000030}, {0xE3001201, 0}};

Words frame_words(uint32_t alpha, uint32_t palette) {
  return {{0xE7000000, 0},          {0xE200001C, 0x00504240}, {0xFCFF97FF, 0xFF2CFE7F}, {0xFA000000, alpha},
          {0xE3001001, 0x00008000}, {0xFD100000, palette},    {0xE8000000, 0},          {0xF5000100, 0x07000000},
          {0xE6000000, 0},          {0xF0000000, 0x0703C000}, {0xE7000000, 0}};
}
Words piece_words(uint32_t image, uint32_t l, uint32_t t, uint32_t r, uint32_t b) {
  return {{0xFD480003, image},      {0xF5480200, 0x0700C030},
          {0xE6000000, 0},          {0xF4000000, 0x0700E01C},
          {0xE7000000, 0},          {0xF5400200, 0x0000C030},
          {0xF2000000, 0x0001C01C}, {0xE4000000 | (r * 4) << 12 | b * 4, (l * 4) << 12 | t * 4},
          {0xE1000000, 0},          {0xF1000000, 0x04000400}};
}
Words joined(std::initializer_list<Words> parts) {
  Words w;
  for (const Words& p : parts)
    w.insert(w.end(), p.begin(), p.end());
  return w;
}

TEST_F(TexturedBoxTest, ASixteenSquareFlatBoxIsItsFillAndFourCorners) {
  msg_draw_textured_box(rdram, 40, 50, 16, 16, 5, 2, 0, 255, 255);
  const Words end = {{0xE7000000, 0}, {0xE3001001, 0}};
  const Words flat = {{0xE7000000, 0},
                      {0xE200001C, 0x0F0A4000},
                      {0xFCFFFFFF, 0xFFFDF6FB},
                      {0xFA000000, 0x884848FF},
                      {0xF6000000 | 48 << 14 | 58 << 2, 48 << 14 | 58 << 2}};
  EXPECT_EQ(list(), joined({kCommonModes, flat, frame_words(255, 0x802EC3F0 + 2 * 32),
                            piece_words(kPieceImages + 0 * 0x20, 40, 50, 48, 58),
                            piece_words(kPieceImages + 4 * 0x20, 48, 50, 56, 58),
                            piece_words(kPieceImages + 11 * 0x20, 40, 58, 48, 66),
                            piece_words(kPieceImages + 15 * 0x20, 48, 58, 56, 66), end}));
}

TEST_F(TexturedBoxTest, FramePiecesFollowTheBoxSize) {
  struct Case {
    const char* what;
    int32_t x, y, w, h;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      // 20 wide: the top and bottom edges run between the corners without caps; 40 high:
      // caps and edges down both sides.
      {"20 x 40",
       100,
       60,
       20,
       40,
       {{0, 100, 60, 108, 68, 0, 0},
        {2, 108, 60, 112, 68, 0, 0},
        {4, 112, 60, 120, 68, 0, 0},
        {5, 100, 68, 108, 76, 0, 0},
        {6, 112, 68, 120, 76, 0, 0},
        {7, 100, 76, 108, 84, 0, 0},
        {8, 112, 76, 120, 84, 0, 0},
        {9, 100, 84, 108, 92, 0, 0},
        {10, 112, 84, 120, 92, 0, 0},
        {11, 100, 92, 108, 100, 0, 0},
        {13, 108, 92, 112, 100, 0, 0},
        {15, 112, 92, 120, 100, 0, 0}}},
      // 28 wide: caps that overlap by 4, no top edge.
      {"28 x 16",
       10,
       10,
       28,
       16,
       {{0, 10, 10, 18, 18, 0, 0},
        {1, 18, 10, 26, 18, 0, 0},
        {3, 22, 10, 30, 18, 0, 0},
        {4, 30, 10, 38, 18, 0, 0},
        {11, 10, 18, 18, 26, 0, 0},
        {12, 18, 18, 26, 26, 0, 0},
        {14, 22, 18, 30, 26, 0, 0},
        {15, 30, 18, 38, 26, 0, 0}}},
      // 20 pixels off the left: hidden coordinates become 0 and the texture starts at the
      // hidden part (20 texels for the corner, 12 for the cap, 4 for the edge).
      {"off the left",
       -20,
       10,
       40,
       16,
       {{0, 0, 10, 0, 18, 640, 0},
        {1, 0, 10, 0, 18, 384, 0},
        {2, 0, 10, 4, 18, 128, 0},
        {3, 4, 10, 12, 18, 0, 0},
        {4, 12, 10, 20, 18, 0, 0},
        {11, 0, 18, 0, 26, 640, 0},
        {12, 0, 18, 0, 26, 384, 0},
        {13, 0, 18, 4, 26, 128, 0},
        {14, 4, 18, 12, 26, 0, 0},
        {15, 12, 18, 20, 26, 0, 0}}},
  };
  for (const Case& c : cases) {
    clear_list();
    msg_draw_textured_box(rdram, c.x, c.y, c.w, c.h, 5, 0, 0, 255, 255);
    EXPECT_EQ(pieces(), c.pieces) << c.what;
  }
  // A piece without an image is skipped.
  guest::store<uint32_t>(rdram, 0x8008FEE0 + 4 * 4, 0);
  clear_list();
  msg_draw_textured_box(rdram, 40, 50, 16, 16, 5, 0, 0, 255, 255);
  EXPECT_EQ(pieces().size(), 3u);
}

TEST_F(TexturedBoxTest, BackgroundsAndAlphasFollowTheKindAndTheAnimation) {
  const auto words_after_modes = [&] {
    const Words w = list();
    return Words(w.begin() + static_cast<std::ptrdiff_t>(kCommonModes.size()), w.end());
  };
  // Too small, or animating with both alphas 0: nothing.
  msg_draw_textured_box(rdram, 40, 50, 15, 40, 5, 0, 0, 255, 255);
  msg_draw_textured_box(rdram, 40, 50, 40, 15, 6, 0, 0, 255, 255);
  msg_draw_textured_box(rdram, 40, 50, 40, 40, 6, 0, 1, 0, 0);
  EXPECT_TRUE(list().empty());

  // Animating with the background at 0 and the frame at 100: the frame only, at 100.
  msg_draw_textured_box(rdram, 40, 50, 16, 16, 5, 1, 1, 0, 100);
  Words w = words_after_modes();
  EXPECT_EQ(Words(w.begin(), w.begin() + 11), frame_words(100, 0x802EC3F0 + 32));

  // The flat background animating at 128 is translucent; one that would end at x 0 has
  // no fill rectangle.
  clear_list();
  msg_draw_textured_box(rdram, 40, 50, 16, 16, 5, 0, 1, 128, 128);
  w = words_after_modes();
  EXPECT_EQ(w[1], (std::pair<uint32_t, uint32_t>{0xE200001C, 0x00504B40}));
  EXPECT_EQ(w[3], (std::pair<uint32_t, uint32_t>{0xFA000000, 0x88484880}));
  clear_list();
  msg_draw_textured_box(rdram, -8, 50, 16, 16, 5, 0, 0, 255, 255);
  EXPECT_EQ(words_after_modes()[4].first, 0xE7000000u) << "the frame follows the colour at once";

  // The pattern: 216 unless animating below it, scrolled by the two counters, and for a
  // box off the left started at the hidden part.
  struct Pattern {
    int32_t x, animating, alpha;
    uint32_t prim, s;
  };
  const Pattern patterns[] = {
      {40, 0, 100, 216, 120}, {40, 1, 240, 216, 120}, {40, 1, 100, 100, 120}, {-20, 0, 255, 216, 120 + 8 * 68}};
  for (const Pattern& p : patterns) {
    clear_list();
    msg_draw_textured_box(rdram, p.x, 50, 40, 30, 6, 0, p.animating, p.alpha, 255);
    const uint32_t left = p.x + 3 > 0 ? static_cast<uint32_t>(p.x + 3) * 4 : 0;
    const uint32_t right = static_cast<uint32_t>(p.x + 37) * 4;
    const Words pattern = {{0xE7000000, 0},
                           {0xE3001201, 0x00003000},
                           {0xE200001C, 0x00504240},
                           {0xFCFFFFFF, 0xFFFCF67B},
                           {0xFA000000, p.prim},
                           {0xFD900000, 0x802ECD50},
                           {0xF5900000, 0x07018060},
                           {0xE6000000, 0},
                           {0xF3000000, 0x073FF200},
                           {0xE7000000, 0},
                           {0xF5800800, 0x00018060},
                           {0xF2000000, 0x000FC0FC},
                           {0xE4000000 | right << 12 | 77 * 4, left << 12 | 53 * 4},
                           {0xE1000000, p.s << 16 | 1928},
                           {0xF1000000, 0x04000400}};
    w = words_after_modes();
    EXPECT_EQ(Words(w.begin(), w.begin() + 15), pattern) << p.x << " " << p.alpha;
    EXPECT_EQ(w[15 + 5].second, 0x802EC3F0u);
    EXPECT_EQ(w[15 + 11].second, kPieceImages + 0x200) << "the pattern box has its own pieces";
  }
}

TEST_F(TexturedBoxTest, AGlyphIsDescribedByItsFontAndMode) {
  const MessageGlyphInfo info(rdram, 0x80450000);
  call::msg_describe_glyph(rdram, 1, 2, 0x21, 5, info.address());
  EXPECT_EQ(info.raster(), 0x80520000u + 128 * 0x21);
  EXPECT_EQ(info.palette(), 0x802F4560u + 16 * 5);
  EXPECT_EQ(info.cell_width(), 16);
  EXPECT_EQ(info.cell_height(), 16);
  EXPECT_EQ(info.advance(), testing::kFixedAdvance[1][2]);
  EXPECT_EQ(info.cell_height_2(), 16);
}

TEST_F(TexturedBoxTest, RectangleFillsSetTheirColourAndRestoreTheMessageModes) {
  // Opaque, by corner and size, with the plain message combine after it.
  call::msg_prim_rect_at(rdram, 10, 20, 30, 255, 5, 6, 7, 8);
  EXPECT_EQ(list(), (Words{{0xE7000000, 0},
                           {0xFCFFFFFF, 0xFFFDF6FB},
                           {0xFA000000, 0x0A141EFF},
                           {0xF6000000 | 12 << 14 | 14 << 2, 5 << 14 | 6 << 2},
                           {0xE7000000, 0},
                           {0xE200001C, 0x0F0A7008},
                           {0xFCFFFFFF, 0xFFFCF279}}));
  // Translucent, by corners, with fill mode 1's texel-times-primitive combine after it.
  clear_list();
  draw_state().fill_mode() = 1;
  call::msg_prim_rect_fill(rdram, 1, 2, 3, 128, 300, 200, 1030, 210);
  EXPECT_EQ(list(), (Words{{0xE7000000, 0},
                           {0xE200001C, 0x00504240},
                           {0xFCFFFFFF, 0xFFFDF6FB},
                           {0xFA000000, 0x01020380},
                           {0xF6000000 | (1030 & 0x3FF) << 14 | 210 << 2, 300 << 14 | 200 << 2},
                           {0xE7000000, 0},
                           {0xE200001C, 0x0F0A7008},
                           {0xFC11FE23, 0xFFFFF3F9}}));
}

}  // namespace
}  // namespace textured_box_test
}  // namespace game
