// The moving effect 0x12 spawn and the actor type-group test, one shared source of the
// battle areas that carry the group.

#include "battle_shared_1/moving_effect_and_type_group.h"

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kMovingKind = 0;
constexpr double kStartRise = 5.0;
constexpr int8_t kShrinkingStatus = 10;
constexpr float kShrunkScale = 0.4f;
// Effect 0x12's data: the draw scale, 1.0 when an instance is made.
constexpr guest::addr_t kEffect12DrawScale = 0x28;

constexpr uint8_t kTypeWhileVariable8 = 71;  // in the group only while actor variable 8 is 1
constexpr uint8_t kFirstGroupType = 77, kLastGroupType = 100;
constexpr int32_t kGroupVariable = 8;

}  // namespace

int32_t SpawnMovingEffect12(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float x0 = args.next_float(), y0 = args.next_float(), z0 = args.next_float();
  const float x1 = args.next_float(), y1 = args.next_float(), z1 = args.next_float();
  const int32_t duration = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const auto raised = static_cast<float>(static_cast<double>(y0) + kStartRise);
  const EffectObject effect(rdram, effects::spawn_effect_12(rdram, kMovingKind, x0, raised, z0, x1, y1, z1, duration));
  if (actor.status_key() == kShrinkingStatus)
    guest::store<float>(rdram, effect.data() + kEffect12DrawScale, kShrunkScale);
  return kScriptDoneGoOn;
}

int32_t CheckActorTypeGroup(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t id = args.next_int();
  if (id == actor_id::kSelf)
    id = script.ownerActorId();
  const ScriptVar result = args.next_var();
  const BattleActor actor = call::actor_from_id(rdram, id);
  const uint8_t type = actor.type();
  const bool in_group = (type >= kFirstGroupType && type <= kLastGroupType) ||
                        (type == kTypeWhileVariable8 && actor.variables(kGroupVariable) == 1);
  result.set_int(in_group ? -1 : 0);
  return kScriptDoneGoOn;
}

}  // namespace game
