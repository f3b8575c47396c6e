// The model-inside-actor test, one shared source of the battle areas that carry it, and
// its copies.

#include "battle_shared_1/model_inside_actor.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/models.h"
#include "script_interpreter/native.h"

namespace game {

namespace model_inside_actor {

constexpr int32_t kAnswerWord = 2;
constexpr float kFootDrop = 1.5f;  // a body's cylinder stands this far below its position
constexpr uint32_t kLeftOut = 0x1;  // an enemy's or a part's flag

// Whether the cylinder of a body at `at`, `width` wide and `height` tall, holds the centre.
bool holds(guest::Rdram rdram, Vec3f at, uint8_t width, uint8_t height, Vec3f centre) {
  const float dx = at.x() - centre.x(), dz = at.z() - centre.z();
  const float sum = dx * dx + dz * dz;
  float distance = std::sqrt(sum);
  if (std::isnan(distance))
    distance = call::square_root_f(rdram, sum);
  const float tall = static_cast<float>(height);
  const float dy = ((tall + at.y()) - kFootDrop) - centre.y();
  return dy > 0.0f && tall > dy && static_cast<float>(width) * 0.5f > distance;
}

bool actor_holds(guest::Rdram rdram, BattleActor actor, Vec3f centre) {
  return holds(rdram, actor.position(), actor.size_x(), actor.size_y(), centre);
}

bool enemy_holds(guest::Rdram rdram, BattleActor enemy, Vec3f centre) {
  if (actor_holds(rdram, enemy, centre))
    return true;
  for (guest::addr_t at = enemy.first_part().address(); at != 0;) {
    const ActorPartRecord part(rdram, at);
    if ((part.flags() & kLeftOut) == 0 && (part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0 &&
        holds(rdram, part.world_position(), part.size_x(), part.size_y(), centre))
      return true;
    at = part.next();
  }
  return false;
}

bool any_body_holds(guest::Rdram rdram, Vec3f centre) {
  const BattleRecord battle = battle_record(rdram);
  for (const guest::addr_t at : {battle.player_actor(), battle.partner_actor()}) {
    if (at != 0 && actor_holds(rdram, BattleActor(rdram, at), centre))
      return true;
  }
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    const guest::addr_t at = battle.enemy_actors(slot);
    if (at == 0)
      continue;
    const BattleActor enemy(rdram, at);
    if ((enemy.flags() & kLeftOut) == 0 && enemy_holds(rdram, enemy, centre))
      return true;
  }
  return false;
}

}  // namespace model_inside_actor

int32_t IsModelInsideAnyActor(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace model_inside_actor;
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
  script.localWords(kAnswerWord) = 0;
  // No model in the slot the id leads to: nothing to hold.
  if (model.address() == 0)
    return kScriptDoneGoOn;
  if (any_body_holds(rdram, model.center()))
    script.localWords(kAnswerWord) = 1;
  return kScriptDoneGoOn;
}

GUEST_COPY_COUNTS(kIsModelInsideAnyActorCopies, kIsModelInsideAnyActorCounts);
GUEST_COPY_FAMILY(kIsModelInsideAnyActorCopies, IsModelInsideAnyActor, kIsModelInsideAnyActorSize)

}  // namespace game
