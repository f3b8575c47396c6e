#pragma once

// The file menu in a test: its overlay bound to a cartridge range of the test's own and
// loaded, its data (page records, grids, window descriptors, offset tables) laid out by
// the test, the save medium on the runtime's flash, real UI windows with the box
// renderer stood in, and recording stand-ins for sounds, game-mode switches, HUD
// elements and the cartridge copy. A frame is the frame step's install of queued window
// updates, the menu's step and the windows' draw (which runs their updates).

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "boot_core/display_list.h"
#include "boot_core/game_save.h"
#include "boot_core/game_status.h"
#include "boot_core/save_medium.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "player_data/player_stats.h"
#include "recomp/overlays.h"
#include "recomp/save_medium.h"

namespace game::testing {

inline constexpr uint32_t kMenuTestRom = 0x03F80000;
inline constexpr uint32_t kMenuOverlaySize = 0x94E0;
inline constexpr guest::addr_t kMenuOverlay = 0x80242BA0;
inline constexpr char kTestMagic[] = "TARVOLO SAVE v1";

// The flash image as the save file holds it, read apart from the guest code: sectors of
// 128 pages of 128 bytes, 0 to 5 game saves, 6 and 7 the settings.
struct FlashReader {
  static constexpr uint32_t kSector = 128 * 128;
  std::vector<uint8_t> bytes = recomp::save_buffer_copy();

  uint32_t word(uint32_t at) const {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  }
  bool valid(uint32_t at, uint32_t size) const {
    if (std::memcmp(&bytes[at], kTestMagic, sizeof kTestMagic) != 0)
      return false;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size; i += 4)
      sum += word(at + i);
    return word(at + 0x30) == ~word(at + 0x34) && word(at + 0x30) == sum;
  }
  struct Slot {
    uint32_t count = 0;
    uint32_t play_time = 0;
    uint8_t level = 0, progress = 0;
    std::array<uint8_t, 8> name{};
    uint8_t first_player_byte = 0;
  };
  // The newest valid save of a slot.
  std::optional<Slot> slot(int32_t n) const {
    std::optional<Slot> newest;
    for (uint32_t sector = 0; sector < 6; ++sector) {
      const uint32_t at = sector * kSector;
      if (!valid(at, 0x1380) || static_cast<int32_t>(word(at + 0x38)) != n)
        continue;
      Slot s;
      s.count = word(at + 0x3C);
      s.play_time = word(at + 0x12EC);
      s.progress = bytes[at + 0x12EC + 4];
      s.level = bytes[at + 0x12EC + 6];
      std::memcpy(s.name.data(), &bytes[at + 0x12EC + 7], 8);
      s.first_player_byte = bytes[at + 0x40];
      if (!newest || s.count > newest->count)
        newest = s;
    }
    return newest;
  }
  // The settings copy of sector 6: (mono flag, last slot), when it validates.
  std::optional<std::pair<uint32_t, uint32_t>> settings() const {
    const uint32_t at = 6 * kSector;
    if (!valid(at, 0x80))
      return std::nullopt;
    return std::pair{word(at + 0x38), word(at + 0x3C)};
  }
};

// A name in the message font's codes from text ('_' a blank).
inline std::array<uint8_t, 8> name_codes(const std::string& text) {
  std::array<uint8_t, 8> codes;
  codes.fill(kNameBlank);
  for (size_t i = 0; i < text.size() && i < 8; ++i)
    codes[i] = text[i] == '_' ? kNameBlank : static_cast<uint8_t>(text[i]);
  return codes;
}

struct MenuRecorder {
  std::vector<int32_t> sounds;
  std::vector<int16_t> mode_switches;
  int16_t game_mode = 0;
  int32_t next_hud = 100;
  std::vector<int32_t> huds_destroyed;
  std::vector<std::array<uint32_t, 3>> rom_loads;
  std::vector<std::string> audio;
};
inline MenuRecorder& recorder() {
  static MenuRecorder r;
  return r;
}

// Overlay data of the test's own.
inline constexpr guest::addr_t kPages = 0x80250000;  // four page records, 0x20 apart
inline constexpr guest::addr_t kGrids = 0x80250100;
inline constexpr guest::addr_t kMainGrid = kGrids;          // 5 layers of 3 x 4
inline constexpr guest::addr_t kYesNoGrid = kGrids + 0x40;  // 5 layers of 2 x 1
inline constexpr guest::addr_t kInfoGrid = kGrids + 0x50;   // 4 layers of 1 x 1
inline constexpr guest::addr_t kNameGrid = kGrids + 0x60;   // 2 layers of 4 x 13
inline constexpr guest::addr_t kBaseStyle = 0x80250400;
inline constexpr int32_t kNameCols = 13, kNameRows = 4;

// The name grid: three rows of characters per set, then the bottom row: characters in
// columns 0-2, the space in 3, the set switch in 4-6, back in 7-9 and end in 10-12.
inline uint8_t name_cell(int32_t set, int32_t row, int32_t col) {
  if (row < 3)
    return static_cast<uint8_t>((set == 0 ? 'A' : 'a') + row * kNameCols + col);
  if (col < 3)
    return static_cast<uint8_t>((set == 0 ? '0' : '5') + col);
  if (col == 3)
    return kNameCellSpace;
  if (col < 7)
    return set == 0 ? kNameCellSet1 : kNameCellSet0;
  return col < 10 ? kNameCellBack : kNameCellEnd;
}

class FileMenuTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    load_section(guest::kSection3);
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kFileMenuSection.value, kMenuTestRom, kMenuOverlaySize));
    recomp::overlays::load_overlays(kMenuTestRom, static_cast<int32_t>(kMenuOverlay), kMenuOverlaySize);
    status = test_data::install_game_status(rdram);
    recorder() = {};
    stand_in();
    recomp::set_save_type(recomp::SaveType::Flash);
    recomp::save_clear(0, recomp::save_buffer_size(recomp::SaveType::Flash), 0xFF);
    guest::write_string(rdram, kSaveMagic, kTestMagic);
    for (guest::addr_t a = save_scan_buffer.address; a < next_save_sector.address + 4; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    flash_init(rdram);
    clear(kMenuOverlay, 0x8024C200 - kMenuOverlay);
    clear(kPages, 0x1000);
    clear(save_summaries.address, 4 * SaveSummary::kSize);
    clear(save_file_present.address, 4);
    clear(global_settings.address, GlobalSettingsRecord::kSize);
    lay_out_data();
    windows_reset(rdram);
    for (int32_t i = 0; i < kUiWindows; ++i) {
      const UiWindow w = ui_windows(rdram, i);
      w.update() = 0;
      w.queued_update() = 0;
      w.update_frames() = 0;
      w.draw_position() = 0;
    }
    display_list_head(rdram) = kList;
  }

  void TearDown() override {
    recomp::overlays::restore_section_functions();
    GuestTest::TearDown();
  }

  void clear(guest::addr_t at, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
  }

  static void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::sound_start.address,
                     [](uint8_t*, recomp_context* ctx) { recorder().sounds.push_back(static_cast<int32_t>(ctx->r4)); });
    replace_function(call::snd_output_stereo.address,
                     [](uint8_t*, recomp_context*) { recorder().audio.push_back("stereo"); });
    replace_function(call::snd_output_mono.address,
                     [](uint8_t*, recomp_context*) { recorder().audio.push_back("mono"); });
    replace_function(call::switch_game_mode.address, [](uint8_t*, recomp_context* ctx) {
      recorder().game_mode = static_cast<int16_t>(ctx->r4);
      recorder().mode_switches.push_back(recorder().game_mode);
    });
    replace_function(call::get_game_mode.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(recorder().game_mode); });
    replace_function(call::load_rom_range.address, [](uint8_t*, recomp_context* ctx) {
      recorder().rom_loads.push_back(
          {static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6)});
      ctx->r2 = ctx->r5 - ctx->r4;
    });
    replace_function(call::hud_element_alloc.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(recorder().next_hud++); });
    replace_function(call::hud_element_destroy.address, [](uint8_t*, recomp_context* ctx) {
      recorder().huds_destroyed.push_back(static_cast<int32_t>(ctx->r4));
    });
    for (const uint32_t idle : {call::hud_element_add_flags.address, call::hud_element_set_screen_pos.address,
                                call::hud_element_set_opacity.address, call::hud_element_draw_keep_scissor.address,
                                call::hud_element_draw_batched.address, call::msg_draw_number_text.address})
      replace_function(idle, [](uint8_t*, recomp_context*) {});
    replace_function(call::ui_box_render.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
  }
  // The page functions only the page records name, at addresses of the test's choice in
  // the overlay's code (the menu's init binds them there).
  static constexpr guest::addr_t kMainInit = 0x80244C40, kMainCleanup = 0x80246B00, kYesNoInit = 0x80247E00,
                                 kNameInit = 0x80249000;
  static constexpr guest::addr_t kList = 0x80400000;

  void page(int32_t index, int8_t cols, int8_t rows, guest::addr_t grid, uint32_t init, uint32_t input, uint32_t update,
            uint32_t cleanup) {
    const MenuPageDesc p(rdram, kPages + 0x20u * static_cast<uint32_t>(index));
    p.num_cols() = cols;
    p.num_rows() = rows;
    p.grid() = grid;
    p.init() = init;
    p.handle_input() = input;
    p.update() = update;
    p.cleanup() = cleanup;
    filemenu_pages(rdram, index) = p.address();
  }
  void window_desc(guest::addr_t at, int8_t index, int16_t x, int16_t y, int16_t w, int16_t h, int8_t parent,
                   uint32_t update, uint32_t style = WindowSetupDesc::kKeepStyle) {
    put_window_desc(rdram, at, index, x, y, w, h, parent, update, style);
  }

  void lay_out_data() {
    // Main page: row 0 files 0 and 1, row 1 files 2 and 3, two cells each; the button row
    // holds delete, copy and cancel when choosing, cancel alone otherwise.
    for (int32_t layer = 0; layer < 5; ++layer) {
      for (int32_t col = 0; col < 4; ++col) {
        const guest::addr_t at = kMainGrid + static_cast<guest::addr_t>(layer * 12 + col);
        guest::store<uint8_t>(rdram, at, static_cast<uint8_t>(col / 2));
        guest::store<uint8_t>(rdram, at + 4, static_cast<uint8_t>(2 + col / 2));
        const uint8_t button = layer == 0 ? static_cast<uint8_t>(col < 2 ? 4 + col : 6) : 6;
        guest::store<uint8_t>(rdram, at + 8, button);
      }
    }
    for (int32_t layer = 0; layer < 5; ++layer) {
      guest::store<uint8_t>(rdram, kYesNoGrid + 2u * static_cast<uint32_t>(layer), 0);
      guest::store<uint8_t>(rdram, kYesNoGrid + 2u * static_cast<uint32_t>(layer) + 1, 1);
    }
    for (int32_t set = 0; set < 2; ++set)
      for (int32_t row = 0; row < kNameRows; ++row)
        for (int32_t col = 0; col < kNameCols; ++col)
          guest::store<uint8_t>(rdram,
                                kNameGrid + static_cast<guest::addr_t>((set * kNameRows + row) * kNameCols + col),
                                name_cell(set, row, col));
    page(0, 4, 3, kMainGrid, kMainInit, call::filemenu_main_handle_input.address, call::filemenu_main_update.address,
         kMainCleanup);
    page(1, 1, 2, kYesNoGrid, kYesNoInit, call::filemenu_yesno_handle_input.address,
         call::filemenu_page_nothing_a.address, call::filemenu_page_nothing_a.address);
    page(2, 1, 1, kInfoGrid, call::filemenu_info_init.address, call::filemenu_info_handle_input.address,
         call::filemenu_page_nothing_b.address, call::filemenu_page_nothing_b.address);
    page(3, kNameCols, kNameRows, kNameGrid, kNameInit, call::filemenu_choose_name_handle_input.address,
         call::filemenu_page_nothing_c.address, call::filemenu_destroy_page_hud.address);

    // Windows: 44 the screen, 23 and 24 beside it; the main page's fourteen under 44
    // (the panels' title lines under the panels); the question 46 under the answers 50.
    guest::store<uint32_t>(rdram, kBaseStyle, 0x12345678);
    window_desc(kFileMenuBaseWindows, 44, 0, 0, 320, 240, -1, kWindowUpdateShow, kBaseStyle);
    window_desc(kFileMenuBaseWindows + 36, 23, 0, 0, 320, 240, -1, kWindowUpdateShow);
    window_desc(kFileMenuBaseWindows + 72, 24, 0, 0, 320, 240, -1, 0);
    const int8_t main_windows[14] = {45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int32_t i = 0; i < 14; ++i) {
      const int8_t w = main_windows[i];
      const bool panel = w >= 56 && w <= 59, title = w >= 60;
      const int32_t slot = panel ? w - 56 : title ? w - 60 : 0;
      window_desc(kFileMenuMainWindows + 36u * static_cast<uint32_t>(i), w,
                  static_cast<int16_t>(panel   ? 10 + 150 * (slot % 2)
                                       : title ? 0
                                               : 20 + 50 * i),
                  static_cast<int16_t>(panel   ? 40 + 80 * (slot / 2)
                                       : title ? -16
                                               : 200),
                  static_cast<int16_t>(panel   ? 140
                                       : title ? 140
                                               : 48),
                  static_cast<int16_t>(panel ? 64 : 16), static_cast<int8_t>(title ? w - 4 : 44), kWindowUpdateShow);
    }
    window_desc(kFileMenuYesNoWindows, 46, 0, 0, 10, 10, 50, 0);
    window_desc(kFileMenuYesNoWindows + 36, 50, 0, 0, 10, 10, 44, 0);
    window_desc(kFileMenuInfoWindows, 47, 0, 0, 10, 10, 44, 0);
    window_desc(kFileMenuNameWindows, 48, 0, 20, 200, 60, 44, 0);
    window_desc(kFileMenuNameWindows + 36, 49, 0, 90, 250, 80, 44, 0);

    // The built-in kinds: 1 shows at once, 2 hides at once; both end the transition.
    for (int32_t kind = 1; kind <= 13; ++kind) {
      const WindowUpdatePreset p = window_update_presets(rdram, kind);
      p.control() = 0;
      p.set_flags() = kind == kWindowUpdateHide ? WINDOW_FLAG_HIDDEN : 0;
      p.clear_flags() =
          kind == kWindowUpdateHide ? WINDOW_FLAG_TRANSITION : WINDOW_FLAG_HIDDEN | WINDOW_FLAG_TRANSITION;
    }
    // Offset tables: 16-frame slides step by 2, 10-frame ones by 3, from the top down.
    for (guest::addr_t table = 0x80249BBC; table < 0x80249D5C; table += 2)
      guest::store<int16_t>(rdram, table, 0);
    for (const guest::addr_t in :
         {0x80249BBCu, 0x80249BDCu, 0x80249BFCu, 0x80249C1Cu, 0x80249C3Cu, 0x80249C5Cu, 0x80249CF4u})
      for (int32_t f = 0; f < 16; ++f)
        guest::store<int16_t>(rdram, in + 2u * static_cast<uint32_t>(f), static_cast<int16_t>(30 - 2 * f));
    for (const guest::addr_t out : {0x80249C7Cu, 0x80249C90u, 0x80249CA4u, 0x80249CB8u, 0x80249CCCu, 0x80249CE0u,
                                    0x80249D14u, 0x80249D34u, 0x80249D48u})
      for (int32_t f = 0; f < 10; ++f)
        guest::store<int16_t>(rdram, out + 2u * static_cast<uint32_t>(f), static_cast<int16_t>(3 * f));
  }

  // One game frame with the given buttons newly pressed (directions as repeats).
  void frame(uint32_t pressed = 0, uint32_t repeat = 0) {
    status.buttons_pressed(0) = pressed;
    status.buttons_repeat(0) = repeat;
    display_list_head(rdram) = kList;
    windows_start_queued_updates(rdram);
    run(call::filemenu_step.address);
    windows_draw_all(rdram);
  }
  // Frames until no window of the menu is in transition (bounded well past any animation).
  void settle() {
    for (int32_t i = 0; i < 100 && (filemenu_windows_in_transition(rdram) || pending_updates()); ++i)
      frame();
    ASSERT_FALSE(filemenu_windows_in_transition(rdram)) << "the windows never settled";
  }
  bool pending_updates() const {
    for (int32_t i = 0; i < kUiWindows; ++i)
      if ((ui_windows(rdram, i).flags() & WINDOW_FLAG_UPDATE_PENDING) != 0)
        return true;
    return false;
  }
  // A press followed by frames until the windows settle.
  void press(uint32_t pressed, uint32_t repeat = 0) {
    frame(pressed, repeat);
    settle();
  }
  void move(uint32_t direction) { press(0, direction); }

  void open(int32_t mode) {
    call::filemenu_init(rdram, mode);
    settle();
  }

  // A game save in a slot, written through the save code with a name and play data.
  void save_game(int32_t slot, const std::string& name, uint32_t play_time, uint8_t level, uint8_t player_byte) {
    const SaveSummary summary = save_summaries(rdram, slot);
    const std::array<uint8_t, 8> codes = name_codes(name);
    for (int32_t i = 0; i < 8; ++i)
      summary.name(i) = codes[static_cast<size_t>(i)];
    player_stats(rdram).play_time() = static_cast<int32_t>(play_time);
    player_stats(rdram).level() = static_cast<int8_t>(level);
    guest::store<uint8_t>(rdram, player_stats.address, player_byte);
    ASSERT_EQ(write_game_save(rdram, slot), 1);
  }

  MenuPageDesc menu_page(int32_t index) const { return filemenu_page(rdram, index); }
  MenuPageDesc main() const { return menu_page(kFileMenuMainPage); }
  std::array<uint8_t, 8> summary_name(int32_t slot) const {
    std::array<uint8_t, 8> name;
    for (int32_t i = 0; i < 8; ++i)
      name[static_cast<size_t>(i)] = save_summaries(rdram, slot).name(i);
    return name;
  }
  std::vector<int32_t> take_sounds() {
    std::vector<int32_t> s;
    std::swap(s, recorder().sounds);
    return s;
  }

  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::testing
