/*
 * Moves and turns NPCs over repeated calls of the same script native. The first call reads the
 * arguments, keeps the NPC's address and the motion's values in the script's scratch words, and
 * goes straight on to the first step. Later calls read no arguments: they pick the NPC up from
 * scratch, advance it by one step and return kScriptBlocked until the motion is over. Target,
 * timer and speed live in the NPC record itself, so two motions running on one NPC would overwrite
 * each other's state. A null NPC ends the native at once.
 */
#include "script_api/npc_moves.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_api.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

// Kept in scratch word 0 by the walk and the hops. The turns use that word for the NPC's address
// instead.
enum MovePhase : uint32_t { kMoveNotStarted = 0, kMoveRunning = 1 };
// At or below this ground distance a hop leaves the yaw alone and moves along heading 0; the final
// snap still puts it on the point.
constexpr float kHopTurnDistance = 2.0f;
// Walking speed from which the walk effect is requested instead of the step effect.
constexpr float kFxSpeed = 4.0f;
constexpr int32_t kSurfaceFxWalk = 1, kSurfaceFxStep = 0, kSurfaceFxLanding = 2;

// The target's y is left as it was, since the walk steers and measures on the ground plane only.
void set_npc_target(NpcRecord npc, float x, float z) {
  npc.target().x() = x;
  npc.target().z() = z;
}

}  // namespace

// (NPC, x, z, frames): frames set the speed (0 keeps it); the walk ends within one
// step of the point.
int32_t WalkNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kMoveNotStarted;
  if (script.scratch(0) == kMoveNotStarted) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    const auto x = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const int32_t frames = args.next_int();
    if (!npc)
      return kScriptDoneGoOn;
    // Later calls find the NPC through this address, without resolving the script argument again.
    script.scratch(1) = npc.address();
    set_npc_target(npc, x, z);
    npc.state_timer() = static_cast<int16_t>(frames);
    const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z);
    // With frames given, the speed follows from the distance: 100 units in 20 frames gives 5 per
    // call. With 0 frames the NPC's current speed stays and the timer is derived: 100 units at
    // speed 4 gives 25. The test reads the stored 16-bit timer, not the argument.
    if (npc.state_timer() != 0)
      npc.move_speed() = distance / static_cast<float>(npc.state_timer().get());
    else
      npc.state_timer() = static_cast<int16_t>(guest::trunc_w(distance / npc.move_speed()));
    // A distance shorter than one step truncates to 0, so the timer is raised to 1.
    if (npc.state_timer() == 0)
      npc.state_timer() = 1;
    script.scratch(0) = kMoveRunning;
  }
  const NpcRecord npc = scratch_npc(script, 1);
  // The heading is worked out anew in each call, so an NPC that was displaced between calls still
  // walks to the target.
  const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed().get(), heading);
  call::npc_surface_spawn_fx(rdram, npc, npc.move_speed() >= kFxSpeed ? kSurfaceFxWalk : kSurfaceFxStep);
  // Measured after the move. The walk ends on distance, not on the timer, and doesn't snap to the
  // target, so the NPC may stop up to one step away. Below speed 1 the tolerance stays at 1 unit:
  // at speed 0.25 the walk ends once 1 unit or less is left.
  const float left = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
  const float step = npc.move_speed() < 1.0f ? 1.0f : npc.move_speed().get();
  return left <= step ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE22C, WalkNpcTo)

// (NPC, x, y, z, frames): a hop of frames + 1 calls that lands on the point.
int32_t npc_hop_impl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t turn) {
  if (isInitialCall)
    script.scratch(0) = kMoveNotStarted;
  if (script.scratch(0) == kMoveNotStarted) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    const auto x = static_cast<float>(args.next_int());
    const auto y = static_cast<float>(args.next_int());
    const auto z = static_cast<float>(args.next_int());
    const int32_t frames = args.next_int();
    if (!npc)
      return kScriptDoneGoOn;
    script.scratch(1) = npc.address();
    npc.target().set(x, y, z);
    npc.state_timer() = static_cast<int16_t>(frames);
    const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z);
    // Scratch word 2 holds the travel heading apart from the yaw, so the NPC can move one way
    // while facing another.
    scratch_float(script, 2) = 0.0f;
    if (distance > kHopTurnDistance) {
      const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), x, z);
      scratch_float(script, 2) = heading;
      // Zero turns the NPC towards the landing point; any other value keeps its facing.
      if (turn == 0)
        npc.yaw() = heading;
    }
    if (npc.state_timer() != 0)
      npc.move_speed() = distance / static_cast<float>(npc.state_timer().get());
    else
      npc.state_timer() = static_cast<int16_t>(guest::trunc_w(distance / npc.move_speed()));
    const auto n = static_cast<float>(npc.state_timer().get());
    // The first term covers the height difference and the second makes up for gravity. Rising 40
    // in 20 frames with a jump scale of 1 gives 40 / 20 + 20 * 1 * 0.5 = 12.
    npc.vertical_speed() = (y - npc.pos().y()) / n + n * npc.jump_scale() * 0.5f;
    // Stays set while the hop drives the height itself, and is cleared on landing.
    npc.flags() |= kNpcNoFloorHandling;
    script.scratch(0) = kMoveRunning;
  }
  const NpcRecord npc = scratch_npc(script, 1);
  call::npc_move_along_heading(rdram, npc, npc.move_speed().get(), scratch_float(script, 2).get());
  npc.pos().y() += npc.vertical_speed();
  npc.vertical_speed() -= npc.jump_scale();
  // The test lets the timer pass through 0, which gives the extra call: from 20, calls 1 to 20
  // leave 19 to 0 and block, and call 21 leaves -1 and lands.
  npc.state_timer() -= 1;
  if (npc.state_timer() >= 0)
    return kScriptBlocked;
  // The steps don't add up to the exact target. In the example with a rise of 40, 21 steps climb
  // 21 * 12 - 210 = 42, and the ground movement also runs one step too far. The snap removes both
  // errors.
  npc.pos().set(npc.target().x(), npc.target().y(), npc.target().z());
  npc.vertical_speed() = 0.0f;
  npc.flags() &= ~kNpcNoFloorHandling;
  call::npc_surface_spawn_fx(rdram, npc, kSurfaceFxLanding);
  return kScriptDone;
}
GUEST_FUNCTION(guest::kSection3, 0x802CE434, npc_hop_impl)

int32_t HopNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::npc_hop_impl(rdram, script, isInitialCall, 0);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE6C4, HopNpcTo)

int32_t HopNpcToKeepFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Only the yaw is spared; the movement still follows the heading towards the point.
  return call::npc_hop_impl(rdram, script, isInitialCall, 1);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE6E0, HopNpcToKeepFacing)

// (NPC, x, y, z, frames, arc, easing): x, y and z follow the easing over time; the arc
// follows the ground progress. Local words 3 to 6 hold the start and the frame count.
int32_t GlideNpcTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // No phase word is needed here: set-up depends on the initial call alone, and scratch word 1
  // holds the NPC from then on.
  if (isInitialCall) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    if (!npc)
      return kScriptDoneGoOn;
    script.scratch(1) = npc.address();
    npc.target().x() = args.next_float();
    npc.target().y() = args.next_float();
    npc.target().z() = args.next_float();
    // The glide overwrites local words 3 to 6, so a script can't keep values of its own there
    // while it runs.
    script.localWords(6) = args.next_int();
    script.scratch(2) = static_cast<uint32_t>(args.next_int());
    script.scratch(3) = static_cast<uint32_t>(args.next_int());
    npc.state_timer() = 0;
    // The start must be saved because the position is overwritten in each step, while the
    // interpolation needs both fixed ends.
    local_float(script, 3) = npc.pos().x();
    local_float(script, 4) = npc.pos().y();
    local_float(script, 5) = npc.pos().z();
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
    const float length = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
    npc.jump_distance() = length;
    // The stepping runs on the frame count, so with 0 frames one is derived from the current
    // speed: length 100 at speed 4 gives 25. Otherwise the speed is only recorded.
    if (script.localWords(6) != 0)
      npc.move_speed() = length / static_cast<float>(script.localWords(6).get());
    else
      script.localWords(6) = guest::trunc_w(length / npc.move_speed());
  }
  const NpcRecord npc = scratch_npc(script, 1);
  const auto easing = static_cast<int32_t>(script.scratch(3));
  // Counts from 0, so the first call interpolates at the start point. With a total of 20, the call
  // with elapsed 19 snaps to the target and ends the glide; a total of 1 or less ends it in the
  // first call.
  const int32_t elapsed = npc.state_timer();
  const int32_t total = script.localWords(6);
  npc.pos().x() = call::update_lerp(rdram, easing, local_float(script, 3), npc.target().x(), elapsed, total);
  npc.pos().y() = call::update_lerp(rdram, easing, local_float(script, 4), npc.target().y(), elapsed, total);
  npc.pos().z() = call::update_lerp(rdram, easing, local_float(script, 5), npc.target().z(), elapsed, total);
  npc.state_timer() = static_cast<int16_t>(elapsed + 1);
  if (elapsed + 1 >= total) {
    npc.pos().set(npc.target().x(), npc.target().y(), npc.target().z());
    return kScriptDoneGoOn;
  }
  float left = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
  // Both distances are kept from being zero, the second because it is a divisor. In a purely
  // vertical glide both become 1, so progress is 1 - 1 / 1 = 0 and no arc is added.
  if (left == 0.0f)
    left = 1.0f;
  if (npc.jump_distance() == 0.0f)
    npc.jump_distance() = 1.0f;
  // Share of the ground distance already covered: with 25 of 100 units left it is 0.75.
  const double progress = 1.0 - static_cast<double>(left / npc.jump_distance());
  const float sine = call::sine_degrees(rdram, static_cast<float>(progress * data::glide_arc_angle_scale(rdram).get()));
  const auto arc = static_cast<int32_t>(script.scratch(2));
  // The offset goes on top of the interpolated height. It doesn't build up, because the next call
  // computes y afresh from the saved start.
  if (arc != 0)
    npc.pos().y() += static_cast<float>(arc) * sine;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CE6FC, GlideNpcTo)

namespace {

// The turn shared by the three NPC turns, from the first call's set-up on: the angle
// steps linearly over the frames the short way round.
int32_t step_npc_turn(guest::Rdram rdram, ScriptInstance script) {
  const NpcRecord npc = scratch_npc(script, 0);
  const auto frames = static_cast<int32_t>(script.scratch(3));
  // Reached with 0 frames from the turns towards the player or another NPC, and with negative
  // frames from all three. The whole difference is applied at once and the yaw isn't wrapped.
  if (frames <= 0) {
    npc.yaw() += scratch_float(script, 2);
    return kScriptDoneGoOn;
  }
  npc.state_timer() += 1;
  const int32_t elapsed = npc.state_timer();
  // Computed from the saved start instead of adding to the yaw, so rounding errors don't pile up.
  // From 350 with a difference of 20 over 10 frames, call 8 gives 350 + 20 * 8 / 10 = 366, wrapped
  // to 6.
  npc.yaw() =
      call::wrap_angle_360(rdram, scratch_float(script, 1) + scratch_float(script, 2) * static_cast<float>(elapsed) /
                                                                 static_cast<float>(frames));
  return elapsed >= frames ? kScriptDone : kScriptBlocked;
}

// The first call's set-up: start angle, difference and frames; frames are read after
// the target angle is known.
void start_npc_turn(ScriptInstance script, NpcRecord npc, float target, int32_t frames) {
  // The difference is stored raw here; shorten_npc_turn must follow before the first step, as it
  // also resets the timer.
  scratch_float(script, 1) = npc.yaw();
  script.scratch(0) = npc.address();
  scratch_float(script, 2) = target - scratch_float(script, 1);
  script.scratch(3) = static_cast<uint32_t>(frames);
}

void shorten_npc_turn(ScriptInstance script, NpcRecord npc) {
  npc.state_timer() = 0;
  // This is a view of the scratch word, so the corrections are written back to it. From 350 to 10
  // the raw difference of -340 becomes 20. Only one full circle is added or taken off, so raw
  // differences beyond 540 either way stay outside the half circle. Exactly 180 or -180 is left
  // alone.
  const guest::Field<float> difference = scratch_float(script, 2);
  if (difference < -180.0f)
    difference += 360.0f;
  if (difference > 180.0f)
    difference -= 360.0f;
}

}  // namespace

// (NPC, angle, frames): frames 0 sets the angle unwrapped.
int32_t TurnNpcToAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    const auto angle = static_cast<float>(args.next_int());
    const int32_t frames = args.next_int();
    if (!npc)
      return kScriptDoneGoOn;
    start_npc_turn(script, npc, angle, frames);
    // Handled before the difference is shortened, so that the yaw becomes the angle asked for:
    // from 350 to 10 it ends at 10, whereas the shortened difference would give 370.
    if (frames == 0) {
      npc.yaw() = scratch_float(script, 1) + scratch_float(script, 2);
      return kScriptDoneGoOn;
    }
    shorten_npc_turn(script, npc);
  }
  return step_npc_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CEB04, TurnNpcToAngle)

int32_t TurnNpcToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const NpcRecord npc = next_script_npc(args, script);
    if (!npc)
      return kScriptDoneGoOn;
    const PlayerRecord player = player_record(rdram);
    // The player's position is sampled in this first call only; the turn doesn't follow a player
    // who moves afterwards.
    const float target = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    start_npc_turn(script, npc, target, args.next_int());
    shorten_npc_turn(script, npc);
  }
  return step_npc_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CECC8, TurnNpcToPlayer)

// (NPC that turns, NPC to face, frames): the one to face is resolved first.
int32_t TurnNpcToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    // The word is only fetched here, to keep the argument order, and is turned into an NPC after
    // the other one has been resolved.
    const int32_t turning_word = args.next_int();
    const NpcRecord other = next_script_npc(args, script);
    const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, turning_word));
    if (!other || !npc)
      return kScriptDoneGoOn;
    const float target = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), other.pos().x(), other.pos().z());
    start_npc_turn(script, npc, target, args.next_int());
    shorten_npc_turn(script, npc);
  }
  return step_npc_turn(rdram, script);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CEE80, TurnNpcToNpc)

}  // namespace game
