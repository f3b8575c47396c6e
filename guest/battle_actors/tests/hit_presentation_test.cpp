// Hit presentation: the defence against the attack's elements, the damage counts in their
// 24 slots over their 40 frames, the hit effect by attack flags and damage, and the action
// rating with its streak over the frames of its life.

#include "battle_actors/hit_presentation.h"
#include "battle_actor_fixture.h"
#include "calls/battle_core.h"
#include "game_data/effects.h"

namespace game::battle_testing {
namespace hit_presentation_test {
namespace {

// The spawners that hand back an instance, or store it into the word given last.
void stand_in_damage_count(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_1e.address);
  // Argument word 7 is the guest address that receives the instance, so the slot is filled by the
  // spawner itself and not from a return value.
  guest::store<uint32_t>(rdram, guest::abi::read_word(rdram, ctx, 7), make_effect(rdram));
}
void stand_in_rating(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_48.address);
  const addr_t instance = make_effect(rdram);
  // Both words start at values other than 0 so that the rating code's later writes of 0 can be
  // seen.
  guest::store<int32_t>(rdram, EffectObject(rdram, instance).data() + 0x18, 100);  // life
  guest::store<int32_t>(rdram, EffectObject(rdram, instance).data() + 0x24, 1);
  ctx->r2 = recomp::sign_extend32(instance);
}

class HitPresentationTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    // The slot tests count from slot 0, so counts left in the table would shift every expected
    // slot address.
    clear_damage_counts(rdram);
    stand_in(effects::spawn_effect_1e.address, stand_in_damage_count);
    stand_in(effects::spawn_effect_48.address, stand_in_rating);
    stand_in(effects::spawn_effect_24.address, record_only<effects::spawn_effect_24.address>);
    stand_in(effects::spawn_effect_43.address, record_only<effects::spawn_effect_43.address>);
    stand_in(effects::spawn_effect_5f.address, record_only<effects::spawn_effect_5f.address>);
    stand_in(call::spawn_effect_on_actor_parts.address, record_only<call::spawn_effect_on_actor_parts.address>);
  }

  BattleActor actor(uint32_t* slot) {
    const BattleActor a(rdram, alloc(BattleActor::kSize));
    // Zeroed memory is the starting state the rating tests need: a streak of 0, no rating effect
    // and a timer at 0.
    clear(a.address(), BattleActor::kSize);
    *slot = a.address();
    return a;
  }
  BattleActor player() {
    uint32_t at = 0;
    const BattleActor a = actor(&at);
    battle().player_actor() = at;
    return a;
  }
  BattleActor enemy(int32_t slot) {
    uint32_t at = 0;
    const BattleActor a = actor(&at);
    battle().enemy_actors(slot) = at;
    return a;
  }
  // The offset counts from the effect's data block, not from the start of the instance.
  int32_t word(addr_t instance, uint32_t offset) {
    return guest::load<int32_t>(rdram, EffectObject(rdram, instance).data() + offset);
  }
};

TEST_F(HitPresentationTest, DefenceIsTheLowestOfTheAttacksElements) {
  struct Case {
    std::vector<std::pair<uint32_t, uint32_t>> table;  // empty: no table
    uint32_t flags;
    int32_t defence;
  } cases[] = {
      {{{1, 2}}, 0, 2},
      {{{2, 0}, {1, 5}}, 0x2, 0},
      {{{1, 99}}, 0x8000000, 999},
      {{{1, 3}}, 0x8000000, 0},
      {{{1, 0}}, 0x8000000, 0},
      {{{1, 4}}, 0x10, 4},                       // a missing key falls back to key 1
      {{{3, 6}, {4, 2}, {1, 9}}, 0x4 | 0x8, 2},  // the lowest of the elements
      {{{15, 1}, {12, 5}}, 0x40000 | 0x20, 1},
      {{{7, 300}, {1, 4}}, 0x10, 4},  // nothing below 255 from the elements: key 1
      {{{9, 255}}, 0x80, 0},          // ... and no key 1 either
      {{{1, 300}}, 0, 255},
      {{}, 0x2, 0},  // no table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << std::hex << c.flags);
    addr_t t = 0;
    if (!c.table.empty()) {
      // Each entry takes 8 bytes, a key and a value word; the extra one holds the key 0 that ends
      // the table.
      t = alloc(8 * static_cast<uint32_t>(c.table.size() + 1));
      KeyValueEntry entry(rdram, t);
      for (const auto& [key, value] : c.table) {
        entry.key() = key;
        entry.value() = value;
        entry = entry.at(1);
      }
      entry.key() = 0;
    }
    EXPECT_EQ(call::defense_for_attack_elements(rdram, 0, t, c.flags), c.defence);
  }
}

TEST_F(HitPresentationTest, DamageCountsFillTheSlotsAndReuseTheFirst) {
  // One more count than there are slots, so the last has to reuse one. The final argument picks
  // the side: odd i gives 55, even i gives -55.
  for (int32_t i = 0; i < 25; ++i)
    call::show_damage_count(rdram, 1.0f, 2.0f, 3.0f, 10 + i, i % 2);
  const auto spawns = calls_to(effects::spawn_effect_1e.address);
  ASSERT_EQ(spawns.size(), 25u);
  for (int32_t i = 0; i < 25; ++i) {
    const Recorded& s = spawns[static_cast<size_t>(i)];
    EXPECT_EQ(s.farg(1), 1.0f);
    EXPECT_EQ(s.farg(2), 2.0f);
    EXPECT_EQ(s.farg(3), 3.0f);
    EXPECT_EQ(s.farg(4), 10.0f);
    EXPECT_EQ(s.farg(5), i % 2 ? 55.0f : -55.0f);
    EXPECT_EQ(s.arg(6), 10 + i);
    // The slot address shows where each count went: i = 23 takes the last slot and i = 24 wraps to
    // slot 0.
    EXPECT_EQ(s.word[7], data::damage_count_effects.address + 4u * static_cast<uint32_t>(i % 24)) << i;
  }
  // The 25th took slot 0: its former count ends in five frames.
  const addr_t first = kEffects;
  // The first instance made lies at kEffects, so this looks at the count that was pushed out, not
  // at the one now in the slot.
  EXPECT_EQ(word(first, 0x30), 5);
  EXPECT_NE(data::damage_count_effects(rdram, 0).get(), first);
  EXPECT_EQ(data::damage_count_timers(rdram, 0), 40);
  // show_damage_count_single ends the count in slot 0 and uses it again.
  const addr_t in_slot_0 = data::damage_count_effects(rdram, 0);
  call::show_damage_count_single(rdram, 0.0f, 0.0f, 0.0f, 1, 1);
  EXPECT_EQ(word(in_slot_0, 0x30), 5);
  EXPECT_NE(data::damage_count_effects(rdram, 0).get(), in_slot_0);
  EXPECT_EQ(word(data::damage_count_effects(rdram, 1), 0x30), 0);  // slot 1 untouched
}

TEST_F(HitPresentationTest, DamageCountsEndAfterFortyFrames) {
  call::show_damage_count(rdram, 0.0f, 0.0f, 0.0f, 3, 1);
  const addr_t count = data::damage_count_effects(rdram, 0);
  // The timer starts at 40 and drops by one a tick, so 39 ticks leave it at 1 with the count still
  // in its slot.
  for (int32_t frame = 1; frame <= 39; ++frame)
    call::btl_tick_damage_counts(rdram);
  call::show_damage_count(rdram, 0.0f, 0.0f, 0.0f, 4, 1);  // slot 1, 39 frames younger
  EXPECT_EQ(data::damage_count_effects(rdram, 0).get(), count);
  EXPECT_EQ(word(count, 0x30), 0);
  call::btl_tick_damage_counts(rdram);
  // The tick that brings the timer to 0 frees the slot and gives the effect its five-frame ending.
  // The address was saved beforehand because the slot no longer holds it.
  EXPECT_EQ(data::damage_count_effects(rdram, 0), 0u);
  EXPECT_EQ(word(count, 0x30), 5);
  EXPECT_NE(data::damage_count_effects(rdram, 1), 0u);
  // The second count has seen one tick, 40 to 39, so each slot runs on its own timer.
  EXPECT_EQ(data::damage_count_timers(rdram, 1), 39);
  call::show_damage_count(rdram, 0.0f, 0.0f, 0.0f, 5, 1);  // the freed slot is the first again
  EXPECT_NE(data::damage_count_effects(rdram, 0), 0u);
}

TEST_F(HitPresentationTest, TheHitEffectFollowsTheAttackFlagsAndDamage) {
  const BattleActor target = enemy(0);
  // The size steps up at 3, 5 and 9: damage 4 gives 1, 8 gives 2 and 9 gives 3. Damage of -1 is
  // treated like 0.
  const std::pair<int32_t, int32_t> sizes[] = {{-1, 0}, {0, 0}, {2, 0}, {3, 1}, {4, 1},
                                               {5, 2},  {8, 2}, {9, 3}, {50, 3}};
  for (const auto& [damage, size] : sizes) {
    recorded().clear();
    call::show_hit_effect(rdram, target, 1.0f, 2.0f, 3.0f, damage);
    const auto hits = calls_to(effects::spawn_effect_43.address);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].farg(4), 1.0f);
    EXPECT_EQ(hits[0].arg(5), size) << damage;
  }
  struct Case {
    int32_t flags;
    addr_t spawner;
  } cases[] = {{0x2 | 0x20 | 0x4, effects::spawn_effect_24.address},
               {0x20 | 0x4, call::spawn_effect_on_actor_parts.address},
               {0x4, effects::spawn_effect_5f.address},
               {0x8, effects::spawn_effect_43.address}};
  for (const Case& c : cases) {
    recorded().clear();
    battle().attack_flags() = c.flags;
    call::show_hit_effect(rdram, target, 1.0f, 2.0f, 3.0f, 9);
    // One record in total means that the chosen effect replaces the others instead of adding to
    // them.
    ASSERT_EQ(recorded().size(), 1u) << c.flags;
    const Recorded& r = recorded()[0];
    EXPECT_EQ(r.address, c.spawner) << c.flags;
    // This spawner is given the actor itself in word 0, where the others are checked for a
    // position.
    if (c.spawner == call::spawn_effect_on_actor_parts.address) {
      EXPECT_EQ(r.word[0], target.address());
    } else if (c.spawner != effects::spawn_effect_43.address) {
      EXPECT_EQ(r.farg(1), 1.0f);
      EXPECT_EQ(r.farg(3), 3.0f);
      EXPECT_EQ(r.arg(5), 24);
    }
  }
}

// The rating types shown for a run of ratings on one target, one frame apart.
std::vector<int32_t> types_of(const std::vector<Recorded>& spawns) {
  std::vector<int32_t> types;
  for (const Recorded& r : spawns)
    types.push_back(r.arg(0));
  return types;
}

TEST_F(HitPresentationTest, RatingsEscalateWhileTheLastIsOnScreen) {
  struct Case {
    std::vector<int32_t> ratings;
    std::vector<int32_t> types;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 1, 2, 2}},
      {{3, 0}, {2, 2}},
      {{1, 0}, {4, 0}},
      {{0, 1, 0}, {0, 4, 1}},
      {{2, 4, 0}, {3, 0, 0}},
      {{0, 7, 0}, {0, 1, 1}},  // a rating above 5 shows the streak and leaves it
      {{-1}, {0}},
  };
  for (const Case& c : cases) {
    recorded().clear();
    // New zeroed actors for every case; a streak carried over would change the first type shown.
    player();
    const BattleActor target = enemy(2);
    for (const int32_t rating : c.ratings) {
      call::show_action_rating(rdram, rating, target, 1.0f, 2.0f, 3.0f);
      call::btl_tick_rating_effects(rdram);
    }
    EXPECT_EQ(types_of(calls_to(effects::spawn_effect_48.address)), c.types);
  }
}

TEST_F(HitPresentationTest, RatingFiveAdvancesThePlayersStreak) {
  const BattleActor p = player(), target = enemy(0);
  call::show_action_rating(rdram, 5, target, 0.0f, 0.0f, 0.0f);
  call::show_action_rating(rdram, 5, target, 0.0f, 0.0f, 0.0f);
  call::show_action_rating(rdram, 5, target, 0.0f, 0.0f, 0.0f);
  call::show_action_rating(rdram, 5, target, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(types_of(calls_to(effects::spawn_effect_48.address)), (std::vector<int32_t>{0, 1, 2, 2}));
  // The rating is shown on the target, but the streak that grows is the player's. After four
  // ratings it stands at its top value of 2, and the target's is still 0.
  EXPECT_EQ(p.rating_streak(), 2);
  EXPECT_EQ(target.rating_streak(), 0);
  call::reset_rating_streak(rdram, p);
  EXPECT_EQ(p.rating_streak(), 0);
}

TEST_F(HitPresentationTest, ARatingLivesEightyFrames) {
  player();
  const BattleActor target = enemy(4);
  call::show_action_rating(rdram, 2, target, 1.0f, 2.0f, 3.0f);
  const Recorded spawn = calls_to(effects::spawn_effect_48.address).at(0);
  EXPECT_EQ(spawn.farg(1), 1.0f);
  EXPECT_EQ(spawn.farg(2), 2.0f);
  // The effect is spawned 10 below the given z: 3 becomes -7.
  EXPECT_EQ(spawn.farg(3), -7.0f);
  EXPECT_EQ(spawn.farg(4), 12.0f);
  EXPECT_EQ(spawn.arg(5), 90);
  const addr_t effect = target.rating_effect();
  EXPECT_EQ(target.rating_timer(), 80);
  // After frame n the timer is at 80 - n. The word at 0x24 drops to 0 on frame 21, with 59 left.
  // Life drops to 0 and the actor lets go of the effect on frame 76, with 4 left, after which the
  // timer alone runs out.
  for (int32_t frame = 1; frame <= 80; ++frame) {
    call::btl_tick_rating_effects(rdram);
    EXPECT_EQ(word(effect, 0x24), frame <= 20 ? 1 : 0) << frame;
    EXPECT_EQ(word(effect, 0x18), frame <= 75 ? 100 : 0) << frame;
    EXPECT_EQ(target.rating_effect(), frame <= 75 ? effect : 0u) << frame;
  }
  EXPECT_EQ(target.rating_timer(), 0);
  // A new rating ends the one still on screen at once.
  call::show_action_rating(rdram, 0, target, 0.0f, 0.0f, 0.0f);
  // Kept before the next rating replaces it on the actor; its life must be 0 straight after that
  // call, with no tick in between.
  const addr_t second = target.rating_effect();
  call::show_action_rating(rdram, 0, target, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(word(second, 0x18), 0);
}

}  // namespace
}  // namespace hit_presentation_test
}  // namespace game::battle_testing
