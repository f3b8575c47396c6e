// The vertex-wave rooms' script functions.

#include "room_shared_8/wave_room_scripts.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace wave_room_scripts {

// Script functions that work out a value or a position and store it in the script's variables
// within a single call. One eases a number along half a cosine wave, one reports an NPC's position
// with a bob added, and one finds a point near NPC 0. The bob goes through room_resolve_script_npc
// to turn the script's number into a record. Only the bob's phase lasts between calls, in a word
// of guest memory.
constexpr float kHalf = 0.5f, kHalfTurnDegrees = 180.0f;
constexpr int32_t kOwnerNpc = -1, kNpcAddressBelow = -270000000;
constexpr uint32_t kBobStep = 4, kFullTurn = 360;
constexpr float kPointAlong = 30.0f, kPointAbove = 50.0f;

int32_t local_word(int32_t n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

}  // namespace wave_room_scripts

int32_t CosineBlendValueDegrees(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace wave_room_scripts;
  ScriptArgs args(script);
  // Read raw because the counter is both resolved here and, when clamped, written back to the same
  // variable.
  const int32_t counter_word = args.next_raw();
  int32_t counter = call::evt_resolve_int(rdram, script, counter_word);
  const int32_t result_word = args.next_raw();
  const float start = args.next_float(), end = args.next_float();
  const int32_t duration = args.next_int(), clamp = args.next_int();
  const float phase = args.next_float();
  const float half = (end - start) * kHalf;
  // With a duration of 60 a counter of 70 is set back to 60, in the script as well. Unclamped, the
  // cosine runs on and the value swings back toward the start.
  if (clamp != 0 && duration < counter) {
    counter = duration;
    call::evt_store_int(rdram, script, counter_word, duration);
  }
  // The duration spans half a turn. From 10 to 30 over 60 with phase 0, counter 0 gives 10,
  // counter 30 gives 90 degrees and 20, and counter 60 gives 30.
  const float angle = static_cast<float>(counter) * kHalfTurnDegrees / static_cast<float>(duration) + phase;
  const float value = (half + start) - half * call::cosine_degrees(rdram, angle);
  call::evt_store_float(rdram, script, result_word, value);
  return kScriptDoneGoOn;
}

guest::addr_t room_resolve_script_npc(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                      int32_t npc) {
  using namespace wave_room_scripts;
  if (npc == kOwnerNpc)
    return call::find_npc_by_id_or_null(rdram, script.ownerNpcId()).address();
  // Guest addresses read as signed numbers lie far below zero, 0x80100000 being -2146435072, so
  // such a value is taken as the record's address itself.
  if (npc < kNpcAddressBelow)
    return static_cast<guest::addr_t>(npc);
  // An NPC that is not found comes back as 0, which the caller has to check.
  return call::find_npc_by_id_or_null(rdram, npc).address();
}

int32_t GetNpcPositionWithBob(guest::Rdram rdram, const NpcBobCopy& copy, ScriptInstance script, bool) {
  using namespace wave_room_scripts;
  ScriptArgs args(script);
  const int32_t which = args.next_int();
  const int32_t out_x = args.next_raw(), out_y = args.next_raw(), out_z = args.next_raw();
  const guest::addr_t found = guest::call_copy<&room_resolve_script_npc>(rdram, copy.resolve_npc, script, which);
  // Leaves the three output variables and the bob's phase as they were.
  if (found == 0)
    return kScriptDoneGoOn;
  // Moves on by 4 whatever the NPC is doing, so a full bob takes 90 calls; 356 goes to 360 and
  // wraps to 0.
  uint32_t phase = guest::load<uint32_t>(rdram, copy.bob_phase) + kBobStep;
  if (phase >= kFullTurn)
    phase -= kFullTurn;
  guest::store<uint32_t>(rdram, copy.bob_phase, phase);
  const NpcRecord npc(rdram, found);
  float y = npc.pos().y();
  if (std::ranges::count(kBobbingAnimations, npc.animation().get()) != 0) {
    const float bob = call::sine_degrees(rdram, static_cast<float>(guest::load<uint32_t>(rdram, copy.bob_phase)));
    // Twice the sine, so the height moves by at most 2 units either way.
    y = y + (bob + bob);
  }
  call::evt_store_float(rdram, script, out_x, npc.pos().x());
  call::evt_store_float(rdram, script, out_y, y);
  call::evt_store_float(rdram, script, out_z, npc.pos().z());
  return kScriptDoneGoOn;
}

int32_t GetOffsetPointNearNpc0(guest::Rdram rdram, const OffsetPointCopy& copy, ScriptInstance script, bool) {
  using namespace wave_room_scripts;
  // Without NPC 0 nothing is stored (the game reads the record unchecked).
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, 0);
  if (npc.address() == 0)
    return kScriptDoneGoOn;
  // The yaw is negated for both terms: at yaw 0 the point lies 30 along x and one radius along z,
  // and at yaw 90 the radius is taken off x instead.
  const float angle = -npc.yaw();
  const float x = (npc.pos().x() + kPointAlong) + copy.radius * call::sine_degrees(rdram, angle);
  const float y = npc.pos().y() + kPointAbove;
  const float z = npc.pos().z() + copy.radius * call::cosine_degrees(rdram, angle);
  // The results go to local words 0 to 2 by fixed position, not through arguments, so a script
  // must not keep values of its own there across the call.
  call::evt_store_float(rdram, script, local_word(0), x);
  call::evt_store_float(rdram, script, local_word(1), y);
  call::evt_store_float(rdram, script, local_word(2), z);
  return kScriptDoneGoOn;
}

}  // namespace game
