// The UI task slots: their update, world-draw and UI-draw passes in slot order; the
// Merva message box's states, its window and its end; the status icons' groups, fades
// and drawing slots.

#include "game_states/ui_tasks.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/game_states.h"
#include "encounter_fixture.h"

namespace game::encounter_testing {
namespace ui_tasks_test {
namespace {

constexpr addr_t kCallbacks = 0xE0300000;  // stand-in callbacks, 0x10 apart

template <addr_t A>
void install() {
  recomp::overlays::replace_function(A, &record_call<A, -1>);
}

class UiTasksTest : public EncounterTest {
 protected:
  void SetUp() override {
    EncounterTest::SetUp();
    install<kCallbacks + 0x00>();
    install<kCallbacks + 0x10>();
    install<kCallbacks + 0x20>();
    install<kCallbacks + 0x30>();
    install<kCallbacks + 0x40>();
    install<call::window_setup.address>();
    install<call::window_queue_update_fn.address>();
    install<call::msg_measure_width.address>();
    // The texts are the cartridge's: every message is one line here.
    recomp::overlays::replace_function(call::msg_count_lines.address,
                                       [](uint8_t*, recomp_context* ctx) { ctx->r2 = 1; });
    install<call::hud_element_alloc.address>();
    install<call::hud_element_change_script.address>();
    install<call::hud_element_destroy.address>();
    install<call::hud_element_set_screen_pos.address>();
    install<call::hud_element_draw_batched.address>();
    install<call::hud_element_add_flags.address>();
    install<call::hud_element_remove_flags.address>();
  }
  // The calls that reached the stand-ins at `addresses`, as (address, first word).
  std::vector<std::pair<addr_t, uint32_t>> calls_among(std::initializer_list<addr_t> addresses) {
    std::vector<std::pair<addr_t, uint32_t>> out;
    for (const RecordedCall& c : recorded_calls()) {
      if (std::find(addresses.begin(), addresses.end(), c.address) != addresses.end())
        out.emplace_back(c.address, c.word[0]);
    }
    return out;
  }
};

TEST_F(UiTasksTest, SlotsRunTheirCallbacksInSlotOrderPassByPass) {
  // reset_encounter_status took slot 0 for the status icons; take three more.
  EXPECT_EQ(ui_task_slots(rdram, 0).in_use(), 1);
  const UiTaskSlot a = ui_task_alloc(rdram), b = ui_task_alloc(rdram), c = ui_task_alloc(rdram);
  ASSERT_EQ(a.address(), ui_task_slots(rdram, 1).address());
  ASSERT_EQ(c.address(), ui_task_slots(rdram, 3).address());
  for (const UiTaskSlot s : {a, b, c}) {
    s.update() = 0;
    s.draw_world() = 0;
    s.draw_ui() = 0;
  }
  c.update() = kCallbacks + 0x00;
  a.update() = kCallbacks + 0x10;
  b.draw_world() = kCallbacks + 0x20;
  c.draw_ui() = kCallbacks + 0x30;
  a.draw_ui() = kCallbacks + 0x40;
  // The status icons' own callbacks in slot 0 run too; leave them out of the record.
  ui_task_slots(rdram, 0).update() = 0;
  ui_task_slots(rdram, 0).draw_ui() = 0;
  recorded_calls().clear();
  ui_tasks_update(rdram);
  ui_tasks_draw_world(rdram);
  ui_tasks_draw_ui(rdram);
  const std::vector<std::pair<addr_t, uint32_t>> expected = {{kCallbacks + 0x10, a.address()},
                                                             {kCallbacks + 0x00, c.address()},
                                                             {kCallbacks + 0x20, b.address()},
                                                             {kCallbacks + 0x40, a.address()},
                                                             {kCallbacks + 0x30, c.address()}};
  EXPECT_EQ(calls_among({kCallbacks, kCallbacks + 0x10, kCallbacks + 0x20, kCallbacks + 0x30, kCallbacks + 0x40}),
            expected);

  // A freed slot is passed over and taken again first; its block goes back to the heap.
  a.block() = game_alloc(rdram, 0x40);
  ui_task_free(rdram, a);
  EXPECT_EQ(a.block(), 0u);
  recorded_calls().clear();
  ui_tasks_update(rdram);
  EXPECT_EQ(calls_among({kCallbacks + 0x10}).size(), 0u);
  EXPECT_EQ(ui_task_alloc(rdram).address(), a.address());

  // All 32 taken: no slot.
  for (int32_t i = 0; i < kUiTaskSlots; ++i)
    ui_task_slots(rdram, i).in_use() = 1;
  EXPECT_FALSE(ui_task_alloc(rdram));
}

TEST_F(UiTasksTest, TheMervaMessageShowsItsWindowWaitsAndCloses) {
  guest::store<int32_t>(rdram, data::kMervaMessageIds + 4, 0x1D0042);
  guest::store<int16_t>(rdram, data::kMervaWindowHeights, 40);
  merva_message_start(rdram, 1, 0);
  EXPECT_EQ(get_merva_message_status(rdram), 1u);
  // The window opens on the first UI draw: 200 wide text, a 230-wide window at x 45.
  recomp::overlays::replace_function(call::msg_measure_width.address,
                                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = 200; });
  recorded_calls().clear();
  ui_tasks_draw_ui(rdram);
  ui_tasks_draw_ui(rdram);
  const auto setups = calls_to(call::window_setup.address);
  ASSERT_EQ(setups.size(), 1u) << "the window is set up once";
  EXPECT_EQ(setups[0].arg(0), kMervaWindow);
  EXPECT_EQ(static_cast<int16_t>(setups[0].arg(1)), 45);
  EXPECT_EQ(static_cast<int16_t>(setups[0].arg(2)), 80);
  EXPECT_EQ(static_cast<int16_t>(setups[0].arg(3)), 230);
  EXPECT_EQ(static_cast<int16_t>(setups[0].arg(4)), 40);
  // Started with 0 frames, it closes after five updates.
  for (int i = 0; i < 4; ++i)
    ui_tasks_update(rdram);
  EXPECT_EQ(get_merva_message_status(rdram), 1u);
  ui_tasks_update(rdram);
  EXPECT_EQ(get_merva_message_status(rdram), 0u);
  const auto queued = calls_to(call::window_queue_update_fn.address);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0].arg(1), 1);
  EXPECT_EQ(queued[1].arg(1), 2);

  // A or B ends the wait of a long message on that frame.
  merva_message_start(rdram, 0, 100);
  ui_tasks_update(rdram);
  ui_tasks_update(rdram);
  status.buttons_pressed(0) = 0x4000;
  ui_tasks_update(rdram);
  status.buttons_pressed(0) = 0;
  ui_tasks_update(rdram);
  ui_tasks_update(rdram);
  EXPECT_EQ(get_merva_message_status(rdram), 0u);
}

TEST_F(UiTasksTest, StatusIconGroupsFadeTheirOldKindAndStackWithoutGaps) {
  const int32_t index = status_icon_create(rdram);
  const StatusIconRecord r = status_icon_table(rdram).at(index);
  EXPECT_EQ(r.flags(), kStatusIconInUse);
  call::status_icon_set_position(rdram, index, 0.0f, 0.0f, 0.0f, 0, 0, 0, 30);  // set the position
  EXPECT_EQ(r.group_height(2), 64);
  EXPECT_EQ(r.group_side(3), 17);
  call::status_icon_show_group_a(rdram, index, uint8_t{4});   // group a shows kind 4
  call::status_icon_show_group_c(rdram, index, uint8_t{14});  // group c shows kind 14
  update_all_status_icons(rdram, UiTaskSlot(rdram, 0));
  EXPECT_EQ(r.group(0).main_state(), 2);
  const auto allocs = calls_to(call::hud_element_alloc.address);
  ASSERT_EQ(allocs.size(), 2u);
  EXPECT_EQ(allocs[0].word[0], 0x80105900u);
  EXPECT_EQ(allocs[1].word[0], 0x80106CD8u);

  // Showing the kind already shown only clears the hide bit.
  call::status_icon_hide_group_a(rdram, index);  // hide a
  EXPECT_NE(r.flags() & status_icon_group_hide_bit(0), 0u);
  call::status_icon_show_group_a(rdram, index, uint8_t{4});
  EXPECT_EQ(r.flags() & status_icon_group_hide_bit(0), 0u);
  EXPECT_EQ(r.group(0).main_state(), 2);

  // Another kind: the old icon fades for 10 updates after its end script starts.
  call::status_icon_show_group_a(rdram, index, uint8_t{99});
  EXPECT_EQ(r.group(0).ending_state(), 1);
  int updates = 0;
  recorded_calls().clear();
  do {
    update_all_status_icons(rdram, UiTaskSlot(rdram, 0));
    ++updates;
  } while (r.group(0).ending_state() != 0 && updates < 40);
  EXPECT_EQ(updates, 12) << "the end script, ten frames of fade, then the element goes";
  EXPECT_EQ(calls_to(call::hud_element_change_script.address)[0].word[1], 0x80105AA0u);
  EXPECT_EQ(calls_to(call::hud_element_alloc.address)[0].word[0], 0x800804F0u) << "an unknown kind has the default";
  EXPECT_EQ(calls_to(call::hud_element_destroy.address).size(), 1u);

  // Drawing: a and c shown, b not: c takes b's slot, 17 units above its own.
  recorded_calls().clear();
  data::display_list_head(rdram) = display_list_pool_address(0) + kPoolMainList;
  const addr_t list = data::display_list_head(rdram);
  render_status_icon_hud(rdram, UiTaskSlot(rdram, 0));
  EXPECT_EQ(data::display_list_head(rdram), list + 12 * 8);
  EXPECT_EQ(guest::load<uint32_t>(rdram, list), 0xED030050u);
  EXPECT_EQ(calls_to(call::hud_element_draw_batched.address).size(), 2u);

  // Made outside battle, the record draws nothing in battle.
  status.in_battle() = 1;
  recorded_calls().clear();
  render_status_icon_hud(rdram, UiTaskSlot(rdram, 0));
  EXPECT_TRUE(calls_to(call::hud_element_draw_batched.address).empty());
  status.in_battle() = 0;

  status_icon_remove(rdram, index);
  EXPECT_EQ(r.flags(), 0u);
}

}  // namespace
}  // namespace ui_tasks_test
}  // namespace game::encounter_testing

namespace game::encounter_testing {
namespace ui_tasks_test {
namespace {

TEST_F(UiTasksTest, AnEndingSingleIconWaitsForItsEndScriptAndGoesWithoutARecord) {
  const int32_t index = status_icon_create(rdram);
  const StatusIconRecord r = status_icon_table(rdram).at(index);
  call::status_icon_show_group_e(rdram, index);  // show e
  EXPECT_EQ(r.single(0).active(), 1);
  call::status_icon_end_group_e(rdram, index);  // end e
  EXPECT_EQ(r.single(0).ending(), 1);
  EXPECT_EQ(calls_to(call::hud_element_change_script.address)[0].word[1], 0x8010717Cu);
  // A record whose script has not ended keeps it; one that has (or none) frees it.
  const addr_t record = alloc(4);
  guest::store<uint32_t>(rdram, record, 0);
  static addr_t answer;
  answer = record;
  recomp::overlays::replace_function(call::hud_element_get_record.address,
                                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = recomp::sign_extend32(answer); });
  update_all_status_icons(rdram, UiTaskSlot(rdram, 0));
  EXPECT_EQ(r.single(0).ending(), 1);
  guest::store<uint32_t>(rdram, record, 0x4);
  update_all_status_icons(rdram, UiTaskSlot(rdram, 0));
  EXPECT_EQ(r.single(0).ending(), 0);
  call::status_icon_show_group_f(rdram, index);  // show f, end it, and its record is gone
  call::status_icon_end_group_f(rdram, index);
  answer = 0;
  update_all_status_icons(rdram, UiTaskSlot(rdram, 0));
  EXPECT_EQ(r.single(1).ending(), 0);
  // g..j are freed at once.
  recorded_calls().clear();
  call::status_icon_show_group_g(rdram, index);
  call::status_icon_end_group_g(rdram, index);
  EXPECT_EQ(r.single(2).active(), 0);
  EXPECT_EQ(calls_to(call::hud_element_destroy.address).size(), 1u);
}

}  // namespace
}  // namespace ui_tasks_test
}  // namespace game::encounter_testing
