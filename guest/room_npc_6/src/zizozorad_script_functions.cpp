// The ground spell casters' rooms' two script functions, one body each for every room's
// copy, and their registration in the rooms.

#include "room_npc_6/zizozorad_script_functions.h"

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Puts the caster's NPC back to a plain look from a room's script. Both functions restore full
// opacity and finish in one call, but only the restart also touches the behaviour's state, timer
// and animation.
constexpr uint8_t kOpaque = 255;
constexpr int32_t kRestartAnimation = 2;
constexpr int32_t kNoImageEffect = 0;

}  // namespace

// Sends the behaviour back to the start of roaming from whatever state it was in. The timer is
// cleared so that no count left by the interrupted state carries over.
int32_t ZizozoradAI_Restart(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.base_alpha() = kOpaque;
  npc.state_timer() = 0;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kRestartAnimation).get());
  ai_state(script) = kAiRoamBegin;
  return kScriptDoneGoOn;
}

// Clears the sprite's image effect as well as the opacity, and leaves ai_state alone, so the
// behaviour carries on where it was.
int32_t ZizozoradAI_ResetAppearance(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  npc.base_alpha() = kOpaque;
  call::npc_sprite_apply_imgfx_simple(rdram, npc.sprite_instance(), kNoImageEffect, 0, 0, 0, 0, 0);
  return kScriptDoneGoOn;
}

GUEST_COPY_COUNTS(kZizozoradAIRestartCopies, kZizozoradAIRestartCounts);
GUEST_COPY_FAMILY(kZizozoradAIRestartCopies, ZizozoradAI_Restart)
GUEST_COPY_COUNTS(kZizozoradAIResetAppearanceCopies, kZizozoradAIResetAppearanceCounts);
GUEST_COPY_FAMILY(kZizozoradAIResetAppearanceCopies, ZizozoradAI_ResetAppearance)

}  // namespace game
