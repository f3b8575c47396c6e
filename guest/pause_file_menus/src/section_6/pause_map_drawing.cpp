// The map page's map window: the map image through the viewport, the visited locations'
// markers and their routes, the player's marker, the cursor, the scroll arrows and the
// frame.

#include <cmath>

#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/script_interpreter.h"
#include "data/pause_file_menus.h"
#include "game_data/game_status.h"
#include "game_data/script_instance.h"
#include "pause_file_menus/pause_map.h"
#include "pause_page_drawing.h"

namespace game {

namespace pause_map_drawing {

using pause_page_drawing::texrect;

// Appends the map window's drawing to the display list from back to front: image bands, markers
// and routes, the player's HUD element, the cursor and arrows, then the frame. The scroll position
// is cut to whole pixels once, and that pair of offsets places both the image and everything
// pinned to it, so they move together. Whatever lies over the image is drawn under a scissor for
// the viewport and is skipped when no part of the viewport is on the screen.
constexpr int32_t kMapWindow = 41;
constexpr int32_t kViewLeft = 26, kViewTop = 22, kViewWidth = 234, kViewHeight = 111;
// A row is 320 bytes, so a band takes 1280, which fits the 2048 bytes left for texels when a
// palette fills the upper half of texture memory.
constexpr int32_t kBandRows = 4;
constexpr uint32_t kMarkerColor = 0xDC501EFF, kRouteColor = 0xE6BEB4FF;

bool visited(guest::Rdram rdram, int32_t location) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kSaveMapVisitedWord + location) != 0;
}

// Four-row bands of the map image, the last of three, from the map's scrolled place.
void map_image(guest::Rdram rdram, int32_t x, int32_t y, int32_t ix, int32_t iy) {
  gfx_append(rdram, gbi::call_list(data::kPauseMapImageRenderState));
  for (int32_t m = 0; m < kViewHeight; m += kBandRows) {
    // 111 rows make 27 full bands and a short one: at m = 108, 112 passes 111, so h is 3.
    const int32_t h = m + kBandRows > kViewHeight ? kViewHeight - m : kBandRows;
    pause_page_drawing::load_rows(rdram, {data::kPauseMapImage, 320, gbi::TexelSize::Bits8, m - iy, h});
    // load_rows starts the tile at image row m - iy, so the same value is the rectangle's t. With
    // iy = -40, the band at m = 8 shows rows 48 to 51.
    texrect(rdram, x + kViewLeft, y + kViewTop + m, x + kViewLeft + kViewWidth, y + kViewTop + m + h, 0, -ix, m - iy);
    // The next band reloads the texture, so this rectangle must be finished first.
    gfx_append(rdram, gbi::pipe_sync());
  }
}

void marker(guest::Rdram rdram, int32_t cx, int32_t cy, int32_t tile) {
  texrect(rdram, cx - 8, cy - 8, cx + 8, cy + 8, tile, 0, 0);
}

void locations(guest::Rdram rdram, int32_t ox, int32_t oy, uint16_t frame) {
  const int32_t selected = data::pause_map_selected(rdram);
  for (int32_t k = 0; k < kPauseMapLocations; ++k) {
    if (!visited(rdram, k))
      continue;
    const PauseMapLocation l = pause_map_locations(rdram, k);
    // Cycles every 12 frames through 0 to 110, which keeps c + 120 within a byte. At frame 5, c is
    // 50 and the selected marker's colour is (170, 170, 50).
    const uint32_t c = static_cast<uint32_t>((10 * frame) % 120);
    gfx_append(rdram,
               gbi::set_prim_color(k == selected ? (c + 120) << 24 | (c + 120) << 16 | c << 8 | 0xFF : kMarkerColor));
    marker(rdram, ox + l.x(), oy + l.y(), 0);
    gfx_append(rdram, gbi::set_prim_color(kRouteColor));
    if (l.route() == 0)
      continue;
    // Each step is a signed byte pair relative to the dot before it, so the offsets add up: steps
    // (4, 0) and (4, -2) put dots at (4, 0) and (8, -2) from the location.
    int32_t dx = 0, dy = 0;
    for (uint32_t i = 0; i < l.route_steps(); ++i) {
      dx += guest::load<int8_t>(rdram, l.route() + 2 * i);
      dy += guest::load<int8_t>(rdram, l.route() + 2 * i + 1);
      marker(rdram, ox + l.x() + dx, oy + l.y() + dy, 1);
    }
  }
}

// The arrows rest at the viewport's edges and bob outward while the map can scroll their way.
void arrows(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t frame) {
  gfx_append(rdram, gbi::call_list(data::kPauseMapArrowRenderState));
  const int32_t b = data::pause_map_arrow_bob(rdram, frame % 12);
  const float sx = data::pause_map_scroll_x(rdram), sy = data::pause_map_scroll_y(rdram);
  // Scroll runs from 0 down to the minimum. At exactly 0 the left arrow rests, and at the minimum
  // the right one does; the vertical pair works the same way.
  const int32_t bl = sx < 0.0f ? b : 0, br = sx > kPauseMapScrollMinX ? b : 0;
  const int32_t bu = sy < 0.0f ? b : 0, bd = sy > kPauseMapScrollMinY ? b : 0;
  call::pause_map_draw_arrow(rdram, 0, x + 26 - bl, y + height / 2 - 8);
  call::pause_map_draw_arrow(rdram, 1, x + width - 50 + br, y + height / 2 - 8);
  call::pause_map_draw_arrow(rdram, 2, x + width / 2 - 8, y + 24 - bu);
  call::pause_map_draw_arrow(rdram, 3, x + width / 2 - 8, y + height - 44 + bd);
}

}  // namespace pause_map_drawing

void pause_map_draw_contents(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening) {
  using namespace pause_map_drawing;
  const int32_t ix = static_cast<int32_t>(data::pause_map_scroll_x(rdram)),
                iy = static_cast<int32_t>(data::pause_map_scroll_y(rdram));
  const int32_t ox = x + kViewLeft + ix, oy = y + kViewTop + iy;
  const uint16_t frame = game_status(rdram).step_counter();
  map_image(rdram, x, y, ix, iy);

  gfx_append(rdram, gbi::call_list(data::kPauseMapMarkerRenderState));
  if (const auto box = pause_page_drawing::clip_box(x + kViewLeft, y + kViewTop, x + kViewLeft + kViewWidth,
                                                    y + kViewTop + kViewHeight - 1)) {
    pause_page_drawing::scissor(rdram, *box);
    locations(rdram, ox, oy, frame);
    call::hud_element_set_screen_pos(rdram, data::pause_map_hud(rdram), ox + data::pause_map_home_x(rdram),
                                     oy + data::pause_map_home_y(rdram) - 7);
    call::hud_element_draw_keep_scissor(rdram, data::pause_map_hud(rdram));
    // The cursor and arrows appear only while this page has the input.
    if (data::pause_page_index(rdram) == kPauseMapPage) {
      call::pause_set_cursor_pos(rdram, kMapWindow, static_cast<int32_t>(ox + data::pause_map_cursor_x(rdram) - 8),
                                 static_cast<int32_t>(oy + data::pause_map_cursor_y(rdram)));
      arrows(rdram, x, y, width, height, frame);
    }
  }
  // The box is only tested here, to skip a frame that is wholly off the screen; it sets no
  // scissor.
  if (pause_page_drawing::clip_box(x + 18, y + 14, x + 268, y + 140))
    call::ui_box_render(rdram, 0, static_cast<int32_t>(data::kPauseMapBoxStyle), x + 18, y + 14, 0, 250, 126, opacity,
                        darkening, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 320, 240, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024DB1C, pause_map_draw_contents)

}  // namespace game
