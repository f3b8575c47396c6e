#pragma once

// The pause menu's badge and item pages in a test: the overlay bound to a cartridge range
// of the test's own and loaded, the game's item, icon and move tables planted for the
// badges and items a test names, and recording stand-ins for the sounds, the HUD
// elements, the window set-up, the drawing services and the menu's shared routines (the
// cursor, the list scroll step, the message table, the textured rectangle and the label
// images). A frame runs the page's input and its update through the lookup.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "file_menu_fixture.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "pause_file_menus/pause_items.h"
#include "pause_overlay_rom.h"

namespace game::testing {

namespace pause_lists_fixture {

inline constexpr guest::addr_t kPage = 0x80268000;    // the page record of the test
inline constexpr guest::addr_t kList = 0x80400000;    // the frame's display list
inline constexpr uint32_t kMessageBase = 0x00A00000;  // menu message n is kMessageBase + n
// The badge and item pages' records in the page table, and the functions only they name,
// anywhere in the overlay's code where no other function of it starts.
inline constexpr guest::addr_t kBadgeRecord = 0x80268100, kItemRecord = 0x80268140;
inline constexpr guest::addr_t kBadgeInit = call::pause_badges_init.address, kBadgeCleanup = 0x8024A500,
                               kItemInit = 0x8024A510, kItemInput = 0x8024A520, kItemCleanup = 0x8024A530;

// What the stand-ins saw, in call order where order matters.
struct Log {
  std::vector<int32_t> sounds;
  std::vector<std::string> calls;              // cursor placements, label images, the HP/FP refresh
  std::vector<std::array<int32_t, 10>> rects;  // the arguments and the list head at the call
  std::vector<guest::addr_t> window_setups;
  std::vector<int32_t> huds_destroyed;
  int32_t next_hud = 300;
};
inline Log& log() {
  static Log l;
  return l;
}

// The list scroll step as the menu gives it: halves of the distance up to 20 a frame from
// 16 on, the step table's byte below (the table of the test: one per two pixels).
inline int32_t scroll_step(int32_t d) {
  const int32_t a = std::abs(d), sign = d < 0 ? -1 : d > 0 ? 1 : 0;
  return sign * (a > 15 ? std::min(a / 2, 20) : (a + 1) / 2);
}

}  // namespace pause_lists_fixture

class PauseListsTest : public guest::testing::GuestTest {
 protected:
  static constexpr guest::addr_t kPage = pause_lists_fixture::kPage;
  void SetUp() override {
    using namespace pause_lists_fixture;
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    load_section(guest::kSection3);
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kPauseMenuSection.value, kPauseTestRom, kPauseOverlaySize));
    recomp::overlays::load_overlays(kPauseTestRom, static_cast<int32_t>(kMenuOverlay), kPauseOverlaySize);
    log() = {};
    test_data::install_game_status(rdram);
    for (guest::addr_t a = 0x80270000; a < 0x80270800; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    stand_in();
    data::display_list_head(rdram) = kList;
    page() = MenuPageDesc(rdram, kPage);
    for (uint32_t i = 0; i < MenuPageDesc::kSize; i += 4)
      guest::store<uint32_t>(rdram, kPage + i, 0);
    for (int32_t i = 0; i < kBadgeHuds; ++i)
      data::pause_badge_hud_scripts(rdram, i) = 0x80241000 + 0x10u * static_cast<uint32_t>(i);
    for (int32_t i = 0; i < kItemHuds; ++i)
      data::pause_item_hud_scripts(rdram, i) = 0x80241400 + 0x10u * static_cast<uint32_t>(i);
    // The page table's records name the pages' functions, as the game's do; the menu's
    // init binds those without an address of their own where the records say.
    for (const auto& [page, at, init, input, update, cleanup] :
         {std::tuple{kPauseBadgePage, kBadgeRecord, kBadgeInit, call::pause_badges_handle_input.address,
                     call::pause_badges_update.address, kBadgeCleanup},
          std::tuple{kPauseItemPage, kItemRecord, kItemInit, kItemInput, call::pause_items_update.address,
                     kItemCleanup}}) {
      const MenuPageDesc record(rdram, at);
      record.init() = init;
      record.handle_input() = input;
      record.update() = update;
      record.cleanup() = cleanup;
      pause_pages(rdram, page) = at;
    }
    ASSERT_EQ(pause_bind_page_functions(rdram), 4);
  }
  void TearDown() override {
    recomp::overlays::restore_section_functions();
    GuestTest::TearDown();
  }

  static int32_t arg(recomp_context* ctx, int32_t n) {
    if (n < 4)
      return static_cast<int32_t>((&ctx->r4)[n]);
    return guest::load<int32_t>(guest::testing::GuestTest::rdram,
                                static_cast<uint32_t>(ctx->r29) + 16 + 4 * static_cast<uint32_t>(n - 4));
  }
  static void record(const std::string& what) { pause_lists_fixture::log().calls.push_back(what); }
  static void stand_in() {
    using namespace pause_lists_fixture;
    using recomp::overlays::replace_function;
    replace_function(call::sound_start.address,
                     [](uint8_t*, recomp_context* ctx) { log().sounds.push_back(arg(ctx, 0)); });
    replace_function(call::hud_element_alloc.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(log().next_hud++); });
    replace_function(call::hud_element_destroy.address,
                     [](uint8_t*, recomp_context* ctx) { log().huds_destroyed.push_back(arg(ctx, 0)); });
    replace_function(call::windows_setup_from_table.address, [](uint8_t*, recomp_context* ctx) {
      log().window_setups.push_back(static_cast<guest::addr_t>(arg(ctx, 0)));
    });
    replace_function(call::player_refresh_max_hp_fp.address, [](uint8_t*, recomp_context*) { record("refresh"); });
    replace_function(call::pause_ease_step_20.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(scroll_step(arg(ctx, 0))); });
    replace_function(call::pause_get_menu_msg.address, [](uint8_t*, recomp_context* ctx) {
      ctx->r2 = kMessageBase + static_cast<uint32_t>(arg(ctx, 0));
    });
    const auto cursor = [](const char* name) {
      return [name](recomp_context* ctx) {
        record(std::string(name) + " " + std::to_string(arg(ctx, 0)) + " " + std::to_string(arg(ctx, 1)) + " " +
               std::to_string(arg(ctx, 2)));
      };
    };
    static auto glide = cursor("cursor"), jump = cursor("jump"), label = cursor("label");
    replace_function(call::pause_set_cursor_pos.address, [](uint8_t*, recomp_context* ctx) { glide(ctx); });
    replace_function(call::pause_set_cursor_pos_immediate.address, [](uint8_t*, recomp_context* ctx) { jump(ctx); });
    replace_function(call::pause_draw_menu_label.address, [](uint8_t*, recomp_context* ctx) { label(ctx); });
    replace_function(call::pause_set_cursor_visible.address,
                     [](uint8_t*, recomp_context* ctx) { record("visible " + std::to_string(arg(ctx, 0))); });
    replace_function(call::pause_draw_texrect.address, [](uint8_t*, recomp_context* ctx) {
      std::array<int32_t, 10> r;
      for (int32_t i = 0; i < 9; ++i)
        r[static_cast<size_t>(i)] = arg(ctx, i);
      r[9] = static_cast<int32_t>(data::display_list_head(guest::testing::GuestTest::rdram).get());
      log().rects.push_back(r);
    });
    for (const uint32_t idle : {call::hud_element_add_flags.address, call::hud_element_remove_flags.address,
                                call::hud_element_set_screen_pos.address, call::hud_element_change_script.address,
                                call::hud_element_set_zoom.address, call::hud_element_draw_keep_scissor.address,
                                call::hud_element_draw_batched.address, call::msg_draw_immediate.address,
                                call::msg_draw_number_text.address, call::ui_box_render.address})
      replace_function(idle, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0; });
  }

  // A badge: its sort key, its name, description and icon, and its move with its cost.
  void badge(int16_t id, int16_t key, int8_t cost) {
    const ItemRecord item = item_record(rdram, id);
    item.sort_key() = key;
    item.name_msg() = 0x1000 + id;
    item.description_msg() = 0x2000 + id;
    item.icon() = static_cast<int16_t>(id % 50);
    item.move_id() = static_cast<uint8_t>(id % 180);
    move_table(rdram, id % 180).bp_cost() = cost;
    item_icon(rdram, id % 50).script() = 0x80300000 + 0x10u * static_cast<uint32_t>(id % 50);
    item_icon(rdram, id % 50).greyed_script() = 0x80300800 + 0x10u * static_cast<uint32_t>(id % 50);
  }
  void item(int16_t id) {
    const ItemRecord record = item_record(rdram, id);
    record.name_msg() = 0x3000 + id;
    record.description_msg() = 0x4000 + id;
    record.icon() = static_cast<int16_t>(id % 50);
  }

  // One frame of a page that has the input: this frame's buttons, its input, its update.
  void frame(guest::addr_t input, guest::addr_t update, uint32_t pressed = 0, uint32_t held = 0) {
    data::pause_pressed_buttons(rdram) = pressed;
    data::pause_repeat_buttons(rdram) = held;
    ctx.r4 = kPage;
    run(input);
    ctx.r4 = kPage;
    run(update);
  }
  std::vector<int32_t> take_sounds() {
    std::vector<int32_t> s;
    std::swap(s, pause_lists_fixture::log().sounds);
    return s;
  }
  template <class List>
  std::vector<int16_t> list(const List& l, int32_t n) const {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < n; ++i)
      out.push_back(l(rdram, i));
    return out;
  }
  MenuPageDesc& page() { return page_; }

  MenuPageDesc page_{nullptr, 0};
};

}  // namespace game::testing
