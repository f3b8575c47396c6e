#pragma once

// The player's movement state in the field: one fixed record, also reached through the
// section-1 data word player_record_ptr. Only the fields that other subsystems use so
// far are named here.

#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct PlayerRecord : guest::Record<PlayerRecord, 0x288> {
  using Record::Record;
  static constexpr uint32_t kJumping = 0x2;               // `flags`
  static constexpr uint32_t kMenuOpen = 0x20;             // `flags`: a field menu is up or opening
  static constexpr uint32_t kFlag40 = 0x40;               // `flags`: the partner menu refuses to open
  static constexpr uint32_t kFlag100 = 0x100;             // `flags`: no menu opens
  static constexpr uint32_t kFalling = 0x4;               // `flags`
  static constexpr uint32_t kActionLocked = 0x1000;       // `flags`: the action handlers are skipped
  static constexpr uint32_t kInputLocked = 0x2000;        // `flags`: the frame's input reads as zero
  static constexpr uint32_t kFlag2_8000 = 0x8000;         // `flags2`: the player touches an NPC this frame
  static constexpr uint32_t kRidingPartner = 0x400000;    // `flags2`
  static constexpr uint32_t kRestrictedActions = 0x4000;  // `flags2`
  static constexpr uint32_t kFlag2_100000 = 0x100000;     // `flags2`: no menu opens or goes on opening
  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint32_t, flags2, 0x04);
  GUEST_FIELD(uint8_t, alpha, 0x0E);            // sprite opacity, 0xFF opaque
  GUEST_FIELD(uint8_t, applied_alpha, 0x0F);    // the alpha last handed to the sprite's render mode
  GUEST_FIELD(int16_t, blink_countdown, 0x10);  // the player blinks while it is non-zero
  GUEST_FIELD(uint8_t, input_lock_count, 0x15);
  GUEST_FIELD(float, pos_x, 0x28);
  GUEST_FIELD(float, pos_y, 0x2C);  // the feet
  GUEST_FIELD(float, pos_z, 0x30);
  GUEST_FIELD(float, speed, 0x54);               // horizontal, units per frame
  GUEST_ARRAY(float, jump_integrator, 0x70, 4);  // the jump's start values
  GUEST_FIELD(float, facing_heading, 0x80);      // along which `speed` moves the player
  GUEST_FIELD(float, yaw, 0x84);                 // facing yaw in degrees
  GUEST_FIELD(uint32_t, pose_flags, 0xA4);       // 0x1000000 tilts the hammer reach and the talk facing
  GUEST_FIELD(float, sprite_yaw, 0xA8);          // below 180 faces one way, from 180 the other
  GUEST_FIELD(int16_t, collision_height, 0xB0);
  GUEST_FIELD(int16_t, collision_width, 0xB2);  // the diameter
  GUEST_FIELD(int8_t, action_state, 0xB4);
  GUEST_FIELD(uint32_t, animation, 0xB8);
  GUEST_FIELD(uint32_t, talk_target, 0xC8);  // the NpcRecord the player may talk to, 0 for none
  GUEST_FIELD(uint32_t, held_buttons, 0xDC);
  GUEST_FIELD(uint32_t, pressed_buttons, 0xE0);  // newly pressed this frame; 0x8000 talks
  GUEST_FIELD(int32_t, stick_x, 0xE8);           // this frame's stick x; 0 while locked
};

inline constexpr guest::GlobalRecord<PlayerRecord> player_record{0x8010EFC8};
inline constexpr guest::GlobalPointer<PlayerRecord> player_record_ptr{0x800F7B30};

// What the player's tests touched this frame: collider or entity ids, -1 for none.
struct PlayerContactRecord : guest::Record<PlayerContactRecord, 0x34> {
  using Record::Record;
  GUEST_FIELD(int16_t, pushing_wall, 0x00);
  GUEST_FIELD(int16_t, floor_collider, 0x02);
  GUEST_FIELD(int16_t, takeoff_collider, 0x04);
  GUEST_FIELD(int16_t, shadow_floor, 0x06);
  GUEST_FIELD(int16_t, ceiling_collider, 0x08);
  GUEST_FIELD(int16_t, front_collider, 0x0A);
  GUEST_FIELD(int16_t, facing_wall, 0x12);
  GUEST_FIELD(int16_t, hammer_collider, 0x14);
  GUEST_FIELD(int16_t, interact_in_reach, 0x16);  // 1 when an interaction trigger's target is `facing_wall`
  GUEST_FIELD(int16_t, blast_marker, 0x18);       // negative: no blast this frame
  GUEST_FIELD(float, blast_x, 0x1C);
  GUEST_FIELD(float, blast_y, 0x20);
  GUEST_FIELD(float, blast_z, 0x24);
  // Any id halfword by offset (the trigger conditions compare each with their target).
  guest::Field<int16_t> id_at(uint32_t offset) const { return field<int16_t>(offset); }
};

inline constexpr guest::GlobalRecord<PlayerContactRecord> player_contact{0x8015A550};

// Written by `set_inspect_trigger_flag` and by the inspect icon.
inline constexpr guest::Global<int32_t> inspect_trigger_flag{0x8010C950};

void set_inspect_trigger_flag(guest::Rdram rdram, int32_t value);
// 1 when the player may start an interaction now.
int32_t player_interaction_allowed(guest::Rdram rdram);

}  // namespace game
