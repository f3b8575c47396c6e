#include "player_movement/player_frame.h"

#include "guest/resident_sections.h"
#include "player_movement/player_record.h"

namespace game {

void clear_player_record(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  for (uint32_t i = 0; i < PlayerRecord::kSize; i += 4)
    guest::store<uint32_t>(rdram, player.address() + i, 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFC50, clear_player_record)

// Sets the input lock; its nesting counter comes with the player's record.
void player_begin_input_lock(guest::Rdram rdram) { player_record(rdram).flags() |= PlayerRecord::kInputLocked; }
GUEST_FUNCTION(guest::kSection1, 0x800E0178, player_begin_input_lock)

void player_draw_prep(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E0260, player_draw_prep)

void player_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E1138, player_queue_render)

}  // namespace game
