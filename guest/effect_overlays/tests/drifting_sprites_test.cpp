// The drifting sprites (effect 0x2b) spawned through the effect system from its overlay
// on a test cartridge: the sprites' starts by kind from both generators, the fades and
// the end after 100 frames, the sway, fall and drift of kinds 0 and 1 in both heights,
// the glide of kind 2, the wander from the library's table, and the camera-facing draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/drifting_sprites.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace drifting_sprites_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kPhaseScale = 0.5, kGlideScale = 0.125, kGlideBase = 0.25, kFadeIn = 0.5, kFadeOut = 0.5;
struct Drift {
  double pull, damping, sway_gain, sway_damping;
};
constexpr Drift kKind0{0.25, 0.75, 0.125, 0.5}, kKind1{0.5, 0.5, 0.25, 0.5};
constexpr double kFallTumble = 0.1, kFallDamping = 0.8;
constexpr float kX = 10.0f, kY = 20.0f, kZ = -30.0f;
constexpr uint32_t kAllocated = 0xABABABAB;

class DriftingSprites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kDriftingSpritesEffectId, kDriftingSpritesSection.value, call::effect_2b_main.address);
    overlay_double(data::effect_2b_phase_scale.address, kPhaseScale);
    overlay_double(data::effect_2b_glide_scale.address, kGlideScale);
    overlay_double(data::effect_2b_glide_base.address, kGlideBase);
    overlay_double(data::effect_2b_fade_in_rate.address, kFadeIn);
    overlay_double(data::effect_2b_fade_out_factor.address, kFadeOut);
    put_drift(effect_2b_kind_0_drift.address, kKind0);
    put_drift(effect_2b_kind_1_drift.address, kKind1);
    overlay_double(data::effect_2b_fall_tumble.address, kFallTumble);
    overlay_double(data::effect_2b_fall_damping.address, kFallDamping);
  }
  void put_drift(guest::addr_t at, const Drift& d) const {
    overlay_double(at, d.pull);
    overlay_double(at + 8, d.damping);
    overlay_double(at + 16, d.sway_gain);
    overlay_double(at + 24, d.sway_damping);
  }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_2b(rdram, kind, kX, kY, kZ);
    return spawned();
  }
  Effect2BData part(EffectObject effect, int32_t i) const { return effect_part<Effect2BData>(rdram, effect, i); }
  uint32_t word(Effect2BData p, uint32_t at) const { return guest::load<uint32_t>(rdram, p.address() + at); }
};

// Each sprite draws x, y, roll and wander from the library's generator; kinds 0 and 1
// start still with a drift of (-3, 0, 3) or (-6, 0, 6); kind 2 glides back toward the
// point at a speed from two engine draws each; other kinds set only the place and angles.
TEST_F(DriftingSprites, TheKindSetsWhatTheEntryGivesEachSprite) {
  int32_t instance = 0;
  for (const int32_t kind : {0, 1, 2, 3, -1}) {
    SCOPED_TRACE(kind);
    testing::rand_asked().clear();
    uint32_t state = data::fxlib_rand_state(rdram);
    // Each in a block fresh from the heap, so what the entry leaves shows.
    effects::spawn_effect_2b(rdram, kind, kX, kY, kZ);
    const EffectObject effect(rdram, data::effect_instances(rdram, instance++));
    EXPECT_EQ(effect.effect_id(), kDriftingSpritesEffectId);
    EXPECT_EQ(effect.part_count(), 5);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 304u) << "300 bytes in the heap's steps of 16";
    const Effect2BData header = part(effect, 0);
    EXPECT_EQ(header.kind(), kind);
    EXPECT_EQ(header.x(), kX);
    EXPECT_EQ(header.y(), kY);
    EXPECT_EQ(header.z(), kZ);
    EXPECT_EQ(header.alpha(), 0);
    EXPECT_EQ(header.frames_left(), 100);
    EXPECT_EQ(header.counter(), 0);
    size_t engine_draws = 0;
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect2BData p = part(effect, i);
      const auto a = static_cast<int32_t>(testing::next_local_rand(state, 50));
      const auto b = static_cast<int32_t>(testing::next_local_rand(state, 20));
      const auto c = static_cast<int32_t>(testing::next_local_rand(state, 360));
      const auto d = static_cast<int32_t>(testing::next_local_rand(state, 100));
      EXPECT_EQ(p.x(), static_cast<float>(a + 75));
      EXPECT_EQ(p.y(), static_cast<float>(b + 70));
      EXPECT_EQ(p.z(), 0.0f);
      EXPECT_EQ(p.roll(), static_cast<float>(c));
      EXPECT_EQ(p.turn(), static_cast<float>(360 - c));
      if (kind == 0 || kind == 1) {
        EXPECT_EQ(p.velocity_x(), 0.0f);
        EXPECT_EQ(p.velocity_y(), 0.0f);
        EXPECT_EQ(p.phase(), static_cast<float>(d) * (kind == 0 ? 0.5f : 1.0f));
        EXPECT_EQ(p.drift_x(), kind == 0 ? -3.0f : -6.0f);
        EXPECT_EQ(p.drift_y(), 0.0f);
        EXPECT_EQ(p.drift_z(), kind == 0 ? 3.0f : 6.0f);
      } else if (kind == 2) {
        EXPECT_EQ(p.phase(), static_cast<float>(d));
        const int32_t e = testing::scripted_answer(10, engine_draws++);
        const int32_t f = testing::scripted_answer(10, engine_draws++);
        EXPECT_EQ(p.velocity_x(), -p.x() * (0.125f * static_cast<float>(e) + 0.25f));
        EXPECT_EQ(p.velocity_y(), -p.y() * (0.125f * static_cast<float>(f) + 0.25f));
        for (const uint32_t at : {0x30u, 0x34u, 0x38u})
          EXPECT_EQ(word(p, at), kAllocated) << at;
      } else {
        for (const uint32_t at : {0x10u, 0x14u, 0x1Cu, 0x30u, 0x34u, 0x38u})
          EXPECT_EQ(word(p, at), kAllocated) << "left as allocated: " << at;
      }
    }
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(engine_draws, 10));
    EXPECT_EQ(data::fxlib_rand_state(rdram), state);
  }
}

// The alpha halves its distance to 255 in the updates that reach counters 1 to 9 and
// halves in those that leave 9 down to 0 frames; the 101st update ends the instance. A
// kind without motion leaves its sprites as they were; the end request is not taken.
TEST_F(DriftingSprites, ItFadesInAndOutAndEndsAfterAHundredFrames) {
  const EffectObject effect = spawn(3);
  const Effect2BData header = part(effect, 0);
  const Effect2BData first = part(effect, 1);
  const float x = first.x(), y = first.y(), roll = first.roll(), turn = first.turn();
  request_end(effect);
  const int32_t fade_in[9] = {127, 191, 223, 239, 247, 251, 253, 254, 254};
  for (int32_t update = 1; update <= 9; ++update) {
    step();
    EXPECT_EQ(header.alpha(), fade_in[update - 1]) << update;
    EXPECT_EQ(header.counter(), update);
  }
  step(81);
  EXPECT_EQ(header.alpha(), 254);
  EXPECT_EQ(header.frames_left(), 10);
  const int32_t fade_out[10] = {127, 63, 31, 15, 7, 3, 1, 0, 0, 0};
  for (int32_t k = 0; k < 10; ++k) {
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(header.alpha(), fade_out[k]) << k;
  }
  EXPECT_EQ(header.frames_left(), 0);
  EXPECT_EQ(first.x(), x);
  EXPECT_EQ(first.y(), y);
  EXPECT_EQ(first.roll(), roll);
  EXPECT_EQ(first.turn(), turn);
  EXPECT_TRUE(end_requested(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Sprite i's wander steps by the table's draw at the old counter + 21 + 20 (i - 1) less
// 25; the roll follows 10 sin of the new phase, the turn 10 cos of its half. Kind 2 then
// glides by its fixed velocity.
TEST_F(DriftingSprites, KindTwoWandersByTheTableAndGlides) {
  const EffectObject effect = spawn(2);
  for (int update = 0; update < 2; ++update) {
    struct Start {
      float x, y, z, roll, phase, turn;
    };
    std::vector<Start> start;
    for (int32_t i = 1; i <= 4; ++i) {
      const Effect2BData p = part(effect, i);
      start.push_back({p.x(), p.y(), p.z(), p.roll(), p.phase(), p.turn()});
    }
    step();
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(::testing::Message() << update << " " << i);
      const Effect2BData p = part(effect, i);
      const Start& s = start[static_cast<size_t>(i - 1)];
      const float phase = s.phase + static_cast<float>(testing::table_draw(50, update + 21 + 20 * (i - 1)) - 25);
      EXPECT_EQ(p.phase(), phase);
      EXPECT_EQ(p.roll(), s.roll + 10.0f * sin_deg(phase));
      EXPECT_EQ(p.turn(), s.turn + 10.0f * cos_deg(phase * 0.5f));
      EXPECT_EQ(p.x(), s.x + p.velocity_x());
      EXPECT_EQ(p.y(), s.y + p.velocity_y());
      EXPECT_EQ(p.z(), s.z);
    }
  }
  EXPECT_EQ(testing::table_draw(50, 21) - 25, 2) << "the first sprite's first step, by hand: 11 x 21 mod 51, less 25";
}

// Kind 1 high up: the sway of sin 2A times twice the gain, damped; two falls of 0.05; the
// drift pulled toward the axis and damped, velocity y left; then the drift added.
TEST_F(DriftingSprites, KindOneSwaysFallsAndDriftsTowardTheAxis) {
  const EffectObject effect = spawn(1);
  const Effect2BData p = part(effect, 2);
  const float x = p.x(), y = p.y(), roll = p.roll();
  step();
  const float vx = static_cast<float>(static_cast<float>(sin_deg(roll + roll) * 0.25 * 2.0) * 0.5);
  EXPECT_EQ(p.velocity_x(), vx);
  EXPECT_EQ(p.velocity_y(), -0.05f + -0.05f);
  EXPECT_EQ(p.drift_x(), -3.25f) << "(-6 - 0.5) x 0.5: x is beyond the axis";
  EXPECT_EQ(p.drift_z(), 3.25f) << "(6 + 0.5) x 0.5: z is not above 0";
  EXPECT_EQ(p.drift_y(), 0.0f);
  EXPECT_EQ(p.x(), (x + vx) + -3.25f);
  EXPECT_EQ(p.y(), y + (-0.05f + -0.05f));
  EXPECT_EQ(p.z(), 3.25f);
}

// The pulls by the height after the move: below 30 toward x = -200 with velocity y damped
// too; at 30 exactly (and above) toward the axis, x = 0 counting as not beyond it.
TEST_F(DriftingSprites, TheDriftPullsTowardMinusTwoHundredBelowHeightThirty) {
  const EffectObject effect = spawn(1);
  const float at_thirty = 30.0f + 0.1f;
  ASSERT_EQ(at_thirty + (-0.05f + -0.05f), 30.0f);
  const struct {
    float x, y, z;
    float drift_x, drift_z, velocity_y;
  } cases[] = {
      {-300.0f, 10.0f, 0.0f, (-6.0f + 0.5f) * 0.5f, (6.0f + 0.5f) * 0.5f, -0.1f * 0.5f},  // x not beyond -200
      {-100.0f, 10.0f, 5.0f, (-6.0f - 0.5f) * 0.5f, (6.0f - 0.5f) * 0.5f, -0.1f * 0.5f},  // beyond it, z above 0
      {0.0f, at_thirty, 0.0f, (-6.0f + 0.5f) * 0.5f, (6.0f + 0.5f) * 0.5f, -0.1f},        // at 30: the axis
      {-100.0f, 50.0f, -1.0f, (-6.0f + 0.5f) * 0.5f, (6.0f + 0.5f) * 0.5f, -0.1f},        // high, x below 0
  };
  for (int32_t i = 1; i <= 4; ++i) {
    const Effect2BData p = part(effect, i);
    const auto& c = cases[i - 1];
    p.x() = c.x;
    p.y() = c.y;
    p.z() = c.z;
    p.roll() = 0.0f;  // no sway: x stays where it is
  }
  step();
  for (int32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Effect2BData p = part(effect, i);
    const auto& c = cases[i - 1];
    EXPECT_EQ(p.velocity_x(), 0.0f);
    EXPECT_EQ(p.drift_x(), c.drift_x);
    EXPECT_EQ(p.drift_z(), c.drift_z);
    EXPECT_EQ(p.velocity_y(), c.velocity_y);
    EXPECT_EQ(p.x(), c.x + c.drift_x);
    EXPECT_EQ(p.z(), c.z + c.drift_z);
  }
}

// Kind 0: one fall of 0.05 damped by 0.8 + 0.1 sin A (A before the wander), the sway of
// sin 2A times the gain, its own pull and damping.
TEST_F(DriftingSprites, KindZeroDampsItsFallByTheRoll) {
  const EffectObject effect = spawn(0);
  const Effect2BData p = part(effect, 3);
  const float x = p.x(), y = p.y(), roll = p.roll();
  step();
  const float vy = static_cast<float>(-0.05f * (kFallDamping + sin_deg(roll) * kFallTumble));
  const float vx = static_cast<float>(static_cast<float>(sin_deg(roll + roll) * 0.125) * 0.5);
  EXPECT_EQ(p.velocity_y(), vy);
  EXPECT_EQ(p.velocity_x(), vx);
  EXPECT_EQ(p.drift_x(), -2.4375f) << "(-3 - 0.25) x 0.75";
  EXPECT_EQ(p.drift_z(), 2.4375f);
  EXPECT_EQ(p.x(), (x + vx) + -2.4375f);
  EXPECT_EQ(p.y(), y + vy);
}

// No pipe sync: the segment, the set-up list, the green with the alpha's low byte, then
// each sprite's matrix, list and pop; kind 0 draws one sprite list, every other kind the
// other.
TEST_F(DriftingSprites, TheDrawFacesEachSpriteToTheCameraWithTheKindsSprite) {
  for (const auto& [kind, list] :
       {std::pair{0, 0x09001258u}, {1, 0x09001280u}, {2, 0x09001280u}, {3, 0x09001280u}, {-1, 0x09001280u}}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    step();
    part(effect, 0).alpha() = 0x17F;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    std::vector<gbi::Command> expected = {
        {0xDB060024, slot.graphics() - 0x80000000u}, {0xDE000000, 0x09001180}, {0xFA000000, 0x1464147F}};
    for (uint32_t i = 0; i < 4; ++i) {
      expected.push_back({0xDA380000, matrix_slot(i)});
      expected.push_back({0xDE000000, list});
      expected.push_back({0xD8380002, 0x40});
    }
    EXPECT_EQ(draw_frame(), expected);
    fxlib::destroy_instance(rdram, effect);
  }

  // Unrolled and unturned, the offset (x, y, 0) turned by -90 about the vertical lands at
  // (0, y, x) from the point; a roll of 90 then takes the sprite's x axis to the view's up.
  const EffectObject effect = spawn(3);
  cameras(rdram, 0).yaw() = 90.0f;
  for (int32_t i = 1; i <= 4; ++i) {
    part(effect, i).roll() = i == 1 ? 90.0f : 0.0f;
    part(effect, i).turn() = 0.0f;
  }
  step();
  draw_frame();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Effect2BData p = part(effect, static_cast<int32_t>(i + 1));
    const FixedMatrix m(rdram, matrix_slot(i));
    EXPECT_NEAR(m.element(3, 0), kX, 2e-3f);
    EXPECT_NEAR(m.element(3, 1), kY + p.y(), 2e-3f);
    EXPECT_NEAR(m.element(3, 2), kZ + p.x(), 2e-2f);
  }
  const FixedMatrix rolled(rdram, matrix_slot(0));
  EXPECT_NEAR(rolled.element(0, 1), 1.0f, 2e-3f);
  EXPECT_NEAR(rolled.element(0, 0), 0.0f, 2e-3f);
  EXPECT_NEAR(rolled.element(1, 2), -1.0f, 2e-3f) << "the view's right under yaw 90";

  const DrawQueueEntry entry = call::effect_2b_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_2b_appendGfx.address);
}

}  // namespace
}  // namespace drifting_sprites_test
}  // namespace game
