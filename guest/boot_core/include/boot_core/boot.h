#pragma once

// The game's entry, the debug port, the entry points of the small start-up section,
// the main thread and the game initialisation.

#include "data/boot_core.h"
#include "data/system_library.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The game's zero-initialised data, which the entry clears.
// It begins with the scheduler's reset state.
inline constexpr guest::addr_t kZeroDataStart = data::sched_reset_state.address;
inline constexpr guest::addr_t kZeroDataEnd = 0x800DC500;
GUEST_DATA(guest::kNoSection, 0x800B6590, kBootStack, guest::addr_t)
// The video modes the main thread sets, by TV type (section 0's initialised data).
GUEST_DATA(guest::kMainSection, 0x80095820, kVideoModeTv1, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80095870, kVideoModeTv2, guest::addr_t)

// The debug port on the cartridge bus: a magic word, read and write offsets, and a
// ring of bytes packed big-endian into words.
inline constexpr uint32_t kDebugPortMagic = 0xB3FF0000;
inline constexpr uint32_t kDebugPortReadOffset = 0xB3FF0004;
inline constexpr uint32_t kDebugPortWriteOffset = 0xB3FF0014;
inline constexpr uint32_t kDebugPortRing = 0xB3FF0020;
inline constexpr uint32_t kDebugPortRingSize = 0xFFE0;
inline constexpr uint32_t kDebugPortMagicWord = 0x5451565A;  // "TQVZ"

// The frame-step skip: a countdown and its reload (cartridge data nothing writes).
GUEST_DATA(guest::kMainSection, 0x80074021, step_skip_countdown, guest::Global<int8_t>)
GUEST_DATA(guest::kMainSection, 0x80074020, step_skip_reload, guest::Global<int8_t>)

void boot_entry(guest::Rdram rdram);
void debug_port_init(guest::Rdram rdram);
void debug_printf(guest::Rdram rdram, guest::addr_t format, guest::VarArgs arguments);
void debug_printf_alt(guest::Rdram rdram, guest::addr_t format, guest::VarArgs arguments);
int32_t debug_port_write(guest::Rdram rdram, guest::addr_t state, guest::addr_t buffer, int32_t length);
void debug_halt(guest::Rdram rdram, int32_t value);

void enter_audio_init(guest::Rdram rdram);
void enter_game_init(guest::Rdram rdram);
guest::addr_t enter_general_heap_init(guest::Rdram rdram);
int32_t enter_battle_heap_init(guest::Rdram rdram);

void main_thread(guest::Rdram rdram, uint32_t argument);
void game_init(guest::Rdram rdram);

}  // namespace game
