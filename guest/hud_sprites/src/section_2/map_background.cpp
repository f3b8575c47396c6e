// The map background: the palette recoloured for fog, blend or tint, the horizontal
// scroll from the camera's heading and position, and the image drawn in copy mode as
// strips of two texture rectangles each, so that it wraps around; the wavy variant
// shifts every strip sideways by a sine of its index and of a phase that grows per frame.

#include "hud_sprites/map_background.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/models.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/sprite_shading.h"
#include "script_interpreter/background.h"

namespace game {

namespace {

using gbi::TexelFormat;
using gbi::TexelSize;

// One full turn of 360 degrees scrolls four image widths, so the same column returns after each 90
// degrees of heading.
const float kScrollPerDegree = std::bit_cast<float>(0x3C360B61u);  // 1 / 90
const float kScrollHysteresis = std::bit_cast<float>(0x3E99999Au);
// About 0.105 radians, or 6 degrees, so the wave repeats after about 60 draws.
const float kWavePhaseStep = std::bit_cast<float>(0x3DD67744u);
// About 0.419 radians, or 24 degrees, so one wave covers about 15 strips, which is 90 lines.
const float kWaveStripStep = std::bit_cast<float>(0x3ED67744u);
constexpr int32_t kStripTexels = 2048;  // the half of texture memory the palette leaves
constexpr int32_t kWaveStripLines = 6;  // also the lines a full plain strip loads
// Six such rows take 6 * 296 = 1776 bytes and fit the 2048 left beside the palette; a seventh
// would need 2072.
constexpr uint16_t kLoadedLine = 37;    // 64-bit words: 296 texels a row
constexpr uint16_t kLoadedLastTexel = 295;
constexpr uint64_t kDecalRgb = 0xFFFFFFFFFCF87Cull;

struct Rgb {
  int32_t r, g, b;
};

// Each channel must already be 0 to 31, or its high bits spill into the neighbouring channel. The
// low bit is the alpha bit, here set: (31, 0, 0) gives 0xF801.
uint16_t pack(int32_t r, int32_t g, int32_t b) { return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | 1); }

// Reads the source palette and writes to a separate tinted one, so recolouring starts from the
// original colours on each draw and does not accumulate.
void rebuild_palette(guest::Rdram rdram, guest::addr_t palette, bool blend, Rgb target, int32_t amount, Rgb multiply,
                     Rgb add) {
  for (int32_t i = 0; i < 256; ++i) {
    // At the full amount each entry becomes 1, black with the alpha bit set, and neither the
    // source entry nor the target colour is read.
    if (blend && amount == 255) {
      data::background_tinted_palette(rdram, i) = 1;
      continue;
    }
    const uint16_t entry = guest::load<uint16_t>(rdram, palette + 2 * static_cast<uint32_t>(i));
    // The source alpha bit is dropped here, and pack sets it for each entry.
    int32_t r = entry >> 11, g = (entry >> 6) & 31, b = (entry >> 1) & 31;
    if (blend) {
      // The target is 8 bits a channel and the entry 5, so the shift by 3 brings both to the same
      // scale before they are mixed.
      b = call::blend_u16_by_256(rdram, b, target.b >> 3, amount);
      g = call::blend_u16_by_256(rdram, g, target.g >> 3, amount);
      r = call::blend_u16_by_256(rdram, r, target.r >> 3, amount);
    } else {
      // Scales by mul / 256, then adds. With c 31, mul 128 and plus 64 this is 15 + 8 = 23.
      // Because the divisor is 256, a multiplier of 255 turns 31 into 30, which is why recolor
      // leaves a neutral tint switched off.
      const auto tint = [](int32_t c, int32_t mul, int32_t plus) {
        return std::min(((c * mul) >> 8) + (plus >> 3), 31);
      };
      r = tint(r, multiply.r, add.r);
      g = tint(g, multiply.g, add.g);
      b = tint(b, multiply.b, add.b);
    }
    data::background_tinted_palette(rdram, i) = pack(r & 31, g & 31, b & 31);
  }
}

// Decides the recolouring and rebuilds the palette while it is on.
void recolor(guest::Rdram rdram, GameStatusRecord status) {
  guest::Frame frame(rdram);
  // The callees return their results through guest addresses, so the outputs need room in guest
  // memory: four words for the fog, up to eight bytes for the model colours.
  const guest::addr_t words = frame.bytes(16), bytes = frame.bytes(8);
  int32_t mode = 0;
  Rgb fog{}, target{}, multiply{}, add{};
  int32_t fog_amount = 0, amount = 0;
  if (call::fog_active(rdram) != 0) {
    call::fog_color_read(rdram, words, words + 4, words + 8, words + 12);
    fog = {guest::load<int32_t>(rdram, words), guest::load<int32_t>(rdram, words + 4),
           guest::load<int32_t>(rdram, words + 8)};
    // The strength comes from the background status, not from the fourth word that the fog call
    // fills in.
    fog_amount = static_cast<uint16_t>(status.background_status());
    mode |= 1;
  }
  // The model byte chooses one of two recolourings, so the blend bit and the tint bit of mode are
  // not set together.
  const bool blend = guest::load<uint8_t>(rdram, data::current_model_byte(rdram)) < 2;
  Rgb blend_color{};
  int32_t blend_amount = 0;
  if (blend) {
    call::get_model_blend_color(rdram, bytes, bytes + 1, bytes + 2, bytes + 3);
    blend_color = {guest::load<uint8_t>(rdram, bytes), guest::load<uint8_t>(rdram, bytes + 1),
                   guest::load<uint8_t>(rdram, bytes + 2)};
    blend_amount = guest::load<uint8_t>(rdram, bytes + 3);
    if (blend_amount != 0)
      mode |= 2;
  } else {
    call::get_model_tint_color_b(rdram, bytes, bytes + 1, bytes + 2, bytes + 3, bytes + 4, bytes + 5);
    const auto at = [&](uint32_t i) { return static_cast<int32_t>(guest::load<uint8_t>(rdram, bytes + i)); };
    multiply = {at(0), at(1), at(2)};
    add = {at(3), at(4), at(5)};
    // A multiplier of 255 with nothing added counts as no tint.
    if (multiply.r != 255 || multiply.g != 255 || multiply.b != 255 || add.r != 0 || add.g != 0 || add.b != 0)
      mode |= 4;
  }
  switch (mode) {
    case 0:
      // With the flag clear the draw loads the source palette, and no rebuild is needed.
      status.background_flags() &= static_cast<uint16_t>(~kBackgroundTinted);
      break;
    case 1:
      target = fog;
      amount = fog_amount;
      break;
    case 2:
      target = blend_color;
      amount = blend_amount;
      break;
    case 3: {
      const int32_t b = blend_amount;
      // Weighted average with the blend's strength as the weight: fog 100, blend 200 and b 51 give
      // (100 * 204 + 200 * 51) / 255 = 120.
      const auto mix = [&](int32_t f, int32_t c) { return (f * (255 - b) + c * b) / 255; };
      target = {mix(fog.r, blend_color.r), mix(fog.g, blend_color.g), mix(fog.b, blend_color.b)};
      // The strength is averaged with the same weights, moving from the fog's toward b itself:
      // fog_amount 100 and b 51 give 23001 / 255 = 90. At b 255 the fog has no share left.
      amount = (fog_amount * (255 - b) + b * b) / 255;
      break;
    }
    // A tint needs no target, because the rebuild takes multiply and add directly.
    default:
      break;
  }
  if (mode >= 1 && mode <= 4)
    status.background_flags() |= kBackgroundTinted;
  if ((status.background_flags() & kBackgroundTinted) != 0)
    rebuild_palette(rdram, status.background_palette(), blend, target, amount, multiply, add);
}

// The scroll offset, 0 to width - 1, with a hysteresis of 0.3 against the last value.
int32_t scroll_offset(guest::Rdram rdram, int32_t width) {
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const float a = call::wrap_angle_360(rdram, -camera.mode_yaw());
  const float s = call::sine_degrees(rdram, a), c = call::cosine_degrees(rdram, a);
  // Sideways position of the point looked at, measured along the axis the heading gives, plus the
  // camera's screen offset.
  const float p = camera.screen_offset() + camera.look_at().x() * c - camera.look_at().z() * s;
  // At width 320 a heading of 45 degrees gives 160 pixels; sideways movement then counts for a
  // quarter of its distance.
  float v = static_cast<float>(width) * a * kScrollPerDegree - p * 0.25f;
  // The stored value stays put during small changes, so a slow drift still adds up until it passes
  // the limit. With 10.0 stored, 10.2 is ignored and 10.35 is taken.
  if (std::fabs(v - data::background_last_scroll(rdram)) < kScrollHysteresis)
    v = data::background_last_scroll(rdram);
  else
    data::background_last_scroll(rdram) = v;
  // The remainder of a negative number would be negative. Adding whole widths does not change the
  // column: at width 320, -50 becomes 10190, and 10190 % 320 = 270.
  while (v < 0.0f)
    v += static_cast<float>(32 * width);
  return guest::trunc_w(v) % width;
}

// Pixel 80 becomes 320. The mask keeps the 12 bits of the command field, so a negative position
// wraps to a large one: -1 becomes 4092.
uint16_t fixed_10_2(int32_t pixels) { return static_cast<uint16_t>(pixels * 4 & 0xFFF); }

// One strip: its rows loaded, then the two rectangles, each given in 10.2 units.
struct Strip {
  // row is the first line in the source image, top the first line on the screen.
  int32_t row, lines, top;
  int32_t loaded_lines;              // a full strip loads 6 lines whatever it shows
  // The first rectangle ends one pixel before the second begins, because copy mode draws the right
  // edge too.
  int32_t first_right, second_left;  // 10.2
  // Where the first rectangle starts in the image; the second starts at texel 0.
  int32_t first_s;                   // 10.5
};

void append_strip(guest::Rdram rdram, GameStatusRecord status, const Strip& strip) {
  const int32_t width = status.background_width(), x = status.background_x();
  // The image address already points at the strip's first row, so the tile bounds start at row 0
  // for each strip.
  gfx_append(rdram, gbi::set_texture_image(TexelFormat::Ci, TexelSize::Bits8, static_cast<uint32_t>(width),
                                           status.background_pixels() + static_cast<uint32_t>(strip.row * width)));
  const auto tile = [](uint8_t n) { return gbi::set_tile({TexelFormat::Ci, TexelSize::Bits8, kLoadedLine, 0, n}); };
  // Bounds are in quarter texels and include the last one: six lines give (6 - 1) * 4 = 20.
  const gbi::TileFields block{0, 0, 0, kLoadedLastTexel * 4,
                              static_cast<uint16_t>(((strip.loaded_lines - 1) * 4) & 0xFFF)};
  gfx_append(rdram, tile(kSpriteLoadTile));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({kSpriteLoadTile, block.uls, block.ult, block.lrs, block.lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, tile(0));
  gfx_append(rdram, gbi::set_tile_size(block));
  const uint16_t top = fixed_10_2(strip.top), bottom = fixed_10_2(strip.top + strip.lines - 1);
  // Copy mode handles four pixels per step, so an s step of 4.0 in 5.10 still advances one texel
  // per pixel, while t advances by 1.0 per line.
  const gbi::TextureRectangleSteps copy_steps{0, 0, 4 << 10, 1 << 10};
  gbi::TextureRectangleSteps first = copy_steps;
  first.s = static_cast<int16_t>(strip.first_s);
  // The left part of the screen shows the right end of the image. At offset 0 without the wave its
  // right edge lies left of x, and the second rectangle covers the whole width.
  gfx_append(rdram, gbi::texture_rectangle(
                        {0, fixed_10_2(x), top, static_cast<uint16_t>(strip.first_right & 0xFFF), bottom}, first));
  gfx_append(rdram, gbi::texture_rectangle(
                        {0, static_cast<uint16_t>(strip.second_left & 0xFFF), top, fixed_10_2(x + width - 1), bottom},
                        copy_steps));
}

// The strip's first source row, wrapped once past the image's last row.
int32_t source_row(guest::Rdram rdram, int32_t line, int32_t height) {
  int32_t row = static_cast<int16_t>(line + data::background_row_offset(rdram));
  if (row >= height)
    row -= height;
  return row;
}

}  // namespace

// Neither switch touches the phase, so a wave turned on again resumes where it stopped.
void background_wave_on(guest::Rdram rdram) { data::background_wave_enabled(rdram) = 1; }
GUEST_FUNCTION(guest::kSection2, 0x8014720C, background_wave_on)

void background_wave_disable(guest::Rdram rdram) { data::background_wave_enabled(rdram) = 0; }
GUEST_FUNCTION(guest::kSection2, 0x8014721C, background_wave_disable)

// A width of 0, or one above 2048 without the wave (no line fits), draws nothing.
void appendGfx_background_texture(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const int32_t width = status.background_width(), height = status.background_height();
  const bool wave = data::background_wave_enabled(rdram) != 0;
  // This must precede the divisions below: width is a divisor in the scroll and in the line count,
  // and a line count of 0 would divide the height by zero.
  if (width <= 0 || (!wave && width > kStripTexels)) {
    std::fprintf(stderr, "[WARN] background width %d cannot be drawn\n", width);
    return;
  }
  // Must run before the palette is loaded, since it sets the flag that chooses between the two
  // palettes and fills the tinted one.
  recolor(rdram, status);
  const int32_t offset = scroll_offset(rdram, width);
  status.background_scroll() = static_cast<int16_t>(offset);

  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::Copy));
  gfx_append(rdram, gbi::set_texture_perspective(false));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
  gfx_append(rdram, gbi::set_combine(kDecalRgb));
  gfx_append(rdram, gbi::set_render_mode(0));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));
  gfx_append(rdram, gbi::pipe_sync());
  const bool tinted = (status.background_flags() & kBackgroundTinted) != 0;
  gfx_append(rdram, gbi::set_texture_image(
                        TexelFormat::Rgba, TexelSize::Bits16, 1,
                        tinted ? data::background_tinted_palette.address : status.background_palette().get()));
  gfx_append(rdram, gbi::tile_sync());
  gfx_append(rdram, gbi::set_tile({.tmem = kSpritePaletteTmem, .tile = kSpriteLoadTile}));
  gfx_append(rdram, gbi::load_sync());
  // The last index is inclusive and in quarter units, so 255 * 4 loads all 256 entries.
  gfx_append(rdram, gbi::load_tlut({kSpriteLoadTile, 0, 0, 255 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());

  const int32_t x = status.background_x(), y = status.background_y();
  // A width of 296 gives 2048 / 296 = 6 lines; a height of 200 then makes 33 full strips and a
  // rest of 2.
  const int32_t lines = wave ? kWaveStripLines : kStripTexels / width;
  const int32_t full = height / lines, rest = height % lines;
  // Advanced once per draw, before the loop, so the strips of one picture share the same phase.
  if (wave)
    data::background_wave_phase(rdram) = data::background_wave_phase(rdram) + kWavePhaseStep;
  // The pass with i equal to full draws the leftover lines and ends the loop when there are none.
  for (int32_t i = 0; i <= full; ++i) {
    const int32_t strip_lines = i < full ? lines : rest;
    if (strip_lines == 0)
      break;
    Strip strip{
        source_row(rdram, i * lines, height), strip_lines, y + i * lines, i < full ? kWaveStripLines : rest, 0, 0, 0};
    if (wave) {
      const float w =
          call::sine_radians(rdram, static_cast<float>(i) * kWaveStripStep + data::background_wave_phase(rdram));
      // h is the shift in half pixels, with the sine moving it up to 3 pixels either way. Offset
      // 100 and w 0.5 give 203, or 101.5 pixels.
      const int32_t h = guest::trunc_w(2.0f * (3.0f * w + static_cast<float>(offset)));
      // Half pixels times 2 are 10.2 units, and times 16 are 10.5 units. With x 12, width 296 and
      // h 203 the edges are 450 and 454, and first_s is 9472 - 3248 = 6224, texel 194.5.
      strip.first_right = x * 4 + 2 * h - 4;
      strip.second_left = x * 4 + 2 * h;
      strip.first_s = width * 32 - h * 16;
    } else {
      // With x 12, offset 100 and width 296 the first rectangle ends at pixel 111, the second
      // starts at 112, and first_s is 196 * 32, texel 196.
      strip.first_right = (x + offset - 1) * 4;
      strip.second_left = (x + offset) * 4;
      strip.first_s = (width - offset) * 32;
    }
    append_strip(rdram, status, strip);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80145EC0, appendGfx_background_texture)

}  // namespace game
