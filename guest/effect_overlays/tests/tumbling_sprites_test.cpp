// The tumbling sprites (effect 0x2c) spawned through the effect system from its overlay
// on a test cartridge: the sprites' starts from the engine's random integers, the fades
// and the end after 100 frames, kind 0's wait on the player's action state, the sway,
// fall and wander of both kinds, and the camera-facing draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/tumbling_sprites.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"

namespace game {
namespace tumbling_sprites_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kFadeIn = 0.5, kFadeOut = 0.5, kSwayGain = 0.25, kKind0SwayDamping = 0.5, kFallTumble = 0.1,
                 kFallDamping = 0.8, kSwayDamping = 0.75;
constexpr float kX = -40.0f, kY = 15.0f, kZ = 60.0f;

class TumblingSprites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTumblingSpritesEffectId, kTumblingSpritesSection.value, call::effect_2c_main.address);
    overlay_double(data::effect_2c_fade_in_rate.address, kFadeIn);
    overlay_double(data::effect_2c_fade_out_factor.address, kFadeOut);
    overlay_double(data::effect_2c_sway_gain.address, kSwayGain);
    overlay_double(data::effect_2c_kind_0_sway_damping.address, kKind0SwayDamping);
    overlay_double(data::effect_2c_fall_tumble.address, kFallTumble);
    overlay_double(data::effect_2c_fall_damping.address, kFallDamping);
    overlay_double(data::effect_2c_sway_damping.address, kSwayDamping);
    set_action_state(1);
  }
  void set_action_state(int8_t state) { player_record(rdram).action_state() = state; }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_2c(rdram, kind, kX, kY, kZ);
    return spawned();
  }
  Effect2CData part(EffectObject effect, int32_t i) const { return effect_part<Effect2CData>(rdram, effect, i); }
};

// Each sprite draws, in order: x and z in -15..15, the roll, the turn, and the wander's
// tenth of 0..100; it starts at height 0 and at rest.
TEST_F(TumblingSprites, TheEntryScattersTheSpritesRoundThePoint) {
  int32_t instance = 0;
  for (const int32_t kind : {0, 1, -2}) {
    SCOPED_TRACE(kind);
    testing::rand_asked().clear();
    effects::spawn_effect_2c(rdram, kind, kX, kY, kZ);
    const EffectObject effect(rdram, data::effect_instances(rdram, instance++));
    EXPECT_EQ(effect.effect_id(), kTumblingSpritesEffectId);
    EXPECT_EQ(effect.part_count(), 5);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 272u) << "260 bytes in the heap's steps of 16";
    const Effect2CData header = part(effect, 0);
    EXPECT_EQ(header.kind(), kind);
    EXPECT_EQ(header.x(), kX);
    EXPECT_EQ(header.y(), kY);
    EXPECT_EQ(header.z(), kZ);
    EXPECT_EQ(header.alpha(), 0);
    EXPECT_EQ(header.frames_left(), 100);
    EXPECT_EQ(header.counter(), 0);
    std::vector<int32_t> asked;
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect2CData p = part(effect, i);
      const auto r = [&](int32_t n) {
        asked.push_back(n);
        return testing::scripted_answer(n, asked.size() - 1);
      };
      EXPECT_EQ(p.x(), static_cast<float>(r(30) - 15));
      EXPECT_EQ(p.z(), static_cast<float>(r(30) - 15));
      EXPECT_EQ(p.roll(), static_cast<float>(r(360)));
      EXPECT_EQ(p.turn(), static_cast<float>(r(360)));
      EXPECT_EQ(p.phase(), static_cast<float>(r(100) / 10));
      EXPECT_EQ(p.y(), 0.0f);
      EXPECT_EQ(p.velocity_x(), 0.0f);
      EXPECT_EQ(p.velocity_y(), 0.0f);
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x24), 0xABABABABu) << "the rest is left as allocated";
    }
    EXPECT_EQ(testing::rand_asked(), asked);
    EXPECT_EQ(part(effect, 4).phase(), 6.0f) << "by hand: the 20th draw of 0..100 answers 69, a tenth of it 6";
  }
}

// The alpha halves its distance to 255 in the updates that reach counters 1 to 9 and
// halves in those that leave 9 down to 0 frames; the 101st update ends it. The end
// request is not taken.
TEST_F(TumblingSprites, ItFadesInAndOutAndEndsAfterAHundredFrames) {
  const EffectObject effect = spawn(1);
  const Effect2CData header = part(effect, 0);
  request_end(effect);
  const int32_t fade_in[9] = {127, 191, 223, 239, 247, 251, 253, 254, 254};
  for (int32_t update = 1; update <= 9; ++update) {
    step();
    EXPECT_EQ(header.alpha(), fade_in[update - 1]) << update;
  }
  step(81);
  EXPECT_EQ(header.alpha(), 254);
  const int32_t fade_out[10] = {127, 63, 31, 15, 7, 3, 1, 0, 0, 0};
  for (int32_t k = 0; k < 10; ++k) {
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(header.alpha(), fade_out[k]) << k;
    EXPECT_EQ(header.frames_left(), 9 - k);
  }
  EXPECT_EQ(header.counter(), 100);
  EXPECT_TRUE(end_requested(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Kind 0 with the player's action state 0 runs five updates and then stands still with
// counter 5 and 95 frames left, drawing nothing, until the state changes; from counter
// 15 on it never waits. Other kinds never wait.
TEST_F(TumblingSprites, KindZeroWaitsWhileThePlayersActionStateIsZero) {
  set_action_state(0);
  const EffectObject effect = spawn(0);
  const Effect2CData header = part(effect, 0), p = part(effect, 1);
  step(5);
  EXPECT_EQ(header.counter(), 5);
  EXPECT_EQ(header.frames_left(), 95);
  const float x = p.x(), y = p.y(), roll = p.roll();
  const size_t draws = testing::rand_asked().size();
  step(30);
  EXPECT_EQ(header.counter(), 5);
  EXPECT_EQ(header.frames_left(), 95);
  EXPECT_EQ(p.x(), x);
  EXPECT_EQ(p.y(), y);
  EXPECT_EQ(p.roll(), roll);
  EXPECT_EQ(testing::rand_asked().size(), draws);
  set_action_state(3);
  step();
  EXPECT_EQ(header.counter(), 6);
  set_action_state(0);
  step();
  EXPECT_EQ(header.counter(), 6) << "held again while below 15";
  header.counter() = 14;
  step();
  EXPECT_EQ(header.counter(), 14);
  header.counter() = 15;
  step(3);
  EXPECT_EQ(header.counter(), 18);

  effects::spawn_effect_2c(rdram, 2, kX, kY, kZ);
  const EffectObject other(rdram, data::effect_instances(rdram, 1));
  step(10);
  EXPECT_EQ(part(other, 0).counter(), 10) << "kind 2 never waits";
}

TEST_F(TumblingSprites, TheCounterRestartsAt256After324000) {
  const EffectObject effect = spawn(1);
  part(effect, 0).counter() = 324000;
  step();
  EXPECT_EQ(part(effect, 0).counter(), 256);
}

// One update of each kind: the sway of sin 2A times the gain, damped by the kind's
// factor; kind 0 falls by 0.05 damped by 0.8 + 0.1 sin A, the others by two steps of
// 0.05; the wander by an engine draw of 0..50 less 25; then the move.
TEST_F(TumblingSprites, EachKindSwaysFallsAndWanders) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    struct Start {
      float x, y, roll, phase, turn;
    };
    std::vector<Start> start;
    for (int32_t i = 1; i <= 4; ++i) {
      const Effect2CData p = part(effect, i);
      start.push_back({p.x(), p.y(), p.roll(), p.phase(), p.turn()});
    }
    const size_t first_draw = testing::rand_asked().size();
    step();
    for (int32_t i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const Effect2CData p = part(effect, i);
      const Start& s = start[static_cast<size_t>(i - 1)];
      const float sway = static_cast<float>(sin_deg(s.roll + s.roll) * kSwayGain);
      const float vx = static_cast<float>(sway * (kind == 0 ? kKind0SwayDamping : kSwayDamping));
      const float vy =
          kind == 0 ? static_cast<float>(-0.05f * (kFallDamping + sin_deg(s.roll) * kFallTumble)) : -0.05f + -0.05f;
      EXPECT_EQ(p.velocity_x(), vx);
      EXPECT_EQ(p.velocity_y(), vy);
      const int32_t wander = testing::scripted_answer(50, first_draw + static_cast<size_t>(i - 1)) - 25;
      const float phase = s.phase + static_cast<float>(wander);
      EXPECT_EQ(p.phase(), phase);
      EXPECT_EQ(p.roll(), s.roll + 10.0f * sin_deg(phase));
      EXPECT_EQ(p.turn(), s.turn + 10.0f * cos_deg(phase * 0.5f));
      EXPECT_EQ(p.x(), s.x + vx);
      EXPECT_EQ(p.y(), s.y + vy);
    }
    EXPECT_EQ(testing::rand_asked().size(), first_draw + 4);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(TumblingSprites, OtherKindsFallByTwoStepsAFrame) {
  const EffectObject effect = spawn(3);
  step(3);
  const float fall = ((((-0.05f + -0.05f) + -0.05f) + -0.05f) + -0.05f) + -0.05f;
  EXPECT_EQ(part(effect, 2).velocity_y(), fall);
  EXPECT_NEAR(part(effect, 2).y(), -0.1f - 0.2f - 0.3f, 1e-5f);
}

// No pipe sync: the segment, the set-up list, the green with the alpha's low byte, then
// each sprite's matrix, list and pop.
TEST_F(TumblingSprites, TheDrawFacesEachSpriteToTheCamera) {
  const EffectObject effect = spawn(1);
  step();
  part(effect, 0).alpha() = 0x1234;
  cameras(rdram, 0).yaw() = 90.0f;
  for (int32_t i = 1; i <= 4; ++i) {
    part(effect, i).roll() = i == 1 ? 90.0f : 0.0f;
    part(effect, i).turn() = i == 2 ? 90.0f : 0.0f;
  }
  const EffectCodeSlot slot(rdram, effect.code_slot());
  std::vector<gbi::Command> expected = {
      {0xDB060024, slot.graphics() - 0x80000000u}, {0xDE000000, 0x09001100}, {0xFA000000, 0x14641434}};
  for (uint32_t i = 0; i < 4; ++i) {
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x090011B0});
    expected.push_back({0xD8380002, 0x40});
  }
  EXPECT_EQ(draw_frame(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);

  // Turned by -90 about the vertical, the offset (x, y, z) lands at (-z, y, x) from the
  // point; a roll of 90 takes the sprite's x axis to the view's up, a turn of 90 to the
  // view's depth, here the world's x.
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Effect2CData p = part(effect, static_cast<int32_t>(i + 1));
    const FixedMatrix m(rdram, matrix_slot(i));
    EXPECT_NEAR(m.element(3, 0), kX - p.z(), 2e-3f);
    EXPECT_NEAR(m.element(3, 1), kY + p.y(), 2e-3f);
    EXPECT_NEAR(m.element(3, 2), kZ + p.x(), 2e-3f);
  }
  const FixedMatrix rolled(rdram, matrix_slot(0)), turned(rdram, matrix_slot(1)), plain(rdram, matrix_slot(2));
  EXPECT_NEAR(rolled.element(0, 1), 1.0f, 2e-3f);
  EXPECT_NEAR(plain.element(0, 2), 1.0f, 2e-3f);
  EXPECT_NEAR(turned.element(0, 0), 1.0f, 2e-3f);

  const DrawQueueEntry entry = call::effect_2c_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_2c_appendGfx.address);
}

}  // namespace
}  // namespace tumbling_sprites_test
}  // namespace game
