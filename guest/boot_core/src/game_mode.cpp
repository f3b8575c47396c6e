#include "boot_core/game_mode.h"

#include <cstdio>
#include <optional>

#include "calls/game_states.h"
#include "data/game_data.h"
#include "game_data/game_mode_slots.h"
#include "recomp/guest_memory.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The last refused switch, so that a state that asks again every frame is named once.
// Only the main guest thread switches modes.
struct RefusedMode {
  bool any = false;
  int16_t id = 0;
  guest::addr_t record = 0;
  bool operator==(const RefusedMode&) const = default;
};
RefusedMode last_refused_mode;

// Mode `id`'s record by the table, or nothing when the table's word does not point at a
// record in guest memory (0 for a mode the table leaves out): one "[WARN] " line then
// names the mode and the word (not again for the same refusal until a mode is found),
// and the caller keeps the mode it is in.
std::optional<GameModeRecord> game_mode_record(guest::Rdram rdram, int16_t id) {
  const guest::addr_t word = data::kGameModeTable + 4u * static_cast<guest::addr_t>(id);
  const guest::addr_t record = guest::load<uint32_t>(rdram, word);
  if (record != 0 && guest::mapped(record, GameModeRecord::kSize)) {
    last_refused_mode = {};
    return GameModeRecord(rdram, record);
  }
  const RefusedMode refused{true, id, record};
  if (refused != last_refused_mode)
    std::fprintf(stderr, "[WARN] game mode %d has no record (table word 0x%08X holds 0x%08X); the switch is refused\n",
                 id, word, record);
  last_refused_mode = refused;
  return std::nullopt;
}

}  // namespace

// The old mode gets no exit call: its routines are simply replaced in slot 0, and the
// new mode's init runs inside the caller's frame, after the id is stored. A mode without
// a record in guest memory is refused: the id and slot 0 stay as they are, and the
// current mode goes on.
void switch_game_mode(guest::Rdram rdram, int16_t id) {
  const std::optional<GameModeRecord> record = game_mode_record(rdram, id);
  if (!record)
    return;
  data::current_game_mode(rdram) = id;
  call::install_game_mode_in_slot(rdram, 0, *record);
}
GUEST_FUNCTION(guest::kMainSection, 0x800334F0, switch_game_mode)

int16_t get_game_mode(guest::Rdram rdram) { return data::current_game_mode(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80033528, get_game_mode)

void game_mode_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800334E8, game_mode_noop)

}  // namespace game
