#pragma once

// The battle's command wheel: a ring of up to six option icons around a centre near the
// lower-left corner, turned so that the selected option always stands at 56 degrees, with
// its title beside it. The menu states fill the option tables, begin a showing, update it
// once a frame and draw it from their draw; they steer it with the small setters and free
// it when they are done. Everything lives in the battle menus' code section.

#include "battle_core/battle_menu_states.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kWheelOptions = 6;

// Filled by the menu states before a showing; the wheel only reads them.
inline constexpr guest::GlobalArray<uint32_t, kWheelOptions> main_menu_option_icon{0x802AD078};  // HUD scripts
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_msg{0x802AD090};
inline constexpr guest::Global<int32_t> main_menu_owner{0x802AD0A8};  // 1: the partner's menu built it
inline constexpr guest::Global<int32_t> main_menu_option_count{0x802AD0AC};
inline constexpr guest::Global<int32_t> main_menu_initial_option{0x802AD0B0};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_kind{0x802AD0B8};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_enabled{0x802AD0D0};  // 1: may be chosen
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_error{0x802AD0E8};  // popup message
inline constexpr guest::Global<int32_t> main_menu_turn_base{0x802AD100};  // 2 - the initial option
inline constexpr guest::Global<int32_t> main_menu_switch_shown{0x802AD104};

// The wheel's own state.
inline constexpr guest::Global<int8_t> main_menu_state{0x802AD000};
inline constexpr guest::Global<int8_t> main_menu_appear_timer{0x802AD001};
inline constexpr guest::Global<int8_t> main_menu_offset{0x802AD002};  // selected option - base option
inline constexpr guest::Global<int8_t> main_menu_prev_offset{0x802AD003};
inline constexpr guest::Global<int8_t> main_menu_turning{0x802AD004};
inline constexpr guest::Global<int16_t> main_menu_opacity{0x802AD006};
inline constexpr guest::Global<int16_t> main_menu_dim_opacity{0x802AD008};  // 255 normal, 100 dimmed
inline constexpr guest::Global<int16_t> main_menu_slide{0x802AD00A};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_huds{0x802AD010};
inline constexpr guest::GlobalArray<int32_t, kWheelOptions> main_menu_option_disc_huds{0x802AD028};
inline constexpr guest::Global<int32_t> main_menu_cursor_hud{0x802AD040};
inline constexpr guest::Global<int32_t> main_menu_base_hud{0x802AD044};
inline constexpr guest::Global<int32_t> main_menu_base_spin_hud{0x802AD048};
inline constexpr guest::Global<int32_t> main_menu_pointer_hud{0x802AD04C};
inline constexpr guest::GlobalArray<int32_t, 3> main_menu_switch_huds{0x802AD050};
inline constexpr guest::Global<int32_t> main_menu_switch_bg_hud{0x802AD05C};
inline constexpr guest::Global<int32_t> main_menu_centre_x{0x802AD060};
inline constexpr guest::Global<int32_t> main_menu_centre_y{0x802AD064};
inline constexpr guest::Global<int8_t> main_menu_error_msg{0x802AD068};  // -1: none
inline constexpr guest::Global<int8_t> main_menu_min_offset{0x802AD069};
inline constexpr guest::Global<int8_t> main_menu_max_offset{0x802AD06A};
inline constexpr guest::Global<int8_t> main_menu_base_option{0x802AD06B};
inline constexpr guest::Global<float> main_menu_angle{0x802AD06C};  // of option 0, degrees
inline constexpr guest::Global<float> main_menu_turn_speed{0x802AD070};

// The wheel's states.
inline constexpr int8_t kWheelBuild = 0, kWheelAppear = 1, kWheelInput = 2, kWheelChosen = -1, kWheelPopup = 100,
                        kWheelPopupShown = 101, kWheelConceal = 10, kWheelConcealed = 11, kWheelRestore = 20,
                        kWheelDim = 30;
inline constexpr int16_t kWheelDimmed = 100;
inline constexpr int32_t kWheelStep = 28;          // degrees between options
inline constexpr float kWheelSelectedAngle = 56.0f;  // where the selected option rests
inline constexpr float kWheelRadius = 87.0f;

void btl_command_wheel_begin(guest::Rdram rdram);
void btl_command_wheel_conceal(guest::Rdram rdram);
void btl_command_wheel_reopen(guest::Rdram rdram);
void btl_command_wheel_restore(guest::Rdram rdram);
void btl_command_wheel_dim(guest::Rdram rdram);
void btl_command_wheel_free(guest::Rdram rdram);
// The chosen option + 1 in the states that report it, else 0.
int32_t btl_command_wheel_update(guest::Rdram rdram);
void btl_main_menu_draw(guest::Rdram rdram);

}  // namespace game
