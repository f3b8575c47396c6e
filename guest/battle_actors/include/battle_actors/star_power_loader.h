#pragma once

// The battle script function that pays for the selected star power from the player's star
// energy, copies its code overlay in and hands its main script to the calling script.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"
#include "script_interpreter/native.h"

namespace game {

// One row per star power.
struct StarPowerOverlayEntry : guest::Record<StarPowerOverlayEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x0);
  GUEST_FIELD(uint32_t, rom_end, 0x4);
  GUEST_FIELD(uint32_t, load_address, 0x8);
  GUEST_FIELD(uint32_t, main_script, 0xC);
};
GUEST_DATA(kBattleSection, 0x8029C7D0, kStarPowerOverlayTable, guest::addr_t)

// The move table's rows (game data): +0x11 the move's cost.
struct MoveTableEntry : guest::Record<MoveTableEntry, 0x14> {
  using Record::Record;
  GUEST_FIELD(int8_t, cost, 0x11);
};

// Star energy units per unit of a star power's cost.
inline constexpr int32_t kStarEnergyPerCost = 256;

int32_t load_star_power_overlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
