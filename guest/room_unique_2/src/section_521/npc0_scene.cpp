// Room jan_00's placing and walking around its NPC 0. The room's data creates NPCs 0, 1
// and 2; should one be missing, what would be written to it is left out.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/jan_00.h"
#include "script_interpreter/native.h"

namespace game {

namespace jan_00 {

// Places actors at points around NPC 0 and walks NPC 0 along two fixed paths, one step per script
// call. beside() turns NPC 0's position and yaw into a point, which is either handed to the script
// once or written again on each call to the player, NPC -4 or NPC 1. A function that returns
// kScriptBlocked is called again later, so values that must last between calls sit in the script's
// scratch words, filled on the initial call.
constexpr int32_t kNpc0 = 0, kNpc1 = 1, kNpc2 = 2, kPartnerId = -4;
constexpr float kPointAside = 30.0f, kKeptAside = 30.0f - 75.0f, kAbove = 50.0f;
constexpr uint32_t kNpcPlaced = 0x10000;

struct Point {
  float x, y, z;
};
// The aside offset runs along world x whatever the yaw, while the radius term turns with it. With
// yaw 90, aside 30 and radius 130, the sine of -90 gives x + 30 - 130, so the point lies 100
// toward negative x, at the same z and 50 higher.
Point beside(guest::Rdram rdram, NpcRecord npc, float aside, float radius) {
  const float a = -npc.yaw();
  return {npc.pos().x() + aside + radius * call::sine_degrees(rdram, a), npc.pos().y() + kAbove,
          npc.pos().z() + radius * call::cosine_degrees(rdram, a)};
}
void put(Vec3f v, const Point& p) {
  v.x() = p.x;
  v.y() = p.y;
  v.z() = p.z;
}
// Both positions get the same point, so the jump leaves no difference between current and previous
// position.
void place_npc(NpcRecord npc, const Point& p) {
  put(npc.pos(), p);
  put(npc.previous_pos(), p);
  npc.flags() |= kNpcPlaced;
}

guest::Field<int32_t> word(ScriptInstance script, int i) {
  return guest::Field<int32_t>(script.rdram(), script.scratch(i).address());
}

}  // namespace jan_00

int32_t jan_00_GetPointBesideNpc0(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace jan_00;
  ScriptArgs args(script);
  // The arguments are consumed in script order: the index first, then the x, y and z outputs.
  const int32_t n = args.next_int();
  const ScriptVar out_x = args.next_var(), out_y = args.next_var(), out_z = args.next_var();
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kNpc0);
  constexpr float kRadii[] = {130.0f, 160.0f, 100.0f, 80.0f};
  Point p{0.0f, 0.0f, 0.0f};
  // Indices 0 to 2 pick 130, 160 and 100; 3 and negative ones pick 80. An index of 4 or more, or a
  // missing NPC, leaves the point at zero.
  if (n < 4 && npc)
    p = beside(rdram, npc, kPointAside, n < 0 ? kRadii[3] : kRadii[n]);
  out_x.set_float(p.x);
  out_y.set_float(p.y);
  out_z.set_float(p.z);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kJan00Section, 0x80240B4C, jan_00_GetPointBesideNpc0)

int32_t jan_00_KeepActorBesideNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace jan_00;
  const guest::Field<int32_t> mode = word(script, 0), radius = word(script, 1);
  if (isInitialCall) {
    mode = ScriptArgs(script).next_int();
    radius = mode == 0 ? 55 : mode == 1 ? 85 : 25;
  }
  const NpcRecord npc0 = call::find_npc_by_id_or_null(rdram, kNpc0);
  if (!npc0)
    return kScriptBlocked;
  // The point is worked out anew on each call, so the actor follows NPC 0 as it moves or turns. In
  // mode 0 at yaw 0 it lies at x - 45 and z + 55.
  const Point p = beside(rdram, npc0, kKeptAside, static_cast<float>(radius.get()));
  switch (mode) {
    case 0: {
      const PlayerRecord player = player_record(rdram);
      player.pos_x() = p.x;
      player.pos_y() = p.y;
      player.pos_z() = p.z;
      // The player is the one moved here; NPC 0 keeps its place and has its previous position
      // levelled with it.
      put(npc0.previous_pos(), {npc0.pos().x(), npc0.pos().y(), npc0.pos().z()});
      npc0.flags() |= kNpcPlaced;
      break;
    }
    case 1: {
      const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId);
      // A missing NPC -4 ends the function, whereas a missing NPC 1 below merely skips this call.
      if (!partner)
        return kScriptDoneGoOn;
      place_npc(partner, p);
      break;
    }
    case 2:
      if (const NpcRecord npc1 = call::find_npc_by_id_or_null(rdram, kNpc1))
        place_npc(npc1, p);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kJan00Section, 0x80240CF8, jan_00_KeepActorBesideNpc0)

int32_t jan_00_WalkNpc0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace jan_00;
  // Path 0 goes through states 0, 1 and 2 for 90, 90 and 120 steps: 900 units toward negative x,
  // from 158 to -742, with the yaw falling by 180 over the first two. Path 1 stays in state 10 for
  // 200 steps, 600 units from -442 to 158.
  enum State : int32_t { kTurningA = 0, kTurningB = 1, kStraight = 2, kEastward = 10 };
  constexpr uint32_t kWalkAnimation = 0x00B60001;
  constexpr float kStep = 3.0f, kTurnStep = 1.0f, kEastFacing = 90.0f;
  const guest::Field<int32_t> path = word(script, 0), timer = word(script, 1), state = word(script, 2);
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kNpc0);
  if (isInitialCall) {
    path = ScriptArgs(script).next_int();
    if (path == 0 || path == 1) {
      if (npc)
        put(npc.pos(), {path == 0 ? 158.0f : -442.0f, -50.0f, -38.0f});
      state = path == 0 ? kTurningA : kEastward;
      timer = path == 0 ? 90 : 200;
    }
  }
  // One frame's step of the state, then the timer; the state's end when it runs out.
  auto step = [&](float dx, bool turn) {
    // The timer below runs down even without the NPC, so the script waits equally long either way.
    if (npc) {
      if (turn)
        npc.yaw() -= kTurnStep;
      npc.pos().x() += dx;
    }
    timer -= 1;
    return timer < 1;
  };
  switch (state) {
    case kTurningA:
      if (npc)
        npc.animation() = kWalkAnimation;
      if (step(-kStep, true)) {
        state = kTurningB;
        timer = 90;
      }
      break;
    case kTurningB:
      if (step(-kStep, true)) {
        state = kStraight;
        timer = 120;
      }
      break;
    case kStraight:
      if (step(-kStep, false))
        return kScriptDoneGoOn;
      break;
    case kEastward:
      if (npc)
        npc.yaw() = kEastFacing;
      if (step(kStep, false))
        return kScriptDoneGoOn;
      break;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_FUNCTION(kJan00Section, 0x80240F14, jan_00_WalkNpc0)

int32_t jan_00_EmitEffectBelowNpc2(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace jan_00;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, kNpc2);
  // Spawns again on each call while NPC 2's y is negative, at its own height and 20 units toward
  // negative z.
  if (npc && npc.pos().y() < 0.0f)
    effects::spawn_effect_23(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z() - 20.0f, 0.0f);
  return kScriptBlocked;
}
GUEST_FUNCTION(kJan00Section, 0x80241134, jan_00_EmitEffectBelowNpc2)

}  // namespace game
