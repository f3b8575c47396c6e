// The energy orb wave (effect 0x52) spawned through the effect system from its overlay
// on a test cartridge: each type's look and the last look's size step, every look's
// tint, alpha and size as the update sets them, the fades, the held life and the end
// request, the render's mirror mark for the turning types, and the draw of both forms.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/energy_orb_wave.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace energy_orb_wave_test {
namespace {

constexpr double kEndSize = 2.0;
constexpr double kFactors[4] = {1.5, 0.5, 2.0, 0.25};
constexpr guest::addr_t kBillboard = 0x80450040;

class EnergyOrbWave : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kEnergyOrbWaveEffectId, kEnergyOrbWaveSection.value, call::energy_orb_wave_main.address);
    overlay_double(data::energy_orb_wave_end_size.address, kEndSize);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_double(data::energy_orb_wave_size_factors.address + 8 * k, kFactors[k]);
    cameras(rdram, 0).billboard_matrix() = kBillboard;
  }
  EffectObject spawn(int32_t type, float size, int32_t life) {
    return EffectObject(rdram, effects::spawn_energy_orb_wave(rdram, type, 1.0f, 2.0f, 3.0f, size, life));
  }
  EnergyOrbWaveData orb(EffectObject effect) const { return effect_part<EnergyOrbWaveData>(rdram, effect, 0); }
};

// Types 0 to 6 take looks 0, 2, 4, 6, 7, 8 and 9; any other, negative ones too, the last
// look with the step (end size - size) / the given life, even where the life stored is
// the held 100.
TEST_F(EnergyOrbWave, TheEntryPicksTheLookAndTheLastLooksStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    int32_t type;
    float size;
    int32_t life, stored, look;
    float step;  // 0: not set
  } cases[] = {{0, 0.4f, 0, 100, 0, 0},        {1, 0.4f, -3, 100, 2, 0},     {2, 0.4f, 50, 50, 4, 0},
               {3, 0.4f, 100, 100, 6, 0},      {4, 0.4f, 7, 7, 7, 0},        {5, 0.4f, 7, 7, 8, 0},
               {6, 0.4f, 7, 7, 9, 0},          {7, 0.5f, 30, 30, 10, 0.05f}, {-1, 1.0f, 10, 10, 10, 0.1f},
               {100, 2.5f, -5, 100, 10, 0.1f}, {8, 1.0f, 0, 100, 10, inf}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type, c.size, c.life);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kEnergyOrbWaveEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const EnergyOrbWaveData p = orb(effect);
    EXPECT_EQ(p.type(), c.type);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.life(), c.stored);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.unread(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.size(), c.size);
    EXPECT_EQ(p.look(), c.look);
    if (c.step != 0) {
      EXPECT_EQ(p.size_step(), c.step);
    }
    if (first) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x20), 0xABABABABu) << "the tint waits for the update";
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x34), 0xABABABABu) << "no step but for the last look";
      first = false;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::energy_orb_wave_update.address);
    EXPECT_EQ(slot.render_world(), call::energy_orb_wave_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  EXPECT_EQ(static_cast<float>((kEndSize - 1.0) / -5.0), -0.2f) << "a negative life steps the other way";
}

// Every look at its first update (age 1, a held life): the fade is 15, the fade-out 255;
// the pulse is sin(2 degrees). Looks past 10 take the last row.
TEST_F(EnergyOrbWave, EachLookSetsItsTintAlphaAndSize) {
  const float s = sin_deg(2.0f);
  const auto pulse = [&](float base, float swing) {
    return static_cast<int32_t>(std::trunc(base + swing * s)) * 15 / 255;
  };
  const struct {
    int32_t look;
    int32_t rgb[3];
    int32_t alpha;
    float size;
  } cases[] = {
      {0, {70, 180, 120}, pulse(190, 10), 0.4f},
      {1, {70, 255, 230}, 15, 0.4f},
      {2, {170, 40, 110}, pulse(190, 10), 0.4f},
      {3, {220, 40, 170}, 15, 0.4f},
      {4, {235, 235, 200}, pulse(215, 15), 0.4f},
      {5, {235, 235, 200}, 15, 0.4f},
      {6, {70, 180, 120}, 127, static_cast<float>(0.4f * 1.5)},
      {7, {162, 189, 174}, 160, static_cast<float>(0.4f * 0.5)},
      {8, {170, 40, 110}, 127, static_cast<float>(0.4f * 2.0)},
      {9, {180, 178, 174}, 160, static_cast<float>(0.4f * 0.25)},
      {10, {50, 50, 255}, 160, 0.4f + 0.125f},
      {11, {50, 50, 255}, 160, 0.4f + 0.125f},
      {-1, {50, 50, 255}, 160, 0.4f + 0.125f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    const EffectObject effect = spawn(0, 0.4f, 0);
    const EnergyOrbWaveData p = orb(effect);
    p.look() = c.look;
    p.size_step() = 0.125f;
    step();
    EXPECT_EQ(p.age(), 1);
    EXPECT_EQ(p.life(), 100);
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.tint(k), c.rgb[k]) << k;
    EXPECT_EQ(p.alpha(), c.alpha);
    EXPECT_EQ(p.size(), c.size);
    fxlib::destroy_instance(rdram, effect);
  }
  EXPECT_EQ(pulse(190, 10), 11) << "trunc(190.35) 15 / 255";
}

// The fade rises 15, 31, ... 239 over ages 1 to 15 and holds 255; in the last 16 frames
// it is scaled by life / 16, and the share looks follow 16 x life alone.
TEST_F(EnergyOrbWave, ItFadesInOverSixteenFramesAndOutOverItsLast) {
  const EffectObject fading = spawn(4, 1.0f, 27), shared = spawn(3, 1.0f, 27);  // looks 7 and 6
  orb(fading).look() = 1;
  for (int32_t n = 1; n <= 27; ++n) {
    SCOPED_TRACE(n);
    step();
    const int32_t life = 27 - n;
    int32_t f = n < 16 ? 16 * n - 1 : 255;
    if (life < 16)
      f = f * life / 16;
    EXPECT_EQ(orb(fading).alpha(), f);
    EXPECT_EQ(orb(shared).alpha(), (life < 16 ? 16 * life : 255) * 127 / 255);
  }
  EXPECT_EQ(orb(shared).life(), 0);
  step();
  EXPECT_FALSE(live(fading));
  EXPECT_FALSE(live(shared));
  // Age 20, life 7: 255 x 7 / 16 = 111.
  const EffectObject late = spawn(0, 1.0f, 27);
  orb(late).look() = 1;
  step(20);
  EXPECT_EQ(orb(late).alpha(), 111);
}

// A held orb keeps 100; the end request gives 30, lowered to 29 in the same update, and
// 30 updates later the orb ends.
TEST_F(EnergyOrbWave, AHeldOrbLivesUntilTheEndRequestAndThirtyFramesMore) {
  const EffectObject effect = spawn(1, 1.0f, 0);
  step(50);
  EXPECT_EQ(orb(effect).life(), 100);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(orb(effect).life(), 29);
  step(29);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// The mirror mark goes with the turning types, below 3 as signed numbers.
TEST_F(EnergyOrbWave, TheRenderMarksTheTurningTypesForTheMirror) {
  for (const auto& [type, marked] :
       {std::pair{0, true}, std::pair{2, true}, std::pair{-1, true}, std::pair{3, false}, std::pair{7, false}}) {
    SCOPED_TRACE(type);
    const EffectObject effect = spawn(type, 1.0f, 10);
    const DrawQueueEntry entry = call::energy_orb_wave_render(rdram, effect);
    EXPECT_EQ((entry.flags() & 0x2u) != 0, marked);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::energy_orb_wave_appendGfx.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A turning type: the orb placed and scaled, facing the camera, in the tint's low bytes,
// its base and two layers turned by the age and by -8 x the age; another type: the two
// still lists under the one matrix.
TEST_F(EnergyOrbWave, TheDrawPlacesTheOrbAndTurnsTheLayersOfTheTurningTypes) {
  const struct { int32_t type; } cases[] = {{1}, {3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type, 2.0f, 0);
    step(5);
    const EnergyOrbWaveData p = orb(effect);
    p.tint(0) = 0x112;
    p.tint(1) = 0x34;
    p.tint(2) = 0x56;
    p.alpha() = 0x178;
    p.size() = 2.0f;
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kBillboard});
    expected.push_back({0xFA000000, 0x12345678});
    expected.push_back({0xE3001801, 0x40});
    expected.push_back({0xE3001A01, 0});
    if (c.type < 3) {
      expected.push_back({0xDE000000, 0x09001000});
      expected.push_back({0xDA380000, matrix_slot(1)});
      expected.push_back({0xDE000000, 0x090011D0});
      expected.push_back({0xD8380002, 64});
      expected.push_back({0xE3001801, 0});
      expected.push_back({0xDA380000, matrix_slot(2)});
      expected.push_back({0xDE000000, 0x090011F0});
      expected.push_back({0xD8380002, 64});
    } else {
      expected.push_back({0xDE000000, 0x090010A8});
      expected.push_back({0xDE000000, 0x09001210});
    }
    expected.push_back({0xE3001801, 0xC0});
    expected.push_back({0xE3001A01, 0x30});
    expected.push_back({0xD8380002, 64});
    EXPECT_EQ(list, expected);
    const FixedMatrix placed(rdram, matrix_slot(0));
    EXPECT_EQ(placed.element(0, 0), 2.0f);
    EXPECT_EQ(placed.element(1, 1), 2.0f);
    EXPECT_EQ(placed.element(3, 0), 1.0f);
    EXPECT_EQ(placed.element(3, 1), 2.0f);
    EXPECT_EQ(placed.element(3, 2), 3.0f);
    if (c.type < 3) {
      const double pi = 3.14159265358979;
      const FixedMatrix slow(rdram, matrix_slot(1)), fast(rdram, matrix_slot(2));
      EXPECT_NEAR(slow.element(0, 0), std::cos(5.0 * pi / 180.0), 5e-3);
      EXPECT_NEAR(std::fabs(slow.element(0, 1)), std::sin(5.0 * pi / 180.0), 5e-3);
      EXPECT_NEAR(fast.element(0, 0), std::cos(40.0 * pi / 180.0), 5e-3);
      EXPECT_NEAR(std::fabs(fast.element(0, 1)), std::sin(40.0 * pi / 180.0), 5e-3);
      EXPECT_LT(slow.element(0, 1) * fast.element(0, 1), 0.0f) << "the layers turn in opposite senses";
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

}  // namespace
}  // namespace energy_orb_wave_test
}  // namespace game
