// The star-power move overlays' shared block of script functions.

#include "battle_shared_1/star_power_block.h"

#include "calls/battle_actors.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "data/battle_shared_1.h"
#include "data/game_data.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace star_power_block {

// Gives scripts direct access to effects, the stage tint, the partner's animation and one NPC's
// collision size. The four spawn functions share one way of reading a point from the script
// arguments and differ in the effect and its fixed parameters. The tint is the one function here
// that runs over several calls, counting in a scratch word of the script; the others finish in a
// single call. The functions use no values of their own per copy, so changing a constant changes
// every copy registered at the end.
constexpr float kSparklesSize = 30.0f, kLargeSparklesSize = 40.0f;
constexpr int32_t kTintMode = 1;
constexpr uint8_t kBackgroundFollowsTint = 1;
constexpr int32_t kTintStep = 10, kFullTint = 230;
constexpr int32_t kAnimColumns = 5;
constexpr int32_t kPartnerFirstPart = 0;
constexpr int32_t kResizedNpc = 100;
constexpr int16_t kNpcCollisionSize = 32;

struct Point {
  float x, y, z;
};
// Consumes three script arguments as x, y and z. They are read into named locals first because C++
// does not fix the order in which function arguments are evaluated, and the script's order has to
// be kept.
Point read_point(ScriptInstance script) {
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace star_power_block

int32_t SpawnLargeSparklesAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_power_block;
  const Point p = read_point(script);
  effects::spawn_sparkles(rdram, 0, p.x, p.y, p.z, kLargeSparklesSize);
  return kScriptDoneGoOn;
}

int32_t SpawnSparklesAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_power_block;
  const Point p = read_point(script);
  effects::spawn_sparkles(rdram, 0, p.x, p.y, p.z, kSparklesSize);
  return kScriptDoneGoOn;
}

int32_t SpawnStarsShimmerAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_power_block;
  const Point p = read_point(script);
  effects::spawn_stars_shimmer(rdram, 5, p.x, p.y, p.z, 50.0f, 50.0f, 40, 30);
  return kScriptDoneGoOn;
}

int32_t SpawnEffect72At(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_power_block;
  const Point p = read_point(script);
  effects::spawn_effect_72(rdram, 4, p.x, p.y, p.z, 20.0f, 20.0f, 1.0f, 10, 15);
  return kScriptDoneGoOn;
}

// Raises the fourth colour component by 10 a call while the other three stay 0. The calls set 0,
// 10, 20 and so on; the 23rd sets 220, counts up to 230 and so sets 230 as well before it
// finishes.
int32_t RaiseStageTint(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  using namespace star_power_block;
  // Mode, background byte and colour are prepared once. The scratch word must be cleared here too,
  // since it is the only record of how far the tint has come.
  if (isInitialCall) {
    call::all_models_set_tint_mode(rdram, kTintMode);
    guest::store<uint8_t>(rdram, data::current_model_byte(rdram), kBackgroundFollowsTint);
    call::set_model_blend_color(rdram, 0, 0, 0, 0);
    script.scratch(0) = 0;
  }
  // The value shown is the one from before this call's step. It is at most 220 here, so the
  // narrowing to 8 bits loses nothing.
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(script.scratch(0)));
  const auto tint = static_cast<int32_t>(script.scratch(0)) + kTintStep;
  script.scratch(0) = static_cast<uint32_t>(tint);
  if (tint < kFullTint)
    return kScriptBlocked;
  // Sets the end value in the same call that reaches it; without this line the tint would stop at
  // 220.
  call::set_model_blend_color(rdram, 0, 0, 0, kFullTint);
  return kScriptDoneGoOn;
}

// The table holds one row of five 4-byte entries for each partner id, and the script argument
// picks the column.
int32_t SetPartnerAnimFromTable(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace star_power_block;
  ScriptArgs args(script);
  const int32_t column = args.next_int();
  const int32_t partner = player_stats(rdram).current_partner();
  // Partner 2 and column 3 give entry 2 * 5 + 3 = 13, at byte offset 52. The column has to lie
  // between 0 and 4: column 5 would land on the first entry of partner 3.
  const int32_t anim =
      guest::load<int32_t>(rdram, data::partner_anim_table + 4u * static_cast<uint32_t>(partner * kAnimColumns + column));
  call::change_actor_part_anim(rdram, actor_id::kPartner, kPartnerFirstPart, anim);
  return kScriptDoneGoOn;
}

// NPC 100 has to exist when the script calls this, because its record is written straight after
// the lookup. Height and diameter get the same value.
int32_t SetNpc100CollisionSize(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  using namespace star_power_block;
  const NpcRecord npc = call::find_npc_by_id(rdram, kResizedNpc);
  npc.collision_height() = kNpcCollisionSize;
  npc.collision_diameter() = kNpcCollisionSize;
  return kScriptDoneGoOn;
}

// Each pair of lines registers one function above, first its table with the counts, then the same
// table with the function and its size.
GUEST_COPY_COUNTS(kSpawnLargeSparklesAtCopies, kSpawnLargeSparklesAtCounts);
GUEST_COPY_FAMILY(kSpawnLargeSparklesAtCopies, SpawnLargeSparklesAt, kSpawnLargeSparklesAtSize)
GUEST_COPY_COUNTS(kSpawnSparklesAtCopies, kSpawnSparklesAtCounts);
GUEST_COPY_FAMILY(kSpawnSparklesAtCopies, SpawnSparklesAt, kSpawnSparklesAtSize)
GUEST_COPY_COUNTS(kSpawnStarsShimmerAtCopies, kSpawnStarsShimmerAtCounts);
GUEST_COPY_FAMILY(kSpawnStarsShimmerAtCopies, SpawnStarsShimmerAt, kSpawnStarsShimmerAtSize)
GUEST_COPY_COUNTS(kSpawnEffect72AtCopies, kSpawnEffect72AtCounts);
GUEST_COPY_FAMILY(kSpawnEffect72AtCopies, SpawnEffect72At, kSpawnEffect72AtSize)
GUEST_COPY_COUNTS(kRaiseStageTintCopies, kRaiseStageTintCounts);
GUEST_COPY_FAMILY(kRaiseStageTintCopies, RaiseStageTint, kRaiseStageTintSize)
GUEST_COPY_COUNTS(kSetPartnerAnimFromTableCopies, kSetPartnerAnimFromTableCounts);
GUEST_COPY_FAMILY(kSetPartnerAnimFromTableCopies, SetPartnerAnimFromTable, kSetPartnerAnimFromTableSize)
GUEST_COPY_COUNTS(kSetNpc100CollisionSizeCopies, kSetNpc100CollisionSizeCounts);
GUEST_COPY_FAMILY(kSetNpc100CollisionSizeCopies, SetNpc100CollisionSize, kSetNpc100CollisionSizeSize)

}  // namespace game
