#pragma once

// The two game-mode slots through which the frame loop steps and draws the current
// game mode, and the game-mode records of the game's data that fill them.
//
// Only switch_game_mode installs modes, always in slot 0; slot 1 stays free in play.
// Every function held in a slot is called through the lookup with no arguments, and a
// missing one is game_mode_stub, so every pass may call every word without a test.

#include <optional>

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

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
inline constexpr guest::addr_t kGameModeTable = 0x80077850;

// Mode `id`'s record by the table, or nothing when the table's word does not point at a
// record in guest memory (0 for a mode the table leaves out): one "[WARN] " line then
// names the mode and the word (not again for the same refusal until a mode is found),
// and the caller keeps the mode it is in.
std::optional<GameModeRecord> game_mode_record(guest::Rdram rdram, int16_t id);

void clear_game_mode_slots(guest::Rdram rdram);
// Both installs halt the calling thread for good on a slot they cannot use.
GameModeSlot install_game_mode_first_free(guest::Rdram rdram, GameModeRecord record);
GameModeSlot install_game_mode_in_slot(guest::Rdram rdram, int32_t index, GameModeRecord record);
void set_game_mode_ui_draw(guest::Rdram rdram, int32_t index, guest::addr_t function);
void suspend_game_mode_slot(guest::Rdram rdram, int32_t index);
void hold_game_mode_step(guest::Rdram rdram, int32_t index);
void resume_game_mode_slot(guest::Rdram rdram, int32_t index);
void move_game_mode_draw_to_ui(guest::Rdram rdram, int32_t index);

// The frame loop's passes: the step after the script scheduler, the main-phase draw
// and, late in the frame, the UI pass.
void step_game_mode_slots(guest::Rdram rdram);
void run_game_mode_reserved_hooks(guest::Rdram rdram);
void draw_game_mode_slots(guest::Rdram rdram);
void draw_game_mode_slots_ui(guest::Rdram rdram);

}  // namespace game
