/*
 * Holds the state of a front and a back screen overlay in guest memory and hands it to the
 * transition stencil renderer when each is drawn. An overlay's type and amount are separate
 * globals, while its colour, two points and opacity sit in a record. Setters just store values,
 * and the draw calls read them, so a change shows at the next draw. screen_overlays_init turns
 * both overlays off; one needs a type and an amount before it can appear, and setting its colour
 * or points alone does not show it.
 */
#include "messages_items/screen_overlays.h"

#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "messages_items/messages.h"

namespace game {

namespace {

// Guards the functions that take an overlay index, so any other value leaves the records and the
// caller's outputs untouched.
bool is_overlay(int32_t which) { return which == kScreenOverlayFront || which == kScreenOverlayBack; }

// Neither overlay is drawn over a full-screen menu.
void draw_overlay(guest::Rdram rdram, guest::Global<int32_t> type, guest::Global<float> amount, int32_t which) {
  // A -1 in either global is enough to keep the overlay off.
  if (type(rdram) == -1 || amount(rdram) == -1.0f)
    return;
  if (static_cast<int8_t>(game_status(rdram).in_battle()) == 2)
    return;
  // The renderer gets the record's guest address, so colour, points and opacity need not be passed
  // one by one.
  call::_render_transition_stencil(rdram, type(rdram) & 0xFF, amount(rdram), screen_overlays(rdram, which).address());
}

}  // namespace

void screen_overlay_set_front(guest::Rdram rdram, int32_t type, float amount) {
  // The mask keeps the type in 0..255, so -1 passed here is stored as 255 and does not switch the
  // overlay off. The off values come from screen_overlays_init, or from an amount of -1.0.
  data::screen_overlay_front_type(rdram) = type & 0xFF;
  data::screen_overlay_front_amount(rdram) = amount;
}
GUEST_FUNCTION(guest::kSection2, 0x80137D88, screen_overlay_set_front)

void screen_overlay_set_back(guest::Rdram rdram, int32_t type, float amount) {
  data::screen_overlay_back_type(rdram) = type & 0xFF;
  data::screen_overlay_back_amount(rdram) = amount;
}
GUEST_FUNCTION(guest::kSection2, 0x80137DA4, screen_overlay_set_back)

void screen_overlay_query(guest::Rdram rdram, int32_t which, guest::addr_t type_out, guest::addr_t amount_out) {
  if (!is_overlay(which))
    return;
  const bool front = which == kScreenOverlayFront;
  // The type goes out as a single byte, so an overlay that is off reports 255 rather than -1. The
  // amount keeps its -1.0 and tells the two apart.
  guest::store<uint8_t>(
      rdram, type_out,
      static_cast<uint8_t>(front ? data::screen_overlay_front_type(rdram) : data::screen_overlay_back_type(rdram)));
  guest::store<float>(rdram, amount_out,
                      front ? data::screen_overlay_front_amount(rdram) : data::screen_overlay_back_amount(rdram));
}
GUEST_FUNCTION(guest::kSection2, 0x80137DC0, screen_overlay_query)

void screen_overlay_set_rgb(guest::Rdram rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  if (!is_overlay(which))
    return;
  const ScreenOverlay overlay = screen_overlays(rdram, which);
  // Each channel keeps its low byte: 256 is stored as 0, not held at 255.
  overlay.color_r() = static_cast<uint8_t>(r);
  overlay.color_g() = static_cast<uint8_t>(g);
  overlay.color_b() = static_cast<uint8_t>(b);
}
GUEST_FUNCTION(guest::kSection2, 0x80137E10, screen_overlay_set_rgb)

void screen_overlay_set_point(guest::Rdram rdram, int32_t which, int32_t point, int32_t x, int32_t y) {
  // Points other than 0 and 1 are dropped, as is an unknown overlay. Coordinates are stored as
  // given, without clamping to the screen.
  if (!is_overlay(which) || (point != 0 && point != 1))
    return;
  const ScreenOverlay overlay = screen_overlays(rdram, which);
  (point == 0 ? overlay.point0_x() : overlay.point1_x()) = x;
  (point == 0 ? overlay.point0_y() : overlay.point1_y()) = y;
}
GUEST_FUNCTION(guest::kSection2, 0x80137E4C, screen_overlay_set_point)

// The world point projected through the current camera onto its viewport.
void screen_overlay_set_point_from_world(guest::Rdram rdram, int32_t which, int32_t point, int32_t x, int32_t y,
                                         int32_t z) {
  if (!is_overlay(which))
    return;
  // The camera is looked up at the time of the call. The stored point does not follow later camera
  // movement, so a moving target needs a call each frame.
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(16);
  // The 16 bytes of frame memory receive four consecutive floats: x, y, z and w. The z value is
  // not used afterwards.
  call::transform_point_homogeneous(rdram, camera.projection(), static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(z), 1.0f, out, out + 4, out + 8, out + 12);
  // Dividing by w gives the perspective: the visible range of x and y becomes -1 to 1.
  const float r = 1.0f / guest::load<float>(rdram, out + 12);
  const float nx = guest::load<float>(rdram, out) * r;
  // Negated because projected y grows upward while screen y grows downward.
  const float ny = -r * guest::load<float>(rdram, out + 4);
  const float w = camera.screen_width(), h = camera.screen_height();
  // Maps -1..1 onto the viewport: with a width of 320, nx = -1 gives screen_x, 0 gives screen_x +
  // 160 and 1 gives screen_x + 320. Points outside the view land outside these bounds and are
  // stored that way.
  const float sx = static_cast<float>(static_cast<double>(w * nx + w) * 0.5 + camera.screen_x());
  const float sy = static_cast<float>(static_cast<double>(h * ny + h) * 0.5 + camera.screen_y());
  if (point == 0 || point == 1)
    call::screen_overlay_set_point(rdram, which, point, guest::trunc_w(sx), guest::trunc_w(sy));
}
GUEST_FUNCTION(guest::kSection2, 0x80137EC0, screen_overlay_set_point_from_world)

void screen_overlay_set_opacity(guest::Rdram rdram, int32_t which, float opacity) {
  if (is_overlay(which))
    screen_overlays(rdram, which).opacity() = opacity;
}
GUEST_FUNCTION(guest::kSection2, 0x801380D4, screen_overlay_set_opacity)

// Both overlays off, their records cleared to black with full opacity (the padding
// byte is left alone).
void screen_overlays_init(guest::Rdram rdram) {
  data::screen_overlay_front_type(rdram) = -1;
  data::screen_overlay_front_amount(rdram) = -1.0f;
  data::screen_overlay_back_type(rdram) = -1;
  data::screen_overlay_back_amount(rdram) = -1.0f;
  for (int32_t which : {kScreenOverlayFront, kScreenOverlayBack}) {
    const ScreenOverlay overlay = screen_overlays(rdram, which);
    overlay.color_r() = 0;
    overlay.color_g() = 0;
    overlay.color_b() = 0;
    overlay.point0_x() = 0;
    overlay.point0_y() = 0;
    overlay.point1_x() = 0;
    overlay.point1_y() = 0;
    // Opacity is kept as a float on a 0 to 255 scale, not 0 to 1.
    overlay.opacity() = 255.0f;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80138108, screen_overlays_init)

// An amount of 0.0 draws nothing; the back type stays.
void screen_overlay_clear_back_amount(guest::Rdram rdram) { data::screen_overlay_back_amount(rdram) = 0.0f; }
GUEST_FUNCTION(guest::kSection2, 0x80138188, screen_overlay_clear_back_amount)

void screen_overlays_frame_update(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection2, 0x80138198, screen_overlays_frame_update)

void screen_overlay_draw_front(guest::Rdram rdram) {
  // Passes the accessors themselves rather than their values; draw_overlay reads the globals
  // through them.
  draw_overlay(rdram, data::screen_overlay_front_type, data::screen_overlay_front_amount, kScreenOverlayFront);
}
GUEST_FUNCTION(guest::kSection2, 0x801381A0, screen_overlay_draw_front)

void screen_overlay_draw_back(guest::Rdram rdram) {
  draw_overlay(rdram, data::screen_overlay_back_type, data::screen_overlay_back_amount, kScreenOverlayBack);
}
GUEST_FUNCTION(guest::kSection2, 0x80138220, screen_overlay_draw_back)

}  // namespace game
