// The number popup (effect 0x40) spawned through the effect system from its overlay on
// a test cartridge: its records, its 47 updates against a model of the pop-in, rise,
// sway, damping and fade, and its commands for each kind of badge and number.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/number_popup.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace number_popup_test {
namespace {

using guest::addr_t;
using testing::kEffectPool;

// The data symbols' addresses count from this base, so a symbol's distance from it is also its
// distance into the overlay's range on the cartridge.
constexpr addr_t kLink = 0xE0080000;
constexpr uint32_t kOverlayRom = 0x003812C0, kOverlaySize = 0xB40;  // the section's own range
constexpr uint32_t kGraphicsRom = 0x03F84000;

// The overlay's data, values of the test's own choosing.
constexpr double kSwayDamping = 0.04, kRiseSlowing = 0.8;
// Indices 0 to 9 are the digits and 10 is the minus sign, so glyph(3) is 0x09000530 and glyph(10)
// is 0x090005A0.
uint32_t glyph(int32_t d) { return 0x09000500 + 0x10 * static_cast<uint32_t>(d); }
// Over the seven steps this runs from 0.125 to 0.875, and scale_y from 1.5 down to 1.125. The
// values are exact in binary, so they can be compared for equality, and none is 1, so the change
// to full size after the table is visible.
float scale_x(int32_t k) { return 0.125f * static_cast<float>(k + 1); }
float scale_y(int32_t k) { return 1.5f - 0.0625f * static_cast<float>(k); }

class NumberPopup : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // Turns a linked address into a cartridge address: kLink + 0x10 becomes 0x003812D0.
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (int32_t d = 0; d <= 10; ++d)
      testing::put_cartridge_word(rom(data::number_popup_glyphs.address) + 4u * static_cast<uint32_t>(d), glyph(d));
    for (int32_t k = 0; k < 7; ++k) {
      testing::put_float(rom(data::number_popup_scale_x.address) + 4u * static_cast<uint32_t>(k), scale_x(k));
      testing::put_float(rom(data::number_popup_scale_y.address) + 4u * static_cast<uint32_t>(k), scale_y(k));
    }
    testing::put_double(rom(data::number_popup_sway_damping.address), kSwayDamping);
    testing::put_double(rom(data::number_popup_rise_slowing.address), kRiseSlowing);
    catalogue(kNumberPopupEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
  }
  EffectObject spawn(int32_t kind, float x, float y, float z, int32_t value) {
    effects::spawn_effect_40(rdram, kind, x, y, z, value);
    return spawned();
  }
  // An effect's records lie back to back. Record 0 holds the popup's position, life and number,
  // record 1 the badge's motion, scale and alpha.
  Effect40Data record(EffectObject effect, int32_t i) const {
    return Effect40Data(rdram, effect.data() + static_cast<uint32_t>(i) * Effect40Data::kSize);
  }
};

// The signed value is split at spawn: -3 is kept as magnitude 3 with the negative flag set, 25 as
// 25 with it clear.
TEST_F(NumberPopup, TheEntryKeepsTheMagnitudeAndSignAndStartsTheBadgeStill) {
  const EffectObject effect = spawn(0, 1.0f, 2.0f, 3.0f, -3);
  EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
  EXPECT_EQ(effect.effect_id(), kNumberPopupEffectId);
  EXPECT_EQ(effect.part_count(), 2);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_40_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_40_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_40_render_ui.address);
  const Effect40Data popup = record(effect, 0), badge = record(effect, 1);
  EXPECT_EQ(popup.kind(), 0);
  EXPECT_EQ(popup.x(), 1.0f);
  EXPECT_EQ(popup.y(), 2.0f);
  EXPECT_EQ(popup.z(), 3.0f);
  EXPECT_EQ(popup.life(), 46);
  EXPECT_EQ(popup.frame_counter(), 0);
  EXPECT_EQ(popup.magnitude(), 3);
  EXPECT_EQ(popup.negative(), 1);
  EXPECT_EQ(badge.velocity_y(), 1.4f);
  EXPECT_EQ(badge.alpha(), 255);
  // The scales are zero too, so the badge has no size until the first update writes the table's
  // first entry.
  for (const float v : {badge.x(), badge.y(), badge.z(), badge.velocity_x(), badge.velocity_z(), badge.tilt(),
                        badge.sway(), badge.scale_x(), badge.scale_y()})
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(badge.pop_in_step(), 0);
  EXPECT_EQ(badge.delay(), 0);

  // The first popup is still live, so this one is read from instance slot 1.
  spawn(1, 0.0f, 0.0f, 0.0f, 25);
  const Effect40Data second = record(EffectObject(rdram, data::effect_instances(rdram, 1)), 0);
  EXPECT_EQ(second.magnitude(), 25);
  EXPECT_EQ(second.negative(), 0);
}

TEST_F(NumberPopup, ThePopupPopsInRisesSwaysDampsFadesAndEndsInItsFortySeventhUpdate) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 7);
  const Effect40Data badge = record(effect, 1);
  // The model keeps its state in float and narrows after each double product, because the
  // comparisons below are exact and another rounding order could miss by a bit.
  float y = 0.0f, vy = 1.4f;
  for (int32_t update = 1; update <= 46; ++update) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << update;
    // Life is the value after the update, step the table index the update used: update 1 leaves
    // life 45 and takes entry 0, update 8 is the first at full scale.
    const int32_t life = 46 - update;
    const int32_t step = update - 1;
    EXPECT_EQ(record(effect, 0).life(), life);
    EXPECT_EQ(record(effect, 0).frame_counter(), update);
    EXPECT_EQ(badge.scale_x(), step < 7 ? scale_x(step) : 1.0f) << update;
    EXPECT_EQ(badge.scale_y(), step < 7 ? scale_y(step) : 1.0f) << update;
    EXPECT_EQ(badge.pop_in_step(), update);
    // The badge moves before its velocity is slowed, so a new velocity first counts in the next
    // update. At life 9 it still rises by 1.4, and only then does the velocity drop to 1.12.
    y = y + vy;
    EXPECT_EQ(badge.y(), y) << update;
    // The angle falls by 12 degrees an update, a full swing in 30 updates, and reaches 38 at life
    // 0. Tilt and sway share it as sine and cosine, a quarter turn apart.
    const auto angle = static_cast<float>(12 * life + 38);
    float tilt = sin_deg(angle) * -30.0f, sway = cos_deg(angle) * 8.0f;
    // The damping factor is linear in the life, 0.76 at 19 and 0 at 0. It applies to values
    // computed afresh from the angle, so unlike the slowing of the rise it does not compound.
    if (life < 20) {
      const double f = static_cast<float>(life) * kSwayDamping;
      sway = static_cast<float>(sway * f);
      tilt = static_cast<float>(tilt * f);
    } else {
      EXPECT_LE(std::abs(tilt), 30.0f);
      EXPECT_LE(std::abs(sway), 8.0f);
    }
    EXPECT_EQ(badge.tilt(), tilt) << update;
    EXPECT_EQ(badge.sway(), sway) << update;
    if (life < 10)
      vy = static_cast<float>(vy * kRiseSlowing);
    EXPECT_EQ(badge.velocity_y(), vy) << update;
    // The alpha steps from 255 at life 10 to 225 at life 9, then loses 25 an update.
    EXPECT_EQ(badge.alpha(), life < 10 ? 25 * life : 255) << update;
    EXPECT_EQ(badge.x(), 0.0f);
  }
  EXPECT_EQ(badge.alpha(), 0);
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "life -1 ends it";
}

// The whole list of one draw, then the badge and the glyphs of each kind and value.
TEST_F(NumberPopup, TheDrawShowsTheBadgeAndTheGlyphsOfItsKindAndValue) {
  // One update is needed before the draw, since it gives the badge a scale, a sway and a tilt to
  // look for in the matrices.
  const EffectObject effect = spawn(0, 10.0f, 20.0f, 30.0f, 7);
  update_effects_frame(rdram);
  draw_effects_world(rdram);
  EXPECT_EQ(data::render_queue_count(rdram), 0) << "the world pass queues nothing";
  call::effect_40_render_ui(rdram, effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  // The draw's three matrices take consecutive 64-byte slots from here: the frame, the badge's
  // offset and scale, and the tilt.
  const addr_t slots = kEffectPool + 0x11630;
  // Each command is a pair of words. The first pop comes right after the badge's inner list and
  // removes only the tilt, so the number moves and scales with the badge but stays upright. The
  // two pops at the end undo the other matrices.
  const std::vector<uint32_t> whole = {
      0xE7000000, 0,           0xDB060024, slot.graphics() - 0x80000000u,
      0xDA380000, slots,       0xFA000000, 0x000000FF,
      0xE200001C, 0x00551208,  0xFC127E24, 0xFFFFF3F9,
      0xDE000000, 0x09003200,  0xDA380000, slots + 64,
      0xDA380000, slots + 128, 0xDE000000, 0x090033D0,
      0xD8380002, 0x40,        0xDE000000, 0x090034D0,
      0xDE000000, glyph(7),    0xDE000000, 0x09003410,
      0xD8380002, 0x40,        0xD8380002, 0x40,
  };
  EXPECT_EQ(list_words(), whole);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  // The frame is the point; the badge's matrix its offset and sway, scaled.
  const Effect40Data badge = record(effect, 1);
  const FixedMatrix frame(rdram, slots), moved(rdram, slots + 64);
  EXPECT_NEAR(frame.element(3, 0), 10.0f, 1e-3);
  EXPECT_NEAR(frame.element(3, 1), 20.0f, 1e-3);
  EXPECT_NEAR(frame.element(3, 2), 30.0f, 1e-3);
  EXPECT_NEAR(moved.element(3, 0), badge.sway(), 1e-3);
  EXPECT_NEAR(moved.element(3, 1), 1.4f, 1e-3);
  EXPECT_NEAR(moved.element(0, 0), scale_x(0), 1e-3);
  EXPECT_NEAR(moved.element(1, 1), scale_y(0), 1e-3);
  // Then the tilt, about the axis towards the camera.
  const FixedMatrix tilted(rdram, slots + 128);
  // At life 45 the angle is 578, the same as 218 degrees, which gives a tilt of about 18.5.
  // Without a clear tilt the cosine check below would pass on an unrotated matrix.
  ASSERT_GT(std::abs(badge.tilt()), 1.0f);
  EXPECT_NEAR(tilted.element(2, 2), 1.0f, 1e-3);
  EXPECT_NEAR(tilted.element(0, 0), std::cos(badge.tilt() * 3.14159265f / 180.0f), 1e-3);

  struct Case {
    int32_t kind, value;
    uint32_t badge;
    std::vector<uint32_t> tail;  // after the two badge matrices, before the last two pops
  };
  // The units come first in each list. A minus sign takes the second place, so -3 is laid out like
  // a two-digit number, with glyph(3) and then glyph(10). Kinds 0 and 2 pick their badge by sign,
  // kinds 1 and 3 share another, and kind 2 draws no digits.
  const Case cases[] = {
      {0,
       -3,
       0x09003298,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(3), 0xDE000000, 0x09003450,
        0xDE000000, glyph(10), 0xDE000000, 0x09003430}},
      {1,
       25,
       0x09003330,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(5), 0xDE000000, 0x090034B0,
        0xDE000000, glyph(2), 0xDE000000, 0x09003490}},
      {0,
       10,
       0x09003200,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(0), 0xDE000000, 0x09003450,
        0xDE000000, glyph(1), 0xDE000000, 0x09003430}},
      {0,
       0,
       0x09003200,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(0), 0xDE000000,
        0x09003410}},
      {3,
       4,
       0x09003330,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(4), 0xDE000000,
        0x09003470}},
      {2, 5, 0x09003200, {0xDE000000, 0x090033F0, 0xD8380002, 0x40}},
      {2, -5, 0x09003298, {0xDE000000, 0x090033F0, 0xD8380002, 0x40}},
      // Past the table's two places the number shows as 99.
      {0,
       250,
       0x09003200,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(9), 0xDE000000, 0x09003450,
        0xDE000000, glyph(9), 0xDE000000, 0x09003430}},
      {0,
       INT32_MIN,
       0x09003298,
       {0xDE000000, 0x090033D0, 0xD8380002, 0x40, 0xDE000000, 0x090034D0, 0xDE000000, glyph(9), 0xDE000000, 0x09003450,
        0xDE000000, glyph(10), 0xDE000000, 0x09003430}},
  };
  for (const Case& c : cases) {
    const EffectObject e = call::effect_40_main(rdram, c.kind, 0.0f, 0.0f, 0.0f, c.value);
    // Rewinding the list makes list_words see this case alone, which the fixed word positions
    // below depend on.
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_40_appendGfx(rdram, e);
    const std::vector<uint32_t> words = list_words();
    // The 18 leading words run through the two badge matrices, and the last 4 are the two closing
    // pops. A mismatch must stop here, as the slice below needs at least 22 words.
    ASSERT_EQ(words.size(), 18 + c.tail.size() + 4) << c.kind << " " << c.value;
    EXPECT_EQ(words[13], c.badge) << c.kind << " " << c.value;
    EXPECT_EQ(std::vector<uint32_t>(words.begin() + 18, words.end() - 4), c.tail) << c.kind << " " << c.value;
    call::free_effect_instance(rdram, e);
  }
}

TEST_F(NumberPopup, AFadingBadgeTakesTheSecondRenderModeAndCombiner) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 1);
  // After 37 updates the life is 46 - 37 = 9, the first faded step, with alpha 25 x 9 = 225.
  for (int32_t update = 0; update < 37; ++update)
    update_effects_frame(rdram);
  ASSERT_EQ(record(effect, 1).alpha(), 225);
  call::effect_40_appendGfx(rdram, effect);
  const std::vector<uint32_t> words = list_words();
  ASSERT_GE(words.size(), 12u);
  // Words 6 to 11 are the colour, render mode and combiner commands. An opaque badge has
  // 0x00551208 and 0xFC127E24, 0xFFFFF3F9 in the last two.
  EXPECT_EQ(std::vector<uint32_t>(words.begin() + 6, words.begin() + 12),
            (std::vector<uint32_t>{0xFA000000, 225, 0xE200001C, 0x00504340, 0xFC123224, 0xFF67FFFF}));
}

}  // namespace
}  // namespace number_popup_test
}  // namespace game
