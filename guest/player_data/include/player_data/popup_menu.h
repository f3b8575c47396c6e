#pragma once

// The functions over the records of game_data/popup_menu.h.

#include "game_data/popup_menu.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Open a field menu holding the status bar on screen, one that leaves the bar alone, and
// a battle menu (no animations).
void popup_menu_open(guest::Rdram rdram, PopupMenuRecord menu);
void popup_menu_open_no_status_bar(guest::Rdram rdram, PopupMenuRecord menu);
void popup_menu_open_battle(guest::Rdram rdram, PopupMenuRecord menu);
// Starts hiding the open menu's windows / shows a hidden menu again.
void hide_popup_menu(guest::Rdram rdram);
void show_popup_menu(guest::Rdram rdram);
// Destroys the open menu's HUD elements and, for the field's own lists, releases the
// status bar (the record stays its owner's).
void popup_menu_free(guest::Rdram rdram);
// The menu's once-a-frame step.
void popup_menu_update(guest::Rdram rdram);
void popup_menu_run_update(guest::Rdram rdram);

// The content callbacks of the menu's windows (the window-content form).
void popup_draw_menu_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening);
void popup_draw_title_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_description_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_prompt_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_confirm_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_side_icon_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_notice_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_counter_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t opacity, int32_t darkening);

}  // namespace game
