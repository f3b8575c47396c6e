// The battle popup pool, the message popups over frames, the action-command hints with
// their icons and the model bursts. The message, HUD, entity-model and effect services are
// recording stand-ins at their guest addresses; the UI windows are the real ones.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "battle_core/battle_camera.h"
#include "battle_core/battle_popups.h"
#include "battle_core/model_bursts.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "game_data/battle_record.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/ui_windows.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace battle_popups_test {
namespace {

using guest::addr_t;
using testing::Bytecode;
using testing::LW;

struct Rec {
  addr_t fn;
  uint32_t a0, a1, a2, a3;
};
std::vector<Rec>& recs() {
  static std::vector<Rec> log;
  return log;
}
// Counts the ids handed out by record_new_id. SetUp returns it to 0, so the first element or model
// of a test gets id 0x800.
int32_t next_id = 0;

// replace_function takes a plain function pointer, which cannot carry captured data, so the
// address to log is a template argument. That is why each address below is a named constant: the
// template needs a pointer to it.
template <addr_t const* Fn>
void record(uint8_t*, recomp_context* ctx) {
  // r4 to r7 hold the first four arguments. The casts keep the low 32 bits of each register, so a
  // negative argument shows up as its unsigned pattern.
  recs().push_back({*Fn, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(ctx->r6),
                    static_cast<uint32_t>(ctx->r7)});
}
// For the services that create something: the caller stores the returned id, so r2 has to hold a
// value that differs from call to call.
template <addr_t const* Fn>
void record_new_id(uint8_t* rdram, recomp_context* ctx) {
  record<Fn>(rdram, ctx);
  ctx->r2 = 0x800 + next_id++;
}

// The stand-ins' addresses.
constexpr addr_t kMeasure = call::msg_measure_width.address, kLines = call::msg_count_lines.address,
                 kStoreNumber = call::msg_var_store_number.address, kStoreText = call::msg_var_store_text.address,
                 kDrawMsg = call::msg_draw_immediate.address, kHudAlloc = call::hud_element_alloc.address,
                 kHudFlags = call::hud_element_add_flags.address, kHudPos = call::hud_element_set_screen_pos.address,
                 kHudDestroy = call::hud_element_destroy.address, kHudScript = call::hud_element_change_script.address,
                 kHudZoom = call::hud_element_set_zoom.address, kHudOpacity = call::hud_element_set_opacity.address,
                 kHudTransform = call::hud_element_add_transform.address, kHudDraw = call::hud_element_draw.address,
                 kHudDraw3d = call::hud_element_draw_3d.address, kModelCreate = call::entity_model_create.address,
                 kModelAdd = call::entity_model_add_flags.address,
                 kModelRemove = call::entity_model_remove_flags.address,
                 kModelSetup = call::entity_model_set_render_setup.address,
                 kModelTick = call::entity_model_tick.address, kModelDestroy = call::entity_model_destroy.address,
                 kModelDraw = call::entity_model_queue_draw.address, kEffect4a = effects::spawn_effect_4a.address;

// An even base, so an id is odd exactly when its index is odd. Message 47 therefore has two lines
// and message 30 has one.
constexpr int32_t kMessageBase = 0x1D0000;
// The width given for every message, which makes the window widths predictable: 130 for a plain
// popup, 131 with a number, 155 with an icon.
constexpr int32_t kWidth = 100;

class BattlePopupTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(kBattleSection);
    using recomp::overlays::replace_function;
    // The result goes straight into r2; the call is not logged, as the tests check its effect
    // through the window's size.
    replace_function(kMeasure, [](uint8_t*, recomp_context* ctx) { ctx->r2 = kWidth; });
    // Odd message ids have two lines.
    replace_function(kLines, [](uint8_t*, recomp_context* ctx) { ctx->r2 = (ctx->r4 & 1) != 0 ? 2 : 1; });
    replace_function(kStoreNumber, record<&kStoreNumber>);
    replace_function(kStoreText, record<&kStoreText>);
    replace_function(kDrawMsg, record<&kDrawMsg>);
    replace_function(kHudAlloc, record_new_id<&kHudAlloc>);
    replace_function(kHudFlags, record<&kHudFlags>);
    replace_function(kHudPos, record<&kHudPos>);
    replace_function(kHudDestroy, record<&kHudDestroy>);
    replace_function(kHudScript, record<&kHudScript>);
    replace_function(kHudZoom, record<&kHudZoom>);
    replace_function(kHudOpacity, record<&kHudOpacity>);
    replace_function(kHudTransform, record<&kHudTransform>);
    replace_function(kHudDraw, record<&kHudDraw>);
    replace_function(kHudDraw3d, record<&kHudDraw3d>);
    replace_function(kModelCreate, record_new_id<&kModelCreate>);
    replace_function(kModelAdd, record<&kModelAdd>);
    replace_function(kModelRemove, record<&kModelRemove>);
    replace_function(kModelSetup, record<&kModelSetup>);
    replace_function(kModelTick, record<&kModelTick>);
    replace_function(kModelDestroy, record<&kModelDestroy>);
    replace_function(kModelDraw, record<&kModelDraw>);
    // This effect takes more than four arguments, and the further ones are passed on the caller's
    // stack from sp + 16, above the 16 bytes reserved for the register arguments.
    replace_function(kEffect4a, [](uint8_t* rdram, recomp_context* ctx) {
      const addr_t sp = static_cast<addr_t>(ctx->r29);
      recs().push_back({kEffect4a, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                        static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)});
      // A second entry under the same address, with the stack words in a0 and a1. One spawn
      // therefore counts as two entries in calls_to.
      recs().push_back({kEffect4a, guest::load<uint32_t>(rdram, sp + 16), guest::load<uint32_t>(rdram, sp + 20), 0, 0});
    });
    recs().clear();
    next_id = 0;
    // Battle record and windows start from zero, so no hint bit, button or queued window update is
    // left over from elsewhere.
    for (addr_t a = battle_record.address; a < battle_record.address + BattleRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (addr_t a = ui_windows.address; a < ui_windows.address + UiWindow::kSize * kUiWindows; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // Each index gets an id of its own, so a drawn message id tells which index was looked up:
    // index 30 becomes 0x1D001E.
    for (int i = 0; i < kBattlePopupMessages; ++i)
      data::btl_popup_message_ids(rdram, i) = kMessageBase + i;
    for (int i = 0; i < 13; ++i)
      data::btl_popup_value_message_ids(rdram, i) = 0x1E0000 + i;
    // Indexed by the number of lines minus one, like the offsets that follow: one line gives a
    // window 32 high, two lines one of 48.
    data::btl_popup_window_heights(rdram, 0) = 32;
    data::btl_popup_window_heights(rdram, 1) = 48;
    data::btl_popup_text_y_offsets(rdram, 0) = 2;
    data::btl_popup_text_y_offsets(rdram, 1) = 4;
    // A hint's window is placed above its base position by these amounts, so a two-line hint based
    // at 192 has its window at 176.
    data::btl_hint_popup_y_offsets(rdram, 0) = -6;
    data::btl_hint_popup_y_offsets(rdram, 1) = -16;
    // btl_popups_clear is called after this to empty the pool; the current-popup pointer is reset
    // by hand, so the tests do not depend on the pool clear doing it.
    data::btl_cur_message_popup(rdram) = 0;
    call::btl_popups_clear(rdram);
  }

  // Copies the matching entries in call order, so index 0 is the oldest call and back() the
  // newest. The result does not change when later calls are logged.
  std::vector<Rec> calls_to(addr_t fn) {
    std::vector<Rec> out;
    for (const Rec& r : recs())
      if (r.fn == fn)
        out.push_back(r);
    return out;
  }
  // The record is null when no popup is current, and opening into a full pool does not change it.
  BattleMessagePopup current() { return BattleMessagePopup(rdram, data::btl_cur_message_popup(rdram)); }
  UiWindow window() { return ui_windows(rdram, kBattlePopupWindow); }
  // One battle frame of the popups: the update, then the UI draw.
  void popup_frame() {
    call::btl_popups_update(rdram);
    call::btl_popups_draw_ui(rdram);
  }
  // Counts the frames until the current-popup pointer becomes 0, including the one that clears it,
  // or returns -1 at the limit. It follows the pointer and not a slot, so an older popup that ends
  // also stops the count.
  int updates_until_closed(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      popup_frame();
      if (data::btl_cur_message_popup(rdram) == 0)
        return n;
    }
    return -1;
  }
};

// ---- the pool -------------------------------------------------------------------------

TEST_F(BattlePopupTest, PoolHandsOutTheLowestFreeSlotAndHoldsThirtyTwo) {
  // Allocation marks the slot as taken by itself; nothing else here raises in_use, and yet each
  // call moves on to the next slot.
  for (int i = 0; i < kBattlePopups; ++i)
    EXPECT_EQ(call::btl_popup_alloc(rdram).address(), btl_popups(rdram, i).address()) << i;
  EXPECT_TRUE(call::btl_popup_alloc(rdram).is_null()) << "the 33rd";
  // A full pool opens nothing and leaves the current popup alone.
  data::btl_cur_message_popup(rdram) = btl_popups(rdram, 3).address();
  call::btl_open_message_popup(rdram, 10, 5);
  EXPECT_EQ(data::btl_cur_message_popup(rdram).get(), btl_popups(rdram, 3).address());
  // A freed slot is reused first, and its heap block goes with it.
  const addr_t block = call::game_alloc(rdram, 64);
  ASSERT_NE(block, 0u);
  btl_popups(rdram, 5).heap_block() = block;
  // Freeing has to release the heap block along with the slot. The zeroed pointer then keeps a
  // later user of the slot from freeing the block again.
  call::btl_popup_free(rdram, btl_popups(rdram, 5));
  EXPECT_EQ(btl_popups(rdram, 5).heap_block().get(), 0u);
  call::btl_popup_free(rdram, btl_popups(rdram, 9));
  // Slot 5 was freed before slot 9 and still comes back first, so the order is that of the slot
  // index and not last freed, first reused.
  EXPECT_EQ(call::btl_popup_alloc(rdram).address(), btl_popups(rdram, 5).address());
  EXPECT_EQ(call::btl_popup_alloc(rdram).address(), btl_popups(rdram, 9).address());
  // The heap returns the same address for the same size only if the block is free again.
  EXPECT_EQ(call::game_alloc(rdram, 64), block) << "the block was given back";
  // Clearing forgets every slot without freeing.
  btl_popups(rdram, 2).heap_block() = 0x80500000;
  call::btl_popups_clear(rdram);
  for (int i = 0; i < kBattlePopups; ++i) {
    EXPECT_EQ(btl_popups(rdram, i).in_use().get(), 0);
    EXPECT_EQ(btl_popups(rdram, i).heap_block().get(), 0u);
  }
}

TEST_F(BattlePopupTest, PoolWalksRunEveryInUseSlotsCallback) {
  // btl_popup_free as every callback: a slot it is called for is freed.
  struct Case {
    int slot;
    bool in_use;
    bool callback;
  };
  // One live slot at each end of the pool, a free slot that still holds a callback, and a live
  // slot without one. The free slot must be passed over, and the live slot without a callback must
  // be left as it is.
  const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {31, true, true}};
  using Member = guest::Field<uint32_t> (BattleMessagePopup::*)() const;
  // Parallel to walks: entry w is the callback field that walk w has to use.
  const Member members[] = {&BattleMessagePopup::update, &BattleMessagePopup::draw_world, &BattleMessagePopup::draw_ui};
  void (*const walks[])(guest::Rdram) = {+[](guest::Rdram r) { call::btl_popups_update(r); },
                                         +[](guest::Rdram r) { call::btl_popups_draw_world(r); },
                                         +[](guest::Rdram r) { call::btl_popups_draw_ui(r); }};
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    for (const Case& c : cases) {
      const BattleMessagePopup p = btl_popups(rdram, c.slot);
      // The two other callbacks stay zero, so a walk that read the wrong field would call nothing
      // and leave slots 0 and 31 in use.
      for (const Member m : members)
        (p.*m)() = 0;
      p.in_use() = c.in_use ? 1 : 0;
      (p.*members[w])() = c.callback ? call::btl_popup_free.address : 0;
      // btl_popup_free would release whatever this holds, so it must not keep a stale value.
      p.heap_block() = 0;
    }
    walks[w](rdram);
    for (const Case& c : cases)
      EXPECT_EQ(btl_popups(rdram, c.slot).in_use().get(), c.in_use && !c.callback ? 1 : 0) << c.slot;
  }
}

// ---- message popups -----------------------------------------------------------------

TEST_F(BattlePopupTest, PlainPopupSetsUpItsWindowAndEndsAfterItsStates) {
  // The last field is the total number of frames from opening to closing, the set-up frame
  // included.
  struct Case {
    int message, time;
    bool press_a;
    int updates;
  };
  // A popup needs five frames for its states plus its time: 0 gives 5 and 3 gives 8. With A
  // pressed the time is cut short, so both 40 and the endless -1 give 5.
  for (const Case c : {Case{10, 0, false, 5}, Case{11, 3, false, 8}, Case{12, 40, true, 5}, Case{0, -1, true, 5}}) {
    SCOPED_TRACE(c.message);
    // Written before the popup opens and never cleared, so the button counts as pressed in every
    // frame of the case.
    battle_record(rdram).buttons_pressed() = c.press_a ? 0x8000u : 0u;
    call::btl_open_message_popup(rdram, c.message, c.time);
    // Kept in a local because the current pointer is 0 once the popup has ended, while the slot
    // itself is still checked afterwards.
    const BattleMessagePopup p = current();
    ASSERT_FALSE(p.is_null());
    EXPECT_EQ(p.update().get(), call::btl_update_message_popup.address);
    EXPECT_EQ(p.draw_ui().get(), call::btl_show_message_popup.address);
    // Opening only marks the window as pending; its place and size are filled in during the first
    // frame.
    EXPECT_EQ(p.window_pending().get(), 1);
    popup_frame();
    const int lines = (kMessageBase + c.message) & 1 ? 2 : 1;
    // Centred on x = 160: a width of 130 puts the left edge at 95.
    EXPECT_EQ(window().x().get(), 160 - (kWidth + 30) / 2);
    EXPECT_EQ(window().y().get(), 80);
    EXPECT_EQ(window().width().get(), kWidth + 30);
    EXPECT_EQ(window().height().get(), lines == 2 ? 48 : 32);
    EXPECT_EQ(window().draw_fn().get(), call::btl_message_popup_draw_content.address);
    EXPECT_EQ(window().draw_arg().get(), p.address());
    EXPECT_EQ(window().queued_update().get(), 1u);
    const int rest = updates_until_closed();
    // The frame that set up the window was run before the count began, hence the one added here.
    EXPECT_EQ(rest + 1, c.updates);
    EXPECT_EQ(p.in_use().get(), 0);
    EXPECT_EQ(window().queued_update().get(), 2u) << "the window is queued to close";
  }
}

TEST_F(BattlePopupTest, ValueAndIconKindsAndTheirContent) {
  // A number popup shows its value in text variable 0, in the set-up and in every draw.
  call::btl_open_message_popup_with_value(rdram, 30, 2, 7);
  popup_frame();
  EXPECT_EQ(window().width().get(), kWidth + 31);
  // popup_frame does not draw the window's content, so the test calls the content function itself,
  // with a window position of its own.
  call::btl_message_popup_draw_content(rdram, current(), 40, 50);
  // One store for the set-up, where the text has to be measured with its number in place, and one
  // for the draw.
  ASSERT_EQ(calls_to(kStoreNumber).size(), 2u);
  EXPECT_EQ(calls_to(kStoreNumber)[1].a0, 7u);
  const Rec text = calls_to(kDrawMsg).back();
  EXPECT_EQ(text.a0, static_cast<uint32_t>(kMessageBase + 30));
  // Half of the 30 units of margin, so the text begins at x = 55.
  EXPECT_EQ(text.a1, 40u + 15);
  // The last 2 is the one-line entry of the text offset table, as message 30 has an even id.
  EXPECT_EQ(text.a2, 50u + 6 + 2);
  EXPECT_EQ(text.a3, 255u);
  // The popup is run to its end so that the next one opens with no other popup live.
  updates_until_closed();

  // The sub-message kind copies the value's message.
  call::btl_open_message_popup_with_value(rdram, 81, 0, 4);
  popup_frame();
  // The message text needs the variable filled before it is measured, so one store has happened
  // before any content is drawn.
  ASSERT_EQ(calls_to(kStoreText).size(), 1u);
  EXPECT_EQ(calls_to(kStoreText)[0].a0, 0x1E0004u);
  updates_until_closed();

  // An icon popup: its element by the index's script, 40 high, and buttons do not cut it short.
  recs().clear();
  // Both A and B are down, 0x8000 and 0x4000, to show that neither ends an icon popup early.
  battle_record(rdram).buttons_pressed() = 0xC000;
  call::btl_open_message_popup(rdram, 75, 3);
  popup_frame();
  EXPECT_EQ(window().width().get(), kWidth + 55);
  EXPECT_EQ(window().height().get(), 40);
  ASSERT_EQ(calls_to(kHudAlloc).size(), 1u);
  EXPECT_EQ(calls_to(kHudAlloc)[0].a0, 0x80080700u);
  EXPECT_EQ(calls_to(kHudFlags)[0].a1, 0x80u);
  call::btl_message_popup_draw_content(rdram, current(), 40, 50);
  // The icon stands at x = 68 and the text after it at x = 84, so this kind does not use the
  // 15-unit text margin of the number popup.
  EXPECT_EQ(calls_to(kHudPos).back().a1, 40u + 28);
  EXPECT_EQ(calls_to(kHudPos).back().a2, 50u + 20);
  EXPECT_EQ(calls_to(kDrawMsg).back().a1, 40u + 44);
  // The set-up frame comes on top, making five in all; a plain popup with the same time takes
  // eight.
  EXPECT_EQ(updates_until_closed(), 4) << "three frames of time, then the end";
  EXPECT_EQ(calls_to(kHudDestroy).size(), 1u);
}

TEST_F(BattlePopupTest, NewerPopupIsCurrentAndTheOlderClearsItWhenItEnds) {
  call::btl_open_message_popup(rdram, 10, 0);
  const BattleMessagePopup older = current();
  popup_frame();
  popup_frame();
  call::btl_open_message_popup(rdram, 12, 20);
  // Opening a second popup leaves the first one running in its slot; only the pointer moves on.
  const BattleMessagePopup newer = current();
  EXPECT_NE(newer.address(), older.address());
  popup_frame();
  popup_frame();
  popup_frame();  // the older one ends here
  EXPECT_EQ(older.in_use().get(), 0);
  // The ending popup zeroes the pointer without comparing it with its own address, so the newer
  // popup goes on in its slot with no current pointer leading to it.
  EXPECT_EQ(data::btl_cur_message_popup(rdram).get(), 0u);
  EXPECT_EQ(newer.in_use().get(), 1);
  // A message index outside the list never ends.
  call::btl_popups_clear(rdram);
  call::btl_open_message_popup(rdram, 85, 0);
  // Fifty frames are ten times what a valid plain popup with time 0 needs.
  EXPECT_EQ(updates_until_closed(50), -1);
}

TEST_F(BattlePopupTest, SetTimeActsOnlyWhileAHintIsActive) {
  // No frame is run in this test, so the time changes only through the calls under test.
  call::btl_open_message_popup(rdram, 10, 9);
  call::btl_message_popup_set_time(rdram, 50);
  EXPECT_EQ(current().time().get(), 9);
  // Raised by hand in place of a real hint, because the flag is all that the setter looks at.
  data::btl_hint_popup_active(rdram) = 1;
  call::btl_message_popup_set_time(rdram, 50);
  EXPECT_EQ(current().time().get(), 50);
  call::btl_open_message_popup(rdram, 11, 9);
  EXPECT_EQ(data::btl_hint_popup_active(rdram).get(), 0) << "opening clears the hint flag";
}

// ---- action-command hints -----------------------------------------------------------

TEST_F(BattlePopupTest, HintWaitsForTheActionCommandThenShowsAndEnds) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_mode() = 1;
  // The over bit is left up as if from an earlier action command, to show that the hint drops it
  // before it starts to wait.
  battle.flags1() = kBattleActionCommandOver;
  call::btl_open_message_popup(rdram, 47, 0);
  const BattleMessagePopup p = current();
  popup_frame();
  // Set-up: low on the screen, window update 8.
  EXPECT_EQ(window().y().get(), 192 - 16);  // message 47 has two lines
  EXPECT_EQ(window().queued_update().get(), 8u);
  // The stored position leaves out the line offset, so it stays 192 while the window of this
  // two-line message is at 176.
  EXPECT_EQ(data::btl_hint_popup_y(rdram).get(), 192);
  // State 0: the icons, the waiting bit raised, the over bit dropped.
  EXPECT_EQ(battle.flags1().get(), kBattleHintWaiting);
  ASSERT_EQ(calls_to(kHudAlloc).size(), 2u);
  EXPECT_EQ(calls_to(kHudAlloc)[0].a0, 0x80108E1Cu);
  EXPECT_EQ(calls_to(kHudAlloc)[1].a0, 0x80292788u);
  EXPECT_EQ(calls_to(kHudFlags)[0].a1, 0x8080u);
  EXPECT_EQ(calls_to(kHudFlags)[1].a1, 0x80u);
  EXPECT_EQ(data::btl_hint_hud_ids(rdram, 0).get(), 0x800);
  EXPECT_EQ(data::btl_hint_hud_ids(rdram, 1).get(), 0x801);
  EXPECT_EQ(data::btl_hint_popup_active(rdram).get(), 1);
  // Dimmed while it waits; each icon where the table puts it.
  recs().clear();
  call::btl_message_popup_draw_content(rdram, p, 100, 150);
  EXPECT_EQ(calls_to(kDrawMsg)[0].a1, 100u + 4 + 11);
  EXPECT_EQ(calls_to(kDrawMsg)[0].a2, 150u + 4 + 6);
  // 160 is the dimmed opacity, against the 255 of the plain popups.
  EXPECT_EQ(calls_to(kDrawMsg)[0].a3, 160u);
  ASSERT_EQ(calls_to(kHudPos).size(), 2u);
  // The icon offsets count from a point 4 units inside the window, so the first icon stands at 104
  // + 55 = 159.
  EXPECT_EQ(calls_to(kHudPos)[0].a1, 104u + 55);
  EXPECT_EQ(calls_to(kHudPos)[1].a2, 154u + 31);
  EXPECT_EQ(calls_to(kHudZoom).size(), 1u) << "only the first icon has a zoom";
  EXPECT_EQ(std::bit_cast<float>(calls_to(kHudZoom)[0].a1), 0.6f);
  EXPECT_EQ(calls_to(kHudDraw).size(), 2u);
  for (int i = 0; i < 5; ++i)
    popup_frame();
  EXPECT_EQ(p.state().get(), 1) << "waits while the bit is up";
  // The action command begins: full opacity, the state-1 scripts, 30 frames.
  recs().clear();
  // In mode 1 the falling waiting bit is what lets the hint move on, even though the over bit is
  // down as well.
  battle.flags1() = 0;
  popup_frame();
  EXPECT_EQ(p.state().get(), 2);
  // The popup was opened with a time of 0, so the 30 frames come from the hint itself.
  EXPECT_EQ(p.time().get(), 30);
  EXPECT_EQ(window().queued_update().get(), 7u);
  ASSERT_EQ(calls_to(kHudScript).size(), 2u);
  EXPECT_EQ(calls_to(kHudScript)[0].a1, 0x80108F90u);
  EXPECT_EQ(calls_to(kHudScript)[1].a1, 0x802927B4u);
  // Thirty frames count the time down and one more ends the popup.
  EXPECT_EQ(updates_until_closed(), 31);
  EXPECT_EQ(calls_to(kHudDestroy).size(), 2u);
  EXPECT_EQ(data::btl_hint_popup_active(rdram).get(), 0);
}

TEST_F(BattlePopupTest, HintEdgeCases) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_mode() = 1;
  // Index 59 opens at 120 pinned, holds while pinned, then slides 10 a frame to 192.
  call::btl_open_message_popup(rdram, 59, 100);
  popup_frame();
  EXPECT_EQ(window().queued_update().get(), 1u);
  EXPECT_EQ(data::btl_hint_popup_pinned(rdram).get(), 1);
  battle.flags1() = 0;
  popup_frame();
  popup_frame();
  // The time must still be 30 after these frames: a pinned hint neither moves nor counts down.
  for (int i = 0; i < 3; ++i)
    popup_frame();
  EXPECT_EQ(data::btl_hint_popup_y(rdram).get(), 120);
  EXPECT_EQ(current().time().get(), 30);
  call::btl_unpin_action_hint_popup(rdram);
  std::vector<int> ys;
  for (int i = 0; i < 8; ++i) {
    popup_frame();
    ys.push_back(data::btl_hint_popup_y(rdram));
  }
  // Seven steps of 10 lead from 120 to 190, and the eighth is held at 192 instead of overshooting
  // to 200.
  EXPECT_EQ(ys, (std::vector<int>{130, 140, 150, 160, 170, 180, 190, 192}));
  EXPECT_EQ(window().y().get(), 192 - 16);  // message 59 has two lines
  // The countdown runs during the slide, eight frames from 30, so the popup does not wait until it
  // has arrived.
  EXPECT_EQ(current().time().get(), 22);
  // Closing zeroes the time; the popup ends on its next update.
  call::btl_close_action_hint_popup(rdram);
  popup_frame();
  EXPECT_EQ(data::btl_cur_message_popup(rdram).get(), 0u);

  // Time -1 stays until the time is set; hint mode 0 ends at once without destroying icons.
  call::btl_open_message_popup(rdram, 46, -1);
  popup_frame();
  battle.flags1() = 0;
  popup_frame();
  // More frames than the usual 30, so a time of -1 that was replaced or counted down would show.
  for (int i = 0; i < 40; ++i)
    popup_frame();
  EXPECT_EQ(current().time().get(), -1);
  // The setter works here because an active hint has raised the flag that it checks.
  call::btl_message_popup_set_time(rdram, 0);
  popup_frame();
  EXPECT_EQ(data::btl_cur_message_popup(rdram).get(), 0u);
  recs().clear();
  call::btl_open_message_popup(rdram, 48, 10);
  popup_frame();
  battle.action_command_mode() = 0;
  popup_frame();
  EXPECT_EQ(data::btl_cur_message_popup(rdram).get(), 0u);
  EXPECT_TRUE(calls_to(kHudDestroy).empty());
  // Hint mode 2 waits for the over bit even when the waiting bit drops.
  battle.action_command_mode() = 2;
  call::btl_open_message_popup(rdram, 46, 10);
  popup_frame();
  battle.flags1() = 0;
  for (int i = 0; i < 20; ++i)
    popup_frame();
  // Still in state 1 with both bits down, where mode 1 would have moved on at the first frame.
  EXPECT_EQ(current().state().get(), 1);
  battle.flags1() = kBattleActionCommandOver;
  EXPECT_EQ(updates_until_closed(), 2) << "the over bit sets the time to 0 itself";
}

// ---- script functions ---------------------------------------------------------------

TEST_F(BattlePopupTest, ScriptsOpenAndWaitForPopups) {
  // The first local is written before the popup opens and the second after, and the third only
  // once the wait is over, so the three words show how far the script has come.
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, static_cast<int32_t>(call::IsBattleMessagePopupShown.address), LW(0))
      .op(op::CALL_NATIVE, static_cast<int32_t>(call::ShowBattleMessagePopupWithValue.address), 30, 3, 9)
      .op(op::CALL_NATIVE, static_cast<int32_t>(call::IsBattleMessagePopupShown.address), LW(1))
      .op(op::CALL_NATIVE, static_cast<int32_t>(call::WaitForBattleMessagePopup.address))
      .op(op::ASSIGN, LW(2), 1)
      .op(op::FINISH)
      .end();
  const ScriptInstance script = start(code);
  // One frame runs the script as far as the wait, which is why both shown-checks are already
  // answered.
  frames(1);
  EXPECT_EQ(script.localWords(0).get(), 0);
  EXPECT_EQ(script.localWords(1).get(), 1);
  EXPECT_EQ(data::btl_popup_value(rdram).get(), 9);
  int waited = 0;
  // The popup is updated before the script in each round, so the script sees the popup's end in
  // the round in which it happens. The bound of 50 keeps a wait that never ends from hanging the
  // test.
  while (script.localWords(2) == 0 && waited < 50) {
    popup_frame();
    frames(1);
    ++waited;
  }
  EXPECT_EQ(waited, 8) << "states 0, 1, three frames of time, the last of state 2, 3 and 4";

  // EndBattleMessagePopup zeroes the time of any kind; the popup still steps through its states.
  call::btl_open_message_popup(rdram, 10, 100);
  Bytecode end = bytecode(0x400);
  end.op(op::CALL_NATIVE, static_cast<int32_t>(call::EndBattleMessagePopup.address)).op(op::FINISH).end();
  start(end);
  frames(1);
  EXPECT_EQ(current().time().get(), 0);
  // The same five frames as for a popup opened with time 0, so ending it early does not skip its
  // closing states.
  EXPECT_EQ(updates_until_closed(), 5);
}

// ---- model bursts -------------------------------------------------------------------

class ModelBurstTest : public BattlePopupTest {
 protected:
  void SetUp() override {
    BattlePopupTest::SetUp();
    for (int i = 0; i < 8; ++i) {
      // Every row has its own x and y, so a particle's speed tells which row it was given: row 2
      // is (3, 1, -1).
      btl_burst_directions(rdram, i).set(static_cast<float>(i + 1), 0.5f * static_cast<float>(i), -1.0f);
      btl_burst_scales(rdram, i).set(0.25f * static_cast<float>(i + 1), 0.0f, 0.0f);
    }
    // The last index is included because the lists are looked up by the number of particles in the
    // burst, not by the particle.
    for (int i = 0; i <= kModelBurstMaxParticles; ++i)
      data::btl_burst_command_lists(rdram, i) = 0x80700000 + 0x10 * static_cast<uint32_t>(i);
    data::btl_burst_roll_damping(rdram) = 0.5;
    battle_camera_yaw() = 30.0f;
  }
  guest::Field<float> battle_camera_yaw() { return battle_camera(rdram).yaw(); }
  // A live burst has 0x11 in in_use where a message popup has 1, which is how this search tells
  // them apart. It returns a null record when no burst is live.
  BattleMessagePopup burst_slot() {
    for (int i = 0; i < kBattlePopups; ++i)
      if (btl_popups(rdram, i).in_use() == 0x11)
        return btl_popups(rdram, i);
    return BattleMessagePopup(rdram, 0);
  }
  // The slot's heap block is the array of particles, so a particle can be read only until its slot
  // is freed.
  ModelBurstParticle particle(BattleMessagePopup slot, int k) {
    return ModelBurstParticle(rdram, slot.heap_block()).at(k);
  }
};

TEST_F(ModelBurstTest, SpawnFillsTheSlotAndEveryParticle) {
  // Non-zero, so the 0 checked below has to come from the spawn.
  battle_record(rdram).frames_since_burst() = 33;
  call::btl_spawn_model_burst(rdram, 10.0f, 20.0f, 30.0f, 3, 5, -7);
  const BattleMessagePopup slot = burst_slot();
  ASSERT_FALSE(slot.is_null());
  EXPECT_EQ(slot.message().get(), 3);
  EXPECT_EQ(slot.update().get(), call::btl_model_burst_update.address);
  EXPECT_EQ(slot.draw_world().get(), call::btl_model_burst_draw.address);
  EXPECT_EQ(slot.draw_ui().get(), 0u);
  EXPECT_EQ(battle_record(rdram).frames_since_burst().get(), 0);
  ASSERT_EQ(calls_to(kModelCreate).size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ModelBurstParticle p = particle(slot, k);
    // Direction -7: sign -1, start index 2.
    const float vx = static_cast<float>(2 + k + 1), vy = 0.5f * static_cast<float>(2 + k);
    // The first particle takes row 2, whose x is 3: its velocity is -6 and its drift -3. The sign
    // turns x and the roll only, so y stays +2 and the z drift stays -1.
    EXPECT_EQ(p.velocity().x(), -2.0f * vx);
    EXPECT_EQ(p.velocity().y(), 2.0f * vy);
    EXPECT_EQ(p.drift().x(), -vx);
    EXPECT_EQ(p.drift().z(), -1.0f);
    // The scale goes by the particle's own index and not by the start index, so the first one has
    // 0.25.
    EXPECT_EQ(p.scale(), 0.25f * static_cast<float>(k + 1));
    EXPECT_EQ(p.roll_speed(), -107.0f);
    EXPECT_EQ(p.yaw(), 150.0f);
    EXPECT_EQ(p.position().y(), 20.0f);
    EXPECT_EQ(p.phase_timer().get(), 14);
    EXPECT_EQ(p.start_delay().get(), 5);
    EXPECT_EQ(p.fade().get(), 240);
    // All three particles share the list for a burst of three, 0x80700000 + 3 * 0x10.
    EXPECT_EQ(calls_to(kModelCreate)[k].a0, 0x80700030u);
    EXPECT_EQ(calls_to(kModelAdd)[k].a1, 0x20u);
    // The particle's address is passed along with the callback, so that the callback can read the
    // particle's fade when the model is drawn.
    EXPECT_EQ(calls_to(kModelSetup)[k].a1, p.address());
    EXPECT_EQ(calls_to(kModelSetup)[k].a2, call::btl_model_burst_set_alpha.address);
  }
  // A single particle: smaller and slower, doubled by the battle's flags.
  battle_record(rdram).flags1() = 0x200;
  // The earlier burst must be forgotten first, or burst_slot would find it again in its lower
  // slot.
  call::btl_popups_clear(rdram);
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 0, 0, 1);
  const ModelBurstParticle single = particle(burst_slot(), 0);
  // A count of 0 asks for the special single particle, and the slot still stores a count of 1.
  EXPECT_EQ(burst_slot().message().get(), 1);
  EXPECT_FLOAT_EQ(single.scale(), 0.25f * 0.8f);
  // Direction 1 selects row 1, whose x is 2, so the expected speed is 2 * 2 * 0.7 = 2.8.
  EXPECT_FLOAT_EQ(single.velocity().x(), 2.0f * 2.0f * 0.7f);
  EXPECT_EQ(single.fade().get(), 10);
  // A full pool spawns nothing.
  for (int i = 0; i < kBattlePopups; ++i)
    btl_popups(rdram, i).in_use() = 1;
  recs().clear();
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 2, 0, 1);
  EXPECT_TRUE(calls_to(kModelCreate).empty());
}

TEST_F(ModelBurstTest, ParticlesShowOneDelayApartAndTheSingleOneLivesItsFrames) {
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 3, 5, 0);
  const BattleMessagePopup slot = burst_slot();
  std::vector<int> shown_at(3, -1);
  for (int frame = 1; frame <= 20; ++frame) {
    call::btl_popups_update(rdram);
    for (int k = 0; k < 3; ++k)
      if (shown_at[k] < 0 && particle(slot, k).start_delay() == 0)
        shown_at[k] = frame;
  }
  // All three start with the same delay of 5, and yet they show 5 updates apart: a particle's
  // delay begins to count only when the one ahead of it has run out.
  EXPECT_EQ(shown_at, (std::vector<int>{5, 10, 15}));
  // Drawn only up to the first held particle.
  call::btl_popups_clear(rdram);
  recs().clear();
  call::btl_spawn_model_burst(rdram, 1.0f, 2.0f, 3.0f, 2, 1, 0);
  call::btl_popups_update(rdram);
  call::btl_popups_draw_world(rdram);
  // After one update the first particle's delay is over and the second is still held, so one model
  // is drawn.
  EXPECT_EQ(calls_to(kModelDraw).size(), 1u);

  // A single particle is destroyed on the 25th update after its delay ran out, and its
  // slot is freed on the next.
  call::btl_popups_clear(rdram);
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 0, 1, 0);
  const BattleMessagePopup single = burst_slot();
  const ModelBurstParticle p = particle(single, 0);
  call::btl_popups_update(rdram);  // the delay runs out
  int destroyed = 0;
  for (int n = 1; n <= 40 && destroyed == 0; ++n) {
    // The particle stays readable in this loop because the update that destroys it does not yet
    // release the heap block.
    call::btl_popups_update(rdram);
    if (p.active() == 0)
      destroyed = n;
  }
  EXPECT_EQ(destroyed, 25);
  EXPECT_EQ(single.in_use().get(), 0x11);
  call::btl_popups_update(rdram);
  EXPECT_EQ(single.in_use().get(), 0);
  EXPECT_EQ(single.heap_block().get(), 0u);
}

TEST_F(ModelBurstTest, MotionSlowsAndRollIsDamped) {
  // A count of 1 is an ordinary burst of one, without the reduced size and speed that a count of 0
  // brings, so row 0 gives a velocity of 2 and a drift of 1.
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 1, 0, 0);
  const ModelBurstParticle p = particle(burst_slot(), 0);
  // Model: full velocity while the phase timer is 14..10, then halved every frame.
  double x = 0, vx = 2.0, dx = 1.0, roll = 0, speed = 107.0;
  for (int frame = 0; frame < 14; ++frame) {
    const int timer = 14 - frame;
    // The position moves before the speed changes, so the sixth update still adds the full 2. That
    // makes x 10 after five updates, 12 after six and 12.5 after seven.
    x += vx;
    roll = std::fmod(roll + speed, 360.0);
    speed *= 0.5;
    // The slowed velocity is taken from the halved drift, so the first drop is from 2 to 0.5 and
    // only the later ones are halvings.
    if (timer < 10) {
      dx *= 0.5;
      vx = dx;
    }
    call::btl_popups_update(rdram);
    EXPECT_NEAR(p.position().x(), x, 1e-4) << frame;
    EXPECT_NEAR(p.roll(), roll, 1e-3) << frame;
  }
}

TEST_F(ModelBurstTest, FadeOutMakesHeldParticlesVisibleAndEndsThemOnThe22ndUpdate) {
  // With a delay of 30 the second particle would stay hidden for 60 updates, so its zero delay
  // below can only come from the fade-out.
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 2, 30, 0);
  const BattleMessagePopup slot = burst_slot();
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, static_cast<int32_t>(call::FadeOutModelBursts.address)).op(op::FINISH).end();
  start(code);
  frames(1);
  EXPECT_EQ(particle(slot, 1).start_delay().get(), 0);
  EXPECT_EQ(particle(slot, 1).fade().get(), 20);
  int destroyed = 0;
  for (int n = 1; n <= 40 && destroyed == 0; ++n) {
    call::btl_popups_update(rdram);
    // Both must be gone: the particle that was still held ends along with the visible one.
    if (particle(slot, 0).active() == 0 && particle(slot, 1).active() == 0)
      destroyed = n;
  }
  EXPECT_EQ(destroyed, 22);
}

TEST_F(ModelBurstTest, AlphaFollowsTheLastTenFadeFrames) {
  call::btl_spawn_model_burst(rdram, 0.0f, 0.0f, 0.0f, 1, 0, 0);
  const ModelBurstParticle p = particle(burst_slot(), 0);
  constexpr addr_t kList = 0x80780000;
  // From 10 upwards the alpha is full; below that it is fade * 255 / 10 cut to a whole number, so
  // 9 gives 229 and 1 gives 25.
  for (const auto& [fade, alpha] :
       {std::pair{240, 255}, std::pair{10, 255}, std::pair{9, 229}, std::pair{1, 25}, std::pair{0, 0}}) {
    // The head is put back for each case, so the command under test is always written at kList.
    data::display_list_head(rdram) = kList;
    p.fade() = fade;
    call::btl_model_burst_set_alpha(rdram, p);
    // One display-list command of two words is added: the first selects the primitive colour, and
    // the second is the colour itself with the alpha in its lowest byte.
    EXPECT_EQ(data::display_list_head(rdram).get(), kList + 8);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xFA000000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), static_cast<uint32_t>(alpha)) << fade;
  }
}

TEST_F(ModelBurstTest, ScriptSpawnsAndActorPartsGetTheirEffect) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, static_cast<int32_t>(call::SpawnModelBurst.address), 5, LW(3), -6, 2, 0, 3)
      .op(op::FINISH)
      .end();
  const ScriptInstance script = start(code, 10, 0);
  // Set after the script is created and before its first frame, so the spawn must read its y from
  // the variable when it runs.
  script.localWords(3) = 44;
  frames(1);
  const BattleMessagePopup slot = burst_slot();
  ASSERT_FALSE(slot.is_null());
  EXPECT_EQ(particle(slot, 0).position().y(), 44.0f);
  EXPECT_EQ(particle(slot, 1).position().z(), -6.0f);

  // Parts: a visible one with sprite data, a hidden one, one without sprite data.
  constexpr addr_t kActor = 0x80420000, kPart = 0x80421000;
  for (addr_t a = kActor; a < kActor + BattleActor::kSize; a += 4)
    guest::store<uint32_t>(rdram, a, 0);
  const BattleActor actor(rdram, kActor);
  actor.size_y() = 45;
  actor.size_factor() = 1.5f;
  actor.flags() = BattleActor::kHalfHeightAnchors;
  // The first part is the only one that passes both tests: the second has sprite data but is
  // hidden, and the third is visible but has none.
  const uint32_t flags[3] = {0, ActorPartRecord::kHidden, 0};
  const uint32_t sprites[3] = {0x80430000, 0x80430000, 0};
  for (int i = 0; i < 3; ++i) {
    const ActorPartRecord part(rdram, kPart + ActorPartRecord::kSize * static_cast<addr_t>(i));
    for (addr_t a = 0; a < ActorPartRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, part.address() + a, 0);
    part.flags() = flags[i];
    part.anim_table() = sprites[i];
    // The parts form a linked list ended by 0, so the walk has to step past the hidden part to
    // reach the last one.
    part.next() = i < 2 ? part.address() + ActorPartRecord::kSize : 0;
    part.world_position().set(7.0f, 10.0f, -3.0f);
    part.size_x() = 30;
    part.size_y() = 22;
  }
  actor.first_part_ptr() = kPart;
  recs().clear();
  call::spawn_effect_on_actor_parts(rdram, actor);
  const std::vector<Rec> spawns = calls_to(kEffect4a);
  ASSERT_EQ(spawns.size(), 2u) << "one effect: register and stack words";
  EXPECT_EQ(spawns[0].a0, 0u);
  EXPECT_EQ(std::bit_cast<float>(spawns[0].a1), 7.0f);
  // Works out to -8, below the part's own y of 10.
  EXPECT_EQ(std::bit_cast<float>(spawns[0].a2), 10.0f + 4 - 22);
  EXPECT_EQ(std::bit_cast<float>(spawns[0].a3), -3.0f);
  // 37 * 1.5 is 55.5, so the check tells cutting off from rounding up to 56.
  EXPECT_EQ(std::bit_cast<float>(spawns[1].a0), 55.0f);  // trunc((30 + 7) * 1.5)
  EXPECT_EQ(std::bit_cast<float>(spawns[1].a1), 30.0f);  // trunc(20 * 1.5)
}

}  // namespace
}  // namespace battle_popups_test
}  // namespace game
