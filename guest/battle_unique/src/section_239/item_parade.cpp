// Item overlay 239's parade of ten marchers and its spin of the player's targets.

#include "battle_unique/item_parade.h"
#include "../overlay_actors.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/script_api.h"
#include "data/battle_unique.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The marchers' places (three words each: x, y, z), their scales and their models, as
// the overlay's image brings them; the statics after the image.
GUEST_DATA(kItemOverlay239, 0x802A3E88, kParadePlaces, guest::addr_t)
GUEST_DATA(kItemOverlay239, 0x802A3F00, kParadeScales, guest::addr_t)
GUEST_DATA(kItemOverlay239, 0x802A3F28, kParadeModels, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802A3F58, kParadeEntities, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802A3F88, parade_march_offset, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802A3F90, parade_depth_offset, guest::Global<float>)

struct ParadeEntry : guest::Record<ParadeEntry, 0xC> {
  using Record::Record;
  GUEST_FIELD(int32_t, x, 0x0);
  GUEST_FIELD(int32_t, y, 0x4);
  GUEST_FIELD(int32_t, z, 0x8);
};

// The tables in guest memory are sized for this count: ten places of 12 bytes fill 0x78 bytes, up
// to where the scales begin, and ten scales of 4 bytes fill 0x28, up to the models. A higher count
// would read into the next table.
constexpr int32_t kMarchers = 10;
constexpr uint32_t kParadeStart = 0, kParadeMarching = 1, kParadeDone = 2;
constexpr float kParadeFirstOffset = -200.0f, kParadeDepth = 10.0f;
constexpr float kParadeStep = 6.0f, kParadeLastOffset = 320.0f;
constexpr uint32_t kDustEvery = 5, kDustMoveEvery = 3;
constexpr int32_t kMarchDustKind = 3, kStepDustKind = 2;
constexpr float kDustNear = 40.0f, kDustFar = 100.0f, kDustFarBack = 50.0f;

ParadeEntry parade_place(guest::Rdram rdram, int32_t i) { return ParadeEntry(rdram, data::kParadePlaces).at(i); }
guest::Field<int32_t> parade_entity(guest::Rdram rdram, int32_t i) {
  return guest::Field<int32_t>(rdram, data::kParadeEntities + 4 * static_cast<guest::addr_t>(i));
}

uint32_t parade_frame(guest::Rdram rdram) { return game_status(rdram).step_counter(); }

// The entity handles go into guest memory, not into script words, because the march and the final
// removal look up all ten of them again.
void parade_start(guest::Rdram rdram, ScriptInstance script) {
  data::parade_march_offset(rdram) = kParadeFirstOffset;
  data::parade_depth_offset(rdram) = kParadeDepth;
  for (int32_t i = 0; i < kMarchers; ++i) {
    const guest::addr_t model = guest::load<uint32_t>(rdram, data::kParadeModels + 4 * static_cast<guest::addr_t>(i));
    const int32_t entity = call::virtual_entity_make(rdram, model);
    parade_entity(rdram, i) = entity;
    const ParadeEntry place = parade_place(rdram, i);
    call::virtual_entity_place_int(rdram, entity, guest::trunc_w(static_cast<float>(place.x()) + kParadeFirstOffset),
                                   place.y(), guest::trunc_w(static_cast<float>(place.z()) + kParadeDepth));
    const float scale = guest::load<float>(rdram, data::kParadeScales + 4 * static_cast<guest::addr_t>(i));
    call::virtual_entity_resize(rdram, entity, scale, scale, 1.0f);
  }
  script.scratch(0) = kParadeMarching;
  // Word 1 names the marcher that raises the dust; the remainder keeps it a valid index from 0 to
  // 9.
  script.scratch(1) = parade_frame(rdram) % kMarchers;
}

// The dust a marcher raises where it walks: at its height near the start, further on
// at a random height below where it is.
void parade_march_dust(guest::Rdram rdram, float x, int32_t y, float z) {
  // At x = 120 the height is drawn with a limit of 120 - 50 = 70 and the dust goes to x = 40 - 120
  // = -80. At x = 30 the limit is 30 and x is kept. Only at x = 0 or less does the marcher's own
  // height count.
  float height = static_cast<float>(y);
  if (x > 0.0f)
    height = static_cast<float>(
        call::random_number(rdram, x > kDustFar ? guest::trunc_w(x - kDustFarBack) : guest::trunc_w(x)));
  const float dx = x > kDustNear ? kDustNear - x : x;
  effects::spawn_landing_dust(rdram, kMarchDustKind, dx, height, z, 0.0f);
}

// From -200 in steps of 6 the offset first reaches 320 on the 87th marching call, at 322. The
// offset is stored before the loop, so all the marchers and their dust use the new value.
void parade_march(guest::Rdram rdram, ScriptInstance script) {
  const float offset = data::parade_march_offset(rdram) + kParadeStep;
  data::parade_march_offset(rdram) = offset;
  const uint32_t frame = parade_frame(rdram);
  // The choice of marcher moves on every third frame and dust comes on every fifth. On frame 15
  // both happen, the choice first, so the dust belongs to the new marcher.
  if (frame % kDustMoveEvery == 0)
    script.scratch(1) = (script.scratch(1) + 1) % kMarchers;
  bool dusted = false;
  for (int32_t i = 0; i < kMarchers; ++i) {
    const ParadeEntry place = parade_place(rdram, i);
    const float x = static_cast<float>(place.x()) + data::parade_march_offset(rdram);
    const float z = static_cast<float>(place.z()) + data::parade_depth_offset(rdram);
    call::virtual_entity_place_int(rdram, parade_entity(rdram, i), guest::trunc_w(x), place.y(), guest::trunc_w(z));
    if (!dusted && static_cast<uint32_t>(i) == script.scratch(1) && frame % kDustEvery == 0) {
      parade_march_dust(rdram, x, place.y(), z);
      dusted = true;
    }
  }
  // Odd frames add a second kind of dust at a randomly picked marcher's place, independent of word
  // 1.
  if (frame % 2 != 0) {
    const ParadeEntry place = parade_place(rdram, call::random_number(rdram, kMarchers - 1));
    effects::spawn_landing_dust(rdram, kStepDustKind, static_cast<float>(place.x()) + data::parade_march_offset(rdram),
                                static_cast<float>(place.y()),
                                static_cast<float>(place.z()) + data::parade_depth_offset(rdram), 0.0f);
  }
  // This only changes the state; the removal waits for the next call, so the marchers stay at
  // their last places until then.
  if (data::parade_march_offset(rdram) >= kParadeLastOffset)
    script.scratch(0) = kParadeDone;
}

constexpr float kParadeSpinStep = 33.0f, kParadeSpinFull = 360.0f;
constexpr uint32_t kParadeNoTurnPart = 0x20;  // ActorPartRecord flags3: the part does not turn
constexpr uint32_t kParadeSpinCalls = 90;     // after the first

// The player's targets in their order, with the part each aims at; the count is read
// again for every target.
template <class Visit>
void for_each_parade_target(guest::Rdram rdram, Visit visit) {
  const BattleActor player = overlay_player(rdram);
  for (int32_t i = 0; i < player.target_count(); ++i) {
    // The loop index is a place in the order, which gives the entry to read, so targets are
    // visited in order and not as they are stored.
    const TargetEntry entry = player.target(player.target_order(i));
    const BattleActor actor = call::actor_from_id(rdram, entry.actor());
    if (!actor)
      continue;
    visit(actor, call::actor_part_by_index(rdram, actor, entry.part_index()));
  }
}

bool parade_target_turns(BattleActor actor, ActorPartRecord part) {
  // The part is tested before its flags are read, because the visitor passes it on unchecked.
  return actor.transparency_key() == 0 && part && (part.flags3() & kParadeNoTurnPart) == 0;
}

}  // namespace

int32_t battle_move_s239_RunItemParade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = kParadeStart;
  // Word 0 carries the state from call to call. A whole run takes 89 calls: one to start, 87 to
  // march and one to remove the entities and finish.
  switch (script.scratch(0)) {
    case kParadeStart:
      parade_start(rdram, script);
      return kScriptBlocked;
    case kParadeMarching:
      parade_march(rdram, script);
      return kScriptBlocked;
    case kParadeDone:
      for (int32_t i = 0; i < kMarchers; ++i)
        call::virtual_entity_remove(rdram, parade_entity(rdram, i));
      return kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}
GUEST_FUNCTION(kItemOverlay239, 0x802A123C, battle_move_s239_RunItemParade)

// Script word 1 counts the calls left after this one. A target whose actor is gone is
// passed over.
int32_t SpinTargetedEnemies(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    script.scratch(0) = 0;
    script.scratch(1) = kParadeSpinCalls;
  }
  for_each_parade_target(rdram, [&](BattleActor actor, ActorPartRecord part) {
    // The angle is wrapped, so 350 + 33 = 383 becomes 23. An actor listed with two parts that turn
    // would be turned twice in one call.
    if (parade_target_turns(actor, part))
      actor.yaw() = call::wrap_angle_360(rdram, actor.yaw() + kParadeSpinStep);
  });
  // The test comes after the turning, so a start value of 90 gives 91 turns: 91 * 33 = 3003
  // degrees, which is eight full turns and 123 degrees more.
  if (script.scratch(1) == 0)
    return kScriptDoneGoOn;
  script.scratch(1) -= 1;
  return kScriptBlocked;
}
GUEST_FUNCTION(kItemOverlay239, 0x802A1740, SpinTargetedEnemies)

int32_t battle_move_s239_SpinTargets(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = 0;
  bool turned = false;
  for_each_parade_target(rdram, [&](BattleActor actor, ActorPartRecord part) {
    // A target already at 360 is left alone, which is what lets the call end. The yaw is capped
    // and not wrapped, since wrapping would bring it back below 360 and keep it turning.
    if (!parade_target_turns(actor, part) || actor.yaw() >= kParadeSpinFull)
      return;
    const float yaw = actor.yaw() + kParadeSpinStep;
    actor.yaw() = yaw > kParadeSpinFull ? kParadeSpinFull : yaw;
    turned = true;
  });
  // From yaw 0, ten calls reach 330, the eleventh is capped at 360, and the twelfth turns nothing
  // and finishes. With no target able to turn, the first call finishes at once.
  return turned ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay239, 0x802A1848, battle_move_s239_SpinTargets)

}  // namespace game
