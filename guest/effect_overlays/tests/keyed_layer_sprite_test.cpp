// The keyed layer sprite (effect 0x83) spawned through the effect system from its overlay
// on a test cartridge: the record by kind and flags, the idle pulse and wobble, the keyed
// rise, fall and hold from the overlay's tables with layer 3's bursts, the hidden state,
// the limits of the layers, the fade's slot, and the draw: the camera-facing placement,
// each shown layer scaled in its own matrix, the grey flash of kinds 2 and 3.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/keyed_layer_sprite.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace keyed_layer_sprite_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kLayerLists[4] = {0x09000100, 0x09000180, 0x09000200, 0x09000280};
constexpr uint32_t kFlashList = 0x09000300, kSetupList = 0x09000020;
// These are doubles because SetUp writes them into the overlay as doubles. The model multiplies by
// them in double precision and narrows to float afterwards, which its exact float comparisons
// depend on.
constexpr double kPulseDepth = 0.1, kWobbleRate = 2.0, kHoldKeySize = 0.01, kHoldGrowth = 0.05, kHeldKeySize = 0.02,
                 kHeldGrowth = 0.03, kHoldOuter = 1.5, kRiseKeySize = 0.02, kRiseOuter = 0.5, kFallKeySize = 0.01;
// Keys for ticks 0 to 29. Rise sizes run from 100 to 390 and rise alphas from 250 down to 18; fall
// sizes run from 400 down to 110 and fall alphas from 20 up to 223. Every alpha stays within a
// byte, so it can be OR-ed into a key word without spilling into the bits above it.
uint32_t rise_size(int32_t t) { return 100 + 10 * static_cast<uint32_t>(t); }
int32_t rise_alpha(int32_t t) { return 250 - 8 * t; }
uint32_t fall_size(int32_t t) { return 400 - 10 * static_cast<uint32_t>(t); }
int32_t fall_alpha(int32_t t) { return 20 + 7 * t; }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// Fixture that puts the overlay's data in place with known values, so that the tests can work out
// the expected sizes and alphas from the key functions above.
class KeyedLayerSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kKeyedLayerSpriteEffectId, kKeyedLayerSpriteSection.value, 0xE0122000, call::effect_83_main.address);
    for (uint32_t i = 0; i < 4; ++i)
      overlay_word(data::keyed_layer_lists.address + 4 * i, kLayerLists[i]);
    overlay_word(data::keyed_layer_flash_list.address, kFlashList);
    overlay_word(data::keyed_layer_setup_list.address, kSetupList);
    for (int32_t t = 0; t < 30; ++t) {
      const auto at = static_cast<uint32_t>(4 * t);
      // A key packs the size into the upper 16 bits and the alpha into the lowest byte. The 0xEE
      // between them is filler: reading the alpha as a halfword would give a clamped 255 instead
      // of the key's value. Rise key 0 is 0x0064EEFA, size 100 and alpha 250.
      overlay_word(data::keyed_layer_rise_keys.address + at,
                   rise_size(t) << 16 | 0xEE00 | static_cast<uint32_t>(rise_alpha(t)));
      overlay_word(data::keyed_layer_fall_keys.address + at,
                   fall_size(t) << 16 | 0xEE00 | static_cast<uint32_t>(fall_alpha(t)));
    }
    const struct {
      guest::addr_t at;
      double value;
    } constants[] = {{data::keyed_layer_pulse_depth.address, kPulseDepth},
                     {data::keyed_layer_wobble_rate.address, kWobbleRate},
                     {data::keyed_layer_hold_key_size.address, kHoldKeySize},
                     {data::keyed_layer_hold_growth.address, kHoldGrowth},
                     {data::keyed_layer_held_key_size.address, kHeldKeySize},
                     {data::keyed_layer_held_growth.address, kHeldGrowth},
                     {data::keyed_layer_hold_outer.address, kHoldOuter},
                     {data::keyed_layer_rise_key_size.address, kRiseKeySize},
                     {data::keyed_layer_rise_outer.address, kRiseOuter},
                     {data::keyed_layer_fall_key_size.address, kFallKeySize}};
    for (const auto& c : constants)
      overlay_double(c.at, c.value);
  }
  // The low byte of the first argument is the kind and the bits above it are the flags, so 0x0103
  // means kind 3 with flags 0x100. The default duration of 0 gives a life of 1000.
  EffectObject spawn(int32_t flags_and_kind, int32_t duration = 0, float scale = 1.0f) {
    return EffectObject(rdram, effects::spawn_effect_83(rdram, flags_and_kind, kX, kY, kZ, scale, duration));
  }
  // The part is a view of the effect's record, not a snapshot: reads after a step see the new
  // values, and the tests write state, tick and layers through it to enter a situation directly.
  Effect83Part sprite(EffectObject effect) const { return effect_part<Effect83Part>(rdram, effect, 0); }
};

// The game's state machine, apart from the code.
struct KeyedModel {
  int32_t kind = 0, flags = 0, state = 0, tick = 0, age = 0;
  float x = kX, y = kY;
  float scale[4] = {1.0f, 0, 0, 0};
  int32_t alpha[4] = {255, 0, 0, 0};
  guest::Rdram rdram{};
  float sin(float a) const { return call::sine_degrees(rdram, a); }  // the engine's, as the library forwards
  float cos(float a) const { return call::cosine_degrees(rdram, a); }
  void set(int i, float s, int32_t a) {
    scale[i] = s;
    alpha[i] = a;
  }
  // Sets layer 3 for the current tick: size 4 on `first`, size 8 on `second`, hidden otherwise. It
  // must run before the tick is advanced. The rise and hold pass (0, 1), so the burst grows; the
  // fall passes (29, 28), so it shows 8 at tick 28 and then 4 at tick 29.
  void burst(int32_t first, int32_t second) {
    if (tick == first)
      set(3, 4.0f, 255);
    else if (tick == second)
      set(3, 8.0f, 255);
    else
      set(3, 0.0f, 0);
  }
  void step() {
    // The age advances before it is used, so the first step already works with age 1. The keyed
    // states below do the opposite with the tick: they use it first and advance it afterwards,
    // which makes key 0 the first one shown.
    ++age;
    if (state == 0) {
      // Cycles through 200, 230, 260 and 290 as the age grows; the limits at the end of the step
      // turn the last two into 255.
      alpha[0] = 200 + 30 * (age % 4);
      ++tick;
      // The angle is in degrees, so the pulse repeats every 18 frames and stays between 0.4 and
      // 0.6. The sum is formed in double and narrowed once, at the end.
      scale[0] = static_cast<float>(0.5 + sin(static_cast<float>(20 * age)) * kPulseDepth);
      // Without flags neither the drift nor the change of state happens, so the sprite stays idle
      // while its tick keeps counting.
      if (flags != 0) {
        x += sin(static_cast<float>(age));
        y += cos(static_cast<float>(age * kWobbleRate));
        // The tick was advanced above, so this is reached on the 51st idle step. Clearing it lets
        // the next state start from key 0.
        if (tick >= 51) {
          tick = 0;
          state = kind == 3 ? 100 : 1;
        }
      }
    } else if (state == 1) {
      burst(0, 1);
      // With key 0 the inner layer gets 100 * 0.02 = 2, and the outer layer 2 * 0.5 + 4 = 5. Both
      // layers share the key's alpha.
      const auto s = static_cast<float>(rise_size(tick) * kRiseKeySize);
      set(0, 0, 0);
      set(1, s, rise_alpha(tick));
      set(2, static_cast<float>(s * kRiseOuter + 4.0), rise_alpha(tick));
      // Tick 29 has just used the last of the 30 keys, so the state must change here, before a
      // tick of 30 could index past the table.
      if (++tick == 30) {
        tick = 0;
        state = 4;
      }
    } else if (state == 4) {
      burst(29, 28);
      set(0, 0, 0);
      set(1, static_cast<float>(fall_size(tick) * kFallKeySize), fall_alpha(tick));
      set(2, 0, 0);
      if (++tick == 30) {
        tick = 0;
        state = 5;
      }
    } else if (state == 100) {
      burst(0, 1);
      // The hold has no end of its own, so the key index stops at 29 while the tick runs on. The
      // alpha then stays at 18, but the size keeps growing with the tick.
      const int32_t t = tick < 30 ? tick : 29;
      // The factors change once the keys run out, which makes the size jump: tick 29 gives 390 *
      // 0.01 + 29 * 0.05 = 5.35, and tick 30 gives 390 * 0.02 + 30 * 0.03 = 8.7.
      const double s = tick < 30 ? rise_size(t) * kHoldKeySize + tick * kHoldGrowth
                                 : rise_size(t) * kHeldKeySize + tick * kHeldGrowth;
      set(0, 0, 0);
      set(1, static_cast<float>(s), rise_alpha(t));
      set(2, static_cast<float>(kHoldOuter + static_cast<float>(s)), rise_alpha(t));
      ++tick;
    } else {
      // Any state number not handled above ends up here, not just 5. The layers are cleared again
      // on each step, and the tick still counts because the draw's flash depends on it.
      for (int i = 0; i < 4; ++i)
        set(i, 0, 0);
      ++tick;
    }
    // The limits apply after whichever state ran, so they also correct layers that the state did
    // not touch.
    for (int i = 0; i < 4; ++i) {
      alpha[i] = alpha[i] < 0 ? 0 : alpha[i] > 255 ? 255 : alpha[i];
      scale[i] = scale[i] < 0.0f ? 0.0f : scale[i];
    }
  }
};

// Floats are compared for exact equality, so the model has to round to float at the same points as
// the effect. A fatal failure here returns from this helper alone; the caller's loop goes on.
void expect_model(const Effect83Part& p, const KeyedModel& m) {
  ASSERT_EQ(p.state(), m.state);
  ASSERT_EQ(p.tick(), m.tick);
  ASSERT_EQ(p.x(), m.x);
  ASSERT_EQ(p.y(), m.y);
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_EQ(p.layer_scale(i), m.scale[i]) << i;
    ASSERT_EQ(p.layer_alpha(i), m.alpha[i]) << i;
  }
}

TEST_F(KeyedLayerSprite, TheEntrySplitsKindAndFlagsAndStartsKindThreeKeyed) {
  // A positive duration becomes the life, while zero and negative ones give 1000. Kind 3 starts in
  // state 1 with or without flags; the other kinds start idle in state 0.
  const struct {
    int32_t argument, kind, flags, state, duration, life;
  } cases[] = {{0x0002, 2, 0, 0, 0, 1000},
               {0x0103, 3, 0x100, 1, 20, 20},
               {0x0100, 0, 0x100, 0, -3, 1000},
               {0x0003, 3, 0, 1, 1, 1},
               {0x7F01, 1, 0x7F00, 0, 0, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const EffectObject effect = spawn(c.argument, c.duration, 2.5f);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect83Part p = sprite(effect);
    EXPECT_EQ(p.flags(), c.flags);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.prim(k), 255);
    EXPECT_EQ(p.alpha(), 255);
    // Only layer 0 is visible at the start, at full size and alpha; the other three wait at zero
    // for the keyed states.
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(p.env(k), 255);
      EXPECT_EQ(p.spare(k), 0);
      EXPECT_EQ(p.layer_scale(k), k == 0 ? 1.0f : 0.0f);
      EXPECT_EQ(p.layer_alpha(k), k == 0 ? 255 : 0);
    }
    EXPECT_EQ(p.scale(), 2.5f);
    EXPECT_EQ(p.state(), c.state);
    EXPECT_EQ(p.tick(), 0);
    // The code slot holds guest addresses, so this checks which update and render functions the
    // effect system will call for the effect.
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_83_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_83_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// With the flags set: 51 idle frames of pulse and wobble, then the rise (kind 2) or the
// hold (kind 3), and for the rise the fall and the hidden state after it.
TEST_F(KeyedLayerSprite, TheStatesStepThroughTheKeysOfTheTables) {
  for (const int32_t kind : {2, 3}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(0x0100 | kind);
    const Effect83Part p = sprite(effect);
    p.state() = 0;  // kind 3 starts keyed: from the idle state here
    KeyedModel m{kind, 0x100};
    // The model's sine and cosine go through this handle, so it has to be set before the first
    // step.
    m.rdram = rdram;
    // 130 frames cover the whole path. Kind 2 idles through frame 51, rises in 52 to 81, falls in
    // 82 to 111 and is hidden for the remaining 19. Kind 3 holds for the 79 frames after the idle
    // state, well past its last key.
    for (int32_t frame = 1; frame <= 130; ++frame) {
      SCOPED_TRACE(frame);
      step();
      m.step();
      expect_model(p, m);
      if (frame == 51) {
        EXPECT_EQ(p.state(), kind == 3 ? 100 : 1) << "the idle state ends";
      }
      if (frame == 52) {
        EXPECT_EQ(p.layer_scale(3), 4.0f) << "the burst's first frame";
        EXPECT_EQ(p.layer_alpha(1), 250);
        EXPECT_EQ(p.layer_scale(1), kind == 3 ? 1.0f : 2.0f) << "100 times the key's factor";
      }
      if (frame == 53) {
        EXPECT_EQ(p.layer_scale(3), 8.0f);
      }
      if (frame == 54) {
        EXPECT_EQ(p.layer_scale(3), 0.0f);
      }
    }
    EXPECT_EQ(p.state(), kind == 3 ? 100 : 5);
    EXPECT_EQ(p.tick(), kind == 3 ? 79 : 19);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(KeyedLayerSprite, WithoutFlagsTheIdleStateStaysAndThePointStays) {
  const EffectObject effect = spawn(0x0002);
  const Effect83Part p = sprite(effect);
  // 80 steps go well beyond the 51 at which a sprite with flags would leave the idle state.
  step(80);
  EXPECT_EQ(p.state(), 0);
  EXPECT_EQ(p.tick(), 80);
  EXPECT_EQ(p.x(), kX);
  EXPECT_EQ(p.y(), kY);
  EXPECT_EQ(p.layer_alpha(0), 200 + 30 * (80 % 4));
}

TEST_F(KeyedLayerSprite, TheFallBurstsAtItsLastTwoTicksAndTheHiddenStateClearsAllLayers) {
  const EffectObject effect = spawn(0x0000);
  const Effect83Part p = sprite(effect);
  // Entering the fall at tick 27 reaches the frame just before the burst without playing the
  // states that lead up to it.
  p.state() = 4;
  p.tick() = 27;
  step();
  EXPECT_EQ(p.layer_scale(3), 0.0f);
  EXPECT_EQ(p.layer_scale(1), static_cast<float>(fall_size(27) * kFallKeySize));
  EXPECT_EQ(p.layer_alpha(1), fall_alpha(27));
  step();
  EXPECT_EQ(p.layer_scale(3), 8.0f) << "tick 28";
  step();
  EXPECT_EQ(p.layer_scale(3), 4.0f) << "tick 29";
  // Tick 29 shows the last fall key and changes state in the same update, so the hidden state's
  // clearing becomes visible one step later.
  EXPECT_EQ(p.state(), 5);
  EXPECT_EQ(p.tick(), 0);
  step();
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.layer_scale(i), 0.0f);
    EXPECT_EQ(p.layer_alpha(i), 0);
  }
  // State numbers around the known ones, and a negative one, must behave as hidden. Layer 0 is
  // made visible again before each step so that the clearing has something to remove.
  for (const int32_t other : {2, 3, 6, 99, 101, -1}) {
    p.state() = other;
    p.layer_scale(0) = 1.0f;
    p.layer_alpha(0) = 9;
    const int32_t tick = p.tick();
    step();
    EXPECT_EQ(p.layer_scale(0), 0.0f) << other;
    EXPECT_EQ(p.layer_alpha(0), 0) << other;
    EXPECT_EQ(p.tick(), tick + 1) << other;
  }
}

TEST_F(KeyedLayerSprite, TheLayersAreLimitedAfterEachUpdate) {
  const EffectObject effect = spawn(0x0000);
  const Effect83Part p = sprite(effect);
  // The idle state writes layer 0 alone, so the out-of-range values put into layers 1 and 2 reach
  // the limits unchanged.
  p.layer_alpha(1) = 300;
  p.layer_scale(1) = 1.0f;
  p.layer_alpha(2) = -4;
  p.layer_scale(2) = -1.0f;
  step();
  EXPECT_EQ(p.layer_alpha(1), 255);
  EXPECT_EQ(p.layer_alpha(2), 0);
  EXPECT_EQ(p.layer_scale(2), 0.0f);
}

TEST_F(KeyedLayerSprite, TheEndRequestFillsTheFadeSlotAndEndsSixteenFramesLater) {
  const EffectObject effect = spawn(0x0000);
  const Effect83Part p = sprite(effect);
  step(3);
  EXPECT_EQ(p.alpha(), 255);
  request_end(effect);
  // The first update after the request already brings the life to 15 and the alpha to 240. The
  // sixteenth leaves both at 0 with the effect still live, and it takes one more update to remove
  // it.
  for (int32_t f = 0; f < 16; ++f) {
    step();
    ASSERT_EQ(p.life(), 15 - f);
    ASSERT_EQ(p.alpha(), 16 * (15 - f));
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(KeyedLayerSprite, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_83_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_83_appendGfx.address);
  // The expected depth comes from queueing the same effect through the shared helper, so the test
  // does not depend on how the key is computed.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One frame: the placement facing the camera, the set-up list, the environment colour,
// the shown layers (kind 1 never draws layer 2), the pop and the sync.
TEST_F(KeyedLayerSprite, TheDrawShowsEachShownLayerInItsOwnMatrix) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 0, 2.0f);
    const Effect83Part p = sprite(effect);
    // Layer 3 has a size but no alpha, and layer 0 an alpha but no size: a zero in either one is
    // enough to hide a layer.
    const float scales[4] = {1.0f, 3.0f, 0.5f, 6.0f};
    const int32_t alphas[4] = {0x1A0, 0x80, 0x40, 0};  // layer 3 hidden by its alpha
    for (uint32_t i = 0; i < 4; ++i) {
      p.layer_scale(i) = scales[i];
      p.layer_alpha(i) = alphas[i];
    }
    p.layer_scale(0) = 0.0f;  // layer 0 hidden by its scale
    // Values above 255 show that just the low byte reaches the colour commands: 0x111 is drawn as
    // 0x11 and 0x155 as 0x55.
    const int32_t prim[3] = {0x111, 0x22, 0x33}, env[4] = {0x44, 0x155, 0x66, 0x77};
    for (uint32_t k = 0; k < 3; ++k)
      p.prim(k) = prim[k];
    for (uint32_t k = 0; k < 4; ++k)
      p.env(k) = env[k];
    cameras(rdram, 0).yaw() = 90.0f;
    // Resetting the list head and the matrix count makes this draw start at a known place, with
    // its first matrix in slot 0.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_83_appendGfx(rdram, effect);

    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDE000000, kSetupList});
    expected.push_back({0xFB000000, 0x44556677});
    // Slot 0 holds the placement. Hidden layers take no slot, so the first shown layer uses slot
    // 1.
    uint32_t slot = 1;
    for (uint32_t i = 1; i <= 2; ++i) {
      if (kind == 1 && i == 2)
        continue;
      expected.push_back({0xDA380000, matrix_slot(slot++)});
      expected.push_back({0xFA000000, 0x11223300 | static_cast<uint32_t>(alphas[i] & 0xFF)});
      expected.push_back({0xDE000000, kLayerLists[i]});
      // Each layer pops its own matrix, so the next one is scaled from the placement and not from
      // the layer before it. The extra pop after the loop removes the placement itself.
      expected.push_back({0xD8380002, 0x40});
    }
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(commands(), expected);

    const FixedMatrix placed(rdram, matrix_slot(0));
    EXPECT_NEAR(placed.element(0, 0), 0.0f, 1e-3f);
    // The absolute value leaves the direction of the quarter turn open; what matters is that the x
    // axis now lies along z at the sprite's scale.
    EXPECT_NEAR(std::fabs(placed.element(0, 2)), 2.0f, 1e-3f) << "turned a quarter, scaled by 2";
    EXPECT_NEAR(placed.element(1, 1), 2.0f, 1e-3f);
    EXPECT_EQ(placed.element(3, 0), kX);
    EXPECT_EQ(placed.element(3, 1), kY);
    EXPECT_EQ(placed.element(3, 2), kZ);
    // A layer's matrix is a plain uniform scale with no offset, because position and facing come
    // from the placement beneath it.
    const FixedMatrix layer(rdram, matrix_slot(1));
    EXPECT_EQ(layer.element(0, 0), 3.0f);
    EXPECT_EQ(layer.element(1, 1), 3.0f);
    EXPECT_EQ(layer.element(2, 2), 3.0f);
    EXPECT_EQ(layer.element(3, 0), 0.0f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The grey flash of kinds 2 and 3: after the rise's or hold's second tick, and in the
// hidden state's first eight ticks; none for the other kinds.
TEST_F(KeyedLayerSprite, KindsTwoAndThreeFlashGreyOverTheKeyedStates) {
  // The shown alphas fit 255 - 30 * n, where n is the tick in state 5 and the tick minus 2 in
  // states 1 and 100. Tick 10 of the rise gives n = 8 and alpha 15; one tick later the result
  // would be negative and nothing is drawn. The rows with 0 cover both edges, the fall, the idle
  // state and kinds 0 and 1.
  const struct {
    int32_t kind, state, tick, flash;
  } cases[] = {{2, 5, 0, 0},   {2, 5, 1, 225}, {2, 5, 8, 15},    {2, 5, 9, 0},    {2, 1, 2, 0},
               {2, 1, 3, 225}, {2, 1, 10, 15}, {3, 100, 3, 225}, {3, 100, 11, 0}, {3, 4, 5, 0},
               {0, 5, 1, 0},   {1, 1, 3, 0},   {3, 0, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.state << " " << c.tick);
    const EffectObject effect = spawn(c.kind);
    const Effect83Part p = sprite(effect);
    // Hiding the layers leaves the flash as the one thing that can vary in the list.
    for (uint32_t i = 0; i < 4; ++i)
      p.layer_alpha(i) = 0;  // no layers
    p.state() = c.state;
    p.tick() = c.tick;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_83_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDE000000, kSetupList});
    expected.push_back({0xFB000000, 0xFFFFFFFF});
    expected.push_back({0xD8380002, 0x40});
    // The flash follows the pop, so it is drawn without the sprite's placement. Its grey is fixed
    // and does not use the record's colours; at zero alpha the colour and the list are both left
    // out.
    if (c.flash > 0) {
      expected.push_back({0xFA000000, 0xD0D0D000 | static_cast<uint32_t>(c.flash)});
      expected.push_back({0xDE000000, kFlashList});
    }
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(commands(), expected);
    fxlib::destroy_instance(rdram, effect);
  }
}

}  // namespace
}  // namespace keyed_layer_sprite_test
}  // namespace game
