// Player, partner and NPC movement functions, shared by the rooms with walkways, bobbing
// NPCs and scripted partner moves.

#include "room_shared_9/npc_movement.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "effects_maps/trail_following.h"
#include "game_data/collision_probes.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Moves or measures the player, the partner and NPCs for scripts. The push functions shift whoever
// stands on given colliders, the bob functions swing the owner NPC's drawn height, and the rest
// probe, wait, set shadows, follow trails or compute a yaw. The bob functions and the wait for the
// partner can block their script, and the bob keeps its phase and NPC address in scratch words
// between calls; the others finish in one call.
constexpr int32_t kPartnerNpcId = -4;
constexpr int32_t kNoCollider = -1;
// The ray starts 11 above the partner's position and may travel 12, so it accepts a floor at most
// 1 below that position.
constexpr float kProbeStartAbove = 11.0f, kProbeReach = 12.0f;
constexpr uint32_t kPartnerReadyFlag = 0x1000;
constexpr int kBobPhaseWord = 1, kBobNpcWord = 2;  // scratch words +0x74 and +0x78

bool on_collider(guest::Rdram rdram, int32_t collider) {
  const PlayerContactRecord contact = player_contact(rdram);
  // The take-off collider counts too, so a player who has left the surface can still match through
  // it.
  return contact.floor_collider() == collider || contact.takeoff_collider() == collider;
}

// The player gets a push value that is set, not added, while the partner's position is moved
// directly. The partner is looked up only when one is out.
int32_t push_along_x(guest::Rdram rdram, int32_t dx, int32_t a, int32_t b) {
  if (on_collider(rdram, a) || on_collider(rdram, b))
    player_record(rdram).push_x() = static_cast<float>(dx);
  if (player_stats(rdram).current_partner() != 0) {
    const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpcId);
    if (partner.floor_collider() == a || partner.floor_collider() == b)
      partner.pos().x() = partner.pos().x() + static_cast<float>(dx);
  }
  return kScriptDoneGoOn;
}

int32_t bob_owner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, float amplitude, float step) {
  // The phase is a float kept in the storage of a scratch word, so it is reached by address and
  // not through the word's integer value.
  const guest::Field<float> phase(rdram, script.scratch(kBobPhaseWord).address());
  if (isInitialCall) {
    script.scratch(kBobNpcWord) = call::find_npc_by_id_or_null(rdram, script.ownerNpcId()).address();
    phase = 0.0f;
  }
  const NpcRecord npc(rdram, script.scratch(kBobNpcWord));
  // The offset is taken before the phase advances, so the first call draws at 0. The cast drops
  // the fraction: amplitude 5 at 45 degrees gives 3.53, stored as 3.
  npc.draw_offset_y() = static_cast<int8_t>(amplitude * call::sine_degrees(rdram, phase));
  phase = call::wrap_angle_360(rdram, phase + step);
  return kScriptBlocked;
}

NpcRecord owner_npc(guest::Rdram rdram, ScriptInstance script) {
  return call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
}

}  // namespace

int32_t PushAlongXOnColliders(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t dx = args.next_int(), a = args.next_int(), b = args.next_int();
  return push_along_x(rdram, dx, a, b);
}

int32_t PushAlongXOnCollider(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t dx = args.next_int(), collider = args.next_int();
  // Passing the same collider twice is harmless: each side is tested with an "or", so the push is
  // applied once.
  return push_along_x(rdram, dx, collider, collider);
}

int32_t GetColliderBelowPartner(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const ScriptVar out = ScriptArgs(script).next_var();
  const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerNpcId);
  int32_t below = kNoCollider;
  // With a negative marker no probe is made and the script receives -1.
  if (player_contact(rdram).blast_marker() >= 0) {
    guest::Frame frame(rdram);
    const Vec3f probe = frame.alloc<Vec3f>();
    const guest::Field<float> length(rdram, frame.bytes(4));
    probe.set(partner.pos().x(), partner.pos().y() + kProbeStartAbove, partner.pos().z());
    length = kProbeReach;
    // The length is passed by address: it holds the reach going in and is read again afterwards as
    // the distance found.
    const int32_t hit = call::test_floor_three_rays(
        rdram, partner.collision_mask(), probe.x().address(), probe.y().address(), probe.z().address(),
        length.address(), partner.yaw(), static_cast<float>(partner.collision_diameter().get()));
    // A hit farther than the reach is refused, so the last collider is read only for a floor close
    // under the partner.
    if (hit != 0 && kProbeReach >= length)
      below = data::last_collider_hit(rdram);
  }
  out.set_int(below);
  return kScriptDoneGoOn;
}

int32_t WaitForPartnerNpcFlag1000(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpcId);
  return (partner.flags() & kPartnerReadyFlag) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t BobOwnerNpcSlow(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  // At 4.5 degrees a call, a full swing takes 80 calls; the fast version, at 18, takes 20.
  return bob_owner(rdram, script, isInitialCall, 5.0f, 4.5f);
}

int32_t BobOwnerNpcFast(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool isInitialCall) {
  return bob_owner(rdram, script, isInitialCall, 6.0f, 18.0f);
}

int32_t SetNpcShadowScale(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The NPC id must be read before the scale, as both come from the same argument cursor.
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, args.next_int()));
  npc.shadow_scale() = args.next_float();
  return kScriptDoneGoOn;
}

int32_t DisableOwnerNpcShadow(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  call::npc_disable_shadow(rdram, owner_npc(rdram, script));
  return kScriptDoneGoOn;
}

// The trail service is resident code without a guest address of its own: called directly.
int32_t RecordOwnerNpcTrail(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  trail_follower_record(rdram, owner_npc(rdram, script));
  return kScriptDoneGoOn;
}

int32_t StepOwnerNpcAlongTrail(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  trail_follower_update(rdram, owner_npc(rdram, script));
  return kScriptDoneGoOn;
}

int32_t GetYawBetweenLocalPoints(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const auto local = [&](int i) { return static_cast<float>(script.localWords(i).get()); };
  // Words 0 and 2 hold one point and 3 and 5 the other; words 1 and 4 are not used. The yaw loses
  // its fraction in word 10, so 89.9 becomes 89.
  script.localWords(10) = static_cast<int32_t>(call::angle_to_point(rdram, local(0), local(2), local(3), local(5)));
  return kScriptDoneGoOn;
}

}  // namespace game
