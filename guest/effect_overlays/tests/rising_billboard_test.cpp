// The rising billboard (effect 0x4b) spawned through the effect system from its overlay
// on a test cartridge: its part from the spawn's arguments, the speed growing by its step
// up to 2 and raising the image, the end after its life with the end request left
// unanswered, and the draw's one matrix multiplied on and the type's image list.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/rising_billboard.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace rising_billboard_test {
namespace {

constexpr float kX = -20.0f, kY = 10.0f, kZ = 5.0f;
// The image lists on this cartridge.
constexpr uint32_t kImageLists[kRisingBillboardImages] = {0x09000100, 0x09000400, 0x09000700, 0x09000A00};

class RisingBillboard : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kRisingBillboardEffectId, kRisingBillboardSection.value, call::effect_4b_main.address);
    for (int32_t k = 0; k < kRisingBillboardImages; ++k)
      overlay_word(data::effect_4b_image_lists.address + 4 * static_cast<uint32_t>(k), kImageLists[k]);
  }
  EffectObject spawn(int32_t type, float speed_step, int32_t life) {
    effects::spawn_effect_4b(rdram, type, kX, kY, kZ, speed_step, life);
    return spawned();
  }
  Effect4BData billboard(EffectObject effect) const { return Effect4BData(rdram, effect.data()); }
};

TEST_F(RisingBillboard, TheEntryKeepsTheArgumentsAndStartsAtRest) {
  const struct {
    int32_t type;
    float speed_step;
    int32_t life;
  } cases[] = {{0, 0.5f, 10}, {3, -0.25f, 0}, {2, 3.0f, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type, c.speed_step, c.life);
    EXPECT_EQ(effect.effect_id(), kRisingBillboardEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 48u) << "36 bytes in the heap's steps of 16";
    const Effect4BData s = billboard(effect);
    EXPECT_EQ(s.type(), c.type);
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), kY);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.speed(), 0.0f);
    EXPECT_EQ(s.speed_step(), c.speed_step);
    EXPECT_EQ(std::bit_cast<uint32_t>(s.scale().get()), 0x3F2B851Fu);
    EXPECT_EQ(s.frames_left(), c.life);
    EXPECT_EQ(s.age(), 0);
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectCodeSlot slot(rdram, spawn(0, 0.5f, 1).code_slot());
  EXPECT_EQ(slot.update(), call::effect_4b_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_4b_render.address);
}

// A step of 0.5: speeds 0.5, 1, 1.5, 2, 2 (a sum of exactly 2 kept), the image 0.5, 1.5,
// 3, 5, 7, 9 up; life 6 gives seven updates, the seventh ending it before any move.
TEST_F(RisingBillboard, ItRisesFasterUpToTwoAUnitsAFrame) {
  const EffectObject effect = spawn(1, 0.5f, 6);
  const Effect4BData s = billboard(effect);
  request_end(effect);
  const float speeds[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 2.0f};
  const float rises[] = {0.5f, 1.5f, 3.0f, 5.0f, 7.0f, 9.0f};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(s.speed(), speeds[k]);
    EXPECT_EQ(s.y(), kY + rises[k]);
    EXPECT_EQ(s.frames_left(), 5 - k);
    EXPECT_EQ(s.age(), k + 1);
  }
  EXPECT_TRUE(end_requested(effect)) << "left as it was";
  step();
  EXPECT_FALSE(live(effect));
}

// The cap applies above 2 only; a negative step sinks the image without limit.
TEST_F(RisingBillboard, TheCapAndANegativeStep) {
  const EffectObject fast = spawn(0, 1.5f, 10);
  step();
  step();
  EXPECT_EQ(billboard(fast).speed(), 2.0f) << "3 capped";
  EXPECT_EQ(billboard(fast).y(), kY + 3.5f);
  fxlib::destroy_instance(rdram, fast);
  const EffectObject sinking = spawn(0, -1.0f, 10);
  step(4);
  EXPECT_EQ(billboard(sinking).speed(), -4.0f);
  EXPECT_EQ(billboard(sinking).y(), kY - 10.0f);
}

TEST_F(RisingBillboard, LifeZeroEndsOnTheFirstUpdateWithoutMoving) {
  const EffectObject effect = spawn(0, 0.5f, 0);
  step();
  EXPECT_FALSE(live(effect));
}

// One frame: the image at the point turned to a camera of yaw 90, scaled by 0.67 in x
// and y (scale first), multiplied on; the type's list, the closing list, the pop and a
// pipe sync, no colour.
TEST_F(RisingBillboard, OneFrameDecoded) {
  cameras(rdram, 0).yaw() = 90.0f;
  const EffectObject effect = spawn(2, 0.5f, 10);
  step();
  const std::vector<gbi::Command> framed = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.insert(expected.end(), {{0xDA380000, matrix_slot(0)},
                                   {0xDE000000, kImageLists[2]},
                                   {0xDE000000, 0x09001508},
                                   {0xD8380002, 0x40},
                                   {0xE7000000, 0}});
  EXPECT_EQ(framed, expected);
  // Scaled, then turned by -90 about y: x goes to +z, z to -x.
  const FixedMatrix m(rdram, matrix_slot(0));
  const float rows[4][3] = {{0, 0, 0.67f}, {0, 0.67f, 0}, {-1, 0, 0}, {kX, kY + 0.5f, kZ}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.element(r, c), rows[r][c], 2e-3f) << r << " " << c;

  const DrawQueueEntry entry = call::effect_4b_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_4b_appendGfx.address);
}

// Each type of the table calls its own list; a type outside it calls the last type's.
TEST_F(RisingBillboard, TheTypePicksTheImage) {
  const EffectObject effect = spawn(0, 0.5f, 10);
  const Effect4BData s = billboard(effect);
  for (const int32_t type : {0, 1, 2, 3, kRisingBillboardImages, -1, 100000}) {
    SCOPED_TRACE(type);
    s.type() = type;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_4b_appendGfx(rdram, effect);
    const std::vector<gbi::Command> list = commands();
    const bool known = type >= 0 && type < kRisingBillboardImages;
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[3], (gbi::Command{0xDE000000, kImageLists[known ? type : kRisingBillboardImages - 1]}));
    EXPECT_EQ(list[4], (gbi::Command{0xDE000000, 0x09001508}));
  }
}

}  // namespace
}  // namespace rising_billboard_test
}  // namespace game
