/*
 * Appends the display-list commands that open a frame, and filters a captured picture on the CPU.
 * A normal frame clears the depth buffer, paints the background and blacks out the screen around
 * it. A capture instead moves through states held in the background flags across calls: a request
 * pass drawn over the second frame buffer, a CPU filter that writes the picture into the depth
 * buffer, then a redraw from there with a rising fade. The depth buffer thus holds either depth or
 * the picture, so the clearing path and the capture path must stay exclusive. The filters hand
 * pixels to their helpers as four-byte samples in guest memory.
 */
#include "boot_core/frame_setup.h"

#include <algorithm>

#include "boot_core/graphics.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"

namespace game {

namespace {

using gbi::CycleType;
using gbi::TexelFormat;
using gbi::TexelSize;

// A fill rectangle over the inclusive corners (x0, y0)-(x1, y1).
void append_fill(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Rectangle corners are 10.2 fixed point: 319 becomes 1276 (0x4FC). The mask keeps ten bits, so
  // a negative corner would wrap to a large one (-1 gives 1023); callers pass on-screen values.
  const auto q = [](int32_t v) { return (static_cast<uint32_t>(v) & 0x3FF) << 2; };
  gfx_append(rdram, gbi::fill_rectangle(q(x0), q(y0), q(x1), q(y1)));
}

void append_normal_list(guest::Rdram rdram) {
  const uint32_t z = data::depth_buffer(rdram);
  // The RDP clears depth by treating the depth buffer as a colour image and filling it. The fill
  // colour holds two 16-bit pixels, hence 0xFFFC twice. The last command must point the colour
  // image back at the drawn frame buffer, or the background below would land in the depth buffer.
  const gbi::Command clear_depth[] = {
      gbi::set_depth_image(gfx_physical(z)),
      gbi::set_cycle_type(CycleType::Fill),
      gbi::set_render_mode(0),
      frame_color_image(gfx_physical(z)),
      gbi::set_fill_color(0xFFFCFFFC),
      kFullScreenFill,
      gbi::pipe_sync(),
      frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))),
  };
  gfx_append(rdram, clear_depth);

  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const auto channel = [&](int32_t i) {
    return static_cast<uint32_t>(static_cast<int32_t>(camera.background_color(i)));
  };
  // Packs 8-bit channels into 5-5-5-1 by keeping the top five bits of each. Red 255, green 128,
  // blue 0 give 0xF800 | 0x0400 = 0xFC00; doubled for two pixels, with both alpha bits set, the
  // fill colour is 0xFC01FC01.
  const uint32_t c = ((channel(0) << 8) & 0xF800) | ((channel(1) << 3) & 0x07C0) | ((channel(2) >> 2) & 0x003E);
  gfx_append(rdram, gbi::set_fill_color((c << 16) | c | 0x00010001));

  // The background rectangle within the camera's, on screen.
  const GameStatusRecord status = game_status(rdram);
  const int32_t bx = status.background_x(), by = status.background_y();
  const int32_t cx = camera.screen_x(), cy = camera.screen_y();
  // x1 and y1 lie one past the last pixel, which is why the inclusive fills below subtract 1. A
  // background at x 12, 296 wide, inside a full-screen camera gives x0 = 12 and x1 = 308.
  const auto [x0, y0, x1, y1] = clamp_to_screen(
      {std::max(bx, cx), std::max(by, cy), std::min(bx + status.background_width(), cx + camera.screen_width()),
       std::min(by + status.background_height(), cy + camera.screen_height())});
  if ((status.background_flags() & kBackgroundImagePresent) != 0)
    call::appendGfx_background_texture(rdram);
  else
    append_fill(rdram, x0, y0, x1 - 1, y1 - 1);

  // Fill mode is set again here so that the bands don't depend on the state the background image
  // routine leaves behind.
  const gbi::Command black[] = {
      gbi::pipe_sync(), gbi::set_cycle_type(CycleType::Fill), gbi::set_render_mode(0), gbi::set_fill_color(0x00010001),
      gbi::pipe_sync(),
  };
  gfx_append(rdram, black);
  // Black bands on the sides the rectangle leaves open, each followed by a no-op.
  const auto band = [&](int32_t ax, int32_t ay, int32_t bx1, int32_t by1) {
    append_fill(rdram, ax, ay, bx1, by1);
    gfx_append(rdram, gbi::no_op());
  };
  // The top and bottom bands span the full width and the side bands only rows y0 to y1 - 1, so no
  // pixel is filled twice. With x0 = 12 and x1 = 308 the sides cover columns 0-11 and 308-319.
  if (y0 > 0)
    band(0, 0, 319, y0 - 1);
  if (x0 > 0)
    band(0, y0, x0 - 1, y1 - 1);
  if (x1 < 320)
    band(x1, y0, 319, y1 - 1);
  if (y1 < 240)
    band(0, y1, 319, 239);
}

// Draws over the second buffer of the list, the one capture_filter_edges later reads as its
// coverage image. Depth comes from the primitive for this one rectangle, and the depth source is
// put back to 0 at the end so that later drawing doesn't inherit it. The corner is 320 x 240
// rather than 319 x 239 because one-cycle mode leaves out the far edge that fill mode includes.
void append_capture_request(guest::Rdram rdram) {
  const gbi::Command commands[] = {
      gbi::pipe_sync(),
      frame_color_image(guest::load<uint32_t>(rdram, data::frame_buffer_list(rdram) + 4)),
      gbi::set_cycle_type(CycleType::OneCycle),
      gbi::set_blend_color(0x808080FF),
      gbi::set_prim_depth(0xFFFF, 0xFFFF),
      gbi::set_other_mode_l(gbi::kDepthSource, gbi::kDepthSource.value(1)),  // the primitive depth
      gbi::set_render_mode(0x0FA54040),
      gbi::fill_rectangle(0, 0, 320 * 4, 240 * 4),
      gbi::pipe_sync(),
      gbi::set_other_mode_l(gbi::kDepthSource, 0),
  };
  gfx_append(rdram, commands);
}

// Forty strips of 320 x 6 texels, one texture load each.
void append_image_strips(guest::Rdram rdram, guest::addr_t image, bool copy_cycle) {
  // Texture memory is 4096 bytes and a strip takes 320 * 6 * 2 = 3840, so six rows are the most
  // that fit at this width; 40 strips make 240 rows. Tile 7 serves only the load and tile 0
  // describes the same texels for drawing.
  for (uint32_t k = 0; k < 40; ++k) {
    // Rows of 320 16-bit texels are 80 TMEM words; the strip is 320 x 6 (10.2: 0x4FC x 0x14).
    const gbi::Command load[] = {
        gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 320, image + 3840 * k),
        gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, 80, 0, 7}),
        gbi::load_sync(),
        gbi::load_tile({7, 0, 0, 319 * 4, 5 * 4}),
        gbi::pipe_sync(),
        gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, 80, 0, 0}),
        gbi::set_tile_size({0, 0, 0, 319 * 4, 5 * 4}),
    };
    gfx_append(rdram, load);
    const uint16_t top = static_cast<uint16_t>(24 * k);
    if (copy_cycle)  // copy mode steps four texels a pixel and draws the inclusive corner
      gfx_append(rdram,
                 gbi::texture_rectangle({0, 0, top, 319 * 4, static_cast<uint16_t>(top + 20)}, {0, 0, 0x1000, 0x0400}));
    else
      gfx_append(rdram, gbi::texture_rectangle({0, 0, top, 320 * 4, static_cast<uint16_t>(top + 24)},
                                               {-32, 0, 0x0400, 0x0400}));
    gfx_append(rdram, gbi::pipe_sync());
  }
}

// Draws the filtered picture that capture_filter_edges left in the depth buffer, over a screen
// first filled with black. Each call raises the fade by 16 up to 128, so from 0 it takes eight
// calls to reach the limit; the value goes into the low byte of the primitive colour, its alpha.
void append_capture_shown(guest::Rdram rdram) {
  const uint32_t fade = std::min<uint32_t>(data::capture_fade(rdram) + 16, 128);
  data::capture_fade(rdram) = fade;
  const gbi::Command commands[] = {
      gbi::pipe_sync(),
      kFullScreenScissor,
      gbi::set_cycle_type(CycleType::Fill),
      gbi::set_render_mode(0),
      frame_color_image(data::drawn_frame_buffer(rdram)),
      gbi::set_fill_color(0x00010001),
      kFullScreenFill,
      gbi::set_cycle_type(CycleType::OneCycle),
      gbi::set_texture_perspective(false),
      gbi::set_texture_lut(gbi::TlutType::None),
      gbi::set_render_mode(0x0F0A4000),
      gbi::set_combine(0x357E6A12FCFCBE),
      gbi::set_prim_color(0x28282800 | (fade & 0xFF)),
      gbi::set_texture_filter(gbi::TextureFilter::Point),
  };
  gfx_append(rdram, commands);
  append_image_strips(rdram, data::depth_buffer(rdram), false);
}

// Mirrors the four bytes capture_sample_pixel writes: red, green and blue as 5-bit values, then
// coverage from 0 to 15.
struct Sample {
  int32_t channel[3];
  int32_t coverage;
};

Sample read_sample(guest::Rdram rdram, guest::addr_t address) {
  return Sample{{guest::load<uint8_t>(rdram, address), guest::load<uint8_t>(rdram, address + 1),
                 guest::load<uint8_t>(rdram, address + 2)},
                guest::load<uint8_t>(rdram, address + 3)};
}

// Channels are not masked here, so each must already be 0 to 31 or it would spill into its
// neighbour. Red 31 alone gives 0xF801, the low bit being alpha.
void store_pixel(guest::Rdram rdram, guest::addr_t output, const int32_t rgb[3]) {
  guest::store<uint16_t>(rdram, output, static_cast<uint16_t>(rgb[0] << 11 | rgb[1] << 6 | rgb[2] << 1 | 1));
}

}  // namespace

// Segment 0 is set to base 0 first because the two list addresses are themselves resolved through
// segment 0.
void gfx_append_base_lists(guest::Rdram rdram) {
  gfx_append(rdram, gbi::segment(0, 0));
  gfx_append(rdram, gbi::call_list(0x00074230));
  gfx_append(rdram, gbi::call_list(0x00074210));
}
GUEST_FUNCTION(guest::kMainSection, 0x800271A0, gfx_append_base_lists)

void gfx_append_frame_setup(guest::Rdram rdram) {
  gfx_append(rdram, kFullScreenScissor);
  const GameStatusRecord status = game_status(rdram);
  // A request takes at least two calls. Its commands are only appended now and drawn later, so the
  // CPU filter, which reads the resulting pixels, waits for the next call. That call filters,
  // resets the fade and already shows the picture. Nothing here leaves the shown state; the flags
  // have to be changed elsewhere.
  switch (status.background_flags() & kCaptureStateMask) {
    case kCaptureFiltering: {
      const guest::addr_t list = data::frame_buffer_list(rdram);
      call::capture_filter_edges(rdram, guest::load<uint32_t>(rdram, list), guest::load<uint32_t>(rdram, list + 4),
                                 data::depth_buffer(rdram));
      data::capture_fade(rdram) = 0;
      // The mask 0xFF0F clears bits 4 to 7, where the capture state lives, and keeps the other
      // background flags.
      status.background_flags() = static_cast<uint16_t>((status.background_flags() & 0xFF0F) | kCaptureShown);
      append_capture_shown(rdram);
      break;
    }
    case kCaptureShown:
      append_capture_shown(rdram);
      break;
    case kCaptureRequested:
      append_capture_request(rdram);
      status.background_flags() = static_cast<uint16_t>((status.background_flags() & 0xFF0F) | kCaptureFiltering);
      break;
    default:
      // With drawing switched off only the colour image is set; the early return also skips the
      // closing sync.
      if ((data::game_flags(rdram) & kFlagDrawNothing) != 0) {
        gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
        return;
      }
      append_normal_list(rdram);
      break;
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kMainSection, 0x80027E10, gfx_append_frame_setup)

void capture_sample_pixel(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, int32_t row, int32_t column,
                          guest::addr_t sample) {
  // A row is 320 pixels of two bytes, so row 1, column 2 is at byte 644. There is no bounds check:
  // callers keep the coordinates inside the image.
  const guest::addr_t offset = static_cast<guest::addr_t>(row * 640 + column * 2);
  const uint16_t p = guest::load<uint16_t>(rdram, colour + offset);
  const uint16_t q = guest::load<uint16_t>(rdram, coverage + offset);
  guest::store<uint8_t>(rdram, sample, static_cast<uint8_t>(p >> 11));
  guest::store<uint8_t>(rdram, sample + 1, static_cast<uint8_t>((p >> 6) & 31));
  guest::store<uint8_t>(rdram, sample + 2, static_cast<uint8_t>((p >> 1) & 31));
  // Bits 2 to 5 of the coverage image become the coverage value. Bit 0x20 lands on 8, so a pixel
  // without that bit, which is what the filters test for, yields 0 to 7.
  guest::store<uint8_t>(rdram, sample + 3, static_cast<uint8_t>((q >> 2) & 15));
}
GUEST_FUNCTION(guest::kMainSection, 0x800271FC, capture_sample_pixel)

void capture_resolve_pixel(guest::Rdram rdram, guest::addr_t samples, uint32_t centre, guest::addr_t output) {
  // The centre sample arrives as one word with red in the top byte and coverage in the lowest, the
  // order in which its bytes were stored.
  const int32_t v = static_cast<int32_t>(centre & 0xFF);
  int32_t result[3];
  for (int32_t ch = 0; ch < 3; ++ch) {
    const int32_t m = static_cast<int32_t>((centre >> (24 - 8 * ch)) & 0xFF);
    int32_t bins[32] = {};
    for (guest::addr_t i = 0; i < 6; ++i) {
      const Sample s = read_sample(rdram, samples + 4 * i);
      // Only neighbours whose coverage is exactly 8 vote; the histogram then yields them in sorted
      // order without a sort.
      if (s.coverage == 8)
        ++bins[s.channel[ch] & 31];
    }
    int32_t lo = m, hi = m;
    int32_t smallest = 0;
    while (smallest < 32 && bins[smallest] == 0)
      ++smallest;
    if (smallest < 32) {
      // One copy of the smallest value is dropped before both searches. With fewer than two voters
      // nothing is left, lo and hi stay at m, and the pixel keeps its own colour.
      --bins[smallest];
      for (int32_t b = smallest; b < 32; ++b) {
        if (bins[b] != 0) {
          lo = std::min(m, b);
          break;
        }
      }
    }
    for (int32_t b = 31; b >= 0; --b) {
      if (bins[b] != 0) {
        hi = std::max(m, b);
        break;
      }
    }
    // Since lo <= m <= hi, k also lies between lo and hi. For m = 10, voters 4, 6 and 20, and
    // coverage 4: lo = 6, hi = 20, k = 16, and the result is (4 * 16 + 4 * 10) >> 3 = 13. Less
    // coverage gives k more weight. With coverage 0 to 8 both weights are non-negative and the
    // result stays within 5 bits.
    const int32_t k = hi + lo - m;
    result[ch] = ((8 - v) * k + v * m) >> 3;
  }
  store_pixel(rdram, output, result);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002725C, capture_resolve_pixel)

void capture_filter_edges(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, guest::addr_t output) {
  guest::Frame frame(rdram);
  const guest::addr_t neighbours = frame.bytes(6 * 4);
  const guest::addr_t centre = frame.bytes(4);
  constexpr int32_t kAround[6][2] = {{-1, -1}, {-1, 1}, {0, -2}, {0, 2}, {1, -1}, {1, 1}};
  // The neighbours reach one row and two columns away, so the loops stop short of the borders.
  // Border pixels are not written and keep whatever the output buffer held.
  for (int32_t y = 1; y <= 238; ++y) {
    for (int32_t x = 2; x <= 317; ++x) {
      const guest::addr_t offset = static_cast<guest::addr_t>((320 * y + x) * 2);
      if ((guest::load<uint16_t>(rdram, coverage + offset) & 0x20) != 0) {
        guest::store<uint16_t>(rdram, output + offset, guest::load<uint16_t>(rdram, colour + offset) | 1);
        continue;
      }
      for (guest::addr_t i = 0; i < 6; ++i)
        call::capture_sample_pixel(rdram, colour, coverage, y + kAround[i][0], x + kAround[i][1], neighbours + 4 * i);
      call::capture_sample_pixel(rdram, colour, coverage, y, x, centre);
      call::capture_resolve_pixel(rdram, neighbours, guest::load<uint32_t>(rdram, centre), output + offset);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800279B4, capture_filter_edges)

void capture_median_pixel(guest::Rdram rdram, guest::addr_t samples, guest::addr_t output) {
  int32_t result[3];
  for (int32_t ch = 0; ch < 3; ++ch) {
    int32_t bins[32] = {};
    for (guest::addr_t i = 0; i < 9; ++i)
      ++bins[read_sample(rdram, samples + 4 * i).channel[ch] & 31];
    // The median of nine is the fifth value in order, so the walk stops once more than four are
    // counted. Samples 1, 1, 2, 3, 7, 9, 9, 20, 31 reach a count of 5 at 7. Channels are handled
    // apart, so the resulting colour need not be one of the nine.
    int32_t count = 0, b = 0;
    for (; b < 32; ++b) {
      count += bins[b];
      if (count > 4)
        break;
    }
    result[ch] = b;
  }
  store_pixel(rdram, output, result);
}
GUEST_FUNCTION(guest::kMainSection, 0x80027600, capture_median_pixel)

void capture_filter_median(guest::Rdram rdram, guest::addr_t colour, guest::addr_t coverage, guest::addr_t output) {
  guest::Frame frame(rdram);
  const guest::addr_t block = frame.bytes(9 * 4);
  for (int32_t y = 1; y <= 238; ++y) {
    for (int32_t x = 1; x <= 318; ++x) {
      const guest::addr_t offset = static_cast<guest::addr_t>((320 * y + x) * 2);
      // A pixel counts as an edge when it or its left or right neighbour lacks bit 0x20; others
      // are copied with alpha set.
      bool edge = false;
      for (int32_t dx = -1; dx <= 1; ++dx)
        edge = edge || (guest::load<uint16_t>(rdram, coverage + offset + 2 * dx) & 0x20) == 0;
      if (!edge) {
        guest::store<uint16_t>(rdram, output + offset, guest::load<uint16_t>(rdram, colour + offset) | 1);
        continue;
      }
      // Walks the 3 x 3 block row by row: i = 5 is the same row, one column to the right.
      for (int32_t i = 0; i < 9; ++i)
        call::capture_sample_pixel(rdram, colour, coverage, y + i / 3 - 1, x + i % 3 - 1,
                                   block + 4 * static_cast<guest::addr_t>(i));
      call::capture_median_pixel(rdram, block, output + offset);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80027774, capture_filter_median)

void gfx_append_image_copy(guest::Rdram rdram, guest::addr_t source, guest::addr_t destination) {
  const gbi::Command commands[] = {
      gbi::pipe_sync(),
      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
      frame_color_image(destination),
      gbi::set_cycle_type(CycleType::Copy),
      gbi::set_texture_perspective(false),
      gbi::set_texture_lut(gbi::TlutType::None),
      gbi::set_render_mode(0),
      gbi::set_texture_filter(gbi::TextureFilter::Point),
  };
  gfx_append(rdram, commands);
  append_image_strips(rdram, source, true);
}
GUEST_FUNCTION(guest::kMainSection, 0x80027BAC, gfx_append_image_copy)

}  // namespace game
