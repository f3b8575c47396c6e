// The stage tint's alpha ramp and the player's HP and FP additions, shared sources of the
// move, item and star-power overlays that carry them.

#include "battle_shared_2/tint_and_player_points.h"

#include "calls/entities_models.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace tint_and_player_points {

constexpr int32_t kRampStep = 5, kRampEnd = 200;

// points + amount as a 32-bit sum, no more than the maximum, kept to its low byte.
void add_points(ScriptInstance script, guest::Field<int8_t> points, int8_t maximum) {
  ScriptArgs args(script);
  int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(int32_t{static_cast<int8_t>(points)}) +
                                     static_cast<uint32_t>(args.next_int()));
  if (maximum < sum)
    sum = maximum;
  points = static_cast<int8_t>(sum);
}

}  // namespace tint_and_player_points

int32_t RampStageTintAlpha(guest::Rdram rdram, const StageTintRampCopy& copy, ScriptInstance script,
                           bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = static_cast<uint32_t>(copy.start_alpha);
  const auto alpha = static_cast<int32_t>(script.scratch(0));
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
  const int32_t next = alpha - tint_and_player_points::kRampStep;
  script.scratch(0) = static_cast<uint32_t>(next);
  if (next > tint_and_player_points::kRampEnd)
    return kScriptBlocked;
  call::set_model_blend_color(rdram, 0, 0, 0, tint_and_player_points::kRampEnd);
  return kScriptDoneGoOn;
}

int32_t AddPlayerHP(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  tint_and_player_points::add_points(script, stats.hp(), stats.max_hp());
  return kScriptDoneGoOn;
}

int32_t AddPlayerFP(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  tint_and_player_points::add_points(script, stats.fp(), stats.max_fp());
  return kScriptDoneGoOn;
}

}  // namespace game
