// Script values, waits and room words, shared by the rooms that pass values between their
// scripts and their own code.

#include "room_shared_9/script_values.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// Moves values between scripts and room memory, and holds scripts back while a condition lasts. A
// function returns kScriptBlocked to keep the script at its call and kScriptDoneGoOn to let it
// pass. The wandering value lives in the script's own words between calls, so each script runs its
// own.
constexpr int16_t kHeightLow = 0, kHeightHigh = -200;
constexpr int32_t kTargetWord = 2;  // scratch word of the current target
constexpr int32_t kTargets = 4;
constexpr int32_t kWanderStep = 10;
constexpr int32_t kDrawMin = 30, kDrawSpread = 50;

// This is the encoded name of the variable, used as a store destination, not the value it holds.
int32_t global_word_0() { return ScriptArgWord::variable(VarSpace::ContextWords, 0).word; }

}  // namespace

int32_t SetRoomWord(guest::Rdram rdram, const RoomWordCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  guest::store<int32_t>(rdram, copy.room_word, args.next_int());
  return kScriptDoneGoOn;
}

int32_t WaitWhileScriptLive(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Only an answer of exactly 1 holds the script.
  return call::is_script_id_live(rdram, args.next_int()) == 1 ? kScriptBlocked : kScriptDoneGoOn;
}

int32_t WatchPlayerSavedHeight(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  // Both tests are exact, so at a height other than 0 or -200 the variable keeps its last value.
  // The function blocks on each call, so the script never moves past it by itself.
  if (player.safe_pos_y() == kHeightLow)
    call::evt_store_int(rdram, script, global_word_0(), 0);
  if (player.safe_pos_y() == kHeightHigh)
    call::evt_store_int(rdram, script, global_word_0(), 1);
  return kScriptBlocked;
}

int32_t WanderTowardRoomTargets(guest::Rdram rdram, const RoomTargetsCopy& copy, ScriptInstance script, bool) {
  int32_t countdown = script.localWords(1);
  int32_t value = script.localWords(0);
  // Local word 1 must start at 0 for a first target to be drawn. Later calls rely on scratch word
  // 2 still holding that target.
  if (countdown == 0) {
    const int32_t k = call::random_number(rdram, kTargets - 1);
    const int16_t target = guest::load<int16_t>(rdram, copy.targets + 2 * static_cast<guest::addr_t>(k));
    // Widening through int32_t keeps the sign: -5 is kept as 0xFFFFFFFB and reads back as -5.
    script.scratch(kTargetWord) = static_cast<uint32_t>(static_cast<int32_t>(target));
    countdown = call::random_number(rdram, kDrawSpread) + kDrawMin;
  }
  // The drawing call counts too, so a countdown of 30 keeps its target for 30 calls.
  --countdown;
  const auto target = static_cast<int32_t>(script.scratch(kTargetWord).get());
  // The step is clamped at the target: from 95 toward 100 the value becomes 100, not 105.
  if (value < target)
    value = std::min(value + kWanderStep, target);
  else if (value > target)
    value = std::max(value - kWanderStep, target);
  script.localWords(0) = value;
  script.localWords(1) = countdown;
  return kScriptDoneGoOn;
}

int32_t SetOrAddRoomVector(guest::Rdram rdram, const RoomVectorCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const guest::addr_t axes[] = {copy.x, copy.y, copy.z};
  // Arguments follow in x, y, z order. Each is cut to a whole number before it is added, so adding
  // 0.9 changes nothing.
  for (const guest::addr_t axis : axes) {
    const auto whole = static_cast<float>(guest::trunc_w(args.next_float()));
    guest::store<float>(rdram, axis, mode != 0 ? guest::load<float>(rdram, axis) + whole : whole);
  }
  return kScriptDoneGoOn;
}

int32_t TenthOfDifference(guest::Rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float a = args.next_float();
  const float b = args.next_float();
  // The third argument is the destination: 20 and 50 store 3.
  args.next_var().set_float((b - a) / 10.0f);
  return kScriptDoneGoOn;
}

}  // namespace game
