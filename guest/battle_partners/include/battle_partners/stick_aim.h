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
#include "guest/global.h"

namespace game {

// The overlay's working storage.
inline constexpr guest::Global<int32_t> partner7_cursor_element{0x8023D288};
inline constexpr guest::Global<int32_t> partner7_reticle_element{0x8023D28C};
inline constexpr guest::Global<int32_t> partner7_reticle_rotation{0x8023D290};  // whole degrees
inline constexpr guest::Global<int32_t> partner7_aim_timer{0x8023D298};
// The last three stick magnitudes, newest first.
inline constexpr guest::GlobalArray<float, 3> partner7_stick_magnitudes{0x8023D2A0};
inline constexpr guest::Global<float> partner7_aim_heading{0x8023D2B4};  // degrees; negative: none yet
inline constexpr guest::Global<int32_t> partner7_marker_element{0x8023D2B8};
inline constexpr guest::Global<int32_t> partner7_indicator_element{0x8023D2BC};
inline constexpr guest::Global<int32_t> partner7_indicator_x{0x8023D2C0};
inline constexpr guest::Global<int32_t> partner7_indicator_y{0x8023D2C4};
inline constexpr guest::Global<int32_t> partner7_aim_ready{0x8023D2C8};  // 1 once the command has set itself up

// The overlay's initialised data: the HUD scripts of its markers (the command uses the
// first) and the cursor's speed limit.
inline constexpr guest::GlobalArray<uint32_t, 1> partner7_marker_scripts{0x8023AB80};
inline constexpr guest::Global<double> partner7_cursor_speed_limit{0x8023D1B0};

// What the command leaves in the script when it fires.
inline constexpr int32_t kPartner7CursorLocal = 7;  // locals 7, 8, 9: the cursor, truncated
inline constexpr int32_t kPartner7HitLocal = 15;    // 1 when the cursor lay on the reticle
inline constexpr float kPartner7HitRadius = 12.0f;  // in size-factor units

// 0 until the aiming command has set itself up, keeping the popup up; then 2.
int32_t battle_partner7_HoldPopupUntilDone(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while aiming, 2 on the frame the command fires.
int32_t battle_partner7_AimCommandStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
