// The ring NPCs' set-ups and the clearing of their image effects; the crossing NPCs' step.

#include "room_shared_9/ring_npcs.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/room_unique_2.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Sets up NPCs on a ring around the origin, drives NPCs that cross the room, and gives scripts a
// target point near the player. The set-ups leave a block or a linked record in the NPC's
// trail_buffer and reset the script's state word. The image effect functions then walk the fixed
// ring ids. The crossing functions share one state machine, which keeps its state in the script
// between calls and differs only by lane.
constexpr int32_t kFirstRingNpc = 1, kLastRingNpc = 8, kRingCentreNpc = 0;
constexpr int16_t kRingStartTimer = 60;
// The ring starts 875 below y = 0, at a radius of 125 around x = 0, z = 0.
constexpr float kRingRadius = 125.0f, kRingStartY = -875.0f;
// Eight NPCs at 45 degrees each fill the full turn of 360.
constexpr int32_t kRingAngleStep = 45;
constexpr uint32_t kRingBlockSize = 4;
// The script's working words the room's ring update reads: its state and the NPC's angle.
constexpr int kRingState = 1, kRingAngle = 2;

// A crossing NPC's state, in the script's working word 1.
constexpr int kCrossingState = 1;
// The states run 0, 1, 2 and back to 0, so a zeroed working word begins with the set-up.
constexpr uint32_t kCrossingSetUp = 0, kCrossingWait = 1, kCrossingMove = 2;
constexpr int32_t kWaitSpread = 180, kWaitLeast = 30, kHeightSpread = 50, kSideChoices = 100, kLeftSide = 50;
constexpr float kSpeedSpread = 2.0f, kSpeedLeast = 2.0f;
// The end lies 10 beyond the start on both sides, so a fresh NPC at 270 is not taken as having
// left.
constexpr float kStartX = 270.0f, kEndX = 280.0f, kTowardMinusX = 270.0f, kTowardPlusX = 90.0f;
struct CrossingLane {
  float z, lowest;
};
constexpr CrossingLane kFarLane{-430.0f, 40.0f}, kNearLane{-300.0f, 80.0f};

// Does one step of one state per call, so a change of state takes effect on the next call. Without
// an owner NPC nothing changes, the state word included.
void step_crossing(guest::Rdram rdram, ScriptInstance script, const CrossingLane& lane) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  if (!npc)
    return;
  switch (script.scratch(kCrossingState)) {
    case kCrossingSetUp:
      // A draw of 0 still waits 30 steps. The order of the random draws matters too: swapping them
      // gives the same random sequence to other fields.
      npc.state_timer() = static_cast<int16_t>(call::random_number(rdram, kWaitSpread) + kWaitLeast);
      npc.pos().z() = lane.z;
      npc.pos().y() = static_cast<float>(call::random_number(rdram, kHeightSpread)) + lane.lowest;
      npc.move_speed() = call::random_fraction(rdram) * kSpeedSpread + kSpeedLeast;
      if (call::random_number(rdram, kSideChoices) < kLeftSide) {
        npc.pos().x() = kStartX;
        npc.yaw() = kTowardMinusX;
      } else {
        npc.pos().x() = -kStartX;
        npc.yaw() = kTowardPlusX;
      }
      script.scratch(kCrossingState) = kCrossingWait;
      break;
    case kCrossingWait:
      // The count is lowered before the test, so a timer of 30 leaves this state on the 30th wait
      // step.
      npc.state_timer() -= 1;
      if (npc.state_timer() <= 0)
        script.scratch(kCrossingState) = kCrossingMove;
      break;
    case kCrossingMove:
      // The heading is the yaw chosen with the side: from x = 270 the NPC goes toward -280, from
      // -270 toward 280.
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
      // Both ends are tested whatever the heading. The limit itself is still inside: x = 280 goes
      // on, and anything past it starts a new crossing with new random values.
      if (npc.pos().x() < -kEndX || npc.pos().x() > kEndX)
        script.scratch(kCrossingState) = kCrossingSetUp;
      break;
    default:
      break;
  }
}

}  // namespace

// Leaves a point in local words 0 to 2, and in word 3 a mark of which kind it is: 0 for the
// player's own position, 1 for a point on the ring of radius 80.
int32_t GetRingPointTowardPlayer(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  constexpr float kRingPointRadius = 80.0f, kAway = 180.0f;
  const PlayerRecord player = player_record(rdram);
  const float distance = call::planar_distance(rdram, player.pos_x(), player.pos_z(), 0.0f, 0.0f);
  // The far limit of the ring's band (150) gives the ring point too: only a player near
  // the centre is gone to directly.
  if (distance < kRingPointNear) {
    // Local words hold integers, so the fraction is dropped toward zero: 12.9 gives 12 and -12.9
    // gives -12.
    script.localWords(0) = guest::trunc_w(player.pos_x().get());
    script.localWords(1) = guest::trunc_w(player.pos_y().get());
    script.localWords(2) = guest::trunc_w(player.pos_z().get());
    script.localWords(3) = 0;
    return kScriptDoneGoOn;
  }
  // A scratch NPC at the origin moved toward the player, away from the direction from the
  // player to the origin.
  const float toward_origin = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), 0.0f, 0.0f);
  guest::Frame frame(rdram);
  const NpcRecord point = frame.alloc<NpcRecord>();
  for (uint32_t offset = 0; offset < NpcRecord::kSize; offset += 4)
    guest::store<uint32_t>(rdram, point.address() + offset, 0);
  // For a player at (200, 0) the direction to the origin is 270, and 270 + 180 = 450 is the same
  // heading as 90, toward plus x, so the point lies near (80, 0).
  call::npc_move_along_heading(rdram, point, kRingPointRadius, toward_origin + kAway);
  script.localWords(0) = guest::trunc_w(point.pos().x().get());
  script.localWords(1) = guest::trunc_w(point.pos().y().get());
  script.localWords(2) = guest::trunc_w(point.pos().z().get());
  script.localWords(3) = 1;
  return kScriptDoneGoOn;
}

int32_t InitRingNpc(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  const guest::addr_t block = call::game_alloc(rdram, kRingBlockSize);
  // The ring update's words of the NPC: its block at +0x20 and its radius at +0x10.
  npc.trail_buffer() = block;
  // The block's single word is cleared here, before the ring update can read it.
  guest::store<uint32_t>(rdram, block, 0);
  npc.yaw() = 0.0f;
  npc.pos().x() = 0.0f;
  npc.pos().z() = 0.0f;
  npc.state_timer() = kRingStartTimer;
  npc.jump_distance() = kRingRadius;
  npc.pos().y() = kRingStartY;
  script.scratch(kRingState) = 0;
  return kScriptDoneGoOn;
}

// Here trail_buffer holds the address of NPC 0's record, not an allocated block as in InitRingNpc.
int32_t LinkNpcToNpcZero(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t id = script.ownerNpcId();
  const NpcRecord npc = call::find_npc_by_id(rdram, id);
  npc.trail_buffer() = call::find_npc_by_id(rdram, kRingCentreNpc).address();
  // The angle follows from the id: NPC 1 gets 45, NPC 2 gets 90 and NPC 8 gets 360, a full turn.
  script.scratch(kRingAngle) = static_cast<uint32_t>(id * kRingAngleStep);
  npc.flags() |= kNpcKeepFacing;
  script.scratch(kRingState) = 0;
  return kScriptDoneGoOn;
}

void update_ring_npcs_imgfx_p255(guest::Rdram rdram, const NoCopy&) {
  for (int32_t id = kFirstRingNpc; id <= kLastRingNpc; ++id)
    call::obk_04_set_member_look_by_yaw(rdram, call::find_npc_by_id(rdram, id).address());
}

void update_ring_npcs_imgfx_p0(guest::Rdram rdram, const NoCopy&) {
  for (int32_t id = kFirstRingNpc; id <= kLastRingNpc; ++id)
    call::obk_08_update_npc_facing_fx(rdram, call::find_npc_by_id(rdram, id).address());
}

// Writes the whole flag word, so every image effect flag of ring NPCs 1 to 8 is dropped together;
// NPC 0 is not touched.
void clear_ring_npcs_effect_param(guest::Rdram rdram, const NoCopy&) {
  for (int32_t id = kFirstRingNpc; id <= kLastRingNpc; ++id)
    call::find_npc_by_id(rdram, id).imgfx_flags() = 0;
}

int32_t StepCrossingNpc(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  step_crossing(rdram, script, kFarLane);
  return kScriptDoneGoOn;
}

int32_t StepCrossingNpcNear(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  step_crossing(rdram, script, kNearLane);
  return kScriptDoneGoOn;
}

}  // namespace game
