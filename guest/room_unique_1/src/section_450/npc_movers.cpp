// Room hos_05's cut-scene characters: the pair 7 and 8 flying in, bobbing, moving to the
// centre and rising; NPC 9 entering, bobbing and stepping aside; the group 0 to 6 (and an
// effect) carried along with NPC 9; NPC 10 turned to the camera. A position written here
// is written into the NPC's previous position too, so that it does not count as a move.
// An NPC the room lacks is passed over.

#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "guest/frame.h"
#include "room_unique_1/hos_05_scene.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace hos_05_movers {

// NPC 7 is the one whose position is worked out; 8 is given the same place. The group is the ids 0
// to 6.
constexpr int32_t kPairLead = 7, kPairOther = 8, kNpc9 = 9, kFacingNpc = 10, kGroupSize = 7;
// The long run keeps a native blocked for 2000 calls. The moves take 41 calls so that time 40, the
// full duration used by ease, is reached.
constexpr int32_t kLongRun = 2000, kMoveFrames = 41;
constexpr int32_t kEaseInOut = 3;

// The record may be null, so every caller tests is_null before it touches a field.
NpcRecord npc(guest::Rdram rdram, ScriptInstance script, int32_t id) {
  return NpcRecord(rdram, call::resolve_script_npc(rdram, script, id));
}
void set_x(NpcRecord n, float x) {
  n.pos().x() = x;
  n.previous_pos().x() = x;
}
void set_y(NpcRecord n, float y) {
  n.pos().y() = y;
  n.previous_pos().y() = y;
}
void set_z(NpcRecord n, float z) {
  n.pos().z() = z;
  n.previous_pos().z() = z;
}
void place_xz(NpcRecord n, float x, float z) {
  set_x(n, x);
  set_z(n, z);
}

// The bob of counter t: an entry of 16, each for two frames, times 0.1.
float bob(guest::GlobalArray<int16_t, 16> table, guest::Rdram rdram, int32_t offset) {
  // The mask gives a byte offset of 0 to 30 with the lowest bit dropped, which is why an entry
  // lasts two frames and the table repeats every 32. It also holds for negative offsets: -8
  // becomes 24, entry 12.
  return static_cast<float>(guest::load<int16_t>(rdram, table.address + static_cast<uint32_t>(offset & 0x1E))) * 0.1f;
}
float pair_bob(guest::GlobalArray<int16_t, 16> table, guest::Rdram rdram, int32_t t) {
  // The shift lines the table up with the end of the fly-in: t = 20 gives 32, masked to 0, so
  // bobbing begins at entry 0 there.
  return bob(table, rdram, t + 12);
}
float npc9_bob(guest::GlobalArray<int16_t, 16> table, guest::Rdram rdram, int32_t t) {
  // Here t = 40, the first frame after the entry path, gives 32 and so entry 0.
  return bob(table, rdram, t - 8);
}

// The counter moved on; true when it reached the limit.
bool count(guest::Rdram rdram, guest::Global<int32_t> counter, int32_t t, int32_t limit) {
  // Counts on whether or not the NPC exists, so a missing NPC does not change how long the script
  // waits.
  counter(rdram) = t + 1;
  return t + 1 >= limit;
}
int32_t result(bool done) { return done ? kScriptDone : kScriptBlocked; }

// The pair at one height (and the other at the lead's).
void pair_height(guest::Rdram rdram, ScriptInstance script, NpcRecord lead, float y) {
  // The lead must not be null here; the callers have checked it. NPC 8 may be missing and is then
  // left out.
  set_y(lead, y);
  if (const NpcRecord other = npc(rdram, script, kPairOther); !other.is_null())
    set_y(other, lead.pos().y());
}
void place_pair(guest::Rdram rdram, ScriptInstance script, float x, float y, float z) {
  for (const int32_t id : {kPairLead, kPairOther})
    if (const NpcRecord n = npc(rdram, script, id); !n.is_null()) {
      place_xz(n, x, z);
      // Just the current height is written. When the lead exists, pair_height follows in the same
      // call and brings the previous heights into line as well.
      n.pos().y() = y;
    }
}

// Eases over a fixed 40 frames. The result comes back through a guest address, so a scratch word
// in a guest frame is needed for it.
float ease(guest::Rdram rdram, float start, float end, float time) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4);
  call::hos_05_interp_value_with_easing(rdram, kEaseInOut, start, end, time, 40.0f, out);
  return guest::load<float>(rdram, out);
}

}  // namespace hos_05_movers

int32_t hos_05_FlyInNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  // Both NPCs are put at the start before the heights below are worked out, since from frame 20 on
  // the height builds on the one already in the record.
  if (isInitialCall) {
    place_pair(rdram, script, -64.0f, 400.0f, 85.0f);
    data::hos_05_fly_in_start_height(rdram) = 400.0f;
  }
  const int32_t t = data::hos_05_fly_in_counter(rdram);
  if (const NpcRecord lead = npc(rdram, script, kPairLead); !lead.is_null()) {
    // For t = 0 to 19 the table gives the height itself. From then on the bob is a step added to
    // the present height, so the steps add up: an entry of 5 raises the pair by 0.5 on each of its
    // two frames.
    const float y = t < 20 ? static_cast<float>(data::hos_05_fly_in_heights(rdram, t))
                           : lead.pos().y() + pair_bob(data::hos_05_fly_in_bob, rdram, t);
    pair_height(rdram, script, lead, y);
  }
  return result(count(rdram, data::hos_05_fly_in_counter, t, kLongRun));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802419F4, hos_05_FlyInNpcPair)

int32_t hos_05_BobNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  if (isInitialCall) {
    // The same x and z as in the fly-in, so the pair stays on its spot and just the height is set
    // anew.
    place_pair(rdram, script, -64.0f, 135.0f, 85.0f);
    data::hos_05_pair_bob_start_height(rdram) = 135.0f;
  }
  const int32_t t = data::hos_05_pair_bob_counter(rdram);
  // This counter is separate from the fly-in's; when it is 0 the offset is 12 and the bob begins
  // at entry 6.
  if (const NpcRecord lead = npc(rdram, script, kPairLead); !lead.is_null())
    pair_height(rdram, script, lead, lead.pos().y() + pair_bob(data::hos_05_pair_bob, rdram, t));
  return result(count(rdram, data::hos_05_pair_bob_counter, t, kLongRun));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241B40, hos_05_BobNpcPair)

int32_t hos_05_EnterNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord n = npc(rdram, script, kNpc9);
  // Read before the null test, because the count goes on below even without the NPC.
  const int32_t t = data::hos_05_enter_counter(rdram);
  if (!n.is_null()) {
    if (isInitialCall) {
      place_xz(n, -145.0f, 114.0f);
      n.yaw() = 270.0f;
    }
    // The NPC starts with a yaw of 270 and is turned right round in one frame, at t = 30, while
    // still on its path.
    if (t == 30)
      n.yaw() = 90.0f;
    float y = n.pos().y();
    if (t < 40) {
      // The path table holds pairs, so frame t uses entries 2t and 2t + 1: across first, height
      // second, 80 entries for the 40 frames.
      const int32_t h0 = data::hos_05_enter_path(rdram, 2 * t), h1 = data::hos_05_enter_path(rdram, 2 * t + 1);
      // Whole-number scaling by 200/225 round 135: an entry of 360 gives 347, 135 gives 147, and
      // 136 still 147, as the division drops the fraction. The product must come before the
      // division.
      y = static_cast<float>((h1 - 135) * 200 / 225 + 147);
      // The depth falls by 1.5 a frame: 114 at t = 0, 99 at t = 10, and 84 from t = 20 on.
      const float z = t < 20 ? 114.0f - static_cast<float>(t) * 30.0f / 20.0f : 84.0f;
      place_xz(n, static_cast<float>(h0 - 145), z);
    } else {
      // After the path the height is no longer absolute; each frame adds its bob to the height
      // already there.
      y = y + npc9_bob(data::hos_05_enter_bob, rdram, t);
    }
    set_y(n, y);
  }
  return result(count(rdram, data::hos_05_enter_counter, t, kLongRun));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241D7C, hos_05_EnterNpc9)

int32_t hos_05_BobNpc9(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord n = npc(rdram, script, kNpc9);
  const int32_t t = data::hos_05_npc9_bob_counter(rdram);
  if (!n.is_null()) {
    // The spot, height and yaw are those EnterNpc9 uses at its end (z 84, yaw 90) and its base
    // height of 147, so the NPC can be placed here directly.
    if (isInitialCall) {
      place_xz(n, -145.0f, 84.0f);
      n.pos().y() = 147.0f;
      n.yaw() = 90.0f;
    }
    // This writes the previous height too, which the placing above left alone.
    set_y(n, n.pos().y() + npc9_bob(data::hos_05_npc9_bob, rdram, t));
  }
  return result(count(rdram, data::hos_05_npc9_bob_counter, t, kLongRun));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80241F54, hos_05_BobNpc9)

int32_t hos_05_MoveNpcPairToCenter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord lead = npc(rdram, script, kPairLead);
  const int32_t t = data::hos_05_to_center_counter(rdram);
  if (!lead.is_null()) {
    // Entry 0 is the starting x, entry 1 the starting z. They are kept in guest memory because
    // later calls need them after the lead has moved.
    const auto start = data::hos_05_to_center_start;
    if (isInitialCall) {
      start(rdram, 0) = lead.pos().x();
      start(rdram, 1) = lead.pos().z();
    }
    const float time = static_cast<float>(t);
    // Each frame eases from the saved start and not from the present place; starting from the
    // present place would change the curve as it runs. The height is not touched.
    place_xz(lead, ease(rdram, start(rdram, 0), 0.0f, time), ease(rdram, start(rdram, 1), 0.0f, time));
    if (const NpcRecord other = npc(rdram, script, kPairOther); !other.is_null())
      place_xz(other, lead.pos().x(), lead.pos().z());
  }
  // Runs t = 0 to 40, so the last call asks for the full duration and the target.
  return result(count(rdram, data::hos_05_to_center_counter, t, kMoveFrames));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802422A0, hos_05_MoveNpcPairToCenter)

int32_t hos_05_MoveNpc9Aside(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord n = npc(rdram, script, kNpc9);
  const int32_t t = data::hos_05_aside_counter(rdram);
  if (!n.is_null()) {
    const auto start = data::hos_05_aside_start;
    // As with the pair, the start is taken once, and the easing to x -95 and z 20 is worked out
    // from it on every call.
    if (isInitialCall) {
      start(rdram, 0) = n.pos().x();
      start(rdram, 1) = n.pos().z();
    }
    const float time = static_cast<float>(t);
    place_xz(n, ease(rdram, start(rdram, 0), -95.0f, time), ease(rdram, start(rdram, 1), 20.0f, time));
  }
  return result(count(rdram, data::hos_05_aside_counter, t, kMoveFrames));
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x8024301C, hos_05_MoveNpc9Aside)

int32_t hos_05_RaiseNpcPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord lead = npc(rdram, script, kPairLead);
  // The time is kept as a float here and is used directly as the easing time.
  const float time = data::hos_05_raise_time(rdram);
  if (!lead.is_null()) {
    // The start height is saved before pair_height changes it; every later frame measures the 500
    // unit rise from this value.
    if (isInitialCall)
      data::hos_05_raise_start_height(rdram) = lead.pos().y();
    const float start = data::hos_05_raise_start_height(rdram);
    pair_height(rdram, script, lead, ease(rdram, start, start + 500.0f, time));
  }
  data::hos_05_raise_time(rdram) = time + 1.0f;
  // Time 40 is still played and then gives 41, which ends the rise, so it also takes 41 calls when
  // the time starts at 0.
  return time + 1.0f <= 40.0f ? kScriptBlocked : kScriptDone;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80244774, hos_05_RaiseNpcPair)

int32_t hos_05_CarryNpcGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_05_movers;
  const NpcRecord leader = npc(rdram, script, kNpc9);
  if (leader.is_null())
    return kScriptBlocked;
  // Array word 0 holds the effect's guest address and is resolved again on every call.
  const EffectObject effect(
      rdram, static_cast<guest::addr_t>(call::evt_resolve_int(
                 rdram, script, ScriptArgWord::variable(VarSpace::ArrayWords, 0).word)));
  const guest::addr_t effect_data = effect.data();
  const auto saved = data::hos_05_carry_leader_start;
  const auto gx = data::hos_05_carry_group_x, gy = data::hos_05_carry_group_y, gz = data::hos_05_carry_group_z;
  const auto fx = data::hos_05_carry_effect_start;
  // The starting places of the leader, of the group and of the effect are taken together, so that
  // one offset fits them all. The effect's three floats start 4 bytes into its data.
  if (isInitialCall) {
    saved(rdram, 0) = leader.pos().x();
    saved(rdram, 1) = leader.pos().y();
    saved(rdram, 2) = leader.pos().z();
    for (int32_t i = 0; i < kGroupSize; ++i)
      if (const NpcRecord n = npc(rdram, script, i); !n.is_null()) {
        gx(rdram, i) = n.pos().x();
        gy(rdram, i) = n.pos().y();
        gz(rdram, i) = n.pos().z();
      }
    for (int32_t k = 0; k < 3; ++k)
      fx(rdram, k) = guest::load<float>(rdram, effect_data + 4 + 4 * static_cast<uint32_t>(k));
  }
  // The leader's whole way since the start, not its last step. If it went from x = -145 to -95, dx
  // is 50 and a member that began at 10 is put at 60.
  const float dx = leader.pos().x() - saved(rdram, 0), dy = leader.pos().y() - saved(rdram, 1),
              dz = leader.pos().z() - saved(rdram, 2);
  for (int32_t i = 0; i < kGroupSize; ++i)
    if (const NpcRecord n = npc(rdram, script, i); !n.is_null()) {
      // Start plus offset overwrites the place, so rounding does not build up and a member that
      // moved by itself is brought back into formation.
      set_x(n, gx(rdram, i) + dx);
      set_y(n, gy(rdram, i) + dy);
      set_z(n, gz(rdram, i) + dz);
    }
  const float d[3] = {dx, dy, dz};
  for (int32_t k = 0; k < 3; ++k)
    guest::store<float>(rdram, effect_data + 4 + 4 * static_cast<uint32_t>(k), fx(rdram, k) + d[k]);
  // Never reports done: the group is carried for as long as the script keeps running this native.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x80244550, hos_05_CarryNpcGroup)

int32_t hos_05_FaceNpc10ToCamera(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_05_movers;
  // A camera yaw of 30 gives 150, and one of 270 gives -90; the result is not brought into 0 to
  // 360.
  const float v = 180.0f - cameras(rdram, data::current_camera_id(rdram)).yaw();
  if (const NpcRecord n = npc(rdram, script, kFacingNpc); !n.is_null()) {
    // Both yaws get the value, so that the drawn one agrees with the NPC's own on each call.
    n.drawn_yaw() = v;
    n.yaw() = v;
  }
  // Stays blocked in order to follow the camera frame after frame.
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kHos05Section, 0x802444E8, hos_05_FaceNpc10ToCamera)

}  // namespace game
