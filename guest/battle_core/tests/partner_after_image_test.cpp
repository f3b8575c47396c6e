// The partner's after-image script functions, called by a battle script: the trail's
// requests are counted, the last stop lets it close over 20 visits, a stop without a
// request changes nothing, and neither function makes its script wait.

#include <gtest/gtest.h>

#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace partner_after_image_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

class PartnerAfterImageTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    partner = add_partner();
    const ActorPartRecord part(rdram, alloc(ActorPartRecord::kSize));
    const PartRenderRecord render(rdram, alloc(PartRenderRecord::kSize));
    part.render_ptr() = render.address();
    part.anim_table() = 0x80123450;
    part.world_position().set(40.5f, 6.0f, -12.0f);
    partner.first_part_ptr() = part.address();
    partner.part_count() = 1;
  }
  PartRenderRecord render() { return partner.first_part().render(); }
  // Runs a script of `natives` followed by the witness, for one frame.
  void run(std::vector<addr_t> natives) {
    testing::Bytecode code(rdram, kBytecode + 0x800);
    for (const addr_t native : natives)
      code.op(op::CALL_NATIVE, static_cast<int32_t>(native));
    code.op(op::CALL_NATIVE, static_cast<int32_t>(kSawNative), kOtherScript).op(op::FINISH).end();
    start(code);
    frame();
    EXPECT_EQ(take_seen().size(), 1u) << "the functions finish in the call that starts them";
  }
  BattleActor partner{nullptr, 0};
};

TEST_F(PartnerAfterImageTest, StartsAreCountedAndTheLastStopClosesTheTrail) {
  const addr_t enable = call::EnablePartnerAfterImage.address, disable = call::DisablePartnerAfterImage.address;
  run({enable, enable, disable});
  EXPECT_EQ(render().trail_requests(), 1);
  EXPECT_EQ(render().trail_closing(), 0);
  EXPECT_NE(partner.flags() & BattleActor::kTrailActive, 0u);
  for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i)
    EXPECT_EQ(render().trail_x(i), 40);
  run({disable});
  EXPECT_EQ(render().trail_requests(), 0);
  EXPECT_EQ(render().trail_closing(), kTrailClosingVisits);
  render().trail_closing() = 0;
  run({disable});
  EXPECT_EQ(render().trail_requests(), 0) << "a stop without a request changes nothing";
  EXPECT_EQ(render().trail_closing(), 0);
}

TEST_F(PartnerAfterImageTest, WithoutAPartnerNothingHappens) {
  battle().partner_actor() = 0;
  run({call::EnablePartnerAfterImage.address, call::DisablePartnerAfterImage.address});
  EXPECT_EQ(render().trail_requests(), 0);
  EXPECT_EQ(partner.flags() & BattleActor::kTrailActive, 0u);
}

}  // namespace
}  // namespace partner_after_image_test
}  // namespace game
