#pragma once

// The pause menu's overlay data as a test or a cartridge lays it out, written through the
// menu's views into guest memory (the test's own, or a scratch image that a cartridge
// writer copies out): the shared HUD scripts, the page table with the tab bar's page,
// the frame's and the tab bar's window descriptors, the tab tables, the content windows'
// descriptors, the message table, the flip, easing and tutorial tables, and the label
// lists. Beside it, the window set-up descriptor, the preset window updates and a box
// style of one flat colour, which the menus' tests and the road's cartridge share.

#include <array>
#include <cstdint>
#include <optional>

#include "calls/pause_file_menus.h"
#include "gbi/commands.h"
#include "guest/memory.h"
#include "hud_sprites/box_render.h"
#include "hud_sprites/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_tabs.h"

namespace game::testing {

// One descriptor of a window set-up table; no draw function.
inline void put_window_desc(guest::Rdram rdram, guest::addr_t at, int8_t index, int16_t x, int16_t y, int16_t w,
                            int16_t h, int8_t parent, uint32_t update, uint32_t style = WindowSetupDesc::kKeepStyle) {
  const WindowSetupDesc d(rdram, at);
  d.index() = index;
  d.x() = x;
  d.y() = y;
  d.width() = w;
  d.height() = h;
  d.priority() = 0;
  d.draw_fn() = 0;
  d.parent() = parent;
  d.update() = update;
  d.extra_flags() = 0;
  d.style() = style;
}

// The preset window updates the menus use: kind 2 (hide) sets the hidden flag and ends
// the transition, every other kind shows the window and ends its transition.
inline void put_window_presets(guest::Rdram rdram) {
  for (int32_t kind = 1; kind <= static_cast<int32_t>(kWindowPresetKinds); ++kind) {
    const WindowUpdatePreset p = window_update_presets(rdram, kind);
    p.control() = 0;
    p.set_flags() = kind == kWindowUpdateHide ? WINDOW_FLAG_HIDDEN : 0;
    p.clear_flags() = kind == kWindowUpdateHide ? WINDOW_FLAG_TRANSITION : WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION;
  }
}

// The combiner of a flat box: the primitive colour in both cycles.
inline constexpr gbi::Command kFlatBoxCombine = gbi::set_combine(0x00FFFFFFFFFDF638);
// The background texture a flat box names (4 x 4, 16-bit; the combiner ignores it).
inline constexpr uint32_t kFlatBoxTextureBytes = 32;

// A box style at `at` that fills its box with one colour; `texture` is the 32 bytes of
// its background image, written here too.
inline void put_flat_box_style(guest::Rdram rdram, guest::addr_t at, guest::addr_t texture, uint8_t r, uint8_t g,
                               uint8_t b) {
  for (uint32_t i = 0; i < kFlatBoxTextureBytes; i += 4)
    guest::store<uint32_t>(rdram, texture + i, 0xFFFFFFFF);
  for (uint32_t i = 0; i < BoxStyle::kSize; i += 4)
    guest::store<uint32_t>(rdram, at + i, 0);
  const BoxStyle s(rdram, at);
  s.background().raster() = texture;
  s.background().format() = 0x02;  // RGBA, 16 bits
  s.background().width() = 4;
  s.background().height() = 4;
  s.opaque_combine(0) = kFlatBoxCombine.w0;
  s.opaque_combine(1) = kFlatBoxCombine.w1;
  s.translucent_combine(0) = kFlatBoxCombine.w0;
  s.translucent_combine(1) = kFlatBoxCombine.w1;
  s.prim_color(0) = r;
  s.prim_color(1) = g;
  s.prim_color(2) = b;
  s.prim_alpha() = 255;
}

// Where the pause menu's data of a layout's own choosing lies, and what it names.
struct PauseMenuData {
  guest::addr_t page_records = 0;                     // seven page records, 0x20 apart; page 0 the tab bar
  guest::addr_t content_windows = 0;                  // six window descriptors, the content window of each tab
  std::array<guest::addr_t, 8> hud_scripts{};         // the shared elements; 0 is the cursor's
  std::array<guest::addr_t, kPauseTabs> tab_icons{};  // the tabs' icon scripts
  std::optional<uint32_t> help_message_base;          // menu message n is base + n; none: every entry 0
  uint32_t tab_style = WindowSetupDesc::kKeepStyle;   // the tab windows' box style
  // The selected tab's first update (the others are dimmed).
  uint32_t first_tab_update = call::pause_update_window_restore.address;
  guest::addr_t label_lists = 0;  // nine image lists, 0x100 apart
};

// The tab k's window as the menu opens with every page enabled: 45 pixels apart from 14 on.
inline constexpr int16_t kPauseTabY = 10, kPauseTabWidth = 40, kPauseTabHeight = 20;
inline constexpr int16_t pause_tab_x(int32_t k) { return static_cast<int16_t>(14 + 45 * k); }
// Tab k's content window is 31 + k.
inline constexpr int32_t kPauseFirstContentWindow = 31;

// The page table (the tab bar's page record filled in; the other records are left as
// they are), the frame's four windows (22 the screen, 23 the help box, 24 the tutorial,
// 44 the cursor's), the tab bar's seven windows (tabs 25 to 30, placed by the menu, and
// the highlight 43), the content windows put away until their tab is chosen, and the
// tables.
inline void lay_out_pause_menu_data(guest::Rdram rdram, const PauseMenuData& data) {
  const auto record = [&](int32_t k) { return data.page_records + 0x20u * static_cast<uint32_t>(k); };
  for (int32_t i = 0; i < 8; ++i)
    pause_hud_scripts(rdram, i) = data.hud_scripts[static_cast<size_t>(i)];
  for (int32_t k = 0; k < kPausePages; ++k)
    pause_pages(rdram, k) = record(k);
  const MenuPageDesc bar(rdram, record(0));
  bar.init() = call::pause_tabs_init.address;
  bar.handle_input() = call::pause_tabs_handle_input.address;
  bar.update() = call::pause_tabs_update.address;
  bar.cleanup() = call::pause_tabs_cleanup.address;

  put_window_desc(rdram, kPauseFrameWindows, 22, 0, 0, 320, 240, -1, kWindowUpdateShow);
  put_window_desc(rdram, kPauseFrameWindows + 36, 23, 20, 180, 280, 40, -1, kWindowUpdateShow);
  put_window_desc(rdram, kPauseFrameWindows + 72, kPauseTutorialWindow, 40, 40, 240, 120, -1, 0);
  put_window_desc(rdram, kPauseFrameWindows + 108, kPauseCursorWindow, 0, 0, 320, 240, -1, kWindowUpdateShow);
  WindowSetupDesc(rdram, kPauseFrameWindows + 36).draw_fn() = call::pause_help_box_draw_contents.address;
  WindowSetupDesc(rdram, kPauseFrameWindows + 72).draw_fn() = call::pause_tutorial_draw_contents.address;
  WindowSetupDesc(rdram, kPauseFrameWindows + 108).draw_fn() = call::pause_cursor_draw.address;

  const uint32_t tab_draws[kPauseTabs] = {call::pause_tabs_draw_tab_0.address, call::pause_tabs_draw_tab_1.address,
                                          call::pause_tabs_draw_tab_2.address, call::pause_tabs_draw_tab_3.address,
                                          call::pause_tabs_draw_tab_4.address, call::pause_tabs_draw_tab_5.address};
  for (int32_t k = 0; k < kPauseTabs; ++k) {
    const guest::addr_t d = kPauseTabWindowDescs + 36u * static_cast<uint32_t>(k);
    put_window_desc(rdram, d, static_cast<int8_t>(kPauseFirstTabWindow + k), 0, kPauseTabY, kPauseTabWidth,
                    kPauseTabHeight, -1, k == 0 ? data.first_tab_update : call::pause_update_window_dimmed.address,
                    data.tab_style);
    WindowSetupDesc(rdram, d).draw_fn() = tab_draws[k];
    pause_tab_icon_scripts(rdram, k) = data.tab_icons[static_cast<size_t>(k)];
    pause_tab_pages(rdram, k) = static_cast<uint8_t>(k + 1);
    pause_tab_windows(rdram, k) = static_cast<uint8_t>(kPauseFirstTabWindow + k);
    pause_tab_content_windows(rdram, k) = static_cast<uint8_t>(kPauseFirstContentWindow + k);
    pause_tab_help_texts(rdram, k) = 20 + k;
    pause_tab_icon_opacity_bases(rdram, k) = 200.0 + k;
    put_window_desc(rdram, data.content_windows + 36u * static_cast<uint32_t>(k),
                    static_cast<int8_t>(kPauseFirstContentWindow + k), 10, 40, static_cast<int16_t>(300 - k), 130, -1,
                    kWindowUpdateHide);
  }
  put_window_desc(rdram, kPauseTabWindowDescs + 36 * 6, kPauseTabHighlightWindow, 0, 0, 40, 8, -1, kWindowUpdateShow);
  for (int32_t i = 0; i < 64; ++i)
    pause_menu_messages(rdram, i) = data.help_message_base ? *data.help_message_base + static_cast<uint32_t>(i) : 0;
  pause_tabs_last_tab(rdram) = 0;
  pause_tab_first_show(rdram) = 1;
  pause_cursor_snap(rdram) = 1;

  // Flip tables: box flags 10 + frame in, 20 + frame out; angles by direction.
  for (int32_t f = 0; f < 7; ++f) {
    pause_flip_in_flags(rdram, f) = static_cast<uint8_t>(10 + f);
    pause_flip_in_next_angles(rdram, f) = static_cast<int16_t>(f + 1);
    pause_flip_in_prev_angles(rdram, f) = static_cast<int16_t>(-(f + 1));
  }
  for (int32_t f = 0; f < 5; ++f) {
    pause_flip_out_flags(rdram, f) = static_cast<uint8_t>(20 + f);
    pause_flip_out_next_angles(rdram, f) = static_cast<int16_t>(10 * (f + 1));
    pause_flip_out_prev_angles(rdram, f) = static_cast<int16_t>(-10 * (f + 1));
  }
  for (int32_t d = 0; d < 16; ++d) {
    pause_interp_steps(rdram, d) = static_cast<uint8_t>((d + 1) / 2);
    pause_ease_steps_20(rdram, d) = static_cast<uint8_t>((d + 2) / 3);
  }
  const uint32_t masks[kPauseTutorialSteps] = {kMenuButtonA, kMenuButtonR,     kMenuButtonA,    kMenuButtonCDown,
                                               kMenuButtonB, kMenuButtonStart, kMenuButtonStart};
  for (int32_t s = 0; s < kPauseTutorialSteps; ++s) {
    pause_tutorial_masks(rdram, s) = masks[s];
    pause_tutorial_captions(rdram, s) = 30 + s;
    pause_tutorial_instructions(rdram, s) = 40 + s;
    pause_tutorial_icons(rdram, s) = s == 1 ? 6 : 4;
  }
  for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i) {
    pause_tutorial_sprite_records(rdram, i).sprite() = 0x00A00000u + static_cast<uint32_t>(i);
    pause_tutorial_sprite_records(rdram, i).animation() = 0x00A00001u + static_cast<uint32_t>(i);
  }
  for (int32_t l = 0; l < kPauseLabels; ++l)
    pause_label_lists(rdram, l) = data.label_lists + 0x100u * static_cast<uint32_t>(l);
}

}  // namespace game::testing
