// The table-animated puff (effect 0x6f) spawned through the effect system from its
// overlay on a test cartridge: the part as the entry fills it, the drift of kinds 0 and 1
// moved before it is held in range, the fade over the last 16 frames, the end by life and
// by request, and the draw: the sprite facing the camera at half alpha, the row of its
// kind and age placing, sizing and rolling it, and the image position choosing the list,
// the tile and the blend.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/table_animated_puff.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace table_animated_puff_test {
namespace {

constexpr double kDrift = 0.25;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
constexpr guest::addr_t kFacing = 0x80170000;

// The tables on this cartridge, by kind k and frame j.
int8_t offset_of(int32_t k, int32_t j) { return static_cast<int8_t>(j - 10 - k); }
uint8_t size_of(int32_t k, int32_t j) { return static_cast<uint8_t>(50 + j + 10 * k); }
uint8_t image_of(int32_t k, int32_t j) { return static_cast<uint8_t>(8 * j + k); }
uint8_t roll_of(int32_t k, int32_t j) { return static_cast<uint8_t>(3 * j + k); }
uint32_t image_list(int32_t n) { return 0x09001000 + 0x100 * static_cast<uint32_t>(n); }
uint32_t setup_list(int32_t k) { return 0x09000010 + 0x10 * static_cast<uint32_t>(k); }

class TableAnimatedPuff : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTableAnimatedPuffEffectId, kTableAnimatedPuffSection.value, 0xE00DE000,
                  call::effect_6f_main.address);
    for (int32_t n = 0; n < 15; ++n)
      overlay_word(data::table_animated_puff_image_lists.address + 4 * static_cast<uint32_t>(n), image_list(n));
    std::vector<uint8_t> offsets, sizes, images, rolls;
    for (int32_t k = 0; k < 3; ++k) {
      overlay_word(data::table_animated_puff_setup_lists.address + 4 * static_cast<uint32_t>(k), setup_list(k));
      for (int32_t j = 0; j < 30; ++j) {
        offsets.push_back(static_cast<uint8_t>(offset_of(k, j)));
        sizes.push_back(size_of(k, j));
        images.push_back(image_of(k, j));
        rolls.push_back(roll_of(k, j));
      }
    }
    overlay_bytes(table_animated_puff_offsets.address, offsets);
    overlay_bytes(table_animated_puff_sizes.address, sizes);
    overlay_bytes(table_animated_puff_images.address, images);
    overlay_bytes(table_animated_puff_rolls.address, rolls);
    overlay_double(data::table_animated_puff_drift.address, kDrift);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_6f(rdram, kind, kX, kY, kZ, 2.0f, life));
  }
  Effect6fPart part(EffectObject effect) const { return effect_part<Effect6fPart>(rdram, effect, 0); }
};

TEST_F(TableAnimatedPuff, TheEntryFillsThePartOpaqueAndStill) {
  for (const int32_t life : {60, 0}) {
    const EffectObject effect = spawn(2, life);
    EXPECT_EQ(effect.effect_id(), kTableAnimatedPuffEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect6fPart p = part(effect);
    EXPECT_EQ(p.kind(), 2);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), life > 0 ? life : 1000);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(p.prim_rgb(c), 255);
      EXPECT_EQ(p.env_rgb(c), 255);
    }
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.unread_word(), 255);
    EXPECT_EQ(p.unread_float(), 0.0f);
    EXPECT_EQ(p.velocity(), 0.0f);
    EXPECT_EQ(p.scale(), 2.0f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Kind 0 with a step of 0.25: moved by 0.25, 0.5, 0.75 (then held at 0.5), 0.75 again.
TEST_F(TableAnimatedPuff, KindsZeroAndOneDriftByTheUnheldVelocityAndKindTwoStaysStill) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 30);
    const Effect6fPart p = part(effect);
    const float ys[] = {20.25f, 20.75f, 21.5f, 22.25f};
    const float vs[] = {0.25f, 0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) {
      step();
      EXPECT_EQ(p.y(), ys[k]) << k;
      EXPECT_EQ(p.velocity(), vs[k]) << k;
    }
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectObject still = spawn(2, 30);
  step(3);
  EXPECT_EQ(part(still).y(), kY);
  EXPECT_EQ(part(still).velocity(), 0.0f);
  part(still).velocity() = -2.0f;  // held at -1.5 after it has moved the whole 2
  step();
  EXPECT_EQ(part(still).y(), 18.0f);
  EXPECT_EQ(part(still).velocity(), -1.5f);
}

TEST_F(TableAnimatedPuff, ItFadesOverItsLastSixteenFramesAndEnds) {
  const EffectObject effect = spawn(2, 30);
  const Effect6fPart p = part(effect);
  step(14);
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject held = spawn(2, 0);
  step(50);
  EXPECT_EQ(part(held).alpha(), 255);
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(part(held).alpha(), 240);
  step(15);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held));
}

TEST_F(TableAnimatedPuff, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 30);
  const DrawQueueEntry entry = call::effect_6f_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_6f_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 6, 0}).depth_key());
}

// The row 30 kind + min(age, 29); the image position p gives v = 5 p / 256, the image
// trunc(v) and the blend the fraction in 256ths. A kind without rows plays the last
// kind's, its set-up and image lists too.
TEST_F(TableAnimatedPuff, TheDrawPlaysTheRowOfItsKindAndAgeAndBlendsTowardsTheNextImage) {
  const struct {
    int32_t kind, drawn, age, frame, image;
    uint32_t blend;
  } cases[] = {
      {1, 1, 35, 29, 4, 141},  // position 233: v 4.55078125, the last image's single texel
      {0, 0, 3, 3, 0, 120},    // position 24: v 0.46875
      {2, 2, 10, 10, 1, 154},  // position 82: v 1.6015625
      {1, 1, 29, 29, 4, 141},  {kTableAnimatedPuffKinds, 2, 10, 10, 1, 154},
      {-1, 2, 10, 10, 1, 154}, {100000, 2, 10, 10, 1, 154},
  };
  const EffectObject effect = spawn(0, 30);
  const Effect6fPart p = part(effect);
  p.prim_rgb(0) = 0x112;
  p.prim_rgb(1) = 0x34;
  p.prim_rgb(2) = 0x56;
  p.env_rgb(0) = 0x78;
  p.env_rgb(1) = 0x9A;
  p.env_rgb(2) = 0xBC;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", age " << c.age);
    p.kind() = c.kind;
    p.age() = c.age;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_6f_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xFA000000, 0x1234567F});  // alpha 255 at half: 127
    expected.push_back({0xE3001A01, 0x20});
    expected.push_back({0xDE000000, setup_list(c.drawn)});
    expected.push_back({0xDA380000, matrix_slot(1)});
    expected.push_back({0xF2000000, c.image == 4 ? 0x01000000u : 0x0107C1FCu});
    expected.push_back({0xFB000000, 0x789ABC00 | c.blend});
    expected.push_back({0xDE000000, image_list(5 * c.drawn + c.image)});
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xE3001A01, 0x30});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(commands(), expected);

    const FixedMatrix place(rdram, matrix_slot(0));
    EXPECT_NEAR(place.element(0, 0), 2.0f, 1e-3f);
    EXPECT_EQ(place.element(3, 0), kX);
    EXPECT_EQ(place.element(3, 1), kY);
    EXPECT_EQ(place.element(3, 2), kZ);
    // The row's placement: rolled by -roll about z, sized in hundredths, moved sideways.
    const FixedMatrix row(rdram, matrix_slot(1));
    const float size = static_cast<float>(size_of(c.drawn, c.frame) * 0.01);
    const double roll = -roll_of(c.drawn, c.frame) * 3.14159265358979 / 180.0;
    EXPECT_NEAR(row.element(0, 0), size * std::cos(roll), 2e-3f);
    EXPECT_NEAR(std::fabs(row.element(0, 1)), std::fabs(size * std::sin(roll)), 2e-3f);
    EXPECT_NEAR(row.element(2, 2), size, 2e-3f);
    EXPECT_NEAR(row.element(3, 0), static_cast<float>(offset_of(c.drawn, c.frame)), 1e-3f);
    EXPECT_NEAR(row.element(3, 1), 0.0f, 1e-3f);
  }
}

TEST_F(TableAnimatedPuff, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0, 30);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t lists = 0;
  for (const gbi::Command& c : draw_frame())
    lists += c == gbi::Command{0xDE000000, setup_list(0)} ? 1 : 0;
  EXPECT_EQ(lists, 1u);
}

}  // namespace
}  // namespace table_animated_puff_test
}  // namespace game
