// The held sign (effect 0x1b) spawned through the effect system from its overlay on a
// test cartridge: handed back through the caller's word, held while its life stays at
// 100, dismissed by a lower life, and drawn as four strips of its picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/held_sign.h"
#include "game_data/effect_spawn.h"
#include "recomp/overlays.h"

namespace game {
namespace held_sign_test {
namespace {

using guest::addr_t;
using testing::kEffectPool;

constexpr addr_t kLink = 0xE0036000;
constexpr uint32_t kOverlayRom = 0x03F86000, kOverlaySize = 0x700;
constexpr uint32_t kGraphicsRom = 0x03F88000;
constexpr addr_t kInstanceWord = 0x80520000;

// The overlay's data, values of the test's own choosing.
constexpr uint8_t kScaleIn[6] = {0, 40, 80, 120, 160, 140};
constexpr uint8_t kScaleOut[6] = {140, 110, 80, 50, 20, 5};
constexpr double kDrawScale = 1.25;
uint32_t strip_list(int32_t t) { return 0x09008200 + 0x10 * static_cast<uint32_t>(t); }

class HeldSign : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kHeldSignSection.value, kOverlayRom, kOverlaySize));
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (int32_t t = 0; t < 4; ++t)
      testing::put_cartridge_word(rom(data::held_sign_strip_lists.address) + 4u * static_cast<uint32_t>(t),
                                  strip_list(t));
    for (int32_t k = 0; k < 6; ++k) {
      testing::put_cartridge_bytes(rom(data::held_sign_scale_in.address) + static_cast<uint32_t>(k), {kScaleIn[k]});
      testing::put_cartridge_bytes(rom(data::held_sign_scale_out.address) + static_cast<uint32_t>(k), {kScaleOut[k]});
    }
    testing::put_double(rom(data::held_sign_draw_scale.address), kDrawScale);
    catalogue(kHeldSignEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
    guest::store<uint32_t>(rdram, kInstanceWord, 0);
  }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_1b(rdram, kind, 1.0f, 2.0f, 3.0f, 99.0f, kInstanceWord);
    return spawned();
  }
  Effect1BData sign(EffectObject effect) const { return Effect1BData(rdram, effect.data()); }
};

TEST_F(HeldSign, TheEntryHandsTheInstanceBackThroughTheCallersWord) {
  const EffectObject effect = spawn(1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kInstanceWord), effect.address());
  EXPECT_EQ(effect.effect_id(), kHeldSignEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), Effect1BData::kSize);
  const Effect1BData s = sign(effect);
  EXPECT_EQ(s.kind(), 1);
  EXPECT_EQ(s.x(), 1.0f);
  EXPECT_EQ(s.y(), 2.0f);
  EXPECT_EQ(s.z(), 3.0f);
  EXPECT_EQ(s.age(), 0);
  EXPECT_EQ(s.life(), 100);
  EXPECT_EQ(s.alpha(), 255);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_1b_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_1b_render.address);
}

// Held: the scale-in table for six updates, then full size for as long as the holder
// leaves the life at 100; dismissed with life 10: ten more updates, the last six from
// the scale-out table with the alpha halving, and the eleventh ends it.
TEST_F(HeldSign, ItHoldsUntilTheHolderLowersItsLifeAndThenScalesOutAndEnds) {
  const EffectObject effect = spawn(0);
  const Effect1BData s = sign(effect);
  for (int32_t update = 1; update <= 60; ++update) {
    update_effects_frame(rdram);
    EXPECT_EQ(s.life(), 100);
    EXPECT_EQ(s.alpha(), 255);
    EXPECT_EQ(s.age(), update < 7 ? update : 7) << update;
    EXPECT_EQ(s.scale(), update < 7 ? static_cast<float>(kScaleIn[update - 1]) / 150.0f : 1.0f) << update;
  }
  s.life() = 10;
  int32_t alpha = 255;
  for (int32_t update = 1; update <= 10; ++update) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << update;
    const int32_t life = 10 - update;
    EXPECT_EQ(s.life(), life);
    if (life < 6) {
      alpha /= 2;
      EXPECT_EQ(s.scale(), static_cast<float>(kScaleOut[5 - life]) / 150.0f) << update;
    } else {
      EXPECT_EQ(s.scale(), 1.0f);
    }
    EXPECT_EQ(s.alpha(), alpha) << update;
  }
  EXPECT_EQ(alpha, 3);
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "destroyed by the eleventh";
}

TEST_F(HeldSign, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_1b_render(rdram, effect);
  EXPECT_EQ(entry.flags(), kDrawQueuePushed | kDrawQueueMode45 | 0x2u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_1b_appendGfx.address);
}

TEST_F(HeldSign, TheDrawLoadsFourStripsOfTheKindsPictureUnderOneLoadedMatrix) {
  const EffectObject effect = spawn(0);
  // The first update's scale is the table's 0: nothing at all is drawn.
  update_effects_frame(rdram);
  ASSERT_EQ(sign(effect).scale(), 0.0f);
  call::effect_1b_appendGfx(rdram, effect);
  EXPECT_TRUE(list_words().empty());
  EXPECT_EQ(data::matrix_slot_count(rdram), 0);

  update_effects_frame(rdram);
  sign(effect).alpha() = 0x1C0;  // its low byte is drawn
  call::effect_1b_appendGfx(rdram, effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const addr_t matrix = kEffectPool + 0x11630;
  std::vector<uint32_t> expected = {0xE7000000, 0,          0xDB060024, slot.graphics() - 0x80000000u,
                                    0xDE000000, 0x09008100, 0xFA000000, 0xFFFFFFC0,
                                    0xFB000000, 0x000000FF, 0xDA380002, matrix};
  for (int32_t t = 0; t < 4; ++t) {
    expected.insert(expected.end(), {0xFD68007F, 0x09000000 + 0x1000 * static_cast<uint32_t>(t), 0xF5682000, 0x07000000,
                                     0xE6000000, 0, 0xF4000000, 0x071FC07C, 0xE7000000, 0, 0xF5682000, 0, 0xF2000000,
                                     0x001FC07C, 0xDE000000, strip_list(t)});
  }
  expected.insert(expected.end(), {0xD8380002, 0x40, 0xE7000000, 0});
  EXPECT_EQ(list_words(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // Placed at the point, 2 units towards the camera, scaled by scale x S in x and y.
  const FixedMatrix m(rdram, matrix);
  const auto s = static_cast<float>(static_cast<float>(kScaleIn[1]) / 150.0f * kDrawScale);
  EXPECT_NEAR(m.element(0, 0), s, 1e-3);
  EXPECT_NEAR(m.element(1, 1), s, 1e-3);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3);
  EXPECT_NEAR(m.element(3, 0), 1.0f, 1e-3);
  EXPECT_NEAR(m.element(3, 1), 2.0f, 1e-3);
  EXPECT_NEAR(m.element(3, 2), 1.0f, 1e-3);

  // The second picture and environment colour for every other kind.
  effects::spawn_effect_1b(rdram, 1, 1.0f, 2.0f, 3.0f, 99.0f, kInstanceWord);
  const EffectObject second(rdram, guest::load<uint32_t>(rdram, kInstanceWord));
  update_effects_frame(rdram);
  update_effects_frame(rdram);
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_1b_appendGfx(rdram, second);
  const std::vector<uint32_t> words = list_words();
  ASSERT_EQ(words.size(), expected.size());
  EXPECT_EQ(words[9], 0xFFFF00FFu);
  EXPECT_EQ(words[12 + 2 * 16], 0xFD68007Fu);
  EXPECT_EQ(words[12 + 2 * 16 + 1], 0x09006000u) << "strip 2 of the second picture";
}

}  // namespace
}  // namespace held_sign_test
}  // namespace game
