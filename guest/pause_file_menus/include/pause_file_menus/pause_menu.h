#pragma once

// The pause menu: an overlay loaded at 0x80242BA0 while the field is suspended, reached
// through the lookup. Seven pages, each a MenuPageDesc of the overlay's data: 0 the tab
// bar and 1 to 6 the pages behind its six tabs (stats, badges, items, partners,
// collection, map). The shared state below lives in the overlay's zero-initialised area;
// each page's own words sit with the page.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/section.h"
#include "pause_file_menus/menu_page.h"

namespace game {

GUEST_SECTION(kPauseMenuSection, 6);

inline constexpr guest::addr_t kPauseMenuDescriptor = 0x8007795C;  // its overlay descriptor (game data)

// Pages, as `pause_page_index` names them.
enum PausePage : uint8_t {
  kPauseTabBar = 0,
  kPauseStatsPage = 1,
  kPauseBadgePage = 2,
  kPauseItemPage = 3,
  kPausePartnerPage = 4,
  kPauseCollectionPage = 5,
  kPauseMapPage = 6,
};
inline constexpr int32_t kPausePages = 7;

// Overlay data read by fixed address (it comes with the overlay from the cartridge).
inline constexpr guest::GlobalArray<uint32_t, 8> pause_hud_scripts{0x8024EF60};
inline constexpr guest::GlobalArray<uint32_t, kPausePages> pause_pages{0x8024EF80};
inline constexpr guest::GlobalArray<uint32_t, 256> pause_menu_messages{0x8026F778};

// The shared menu state.
inline constexpr guest::Global<uint32_t> pause_repeat_buttons{0x802700C0};   // after the tutorial filter
inline constexpr guest::Global<uint32_t> pause_pressed_buttons{0x802700C4};  // after the tutorial filter
inline constexpr guest::Global<uint32_t> pause_help_msg{0x802700C8};   // what the current page wants shown; 0 none
inline constexpr guest::Global<uint32_t> pause_help_icon{0x802700CC};  // HUD script beside the help text; 0 none
inline constexpr guest::Global<uint8_t> pause_page_index{0x802700D4};  // the page that receives input
inline constexpr guest::Global<int32_t> pause_tutorial_timer{0x802700E0};
inline constexpr guest::GlobalArray<int32_t, 8> pause_hud_ids{0x802700E8};  // element 0 is the cursor
inline constexpr guest::Global<uint32_t> pause_help_shown_msg{0x80270108};
inline constexpr guest::Global<int32_t> pause_help_max_scroll{0x8027010C};     // lines
inline constexpr guest::Global<int32_t> pause_help_scroll_target{0x80270110};  // lines, always even
inline constexpr guest::Global<int32_t> pause_help_scroll_pos{0x80270114};     // pixels, 16 a line
inline constexpr guest::Global<uint32_t> pause_help_shown_icon{0x80270118};
inline constexpr guest::GlobalArray<int32_t, 3> pause_tutorial_sprites{0x8027011C};

// The menu cursor (overlay data).
inline constexpr guest::Global<int32_t> pause_cursor_x{0x8024EF9C};
inline constexpr guest::Global<int32_t> pause_cursor_y{0x8024EFA0};
inline constexpr guest::Global<int32_t> pause_cursor_opacity{0x8024EFA4};  // 0 to 255
inline constexpr guest::Global<int32_t> pause_cursor_target_x{0x8024EFA8};
inline constexpr guest::Global<int32_t> pause_cursor_target_y{0x8024EFAC};
inline constexpr guest::Global<int32_t> pause_cursor_visible{0x8024EFB0};  // this frame's show request
inline constexpr guest::Global<int32_t> pause_cursor_snap{0x8024EFB4};     // while set, every placement snaps

void pause_menu_init(guest::Rdram rdram);
// One frame of the menu with the buttons newly pressed and the auto-repeat buttons; the
// menu closes itself with the switch to the leave-pause mode.
void pause_menu_step(guest::Rdram rdram, uint32_t pressed, uint32_t repeat);
void pause_cleanup(guest::Rdram rdram);

// What every page uses: the cursor, the easing steps, the message table and the clipped
// textured rectangle of the page drawers.
void pause_set_cursor_visible(guest::Rdram rdram, int32_t request);
GUEST_PENDING(kPauseMenuSection, 0x80242BA0, pause_set_cursor_visible)
void pause_set_cursor_pos_immediate(guest::Rdram rdram, int32_t window, int32_t x, int32_t y);
GUEST_PENDING(kPauseMenuSection, 0x80242BAC, pause_set_cursor_pos_immediate)
void pause_set_cursor_pos(guest::Rdram rdram, int32_t window, int32_t x, int32_t y);
GUEST_PENDING(kPauseMenuSection, 0x80242D04, pause_set_cursor_pos)
int32_t pause_interp_step(guest::Rdram rdram, int32_t distance);
GUEST_PENDING(kPauseMenuSection, 0x80243418, pause_interp_step)
int32_t pause_ease_step_20(guest::Rdram rdram, int32_t distance);
GUEST_PENDING(kPauseMenuSection, 0x8024346C, pause_ease_step_20)
void pause_draw_texrect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                        int32_t t, int32_t dsdx, int32_t dtdy);
GUEST_PENDING(kPauseMenuSection, 0x80244858, pause_draw_texrect)
uint32_t pause_get_menu_msg(guest::Rdram rdram, int32_t n);
GUEST_PENDING(kPauseMenuSection, 0x8024EE80, pause_get_menu_msg)

}  // namespace game
