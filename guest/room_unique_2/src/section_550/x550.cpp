// Room x550's fog: its colours, the full fog, the fog closing in and the background fog
// fading in.

#include "calls/entities_models.h"
#include "game_data/game_status.h"
#include "room_fog_setup.h"
#include "room_unique_2/x550_x552.h"
#include "script_interpreter/native.h"

namespace game {

namespace x550_room {

using room_fog_setup::FogSetup;
// Sets the room's fog, either at once through apply() or by two ramps that advance one step per
// script call. kColours leaves distances and background amount alone, while kFull sets the very
// values at which the ramps end: near 990, far 1000 and amount 240. Each ramp keeps its value in
// scratch word 1, resets it on the initial call and blocks until its end is reached.
constexpr FogSetup kColours{-1, 0, {16, 16, 16, 255}, {20, 20, 28}, false, 0, 0, {}, -1};
constexpr FogSetup kFull{990, 1000, {16, 16, 16, 255}, {20, 20, 28}, false, 0, 0, {}, 240};
constexpr int32_t kFogNear = 990, kFarStart = 1060, kFarEnd = 1000;
constexpr int32_t kAmountStep = 4, kAmountEnd = 240;

}  // namespace x550_room

int32_t x550_SetFogColours(guest::Rdram rdram, ScriptInstance, bool) {
  room_fog_setup::apply(rdram, x550_room::kColours);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX550Section, 0x80240030, x550_SetFogColours)

int32_t x550_SetFullFog(guest::Rdram rdram, ScriptInstance, bool) {
  room_fog_setup::apply(rdram, x550_room::kFull);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX550Section, 0x80240080, x550_SetFullFog)

int32_t x550_CloseInFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x550_room;
  if (isInitialCall)
    script.scratch(1) = static_cast<uint32_t>(kFarStart);
  // The step comes before the write, so the first call already sets 1059 and the 60th sets 1000
  // and finishes.
  int32_t v = static_cast<int32_t>(script.scratch(1)) - 1;
  int32_t result = kScriptBlocked;
  if (v <= kFarEnd) {
    v = kFarEnd;
    result = kScriptDoneGoOn;
  }
  script.scratch(1) = static_cast<uint32_t>(v);
  call::fog_distances_set(rdram, kFogNear, v);
  return result;
}
GUEST_SCRIPT_NATIVE(kX550Section, 0x802400EC, x550_CloseInFog)

int32_t x550_FadeInBackgroundFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x550_room;
  if (isInitialCall)
    script.scratch(1) = 0;
  // The amounts written are 4, 8 and so on up to 240, which again takes 60 calls.
  int32_t v = static_cast<int32_t>(script.scratch(1)) + kAmountStep;
  int32_t result = kScriptBlocked;
  // Holding the value at the end keeps a changed step from overshooting the final amount.
  if (v >= kAmountEnd) {
    v = kAmountEnd;
    result = kScriptDoneGoOn;
  }
  script.scratch(1) = static_cast<uint32_t>(v);
  game_status(rdram).background_status() = static_cast<int16_t>(v);
  return result;
}
GUEST_SCRIPT_NATIVE(kX550Section, 0x80240148, x550_FadeInBackgroundFog)

}  // namespace game
