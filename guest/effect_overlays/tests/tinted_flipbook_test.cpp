// Effect 0x27 spawned through the effect system from its overlay on a test cartridge: the
// colour each kind picks, the flipbook's advance over the duration, the end one update
// after the last drawn position, and the draw's tilted camera-facing matrix, colour,
// blend and the two tiles of the cross-fade, decoded word by word.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/tinted_flipbook.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace tinted_flipbook_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSpriteList[3] = {0x09000500, 0x09000540, 0x09000580}, kSetupList = 0x09000480;
// Three distinct values, so swapped axes would show, and exact in binary, so the tests can compare
// positions with EXPECT_EQ.
constexpr float kX = -6.0f, kY = 12.0f, kZ = 18.0f;

// Every spawn shares one position, so kind, scale and duration are the only inputs a test varies.
class TintedFlipbook : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTintedFlipbookEffectId, kTintedFlipbookSection.value, call::effect_27_main.address);
    // One word a kind: the draw test expects the list at the kind's index, so only kinds 0 to 2
    // may be drawn on this table.
    for (uint32_t k = 0; k < 3; ++k)
      overlay_word(data::effect_27_sprite_lists.address + 4 * k, kSpriteList[k]);
    overlay_word(data::effect_27_setup_list.address, kSetupList);
  }
  EffectObject spawn(int32_t kind, float scale, int32_t duration) {
    effects::spawn_effect_27(rdram, kind, kX, kY, kZ, scale, duration);
    return spawned();
  }
  Effect27Data sprite(EffectObject effect) const { return effect_part<Effect27Data>(rdram, effect, 0); }
  // Packs the four bytes with red on top, so 0xE1D7FFB4 reads as red E1, green D7, blue FF, alpha
  // B4. Widening to unsigned first keeps a red of 0x80 or more out of an int's sign bit.
  uint32_t colour(EffectObject effect) const {
    const Effect27Data s = sprite(effect);
    return uint32_t{s.red()} << 24 | uint32_t{s.green()} << 16 | uint32_t{s.blue()} << 8 | s.alpha();
  }
};

TEST_F(TintedFlipbook, TheEntryKeepsItsArgumentsAndTheKindPicksTheColour) {
  const struct {
    int32_t kind;
    float scale;
    int32_t duration;
    // Kind 5 expects the same colour as kind 2: past 1, the kinds tried here share one.
    uint32_t colour;
  } cases[] = {{0, 1.0f, 8, 0x00000082}, {1, 2.5f, 20, 0xFF000082}, {2, 0.5f, 1, 0xE1D7FFB4}, {5, 1.0f, 0, 0xE1D7FFB4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.scale, c.duration);
    EXPECT_EQ(effect.effect_id(), kTintedFlipbookEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect27Data s = sprite(effect);
    EXPECT_EQ(s.kind(), c.kind);
    // Blocks in this fixture can start as 0xAB bytes, as the trail ribbon test shows, so a zero
    // here means the entry cleared it.
    EXPECT_EQ(guest::load<uint16_t>(rdram, s.address() + 2), 0) << "the block is cleared";
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), kY);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.scale(), c.scale);
    EXPECT_EQ(s.frames_left(), c.duration);
    EXPECT_EQ(s.elapsed(), 0);
    EXPECT_EQ(s.duration(), c.duration);
    EXPECT_EQ(s.flipbook(), 0.0f);
    EXPECT_EQ(colour(effect), c.colour);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_27_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_27_render.address);
    // No update runs in this loop, so even the case of duration 0 is still live and has to be
    // removed by hand.
    fxlib::destroy_instance(rdram, effect);
  }
}

// Duration 8: one whole flipbook frame an update, 0 to 7; the ninth update ends it.
TEST_F(TintedFlipbook, TheFlipbookRunsOnceOverItsDuration) {
  const EffectObject effect = spawn(1, 1.0f, 8);
  const Effect27Data s = sprite(effect);
  for (int32_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    step();
    // The position comes from the elapsed count before it is raised: the third update leaves
    // flipbook 2, elapsed 3 and 5 frames left.
    EXPECT_EQ(s.flipbook(), static_cast<float>(n - 1));
    EXPECT_EQ(s.elapsed(), n);
    EXPECT_EQ(s.frames_left(), 8 - n);
  }
  // Reaching 0 frames left does not end the effect; it takes one more update.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(TintedFlipbook, ADurationOfZeroOrLessEndsAtTheFirstUpdateAndOneAtTheSecond) {
  for (const int32_t duration : {0, -4}) {
    const EffectObject effect = spawn(0, 1.0f, duration);
    step();
    EXPECT_FALSE(live(effect)) << duration;
  }
  const EffectObject effect = spawn(0, 1.0f, 1);
  step();
  ASSERT_TRUE(live(effect));
  // The single drawn position is the first frame, since elapsed was still 0 when it was taken.
  EXPECT_EQ(sprite(effect).flipbook(), 0.0f);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(TintedFlipbook, ARenderQueuesItsDrawInTheWorldsOrderAsASubList) {
  const EffectObject effect = spawn(0, 1.0f, 8);
  const DrawQueueEntry entry = call::effect_27_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_27_appendGfx.address);
  // The key is compared with one queued for the same effect and offset, not with a fixed number,
  // so it holds for whatever camera the fixture sets.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// The tile words and blends worked out by hand from the position's frame and fraction.
TEST_F(TintedFlipbook, TheDrawBlendsTwoFramesInTheKindsColour) {
  const EffectObject effect = spawn(1, 1.0f, 8);
  step();
  const Effect27Data s = sprite(effect);
  const struct {
    int16_t kind;
    float position;
    uint32_t env;
    // Frames are 32 texels square, in quarter-texel units. Position 2.75 puts tile 0 at column 64
    // (0x100) and tile 1 at 96 (0x180), with 0.75 x 256 = 0xC0 as the blend. At 7.5 the next frame
    // is 8, so tile 1 also moves down a row, to 32 (0x080).
    gbi::Command tile0, tile1;
  } cases[] = {
      {1, 0.0f, 0, {0xF2000000, 0x0007C07C}, {0xF2080000, 0x010FC07C}},
      {0, 2.75f, 0xC0, {0xF2100000, 0x0017C07C}, {0xF2180000, 0x011FC07C}},
      {2, 7.5f, 0x80, {0xF2380000, 0x003FC07C}, {0xF2400080, 0x0147C0FC}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // Written straight into the record after the update, so the draw must take the list and colour
    // from what is stored, not choose the colour again from the kind.
    s.kind() = c.kind;
    s.flipbook() = c.position;
    s.red() = 0x11;
    s.green() = 0x22;
    s.blue() = 0x33;
    s.alpha() = 0x44;
    std::vector<gbi::Command> expected = opening(effect);
    // The first 0xE2 command turns on dithered alpha compare for the sprite and the second clears
    // it, so later draws do not inherit it. The last command pops the one matrix pushed.
    expected.insert(expected.end(), {{0xDE000000, kSetupList},
                                     {0xDA380000, matrix_slot(0)},
                                     {0xFA000000, 0x11223344},
                                     {0xFB000000, c.env},
                                     {0xE2001E01, 3},
                                     c.tile0,
                                     c.tile1,
                                     {0xDE000000, kSpriteList[c.kind]},
                                     {0xE2001E01, 0},
                                     {0xD8380002, 0x40}});
    EXPECT_EQ(draw_frame(), expected);
    // Still 1 on later passes, because each frame starts its matrix slots afresh; that is why slot
    // 0 is expected every time.
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
}

// Tilted 20 degrees about the view axis, scaled, facing the camera at the point.
TEST_F(TintedFlipbook, TheSpriteIsTiltedAndFacesTheCamera) {
  spawn(0, 2.0f, 8);
  step();
  draw_frame();
  const FixedMatrix m(rdram, matrix_slot(0));
  // Scale 2 times cos 20 and sin 20 gives about 1.879 and 0.684. The tilt leaves the z axis alone,
  // so element (2, 2) is the plain scale.
  EXPECT_NEAR(m.element(0, 0), 2.0f * 0.9396926f, 5e-3f);
  EXPECT_NEAR(m.element(0, 1), 2.0f * 0.3420201f, 5e-3f);
  EXPECT_NEAR(m.element(1, 0), -2.0f * 0.3420201f, 5e-3f);
  EXPECT_NEAR(m.element(2, 2), 2.0f, 1e-3f);
  // The translation row is not scaled, and whole numbers survive the fixed-point matrix exactly.
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
  // No update runs between the two draws, so the turn shows that the camera's yaw is read when
  // drawing.
  cameras(rdram, 0).yaw() = 90.0f;
  draw_frame();
  const FixedMatrix turned(rdram, matrix_slot(0));
  EXPECT_NEAR(turned.element(2, 0), -2.0f, 1e-3f) << "turned by -90 degrees about y";
  EXPECT_NEAR(turned.element(2, 2), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace tinted_flipbook_test
}  // namespace game
