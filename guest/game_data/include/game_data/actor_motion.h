#pragma once

// The movement records of battle actors and parts: `ActorMotion` embedded in every actor
// at +0xC, `ActorAltMotion` at +0xC8 (so that an actor can run a second movement without
// disturbing the first) and `PartMotion`, one per part from the heap. Battle scripts set
// the goal, pace, gravity and animations; the movement commands run them.

#include "game_data/matrix.h"
#include "recomp/guest_record.h"

namespace game {

struct ActorMotion : guest::Record<ActorMotion, 0x7C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x00);  // copied into the actor's position while moving
  GUEST_SUBRECORD(Vec3f, goal, 0x0C);
  GUEST_SUBRECORD(Vec3f, goal_copy, 0x18);  // the walks snap to it at their end
  // The player's jumps: the arc angle and its step per frame (degrees), the goal height
  // taken at the start, and the eased arcs' base line velocity per frame.
  GUEST_FIELD(float, arc_angle, 0x24);
  GUEST_FIELD(float, arc_angle_step, 0x28);
  GUEST_FIELD(float, goal_y_copy, 0x2C);
  GUEST_SUBRECORD(Vec3f, line_velocity, 0x30);
  GUEST_FIELD(float, gravity, 0x3C);  // subtracted from the vertical velocity each frame
  GUEST_FIELD(float, pace, 0x40);     // horizontal distance per frame
  GUEST_FIELD(float, vertical_velocity, 0x44);
  GUEST_FIELD(float, heading, 0x48);   // degrees, 0 toward -z, 90 toward +x
  GUEST_FIELD(float, distance, 0x4C);  // start to goal; the walks' footstep accumulator
  GUEST_FIELD(float, command_value, 0x50);
  GUEST_FIELD(int32_t, rise_anim, 0x58);
  GUEST_FIELD(int32_t, fall_anim, 0x5C);
  GUEST_FIELD(int32_t, land_anim, 0x60);
  GUEST_FIELD(int16_t, move_time, 0x64);       // frames left
  GUEST_FIELD(int16_t, jump_kind, 0x66);       // the player jumps' kind; the eased moves' arc height
  GUEST_FIELD(int8_t, jump_part_index, 0x6B);  // the part whose animation the jumps change
  GUEST_FIELD(uint32_t, stop_at_ground, 0x6C);
  // The sine-arc jumps of the partner-copying enemies: the actor's y before and after the
  // latest frame, the arc's phase (radians) and its step a frame, and the arc's height.
  GUEST_FIELD(float, frame_start_y, 0x18);
  GUEST_FIELD(float, frame_end_y, 0x1C);
  GUEST_FIELD(float, arc_phase_step, 0x3C);
  GUEST_FIELD(float, arc_phase, 0x44);
  GUEST_FIELD(float, arc_height, 0x50);
};

struct ActorAltMotion : guest::Record<ActorAltMotion, 0x6C> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, position, 0x00);
  GUEST_SUBRECORD(Vec3f, goal, 0x0C);
  GUEST_SUBRECORD(Vec3f, goal_copy, 0x18);
  GUEST_FIELD(float, gravity, 0x3C);
  GUEST_FIELD(float, pace, 0x40);
  GUEST_FIELD(float, vertical_velocity, 0x44);
  GUEST_FIELD(float, heading, 0x48);
  GUEST_FIELD(float, distance, 0x4C);
  GUEST_FIELD(float, command_value, 0x50);
  GUEST_FIELD(int16_t, move_time, 0x58);
  GUEST_FIELD(int16_t, arc_height, 0x5A);  // of the eased moves
};

struct PartMotion : guest::Record<PartMotion, 0x8C> {
  using Record::Record;
  static constexpr int32_t kVariables = 16;
  GUEST_SUBRECORD(Vec3f, position, 0x00);
  GUEST_SUBRECORD(Vec3f, goal, 0x0C);
  GUEST_SUBRECORD(Vec3f, goal_copy, 0x18);  // the eased moves keep their start here
  GUEST_FIELD(float, gravity, 0x24);
  GUEST_FIELD(float, pace, 0x28);
  GUEST_FIELD(float, vertical_velocity, 0x2C);
  GUEST_FIELD(float, heading, 0x30);
  GUEST_FIELD(float, distance, 0x34);
  GUEST_FIELD(int16_t, move_time, 0x38);
  GUEST_FIELD(int16_t, arc_height, 0x3A);      // of the eased moves
  GUEST_FIELD(int32_t, frames_elapsed, 0x3C);  // of the eased moves
  GUEST_ARRAY(int32_t, variables, 0x4C, kVariables);
};

}  // namespace game
