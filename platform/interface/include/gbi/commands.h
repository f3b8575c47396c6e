#pragma once

// The display-list commands of the second-generation 3D microcode and the rasteriser
// commands it embeds: their numbers, field layouts, encoders and decoders. Guest code
// builds its display lists with the encoders; the renderer's display-list interpreter
// reads the same fields with the decoders, so a layout is written once. The decoders
// of the first-generation families' own layouts follow at the end (namespace g1).
//
// A command is two 32-bit words; w0 carries the command number in bits 24-31. The
// rasteriser's own commands (set tile, texture rectangle, ...) sit at 0xC0 plus their
// 6-bit rasteriser number. Coordinates of rectangles, scissors and tiles are 10.2 fixed
// point in 12 bits. Encoders mask every field to its width, so no value spills into a
// neighbouring field or the command number.

#include <array>
#include <cstdint>

#include "gbi/texel.h"

namespace gbi {

struct Command {
  uint32_t w0 = 0;
  uint32_t w1 = 0;
  bool operator==(const Command&) const = default;
};

enum class Op : uint8_t {
  NoOp = 0x00,
  Vertex = 0x01,  // G_VTX
  ModifyVertex = 0x02,
  CullList = 0x03,
  DepthBranch = 0x04,
  Triangle = 0x05,      // G_TRI1
  TwoTriangles = 0x06,  // G_TRI2
  Quad = 0x07,
  Special = 0xD5,
  Texture = 0xD7,       // G_TEXTURE
  PopMatrix = 0xD8,     // G_POPMTX
  GeometryMode = 0xD9,  // G_GEOMETRYMODE
  Matrix = 0xDA,        // G_MTX
  MoveWord = 0xDB,      // G_MOVEWORD
  MoveMem = 0xDC,       // G_MOVEMEM
  LoadMicrocode = 0xDD,
  DisplayList = 0xDE,       // G_DL
  EndDisplayList = 0xDF,    // G_ENDDL
  RdpHalf1 = 0xE1,          // G_RDPHALF_1
  SetOtherModeL = 0xE2,     // G_SETOTHERMODE_L
  SetOtherModeH = 0xE3,     // G_SETOTHERMODE_H
  TextureRectangle = 0xE4,  // G_TEXRECT
  TextureRectangleFlip = 0xE5,
  LoadSync = 0xE6,  // G_RDPLOADSYNC
  PipeSync = 0xE7,  // G_RDPPIPESYNC
  TileSync = 0xE8,  // G_RDPTILESYNC
  FullSync = 0xE9,
  SetKeyGB = 0xEA,
  SetKeyR = 0xEB,
  SetConvert = 0xEC,
  SetScissor = 0xED,  // G_SETSCISSOR
  SetPrimDepth = 0xEE,
  SetOtherModes = 0xEF,
  LoadTlut = 0xF0,       // G_LOADTLUT
  RdpHalf2 = 0xF1,       // G_RDPHALF_2
  SetTileSize = 0xF2,    // G_SETTILESIZE
  LoadBlock = 0xF3,      // G_LOADBLOCK
  LoadTile = 0xF4,       // G_LOADTILE
  SetTile = 0xF5,        // G_SETTILE
  FillRectangle = 0xF6,  // G_FILLRECT
  SetFillColor = 0xF7,   // G_SETFILLCOLOR
  SetFogColor = 0xF8,
  SetBlendColor = 0xF9,    // G_SETBLENDCOLOR
  SetPrimColor = 0xFA,     // G_SETPRIMCOLOR
  SetEnvColor = 0xFB,      // G_SETENVCOLOR
  SetCombine = 0xFC,       // G_SETCOMBINE
  SetTextureImage = 0xFD,  // G_SETTIMG
  SetDepthImage = 0xFE,
  SetColorImage = 0xFF,  // G_SETCIMG
};

// The rasteriser's 6-bit number of one of its commands (0x24 for the texture rectangle).
constexpr uint8_t rdp_opcode(Op op) { return static_cast<uint8_t>(static_cast<uint8_t>(op) & 0x3F); }

// The field of `width` bits at `shift` of a word, and a value placed there.
constexpr uint32_t bits(uint32_t word, uint32_t shift, uint32_t width) {
  return (word >> shift) & ((width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1));
}
constexpr uint32_t place(uint32_t value, uint32_t shift, uint32_t width) { return bits(value, 0, width) << shift; }
constexpr uint32_t op_word(Op op) { return uint32_t{static_cast<uint8_t>(op)} << 24; }

// ---- Flow --------------------------------------------------------------------------

struct DisplayListFields {
  bool branch = false;  // w0 bit 16: jump without a return
  uint32_t address = 0;
  bool operator==(const DisplayListFields&) const = default;
};
constexpr Command call_list(uint32_t address) { return {op_word(Op::DisplayList), address}; }
constexpr Command branch_list(uint32_t address) { return {op_word(Op::DisplayList) | place(1, 16, 1), address}; }
constexpr DisplayListFields decode_display_list(Command c) { return {bits(c.w0, 16, 1) != 0, c.w1}; }
constexpr Command end_list() { return {op_word(Op::EndDisplayList), 0}; }
constexpr Command no_op() { return {}; }
constexpr Command rdp_half_1(uint32_t word) { return {op_word(Op::RdpHalf1), word}; }
constexpr Command rdp_half_2(uint32_t word) { return {op_word(Op::RdpHalf2), word}; }

// ---- Other mode ------------------------------------------------------------------

// A bit range of the other mode's high or low word. The set-other-mode commands carry
// the range as (32 - shift - length) in w0 bits 8-15 and length - 1 in bits 0-7, and the
// new bits already in place in w1.
struct OtherModeField {
  uint8_t shift = 0;
  uint8_t length = 0;
  // A field value moved to its place in the word, and the field's value in a word.
  constexpr uint32_t value(uint32_t v) const { return place(v, shift, length); }
  constexpr uint32_t read(uint32_t word) const { return bits(word, shift, length); }
};
// High word.
inline constexpr OtherModeField kAlphaDither{4, 2};
inline constexpr OtherModeField kColorDither{6, 2};
inline constexpr OtherModeField kCombineKey{8, 1};
inline constexpr OtherModeField kTextureConvert{9, 3};
inline constexpr OtherModeField kTextureFilter{12, 2};
inline constexpr OtherModeField kTextureLut{14, 2};
inline constexpr OtherModeField kTextureLod{16, 1};
inline constexpr OtherModeField kTextureDetail{17, 2};
inline constexpr OtherModeField kTexturePerspective{19, 1};
inline constexpr OtherModeField kCycleType{20, 2};
inline constexpr OtherModeField kPipelineMode{23, 1};
// Low word.
inline constexpr OtherModeField kAlphaCompare{0, 2};
inline constexpr OtherModeField kDepthSource{2, 1};
inline constexpr OtherModeField kRenderMode{3, 29};

// How the rasteriser runs its pipeline (the cycle-type field).
enum class CycleType : uint32_t { OneCycle = 0, TwoCycle = 1, Copy = 2, Fill = 3 };
// The texture filter field: 0 samples the nearest texel, any other value filters.
enum class TextureFilter : uint32_t { Point = 0, Bilinear = 2, Average = 3 };

struct OtherModeFields {
  uint32_t shift = 0;
  uint32_t length = 0;
  uint32_t data = 0;
  bool operator==(const OtherModeFields&) const = default;
};
constexpr Command set_other_mode(Op op, OtherModeField field, uint32_t data) {
  return {op_word(op) | place(32u - field.shift - field.length, 8, 8) | place(field.length - 1u, 0, 8), data};
}
constexpr Command set_other_mode_h(OtherModeField field, uint32_t data) {
  return set_other_mode(Op::SetOtherModeH, field, data);
}
constexpr Command set_other_mode_l(OtherModeField field, uint32_t data) {
  return set_other_mode(Op::SetOtherModeL, field, data);
}
constexpr Command set_cycle_type(CycleType type) {
  return set_other_mode_h(kCycleType, kCycleType.value(static_cast<uint32_t>(type)));
}
constexpr Command set_texture_filter(TextureFilter filter) {
  return set_other_mode_h(kTextureFilter, kTextureFilter.value(static_cast<uint32_t>(filter)));
}
constexpr Command set_texture_lut(TlutType type) {
  return set_other_mode_h(kTextureLut, kTextureLut.value(field(type)));
}
constexpr Command set_texture_perspective(bool on) {
  return set_other_mode_h(kTexturePerspective, kTexturePerspective.value(on ? 1 : 0));
}
// The render mode (blender inputs and the coverage and depth settings) as it sits in the
// low word, bits 3-31.
constexpr Command set_render_mode(uint32_t mode) { return set_other_mode_l(kRenderMode, mode); }
// A shift below 0 (a length and place past bit 31) reads as 0.
constexpr OtherModeFields decode_other_mode(Command c) {
  const int32_t top = 31 - static_cast<int32_t>(bits(c.w0, 0, 8)) - static_cast<int32_t>(bits(c.w0, 8, 8));
  return {top < 0 ? 0u : static_cast<uint32_t>(top), bits(c.w0, 0, 8) + 1, c.w1};
}
// Both words at once: high in w0 bits 0-23, low in w1.
constexpr Command set_other_modes(uint32_t high, uint32_t low) {
  return {op_word(Op::SetOtherModes) | place(high, 0, 24), low};
}
struct OtherModesFields {
  uint32_t high = 0;  // 24 bits
  uint32_t low = 0;
  bool operator==(const OtherModesFields&) const = default;
};
constexpr OtherModesFields decode_other_modes(Command c) { return {bits(c.w0, 0, 24), c.w1}; }

// ---- Geometry, matrices, words and memory -----------------------------------------

// Geometry-mode bits.
inline constexpr uint32_t kGeometryZBuffer = 0x000001;
inline constexpr uint32_t kGeometryShade = 0x000004;
inline constexpr uint32_t kGeometryCullFront = 0x000200;
inline constexpr uint32_t kGeometryCullBack = 0x000400;
inline constexpr uint32_t kGeometryFog = 0x010000;
inline constexpr uint32_t kGeometryLighting = 0x020000;
inline constexpr uint32_t kGeometryTextureGen = 0x040000;
inline constexpr uint32_t kGeometryTextureGenLinear = 0x080000;
inline constexpr uint32_t kGeometryLod = 0x100000;
inline constexpr uint32_t kGeometryShadingSmooth = 0x200000;

struct GeometryModeFields {
  uint32_t keep = 0;  // the bits kept (24 bits)
  uint32_t set = 0;   // the bits then set
  bool operator==(const GeometryModeFields&) const = default;
};
constexpr Command geometry_mode(uint32_t keep, uint32_t set) {
  return {op_word(Op::GeometryMode) | place(keep, 0, 24), set};
}
constexpr Command clear_geometry_mode(uint32_t clear) { return geometry_mode(~clear, 0); }
constexpr Command set_geometry_mode(uint32_t set) { return geometry_mode(0xFFFFFF, set); }
constexpr GeometryModeFields decode_geometry_mode(Command c) { return {bits(c.w0, 0, 24), c.w1}; }

// The matrix parameter bits; model-view, multiply and push are 0.
inline constexpr uint8_t kMatrixNoPush = 0x1;
inline constexpr uint8_t kMatrixLoad = 0x2;
inline constexpr uint8_t kMatrixProjection = 0x4;
// The length field of a matrix move, (64 bytes / 8 - 1) << 3 in w0 bits 16-23.
inline constexpr uint32_t kMatrixLength = 0x38;

struct MatrixFields {
  uint8_t params = 0;
  uint32_t address = 0;
  bool operator==(const MatrixFields&) const = default;
};
constexpr Command matrix(uint8_t params, uint32_t address) {
  return {op_word(Op::Matrix) | place(kMatrixLength, 16, 8) | params, address};
}
constexpr MatrixFields decode_matrix(Command c) { return {static_cast<uint8_t>(bits(c.w0, 0, 8)), c.w1}; }
// Pops `count` model-view matrices; the microcode reads w1 alone (64 bytes a matrix).
constexpr Command pop_matrix(uint32_t count) {
  return {op_word(Op::PopMatrix) | place(kMatrixLength, 16, 8) | 0x2, count * 64};
}
constexpr uint32_t decode_pop_matrix(Command c) { return c.w1 >> 6; }

// Move-word indices.
inline constexpr uint8_t kMoveWordMatrix = 0;
inline constexpr uint8_t kMoveWordLightCount = 2;
inline constexpr uint8_t kMoveWordClip = 4;
inline constexpr uint8_t kMoveWordSegment = 6;
inline constexpr uint8_t kMoveWordFog = 8;
inline constexpr uint8_t kMoveWordLightColor = 10;
inline constexpr uint8_t kMoveWordForceMatrix = 12;
inline constexpr uint8_t kMoveWordPerspectiveNormalization = 14;

struct MoveWordFields {
  uint8_t index = 0;
  uint16_t offset = 0;
  uint32_t value = 0;
  bool operator==(const MoveWordFields&) const = default;
};
constexpr Command move_word(uint8_t index, uint16_t offset, uint32_t value) {
  return {op_word(Op::MoveWord) | place(index, 16, 8) | offset, value};
}
constexpr MoveWordFields decode_move_word(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 16, 8)), static_cast<uint16_t>(bits(c.w0, 0, 16)), c.w1};
}
// Segment n (0 to 15) starts at a physical address; the segment sits in offset bits 2-5.
constexpr Command segment(uint32_t n, uint32_t address) {
  return move_word(kMoveWordSegment, static_cast<uint16_t>(place(n, 2, 4)), address);
}
constexpr uint32_t decode_segment(Command c) { return bits(c.w0, 2, 4); }
// The clip ratio r: the four clipping planes at x and y = +r and -r times w.
constexpr std::array<Command, 4> clip_ratio(uint16_t r) {
  const uint32_t minus = static_cast<uint16_t>(-r);
  return {move_word(kMoveWordClip, 0x04, r), move_word(kMoveWordClip, 0x0C, r), move_word(kMoveWordClip, 0x14, minus),
          move_word(kMoveWordClip, 0x1C, minus)};
}
// The lights in use, 24 bytes of light count each.
constexpr Command light_count(uint32_t lights) { return move_word(kMoveWordLightCount, 0, lights * 24); }
constexpr Command perspective_normalization(uint32_t value) {
  return move_word(kMoveWordPerspectiveNormalization, 0, value);
}

// Move-memory indices.
inline constexpr uint8_t kMoveMemViewport = 8;
inline constexpr uint8_t kMoveMemLight = 10;
inline constexpr uint8_t kMoveMemMatrix = 14;

struct MoveMemFields {
  uint8_t index = 0;
  uint8_t offset = 0;  // in 8-byte units
  uint32_t address = 0;
  bool operator==(const MoveMemFields&) const = default;
};
// `bytes` (a multiple of 8) at `offset` bytes into the index's area.
constexpr Command move_mem(uint8_t index, uint32_t offset, uint32_t bytes, uint32_t address) {
  return {op_word(Op::MoveMem) | place(((bytes / 8) - 1) << 3, 16, 8) | place(offset / 8, 8, 8) | index, address};
}
constexpr MoveMemFields decode_move_mem(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 0, 8)), static_cast<uint8_t>(bits(c.w0, 8, 8)), c.w1};
}
constexpr Command viewport(uint32_t address) { return move_mem(kMoveMemViewport, 0, 16, address); }
// Light n (from 1; the one after the lights in use is the ambient light): its 16 bytes
// sit after the two look-at slots.
constexpr Command light(uint32_t n, uint32_t address) { return move_mem(kMoveMemLight, (n + 1) * 24, 16, address); }

struct TextureFields {
  uint8_t tile = 0;
  uint8_t level = 0;  // the levels of detail after the first
  uint8_t on = 0;
  uint16_t scale_s = 0;
  uint16_t scale_t = 0;
  bool operator==(const TextureFields&) const = default;
};
constexpr Command texture(TextureFields f) {
  return {op_word(Op::Texture) | place(f.level, 11, 3) | place(f.tile, 8, 3) | place(f.on, 1, 7),
          uint32_t{f.scale_s} << 16 | f.scale_t};
}
constexpr TextureFields decode_texture(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 8, 3)), static_cast<uint8_t>(bits(c.w0, 11, 3)),
          static_cast<uint8_t>(bits(c.w0, 1, 7)), static_cast<uint16_t>(c.w1 >> 16), static_cast<uint16_t>(c.w1)};
}

// ---- Vertices and triangles -------------------------------------------------------

struct VertexFields {
  uint32_t count = 0;
  uint32_t end = 0;  // one past the last vertex-buffer slot written
  bool operator==(const VertexFields&) const = default;
};
constexpr Command vertex(uint32_t address, uint32_t count, uint32_t first) {
  return {op_word(Op::Vertex) | place(count, 12, 8) | place(first + count, 1, 7), address};
}
constexpr VertexFields decode_vertex(Command c) { return {bits(c.w0, 12, 8), bits(c.w0, 1, 7)}; }

// Three vertex-buffer indices, each doubled, in bits 16-23, 8-15 and 0-7 of one word.
constexpr uint32_t triangle_word(uint32_t a, uint32_t b, uint32_t c) {
  return place(a * 2, 16, 8) | place(b * 2, 8, 8) | place(c * 2, 0, 8);
}
constexpr Command triangle(uint32_t a, uint32_t b, uint32_t c) {
  return {op_word(Op::Triangle) | triangle_word(a, b, c), 0};
}
constexpr Command two_triangles(std::array<uint32_t, 3> first, std::array<uint32_t, 3> second) {
  return {op_word(Op::TwoTriangles) | triangle_word(first[0], first[1], first[2]),
          triangle_word(second[0], second[1], second[2])};
}

// Where the vertex-buffer indices of a triangle command sit in a word: each `width`
// bits at its shift, holding the index times `divisor` (the second generation's
// triangle_word above keeps each index doubled in a byte, so its index is the upper
// seven bits of the byte).
struct TriangleLayout {
  uint8_t shifts[4];
  uint8_t width;
  uint8_t divisor;
};
inline constexpr TriangleLayout kTriangleIndices{{17, 9, 1, 0}, 7, 1};
// The nth index (0 to 3; the fourth of a quadrangle) of a triangle word.
constexpr uint32_t triangle_index(uint32_t word, const TriangleLayout& layout, int n) {
  return bits(word, layout.shifts[n], layout.width) / layout.divisor;
}
// The three indices of a triangle word as triangle_word wrote them.
constexpr std::array<uint32_t, 3> decode_triangle_word(uint32_t word) {
  return {triangle_index(word, kTriangleIndices, 0), triangle_index(word, kTriangleIndices, 1),
          triangle_index(word, kTriangleIndices, 2)};
}

// ---- Rasteriser: syncs, colours, images -------------------------------------------

constexpr Command load_sync() { return {op_word(Op::LoadSync), 0}; }
constexpr Command pipe_sync() { return {op_word(Op::PipeSync), 0}; }
constexpr Command tile_sync() { return {op_word(Op::TileSync), 0}; }
constexpr Command full_sync() { return {op_word(Op::FullSync), 0}; }

constexpr Command set_fill_color(uint32_t value) { return {op_word(Op::SetFillColor), value}; }
constexpr Command set_fog_color(uint32_t rgba) { return {op_word(Op::SetFogColor), rgba}; }
constexpr Command set_blend_color(uint32_t rgba) { return {op_word(Op::SetBlendColor), rgba}; }
constexpr Command set_env_color(uint32_t rgba) { return {op_word(Op::SetEnvColor), rgba}; }

struct PrimColorFields {
  uint8_t min_level = 0;  // 5 bits
  uint8_t lod_fraction = 0;
  uint32_t rgba = 0;
  bool operator==(const PrimColorFields&) const = default;
};
constexpr Command set_prim_color(PrimColorFields f) {
  return {op_word(Op::SetPrimColor) | place(f.min_level, 8, 5) | f.lod_fraction, f.rgba};
}
constexpr Command set_prim_color(uint32_t rgba) { return set_prim_color(PrimColorFields{0, 0, rgba}); }
constexpr PrimColorFields decode_prim_color(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 8, 5)), static_cast<uint8_t>(bits(c.w0, 0, 8)), c.w1};
}

// The colour combiner's 56 selector bits: w0 bits 0-23 above w1.
constexpr Command set_combine(uint64_t mux) {
  return {op_word(Op::SetCombine) | place(static_cast<uint32_t>(mux >> 32), 0, 24), static_cast<uint32_t>(mux)};
}
constexpr uint64_t decode_combine(Command c) { return uint64_t{bits(c.w0, 0, 24)} << 32 | c.w1; }

struct PrimDepthFields {
  uint16_t z = 0;
  uint16_t delta_z = 0;
  bool operator==(const PrimDepthFields&) const = default;
};
constexpr Command set_prim_depth(uint16_t z, uint16_t delta_z) {
  return {op_word(Op::SetPrimDepth), uint32_t{z} << 16 | delta_z};
}
constexpr PrimDepthFields decode_prim_depth(Command c) {
  return {static_cast<uint16_t>(c.w1 >> 16), static_cast<uint16_t>(c.w1)};
}

// Set texture image and set colour image: an image of `width` texels a line.
struct ImageFields {
  TexelFormat format = TexelFormat::Rgba;
  TexelSize size = TexelSize::Bits4;
  uint16_t width = 0;  // 1 to 4096
  uint32_t address = 0;
  bool operator==(const ImageFields&) const = default;
};
constexpr Command image_command(Op op, ImageFields f) {
  return {op_word(op) | place(field(f.format), 21, 3) | place(field(f.size), 19, 2) | place(f.width - 1u, 0, 12),
          f.address};
}
constexpr Command set_texture_image(TexelFormat format, TexelSize size, uint32_t width, uint32_t address) {
  return image_command(Op::SetTextureImage, {format, size, static_cast<uint16_t>(width), address});
}
constexpr Command set_color_image(TexelFormat format, TexelSize size, uint32_t width, uint32_t address) {
  return image_command(Op::SetColorImage, {format, size, static_cast<uint16_t>(width), address});
}
constexpr Command set_depth_image(uint32_t address) { return {op_word(Op::SetDepthImage), address}; }
constexpr ImageFields decode_image(Command c) {
  return {texel_format(bits(c.w0, 21, 3)), texel_size(bits(c.w0, 19, 2)), static_cast<uint16_t>(bits(c.w0, 0, 12) + 1),
          c.w1};
}

// ---- Rasteriser: tiles and loads ---------------------------------------------------

struct SetTileFields {
  TexelFormat format = TexelFormat::Rgba;
  TexelSize size = TexelSize::Bits4;
  uint16_t line = 0;  // 64-bit words a row, 9 bits
  uint16_t tmem = 0;  // TMEM address in 64-bit words, 9 bits
  uint8_t tile = 0;
  uint8_t palette = 0;
  uint8_t cmt = 0, maskt = 0, shiftt = 0;
  uint8_t cms = 0, masks = 0, shifts = 0;
  bool operator==(const SetTileFields&) const = default;
};
constexpr Command set_tile(SetTileFields f) {
  return {op_word(Op::SetTile) | place(field(f.format), 21, 3) | place(field(f.size), 19, 2) | place(f.line, 9, 9) |
              place(f.tmem, 0, 9),
          place(f.tile, 24, 3) | place(f.palette, 20, 4) | place(f.cmt, 18, 2) | place(f.maskt, 14, 4) |
              place(f.shiftt, 10, 4) | place(f.cms, 8, 2) | place(f.masks, 4, 4) | place(f.shifts, 0, 4)};
}
constexpr SetTileFields decode_set_tile(Command c) {
  auto u8 = [](uint32_t v) { return static_cast<uint8_t>(v); };
  return {texel_format(bits(c.w0, 21, 3)),
          texel_size(bits(c.w0, 19, 2)),
          static_cast<uint16_t>(bits(c.w0, 9, 9)),
          static_cast<uint16_t>(bits(c.w0, 0, 9)),
          u8(bits(c.w1, 24, 3)),
          u8(bits(c.w1, 20, 4)),
          u8(bits(c.w1, 18, 2)),
          u8(bits(c.w1, 14, 4)),
          u8(bits(c.w1, 10, 4)),
          u8(bits(c.w1, 8, 2)),
          u8(bits(c.w1, 4, 4)),
          u8(bits(c.w1, 0, 4))};
}

// Load palette, set tile size, load block and load tile: a tile and an upper-left
// (uls, ult) and lower-right (lrs, lrt) corner; a block load's lrt is its dxt.
struct TileFields {
  uint8_t tile = 0;
  uint16_t uls = 0, ult = 0, lrs = 0, lrt = 0;
  bool operator==(const TileFields&) const = default;
};
constexpr Command tile_command(Op op, TileFields f) {
  return {op_word(op) | place(f.uls, 12, 12) | place(f.ult, 0, 12),
          place(f.tile, 24, 3) | place(f.lrs, 12, 12) | place(f.lrt, 0, 12)};
}
constexpr TileFields decode_tile(Command c) {
  return {static_cast<uint8_t>(bits(c.w1, 24, 3)), static_cast<uint16_t>(bits(c.w0, 12, 12)),
          static_cast<uint16_t>(bits(c.w0, 0, 12)), static_cast<uint16_t>(bits(c.w1, 12, 12)),
          static_cast<uint16_t>(bits(c.w1, 0, 12))};
}
constexpr Command load_tlut(TileFields f) { return tile_command(Op::LoadTlut, f); }
constexpr Command set_tile_size(TileFields f) { return tile_command(Op::SetTileSize, f); }
constexpr Command load_block(TileFields f) { return tile_command(Op::LoadBlock, f); }
constexpr Command load_tile(TileFields f) { return tile_command(Op::LoadTile, f); }

// ---- Rasteriser: rectangles and the scissor ---------------------------------------

// Upper-left (ulx, uly) and lower-right (lrx, lry), 10.2 fixed point; the lower-right
// corner sits in w0, the upper-left and the tile in w1.
struct RectangleFields {
  uint8_t tile = 0;
  uint16_t ulx = 0, uly = 0, lrx = 0, lry = 0;
  bool operator==(const RectangleFields&) const = default;
};
constexpr Command rectangle_command(Op op, RectangleFields f) {
  return {op_word(op) | place(f.lrx, 12, 12) | place(f.lry, 0, 12),
          place(f.tile, 24, 3) | place(f.ulx, 12, 12) | place(f.uly, 0, 12)};
}
constexpr RectangleFields decode_rectangle(Command c) {
  return {static_cast<uint8_t>(bits(c.w1, 24, 3)), static_cast<uint16_t>(bits(c.w1, 12, 12)),
          static_cast<uint16_t>(bits(c.w1, 0, 12)), static_cast<uint16_t>(bits(c.w0, 12, 12)),
          static_cast<uint16_t>(bits(c.w0, 0, 12))};
}
constexpr Command fill_rectangle(uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry) {
  return rectangle_command(Op::FillRectangle, {0, static_cast<uint16_t>(ulx), static_cast<uint16_t>(uly),
                                               static_cast<uint16_t>(lrx), static_cast<uint16_t>(lry)});
}

// The texture coordinate at the upper-left corner (s10.5) and its steps a pixel (s5.10).
struct TextureRectangleSteps {
  int16_t s = 0, t = 0, dsdx = 0, dtdy = 0;
  bool operator==(const TextureRectangleSteps&) const = default;
};
// In a display list a texture rectangle takes three commands: the rectangle, then the
// coordinate and the steps in the second words of two half commands.
constexpr std::array<Command, 3> texture_rectangle(RectangleFields f, TextureRectangleSteps st, bool flip = false) {
  const auto pair = [](int16_t hi, int16_t lo) {
    return uint32_t{static_cast<uint16_t>(hi)} << 16 | static_cast<uint16_t>(lo);
  };
  return {rectangle_command(flip ? Op::TextureRectangleFlip : Op::TextureRectangle, f), rdp_half_1(pair(st.s, st.t)),
          rdp_half_2(pair(st.dsdx, st.dtdy))};
}
// The coordinate and steps from the second words of the two half commands.
constexpr TextureRectangleSteps decode_texture_rectangle_steps(uint32_t st, uint32_t steps) {
  return {static_cast<int16_t>(st >> 16), static_cast<int16_t>(st), static_cast<int16_t>(steps >> 16),
          static_cast<int16_t>(steps)};
}

struct ScissorFields {
  uint8_t mode = 0;  // the field (interlace) mode, 2 bits
  uint16_t ulx = 0, uly = 0, lrx = 0, lry = 0;
  bool operator==(const ScissorFields&) const = default;
};
constexpr Command set_scissor(ScissorFields f) {
  return {op_word(Op::SetScissor) | place(f.ulx, 12, 12) | place(f.uly, 0, 12),
          place(f.mode, 24, 2) | place(f.lrx, 12, 12) | place(f.lry, 0, 12)};
}
constexpr ScissorFields decode_scissor(Command c) {
  return {static_cast<uint8_t>(bits(c.w1, 24, 2)), static_cast<uint16_t>(bits(c.w0, 12, 12)),
          static_cast<uint16_t>(bits(c.w0, 0, 12)), static_cast<uint16_t>(bits(c.w1, 12, 12)),
          static_cast<uint16_t>(bits(c.w1, 0, 12))};
}

// ---- Rasteriser: chroma key and colour conversion ---------------------------------

struct KeyGBFields {
  uint8_t green_center = 0, green_scale = 0;
  uint16_t green_width = 0;  // 12 bits
  uint8_t blue_center = 0, blue_scale = 0;
  uint16_t blue_width = 0;  // 12 bits
  bool operator==(const KeyGBFields&) const = default;
};
constexpr Command set_key_gb(KeyGBFields f) {
  return {op_word(Op::SetKeyGB) | place(f.green_width, 12, 12) | place(f.blue_width, 0, 12),
          uint32_t{f.green_center} << 24 | uint32_t{f.green_scale} << 16 | uint32_t{f.blue_center} << 8 | f.blue_scale};
}
constexpr KeyGBFields decode_key_gb(Command c) {
  auto u8 = [](uint32_t v) { return static_cast<uint8_t>(v); };
  return {u8(bits(c.w1, 24, 8)), u8(bits(c.w1, 16, 8)), static_cast<uint16_t>(bits(c.w0, 12, 12)),
          u8(bits(c.w1, 8, 8)),  u8(bits(c.w1, 0, 8)),  static_cast<uint16_t>(bits(c.w0, 0, 12))};
}

struct KeyRFields {
  uint8_t center = 0, scale = 0;
  uint16_t width = 0;  // 12 bits
  bool operator==(const KeyRFields&) const = default;
};
constexpr Command set_key_r(KeyRFields f) {
  return {op_word(Op::SetKeyR), place(f.width, 16, 12) | uint32_t{f.center} << 8 | f.scale};
}
constexpr KeyRFields decode_key_r(Command c) {
  return {static_cast<uint8_t>(bits(c.w1, 8, 8)), static_cast<uint8_t>(bits(c.w1, 0, 8)),
          static_cast<uint16_t>(bits(c.w1, 16, 12))};
}

// The six 9-bit colour-conversion factors; K2 straddles the two words.
struct ConvertFields {
  std::array<uint16_t, 6> k = {};
  bool operator==(const ConvertFields&) const = default;
};
constexpr Command set_convert(ConvertFields f) {
  return {op_word(Op::SetConvert) | place(f.k[0], 13, 9) | place(f.k[1], 4, 9) | place(f.k[2] >> 5, 0, 4),
          place(f.k[2], 27, 5) | place(f.k[3], 18, 9) | place(f.k[4], 9, 9) | place(f.k[5], 0, 9)};
}
constexpr ConvertFields decode_convert(Command c) {
  auto u16 = [](uint32_t v) { return static_cast<uint16_t>(v); };
  return {{u16(bits(c.w0, 13, 9)), u16(bits(c.w0, 4, 9)), u16(bits(c.w0, 0, 4) << 5 | bits(c.w1, 27, 5)),
           u16(bits(c.w1, 18, 9)), u16(bits(c.w1, 9, 9)), u16(bits(c.w1, 0, 9))}};
}

// ---- The first-generation microcode families ---------------------------------------

// The first-generation families number their geometry commands differently and place
// some fields elsewhere. Guest code writes none of them; the interpreter reads them
// with these decoders. Commands laid out as in the second generation (the rasteriser's,
// the images, the geometry mode's words) use the decoders above.
namespace g1 {

// Matrix: the parameter bits in w0 bits 16-23.
constexpr MatrixFields decode_matrix(Command c) { return {static_cast<uint8_t>(bits(c.w0, 16, 8)), c.w1}; }

// Move memory: the index in w0 bits 16-23 (0x80 the viewport, 0x82 and 0x84 the look-at
// vectors, 0x86 to 0x94 the lights, 0x9E the forced matrix).
struct MoveMemFields {
  uint8_t index = 0;
  uint32_t address = 0;
  bool operator==(const MoveMemFields&) const = default;
};
constexpr MoveMemFields decode_move_mem(Command c) { return {static_cast<uint8_t>(bits(c.w0, 16, 8)), c.w1}; }

// Move word: the index in w0 bits 0-7, the offset in bits 8-23.
constexpr MoveWordFields decode_move_word(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 0, 8)), static_cast<uint16_t>(bits(c.w0, 8, 16)), c.w1};
}
// The segment of a segment move word, from its offset.
constexpr uint32_t segment_of(const MoveWordFields& f) { return bits(f.offset, 2, 4); }

// Texture: the level in w0 bits 11-13, the tile in bits 8-10, on in bits 0-7.
constexpr TextureFields decode_texture(Command c) {
  return {static_cast<uint8_t>(bits(c.w0, 8, 3)), static_cast<uint8_t>(bits(c.w0, 11, 3)),
          static_cast<uint8_t>(bits(c.w0, 0, 8)), static_cast<uint16_t>(c.w1 >> 16), static_cast<uint16_t>(c.w1)};
}

// Set other mode: the shift itself in w0 bits 8-15 and the length in bits 0-7.
constexpr OtherModeFields decode_other_mode(Command c) { return {bits(c.w0, 8, 8), bits(c.w0, 0, 8), c.w1}; }

// Vertex: how many vertices, and the first vertex-buffer slot they are written to.
struct VertexFields {
  uint32_t count = 0;
  uint32_t first = 0;
  bool operator==(const VertexFields&) const = default;
};
// Families 2 to 4: count - 1 in w0 bits 20-23, the first slot in bits 16-19.
constexpr VertexFields decode_vertex_nibbles(Command c) { return {bits(c.w0, 20, 4) + 1, bits(c.w0, 16, 4)}; }
// Family 5: the count in w0 bits 9-15, the first slot times 5 in bits 16-23.
constexpr VertexFields decode_vertex_fifths(Command c) { return {bits(c.w0, 9, 7), bits(c.w0, 16, 8) / 5}; }
// Family 6: the count in w0 bits 10-15, the first slot in bits 17-23.
constexpr VertexFields decode_vertex_seven_bits(Command c) { return {bits(c.w0, 10, 6), bits(c.w0, 17, 7)}; }

// The triangle words of the families: indices times 10 (family 2) or 5 (family 5) in
// bytes, or in the upper seven bits of each byte (family 6, as the second generation).
inline constexpr TriangleLayout kByteTenths{{16, 8, 0, 0}, 8, 10};
inline constexpr TriangleLayout kByteFifths{{16, 8, 0, 0}, 8, 5};
inline constexpr TriangleLayout kSevenBits = kTriangleIndices;
inline constexpr TriangleLayout kQuadByteTenths{{24, 16, 8, 0}, 8, 10};
inline constexpr TriangleLayout kQuadByteFifths{{24, 16, 8, 0}, 8, 5};
inline constexpr TriangleLayout kQuadSevenBits{{25, 17, 9, 1}, 7, 1};

// Up to four triangles in one command (families 3 and 4): two 4-bit indices from each
// byte of w1, the third from each nibble of w0, until the rest of w1 is 0.
struct FourTriangles {
  uint32_t count = 0;
  std::array<std::array<uint32_t, 3>, 4> indices = {};
  bool operator==(const FourTriangles&) const = default;
};
constexpr FourTriangles decode_four_triangles(Command c) {
  FourTriangles t;
  uint32_t x = c.w1, y = c.w0;
  for (; t.count < 4 && x != 0; ++t.count, x >>= 8, y >>= 4) {
    t.indices[t.count] = {bits(x, 0, 4), bits(x, 4, 4), bits(y, 0, 4)};
  }
  return t;
}

}  // namespace g1

}  // namespace gbi
