// The UI task slots and the Merva message box.

#include "game_states/ui_tasks.h"

#include <algorithm>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/game_states.h"
#include "game_data/game_status.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// In the controller's button word, 0x8000 is A and 0x4000 is B.
constexpr uint32_t kButtonsAB = 0xC000;

// Selects which of a slot's three function words run_ui_tasks calls.
enum class Callback { Update, DrawWorld, DrawUi };

// Calls one callback of every slot in use that has it, in slot order.
void run_ui_tasks(guest::Rdram rdram, Callback which) {
  for (int32_t i = 0; i < kUiTaskSlots; ++i) {
    const UiTaskSlot slot = ui_task_slots(rdram, i);
    // Tested when the loop reaches the slot, so a callback may free its own slot, and a task that
    // a callback starts in a later slot runs in the same pass.
    if (slot.in_use() == 0)
      continue;
    const uint32_t function = which == Callback::Update      ? slot.update().get()
                              : which == Callback::DrawWorld ? slot.draw_world().get()
                                                             : slot.draw_ui().get();
    // Zero means that the task has no callback of this sort.
    if (function != 0)
      guest::call_pointer<void(UiTaskSlot)>(rdram, function, slot);
  }
}

// The slot's arg0 is an index into a table of four-byte message ids, not an id itself.
int32_t merva_message_id(guest::Rdram rdram, UiTaskSlot slot) {
  return guest::load<int32_t>(rdram, data::kMervaMessageIds + 4u * static_cast<uint32_t>(slot.arg0().get()));
}
// The tables by line count start at one line; a message of no lines reads the first
// entry rather than the halfword before the table.
int16_t by_line_count(guest::Rdram rdram, guest::addr_t table, int32_t lines) {
  // Entries are two bytes: three lines read the entry at offset 4, and one line or none reads
  // offset 0.
  return guest::load<int16_t>(rdram, table + 2u * static_cast<uint32_t>(std::max(lines, 1) - 1));
}

}  // namespace

void ui_tasks_init(guest::Rdram rdram) {
  for (int32_t i = 0; i < kUiTaskSlots; ++i) {
    ui_task_slots(rdram, i).in_use() = 0;
    // Drops the block pointer without freeing it, so slots that still own memory must go through
    // ui_tasks_clear first.
    ui_task_slots(rdram, i).block() = 0;
  }
  call::render_hook_add_world(rdram, 0u, call::ui_tasks_draw_world.address);
  // Must follow the loop, because it takes a slot that the loop would otherwise mark free again.
  call::status_icons_init(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80045AC0, ui_tasks_init)

void ui_tasks_clear(guest::Rdram rdram) {
  for (int32_t i = 0; i < kUiTaskSlots; ++i) {
    const UiTaskSlot slot = ui_task_slots(rdram, i);
    if (slot.block() != 0) {
      call::game_free(rdram, slot.block());
      // Zeroed after the release so that a later clear or free does not release the same block
      // twice.
      slot.block() = 0;
    }
    slot.in_use() = 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80045B10, ui_tasks_clear)

void ui_tasks_update(guest::Rdram rdram) { run_ui_tasks(rdram, Callback::Update); }
GUEST_FUNCTION(guest::kMainSection, 0x80045B68, ui_tasks_update)

void ui_tasks_draw_world(guest::Rdram rdram) { run_ui_tasks(rdram, Callback::DrawWorld); }
GUEST_FUNCTION(guest::kMainSection, 0x80045BC8, ui_tasks_draw_world)

void ui_tasks_draw_ui(guest::Rdram rdram) { run_ui_tasks(rdram, Callback::DrawUi); }
GUEST_FUNCTION(guest::kMainSection, 0x80045C28, ui_tasks_draw_ui)

UiTaskSlot ui_task_alloc(guest::Rdram rdram) {
  for (int32_t i = 0; i < kUiTaskSlots; ++i) {
    const UiTaskSlot slot = ui_task_slots(rdram, i);
    if (slot.in_use() == 0) {
      // Nothing else is reset: the callbacks and arguments still hold the last user's values, and
      // the new owner has to write each one it depends on.
      slot.in_use() = 1;
      return slot;
    }
  }
  // A slot at address 0 means that all are taken; callers test for it with !slot.
  return UiTaskSlot(rdram, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80045C88, ui_task_alloc)

void ui_task_free(guest::Rdram rdram, UiTaskSlot slot) {
  if (slot.block() != 0) {
    call::game_free(rdram, slot.block());
    slot.block() = 0;
  }
  slot.in_use() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80045CC4, ui_task_free)

void merva_message_start(guest::Rdram rdram, int16_t message, int16_t frames) {
  const UiTaskSlot slot = call::ui_task_alloc(rdram);
  // Without a free slot the message is dropped and the flag is not raised.
  if (!slot)
    return;
  slot.update() = call::update_merva_message.address;
  slot.draw_ui() = call::render_merva_message_window.address;
  // Leaves the window to the first UI draw, which measures the text and clears this mark.
  slot.setup_pending() = 1;
  slot.cleared_00() = 0;
  slot.draw_world() = 0;
  slot.arg0() = message;
  slot.arg1() = frames;
  slot.state() = 0;
  // Stays 1 until the update closes the box; get_merva_message_status returns it.
  data::merva_message_flag(rdram) = 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x80045D00, merva_message_start)

void update_merva_message(guest::Rdram rdram, UiTaskSlot slot) {
  // States 0 and 1 each pass one update, 2 waits for time or a button, 3 passes one more and 4
  // closes the box. With arg1 at 60, sixty updates in state 2 count it down and the next one moves
  // on to state 3.
  switch (slot.state()) {
    case 0:
    case 1:
    case 3:
      slot.state() += 1;
      break;
    case 2:
      // Zeroing the count makes the test below leave state 2 in this same update.
      if ((game_status(rdram).buttons_pressed(0) & kButtonsAB) != 0)
        slot.arg1() = 0;
      if (slot.arg1() != 0)
        slot.arg1() -= 1;
      else
        slot.state() = 3;
      break;
    case 4:
      call::window_queue_update_fn(rdram, kMervaWindow, 2);
      data::merva_message_flag(rdram) = 0;
      // Comes last because the slot may be given to another task once it is free.
      call::ui_task_free(rdram, slot);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80045D7C, update_merva_message)

void render_merva_message_text(guest::Rdram rdram, UiTaskSlot slot, int32_t x, int32_t y) {
  const int32_t message = merva_message_id(rdram, slot);
  const int32_t lines = call::msg_count_lines(rdram, message);
  // The 15 on the left is half of the 30 that the window setup adds to the text width, which
  // leaves equal side margins.
  call::msg_draw_immediate(rdram, message, x + 15, y + 6 + by_line_count(rdram, data::kMervaTextOffsets, lines), 255,
                           15, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80045E4C, render_merva_message_text)

void render_merva_message_window(guest::Rdram rdram, UiTaskSlot slot) {
  // Does its work once per message; later draws return here, and the window calls the text routine
  // it was given.
  if (slot.setup_pending() == 0)
    return;
  slot.setup_pending() = 0;
  const int32_t message = merva_message_id(rdram, slot);
  const int32_t width = call::msg_measure_width(rdram, message, 0) + 30;
  // Centres the box on x 160, the middle of a 320-wide screen: text 100 wide gives width 130 and x
  // 95.
  const int32_t x = 160 - width / 2;
  const int32_t lines = call::msg_count_lines(rdram, message);
  const int16_t height = by_line_count(rdram, data::kMervaWindowHeights, lines);
  // The window is handed the slot's address for the text routine, so the slot has to stay in use
  // while the window draws.
  call::window_setup(rdram, kMervaWindow, static_cast<int16_t>(x), int16_t{80}, static_cast<int16_t>(width), height,
                     uint8_t{0}, call::render_merva_message_text.address, slot.address(), int8_t{-1});
  call::window_queue_update_fn(rdram, kMervaWindow, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80045ED0, render_merva_message_window)

uint32_t get_merva_message_status(guest::Rdram rdram) { return data::merva_message_flag(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80045FA4, get_merva_message_status)

}  // namespace game
