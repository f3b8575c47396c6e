// One-argument forwarding script functions, shared by the rooms that reach a base
// operation with one value from their scripts.

#include "room_shared_9/forwarding_calls.h"

#include "calls/boot_core.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "script_interpreter/native.h"

namespace game {

// Gives scripts access to base operations that take one value. Each function reads a single
// integer argument, passes it unchanged to one call and lets the script go on without waiting.
// Nothing is written back to the script's variables, and no range is tested here, so the value has
// to be one the called operation accepts. No state is kept between calls.
int32_t RequestPartnerChange(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::partner_request_change(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

int32_t SetStageOverlayMode(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::stage_fx_set_draw_routine(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

int32_t CheckNpcById(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::find_npc_by_id_or_null(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

int32_t DestroyHudElementById(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::hud_element_destroy(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

int32_t SetLinkedEntityContentDone(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  call::entity_PrismBlock_retire_content(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

}  // namespace game
