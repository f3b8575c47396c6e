// The sprite band (effect 0x72) spawned through the effect system from its overlay on a
// test cartridge: the colours and start delays by kind, the sprites' restarts in the band
// and their steps by kind, the replay of the last cycle, the fade and the end, and the
// draw: each started sprite facing the camera with its colour, LOD and texture windows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/sprite_band.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace sprite_band_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kUnit = 0.5, kEasing = 0.25, kDriftS = 1.5, kDriftT = 2.5, kStillScale = 0.5, kStillS = 0.75,
                 kStillT = 1.25, kBrightScale = 0.25;
uint32_t sprite_list(int32_t kind) { return 0x09000100 + 0x10 * static_cast<uint32_t>(kind); }
uint32_t setup_list(int32_t kind) { return 0x09000800 + 0x10 * static_cast<uint32_t>(kind); }
uint8_t scale_a(int32_t i) { return static_cast<uint8_t>(10 + i); }
uint8_t scale_b(int32_t i) { return static_cast<uint8_t>(40 + 2 * i); }
uint8_t alpha_of(int32_t i) { return static_cast<uint8_t>(200 - 5 * i); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f, kWidth = 20.0f, kHeight = 10.0f;

class SpriteBand : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSpriteBandEffectId, kSpriteBandSection.value, 0xE00E4000, call::effect_72_main.address);
    for (int32_t k = 0; k < kSpriteBandKinds; ++k) {
      overlay_word(data::sprite_band_sprite_lists.address + 4 * static_cast<uint32_t>(k), sprite_list(k));
      overlay_word(data::sprite_band_setup_lists.address + 4 * static_cast<uint32_t>(k), setup_list(k));
    }
    std::vector<uint8_t> a, b, alphas;
    for (int32_t i = 0; i < kSpriteBandCycle; ++i) {
      a.push_back(scale_a(i));
      b.push_back(scale_b(i));
      alphas.push_back(alpha_of(i));
    }
    overlay_bytes(data::sprite_band_scales_a.address, a);
    overlay_bytes(data::sprite_band_scales_b.address, b);
    overlay_bytes(data::sprite_band_alphas.address, alphas);
    overlay_double(data::sprite_band_speed_unit.address, kUnit);
    overlay_double(data::sprite_band_easing.address, kEasing);
    overlay_double(data::sprite_band_drift_scroll_s.address, kDriftS);
    overlay_double(data::sprite_band_drift_scroll_t.address, kDriftT);
    overlay_double(data::sprite_band_still_scale.address, kStillScale);
    overlay_double(data::sprite_band_still_scroll_s.address, kStillS);
    overlay_double(data::sprite_band_still_scroll_t.address, kStillT);
    overlay_double(data::sprite_band_bright_scale.address, kBrightScale);
  }
  EffectObject spawn(int32_t kind, int32_t sprites, int32_t duration, float scale = 1.0f) {
    effects::spawn_effect_72(rdram, kind, kX, kY, kZ, kWidth, kHeight, scale, sprites, duration);
    return spawned();
  }
  Effect72Part part(EffectObject effect, int32_t i) const { return effect_part<Effect72Part>(rdram, effect, i); }
};

TEST_F(SpriteBand, TheEntrySetsTheColoursAndTheStartDelaysByKind) {
  const struct {
    int32_t kind, duration, sprites, life;
    int32_t env[4];
    std::vector<int32_t> timers;
  } cases[] = {
      {0, 12, 4, 12, {255, 255, 255, 255}, {-4, -7, -10, -13}},
      {1, 100, 10, 100, {0, 127, 255, 255}, {-4, -7, -10, -13, -16, -19, -22, -25, -28, -31}},
      {2, 0, 3, 1000, {255, 255, 128, 255}, {-11, -21, -31}},
      {3, 7, 2, 7, {255, 255, 128, 255}, {-4, -8}},
      {3, -2, 0, 1000, {255, 255, 128, 255}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.sprites, c.duration, 1.5f);
    EXPECT_EQ(effect.effect_id(), kSpriteBandEffectId);
    ASSERT_EQ(effect.part_count(), c.sprites + 1);
    const Effect72Part h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.width(), kWidth);
    EXPECT_EQ(h.height(), kHeight);
    EXPECT_EQ(h.scale(), 1.5f);
    EXPECT_EQ(h.life(), c.life);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(h.rgb(k), 255) << k;
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(h.env(k), c.env[k]) << k;
    for (size_t i = 0; i < c.timers.size(); ++i)
      EXPECT_EQ(part(effect, static_cast<int32_t>(i + 1)).timer(), c.timers[i]) << i;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_72_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_72_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  EXPECT_TRUE(testing::rand_asked().empty()) << "the fixed kinds draw nothing";
}

// Kinds from 4 on: a bright base colour, each excess drawn within what the ones before leave.
TEST_F(SpriteBand, TheBrightKindsDrawTheirBaseColour) {
  for (const int32_t kind : {4, 5, 9}) {
    SCOPED_TRACE(kind);
    testing::rand_asked().clear();
    const Effect72Part h = part(spawn(kind, 1, 0), 0);
    // Draws 0 to 2: 63 of 127, then 32 + 1 of 64, then 15 + 2 of 31.
    EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{127, 64, 31}));
    EXPECT_EQ(h.rgb(0), 191);
    EXPECT_EQ(h.rgb(1), 161);
    EXPECT_EQ(h.rgb(2), 145);
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(h.env(k), 127) << k;
    fxlib::destroy_instance(rdram, EffectObject(rdram, spawned().address()));
  }
}

// One sprite of each kind on its restart (update 31: one sprite waits 31 frames), worked
// out from the scripted draws; the camera looks along z, so the band runs along x.
TEST_F(SpriteBand, ASpriteRestartsInTheBandAndTakesItsKindsFirstStep) {
  constexpr float kUnset = -1.0f;
  const struct {
    int32_t kind;
    float x, y, z, speed_x, speed_y, scroll_s, scroll_t, scale;
    int32_t alpha, rgb[3];
  } cases[] = {
      // u = 10 - 10; y + 6; target speed (-2 - 7) / 2, scale 8 / 2 + 0.5; the first ease.
      {0, 10.0f, 26.0f, 31.0f, 0.0f, -1.125f, 1.5f, 2.5f, 4.5f, 200, {255, 255, 255}},
      {1, 10.0f, 26.0f, 31.0f, 0.0f, -1.125f, 1.5f, 2.5f, 4.5f, 200, {255, 255, 255}},
      // speeds (12 - 10) / 2 and (13 - 10) / 2, moved and eased; scrolls 11 and 12 stepped.
      {2, 11.0f, 27.5f, 31.0f, 0.75f, 1.125f, 11.75f, 13.25f, 5.0f, 255, {255, 255, 255}},
      {3, 10.0f, 26.0f, 31.0f, 0.0f, 0.0f, 9.75f, 11.25f, 5.0f, 255, {255, 255, 255}},
      // After the entry's three draws: u = 13 - 10, y + 9; a colour of draws 5 to 7.
      {4, 13.0f, 29.0f, 31.0f, kUnset, kUnset, 0.0f, 0.0f, 10.0f, 255, {196, 163, 147}},
      {5, 13.0f, 29.0f, 31.0f, kUnset, kUnset, 0.0f, 0.0f, 2.5f, 255, {196, 163, 147}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, 1, 0);
    const Effect72Part s = part(effect, 1);
    ASSERT_EQ(s.timer(), -31);
    step(30);
    EXPECT_EQ(s.timer(), -1);
    step();
    EXPECT_EQ(s.timer(), 0);
    EXPECT_EQ(s.x(), c.x);
    EXPECT_EQ(s.y(), c.y);
    EXPECT_EQ(s.z(), c.z);
    if (c.speed_x != kUnset) {
      EXPECT_EQ(s.speed_x(), c.speed_x);
      EXPECT_EQ(s.speed_y(), c.speed_y);
      EXPECT_EQ(s.target_speed_x(), 0.0f);
    }
    EXPECT_EQ(s.scroll_s(), c.scroll_s);
    EXPECT_EQ(s.scroll_t(), c.scroll_t);
    EXPECT_EQ(s.scale(), c.scale);
    EXPECT_EQ(s.alpha(), c.alpha);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(s.rgb(k), c.rgb[k]) << k;
    fxlib::destroy_instance(rdram, effect);
  }
}

// Kind 0 over its first cycle: the position takes the speed of the frame before, the
// speed eases to its target, the alpha follows the table; at frame 30 it starts again
// elsewhere with new draws.
TEST_F(SpriteBand, TheDriftingKindFollowsItsCycleAndStartsAgainElsewhere) {
  const EffectObject effect = spawn(0, 1, 0);
  const Effect72Part s = part(effect, 1);
  step(31);
  EXPECT_EQ(s.target_speed_y(), -4.5f);
  step();
  EXPECT_EQ(s.timer(), 1);
  EXPECT_EQ(s.y(), 24.875f);
  EXPECT_EQ(s.speed_y(), -1.96875f);
  EXPECT_EQ(s.scroll_s(), 3.0f);
  EXPECT_EQ(s.scroll_t(), 5.0f);
  EXPECT_EQ(s.alpha(), 195);
  step();
  EXPECT_EQ(s.y(), 22.90625f);
  EXPECT_EQ(s.speed_y(), -2.6015625f);
  EXPECT_EQ(s.alpha(), 190);
  step(27);
  EXPECT_EQ(s.timer(), 29);
  EXPECT_EQ(s.alpha(), alpha_of(29));
  EXPECT_EQ(testing::rand_asked().size(), 4u);
  step();
  // Draws 4 to 7: 10 + 4 of 20 (u = 4), 10 of 10 twice, capped: y + 10, target -12 / 2.
  EXPECT_EQ(s.timer(), 0);
  EXPECT_EQ(s.x(), 14.0f);
  EXPECT_EQ(s.y(), 30.0f);
  EXPECT_EQ(s.z(), 31.0f);
  EXPECT_EQ(s.target_speed_y(), -6.0f);
  EXPECT_EQ(s.speed_y(), -1.5f);
  EXPECT_EQ(s.scale(), 5.5f);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{20, 10, 10, 10, 20, 10, 10, 10}));
}

// With the camera turned, the band runs across the view and lies one unit off the origin.
TEST_F(SpriteBand, TheBandRunsAcrossTheCamerasView) {
  cameras(rdram, 0).yaw() = 90.0f;
  const float a = cos_deg(90.0f), b = sin_deg(90.0f);
  const EffectObject effect = spawn(3, 1, 0);
  testing::rand_asked().clear();
  step(31);
  const Effect72Part s = part(effect, 1);
  EXPECT_EQ(s.x(), (kX + 0.0f * a) - b);
  EXPECT_EQ(s.z(), a + (kZ + 0.0f * b));
  step(30);
  // The second restart: 10 + 4 of 20, u = 4.
  EXPECT_EQ(s.x(), (kX + 4.0f * a) - b);
  EXPECT_EQ(s.z(), a + (kZ + 4.0f * b));
}

// In the last 30 frames a sprite that ends its cycle replays frames 20 to 29 in place.
TEST_F(SpriteBand, DuringTheLastCycleASpriteReplaysItsLastTenFrames) {
  const EffectObject effect = spawn(3, 1, 70);
  const Effect72Part s = part(effect, 1);
  step(60);
  EXPECT_EQ(s.timer(), 29);
  const float x = s.x(), y = s.y();
  const size_t draws = testing::rand_asked().size();
  step();
  EXPECT_EQ(part(effect, 0).life(), 9);
  EXPECT_EQ(s.timer(), 20);
  EXPECT_EQ(s.x(), x);
  EXPECT_EQ(s.y(), y);
  EXPECT_EQ(testing::rand_asked().size(), draws) << "no new place";
  EXPECT_EQ(s.scale(), static_cast<float>(scale_a(20) * kStillScale));
}

TEST_F(SpriteBand, ItFadesOverItsLastEightFramesAndEnds) {
  const EffectObject effect = spawn(0, 0, 10);
  const Effect72Part h = part(effect, 0);
  const struct {
    int32_t updates, life, alpha;
  } frames[] = {{1, 9, 255}, {2, 8, 255}, {3, 7, 224}, {9, 1, 32}, {10, 0, 0}};
  int32_t done = 0;
  for (const auto& f : frames) {
    step(f.updates - done);
    done = f.updates;
    SCOPED_TRACE(done);
    EXPECT_EQ(h.life(), f.life);
    EXPECT_EQ(h.age(), done);
    EXPECT_EQ(h.alpha(), f.alpha);
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SpriteBand, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(1, 2, 0);
  step(50);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(part(effect, 0).life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SpriteBand, ItsRenderQueuesAFacingDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 1, 0);
  const DrawQueueEntry entry = call::effect_72_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_72_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 7, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 7";
}

// One frame of kind 2 with one started sprite and one waiting, command by command.
TEST_F(SpriteBand, TheDrawFacesEachStartedSpriteAndSetsItsWindows) {
  const EffectObject effect = spawn(2, 2, 0, 4.0f);
  const Effect72Part s = part(effect, 1);
  s.timer() = 5;
  s.scale() = 0.5f;
  s.alpha() = 255;  // x 4.0: 1020, whose low byte is 252
  s.rgb(0) = 0x101;
  s.rgb(1) = 20;
  s.rgb(2) = 30;
  s.x() = 1.0f;
  s.y() = 2.0f;
  s.z() = 3.0f;
  s.scroll_s() = 5.7f;
  s.scroll_t() = 300.2f;
  part(effect, 2).timer() = -3;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_72_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xFB000000, 0xFFFF80FF});
  expected.push_back({0xDE000000, setup_list(2)});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA00004B, 0x01141EFC});
  expected.push_back({0xF20144B0, 0x010504EC});  // (5, 300) in texels, a 16 x 16 window
  expected.push_back({0xF208007C, 0x000FC07C});  // sprite 1's 32-texel column
  expected.push_back({0xDE000000, sprite_list(2)});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);

  // Scale 4 x 0.5, turned by -90 degrees about y, at the sprite.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 2e-3f);
  EXPECT_NEAR(std::fabs(m.element(0, 2)), 2.0f, 2e-3f);
  EXPECT_NEAR(m.element(1, 1), 2.0f, 2e-3f);
  EXPECT_EQ(m.element(3, 0), 1.0f);
  EXPECT_EQ(m.element(3, 1), 2.0f);
  EXPECT_EQ(m.element(3, 2), 3.0f);

  // Kind 0 has no column window; a faded band scales the sprite and its alpha.
  const Effect72Part h = part(effect, 0);
  h.kind() = 0;
  h.scale() = 1.0f;
  h.alpha() = 51;  // s = 0.2
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_72_appendGfx(rdram, effect);
  const std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[3], (gbi::Command{0xDE000000, setup_list(0)}));
  EXPECT_EQ(list[5], (gbi::Command{0xFA00004B, 0x01141E33})) << "255 x 0.2 gives 51";
  EXPECT_EQ(list[7].w1, sprite_list(0));
}

// Through the world pass only the started sprites are drawn.
TEST_F(SpriteBand, TheWorldPassDrawsTheStartedSprites) {
  spawn(3, 3, 0);  // timers -11, -21, -31
  EXPECT_TRUE(draw_frame().empty());
  step(11);
  size_t sprites = 0;
  for (const gbi::Command& c : draw_frame())
    sprites += c == gbi::Command{0xDE000000, sprite_list(3)} ? 1 : 0;
  EXPECT_EQ(sprites, 1u);
  step(10);
  sprites = 0;
  for (const gbi::Command& c : draw_frame())
    sprites += c == gbi::Command{0xDE000000, sprite_list(3)} ? 1 : 0;
  EXPECT_EQ(sprites, 2u);
}

}  // namespace
}  // namespace sprite_band_test
}  // namespace game
