#pragma once

// The file menu: an overlay loaded at 0x80242BA0 (where the pause menu also loads, one at a
// time) for the file select (mode 0) and for choosing the file the running game is saved
// into (mode 1). Four pages, each a MenuPageDesc of the overlay's data: 0 the main page
// (four file panels and the buttons), 1 the yes/no question, 2 the information message,
// 3 the file-name entry. Everything on screen is drawn by UI windows 44 to 63, whose
// update and draw functions are the overlay's own.

#include "data/pause_file_menus.h"
#include "game_data/file_menu_modes.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "pause_file_menus/menu_page.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_SECTION(kFileMenuSection, 7);

// Its overlay descriptor (game data).
GUEST_DATA(guest::kMainSection, 0x8007798C, kFileMenuDescriptor, guest::addr_t)

// Pages, main page states and cells.
enum FileMenuPage : uint8_t {
  kFileMenuMainPage = 0,
  kFileMenuYesNoPage = 1,
  kFileMenuInfoPage = 2,
  kFileMenuNamePage = 3
};
inline constexpr int32_t kFileMenuPages = 4;
enum FileMenuMainState : int8_t {
  kFileMenuChoose = 0,
  kFileMenuDelete = 1,
  kFileMenuSave = 2,
  kFileMenuCopySource = 3,
  kFileMenuCopyTarget = 4,
};
inline constexpr uint8_t kFileMenuDeleteCell = 4;
inline constexpr uint8_t kFileMenuCopyCell = 5;
inline constexpr uint8_t kFileMenuCancelCell = 6;
// The yes/no page's states: the question it asks.
enum FileMenuQuestion : int8_t {
  kAskDelete = 0,
  kAskSaveOver = 1,
  kAskName = 2,
  kAskCopyOver = 3,
  kAskStart = 4,
};
// The information page's states: the result it shows.
enum FileMenuResult : int8_t { kFileDeleted = 0, kGameSaved = 1, kFileCopied = 2, kFileCreated = 3 };

// The name-entry grid's control cells.
inline constexpr uint8_t kNameCellSpace = 198;
inline constexpr uint8_t kNameCellSet1 = 199;
inline constexpr uint8_t kNameCellSet0 = 200;
inline constexpr uint8_t kNameCellBack = 201;
inline constexpr uint8_t kNameCellEnd = 202;
inline constexpr uint8_t kNameBlank = 247;  // a blank character of the message font
inline constexpr int32_t kFileNameLength = 8;

// Sounds.
inline constexpr int32_t kFileMenuSoundMove = 0x2101;
inline constexpr int32_t kFileMenuSoundAudioMode = 200;
inline constexpr int32_t kFileMenuSoundYesNoMove = 199;
inline constexpr int32_t kFileMenuSoundConfirm = 201;
inline constexpr int32_t kFileMenuSoundBack = 202;
inline constexpr int32_t kFileMenuSoundLeave = 214;
inline constexpr int32_t kFileMenuSoundRefused = 541;
inline constexpr int32_t kNameSoundMove = 0x2102;
inline constexpr int32_t kNameSoundType = 0x2103;
inline constexpr int32_t kNameSoundBack = 0x2104;
inline constexpr int32_t kNameSoundSwitchSet = 0x2105;

// The game modes the menu leaves through.
inline constexpr int16_t kGameModeLeaveSave = 13;
inline constexpr int16_t kGameModeLeaveFileSelect = 15;

// Windows.
inline constexpr int32_t kFileMenuFirstWindow = 44;
inline constexpr int32_t kFileMenuLastWindow = 63;
inline constexpr int32_t kFileMenuTitleWindow = 45;
inline constexpr int32_t kFileMenuQuestionWindow = 46;
inline constexpr int32_t kFileMenuInfoWindow = 47;
inline constexpr int32_t kFileMenuNameHeaderWindow = 48;
inline constexpr int32_t kFileMenuNameGridWindow = 49;
inline constexpr int32_t kFileMenuYesNoWindow = 50;
inline constexpr int32_t kFileMenuCancelWindow = 55;
inline constexpr int32_t kFileMenuPanelWindow = 56;       // + slot: a file panel
inline constexpr int32_t kFileMenuPanelTitleWindow = 60;  // + slot: a panel's title line
// The window system's built-in update kinds.
inline constexpr int32_t kWindowUpdateShow = 1;
inline constexpr int32_t kWindowUpdateHide = 2;

// Overlay data (comes with the overlay from the cartridge image).
inline constexpr guest::GlobalArray<uint32_t, kFileMenuPages> filemenu_pages{0x80249B84};
GUEST_DATA(guest::kNoSection, 0x80249B80, filemenu_cursor_script, guest::Global<uint32_t>)
GUEST_DATA(kFileMenuSection, 0x80249DAC, kFileMenuBaseWindows, guest::addr_t)  // 3 descriptors
GUEST_DATA(guest::kNoSection, 0x80249E20, filemenu_main_hud_scripts, guest::GlobalArray<uint32_t, 20>)
GUEST_DATA(kFileMenuSection, 0x80249EA0, kFileMenuMainWindows, guest::addr_t)  // 14 descriptors
inline constexpr int32_t kFileMenuMainWindowCount = 14;
GUEST_DATA(kFileMenuSection, 0x8024A0CC, kFileMenuYesNoWindows, guest::addr_t)  // 2 descriptors
// The information window's descriptor: the one table of the overlay's data between the
// yes/no windows and the name page's scripts.
GUEST_DATA(kFileMenuSection, 0x8024A114, kFileMenuInfoWindows, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8024A180, filemenu_name_hud_scripts, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kFileMenuSection, 0x8024A190, kFileMenuNameWindows, guest::addr_t)  // 2 descriptors
GUEST_DATA(guest::kNoSection, 0x8024B9D0, filemenu_messages, guest::GlobalArray<uint32_t, 256>)
// The main page's box styles, normal and highlighted, for the panels (56-59) and their
// title lines (60-63).
GUEST_DATA(kFileMenuSection, 0x8024BDA8, kFileMenuPanelStyle, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x8024BDE0, kFileMenuPanelStyleHighlighted, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x8024BE18, kFileMenuTitleStyle, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x8024BE50, kFileMenuTitleStyleHighlighted, guest::addr_t)
// The control-cell captions, entries for ids 198 to 239.
GUEST_DATA(kFileMenuSection, 0x8024B434, kFileMenuCaptionTable, guest::addr_t)  // + 4 * id

// The pointer cursor (overlay data: its first values come with the overlay).
GUEST_DATA(guest::kNoSection, 0x80249B94, filemenu_cursor_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249B98, filemenu_cursor_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249B9C, filemenu_cursor_alpha, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249BA0, filemenu_cursor_goal_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249BA4, filemenu_cursor_goal_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249BA8, filemenu_cursor_shown, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249BAC, filemenu_cursor_request, guest::Global<int32_t>)  // 255: no request
GUEST_DATA(guest::kNoSection, 0x80249BB0, filemenu_cursor_snap, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x80249BB8, filemenu_cursor_countdown, guest::Global<int32_t>)

// The overlay's uninitialised variables.
GUEST_DATA(guest::kNoSection, 0x8024C080, filemenu_copy_target, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024C084, filemenu_pressed_buttons, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8024C08C, filemenu_repeat_buttons, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8024C090, filemenu_name_cursor, guest::Global<uint8_t>)  // the name's length, 0 to 8
GUEST_DATA(guest::kNoSection, 0x8024C094, filemenu_copy_source, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024C098, filemenu_current_page, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x8024C0A0, filemenu_cursor_hud, guest::Global<int32_t>)
// HUD element ids: 0 to 19 the main page's (0-6 and 7-13 the two kinds of progress icon,
// 16 mono, 17 stereo, 18 and 19 the audio icon's), 20 to 22 the name page's (the text
// cursor, the underline, the control-cell frame).
GUEST_DATA(guest::kNoSection, 0x8024C0B0, filemenu_hud_ids, guest::GlobalArray<int32_t, 23>)
inline constexpr int32_t kFileMenuMainHuds = 20;
inline constexpr int32_t kFileMenuNameHud = 20;
GUEST_DATA(guest::kNoSection, 0x8024C110, filemenu_name_buffer, guest::GlobalArray<uint8_t, 8>)

// Resident: one valid byte per slot (the summaries are boot_core's save_summaries).
GUEST_DATA(guest::kMainSection, 0x80077A24, save_file_present, guest::GlobalArray<uint8_t, 4>)

inline MenuPageDesc filemenu_page(guest::Rdram rdram, int32_t page) {
  return MenuPageDesc(rdram, filemenu_pages(rdram, page));
}

// The window update and window draw forms.
using FileMenuWindowUpdateFn = void(int32_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t,
                                    guest::addr_t);

// ---- The frame: entries of the game states --------------------------------------------

// One frame: the input gate, the current page's input, every page's update.
void filemenu_step(guest::Rdram rdram);
void filemenu_init(guest::Rdram rdram, int32_t mode);
// Binds the functions that only the overlay's records name, at the addresses the loaded
// records give, for as long as the overlay stays loaded: the four page functions of the
// page records (page 0's init and clean-up, page 1's and page 3's init:
// filemenu_main_init, filemenu_main_cleanup, filemenu_yesno_init,
// filemenu_choose_name_init) and the draw functions the pages' window descriptors name,
// by the window each sets up (the title bar 45, the question 46, the result 47, the name
// windows 48 and 49, the answers 50, the cancel button 55, the file panels 56 to 59 and
// their title lines 60 to 63, the stereo icon on whichever of 51 and 52 does not draw the
// audio icon, and the copy arrow on whichever of the base windows 23 and 24 does not draw
// the pointer cursor). An address outside the overlay's code, or where another
// of its functions starts, is refused with a warning on standard error. Returns how many
// were bound. filemenu_init runs it first.
int32_t filemenu_bind_page_functions(guest::Rdram rdram);
// Returns the exit decision (filemenu_get_exit_result).
int32_t filemenu_cleanup(guest::Rdram rdram);
// 2: a file is to be started from the question; 1: a file is chosen; 0: go back.
int32_t filemenu_get_exit_result(guest::Rdram rdram);

// ---- Cursors -----------------------------------------------------------------------------

// Stores the page's column and row and looks up the cell under them.
void filemenu_set_selected(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row);
void filemenu_set_cursor_goal_pos(guest::Rdram rdram, int32_t window, int32_t x, int32_t y);
void filemenu_update_cursor(guest::Rdram rdram);
void filemenu_set_cursor_visibility(guest::Rdram rdram, int32_t shown);
// Whether any root window of the menu (parent -1 or 44) runs a transition.
bool filemenu_windows_in_transition(guest::Rdram rdram);

// ---- Pages -------------------------------------------------------------------------------

void filemenu_main_init(guest::Rdram rdram, MenuPageDesc page);
void filemenu_main_handle_input(guest::Rdram rdram, MenuPageDesc page);
void filemenu_main_update(guest::Rdram rdram, MenuPageDesc page);
void filemenu_main_cleanup(guest::Rdram rdram, MenuPageDesc page);
void filemenu_yesno_init(guest::Rdram rdram, MenuPageDesc page);
void filemenu_yesno_handle_input(guest::Rdram rdram, MenuPageDesc page);
void filemenu_info_init(guest::Rdram rdram, MenuPageDesc page);
void filemenu_info_handle_input(guest::Rdram rdram, MenuPageDesc page);
void filemenu_choose_name_init(guest::Rdram rdram, MenuPageDesc page);
void filemenu_choose_name_handle_input(guest::Rdram rdram, MenuPageDesc page);
// The name page's clean-up: destroys its three HUD elements.
void filemenu_destroy_page_hud(guest::Rdram rdram, MenuPageDesc page);
// The overlay's three empty page functions.
void filemenu_page_nothing_a(guest::Rdram rdram, MenuPageDesc page);
void filemenu_page_nothing_b(guest::Rdram rdram, MenuPageDesc page);
void filemenu_page_nothing_c(guest::Rdram rdram, MenuPageDesc page);

// ---- Window updates ------------------------------------------------------------------------

void filemenu_update_show_x_minus_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                    guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                    guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                    guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_enter_add_x(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_show_x_minus_b(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                    guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                    guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                    guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_show_x_plus(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_enter_add_y(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_enter_sub_y(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_x_plus_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                   guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                   guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                   guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_x_minus(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                  guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                  guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                  guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_x_plus_b(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                   guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                   guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                   guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_leave_sub_x(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_y_plus(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_leave_sub_y(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_enter_flip(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_turn(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                               guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                               guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                               guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_move_to_centre(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                    guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                    guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                    guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_enter_from_point(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                      guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                      guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                      guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_show_with_shade(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                     guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                     guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                     guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_hide_with_shade(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                     guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                     guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                     guest::addr_t darkening, guest::addr_t opacity);
void filemenu_update_wait_then_show(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                    guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                    guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                    guest::addr_t darkening, guest::addr_t opacity);

// ---- Drawing -------------------------------------------------------------------------------

// One clipped texture rectangle, corners in 10.2 fixed point.
void filemenu_draw_rect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                        int32_t t, int32_t dsdx, int32_t dtdy);
// One glyph of the menu font; returns its advance.
int32_t filemenu_draw_char(guest::Rdram rdram, int32_t code, int32_t x, int32_t y, int32_t font, int32_t palette,
                           int32_t shadow);
guest::addr_t filemenu_get_menu_message(guest::Rdram rdram, int32_t id);
// A message pointer, or an id below 256 (a caption, or one glyph); `unused` is not read.
void filemenu_draw_message(guest::Rdram rdram, uint32_t message, int32_t x, int32_t y, int32_t unused, int32_t palette,
                           int32_t flags);
void filemenu_draw_file_name(guest::Rdram rdram, guest::addr_t name, int32_t length, int32_t x, int32_t y,
                             int32_t palette, int32_t flags, int32_t advance);

// Window draw callbacks: (argument, x, y, width, height, opacity, darkening).
void filemenu_draw_cursor(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t opacity, int32_t darkening);
void filemenu_draw_audio_icon(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_delete_label(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t opacity, int32_t darkening);
void filemenu_draw_copy_cancel_label(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                     int32_t height, int32_t opacity, int32_t darkening);
void filemenu_draw_contents_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);
void filemenu_draw_contents_cancel(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                   int32_t height, int32_t opacity, int32_t darkening);
// While a copy target is chosen: the animated arrow from the source's panel to the
// target's.
void filemenu_draw_copy_arrow(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_contents_stereo(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                   int32_t height, int32_t opacity, int32_t darkening);
void filemenu_draw_file0_info(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_file1_info(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_file2_info(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_file3_info(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t opacity, int32_t darkening);
void filemenu_draw_file0_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void filemenu_draw_file1_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void filemenu_draw_file2_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void filemenu_draw_file3_title(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void filemenu_yesno_draw_options_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                          int32_t height, int32_t opacity, int32_t darkening);
void filemenu_yesno_draw_prompt_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t opacity, int32_t darkening);
void filemenu_info_draw_message_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t opacity, int32_t darkening);
void filemenu_draw_contents_file_name(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                      int32_t height, int32_t opacity, int32_t darkening);
void filemenu_draw_contents_choose_name(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                        int32_t height, int32_t opacity, int32_t darkening);
// A file panel's contents and title line, the file first.
void filemenu_draw_file_info(guest::Rdram rdram, int32_t slot, uint32_t arg, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t opacity, int32_t darkening);
void filemenu_draw_file_title(guest::Rdram rdram, int32_t slot, uint32_t arg, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t opacity, int32_t darkening);

}  // namespace game
