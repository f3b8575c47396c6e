#pragma once

// The button-press wait, the native script function with which five rooms wait until
// the player presses one of the buttons of the room's own mask.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the buttons that end its wait.
struct ButtonWaitCopy {
  uint32_t button_mask;
};

// Returns 2 on a call whose frame step saw a button of the copy's mask go down, else 0
// (called again next frame); it reads no argument and writes nothing.
int32_t WaitForButtonPress(guest::Rdram rdram, const ButtonWaitCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, button_mask) {section, address, {button_mask}},
inline constexpr guest::CopyRow<ButtonWaitCopy> kWaitForButtonPressCopies[] = {
#include "copies/WaitForButtonPress.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kWaitForButtonPressCounts[] = {
#include "copies/WaitForButtonPress.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kWaitForButtonPressSize =
#include "copies/WaitForButtonPress.inc"
    ;
#undef COPY_SIZE

}  // namespace game
