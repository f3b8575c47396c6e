#pragma once

// The map page (page 6): a world map larger than its window, a free cursor moved by the
// stick that picks up the nearest visited location, the location's name in a title window
// and its description in the help box.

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
inline constexpr guest::GlobalArray<uint32_t, 1> pause_map_hud_scripts{0x8024FA30};
inline constexpr guest::GlobalRecordArray<PauseMapLocation, kPauseMapLocations> pause_map_locations{0x802502B8};
inline constexpr guest::addr_t kPauseMapWindows = 0x80250590;         // seven descriptors
inline constexpr guest::Global<double> pause_map_view_x{0x80270080};  // the initial view's offsets
inline constexpr guest::Global<double> pause_map_view_y{0x80270088};
inline constexpr guest::Global<double> pause_map_glide{0x80270090};     // fraction a frame onto the location
inline constexpr guest::Global<double> pause_map_centre_x{0x80270098};  // the view centre's offsets
inline constexpr guest::Global<double> pause_map_centre_y{0x802700A0};
inline constexpr guest::Global<double> pause_map_right_bound{0x802700A8};
inline constexpr guest::Global<double> pause_map_left_bound{0x802700B0};
inline constexpr guest::Global<double> pause_map_left_correction{0x802700B8};
inline constexpr guest::addr_t kPauseMapImage = 0x802510B0;  // 8-bit colour indices, 320 a row
inline constexpr guest::addr_t kPauseMapImageRenderState = 0x8026F118;
inline constexpr guest::addr_t kPauseMapMarkerRenderState = 0x8026F1B8;  // marker in tile 0, route dot in 1
inline constexpr guest::addr_t kPauseMapArrowRenderState = 0x8026F2A0;
inline constexpr guest::addr_t kPauseMapBoxStyle = 0x8026FEE8;
inline constexpr guest::GlobalArray<int32_t, 12> pause_map_arrow_bob{0x80250560};

// The page's state.
inline constexpr guest::Global<int32_t> pause_map_hud{0x80270700};
inline constexpr guest::Global<float> pause_map_scroll_x{0x80270704};  // -86 to 0
inline constexpr guest::Global<float> pause_map_scroll_y{0x80270708};  // -210 to 0
inline constexpr guest::Global<int32_t> pause_map_home_x{0x8027070C};
inline constexpr guest::Global<int32_t> pause_map_home_y{0x80270710};
inline constexpr guest::Global<float> pause_map_cursor_x{0x80270714};
inline constexpr guest::Global<float> pause_map_cursor_y{0x80270718};
inline constexpr guest::Global<int32_t> pause_map_selected{0x8027071C};  // -1: none

inline constexpr float kPauseMapScrollMinX = -86.0f, kPauseMapScrollMinY = -210.0f;
inline constexpr int32_t kPauseMapNames = 0x1D00F2;  // + 3 * location; the descriptions follow
// The save words read: the area the player is in, the story's progress, location 0 visited.
inline constexpr int32_t kSaveAreaWord = -169999575, kSaveProgressWord = -170000000, kSaveMapVisitedWord = -129998038;

void pause_map_init(guest::Rdram rdram, MenuPageDesc page);
void pause_map_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_map_update(guest::Rdram rdram, MenuPageDesc page);
void pause_map_cleanup(guest::Rdram rdram, MenuPageDesc page);
void pause_map_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening);
void pause_map_draw_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t opacity, int32_t darkening);

}  // namespace game
