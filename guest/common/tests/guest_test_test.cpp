/*
 * Checks what the GuestTest fixture gives a test: a current context with its stack, a lookup that
 * finds loaded sections, and initialised guest memory.
 */
#include "guest/testing/guest_test.h"

#include <numbers>

#include "data/game_data.h"
#include "data/system_library.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "test_section.h"

namespace guest_test_test {
namespace {

class FixtureTest : public guest::testing::GuestTest {};

TEST_F(FixtureTest, ContextIsCurrentWithItsStackAndTheLookupFindsLoadedSections) {
  EXPECT_EQ(guest::current_context(), &ctx);
  {
    // The inner scope ends the frame before r29 is read below, so that check also proves the stack
    // pointer is restored.
    guest::Frame frame(rdram);
    EXPECT_EQ(frame.bytes(8), kStackTop - 8);
  }
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
  // The section must be loaded before the calls below, which need the lookup to find its
  // functions.
  recomp::overlays::load_overlays(test_section::kSectionRom, static_cast<int32_t>(test_section::kSectionAddress),
                                  0x1000);
  EXPECT_EQ(test_section::add_many(rdram, 1, 0, 0, 0, 0, 2), 13);
  // Arguments go straight into the registers because run takes only an address; 3.0 * 0.5 is
  // exact, so equality holds.
  ctx.f12.fl = 3.0f;
  ctx.f14.fl = 0.5f;
  run(test_section::kScale);
  EXPECT_EQ(ctx.f0.fl, 1.5f);
}

// Cleared memory but for the game's read-only degrees-to-radians factors, in the forms
// the rotations (single precision) and the perspectives (double precision) read.
TEST_F(FixtureTest, MemoryStartsClearedButForTheDegreesToRadiansFactors) {
  for (const guest::Global<float>& factor :
       {data::rotate_axis_radians_per_degree, data::euler_radians_per_degree, data::xyz_radians_per_degree})
    EXPECT_EQ(factor(rdram), static_cast<float>(std::numbers::pi / 180.0)) << std::hex << factor.address;
  for (const guest::Global<double>& factor :
       {data::float_perspective_radians_per_degree, data::fixed_perspective_radians_per_degree})
    EXPECT_EQ(factor(rdram), std::numbers::pi / 180.0) << std::hex << factor.address;
  // The word after a four-byte factor must stay zero, which a factor stored as a double would
  // break.
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::rotate_axis_radians_per_degree.address + 4), 0u);
}

}  // namespace
}  // namespace guest_test_test
