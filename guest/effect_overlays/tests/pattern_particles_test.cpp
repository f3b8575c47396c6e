// The pattern particles (effect 0x84) spawned through the effect system from its overlay
// on a test cartridge: the layout from the kind's pattern (bottom row first, at most 100
// particles, the rest hidden), the jitter and speeds from the scripted draws, the
// particles shown while their life runs from 30 down to 0, growing along the curve and
// then towards the final size, the end once every life has run out, and the draw: each
// shown particle sized at its place about the camera-facing origin, in the colour
// table's entries in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/pattern_particles.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace pattern_particles_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kPictureLists[8] = {0x09000100, 0x09000140, 0x09000180, 0x090001C0,
                                       0x09000200, 0x09000240, 0x09000280, 0x090002C0};
constexpr double kJitter = 0.1, kSpread = 0.05, kLift = 0.02, kSizeFactor = 0.1, kSizeScale = 0.5, kFinal = 0.25;
uint8_t colour_byte(int32_t e, int32_t k) {
  return static_cast<uint8_t>(k == 0 ? 60 + 15 * e : k == 1 ? 20 * e + 10 : 255 - 10 * e);
}
uint8_t curve_byte(int32_t t) { return static_cast<uint8_t>(10 + 3 * t); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// Kind 0: four characters (pattern row, column); kind 1: every character; kind 2: none.
struct Cell {
  int32_t row, column;
};
constexpr Cell kKindZeroCells[] = {{15, 0}, {15, 5}, {7, 3}, {0, 15}};

struct Draws {
  size_t n = 0;
  int32_t operator()(int32_t max) { return testing::scripted_answer(max, n++); }
};

class PatternParticles : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kPatternParticlesEffectId, kPatternParticlesSection.value, 0xE0124000, call::effect_84_main.address);
    for (uint32_t i = 0; i < 8; ++i)
      overlay_word(data::pattern_particles_picture_lists.address + 4 * i, kPictureLists[i]);
    std::vector<uint8_t> patterns(768, '.');
    for (const Cell& c : kKindZeroCells)
      patterns[static_cast<size_t>(c.row * 16 + c.column)] = 'X';
    for (size_t i = 256; i < 512; ++i)
      patterns[i] = static_cast<uint8_t>('A' + i % 20);
    overlay_bytes(data::pattern_particles_patterns.address, patterns);
    std::vector<uint8_t> colours;
    for (int32_t e = 0; e < 12; ++e) {
      for (int32_t k = 0; k < 3; ++k)
        colours.push_back(colour_byte(e, k));
    }
    overlay_bytes(data::pattern_particles_colours.address, colours);
    std::vector<uint8_t> curve;
    for (int32_t t = 0; t < 25; ++t)
      curve.push_back(curve_byte(t));
    overlay_bytes(data::pattern_particles_size_curve.address, curve);
    overlay_double(data::pattern_particles_jitter.address, kJitter);
    overlay_double(data::pattern_particles_spread.address, kSpread);
    overlay_double(data::pattern_particles_lift.address, kLift);
    overlay_double(data::pattern_particles_size_factor.address, kSizeFactor);
    overlay_double(data::pattern_particles_size_scale.address, kSizeScale);
    overlay_double(data::pattern_particles_final_size.address, kFinal);
  }
  EffectObject spawn(int32_t kind, float angle) {
    effects::spawn_effect_84(rdram, kind, kX, kY, kZ, 1.0f, angle);
    return instances_of(kPatternParticlesEffectId).back();
  }
  Effect84Part part(EffectObject effect, int32_t i) const { return effect_part<Effect84Part>(rdram, effect, i); }
};

// A particle as the entry lays it out, worked out from the scripted draws.
struct Particle {
  float x, y, z, vx, vy, dvy;
  int32_t life;
};
Particle laid_out(Draws& r, int32_t grid_row, int32_t column, float cos_a, float sin_a) {
  Particle p{};
  const auto u = static_cast<float>(-16 + 2 * column + (r(20) - 10) * kJitter);
  p.x = u * cos_a;
  p.y = static_cast<float>(2 * grid_row + (r(20) - 10) * kJitter);
  p.z = u * sin_a;
  p.vx = static_cast<float>(p.x * kSpread);
  p.vy = static_cast<float>(p.y * kSpread);
  p.dvy = static_cast<float>(r(10) * kLift);
  p.life = r(7) + 30;
  return p;
}

TEST_F(PatternParticles, TheEntryLaysThePatternOutFromItsBottomRow) {
  for (const float angle : {30.0f, 90.0f, 0.0f}) {
    SCOPED_TRACE(angle);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(0, angle);
    EXPECT_EQ(effect.part_count(), 101);
    const Effect84Part h = part(effect, 0);
    EXPECT_EQ(h.kind(), 0);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), 80);
    EXPECT_EQ(h.age(), 0);
    Draws r{};
    // Bottom row first: (15, 0), (15, 5), then (7, 3) at grid row 8, (0, 15) at row 15.
    const struct { int32_t grid_row, column; } order[] = {{0, 0}, {0, 5}, {8, 3}, {15, 15}};
    const float c = cos_deg(angle), s = sin_deg(angle);
    for (int32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Particle want = laid_out(r, order[i].grid_row, order[i].column, c, s);
      const Effect84Part p = part(effect, i + 1);
      EXPECT_EQ(p.x(), want.x);
      EXPECT_EQ(p.y(), want.y);
      EXPECT_EQ(p.z(), want.z);
      EXPECT_EQ(p.vx(), want.vx);
      EXPECT_EQ(p.vy(), want.vy);
      EXPECT_EQ(p.vy_change(), want.dvy);
      EXPECT_EQ(p.life(), want.life);
      EXPECT_EQ(p.age(), 0);
    }
    for (int32_t i = 5; i <= 100; ++i) {
      const Effect84Part p = part(effect, i);
      ASSERT_EQ(p.life(), -1) << i;
      ASSERT_EQ(p.x(), 0.0f) << i;
      ASSERT_EQ(p.vy_change(), 0.0f) << i;
      ASSERT_EQ(p.size(), 0.0f) << i;
      ASSERT_EQ(p.age(), 0) << i;
    }
    EXPECT_EQ(testing::rand_asked(),
              (std::vector<int32_t>{20, 20, 10, 7, 20, 20, 10, 7, 20, 20, 10, 7, 20, 20, 10, 7}));
    fxlib::destroy_instance(rdram, effect);
  }
}

// A kind without a pattern lays out the last kind's, which has no characters: no
// particle, and no draw for one. The bytes either side of the patterns are not empty.
TEST_F(PatternParticles, AKindWithoutAPatternLaysOutTheLastKinds) {
  for (const int32_t kind : {kPatternKinds, -1, 100000, INT32_MAX}) {
    SCOPED_TRACE(kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(kind, 0.0f);
    for (int32_t i = 1; i <= kPatternParticles; ++i)
      ASSERT_EQ(part(effect, i).life(), -1) << i;
    EXPECT_TRUE(testing::rand_asked().empty());
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(PatternParticles, AFullPatternUsesItsFirstHundredCharacters) {
  const EffectObject effect = spawn(1, 0.0f);
  EXPECT_EQ(testing::rand_asked().size(), 400u);
  // The hundredth: grid row 6, column 3 (6 * 16 + 3 = 99), its draws the last four.
  Draws r{396};
  const Particle want = laid_out(r, 6, 3, cos_deg(0.0f), sin_deg(0.0f));
  EXPECT_EQ(part(effect, 100).x(), want.x);
  EXPECT_EQ(part(effect, 100).y(), want.y);
  EXPECT_EQ(part(effect, 100).life(), want.life);
  const EffectObject none = spawn(2, 0.0f);
  for (int32_t i = 1; i <= 100; ++i)
    ASSERT_EQ(part(none, i).life(), -1) << i;
  step();
  EXPECT_FALSE(live(none)) << "with every life run out it ends in its first update";
  EXPECT_TRUE(live(effect));
}

// The particles frame by frame against a model of the update.
TEST_F(PatternParticles, TheParticlesShowForThirtyFramesGrowAndEndTheInstance) {
  const EffectObject effect = spawn(0, 30.0f);
  struct Model {
    Particle p;
    int32_t age = 0, picture = 0;
    float size = 0.0f;
  } m[100] = {};
  for (int32_t i = 0; i < 100; ++i) {
    const Effect84Part p = part(effect, i + 1);
    m[i].p = {p.x(), p.y(), p.z(), p.vx(), p.vy(), p.vy_change(), p.life()};
  }
  int32_t longest = 0;
  for (int32_t i = 0; i < 4; ++i)
    longest = std::max(longest, m[i].p.life);
  ASSERT_EQ(longest, 37) << "the draw of 0 to 7 at its top: 30 + 7";
  for (int32_t frame = 1; frame <= longest + 1; ++frame) {
    SCOPED_TRACE(frame);
    step();
    ASSERT_TRUE(live(effect));
    int32_t shown = 0;
    for (int32_t i = 0; i < 100; ++i) {
      Model& k = m[i];
      k.picture = (frame + 2 * i) & 7;
      k.p.life -= 1;
      if (k.p.life >= 0 && k.p.life <= 30) {
        const int32_t t = k.age++;
        k.size = t < 25 ? static_cast<float>(curve_byte(t) * kSizeFactor * kSizeScale)
                        : static_cast<float>(k.size + (kFinal - k.size) * kFinal);
        k.p.x += k.p.vx;
        k.p.y += k.p.vy;
        k.p.vy += k.p.dvy;
        k.p.z += k.p.vx;
        ++shown;
      } else {
        k.picture = -1;
      }
      const Effect84Part p = part(effect, i + 1);
      ASSERT_EQ(p.picture(), k.picture) << i;
      ASSERT_EQ(p.life(), k.p.life) << i;
      if (k.picture >= 0) {
        ASSERT_EQ(p.age(), k.age) << i;
        ASSERT_EQ(p.size(), k.size) << i;
        ASSERT_EQ(p.x(), k.p.x) << i;
        ASSERT_EQ(p.y(), k.p.y) << i;
        ASSERT_EQ(p.z(), k.p.z) << i;
        ASSERT_EQ(p.vy(), k.p.vy) << i;
      }
    }
    EXPECT_EQ(part(effect, 0).age(), frame);
    EXPECT_EQ(part(effect, 0).life(), 80 - frame);
    if (frame == 1) {
      EXPECT_EQ(shown, 0) << "every life starts above 30";
    }
    if (frame == 7) {
      EXPECT_EQ(shown, 4);
    }
  }
  request_end(effect);
  step();
  EXPECT_TRUE(end_requested(effect)) << "the request is not read";
  EXPECT_FALSE(live(effect)) << "every life had run out at the start of this update";
}

TEST_F(PatternParticles, ARenderQueuesItsDrawAtItsModesBaseAndNotMirrored) {
  const EffectObject effect = spawn(0, 0.0f);
  const DrawQueueEntry entry = call::effect_84_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_84_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 0, 0}).depth_key());
}

// One frame: the set-up list, then each shown particle in the next colour of the table
// (from entry age - 1, round to entry 0 at 12), in its own matrix, with its picture.
TEST_F(PatternParticles, TheDrawSizesEachShownParticleAtItsPlaceInTheTablesColours) {
  const struct {
    int32_t age;
    int32_t first_colour;
  } cases[] = {{1, 0}, {11, 10}, {12, 11}, {13, 0}, {30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    const EffectObject effect = spawn(0, 0.0f);
    part(effect, 0).age() = c.age;
    const int32_t shown[] = {1, 3, 4};  // records
    for (int32_t i = 1; i <= 100; ++i)
      part(effect, i).picture() = -1;
    for (int32_t k = 0; k < 3; ++k) {
      const Effect84Part p = part(effect, shown[k]);
      p.picture() = 3 + k;
      p.size() = 2.0f + static_cast<float>(k);
      p.x() = 1.0f;
      p.y() = 2.0f * static_cast<float>(k);
      p.z() = -3.0f;
    }
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_84_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDE000000, 0x09000F20});
    int32_t e = c.first_colour;
    for (uint32_t k = 0; k < 3; ++k) {
      if (e >= 12)
        e = 0;
      const auto gain = [&](int32_t ch, float g) {
        return static_cast<uint32_t>(std::min(static_cast<int32_t>(colour_byte(e, ch) * g), 255));
      };
      expected.push_back({0xFA000000, gain(0, 1.4f) << 24 | gain(1, 0.7f) << 16 | gain(2, 0.7f) << 8 | 0xFF});
      ++e;
      expected.push_back({0xDA380000, matrix_slot(k)});
      expected.push_back({0xDE000000, kPictureLists[3 + k]});
      expected.push_back({0xD8380002, 0x40});
    }
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(commands(), expected);
    for (uint32_t k = 0; k < 3; ++k) {
      const FixedMatrix q(rdram, matrix_slot(k));
      EXPECT_EQ(q.element(0, 0), 2.0f + static_cast<float>(k));
      EXPECT_EQ(q.element(1, 1), 2.0f + static_cast<float>(k));
      EXPECT_EQ(q.element(2, 2), 2.0f + static_cast<float>(k));
      EXPECT_EQ(q.element(3, 0), 1.0f + kX);
      EXPECT_EQ(q.element(3, 1), 2.0f * static_cast<float>(k) + kY);
      EXPECT_EQ(q.element(3, 2), -3.0f + kZ);
    }
    fxlib::destroy_instance(rdram, effect);
  }
  // Entry 9's red, 195, is drawn at its limit: 273 becomes 255.
  EXPECT_EQ(std::min(static_cast<int32_t>(colour_byte(9, 0) * 1.4f), 255), 255);
}

}  // namespace
}  // namespace pattern_particles_test
}  // namespace game
