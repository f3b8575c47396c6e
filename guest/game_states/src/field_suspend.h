#pragma once

// The field suspended and restored around a full-screen menu, in one step each: the
// last field picture stays on screen, every object system moves from its field tables to
// its battle-side tables (the context byte 2) and only those are cleared for the menu;
// the field's tables, the general heap and the room stay as they are. The restore selects
// the field's tables again without clearing them and reloads what the menu shares with
// the room: its geometry, collision, code overlay and background.

#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game::states {

// The pause menu's form and the language menu's (opened from the field).
enum class FieldMenu { Pause, Language };

// Everything from the switch to the menu's frame buffers on. The language menu switches
// the frame buffers a frame earlier and begins with the step after.
void suspend_field(guest::Rdram rdram, FieldMenu menu);
// Up to the windows and the time freeze put back; the caller then runs the field once.
// `counter` is the state's frame counter, left at -1.
void restore_field(guest::Rdram rdram, FieldMenu menu, guest::Global<int8_t> counter);

}  // namespace game::states
