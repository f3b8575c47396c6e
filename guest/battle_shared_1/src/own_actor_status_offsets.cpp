// The own actor's status offsets, one shared source of every battle area that sets them.

#include "battle_shared_1/own_actor_status_offsets.h"

#include <array>

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int kOffsets = 4;  // display x and y, icons x and y

}  // namespace

int32_t SetOwnActorAdjustBytes(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  std::array<int32_t, kOffsets> values{};
  for (int32_t& value : values)
    value = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const ActorBlueprint blueprint = actor.blueprint();
  for (int i = 0; i < kOffsets; ++i) {
    // The default is read unsigned; only the low 8 bits of the difference are kept.
    const auto fallback = static_cast<uint8_t>(blueprint.status_icon_offset(i).get());
    actor.status_icon_correction(i) =
        static_cast<int8_t>(static_cast<uint32_t>(values[static_cast<size_t>(i)] - fallback) & 0xFF);
  }
  return kScriptDoneGoOn;
}

}  // namespace game
