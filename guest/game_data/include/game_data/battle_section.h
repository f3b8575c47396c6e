#pragma once

// The battle code: a section loaded at 0x8023E000 for the length of a battle. The game
// states reach it through the lookup only. Its entries grow here with the battle core.
//
// This header holds the records, constants and globals; the functions are declared in
// `battle_core/battle_core.h`.

#include "data/game_data.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kBattleSection, 8);

inline constexpr uint32_t kBattleCodeRomStart = 0x16C8E0;
inline constexpr uint32_t kBattleCodeRomEnd = 0x1CC310;
inline constexpr guest::addr_t kBattleCodeAddress = 0x8023E000;
// The range the battle menus' code, the move and item overlays and the victory's
// graphics are copied to, one at a time.
GUEST_DATA(guest::kNoSection, 0x802A1000, kBattleOverlayArea, guest::addr_t)

// The field's state while a battle borrows it: the four cameras, the field player's
// position, the game flag word and the partner at the battle's start.
inline constexpr guest::GlobalRecordArray<CameraRecord, 4> btl_saved_cameras{0x8029DA50};
inline constexpr guest::GlobalRecord<Vec3f> btl_saved_player_pos{0x8029EFB0};
GUEST_DATA(guest::kNoSection, 0x8029DA34, btl_saved_global_flags, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8029DA30, btl_saved_partner, guest::Global<int32_t>)
inline constexpr uint32_t kBattleKeptGameFlag = 0x80;  // off for the length of a battle

// The states run from -1 to 35; 0 is no battle.
inline constexpr int32_t kBattleStateCount = 36;
inline constexpr int32_t kBattleStateNormalStart = 1;
inline constexpr int32_t kBattleStateEndDemoBattle = 35;
// -1: none; 0 to 255 while a demo battle fades out. Its start value is in the section's image.
GUEST_DATA(kBattleSection, 0x802809F6, demo_battle_fade_level, guest::Global<int16_t>)

// The HUD elements of the battle UI, made at the battle's start: one for every enemy's HP
// bar, and the point counter's three groups of ten.
GUEST_DATA(guest::kNoSection, 0x8029EFBC, btl_hp_bar_hud_id, guest::Global<int32_t>)
inline constexpr int32_t kCounterGroups = 3, kCounterGroupElements = 10;
GUEST_DATA(guest::kNoSection, 0x8029EFC0, btl_digit_hud_ids, guest::GlobalArray<int32_t, 30>)
GUEST_DATA(kBattleSection, 0x80291F80, kHpBarHudScript, guest::addr_t)
inline constexpr guest::addr_t kCounterGroupScripts[kCounterGroups] = {0x80080FF0, 0x80104BEC, 0x800810C8};
inline constexpr int8_t kSpecialModePartner = 11;  // the partner of a special-mode battle

// The point counter: its blinking, the interval of its tally, its place on the screen and
// the frames left of its move to the centre (6 at rest); the ten digit scripts of the HP bars.
GUEST_DATA(kBattleSection, 0x802809F4, btl_counter_blink, guest::Global<uint8_t>)
GUEST_DATA(kBattleSection, 0x802809F5, btl_counter_blink_phase, guest::Global<int8_t>)    // 0..12
GUEST_DATA(kBattleSection, 0x802809F0, btl_counter_tally_interval, guest::Global<float>)  // 1.0..6.0 frames
GUEST_DATA(guest::kNoSection, 0x8029DA40, btl_counter_pos, guest::GlobalArray<int32_t, 2>)
GUEST_DATA(guest::kNoSection, 0x8029DA48, btl_counter_move_steps, guest::Global<int32_t>)
GUEST_DATA(kBattleSection, 0x802809FC, btl_digit_hud_scripts, guest::GlobalArray<uint32_t, 10>)

// The battle's world drawing and the stage background around camera 2's world pass: the
// background palette tinted toward the fog, and the rows by which the image is shifted
// down its bands (the section's static data; nothing writes it).
GUEST_DATA(guest::kNoSection, 0x8029F038, btl_tinted_palette, guest::GlobalArray<uint16_t, 256>)
GUEST_DATA(kBattleSection, 0x802809FA, btl_bg_row_offset, guest::Global<uint16_t>)
// The state that closes a battle ending in the field: the fade out, the stage's post-battle
// script, the clean-up and the switch back to the field (or, after a defeat that ends the
// game, to the map the battle code names).
inline constexpr int32_t kBattleStateEndBattle = 32;
GUEST_DATA(kBattleSection, 0x80280A30, btl_fade_amount, guest::Global<int32_t>)  // 0 to 255
GUEST_DATA(kBattleSection, 0x8029CAAC, kBtlDefeatMapName, guest::addr_t)
}  // namespace game
