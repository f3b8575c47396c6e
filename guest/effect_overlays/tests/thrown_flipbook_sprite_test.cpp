// The thrown flipbook sprite (effect 0x7a) spawned through the effect system from its
// overlay on a test cartridge: its random rate, spin and velocity in their draw order, the
// phase that wraps both ways, the fall with the bounce of kinds 2 and above, the fade, the
// end by life and by request, and the draw: the facing and spinning matrices, the two tiles
// on the phase's cell and the next, the blend in the environment alpha, and the odd kinds'
// flash on the fourth row.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/thrown_flipbook_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace thrown_flipbook_sprite_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kRateUnit = 0.25, kBounce = -0.5;
constexpr uint32_t kSpriteList = 0x09000400, kSetupList = 0x09000100;

class ThrownFlipbookSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kThrownFlipbookEffectId, kThrownFlipbookSection.value, 0xE0110000, call::effect_7a_main.address);
    overlay_word(data::thrown_flipbook_sprite_list.address, kSpriteList);
    overlay_word(data::thrown_flipbook_setup_list.address, kSetupList);
    overlay_double(data::thrown_flipbook_rate_unit.address, kRateUnit);
    overlay_double(data::thrown_flipbook_bounce.address, kBounce);
  }
  EffectObject spawn(int32_t kind, int32_t duration, float scale = 2.0f) {
    return EffectObject(rdram, effects::spawn_effect_7a(rdram, kind, 10.0f, 20.0f, 30.0f, scale, duration));
  }
  Effect7aPart part(EffectObject effect) const { return effect_part<Effect7aPart>(rdram, effect, 0); }
  double fixed(uint32_t slot, uint32_t r, uint32_t c) const {
    const guest::addr_t at = matrix_slot(slot);
    return guest::load<int16_t>(rdram, at + 2 * (4 * r + c)) +
           guest::load<uint16_t>(rdram, at + 32 + 2 * (4 * r + c)) / 65536.0;
  }
};

TEST_F(ThrownFlipbookSprite, TheEntryDrawsItsRateSpinAndVelocityInOrder) {
  const struct {
    int32_t kind, duration, life;
  } cases[] = {{0, 30, 30}, {3, 0, 1000}, {-1, -4, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, c.duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), 0x7A);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect7aPart p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.prim_rgba(k), 255);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.env_rgb(k), 255);
    EXPECT_EQ(p.spare(), 255);
    EXPECT_EQ(p.scale(), 2.0f);
    EXPECT_EQ(p.phase(), 0.0f);
    EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{1, 4, 359, 10, 10, 10, 40}));
    // The scripted answers n / 2 + the draw's place: 0 (backward), 3, 181, 8, 9, 10, 26.
    EXPECT_EQ(p.phase_rate(), -0.25f * (0.25f + 3 * 0.25f));
    EXPECT_EQ(p.spin(), 181.0f);
    EXPECT_EQ(p.velocity_x(), 3.0f);
    EXPECT_EQ(p.velocity_y(), 4.0f);
    EXPECT_EQ(p.velocity_z(), 5.0f);
    EXPECT_EQ(p.spin_rate(), 6.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(p.gravity().get()), 0xBDCCCCCDu);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_7a_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_7a_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ThrownFlipbookSprite, ItFallsSpinsAndPlaysItsStripWrappingThePhase) {
  const EffectObject effect = spawn(1, 0);
  const Effect7aPart p = part(effect);
  step();
  // Rate -0.25: below 0 wraps up by 1.
  EXPECT_EQ(p.phase(), 0.75f);
  EXPECT_EQ(p.velocity_y(), 4.0f + -0.1f);
  EXPECT_EQ(p.x(), 13.0f);
  EXPECT_EQ(p.z(), 35.0f);
  EXPECT_EQ(p.y(), 20.0f + (4.0f + -0.1f));
  EXPECT_EQ(p.spin(), 187.0f);
  step(3);
  EXPECT_EQ(p.phase(), 0.0f) << "0.25 - 0.25 stays at 0";
  step();
  EXPECT_EQ(p.phase(), 0.75f);
  // Forward: a phase that lands on 1.0 stays there; above it, it comes round.
  p.phase_rate() = 0.25f;
  step();
  EXPECT_EQ(p.phase(), 1.0f);
  step();
  EXPECT_EQ(p.phase(), 0.25f);
  EXPECT_EQ(p.prim_rgba(3), 255) << "no fade while the life is endless";
}

TEST_F(ThrownFlipbookSprite, KindsTwoAndAboveBounceOnTheGroundAndTheOthersFallThrough) {
  const struct {
    int32_t kind;
    float vy, y, vy_after;
  } cases[] = {
      {1, -3.0f, -2.1f, -3.1f},
      {2, -3.0f, 0.0f, static_cast<float>(static_cast<double>(-3.0f + -0.1f) * kBounce)},
      {7, -3.0f, 0.0f, static_cast<float>(static_cast<double>(-3.0f + -0.1f) * kBounce)},
      {-2, -3.0f, -2.1f, -3.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0);
    const Effect7aPart p = part(effect);
    p.y() = 1.0f;
    p.velocity_y() = c.vy;
    step();
    EXPECT_EQ(p.y(), c.y);
    EXPECT_EQ(p.velocity_y(), c.vy_after);
    fxlib::destroy_instance(rdram, effect);
  }
  // Below the ground but rising: left alone.
  const EffectObject rising = spawn(2, 0);
  part(rising).y() = -5.0f;
  part(rising).velocity_y() = 1.0f;
  step();
  EXPECT_EQ(part(rising).y(), -5.0f + (1.0f + -0.1f));
  EXPECT_EQ(part(rising).velocity_y(), 1.0f + -0.1f);
}

TEST_F(ThrownFlipbookSprite, ItFadesOverItsLastSixteenFramesAndEnds) {
  const EffectObject effect = spawn(0, 20);
  const Effect7aPart p = part(effect);
  step(4);
  EXPECT_EQ(p.prim_rgba(3), 255);
  step();
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.prim_rgba(3), 240);
  step(15);
  EXPECT_EQ(p.prim_rgba(3), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject endless = spawn(0, 0);
  request_end(endless);
  step();
  EXPECT_EQ(part(endless).life(), 15);
  EXPECT_FALSE(end_requested(endless));
  step(16);
  EXPECT_FALSE(live(endless));
}

TEST_F(ThrownFlipbookSprite, TheDrawSetsTheTwoTilesOnThePhasesCellsAndFlashesOddKindsOnTheFourthRow) {
  const struct {
    int32_t kind;
    float phase;
    std::vector<gbi::Command> tiles;
    uint32_t env_alpha;
    bool flash;
  } cases[] = {
      // 4 x 0.8125 = 3.25: row 3 and 64 / 256 of row 4; column 1.
      {3, 0.8125f, {{0xF2080180, 0x000FC1FC}, {0xF2080200, 0x010FC27C}}, 64, true},
      // Row 2 exactly: no blend; column 0.
      {2, 0.5f, {{0xF2000100, 0x0007C17C}, {0xF2000180, 0x0107C1FC}}, 0, false},
      // A phase of 1.0: row 4 and row 5.
      {0, 1.0f, {{0xF2000200, 0x0007C27C}, {0xF2000280, 0x0107C2FC}}, 0, false},
      // Column 1 but row 2: no flash.
      {1, 0.625f, {{0xF2080100, 0x000FC17C}, {0xF2080180, 0x010FC1FC}}, 128, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0);
    step();
    const Effect7aPart p = part(effect);
    p.phase() = c.phase;
    p.spin() = 0.0f;
    p.prim_rgba(3) = 128;
    p.env_rgb(1) = 0x140;
    p.x() = 1.0f;
    p.y() = 2.0f;
    p.z() = 3.0f;
    const std::vector<gbi::Command> cmds = draw_frame();
    std::vector<gbi::Command> want = opening(effect);
    want.push_back({0xDA380002, matrix_slot(0)});
    want.push_back({0xDA380000, matrix_slot(1)});
    want.push_back({0xDE000000, kSetupList});
    want.insert(want.end(), c.tiles.begin(), c.tiles.end());
    want.push_back({0xFA000000, 0xFFFFFF80});
    want.push_back({0xFB000000, 0xFF40FF00 | c.env_alpha});
    want.push_back({0xDE000000, kSpriteList});
    want.push_back({0xD8380002, 0x00000040});
    if (c.flash) {
      // 128 x 64 / 255 = 32.
      want.push_back({0xFA000000, 0xFFFFFF20});
      want.push_back({0xFCFFC7FF, 0xFF8DFEFF});
      want.push_back({0xDE000000, 0x09001168});
    }
    want.push_back({0xD8380002, 0x00000040});
    EXPECT_EQ(cmds, want);
    // Facing the camera at yaw 0, scale 2, at the point; the spin of 0 leaves the rest.
    EXPECT_EQ(fixed(0, 0, 0), 2.0);
    EXPECT_EQ(fixed(0, 1, 1), 2.0);
    EXPECT_EQ(fixed(0, 3, 0), 1.0);
    EXPECT_EQ(fixed(0, 3, 1), 2.0);
    EXPECT_EQ(fixed(0, 3, 2), 3.0);
    for (uint32_t r = 0; r < 4; ++r)
      for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(fixed(1, r, k), r == k ? 1.0 : 0.0) << r << "," << k;
    fxlib::destroy_instance(rdram, effect);
  }
}

}  // namespace
}  // namespace thrown_flipbook_sprite_test
}  // namespace game
