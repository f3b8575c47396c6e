#include "game_states/game_mode_slots.h"

#include <cstdio>

#include "calls/entities_models.h"
#include "data/game_states.h"
#include "entities_models/game_mode_stub.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"

namespace game {

namespace {

int32_t slot_count() { return static_cast<int32_t>(game_mode_slots.kCount); }

// Fills the slot from the record and runs the mode's init, inside the caller: the slot
// is complete by then, so the init may set its own slot's UI-draw function.
GameModeSlot install(guest::Rdram rdram, GameModeSlot slot, GameModeRecord record) {
  slot.flags() = kGameModeSlotInstalled;
  slot.init() = record.init();
  slot.step() = record.step();
  slot.reserved_hook() = 0;
  slot.draw() = record.draw();
  for (const guest::Field<uint32_t>& function : {slot.init(), slot.step(), slot.reserved_hook(), slot.draw()}) {
    if (function == 0)
      function = call::game_mode_stub.address;
  }
  slot.ui_draw() = call::game_mode_stub.address;
  guest::call_pointer<void()>(rdram, slot.init());
  return slot;
}

// The flag setters index the array without a test, as the game does; only 0 and 1 are
// slots.
guest::Field<uint16_t> flags_of(guest::Rdram rdram, int32_t index) { return game_mode_slots(rdram, index).flags(); }

}  // namespace

void clear_game_mode_slots(guest::Rdram rdram) {
  for (int32_t i = 0; i < slot_count(); ++i)
    game_mode_slots(rdram, i).flags() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80112B98, clear_game_mode_slots)

GameModeSlot install_game_mode_first_free(guest::Rdram rdram, GameModeRecord record) {
  for (int32_t i = 0; i < slot_count(); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    if (slot.flags() == 0)
      return install(rdram, slot, record);
  }
  sdk::pause_self(rdram);  // both slots in use: the game's fatal halt
  return GameModeSlot(rdram, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80112BBC, install_game_mode_first_free)

// Installs the record whatever the slot holds.
GameModeSlot install_game_mode_in_slot(guest::Rdram rdram, int32_t index, GameModeRecord record) {
  if (static_cast<uint32_t>(index) >= game_mode_slots.kCount)
    sdk::pause_self(rdram);
  return install(rdram, game_mode_slots(rdram, index), record);
}
GUEST_FUNCTION(guest::kSection2, 0x80112CA8, install_game_mode_in_slot)

// A null function stands for the empty one; the flag is set either way.
void set_game_mode_ui_draw(guest::Rdram rdram, int32_t index, guest::addr_t function) {
  if (static_cast<uint32_t>(index) >= game_mode_slots.kCount)
    sdk::pause_self(rdram);
  const GameModeSlot slot = game_mode_slots(rdram, index);
  slot.ui_draw() = function != 0 ? function : call::game_mode_stub.address;
  slot.flags() |= kGameModeSlotUiDraw;
}
GUEST_FUNCTION(guest::kSection2, 0x80112D84, set_game_mode_ui_draw)

void suspend_game_mode_slot(guest::Rdram rdram, int32_t index) { flags_of(rdram, index) |= kGameModeSlotSuspended; }
GUEST_FUNCTION(guest::kSection2, 0x80112DD4, suspend_game_mode_slot)

void hold_game_mode_step(guest::Rdram rdram, int32_t index) { flags_of(rdram, index) |= kGameModeSlotStepHeld; }
GUEST_FUNCTION(guest::kSection2, 0x80112DFC, hold_game_mode_step)

constexpr uint16_t kResumedBits = kGameModeSlotSuspended | kGameModeSlotStepHeld | kGameModeSlotDrawInUi;

void resume_game_mode_slot(guest::Rdram rdram, int32_t index) {
  flags_of(rdram, index) &= static_cast<uint16_t>(~kResumedBits);
}
GUEST_FUNCTION(guest::kSection2, 0x80112E24, resume_game_mode_slot)

void move_game_mode_draw_to_ui(guest::Rdram rdram, int32_t index) {
  const guest::Field<uint16_t> flags = flags_of(rdram, index);
  flags = static_cast<uint16_t>((flags & ~kResumedBits) | kGameModeSlotDrawInUi);
}
GUEST_FUNCTION(guest::kSection2, 0x80112E4C, move_game_mode_draw_to_ui)

// The flags are read anew for each slot: a step that installs a mode in slot 0 has the
// new mode's init run at once, and the pass goes on with slot 1.
void step_game_mode_slots(guest::Rdram rdram) {
  for (int32_t i = 0; i < slot_count(); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    const uint16_t flags = slot.flags();
    if (flags == 0 || (flags & (kGameModeSlotSuspended | kGameModeSlotStepHeld)) != 0)
      continue;
    const guest::addr_t step = slot.step();
    slot.flags() = flags & ~kGameModeSlotFirstStepPending;
    guest::call_pointer<void()>(rdram, step);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80112E78, step_game_mode_slots)

// No caller in the game: the reserved word always holds the empty function.
void run_game_mode_reserved_hooks(guest::Rdram rdram) {
  for (int32_t i = 0; i < slot_count(); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    const uint16_t flags = slot.flags();
    if (flags != 0 && (flags & (kGameModeSlotSuspended | kGameModeSlotDrawInUi)) == 0)
      guest::call_pointer<void()>(rdram, slot.reserved_hook());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80112EEC, run_game_mode_reserved_hooks)

// The first-step bit is not tested: a mode installed by this frame's step is drawn in
// the same frame.
void draw_game_mode_slots(guest::Rdram rdram) {
  for (int32_t i = 0; i < slot_count(); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    const uint16_t flags = slot.flags();
    if (flags != 0 && (flags & (kGameModeSlotSuspended | kGameModeSlotDrawInUi)) == 0)
      guest::call_pointer<void()>(rdram, slot.draw());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80112F58, draw_game_mode_slots)

// Every UI-draw function first, then every draw function moved to this pass; a mode
// gets no UI drawing before its first step.
void draw_game_mode_slots_ui(guest::Rdram rdram) {
  const auto pass = [&](uint16_t flag, guest::Field<uint32_t> (GameModeSlot::*function)() const) {
    for (int32_t i = 0; i < slot_count(); ++i) {
      const GameModeSlot slot = game_mode_slots(rdram, i);
      const uint16_t flags = slot.flags();
      if ((flags & flag) != 0 && (flags & (kGameModeSlotFirstStepPending | kGameModeSlotSuspended)) == 0)
        guest::call_pointer<void()>(rdram, (slot.*function)());
    }
  };
  pass(kGameModeSlotUiDraw, &GameModeSlot::ui_draw);
  pass(kGameModeSlotDrawInUi, &GameModeSlot::draw);
}
GUEST_FUNCTION(guest::kSection2, 0x80112FC4, draw_game_mode_slots_ui)

}  // namespace game
