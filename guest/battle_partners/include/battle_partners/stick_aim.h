#pragma once

// The seventh partner overlay's aiming command: the player steers a cursor over the
// battle field with the control stick toward a reticle on the chosen target and fires
// with the A button, or when the time runs out; a companion function keeps the battle
// popup up until the command has set itself up.
//
// The partner's movement record as the command uses it: `position` the cursor, `goal`
// the aim point on the target, `goal_copy` the cursor's start, `arc_angle` the reticle's
// size factor, `pace` the cursor's speed and `distance` the cursor's distance from the
// aim point in size-factor units. The player's movement position follows the cursor
// (one of the HUD elements is placed from it).

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The overlay's working storage.
GUEST_DATA(guest::kNoSection, 0x8023D288, partner7_cursor_element, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D28C, partner7_reticle_element, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D290, partner7_reticle_rotation, guest::Global<int32_t>)  // whole degrees
GUEST_DATA(guest::kNoSection, 0x8023D298, partner7_aim_timer, guest::Global<int32_t>)
// The last three stick magnitudes, newest first.
GUEST_DATA(guest::kNoSection, 0x8023D2A0, partner7_stick_magnitudes, guest::GlobalArray<float, 3>)
GUEST_DATA(guest::kNoSection, 0x8023D2B4, partner7_aim_heading, guest::Global<float>)  // degrees; negative: none yet
GUEST_DATA(guest::kNoSection, 0x8023D2B8, partner7_marker_element, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D2BC, partner7_indicator_element, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D2C0, partner7_indicator_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D2C4, partner7_indicator_y, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023D2C8, partner7_aim_ready,
           guest::Global<int32_t>)  // 1 once the command has set itself up

// The overlay's initialised data: the HUD scripts of its markers (the command uses the
// first) and the cursor's speed limit.
GUEST_DATA(kBattlePartner7Section, 0x8023AB80, partner7_marker_scripts, guest::GlobalArray<uint32_t, 1>)
GUEST_DATA(kBattlePartner7Section, 0x8023D1B0, partner7_cursor_speed_limit, guest::Global<double>)

// What the command leaves in the script when it fires.
inline constexpr int32_t kPartner7CursorLocal = 7;  // locals 7, 8, 9: the cursor, truncated
inline constexpr int32_t kPartner7HitLocal = 15;    // 1 when the cursor lay on the reticle
inline constexpr float kPartner7HitRadius = 12.0f;  // in size-factor units

// 0 until the aiming command has set itself up, keeping the popup up; then 2.
int32_t battle_partner7_HoldPopupUntilDone(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while aiming, 2 on the frame the command fires.
int32_t battle_partner7_AimCommandStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
