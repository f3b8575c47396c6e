#include "boot_core/game_mode.h"

#include "game_states/game_mode_slots.h"
#include "guest/main_section.h"

namespace game {

// The old mode gets no exit call: its routines are simply replaced in slot 0, and the
// new mode's init runs inside the caller's frame, after the id is stored. A mode without
// a record in guest memory is refused: the id and slot 0 stay as they are, and the
// current mode goes on.
void switch_game_mode(guest::Rdram rdram, int16_t id) {
  const std::optional<GameModeRecord> record = game_mode_record(rdram, id);
  if (!record)
    return;
  current_game_mode(rdram) = id;
  install_game_mode_in_slot(rdram, 0, *record);
}
GUEST_FUNCTION(guest::kMainSection, 0x800334F0, switch_game_mode)

int16_t get_game_mode(guest::Rdram rdram) { return current_game_mode(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80033528, get_game_mode)

void game_mode_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800334E8, game_mode_noop)

}  // namespace game
