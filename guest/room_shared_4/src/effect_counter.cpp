// The effect counter, one shared source of the rooms that carry it.

#include "room_shared_4/effect_counter.h"

#include "game_data/effects.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

int32_t IncrementEffectCounter(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, args.next_address());
  const OrbitedEffectData data(rdram, effect.data());
  data.counter() = guest::add32(data.counter(), 1);
  return kScriptDoneGoOn;
}

}  // namespace game
