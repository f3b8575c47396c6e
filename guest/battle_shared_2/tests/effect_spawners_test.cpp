// The move, item and star-power overlays' effect spawners: every copy registered at its
// address in its overlay's section with its code's size and called through the lookup
// with the section brought in; the effects' spawns, the sound, the random draw and the
// actor lookup recording stand-ins, and the arguments compared with values worked out by
// hand from the rules.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_shared_2/effect_spawners.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace effect_spawners_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kOwn = 0x80381000, kTarget = 0x80382000;
constexpr int32_t kOwnActorId = 0x100, kTargetId = 0x203;

std::vector<std::string> calls;
// Puts a space before each value and prints six decimals; expected lines are built with the same
// function, so both sides are rounded alike.
std::string floats(std::initializer_list<float> values) {
  std::string out;
  for (const float v : values)
    out += " " + std::to_string(v);
  return out;
}
void effect_40_stand_in(guest::Rdram, int32_t variant, float x, float y, float z, int32_t n) {
  calls.push_back("40 " + std::to_string(variant) + floats({x, y, z}) + " " + std::to_string(n));
}
void stars_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float dx, float dy, float dz,
                    int32_t count) {
  calls.push_back("stars " + std::to_string(kind) + floats({x, y, z, dx, dy, dz}) + " " + std::to_string(count));
}
addr_t effect_36_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b) {
  calls.push_back("36 " + std::to_string(kind) + floats({x, y, z, a, b}));
  return 0x80383000;
}
void sound_stand_in(guest::Rdram, int32_t sound) { calls.push_back("sound " + std::to_string(sound)); }
// The number the next random draw returns, set by a test so that the effect's kind can be
// predicted.
int32_t drawn = 0;
int32_t random_stand_in(guest::Rdram, int32_t most) {
  calls.push_back("random " + std::to_string(most));
  return drawn;
}
// Knows the owner and the target; another id gives 0, the empty slot that the last check of the
// effect 36 test relies on.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  const auto id = static_cast<int32_t>(ctx->r4);
  ctx->r2 = static_cast<int32_t>(id == kOwnActorId ? kOwn : id == kTargetId ? kTarget : 0);
}

class EffectSpawners : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the argument decoding
    recomp::overlays::replace_function(effects::spawn_effect_40.address, &guest::entry<&effect_40_stand_in>);
    recomp::overlays::replace_function(effects::spawn_damage_stars.address, &guest::entry<&stars_stand_in>);
    recomp::overlays::replace_function(effects::spawn_effect_36.address, &guest::entry<&effect_36_stand_in>);
    recomp::overlays::replace_function(call::sound_start.address, &guest::entry<&sound_stand_in>);
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    script().ownerActorId() = kOwnActorId;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // Lays the arguments as consecutive 32-bit words, points the script at them and empties the log,
  // so calls afterwards holds just what this one call did. With an empty list the script still
  // points at kArgs, where older words may remain.
  int32_t call(addr_t address, const std::vector<int32_t>& args, bool initial = true) {
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script().argPointer() = kArgs;
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

TEST_F(EffectSpawners, EveryCopyOfEffect40PassesItsVariantThePointAndTheCount) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<SpawnEffect40AtCopy>(kSpawnEffect40AtCopies);
    for (const auto& row : kSpawnEffect40AtCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffect40At>(row, sections, kSpawnEffect40AtSize));
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      // The arguments are x, y, z and the count: the integers come out as floats, while the count
      // stays an integer and keeps its sign. The variant is not an argument but belongs to the
      // copy.
      EXPECT_EQ(call(row.address, {-10, 0, 25, -3}), kScriptDoneGoOn) << where;
      EXPECT_EQ(calls, std::vector<std::string>{"40 " + std::to_string(row.values.variant) +
                                                floats({-10.0f, 0.0f, 25.0f}) + " -3"})
          << where;
      // Called with initial false, which must change nothing. 2^24 + 1 lies halfway between two
      // floats and rounds to the even one, 16777216.
      call(row.address, {16777217, 7, -8, 40}, false);  // the nearest float of 2^24 + 1
      EXPECT_EQ(calls, std::vector<std::string>{"40 " + std::to_string(row.values.variant) +
                                                floats({16777216.0f, 7.0f, -8.0f}) + " 40"})
          << where;
    }
    // Where an overlay has both, the variant-1 copy follows the variant-0 one by 192 bytes.
    for (size_t i = 1; i < std::size(kSpawnEffect40AtCopies); ++i) {
      const auto &a = kSpawnEffect40AtCopies[i - 1], &b = kSpawnEffect40AtCopies[i];
      // Compares neighbouring rows, so it relies on the table keeping the copies of one section
      // next to each other, variant 0 first.
      if (a.section == b.section) {
        EXPECT_EQ(a.values.variant, 0);
        EXPECT_EQ(b.values.variant, 1);
        EXPECT_EQ(b.address - a.address, kSpawnEffect40AtSize);
      }
    }
  });
}

TEST_F(EffectSpawners, EveryCopyOfTheDamageStarsSpawnsFiveFallingStars) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnDamageStarsAtCopies);
    for (const auto& row : kSpawnDamageStarsAtCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnDamageStarsAt>(row, sections, kSpawnDamageStarsAtSize));
      // The script gives the point alone; kind 2, the direction (0, -1, 0) and the count of 5 are
      // the spawner's own.
      EXPECT_EQ(call(row.address, {30, -12, 5}), kScriptDoneGoOn);
      EXPECT_EQ(calls, std::vector<std::string>{"stars 2" + floats({30.0f, -12.0f, 5.0f, 0.0f, -1.0f, 0.0f}) + " 5"})
          << row.section;
    }
  });
}

TEST_F(EffectSpawners, EveryCopyOfEffect36SizesItToTheTarget) {
  // Each row is one target and the numbers it must give. For width 7, height 25 and scale 0.5,
  // hanging: size_a is (1 + 7) * 0.5 = 4, size_b is 23 * 0.5 = 11.5 cut to 11, and y is 100 + 2 -
  // 12 = 90. The scale does not touch y, and both 25 / 10 and 25 >> 1 drop their fractions.
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint8_t width, height;
      float scale;
      bool hangs;
      int32_t draw;
      float y;               // target y 100 + h / 10, less h >> 1 when it hangs
      float size_a, size_b;  // trunc(((w >> 2) + w) * s), trunc((h - 2) * s)
    };
    // Heights below 2 make size_b negative, and it is passed on as it is: (0 - 2) * 2.5 = -5. The
    // draws 0, 1 and 2 all occur, so kinds 3, 4 and 5 are covered.
    const Case cases[] = {
        {"40 by 30", 40, 30, 1.0f, false, 0, 103.0f, 50.0f, 28.0f},
        {"hanging", 40, 30, 1.0f, true, 2, 88.0f, 50.0f, 28.0f},  // 100 + 3 - 15
        {"height 1", 12, 1, 1.0f, false, 1, 100.0f, 15.0f, -1.0f},
        {"height 0 at 2.5", 4, 0, 2.5f, false, 0, 100.0f, 12.0f, -5.0f},
        {"half of width 7", 7, 25, 0.5f, true, 0, 90.0f, 4.0f, 11.0f},  // 8 * 0.5; 23 * 0.5 = 11.5; 100 + 2 - 12
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnEffect36OnTargetCopies);
    for (const auto& row : kSpawnEffect36OnTargetCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffect36OnTarget>(row, sections, kSpawnEffect36OnTargetSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // The target is reached in two lookups: the script's owner first, then the id stored in
        // that actor.
        BattleActor(rdram, kOwn).target_actor() = static_cast<int16_t>(kTargetId);
        const BattleActor target(rdram, kTarget);
        target.position().set(-20.0f, 100.0f, 7.0f);
        target.size_x() = c.width;
        target.size_y() = c.height;
        target.size_factor() = c.scale;
        // 0x800 is set in both cases, so the lower y can come from 0x8000 alone and not from the
        // flags being non-zero.
        target.flags() = c.hangs ? 0x8000u | 0x800u : 0x800u;
        drawn = c.draw;
        EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn) << where;
        // The order counts: the sound, then the draw, then the spawn, whose kind is 3 plus the
        // number drawn.
        EXPECT_EQ(calls, (std::vector<std::string>{
                             "sound 870", "random 2",
                             "36 " + std::to_string(3 + c.draw) + floats({-20.0f, c.y, 7.0f, c.size_a, c.size_b})}))
            << where;
      }
      // No actor in the target's slot: no sound and no effect.
      BattleActor(rdram, kOwn).target_actor() = 0x205;
      // The log stays empty, so the random draw is skipped too: the target is checked before
      // anything else is done.
      EXPECT_EQ(call(row.address, {}), kScriptDoneGoOn);
      EXPECT_TRUE(calls.empty());
    }
  });
}

}  // namespace
}  // namespace effect_spawners_test
}  // namespace game
