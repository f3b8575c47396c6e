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

// The player's per-frame update; it grows here with the action handlers.
void update_player(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800DF740, update_player)

int32_t player_begin_input_lock(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  player.input_lock_count() += 1;
  player.flags() |= PlayerRecord::kInputLocked;
  return player.input_lock_count();
}
GUEST_FUNCTION(guest::kSection1, 0x800E0178, player_begin_input_lock)

int32_t player_end_input_lock(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  player.input_lock_count() -= 1;
  if (player.input_lock_count() == 0)
    player.flags() &= ~PlayerRecord::kInputLocked;
  return player.input_lock_count();
}
GUEST_FUNCTION(guest::kSection1, 0x800E01A4, player_end_input_lock)

void player_draw_prep(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E0260, player_draw_prep)

void player_queue_render(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E1138, player_queue_render)

}  // namespace game
