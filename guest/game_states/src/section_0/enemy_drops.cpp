// Defeat drops: an enemy's drop table turned into item entities scattered around the
// spot where it stood, twelve to a ring.

#include "game_states/enemy_drops.h"

#include "boot_core/random.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "entities_models/shadows.h"
#include "game_data/camera.h"
#include "game_data/game_save.h"
#include "game_data/player_stats.h"
#include "game_states/npc_record.h"
#include "guest/arith.h"
#include "recomp/main_section.h"
#include "script_interpreter/save_vars.h"

namespace game {

namespace {

constexpr int32_t kAbilityMoreHearts = 0x2B;
constexpr int32_t kAbilityMoreFlowers = 0x2C;
constexpr int32_t kAbilityCoinBonus = 0x19;
constexpr int32_t kAbilityDoubleCoins = 0x10;
constexpr int32_t kItemFlagsTested = 0x714;
constexpr int32_t kItemFlagsSet = 0x715;
// Each word of the table holds 32 flags.
constexpr int32_t kSaveFlagCount = 32 * static_cast<int32_t>(GameSaveRecord::kSaveFlagWords);
constexpr float kFractionScale = 32767.0f;

// The save flags the item entries name lie in the save's flag table; an index from the
// table that names a flag past it names none.
bool item_flag_in_table(int32_t base, int32_t index) { return index >= 0 && base + index < kSaveFlagCount; }

// Where the next drop goes: twelve to a ring around the spot, each 2 later than the last.
struct Scatter {
  float x, y, z;
  // The base is an angle in degrees and the stagger a delay that grows over all drops of one
  // defeat, across rings.
  int32_t base, ring = 0, slot = 0, stagger = 0;

  void drop(guest::Rdram rdram, int16_t item) {
    // Whole turns are added per ring, so the angle also tells rings apart. Starting from 90, the
    // first twelve drops run from 90 to 420 in steps of 30.
    call::make_item_entity(rdram, static_cast<int32_t>(item), x, y, z, kDropSpawnKind, stagger, base + 360 * ring, 0);
    base += 30;
    stagger += 2;
    if (++slot == 12) {
      slot = 0;
      ++ring;
      // The next ring restarts from a small offset instead of the camera angle: ring 1 begins at 8
      // + 360 = 368, ring 2 at 16 + 720 = 736.
      base = 8 * ring;
    }
  }
};

// The drops that spend the render budget and a shadow each are cut to what is left.
struct Limits {
  int32_t budget, shadows;
  int32_t limit(int32_t n, bool spend) {
    // Each drop costs 2 of the render budget and one shadow. With a budget of 15, 10 shadows and 9
    // drops wanted, 7 are granted; spending them leaves 1 and 3 for the next group.
    if (budget < 2 * n)
      n = budget / 2;
    if (shadows < n)
      n = shadows;
    if (spend) {
      budget -= 2 * n;
      shadows -= n;
    }
    return n;
  }
};

// The weighted item, or 0.
int16_t pick_item(guest::Rdram rdram, EnemyDropTable table) {
  // An item id of 0 ends the table early. The total includes entries whose flag will rule them out
  // below.
  int32_t total = 0;
  for (int32_t i = 0; i < kDropItemEntries && table.item_id(i) != 0; ++i)
    total += table.item_weight(i);
  const int32_t roll = call::random_number(rdram, total);
  int32_t sum = 0;
  for (int32_t i = 0; i < kDropItemEntries && table.item_id(i) != 0; ++i) {
    // The weight is added before the flag check, so the share of a ruled-out entry passes to the
    // next one allowed. With weights 50, 30 and 20 and the first ruled out, a roll of 40 picks the
    // second. If no allowed entry follows, the result is 0 and nothing drops.
    sum += table.item_weight(i);
    const int32_t flag = table.item_flag(i);
    if (flag >= 1 && item_flag_in_table(kItemFlagsTested, flag) &&
        call::save_flag_test(rdram, kItemFlagsTested + flag) != 0)
      continue;
    if (roll <= sum) {
      if (item_flag_in_table(kItemFlagsSet, flag))
        call::save_flag_set(rdram, kItemFlagsSet + flag);
      return table.item_id(i);
    }
  }
  return 0;
}

// Hearts or flowers: the first entry whose threshold the ratio meets and whose roll
// passes decides how many attempts succeed.
template <class Threshold, class Chance, class Attempts, class AttemptChance>
int32_t stat_drops(guest::Rdram rdram, float ratio, Threshold threshold, Chance chance, Attempts attempts,
                   AttemptChance attempt_chance) {
  // Thresholds and chances are fixed point, with 32767 standing for 1. A threshold of 16384 is met
  // when the stat is at about half of its maximum or lower.
  for (int32_t i = 0; i < kDropStatEntries; ++i) {
    if (!(static_cast<float>(threshold(i)) / kFractionScale >= ratio))
      continue;
    // A failed roll moves on to the next entry, so several entries can each get their try.
    if (!(static_cast<float>(call::random_number(rdram, 100)) <=
          static_cast<float>(chance(i)) / kFractionScale * 100.0f))
      continue;
    // Once an entry is chosen it is final, even if all of its attempts fail and the count is 0.
    int32_t n = 0;
    for (int32_t a = 0; a < attempts(i); ++a) {
      if (static_cast<float>(call::random_number(rdram, 100)) <=
          static_cast<float>(attempt_chance(i)) / kFractionScale * 100.0f)
        ++n;
    }
    return n;
  }
  return 0;
}

int32_t coin_range_roll(guest::Rdram rdram, EnemyDropTable table) {
  int32_t lo = table.coins_a(), hi = table.coins_b();
  // The two bounds may be stored in either order.
  if (hi < lo)
    std::swap(lo, hi);
  // A fixed amount returns without drawing a random number.
  if (lo >= 0 && hi == lo)
    return lo;
  // A negative lower bound makes empty results more likely: from -3 to 2, each roll below 0
  // becomes 0 coins.
  return std::max(lo + call::random_number(rdram, hi - lo), 0);
}

}  // namespace

void spawn_enemy_drops(guest::Rdram rdram, EnemyRecord enemy) {
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyDropTable table(rdram, enemy.drop_table());
  const PlayerStatsRecord stats = player_stats(rdram);
  // What is left of the render budget is measured once, before any drop is made, and Limits keeps
  // the account from there.
  Limits limits{kDropRenderBudget - data::render_task_count(rdram), 0};
  for (int32_t i = 0; i < kDropShadowSlots; ++i) {
    if (!call::shadow_lookup(rdram, i))
      ++limits.shadows;
  }
  // The first drop's direction is taken relative to the camera, a quarter turn from its yaw, so
  // the spread looks alike from any view.
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  Scatter scatter{npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height() / 2), npc.pos().z(),
                  guest::trunc_w(call::wrap_angle_360(rdram, camera_yaw + 90.0f))};
  const bool no_pickups = (enemy.flags() & kEnemyNoPickupDrops) != 0;

  // The table item and the bonus item bypass both the limits and the no-pickup flag.
  if (call::random_number(rdram, 100) < table.item_chance()) {
    if (const int16_t item = pick_item(rdram, table))
      scatter.drop(rdram, item);
  }
  if (status.bonus_item() != 0) {
    // Cleared as it is paid out, so the bonus drops for one enemy only.
    status.bonus_item() = 0;
    scatter.drop(rdram, kBonusItem);
  }

  const auto pickups = [&](float ratio, int32_t ability, int16_t item, auto threshold, auto chance, auto attempts,
                           auto attempt_chance) {
    int32_t n = stat_drops(rdram, ratio, threshold, chance, attempts, attempt_chance);
    // The ability adds its extra drops even when no table entry matched.
    if (call::is_ability_active(rdram, ability) != 0)
      n += 1 + call::random_number(rdram, 2);
    // The flag is applied after the rolls, so the same random numbers are drawn with or without
    // it.
    if (no_pickups)
      n = 0;
    n = limits.limit(n, true);
    for (int32_t i = 0; i < n; ++i)
      scatter.drop(rdram, item);
  };
  // Hearts come first and spend from the shared limits, so flowers and then coins get what
  // remains.
  pickups(
      static_cast<float>(stats.hp()) / static_cast<float>(stats.max_hp()), kAbilityMoreHearts, kHeartItem,
      [&](int32_t i) { return table.heart_threshold(i).get(); }, [&](int32_t i) { return table.heart_chance(i).get(); },
      [&](int32_t i) { return table.heart_attempts(i).get(); },
      [&](int32_t i) { return table.heart_attempt_chance(i).get(); });
  pickups(
      static_cast<float>(stats.fp()) / static_cast<float>(stats.max_fp()), kAbilityMoreFlowers, kFlowerItem,
      [&](int32_t i) { return table.flower_threshold(i).get(); },
      [&](int32_t i) { return table.flower_chance(i).get(); },
      [&](int32_t i) { return table.flower_attempts(i).get(); },
      [&](int32_t i) { return table.flower_attempt_chance(i).get(); });

  // The steps build on each other. A roll of 4 with 2 added coins and a bonus of 5 gives 4 + 2 + 2
  // = 8, tripled to 24 and doubled to 48, before the cap.
  int32_t coins = coin_range_roll(rdram, table) + status.coins_added();
  if (call::is_ability_active(rdram, kAbilityCoinBonus) != 0) {
    coins += status.coin_bonus() / 2;
    // The bonus is used up only when the ability pays it out; otherwise it stays in the status.
    status.coin_bonus() = 0;
  }
  if (status.coin_triple() != 0) {
    status.coin_triple() = 0;
    coins *= 3;
  }
  if (call::is_ability_active(rdram, kAbilityDoubleCoins) != 0)
    coins *= 2;
  coins = std::min(coins, kMaxCoinDrops);
  if (no_pickups)
    coins = 0;
  // Coins are the last group, so their cost need not be deducted.
  coins = limits.limit(coins, false);
  for (int32_t i = 0; i < coins; ++i)
    scatter.drop(rdram, kCoinItem);
}
GUEST_FUNCTION(guest::kMainSection, 0x80048280, spawn_enemy_drops)

int32_t count_enemy_coin_drops(guest::Rdram rdram, EnemyRecord enemy) {
  // Works out an amount without making drops: the bonus and triple fields are read but not
  // cleared. The coin range is rolled afresh, so for an open range the amount can differ from
  // another call's.
  const EncounterStatusRecord status = encounter_status(rdram);
  int32_t coins = coin_range_roll(rdram, EnemyDropTable(rdram, enemy.drop_table()));
  if (call::is_ability_active(rdram, kAbilityCoinBonus) != 0)
    coins += status.coin_bonus() / 2;
  if (status.coin_triple() != 0)
    coins *= 3;
  if (call::is_ability_active(rdram, kAbilityDoubleCoins) != 0)
    coins *= 2;
  // Added coins join after the multipliers here: a roll of 4, a bonus of 5, triple, double and 2
  // added coins give (4 + 2) * 3 * 2 + 2 = 38.
  coins += status.coins_added();
  if ((enemy.flags() & (kEnemyNoPickupDrops | kEnemyNoBlinkNoCoins)) != 0)
    coins = 0;
  return std::min(coins, kMaxCoinDrops);
}
GUEST_FUNCTION(guest::kMainSection, 0x80048D50, count_enemy_coin_drops)

}  // namespace game
