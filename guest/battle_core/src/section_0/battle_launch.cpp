#include "battle_core/battle_launch.h"

#include <iterator>

#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "boot_core/rom_loader.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "guest/main_section.h"

namespace game {

namespace {

constexpr int16_t kBattleGameMode = 8;

struct BattleAreaRow {
  uint32_t rom_start, rom_end, address, formations, stages;
};
BattleAreaRow battle_area_row(guest::Rdram rdram, uint32_t area) {
  const guest::addr_t row = kBattleAreaTable + 32 * area;
  const auto word = [&](guest::addr_t offset) { return guest::load<uint32_t>(rdram, row + offset); };
  return {word(4), word(8), word(12), word(16), word(20)};
}

// The demo battles by index; any other index plays the first.
constexpr int32_t kDemoBattleIds[] = {0x2700, 0x2701, 0x2702, 0x2703, 0x2704};

}  // namespace

void clear_battle_state(guest::Rdram rdram) {
  game_status(rdram).battle_flags() = 0;
  battle_state(rdram) = 0;
  battle_substate(rdram) = 0;
  battle_state_drawn(rdram) = 0;
  current_battle_formation_entry(rdram) = 0;
  battle_extra_word(rdram) = 0;
  current_battle_id(rdram) = 0;
  current_battle_stage_entry(rdram) = 0;
  current_battle_stage(rdram) = 0;
  battle_formation_override(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072B30, clear_battle_state)

// Runs once the battle code is in: the area's overlay, its formation and stage entries,
// then battle state 1.
void setup_battle(guest::Rdram rdram) {
  const BattleAreaRow row = battle_area_row(rdram, current_battle_area(rdram));
  load_rom_range(rdram, row.rom_start, row.rom_end, row.address);
  current_battle_formation_entry(rdram) = row.formations + 20u * current_battle_formation(rdram);
  current_battle_stage_entry(rdram) =
      current_battle_stage(rdram) >= 0 ? row.stages + 8u * static_cast<uint32_t>(current_battle_stage(rdram)) : 0;
  call::btl_enter_state(rdram, 1);
  battle_state_drawn(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072BDC, setup_battle)

void set_battle_setup_word(guest::Rdram rdram, int32_t value) { battle_extra_word(rdram) = value; }
GUEST_FUNCTION(guest::kMainSection, 0x80072BCC, set_battle_setup_word)

void start_battle(guest::Rdram rdram, int32_t id) {
  current_battle_id(rdram) = id;
  call::switch_game_mode(rdram, kBattleGameMode);
  battle_state(rdram) = 0;
  battle_state_drawn(rdram) = 0;
  battle_substate(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80072C90, start_battle)

void set_battle_stage(guest::Rdram rdram, int32_t stage) { current_battle_stage(rdram) = stage; }
GUEST_FUNCTION(guest::kMainSection, 0x80072CCC, set_battle_stage)

// A record the battle start takes in place of the battle's own when non-zero.
void set_battle_override_record(guest::Rdram rdram, guest::addr_t record) { battle_formation_override(rdram) = record; }
GUEST_FUNCTION(guest::kMainSection, 0x80072CDC, set_battle_override_record)

// The demo's battles start from a covered screen. The world reset, the demo player's
// loadout and the demo's encounter set-up before them come with the systems they set.
void load_demo_battle(guest::Rdram rdram, int32_t index) {
  const GameStatusRecord status = game_status(rdram);
  status.battle_flags() = 0;
  status.area() = 0;
  status.room() = 0;
  status.in_battle() = kContextField;
  call::screen_overlay_set_front(rdram, 9, 255.0f);
  const bool listed = static_cast<uint32_t>(index) < std::size(kDemoBattleIds);
  set_battle_stage(rdram, -1);
  status.battle_flags() |= kBattleFlagDemo;
  game_flags(rdram) &= ~kFlagDrawNothing;
  start_battle(rdram, listed ? kDemoBattleIds[index] : kDemoBattleIds[0]);
}
GUEST_FUNCTION(guest::kMainSection, 0x80072E14, load_demo_battle)

}  // namespace game
