#pragma once

// The player's action states: the action table that binds each state to its update (most
// of them in the action overlays that share one region), the change of state every
// system goes through, the dispatch loop that runs the updates, the button checks that
// start the jump, the hammer and the spins, and the ground spin's working record.

#include "data/player_movement.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// The action states the player code tests by number.
enum ActionState : int32_t {
  kActionStanding = 0,
  kActionWalking = 1,
  kActionRunning = 2,
  kActionJumping = 3,
  kActionBounce = 4,
  kActionJumpReleased = 5,
  kActionRiseToHeight = 6,
  kActionLaunched = 7,
  kActionFalling = 8,
  kActionSteppingDown = 9,
  kActionLanding = 10,
  kActionStepLanding = 11,
  kActionEncounterContact = 12,
  kActionSpinJump = 13,
  kActionSpinJumpImpact = 14,
  kActionTornadoJump = 15,
  kActionTornadoJumpImpact = 16,
  kActionSliding = 17,
  kActionHammer = 18,
  kActionState20 = 20,
  kActionHazardKnockback = 21,
  kActionHazardWhileBlinking = 22,
  kActionHitHazardFloor = 23,
  kActionBumped = 24,
  kActionParasol = 25,
  kActionGroundSpin = 26,
  kActionContactHit = 27,
  kActionHoldPose = 28,
  kActionSpinningFlower = 29,
  kActionMunchwort = 30,
  kActionCarriedByWhirl = 31,
  kActionLaunchLanding = 32,
  kActionPartnerAbility = 33,
  kActionSteppingUp = 34,
  kActionBounceToSafePos = 38,
};

// One entry of the action table, by state.
struct ActionTableEntry : guest::Record<ActionTableEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, handler, 0x00);    // called through the lookup
  GUEST_FIELD(uint32_t, rom_start, 0x04);  // of the handler's overlay; 0: resident
  GUEST_FIELD(uint32_t, rom_end, 0x08);
  GUEST_FIELD(int8_t, alt_enabled, 0x0C);  // the second character has this state
};

inline constexpr guest::GlobalRecordArray<ActionTableEntry, 39> action_table{0x800F7C8C};
// Every action overlay is copied here.
inline constexpr guest::addr_t kActionOverlayAddress = 0x802B6000;
// The cartridge start of the action overlay resident now.
GUEST_DATA(guest::kNoSection, 0x8010C924, loaded_action_rom, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection1, 0x800F7B90, last_vertical_speed, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x8010C964, action_word_c964, guest::Global<int32_t>)

// The ground spin's working record.
struct SpinStateRecord : guest::Record<SpinStateRecord, 0x34> {
  using Record::Record;
  GUEST_FIELD(uint8_t, spin_countdown, 0x00);
  GUEST_FIELD(uint8_t, spin_requested, 0x01);
  GUEST_FIELD(uint8_t, wall_frames, 0x02);
  GUEST_FIELD(int8_t, countdown, 0x03);
  GUEST_FIELD(int32_t, spin_resume_action, 0x04);
  GUEST_FIELD(int32_t, spin_param_a, 0x08);
  GUEST_FIELD(int32_t, spin_param_b, 0x0C);
  GUEST_FIELD(float, dash_speed, 0x10);
  GUEST_FIELD(float, dash_vel_x, 0x14);
  GUEST_FIELD(float, dash_vel_z, 0x18);
  GUEST_FIELD(float, stick_magnitude, 0x1C);
  GUEST_FIELD(float, rotation_rate, 0x20);
  GUEST_FIELD(float, dash_factor, 0x24);
  GUEST_FIELD(float, decel_step, 0x28);
  GUEST_FIELD(uint16_t, countdown_length, 0x2C);
  GUEST_FIELD(int16_t, dash_frames, 0x2E);
  GUEST_FIELD(int32_t, spin_sound, 0x30);  // halted when the spin ends; 0 none
};
inline constexpr guest::GlobalRecord<SpinStateRecord> spin_state{0x8010F250};

// The position history the tornado jump and the ground spin write and room code reads:
// five entries, so the writers, the reader and the resets agree on one count.
inline constexpr int32_t kPositionHistoryEntries = 5;
GUEST_DATA(guest::kNoSection, 0x8010C944, position_history_index, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010EF28, position_history_x, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8010EF10, position_history_y, guest::GlobalArray<int32_t, 6>)  // 0x80000000: empty
GUEST_DATA(guest::kNoSection, 0x8010EF40, position_history_z, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8010F6B8, position_history_angle, guest::GlobalArray<int16_t, 6>)
inline constexpr int32_t kPositionHistoryEmpty = static_cast<int32_t>(0x80000000u);

void player_change_action(guest::Rdram rdram, int32_t action);
void player_start_walk_or_run(guest::Rdram rdram);
void player_start_fall_curve(guest::Rdram rdram);
void player_start_bounce(guest::Rdram rdram);
void player_start_partner_hop(guest::Rdram rdram);
int32_t player_state_is_free(guest::Rdram rdram);

void player_update_action(guest::Rdram rdram);
void player_update_action_alt(guest::Rdram rdram);
void player_reset_action_state(guest::Rdram rdram);
void player_clear_position_history(guest::Rdram rdram);
float player_get_position_history(guest::Rdram rdram, int32_t age, guest::addr_t x, guest::addr_t y, guest::addr_t z);

void check_input_midair_jump(guest::Rdram rdram);
int32_t check_input_hammer(guest::Rdram rdram);
int32_t check_input_jump(guest::Rdram rdram);
void check_input_spin(guest::Rdram rdram);
int32_t player_find_front_collider(guest::Rdram rdram);
void player_update_front_collider(guest::Rdram rdram);

}  // namespace game
