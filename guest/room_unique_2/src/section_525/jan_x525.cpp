// Room jan_x525's entity tilted upright and its partner scene.

#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "player_data/partner_npc.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/native.h"

namespace game {

namespace jan_x525_room {

// Rights a tilted entity and runs a short scene with the partner, both spread over repeated script
// calls. The tilt keeps its counter in scratch, while the scene keeps its state and the launched
// script's address in the room's data. The scene waits for the partner's bytecode, launches it,
// lets two calls pass, then turns partner and player and signals the launched script.
constexpr int32_t kTiltStart = -30;
constexpr int32_t kEntityLocal = 10;
constexpr int32_t kScenePriority = 0, kSceneState = 0x20;
constexpr float kSceneOffsetX = 10.0f;
constexpr float kFacing = 270.0f, kSpriteRotation = 180.0f;
enum SceneState : int32_t { kSceneIdle = 0, kSceneWaitA = 1, kSceneWaitB = 2, kSceneTurn = 3 };

}  // namespace jan_x525_room

int32_t jan_x525_TiltEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace jan_x525_room;
  if (isInitialCall)
    script.scratch(0) = static_cast<uint32_t>(kTiltStart);
  // The counter is both the angle written now and the progress: it runs from -30 to 0, so the 31st
  // call writes 0 and ends the function.
  const auto counter = static_cast<int32_t>(script.scratch(0));
  const Entity entity = call::entity_lookup(rdram, script.localWords(kEntityLocal).get());
  entity.rotation().x() = static_cast<float>(counter);
  entity.rotation().z() = static_cast<float>(counter);
  script.scratch(0) = static_cast<uint32_t>(counter + 1);
  return counter + 1 == 1 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kJanX525Section, 0x80240D0C, jan_x525_TiltEntity)

int32_t jan_x525_StartPartnerScene(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace jan_x525_room;
  auto state = data::jan_x525_scene_state(rdram);
  const PlayerRecord player = player_record(rdram);
  switch (state.get()) {
    case kSceneIdle: {
      const guest::addr_t bytecode = call::partner_descriptor_word_3c(rdram);
      // Without bytecode the state stays idle, so the lookup is repeated on the next call.
      if (bytecode == 0)
        break;
      state = kSceneWaitA;
      const ScriptInstance scene = call::launch_script(rdram, bytecode, kScenePriority, kSceneState);
      // Kept because the turn happens three calls later and has to reach this same script
      // instance.
      data::jan_x525_scene_script(rdram) = scene.address();
      // The scene gets its start position as whole numbers, cut toward zero, with x 10 units less
      // than the player's.
      scene.localWords(1) = guest::trunc_w(player.pos_x() - kSceneOffsetX);
      scene.localWords(2) = guest::trunc_w(player.pos_y().get());
      scene.localWords(3) = guest::trunc_w(player.pos_z().get());
      scene.localWords(12) = 1;
      break;
    }
    case kSceneWaitA:
    case kSceneWaitB:
      state = state + 1;
      break;
    case kSceneTurn:
      NpcRecord(rdram, data::partner_npc(rdram)).yaw() = kFacing;
      player.facing_heading() = kFacing;
      player.yaw() = kFacing;
      player.sprite_rotation() = kSpriteRotation;
      // Writes straight into the launched script's scratch, so that script must still exist at
      // this point.
      ScriptInstance(rdram, data::jan_x525_scene_script(rdram)).scratch(1) = 1;
      return kScriptDoneGoOn;
    default:
      break;
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kJanX525Section, 0x80240FC0, jan_x525_StartPartnerScene)

}  // namespace game
