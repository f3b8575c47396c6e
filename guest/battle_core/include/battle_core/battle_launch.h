#pragma once

// The battle's launch in the resident base code: which battle is fought, the switch to
// the battle game mode, the set-up once the battle code is in, the reset of the battle
// words outside battles, and the demo battles of the demo game mode.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

inline constexpr guest::Global<int32_t> battle_state{0x800DC068};  // 0: no battle running
inline constexpr guest::Global<int32_t> battle_substate{0x800DC4DC};
// The state and sub-state the player-down interruption left, put back after a revival.
inline constexpr guest::Global<int32_t> battle_state_before_down{0x800DC4E4};
inline constexpr guest::Global<int32_t> battle_substate_before_down{0x800DC4D8};
inline constexpr guest::Global<int32_t> battle_state_drawn{0x800DC4D0};  // the state the UI draw saw last
inline constexpr guest::Global<int32_t> current_battle_id{0x800DC4E8};   // area in bits 8-15, formation 0-7
inline constexpr guest::Global<uint8_t> current_battle_area{0x800DC4EA};
inline constexpr guest::Global<uint8_t> current_battle_formation{0x800DC4EB};
inline constexpr guest::Global<int32_t> current_battle_stage{0x800DC4EC};  // negative: no stage entry
inline constexpr guest::Global<uint32_t> battle_formation_override{0x800DC4F4};
inline constexpr guest::Global<int32_t> battle_extra_word{0x800DC4F8};
inline constexpr guest::Global<uint32_t> current_battle_formation_entry{0x800DC4FC};
inline constexpr guest::Global<uint32_t> current_battle_stage_entry{0x800DC064};
// 32-byte rows (game data): +4, +8, +12 the area overlay's cartridge start, end and load
// address, +16 its formation table (20-byte entries), +20 its stage table (8-byte entries).
inline constexpr guest::addr_t kBattleAreaTable = 0x80095A30;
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

void clear_battle_state(guest::Rdram rdram);
void setup_battle(guest::Rdram rdram);
void set_battle_extra_word(guest::Rdram rdram, int32_t value);
void start_battle(guest::Rdram rdram, int32_t id);
void set_battle_formation_override(guest::Rdram rdram, guest::addr_t formation);
void set_battle_stage(guest::Rdram rdram, int32_t stage);
void load_demo_battle(guest::Rdram rdram, int32_t index);

}  // namespace game
