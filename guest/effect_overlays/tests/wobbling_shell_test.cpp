// The wobbling shell (effect 0x5a) spawned through the effect system from its overlay on
// a test cartridge: the entry's record, the fades by kind, the green pulse, the phase
// accumulator, the particles starting, rising and starting again, the burst into two
// instances of effect 0x5f, the end request, and the draw: the mesh written inside the
// list with its raised vertices wobbling, the particles and the shell's lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/wobbling_shell.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace wobbling_shell_test {
namespace {

// The overlay's doubles on this cartridge.
constexpr double kPhaseStep = 2.0, kPhaseRate = 50.0, kDrift = 0.5, kDriftDecay = 0.5, kRiseEase = 0.25,
                 kMeshAlpha = 0.5;
constexpr guest::addr_t kBurstLink = 0xE00BE000;
constexpr size_t kBurstSection = 116;

class WobblingShell : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kWobblingShellEffectId, kWobblingShellSection.value, call::effect_5a_main.address);
    overlay_double(data::wobbling_shell_phase_step.address, kPhaseStep);
    overlay_double(data::wobbling_shell_phase_rate.address, kPhaseRate);
    overlay_double(data::wobbling_shell_drift.address, kDrift);
    overlay_double(data::wobbling_shell_drift_decay.address, kDriftDecay);
    overlay_double(data::wobbling_shell_rise_ease.address, kRiseEase);
    overlay_double(data::wobbling_shell_mesh_alpha.address, kMeshAlpha);
    // The burst's overlay where its section's row puts it, entered at its own entry.
    const guest::CodeSectionRow& burst = guest::code_section_rows()[kBurstSection];
    ASSERT_EQ(burst.address, kBurstLink);
    catalogue(kWobblingShellBurstEffectId, burst.address, burst.rom, burst.size, testing::kStartedGraphicsRom);
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_5a(rdram, kind, 10.0f, 20.0f, 30.0f, 1.5f, life));
  }
  Effect5AData part(EffectObject effect) const { return effect_part<Effect5AData>(rdram, effect, 0); }
  void mesh_entry(int32_t k, int8_t x, int8_t y, int8_t z, int16_t s, int16_t t, uint8_t r, uint8_t g, uint8_t b) {
    const guest::addr_t at = wobbling_shell_mesh.address + 12 * static_cast<uint32_t>(k);
    overlay_bytes(at, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z), 0,
                       static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8), static_cast<uint8_t>(s),
                       static_cast<uint8_t>(static_cast<uint16_t>(t) >> 8), static_cast<uint8_t>(t), r, g, b, 0});
  }
};

TEST_F(WobblingShell, TheEntryFillsTheRecord) {
  const struct { int32_t kind, life, stored; } cases[] = {{0, 20, 20}, {1, 1, 1}, {0, 0, 1000}, {1, -4, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(c.kind, c.life);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kWobblingShellEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect5AData p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.life(), c.stored);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.red(), 47);
    EXPECT_EQ(p.green(), 127);
    EXPECT_EQ(p.blue(), 255);
    EXPECT_EQ(p.scale(), 1.5f);
    EXPECT_EQ(p.pulse(), 0.0f);
    EXPECT_EQ(p.phase(), 0.0f);
    const int32_t counters[4] = {-1, -5, -9, -13};
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(p.particle_counter(i), counters[i]) << i;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5a_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5a_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Kind 0 with a life of 20: the fade-in 16 age + 15 while the age is below 16 wins over
// the fade-out 16 life below 16; both alpha words alike; ended by the 21st update.
TEST_F(WobblingShell, KindZeroFadesInAndOutAndEndsWithItsLife) {
  const EffectObject effect = spawn(0, 20);
  const Effect5AData p = part(effect);
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    const int32_t life = 20 - n;
    const int32_t alpha = n < 16 ? 16 * n + 15 : 16 * life;
    EXPECT_EQ(p.life(), life);
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.alpha(), alpha);
    EXPECT_EQ(p.env_alpha(), alpha);
    EXPECT_EQ(p.green(), static_cast<int32_t>(sin_deg(static_cast<float>(7 * n)) * 32.0f + 127.0f));
    const float phi = static_cast<float>(n * kPhaseStep);
    const float a = 32.0f * sin_deg(6.0f * phi) * sin_deg(phi) + 256.0f;
    EXPECT_EQ(p.pulse(), (32.0f * cos_deg(2.0f * phi) + a) + 32.0f * cos_deg(phi));
    EXPECT_EQ(p.phase(), n % 3 == 0 ? 0.0f : static_cast<float>(50 * (n % 3))) << "50 a frame, 150 wraps to 0";
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_TRUE(instances_of(kWobblingShellBurstEffectId).empty()) << "kind 0 does not burst";
}

// Kind 1 with a life of 6: a fade-in of 64 age + 63 over four frames and none out; the
// seventh update starts two instances of effect 0x5f and ends the shell.
TEST_F(WobblingShell, KindOneBurstsIntoTwoInstancesOfTheBurstEffect) {
  const EffectObject effect = spawn(1, 6);
  const Effect5AData p = part(effect);
  const int32_t alphas[6] = {127, 191, 255, 255, 255, 255};
  for (int32_t n = 1; n <= 6; ++n) {
    step();
    EXPECT_EQ(p.alpha(), alphas[n - 1]) << n;
    EXPECT_EQ(p.env_alpha(), alphas[n - 1]) << n;
  }
  EXPECT_TRUE(instances_of(kWobblingShellBurstEffectId).empty());
  step();
  EXPECT_FALSE(live(effect));
  const std::vector<EffectObject> bursts = instances_of(kWobblingShellBurstEffectId);
  ASSERT_EQ(bursts.size(), 2u) << "kinds 0 and 1";
}

// The end request on kind 1 leaves life 3: the burst comes in the fourth update after it.
TEST_F(WobblingShell, TheEndRequestLeavesFourFramesForKindOneAnd16ForKindZero) {
  for (const int32_t kind : {1, 0}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 0);
    step(5);
    EXPECT_EQ(part(effect).life(), 1000);
    request_end(effect);
    step();
    EXPECT_FALSE(end_requested(effect));
    const int32_t left = kind == 1 ? 3 : 15;
    EXPECT_EQ(part(effect).life(), left);
    step(left);
    EXPECT_TRUE(live(effect));
    step();
    EXPECT_FALSE(live(effect));
    EXPECT_EQ(instances_of(kWobblingShellBurstEffectId).size(), kind == 1 ? 2u : 0u);
    for (EffectObject burst : instances_of(kWobblingShellBurstEffectId))
      fxlib::destroy_instance(rdram, burst);
  }
}

// Particle 0 starts on update 1 and particle 1 on update 5, each from three draws in
// order (drift, rise, size); they rise by their speed before it eases toward 10, and
// past y 480 they wait 1 to 11 frames.
TEST_F(WobblingShell, TheParticlesStartRiseAndStartAgain) {
  const EffectObject effect = spawn(0, 0);
  const Effect5AData p = part(effect);
  step();
  EXPECT_EQ(p.particle_counter(0), 0);
  EXPECT_EQ(p.particle_counter(1), -4);
  // The scripted draws of 0..10: 5, 6, 7.
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{10, 10, 10}));
  EXPECT_EQ(p.particle_x(0), 0.0f);
  EXPECT_EQ(p.particle_y(0), 248.0f);
  EXPECT_EQ(p.particle_drift(0), 0.0f);
  EXPECT_EQ(p.particle_rise(0), 8.5f) << "8 + (10 - 8) / 4";
  EXPECT_EQ(p.particle_size(0), 8.0f);
  step(4);
  // Particle 1's draws: 8, 9, 10: drift (8 - 5) / 2, rise 11, size 11.
  EXPECT_EQ(p.particle_counter(1), 0);
  EXPECT_EQ(p.particle_x(1), 1.5f);
  EXPECT_EQ(p.particle_y(1), 251.0f);
  EXPECT_EQ(p.particle_drift(1), 0.75f);
  EXPECT_EQ(p.particle_rise(1), 10.75f);
  EXPECT_EQ(p.particle_size(1), 11.0f);
  // Particle 0 by hand: rises 8.5, 8.875, 9.15625, 9.3671875 on updates 2 to 5.
  EXPECT_EQ(p.particle_y(0), 248.0f + 8.5f + 8.875f + 9.15625f + 9.3671875f);
  p.particle_y(0) = 479.0f;
  p.particle_rise(0) = 2.0f;
  testing::rand_asked().clear();
  step();
  EXPECT_EQ(p.particle_y(0), 481.0f);
  EXPECT_LT(p.particle_counter(0), 0);
  EXPECT_GE(p.particle_counter(0), -11);
  EXPECT_EQ(testing::rand_asked().back(), 10);
}

TEST_F(WobblingShell, TheRenderQueuesAFacingTaskTwentyDeep) {
  const EffectObject effect = spawn(0, 5);
  const DrawQueueEntry entry = call::effect_5a_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_5a_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 20, 0}).depth_key());
}

TEST_F(WobblingShell, TheDrawWritesTheWobblingMeshInsideTheListAndDrawsTheParticles) {
  mesh_entry(0, 3, 0, -2, 100, 200, 1, 2, 3);  // on the base line: never wobbles
  mesh_entry(1, 2, 5, 1, -7, 9, 40, 50, 60);
  const EffectObject effect = spawn(0, 0);
  const Effect5AData p = part(effect);
  step();  // particle 0 starts, the others wait
  p.alpha() = 0x1F0;
  p.env_alpha() = 0x133;
  p.red() = 0x111;
  p.green() = 0x22;
  p.blue() = 0x33;
  game_status(rdram).step_counter() = 2;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_5a_appendGfx(rdram, effect);

  const std::vector<gbi::Command> list = commands();
  const guest::addr_t w = testing::kEffectList + 16;
  std::vector<gbi::Command> head = opening(effect);
  head.push_back({0xDA380002, matrix_slot(0)});
  head.push_back({0xDE010000, w + 0x290});
  ASSERT_GT(list.size(), 4u + 80u);
  EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 4), head);
  const std::vector<gbi::Command> tail = {
      {0xDA380000, matrix_slot(1)},
      {0xFB000000, 0x0000FF33},
      {0xFA000000, 0xFFFFFFF0},
      {0xDE000000, 0x090003B0},
      {0xDA380000, matrix_slot(2)},
      {0xDE000000, 0x090004A0},
      {0xD8380002, 0x40},
      {0xDE000000, 0x09000300},
      {0xFA000000, 0x112233F8},  // 0x1F0 / 2 = 0xF8
      {0xD9FFF9FF, 0},
      {0xD9FFFFFF, 0x400},
      {0x0101E03C, w + 0x10},
      {0xDE000000, 0x090004D8},
      {0x0100C018, w + 0x10 + 448},
      {0xDE000000, 0x09000538},
      {0xD8380002, 0x40},
      {0xD8380002, 0x40},
  };
  EXPECT_EQ(std::vector<gbi::Command>(list.begin() + 4 + 80, list.end()), tail);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);
  const FixedMatrix placed(rdram, matrix_slot(0));
  EXPECT_EQ(placed.element(3, 0), 10.0f);
  EXPECT_EQ(placed.element(3, 1), 20.0f);
  EXPECT_EQ(placed.element(3, 2), 30.0f);
  const FixedMatrix particle(rdram, matrix_slot(2));
  EXPECT_NEAR(particle.element(0, 0), 8.0f, 1e-3f) << "its size";
  EXPECT_EQ(particle.element(3, 1), 248.0f);

  const SpriteVertex flat(rdram, w + 0x10);
  EXPECT_EQ(flat.x(), 30);
  EXPECT_EQ(flat.y(), 0);
  EXPECT_EQ(flat.z(), -20);
  EXPECT_EQ(flat.s(), 100);
  EXPECT_EQ(flat.t(), 200);
  EXPECT_EQ(flat.color(0), 1);
  EXPECT_EQ(flat.color(2), 3);
  EXPECT_EQ(flat.color(3), 80);
  // Entry 1 at (20, 50, 10): indices 1000 + 500 + 20, 5000 + 200 + 10, 2000 + 50 + 100,
  // each the table's draw plus 4 x 2 degrees.
  const auto wobble = [&](int32_t index) {
    return 20.0f * sin_deg(static_cast<float>(testing::table_draw(1000, index) + 8));
  };
  const SpriteVertex raised(rdram, w + 0x20);
  EXPECT_EQ(raised.x(), static_cast<int16_t>(static_cast<int32_t>(20.0f + wobble(1520))));
  EXPECT_EQ(raised.y(), static_cast<int16_t>(static_cast<int32_t>(50.0f + wobble(5210))));
  EXPECT_EQ(raised.z(), static_cast<int16_t>(static_cast<int32_t>(10.0f + wobble(2150))));
  EXPECT_EQ(raised.s(), -7);
  EXPECT_EQ(raised.t(), 9);
  EXPECT_EQ(raised.color(1), 50);
  EXPECT_EQ(raised.color(3), 80);
}

}  // namespace
}  // namespace wobbling_shell_test
}  // namespace game
