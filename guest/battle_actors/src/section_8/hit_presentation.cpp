/*
 * Works out the defence an attack meets and presents its outcome as damage numbers, a hit effect
 * and an action rating. Damage numbers use shared slots of effect handles and timers, while a
 * rating's handle, timer and streak are kept on the actor. The show functions fill these in, and
 * the tick functions must then be called regularly to count the timers down, end the effects and
 * drop the handles.
 */
#include "battle_actors/hit_presentation.h"

#include <algorithm>

#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "recomp/guest_record.h"

namespace game {

namespace {

constexpr int32_t kNoDefence = 255, kDefaultDefenceKey = 1;
constexpr int32_t kTopDefence = 99, kPiercedTopDefence = 999;

// The element bits of the attack flags and the defence keys they are looked up under, in
// the order they are tried.
struct ElementKey {
  uint32_t bit;
  uint32_t key;
};
constexpr ElementKey kElementKeys[] = {{0x2, 2},    {0x4, 3},    {0x8, 4},   {0x10, 7},   {0x40, 8},    {0x80, 9},
                                       {0x100, 10}, {0x200, 11}, {0x20, 12}, {0x800, 13}, {0x40000, 15}};

constexpr uint32_t kAttackFire = 0x2, kAttackOnParts = 0x20, kAttackKind4 = 0x4;

// Life counters of the effects: the effect ends on its own soon after they drop below 100.
struct DamageCountData : guest::Record<DamageCountData, 0x34> {
  using Record::Record;
  GUEST_FIELD(int32_t, life, 0x30);
};
struct RatingData : guest::Record<RatingData, 0x28> {
  using Record::Record;
  GUEST_FIELD(int32_t, life, 0x18);
  GUEST_FIELD(int32_t, rising, 0x24);  // 1 from creation until the rating has shown a while
};
constexpr int32_t kDamageCountEndingLife = 5, kDamageCountFrames = 40;
constexpr float kDamageCountSize = 10.0f, kDamageCountDrift = 55.0f;
constexpr int32_t kRatingFrames = 80, kRatingSettles = 60, kRatingEnds = 5, kRatingTopStreak = 2;
constexpr int32_t kHitDuration = 24;

DamageCountData damage_count_data(guest::Rdram rdram, uint32_t instance) {
  return DamageCountData(rdram, EffectObject(rdram, instance).data());
}
RatingData rating_data(guest::Rdram rdram, uint32_t instance) {
  return RatingData(rdram, EffectObject(rdram, instance).data());
}

void spawn_damage_count(guest::Rdram rdram, int32_t slot, float x, float y, float z, int32_t value, int32_t side) {
  // The spawn call is given the slot's own address, and the tick later reads the handle from that
  // slot. The timer is restarted along with it, so handle and timer belong to the same count.
  effects::spawn_effect_1e(rdram, 0, x, y, z, kDamageCountSize, side != 0 ? kDamageCountDrift : -kDamageCountDrift,
                           value, data::damage_count_effects(rdram, slot).address());
  data::damage_count_timers(rdram, slot) = kDamageCountFrames;
}

// Ends the count in slot 0 and frees the slot.
void reuse_slot_0(guest::Rdram rdram) {
  // The life is lowered first because the effect can only be reached through the handle that the
  // next line clears.
  damage_count_data(rdram, data::damage_count_effects(rdram, 0)).life() = kDamageCountEndingLife;
  data::damage_count_effects(rdram, 0) = 0;
}

// The next step of a streak, at most the top.
int8_t advanced(int32_t streak) { return static_cast<int8_t>(std::min(streak + 1, kRatingTopStreak)); }

}  // namespace

int32_t defense_for_attack_elements(guest::Rdram rdram, uint32_t, uint32_t table, uint32_t flags) {
  // This value means that nothing was found yet. The smallest matching entry wins: if key 2 gives
  // 2 and key 3 gives 0, flags 0x6 yield 0.
  int32_t best = kNoDefence;
  if (table != 0)
    for (const ElementKey& element : kElementKeys)
      if ((flags & element.bit) != 0)
        best = std::min(best, static_cast<int32_t>(call::table_lookup_or_key1(rdram, table, element.key)));
  // A missing table reads as an empty one here: its default lookup gives 0.
  if (best == kNoDefence && table != 0)
    best = std::min(best, static_cast<int32_t>(call::table_lookup_or_key1(rdram, table, kDefaultDefenceKey)));
  else if (best == kNoDefence)
    best = 0;
  // Piercing brings a positive defence down to 0, except that the top value goes up: 3 becomes 0,
  // 99 becomes 999, and -1 stays -1.
  if ((flags & kAttackPiercesDefence) != 0)
    best = best == kTopDefence ? kPiercedTopDefence : (best > 0 ? 0 : best);
  return best;
}
GUEST_FUNCTION(kBattleSection, 0x802662BC, defense_for_attack_elements)

void show_damage_count(guest::Rdram rdram, float x, float y, float z, int32_t value, int32_t side) {
  int32_t slot = 0;
  // A slot is free when its handle is 0, and the lowest free one is taken.
  while (slot < kDamageCountSlots && data::damage_count_effects(rdram, slot) != 0)
    ++slot;
  // With all slots busy the count in slot 0 gives way, whether or not it is the oldest.
  if (slot == kDamageCountSlots) {
    reuse_slot_0(rdram);
    slot = 0;
  }
  spawn_damage_count(rdram, slot, x, y, z, value, side);
}
GUEST_FUNCTION(kBattleSection, 0x802665AC, show_damage_count)

void show_damage_count_single(guest::Rdram rdram, float x, float y, float z, int32_t value, int32_t side) {
  // Only slot 0 is used here, so counts in the other slots are left as they are.
  if (data::damage_count_effects(rdram, 0) != 0)
    reuse_slot_0(rdram);
  spawn_damage_count(rdram, 0, x, y, z, value, side);
}
GUEST_FUNCTION(kBattleSection, 0x802664DC, show_damage_count_single)

void btl_tick_damage_counts(guest::Rdram rdram) {
  for (int32_t slot = 0; slot < kDamageCountSlots; ++slot) {
    const uint32_t instance = data::damage_count_effects(rdram, slot);
    if (instance == 0)
      continue;
    data::damage_count_timers(rdram, slot) -= 1;
    // The timer is lowered before this test, so a count started at 40 is ended by its 40th tick.
    // The slot is free from then on, while the effect plays out its remaining life without a
    // handle.
    if (data::damage_count_timers(rdram, slot) == 0) {
      damage_count_data(rdram, instance).life() = kDamageCountEndingLife;
      data::damage_count_effects(rdram, slot) = 0;
    }
  }
}
GUEST_FUNCTION(kBattleSection, 0x80266684, btl_tick_damage_counts)

void clear_damage_counts(guest::Rdram rdram) {
  // Only the bookkeeping is reset; the life counters are not written, so this does not end effects
  // that are still running.
  for (int32_t slot = 0; slot < kDamageCountSlots; ++slot) {
    data::damage_count_effects(rdram, slot) = 0;
    data::damage_count_timers(rdram, slot) = 0;
  }
}

void show_hit_effect(guest::Rdram rdram, BattleActor actor, float x, float y, float z, int32_t damage) {
  // Damage up to 2 gives size 0, 3 and 4 give 1, 5 to 8 give 2, and 9 or more gives 3. Only the
  // last branch below uses it.
  const int32_t size = damage < 3 ? 0 : damage < 5 ? 1 : damage < 9 ? 2 : 3;
  const auto flags = static_cast<uint32_t>(battle_record(rdram).attack_flags());
  // The first matching bit decides, so an attack with both 0x2 and 0x4 gets the effect for 0x2.
  if ((flags & kAttackFire) != 0)
    effects::spawn_effect_24(rdram, 0, x, y, z, 1.0f, kHitDuration);
  else if ((flags & kAttackOnParts) != 0)
    call::spawn_effect_on_actor_parts(rdram, actor);
  else if ((flags & kAttackKind4) != 0)
    effects::spawn_effect_5f(rdram, 0, x, y, z, 1.0f, kHitDuration);
  else
    effects::spawn_effect_43(rdram, 0, x, y, z, 1.0f, size);
}
GUEST_FUNCTION(kBattleSection, 0x802666E4, show_hit_effect)

void show_action_rating(guest::Rdram rdram, int32_t rating, BattleActor actor, float x, float y, float z) {
  const BattleActor player(rdram, battle_record(rdram).player_actor());
  // Gives the streak as it was and stores the next step, so repeated calls return 0, 1, 2, 2. It
  // works on the player's streak even when the rating is shown for another actor.
  const auto player_streak = [&] {
    const int8_t type = player.rating_streak();
    player.rating_streak() = advanced(type);
    return type;
  };
  // The rating types of ratings 1 to 4, and the streak each leaves when nothing was shown.
  constexpr int32_t kTypes[] = {4, 3, 2, 0};
  constexpr int8_t kFreshStreaks[] = {0, 0, 2, 0};
  int32_t type = 0;
  // As an unsigned number a negative rating is large, so it cannot reach the table lookups with r
  // - 1.
  const auto r = static_cast<uint32_t>(rating);
  // An actor holds one rating handle, so a rating still on show is ended before its handle is
  // overwritten. In this branch ratings 1 to 4 leave the streak alone, whereas a rating shown
  // afresh sets it.
  if (actor.rating_effect() != 0) {
    rating_data(rdram, actor.rating_effect()).life() = 0;
    type = actor.rating_streak();
    if (r == 0)
      actor.rating_streak() = advanced(type);
    else if (r <= 4)
      type = kTypes[r - 1];
    else if (r == 5)
      type = player_streak();
  } else if (r == 0) {
    // The type stays 0 for this first one. Another rating 0 while it still shows gets type 1, and
    // later ones get type 2.
    actor.rating_streak() = 1;
  } else if (r <= 4) {
    type = kTypes[r - 1];
    actor.rating_streak() = kFreshStreaks[r - 1];
  } else if (r == 5) {
    type = player_streak();
  }
  actor.rating_effect() = effects::spawn_effect_48(rdram, type, x, y, z - 10.0f, 12.0f, 90);
  actor.rating_timer() = kRatingFrames;
}
GUEST_FUNCTION(kBattleSection, 0x802667F0, show_action_rating)

void reset_rating_streak(guest::Rdram, BattleActor actor) { actor.rating_streak() = 0; }
GUEST_FUNCTION(kBattleSection, 0x80266970, reset_rating_streak)

void btl_tick_rating_effects(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const auto tick = [&](uint32_t address) {
    const BattleActor actor(rdram, address);
    if (!actor)
      return;
    // Both tests come before the timer is lowered, so each value is met once. From a start of 80,
    // the 21st tick sees 60 and clears rising, and the 76th sees 5 and ends the effect.
    if (actor.rating_timer() == kRatingSettles && actor.rating_effect() != 0)
      rating_data(rdram, actor.rating_effect()).rising() = 0;
    if (actor.rating_timer() == kRatingEnds && actor.rating_effect() != 0) {
      rating_data(rdram, actor.rating_effect()).life() = 0;
      actor.rating_effect() = 0;
    }
    // The timer runs on after the handle is dropped and rests at 0.
    if (actor.rating_timer() > 0)
      actor.rating_timer() -= 1;
  };
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    tick(battle.enemy_actors(slot).get());
  tick(battle.player_actor());
  tick(battle.partner_actor());
}
GUEST_FUNCTION(kBattleSection, 0x80266978, btl_tick_rating_effects)

}  // namespace game
