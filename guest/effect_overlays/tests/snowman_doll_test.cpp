// The snowman doll (effect 0x60) spawned through the effect system from its overlay on a
// test cartridge: the drop, the first landing's squash, the three hops and the long
// fourth one, the rest after the fifth landing, the spin a caller may set, the fades and
// the end, the puff and the band it raises every eight frames, and the draw.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/snowman_doll.h"
#include "game_data/effect_spawn.h"
#include "guest/section.h"
#include "guest/testing/copy_sections.h"

namespace game {
namespace snowman_doll_test {
namespace {

// The test's catalogue names two recorders of a test section in place of the entries of
// the puff (effect 0x6f) and the band (0x72), which keep what the doll passes.
constexpr guest::addr_t kRecorders = 0x80620000, kPuffRecorder = kRecorders, kBandRecorder = kRecorders + 0x40;
constexpr uint32_t kRecordersRom = 0x03F72000;
constexpr size_t kRecorderSectionNumber = 734;  // the test sections are numbered on from 732
GUEST_TEST_SECTION(kRecorderSection, kRecorderSectionNumber, kRecordersRom, kRecorders, 0x100);

struct Puff {
  int32_t kind;
  float x, y, z, scale;
  int32_t life;
  bool operator==(const Puff&) const = default;
};
struct Band {
  int32_t kind;
  float x, y, z, width, height, scale;
  int32_t sprites, life;
  bool operator==(const Band&) const = default;
};
std::vector<Puff> puffs;
std::vector<Band> bands;

guest::addr_t record_puff(guest::Rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  puffs.push_back({kind, x, y, z, scale, life});
  return 0;
}
GUEST_FUNCTION(kRecorderSection, kPuffRecorder, record_puff)

guest::addr_t record_band(guest::Rdram, int32_t kind, float x, float y, float z, float width, float height, float scale,
                          int32_t sprites, int32_t life) {
  bands.push_back({kind, x, y, z, width, height, scale, sprites, life});
  return 0;
}
GUEST_FUNCTION(kRecorderSection, kBandRecorder, record_band)

// The overlay's data on this cartridge.
constexpr double kK0 = 0.01, kK1 = 0.02, kK3 = 0.05, kK2 = -0.0125;
uint8_t landing_byte(int32_t c) { return static_cast<uint8_t>(100 + c); }
int8_t take_off_byte(int32_t c) { return static_cast<int8_t>(50 - 8 * c); }  // c 17 is the air's byte
uint8_t spin_byte(int32_t c) { return static_cast<uint8_t>(c + 20); }
int8_t spin_turn(int32_t j) { return static_cast<int8_t>(j - 40); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// The doll's update apart from the code (the part after the life, the age and the fades).
struct DollModel {
  float angle = 0, ox = 0, oy = 200, oz = 0, vx = 0, vy = -8, vz = 0, squash = 0, stretch = 0, gravity = -1;
  int32_t counter = 0, state = 2, landings = 0;
  void shape(double byte, double k) {
    stretch = static_cast<float>(static_cast<double>(static_cast<float>(byte)) * k);
    squash = 2.0f - stretch;
  }
  void move() {
    ox += vx;
    oy += vy;
    oz += vz;
  }
  void step() {
    if (vx != 0.0f)
      angle = vx < 0 ? angle - std::fabs(vy) : angle + std::fabs(vy);
    const int32_t c = counter;
    if (state == 0) {
      shape(landing_byte(c), kK0);
      counter = c + 1;
      if (counter >= 27)
        state = 2;
    } else if (state == 1) {
      shape(take_off_byte(c), kK1);
      counter = c + 1;
      if (counter >= 18)
        state = 2;
      if (counter >= 8) {
        move();
        vy -= 1.0f;
      }
    } else if (state == 2) {
      shape(take_off_byte(17), kK2);
      move();
      vy += gravity;
      if (oy < 0.0f) {
        const float hops[4][3] = {{2, 10, 2}, {2, 10, -2}, {-2, 10, -2}, {10, 14, 0}};
        if (landings == 0) {
          state = 0;
        } else if (landings <= 4) {
          state = 1;
          vx = hops[landings - 1][0];
          vy = hops[landings - 1][1];
          vz = hops[landings - 1][2];
        } else {
          vx = vy = vz = 0.0f;
        }
        oy = 0.0f;
        counter = 0;
        ++landings;
      }
    } else if (state == 3) {
      shape(spin_byte(c), kK3);
      angle = static_cast<float>(spin_turn(c + 1));
      counter = c + 2;
      if (counter >= 74)
        state = 2;
      if (counter >= 64) {
        move();
        vy -= 1.0f;
      }
    }
  }
};

class SnowmanDoll : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    puffs.clear();
    bands.clear();
    guest::testing::make_section_resident(kRecorderSectionNumber, kRecorders);
    place_overlay_at_row(kSnowmanDollEffectId, kSnowmanDollSection.value, call::snowman_doll_main.address);
    std::vector<uint8_t> bytes;
    for (int32_t c = 0; c < 18; ++c)
      bytes.push_back(static_cast<uint8_t>(take_off_byte(c)));
    overlay_bytes(data::snowman_take_off_stretch.address, bytes);
    bytes.clear();
    for (int32_t c = 0; c < 27; ++c)
      bytes.push_back(landing_byte(c));
    overlay_bytes(data::snowman_landing_stretch.address, bytes);
    bytes.clear();
    for (int32_t c = 0; c < 73; ++c)
      bytes.push_back(spin_byte(c));
    overlay_bytes(data::snowman_spin_stretch.address, bytes);
    bytes.clear();
    for (int32_t j = 0; j < 74; ++j)
      bytes.push_back(static_cast<uint8_t>(spin_turn(j)));
    overlay_bytes(data::snowman_spin_turn.address, bytes);
    overlay_double(data::snowman_landing_factor.address, kK0);
    overlay_double(data::snowman_take_off_factor.address, kK1);
    overlay_double(data::snowman_spin_factor.address, kK3);
    overlay_double(data::snowman_air_factor.address, kK2);
    catalogue(kSnowmanPuffEffectId, 0xE00DE000, 0x03F9A000, testing::kOverlaySize, 0x03F9C000);
    effect_catalog(rdram, kSnowmanPuffEffectId).entry() = kPuffRecorder;
    catalogue(kSnowmanBandEffectId, 0xE00E4000, 0x03F9E000, testing::kOverlaySize, 0x03FA0000);
    effect_catalog(rdram, kSnowmanBandEffectId).entry() = kBandRecorder;
  }
  EffectObject spawn(int32_t duration = 0, float scale = 1.5f) {
    return EffectObject(rdram, effects::spawn_snowman_doll(rdram, 4, kX, kY, kZ, scale, duration));
  }
  SnowmanDollPart doll(EffectObject effect) const { return effect_part<SnowmanDollPart>(rdram, effect, 0); }
};

TEST_F(SnowmanDoll, TheEntryDropsTheDollFromTwoHundredUp) {
  const struct { int32_t duration, life; } cases[] = {{30, 30}, {0, 1000}, {-3, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.duration, 2.5f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kSnowmanDollEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const SnowmanDollPart d = doll(effect);
    EXPECT_EQ(d.kind(), 4);
    EXPECT_EQ(d.x(), kX);
    EXPECT_EQ(d.y(), kY);
    EXPECT_EQ(d.z(), kZ);
    EXPECT_EQ(d.life(), c.life);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.rgb(0), 200);
    EXPECT_EQ(d.rgb(1), 220);
    EXPECT_EQ(d.rgb(2), 240);
    EXPECT_EQ(d.alpha(), 0);
    EXPECT_EQ(d.scale(), 2.5f);
    EXPECT_EQ(d.angle(), 0.0f);
    EXPECT_EQ(d.offset_x(), 0.0f);
    EXPECT_EQ(d.offset_y(), 200.0f);
    EXPECT_EQ(d.offset_z(), 0.0f);
    EXPECT_EQ(d.vx(), 0.0f);
    EXPECT_EQ(d.vy(), -8.0f);
    EXPECT_EQ(d.vz(), 0.0f);
    EXPECT_EQ(d.gravity(), -1.0f);
    EXPECT_EQ(d.counter(), 0);
    EXPECT_EQ(d.state(), kSnowmanInAir);
    EXPECT_EQ(d.landings(), 0);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::snowman_doll_update.address);
    EXPECT_EQ(slot.render_world(), call::snowman_doll_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Frame by frame against the model, with the milestones worked out by hand: after 13
// updates the doll is 200 - (8 × 13 + 78) = 18 up, the 14th lands it (state 0, vy -22
// kept); 27 frames of squash take it back into the air in update 41, update 42 lands it
// at once and starts the first hop.
TEST_F(SnowmanDoll, ItDropsSquashesHopsFourTimesAndComesToRest) {
  const EffectObject effect = spawn();
  const SnowmanDollPart d = doll(effect);
  DollModel m;
  const auto check = [&](int32_t update) {
    ASSERT_EQ(d.state(), m.state) << update;
    ASSERT_EQ(d.counter(), m.counter) << update;
    ASSERT_EQ(d.landings(), m.landings) << update;
    ASSERT_EQ(d.offset_x(), m.ox) << update;
    ASSERT_EQ(d.offset_y(), m.oy) << update;
    ASSERT_EQ(d.offset_z(), m.oz) << update;
    ASSERT_EQ(d.vx(), m.vx) << update;
    ASSERT_EQ(d.vy(), m.vy) << update;
    ASSERT_EQ(d.vz(), m.vz) << update;
    ASSERT_EQ(d.angle(), m.angle) << update;
    ASSERT_EQ(d.squash(), m.squash) << update;
    ASSERT_EQ(d.stretch(), m.stretch) << update;
    ASSERT_EQ(d.gravity(), m.gravity) << update;
  };
  for (int32_t update = 1; update <= 400; ++update) {
    step();
    m.step();
    check(update);
    if (update == 13) {
      EXPECT_EQ(d.offset_y(), 18.0f);
    }
    if (update == 14) {
      EXPECT_EQ(d.state(), kSnowmanLanding);
      EXPECT_EQ(d.offset_y(), 0.0f);
      EXPECT_EQ(d.vy(), -22.0f);
      EXPECT_EQ(d.landings(), 1);
      EXPECT_FLOAT_EQ(d.stretch(), 1.075f) << "the air's byte -86 times -0.0125";
    }
    if (update == 15) {
      EXPECT_FLOAT_EQ(d.stretch(), 1.0f) << "the landing's first byte, 100 × 0.01";
      EXPECT_FLOAT_EQ(d.squash(), 1.0f);
    }
    if (update == 41) {
      EXPECT_EQ(d.state(), kSnowmanInAir);
      EXPECT_EQ(d.angle(), 0.0f) << "no turn without a sideways speed";
    }
    if (update == 42) {
      EXPECT_EQ(d.state(), kSnowmanTakeOff);
      EXPECT_EQ(d.vx(), 2.0f);
      EXPECT_EQ(d.vy(), 10.0f);
      EXPECT_EQ(d.vz(), 2.0f);
      EXPECT_EQ(d.landings(), 2);
    }
    if (update == 43) {
      EXPECT_EQ(d.angle(), 10.0f) << "turned by |vy| while vx is positive";
    }
    if (update == 49) {
      EXPECT_EQ(d.offset_x(), 0.0f) << "the take-off moves from its eighth frame";
    }
    if (update == 50) {
      EXPECT_EQ(d.offset_x(), 2.0f);
      EXPECT_EQ(d.offset_y(), 10.0f);
      EXPECT_EQ(d.vy(), 9.0f);
    }
  }
  // At rest every other update takes it below 0 and counts one more landing.
  EXPECT_GT(d.landings(), 6);
  EXPECT_EQ(d.state(), kSnowmanInAir);
  EXPECT_EQ(d.vx(), 0.0f);
  EXPECT_EQ(d.vz(), 0.0f);
  EXPECT_GT(d.offset_x(), 30.0f) << "the long fourth hop goes far along x";
  EXPECT_EQ(d.x(), kX) << "the base point never moves";
  EXPECT_EQ(d.y(), kY);
  EXPECT_EQ(d.z(), kZ);
}

// A spin that a caller sets: every other byte, the turn from the table, moving from its
// 64th counter on, back into the air at 74; a state of no meaning changes nothing.
TEST_F(SnowmanDoll, ASpinSetFromOutsideTurnsByTheTableAndAnUnknownStateDoesNothing) {
  const EffectObject effect = spawn();
  const SnowmanDollPart d = doll(effect);
  d.state() = kSnowmanSpin;
  d.counter() = 0;
  d.vy() = 3.0f;
  DollModel m;
  m.state = 3;
  m.vy = 3.0f;
  for (int32_t update = 1; update <= 40; ++update) {
    step();
    m.step();
    ASSERT_EQ(d.state(), m.state) << update;
    ASSERT_EQ(d.counter(), m.counter) << update;
    ASSERT_EQ(d.angle(), m.angle) << update;
    ASSERT_EQ(d.stretch(), m.stretch) << update;
    ASSERT_EQ(d.offset_y(), m.oy) << update;
    ASSERT_EQ(d.vy(), m.vy) << update;
  }
  // By hand, the first spin frame: byte 20 × 0.05 = 1, the turn table's second entry -39.
  d.state() = kSnowmanSpin;
  d.counter() = 0;
  step();
  EXPECT_FLOAT_EQ(d.stretch(), 1.0f);
  EXPECT_EQ(d.angle(), -39.0f);
  EXPECT_EQ(d.counter(), 2);

  d.state() = 7;
  d.counter() = 5;
  d.squash() = 0.25f;
  d.stretch() = 0.5f;
  const float y = d.offset_y();
  step();
  EXPECT_EQ(d.state(), 7);
  EXPECT_EQ(d.counter(), 5);
  EXPECT_EQ(d.squash(), 0.25f);
  EXPECT_EQ(d.stretch(), 0.5f);
  EXPECT_EQ(d.offset_y(), y);
}

// In over the first 16 frames (age × 16 + 15), out over the last 16 (life × 16); where both
// hold, the first wins.
TEST_F(SnowmanDoll, ItFadesInAndOutAndEndsByItsLifeOrTheRequest) {
  const EffectObject effect = spawn(20);
  const SnowmanDollPart d = doll(effect);
  for (int32_t age = 1; age <= 20; ++age) {
    step();
    const int32_t life = 20 - age;
    const int32_t alpha = age < 16 ? age * 16 + 15 : life * 16;
    ASSERT_EQ(d.alpha(), alpha) << age;
  }
  EXPECT_EQ(d.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 21st update ends a life of 20";

  const EffectObject held = spawn();
  const SnowmanDollPart h = doll(held);
  step(30);
  EXPECT_EQ(h.life(), 1000);
  EXPECT_EQ(h.alpha(), 255) << "the fade-in's last value, 15 × 16 + 15, stays";
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(h.life(), 15);
  EXPECT_EQ(h.alpha(), 240);
  step(15);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held));
}

// Ages 1, 9, 17: a puff of kind 2 beside the doll, scale 4, 40 frames, placed by two draws
// (60 and 100 at most), and a band of kind 1 round it: 60 wide, 100 high, scale 2, ten
// sprites, 30 frames.
TEST_F(SnowmanDoll, EveryEighthFrameItRaisesAPuffAndABand) {
  const EffectObject effect = spawn();
  const SnowmanDollPart d = doll(effect);
  testing::rand_asked().clear();
  size_t draws = 0;
  std::vector<Puff> want_puffs;
  std::vector<Band> want_bands;
  for (int32_t age = 1; age <= 17; ++age) {
    step();
    if (age % 8 == 1) {
      const float x = kX + d.offset_x(), y = kY + d.offset_y(), z = kZ + d.offset_z();
      const auto r1 = static_cast<float>(testing::scripted_answer(60, draws++));
      const auto r2 = static_cast<float>(testing::scripted_answer(100, draws++));
      want_puffs.push_back({2, x + r1 - 30.0f, r2 + y + 50.0f, z, 4.0f, 40});
      want_bands.push_back({1, x, y + 10.0f, z + 60.0f, 60.0f, 100.0f, 2.0f, 10, 30});
    }
    ASSERT_EQ(puffs, want_puffs) << age;
    ASSERT_EQ(bands, want_bands) << age;
  }
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{60, 100, 60, 100, 60, 100}));
  // By hand, the first: the doll 192 up after one update; draws 30 and 51.
  EXPECT_EQ(puffs[0], (Puff{2, 10.0f, 51.0f + 212.0f + 50.0f, 30.0f, 4.0f, 40}));
  EXPECT_EQ(bands[0], (Band{1, 10.0f, 222.0f, 90.0f, 60.0f, 100.0f, 2.0f, 10, 30}));
}

// Through the effect system's own spawn for effects without code the two are live
// instances of their ids.
TEST_F(SnowmanDoll, ThePuffAndTheBandAreInstancesOfTheirEffects) {
  effect_catalog(rdram, kSnowmanPuffEffectId).entry() = 0xE00DE000;
  effect_catalog(rdram, kSnowmanBandEffectId).entry() = 0xE00E4000;
  spawn();
  step();
  int32_t puffs_seen = 0, bands_seen = 0;
  for (int32_t i = 0; i < kEffectInstances; ++i) {
    const guest::addr_t a = data::effect_instances(rdram, i);
    if (a == 0)
      continue;
    const EffectObject e(rdram, a);
    puffs_seen += e.effect_id() == kSnowmanPuffEffectId ? 1 : 0;
    bands_seen += e.effect_id() == kSnowmanBandEffectId ? 1 : 0;
  }
  EXPECT_EQ(puffs_seen, 1);
  EXPECT_EQ(bands_seen, 1);
}

TEST_F(SnowmanDoll, TheRenderQueuesTheDrawMirroredTenBeforeItsMode) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::snowman_doll_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_NE(entry.flags() & 1u, 0u) << "the queue's own bits stay";
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::snowman_doll_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key() + 10);
}

// The base matrix at the point scaled by the doll's scale, the doll's own squashed,
// turned and at its offset, the colour with the alpha, the two lists and two pops.
TEST_F(SnowmanDoll, TheDrawPlacesTheSquashedTurnedDollOnItsBase) {
  const EffectObject effect = spawn();
  const SnowmanDollPart d = doll(effect);
  d.scale() = 2.0f;
  d.offset_x() = 4.0f;
  d.offset_y() = 5.0f;
  d.offset_z() = 6.0f;
  d.squash() = 0.5f;
  d.stretch() = 1.5f;
  d.angle() = 90.0f;
  d.alpha() = 0x180;
  d.rgb(2) = 0x1F0;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::snowman_doll_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xFA000000, 0xC8DCF080});
  expected.push_back({0xDE000000, 0x090037A8});
  expected.push_back({0xDE000000, 0x09003818});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);

  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_NEAR(base.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(base.element(1, 1), 2.0f, 1e-3f);
  EXPECT_EQ(base.element(3, 0), kX);
  EXPECT_EQ(base.element(3, 1), kY);
  EXPECT_EQ(base.element(3, 2), kZ);
  // Scaled (0.5, 1.5, 0.5), a quarter turn about y (x goes to -z), then at the offset.
  const FixedMatrix own(rdram, matrix_slot(1));
  EXPECT_NEAR(own.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(own.element(0, 2), -0.5f, 1e-3f);
  EXPECT_NEAR(own.element(1, 1), 1.5f, 1e-3f);
  EXPECT_NEAR(own.element(2, 0), 0.5f, 1e-3f);
  EXPECT_EQ(own.element(3, 0), 4.0f);
  EXPECT_EQ(own.element(3, 1), 5.0f);
  EXPECT_EQ(own.element(3, 2), 6.0f);
}

TEST_F(SnowmanDoll, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn();
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t lists = 0;
  for (const gbi::Command& c : draw_frame())
    lists += c == gbi::Command{0xDE000000, 0x090037A8} ? 1 : 0;
  EXPECT_EQ(lists, 1u);
}

}  // namespace
}  // namespace snowman_doll_test
}  // namespace game
