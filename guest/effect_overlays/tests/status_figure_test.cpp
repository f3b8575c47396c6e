// The status figure (effect 0x81) spawned through the effect system from its overlay on a
// test cartridge: the record and its band, the picture sequences, the companion band
// kept over the point, the puffs every 16 frames, the end request and the closing burst
// of twenty tumbling sprites, and the draw: the figure scaled at its point, facing the
// camera, its colours, the set-up list and the picture's list.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/sprite_band.h"
#include "effect_overlays/status_figure.h"
#include "effect_overlays/thrown_flipbook_sprite.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "guest/section.h"
#include "guest/testing/copy_sections.h"

namespace game {
namespace status_figure_test {
namespace {

// The test's catalogue names three recorders of a test section in place of the entries of
// the band (effect 0x72), the puff (0x6f) and the tumbling sprite (0x7a), which keep what
// the figure passes and hand back an instance of the id with a cleared block, as the
// entries would.
constexpr guest::addr_t kRecorders = 0x80640000, kBandRecorder = kRecorders, kPuffRecorder = kRecorders + 0x40,
                        kThrownRecorder = kRecorders + 0x80;
constexpr uint32_t kRecordersRom = 0x03F7A000;
constexpr size_t kRecorderSectionNumber = 735;  // the test sections are numbered on from 732
GUEST_TEST_SECTION(kStatusFigureRecorders, kRecorderSectionNumber, kRecordersRom, kRecorders, 0x100);

constexpr int32_t kBandId = 0x72, kPuffId = 0x6f, kThrownId = 0x7a;

struct Band {
  int32_t kind;
  float x, y, z, width, height, scale;
  int32_t sprites, life;
  bool operator==(const Band&) const = default;
};
struct Thrown {  // the arguments of a puff or a tumbling sprite
  int32_t kind;
  float x, y, z, scale;
  int32_t life;
  bool operator==(const Thrown&) const = default;
};
std::vector<Band> bands;
std::vector<Thrown> puffs, thrown;

guest::addr_t made_instance(guest::Rdram rdram, int32_t id) {
  const EffectObject e = spawn_effect(rdram, id, {});
  alloc_effect_parts<Effect7aPart>(rdram, e, 1, EffectBlock::kCleared);
  return e.address();
}

guest::addr_t record_band(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width, float height,
                          float scale, int32_t sprites, int32_t life) {
  bands.push_back({kind, x, y, z, width, height, scale, sprites, life});
  return made_instance(rdram, kBandId);
}
GUEST_FUNCTION(kStatusFigureRecorders, kBandRecorder, record_band)

guest::addr_t record_puff(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  puffs.push_back({kind, x, y, z, scale, life});
  return made_instance(rdram, kPuffId);
}
GUEST_FUNCTION(kStatusFigureRecorders, kPuffRecorder, record_puff)

guest::addr_t record_thrown(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  thrown.push_back({kind, x, y, z, scale, life});
  return made_instance(rdram, kThrownId);
}
GUEST_FUNCTION(kStatusFigureRecorders, kThrownRecorder, record_thrown)

// The overlay's data on this cartridge.
constexpr uint32_t kPictureLists[4] = {0x09000400, 0x09000480, 0x09000500, 0x09000580};
constexpr uint32_t kSetupList = 0x09000300;
constexpr double kK0 = 0.01, kK1 = 0.05, kK2 = 0.5, kK3 = 0.002;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// The scripted random integers in call order.
struct Draws {
  size_t n = 0;
  int32_t operator()(int32_t max) { return testing::scripted_answer(max, n++); }
};

class StatusFigure : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    bands.clear();
    puffs.clear();
    thrown.clear();
    guest::testing::make_section_resident(kRecorderSectionNumber, kRecorders);
    place_overlay(kStatusFigureEffectId, kStatusFigureSection.value, 0xE011E000, call::effect_81_main.address);
    for (uint32_t i = 0; i < 4; ++i)
      overlay_word(data::status_figure_picture_lists.address + 4 * i, kPictureLists[i]);
    overlay_word(data::status_figure_setup_list.address, kSetupList);
    overlay_double(data::status_figure_burst_unit.address, kK0);
    overlay_double(data::status_figure_burst_size_step.address, kK1);
    overlay_double(data::status_figure_burst_size_base.address, kK2);
    overlay_double(data::status_figure_burst_phase_step.address, kK3);
    const struct {
      int32_t id;
      guest::addr_t recorder;
    } started[] = {{kBandId, kBandRecorder}, {kPuffId, kPuffRecorder}, {kThrownId, kThrownRecorder}};
    uint32_t rom = 0x03FA2000;
    for (const auto& s : started) {
      catalogue(s.id, 0xE0100000, rom, testing::kOverlaySize, rom + 0x1000);
      effect_catalog(rdram, s.id).entry() = s.recorder;
      rom += 0x2000;
    }
  }
  EffectObject spawn(int32_t duration = 0, float scale = 1.5f, int32_t kind = 0) {
    return EffectObject(rdram, effects::spawn_effect_81(rdram, kind, kX, kY, kZ, scale, duration));
  }
  Effect81Part figure(EffectObject effect) const { return effect_part<Effect81Part>(rdram, effect, 0); }
  Effect72Part band_header(EffectObject effect) const {
    return Effect72Part(rdram, EffectObject(rdram, figure(effect).band()).data());
  }
};

TEST_F(StatusFigure, TheEntryFillsTheRecordAndStartsTheBandAboveThePoint) {
  const struct {
    int32_t kind, duration;
    float scale;
    int32_t life;
  } cases[] = {{0, 0, 1.0f, 1000}, {3, 40, 2.5f, 40}, {1, -5, 0.5f, 1000}, {0, 1, 1.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    bands.clear();
    const EffectObject effect = spawn(c.duration, c.scale, c.kind);
    EXPECT_EQ(effect.effect_id(), kStatusFigureEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect81Part f = figure(effect);
    EXPECT_EQ(f.kind(), c.kind);
    EXPECT_EQ(f.x(), kX);
    EXPECT_EQ(f.y(), kY);
    EXPECT_EQ(f.z(), kZ);
    EXPECT_EQ(f.life(), c.life);
    EXPECT_EQ(f.age(), 0);
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(f.prim(k), 255) << k;
      EXPECT_EQ(f.env(k), k == 0 ? 240 : 255) << k;
    }
    EXPECT_EQ(f.scale(), c.scale);
    EXPECT_EQ(f.picture(), 0);
    EXPECT_EQ(f.countdown(), 0);
    ASSERT_EQ(bands, (std::vector<Band>{{1, kX, kY + 10.0f, kZ, 32.0f, 30.0f, c.scale, 4, 0}}));
    const std::vector<EffectObject> band = instances_of(kBandId);
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(f.band(), band[0].address()) << "the band's instance is kept";
    EXPECT_TRUE(puffs.empty());
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_81_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_81_render.address);
    fxlib::destroy_instance(rdram, band[0]);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The countdown starts on the first update (0 turns to -1 and is drawn again as
// r(60) + 8); each sequence shows 3, 3, 2, 2, 1, 1, 0, 0 over its last eight frames.
TEST_F(StatusFigure, ThePicturesPlayInSequencesAtRandomIntervals) {
  const EffectObject effect = spawn();
  const Effect81Part f = figure(effect);
  Draws r;
  int32_t countdown = 0;
  int32_t sequences = 0;
  for (int32_t frame = 1; frame <= 120; ++frame) {
    SCOPED_TRACE(frame);
    step();
    countdown -= 1;
    if (countdown < 0) {
      countdown = r(60) + 8;
      ++sequences;
    }
    ASSERT_EQ(f.countdown(), countdown);
    ASSERT_EQ(f.picture(), countdown < 8 ? countdown / 2 : 0);
    if (frame == 1) {
      EXPECT_EQ(f.countdown(), 38) << "30 drawn, and 8";
      EXPECT_EQ(f.picture(), 0);
    }
    if (frame == 32) {
      EXPECT_EQ(f.countdown(), 7);
      EXPECT_EQ(f.picture(), 3);
    }
    if (frame == 36) {
      EXPECT_EQ(f.picture(), 1);
    }
  }
  EXPECT_EQ(sequences, 3) << "reloaded at frames 1, 40 and 80";
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{60, 60, 60}));
}

TEST_F(StatusFigure, TheBandFollowsThePointEveryFrame) {
  const EffectObject effect = spawn();
  const Effect81Part f = figure(effect);
  step();
  EXPECT_EQ(band_header(effect).x(), kX);
  EXPECT_EQ(band_header(effect).y(), kY + 10.0f);
  EXPECT_EQ(band_header(effect).z(), kZ);
  f.x() = -4.0f;
  f.y() = 7.5f;
  f.z() = 100.0f;
  step();
  EXPECT_EQ(band_header(effect).x(), -4.0f);
  EXPECT_EQ(band_header(effect).y(), 17.5f);
  EXPECT_EQ(band_header(effect).z(), 100.0f);
}

// A puff every 16 frames, 40 scaled units above the point, while more than 16 frames
// are left.
TEST_F(StatusFigure, APuffRisesEverySixteenFramesWhileMoreThanSixteenAreLeft) {
  const struct {
    int32_t duration;
    size_t puffs_by_age_48;
  } cases[] = {{0, 3}, {33, 1}, {32, 0}, {49, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    puffs.clear();
    const EffectObject effect = spawn(c.duration, 1.5f);
    const Effect81Part f = figure(effect);
    for (int32_t age = 1; age <= 48 && f.life() > 0; ++age) {
      step();
      const size_t want = c.duration == 0 || c.duration - age > 16 ? static_cast<size_t>(age / 16) : puffs.size();
      ASSERT_EQ(puffs.size(), want) << age;
    }
    EXPECT_EQ(puffs.size(), c.puffs_by_age_48);
    for (const Thrown& p : puffs)
      EXPECT_EQ(p, (Thrown{2, kX, kY + 60.0f, kZ, 1.5f, 30}));
    for (EffectObject e : instances_of(kPuffId))
      fxlib::destroy_instance(rdram, e);
    for (EffectObject e : instances_of(kBandId))
      fxlib::destroy_instance(rdram, e);
    if (live(effect))
      fxlib::destroy_instance(rdram, effect);
  }
}

// The burst of the update that takes the time below 0, worked out from the scripted
// draws in call order.
TEST_F(StatusFigure, TheEndRequestLeavesSixteenFramesThenTheFigureBurstsAndEnds) {
  constexpr float kScale = 2.0f;
  const EffectObject effect = spawn(0, kScale);
  const Effect81Part f = figure(effect);
  Draws r;
  step(3);  // one sequence drawn
  r(60);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(f.life(), 15);
  step(12);  // age 16 passes with 3 frames left: no puff
  EXPECT_EQ(f.age(), 16);
  EXPECT_TRUE(puffs.empty());
  step(3);
  EXPECT_EQ(f.life(), 0);
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(thrown.empty());
  const std::vector<EffectObject> band = instances_of(kBandId);
  ASSERT_EQ(band.size(), 1u);
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_FALSE(live(band[0])) << "the band goes with it";

  ASSERT_EQ(thrown.size(), 20u);
  const std::vector<EffectObject> sprites = instances_of(kThrownId);
  ASSERT_EQ(sprites.size(), 20u);
  for (int32_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const float bx = static_cast<float>(r(20)) + kX - 10.0f;
    const float by = kY + static_cast<float>(r(40)) * kScale;
    const auto w = static_cast<float>(kScale * (kK2 + r(10) * kK1 * kK0));
    EXPECT_EQ(thrown[static_cast<size_t>(i)], (Thrown{2 + i % 2, bx, by, kZ + 3.0f, w, 30 + i}));
    const Effect7aPart s(rdram, sprites[static_cast<size_t>(i)].data());
    EXPECT_EQ(s.phase(), static_cast<float>(r(10) * kK0));
    EXPECT_EQ(s.phase_rate(), static_cast<float>(r(30) * kK3 + kK0));
    EXPECT_EQ(s.spin(), static_cast<float>(r(359)));
    EXPECT_EQ(s.spin_rate(), static_cast<float>(r(20)));
    EXPECT_EQ(s.velocity_x(), static_cast<float>(r(10) - 5));
    EXPECT_EQ(s.velocity_y(), static_cast<float>(r(10) - 5));
    EXPECT_EQ(s.velocity_z(), 0.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(s.gravity().get()), 0xBDCCCCCDu);
    EXPECT_EQ(s.life(), 0) << "the rest of the record is the entry's";
  }
  // By hand, sprite 0 after the one draw of the sequence: r(20) 11, r(40) 22, r(10) 8.
  EXPECT_EQ(thrown[0], (Thrown{2, 11.0f, 64.0f, 33.0f, static_cast<float>(2.0 * (0.5 + 8 * 0.05 * 0.01)), 30}));
  EXPECT_EQ(thrown[19].kind, 3);
  EXPECT_EQ(thrown[19].life, 49);
  EXPECT_EQ(testing::rand_asked().size(), 1u + 20u * 9u) << "the sequence's draw, then nine draws a sprite";
}

TEST_F(StatusFigure, ARenderQueuesItsDrawMirroredJustInFrontOfTheFacingPictures) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_81_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_81_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 5, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 5";
}

// One frame: the figure scaled at its point, the camera's facing matrix, the colours
// byte by byte, the set-up list, the picture's list and the pop.
TEST_F(StatusFigure, TheDrawShowsThePictureScaledAtThePointFacingTheCamera) {
  const EffectObject effect = spawn(0, 3.0f);
  const Effect81Part f = figure(effect);
  f.picture() = 2;
  const uint8_t prim[4] = {0x11, 0x22, 0x33, 0x44}, env[4] = {0x55, 0x66, 0x77, 0x88};
  for (uint32_t k = 0; k < 4; ++k) {
    f.prim(k) = prim[k];
    f.env(k) = env[k];
  }
  constexpr guest::addr_t kFacing = 0x80321000;
  cameras(rdram, 0).billboard_matrix() = kFacing;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_81_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xFA000000, 0x11223344});
  expected.push_back({0xFB000000, 0x55667788});
  expected.push_back({0xDE000000, kSetupList});
  expected.push_back({0xDE000000, kPictureLists[2]});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_EQ(m.element(0, 0), 3.0f);
  EXPECT_EQ(m.element(1, 1), 3.0f);
  EXPECT_EQ(m.element(2, 2), 3.0f);
  EXPECT_EQ(m.element(0, 1), 0.0f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
  EXPECT_EQ(m.element(3, 3), 1.0f);
}

// Through the world pass, after its first update, with picture 0.
TEST_F(StatusFigure, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn();
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t pictures = 0;
  for (const gbi::Command& c : draw_frame())
    pictures += c == gbi::Command{0xDE000000, kPictureLists[0]} ? 1 : 0;
  EXPECT_EQ(pictures, 1u);
}

}  // namespace
}  // namespace status_figure_test
}  // namespace game
