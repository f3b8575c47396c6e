#pragma once

// The two game-mode slots through which the frame loop steps and draws the current
// game mode, and the game-mode records of the game's data that fill them.
//
// Only switch_game_mode installs modes, always in slot 0; slot 1 stays free in play.
// Every function held in a slot is called through the lookup with no arguments, and a
// missing one is game_mode_stub, so every pass may call every word without a test.
//
// This header holds the records, constants and globals; the functions are declared in
// `game_states/game_mode_slots.h`.

#include <optional>

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// One record of the game-mode table (game data); only these words are read.
struct GameModeRecord : guest::Record<GameModeRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, init, 0x04);  // guest addresses, 0 = none
  GUEST_FIELD(uint32_t, step, 0x08);
  GUEST_FIELD(uint32_t, draw, 0x10);
};

struct GameModeSlot : guest::Record<GameModeSlot, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);  // 0 = free
  GUEST_FIELD(uint32_t, init, 0x04);
  GUEST_FIELD(uint32_t, step, 0x08);
  GUEST_FIELD(uint32_t, reserved_hook, 0x0C);  // always game_mode_stub
  GUEST_FIELD(uint32_t, draw, 0x10);
  GUEST_FIELD(uint32_t, ui_draw, 0x14);  // game_mode_stub unless set_game_mode_ui_draw set one
};

// Slot flags.
inline constexpr uint16_t kGameModeSlotInUse = 0x0001;
inline constexpr uint16_t kGameModeSlotFirstStepPending = 0x0002;  // the UI pass skips the slot
inline constexpr uint16_t kGameModeSlotSuspended = 0x0004;         // every pass skips the slot
inline constexpr uint16_t kGameModeSlotStepHeld = 0x0008;          // drawn, not stepped
inline constexpr uint16_t kGameModeSlotDrawInUi = 0x0010;          // drawn by the UI pass instead
inline constexpr uint16_t kGameModeSlotUiDraw = 0x0020;            // its UI-draw function runs in the UI pass
// What an install writes, dropping every other bit.
inline constexpr uint16_t kGameModeSlotInstalled = kGameModeSlotInUse | kGameModeSlotFirstStepPending;

inline constexpr guest::GlobalRecordArray<GameModeSlot, 2> game_mode_slots{0x80151700};
// Word i is the address of mode i's GameModeRecord; the table is not range-checked.
GUEST_DATA(guest::kMainSection, 0x80077850, kGameModeTable, guest::addr_t)

}  // namespace game
