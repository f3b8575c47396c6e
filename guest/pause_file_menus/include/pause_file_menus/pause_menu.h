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
// The display lists of the nine caption labels' images.
inline constexpr int32_t kPauseLabels = 9;
inline constexpr guest::GlobalArray<uint32_t, kPauseLabels> pause_label_lists{0x8026F8D4};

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

// Overlay data of the menu's frame.
inline constexpr int32_t kPauseTutorialSteps = 7;
inline constexpr guest::Global<int32_t> pause_tutorial_step{0x8024F018};
inline constexpr guest::Global<int32_t> pause_tutorial_state{0x8024F01C};
inline constexpr guest::GlobalArray<uint32_t, kPauseTutorialSteps> pause_tutorial_masks{0x8024F020};
inline constexpr guest::GlobalArray<int32_t, kPauseTutorialSteps> pause_tutorial_captions{0x8024F03C};  // text numbers
inline constexpr guest::GlobalArray<int32_t, kPauseTutorialSteps> pause_tutorial_instructions{
    0x8024F058};  // text numbers
inline constexpr guest::GlobalArray<int32_t, kPauseTutorialSteps> pause_tutorial_icons{
    0x8024F090};  // pause_hud_ids entries
inline constexpr guest::GlobalArray<uint8_t, 16> pause_interp_steps{0x8024F0AC};
inline constexpr guest::GlobalArray<uint8_t, 16> pause_ease_steps_20{0x8024F0BC};
inline constexpr guest::Global<int32_t> pause_tutorial_scroll{0x8024F110};  // pixels, eased toward 140 a step
inline constexpr guest::addr_t kPauseTutorialViewport = 0x8024F100;
inline constexpr guest::addr_t kPauseFrameWindows = 0x8024F114;  // 4 window set-up descriptors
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

// The menu's windows: 22 to 43 its own, 24 the tutorial, 24 + k the tab of page k, 43 the
// tab highlight, 44 the cursor's.
inline constexpr int32_t kPauseFirstWindow = 22;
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
