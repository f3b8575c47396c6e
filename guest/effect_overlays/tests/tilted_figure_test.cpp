// The tilted figure (effect 0x7b) spawned through the effect system from its overlay on a
// test cartridge: the record by kind, the band of sprites (effect 0x72, which has no code
// here, so its spawn gets an instance that does nothing) and the effect 0x24 instance it
// starts, the band kept in step while 16 or more frames are left and dismissed at the end,
// and the draw: the set-up alone for kinds 2 and above, else the figure's three lists under
// its turned and tilted matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/crossfaded_flipbook.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace tilted_figure_test {
namespace {

constexpr uint32_t kFirstList = 0x09000100, kLastList = 0x09000300;
constexpr uint32_t middle_list(uint32_t v) { return 0x09000200 + 0x10 * v; }

class TiltedFigure : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTiltedFigureEffectId, kTiltedFigureSection.value, 0xE0112000, call::effect_7b_main.address);
    overlay_word(data::tilted_figure_first_list.address, kFirstList);
    overlay_word(data::tilted_figure_last_list.address, kLastList);
    for (uint32_t v = 0; v < 4; ++v)
      overlay_word(data::kTiltedFigureMiddleLists + 4 * v, middle_list(v));
    // Effect 0x24 where its section's row puts it on the cartridge (its data left zero),
    // after the figure's own data are written.
    place_overlay_at_row(kCrossfadedFlipbookEffectId, kCrossfadedFlipbookSection.value, call::effect_24_main.address);
    catalogue(kTiltedFigureBandEffectId, 0, 0, 0, 0);  // the band's entry names no code here
  }
  EffectObject spawn(int32_t kind, float scale, int32_t duration, float y = 20.0f) {
    return EffectObject(rdram, effects::spawn_effect_7b(rdram, kind, 10.0f, y, 30.0f, scale, duration));
  }
  Effect7bPart part(EffectObject effect) const { return effect_part<Effect7bPart>(rdram, effect, 0); }
  EffectObject figure() const { return instances_of(kTiltedFigureEffectId).at(0); }
  double fixed(uint32_t slot, uint32_t r, uint32_t c) const {
    const guest::addr_t at = matrix_slot(slot);
    return guest::load<int16_t>(rdram, at + 2 * (4 * r + c)) +
           guest::load<uint16_t>(rdram, at + 32 + 2 * (4 * r + c)) / 65536.0;
  }
};

TEST_F(TiltedFigure, TheEntryFillsTheRecordAndStartsTheBandAndTheSparkByKind) {
  const struct {
    int32_t kind, duration, life;
    bool band, spark;
  } cases[] = {{0, 40, 40, true, true}, {1, 0, 1000, true, false}, {2, -1, 1000, false, false},
               {-1, 5, 5, true, false}};
  ::testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect(rdram, effects::spawn_effect_7b(rdram, c.kind, 10.0f, 20.0f, 30.0f, 2.0f, c.duration));
    EXPECT_EQ(effect.effect_id(), 0x7B);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect7bPart p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.scale(), 2.0f);
    EXPECT_EQ(p.tilt(), 30.0f);
    EXPECT_EQ(p.heading(), 0.0f);
    EXPECT_EQ(p.variant(), 0);
    const std::vector<EffectObject> bands = instances_of(kTiltedFigureBandEffectId);
    if (c.band) {
      ASSERT_EQ(bands.size(), 1u);
      EXPECT_EQ(p.band(), bands[0].address()) << "the band's instance is kept";
    } else {
      EXPECT_TRUE(bands.empty());
      EXPECT_EQ(p.band(), 0u);
    }
    const std::vector<EffectObject> sparks = instances_of(kCrossfadedFlipbookEffectId);
    ASSERT_EQ(sparks.size(), c.spark ? 1u : 0u);
    if (c.spark) {
      const Effect24Data s = effect_part<Effect24Data>(rdram, sparks[0], 0);
      EXPECT_EQ(s.type(), 1);
      EXPECT_EQ(s.x(), 10.0f);
      EXPECT_EQ(s.y(), 20.0f);
      EXPECT_EQ(s.z(), 30.0f);
      EXPECT_EQ(s.scale(), 3.0f);
      EXPECT_EQ(s.duration(), 30);
      fxlib::destroy_instance(rdram, sparks[0]);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_7b_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_7b_render.address);
    for (const EffectObject& b : bands)
      fxlib::destroy_instance(rdram, b);
    fxlib::destroy_instance(rdram, effect);
  }
  ::testing::internal::GetCapturedStderr();
}

// Scale 2 at y 100: the band 60 wide and 100 high from y 40, kept there while the figure
// stays, moved with it while 16 or more frames are left, left in place for the last 15, and
// dismissed (not destroyed) in the update that destroys the figure.
TEST_F(TiltedFigure, TheBandFollowsTheFigureUntilItsLastFramesAndIsDismissedAtItsEnd) {
  ::testing::internal::CaptureStderr();
  const EffectObject effect = spawn(1, 2.0f, 20, 100.0f);
  const EffectObject band(rdram, part(effect).band());
  ::testing::internal::GetCapturedStderr();
  const Effect72Part place(rdram, band.data());
  const auto expect_place = [&](float x, float y, float z) {
    EXPECT_EQ(place.x(), x);
    EXPECT_EQ(place.y(), y);
    EXPECT_EQ(place.z(), z);
    EXPECT_EQ(place.width(), 60.0f);
    EXPECT_EQ(place.height(), 100.0f);
  };
  step();
  expect_place(10.0f, 40.0f, 30.0f);
  part(effect).x() = -5.0f;
  part(effect).y() = 0.0f;
  step(3);
  EXPECT_EQ(part(effect).life(), 16);
  expect_place(-5.0f, -60.0f, 30.0f);
  part(effect).z() = 7.0f;
  step();
  EXPECT_EQ(part(effect).life(), 15);
  expect_place(-5.0f, -60.0f, 30.0f);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_FALSE(end_requested(band));
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_TRUE(live(band)) << "the band plays out its own last frames";
  EXPECT_TRUE(end_requested(band));
}

TEST_F(TiltedFigure, TheEndRequestLeavesTheBandWhereItIsAtOnce) {
  ::testing::internal::CaptureStderr();
  const EffectObject effect = spawn(1, 1.0f, 0);
  ::testing::internal::GetCapturedStderr();
  const EffectObject band(rdram, part(effect).band());
  const Effect72Part place(rdram, band.data());
  step(5);
  EXPECT_EQ(part(effect).life(), 1000);
  EXPECT_EQ(place.y(), -10.0f);
  part(effect).y() = 50.0f;
  request_end(effect);
  step();
  EXPECT_EQ(part(effect).life(), 15);
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(place.y(), -10.0f) << "no more frame in step";
  step(16);
  EXPECT_FALSE(live(effect));
  EXPECT_TRUE(end_requested(band));
}

TEST_F(TiltedFigure, TheDrawPutsTheFiguresThreeListsUnderItsMatrixForKindsBelowTwo) {
  ::testing::internal::CaptureStderr();
  const EffectObject setup_only = spawn(2, 1.0f, 0);
  step();
  std::vector<gbi::Command> want = opening(setup_only);
  want.push_back({0xDE000000, 0x090042E0});
  want.push_back({0xFB000000, 0x000000FF});
  want.push_back({0xE7000000, 0});
  EXPECT_EQ(draw_frame(), want);
  fxlib::destroy_instance(rdram, setup_only);

  const EffectObject effect = spawn(-1, 1.0f, 0);
  ::testing::internal::GetCapturedStderr();
  step();
  const Effect7bPart p = part(effect);
  p.variant() = 2;
  p.tilt() = 0.0f;
  want = opening(effect);
  want.push_back({0xDE000000, 0x090042E0});
  want.push_back({0xFB000000, 0x000000FF});
  want.push_back({0xDA380002, matrix_slot(0)});
  want.push_back({0xDE000000, kFirstList});
  want.push_back({0xDE000000, middle_list(2)});
  want.push_back({0xDE000000, kLastList});
  want.push_back({0xD8380002, 0x00000040});
  want.push_back({0xE7000000, 0});
  EXPECT_EQ(draw_frame(), want);
  // Untilted and facing the camera at yaw 0: placed 2 across and 2 along, then moved 2
  // back along its own z: (12, 20, 30).
  EXPECT_EQ(fixed(0, 3, 0), 12.0);
  EXPECT_EQ(fixed(0, 3, 1), 20.0);
  EXPECT_EQ(fixed(0, 3, 2), 30.0);
  EXPECT_EQ(fixed(0, 0, 0), 1.0);

  // Tilted by 90 degrees with the camera turned by 90: the pivot's offset turns with them.
  p.tilt() = 90.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  p.heading() = 90.0f;  // facing as at yaw 0 again
  draw_frame();
  EXPECT_EQ(fixed(0, 3, 0), 12.0);
  EXPECT_EQ(fixed(0, 3, 2), 30.0);
  EXPECT_NEAR(std::abs(fixed(0, 0, 1)), 1.0, 1e-3) << "the figure's x runs along y";
}

}  // namespace
}  // namespace tilted_figure_test
}  // namespace game
