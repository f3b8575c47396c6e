// The effect spawn entry points hand the caller's arguments, untouched, to the entry
// routine the catalogue names and its result back; freeing an instance.

#include <gtest/gtest.h>

#include <bit>

#include "boot_core/heap.h"
#include "boot_core_testing/fatal_halt.h"
#include "effects_maps/effects.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace effect_spawn_test {
namespace {

using guest::addr_t;

// Spawn calls are routed to a host routine that copies the argument registers, stack words, stack
// pointer and return address into the global `seen` and returns 0x1234. A test points a catalogue
// entry at kEntry before it spawns and reads `seen` afterwards, and each call overwrites the
// previous record. The freeing test builds an instance by hand in the general heap and watches the
// instance table and the block headers.
struct Seen {
  uint32_t a[4];
  float f12, f14;
  uint32_t stack[3];
  uint32_t sp, ra;
} seen;

constexpr addr_t kEntry = 0xE0123400;

void entry_routine(uint8_t* rdram, recomp_context* ctx) {
  for (int i = 0; i < 4; ++i)
    seen.a[i] = static_cast<uint32_t>(ctx->*recomp::kGprs[4 + i]);
  seen.f12 = ctx->f12.fl;
  seen.f14 = ctx->f14.fl;
  seen.sp = static_cast<uint32_t>(ctx->r29);
  seen.ra = static_cast<uint32_t>(ctx->r31);
  // The calling convention reserves sp+0 to sp+15 for the four register arguments, so the fifth
  // argument lies at sp+16 and the sixth at sp+20.
  for (int i = 0; i < 3; ++i)
    seen.stack[i] = guest::load<uint32_t>(rdram, seen.sp + 16 + 4u * static_cast<uint32_t>(i));
  ctx->r2 = 0x1234;
}

class EffectSpawn : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(kEntry, &entry_routine);
    general_heap_init(rdram);
    for (int i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
  }
};

TEST_F(EffectSpawn, TheEntryRoutineGetsTheCallersArgumentsAndGivesItsResult) {
  effect_catalog(rdram, 0x52).entry() = kEntry;
  ctx.r31 = 0x80012345;
  // An integer first argument keeps the floats out of f12 and f14: 1.0 to 3.0 travel as raw bits
  // in a[1] to a[3], while 4.5 and -1 go on the stack.
  const addr_t result = effects::spawn_energy_orb_wave(rdram, 2, 1.0f, 2.0f, 3.0f, 4.5f, -1);
  EXPECT_EQ(result, 0x1234u);
  EXPECT_EQ(seen.a[0], 2u);
  EXPECT_EQ(seen.a[1], std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(seen.a[3], std::bit_cast<uint32_t>(3.0f));
  EXPECT_EQ(seen.stack[0], std::bit_cast<uint32_t>(4.5f));
  EXPECT_EQ(seen.stack[1], 0xFFFFFFFFu);
  EXPECT_EQ(seen.ra, 0x80012345u) << "the routine returns straight to the caller";
  // Leading floats come in f12 and f14.
  effect_catalog(rdram, 0x08).entry() = kEntry;
  effects::spawn_effect_08(rdram, 7.0f, 8.0f, 9.0f, 10.0f);
  EXPECT_EQ(seen.f12, 7.0f);
  EXPECT_EQ(seen.f14, 8.0f);
  EXPECT_EQ(seen.a[2], std::bit_cast<uint32_t>(9.0f));
  EXPECT_EQ(seen.a[3], std::bit_cast<uint32_t>(10.0f));
}

TEST_F(EffectSpawn, FreeingAnInstanceFreesItsDataAndEmptiesItsEntry) {
  const EffectObject instance(rdram, general_heap_alloc(rdram, EffectObject::kSize));
  instance.data() = general_heap_alloc(rdram, 0x40);
  data::effect_instances(rdram, 4) = instance.address();
  free_effect_instance(rdram, instance);
  EXPECT_EQ(data::effect_instances(rdram, 4), 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, instance.address() - 16).in_use(), 0);
  // The data pointer is read from a record that is already freed, so this relies on the free
  // leaving that field as it was.
  EXPECT_EQ(HeapBlockHeader(rdram, instance.data() - 16).in_use(), 0);
  // The table no longer holds the address, so a second free of the same instance must stop the
  // thread.
  test_data::expect_parks(ctx, [&] { free_effect_instance(rdram, instance); });
}

}  // namespace
}  // namespace effect_spawn_test
}  // namespace game
