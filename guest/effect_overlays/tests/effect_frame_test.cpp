// The frame the effect overlays stand on: each overlay's roles have the frame's
// signatures, and the frame's spawn, block, end request, render form and matrix slots do
// what every effect relies on.

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "boot_core_testing/fatal_halt.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/burst_ring.h"
#include "effect_overlays/character_sign.h"
#include "effect_overlays/colour_burst.h"
#include "effect_overlays/damage_stars.h"
#include "effect_overlays/directed_shape.h"
#include "effect_overlays/dust_puff.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/falling_shape.h"
#include "effect_overlays/fluttering_sprites.h"
#include "effect_overlays/fragments.h"
#include "effect_overlays/held_sign.h"
#include "effect_overlays/keyed_billboard.h"
#include "effect_overlays/landing_dust.h"
#include "effect_overlays/number_popup.h"
#include "effect_overlays/projected_model.h"
#include "effect_overlays/puff_ring.h"
#include "effect_overlays/pulsing_layers.h"
#include "effect_overlays/rising_fan.h"
#include "effect_overlays/sparkles.h"
#include "effect_overlays/stars_shimmer.h"
#include "effect_overlays/stretching_sprites.h"
#include "effect_overlays/turned_shape.h"

namespace game {
namespace effect_frame_test {
namespace {

// Every overlay's init, update, render and draw take the roles' signatures (effect
// 0x40 draws in the interface pass: its world render queues nothing).
template <auto Init, auto Update, auto Render, auto Draw>
constexpr bool has_the_roles() {
  return std::is_same_v<decltype(Init), EffectInitRole*> && std::is_same_v<decltype(Update), EffectUpdateRole*> &&
         std::is_same_v<decltype(Render), EffectRenderRole*> && std::is_same_v<decltype(Draw), EffectDrawRole*>;
}
static_assert(has_the_roles<&landing_dust_init, &landing_dust_update, &landing_dust_render, &landing_dust_appendGfx>());
static_assert(has_the_roles<&effect_07_init, &effect_07_update, &effect_07_render, &effect_07_appendGfx>());
static_assert(has_the_roles<&effect_08_init, &effect_08_update, &effect_08_render, &effect_08_appendGfx>());
static_assert(has_the_roles<&effect_09_init, &effect_09_update, &effect_09_render, &effect_09_appendGfx>());
static_assert(has_the_roles<&effect_0c_init, &effect_0c_update, &effect_0c_render, &effect_0c_appendGfx>());
static_assert(has_the_roles<&effect_0e_init, &effect_0e_update, &effect_0e_render, &effect_0e_appendGfx>());
static_assert(has_the_roles<&effect_10_init, &effect_10_update, &effect_10_render, &effect_10_appendGfx>());
static_assert(has_the_roles<&effect_13_init, &effect_13_update, &effect_13_render, &effect_13_appendGfx>());
static_assert(has_the_roles<&effect_14_init, &effect_14_update, &effect_14_render, &effect_14_appendGfx>());
static_assert(has_the_roles<&effect_15_init, &effect_15_update, &effect_15_render, &effect_15_appendGfx>());
static_assert(has_the_roles<&effect_17_init, &effect_17_update, &effect_17_render, &effect_17_appendGfx>());
static_assert(has_the_roles<&effect_1a_init, &effect_1a_update, &effect_1a_render, &effect_1a_appendGfx>());
static_assert(has_the_roles<&effect_1c_init, &effect_1c_update, &effect_1c_render, &effect_1c_appendGfx>());
static_assert(has_the_roles<&effect_1d_init, &effect_1d_update, &effect_1d_render, &effect_1d_appendGfx>());
static_assert(has_the_roles<&effect_1f_init, &effect_1f_update, &effect_1f_render, &effect_1f_appendGfx>());
static_assert(has_the_roles<&effect_20_init, &effect_20_update, &effect_20_render, &effect_20_appendGfx>());
static_assert(has_the_roles<&effect_21_init, &effect_21_update, &effect_21_render, &effect_21_appendGfx>());
static_assert(has_the_roles<&sparkles_init, &sparkles_update, &sparkles_render, &sparkles_appendGfx>());
static_assert(has_the_roles<&damage_stars_init, &damage_stars_update, &damage_stars_render, &damage_stars_appendGfx>());
static_assert(has_the_roles<&effect_1b_init, &effect_1b_update, &effect_1b_render, &effect_1b_appendGfx>());
static_assert(
    has_the_roles<&stars_shimmer_init, &stars_shimmer_update, &stars_shimmer_render, &stars_shimmer_appendGfx>());
static_assert(std::is_same_v<decltype(&effect_40_update), EffectUpdateRole*> &&
              std::is_same_v<decltype(&effect_40_render_ui), EffectDrawRole*>);

class EffectFrame : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kLandingDustEffectId, kLandingDustSection.value, 0xE000C000, call::landing_dust_main.address);
    load_effect_code(rdram, kLandingDustEffectId);
  }
  EffectObject spawn_with(EffectRoles roles) { return spawn_effect(rdram, kLandingDustEffectId, roles); }
  static constexpr EffectRoles kRoles{call::landing_dust_init.address, call::landing_dust_update.address,
                                      call::landing_dust_render.address};
};

// The descriptor's roles reach the code slot; no UI render leaves the engine's empty one.
TEST_F(EffectFrame, TheSpawnNamesTheRolesOfTheDescriptor) {
  const EffectObject effect = spawn_with(kRoles);
  EXPECT_EQ(effect.effect_id(), kLandingDustEffectId);
  EXPECT_NE(effect.flags() & kEffectLive, 0u);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::landing_dust_update.address);
  EXPECT_EQ(slot.render_world(), call::landing_dust_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
}

// The block holds count records; cleared only where the entry asks, else as the heap
// left it.
TEST_F(EffectFrame, TheBlockHoldsItsRecordsClearedOnlyWhenAsked) {
  for (const EffectBlock block : {EffectBlock::kCleared, EffectBlock::kAsAllocated}) {
    const EffectObject effect = spawn_with(kRoles);
    const LandingDustData first = alloc_effect_parts<LandingDustData>(rdram, effect, 3, block);
    EXPECT_EQ(effect.part_count(), 3);
    EXPECT_EQ(first.address(), effect.data());
    EXPECT_EQ(effect_part<LandingDustData>(rdram, effect, 2).address(), effect.data() + 2 * LandingDustData::kSize);
    const uint32_t last = guest::load<uint32_t>(rdram, effect.data() + 3 * LandingDustData::kSize - 4);
    EXPECT_EQ(last, block == EffectBlock::kCleared ? 0u : 0xABABABABu);
  }
}

// No block parks the entry's thread for good: it never comes back to its caller.
TEST_F(EffectFrame, NoBlockParksTheEntry) {
  const EffectObject effect = spawn_with(kRoles);
  test_data::expect_parks(ctx,
                          [&] { alloc_effect_parts<LandingDustData>(rdram, effect, 1 << 20, EffectBlock::kCleared); });
}

// The end request, once taken, is cleared; the engine's own flags stay.
TEST_F(EffectFrame, TheEndRequestIsTakenOnce) {
  const EffectObject effect = spawn_with(kRoles);
  EXPECT_FALSE(take_end_request(effect));
  effect.flags() |= kEffectEndRequest;
  EXPECT_TRUE(take_end_request(effect));
  EXPECT_EQ(effect.flags() & kEffectEndRequest, 0u);
  EXPECT_NE(effect.flags() & kEffectLive, 0u);
  EXPECT_FALSE(take_end_request(effect));
}

// A kind the table has a row for reads its row; any other (negative, or past the end, as
// a halfword kind of 0xFFFF is) reads the last.
TEST_F(EffectFrame, AKindWithoutARowReadsTheLastRow) {
  const struct {
    int32_t kind, row;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {0xFFFF, 3}, {-1, 3}, {INT32_MIN, 3}, {INT32_MAX, 3}, {100000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(kind_row(rdram, data::landing_dust_sequences, c.kind).address(),
              data::landing_dust_sequences.address + 4 * static_cast<uint32_t>(c.row));
  }
  static_assert(decltype(data::landing_dust_sequences)::kCount == 4);
}

// The render's form: the instance as the draw's argument, the mode's depth less the
// offset, and the mirror mark where the task asks for it.
TEST_F(EffectFrame, TheRenderFormQueuesTheDrawTask) {
  const EffectObject effect = spawn_with(kRoles);
  const DrawQueueEntry near = queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, 0xE000C798});
  const DrawQueueEntry far = queue_effect_draw(rdram, effect, {kEffectRenderMode, 100, 0xE000C798, false});
  EXPECT_EQ(near.argument(), effect.address());
  EXPECT_EQ(near.draw_function(), 0xE000C798u);
  EXPECT_NE(near.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(far.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(near.depth_key() - far.depth_key(), 100);
}

// k matrices take k consecutive slots of 64 bytes; a kept matrix is copied word for word.
TEST_F(EffectFrame, EachMatrixTakesTheNextSlot) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), 1.0f, 2.0f, 3.0f);
  const guest::addr_t kept = frame.bytes(64);
  for (uint32_t k = 0; k < 64; k += 4)
    guest::store<uint32_t>(rdram, kept + k, 0x01000000u + k);
  EXPECT_EQ(fix_into_next_slot(rdram, m), matrix_slot(0));
  EXPECT_EQ(copy_into_next_slot(rdram, kept), matrix_slot(1));
  EXPECT_EQ(fix_into_next_slot(rdram, m), matrix_slot(2));
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  for (uint32_t k = 0; k < 64; k += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(1) + k), 0x01000000u + k);
  EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(0) + 0x18), 0x00010002u) << "x and y of the translation";
}

// The placement stub builds the whole model matrix: a quarter turn about z, twice the
// size, then the translation, as row vectors take it.
TEST_F(EffectFrame, ThePlacementStubBuildsTheModelMatrix) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, 90.0f, 2.0f, 5.0f, -6.0f, 7.0f);
  const float expected[4][4] = {{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {5, -6, 7, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(m.m(r, c), expected[r][c], 1e-6) << r << " " << c;
}

}  // namespace
}  // namespace effect_frame_test
}  // namespace game
