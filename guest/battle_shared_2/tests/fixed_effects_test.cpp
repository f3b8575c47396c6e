// The fixed effects of battle areas 189 and 190: every copy registered at its address in
// its area's section and called through the lookup with the section brought in; the
// effect's spawn a stand-in that fills the word it is given as the effect does, the free
// a recording stand-in, and the effect system's table of live instances in guest memory.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_shared_2/fixed_effects.h"
#include "calls/effects_maps.h"
#include "data/game_data.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace fixed_effects_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kFirstInstance = 0x80390000;

std::vector<std::string> calls;
// Moves on by 0x20 with each spawn and is not reset, so every instance has a new address and a
// word left over from an earlier spawn cannot pass for a fresh one.
addr_t next_instance = kFirstInstance;
// Slots are not reused after a free, so the spawns counted here must stay within kEffectInstances
// for the free's scan to find them.
int32_t next_slot = 0;
void spawn_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, addr_t word) {
  calls.push_back("spawn " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(z) + " " + std::to_string(scale) + " " + std::to_string(word));
  // Both stores are needed: the word tells the release what to free, and the table entry marks
  // that instance as live.
  guest::store<uint32_t>(rdram, word, next_instance);
  data::effect_instances(rdram, next_slot++) = next_instance;
  next_instance += 0x20;
}
// Clears the instance's entry in the table but leaves the word that points to it, which sets up
// the stale word the double release needs.
void free_stand_in(guest::Rdram rdram, EffectObject instance) {
  calls.push_back("free " + std::to_string(instance.address()));
  for (int32_t i = 0; i < kEffectInstances; ++i)
    if (data::effect_instances(rdram, i) == instance.address())
      data::effect_instances(rdram, i) = 0;
}

class FixedEffects : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(effects::spawn_effect_20.address, &guest::entry<&spawn_stand_in>);
    recomp::overlays::replace_function(call::free_effect_instance.address, &guest::entry<&free_stand_in>);
  }
  int32_t call(addr_t address, bool initial = true) {
    calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
  static std::string spawn(float x, float y, float z, float scale, addr_t word) {
    return "spawn 1 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
           std::to_string(scale) + " " + std::to_string(word);
  }
};

TEST_F(FixedEffects, EveryPairCopySpawnsItsVariantsTwoInstancesAndItsReleaseFreesThem) {
  EXPECT_CHILD_OK([&] {
    const auto spawns = guest::testing::bind_copy_sections<SpawnFixedEffectPairCopy>(kSpawnFixedEffectPairCopies);
    const auto frees = guest::testing::bind_copy_sections<FreeFixedEffectPairCopy>(kFreeFixedEffectPairCopies);
    // The two tables are read in step by one index, so they must be of equal length and in the
    // same order; the check of the words in each round confirms the pairing.
    ASSERT_EQ(std::size(kSpawnFixedEffectPairCopies), std::size(kFreeFixedEffectPairCopies));
    for (size_t i = 0; i < std::size(kSpawnFixedEffectPairCopies); ++i) {
      const auto& spawner = kSpawnFixedEffectPairCopies[i];
      const auto& release = kFreeFixedEffectPairCopies[i];  // the release of the same words
      const std::string where = "section " + std::to_string(spawner.section) + " at " + std::to_string(spawner.address);
      ASSERT_EQ(release.values.words, spawner.values.words) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnFixedEffectPair>(spawner, spawns));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FreeFixedEffectPair>(release, frees));
      const auto [w1, w2] = spawner.values.words;
      // Variant A (the first of each area): (-133, 72, -143) and (129, 72, -143) at 0.3;
      // variant B: (-90, 45, -146) and (80, 45, -146) at 0.25.
      const bool a = spawner.values.variant == 0;
      // The order of the list matters: the first instance goes into w1 and the second into w2.
      const std::vector<std::string> want = a ? std::vector<std::string>{spawn(-133.0f, 72.0f, -143.0f, 0.3f, w1),
                                                                         spawn(129.0f, 72.0f, -143.0f, 0.3f, w2)}
                                              : std::vector<std::string>{spawn(-90.0f, 45.0f, -146.0f, 0.25f, w1),
                                                                         spawn(80.0f, 45.0f, -146.0f, 0.25f, w2)};
      // Spawn, release, spawn again: new instances each time, the words kept after the free.
      for (int round = 0; round < 2; ++round) {
        // Read before the call, since the spawns advance it: the pair gets first and first + 0x20.
        const addr_t first = next_instance;
        // The first round passes initial as true and the second as false, and both must spawn.
        EXPECT_EQ(call(spawner.address, round == 0), kScriptDoneGoOn) << where;
        EXPECT_EQ(calls, want) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, w1), first) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, w2), first + 0x20) << where;
        EXPECT_EQ(call(release.address), kScriptDoneGoOn) << where;
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"free " + std::to_string(first), "free " + std::to_string(first + 0x20)}))
            << where;
        // The word still holds the freed address; the second round overwrites it with a new one.
        EXPECT_EQ(guest::load<uint32_t>(rdram, w1), first) << where;
      }
      // Freed already: nothing is freed again.
      ::testing::internal::CaptureStderr();
      // Both words now point to instances that are no longer in the table, so the release has to
      // skip them.
      EXPECT_EQ(call(release.address), kScriptDoneGoOn) << where;
      // Ends the capture as well as returning its text, so it must run before the next copy starts
      // a capture of its own.
      const std::string warnings = ::testing::internal::GetCapturedStderr();
      EXPECT_TRUE(calls.empty()) << where;
      // An empty log alone would not tell why nothing was freed; the warning shows that the stale
      // words were noticed.
      EXPECT_NE(warnings.find("holds no live instance"), std::string::npos) << where;
    }
  });
}

TEST_F(FixedEffects, EverySingleCopySpawnsAtItsPointIntoItsWord) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<SpawnFixedEffectCopy>(kSpawnFixedEffectCopies);
    for (const auto& row : kSpawnFixedEffectCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnFixedEffect>(row, sections));
      const addr_t first = next_instance;
      EXPECT_EQ(call(row.address), kScriptDoneGoOn);
      // The point and the word come from the copy's row, while the scale of 0.3 is the same for
      // all of them.
      EXPECT_EQ(calls, std::vector<std::string>{spawn(row.values.x, row.values.y, row.values.z, 0.3f, row.values.word)})
          << row.section;
      EXPECT_EQ(guest::load<uint32_t>(rdram, row.values.word), first);
    }
    // The points the copies hold: section 189's four, then section 190's three.
    const float xs[] = {-110.0f, 110.0f, -110.0f, 0.0f, -110.0f, -110.0f, 110.0f};
    const float ys[] = {80.0f, 80.0f, 80.0f, 72.0f, 80.0f, 80.0f, 80.0f};
    // The check above takes its numbers from the table itself and would accept a wrong point
    // there, so the points are compared with literals too. Both arrays need one entry for each
    // row, in the table's order.
    for (size_t i = 0; i < std::size(kSpawnFixedEffectCopies); ++i) {
      EXPECT_EQ(kSpawnFixedEffectCopies[i].values.x, xs[i]) << i;
      EXPECT_EQ(kSpawnFixedEffectCopies[i].values.y, ys[i]) << i;
      EXPECT_EQ(kSpawnFixedEffectCopies[i].values.z, -146.0f) << i;
    }
  });
}

}  // namespace
}  // namespace fixed_effects_test
}  // namespace game
