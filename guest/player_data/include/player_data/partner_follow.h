#pragma once

// The partner's following: the trail of the player's recent positions it walks along,
// the follow state the walking and flying follow machines run by, the globals of the
// timed moves, and the set-ups, per-frame updates and setters the partner overlays, room
// scripts and the script API call.

#include "data/player_data.h"
#include "game_data/npc_record.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// One recorded player position.
struct FollowTrailPoint : guest::Record<FollowTrailPoint, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint8_t, airborne, 0x00);  // the player was jumping or falling here
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
};

// A ring of 40 points: the write index names the newest, the read index the one the
// partner heads for; the trail is used up when they are equal.
inline constexpr int32_t kFollowTrailPoints = 40;
inline constexpr guest::GlobalRecordArray<FollowTrailPoint, kFollowTrailPoints> partner_trail{0x8010CD38};
GUEST_DATA(guest::kNoSection, 0x8010CFB8, partner_trail_write, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFBC, partner_trail_read, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFC0, partner_follow_distance, guest::Global<float>)
inline constexpr float kDefaultFollowDistance = 40.0f;

// The follow state and its sub-state, read by the follow machines (and used by the hops
// in and out of the player as their own step).
GUEST_DATA(guest::kNoSection, 0x8010CFC8, partner_follow_state, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFCA, partner_follow_substate, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFCC, partner_follow_aux_a, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFCE, partner_move_step, guest::Global<int16_t>)  // of states 15 and 20

inline constexpr int16_t kFollowTrail = 0;
inline constexpr int16_t kFollowJumpStart = 1;
inline constexpr int16_t kFollowJumping = 2;
inline constexpr int16_t kFollowShortJumpStart = 3;  // flying partners only
inline constexpr int16_t kFollowWait = 5;
inline constexpr int16_t kFollowStepBehind = 15;
inline constexpr int16_t kFollowMoveToTarget = 20;
inline constexpr int16_t kFollowDropAndStop = 40;
inline constexpr int16_t kFollowSuspended = 50;

// The timed moves of states 15 and 20 and the flying partner's ceiling and height.
GUEST_DATA(guest::kSection1, 0x800F8020, partner_ceiling_hit, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x800F8024, partner_target_x, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x800F8028, partner_target_z, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x800F802C, partner_move_frames, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x800F8030, partner_move_speed, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x800F8034, partner_move_yaw, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x800F803A, partner_blocked_frames, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x800F84F8, partner_vertical_step, guest::Global<float>)

// Set-ups, run when the partner's update script starts (flag 1 on its first frame).
void partner_walking_init(guest::Rdram rdram, NpcRecord npc, int32_t flag);
void partner_flying_init(guest::Rdram rdram, NpcRecord npc, int32_t flag);
// Trail recorders, once a frame.
void partner_walking_record_trail(guest::Rdram rdram);
void partner_flying_record_trail(guest::Rdram rdram, NpcRecord npc);
// The per-frame follow steps the overlays run, and the follow machines they drive.
void partner_walking_update(guest::Rdram rdram, NpcRecord npc);
void partner_flying_update(guest::Rdram rdram, NpcRecord npc);
void partner_walking_follow_player(guest::Rdram rdram, NpcRecord npc);
void partner_flying_follow_player(guest::Rdram rdram, NpcRecord npc);
// Pushes the partner aside where it covers the player on screen.
void partner_avoid_player(guest::Rdram rdram, NpcRecord npc);
// One frame of state 20: the timed walk (flying 0) or flight to the target point.
void partner_move_to_target_step(guest::Rdram rdram, NpcRecord npc, int32_t flying);
// 0 for entity colliders the partner may not stand on or jump over, else 1.
int32_t func_800EA4B0(guest::Rdram rdram, int32_t collider);
void partner_npc_clear_move_flags(guest::Rdram rdram, NpcRecord npc);

// The hop out of the player when the partner is brought out, and the hop back in.
void partner_emerge_begin(guest::Rdram rdram, NpcRecord npc);
int32_t partner_emerge_step(guest::Rdram rdram, NpcRecord npc);  // 1 once landed
void partner_put_away_init(guest::Rdram rdram, NpcRecord npc);
int32_t partner_put_away_update(guest::Rdram rdram, NpcRecord npc);  // 1 once done

// Setters of the follow state and the trail.
void partner_set_follow_mode_40(guest::Rdram rdram);
void partner_set_follow_mode_50(guest::Rdram rdram);
void partner_resume_following(guest::Rdram rdram);
void partner_set_follow_param(guest::Rdram rdram, float distance);
void partner_reset_follow_param(guest::Rdram rdram);
void partner_set_follow_target(guest::Rdram rdram, int32_t x, int32_t z);
void partner_set_follow_substate(guest::Rdram rdram, int16_t value);
void partner_set_follow_mode_15(guest::Rdram rdram);
void partner_start_move_to(guest::Rdram rdram, int32_t x, int32_t z);
void partner_clear_follow_mode(guest::Rdram rdram);
// Saved partner position and all 40 trail points := the NPC's position; the indices stay.
void partner_reset_follow_trail(guest::Rdram rdram, NpcRecord npc);
// Turns the player to face across the screen; 1 when it now faces the camera's left.
int32_t player_turn_sideways(guest::Rdram rdram);

}  // namespace game
