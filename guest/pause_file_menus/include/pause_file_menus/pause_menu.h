#pragma once

// The pause menu: an overlay loaded at 0x80242BA0 while the field is suspended, reached
// through the lookup. Seven pages, each a MenuPageDesc of the overlay's data: 0 the tab
// bar and 1 to 6 the pages behind its six tabs (stats, badges, items, partners,
// collection, map). The shared state below lives in the overlay's zero-initialised area;
// each page's own words sit with the page.

#include "data/pause_file_menus.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "pause_file_menus/menu_page.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_SECTION(kPauseMenuSection, 6);

// Its overlay descriptor (game data).
GUEST_DATA(guest::kMainSection, 0x8007795C, kPauseMenuDescriptor, guest::addr_t)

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
GUEST_DATA(guest::kNoSection, 0x8024EF60, pause_hud_scripts, guest::GlobalArray<uint32_t, 8>)
inline constexpr guest::GlobalArray<uint32_t, kPausePages> pause_pages{0x8024EF80};
GUEST_DATA(guest::kNoSection, 0x8026F778, pause_menu_messages, guest::GlobalArray<uint32_t, 256>)
// The display lists of the nine caption labels' images.
inline constexpr int32_t kPauseLabels = 9;
GUEST_DATA(guest::kNoSection, 0x8026F8D4, pause_label_lists, guest::GlobalArray<uint32_t, 9>)

// The shared menu state.
GUEST_DATA(guest::kNoSection, 0x802700C0, pause_repeat_buttons, guest::Global<uint32_t>)   // after the tutorial filter
GUEST_DATA(guest::kNoSection, 0x802700C4, pause_pressed_buttons, guest::Global<uint32_t>)  // after the tutorial filter
GUEST_DATA(guest::kNoSection, 0x802700C8, pause_help_msg, guest::Global<uint32_t>)   // what the current page wants shown; 0 none
GUEST_DATA(guest::kNoSection, 0x802700CC, pause_help_icon, guest::Global<uint32_t>)  // HUD script beside the help text; 0 none
GUEST_DATA(guest::kNoSection, 0x802700D4, pause_page_index, guest::Global<uint8_t>)  // the page that receives input
GUEST_DATA(guest::kNoSection, 0x802700E0, pause_tutorial_timer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802700E8, pause_hud_ids, guest::GlobalArray<int32_t, 8>)  // element 0 is the cursor
GUEST_DATA(guest::kNoSection, 0x80270108, pause_help_shown_msg, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8027010C, pause_help_max_scroll, guest::Global<int32_t>)     // lines
GUEST_DATA(guest::kNoSection, 0x80270110, pause_help_scroll_target, guest::Global<int32_t>)  // lines, always even
GUEST_DATA(guest::kNoSection, 0x80270114, pause_help_scroll_pos, guest::Global<int32_t>)     // pixels, 16 a line
GUEST_DATA(guest::kNoSection, 0x80270118, pause_help_shown_icon, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8027011C, pause_tutorial_sprites, guest::GlobalArray<int32_t, 3>)

// The menu cursor (overlay data).
GUEST_DATA(guest::kNoSection, 0x8024EF9C, pause_cursor_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024EFA0, pause_cursor_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024EFA4, pause_cursor_opacity, guest::Global<int32_t>)  // 0 to 255
GUEST_DATA(guest::kNoSection, 0x8024EFA8, pause_cursor_target_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024EFAC, pause_cursor_target_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024EFB0, pause_cursor_visible, guest::Global<int32_t>)  // this frame's show request
GUEST_DATA(guest::kNoSection, 0x8024EFB4, pause_cursor_snap, guest::Global<int32_t>)     // while set, every placement snaps

// Overlay data of the menu's frame.
inline constexpr int32_t kPauseTutorialSteps = 7;
GUEST_DATA(guest::kNoSection, 0x8024F018, pause_tutorial_step, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024F01C, pause_tutorial_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024F020, pause_tutorial_masks, guest::GlobalArray<uint32_t, 7>)
GUEST_DATA(guest::kNoSection, 0x8024F03C, pause_tutorial_captions, guest::GlobalArray<int32_t, 7>)  // text numbers
GUEST_DATA(guest::kNoSection, 0x8024F058, pause_tutorial_instructions, guest::GlobalArray<int32_t, 7>)  // text numbers
GUEST_DATA(guest::kNoSection, 0x8024F090, pause_tutorial_icons, guest::GlobalArray<int32_t, 7>)  // pause_hud_ids entries
GUEST_DATA(guest::kNoSection, 0x8024F0AC, pause_interp_steps, guest::GlobalArray<uint8_t, 16>)
GUEST_DATA(guest::kNoSection, 0x8024F0BC, pause_ease_steps_20, guest::GlobalArray<uint8_t, 16>)
GUEST_DATA(guest::kNoSection, 0x8024F110, pause_tutorial_scroll, guest::Global<int32_t>)  // pixels, eased toward 140 a step
GUEST_DATA(kPauseMenuSection, 0x8024F100, kPauseTutorialViewport, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8024F114, kPauseFrameWindows, guest::addr_t)  // 4 window set-up descriptors
inline constexpr int32_t kPauseFrameWindowCount = 4;

// A tutorial character: the sprite and the animation it plays.
struct PauseTutorialSprite : guest::Record<PauseTutorialSprite, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, sprite, 0x00);
  GUEST_FIELD(uint32_t, animation, 0x04);
};
inline constexpr int32_t kPauseTutorialSpriteCount = 3;
inline constexpr guest::GlobalRecordArray<PauseTutorialSprite, kPauseTutorialSpriteCount> pause_tutorial_sprite_records{
    0x8024F0CC};

// The menu's windows: 22 to 43 its own (22 the screen, 23 the help box), 24 the tutorial,
// 24 + k the tab of page k, 43 the tab highlight, 44 the cursor's.
inline constexpr int32_t kPauseFirstWindow = 22;
inline constexpr int32_t kPauseHelpWindow = 23;
inline constexpr int32_t kPauseLastWindow = 43;
inline constexpr int32_t kPauseTutorialWindow = 24;
inline constexpr int32_t kPauseTabHighlightWindow = 43;
inline constexpr int32_t kPauseCursorWindow = 44;

// Sounds of the menu.
inline constexpr int32_t kPauseSoundClosed = 198;
inline constexpr int32_t kPauseSoundCursor = 199;
inline constexpr int32_t kPauseSoundTab = 200;
inline constexpr int32_t kPauseSoundEnter = 201;
inline constexpr int32_t kPauseSoundBack = 202;
inline constexpr int32_t kPauseSoundRefused = 541;
inline constexpr int32_t kPauseSoundTutorial = 9;

inline MenuPageDesc pause_page(guest::Rdram rdram, int32_t index) {
  return MenuPageDesc(rdram, pause_pages(rdram, index));
}
// Save flag 94: the tutorial runs over the menu.
bool pause_tutorial_active(guest::Rdram rdram);

void pause_menu_init(guest::Rdram rdram);
// Binds the page functions that only the overlay's page records name, at the addresses
// the loaded records give, for as long as the overlay stays loaded: the item page's init,
// input and clean-up, the badge page's clean-up and the partner page's clean-up; and the
// window functions only window descriptors name: the updates of the screen, the help box
// and the tutorial's window, and the partner page's heading and icon draws. An
// address outside the overlay's code, or where another of its functions starts, is
// refused with a warning on standard error. Returns how many were bound.
// pause_menu_init runs it first.
int32_t pause_bind_page_functions(guest::Rdram rdram);
// One frame of the menu with the buttons newly pressed and the auto-repeat buttons; the
// menu closes itself with the switch to the leave-pause mode.
void pause_menu_step(guest::Rdram rdram, uint32_t pressed, uint32_t repeat);
// The menu's close, reached through the lookup by the state that leaves the pause.
void pause_cleanup(guest::Rdram rdram);
// Filters the two button words in place while the tutorial runs.
void pause_tutorial_input(guest::Rdram rdram, guest::addr_t pressed, guest::addr_t repeat);

// What every page uses: the cursor, the easing steps, the message table and the clipped
// textured rectangle of the page drawers.
void pause_set_cursor_visible(guest::Rdram rdram, int32_t request);
void pause_set_cursor_pos_immediate(guest::Rdram rdram, int32_t window, int32_t x, int32_t y);
void pause_set_cursor_pos(guest::Rdram rdram, int32_t window, int32_t x, int32_t y);
void pause_cursor_update(guest::Rdram rdram);
int32_t pause_interp_step(guest::Rdram rdram, int32_t distance);
int32_t pause_ease_step_20(guest::Rdram rdram, int32_t distance);
void pause_draw_texrect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                        int32_t t, int32_t dsdx, int32_t dtdy);
uint32_t pause_get_menu_msg(guest::Rdram rdram, int32_t n);
// One of the nine caption images at screen (x, y); one frame of the map's arrow strip.
void pause_draw_menu_label(guest::Rdram rdram, int32_t label, int32_t x, int32_t y);
void pause_map_draw_arrow(guest::Rdram rdram, int32_t direction, int32_t x, int32_t y);

// Window draw callbacks of the frame (argument word, x, y, width, height, opacity,
// darkening).
void pause_cursor_draw(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t opacity, int32_t darkening);
void pause_help_box_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);
void pause_tutorial_draw_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);

}  // namespace game
