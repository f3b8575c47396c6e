#pragma once

// The two full-screen overlays, front and back, that cover or stencil the picture
// during fades, map changes and battle starts: each a type (which drawing the
// transition stencil performs), an amount (0.0 to 255.0) and a record with a colour,
// two screen points and an opacity. Nothing here animates them: callers set a new
// amount every frame. A type of -1 or an amount of -1.0 switches an overlay off.

#include "data/messages_items.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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

GUEST_DATA(guest::kNoSection, 0x80156900, screen_overlay_front_type, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80156904, screen_overlay_front_amount, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x80156908, screen_overlay_back_type, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8015690C, screen_overlay_back_amount, guest::Global<float>)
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
// (which, point, x, y, z): the point of a world position on the current camera's viewport.
void screen_overlay_set_point_from_world(guest::Rdram rdram, int32_t which, int32_t point, int32_t x, int32_t y,
                                         int32_t z);
void screen_overlay_set_opacity(guest::Rdram rdram, int32_t which, float opacity);
void screen_overlays_init(guest::Rdram rdram);
void screen_overlay_clear_back_amount(guest::Rdram rdram);
void screen_overlays_frame_update(guest::Rdram rdram);
void screen_overlay_draw_front(guest::Rdram rdram);
void screen_overlay_draw_back(guest::Rdram rdram);

// The overlay types the transition stencil draws; 14 and above draw nothing.
inline constexpr int32_t kStencilFillScreen = 0, kStencilFillViewport = 1, kStencilTwinShapes = 2,
                         kStencilMask1Point = 3, kStencilMask2Centre = 4, kStencilMask3Centre = 5,
                         kStencilMask1PointScreen = 6, kStencilMask2CentreScreen = 7, kStencilMask3CentreScreen = 8,
                         kStencilTwinShapesPoints = 9, kStencilShapePointBlend = 10, kStencilPatternPoint1 = 11,
                         kStencilBlendRect = 12, kStencilPatternPoint0 = 13, kStencilNone = 14;
// The stencil's display lists and constants (the game's data).
GUEST_DATA(guest::kSection2, 0x8014E618, kStencilMask1List, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014E670, kStencilMask2List, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014E6C0, kStencilMask3List, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014E718, kStencilPatternSetupList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014E8F0, kStencilShapeList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014E9A8, kStencilCoverTintedList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014EA48, kStencilCoverList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150ED8, stencil_scale_twin, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150EE0, stencil_scale_points, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150EE8, stencil_scale_blend, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150FA0, stencil_mask_min_zoom, guest::Global<double>)

// Draws a screen overlay of the given type (low byte) and amount with its record (0: none).
void _render_transition_stencil(guest::Rdram rdram, int32_t type, float amount, guest::addr_t overlay);
// The textured mask over the rectangle of camera `camera` (negative: the whole screen),
// its texel (32, 32) on the centre; it grows as the amount falls.
void draw_stencil_mask_rect(guest::Rdram rdram, int32_t x, int32_t y, float amount, int32_t r, int32_t g, int32_t b,
                            int32_t alpha, int32_t camera);
// The previous frame buffer drawn over the rectangle with an alpha; the corners in any
// order, clamped to the screen.
void draw_previous_frame_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha);
void copy_previous_frame_strips(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha);
// The moving pattern of the pattern types, at a point, zoomed by the opacity and as strong as the amount.
void draw_stencil_pattern(guest::Rdram rdram, int32_t mode, int32_t x, int32_t y, float opacity, float amount);
// The pattern's shape list, its off-screen viewport record and its constants (the game's data).
GUEST_DATA(guest::kSection2, 0x8014EDE8, kStencilPatternShapeList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014ED98, kStencilPatternViewport, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x80150F80, stencil_pattern_min_zoom, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150F88, stencil_pattern_pulse_base, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150F90, stencil_pattern_pulse_depth_0, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x80150F98, stencil_pattern_pulse_depth_1, guest::Global<double>)

}  // namespace game
