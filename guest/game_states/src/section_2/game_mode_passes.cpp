/*
 * Runs the routines of the game mode slots in separate step, draw and late draw passes, each
 * walking the slots in index order. The flag word steers them: zero means an empty slot, the
 * hidden bit stops every pass, the paused bit stops only the step, and the draw-late bit moves the
 * draw routine to the late pass. The late pass also skips a slot until its first step has begun.
 */
#include "game_states/game_mode_passes.h"

#include "game_states/game_mode_slots.h"
#include "guest/resident_sections.h"

namespace game {

void game_mode_slots_clear(guest::Rdram rdram) {
  for (int32_t i = 0; i < static_cast<int32_t>(game_mode_slots.kCount); ++i)
    game_mode_slots(rdram, i).flags() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80112B98, game_mode_slots_clear)

void game_mode_slots_step(guest::Rdram rdram) {
  for (int32_t i = 0; i < static_cast<int32_t>(game_mode_slots.kCount); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    const uint16_t flags = slot.flags();
    if (flags == 0 || (flags & (kGameModeSlotHidden | kGameModeSlotPaused)) != 0)
      continue;
    // Written before the call, so that flag changes made by the step routine are not overwritten
    // with the old copy.
    slot.flags() = flags & ~kGameModeSlotFirstStep;
    guest::call(rdram, slot.step());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80112E78, game_mode_slots_step)

void game_mode_slots_draw(guest::Rdram rdram) {
  for (int32_t i = 0; i < static_cast<int32_t>(game_mode_slots.kCount); ++i) {
    const GameModeSlot slot = game_mode_slots(rdram, i);
    const uint16_t flags = slot.flags();
    if (flags != 0 && (flags & (kGameModeSlotHidden | kGameModeSlotDrawLate)) == 0)
      guest::call(rdram, slot.draw());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80112F58, game_mode_slots_draw)

void game_mode_slots_draw_late(guest::Rdram rdram) {
  const auto pass = [&](uint16_t flag, bool late_routine) {
    for (int32_t i = 0; i < static_cast<int32_t>(game_mode_slots.kCount); ++i) {
      const GameModeSlot slot = game_mode_slots(rdram, i);
      const uint16_t flags = slot.flags();
      if ((flags & flag) != 0 && (flags & (kGameModeSlotFirstStep | kGameModeSlotHidden)) == 0)
        guest::call(rdram, late_routine ? slot.ui_draw() : slot.draw());
    }
  };
  // All late routines run before any postponed draw routine, so the postponed drawing comes after
  // them across all slots.
  pass(kGameModeSlotLateHook, true);
  pass(kGameModeSlotDrawLate, false);
}
GUEST_FUNCTION(guest::kSection2, 0x80112FC4, game_mode_slots_draw_late)

}  // namespace game
