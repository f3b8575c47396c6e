// The formation priority hand-over, one shared source of the three battle areas that
// carry the enemy kind.

#include "battle_shared_2/formation_priority.h"

#include <cstdio>

#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The copy's entry of a form: forms 1 to 4 are entries 0 to 3, forms 6 to 9 entries 4 to
// 7; -1 for a form without one.
int32_t formation_entry_index(int32_t form) {
  if (form >= 1 && form <= 4)
    return form - 1;
  if (form >= 6 && form <= 9)
    return form - 2;
  return -1;
}

}  // namespace

int32_t AdjustFormationPriority(guest::Rdram rdram, const AdjustFormationPriorityCopy& copy, ScriptInstance script,
                                bool) {
  ScriptArgs args(script);
  const int32_t form = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const int32_t index = formation_entry_index(form);
  // The game's code reads the actor whatever the form; without one, or for a form with no
  // entry, there is nothing to hand over.
  if (!actor || index < 0) {
    std::fprintf(stderr, "[WARN] No formation priority to hand over for form %d of actor 0x%X\n", form,
                 static_cast<uint32_t>(script.ownerActorId()));
    return kScriptDoneGoOn;
  }
  FormationEntry(rdram, copy.form_entries[static_cast<size_t>(index)]).priority_word() = actor.turn_priority();
  return kScriptDoneGoOn;
}

}  // namespace game
