#include "game_states/game_mode_slots.h"

#include "entities_models/game_mode_stub.h"
#include "guest/resident_sections.h"
#include "system_library/sdk.h"

namespace game {

// Installs the record whatever the slot holds and runs the mode's init at once; a
// slot index other than 0 or 1 is the game's fatal halt.
GameModeSlot install_game_mode_in_slot(guest::Rdram rdram, int32_t index, GameModeRecord record) {
  if (static_cast<uint32_t>(index) >= game_mode_slots.kCount)
    sdk::pause_self(rdram);
  const GameModeSlot slot = game_mode_slots(rdram, index);
  slot.flags() = kGameModeSlotInstalled;
  slot.init() = record.init();
  slot.step() = record.step();
  slot.reserved_hook() = 0;
  slot.draw() = record.draw();
  for (const guest::Field<uint32_t>& routine : {slot.init(), slot.step(), slot.reserved_hook(), slot.draw()}) {
    if (routine == 0)
      routine = kGameModeStub;
  }
  slot.ui_draw() = kGameModeStub;
  guest::call(rdram, slot.init());
  return slot;
}
GUEST_FUNCTION(guest::kSection2, 0x80112CA8, install_game_mode_in_slot)

}  // namespace game
