// Room fog set-ups, shared by the rooms and battle areas that fog their map models.

#include "room_shared_9/room_fog.h"

#include "calls/entities_models.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Holds fog presets and applies them from room scripts: a near and far distance, then a colour.
// One call only switches fog on, keeping whatever distances and colour were set before, while the
// others also load a preset. All finish in a single script step.
struct FogSetup {
  int32_t near, far;
  int32_t red, green, blue, alpha;
};
constexpr FogSetup kDarkBlue{980, 1000, 15, 5, 55, 255};
constexpr FogSetup kBlack{990, 1000, 0, 0, 0, 255};

}  // namespace

int32_t TurnOnRoomFog(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::fog_switch_on(rdram);
  return kScriptDoneGoOn;
}

int32_t SetupDarkBlueFog(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::fog_distances_set(rdram, kDarkBlue.near, kDarkBlue.far);
  call::fog_color_set(rdram, kDarkBlue.red, kDarkBlue.green, kDarkBlue.blue, kDarkBlue.alpha);
  call::fog_switch_on(rdram);
  return kScriptDoneGoOn;
}

// Entity models have fog settings of their own, so the preset is given twice; without the second
// half they would not share the map's fog.
int32_t SetupBlackFog(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  call::fog_switch_on(rdram);
  call::fog_distances_set(rdram, kBlack.near, kBlack.far);
  call::fog_color_set(rdram, kBlack.red, kBlack.green, kBlack.blue, kBlack.alpha);
  call::entity_model_fog_switch_on(rdram);
  call::entity_model_fog_distances_set(rdram, kBlack.near, kBlack.far);
  call::entity_model_fog_color_set(rdram, kBlack.red, kBlack.green, kBlack.blue, kBlack.alpha);
  return kScriptDoneGoOn;
}

}  // namespace game
