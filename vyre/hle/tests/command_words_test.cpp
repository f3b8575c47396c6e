// The display-list command encoders against words packed by hand (from the command
// layouts, not from the encoders), and the interpreter's decoders reading those words
// back to the fields the encoder was given. Field values are chosen so that no two
// neighbouring fields share a bit pattern: a wrong shift or mask changes a word.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gbi/commands.h"

namespace {

using namespace gbi;

// One command packed two ways: by the encoder under test, when cases() runs, and by hand.
struct Case {
  std::string name;
  Command encoded;
  uint32_t w0, w1;                            // packed by hand
  // It is called with w0 and w1 and not with the encoder's result, so an encoder and a decoder
  // that share the same wrong shift cannot hide each other.
  std::function<bool(Command)> decodes_back;  // the decoder of the hand-packed words gives the fields
};

// Both parameters deduce Fields, so the expected value must have exactly the decoder's return
// type; that is why plain results are written as 3u and uint64_t{...} in the table. The lambda
// copies the decoder pointer and the expected value, so temporaries passed in the table may go
// away. Fields needs an operator==.
template <typename Fields>
std::function<bool(Command)> gives(Fields (*decode)(Command), Fields expected) {
  return [decode, expected](Command c) { return decode(c) == expected; };
}
// For commands without fields and for those whose decoder is not exercised by the table; such rows
// check the encoder alone. Triangle words are read back in a test of their own further down.
std::function<bool(Command)> nothing_to_decode() {
  return [](Command) { return true; };
}

// Packs as 2 << 21 for the format, 0x1A5 << 9 for the line and 0x123 for tmem, giving 0x434B23
// below the command byte. The rest fills w1, from tile 5 at bit 24 down to 0xE in the lowest four
// bits.
const SetTileFields kTile{TexelFormat::Ci, TexelSize::Bits4, 0x1A5, 0x123, 5, 0xA, 2, 0xB, 0xC, 1, 0xD, 0xE};
const ScissorFields kScissor{2, 0x050, 0x03C, 0x4D0, 0x370};
// The two 12-bit values 0xABC and 0xDEF share w0, and the four bytes fill w1 in order as
// 0x12345678.
const KeyGBFields kKeyGB{0x12, 0x34, 0xABC, 0x56, 0x78, 0xDEF};
// The 12-bit value comes last here but sits highest in w1, which makes 0x0DEF9ABC.
const KeyRFields kKeyR{0x9A, 0xBC, 0xDEF};
// The third value crosses the words: 0x16D is 1011 01101 in binary, so 1011 ends w0 as 0xB and
// 01101 starts w1 at bit 27.
const ConvertFields kConvert{{0x1A5, 0x0F3, 0x16D, 0x0AA, 0x155, 0x1FF}};
// The first field goes to bits 8 to 10 and the second to bits 11 to 13: 5 + (6 << 3) = 0x35. The
// third starts at bit 1, so 1 appears as 0x02.
const TextureFields kTexture{5, 6, 1, 0x8000, 0x4000};
// The lower-right corner goes into w0 and the upper-left corner into w1 beside the tile, so w0
// ends in 0x4F03B0.
const RectangleFields kRect{5, 0x010, 0x020, 0x4F0, 0x3B0};
// The negative value checks sign handling: -32 is packed as 0xFFE0 and must come back as -32. The
// four values are split over two commands, so the decoder needs w1 of both.
const TextureRectangleSteps kSteps{0x0100, -32, 0x0400, 0x0200};

// Several fields are not stored as given. An other-mode range of shift s and length n is stored as
// 32 - s - n and n - 1, so 20 and 2 become 0x0A and 0x01. Clearing geometry bits stores the
// inverted mask, 0x3F0605 becoming 0xC0F9FA in 24 bits. A pop of 3 matrices stores 3 * 64 = 0xC0,
// light n lies at (n * 24 + 24) / 8, and triangle indices are doubled. Vertex loads store the
// count and the end, so 12 vertices from slot 4 decode to 12 and 16.
std::vector<Case> cases() {
  return {
      {"call list", call_list(0x80123450), 0xDE000000, 0x80123450,
       gives(&decode_display_list, DisplayListFields{false, 0x80123450})},
      {"branch list", branch_list(0x00074230), 0xDE010000, 0x00074230,
       gives(&decode_display_list, DisplayListFields{true, 0x00074230})},
      {"end list", end_list(), 0xDF000000, 0, nothing_to_decode()},
      {"cycle type", set_other_mode_h(kCycleType, 0x00300000), 0xE3000A01, 0x00300000,
       gives(&decode_other_mode, OtherModeFields{20, 2, 0x00300000})},
      {"pipeline mode", set_other_mode_h(kPipelineMode, 0), 0xE3000800, 0,
       gives(&decode_other_mode, OtherModeFields{23, 1, 0})},
      {"texture convert", set_other_mode_h(kTextureConvert, 0xC00), 0xE3001402, 0x00000C00,
       gives(&decode_other_mode, OtherModeFields{9, 3, 0xC00})},
      {"high bits 4 to 21", set_other_mode_h({4, 18}, 0x00082CF0), 0xE3000A11, 0x00082CF0,
       gives(&decode_other_mode, OtherModeFields{4, 18, 0x00082CF0})},
      {"render mode", set_other_mode_l(kRenderMode, 0x0F0A4000), 0xE200001C, 0x0F0A4000,
       gives(&decode_other_mode, OtherModeFields{3, 29, 0x0F0A4000})},
      {"alpha compare", set_other_mode_l(kAlphaCompare, 1), 0xE2001E01, 1,
       gives(&decode_other_mode, OtherModeFields{0, 2, 1})},
      {"depth source", set_other_mode_l(kDepthSource, 4), 0xE2001D00, 4,
       gives(&decode_other_mode, OtherModeFields{2, 1, 4})},
      {"other modes", set_other_modes(0x00ABCDEF, 0x12345678), 0xEFABCDEF, 0x12345678,
       gives(&decode_other_modes, OtherModesFields{0x00ABCDEF, 0x12345678})},
      {"clear geometry mode", clear_geometry_mode(0x3F0605), 0xD9C0F9FA, 0,
       gives(&decode_geometry_mode, GeometryModeFields{0xC0F9FA, 0})},
      {"set geometry mode", set_geometry_mode(0x00220005), 0xD9FFFFFF, 0x00220005,
       gives(&decode_geometry_mode, GeometryModeFields{0xFFFFFF, 0x00220005})},
      {"clip ratio", clip_ratio(2)[2], 0xDB040014, 0x0000FFFE,
       gives(&decode_move_word, MoveWordFields{4, 0x14, 0xFFFE})},
      {"geometry mode", geometry_mode(0xC0F9FB, 0x00000400), 0xD9C0F9FB, 0x00000400,
       gives(&decode_geometry_mode, GeometryModeFields{0xC0F9FB, 0x400})},
      {"load projection", matrix(kMatrixProjection | kMatrixLoad | kMatrixNoPush, 0x80200000), 0xDA380007, 0x80200000,
       gives(&decode_matrix, MatrixFields{7, 0x80200000})},
      {"push model-view", matrix(kMatrixLoad, 0x80200040), 0xDA380002, 0x80200040,
       gives(&decode_matrix, MatrixFields{2, 0x80200040})},
      {"pop matrix", pop_matrix(3), 0xD8380002, 0x000000C0, gives(&decode_pop_matrix, 3u)},
      {"segment", segment(6, 0x00123000), 0xDB060018, 0x00123000, gives(&decode_segment, 6u)},
      {"segment move word", segment(13, 0x00456000), 0xDB060034, 0x00456000,
       gives(&decode_move_word, MoveWordFields{6, 0x34, 0x00456000})},
      {"light count", light_count(1), 0xDB020000, 0x00000018, gives(&decode_move_word, MoveWordFields{2, 0, 24})},
      {"perspective normalization", perspective_normalization(0x1234), 0xDB0E0000, 0x00001234,
       gives(&decode_move_word, MoveWordFields{14, 0, 0x1234})},
      {"viewport", viewport(0x80100000), 0xDC080008, 0x80100000,
       gives(&decode_move_mem, MoveMemFields{8, 0, 0x80100000})},
      {"light 1", light(1, 0x80100010), 0xDC08060A, 0x80100010,
       gives(&decode_move_mem, MoveMemFields{10, 6, 0x80100010})},
      {"light 2", light(2, 0x80100020), 0xDC08090A, 0x80100020,
       gives(&decode_move_mem, MoveMemFields{10, 9, 0x80100020})},
      {"light 3", light(3, 0x80100030), 0xDC080C0A, 0x80100030,
       gives(&decode_move_mem, MoveMemFields{10, 12, 0x80100030})},
      {"texture on", texture({0, 0, 1, 0xFFFF, 0xFFFF}), 0xD7000002, 0xFFFFFFFF,
       gives(&decode_texture, TextureFields{0, 0, 1, 0xFFFF, 0xFFFF})},
      {"texture fields", texture(kTexture), 0xD7003502, 0x80004000, gives(&decode_texture, kTexture)},
      {"vertex", vertex(0x80300000, 12, 4), 0x0100C020, 0x80300000, gives(&decode_vertex, VertexFields{12, 16})},
      {"triangle", triangle(3, 17, 63), 0x0506227E, 0, nothing_to_decode()},
      {"two triangles", two_triangles({0, 1, 2}, {2, 3, 0}), 0x06000204, 0x00040600, nothing_to_decode()},
      {"load sync", load_sync(), 0xE6000000, 0, nothing_to_decode()},
      {"pipe sync", pipe_sync(), 0xE7000000, 0, nothing_to_decode()},
      {"tile sync", tile_sync(), 0xE8000000, 0, nothing_to_decode()},
      {"full sync", full_sync(), 0xE9000000, 0, nothing_to_decode()},
      {"scissor", set_scissor(kScissor), 0xED05003C, 0x024D0370, gives(&decode_scissor, kScissor)},
      {"primitive depth", set_prim_depth(0x1234, 0x00AB), 0xEE000000, 0x123400AB,
       gives(&decode_prim_depth, PrimDepthFields{0x1234, 0x00AB})},
      {"load palette", load_tlut({7, 0, 0, 0x03C, 0}), 0xF0000000, 0x0703C000,
       gives(&decode_tile, TileFields{7, 0, 0, 0x03C, 0})},
      {"tile size", set_tile_size({2, 0x123, 0x456, 0x789, 0xABC}), 0xF2123456, 0x02789ABC,
       gives(&decode_tile, TileFields{2, 0x123, 0x456, 0x789, 0xABC})},
      {"load block", load_block({7, 0, 0, 0x7FF, 0x080}), 0xF3000000, 0x077FF080,
       gives(&decode_tile, TileFields{7, 0, 0, 0x7FF, 0x080})},
      {"load tile", load_tile({7, 0x001, 0x002, 0x31C, 0x004}), 0xF4001002, 0x0731C004,
       gives(&decode_tile, TileFields{7, 1, 2, 0x31C, 4})},
      {"set tile", set_tile(kTile), 0xF5434B23, 0x05AAF1DE, gives(&decode_set_tile, kTile)},
      {"set tile 32-bit", set_tile({TexelFormat::Rgba, TexelSize::Bits32, 0x32, 0, 7}), 0xF5186400, 0x07000000,
       gives(&decode_set_tile, SetTileFields{TexelFormat::Rgba, TexelSize::Bits32, 0x32, 0, 7})},
      {"fill rectangle", fill_rectangle(0x004, 0x008, 0x4FC, 0x3BC), 0xF64FC3BC, 0x00004008,
       gives(&decode_rectangle, RectangleFields{0, 0x004, 0x008, 0x4FC, 0x3BC})},
      {"texture rectangle", texture_rectangle(kRect, kSteps)[0], 0xE44F03B0, 0x05010020,
       gives(&decode_rectangle, kRect)},
      {"texture rectangle coordinate", texture_rectangle(kRect, kSteps)[1], 0xE1000000, 0x0100FFE0,
       nothing_to_decode()},
      {"texture rectangle steps", texture_rectangle(kRect, kSteps)[2], 0xF1000000, 0x04000200,
       [](Command c) { return decode_texture_rectangle_steps(0x0100FFE0, c.w1) == kSteps; }},
      {"texture rectangle flip", texture_rectangle(kRect, kSteps, true)[0], 0xE54F03B0, 0x05010020,
       gives(&decode_rectangle, kRect)},
      {"fill colour", set_fill_color(0xFFFCFFFC), 0xF7000000, 0xFFFCFFFC, nothing_to_decode()},
      {"fog colour", set_fog_color(0x11223344), 0xF8000000, 0x11223344, nothing_to_decode()},
      {"blend colour", set_blend_color(0x808080FF), 0xF9000000, 0x808080FF, nothing_to_decode()},
      {"environment colour", set_env_color(0x55667788), 0xFB000000, 0x55667788, nothing_to_decode()},
      {"primitive colour", set_prim_color({0x1F, 0xAB, 0x11223344}), 0xFA001FAB, 0x11223344,
       gives(&decode_prim_color, PrimColorFields{0x1F, 0xAB, 0x11223344})},
      {"primitive colour alone", set_prim_color(0xF8F098FF), 0xFA000000, 0xF8F098FF,
       gives(&decode_prim_color, PrimColorFields{0, 0, 0xF8F098FF})},
      {"combine", set_combine(0xFF97FFFF2CFE7F), 0xFCFF97FF, 0xFF2CFE7F,
       gives(&decode_combine, uint64_t{0xFF97FFFF2CFE7F})},
      {"texture image", set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 320, 0x80300000), 0xFD10013F,
       0x80300000, gives(&decode_image, ImageFields{TexelFormat::Rgba, TexelSize::Bits16, 320, 0x80300000})},
      {"texture image CI", set_texture_image(TexelFormat::Ci, TexelSize::Bits8, 200, 0x80310000), 0xFD4800C7,
       0x80310000, gives(&decode_image, ImageFields{TexelFormat::Ci, TexelSize::Bits8, 200, 0x80310000})},
      {"texture image widest", set_texture_image(TexelFormat::I, TexelSize::Bits4, 4096, 0x80320000), 0xFD800FFF,
       0x80320000, gives(&decode_image, ImageFields{TexelFormat::I, TexelSize::Bits4, 4096, 0x80320000})},
      {"texture image IA", set_texture_image(TexelFormat::Ia, TexelSize::Bits16, 1, 0x80330000), 0xFD700000, 0x80330000,
       gives(&decode_image, ImageFields{TexelFormat::Ia, TexelSize::Bits16, 1, 0x80330000})},
      {"colour image", set_color_image(TexelFormat::Rgba, TexelSize::Bits16, 320, 0x00200000), 0xFF10013F, 0x00200000,
       gives(&decode_image, ImageFields{TexelFormat::Rgba, TexelSize::Bits16, 320, 0x00200000})},
      {"depth image", set_depth_image(0x00100000), 0xFE000000, 0x00100000, nothing_to_decode()},
      {"key GB", set_key_gb(kKeyGB), 0xEAABCDEF, 0x12345678, gives(&decode_key_gb, kKeyGB)},
      {"key R", set_key_r(kKeyR), 0xEB000000, 0x0DEF9ABC, gives(&decode_key_r, kKeyR)},
      {"convert", set_convert(kConvert), 0xEC34AF3B, 0x6AAAABFF, gives(&decode_convert, kConvert)},
  };
}

TEST(CommandWords, EncodersPackTheLayoutAndDecodersReadItBack) {
  // The vector returned by cases() lives until the loop ends, so the reference stays valid.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // std::hex stays in effect for the rest of the message, so both words print in hexadecimal,
    // the encoded one first.
    EXPECT_EQ(c.encoded.w0, c.w0) << std::hex << c.encoded.w0 << " " << c.w0;
    EXPECT_EQ(c.encoded.w1, c.w1) << std::hex << c.encoded.w1 << " " << c.w1;
    EXPECT_TRUE(c.decodes_back(Command{c.w0, c.w1}));
  }
}

// A field value wider than its field stays in it: the command number and the
// neighbouring fields are untouched.
TEST(CommandWords, FieldsAreMaskedToTheirWidth) {
  // The width is lowered by one before it is masked: 0x2001 gives 0x2000, whose low 12 bits are 0.
  EXPECT_EQ(set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 0x2001, 0).w0, 0xFD100000u);
  // Tile 9 keeps its low three bits and becomes 1 in w1, while 0x1123 and 0x1789 lose the bit
  // above their lowest 12.
  EXPECT_EQ(set_tile_size({9, 0x1123, 0, 0x1789, 0}).w0, 0xF2123000u);
  EXPECT_EQ(set_tile_size({9, 0x1123, 0, 0x1789, 0}).w1, 0x01789000u);
  EXPECT_EQ(geometry_mode(0xFFFFFFFF, 0).w0, 0xD9FFFFFFu);
  // The end is summed before it is masked: 0x1FF + 0x7F = 0x27E, cut to seven bits is 0x7E,
  // doubled is 0xFC. The count keeps eight bits, 0xFF.
  EXPECT_EQ(vertex(0, 0x1FF, 0x7F).w0, 0x010FF0FCu);
}

// The second-generation other-mode range counts from the top of the word; a range past
// bit 31 reads as shift 0.
TEST(CommandWords, OtherModeShiftBelowZeroReadsAsZero) {
  // The low byte 0x1F means a length of 32, and 32 - 255 - 32 is negative, so the shift is held at
  // 0 instead of wrapping round.
  EXPECT_EQ(decode_other_mode({0xE300FF1F, 5}), (OtherModeFields{0, 32, 5}));
}

TEST(CommandWords, TexelFieldsOutsideTheNamedOnes) {
  // Three bits count, so 0xD becomes 5, and that value is passed on as it is instead of falling
  // back to Rgba.
  EXPECT_EQ(texel_format(0xD), static_cast<TexelFormat>(5));
  EXPECT_NE(texel_format(5), TexelFormat::Rgba);
  // Sizes keep two bits: 6 & 3 = 2.
  EXPECT_EQ(texel_size(6), TexelSize::Bits16);
  EXPECT_TRUE(is_rgba32(TexelFormat::Rgba, TexelSize::Bits32));
  EXPECT_FALSE(is_rgba32(TexelFormat::Ia, TexelSize::Bits32));
}

// The first-generation decoders and the triangle words against words packed by hand.
TEST(CommandWords, FirstGenerationDecodersReadTheirLayouts) {
  // The flags sit in bits 16 to 23; the low half 0x0040 is not part of the result.
  EXPECT_EQ(g1::decode_matrix({0x01030040, 0x80123400}), (MatrixFields{0x03, 0x80123400}));
  EXPECT_EQ(g1::decode_move_mem({0x0386000F, 0x00204000}), (g1::MoveMemFields{0x86, 0x00204000}));
  // The first generation has the index in the lowest byte and the offset above it. The second
  // turns this round: 0xDB060018 holds index 6 above offset 0x18.
  const MoveWordFields segment = g1::decode_move_word({0xBC001806, 0x00400000});
  EXPECT_EQ(segment, (MoveWordFields{0x06, 0x0018, 0x00400000}));
  // The offset counts bytes over 4-byte entries: 0x18 / 4 = 6.
  EXPECT_EQ(g1::segment_of(segment), 6u);
  // The two three-bit fields sit where the second generation has them, 0x2E being 6 + (5 << 3),
  // but the on field is the whole low byte.
  EXPECT_EQ(g1::decode_texture({0xBB002EFF, 0x80004000}), (TextureFields{6, 5, 0xFF, 0x8000, 0x4000}));
  // Shift and length are stored plainly here, without counting from the top of the word and
  // without the minus one.
  EXPECT_EQ(g1::decode_other_mode({0xB9000302, 0x00000004}), (OtherModeFields{3, 2, 4}));
  // Nibbles hold the count less one and the first slot: 0xA7 gives 11 and 7.
  EXPECT_EQ(g1::decode_vertex_nibbles({0x04A70000, 0x06000010}), (g1::VertexFields{11, 7}));
  // The slot is stored times 5, so 0x19 = 25 gives 5, and the count starts at bit 9: 0x1E00 >> 9 =
  // 15.
  EXPECT_EQ(g1::decode_vertex_fifths({0x04191E00, 0}), (g1::VertexFields{15, 5}));
  // The slot is stored times 2, so 0x12 = 18 gives 9, and the count starts at bit 10: 0x7C00 >> 10
  // = 31.
  EXPECT_EQ(g1::decode_vertex_seven_bits({0x04127C00, 0}), (g1::VertexFields{31, 9}));
}

TEST(CommandWords, TriangleWordsGiveTheirIndices) {
  EXPECT_EQ(decode_triangle_word(triangle_word(3, 31, 17)), (std::array<uint32_t, 3>{3, 31, 17}));
  // The bytes 0x06, 0x3E and 0x22 are the indices doubled.
  EXPECT_EQ(decode_triangle_word(0x00063E22), (std::array<uint32_t, 3>{3, 31, 17}));
  // Family 2 keeps each index times 10 in a byte, family 5 times 5.
  EXPECT_EQ(triangle_index(0x00001E0A, g1::kByteTenths, 1), 3u);
  // Position 0 is the byte at bit 16, so position 2 is the lowest byte: 0x0A / 10 = 1.
  EXPECT_EQ(triangle_index(0x00001E0A, g1::kByteTenths, 2), 1u);
  // In this layout position 0 is the top byte of the word: 0x0A / 5 = 2.
  EXPECT_EQ(triangle_index(0x0A000000, g1::kQuadByteFifths, 0), 2u);
  // Four triangles stop at the first empty byte of w1.
  const g1::FourTriangles four = g1::decode_four_triangles({0xB1000321, 0x00005410});
  // The third byte of w1 from the bottom is 0, so the count stays at 2 even though w0 still has
  // the nibble 3 for a third triangle.
  EXPECT_EQ(four.count, 2u);
  // A triangle takes its first two indices from a byte of w1, low nibble first, and its third from
  // a nibble of w0: 0x10 and 1 give 0, 1, 1.
  EXPECT_EQ(four.indices[0], (std::array<uint32_t, 3>{0, 1, 1}));
  EXPECT_EQ(four.indices[1], (std::array<uint32_t, 3>{4, 5, 2}));
}

}  // namespace
