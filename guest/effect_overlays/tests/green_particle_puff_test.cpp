// The green particle puff (effect 0x30) spawned through the effect system from its overlay
// on a test cartridge: eight particles placed from the library's generator in draw order,
// their sway, pull, wobble from the library's table, roll and turn frame by frame, the fade
// in over the first frames and out over the last, the end at the 31st update, and the draw
// of the camera-facing puff with the even particles turned and the odd ones upright.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/green_particle_puff.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace green_particle_puff_test {
namespace {

// The overlay's data, values of the test's own choosing.
constexpr double kFadeIn = 0.5, kFadeOut = 0.5, kSway = 0.25, kDamping = 0.5;
constexpr uint32_t kEvenList = 0x09000200, kOddList = 0x09000280, kSetupList = 0x09000100;

// The library's table as the kit's image fills it, and a draw from it as the game's
// library makes it.
int32_t table_draw(int32_t max, int32_t index) {
  const int32_t i = index % 128;
  const int32_t word = i % 2 == 0 ? 7 * i + 3 : -(11 * i);
  return std::abs(word) % (max + 1);
}

class GreenParticlePuff : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kGreenParticlePuffEffectId, kGreenParticlePuffSection.value, call::effect_30_main.address);
    overlay_word(data::green_particle_puff_lists.address, kEvenList);
    overlay_word(data::green_particle_puff_lists.address + 4, kOddList);
    overlay_word(data::green_particle_puff_setup_list.address, kSetupList);
    overlay_double(data::green_particle_puff_fade_in.address, kFadeIn);
    overlay_double(data::green_particle_puff_fade_out.address, kFadeOut);
    overlay_double(data::green_particle_puff_sway.address, kSway);
    overlay_double(data::green_particle_puff_damping.address, kDamping);
  }
  EffectObject spawn() {
    effects::spawn_effect_30(rdram, 7, 10.0f, 20.0f, 30.0f);
    return spawned();
  }
  Effect30Data part(EffectObject effect, int32_t i) const {
    return Effect30Data(rdram, effect.data() + static_cast<uint32_t>(i) * Effect30Data::kSize);
  }
};

TEST_F(GreenParticlePuff, TheEntryPlacesTheParticlesFromTheGeneratorInDrawOrder) {
  const EffectObject effect = spawn();
  EXPECT_EQ(effect.effect_id(), kGreenParticlePuffEffectId);
  EXPECT_EQ(effect.part_count(), 9);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_30_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_30_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  const Effect30Data puff = part(effect, 0);
  EXPECT_EQ(puff.kind(), 7);
  EXPECT_EQ(puff.x(), 10.0f);
  EXPECT_EQ(puff.y(), 20.0f);
  EXPECT_EQ(puff.z(), 30.0f);
  EXPECT_EQ(puff.alpha(), 0);
  EXPECT_EQ(puff.life(), 30);
  EXPECT_EQ(puff.age(), 0);
  EXPECT_EQ(puff.roll(), 0.0f) << "the block is cleared";
  uint32_t state = kRandStart;
  const auto r = [&](uint32_t max) { return static_cast<int32_t>(testing::next_local_rand(state, max)); };
  for (int32_t k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const Effect30Data p = part(effect, k);
    const int32_t x = r(10), y = r(10), roll = r(360), yaw = r(360), wobble = r(100);
    EXPECT_EQ(p.x(), static_cast<float>(x - 5));
    EXPECT_EQ(p.y(), static_cast<float>(y + 5));
    EXPECT_EQ(p.z(), 10.0f);
    EXPECT_EQ(p.x_speed(), 0.0f);
    EXPECT_EQ(p.y_speed(), 2.0f);
    EXPECT_EQ(p.roll(), static_cast<float>(roll));
    EXPECT_EQ(p.yaw(), static_cast<float>(yaw));
    EXPECT_EQ(p.wobble(), static_cast<float>(wobble / 10));
    EXPECT_GE(p.x(), -5.0f);
    EXPECT_LE(p.x(), 5.0f);
    EXPECT_GE(p.wobble(), 0.0f);
    EXPECT_LE(p.wobble(), 10.0f);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.life(), 0);
  }
  EXPECT_EQ(data::fxlib_rand_state(rdram), state) << "five draws a particle, no more";
}

// A particle as the game's update moves it; `life` is the puff's after the frame's
// count-down, `sine` and `cosine` the library's.
struct ParticleModel {
  float x, y, x_speed, y_speed, roll, wobble, yaw;
  void frame(int32_t life, int32_t k, const std::function<float(float)>& sine,
             const std::function<float(float)>& cosine) {
    const auto w = static_cast<float>(static_cast<double>(sine(roll + roll)) * kSway);
    x_speed = static_cast<float>(static_cast<double>(x_speed + w) * kDamping);
    y_speed -= std::bit_cast<float>(0x3D4CCCCDu);
    y_speed -= std::bit_cast<float>(0x3D4CCCCDu);
    wobble += static_cast<float>(table_draw(50, life + 20 * k) - 25);
    roll += 10.0f * sine(wobble);
    yaw += 10.0f * cosine(0.5f * wobble);
    x += x_speed;
    y += y_speed;
  }
};

TEST_F(GreenParticlePuff, TheParticlesSwayFallAndTurnWhileThePuffFadesInAndOut) {
  const EffectObject effect = spawn();
  std::vector<ParticleModel> model;
  for (int32_t k = 1; k <= 8; ++k) {
    const Effect30Data p = part(effect, k);
    model.push_back({p.x(), p.y(), p.x_speed(), p.y_speed(), p.roll(), p.wobble(), p.yaw()});
  }
  int32_t alpha = 0;
  for (int32_t n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    step(1);
    const int32_t life = 30 - n, age = n;
    if (age < 10)
      alpha = static_cast<int32_t>(std::trunc(alpha + (255 - alpha) * kFadeIn));
    if (life < 10)
      alpha = static_cast<int32_t>(std::trunc(alpha * kFadeOut));
    const Effect30Data puff = part(effect, 0);
    EXPECT_EQ(puff.life(), life);
    EXPECT_EQ(puff.age(), age);
    EXPECT_EQ(puff.alpha(), alpha);
    for (int32_t k = 1; k <= 8; ++k) {
      SCOPED_TRACE(k);
      ParticleModel& m = model[static_cast<size_t>(k - 1)];
      m.frame(
          life, k, [this](float a) { return sin_deg(a); }, [this](float a) { return cos_deg(a); });
      const Effect30Data p = part(effect, k);
      EXPECT_EQ(p.x_speed(), m.x_speed);
      EXPECT_EQ(p.y_speed(), m.y_speed);
      EXPECT_EQ(p.wobble(), m.wobble);
      EXPECT_EQ(p.roll(), m.roll);
      EXPECT_EQ(p.yaw(), m.yaw);
      EXPECT_EQ(p.x(), m.x);
      EXPECT_EQ(p.y(), m.y);
      EXPECT_EQ(p.z(), 10.0f);
    }
  }
  EXPECT_EQ(alpha, 0) << "ten halvings leave nothing by the last frame";
  EXPECT_TRUE(live(effect));
  const float y = part(effect, 1).y();
  step(1);
  EXPECT_FALSE(live(effect)) << "the 31st update ends it";
  EXPECT_EQ(y, model[0].y);
}

TEST_F(GreenParticlePuff, TheFadeInAndOutByHand) {
  const EffectObject effect = spawn();
  const Effect30Data puff = part(effect, 0);
  step(1);
  EXPECT_EQ(puff.alpha(), 127);
  step(1);
  EXPECT_EQ(puff.alpha(), 191);
  step(1);
  EXPECT_EQ(puff.alpha(), 223);
  step(17);
  EXPECT_EQ(puff.alpha(), 254) << "age 10 on: held";
  step(1);
  EXPECT_EQ(puff.life(), 9);
  EXPECT_EQ(puff.alpha(), 127);
  step(1);
  EXPECT_EQ(puff.alpha(), 63);
  // Two single-precision subtractions of 0.05 a frame, not one of 0.1.
  float speed = 2.0f;
  for (int k = 0; k < 22; ++k)
    speed = (speed - 0.05f) - 0.05f;
  EXPECT_EQ(part(effect, 3).y_speed(), speed);
}

TEST_F(GreenParticlePuff, ARenderQueuesItsFacingDrawAsASubList) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_30_render(rdram, effect);
  EXPECT_EQ(entry.flags(), 0x21u | 0x2u) << "the facing mode's flags kept, the sub-list bit added";
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_30_appendGfx.address);
}

// Camera yaw 0: each particle's matrix is its own turn (even ones: the yaw first, then the
// roll), its offset and the puff's point. Before the first update the alpha is 0.
TEST_F(GreenParticlePuff, TheDrawTurnsTheEvenParticlesAndAlternatesTheLists) {
  const EffectObject effect = spawn();
  const Effect30Data puff = part(effect, 0);
  const struct {
    float roll, yaw;
  } turns[] = {{90, 90}, {0, 90}, {90, 90}, {90, 0}, {45, 45}, {90, 90}, {0, 0}, {30, 30}};
  for (int32_t k = 1; k <= 8; ++k) {
    const Effect30Data p = part(effect, k);
    p.roll() = turns[k - 1].roll;
    p.yaw() = turns[k - 1].yaw;
    p.x() = static_cast<float>(k);
    p.y() = 2.0f;
    p.z() = 3.0f;
  }
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_30_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = {
      {0xDB060024, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u},
      {0xDE000000, kSetupList},
      {0xFA000000, 0x14641400},
  };
  for (uint32_t k = 1; k <= 8; ++k) {
    expected.push_back({0xDA380000, matrix_slot(k - 1)});
    expected.push_back({0xDE000000, k % 2 == 1 ? kOddList : kEvenList});
    expected.push_back({0xD8380002, 0x40});
  }
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 8);

  // Particles 1 and 3 (odd) upright whatever their turns; particle 2 turned a quarter
  // about y, particle 4 about z, particle 6 by the yaw before the roll.
  const FixedMatrix first(rdram, matrix_slot(0));
  EXPECT_EQ(first.element(0, 0), 1.0f);
  EXPECT_EQ(first.element(1, 1), 1.0f);
  EXPECT_EQ(first.element(3, 0), 11.0f);
  EXPECT_EQ(first.element(3, 1), 22.0f);
  EXPECT_EQ(first.element(3, 2), 33.0f);
  const FixedMatrix second(rdram, matrix_slot(1));
  EXPECT_NEAR(second.element(0, 2), -1.0f, 1e-3f);
  EXPECT_NEAR(second.element(2, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(second.element(1, 1), 1.0f, 1e-3f);
  EXPECT_EQ(second.element(3, 0), 12.0f);
  const FixedMatrix sixth(rdram, matrix_slot(5));
  EXPECT_NEAR(sixth.element(0, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(sixth.element(0, 2), -1.0f, 1e-3f);
  EXPECT_NEAR(sixth.element(1, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(sixth.element(2, 1), 1.0f, 1e-3f);
  EXPECT_EQ(sixth.element(3, 0), 16.0f);
  const FixedMatrix third(rdram, matrix_slot(2));
  EXPECT_EQ(third.element(0, 0), 1.0f);
  EXPECT_EQ(third.element(0, 1), 0.0f);
  EXPECT_EQ(third.element(3, 0), 13.0f);
  const FixedMatrix fourth(rdram, matrix_slot(3));
  EXPECT_NEAR(fourth.element(0, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(fourth.element(1, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(fourth.element(2, 2), 1.0f, 1e-3f);

  // The alpha's low byte rides the colour; the frame faces the camera at the point.
  puff.alpha() = 0x1C8;
  cameras(rdram, 0).yaw() = 90.0f;
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_TRUE(list.empty()) << "not drawn before its first update";
  step(1);
  puff.alpha() = 0x1C8;
  const std::vector<gbi::Command> drawn = draw_frame();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[2], (gbi::Command{0xFA000000, 0x146414C8}));
  const Effect30Data p1 = part(effect, 1);
  const FixedMatrix facing(rdram, matrix_slot(0));
  EXPECT_NEAR(facing.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(facing.element(2, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(facing.element(3, 0), 10.0f - p1.z(), 1e-3f) << "the offset turned with the frame";
  EXPECT_NEAR(facing.element(3, 1), 20.0f + p1.y(), 1e-3f);
  EXPECT_NEAR(facing.element(3, 2), 30.0f + p1.x(), 1e-3f);
}

}  // namespace
}  // namespace green_particle_puff_test
}  // namespace game
