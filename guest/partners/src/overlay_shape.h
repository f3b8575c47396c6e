#pragma once

// What every partner overlay shares: the take-out and put-away hops, the walking or
// flying follow, the per-partner frame counter and the entity whirl. Each overlay calls
// these with a record of its own values (its follow kind, its whirl record's pointer
// word, its step increment and its counter).

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_data.h"
#include "game_data/entities.h"
#include "game_data/partner_action.h"
#include "game_data/partner_overlays.h"
#include "game_data/player_frame.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"

namespace game::partners {

enum class Follow { kWalking, kFlying };

// The partner NPC's id, at which partner sounds are played.
inline constexpr int32_t kPartnerNpcId = -4;
// The probes' ignore mask that leaves out the entities.
inline constexpr uint32_t kMaskMapOnly = 0x10000;

// Player flags an ability sets or watches: the ability holds the player, the player is
// hurt; second flags: abilities are refused, the ability starts without the wait.
inline constexpr uint32_t kPlayerInAbility = 0x100, kPlayerHurt = 0x800;
inline constexpr uint32_t kPlayer2Refused = 0x100000, kPlayer2Straight = 0x200000;

// Surface types 2 and 3 hurt.
inline bool is_hazard_surface(guest::Rdram rdram, int32_t collider) {
  const uint32_t surface = call::collider_flags_of(rdram, collider) & 0xFF;
  return surface == 2 || surface == 3;
}

// The heading across the player toward the side `player_turn_sideways` chose.
inline float side_heading(guest::Rdram rdram, float heading, int32_t side) {
  return call::wrap_angle_360(rdram, side == 0 ? heading + 90.0f : heading - 90.0f);
}

struct OverlayShape {
  Follow follow;
  int32_t frame_counter;         // index into the player data's per-partner frame words
  guest::addr_t whirl_pointer;   // word holding the whirl record's address (0: no whirl)
  guest::addr_t step_increment;  // double: the whirl's angular-step increment
};

// A point and a length on the guest stack, for the probes that move them.
class ProbePoint {
 public:
  ProbePoint(guest::Rdram rdram, float px, float py, float pz, float plength = 0.0f)
      : rdram_(rdram), frame_(rdram), x_at(frame_.bytes(16)), y_at(x_at + 4), z_at(x_at + 8), length_at(x_at + 12) {
    guest::store<float>(rdram, x_at, px);
    guest::store<float>(rdram, y_at, py);
    guest::store<float>(rdram, z_at, pz);
    guest::store<float>(rdram, length_at, plength);
  }
  float x() const { return guest::load<float>(rdram_, x_at); }
  float y() const { return guest::load<float>(rdram_, y_at); }
  float z() const { return guest::load<float>(rdram_, z_at); }
  float length() const { return guest::load<float>(rdram_, length_at); }

 private:
  guest::Rdram rdram_;
  guest::Frame frame_;

 public:
  const guest::addr_t x_at, y_at, z_at, length_at;
};

// Moves a position's x and z `distance` along `heading`.
inline void move_by_heading(guest::Rdram rdram, guest::Field<float> x, guest::Field<float> z, float distance,
                            float heading) {
  call::move_point_by_heading(rdram, x.address(), z.address(), distance, heading);
}

// The partner NPC: the calling script's owner word.
inline NpcRecord script_npc(guest::Rdram rdram, ScriptInstance script) {
  return NpcRecord(rdram, static_cast<guest::addr_t>(script.ownerNpcId()));
}

inline PartnerWhirlState whirl_record(guest::Rdram rdram, const OverlayShape& shape) {
  return PartnerWhirlState(rdram, guest::load<uint32_t>(rdram, shape.whirl_pointer));
}

inline void count_frame(guest::Rdram rdram, const OverlayShape& shape) {
  player_stats(rdram).partner_field_frames(shape.frame_counter) += 1;
}

inline void follow_init(guest::Rdram rdram, Follow follow, NpcRecord npc) {
  if (follow == Follow::kWalking)
    call::partner_walking_init(rdram, npc, 1);
  else
    call::partner_flying_init(rdram, npc, 1);
}

// The trail record and the follow step of one frame.
inline void follow_step(guest::Rdram rdram, Follow follow, NpcRecord npc) {
  if (follow == Follow::kWalking) {
    call::partner_walking_record_trail(rdram);
    call::partner_walking_update(rdram, npc);
  } else {
    call::partner_flying_record_trail(rdram, npc);
    call::partner_flying_update(rdram, npc);
  }
}

// TakeOut: the hop out of the player, begun on the first call; 1 once it landed.
inline int32_t take_out(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = script_npc(rdram, script);
  if (isInitialCall)
    call::partner_emerge_begin(rdram, npc);
  return call::partner_emerge_step(rdram, npc) != 0 ? 1 : 0;
}

// PutAway: the hop back into the player; 1 once it is done.
inline int32_t put_away(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = script_npc(rdram, script);
  if (isInitialCall)
    call::partner_put_away_init(rdram, npc);
  return call::partner_put_away_update(rdram, npc) != 0 ? 1 : 0;
}

// The first call of an Update with a whirl: the follow set up, the whirl cleared.
inline void whirl_update_start(guest::Rdram rdram, const OverlayShape& shape, NpcRecord npc) {
  follow_init(rdram, shape.follow, npc);
  call::fill_zero(rdram, whirl_record(rdram, shape).address(), PartnerWhirlState::kSize);
  data::partner_whirl_entity(rdram) = 0;
}

// One frame of the follow, or of the whirl while an entity holds the partner in one.
void whirl_or_follow(guest::Rdram rdram, const OverlayShape& shape, NpcRecord npc);

// The Update of an overlay with a whirl: set up, count, then the whirl or the follow.
inline int32_t whirl_update(guest::Rdram rdram, const OverlayShape& shape, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = script_npc(rdram, script);
  if (isInitialCall)
    whirl_update_start(rdram, shape, npc);
  count_frame(rdram, shape);
  whirl_or_follow(rdram, shape, npc);
  return 0;
}

// The partner NPC's record kept across a battle, and its return.
inline void save_npc(guest::Rdram rdram, NpcRecord npc) {
  for (int32_t i = 0; i < static_cast<int32_t>(NpcRecord::kSize / 4); ++i)
    partner_action(rdram).saved_npc_words(i) = guest::load<uint32_t>(rdram, npc.address() + 4 * i);
}
inline void restore_npc(guest::Rdram rdram, NpcRecord npc) {
  for (int32_t i = 0; i < static_cast<int32_t>(NpcRecord::kSize / 4); ++i)
    guest::store<uint32_t>(rdram, npc.address() + 4 * i, partner_action(rdram).saved_npc_words(i));
}

// end_whirl: gives the NPC its flags back and lets go of the entity.
void end_whirl(guest::Rdram rdram, const OverlayShape& shape, NpcRecord npc);

}  // namespace game::partners
