// The iwa room of section 355: the defeated owner's blink.

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/effect_spawn.h"
#include "game_states/enemy_ai.h"
#include "room_unique_1/iwa_s355.h"
#include "script_interpreter/native.h"

namespace game {

namespace iwa_s355_blink {
constexpr uint32_t kDefeatSound = 0x3E5;
constexpr int32_t kBlinkFrames = 20, kStarsAt = 15, kPuffAt = 10;
}  // namespace iwa_s355_blink

// Blocks the script for 20 calls, counting scratch(1) from 20 down to 1. The last count is odd, so
// the NPC is left drawn when the script moves on.
int32_t iwa_s355_DefeatBlink(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace iwa_s355_blink;
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.scratch(1) = kBlinkFrames;
  }
  // Every test below uses the count as it was before this call's decrement, so 15 falls on the
  // sixth call and 10 on the eleventh.
  const auto n = static_cast<int32_t>(script.scratch(1));
  // Shown on odd counts, hidden on even ones.
  if ((n & 1) != 0)
    npc.flags() &= ~kNpcNotDrawn;
  else
    npc.flags() |= kNpcNotDrawn;
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z();
  if (n == kStarsAt) {
    // The halving is done before the cast, so a height of 25 lifts the sound and stars by 12.
    const float middle = y + static_cast<float>(npc.collision_height() / 2);
    call::sound_play_positional(rdram, kDefeatSound, 0, x, middle, z);
    effects::spawn_damage_stars(rdram, 1, x, middle, z, 0.0f, -1.0f, 0.0f, 10);
  }
  if (n == kPuffAt) {
    effects::spawn_effect_01(rdram, x, y + 10.0f, z + 10.0f);
    call::spawn_enemy_drops(rdram, enemy);
  }
  script.scratch(1) = static_cast<uint32_t>(n - 1);
  // Done is returned on the call that saw a count of 1; the count of 0 is stored but not acted on.
  return n - 1 == 0 ? kScriptDone : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kIwaS355Section, 0x80240118, iwa_s355_DefeatBlink)

}  // namespace game
