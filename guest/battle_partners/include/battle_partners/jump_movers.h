#pragma once

// The first partner overlay's movers, for the partner who attacks by jumping onto
// enemies: the jump's length in frames from the distance to the goal, the sine-shaped
// arc to the movement goal (and the short drop after a landing), and the ballistic fall
// to the floor. The scripts set the goal, speed, animations and arc mode in the partner's
// movement record first.
//
// The partner's movement record as these use it: `goal_copy` x and y hold the heights of
// the previous and of this frame, `arc_angle` and `arc_angle_step` the arc's phase in
// degrees and its step, `line_velocity` the base point's step per frame, `gravity` the
// arc angle's increment (the fall's acceleration in the ballistic fall),
// `vertical_velocity` the arc angle in radians (the vertical velocity in the fall),
// `command_value` the arc height and `jump_kind` the arc mode.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// Tuning of the arcs, double constants of the overlay's own data.
GUEST_DATA(kBattlePartner1Section, 0x8023CD50, partner1_arc_bias_low, guest::Global<double>)  // arc modes below 3
GUEST_DATA(kBattlePartner1Section, 0x8023CD58, partner1_arc_factor_mode2, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD60, partner1_setup_shaping_low, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD68, partner1_arc_bias_high, guest::Global<double>)  // arc modes from 3 on
GUEST_DATA(kBattlePartner1Section, 0x8023CD70, partner1_setup_shaping_high, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD78, partner1_flight_shaping_low, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD80, partner1_flight_shaping_high, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD88, partner1_drop_height_divisor, guest::Global<double>)
GUEST_DATA(kBattlePartner1Section, 0x8023CD90, partner1_drop_sideways_divisor, guest::Global<double>)

// Local 0 := the jump's length in frames.
int32_t battle_partner1_JumpTimeFromDistance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (move time, 0 to derive it from the speed; arc mode). 0 while moving, 1 on landing,
// 2 when there is nothing to do or the drop is cut short.
int32_t battle_partner1_JumpToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while in the air, 1 on the frame the partner lands on the floor.
int32_t battle_partner1_JumpArcStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
