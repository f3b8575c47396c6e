#pragma once

// The map page (page 6): a world map larger than its window, a free cursor moved by the
// stick that picks up the nearest visited location, the location's name in a title window
// and its description in the help box.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

struct PauseMapLocation : guest::Record<PauseMapLocation, 20> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x00);  // map texels
  GUEST_FIELD(int16_t, y, 0x02);
  GUEST_FIELD(uint8_t, route_target, 0x04);  // the location the route leads to
  GUEST_FIELD(uint8_t, route_steps, 0x05);   // 0: no route
  GUEST_FIELD(uint32_t, route, 0x08);        // (dx, dy) signed byte pairs; 0: no route
  GUEST_FIELD(int32_t, progress, 0x0C);      // the second description from this story value on
  GUEST_FIELD(int32_t, area, 0x10);
};
inline constexpr int32_t kPauseMapLocations = 34;

// Overlay data.
GUEST_DATA(guest::kNoSection, 0x8024FA30, pause_map_hud_scripts, guest::GlobalArray<uint32_t, 1>)
inline constexpr guest::GlobalRecordArray<PauseMapLocation, kPauseMapLocations> pause_map_locations{0x802502B8};
GUEST_DATA(kPauseMenuSection, 0x80250590, kPauseMapWindows, guest::addr_t)  // seven descriptors
GUEST_DATA(guest::kNoSection, 0x80270080, pause_map_view_x, guest::Global<double>)        // the initial view's offsets
GUEST_DATA(guest::kNoSection, 0x80270088, pause_map_view_y, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x80270090, pause_map_glide, guest::Global<double>)     // fraction a frame onto the location
GUEST_DATA(guest::kNoSection, 0x80270098, pause_map_centre_x, guest::Global<double>)  // the view centre's offsets
GUEST_DATA(guest::kNoSection, 0x802700A0, pause_map_centre_y, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802700A8, pause_map_right_bound, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802700B0, pause_map_left_bound, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802700B8, pause_map_left_correction, guest::Global<double>)
GUEST_DATA(kPauseMenuSection, 0x802510B0, kPauseMapImage, guest::addr_t)  // 8-bit colour indices, 320 a row
GUEST_DATA(kPauseMenuSection, 0x8026F118, kPauseMapImageRenderState, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026F1B8, kPauseMapMarkerRenderState,
           guest::addr_t)  // marker in tile 0, route dot in 1
GUEST_DATA(kPauseMenuSection, 0x8026F2A0, kPauseMapArrowRenderState, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FEE8, kPauseMapBoxStyle, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80250560, pause_map_arrow_bob, guest::GlobalArray<int32_t, 12>)

// The page's state.
GUEST_DATA(guest::kNoSection, 0x80270700, pause_map_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80270704, pause_map_scroll_x, guest::Global<float>)  // -86 to 0
GUEST_DATA(guest::kNoSection, 0x80270708, pause_map_scroll_y, guest::Global<float>)  // -210 to 0
GUEST_DATA(guest::kNoSection, 0x8027070C, pause_map_home_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80270710, pause_map_home_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80270714, pause_map_cursor_x, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x80270718, pause_map_cursor_y, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8027071C, pause_map_selected, guest::Global<int32_t>)  // -1: none

inline constexpr float kPauseMapScrollMinX = -86.0f, kPauseMapScrollMinY = -210.0f;
inline constexpr int32_t kPauseMapNames = 0x1D00F2;  // + 3 * location; the descriptions follow
// The save words read: the area the player is in, the story's progress, location 0 visited.
inline constexpr int32_t kSaveAreaWord = -169999575, kSaveProgressWord = -170000000, kSaveMapVisitedWord = -129998038;

void pause_map_init(guest::Rdram rdram, MenuPageDesc page);
void pause_map_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_map_update(guest::Rdram rdram, MenuPageDesc page);
void pause_map_cleanup(guest::Rdram rdram, MenuPageDesc page);
// Fills the location's route steps from its point, its route's target and its step
// count (nothing calls it: the overlay's data holds the routes as it made them). A
// location without steps, or without a route buffer, is left alone.
void pause_map_compute_path(guest::Rdram rdram, PauseMapLocation location);
void pause_map_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening);
void pause_map_draw_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t opacity, int32_t darkening);

}  // namespace game
