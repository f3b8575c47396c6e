#pragma once

// The file menu in a test: its overlay bound to a cartridge range of the test's own and
// loaded, its data (page records, grids, window descriptors, offset tables) laid out as
// the road's cartridge lays it out (pause_file_menus_testing/file_menu_data.h), its page
// records naming the page functions that the menu's init binds, the save medium on the runtime's flash, real UI windows
// with the box renderer stood in, and recording stand-ins for sounds, game-mode switches, HUD elements and the
// cartridge copy. A frame is the frame step's install of queued window updates, the menu's step and the windows' draw
// (which runs their updates).

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "boot_core/save_medium.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/boot_core.h"
#include "data/game_data.h"
#include "game_data/display_list.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus_testing/file_menu_data.h"
#include "pause_file_menus_testing/flash_reader.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "recomp/overlays.h"
#include "recomp/save_medium.h"

namespace game::testing {

inline constexpr uint32_t kMenuTestRom = 0x03F80000;
inline constexpr uint32_t kMenuOverlaySize = 0x94E0;
inline constexpr guest::addr_t kMenuOverlay = 0x80242BA0;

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

// Overlay data of the test's own: the layout's defaults, and the base window's box style.
inline constexpr FileMenuData kMenuData{.base_style = 0x80248500};
inline constexpr guest::addr_t kBaseStyle = kMenuData.base_style;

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
    guest::write_string(rdram, data::kSaveMagic, kSaveMagicText);
    for (guest::addr_t a = save_scan_buffer.address; a < data::next_save_sector.address + 4; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    flash_init(rdram);
    clear(kMenuOverlay, 0x8024C200 - kMenuOverlay);
    clear(save_summaries.address, 4 * SaveSummary::kSize);
    clear(data::save_file_present.address, 4);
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
    data::display_list_head(rdram) = kList;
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
  // The page functions only the page records name, at addresses of the layout's choice in
  // the overlay's code (the menu's init binds them there).
  static constexpr guest::addr_t kMainInit = kMenuData.main_init, kMainCleanup = kMenuData.main_cleanup,
                                 kYesNoInit = kMenuData.yes_no_init, kNameInit = kMenuData.name_init;
  static constexpr guest::addr_t kList = 0x80400000;

  void lay_out_data() {
    lay_out_file_menu_data(rdram, kMenuData);
    guest::store<uint32_t>(rdram, kBaseStyle, 0x12345678);
  }

  // One game frame with the given buttons newly pressed (directions as repeats).
  void frame(uint32_t pressed = 0, uint32_t repeat = 0) {
    status.buttons_pressed(0) = pressed;
    status.buttons_repeat(0) = repeat;
    data::display_list_head(rdram) = kList;
    // The game's frame order: the game mode's step, then the windows' updates, then the
    // draw.
    run(call::filemenu_step.address);
    windows_start_queued_updates(rdram);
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
