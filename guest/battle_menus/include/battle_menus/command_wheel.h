#pragma once

// The battle's command wheel: a ring of up to six option icons around a centre near the
// lower-left corner, turned so that the selected option always stands at 56 degrees, with
// its title beside it. The menu states fill the option tables, begin a showing, update it
// once a frame and draw it from their draw; they steer it with the small setters and free
// it when they are done. Everything lives in the battle menus' code section.

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kWheelOptions = 6;

// Filled by the menu states before a showing; the wheel only reads them.
GUEST_DATA(guest::kNoSection, 0x802AD078, main_menu_option_icon, guest::GlobalArray<uint32_t, 6>)  // HUD scripts
GUEST_DATA(guest::kNoSection, 0x802AD090, main_menu_option_msg, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x802AD0A8, main_menu_owner, guest::Global<int32_t>)  // 1: the partner's menu built it
GUEST_DATA(guest::kNoSection, 0x802AD0AC, main_menu_option_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD0B0, main_menu_initial_option, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD0B8, main_menu_option_kind, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x802AD0D0, main_menu_option_enabled, guest::GlobalArray<int32_t, 6>)  // 1: may be chosen
GUEST_DATA(guest::kNoSection, 0x802AD0E8, main_menu_option_error, guest::GlobalArray<int32_t, 6>)    // popup message
GUEST_DATA(guest::kNoSection, 0x802AD100, main_menu_turn_base, guest::Global<int32_t>)  // 2 - the initial option
GUEST_DATA(guest::kNoSection, 0x802AD104, main_menu_switch_shown, guest::Global<int32_t>)

// The wheel's own state.
GUEST_DATA(guest::kNoSection, 0x802AD000, main_menu_state, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD001, main_menu_appear_timer, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD002, main_menu_offset, guest::Global<int8_t>)  // selected option - base option
GUEST_DATA(guest::kNoSection, 0x802AD003, main_menu_prev_offset, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD004, main_menu_turning, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD006, main_menu_opacity, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD008, main_menu_dim_opacity, guest::Global<int16_t>)  // 255 normal, 100 dimmed
GUEST_DATA(guest::kNoSection, 0x802AD00A, main_menu_slide, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD010, main_menu_option_huds, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x802AD028, main_menu_option_disc_huds, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x802AD040, main_menu_cursor_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD044, main_menu_base_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD048, main_menu_base_spin_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD04C, main_menu_pointer_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD050, main_menu_switch_huds, guest::GlobalArray<int32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x802AD05C, main_menu_switch_bg_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD060, main_menu_centre_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD064, main_menu_centre_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD068, main_menu_error_msg, guest::Global<int8_t>)  // -1: none
GUEST_DATA(guest::kNoSection, 0x802AD069, main_menu_min_offset, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD06A, main_menu_max_offset, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD06B, main_menu_base_option, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD06C, main_menu_angle, guest::Global<float>)  // of option 0, degrees
GUEST_DATA(guest::kNoSection, 0x802AD070, main_menu_turn_speed, guest::Global<float>)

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
