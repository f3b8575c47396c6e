#pragma once

// The pause menu's overlay data as a test or a cartridge lays it out, written through the
// menu's views into guest memory (the test's own, or a scratch image that a cartridge
// writer copies out): the shared HUD scripts, the page table with the tab bar's page,
// the frame's and the tab bar's window descriptors, the tab tables, the content windows'
// descriptors, the message table, the flip, easing and tutorial tables, and the label
// lists. Beside it, the window set-up descriptor, the preset window updates and two box
// styles, one that fills its box with a flat colour and one that frames it, which the
// menus' tests and the road's cartridge share. And
// the pages' records and window descriptors, naming the functions the game's name.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "gbi/commands.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus/pause_badges.h"
#include "pause_file_menus/pause_items.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_file_menus/pause_tabs.h"
#include "recomp/guest_memory.h"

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

// A box style's combiners (the same, opaque or translucent) and its opaque primitive
// colour.
inline void set_box_style_colours(BoxStyle s, gbi::Command combine, uint8_t r, uint8_t g, uint8_t b) {
  s.opaque_combine(0) = combine.w0;
  s.opaque_combine(1) = combine.w1;
  s.translucent_combine(0) = combine.w0;
  s.translucent_combine(1) = combine.w1;
  s.prim_color(0) = r;
  s.prim_color(1) = g;
  s.prim_color(2) = b;
  s.prim_alpha() = 255;
}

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
  set_box_style_colours(s, kFlatBoxCombine, r, g, b);
}

// The combiner of a framed box: the frame's texels (tile 1), colour and alpha, in both
// cycles; the box renderer blends them over the picture by their alpha.
inline constexpr gbi::Command kFrameBoxCombine = gbi::set_combine(0x00FFFFFFFFFD7438);
// A frame's corner, 8 x 8 texels of 16-bit RGBA, and its band of the frame's colour.
inline constexpr int32_t kFrameCorner = 8, kFrameBand = 2;
inline constexpr uint32_t kFrameCornerBytes = 2 * kFrameCorner * kFrameCorner;

// A box style at `at` that draws only a frame in one colour, a band of kFrameBand pixels
// along the box's edges, and leaves its inside as it was (no background); `corners` is
// the 4 * kFrameCornerBytes of its four corner images, written here too, each opaque in
// the colour along its two outer edges and clear elsewhere, so that the renderer's
// clamping of a corner across its quarter of the box carries the band along the edges.
inline void put_frame_box_style(guest::Rdram rdram, guest::addr_t at, guest::addr_t corners, uint8_t r, uint8_t g,
                                uint8_t b) {
  const auto texel = static_cast<uint16_t>((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | 1);
  for (int32_t q = 0; q < 4; ++q) {
    const bool right = (q & 1) != 0, bottom = (q & 2) != 0;
    for (int32_t t = 0; t < kFrameCorner; ++t) {
      for (int32_t s = 0; s < kFrameCorner; ++s) {
        const bool band = (right ? s >= kFrameCorner - kFrameBand : s < kFrameBand) ||
                          (bottom ? t >= kFrameCorner - kFrameBand : t < kFrameBand);
        guest::store<uint16_t>(
            rdram,
            corners + kFrameCornerBytes * static_cast<uint32_t>(q) + 2u * static_cast<uint32_t>(kFrameCorner * t + s),
            band ? texel : 0);
      }
    }
  }
  for (uint32_t i = 0; i < BoxStyle::kSize; i += 4)
    guest::store<uint32_t>(rdram, at + i, 0);
  const BoxStyle style(rdram, at);
  style.frame().raster() = corners;
  style.frame().format() = 0x02;  // RGBA, 16 bits
  for (int32_t q = 0; q < 4; ++q) {
    style.frame().corner_width(q) = kFrameCorner;
    style.frame().corner_height(q) = kFrameCorner;
  }
  set_box_style_colours(style, kFrameBoxCombine, r, g, b);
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
  // The frame's window updates that only its descriptors name (the screen's, the help
  // box's and the tutorial window's): anywhere in the overlay's code where no other
  // function of it starts.
  guest::addr_t dim_half = 0x8024A590, fade_in = 0x8024A570, fade_out = 0x8024A580;
};

// The functions only the pages' records name, where the pages' data of a layout's own
// choosing puts them: anywhere in the overlay's code where no other function of it
// starts.
struct PausePagesData {
  guest::addr_t page_records = 0;  // seven page records, 0x20 apart, as PauseMenuData's
  guest::addr_t badge_cleanup = 0x8024A500;
  guest::addr_t item_init = 0x8024A510, item_input = 0x8024A520, item_cleanup = 0x8024A530;
  guest::addr_t partner_cleanup = 0x8024A540, partner_heading = 0x8024A550, partner_icon = 0x8024A560;
};

// The content windows of the pages as the pages' descriptor tables set them up: stats 31,
// badges 32, items 33, the partner page's 34 (the carousel), 35 (the name), 36 (the
// moves), 37 (the heading) and 38 (its icon), the collection's 39 and its title 40, the
// map's 41 and its title 42.
inline constexpr int8_t kPauseStatsWindow = 31, kPausePartnerNameWindow = 35, kPauseCollectionWindow = 39,
                        kPauseCollectionTitleWindow = 40, kPauseMapWindow = 41, kPauseMapTitleWindow = 42;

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
    data::pause_hud_scripts(rdram, i) = data.hud_scripts[static_cast<size_t>(i)];
  for (int32_t k = 0; k < kPausePages; ++k)
    pause_pages(rdram, k) = record(k);
  const MenuPageDesc bar(rdram, record(0));
  bar.init() = call::pause_tabs_init.address;
  bar.handle_input() = call::pause_tabs_handle_input.address;
  bar.update() = call::pause_tabs_update.address;
  bar.cleanup() = call::pause_tabs_cleanup.address;

  put_window_desc(rdram, data::kPauseFrameWindows, kPauseFirstWindow, 0, 0, 320, 240, -1, data.dim_half);
  put_window_desc(rdram, data::kPauseFrameWindows + 36, kPauseHelpWindow, 20, 180, 280, 40, -1, data.fade_in);
  put_window_desc(rdram, data::kPauseFrameWindows + 72, kPauseTutorialWindow, 40, 40, 240, 120, -1, data.fade_out);
  put_window_desc(rdram, data::kPauseFrameWindows + 108, kPauseCursorWindow, 0, 0, 320, 240, -1, kWindowUpdateShow);
  WindowSetupDesc(rdram, data::kPauseFrameWindows + 36).draw_fn() = call::pause_help_box_draw_contents.address;
  WindowSetupDesc(rdram, data::kPauseFrameWindows + 72).draw_fn() = call::pause_tutorial_draw_contents.address;
  WindowSetupDesc(rdram, data::kPauseFrameWindows + 108).draw_fn() = call::pause_cursor_draw.address;

  const uint32_t tab_draws[kPauseTabs] = {call::pause_tabs_draw_tab_0.address, call::pause_tabs_draw_tab_1.address,
                                          call::pause_tabs_draw_tab_2.address, call::pause_tabs_draw_tab_3.address,
                                          call::pause_tabs_draw_tab_4.address, call::pause_tabs_draw_tab_5.address};
  for (int32_t k = 0; k < kPauseTabs; ++k) {
    const guest::addr_t d = data::kPauseTabWindowDescs + 36u * static_cast<uint32_t>(k);
    put_window_desc(rdram, d, static_cast<int8_t>(kPauseFirstTabWindow + k), 0, kPauseTabY, kPauseTabWidth,
                    kPauseTabHeight, -1, k == 0 ? data.first_tab_update : call::pause_update_window_dimmed.address,
                    data.tab_style);
    WindowSetupDesc(rdram, d).draw_fn() = tab_draws[k];
    data::pause_tab_icon_scripts(rdram, k) = data.tab_icons[static_cast<size_t>(k)];
    data::pause_tab_pages(rdram, k) = static_cast<uint8_t>(k + 1);
    data::pause_tab_windows(rdram, k) = static_cast<uint8_t>(kPauseFirstTabWindow + k);
    data::pause_tab_content_windows(rdram, k) = static_cast<uint8_t>(kPauseFirstContentWindow + k);
    data::pause_tab_help_texts(rdram, k) = 20 + k;
    data::pause_tab_icon_opacity_bases(rdram, k) = 200.0 + k;
    put_window_desc(rdram, data.content_windows + 36u * static_cast<uint32_t>(k),
                    static_cast<int8_t>(kPauseFirstContentWindow + k), 10, 40, static_cast<int16_t>(300 - k), 130, -1,
                    kWindowUpdateHide);
  }
  put_window_desc(rdram, data::kPauseTabWindowDescs + 36 * 6, kPauseTabHighlightWindow, 0, 0, 40, 8, -1,
                  kWindowUpdateShow);
  for (int32_t i = 0; i < 64; ++i)
    data::pause_menu_messages(rdram, i) =
        data.help_message_base ? *data.help_message_base + static_cast<uint32_t>(i) : 0;
  data::pause_tabs_last_tab(rdram) = 0;
  data::pause_tab_first_show(rdram) = 1;
  data::pause_cursor_snap(rdram) = 1;

  // Flip tables: box flags 10 + frame in, 20 + frame out; angles by direction (a flip-in's
  // seventh angle is the head of the table after its own).
  for (int32_t f = 0; f < 7; ++f)
    data::pause_flip_in_flags(rdram, f) = static_cast<uint8_t>(10 + f);
  for (int32_t f = 0; f < kPauseFlipInTableFrames; ++f) {
    data::pause_flip_in_next_angles(rdram, f) = static_cast<int16_t>(f + 1);
    data::pause_flip_in_prev_angles(rdram, f) = static_cast<int16_t>(-(f + 1));
  }
  for (int32_t f = 0; f < 5; ++f) {
    data::pause_flip_out_flags(rdram, f) = static_cast<uint8_t>(20 + f);
    data::pause_flip_out_next_angles(rdram, f) = static_cast<int16_t>(10 * (f + 1));
    data::pause_flip_out_prev_angles(rdram, f) = static_cast<int16_t>(-10 * (f + 1));
  }
  for (int32_t d = 0; d < 16; ++d) {
    data::pause_interp_steps(rdram, d) = static_cast<uint8_t>((d + 1) / 2);
    data::pause_ease_steps_20(rdram, d) = static_cast<uint8_t>((d + 2) / 3);
  }
  const uint32_t masks[kPauseTutorialSteps] = {kMenuButtonA, kMenuButtonR,     kMenuButtonA,    kMenuButtonCDown,
                                               kMenuButtonB, kMenuButtonStart, kMenuButtonStart};
  for (int32_t s = 0; s < kPauseTutorialSteps; ++s) {
    data::pause_tutorial_masks(rdram, s) = masks[s];
    data::pause_tutorial_captions(rdram, s) = 30 + s;
    data::pause_tutorial_instructions(rdram, s) = 40 + s;
    data::pause_tutorial_icons(rdram, s) = s == 1 ? 6 : 4;
  }
  for (int32_t i = 0; i < kPauseTutorialSpriteCount; ++i) {
    pause_tutorial_sprite_records(rdram, i).sprite() = 0x00A00000u + static_cast<uint32_t>(i);
    pause_tutorial_sprite_records(rdram, i).animation() = 0x00A00001u + static_cast<uint32_t>(i);
  }
  for (int32_t l = 0; l < kPauseLabels; ++l)
    data::pause_label_lists(rdram, l) = data.label_lists + 0x100u * static_cast<uint32_t>(l);
}

// The page records of pages 1 to 6 with the functions each names, each page's window
// descriptors with the draw functions they name and the tabs' table of their pages' main
// windows, as the game's data lays them out.
inline void lay_out_pause_pages(guest::Rdram rdram, const PausePagesData& data) {
  struct Page {
    PausePage page;
    uint32_t init, input, update, cleanup;
  };
  const Page pages[] = {
      {kPauseStatsPage, call::pause_stats_init.address, call::pause_grid_handle_input.address, 0,
       call::pause_grid_cleanup.address},
      {kPauseBadgePage, call::pause_badges_init.address, call::pause_badges_handle_input.address,
       call::pause_badges_update.address, data.badge_cleanup},
      {kPauseItemPage, data.item_init, data.item_input, call::pause_items_update.address, data.item_cleanup},
      {kPausePartnerPage, call::pause_partners_init.address, call::pause_partners_handle_input.address,
       call::pause_partners_update.address, data.partner_cleanup},
      {kPauseCollectionPage, call::pause_collection_init.address, call::pause_roster_handle_input.address,
       call::pause_roster_update.address, call::pause_roster_cleanup.address},
      {kPauseMapPage, call::pause_map_init.address, call::pause_map_handle_input.address,
       call::pause_map_update.address, call::pause_map_cleanup.address},
  };
  for (const Page& p : pages) {
    const MenuPageDesc record(rdram, data.page_records + 0x20u * static_cast<uint32_t>(p.page));
    record.init() = p.init;
    record.handle_input() = p.input;
    record.update() = p.update;
    record.cleanup() = p.cleanup;
    pause_pages(rdram, p.page) = record.address();
  }
  struct Window {
    guest::addr_t at;
    int8_t index, parent;
    uint32_t draw;
  };
  const Window windows[] = {
      {data::kPauseStatsWindows, kPauseStatsWindow, -1, call::pause_stats_draw_contents.address},
      {pause_badge_window_desc.address, static_cast<int8_t>(kPauseBadgeWindow), -1,
       call::pause_badges_draw_contents.address},
      {pause_item_window_desc.address, static_cast<int8_t>(kPauseItemWindow), -1, call::pause_items_draw.address},
      {data::kPausePartnerWindows, static_cast<int8_t>(kPausePartnerWindow), -1,
       call::pause_partners_draw_contents.address},
      {data::kPausePartnerWindows + 36, kPausePartnerNameWindow, static_cast<int8_t>(kPausePartnerWindow),
       call::pause_partners_draw_title.address},
      {data::kPausePartnerWindows + 72, static_cast<int8_t>(kPausePartnerMoveWindow),
       static_cast<int8_t>(kPausePartnerWindow), call::pause_partners_draw_movelist.address},
      {data::kPausePartnerWindows + 108, static_cast<int8_t>(kPausePartnerHeadingWindow),
       static_cast<int8_t>(kPausePartnerWindow), data.partner_heading},
      {data::kPausePartnerWindows + 144, static_cast<int8_t>(kPausePartnerIconWindow),
       static_cast<int8_t>(kPausePartnerWindow), data.partner_icon},
      {data::kPauseRosterWindows, kPauseCollectionWindow, -1, call::pause_collection_draw_contents.address},
      {data::kPauseRosterWindows + 36, kPauseCollectionTitleWindow, kPauseCollectionWindow,
       call::pause_roster_draw_title.address},
      {data::kPauseMapWindows, kPauseMapWindow, -1, call::pause_map_draw_contents.address},
      {data::kPauseMapWindows + 36, kPauseMapTitleWindow, kPauseMapWindow, call::pause_map_draw_title.address},
  };
  // Each tab shows its page's main window.
  const int32_t main_windows[kPauseTabs] = {kPauseStatsWindow,   kPauseBadgeWindow,      kPauseItemWindow,
                                            kPausePartnerWindow, kPauseCollectionWindow, kPauseMapWindow};
  for (int32_t k = 0; k < kPauseTabs; ++k)
    data::pause_tab_content_windows(rdram, k) = static_cast<uint8_t>(main_windows[k]);
  for (uint32_t i = 0; i < WindowSetupDesc::kSize * 7; i += 4)
    guest::store<uint32_t>(rdram, data::kPauseMapWindows + i, 0);  // the map's other five name nothing here
  for (const Window& w : windows) {
    put_window_desc(rdram, w.at, w.index, 10, 40, 280, 120, w.parent, kWindowUpdateHide);
    WindowSetupDesc(rdram, w.at).draw_fn() = w.draw;
  }
}

// The draw and update functions that `count` window descriptors from `first` name (an
// update of 13 or less is one of the window system's own kinds, not an address), each
// with the window that names it ("window 41 draw").
inline void add_window_functions(guest::Rdram rdram, guest::addr_t first, int32_t count,
                                 std::vector<std::pair<std::string, guest::addr_t>>& named) {
  for (int32_t i = 0; i < count; ++i) {
    const WindowSetupDesc d(rdram, first + WindowSetupDesc::kSize * static_cast<uint32_t>(i));
    const std::string at = "window " + std::to_string(d.index());
    if (d.draw_fn() != 0)
      named.emplace_back(at + " draw", d.draw_fn());
    if (d.update() > kWindowPresetKinds)
      named.emplace_back(at + " update", d.update());
  }
}

// Every function address the pause overlay's data names: the seven page records' four
// functions and the draw and update functions of every window descriptor the menu and its
// pages set up (an update of 13 or less is one of the window system's own kinds, not an
// address), each with what names it ("page 3 init", "window 41 draw").
inline std::vector<std::pair<std::string, guest::addr_t>> pause_menu_named_functions(guest::Rdram rdram) {
  std::vector<std::pair<std::string, guest::addr_t>> named;
  for (int32_t k = 0; k < kPausePages; ++k) {
    if (pause_pages(rdram, k) == 0)
      continue;
    const MenuPageDesc page = pause_page(rdram, k);
    const std::string at = "page " + std::to_string(k);
    for (const auto& [field, address] : {std::pair{"init", page.init().get()},
                                         {"input", page.handle_input().get()},
                                         {"update", page.update().get()},
                                         {"cleanup", page.cleanup().get()}})
      if (address != 0)
        named.emplace_back(at + " " + field, address);
  }
  for (const auto& [first, count] : {std::pair{data::kPauseFrameWindows, kPauseFrameWindowCount},
                                     {data::kPauseTabWindowDescs, kPauseTabWindowCount},
                                     {data::kPauseStatsWindows, 1},
                                     {pause_badge_window_desc.address, 1},
                                     {pause_item_window_desc.address, 1},
                                     {data::kPausePartnerWindows, kPausePartnerWindowCount},
                                     {data::kPauseRosterWindows, 2},
                                     {data::kPauseMapWindows, 7}}) {
    add_window_functions(rdram, first, count, named);
  }
  return named;
}

}  // namespace game::testing
