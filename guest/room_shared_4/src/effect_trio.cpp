// The effect trio, one shared source of the town rooms that carry it.

#include "room_shared_4/effect_trio.h"

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "effect_overlays/posed_figure.h"
#include "effect_overlays/side_image.h"
#include "effects_maps/effects.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace effect_trio {

// From 0, 25 calls reach 250 and the 26th passes 255, so the fade in takes 26 calls. The way down
// from 255 also takes 26.
constexpr int32_t kLevelStep = 10, kFullLevel = 255;
constexpr int32_t kPositionElement = 1;  // array elements 1, 2 and 3 hold x, y and z
constexpr float kTailScale = 1.0f;
constexpr int32_t kTailLifetime = 0;  // lives until it is dismissed
// The lead's shade by the argument 0, 1, 2; any other gives 0.
constexpr int32_t kShades[] = {0xC0, 0x80, 0x40};
constexpr int32_t kTailStill = 0, kTailCycleFive = 1, kTailCycleFour = 2;

// The room's words are what the trio's functions share: SpawnEffectTrio stores an effect's address
// in each, and the others load it from there on every call. A spawn must therefore come before any
// of them.
EffectObject effect_in(guest::Rdram rdram, guest::addr_t word) {
  return EffectObject(rdram, guest::load<uint32_t>(rdram, word));
}
Effect4EData lead_data(guest::Rdram rdram, guest::addr_t word) {
  return Effect4EData(rdram, effect_in(rdram, word).data());
}
Effect80Part tail_data(guest::Rdram rdram, guest::addr_t word) {
  return Effect80Part(rdram, effect_in(rdram, word).data());
}
// The script holds the coordinates as integers; axis 0, 1 or 2 picks x, y or z.
float position(guest::Rdram rdram, ScriptInstance script, int32_t axis) {
  return static_cast<float>(call::evt_resolve_int(
      rdram, script, ScriptArgWord::variable(VarSpace::ArrayWords, kPositionElement + axis).word));
}
// Adds a step to each of the lead's levels; the new first level.
int32_t step_levels(guest::Rdram rdram, guest::addr_t lead, int32_t step) {
  // Index 0 is the level the callers test; the rest are one for each joint of the figure.
  for (int i = 0; i < 1 + kPosedFigureJoints; ++i) {
    const Effect4EData data = lead_data(rdram, lead);
    data.levels(i) = data.levels(i) + step;
  }
  return lead_data(rdram, lead).levels(0);
}
void set_tail_cycle(guest::Rdram rdram, const TrioTailCopy& copy, int32_t mode) {
  tail_data(rdram, copy.tail).frame_mode() = mode;
}

}  // namespace effect_trio

// Only the lead fades in. The mid and tail effects are spawned on the first call and not touched
// again here, while the script stays blocked until the lead is at full level.
int32_t SpawnEffectTrio(guest::Rdram rdram, const TrioSpawnCopy& copy, ScriptInstance script, bool isInitialCall) {
  using namespace effect_trio;
  if (isInitialCall) {
    // The point is read afresh for each spawn.
    guest::store<uint32_t>(rdram, copy.lead,
                           effects::spawn_effect_4e(rdram, 0, position(rdram, script, 0), position(rdram, script, 1),
                                                    position(rdram, script, 2)));
    guest::store<uint32_t>(rdram, copy.mid,
                           effects::spawn_effect_54(rdram, 0, position(rdram, script, 0), position(rdram, script, 1),
                                                    position(rdram, script, 2)));
    guest::store<uint32_t>(rdram, copy.tail,
                           effects::spawn_effect_80(rdram, 0, position(rdram, script, 0), position(rdram, script, 1),
                                                    position(rdram, script, 2), kTailScale, kTailLifetime));
    // The levels are cleared before step_levels runs in this same call, so the first call already
    // ends with them at 10.
    for (int i = 0; i < 1 + kPosedFigureJoints; ++i)
      lead_data(rdram, copy.lead).levels(i) = 0;
  }
  // Only the first level is held at full; the others rise with it.
  if (step_levels(rdram, copy.lead, kLevelStep) < kFullLevel)
    return kScriptBlocked;
  // The last step leaves 260 in the first level, which is brought back to 255; the joints' levels
  // keep 260.
  lead_data(rdram, copy.lead).levels(0) = kFullLevel;
  return kScriptDoneGoOn;
}

// The mid and tail effects are asked to end once, on the first call, while the lead is faded down
// by hand and freed here when its first level reaches 0 or less.
int32_t DismissEffectTrio(guest::Rdram rdram, const TrioDismissCopy& copy, ScriptInstance, bool isInitialCall) {
  using namespace effect_trio;
  if (isInitialCall) {
    for (const guest::addr_t word : {copy.mid, copy.tail}) {
      const EffectObject effect = effect_in(rdram, word);
      // The request is OR-ed in so that the effect's other flags survive.
      effect.flags() = effect.flags() | kEffectEndRequest;
    }
  }
  if (step_levels(rdram, copy.lead, -kLevelStep) > 0)
    return kScriptBlocked;
  lead_data(rdram, copy.lead).levels(0) = 0;
  // The lead is freed only after the last write to its levels. The lead's setters may not run
  // again until another spawn has filled the word.
  call::free_effect_instance(rdram, effect_in(rdram, copy.lead));
  // SpawnEffectTrio does not write the hook id, so whatever adds the hook must have stored it in
  // this word before the fade ends.
  call::render_hook_remove(rdram, guest::load<int32_t>(rdram, copy.hook_id));
  return kScriptDoneGoOn;
}

int32_t SetTrioLeadPeriod(guest::Rdram rdram, const TrioLeadCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t period = args.next_int();
  effect_trio::lead_data(rdram, copy.lead).scroll_period() = period;
  return kScriptDoneGoOn;
}

int32_t SetTrioLeadShade(guest::Rdram rdram, const TrioLeadCopy& copy, ScriptInstance script, bool) {
  using namespace effect_trio;
  ScriptArgs args(script);
  const int32_t n = args.next_int();
  // The range is tested before the table is indexed: 1 gives 0x80, while -1 and 3 both give 0.
  const bool listed = n >= 0 && n < static_cast<int32_t>(std::size(kShades));
  lead_data(rdram, copy.lead).shade() = listed ? kShades[n] : 0;
  return kScriptDoneGoOn;
}

// The three tail setters take no script arguments; each writes its own fixed mode to the live tail
// effect.
int32_t SetTrioTailStill(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance, bool) {
  effect_trio::set_tail_cycle(rdram, copy, effect_trio::kTailStill);
  return kScriptDoneGoOn;
}

int32_t SetTrioTailCycleFive(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance, bool) {
  effect_trio::set_tail_cycle(rdram, copy, effect_trio::kTailCycleFive);
  return kScriptDoneGoOn;
}

int32_t SetTrioTailCycleFour(guest::Rdram rdram, const TrioTailCopy& copy, ScriptInstance, bool) {
  effect_trio::set_tail_cycle(rdram, copy, effect_trio::kTailCycleFour);
  return kScriptDoneGoOn;
}

}  // namespace game
