#include "battle_script_api/sound_sets.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "data/battle_core.h"
#include "data/game_data.h"

namespace game {

namespace sound_sets {

// What one kind of a sound set holds: two sound words, one sound word or one spacing.
struct Kind {
  int32_t first_sound;  // -1 for a spacing kind
  int32_t sounds;       // sound words of the kind
  int32_t spacing;      // -1 for a sound kind
};
constexpr Kind kKinds[] = {{0, 2, -1}, {2, 2, -1}, {4, 1, -1}, {5, 1, -1}, {-1, 0, 0}, {-1, 0, 1}};
constexpr uint32_t kKindCount = std::size(kKinds);

bool valid(int32_t kind) { return static_cast<uint32_t>(kind) < kKindCount; }

void put(ActorSoundSet set, int32_t kind, int32_t first, int32_t second) {
  const Kind& k = kKinds[kind];
  if (k.spacing >= 0) {
    set.spacings(k.spacing) = static_cast<uint16_t>(first);
    return;
  }
  set.sounds(k.first_sound) = static_cast<uint32_t>(first);
  if (k.sounds == 2)
    set.sounds(k.first_sound + 1) = static_cast<uint32_t>(second);
}

void copy(ActorSoundSet to, ActorSoundSet from, int32_t kind) {
  const Kind& k = kKinds[kind];
  if (k.spacing >= 0) {
    to.spacings(k.spacing) = from.spacings(k.spacing);
    return;
  }
  for (int32_t i = 0; i < k.sounds; ++i)
    to.sounds(k.first_sound + i) = from.sounds(k.first_sound + i);
}

ActorSoundSet table_row(guest::Rdram rdram, BattleActor actor) {
  return ActorSoundSet(rdram, data::kActorSoundTable).at(actor.type());
}

}  // namespace sound_sets

int32_t RestoreActorSoundSet(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (actor)
    call::restore_default_actor_sounds(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F6EC, RestoreActorSoundSet)

// All four words are read, also where the kind uses one value only.
int32_t SetActorSounds(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t kind = args.next_int();
  const int32_t first = args.next_int();
  const int32_t second = args.next_int();
  if (actor && sound_sets::valid(kind))
    sound_sets::put(actor.sounds(), kind, first, second);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F740, SetActorSounds)

// The kind comes back from the table row of the actor's type; its parts keep their sets.
int32_t ResetActorSounds(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t kind = args.next_int();
  args.next_int();
  args.next_int();
  if (actor && sound_sets::valid(kind))
    sound_sets::copy(actor.sounds(), sound_sets::table_row(rdram, actor), kind);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F838, ResetActorSounds)

int32_t SetPartSounds(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t index = args.next_int();
  const int32_t kind = args.next_int();
  const int32_t first = args.next_int();
  const int32_t second = args.next_int();
  if (!actor || !sound_sets::valid(kind))
    return kScriptDoneGoOn;
  const ActorPartRecord part = call::actor_part_by_index(script.rdram(), actor, index);
  if (part)
    sound_sets::put(part.sounds(), kind, first, second);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FA00, SetPartSounds)

// A new type counts as seen in this battle when the old one did. The sound sets stay.
int32_t ChangeActorType(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t type = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  if (call::actor_type_seen_for_actor(rdram, actor) != 0)
    call::mark_actor_type_seen_in_battle(rdram, type);
  actor.type() = static_cast<uint8_t>(type);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FB20, ChangeActorType)

}  // namespace game
