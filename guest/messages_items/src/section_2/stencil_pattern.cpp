// The moving pattern of the pattern overlays: a shape rendered three times into a 64 by
// 64 off-screen image (plain, then twice turned and pulsing with the frame counter),
// turned into an intensity texture in place, the image cleared for the next frame, and
// the texture stretched mirrored over the camera's viewport as a black layer.

#include "boot_core/graphics.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/messages_items.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "message_gfx.h"
#include "messages_items/screen_overlays.h"
#include "system_library/frame_buffers.h"
#include "system_library/projection.h"

namespace game {

namespace {

constexpr uint16_t kPatternSize = 64;
// 64 texels x 4 bytes x 16 rows = 4096 bytes, all the texture memory there is, so the 32-bit image
// cannot be loaded in taller bands than this.
constexpr uint32_t kPatternBand = 0x1000;                       // 16 rows of 32-bit texels
constexpr uint64_t kCombineWhite = 0xFFFFFF'FFFF7DBEull;        // colour 1, alpha 1
constexpr uint64_t kCombineCutOut = 0xFFB7FF'FF6F9FCFull;       // colour 0, alpha (prim - texel) x prim
constexpr uint64_t kCombineTexelOpaque = 0xFFFFFF'FFFCFC7Eull;  // colour = texel, alpha 1
constexpr uint64_t kCombineEvenDark = 0xFFEBFF'FFD7F7FBull;     // colour 0, alpha = env + prim
constexpr uint64_t kCombinePatternDark = 0x619AC3'1137F7FBull;  // colour (1 - texel) x prim, alpha texel x env + prim
constexpr uint32_t kRenderModePatternBlend = 0x00504340;
constexpr uint32_t kFillClear = 0xFFFCFFFC;

// The image borrows the start of the depth buffer, 64 x 64 x 4 = 16384 bytes of it, so depths
// stored there do not survive a call of draw_stencil_pattern.
uint32_t pattern_image(guest::Rdram rdram) {
  return call::osVirtualToPhysical_recomp(rdram, data::depth_buffer(rdram));
}

// Wrap, mask and shift are given once and used for both axes; texture memory offset and palette
// stay 0. The line length counts 64-bit words: 8 for a row of 64 8-bit texels, 16 for 32-bit ones,
// whose halves lie in two banks.
gbi::SetTileFields pattern_tile(uint8_t tile, gbi::TexelFormat format, gbi::TexelSize size, uint16_t line,
                                uint8_t wrap = 0, uint8_t mask = 0, uint8_t shift = 0) {
  return {format, size, line, 0, tile, 0, wrap, mask, shift, wrap, mask, shift};
}

// The pop takes off one matrix, so a caller must have pushed exactly one since the last shape. In
// render_shapes that is the model matrix loaded without kMatrixNoPush.
void draw_pattern_shape(guest::Rdram rdram) {
  gfx_append(rdram, {{gbi::call_list(gfx_physical(data::kStencilPatternShapeList)), gbi::pop_matrix(1)}});
}

// The shape three times into the off-screen image: plain, then twice turned and scaled.
void render_shapes(guest::Rdram rdram) {
  const FixedMatrix ortho = next_message_matrix(rdram);
  // x runs from -16 to 0 and y from 0 to 16, so the origin, about which the shapes turn and scale,
  // is the bottom right corner of the view. load_pattern later mirrors the texture about that same
  // side and bottom.
  call::mtx_ortho(rdram, ortho, -16.0f, 0.0f, 0.0f, 16.0f, -1000.0f, 1000.0f, 1.0f);
  const uint32_t image = pattern_image(rdram);
  // The colour image has to be switched before the first shape, or the shapes would land in the
  // frame being drawn. The scissor is in quarter pixels, 64 x 4 = 256, and keeps them inside the
  // image.
  gfx_append(
      rdram,
      {{gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush, gfx_physical(ortho.address())),
        gbi::set_other_mode_h(gbi::kAlphaDither, 0), gbi::set_texture_filter(gbi::TextureFilter::Point),
        gbi::set_texture_perspective(true),
        gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, kPatternSize, image),
        gbi::set_scissor({0, 0, 0, kPatternSize * 4, kPatternSize * 4}),
        gbi::viewport(gfx_physical(data::kStencilPatternViewport)), gbi::set_combine(kCombineWhite)}});
  const FixedMatrix plain = next_message_matrix(rdram);
  // A turn of 0 degrees gives the identity. It is still loaded with a push, so that the pop in
  // draw_pattern_shape has something to take off.
  call::mtx_rotate_axis(rdram, plain, 0.0f, 0.0f, 0.0f, 1.0f);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(plain.address())));
  draw_pattern_shape(rdram);
  gfx_append(rdram, {{gbi::pipe_sync(), gbi::set_combine(kCombineCutOut)}});
  const float counter = static_cast<float>(game_status(rdram).step_counter());
  for (int32_t i = 0; i < 2; ++i) {
    // The counter is taken as degrees. Pass 0 pulses once in 360 steps and pass 1 once in 180,
    // starting 40 degrees ahead: at counter 25 pass 1 stands at 2 x 25 + 40 = 90.
    const float angle = i == 0 ? counter : 2.0f * counter + 40.0f;
    const double depth =
        i == 0 ? data::stencil_pattern_pulse_depth_0(rdram) : data::stencil_pattern_pulse_depth_1(rdram);
    // The scale swings between base - depth and base + depth and is smallest where the sine is 1.
    // The sum is made in double and rounded to float once.
    const float scale =
        static_cast<float>(data::stencil_pattern_pulse_base(rdram) - depth * call::sine_degrees(rdram, angle));
    gfx_append(rdram, gbi::set_prim_color(0xFFFFFFFF));
    // Turn and size need a matrix each, because the display list holds only their addresses and is
    // read after this code has run.
    const FixedMatrix turn = next_message_matrix(rdram);
    // 70 x i is 0 degrees for the first pass and 70 for the second, so the first only pulses.
    call::mtx_rotate_axis(rdram, turn, static_cast<float>(70 * i), 0.0f, 0.0f, 1.0f);
    const FixedMatrix size = next_message_matrix(rdram);
    call::mtx_scale(rdram, size, scale, scale, 1.0f);
    // The turn is pushed and the size multiplied onto it without a push. A second push would leave
    // one matrix on the stack after each shape.
    gfx_append(rdram, {{gbi::matrix(gbi::kMatrixLoad, gfx_physical(turn.address())),
                        gbi::matrix(gbi::kMatrixNoPush, gfx_physical(size.address()))}});
    draw_pattern_shape(rdram);
  }
}

// Each band of 16 rows loaded as 32-bit texels, then drawn over itself as 8-bit intensity.
void convert_to_intensity(guest::Rdram rdram) {
  const uint32_t image = pattern_image(rdram);
  gfx_append(rdram, {{gbi::pipe_sync(), gbi::set_texture_perspective(false),
                      gbi::set_color_image(gbi::TexelFormat::I, gbi::TexelSize::Bits8, kPatternSize, image),
                      gbi::set_scissor({0, 0, 0, kPatternSize * 4, kPatternSize * 4}),
                      gbi::set_combine(kCombineTexelOpaque)}});
  // Tile corners are inclusive and in quarter texels: 63 x 4 and 15 x 4 describe 64 by 16 texels.
  // Tile 7 loads and tile 0 draws, both at the start of texture memory.
  const gbi::TileFields band{7, 0, 0, 63 * 4, 15 * 4};
  const gbi::TileFields band_size{0, 0, 0, 63 * 4, 15 * 4};
  // Working in place needs the bands in rising order. Band k is read from 0x1000 x k, while its
  // 8-bit rows go to 0x400 x k and end before 0x400 x (k + 1), so no unread band is hit. Band 3
  // reads from 0x3000 and writes 0xC00 to 0xFFF, which would spoil band 0 had it not been read
  // already.
  for (uint16_t k = 0; k < 4; ++k) {
    gfx_append(rdram, {{gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, kPatternSize,
                                               image + kPatternBand * k),
                        gbi::set_tile(pattern_tile(7, gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, 16)),
                        gbi::load_sync(), gbi::load_tile(band), gbi::pipe_sync(),
                        gbi::set_tile(pattern_tile(0, gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, 16)),
                        gbi::set_tile_size(band_size), gbi::pipe_sync()}});
    // The texture starts at 0, 0 for every band, since each is loaded to the same place; only the
    // rows on screen move, 16 to 32 for k = 1. A step of 0x400 is one texel per pixel.
    gfx_append(rdram, gbi::texture_rectangle({0, 0, static_cast<uint16_t>(16 * k * 4), kPatternSize * 4,
                                              static_cast<uint16_t>((16 * k + 16) * 4)},
                                             {0, 0, 0x400, 0x400}));
    gfx_append(rdram, gbi::pipe_sync());
  }
}

// The intensity texture on tiles 7 and 0, mirrored and clamped, 128 by 128 texels on tile 0.
void load_pattern(guest::Rdram rdram) {
  // Mask 6 repeats after 64 texels and the mirror reads texel 64 as 63 and 127 as 0. Shift 15
  // doubles incoming coordinates, which the arithmetic in draw_stencil_pattern relies on.
  const uint8_t mirror_clamp = 3, mask = 6, shift = 15;
  // The 8-bit texture is 4096 bytes and fits in one load. The last tile size ends at texel 127, so
  // clamping begins only after the mirrored half, and the area outside the pattern repeats its
  // edge texels.
  gfx_append(rdram,
             {{gbi::set_texture_image(gbi::TexelFormat::I, gbi::TexelSize::Bits8, kPatternSize, pattern_image(rdram)),
               gbi::set_tile(pattern_tile(7, gbi::TexelFormat::I, gbi::TexelSize::Bits8, 8, mirror_clamp, mask, shift)),
               gbi::load_sync(), gbi::load_tile({7, 0, 0, 63 * 4, 63 * 4}), gbi::pipe_sync(),
               gbi::set_tile(pattern_tile(0, gbi::TexelFormat::I, gbi::TexelSize::Bits8, 8, mirror_clamp, mask, shift)),
               gbi::set_tile_size({0, 0, 0, 63 * 4, 63 * 4}), gbi::set_tile_size({0, 0, 0, 127 * 4, 127 * 4}),
               gbi::pipe_sync()}});
}

// This may run only after load_pattern: from then on the texture is read from texture memory and
// the image is free. It leaves fill mode and the off-screen colour image in force, both of which
// the caller has to replace.
void clear_pattern_image(guest::Rdram rdram) {
  gfx_append(rdram,
             {{gbi::set_cycle_type(gbi::CycleType::Fill), gbi::set_render_mode(0),
               gbi::set_color_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits32, kPatternSize, pattern_image(rdram)),
               gbi::set_fill_color(kFillClear), gbi::fill_rectangle(0, 0, 63 * 4, 63 * 4), gbi::pipe_sync()}});
}

}  // namespace

void draw_stencil_pattern(guest::Rdram rdram, int32_t mode, int32_t x, int32_t y, float opacity, float amount) {
  // Zero opacity leaves before any command is added, so the depth buffer is not touched either.
  if (opacity == 0.0f)
    return;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const int32_t width = camera.screen_width(), height = camera.screen_height();
  const int32_t left = camera.screen_x(), top = camera.screen_y();
  int32_t cx = x, cy = y;
  float d;
  if (mode != 0) {
    // The centre slides from the middle of the view at low opacity to (x, y) at 255. With width
    // 320, x = 100 and opacity 127.5 it is 100 + 60 x 0.5 = 130.
    cx = guest::trunc_w(static_cast<float>(x) + static_cast<float>(width / 2 - x) * (255.0f - opacity) / 255.0f);
    cy = guest::trunc_w(static_cast<float>(y) + static_cast<float>(height / 2 - y) * (255.0f - opacity) / 255.0f);
    // d is the magnification: close to 10 at low opacity and 0.5 at 255, so the pattern closes in
    // as the opacity rises.
    d = (255.0f - opacity) * 9.5f / 255.0f + 0.5f;
  } else {
    // At opacity 255 d is just the stored minimum. It divides further down, so that value must not
    // be zero.
    d = static_cast<float>(static_cast<double>((255.0f - opacity) * 10.0f / 255.0f) +
                           data::stencil_pattern_min_zoom(rdram));
  }
  render_shapes(rdram);
  convert_to_intensity(rdram);
  load_pattern(rdram);
  clear_pattern_image(rdram);
  // At full opacity in mode 0 the texture is left out, and the whole viewport gets the one alpha
  // env + prim.
  const bool even = opacity == 255.0f && mode == 0;
  // Drawing returns to the frame buffer here, with one-cycle mode in place of fill mode; a
  // textured rectangle needs both.
  gfx_append(rdram, {{frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))),
                      gbi::set_scissor({0, 0, 0, 320 * 4, 240 * 4}), gbi::set_cycle_type(gbi::CycleType::OneCycle),
                      gbi::set_other_mode_h(gbi::kColorDither, 0), gbi::set_other_mode_h(gbi::kAlphaDither, 0),
                      gbi::set_other_mode_h(gbi::kTextureFilter, 0x3000), gbi::set_render_mode(kRenderModePatternBlend),
                      gbi::set_combine(even ? kCombineEvenDark : kCombinePatternDark)}});
  // Primitive alpha is the darkness where the texel is 0, and environment alpha is what a full
  // texel adds. With opacity and amount 255 they are 63 and 191, so the alpha runs from 63 to 254.
  // The primitive's colour bytes are 0, which keeps the layer black.
  const float quarter = opacity * 0.5f * 0.5f;
  gfx_append(
      rdram,
      {{gbi::set_prim_color(static_cast<uint8_t>(guest::trunc_w(quarter * amount / 255.0f))),
        gbi::set_env_color(0xFFFFFF00u | static_cast<uint8_t>(guest::trunc_w((255.0f - quarter) * amount / 255.0f)))}});
  // Coordinates have 5 fraction bits. At the centre the result is 1024, or 32 texels, doubled by
  // the tile shift to 64, the fold of the mirrored pattern. At d = 0.5 a distance of 320 pixels
  // gives 20480 + 1024, still inside int16_t; a smaller d uses up that range sooner.
  const auto coordinate = [d](int32_t screen, int32_t centre, float offset) {
    return static_cast<int16_t>(guest::trunc_w(static_cast<float>((screen - centre) * 32) / d + offset + 1024.0f));
  };
  const float offset = mode != 0 ? 0.0f : 16.0f;
  const int32_t sx = mode != 0 ? 9 : 12, sy = mode != 0 ? 32 : 19;
  // 1024 is one texel per pixel before the tile's doubling. d = 0.5 gives 2048, four texels a
  // pixel, so the 128 texels span 32 pixels; d = 10 gives 102 and spans about 640.
  const int16_t step = static_cast<int16_t>(guest::trunc_w(1024.0f / d));
  gfx_append(rdram, gbi::texture_rectangle(
                        {0, static_cast<uint16_t>(left * 4), static_cast<uint16_t>(top * 4),
                         static_cast<uint16_t>((left + width) * 4), static_cast<uint16_t>((top + height) * 4)},
                        {coordinate(sx, cx, offset), coordinate(sy, cy, offset), step, step}));
}
GUEST_FUNCTION(guest::kSection2, 0x80138E54, draw_stencil_pattern)

}  // namespace game
