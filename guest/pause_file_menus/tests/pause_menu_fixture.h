#pragma once

// The pause menu in a test: its overlay bound to a cartridge range of the test's own and
// loaded, its data image (shared HUD scripts, page table, frame and tab-bar window
// descriptors, the tab, flip, easing and tutorial tables, the message table) written by
// the test, real UI windows whose box drawing is a stand-in that records each window and
// runs its content callback, and the file menu fixture's recording stand-ins for sounds,
// mode switches and HUD elements. Pages 1 to 6 are the test's own small pages at
// addresses of their own: their inits enable them as the test asks, B leaves them.

#include <map>

#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "file_menu_fixture.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus/pause_tabs.h"
#include "pause_file_menus_testing/pause_menu_data.h"
#include "pause_overlay_rom.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

inline constexpr guest::addr_t kPauseDataEnd = 0x80270200;
inline constexpr guest::addr_t kPausePageRecords = 0x80251000;  // seven records, 0x20 apart
inline constexpr guest::addr_t kContentWindowDescs = 0x80251200;
inline constexpr guest::addr_t kHudScripts = 0x80252000;  // script k at + 0x10 k
inline constexpr guest::addr_t kCursorScriptAddress = 0x80241ECC;
inline constexpr guest::addr_t kLabelLists = 0x80253000;
inline constexpr uint32_t kHelpMessageBase = 0x1D0000;
inline constexpr int32_t kFrameWindow = 22, kHelpWindow = 23;
inline constexpr int32_t kFirstContentWindow = kPauseFirstContentWindow;  // the content window of tab k is 31 + k
inline constexpr int32_t kTutorialFlagWord = ScriptArgWord::variable(VarSpace::SaveFlags, 94).word;

// A window as the box drawing saw it this frame.
struct DrawnWindow {
  int32_t window = -1;
  int32_t x = 0, y = 0, box_flags = 0, opacity = 0, darkening = 0;
  float rotation_x = 0;
};

struct PauseRecorder {
  std::vector<DrawnWindow> drawn;
  std::vector<std::string> page_calls;  // "init 3", "input 3", ...
  std::array<bool, 7> page_enables{};   // what each test page's init does
  bool tutorial = false;
  std::map<uint32_t, int32_t> message_lines;  // help message -> line count
  std::vector<std::array<int32_t, 7>> texts;  // msg_draw_immediate: id, x, y, opacity, palette, flags, -
  std::vector<std::string> sprites;
  int32_t refreshes = 0;
  std::map<int32_t, std::array<int32_t, 2>> hud_pos;  // id -> last position
  std::vector<int32_t> huds_drawn;
};
inline PauseRecorder& pause_recorder() {
  static PauseRecorder r;
  return r;
}

// The guest's own word at a stack slot of the current call.
inline uint32_t stack_word(uint8_t* rdram, recomp_context* ctx, uint32_t offset) {
  return guest::load<uint32_t>(rdram, static_cast<uint32_t>(ctx->r29) + offset);
}

inline int32_t recording_box_render(guest::Rdram rdram, int32_t flags, int32_t, int32_t x, int32_t y, int32_t,
                                    int32_t width, int32_t height, int32_t opacity, int32_t darkening, float, float,
                                    float rotation_x, float, float, guest::addr_t draw, uint32_t draw_argument,
                                    guest::addr_t, int32_t, int32_t, guest::addr_t) {
  int32_t window = -1;
  for (int32_t i = 0; i < kUiWindows; ++i)
    if (ui_windows(rdram, i).flags() != 0 && ui_windows(rdram, i).draw_fn() == draw &&
        ui_windows(rdram, i).draw_arg() == draw_argument && ui_windows(rdram, i).width() == width &&
        ui_windows(rdram, i).height() == height)
      window = i;
  pause_recorder().drawn.push_back({window, x, y, flags, opacity, darkening, rotation_x});
  if (draw != 0)
    guest::call_pointer<void(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>(
        rdram, draw, draw_argument, x, y, width, height, opacity, darkening);
  return 0;
}

class PauseMenuTest : public FileMenuTest {
 protected:
  static constexpr guest::addr_t kPageFns = 0x80710000;  // page k: init, input, update, cleanup at + 0x40 k

  void SetUp() override {
    guest::testing::GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    load_section(guest::kSection3);
    recomp::overlays::unload_overlays_overlapping(static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kPauseMenuSection.value, kPauseTestRom, kPauseOverlaySize));
    recomp::overlays::load_overlays(kPauseTestRom, static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
    status = test_data::install_game_status(rdram);
    recorder() = {};
    pause_recorder() = {};
    pause_recorder().page_enables.fill(true);
    stand_in();
    stand_in_pause();
    clear(kMenuOverlay, kPauseDataEnd - kMenuOverlay);
    windows_reset(rdram);
    for (int32_t i = 0; i < kUiWindows; ++i) {
      const UiWindow w = ui_windows(rdram, i);
      w.update() = 0;
      w.queued_update() = 0;
      w.update_frames() = 0;
      w.draw_position() = 0;
    }
    set_window_presets();
    lay_out_pause_data();
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
  }

  void TearDown() override {
    // The file menu's tests load their own overlay at the same place.
    recomp::overlays::unload_overlays(static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
    FileMenuTest::TearDown();
  }

  static constexpr guest::addr_t kPool = 0x80420000;

  void set_window_presets() { put_window_presets(rdram); }

  static void stand_in_pause() {
    using recomp::overlays::replace_function;
    replace_function(call::ui_box_render.address, &guest::entry<&recording_box_render>);
    replace_function(call::evt_resolve_int.address, [](uint8_t*, recomp_context* ctx) {
      const bool flag = static_cast<int32_t>(ctx->r5) == kTutorialFlagWord && pause_recorder().tutorial;
      ctx->r2 = flag ? 1 : 0;
    });
    replace_function(call::player_refresh_max_hp_fp.address,
                     [](uint8_t*, recomp_context*) { pause_recorder().refreshes += 1; });
    replace_function(call::get_msg_properties.address, [](uint8_t* rdram, recomp_context* ctx) {
      const auto found = pause_recorder().message_lines.find(static_cast<uint32_t>(ctx->r4));
      const int32_t lines = found == pause_recorder().message_lines.end() ? 1 : found->second;
      if (const uint32_t width = static_cast<uint32_t>(ctx->r6); width != 0)
        guest::store<int32_t>(rdram, width, 100);
      if (const uint32_t out = stack_word(rdram, ctx, 16); out != 0)
        guest::store<int32_t>(rdram, out, lines);
    });
    replace_function(call::msg_draw_immediate.address, [](uint8_t* rdram, recomp_context* ctx) {
      pause_recorder().texts.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                                        static_cast<int32_t>(ctx->r6), static_cast<int32_t>(ctx->r7),
                                        static_cast<int32_t>(stack_word(rdram, ctx, 16)),
                                        static_cast<int32_t>(stack_word(rdram, ctx, 20)), 0});
    });
    replace_function(call::hud_element_set_screen_pos.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().hud_pos[static_cast<int32_t>(ctx->r4)] = {static_cast<int32_t>(ctx->r5),
                                                                 static_cast<int32_t>(ctx->r6)};
    });
    replace_function(call::hud_element_draw_keep_scissor.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().huds_drawn.push_back(static_cast<int32_t>(ctx->r4));
    });
    for (const uint32_t idle : {call::hud_element_remove_flags.address, call::hud_element_change_script.address,
                                call::hud_element_set_zoom.address})
      replace_function(idle, [](uint8_t*, recomp_context*) {});
    replace_function(call::npc_sprite_instantiate.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().sprites.push_back("new " + std::to_string(ctx->r4));
      ctx->r2 = 40 + pause_recorder().sprites.size();
    });
    replace_function(call::npc_sprite_animate.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().sprites.push_back("animate " + std::to_string(ctx->r4) + " " + std::to_string(ctx->r5));
    });
    replace_function(call::npc_sprite_release.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().sprites.push_back("release " + std::to_string(ctx->r4));
    });
    replace_function(call::npc_sprite_render.address, [](uint8_t*, recomp_context* ctx) {
      pause_recorder().sprites.push_back("render " + std::to_string(ctx->r4));
    });
    replace_function(call::npc_sprite_apply_imgfx_simple.address, [](uint8_t*, recomp_context*) {});
    // The test's pages.
    for (uint32_t k = 1; k < 7; ++k) {
      replace_function(kPageFns + 0x40 * k, [](uint8_t* rdram, recomp_context* ctx) {
        const MenuPageDesc page(rdram, static_cast<uint32_t>(ctx->r4));
        const int32_t n = page_number(page);
        pause_recorder().page_calls.push_back("init " + std::to_string(n));
        page.enabled() = pause_recorder().page_enables[static_cast<size_t>(n)] ? 1 : 0;
      });
      replace_function(kPageFns + 0x40 * k + 4, [](uint8_t* rdram, recomp_context* ctx) {
        const MenuPageDesc page(rdram, static_cast<uint32_t>(ctx->r4));
        pause_recorder().page_calls.push_back("input " + std::to_string(page_number(page)));
        if ((data::pause_pressed_buttons(rdram) & kMenuButtonB) != 0) {
          call::sound_start(rdram, kPauseSoundBack);
          data::pause_page_index(rdram) = 0;
        }
      });
      replace_function(kPageFns + 0x40 * k + 8, [](uint8_t* rdram, recomp_context* ctx) {
        pause_recorder().page_calls.push_back(
            "update " + std::to_string(page_number(MenuPageDesc(rdram, static_cast<uint32_t>(ctx->r4)))));
      });
      replace_function(kPageFns + 0x40 * k + 12, [](uint8_t* rdram, recomp_context* ctx) {
        pause_recorder().page_calls.push_back(
            "cleanup " + std::to_string(page_number(MenuPageDesc(rdram, static_cast<uint32_t>(ctx->r4)))));
      });
    }
  }
  static int32_t page_number(MenuPageDesc page) {
    return static_cast<int32_t>((page.address() - kPausePageRecords) / 0x20);
  }

  MenuPageDesc pause_record(int32_t k) const {
    return MenuPageDesc(rdram, kPausePageRecords + 0x20u * static_cast<uint32_t>(k));
  }

  // A page with the test's functions, or with zero pointers (a page not built).
  void test_page(int32_t k, bool with_functions) {
    const MenuPageDesc p = pause_record(k);
    if (with_functions) {
      const guest::addr_t fns = kPageFns + 0x40u * static_cast<uint32_t>(k);
      p.init() = fns;
      p.handle_input() = fns + 4;
      p.update() = fns + 8;
      p.cleanup() = fns + 12;
    } else {
      p.init() = 0;
      p.handle_input() = 0;
      p.update() = 0;
      p.cleanup() = 0;
    }
  }

  void lay_out_pause_data() {
    PauseMenuData data;
    data.page_records = kPausePageRecords;
    data.content_windows = kContentWindowDescs;
    for (uint32_t i = 0; i < 8; ++i)
      data.hud_scripts[i] = i == 0 ? kCursorScriptAddress : kHudScripts + 0x10 * i;
    for (uint32_t k = 0; k < kPauseTabs; ++k)
      data.tab_icons[k] = kHudScripts + 0x100 + 0x10 * k;
    data.help_message_base = kHelpMessageBase;
    data.label_lists = kLabelLists;
    lay_out_pause_menu_data(rdram, data);
    for (int32_t k = 1; k < kPausePages; ++k)
      test_page(k, true);
  }

  void set_content_windows() { call::windows_setup_from_table(rdram, kContentWindowDescs, kPauseTabs); }

  // Opens the menu as the pause state does.
  void open() {
    set_content_windows();
    call::pause_menu_init(rdram);
  }
  // One game frame in the game's order: the menu steps, the queued window updates
  // start, the windows draw.
  void pause_frame(uint32_t pressed = 0, uint32_t repeat = 0) {
    data::display_list_head(rdram) = kList;
    data::matrix_slot_count(rdram) = 0;
    pause_recorder().drawn.clear();
    pause_recorder().huds_drawn.clear();
    call::pause_menu_step(rdram, pressed, repeat);
    windows_start_queued_updates(rdram);
    windows_draw_all(rdram);
  }
  bool pause_windows_moving() const {
    for (int32_t i = kPauseFirstWindow; i <= kPauseCursorWindow; ++i)
      if ((ui_windows(rdram, i).flags() & (WINDOW_FLAG_TRANSITION | WINDOW_FLAG_UPDATE_PENDING)) != 0)
        return true;
    return false;
  }
  void pause_settle() {
    // Frames until one ends with no window of the menu moving or about to move.
    for (int32_t i = 0; i < 100; ++i) {
      pause_frame();
      if (!pause_windows_moving())
        break;
    }
    std::string moving;
    for (int32_t i = kPauseFirstWindow; i <= kPauseCursorWindow; ++i)
      if ((ui_windows(rdram, i).flags() & (WINDOW_FLAG_TRANSITION | WINDOW_FLAG_UPDATE_PENDING)) != 0)
        moving += " " + std::to_string(i) + ":" + std::to_string(ui_windows(rdram, i).update()) + "/" +
                  std::to_string(ui_windows(rdram, i).queued_update()) + "/" +
                  std::to_string(ui_windows(rdram, i).flags());
    ASSERT_FALSE(pause_windows_moving()) << "the windows never settled:" << moving;
  }
  const DrawnWindow* drawn(int32_t window) const {
    for (const DrawnWindow& d : pause_recorder().drawn)
      if (d.window == window)
        return &d;
    return nullptr;
  }
  std::vector<std::string> take_page_calls() {
    std::vector<std::string> c;
    std::swap(c, pause_recorder().page_calls);
    return c;
  }
};

}  // namespace game::testing
