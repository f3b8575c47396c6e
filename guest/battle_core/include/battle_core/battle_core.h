#pragma once

// The battle code: a section loaded at 0x8023E000 for the length of a battle. The game
// states reach it through the lookup only. Its entries grow here with the battle core.

#include "boot_core/camera.h"
#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/section.h"
#include "system_library/matrix.h"

namespace game {

GUEST_SECTION(kBattleSection, 8);

inline constexpr uint32_t kBattleCodeRomStart = 0x16C8E0;
inline constexpr uint32_t kBattleCodeRomEnd = 0x1CC310;
inline constexpr guest::addr_t kBattleCodeAddress = 0x8023E000;

// The field's state while a battle borrows it: the four cameras, the field player's
// position, the game flag word and the partner at the battle's start.
inline constexpr guest::GlobalRecordArray<CameraRecord, 4> btl_saved_cameras{0x8029DA50};
inline constexpr guest::GlobalRecord<Vec3f> btl_saved_player_pos{0x8029EFB0};
inline constexpr guest::Global<uint32_t> btl_saved_global_flags{0x8029DA34};
inline constexpr guest::Global<int32_t> btl_saved_partner{0x8029DA30};
inline constexpr uint32_t kBattleKeptGameFlag = 0x80;  // off for the length of a battle

// The states run from -1 to 35; 0 is no battle.
inline constexpr int32_t kBattleStateCount = 36;
inline constexpr int32_t kBattleStateNormalStart = 1;
inline constexpr int32_t kBattleStateEndDemoBattle = 35;
// -1: none; 0 to 255 while a demo battle fades out. Its start value is in the section's image.
inline constexpr guest::Global<int16_t> demo_battle_fade_level{0x802809F6};

// The HUD elements of the battle UI, made at the battle's start: one for every enemy's HP
// bar, and the point counter's three groups of ten.
inline constexpr guest::Global<int32_t> btl_hp_bar_hud_id{0x8029EFBC};
inline constexpr int32_t kCounterGroups = 3, kCounterGroupElements = 10;
inline constexpr guest::GlobalArray<int32_t, kCounterGroups * kCounterGroupElements> btl_digit_hud_ids{0x8029EFC0};
inline constexpr guest::addr_t kHpBarHudScript = 0x80291F80;
inline constexpr guest::addr_t kCounterGroupScripts[kCounterGroups] = {0x80080FF0, 0x80104BEC, 0x800810C8};
inline constexpr int8_t kSpecialModePartner = 11;  // the partner of a special-mode battle

// The point counter: its blinking, the interval of its tally, its place on the screen and
// the frames left of its move to the centre (6 at rest); the ten digit scripts of the HP bars.
inline constexpr guest::Global<uint8_t> btl_counter_blink{0x802809F4};
inline constexpr guest::Global<int8_t> btl_counter_blink_phase{0x802809F5};    // 0..12
inline constexpr guest::Global<float> btl_counter_tally_interval{0x802809F0};  // 1.0..6.0 frames
inline constexpr guest::GlobalArray<int32_t, 2> btl_counter_pos{0x8029DA40};
inline constexpr guest::Global<int32_t> btl_counter_move_steps{0x8029DA48};
inline constexpr guest::GlobalArray<uint32_t, 10> btl_digit_hud_scripts{0x802809FC};

void btl_init_battle(guest::Rdram rdram);
// The battle's world drawing and the stage background around camera 2's world pass: the
// background palette tinted toward the fog, and the rows by which the image is shifted
// down its bands (the section's static data; nothing writes it).
inline constexpr guest::GlobalArray<uint16_t, 256> btl_tinted_palette{0x8029F038};
inline constexpr guest::Global<uint16_t> btl_bg_row_offset{0x802809FA};
void btl_draw_world(guest::Rdram rdram);
void btl_cam2_pre_draw(guest::Rdram rdram, guest::addr_t camera);
void btl_cam2_post_draw(guest::Rdram rdram, guest::addr_t camera);
// channel + (target - channel) * weight / 256, rounded toward zero.
uint16_t btl_blend_channel(guest::Rdram rdram, int32_t channel, int32_t target, int32_t weight);
void btl_calc_stick_angle_and_magnitude(guest::Rdram rdram, guest::addr_t angle, guest::addr_t magnitude);
void btl_update_actors(guest::Rdram rdram);
void btl_update(guest::Rdram rdram);
// The battle's UI frame: the point counter, the enemies' HP bars, the current state's own
// drawing, the popups and the status bar.
void btl_draw_ui(guest::Rdram rdram);
void btl_draw_point_counter(guest::Rdram rdram);
void btl_draw_enemy_hp_bars(guest::Rdram rdram);
void btl_counter_start_blink(guest::Rdram rdram);
void btl_counter_stop_blink(guest::Rdram rdram);
void btl_save_field_state(guest::Rdram rdram);
void btl_restore_field_state(guest::Rdram rdram);
void btl_enter_state(guest::Rdram rdram, int32_t state);

// The state that closes a battle ending in the field: the fade out, the stage's post-battle
// script, the clean-up and the switch back to the field (or, after a defeat that ends the
// game, to the map the battle code names).
inline constexpr int32_t kBattleStateEndBattle = 32;
inline constexpr guest::Global<int32_t> btl_fade_amount{0x80280A30};  // 0 to 255
inline constexpr guest::addr_t kBtlDefeatMapName = 0x8029CAAC;
void btl_state_update_end_battle(guest::Rdram rdram);
void btl_state_draw_end_battle(guest::Rdram rdram);

// Free an actor with everything hanging off it: the partner's or an enemy's (whose slot
// in the battle record is cleared), and the player's.
void btl_delete_actor(guest::Rdram rdram, guest::addr_t actor);
void btl_delete_player_actor(guest::Rdram rdram, guest::addr_t actor);

}  // namespace game
