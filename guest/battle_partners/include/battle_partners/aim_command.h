#pragma once

// The fourth partner overlay's own action command: the partner aims a shot at its chosen
// target in the vertical plane of the field. A turning reticle sits on the target and a
// dotted line with an arrowhead points from the partner; while the stick is held left the
// line sweeps up and down between two limits, and letting go fires. The battle record's
// level byte gets 1 for a hit, 0 or -1 (the target lay above the line) for a miss, and its
// rating byte 1 for a hit, -1 when the line was still sweeping toward the target.
//
// The partner's movement record as the command uses it: `position` the line's origin,
// `goal` the aiming point on the target, `goal_copy` x and y the lower and upper limits
// (degrees), `arc_angle` the reticle's size factor, `vertical_velocity` the sweep's speed
// (degrees a frame, its sign the direction), `heading` the line's angle, `distance` its
// length and `command_value` the angle toward the target.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kAimLineDots = 6;
// The line's elements: its dots, then the arrowhead; a second layer of dots beneath them.
GUEST_DATA(guest::kNoSection, 0x8023BD78, partner4_aim_line, guest::GlobalArray<int32_t, 7>)
GUEST_DATA(guest::kNoSection, 0x8023BD98, partner4_aim_line_under, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8023BDB4, partner4_aim_reticle, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023BDB8, partner4_aim_reticle_turn, guest::Global<int32_t>)  // degrees
GUEST_DATA(guest::kNoSection, 0x8023BDBC, partner4_aim_timer, guest::Global<int32_t>)
// The on-target indicator and its screen position.
GUEST_DATA(guest::kNoSection, 0x8023BDC0, partner4_aim_indicator, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023BDC4, partner4_aim_indicator_x, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8023BDC8, partner4_aim_indicator_y, guest::Global<int32_t>)

// 0 until the shot is decided, 2 on that frame.
int32_t battle_partner4_AimCommandStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
