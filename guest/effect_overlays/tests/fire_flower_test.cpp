// The fire flower (effect 0x3f) spawned through the effect system from its overlay on a
// test cartridge: its records with the library's generator drawn 90 times, its state
// sequence update by update against a model of the states, the burst it starts, its
// particles, its end, and the draw of each stage.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/fire_flower.h"
#include "effect_overlays/spinning_sprite_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace fire_flower_test {
namespace {

// The overlay's data, values of the test's own choosing: the grow-in bytes for t = 1 to 7
// (one below zero, as the table's bytes are signed), the rise, grow and fade factors.
const std::vector<int8_t> kGrow = {3, 6, 9, -3, 12, 10, 8};
constexpr double kRise = 0.0625, kGrowFactor = 0.125, kFade = 0.75;
constexpr float kX = 40.0f, kY = 50.0f, kZ = 60.0f;

// The flower's sequence of states, update by update, as a small model of its own.
struct FlowerModel {
  int32_t state = 0, time = 0, frame = 0, alpha = 255;
  float yaw = 0.0f, offset = -10.0f, scale = 0.5f;
  bool ended = false;
  void update() {
    ++time;
    const auto leave_after = [&](int32_t lasts) {
      if (time < lasts)
        return false;
      time = 0;
      ++state;
      return true;
    };
    switch (state) {
      case 0:
        time = 0;
        state = 1;
        break;
      case 1:
        if (!leave_after(8))
          scale = static_cast<float>(kGrow[static_cast<size_t>(time - 1)] * kGrowFactor);
        break;
      case 2:
        if (!leave_after(2))
          frame = 1;
        break;
      case 3:
        if (!leave_after(15))
          frame = 2;
        break;
      case 4:
        if (!leave_after(45)) {
          frame = 3;
          offset = 0.0f;
          scale = time % 2 == 0 ? 1.05f : 1.0f;
        }
        break;
      case 5:
        if (!leave_after(10)) {
          frame = 0;
          offset = -10.0f;
        }
        break;
      case 6:
        yaw += 36.0f;
        alpha = static_cast<int32_t>(alpha * kFade);
        if (yaw >= 720.0f)
          state = 7;
        break;
      default:
        ended = true;
    }
  }
};

class FireFlower : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kFireFlowerEffectId, kFireFlowerSection.value, call::fire_flower_main.address);
    std::vector<uint8_t> bytes = {0x55};  // the byte before the table, never read
    for (const int8_t b : kGrow)
      bytes.push_back(static_cast<uint8_t>(b));
    overlay_bytes(data::fire_flower_grow_scales.address, bytes);
    overlay_double(data::fire_flower_rise_factor.address, kRise);
    overlay_double(data::fire_flower_grow_factor.address, kGrowFactor);
    overlay_double(data::fire_flower_fade.address, kFade);
    // The burst's overlay where its own row puts it, with graphics of its own.
    const guest::CodeSectionRow& burst = guest::code_section_rows()[kSpinningSpriteBurstSection.value];
    catalogue(kSpinningSpriteBurstEffectId, burst.address, burst.rom, burst.size, testing::kStartedGraphicsRom);
    effect_catalog(rdram, kSpinningSpriteBurstEffectId).entry() = call::effect_2d_main.address;
  }
  EffectObject spawn(int32_t kind, int32_t state_time = 0) {
    effects::spawn_fire_flower(rdram, kind, kX, kY, kZ, state_time);
    return spawned();
  }
  FireFlowerData part(EffectObject effect, int32_t i) const { return effect_part<FireFlowerData>(rdram, effect, i); }
  // The flower's draw alone (the burst it started draws too), from an empty list and slot 0.
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::fire_flower_appendGfx(rdram, effect);
    return commands();
  }
  std::vector<EffectObject> instances_of(int32_t id) const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == id)
        out.emplace_back(rdram, a);
    }
    return out;
  }
};

TEST_F(FireFlower, TheEntryFillsTheFlowerAndDrawsThreeNumbersForEachParticle) {
  const EffectObject effect = spawn(6, 99);  // the state time travels as a word, not a float
  EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
  EXPECT_EQ(effect.effect_id(), kFireFlowerEffectId);
  EXPECT_EQ(effect.part_count(), 31);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::fire_flower_update.address);
  EXPECT_EQ(slot.render_world(), call::fire_flower_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  const FireFlowerData flower = part(effect, 0);
  EXPECT_EQ(flower.kind(), 6);
  EXPECT_EQ(flower.state(), 0);
  EXPECT_EQ(flower.x(), kX);
  EXPECT_EQ(flower.y(), kY);
  EXPECT_EQ(flower.z(), kZ);
  EXPECT_EQ(flower.yaw(), 0.0f);
  EXPECT_EQ(flower.side_offset(), -10.0f);
  EXPECT_EQ(flower.scale(), 0.5f);
  EXPECT_EQ(flower.frame(), 0);
  EXPECT_EQ(flower.env_alpha(), 0);
  EXPECT_EQ(flower.prim_alpha(), 255);
  EXPECT_EQ(flower.state_time(), 99);
  EXPECT_EQ(flower.age(), 0);

  uint32_t state = kRandStart;
  for (int32_t i = 1; i <= 30; ++i) {
    SCOPED_TRACE(i);
    const FireFlowerData p = part(effect, i);
    const auto vz = static_cast<int32_t>(testing::next_local_rand(state, 20)) - 8;
    const auto rise = static_cast<int32_t>(testing::next_local_rand(state, 10)) - 5;
    const auto roll = static_cast<int32_t>(testing::next_local_rand(state, 80)) + 5;
    EXPECT_EQ(p.shape(), 1);
    EXPECT_EQ(p.x(), 0.0f);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.velocity_x(), 8.0f);
    EXPECT_EQ(p.velocity_y(), 0.0f);
    EXPECT_EQ(p.velocity_z(), static_cast<float>(vz));
    EXPECT_GE(vz, -8);
    EXPECT_LE(vz, 12);
    EXPECT_EQ(p.acceleration_y(), static_cast<float>(rise * kRise));
    EXPECT_EQ(p.roll(), static_cast<float>(roll));
    EXPECT_GE(roll, 5);
    EXPECT_LE(roll, 85);
    EXPECT_EQ(p.prim_alpha(), 255);
    EXPECT_EQ(p.state_time(), 10);
    EXPECT_EQ(p.start_delay(), i - 1);
  }
  EXPECT_EQ(data::fxlib_rand_state(rdram), state) << "90 draws of the library's generator";
  EXPECT_TRUE(testing::rand_asked().empty()) << "and none of the engine's";
}

// Every update of the whole sequence against the model: 101 updates, the 102nd ends it.
TEST_F(FireFlower, TheFlowerRunsItsStatesAndEndsInTheUpdateAfterItsTwoTurns) {
  const EffectObject effect = spawn(0, 500);
  const FireFlowerData flower = part(effect, 0);
  FlowerModel model;
  int32_t update = 0;
  while (true) {
    ++update;
    SCOPED_TRACE(update);
    model.update();
    step();
    if (model.ended)
      break;
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(flower.state(), model.state);
    EXPECT_EQ(flower.state_time(), model.time);
    EXPECT_EQ(flower.age(), update);
    EXPECT_EQ(flower.frame(), model.frame);
    EXPECT_EQ(flower.scale(), model.scale);
    EXPECT_EQ(flower.side_offset(), model.offset);
    EXPECT_EQ(flower.yaw(), model.yaw);
    EXPECT_EQ(flower.prim_alpha(), model.alpha);
    EXPECT_EQ(flower.env_alpha(), 0);
  }
  EXPECT_EQ(update, 102);
  EXPECT_FALSE(live(effect));
}

TEST_F(FireFlower, ItsFirstUpdateStartsTheBurstBesideItOnce) {
  spawn(0);
  EXPECT_TRUE(instances_of(kSpinningSpriteBurstEffectId).empty());
  step();
  const std::vector<EffectObject> bursts = instances_of(kSpinningSpriteBurstEffectId);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].part_count(), 8) << "seven sprites";
  const Effect2DData burst(rdram, bursts[0].data());
  EXPECT_EQ(burst.kind(), 0);
  EXPECT_EQ(burst.x(), kX - 10.0f);
  EXPECT_EQ(burst.y(), kY);
  EXPECT_EQ(burst.z(), kZ);
  EXPECT_EQ(burst.duration(), 20);
  step(5);
  EXPECT_EQ(instances_of(kSpinningSpriteBurstEffectId).size(), 1u);
}

// The particles move from the update that enters the pulsing state (the 26th): 1 and 2
// at once, particle k from its (k - 1)-th such update; in the pulsing state one past
// 200 starts again from the flower, in the later states it flies on.
TEST_F(FireFlower, TheParticlesStreamOutFromThePulseOnAndStartAgainOnlyWhileItPulses) {
  const EffectObject effect = spawn(0);
  struct Particle {
    float x = 0, y = 0, z = 0, vy = 0;
    int32_t delay;
  };
  std::vector<Particle> model(31);
  for (int32_t i = 1; i <= 30; ++i)
    model[static_cast<size_t>(i)].delay = i - 1;
  step(25);
  for (int32_t i = 1; i <= 30; ++i)
    EXPECT_EQ(part(effect, i).x(), 0.0f) << "still before the pulse";
  bool restarted = false, flown_past = false;
  for (int32_t update = 26; update <= 101; ++update) {
    SCOPED_TRACE(update);
    step();
    const int32_t state = part(effect, 0).state();
    ASSERT_GE(state, 4);
    if (state == 7) {
      EXPECT_EQ(update, 101) << "the update that ends the turns moves nothing";
      for (int32_t i = 1; i <= 30; ++i)
        EXPECT_EQ(part(effect, i).x(), model[static_cast<size_t>(i)].x);
      continue;
    }
    for (int32_t i = 1; i <= 30; ++i) {
      SCOPED_TRACE(i);
      Particle& m = model[static_cast<size_t>(i)];
      const FireFlowerData p = part(effect, i);
      if (m.delay >= 1 && --m.delay >= 1) {
        EXPECT_EQ(p.x(), 0.0f);
        EXPECT_EQ(p.start_delay(), m.delay);
        continue;
      }
      m.vy += p.acceleration_y();
      m.x += 8.0f;
      m.z += p.velocity_z();
      m.y += m.vy;
      if (state == 4 && m.x > 200.0f) {
        m = Particle{0, 0, 0, 0, 0};
        restarted = true;
      }
      flown_past = flown_past || m.x > 200.0f;
      EXPECT_EQ(p.start_delay(), 0);
      EXPECT_EQ(p.x(), m.x);
      EXPECT_EQ(p.y(), m.y);
      EXPECT_EQ(p.z(), m.z);
      EXPECT_EQ(p.velocity_y(), m.vy);
    }
    if (update == 26) {
      EXPECT_EQ(part(effect, 1).x(), 8.0f);
      EXPECT_EQ(part(effect, 2).x(), 8.0f);
      EXPECT_EQ(part(effect, 3).x(), 0.0f);
    }
  }
  EXPECT_TRUE(restarted);
  EXPECT_TRUE(flown_past) << "after the pulse nothing starts again";
}

TEST_F(FireFlower, ARenderQueuesItsDrawAsACameraFacingPictureInASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::fire_flower_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::fire_flower_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 0, 0}).depth_key());
}

// The flower's texture loads for frame k: images 3 - k and 2 - k of the strip.
std::vector<gbi::Command> textures(uint32_t a, uint32_t b) {
  return {{0xFD48000F, a},          {0xF5480400, 0x07054150}, {0xE6000000, 0},          {0xF4000000, 0x0703E07C},
          {0xE7000000, 0},          {0xF5400400, 0x00054150}, {0xF2000000, 0x0007C07C}, {0xFD48000F, b},
          {0xF5480480, 0x07054150}, {0xE6000000, 0},          {0xF4000000, 0x0703E07C}, {0xE7000000, 0},
          {0xF5400480, 0x01054150}, {0xF2000000, 0x0107C07C}};
}

// In the ripe state (frame 2) the draw is the flower alone: 24 commands.
TEST_F(FireFlower, BeforeThePulseTheDrawShowsTheFlowerAlone) {
  const EffectObject effect = spawn(0);
  step(12);
  ASSERT_EQ(part(effect, 0).state(), 3);
  part(effect, 0).prim_alpha() = 0x1C0;
  part(effect, 0).env_alpha() = 0x233;
  const std::vector<gbi::Command> list = draw_alone(effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xFF0000C0});
  expected.push_back({0xFB000000, 0xFF000033});
  expected.push_back({0xDE000000, 0x09000D40});
  for (const gbi::Command& c : textures(0x09000200, 0x09000000))
    expected.push_back(c);
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xDE000000, 0x09000EF8});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(list.size(), 24u);
  EXPECT_EQ(data::matrix_slot_count(rdram), 2);
  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_EQ(base.element(3, 0), kX);
  EXPECT_EQ(base.element(3, 1), kY);
  EXPECT_EQ(base.element(3, 2), kZ);
}

// In the pulsing state: the particle frame 16 above the flower, the particles that have
// started (each turned by its roll, its own list by its shape), then the flower; the
// strip's frame before the first stands in for the missing second image of frame 3.
TEST_F(FireFlower, WhileItPulsesTheDrawShowsTheStartedParticlesAndTheFlower) {
  const EffectObject effect = spawn(0);
  step(28);  // three updates of the pulse: particles 1 to 4 have started
  ASSERT_EQ(part(effect, 0).state(), 4);
  part(effect, 3).shape() = 0;
  const std::vector<gbi::Command> list = draw_alone(effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xFF0000FF});
  expected.push_back({0xFB000000, 0xFF000000});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xDE000000, 0x09000DE0});
  for (uint32_t i = 1; i <= 4; ++i) {
    expected.push_back({0xDA380000, matrix_slot(1 + i)});
    expected.push_back({0xDE000000, i == 3 ? 0x09000EB8u : 0x09000ED8u});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xDE000000, 0x09000D40});
  for (const gbi::Command& c : textures(0x09000000, 0x09000000))
    expected.push_back(c);
  expected.push_back({0xDA380000, matrix_slot(6)});
  expected.push_back({0xDE000000, 0x09000EF8});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);

  const FixedMatrix lift(rdram, matrix_slot(1));
  EXPECT_EQ(lift.element(3, 1), 16.0f);
  // Particle 1: moved three times, its offset turned by its roll about z.
  const FireFlowerData p = part(effect, 1);
  const FixedMatrix m(rdram, matrix_slot(2));
  const float r = p.roll() * 3.14159265f / 180.0f;
  EXPECT_NEAR(m.element(0, 0), std::cos(r), 1e-3f);
  EXPECT_NEAR(m.element(0, 1), std::sin(r), 1e-3f);
  EXPECT_NEAR(m.element(3, 0), p.x() * std::cos(r) - p.y() * std::sin(r), 2e-3f * 24.0f);
  EXPECT_NEAR(m.element(3, 1), p.x() * std::sin(r) + p.y() * std::cos(r), 2e-3f * 24.0f);
  EXPECT_EQ(m.element(3, 2), p.z());
  // The flower at its pulse scale, unshifted, unturned.
  const FixedMatrix flower(rdram, matrix_slot(6));
  EXPECT_NEAR(flower.element(0, 0), 1.05f, 1e-3f) << "an even time of the pulse";
  EXPECT_NEAR(flower.element(2, 2), 1.05f, 1e-3f);
  EXPECT_EQ(flower.element(3, 0), 0.0f);
}

// While it turns: the flower shifted, scaled and turned about the vertical axis.
TEST_F(FireFlower, TheFlowerIsShiftedScaledAndTurned) {
  const EffectObject effect = spawn(0);
  step(85);
  const FireFlowerData flower = part(effect, 0);
  ASSERT_EQ(flower.state(), 6);
  flower.yaw() = 90.0f;
  flower.scale() = 2.0f;
  const std::vector<gbi::Command> list = draw_alone(effect);
  ASSERT_GE(list.size(), 4u);
  const gbi::MatrixFields last = gbi::decode_matrix(list[list.size() - 4]);
  const FixedMatrix m(rdram, last.address);
  // A vertex turned by 90 about y (x onto -z), scaled by 2, then moved 10 to the left.
  EXPECT_NEAR(m.element(0, 2), -2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 2.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), -10.0f);
  EXPECT_EQ(m.element(3, 1), 0.0f);
  EXPECT_EQ(m.element(3, 2), 0.0f);
}

}  // namespace
}  // namespace fire_flower_test
}  // namespace game
