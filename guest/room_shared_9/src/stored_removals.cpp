// The script functions that remove a render hook or free an effect their overlay kept.

#include "room_shared_9/stored_removals.h"

#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

int32_t RemoveStoredRenderHook(guest::Rdram rdram, const StoredRemovalCopy& copy, ScriptInstance, bool) {
  call::render_hook_remove(rdram, guest::load<int32_t>(rdram, copy.stored_word));
  return kScriptDoneGoOn;
}

int32_t FreeStoredEffect(guest::Rdram rdram, const StoredRemovalCopy& copy, ScriptInstance, bool) {
  call::free_effect_instance(rdram, EffectObject(rdram, guest::load<guest::addr_t>(rdram, copy.stored_word)));
  return kScriptDoneGoOn;
}

}  // namespace game
