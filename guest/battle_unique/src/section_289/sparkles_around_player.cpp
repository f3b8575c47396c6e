// Section 289's move: twenty sparkles about where the player moves.

#include "../overlay_actors.h"
#include "battle_unique/move_effects.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kAroundSparkles = 20;
constexpr int32_t kAroundWidth = 30, kAroundHeight = 20;
constexpr float kAroundBack = 15.0f, kAroundFront = 5.0f;
constexpr float kAroundScale = 1.0f;
constexpr int32_t kAroundLife = 25;

}  // namespace

// Random numbers in the order x, y for each sparkle.
int32_t battle_move_s289_SpawnSparklesAroundPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  const Vec3f at = overlay_player(rdram).motion().goal();
  for (int32_t i = 0; i < kAroundSparkles; ++i) {
    const float x = static_cast<float>(call::random_number(rdram, kAroundWidth)) + at.x() - kAroundBack;
    const float y = static_cast<float>(call::random_number(rdram, kAroundHeight)) + at.y() - kAroundBack;
    const float z = at.z() + kAroundFront;
    effects::spawn_effect_69(rdram, 0, x, y, z, kAroundScale, kAroundLife);
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay289, 0x802A10A4, battle_move_s289_SpawnSparklesAroundPlayer)

}  // namespace game
