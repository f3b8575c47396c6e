// Room x568's own asset names, and its looping sound placed at NPC 6.

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/room_loading.h"
#include "room_unique_2/x560_x568.h"
#include "script_interpreter/native.h"

namespace game {

// Fills the shared shape, collision and texture name buffers with this room's names, and
// separately places a looping sound at an NPC. The two functions share no state.
int32_t x568_init_room_asset_names(guest::Rdram rdram) {
  call::format_to_buffer(rdram, data::kMapShapeAssetName, data::x568_shape_name);
  call::format_to_buffer(rdram, data::kMapCollisionAssetName, data::x568_collision_name);
  call::format_to_buffer(rdram, data::kAreaTextureAssetName, data::x568_texture_name);
  return 0;
}
GUEST_FUNCTION(kX568Section, 0x80240000, x568_init_room_asset_names)

int32_t x568_PlaceLoopSoundAtNpc6(guest::Rdram rdram, ScriptInstance, bool) {
  constexpr uint32_t kLoopSound = 0x32E;
  // Reaches the NPC through the enemy that owns id 6, then by the id stored in that enemy's
  // record.
  const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, 6);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The position is read once per call, so the script has to call again for the sound to follow a
  // moving NPC.
  call::sound_loop_set_position(rdram, kLoopSound, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX568Section, 0x80240060, x568_PlaceLoopSoundAtNpc6)

}  // namespace game
