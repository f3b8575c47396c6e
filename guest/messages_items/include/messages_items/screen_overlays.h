#pragma once

// The two full-screen overlays, front and back, that cover or stencil the picture
// during fades, map changes and battle starts: each a type (which drawing the
// transition stencil performs), an amount (0.0 to 255.0) and a record with a colour,
// two screen points and an opacity. Nothing here animates them: callers set a new
// amount every frame. A type of -1 or an amount of -1.0 switches an overlay off.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct ScreenOverlay : guest::Record<ScreenOverlay, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint8_t, color_r, 0x00);
  GUEST_FIELD(uint8_t, color_g, 0x01);
  GUEST_FIELD(uint8_t, color_b, 0x02);
  GUEST_FIELD(int32_t, point0_x, 0x04);  // screen pixels, y from the top
  GUEST_FIELD(int32_t, point0_y, 0x08);
  GUEST_FIELD(int32_t, point1_x, 0x0C);
  GUEST_FIELD(int32_t, point1_y, 0x10);
  GUEST_FIELD(float, opacity, 0x14);  // 0.0 to 255.0
};

inline constexpr guest::Global<int32_t> screen_overlay_front_type{0x80156900};
inline constexpr guest::Global<float> screen_overlay_front_amount{0x80156904};
inline constexpr guest::Global<int32_t> screen_overlay_back_type{0x80156908};
inline constexpr guest::Global<float> screen_overlay_back_amount{0x8015690C};
// Index 0 is the front overlay's record, 1 the back overlay's.
inline constexpr guest::GlobalRecordArray<ScreenOverlay, 2> screen_overlays{0x8015C790};
inline constexpr int32_t kScreenOverlayFront = 0;
inline constexpr int32_t kScreenOverlayBack = 1;

// The setters keep the type's low byte; a `which` or point other than 0 or 1 changes
// nothing.
void screen_overlay_set_front(guest::Rdram rdram, int32_t type, float amount);
void screen_overlay_set_back(guest::Rdram rdram, int32_t type, float amount);
void screen_overlay_query(guest::Rdram rdram, int32_t which, guest::addr_t type_out, guest::addr_t amount_out);
void screen_overlay_set_rgb(guest::Rdram rdram, int32_t which, int32_t r, int32_t g, int32_t b);
void screen_overlay_set_point(guest::Rdram rdram, int32_t which, int32_t point, int32_t x, int32_t y);
void screen_overlay_set_opacity(guest::Rdram rdram, int32_t which, float opacity);
void screen_overlays_init(guest::Rdram rdram);
void screen_overlay_clear_back_amount(guest::Rdram rdram);
void screen_overlays_frame_update(guest::Rdram rdram);
void screen_overlay_draw_front(guest::Rdram rdram);
void screen_overlay_draw_back(guest::Rdram rdram);

}  // namespace game
