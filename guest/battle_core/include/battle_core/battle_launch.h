#pragma once

// The battle's launch in the resident base code: which battle is fought, the switch to
// the battle game mode, the set-up once the battle code is in, the reset of the battle
// words outside battles, and the demo battles of the demo game mode.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int32_t> battle_state{0x800DC068};  // 0: no battle running
inline constexpr guest::Global<int32_t> battle_substate{0x800DC4DC};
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
