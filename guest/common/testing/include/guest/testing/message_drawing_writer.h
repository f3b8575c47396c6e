#pragma once

// The game data message drawing reads, for tests: the display lists it calls (the
// message render state, the number set-up, the rewind arrow's set-up), the viewport of
// its projection, the vertices of the speech bubble's quads, its tails and the rewind
// arrow, the popup box's scale tables and the doubles of the measurement, the typing
// pan, the box styles, the bubble's tail, the text effects and the indicators, all in
// the second resident section's data; and, in the resident data block the boot copies
// in, the box art: the speech bubble's caps, middle and tail, the box frame palettes,
// the style line spacing and the indicators' images and palettes.
//
// The layouts are written here as the game lays them out, apart from the code that
// reads them. The doubles come in groups, so that a test of guest memory puts only the
// groups its code reads; a cartridge gets all of them.
//
// Art of the wrong size, more palettes than the frame palettes' table holds or a list
// without its end command throws std::invalid_argument naming it; nothing is written
// then.

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "gbi/commands.h"
#include "guest/testing/cartridge_writer.h"
#include "recomp/guest_memory.h"

namespace guest::testing {

// The second resident section's data.
// left cap, middle, right cap: 4 vertices each
inline constexpr addr_t kBubbleTailQuads = 0x8014C480;  // one set of 4 vertices per display context
inline constexpr uint32_t kVertexBytes = 16;
// The resident data block's art.
inline constexpr addr_t kMessageStyleSpacing = 0x802EB644;  // s16 per box style
inline constexpr addr_t kBubbleLeftCapArt = 0x802EB670, kBubbleMiddleArt = 0x802EBA70, kBubbleRightCapArt = 0x802EBB70,
                        kBubbleTailArt = 0x802EBF70;
inline constexpr addr_t kMessageBoxPaletteTable = 0x802EC3F0;  // palette n: 16 colours at + 32 n
inline constexpr uint32_t kMessageBoxPaletteCount = 16;
inline constexpr addr_t kBlinkingArrowArt = 0x802ED550, kBlinkingArrowPalette = 0x802ED670;
inline constexpr addr_t kRewindArrowColourArt = 0x802ED690, kRewindArrowShadeArt = 0x802ED8D0;

// One double of the game's read-only data.
struct MessageConstant {
  addr_t address;
  double value;
};
// The width factors of the narrow spaces 0xF7 and 0xF8 in texts and in the print buffer.
inline constexpr MessageConstant kMessageMeasureConstants[] = {{0x80150578, 0.6}, {0x80150580, 0.75}};
// The typing sounds' pan: its divisor and its upper limit.
inline constexpr MessageConstant kMessageSoundConstants[] = {{0x80150370, 1.25}, {0x80150378, 122.0}};
// The box styles: the closing bubble's text factor, the textured box's growth step and
// base, its opening alpha and text factor, its closing text factor.
inline constexpr MessageConstant kBoxStyleConstants[] = {{0x801507B0, 1.0},   {0x801507B8, 0.1}, {0x801507C0, 0.3},
                                                         {0x801507C8, 255.0}, {0x801507D0, 1.0}, {0x801507D8, 1.0}};
// The bubble's tail search: left start, step and limit, then right start, step and limit.
inline constexpr MessageConstant kBubbleTailConstants[] = {{0x80150A20, 0.25}, {0x80150A28, 0.125}, {0x80150A30, 0.6},
                                                           {0x80150A08, 0.75}, {0x80150A10, 0.125}, {0x80150A18, 0.2}};
// The text effects: the blur's alpha factor, the wave's step, amplitude and two angles,
// the global wave's amplitude and angles, the dither divisor, the three growth factors
// at the end and the last glyph's shrink factor; the image opacities and the portrait's
// alpha divisors.
inline constexpr MessageConstant kTextEffectConstants[] = {
    {0x801508F8, 0.5}, {0x80150900, 45.0},  {0x80150908, 2.0},   {0x80150910, 90.0},  {0x80150918, 0.0},
    {0x80150920, 2.0}, {0x80150928, 90.0},  {0x80150930, 0.0},   {0x80150938, 255.0}, {0x80150940, 1.7},
    {0x80150948, 1.4}, {0x80150950, 1.2},   {0x80150958, 0.25},  {0x80150860, 1.0},   {0x80150868, 1.0},
    {0x80150870, 1.0}, {0x801509F8, 255.0}, {0x80150A00, 255.0},
};
// The indicators: the rewind arrow's growth per frame, the option pointer's bob, its
// opacity at fade step 0 and its shadow's fade per step.
inline constexpr MessageConstant kIndicatorConstants[] = {
    {0x80150710, 0.125}, {0x80150718, 2.0}, {0x80150720, 255.0}, {0x80150728, 14.0}};

// Each double big-endian at its address, handed to `put` (addr_t, std::span<const
// uint8_t>): guest memory or a cartridge image.
template <class Put>
void put_message_constants(std::span<const MessageConstant> constants, Put put) {
  for (const MessageConstant& c : constants) {
    const uint64_t bits = std::bit_cast<uint64_t>(c.value);
    std::array<uint8_t, 8> bytes{};
    for (size_t b = 0; b < 8; ++b)
      bytes[b] = static_cast<uint8_t>(bits >> (56 - 8 * b));
    put(c.address, std::span<const uint8_t>(bytes));
  }
}

// The stored fields of the quads' vertices the drawing does not write (z, the texture
// coordinates spanning each quad's art, opaque white), with the top edge's y at `top_y`:
// the bubble's three quads, both tail sets and the rewind arrow, each vertex 16 bytes
// (x, y, z, flag, s, t, red, green, blue, alpha).
Bytes message_quad_vertices(addr_t quad, int16_t top_y = 0);

// The art, 4-bit colour indices two a byte (the first in the high half), row by row.
struct MessageBoxArt {
  Bytes bubble_left_cap = Bytes(32 * 64 / 2, 0);   // 32 x 64
  Bytes bubble_middle = Bytes(8 * 64 / 2, 0);      // 8 x 64
  Bytes bubble_right_cap = Bytes(32 * 64 / 2, 0);  // 32 x 64
  Bytes bubble_tail = Bytes(16 * 16 / 2, 0);       // 16 x 16
  std::vector<uint16_t> box_palettes;              // RGBA 5-5-5-1, palette n from colour 16 n on
  Bytes blinking_arrow = Bytes(24 * 24 / 2, 0);    // 24 x 24
  std::array<uint16_t, 16> blinking_arrow_palette{};
  Bytes rewind_arrow_colour = Bytes(16 * 18 * 2, 0);  // 16 x 18, RGBA 5-5-5-1 texels
  Bytes rewind_arrow_shade = Bytes(16 * 20 / 2, 0);   // 16 x 20, 4-bit intensities
  std::vector<int16_t> style_spacing;                 // by box style from 0 on, at most 22
  // Each list ends with its end command.
  std::vector<gbi::Command> render_state, number_setup, rewind_arrow_setup;
  Bytes popup_open_scales = {100, 0}, popup_close_scales = {100, 0};  // percent a frame, 0-ended, 8 bytes at most
};

// The render state the message text is drawn in: one cycle, nearest texels, colour
// tables of RGBA 16-bit colours, no perspective, the texel's colour and alpha blended
// over what is drawn.
std::vector<gbi::Command> message_text_render_state();

// Everything above on the cartridge: the lists, viewport, vertices, scale tables and
// every group of doubles in the second resident section's image, the art in the
// resident data block.
void put_message_drawing_data(CartridgeWriter& writer, const MessageBoxArt& art);

}  // namespace guest::testing
