// Section 294's power: an NPC spun about where it stood and lifted away with sparkles,
// and the player's statuses cleared.

#include "../overlay_actors.h"
#include "../status_cures.h"
#include "battle_unique/star_powers.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Runs the NPC's lift as a state machine over repeated script calls, and separately cures the
// player. The first call finds the NPC, sets its motion fields and blocks; each later call moves
// it one step along a widening, then narrowing spiral. The motion lives in the NPC's own fields,
// so the script words carry just the state and the NPC's address between calls.
constexpr uint32_t kLiftStart = 0, kLiftFlying = 1, kLiftDone = 2;
constexpr float kLiftFirstVelocity = -1.5f, kLiftFirstAcceleration = 0.02f, kLiftFirstSpin = 1.0f;
constexpr double kLiftWiden = 3.0, kLiftWidest = 40.0, kLiftNarrow = 2.0, kLiftNarrowest = 20.0;
constexpr double kLiftSpinGain = 0.75;
constexpr float kLiftFastestSpin = 33.0f;
constexpr int16_t kLiftSparkleEvery = 14, kLiftClimbFrom = 41;
constexpr float kLiftClimbAcceleration = 0.5f;
constexpr float kLiftGone = 200.0f;
constexpr float kLiftSparkleSize = 30.0f;

// The NPC's fields as the lift uses them: the orbit radius in the jump distance, the
// vertical acceleration in the jump scale, the spin step in the move speed and the
// orbit's centre in the mover's target.
void lift_start(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, args.next_int());
  script.scratch(1) = npc.address();
  npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  npc.jump_distance() = 0.0f;
  npc.yaw() = 0.0f;
  npc.state_timer() = 0;
  npc.vertical_speed() = kLiftFirstVelocity;
  npc.jump_scale() = kLiftFirstAcceleration;
  npc.move_speed() = kLiftFirstSpin;
  script.scratch(0) = kLiftFlying;
}

void lift_fly(guest::Rdram rdram, ScriptInstance script) {
  const NpcRecord npc(rdram, script.scratch(1));
  const double radius = npc.jump_distance();
  // The speed tested is the one left by the previous call. While it is negative the radius grows 3
  // a call, from 0 to 40 in 14 calls; after that it shrinks by 2 a call down to 20.
  if (npc.vertical_speed() < 0.0f)
    npc.jump_distance() = static_cast<float>(radius + kLiftWiden > kLiftWidest ? kLiftWidest : radius + kLiftWiden);
  else
    npc.jump_distance() =
        static_cast<float>(radius - kLiftNarrow < kLiftNarrowest ? kLiftNarrowest : radius - kLiftNarrow);
  const auto spin = static_cast<float>(static_cast<double>(npc.move_speed()) + kLiftSpinGain);
  npc.move_speed() = spin;
  const float velocity = npc.vertical_speed() + npc.jump_scale();
  npc.vertical_speed() = velocity;
  npc.pos().y() += velocity;
  // The spin gains 0.75 a call from 1.0, so call 42 turns by 32.5 and call 43 would reach 33.25
  // but is held at 33.
  if (spin > kLiftFastestSpin)
    npc.move_speed() = kLiftFastestSpin;
  npc.yaw() += npc.move_speed();
  // Back to the centre before the radius is applied, or each call's offset would add to the last.
  // The height is left out, as it builds up from call to call.
  npc.pos().x() = npc.target().x();
  npc.pos().z() = npc.target().z();
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), npc.jump_distance(), npc.yaw());
  // The timer is read before it is incremented, so sparkles come on the first flying call and
  // every 14th after it.
  if (npc.state_timer() % kLiftSparkleEvery == 0)
    effects::spawn_sparkles(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(), kLiftSparkleSize);
  npc.state_timer() += 1;
  // From the 42nd flying call the acceleration is 0.5 in place of 0.02, which turns the slow
  // sinking into a climb within two calls.
  if (npc.state_timer() >= kLiftClimbFrom)
    npc.jump_scale() = kLiftClimbAcceleration;
  // An absolute height, not the distance climbed. This call still blocks; the next one ends the
  // script's wait.
  if (npc.pos().y() > kLiftGone)
    script.scratch(0) = kLiftDone;
}

}  // namespace

// Script words: 0 the state, 1 the NPC.
int32_t SpinAndLiftNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kLiftStart;
  switch (script.scratch(0)) {
    case kLiftStart:
      lift_start(rdram, script);
      return kScriptBlocked;
    case kLiftFlying:
      lift_fly(rdram, script);
      return kScriptBlocked;
    case kLiftDone:
      return kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kStarPowerOverlay294, 0x802A1518, SpinAndLiftNpc)

int32_t ClearPlayerStatus(guest::Rdram rdram, ScriptInstance, bool) {
  // A status whose key is already 0 is skipped, so a player with neither is left as it was.
  cure_primary_and_slot_13(rdram, overlay_player(rdram));
  call::btl_refresh_status_turn_counters(rdram);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay294, 0x802A17D4, ClearPlayerStatus)

}  // namespace game
