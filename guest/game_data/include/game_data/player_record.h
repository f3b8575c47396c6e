#pragma once

// The player's movement state in the field: one fixed record, also reached through the
// section-1 data word player_record_ptr, and the player's collision status beside it.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_movement/player_record.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

struct PlayerRecord : guest::Record<PlayerRecord, 0x288> {
  using Record::Record;
  // `flags`
  static constexpr uint32_t kFlag01 = 0x1;
  static constexpr uint32_t kJumping = 0x2;
  static constexpr uint32_t kFalling = 0x4;
  static constexpr uint32_t kAirborneSuppressed = 0x8;
  static constexpr uint32_t kFlag10 = 0x10;  // room code: the floor check starts a slide
  static constexpr uint32_t kMenuOpen = 0x20;
  static constexpr uint32_t kFlag40 = 0x40;  // the partner menu refuses to open
  static constexpr uint32_t kAbilityBlocked = 0x80;
  static constexpr uint32_t kFlag100 = 0x100;  // no menu opens
  static constexpr uint32_t kActionInputLock = 0x200;
  static constexpr uint32_t kFlag400 = 0x400;
  static constexpr uint32_t kHazardRefused = 0x800;
  static constexpr uint32_t kActionLocked = 0x1000;
  static constexpr uint32_t kInputLocked = 0x2000;
  static constexpr uint32_t kTimedMove = 0x4000;
  static constexpr uint32_t kAlphaOverride = 0x8000;
  static constexpr uint32_t kSpinDraw = 0x20000;
  static constexpr uint32_t kEncounterSlowdown = 0x40000;
  static constexpr uint32_t kFlag80000 = 0x80000;
  static constexpr uint32_t kParasolPose = 0x100000;
  static constexpr uint32_t kHammerSwing = 0x200000;
  static constexpr uint32_t kFacingOnly = 0x400000;
  static constexpr uint32_t kNoInputMove = 0x800000;
  static constexpr uint32_t kHammerImpact = 0x1000000;  // one frame: the swing's impact
  static constexpr uint32_t kNpcContact = 0x2000000;
  static constexpr uint32_t kCameraDetached = 0x4000000;
  static constexpr uint32_t kInteractionUsed = 0x8000000;
  static constexpr uint32_t kAnimHeld = 0x10000000;
  static constexpr uint32_t kAnimFrozen = 0x20000000;
  static constexpr uint32_t kSpriteUpdated = 0x40000000;
  static constexpr uint32_t kActionChanged = 0x80000000;
  // `flags2`
  static constexpr uint32_t kCarryPoseA = 0x1;
  static constexpr uint32_t kPartnerRide = 0x2;
  static constexpr uint32_t kFlag2_04 = 0x4;
  static constexpr uint32_t kForceAbilityPress = 0x8;
  static constexpr uint32_t kInspectIconOn = 0x10;
  static constexpr uint32_t kNpcIconOn = 0x20;
  static constexpr uint32_t kPulseIconOn = 0x40;
  static constexpr uint32_t kPulseIconB = 0x80;
  static constexpr uint32_t kSpyIconOn = 0x100;
  static constexpr uint32_t kHoldPose = 0x200;
  static constexpr uint32_t kImgfxRequest = 0x400;
  static constexpr uint32_t kAltCharacter = 0x1000;
  static constexpr uint32_t kDisguised = 0x2000;
  static constexpr uint32_t kRestrictedActions = 0x4000;
  static constexpr uint32_t kFlag2_8000 = 0x8000;  // the player touches an NPC this frame
  static constexpr uint32_t kSpinActive = 0x10000;
  static constexpr uint32_t kFlag2_40000 = 0x40000;
  static constexpr uint32_t kFlag2_100000 = 0x100000;  // a script moves the player: no menu opens
  static constexpr uint32_t kForcedPressSeen = 0x200000;
  static constexpr uint32_t kRidingPartner = 0x400000;
  static constexpr uint32_t kTranslucentB = 0x1000000;
  static constexpr uint32_t kNoFalloutReset = 0x10000000;
  static constexpr uint32_t kFalloutResetDone = 0x20000000;
  static constexpr uint32_t kTurnLatch = 0x80000000;

  GUEST_FIELD(uint32_t, flags, 0x00);
  GUEST_FIELD(uint32_t, flags2, 0x04);
  GUEST_FIELD(int16_t, action_timer, 0x08);
  GUEST_FIELD(uint8_t, imgfx_frames, 0x0A);
  GUEST_FIELD(int8_t, disguise, 0x0C);
  GUEST_FIELD(int8_t, parasol_disguise, 0x0D);
  GUEST_FIELD(uint8_t, alpha, 0x0E);          // sprite opacity, 0xFF opaque
  GUEST_FIELD(uint8_t, applied_alpha, 0x0F);  // the alpha last handed to the sprite's render mode
  GUEST_FIELD(int16_t, blink_timer, 0x10);    // the player blinks while it is non-zero
  GUEST_FIELD(int16_t, forced_move_frames, 0x12);
  GUEST_FIELD(uint8_t, action_lock_count, 0x14);
  GUEST_FIELD(uint8_t, input_lock_count, 0x15);
  GUEST_FIELD(int16_t, safe_pos_x, 0x16);
  GUEST_FIELD(int16_t, safe_pos_y, 0x18);
  GUEST_FIELD(int16_t, safe_pos_z, 0x1A);
  GUEST_FIELD(float, push_x, 0x1C);
  GUEST_FIELD(float, push_y, 0x20);
  GUEST_FIELD(float, push_z, 0x24);
  GUEST_FIELD(float, pos_x, 0x28);
  GUEST_FIELD(float, pos_y, 0x2C);  // the feet
  GUEST_FIELD(float, pos_z, 0x30);
  GUEST_FIELD(float, floor_out_a, 0x34);
  GUEST_FIELD(float, floor_out_b, 0x38);
  GUEST_FIELD(float, jump_start_x, 0x3C);
  GUEST_FIELD(float, jump_start_z, 0x40);
  GUEST_FIELD(float, land_x, 0x44);
  GUEST_FIELD(float, land_z, 0x48);
  GUEST_FIELD(float, jump_start_y, 0x4C);
  GUEST_FIELD(float, fall_start_y, 0x50);
  GUEST_FIELD(float, speed, 0x54);  // horizontal, units per frame
  GUEST_FIELD(float, walk_speed, 0x58);
  GUEST_FIELD(float, run_speed, 0x5C);
  GUEST_FIELD(float, speed_aux, 0x60);
  GUEST_FIELD(float, drift_speed, 0x64);
  GUEST_FIELD(float, floor_slope, 0x68);
  GUEST_FIELD(float, max_vertical_speed, 0x6C);
  GUEST_FIELD(float, jump_v0, 0x70);  // vertical speed, positive up
  GUEST_FIELD(float, jump_v1, 0x74);  // its change per frame
  GUEST_FIELD(float, jump_v2, 0x78);
  GUEST_FIELD(float, jump_v3, 0x7C);
  GUEST_FIELD(float, facing_heading, 0x80);  // along which `speed` moves the player
  GUEST_FIELD(float, yaw, 0x84);
  GUEST_FIELD(float, drift_heading, 0x88);
  GUEST_FIELD(float, flip_rotation, 0x8C);
  GUEST_ARRAY(float, camera_turn, 0x90, 4);
  GUEST_FIELD(float, move_heading, 0xA0);
  GUEST_FIELD(uint32_t, sprite_anim, 0xA4);  // 0x1000000 marks the back-facing variant
  GUEST_FIELD(float, sprite_rotation, 0xA8);
  GUEST_FIELD(int16_t, collision_height, 0xB0);
  GUEST_FIELD(int16_t, collision_width, 0xB2);  // the diameter
  GUEST_FIELD(int8_t, action_state, 0xB4);
  GUEST_FIELD(int8_t, prev_action_state, 0xB5);
  GUEST_FIELD(int8_t, action_substate, 0xB6);
  GUEST_FIELD(int8_t, action_flag, 0xB7);  // a held sliding fragment (effect 0x09) waits while it is 0
  GUEST_FIELD(uint32_t, anim_id, 0xB8);
  GUEST_FIELD(uint16_t, anim_notify, 0xBC);
  GUEST_FIELD(uint8_t, render_mode, 0xBE);
  GUEST_FIELD(int8_t, hazard_kind, 0xBF);
  GUEST_FIELD(int16_t, air_frames, 0xC0);
  GUEST_FIELD(int16_t, apex_air_frames, 0xC2);
  GUEST_FIELD(uint8_t, alt_idle_hold, 0xC4);
  GUEST_FIELD(uint8_t, camera_hold_frames, 0xC5);
  GUEST_FIELD(int16_t, interact_target, 0xC6);
  GUEST_FIELD(uint32_t, encounter_npc, 0xC8);  // the NpcRecord the player touches, 0 for none
  GUEST_FIELD(int32_t, shadow_index, 0xCC);
  GUEST_FIELD(uint32_t, slide_params, 0xD0);
  GUEST_FIELD(float, spin_rate, 0xD4);
  GUEST_FIELD(uint32_t, action_effect, 0xD8);
  GUEST_FIELD(uint32_t, buttons_held, 0xDC);
  GUEST_FIELD(uint32_t, buttons_pressed, 0xE0);  // newly pressed this frame; 0x8000 talks
  GUEST_FIELD(uint32_t, buttons_repeat, 0xE4);
  GUEST_FIELD(int32_t, stick_x, 0xE8);  // this frame's stick; 0 while locked
  GUEST_FIELD(int32_t, stick_y, 0xEC);
  GUEST_ARRAY(uint32_t, hist_buttons_held, 0xF0, 10);
  GUEST_ARRAY(uint32_t, hist_buttons_pressed, 0x118, 10);
  GUEST_ARRAY(uint32_t, hist_buttons_repeat, 0x140, 10);
  GUEST_ARRAY(int32_t, hist_stick_x, 0x168, 10);
  GUEST_ARRAY(int32_t, hist_stick_y, 0x190, 10);
  GUEST_FIELD(int32_t, hist_index, 0x1B8);
  GUEST_FIELD(uint8_t, impact_frames, 0x280);
};

// Buttons as the player code tests them.
inline constexpr uint32_t kButtonA = 0x8000, kButtonB = 0x4000, kButtonZ = 0x2000, kButtonCDown = 0x4,
                          kButtonHoldMode = 0x10, kButtonAbility = 0x4;

inline constexpr guest::GlobalRecord<PlayerRecord> player_record{0x8010EFC8};
inline constexpr guest::GlobalPointer<PlayerRecord> player_record_ptr{0x800F7B30};

// What the player's tests touched this frame: collider or entity ids, -1 for none. From
// +0x28 on it is also the spin-impact record the entity kinds read.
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
  GUEST_FIELD(uint8_t, ground_impact, 0x28);  // the spin-impact record: one frame's ground impact
  GUEST_FIELD(uint8_t, ispy_trigger, 0x2A);
  GUEST_FIELD(float, ground_impact_y, 0x30);
  // Any id halfword by offset (the trigger conditions compare each with their target).
  guest::Field<int16_t> id_at(uint32_t offset) const { return field<int16_t>(offset); }
};

inline constexpr guest::GlobalRecord<PlayerContactRecord> player_contact{0x8015A550};

// Written by `set_inspect_trigger_flag` and by the inspect icon.
GUEST_DATA(guest::kNoSection, 0x8010C950, inspect_trigger_flag, guest::Global<int32_t>)

// The screen side (0 or 180) the sprite keeps while its facing is undecided.
GUEST_DATA(guest::kSection1, 0x800F7B40, sprite_facing_hold, guest::Global<int32_t>)

}  // namespace game
