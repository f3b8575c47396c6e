#pragma once

// The battle's launch in the resident base code: which battle is fought, the switch to
// the battle game mode, the set-up once the battle code is in, the reset of the battle
// words outside battles, and the demo battles of the demo game mode.
//
// This header holds the records, constants and globals; the functions are declared in
// `battle_core/battle_launch.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800DC068, battle_state, guest::Global<int32_t>)  // 0: no battle running
GUEST_DATA(guest::kNoSection, 0x800DC4DC, battle_substate, guest::Global<int32_t>)
// The state and sub-state the player-down interruption left, put back after a revival.
GUEST_DATA(guest::kNoSection, 0x800DC4E4, battle_state_before_down, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4D8, battle_substate_before_down, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4D0, battle_state_drawn, guest::Global<int32_t>)  // the state the UI draw saw last
GUEST_DATA(guest::kNoSection, 0x800DC4E8, current_battle_id,
           guest::Global<int32_t>)  // area in bits 8-15, formation 0-7
GUEST_DATA(guest::kNoSection, 0x800DC4EA, current_battle_area, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4EB, current_battle_formation, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4EC, current_battle_stage, guest::Global<int32_t>)  // negative: no stage entry
GUEST_DATA(guest::kNoSection, 0x800DC4F4, battle_formation_override, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4F8, battle_extra_word, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800DC4FC, current_battle_formation_entry, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800DC064, current_battle_stage_entry, guest::Global<uint32_t>)
// 32-byte rows (game data): +4, +8, +12 the area overlay's cartridge start, end and load
// address, +16 its formation table (20-byte entries), +20 its stage table (8-byte entries).
GUEST_DATA(guest::kMainSection, 0x80095A30, kBattleAreaTable, guest::addr_t)
struct BattleAreaEntry : guest::Record<BattleAreaEntry, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x04);
  GUEST_FIELD(uint32_t, rom_end, 0x08);
  GUEST_FIELD(uint32_t, load_address, 0x0C);
  GUEST_FIELD(uint32_t, formations, 0x10);
  GUEST_FIELD(uint32_t, stages, 0x14);
  GUEST_FIELD(uint32_t, data_copies, 0x1C);  // the area's data-copy list; 0: none
};

// The battle area's records that the selection points at: a formation (20 bytes), a stage
// entry (8 bytes) and the stage it names.
struct BattleFormation : guest::Record<BattleFormation, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, enemy_count, 0x04);
  GUEST_FIELD(uint32_t, enemies, 0x08);  // FormationEntry list
  GUEST_FIELD(uint32_t, stage, 0x0C);    // used when there is no stage entry
  GUEST_FIELD(uint32_t, script, 0x10);   // run once the actors are set up; 0: none
};
struct BattleStageEntry : guest::Record<BattleStageEntry, 0x08> {
  using Record::Record;
  GUEST_FIELD(uint32_t, stage, 0x04);
};
struct BattleStage : guest::Record<BattleStage, 0x28> {
  using Record::Record;
  GUEST_FIELD(uint32_t, model_tree_name, 0x00);  // asset names
  GUEST_FIELD(uint32_t, shape_name, 0x04);
  GUEST_FIELD(uint32_t, collision_name, 0x08);     // 0: none
  GUEST_FIELD(uint32_t, pre_battle_script, 0x0C);  // 0: none
  GUEST_FIELD(uint32_t, post_battle_script, 0x10);
  GUEST_FIELD(uint32_t, background_name, 0x14);  // 0: none
  GUEST_FIELD(int32_t, extra_enemy_count, 0x1C);
  GUEST_FIELD(uint32_t, extra_enemies, 0x20);  // FormationEntry list
  GUEST_FIELD(int32_t, extra_chance, 0x24);    // 0 always, n > 0 one in n, negative never
};

// The battle flags of the game status (+0xAA).
inline constexpr uint8_t kBattleFlagDemo = 0x01;

}  // namespace game
