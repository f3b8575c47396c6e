// Defeat drops over seeded tables and random sequences, against a model written apart
// from the code: which items, hearts, flowers and coins drop, in which order, where and
// with which angle and timing; the coin count alone; and the bounds on what a table names.

#include <random>

#include "boot_core/random.h"
#include "calls/messages_items.h"
#include "encounter_fixture.h"
#include "entities_models/shadows.h"
#include "game_data/game_save.h"
#include "game_data/player_stats.h"
#include "game_states/enemy_drops.h"
#include "script_interpreter/save_vars.h"

namespace game::encounter_testing {
namespace enemy_drops_test {
namespace {

// Checks enemy drops by comparing the item entities requested by spawn_enemy_drops with a list
// predicted by a separate model. A host-side Table is copied into guest memory by write(), the
// Model turns the same values into Drop records, and spawned() rebuilds such records from the
// recorded calls. Both sides draw from the game's one random generator and change the same save
// flags, so the seed and flags must be put back between the two runs. The remaining tests pin down
// the angles, limits, flag bounds and coin count with fixed numbers.
struct Drop {
  int32_t item;
  float x, y, z;
  int32_t kind, stagger, angle, flag;
  bool operator==(const Drop&) const = default;
};
// GoogleTest finds this operator through the type's namespace and uses it to print mismatching
// drops in a readable form.
std::ostream& operator<<(std::ostream& os, const Drop& d) {
  return os << "{item " << d.item << " at " << d.x << "," << d.y << "," << d.z << " kind " << d.kind << " t "
            << d.stagger << " angle " << d.angle << " flag " << d.flag << "}";
}

// The drop table as the model sees it (host values).
struct Table {
  int item_chance = 0;
  // An id of 0 ends the list early, and a negative flag ties the item to no save flag.
  struct Item {
    int id, weight, flag;
  } items[8]{};
  // Thresholds and chances are fractions of 32767, so 32767 means 100 percent.
  struct Stat {
    int threshold, chance, attempts, attempt_chance;
  } hearts[8]{}, flowers[8]{};
  int coins_a = 0, coins_b = 0;
};

// The model: what the drops should be, drawing from the game's generator in the order
// the rules ask.
struct Model {
  guest::Rdram rdram;
  std::vector<int> flags_set;

  // The number and order of random draws are part of the result. An extra, missing or moved
  // random_number call shifts the later draws away from those of the code under test.
  std::vector<Drop> drops(const Table& t, float x, float y, float z, float camera_yaw, int hp, int max_hp, int fp,
                          int max_fp, uint32_t enemy_flags, int render_tasks, int free_shadows, int bonus_item,
                          int coins_added, int triple) {
    std::vector<Drop> out;
    // The first angle is the camera yaw plus 90, wrapped: yaw 10 gives 100.
    int base = static_cast<int>(wrap_angle_360(rdram, camera_yaw + 90.0f)), ring = 0, slot = 0, t_ = 0;
    const auto drop = [&](int item) {
      out.push_back({item, x, y, z, 4, t_, base + 360 * ring, 0});
      base += 30;
      t_ += 2;
      // After twelve drops 30 degrees apart, the next ring starts from 8 times its number, no
      // longer from the camera. The 13th drop gets angle 8 + 360 = 368 and stagger 24.
      if (++slot == 12) {
        slot = 0;
        ++ring;
        base = 8 * ring;
      }
    };
    // The flag table holds 2048 bits, so with a base of 0x714 (1812) the highest index accepted is
    // 235.
    const auto flag_ok = [](int b, int i) { return i >= 0 && b + i < 2048; };
    if (random_number(rdram, 100) < t.item_chance) {
      int total = 0, n = 0;
      while (n < 8 && t.items[n].id != 0)
        total += t.items[n++].weight;
      // This draw is made even when the list is empty and the total is 0.
      const int r = random_number(rdram, total);
      int sum = 0;
      for (int i = 0; i < n; ++i) {
        // The weight is added before the flag check, so a skipped item's share falls to the next
        // one. With weights 5 and 5, a draw of 3 and the first item's flag set, the second item
        // drops.
        sum += t.items[i].weight;
        if (t.items[i].flag >= 1 && flag_ok(0x714, t.items[i].flag) && save_flag_test(rdram, 0x714 + t.items[i].flag))
          continue;
        if (r <= sum) {
          drop(t.items[i].id);
          if (flag_ok(0x715, t.items[i].flag)) {
            flags_set.push_back(0x715 + t.items[i].flag);
            save_flag_set(rdram, 0x715 + t.items[i].flag);
          }
          break;
        }
      }
    }
    // The bonus item comes after the table's item and, like it, takes nothing from the render
    // budget or the shadows.
    if (bonus_item != 0)
      drop(0x93);
    // A counted drop costs two render tasks and one shadow. With 240 tasks in use the budget is 6,
    // enough for three drops.
    int budget = 246 - render_tasks, shadows = free_shadows;
    const auto cut = [&](int n, bool spend) {
      n = std::min(n, budget / 2 < n ? budget / 2 : n);
      n = std::min(n, shadows);
      if (spend) {
        budget -= 2 * n;
        shadows -= n;
      }
      return n;
    };
    // The first entry that passes both its threshold and its chance decides the count, even if its
    // attempts all fail and give 0; later entries are then not looked at.
    const auto stat = [&](const Table::Stat* entries, float ratio) {
      for (int i = 0; i < 8; ++i) {
        // Written as a negated test so that a ratio of 0/0, from a maximum of 0, fails it too:
        // comparisons with NaN are false, so the entry is skipped without a draw.
        if (!(entries[i].threshold / 32767.0f >= ratio))
          continue;
        if (!(static_cast<float>(random_number(rdram, 100)) <= entries[i].chance / 32767.0f * 100.0f))
          continue;
        int n = 0;
        for (int a = 0; a < entries[i].attempts; ++a)
          n += static_cast<float>(random_number(rdram, 100)) <= entries[i].attempt_chance / 32767.0f * 100.0f;
        return n;
      }
      return 0;
    };
    for (const auto& [entries, ratio, item] : {std::tuple{t.hearts, float(hp) / float(max_hp), 0x156},
                                               std::tuple{t.flowers, float(fp) / float(max_fp), 0x15B}}) {
      int n = stat(entries, ratio);
      // The count is cleared only after stat() has made its draws, which keeps the random sequence
      // the same with or without the flag.
      if (enemy_flags & 0x800000)
        n = 0;
      // Hearts go first and use up budget and shadows, so flowers and coins get what is left.
      n = cut(n, true);
      for (int i = 0; i < n; ++i)
        drop(item);
    }
    int lo = t.coins_a, hi = t.coins_b;
    if (hi < lo)
      std::swap(lo, hi);
    // Equal, non-negative bounds give a fixed count without a draw. Otherwise a negative result
    // becomes 0: with -3 as the lower bound, a draw of 2 gives -1 and so no coins.
    int coins = (lo >= 0 && lo == hi) ? lo : std::max(lo + random_number(rdram, hi - lo), 0);
    // The added coins are tripled as well, and the cap of 20 comes after both: (5 + 2) * 3 = 21
    // becomes 20. A negative total simply drops nothing.
    coins += coins_added;
    if (triple)
      coins *= 3;
    coins = std::min(coins, 20);
    if (enemy_flags & 0x800000)
      coins = 0;
    // Coins are the last kind, so there is nothing left to spend the budget for.
    coins = cut(coins, false);
    for (int i = 0; i < coins; ++i)
      drop(0x157);
    return out;
  }
};

class EnemyDropsTest : public EncounterTest {
 protected:
  void SetUp() override {
    EncounterTest::SetUp();
    for (uint32_t w = 0; w < GameSaveRecord::kSaveFlagWords; ++w)
      game_save(rdram).save_flags(static_cast<int32_t>(w)) = 0;
    // The model takes no badges into account, so none may be equipped.
    for (int32_t i = 0; i < 64; ++i)
      player_stats(rdram).equipped_badges(i) = 0;
    EnemyKind kind;
    kind.main = waiting_script();
    // The three coordinates differ, so a swapped axis would show up in the drop positions.
    set_up_room(group_list({{blueprints(settings_for(kind), {{12, 0, -40}}, 1), 1, 0x0101, 1}}));
    table = EnemyDropTable(rdram, alloc(EnemyDropTable::kSize));
    // The enemy points at the test's own table, so a later write() takes effect on the next spawn
    // without rebuilding the room.
    enemy(0, 0).drop_table() = table.address();
  }

  void write(const Table& t) {
    table.item_chance() = static_cast<uint8_t>(t.item_chance);
    for (int i = 0; i < 8; ++i) {
      table.item_id(i) = static_cast<int16_t>(t.items[i].id);
      table.item_weight(i) = static_cast<int16_t>(t.items[i].weight);
      table.item_flag(i) = static_cast<int16_t>(t.items[i].flag);
      table.heart_threshold(i) = static_cast<int16_t>(t.hearts[i].threshold);
      table.heart_chance(i) = static_cast<int16_t>(t.hearts[i].chance);
      table.heart_attempts(i) = static_cast<int16_t>(t.hearts[i].attempts);
      table.heart_attempt_chance(i) = static_cast<int16_t>(t.hearts[i].attempt_chance);
      table.flower_threshold(i) = static_cast<int16_t>(t.flowers[i].threshold);
      table.flower_chance(i) = static_cast<int16_t>(t.flowers[i].chance);
      table.flower_attempts(i) = static_cast<int16_t>(t.flowers[i].attempts);
      table.flower_attempt_chance(i) = static_cast<int16_t>(t.flowers[i].attempt_chance);
    }
    table.coins_a() = static_cast<int16_t>(t.coins_a);
    table.coins_b() = static_cast<int16_t>(t.coins_b);
  }

  // Returns what was recorded since the log was last cleared, so a test that spawns twice has to
  // clear it in between.
  std::vector<Drop> spawned() {
    std::vector<Drop> out;
    for (const RecordedCall& c : calls_to(call::make_item_entity.address))
      out.push_back({c.arg(0), c.farg(1), c.farg(2), c.farg(3), c.arg(4), c.arg(5), c.arg(6), c.arg(7)});
    return out;
  }
  int free_shadows() {
    int n = 0;
    for (int32_t i = 0; i < kShadowSlots; ++i)
      n += shadow_lookup(rdram, i) ? 0 : 1;
    return n;
  }

  EnemyDropTable table{nullptr, 0};
};

TEST_F(EnemyDropsTest, SeededTablesDropWhatTheModelDrops) {
  // The fixed seed repeats the same 300 rounds on every run, so a reported round number can be
  // reproduced.
  std::mt19937 gen(32);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
  const NpcRecord npc = find_npc_by_id(rdram, 1);
  const EnemyRecord e = enemy(0, 0);
  const EncounterStatusRecord es = encounter_status(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int round = 0; round < 300; ++round) {
    Table t;
    t.item_chance = pick(0, 3) == 0 ? 100 : pick(0, 100);
    const int items = pick(0, 8);
    // Ids start at 1 because 0 would end the list before the chosen number of items.
    for (int i = 0; i < items; ++i)
      t.items[i] = {pick(1, 0x100), pick(0, 10), pick(-1, 3)};
    for (auto* entries : {t.hearts, t.flowers}) {
      for (int i = 0; i < 8; ++i)
        entries[i] = {pick(0, 32767), pick(0, 32767), pick(0, 6), pick(0, 32767)};
    }
    t.coins_a = pick(-3, 12);
    t.coins_b = pick(-3, 12);
    write(t);
    for (int f = 0; f < 4; ++f) {
      if (pick(0, 3) == 0)
        save_flag_set(rdram, 0x714 + f);
      else
        save_flag_clear(rdram, 0x714 + f);
    }
    stats.max_hp() = static_cast<int8_t>(pick(1, 50));
    stats.hp() = static_cast<int8_t>(pick(0, stats.max_hp()));
    // The maximum may be 0, which forces the current value to 0 and exercises the 0/0 ratio.
    stats.max_fp() = static_cast<int8_t>(pick(0, 50));
    stats.fp() = static_cast<int8_t>(pick(0, std::max<int>(stats.max_fp(), 0)));
    const uint32_t flags = kEnemyNeverCulled | (pick(0, 5) == 0 ? kEnemyNoPickupDrops : 0u);
    e.flags() = flags;
    // About a quarter of the rounds sit close to the limit of 246, where the budget cuts the drops
    // or leaves room for none.
    const int render_tasks = pick(0, 3) == 0 ? pick(220, 246) : pick(0, 100);
    data::render_task_count(rdram) = render_tasks;
    const int bonus = pick(0, 3) == 0, added = pick(-2, 5), triple = pick(0, 3) == 0;
    es.bonus_item() = static_cast<int8_t>(bonus);
    es.coins_added() = static_cast<int16_t>(added);
    es.coin_triple() = static_cast<int8_t>(triple);
    const float yaw = static_cast<float>(pick(0, 359));
    cameras(rdram, data::current_camera_id(rdram)).yaw() = yaw;
    const uint32_t seed = static_cast<uint32_t>(gen());

    // The model first, from a copy of the save flags, then the code from the same seed.
    std::array<uint32_t, GameSaveRecord::kSaveFlagWords> flags_before;
    for (uint32_t w = 0; w < flags_before.size(); ++w)
      flags_before[w] = game_save(rdram).save_flags(static_cast<int32_t>(w));
    data::random_seed(rdram) = seed;
    Model model{rdram, {}};
    const std::vector<Drop> expected =
        model.drops(t, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height() / 2), npc.pos().z(),
                    yaw, stats.hp(), stats.max_hp(), stats.fp(), stats.max_fp(), flags, render_tasks, free_shadows(),
                    bonus, added, triple);
    std::array<uint32_t, GameSaveRecord::kSaveFlagWords> flags_model;
    // Keeps the flags as the model left them for the later comparison, and gives the code under
    // test the flags the model started from.
    for (uint32_t w = 0; w < flags_before.size(); ++w) {
      flags_model[w] = game_save(rdram).save_flags(static_cast<int32_t>(w));
      game_save(rdram).save_flags(static_cast<int32_t>(w)) = flags_before[w];
    }
    // The model has advanced the generator, so it is rewound to the round's seed before the real
    // call.
    data::random_seed(rdram) = seed;
    recorded_calls().clear();
    spawn_enemy_drops(rdram, e);
    ASSERT_EQ(spawned(), expected) << "round " << round;
    for (uint32_t w = 0; w < flags_before.size(); ++w)
      ASSERT_EQ(game_save(rdram).save_flags(static_cast<int32_t>(w)), flags_model[w]) << "round " << round;
    EXPECT_EQ(es.bonus_item(), 0);
    EXPECT_EQ(es.coin_triple(), 0);
  }
}

TEST_F(EnemyDropsTest, RingsOfTwelveAndTheRenderBudget) {
  Table t;
  // Equal bounds fix the count at 13: one full ring of twelve and the first drop of the next.
  t.coins_a = t.coins_b = 13;
  write(t);
  data::render_task_count(rdram) = 0;
  cameras(rdram, data::current_camera_id(rdram)).yaw() = 10.0f;
  spawn_enemy_drops(rdram, enemy(0, 0));
  const std::vector<Drop> drops = spawned();
  ASSERT_EQ(drops.size(), 13u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(drops[i].angle, 100 + 30 * i);
  EXPECT_EQ(drops[12].angle, 8 + 360);
  EXPECT_EQ(drops[12].stagger, 24);

  // With 240 render tasks last frame (a budget of 6) five hearts come down to three and
  // nothing follows.
  recorded_calls().clear();
  t.coins_a = t.coins_b = 5;
  // At 1 of 10 hit points the entry applies, and its full chances make all five attempts succeed.
  // The budget of 6 cuts them to three and leaves 0 for the coins.
  t.hearts[0] = {32767, 32767, 5, 32767};
  write(t);
  player_stats(rdram).hp() = 1;
  player_stats(rdram).max_hp() = 10;
  data::render_task_count(rdram) = 240;
  spawn_enemy_drops(rdram, enemy(0, 0));
  const std::vector<Drop> limited = spawned();
  ASSERT_EQ(limited.size(), 3u);
  for (const Drop& d : limited)
    EXPECT_EQ(d.item, kHeartItem);
}

TEST_F(EnemyDropsTest, AnItemsSaveFlagOutsideTheFlagTableIsNeitherTestedNorSet) {
  Table t;
  t.item_chance = 100;
  // Index 30000 is far past the 2048 flags, yet the item itself must still drop.
  t.items[0] = {0x80, 10, 30000};
  write(t);
  // The flag words past the table (the save's next fields) stay as they are.
  const addr_t past = game_save(rdram).address() + 0xFB0 + 4 * GameSaveRecord::kSaveFlagWords;
  guest::store<uint32_t>(rdram, past, 0);
  // Tries up to 20 times, since a single call may draw no item.
  for (int i = 0; i < 20 && spawned().empty(); ++i)
    spawn_enemy_drops(rdram, enemy(0, 0));
  ASSERT_FALSE(spawned().empty());
  EXPECT_EQ(spawned()[0].item, 0x80);
  EXPECT_EQ(guest::load<uint32_t>(rdram, past), 0u);
}

TEST_F(EnemyDropsTest, TheCoinCountAloneChangesNothing) {
  Table t;
  t.coins_a = t.coins_b = 4;
  write(t);
  const EncounterStatusRecord es = encounter_status(rdram);
  es.coin_triple() = 1;
  es.coins_added() = 2;
  // Here 4 is tripled and then 2 is added, giving 14. The model of spawn_enemy_drops adds first,
  // which would give 18, so the two orders are not interchangeable.
  EXPECT_EQ(count_enemy_coin_drops(rdram, enemy(0, 0)), 14) << "the bonus comes after the multipliers";
  EXPECT_EQ(es.coin_triple(), 1);
  enemy(0, 0).flags() |= kEnemyNoBlinkNoCoins;
  EXPECT_EQ(count_enemy_coin_drops(rdram, enemy(0, 0)), 0);
  es.coin_triple() = 0;
  data::render_task_count(rdram) = 0;
  // The drops are also limited by free shadows, so fewer than six would make the count below fail
  // for another reason.
  ASSERT_GE(free_shadows(), 6);
  spawn_enemy_drops(rdram, enemy(0, 0));
  EXPECT_EQ(spawned().size(), 6u) << "yet the drops still give its coins";
}

}  // namespace
}  // namespace enemy_drops_test
}  // namespace game::encounter_testing
