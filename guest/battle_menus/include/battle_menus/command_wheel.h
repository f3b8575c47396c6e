#pragma once

// The command wheel, the battle's main menu: the option tables the menu states fill
// before a showing, and the calls that start, steer, run, draw and end it.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kWheelOptions = 6;
inline constexpr guest::GlobalArray<uint32_t, kWheelOptions> main_menu_option_icon{0x802AD078};
inline constexpr guest::GlobalArray<uint32_t, kWheelOptions> main_menu_option_msg{0x802AD090};
inline constexpr guest::Global<int32_t> main_menu_owner{0x802AD0A8};  // 1: the partner's menu built it
inline constexpr guest::Global<int32_t> main_menu_option_count{0x802AD0AC};
inline constexpr guest::Global<int32_t> main_menu_initial_option{0x802AD0B0};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_kind{0x802AD0B8};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_enabled{0x802AD0D0};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_error{0x802AD0E8};
inline constexpr guest::Global<int32_t> main_menu_turn_base{0x802AD100};
inline constexpr guest::Global<int32_t> main_menu_switch_shown{0x802AD104};
// The option the wheel points at is the base option + the offset.
inline constexpr guest::Global<int8_t> main_menu_offset{0x802AD002};
inline constexpr guest::Global<int8_t> main_menu_base_option{0x802AD06B};

void btl_command_wheel_begin(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A1000, btl_command_wheel_begin)
void btl_command_wheel_conceal(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A1030, btl_command_wheel_conceal)
void btl_command_wheel_reopen(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A1050, btl_command_wheel_reopen)
void btl_command_wheel_restore(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A1078, btl_command_wheel_restore)
void btl_command_wheel_free(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A10B8, btl_command_wheel_free)
// The chosen option + 1, or 0.
int32_t btl_command_wheel_update(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A11B0, btl_command_wheel_update)
void btl_main_menu_draw(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A1C54, btl_main_menu_draw)

}  // namespace game
