// Items of every spawn kind created over a floor of colliders and stepped frame by frame
// through the item update, against a small model of the launch, flight, bounces,
// lifetime, touch and rewards written here from the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/game_data.h"
#include "data/messages_items.h"
#include "item_fixture.h"
#include "messages_items/item_entities.h"

namespace game::item_testing {
namespace item_motion_test {
namespace {

// std::fmod keeps the sign of its argument, hence the second step: 450 becomes 90, while -105
// stays -105 and is then raised to 255.
float wrap(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

struct Stats {
  // The defaults sit next to the limits. Coins and star points are one short of their caps of 999
  // and 100, HP has room to grow, and FP is already full, so one reward of each sort covers both
  // the growing and the capped case.
  int32_t coins = 998, total = 5, hp = 5, max_hp = 10, fp = 10, max_fp = 10, star_points = 99, counter = 0;
  bool operator==(const Stats&) const = default;
};

// The world as the model sees it.
struct ModelWorld {
  Dice dice;
  float px = 1000.0f, py = 0.0f, pz = 1000.0f;
  // The countdown belongs to the world, while ItemModel::grace says whether one item still waits
  // for it. ModelWorld is passed to run by value, so each run starts from 30 again.
  int32_t grace = 30;
  bool pickup_active = false;
  Stats stats;
  std::vector<int32_t> sounds;
};

// An aggregate whose first ten fields, item to grace, are filled by position in run. Moving one of
// them means changing that list too; the later fields rely on their defaults.
struct ItemModel {
  int32_t item;
  int8_t kind;
  uint32_t flags;
  int32_t delay;
  int16_t toss;
  float x, y, z;
  bool hidden, grace;
  bool alive = true, pickup = false;
  int state = 0;
  float vy = 0, g = 0, vx = 0, vz = 0, heading = 0;
  // collectable stays 0 while the item rises, so a fresh toss cannot be picked up on its way up.
  int32_t frames = 0, collectable = 0;

  bool has(uint32_t bit) const { return (flags & bit) != 0; }

  // Besides returning a heading this raises vy by 4 for items 16 to 218, so start must set vy
  // before the call. The number and order of draws are part of the result, since run compares the
  // final generator states.
  float random_heading(ModelWorld& w) {
    const float yaw = kind == 23 ? 90.0f : 0.0f;
    auto side = [&](int32_t span) {
      // The two draws go into named variables because C++ leaves the evaluation order inside one
      // expression open. With a span of 120 and no yaw the result is 30 to 150 or -150 to -30,
      // depending on the first draw.
      const int32_t r = w.dice.roll(10000);
      const int32_t spread = w.dice.roll(span);
      return yaw + static_cast<float>((r < 5000 ? 90 : -90) + spread - span / 2);
    };
    if (item >= 16 && item <= 218) {
      const int32_t r = w.dice.roll(10000);
      const int32_t spread = w.dice.roll(30);
      vy += 4.0f;
      // The side is 105 or -105 and the spread adds -15 to 15. A first draw of 7000 and a spread
      // of 10 give -105 + 10 - 15 = -110, which wraps to 250.
      return wrap(yaw + static_cast<float>((r < 5000 ? 105 : -105) + spread - 15));
    }
    if (item == 342 || item == 344 || item == 346)
      return wrap(yaw + static_cast<float>(90 + w.dice.roll(120) - 60));
    if (item == 343)
      return wrap(side(120));
    if ((item == 345 && kind == 23) || item == 348)
      return wrap(side(60));
    // Kind 23 was taken by the branch above, so this is item 345 of the other kinds: -150 to -30,
    // or 210 to 330 after wrapping.
    if (item == 345)
      return wrap(yaw + static_cast<float>(-90 + w.dice.roll(120) - 60));
    if (item == 347)
      return wrap(yaw + static_cast<float>(-90 + w.dice.roll(120) + 60));
    // The remaining items, such as 500, make no draw here and ignore the camera yaw, but start
    // still draws their speed.
    return 0.0f;
  }

  // Takes one whole update: it sets the velocities and shows the item but leaves the position
  // alone, so the first movement comes on the next update.
  void start(ModelWorld& w) {
    hidden = false;
    vy = has(0x1000000) ? 16.0f : has(0x10000) ? 14.0f : 12.0f;
    g = 2.0f;
    float speed;
    if (toss >= 0) {
      heading = wrap(static_cast<float>(toss));
      // The toss angle also carries speed through an integer division. An angle of 450 is one full
      // turn plus 90, giving a heading of 90 and a speed of 1.5 + 1 * 0.25 = 1.75; an angle of 30
      // gives 1.5.
      speed = has(0x40000000) ? 2.1f : static_cast<float>(1.5 + (toss / 360) * 0.25);
    } else {
      heading = random_heading(w);
      // Drawn after the heading. A roll of 800 adds 0.8, so the speed is 2.3, or 2.8 with bit
      // 0x1000000.
      speed = static_cast<float>((has(0x1000000) ? 2.0 : 1.5) + w.dice.roll(2000) / 1000.0);
    }
    const float radians = heading * 6.28318f / 360.0f;
    vx = speed * std::sin(radians);
    vz = -speed * std::cos(radians);
    frames = kind == 23 ? (has(0x400000) ? 20 : 17) : 180;
    if (kind == 23) {
      // Set after random_heading has run, so the extra 4 for items 16 to 218 is replaced and not
      // added.
      vy = 15.0f;
      g = 1.6f;
    }
    if (kind == 20) {
      // This kind goes straight up and move collects it at the top. With vy 12 and gravity 2 the
      // speed reaches 0 on the sixth move, 30 above the start and long before the 60 frames are
      // over.
      frames = 60;
      vx = vz = 0.0f;
    }
    if (kind == 12 || kind == 16) {
      // These kinds start still and can be touched at once. Gravity stays at 2, so they fall from
      // the next update on unless bit 0x2000 holds them.
      vy = vx = vz = 0.0f;
      collectable = 1;
    }
    state = 1;
  }

  // More than a query, because it also runs the grace period; call it at most once per item and
  // frame. A hidden item or a running pickup returns early and leaves the countdown alone.
  bool touched(ModelWorld& w) {
    if (w.pickup_active || hidden)
      return false;
    const float dx = x - w.px, dz = z - w.pz;
    const bool near = std::sqrt(dx * dx + dz * dz) < 13.5f + 6.0f && w.py <= y + 27.0f && y <= w.py + 19.0f;
    if (!near) {
      // Leaving the item's reach ends its grace for good, so the next contact collects it without
      // a wait.
      grace = false;
      return false;
    }
    if (!grace)
      return true;
    // Thirty contacts bring the count from 30 to 0 and return false; the 31st finds 0 and
    // collects.
    if (w.grace != 0) {
      --w.grace;
      return false;
    }
    grace = false;
    return true;
  }

  void reward(ModelWorld& w) {
    Stats& s = w.stats;
    const int32_t id = kind == 23 ? -1 : item;
    if (id == 343) {
      s.coins = std::min(s.coins + 1, 999);
      // The total has its own cap, so it goes on rising after the coins have stopped at 999.
      s.total = std::min(s.total + 1, 99999);
      w.sounds.push_back(0x211);
    } else if (id == 342 || id == 347) {
      int32_t& value = id == 342 ? s.hp : s.fp;
      const int32_t max = id == 342 ? s.max_hp : s.max_fp;
      // This sound comes first and is left out when the value is already full. With the default
      // stats item 342 gives 0x2056 then 0x213, while item 347 gives just 0x217.
      if (value < max)
        w.sounds.push_back(0x2056);
      value = std::min(value + 1, max);
      w.sounds.push_back(id == 342 ? 0x213 : 0x217);
    } else if (id == 346) {
      s.hp = s.max_hp;
      s.fp = s.max_fp;
      w.sounds.push_back(0x213);
    } else if (id == 345) {
      s.star_points = std::min(s.star_points + 1, 100);
      w.sounds.push_back(0x211);
    }
  }

  void collect(ModelWorld& w) {
    if (item == 348)
      ++w.stats.counter;
    // These items become a pickup and stay alive, and pickup_active then holds back the others.
    // The rest are rewarded and removed at once; an item without a reward, such as 500, simply
    // disappears.
    if ((item >= 16 && item <= 218) || (item >= 224 && item <= 340) || item == 348) {
      pickup = true;
      w.pickup_active = true;
      return;
    }
    reward(w);
    alive = false;
  }

  int32_t bounce_sound() const {
    if (item >= 224 && item <= 340)
      return 0x21B;
    if (item >= 16 && item <= 218)
      return 0x21A;
    if (item == 342 || item == 344 || item == 346)
      return 0x214;
    if (item == 343 || item == 345)
      return 0x212;
    return item == 347 ? 0x218 : item == 348 ? 0x219 : -1;
  }

  void move(ModelWorld& w) {
    // Touch is tested first, at the position the last frame left behind. An item touched on the
    // very frame its time would run out is therefore still collected.
    if (kind != 20 && kind != 23 && collectable != 0 && touched(w))
      return collect(w);
    if (!has(0x200)) {
      // The count may reach 0 and the item lives on; it goes when the count would drop below. A
      // count of 180 allows 180 moves and the 181st removes the item.
      if (--frames < 0) {
        alive = false;
        return;
      }
    }
    const float before = y;
    if (!has(0x2000)) {
      // Gravity is applied before the height changes, so a launch speed of 12 lifts the item by 10
      // on its first move. The fall is held to 16 per frame.
      vy -= g;
      vy = std::max(vy, -16.0f);
      y += vy;
      x += vx;
      z += vz;
    }
    // Bit 0x2000 above may skip the motion, but this test still looks at the speed.
    if (kind == 20 && vy <= 0.0f)
      return collect(w);
    if (!has(0x10000000) && kind != 20 && vy <= 0.0f) {
      // Set as soon as the item stops rising, before any contact with the floor, so it can be
      // caught in the air from the next frame on.
      collectable = 1;
      // The floor is the plane y = 0: kind 23 meets it below 0, the others when the
      // probe from 12 above the last height down to the new one reaches past it.
      const bool hit = kind == 23 ? y < 0.0f : (y < 0.0f && before + 12.0f >= 0.0f);
      if (hit) {
        y = 0.0f;
        // Divided as a double and narrowed afterwards, because the result is compared exactly.
        // Landing at 14 rebounds at 11.2. Landing at 3 would give 2.4, which is under 3, so the
        // item comes to rest.
        const float bounce = static_cast<float>(-static_cast<double>(vy) / 1.25);
        if (bounce < 3.0f) {
          vy = vx = vz = 0.0f;
          flags |= 0x20000000;
        } else {
          vy = bounce;
          if (bounce_sound() >= 0)
            w.sounds.push_back(bounce_sound());
        }
      }
    }
    if (y < -2000.0f)
      alive = false;
  }

  void frame(ModelWorld& w) {
    if (!alive || pickup)
      return;
    // These draws come before the delay and pickup checks, so a waiting or frozen coin still uses
    // up random numbers. Results 91 to 100 cause two more draws, whose values are dropped because
    // they are needed just to keep the generators in step.
    if (item == 343 && w.dice.roll(100) > 90) {
      w.dice.roll(16);
      w.dice.roll(16);
    }
    if (kind == 0) {
      if (touched(w)) {
        pickup = true;
        w.pickup_active = true;
      }
      return;
    }
    if (kind == 1 || kind == 2 || w.pickup_active)
      return;
    // A delay of 5 uses up five updates, and start runs on the sixth.
    if (delay > 0) {
      --delay;
      return;
    }
    if (state == 0)
      start(w);
    else
      move(w);
  }
};

class ItemMotion : public ItemTest {
 protected:
  void SetUp() override {
    ItemTest::SetUp();
    floor_at_zero();
  }
  void set_stats(const Stats& s) {
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.coins() = static_cast<int16_t>(s.coins);
    stats.coins_total() = s.total;
    stats.hp() = static_cast<int8_t>(s.hp);
    stats.max_hp() = static_cast<int8_t>(s.max_hp);
    stats.fp() = static_cast<int8_t>(s.fp);
    stats.max_fp() = static_cast<int8_t>(s.max_fp);
    stats.star_points() = static_cast<int8_t>(s.star_points);
    stats.pickup_counter_total() = static_cast<int16_t>(s.counter);
  }
  Stats stats() {
    const PlayerStatsRecord s = player_stats(rdram);
    // Filled by position, so the order has to follow the fields of Stats.
    return {s.coins(), s.coins_total(), s.hp(),          s.max_hp(),
            s.fp(),    s.max_fp(),      s.star_points(), s.pickup_counter_total()};
  }

  // Creates the item, steps it with its model until it is gone, becomes a pickup or the
  // frames run out, comparing every frame; returns the model at the end.
  ItemModel run(int32_t item, int32_t kind, int32_t delay, int32_t toss, float x, float y, float z, ModelWorld w,
                int32_t frames) {
    place_player(w.px, w.py, w.pz);
    set_stats(w.stats);
    recorded.sounds.clear();
    const int32_t slot = make_item_entity(rdram, item, x, y, z, kind, delay, toss, 0);
    EXPECT_GE(slot, 0);
    const ItemEntity e = entity(slot);
    // Kind and flags are read back from the new entity, so the model predicts what follows from
    // them and not how creation chose them.
    ItemModel m{item,
                e.spawn_kind(),
                e.flags(),
                delay,
                static_cast<int16_t>(toss),
                x,
                y,
                z,
                (e.flags() & kItemEntityHidden) != 0,
                (e.flags() & kItemEntityGrace) != 0};
    // Copied after the item is made, so draws used by its creation are already behind both
    // generators.
    w.dice = recorded.dice;
    const int16_t shadow_id = e.shadow_index();
    // The shadow is placed again only on frames whose truncated position changed.
    int32_t last[3] = {-9999, -9999, -9999};
    float shadow_x = x, shadow_z = z;
    for (int32_t frame = 0; frame < frames && m.alive && !m.pickup; ++frame) {
      SCOPED_TRACE(frame);
      update_item_entities(rdram);
      m.frame(w);
      if (!m.alive) {
        EXPECT_EQ(guest::load<uint32_t>(rdram, data::kWorldItemEntityTable + 4u * static_cast<addr_t>(slot)), 0u);
        break;
      }
      EXPECT_EQ(e.position_x(), m.x);
      EXPECT_EQ(e.position_y(), m.y);
      EXPECT_EQ(e.position_z(), m.z);
      EXPECT_EQ((e.flags() & kItemEntityResting) != 0, m.has(0x20000000));
      if (m.pickup) {
        EXPECT_EQ(e.spawn_kind(), kItemKindPickup);
        EXPECT_EQ(e.pickup_state(), 0);
        EXPECT_EQ(data::item_pickup_active(rdram), 1);
        EXPECT_NE(data::game_flags(rdram) & kGameFlagItemCollecting, 0u);
        break;
      }
      EXPECT_EQ((e.flags() & kItemEntityHidden) != 0, m.hidden);
      // The physics record is there once the item has started; kind 0 does not go through start,
      // so it is left out.
      if (m.state == 1 && m.kind != 0) {
        const ItemPhysics physics(rdram, e.physics());
        EXPECT_EQ(physics.velocity_y(), m.vy);
        EXPECT_EQ(physics.heading(), m.heading);
        EXPECT_EQ(physics.frames_left(), m.frames);
      }
      const int32_t now[3] = {static_cast<int32_t>(m.x), static_cast<int32_t>(m.y), static_cast<int32_t>(m.z)};
      // Whole numbers are compared, so a move from 10.2 to 10.9 leaves the shadow behind at 10.2,
      // and reaching 11.1 brings it along.
      if (!std::equal(now, now + 3, last)) {
        shadow_x = m.x;
        shadow_z = m.z;
        std::copy(now, now + 3, last);
      }
      if (shadow_id >= 0 && m.kind != 20) {
        EXPECT_EQ(shadow(shadow_id).pos().x(), shadow_x);
        EXPECT_EQ(shadow(shadow_id).pos().y(), 0.0f) << "the shadow lies on the floor";
        EXPECT_EQ(shadow(shadow_id).pos().z(), shadow_z);
      }
      // Model and item would drift further apart from here, so one failing frame ends the run
      // instead of filling the log.
      if (::testing::Test::HasFailure())
        break;
    }
    EXPECT_EQ(recorded.dice.state, w.dice.state) << "the same random draws in the same order";
    EXPECT_EQ(recorded.sounds, w.sounds);
    EXPECT_EQ(stats(), w.stats);
    if (m.alive) {
      // Emptied so that the exact comparison below sees just the shadow freed by this removal.
      if (shadow_id >= 0)
        recorded.shadows_freed.clear();
      remove_item_entity_by_index(rdram, slot);
      if (shadow_id >= 0 && item_kind_has_shadow(e.spawn_kind())) {
        EXPECT_EQ(recorded.shadows_freed, std::vector<int32_t>{shadow_id});
      }
    } else if (shadow_id >= 0) {
      EXPECT_NE(std::find(recorded.shadows_freed.begin(), recorded.shadows_freed.end(), shadow_id),
                recorded.shadows_freed.end());
    }
    // Several runs share one test, and a pickup left active would freeze the next item.
    data::item_pickup_active(rdram) = 0;
    data::game_flags(rdram) = 0;
    return m;
  }
};

// Every spawn kind of every moving family, tossed with a random heading, with an angle
// that carries extra speed and with a plain angle, left alone until it expires.
TEST_F(ItemMotion, EveryKindFliesBouncesAndExpiresAsTheModelSays) {
  struct Toss {
    int32_t angle, delay;
  };
  for (int32_t kind = 3; kind <= 27; ++kind)
    for (const int32_t item : {343, 100, 342, 345, 500})
      for (const Toss toss : {Toss{-1, 0}, Toss{450, 5}, Toss{30, 0}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " item " << item << " angle " << toss.angle);
        // 260 frames are enough: a delay of 5, one update to start and 181 moves make 187.
        const ItemModel m = run(item, kind, toss.delay, toss.angle, 10.0f, 30.0f, -20.0f, ModelWorld{}, 260);
        const bool lasts = (m.flags & kItemEntityNoExpire) != 0;
        // Kind 20 is left out because it is collected at the top of its flight and may still be
        // alive as a pickup.
        if (m.kind != 20) {
          EXPECT_EQ(m.alive, lasts) << "an item with a lifetime is gone after 260 frames";
        }
        if (HasFailure())
          return;
      }
}

// A spawn delay keeps the item hidden and still; it shows and starts on the update after.
TEST_F(ItemMotion, ASpawnDelayHoldsTheItemHiddenThenStartsIt) {
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 50.0f, 0.0f, 3, 5, 90, 0);
  const ItemEntity e = entity(slot);
  EXPECT_NE(e.flags() & kItemEntityHidden, 0u);
  EXPECT_NE(shadow(e.shadow_index()).flags() & kShadowHidden, 0u);
  for (int frame = 1; frame <= 5; ++frame) {
    update_item_entities(rdram);
    EXPECT_EQ(e.physics(), 0u) << frame;
    EXPECT_NE(e.flags() & kItemEntityHidden, 0u);
  }
  update_item_entities(rdram);
  EXPECT_NE(e.physics(), 0u);
  EXPECT_EQ(e.flags() & kItemEntityHidden, 0u);
  EXPECT_EQ(shadow(e.shadow_index()).flags() & kShadowHidden, 0u);
  EXPECT_EQ(e.position_y(), 50.0f) << "it first moves on the next update";
  update_item_entities(rdram);
  // The launch speed of 12 loses 2 to gravity before the first move, so the item rises from 50 to
  // 60.
  EXPECT_EQ(e.position_y(), 60.0f);
}

// Items dropped onto the player: the grace countdown runs while the player stands on
// them, then the reward is given (or a real item becomes a pickup).
TEST_F(ItemMotion, ItemsDroppedOnThePlayerAreCollectedWithTheirReward) {
  for (const int32_t kind : {12, 13, 16, 17, 3})
    for (const int32_t item : {343, 342, 347, 346, 345, 100, 300, 348, 500}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " item " << item);
      ModelWorld w;
      w.px = 0.0f;
      w.pz = 0.0f;
      const ItemModel m = run(item, kind, 0, kind == 3 ? 0 : -1, 0.0f, 15.0f, 0.0f, w, 200);
      // Both endings count: a rewarded item is gone, while a real item lives on as a pickup.
      EXPECT_TRUE(!m.alive || m.pickup) << "collected before its time ran out";
      if (HasFailure())
        return;
    }
}

TEST_F(ItemMotion, FullCountersStayFullButTheTotalStillCounts) {
  ModelWorld w;
  w.px = w.pz = 0.0f;
  w.stats.coins = 999;
  w.stats.hp = w.stats.max_hp;
  const ItemModel coin = run(343, 12, 0, -1, 0.0f, 10.0f, 0.0f, w, 100);
  EXPECT_FALSE(coin.alive);
  EXPECT_EQ(player_stats(rdram).coins(), 999);
  EXPECT_EQ(player_stats(rdram).coins_total(), 6);
  recorded.effects.clear();
  // run took w by value, so these stats are still the ones set above, with HP full and untouched
  // by the coin.
  run(342, 12, 0, -1, 0.0f, 10.0f, 0.0f, w, 100);
  EXPECT_EQ(recorded.effects, (std::vector<std::string>{"collected", "sparkles"})) << "no heart effect at full HP";
}

// A kind-0 item at the player's feet: collected on the 31st test of the grace countdown,
// then handed to the pickup sequence.
TEST_F(ItemMotion, ATouchItemBecomesAPickupAfterTheGrace) {
  place_player(0.0f, 0.0f, 0.0f);
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0);
  const ItemEntity e = entity(slot);
  for (int frame = 1; frame <= 30; ++frame) {
    update_item_entities(rdram);
    ASSERT_EQ(e.spawn_kind(), kItemKindCollectOnTouch) << frame;
    EXPECT_EQ(data::item_grace_countdown(rdram), 30 - frame);
  }
  update_item_entities(rdram);
  EXPECT_EQ(e.spawn_kind(), kItemKindPickup);
  EXPECT_EQ(data::item_pickup_active(rdram), 1);
  // The update that collects the item does not yet run the sequence; the next one hands the entity
  // over.
  EXPECT_TRUE(recorded.pickups.empty());
  update_item_entities(rdram);
  EXPECT_EQ(recorded.pickups, std::vector<addr_t>{e.address()});
}

// While a pickup runs no moving item changes; bits 0x400 and 0x800 stop the whole update.
TEST_F(ItemMotion, APickupOrTheStopBitsFreezeEveryItem) {
  const int32_t slot = make_item_entity(rdram, 100, 0.0f, 50.0f, 0.0f, 3, 0, 90, 0);
  const ItemEntity e = entity(slot);
  update_item_entities(rdram);
  // The first update starts the item and the second moves it, so there is real motion to freeze.
  update_item_entities(rdram);
  const float y = e.position_y();
  const uint8_t timer = e.script_timer();
  data::item_pickup_active(rdram) = 1;
  update_item_entities(rdram);
  EXPECT_EQ(e.position_y(), y);
  data::item_pickup_active(rdram) = 0;
  for (const uint32_t bits : {0x400u, 0x800u}) {
    data::game_flags(rdram) = bits;
    update_item_entities(rdram);
    EXPECT_EQ(e.position_y(), y);
  }
  // The script timer tells the two kinds of freeze apart. It ran once during the pickup and not at
  // all under the two stop bits.
  EXPECT_EQ(e.script_timer(), static_cast<uint8_t>(timer - 1)) << "only the frozen pickup frame ran the script";
}

}  // namespace
}  // namespace item_motion_test
}  // namespace game::item_testing
