/*
 * Exercises the texture cache: when unused textures are evicted, what a lookup reports, and how
 * replacement images are counted against a memory budget. Textures are added under a hash with a
 * workload counter, lookups refresh their last use, and evictStaleTextures frees their slots. A
 * replacement is first registered, which hands over ownership, and then applied to a hash through
 * a raw pointer. Counted images move between in use and idle as slots take and release them, and
 * evictOverBudget removes only idle ones.
 */
#include "vyre/textures/texture_map.h"

#include <gtest/gtest.h>

namespace Vyre {
namespace {

std::unique_ptr<Texture> texture(uint32_t width, uint32_t height, uint64_t memory = 0, uint32_t mipmaps = 1) {
  auto t = std::make_unique<Texture>();
  t->width = width;
  t->height = height;
  t->memorySize = memory;
  t->mipmaps = mipmaps;
  return t;
}

// The first workload counter at which a texture added at `added` and last looked up at
// `lastUse` has gone.
uint64_t evictedAt(uint64_t added, uint64_t lastUse) {
  TextureMap map;
  map.add(0xABC, added, texture(8, 8));
  TextureLookup result;
  // With equal counters the lookup is skipped, which leaves a texture that was added but never
  // looked up.
  if (lastUse != added) {
    EXPECT_TRUE(map.lookup(0xABC, lastUse, result));
  }
  std::vector<uint64_t> evicted;
  for (uint64_t current = lastUse; current < lastUse + 1000; ++current) {
    if (map.evictStaleTextures(current, evicted)) {
      EXPECT_EQ(evicted, std::vector<uint64_t>{0xABC});
      EXPECT_FALSE(map.lookup(0xABC, current, result));
      return current;
    }
  }
  // No case expects 0, so a texture that outlives the 1000 workloads tried fails the comparison.
  return 0;
}

// A texture goes once the workloads since its last use reach its age at that use (lastUse -
// added), held between 8 and 128. Added at 100 and last used at 150, it has age 50 and goes at
// 200; with last use at 300 the age of 200 is cut to 128, giving 428.
TEST(TextureMap, GracePeriodGrowsWithTheTimeInUse) {
  struct Case {
    uint64_t added, lastUse, evicted;
  };
  const Case cases[] = {
      {100, 100, 108},  // never looked up: age 0, kept 8
      {100, 104, 112},  // age 4, still 8
      {100, 150, 200},  // age 50
      {100, 300, 428},  // age 200, kept 128
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evictedAt(c.added, c.lastUse), c.evicted) << c.added << " " << c.lastUse;
  }
}

TEST(TextureMap, WalkStopsAtTheFirstKeptSlotUsedInTheCurrentWorkload) {
  TextureMap map;
  map.add(1, 0, texture(4, 4));
  map.add(2, 0, texture(4, 4));
  map.add(3, 0, texture(4, 4));
  TextureLookup result;
  // Recency, most recent first: 2 (used at 20), 1 (used at 20), 3 (never looked up).
  map.lookup(1, 20, result);
  map.lookup(2, 20, result);
  std::vector<uint64_t> evicted;
  // Texture 3 has been unused since 0, well past the shortest grace of 8, while 1 and 2 were used
  // in this very workload and stay.
  EXPECT_TRUE(map.evictStaleTextures(20, evicted));
  EXPECT_EQ(evicted, std::vector<uint64_t>{3});
  // Slot of 3 is reused first by the next add.
  const uint32_t freed = map.freeSlots.back();
  map.add(4, 20, texture(2, 2));
  ASSERT_TRUE(map.lookup(4, 20, result));
  EXPECT_EQ(result.index, freed);
  // The new width shows that the reused slot no longer describes texture 3.
  EXPECT_EQ(result.size[0], 2u);
}

TEST(TextureMap, LookupReportsTheReplacementItsScaleAndMipmaps) {
  TextureMap map;
  map.add(7, 1, texture(16, 8));
  auto replacement = texture(64, 16, 100, 3);
  // The pointer is taken before the move, because the map owns the image afterwards and
  // applyReplacement still needs its address.
  Texture* image = replacement.get();
  map.replacementMap.registerReplacement(std::move(replacement), 0, "a.dds", true);
  map.applyReplacement(7, image, true, true);
  TextureLookup result;
  ASSERT_TRUE(map.lookup(7, 1, result));
  EXPECT_TRUE(result.hasReplacement);
  // Scale is replacement size over original size: 64 / 16 = 4 across and 16 / 8 = 2 down.
  EXPECT_FLOAT_EQ(result.scale[0], 4.0f);
  EXPECT_FLOAT_EQ(result.scale[1], 2.0f);
  EXPECT_EQ(result.size[2], 3u);
  EXPECT_TRUE(result.hasMipmaps);
  EXPECT_TRUE(result.halfShift);
  // The switch acts at lookup time: the replacement stays applied to the slot, but the result
  // falls back to the original's size and a scale of 1.
  map.replacementsEnabled = false;
  ASSERT_TRUE(map.lookup(7, 1, result));
  EXPECT_FALSE(result.hasReplacement);
  EXPECT_EQ(result.size[0], 16u);
  EXPECT_FLOAT_EQ(result.scale[0], 1.0f);
}

TEST(TextureMap, ReplacementUsesAreCountedOncePerSlot) {
  TextureMap map;
  ReplacementMap& replacements = map.replacementMap;
  map.add(1, 0, texture(8, 8));
  auto first = texture(16, 16, 1000);
  auto second = texture(16, 16, 500);
  Texture* a = first.get();
  Texture* b = second.get();
  replacements.registerReplacement(std::move(first), 0, "a.png", true);
  replacements.registerReplacement(std::move(second), 0, "b.png", true);
  EXPECT_EQ(replacements.cachedBytes, 1500u);
  // Registered images start out idle, since no slot uses them yet.
  EXPECT_EQ(replacements.idleReplacements.size(), 2u);

  map.applyReplacement(1, a, false, true);
  map.applyReplacement(1, a, true, true);  // the same image again: only the half shift changes
  // Counting the second call as well would leave a use behind when the slot lets go, and the image
  // could never become idle.
  EXPECT_EQ(replacements.loadedReplacements.at(replacementKey(0, "a.png")).useCount, 1u);
  EXPECT_EQ(replacements.usedBytes, 1000u);
  EXPECT_TRUE(map.slotReplacementHalfShift[0]);

  map.applyReplacement(1, b, false, true);  // releases a: it becomes the newest idle one
  EXPECT_EQ(replacements.usedBytes, 500u);
  EXPECT_EQ(replacements.idleReplacements.front(), a);

  // A budget of 0 evicts every idle image at the next upload pass; b stays in use.
  std::vector<std::unique_ptr<Texture>> deletions;
  replacements.evictOverBudget(deletions);
  ASSERT_EQ(deletions.size(), 1u);
  // The evicted image is moved into the list, not destroyed, so its address can still be compared.
  EXPECT_EQ(deletions[0].get(), a);
  EXPECT_EQ(replacements.cachedBytes, 500u);
  EXPECT_EQ(replacements.findLoaded(0, "a.png"), nullptr);
  EXPECT_EQ(replacements.findLoaded(0, "b.png"), b);

  // Evicting the slot releases b.
  std::vector<uint64_t> evicted;
  EXPECT_TRUE(map.evictStaleTextures(100, evicted));
  EXPECT_EQ(replacements.usedBytes, 0u);
  EXPECT_EQ(replacements.idleReplacements.front(), b);
  // Only the slot's own texture is queued for deletion; b remains in the replacement map as an
  // idle image.
  EXPECT_EQ(map.deletionQueue.size(), 1u);
}

// The last argument, false both on registering and on applying, keeps the image out of the
// accounting. Its 64 bytes are not cached bytes, and a budget pass that would evict idle images
// leaves it loaded.
TEST(TextureMap, ReplacementsAppliedUncountedStayOutOfTheBudget) {
  TextureMap map;
  map.add(1, 0, texture(8, 8));
  auto preloaded = texture(8, 8, 64);
  Texture* image = preloaded.get();
  map.replacementMap.registerReplacement(std::move(preloaded), 2, "p.dds", false);
  map.applyReplacement(1, image, false, false);
  EXPECT_EQ(map.replacementMap.cachedBytes, 0u);
  std::vector<std::unique_ptr<Texture>> deletions;
  map.replacementMap.evictOverBudget(deletions);
  EXPECT_TRUE(deletions.empty());
  EXPECT_EQ(map.replacementMap.findLoaded(2, "p.dds"), image);
  // The key covers the number as well as the path, so equal paths under different numbers stay
  // separate entries.
  EXPECT_NE(replacementKey(2, "p.dds"), replacementKey(3, "p.dds"));
}

}  // namespace
}  // namespace Vyre
