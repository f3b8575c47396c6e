// The growing glow (effect 0x39) spawned through the effect system from its overlay on a
// test cartridge: the record as the entry fills it, the growth, the fade over the last
// ten updates, the tiles' scrolling and wrapping, the particle rings it starts on every
// second update (instances of effect 0x3a, from that effect's overlay), the end after its
// life, and the draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/growing_glow.h"
#include "effect_overlays/particle_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace growing_glow_test {
namespace {

constexpr double kGrowthFactor = 0.1;  // on this cartridge
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class GrowingGlow : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kGrowingGlowEffectId, kGrowingGlowSection.value, call::effect_39_main.address);
    overlay_double(data::growing_glow_growth_factor.address, kGrowthFactor);
    // The rings' overlay where its own row puts it on the cartridge, beside the glow's.
    const guest::CodeSectionRow& row = guest::code_section_rows()[static_cast<size_t>(kParticleRingSection.value)];
    catalogue(kParticleRingEffectId, row.address, row.rom, row.size, testing::kStartedGraphicsRom);
  }
  void spawn(float growth, int32_t life, int32_t kind = 3) {
    effects::spawn_effect_39(rdram, kind, kX, kY, kZ, growth, life);
  }
  Effect39Data glow(EffectObject effect) const { return effect_part<Effect39Data>(rdram, effect, 0); }
  // The live instances of effect 0x3a, in the table's order.
  std::vector<EffectObject> rings() const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const guest::addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == kParticleRingEffectId)
        out.emplace_back(rdram, a);
    }
    return out;
  }
};

// The growth is the argument times the overlay's factor, in double and rounded to single;
// only the first of the 31 records is written.
TEST_F(GrowingGlow, TheEntryFillsTheFirstRecordOfThirtyOne) {
  const struct {
    float growth;
    int32_t life;
  } cases[] = {{2.0f, 30}, {-1.5f, 12}, {0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.growth);
    spawn(c.growth, c.life);
    const EffectObject effect = spawned();
    EXPECT_EQ(effect.effect_id(), kGrowingGlowEffectId);
    EXPECT_EQ(effect.part_count(), 31);
    const Effect39Data g = glow(effect);
    EXPECT_EQ(g.kind(), 3);
    EXPECT_EQ(g.x(), kX);
    EXPECT_EQ(g.y(), kY);
    EXPECT_EQ(g.z(), kZ);
    EXPECT_EQ(g.scale(), 0.0f);
    EXPECT_EQ(g.growth(), static_cast<float>(static_cast<double>(c.growth) * kGrowthFactor));
    EXPECT_EQ(g.alpha(), 255);
    EXPECT_EQ(g.life(), c.life);
    EXPECT_EQ(g.age(), 0);
    const float speeds[4] = {-1.1f, 0.0f, 0.4f, 1.0f};
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(g.tile_offset(k), 0.0f) << k;
      EXPECT_EQ(g.tile_speed(k), speeds[k]) << k;
    }
    EXPECT_EQ(g.env_rgb(0), 255);
    EXPECT_EQ(g.env_rgb(1), 255);
    EXPECT_EQ(g.env_rgb(2), 64);
    EXPECT_EQ(guest::load<uint32_t>(rdram, g.address() + 0x10), 0xABABABABu) << "not written";
    EXPECT_EQ(guest::load<uint32_t>(rdram, g.address() + Effect39Data::kSize), 0xABABABABu) << "record 1 untouched";
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_39_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_39_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Life 6: the scale grows by its step, whole until the life falls below 10 (here at once:
// 125, 100, ..., 0), the tiles scroll and wrap into 0 to 128; rings start on ages 1, 3 and
// 5, none on the update that ends it.
TEST_F(GrowingGlow, ItGrowsFadesScrollsAndStartsARingOnEverySecondUpdate) {
  spawn(2.0f, 6);
  const EffectObject effect = spawned();
  const Effect39Data g = glow(effect);
  const float growth = g.growth();
  float scale = 0.0f;
  float offsets[4] = {0, 0, 0, 0};
  const float speeds[4] = {-1.1f, 0.0f, 0.4f, 1.0f};
  for (int32_t n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    step();
    scale += growth;
    for (int k = 0; k < 4; ++k) {
      offsets[k] += speeds[k];
      if (offsets[k] < 0.0f)
        offsets[k] += 128.0f;
    }
    EXPECT_EQ(g.life(), 6 - n);
    EXPECT_EQ(g.age(), n);
    EXPECT_EQ(g.scale(), scale);
    EXPECT_EQ(g.alpha(), 25 * (6 - n));
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(g.tile_offset(k), offsets[k]) << k;
    EXPECT_EQ(rings().size(), static_cast<size_t>((n + 1) / 2));
  }
  EXPECT_NEAR(g.tile_offset(0), 128.0f - 6.6f, 1e-4f) << "tile 0 runs backwards and wraps";

  // The rings: kind 0 at the glow's point, radius 8 age, spread 10, ten particles, 20 updates.
  const std::vector<EffectObject> started = rings();
  ASSERT_EQ(started.size(), 3u);
  const float radii[3] = {8.0f, 24.0f, 40.0f};
  for (size_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const EffectObject ring = started[r];
    EXPECT_EQ(ring.part_count(), 11);
    const Effect3AData h = effect_part<Effect3AData>(rdram, ring, 0);
    EXPECT_EQ(h.kind(), 0);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.radius(), radii[r]);
    EXPECT_EQ(h.spread(), 10.0f);
    EXPECT_LE(h.life(), 20);
    EXPECT_LE(effect_part<Effect3AData>(rdram, ring, 10).timer(), 0) << "its last particle still waits";
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the update that takes the life below 0 ends it";
  EXPECT_EQ(rings().size(), 3u) << "and starts no ring";
}

// Life 0 ends on the first update before any ring; a long life stays whole until the life
// falls below 10; a negative growth shrinks through 0.
TEST_F(GrowingGlow, ALifeOfNothingEndsAtOnceAndALongOneFadesLate) {
  spawn(1.0f, 0);
  const EffectObject brief = spawned();
  step();
  EXPECT_FALSE(live(brief));
  EXPECT_TRUE(rings().empty());

  spawn(-5.0f, 12);
  const EffectObject shrinking = spawned();
  const Effect39Data g = glow(shrinking);
  step(2);
  EXPECT_EQ(g.alpha(), 255) << "life 10";
  EXPECT_EQ(g.scale(), g.growth() + g.growth());
  EXPECT_LT(g.scale(), 0.0f);
  step();
  EXPECT_EQ(g.alpha(), 225);
}

// An offset that lands on 128 exactly stays there for the update; the next wraps it.
TEST_F(GrowingGlow, AnOffsetOfExactly128StaysUntilTheNextStep) {
  spawn(1.0f, 30);
  const Effect39Data g = glow(spawned());
  g.tile_offset(2) = 127.6f;
  g.tile_offset(3) = 127.0f;
  step();
  EXPECT_EQ(g.tile_offset(2), 127.6f + 0.4f);
  EXPECT_EQ(g.tile_offset(2), 128.0f);
  EXPECT_EQ(g.tile_offset(3), 128.0f);
  step();
  EXPECT_EQ(g.tile_offset(2), 128.0f + 0.4f - 128.0f);
  EXPECT_EQ(g.tile_offset(3), 1.0f);
}

TEST_F(GrowingGlow, ARenderQueuesItsDrawAsASubListInModeThirtyFour) {
  spawn(1.0f, 30);
  const EffectObject effect = spawned();
  const DrawQueueEntry entry = call::effect_39_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_39_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {34, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key());
}

// One frame: the set-up list, the colours, the two tiles' windows from four times the
// offsets, the shape scaled at its point, the pop and the sync.
TEST_F(GrowingGlow, TheDrawScrollsTheTwoTilesAndScalesTheShape) {
  spawn(1.0f, 30);
  const EffectObject effect = spawned();
  const Effect39Data g = glow(effect);
  g.alpha() = 0x1FF;  // the low byte is drawn
  g.scale() = 3.0f;
  g.tile_offset(0) = 128.0f;  // 512 quarters
  g.tile_offset(1) = 0.0f;
  g.tile_offset(2) = 10.3f;   // 41
  g.tile_offset(3) = 100.0f;  // 400
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_39_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000E60});
  expected.push_back({0xFA000000, 0xFFB31EFF});
  expected.push_back({0xFB000000, 0xFFFF4080});
  expected.push_back({0xF2000000 | 512u << 12 | 0u, 764u << 12 | 252u});
  expected.push_back({0xF2000000 | 41u << 12 | 400u, 0x01000000 | 165u << 12 | 524u});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xDE000000, 0x09000DC0});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(commands(), expected);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 3.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
}

// Through the world pass: nothing before the first update, then the shape's list.
TEST_F(GrowingGlow, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(1.0f, 30);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t shapes = 0;
  for (const gbi::Command& c : draw_frame())
    shapes += c == gbi::Command{0xDE000000, 0x09000DC0} ? 1 : 0;
  EXPECT_EQ(shapes, 1u);
}

}  // namespace
}  // namespace growing_glow_test
}  // namespace game
