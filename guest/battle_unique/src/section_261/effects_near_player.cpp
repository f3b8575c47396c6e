// Section 261's move: an effect beside the player, in two forms.

#include "../overlay_actors.h"
#include "battle_unique/move_effects.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Spawns one effect at a fixed offset from where the player stands when the command runs, then
// lets the script go on. The two commands share the offset and the lifetime and differ in the
// effect spawned. A player at (100, 0, 10) gets it at (120, 15, 15).
constexpr float kNearPlayerRight = 20.0f, kNearPlayerUp = 15.0f, kNearPlayerFront = 5.0f;
constexpr int32_t kNearPlayer2dKind = 6, kNearPlayerLife = 20;
constexpr float kNearPlayerScale = 1.0f;

}  // namespace

// This form passes a kind number where the other passes a scale.
int32_t SpawnEffect2DNearPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  const Vec3f at = overlay_player(rdram).position();
  effects::spawn_effect_2d(rdram, 0, at.x() + kNearPlayerRight, at.y() + kNearPlayerUp, at.z() + kNearPlayerFront,
                           kNearPlayer2dKind, kNearPlayerLife);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay261, 0x802A1000, SpawnEffect2DNearPlayer)

int32_t battle_move_s261_SpawnEffectNearPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  const Vec3f at = overlay_player(rdram).position();
  effects::spawn_effect_2e(rdram, 0, at.x() + kNearPlayerRight, at.y() + kNearPlayerUp, at.z() + kNearPlayerFront,
                           kNearPlayerScale, kNearPlayerLife);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay261, 0x802A1074, battle_move_s261_SpawnEffectNearPlayer)

}  // namespace game
