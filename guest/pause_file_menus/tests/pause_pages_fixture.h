#pragma once

// The pause menu's pages in a test: the overlay bound to a cartridge range of the test's
// own and loaded, its data (page records, grids, tables) laid out by each test, and
// recording stand-ins for the services the pages call: sounds, HUD elements, NPC sprites,
// window set-up and updates, message drawing, the cursor, the labels and the save words.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "guest/testing/guest_test.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus/pause_map.h"
#include "pause_file_menus/pause_menu.h"
#include "pause_overlay_rom.h"
#include "recomp/overlays.h"

namespace game::testing::pause_pages_fixture {

inline constexpr guest::addr_t kPauseOverlay = 0x80242BA0;
inline constexpr guest::addr_t kTestPage = 0x80600000;  // the page record under test
// The grid lies 0x100 bytes after the page record, inside the 0x400 bytes that set-up clears,
// which leaves room for 0x300 one-byte cells.
inline constexpr guest::addr_t kTestGrid = 0x80600100;
inline constexpr uint32_t kMenuMsgBase = 0x00A00000;  // menu text n is message kMenuMsgBase + n

struct Call {
  int32_t a, b, c, d;
  bool operator==(const Call&) const = default;
};
// Calls are kept in one list per service, in the order they came. The order between different
// lists is not recorded.
struct PageRecorder {
  std::vector<int32_t> sounds;
  // The counters start at different hundreds, so a HUD element id passed where a sprite id belongs
  // shows up in a comparison.
  int32_t next_hud = 100, next_sprite = 200;
  std::vector<uint32_t> hud_scripts;  // by allocation
  std::vector<Call> hud_flags, hud_positions, hud_draws, hud_scripts_changed, huds_destroyed;
  std::vector<Call> sprites_made, sprite_anims, sprites_released;
  std::vector<Call> window_setups, window_updates;
  std::vector<Call> texts, numbers, cursor, labels, boxes;
  std::vector<Call> rects;        // corners in pixels, from the clipped rectangle's quarter pixels
  std::vector<Call> rect_texels;  // tile, s and t in texels, and the s step
  std::vector<Call> arrows;
  std::vector<Call> imgfx;  // instance, type, first parameter, alpha
  struct Render {
    int32_t sprite;
    std::array<float, 16> matrix;
  };
  std::vector<Render> renders;
  std::vector<int32_t> portrait_loads;
  std::map<int32_t, int32_t> save_words;
  std::map<int32_t, int32_t> widths;  // measured width by message; 40 otherwise
};
inline PageRecorder& rec() {
  static PageRecorder r;
  return r;
}

inline int32_t arg(uint8_t* rdram, recomp_context* ctx, int32_t n) {
  switch (n) {
    case 0:
      return static_cast<int32_t>(ctx->r4);
    case 1:
      return static_cast<int32_t>(ctx->r5);
    case 2:
      return static_cast<int32_t>(ctx->r6);
    case 3:
      return static_cast<int32_t>(ctx->r7);
    default:
      return guest::load<int32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + 4u * static_cast<uint32_t>(n));
  }
}

class PausePageTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    load_section(guest::kSection3);
    // The binding has to come before the load, which finds the section by its cartridge range.
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kPauseMenuSection.value, kPauseTestRom, kPauseOverlaySize));
    recomp::overlays::load_overlays(kPauseTestRom, static_cast<int32_t>(kPauseOverlay), kPauseOverlaySize);
    status = test_data::install_game_status(rdram);
    // The zeroing follows the load, so a test finds zeros in the overlay's data and has to write
    // each table its page reads.
    clear(kPauseOverlay, kPauseOverlaySize);
    clear(kTestPage, 0x400);
    clear(player_stats.address, PlayerStatsRecord::kSize);
    rec() = {};
    // The recorder is emptied before this point, so ids start at 100 and 200 again in each test.
    stand_in();
    for (int32_t i = 0; i < kUiWindows; ++i)
      ui_windows(rdram, i).height() = 0;
    data::display_list_head(rdram) = kList;
    data::display_list_pool(rdram) = kPool;
    data::matrix_slot_count(rdram) = 0;
    test_data::install_trigonometry_tables(rdram);
  }
  static constexpr guest::addr_t kList = 0x80400000, kPool = 0x80680000;

  // The commands appended to the frame's list since the test began.
  std::vector<gbi::Command> commands() const {
    std::vector<gbi::Command> out;
    for (guest::addr_t a = kList; a < data::display_list_head(rdram); a += 8)
      out.push_back({guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)});
    return out;
  }
  void TearDown() override {
    // The saved functions go back before the section functions are restored and before the base
    // fixture ends.
    for (const auto& [address, function] : originals())
      recomp::overlays::replace_function(address, function);
    recomp::overlays::restore_section_functions();
    GuestTest::TearDown();
  }

  void clear(guest::addr_t at, uint32_t bytes) {
    // Works in words, so the address has to be aligned to 4 and the size is rounded up: 6 bytes
    // clear 8.
    for (uint32_t i = 0; i < bytes; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
  }

  // The functions as registered before any stand-in, put back when each test ends so
  // that the other tests of the program see the real ones.
  static std::map<uint32_t, recomp_func_t*>& originals() {
    static std::map<uint32_t, recomp_func_t*> functions;
    return functions;
  }
  static void replace_function(uint32_t address, recomp_func_t* function) {
    if (originals().find(address) == originals().end())
      if (recomp_func_t* original = recomp::overlays::find_function(address))
        originals()[address] = original;
    recomp::overlays::replace_function(address, function);
  }

  static void stand_in() {
    replace_function(call::sound_start.address,
                     [](uint8_t*, recomp_context* ctx) { rec().sounds.push_back(static_cast<int32_t>(ctx->r4)); });
    replace_function(call::hud_element_alloc.address, [](uint8_t*, recomp_context* ctx) {
      // The script's place in the list gives the id: the element with id 102 was made from
      // hud_scripts[2].
      rec().hud_scripts.push_back(static_cast<uint32_t>(ctx->r4));
      ctx->r2 = static_cast<uint64_t>(rec().next_hud++);
    });
    replace_function(call::hud_element_add_flags.address, [](uint8_t* r, recomp_context* ctx) {
      rec().hud_flags.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
    });
    replace_function(call::hud_element_set_screen_pos.address, [](uint8_t* r, recomp_context* ctx) {
      rec().hud_positions.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), 0});
    });
    replace_function(call::hud_element_draw_keep_scissor.address, [](uint8_t* r, recomp_context* ctx) {
      rec().hud_draws.push_back({arg(r, ctx, 0), 0, 0, 0});
    });
    replace_function(call::hud_element_draw_batched.address, [](uint8_t* r, recomp_context* ctx) {
      // Both ways of drawing an element go into one list, so their order is kept; the second field
      // tells them apart, 0 for the kept scissor and 1 for the batched draw.
      rec().hud_draws.push_back({arg(r, ctx, 0), 1, 0, 0});
    });
    replace_function(call::hud_element_change_script.address, [](uint8_t* r, recomp_context* ctx) {
      rec().hud_scripts_changed.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
    });
    // Does nothing and records nothing, so a test cannot check zoom through this recorder.
    replace_function(call::hud_element_set_zoom.address, [](uint8_t*, recomp_context*) {});
    replace_function(call::hud_element_destroy.address, [](uint8_t* r, recomp_context* ctx) {
      rec().huds_destroyed.push_back({arg(r, ctx, 0), 0, 0, 0});
    });
    replace_function(call::npc_sprite_instantiate.address, [](uint8_t* r, recomp_context* ctx) {
      rec().sprites_made.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
      ctx->r2 = static_cast<uint64_t>(rec().next_sprite++);
    });
    replace_function(call::npc_sprite_animate.address, [](uint8_t* r, recomp_context* ctx) {
      rec().sprite_anims.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
      ctx->r2 = 0;
    });
    replace_function(call::npc_sprite_release.address, [](uint8_t* r, recomp_context* ctx) {
      rec().sprites_released.push_back({arg(r, ctx, 0), 0, 0, 0});
      ctx->r2 = 0;
    });
    replace_function(call::windows_setup_from_table.address, [](uint8_t* r, recomp_context* ctx) {
      rec().window_setups.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
    });
    replace_function(call::window_queue_update_fn.address, [](uint8_t* r, recomp_context* ctx) {
      rec().window_updates.push_back({arg(r, ctx, 0), arg(r, ctx, 1), 0, 0});
    });
    replace_function(call::msg_draw_immediate.address, [](uint8_t* r, recomp_context* ctx) {
      rec().texts.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), arg(r, ctx, 5)});
    });
    replace_function(call::msg_measure_width.address, [](uint8_t*, recomp_context* ctx) {
      const auto w = rec().widths.find(static_cast<int32_t>(ctx->r4));
      // A width not set by the test is 40, so centred text can be worked out without preparing
      // each message.
      ctx->r2 = static_cast<uint64_t>(w == rec().widths.end() ? 40 : w->second);
    });
    replace_function(call::msg_draw_number_text.address, [](uint8_t* r, recomp_context* ctx) {
      rec().numbers.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), arg(r, ctx, 6)});
    });
    // The menu text number stays readable in the result: text 3 becomes message 0x00A00003, which
    // is what the text records then hold.
    replace_function(call::pause_get_menu_msg.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = kMenuMsgBase + static_cast<uint32_t>(ctx->r4); });
    replace_function(call::pause_set_cursor_pos.address, [](uint8_t* r, recomp_context* ctx) {
      rec().cursor.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), 0});
    });
    replace_function(call::pause_draw_texrect.address, [](uint8_t* r, recomp_context* ctx) {
      // The division truncates towards zero, so fractions of a pixel are lost: 401 becomes 100 and
      // -3 becomes 0. A test that needs quarter pixels cannot take them from here.
      rec().rects.push_back({arg(r, ctx, 0) / 4, arg(r, ctx, 1) / 4, arg(r, ctx, 2) / 4, arg(r, ctx, 3) / 4});
      // Texture starts are in 32nds of a texel, so 512 is recorded as 16. The step stays raw, with
      // 1024 for one texel per pixel.
      rec().rect_texels.push_back({arg(r, ctx, 4), arg(r, ctx, 5) / 32, arg(r, ctx, 6) / 32, arg(r, ctx, 7)});
    });
    replace_function(call::pause_map_draw_arrow.address, [](uint8_t* r, recomp_context* ctx) {
      rec().arrows.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), 0});
    });
    replace_function(call::npc_sprite_apply_imgfx_simple.address, [](uint8_t* r, recomp_context* ctx) {
      rec().imgfx.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), arg(r, ctx, 5)});
    });
    replace_function(call::npc_sprite_render.address, [](uint8_t* r, recomp_context* ctx) {
      PageRecorder::Render render{arg(r, ctx, 0), {}};
      // The matrix is copied during the call, because the argument is just a pointer and the guest
      // may reuse that memory for the next sprite.
      const guest::addr_t m = static_cast<guest::addr_t>(arg(r, ctx, 4));
      for (uint32_t i = 0; i < 16; ++i)
        render.matrix[i] = guest::load<float>(r, m + 4 * i);
      rec().renders.push_back(render);
      ctx->r2 = 0;
    });
    replace_function(call::pause_draw_menu_label.address, [](uint8_t* r, recomp_context* ctx) {
      rec().labels.push_back({arg(r, ctx, 0), arg(r, ctx, 1), arg(r, ctx, 2), 0});
    });
    replace_function(call::ui_box_render.address, [](uint8_t* r, recomp_context* ctx) {
      rec().boxes.push_back({arg(r, ctx, 0), arg(r, ctx, 2), arg(r, ctx, 3), arg(r, ctx, 5)});
      ctx->r2 = 0;
    });
    replace_function(call::evt_resolve_int.address, [](uint8_t*, recomp_context* ctx) {
      const auto v = rec().save_words.find(static_cast<int32_t>(ctx->r5));
      // An unset word reads as 0. The signed cast extends a negative value over the whole 64-bit
      // register, as a 32-bit result is held there: -1 becomes all ones.
      ctx->r2 = static_cast<uint64_t>(static_cast<int64_t>(v == rec().save_words.end() ? 0 : v->second));
    });
  }

  // The page record under test with its grid of cells (one layer, row by row).
  MenuPageDesc grid_page(int8_t cols, int8_t rows, const std::vector<uint8_t>& cells) {
    // The descriptor is a view of guest memory, so these assignments write the record itself, and
    // page() later sees the same values.
    const MenuPageDesc p(rdram, kTestPage);
    p.num_cols() = cols;
    p.num_rows() = rows;
    p.grid() = kTestGrid;
    // With 3 columns, the cell at column 1 of row 2 is cells[2 * 3 + 1]. The vector's length is
    // not checked against the grid; cells it does not cover keep the zeros from set-up.
    for (size_t i = 0; i < cells.size(); ++i)
      guest::store<uint8_t>(rdram, kTestGrid + static_cast<guest::addr_t>(i), cells[i]);
    return p;
  }
  MenuPageDesc page() const { return MenuPageDesc(rdram, kTestPage); }

  // The page's input for one frame with the buttons newly pressed and the auto-repeat ones.
  void buttons(uint32_t pressed, uint32_t repeat) {
    // Both words are written on each call, so buttons(0, 0) is enough to release what an earlier
    // frame pressed.
    data::pause_pressed_buttons(rdram) = pressed;
    data::pause_repeat_buttons(rdram) = repeat;
  }
  // Hands over the sounds so far and leaves the recorder's list empty, so the next call returns
  // just what was played since.
  std::vector<int32_t> take_sounds() {
    std::vector<int32_t> s;
    std::swap(s, rec().sounds);
    return s;
  }

  // Refers to no memory until SetUp installs the game status, so it is not usable before then.
  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::testing::pause_pages_fixture
