// The rumble and shimmer-burst script functions, one shared source of the battle areas
// that carry them.

#include "battle_shared_2/rumble_and_shimmer.h"

#include "calls/boot_core.h"
#include "calls/script_api.h"
#include "script_api/effect_natives.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The point as floats and the size as it stands.
struct Burst {
  float x, y, z;
  int32_t size;
};

Burst next_burst(ScriptInstance script) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const int32_t size = args.next_int();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), size};
}

}  // namespace

int32_t TriggerRumble(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t strength = args.next_int();
  const int32_t duration = args.next_int();
  call::request_vibration(rdram, strength, duration);
  return kScriptDoneGoOn;
}

int32_t SpawnStarsShimmerBurst(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const Burst b = next_burst(script);
  call::spawn_stars_shimmer_burst(rdram, b.x, b.y, b.z, b.size);
  return kScriptDoneGoOn;
}

int32_t SpawnStarsShimmerBurstAlt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const Burst b = next_burst(script);
  call::spawn_stars_shimmer_burst_alt(rdram, b.x, b.y, b.z, b.size);
  return kScriptDoneGoOn;
}

}  // namespace game
