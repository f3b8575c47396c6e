#include "road_battle_effects.h"

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "data/effect_overlays.h"
#include "effect_overlays/buff_counters.h"
#include "effect_overlays/counter_badge.h"
#include "gbi/commands.h"
#include "road/road_effects.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// A combiner that takes the colour from one input and the alpha from another, in both
// cycles: (0 - 0) x 0 + input. Inputs: 3 the primitive, 4 the shade, 5 the environment.
constexpr uint64_t kColourInputs = 0xFFFFFF'FFFC7038ull;
constexpr uint64_t final_inputs(uint32_t colour, uint32_t alpha) {
  return kColourInputs | uint64_t{colour} << 15 | uint64_t{alpha} << 9 | uint64_t{colour} << 6 | alpha;
}
constexpr uint32_t kPrimitive = 3, kShade = 4, kEnvironment = 5;
// Blended over what the frame holds by the incoming alpha.
constexpr uint32_t kBlendedMode = 0x00504340;

uint32_t rgba(const uint8_t (&colour)[3]) {
  return uint32_t{colour[0]} << 24 | uint32_t{colour[1]} << 16 | uint32_t{colour[2]} << 8 | 0xFF;
}

// A 16-bit texel (5 bits a channel, opaque) of an RGBA colour.
uint16_t texel16(uint32_t colour) {
  return static_cast<uint16_t>((colour >> 27) << 11 | (colour >> 19 & 31) << 6 | (colour >> 11 & 31) << 1 | 1);
}

// A square's four corners (x0, y0) to (x1, y1) at z 0 in one colour, as the vertex
// command reads them: position, flag, texture coordinates, colour.
Bytes quad_vertices(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour) {
  Bytes out;
  const int16_t corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (const auto& [x, y] : corners) {
    append_word(out, static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y));
    append_word(out, 0);
    append_word(out, 0);
    append_word(out, colour);
  }
  return out;
}

// Writes the graphics' display lists at their segment addresses.
struct Graphics {
  CartridgeWriter& writer;
  uint32_t rom;
  void put(uint32_t address, std::span<const uint8_t> bytes) const { writer.put(rom + (address & 0xFFFFFF), bytes); }
  void list(uint32_t address, std::span<const gbi::Command> commands) const { put(address, list_bytes(commands)); }
};

// The overlay's data at its guest addresses.
struct Overlay {
  CartridgeWriter& writer;
  uint32_t rom;
  addr_t link;
  uint32_t at(addr_t address) const { return rom + (address - link); }
  void word(addr_t address, uint32_t value) const { writer.put_word(at(address), value); }
  void bytes(addr_t address, const Bytes& value) const { writer.put(at(address), value); }
  void real(addr_t address, double value) const { put_double(writer, at(address), value); }
};

// Untextured, unlit and uncut shapes in one cycle.
constexpr gbi::Command kUntexturedShapes[] = {
    gbi::texture({}),
    gbi::clear_geometry_mode(gbi::kGeometryLighting | gbi::kGeometryCullBack | gbi::kGeometryCullFront),
    gbi::set_geometry_mode(gbi::kGeometryShade | gbi::kGeometryShadingSmooth),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::end_list(),
};

// The counter badge's lists. The badge's set-up lists precede the part's matrix and
// modes, its shape follows them; the number's lists follow them too.
constexpr uint32_t kBadgeSetup = 0x09002100, kPlainBadgeSetup = 0x09002198, kBadgeShape = 0x09002230;
constexpr uint32_t kNumberOpen = 0x090022B0, kOneDigit = 0x09002250, kTensPlace = 0x09002290, kUnitsPlace = 0x09002270;
constexpr uint32_t kBadgeDigits = 0x090022C0, kBadgeDigitListSize = 0x10;
constexpr uint32_t kBadgeVertices = 0x09000000, kOneDigitVertices = 0x09000040, kTensVertices = 0x09000080,
                   kUnitsVertices = 0x090000C0;

}  // namespace

// The square in the badge's colour by the part's alpha (the part's primitive colour);
// a digit's list sets its colour, and each place draws its square in it.
void put_counter_badge(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const Overlay overlay{writer, overlay_rom, link};
  const Graphics graphics{writer, graphics_rom};
  for (int32_t digit = 0; digit < 10; ++digit) {
    const uint32_t list = kBadgeDigits + kBadgeDigitListSize * static_cast<uint32_t>(digit);
    overlay.word(data::counter_badge_digits.address + 4 * static_cast<addr_t>(digit), list);
    const gbi::Command colour[] = {gbi::set_env_color(digit_colour(digit)), gbi::end_list()};
    graphics.list(list, colour);
  }
  for (int32_t step = 0; step < game::kCounterBadgePopInSteps; ++step)
    overlay.word(data::counter_badge_pop_in.address + 4 * static_cast<addr_t>(step),
                 std::bit_cast<uint32_t>(0.2f + 0.1f * static_cast<float>(step)));
  overlay.real(data::counter_badge_bob_damping.address, 0.05);

  graphics.list(kBadgeSetup, kUntexturedShapes);
  graphics.list(kPlainBadgeSetup, kUntexturedShapes);
  const gbi::Command end = gbi::end_list();
  graphics.list(kNumberOpen, std::span(&end, 1));
  constexpr int16_t side = kCounterBadgeHalfSide, w = kCounterBadgeDigitHalfWidth, h = kCounterBadgeDigitHalfHeight;
  constexpr int16_t place = kCounterBadgePlaceWidth;
  const struct {
    uint32_t list, vertices;
    Bytes corners;
    uint32_t colour_input;
  } squares[] = {
      {kBadgeShape, kBadgeVertices, quad_vertices(-side, -side, side, side, rgba(kCounterBadgeColour)), kShade},
      {kOneDigit, kOneDigitVertices, quad_vertices(-w, -h, w, h, 0xFFFFFFFF), kEnvironment},
      {kTensPlace, kTensVertices, quad_vertices(-1 - place, -h, -1, h, 0xFFFFFFFF), kEnvironment},
      {kUnitsPlace, kUnitsVertices, quad_vertices(1, -h, 1 + place, h, 0xFFFFFFFF), kEnvironment},
  };
  for (const auto& square : squares) {
    graphics.put(square.vertices, square.corners);
    const gbi::Command commands[] = {gbi::set_combine(final_inputs(square.colour_input, kPrimitive)),
                                     gbi::vertex(square.vertices, 4, 0), gbi::two_triangles({0, 1, 2}, {0, 2, 3}),
                                     gbi::end_list()};
    graphics.list(square.list, commands);
  }
}

namespace {

// The buff counters' textures: 8 x 8 texels of one colour, repeated over the 32 x 32
// rectangles; the icons at tiles 0 to 2, each digit's loaded into tile 0 over the icon's.
constexpr uint32_t kBuffTextureSide = 8, kBuffTextureBytes = 2 * kBuffTextureSide * kBuffTextureSide;
constexpr uint32_t kBuffIconTextures = 0x09000000, kBuffDigitTextures = 0x09000180;
constexpr uint32_t kBuffSetup = 0x09000680, kBuffDigitLists = 0x09000760, kBuffDigitListSize = 0x40;
constexpr uint16_t kBuffTextureWords = kBuffTextureBytes / 8, kBuffDigitTmem = 3 * kBuffTextureWords;
constexpr uint8_t kLoadTile = 7, kRepeatEight = 3;
constexpr int32_t kBuffTimerSteps = 12;

// The texture at `address` loaded at `tmem` and drawn by `tile`.
std::array<gbi::Command, 7> load_texture(uint32_t address, uint16_t tmem, uint8_t tile) {
  const uint16_t line = 2 * kBuffTextureSide / 8;
  const uint16_t last = 4 * (kBuffTextureSide - 1);
  return {gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, address),
          gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 0, tmem, kLoadTile}),
          gbi::load_sync(),
          gbi::load_block({kLoadTile, 0, 0, kBuffTextureSide * kBuffTextureSide - 1, 2048 / line}),
          gbi::pipe_sync(),
          gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, line, tmem, tile, 0, 0, kRepeatEight, 0, 0,
                         kRepeatEight, 0}),
          gbi::set_tile_size({tile, 0, 0, last, last})};
}

Bytes texture_of(uint32_t colour) {
  const uint16_t t = texel16(colour);
  const uint8_t texel[2] = {static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t)};
  return repeated_texel(texel, kBuffTextureSide * kBuffTextureSide);
}

}  // namespace

// The set-up list loads the three icons; each digit's list loads its texture for tile 0.
// The stepping digit grows in and the current one shrinks out by the timer; the current
// one stands at the digits' offset.
void put_buff_counters(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const Overlay overlay{writer, overlay_rom, link};
  const Graphics graphics{writer, graphics_rom};
  overlay.word(data::partner_buff_setup_list.address, kBuffSetup);
  std::vector<gbi::Command> setup = {gbi::pipe_sync(), gbi::set_cycle_type(gbi::CycleType::OneCycle),
                                     gbi::set_texture_filter(gbi::TextureFilter::Point),
                                     gbi::set_texture_perspective(false), gbi::set_texture_lut(gbi::TlutType::None)};
  for (uint8_t icon = 0; icon < game::kBuffCounters; ++icon) {
    const uint32_t texture = kBuffIconTextures + kBuffTextureBytes * icon;
    graphics.put(texture, texture_of(rgba(kBuffIconColours[icon])));
    for (const gbi::Command& c : load_texture(texture, static_cast<uint16_t>(kBuffTextureWords * icon), icon))
      setup.push_back(c);
  }
  setup.push_back(gbi::end_list());
  graphics.list(kBuffSetup, setup);
  for (uint32_t digit = 0; digit < 10; ++digit) {
    const uint32_t texture = kBuffDigitTextures + kBuffTextureBytes * digit,
                   list = kBuffDigitLists + kBuffDigitListSize * digit;
    overlay.word(data::partner_buff_digit_lists.address + 4 * digit, list);
    graphics.put(texture, texture_of(digit_colour(static_cast<int32_t>(digit))));
    std::vector<gbi::Command> commands;
    for (const gbi::Command& c : load_texture(texture, kBuffDigitTmem, 0))
      commands.push_back(c);
    commands.push_back(gbi::end_list());
    graphics.list(list, commands);
  }
  Bytes incoming, current, offsets;
  for (int32_t t = 0; t < kBuffTimerSteps; ++t) {
    incoming.push_back(static_cast<uint8_t>(20 + 7 * t));
    current.push_back(static_cast<uint8_t>(100 - 7 * t));
    offsets.push_back(static_cast<uint8_t>(kBuffDigitOffset));
  }
  overlay.bytes(data::partner_buff_incoming_sizes.address, incoming);
  overlay.bytes(data::partner_buff_current_sizes.address, current);
  overlay.bytes(data::partner_buff_current_offsets.address, offsets);
}

namespace {

constexpr uint32_t kStarsSetup = 0x090004C0, kStarShape = 0x090005E0, kStarVertices = 0x09000000;
constexpr int32_t kStarColours = 12;

}  // namespace

// The stars' set-up draws in the primitive colour, blended by its alpha; each star is a
// square.
void put_damage_stars(CartridgeWriter& writer, uint32_t overlay_rom, addr_t link, uint32_t graphics_rom) {
  const Overlay overlay{writer, overlay_rom, link};
  const Graphics graphics{writer, graphics_rom};
  Bytes colours;
  for (int32_t k = 0; k < kStarColours; ++k)
    colours.insert(colours.end(), std::begin(kDamageStarColour), std::end(kDamageStarColour));
  overlay.bytes(data::damage_stars_colors.address, colours);
  overlay.real(data::damage_stars_bob_drag.address, 0.95);
  overlay.real(data::damage_stars_drag.address, 0.9);
  overlay.real(data::damage_stars_fade.address, 0.8);
  overlay.real(data::damage_stars_end_drag.address, 0.7);
  const gbi::Command setup[] = {
      gbi::texture({}),
      gbi::clear_geometry_mode(gbi::kGeometryLighting | gbi::kGeometryCullBack | gbi::kGeometryCullFront),
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::set_combine(final_inputs(kPrimitive, kPrimitive)),
      gbi::set_render_mode(kBlendedMode),
      gbi::end_list(),
  };
  graphics.list(kStarsSetup, setup);
  constexpr int16_t side = kDamageStarHalfSide;
  graphics.put(kStarVertices, quad_vertices(-side, -side, side, side, 0xFFFFFFFF));
  const gbi::Command star[] = {gbi::vertex(kStarVertices, 4, 0), gbi::two_triangles({0, 1, 2}, {0, 2, 3}),
                               gbi::end_list()};
  graphics.list(kStarShape, star);
}

}  // namespace guest::testing::road
