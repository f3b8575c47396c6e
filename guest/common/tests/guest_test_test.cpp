#include "guest/testing/guest_test.h"

#include "guest/frame.h"
#include "test_section.h"

namespace guest_test_test {
namespace {

class FixtureTest : public guest::testing::GuestTest {};

TEST_F(FixtureTest, ContextIsCurrentWithItsStackAndTheLookupFindsLoadedSections) {
  EXPECT_EQ(guest::current_context(), &ctx);
  {
    guest::Frame frame(rdram);
    EXPECT_EQ(frame.bytes(8), kStackTop - 8);
  }
  EXPECT_EQ(static_cast<uint32_t>(ctx.r29), kStackTop);
  recomp::overlays::load_overlays(test_section::kSectionRom, static_cast<int32_t>(test_section::kSectionAddress),
                                  0x1000);
  EXPECT_EQ(test_section::add_many(rdram, 1, 0, 0, 0, 0, 2), 13);
  ctx.f12.fl = 3.0f;
  ctx.f14.fl = 0.5f;
  run(test_section::kScale);
  EXPECT_EQ(ctx.f0.fl, 1.5f);
}

}  // namespace
}  // namespace guest_test_test
