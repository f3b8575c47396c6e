// The NPC collision-height reader and the animation change that keeps the old one, shared
// by the rooms that carry them.

#include "room_shared_6/npc_field_accessors.h"

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int kNpcIdWord = 2, kAnimationWord = 4;  // the script's local words the pair reads

NpcRecord named_npc(guest::Rdram rdram, ScriptInstance script) {
  return call::find_npc_by_id(rdram, script.localWords(kNpcIdWord));
}

}  // namespace

int32_t StoreNpcCollisionHeight(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, args.next_int());
  if (npc)
    args.next_var().set_int(npc.collision_height());
  return kScriptDoneGoOn;
}

int32_t SetNpcAnimationSavingOld(guest::Rdram rdram, const SavedAnimationCopy& copy, ScriptInstance script, bool) {
  const NpcRecord npc = named_npc(rdram, script);
  const uint32_t old = npc.animation();
  npc.animation() = static_cast<uint32_t>(script.localWords(kAnimationWord).get());
  guest::store<uint32_t>(rdram, copy.saved_animation, old);
  return kScriptDoneGoOn;
}

int32_t RestoreSavedNpcAnimation(guest::Rdram rdram, const SavedAnimationCopy& copy, ScriptInstance script, bool) {
  named_npc(rdram, script).animation() = guest::load<uint32_t>(rdram, copy.saved_animation);
  return kScriptDoneGoOn;
}

}  // namespace game
