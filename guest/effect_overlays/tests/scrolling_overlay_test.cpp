// The scrolling overlay (effect 0x36) spawned through the effect system from its overlay
// at its section's place on a test cartridge: the record by kind and the companions its
// entry starts (effects 0x47 and 0x3c for kind 1, 0x57 recoloured for kind 2, 0x4a for
// kinds 3 and above; here the effect system's stand-ins, their code not being in the
// program), kept and ended with it; the hold until the end request, the 30 frames of the
// short kinds, the tiles' scrolling and the fades; the draw in its own view and in the
// world, decoded command by command.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "calls/system_library.h"
#include "effect_fixture.h"
#include "effect_overlays/electric_crackle.h"
#include "effect_overlays/scrolling_overlay.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"

namespace game {
namespace scrolling_overlay_test {
namespace {

using guest::addr_t;

uint32_t shape_list(int32_t kind) { return 0x09000100 + 0x10 * static_cast<uint32_t>(kind); }
uint32_t setup_list(int32_t kind) { return 0x09000200 + 0x10 * static_cast<uint32_t>(kind); }
// A kind without a row of the tables (a negative one) draws with the last kind's lists,
// never the word before a table.
constexpr int32_t kLastKind = kScrollingOverlayLists - 1;
constexpr uint32_t kWordBeforeShapes = 0x09000F00;
uint32_t drawn_shape(int32_t kind) { return shape_list(kind < 0 ? kLastKind : kind); }
uint32_t drawn_setup(int32_t kind) { return setup_list(kind < 0 ? kLastKind : kind); }
constexpr float kX = 40.0f, kY = -30.0f, kZ = 12.0f;

// The companions' catalogue entries: their code lies nowhere in this program.
constexpr int32_t kSparks = 0x47, kCopy = 0x3C, kCrackle = 0x57, kFlicker = 0x4A;
constexpr uint32_t kCompanionRom = 0x03F9A000, kCompanionGraphicsRom = 0x03F9C000;
struct Companion {
  int32_t id;
  addr_t link;
};
constexpr Companion kCompanions[] = {
    {kSparks, 0xE008E000}, {kCopy, 0xE0078000}, {kCrackle, 0xE00AE000}, {kFlicker, 0xE0094000}};

class ScrollingOverlay : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kScrollingOverlayEffectId, kScrollingOverlaySection.value, call::effect_36_main.address);
    for (int32_t k = 0; k < kScrollingOverlayLists; ++k) {
      overlay_word(data::scrolling_overlay_shape_lists.address + 4 * static_cast<uint32_t>(k), shape_list(k));
      overlay_word(data::scrolling_overlay_setup_lists.address + 4 * static_cast<uint32_t>(k), setup_list(k));
    }
    overlay_word(data::scrolling_overlay_shape_lists.address - 4, kWordBeforeShapes);  // no kind's
    for (const Companion& c : kCompanions)
      catalogue(c.id, c.link, kCompanionRom, testing::kOverlaySize, kCompanionGraphicsRom);
    cameras(rdram, 0).screen_width() = 320;
    cameras(rdram, 0).screen_height() = 240;
  }
  EffectObject spawn(int32_t kind) {
    const addr_t made = effects::spawn_effect_36(rdram, kind, kX, kY, kZ, 2.5f, 0.75f);
    const EffectObject effect = spawned();
    EXPECT_EQ(made, effect.address()) << "the entry returns the instance";
    return effect;
  }
  Effect36Data record(EffectObject effect) const { return effect_part<Effect36Data>(rdram, effect, 0); }
  std::vector<EffectObject> instances_of(int32_t id) const {
    std::vector<EffectObject> out;
    for (int32_t i = 0; i < kEffectInstances; ++i) {
      const addr_t a = data::effect_instances(rdram, i);
      if (a != 0 && EffectObject(rdram, a).effect_id() == id)
        out.emplace_back(rdram, a);
    }
    return out;
  }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_36_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(ScrollingOverlay, TheEntryFillsTheRecordByKind) {
  const struct { int32_t kind, life; } cases[] = {{0, 100}, {1, 100}, {2, 100}, {3, 30}, {9, 30}, {-1, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    EXPECT_EQ(effect.effect_id(), kScrollingOverlayEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_36_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_36_render.address);
    const Effect36Data p = record(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.tile0_s(), 0.0f);
    EXPECT_EQ(p.tile0_t(), 0.0f);
    EXPECT_EQ(p.tile1_s(), 0.0f);
    EXPECT_EQ(p.tile1_t(), 0.0f);
    EXPECT_EQ(p.tile0_s_step(), 48.0f);
    EXPECT_EQ(p.tile0_t_step(), 32.0f);
    EXPECT_EQ(p.tile1_s_step(), 8.0f);
    EXPECT_EQ(p.tile1_t_step(), 32.0f);
    EXPECT_EQ(p.tile0_t_interval(), 4);
    EXPECT_EQ(p.tile1_s_interval(), 2);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Which companions each kind starts and which the record keeps.
TEST_F(ScrollingOverlay, TheKindChoosesTheCompanionsItStartsAndKeeps) {
  const struct {
    int32_t kind;
    size_t sparks, copies, crackles, flickers;
  } cases[] = {{0, 0, 0, 0, 0}, {-4, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {2, 0, 0, 1, 0}, {3, 0, 0, 0, 1}, {7, 0, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    const Effect36Data p = record(effect);
    const std::vector<EffectObject> sparks = instances_of(kSparks), copies = instances_of(kCopy),
                                    crackles = instances_of(kCrackle), flickers = instances_of(kFlicker);
    EXPECT_EQ(sparks.size(), c.sparks);
    EXPECT_EQ(copies.size(), c.copies);
    EXPECT_EQ(crackles.size(), c.crackles);
    EXPECT_EQ(flickers.size(), c.flickers);
    EXPECT_EQ(p.first_companion(), sparks.empty() ? 0u : sparks[0].address());
    const addr_t second = !copies.empty() ? copies[0].address() : !crackles.empty() ? crackles[0].address() : 0;
    EXPECT_EQ(p.second_companion(), second) << "the copy's instance written through the record's word";
    for (const std::vector<EffectObject>* started : {&sparks, &copies, &crackles, &flickers}) {
      for (const EffectObject& e : *started)
        fxlib::destroy_instance(rdram, e);
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// The crackle's header: its entry's colours (here the stand-in's zeroes) overwritten with
// magenta over white; the words between left alone.
TEST_F(ScrollingOverlay, KindTwoRecoloursTheCrackle) {
  const EffectObject effect = spawn(2);
  const std::vector<EffectObject> crackles = instances_of(kCrackle);
  ASSERT_EQ(crackles.size(), 1u);
  const Effect57Header h(rdram, crackles[0].data());
  EXPECT_EQ(h.prim_rgb(0), 255);
  EXPECT_EQ(h.prim_rgb(1), 0);
  EXPECT_EQ(h.prim_rgb(2), 255);
  EXPECT_EQ(h.env_rgb(0), 255);
  EXPECT_EQ(h.env_rgb(1), 255);
  EXPECT_EQ(h.env_rgb(2), 255);
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_EQ(h.life(), 0);
  EXPECT_EQ(h.scale(), 0.0f);
  EXPECT_EQ(record(effect).second_companion(), crackles[0].address());
}

TEST_F(ScrollingOverlay, TheShortKindsStartTheFlickerInABattleToo) {
  game_status(rdram).in_battle() = kContextBattle;
  const EffectObject effect = spawn(3);
  ASSERT_EQ(instances_of(kFlicker).size(), 1u);
  EXPECT_NE(instances_of(kFlicker)[0].flags() & kEffectInBattle, 0u);
  EXPECT_EQ(record(effect).second_companion(), 0u);
}

// Kind 1 keeps the sparks for 17 updates and ends them in the 18th.
TEST_F(ScrollingOverlay, KindOneEndsItsSparksAtAge18) {
  const EffectObject effect = spawn(1);
  const Effect36Data p = record(effect);
  const EffectObject sparks(rdram, p.first_companion());
  step(17);
  EXPECT_TRUE(live(sparks));
  EXPECT_EQ(p.first_companion(), sparks.address());
  step();
  EXPECT_FALSE(live(sparks));
  EXPECT_EQ(p.first_companion(), 0u);
  EXPECT_EQ(instances_of(kCopy).size(), 1u) << "the copy stays until the effect ends";
  step(100);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.life(), 100);
}

// The held kinds end in the update that takes the request, with every kept companion.
TEST_F(ScrollingOverlay, AnEndRequestEndsAHeldKindAtOnceWithItsCompanions) {
  const struct { int32_t kind, age; } cases[] = {{0, 40}, {1, 5}, {1, 30}, {2, 12}, {-2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " at age " << c.age);
    const EffectObject effect = spawn(c.kind);
    step(c.age);
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(record(effect).alpha(), 255) << "no fade while held";
    request_end(effect);
    step();
    EXPECT_FALSE(live(effect));
    EXPECT_TRUE(instances_of(kSparks).empty());
    EXPECT_TRUE(instances_of(kCopy).empty());
    EXPECT_TRUE(instances_of(kCrackle).empty());
  }
}

// Kinds 3 and above: life 30 down from the first update, destroyed by the 31st; the
// tiles scroll for ages 1 to 6 and the alpha falls by 13 from age 7, to 8 at age 25.
TEST_F(ScrollingOverlay, AShortKindScrollsSixFramesFadesAndEndsOnItsThirtyFirstUpdate) {
  const EffectObject effect = spawn(4);
  const Effect36Data p = record(effect);
  for (int32_t n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.life(), 30 - n);
    EXPECT_EQ(p.age(), n);
    const int32_t alpha = n < 7 ? 255 : 255 - 13 * (n - 6);
    EXPECT_EQ(p.alpha(), alpha < 0 ? 0 : alpha);
    if (n == 6) {
      EXPECT_EQ(p.tile0_s(), 32.0f) << "48 x 6 - 256";
      EXPECT_EQ(p.tile0_t(), 32.0f) << "stepped at age 4";
      EXPECT_EQ(p.tile1_s(), 24.0f) << "stepped at ages 2, 4 and 6";
      EXPECT_EQ(p.tile1_t(), 64.0f) << "32, 64, 32, 64, 32, 64";
    }
    if (n > 6) {
      EXPECT_EQ(p.tile0_s(), 32.0f) << "still";
      EXPECT_EQ(p.tile1_t(), 64.0f);
    }
  }
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

// The held kinds scroll every frame: a model of the four offsets and their wraps.
TEST_F(ScrollingOverlay, TheHeldKindsScrollEveryFrame) {
  for (const int32_t kind : {0, -1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const Effect36Data p = record(effect);
    const auto wrap = [](float v, float period) { return v < 0.0f ? v + period : v > period ? v - period : v; };
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    for (int32_t age = 1; age <= 40; ++age) {
      step();
      s0 = wrap(s0 + 48.0f, 256.0f);
      if (age % 4 == 0)
        t0 = wrap(t0 + 32.0f, 64.0f);
      if (age % 2 == 0)
        s1 = wrap(s1 + 8.0f, 256.0f);
      t1 = wrap(t1 + 32.0f, 64.0f);
      SCOPED_TRACE(age);
      ASSERT_EQ(p.tile0_s(), s0);
      ASSERT_EQ(p.tile0_t(), t0);
      ASSERT_EQ(p.tile1_s(), s1);
      ASSERT_EQ(p.tile1_t(), t1);
    }
    // A negative step wraps up by the period; a step to exactly the period stays.
    p.tile0_s() = 10.0f;
    p.tile0_s_step() = -20.0f;
    p.tile1_t() = 32.0f;
    step();
    EXPECT_EQ(p.tile0_s(), 246.0f);
    EXPECT_EQ(p.tile1_t(), 64.0f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A held kind fades only when other code has lowered its life below 10.
TEST_F(ScrollingOverlay, AHeldKindFadesByTwentyFiveOnceItsLifeIsLowered) {
  const EffectObject effect = spawn(0);
  const Effect36Data p = record(effect);
  p.life() = 12;
  step(2);
  EXPECT_EQ(p.life(), 10);
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.alpha(), 230);
  step(9);
  EXPECT_EQ(p.life(), 0);
  EXPECT_EQ(p.alpha(), 5);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ScrollingOverlay, ARenderQueuesItsDrawInModeThirtyFourAsASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_36_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_36_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {34, 10, 0}).depth_key());
}

// The tile words by hand: offsets (10.5, 3.25) and (200, 63.9) in quarter texels, 255 x 31
// texels each.
constexpr gbi::Command kTile0{0xF202A00D, 0x00426089}, kTile1{0xF23200FF, 0x0171C17B};

void set_tiles(const Effect36Data& p) {
  p.tile0_s() = 10.5f;
  p.tile0_t() = 3.25f;
  p.tile1_s() = 200.0f;
  p.tile1_t() = 63.9f;
}

TEST_F(ScrollingOverlay, KindsZeroToTwoDrawInTheirOwnViewAndRestoreTheCameras) {
  for (const int32_t kind : {0, 2}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    set_tiles(record(effect));
    std::vector<gbi::Command> expected = opening(effect);
    expected.insert(expected.end(), {{0xDE000000, setup_list(kind)},
                                     {0xDA380007, matrix_slot(0)},
                                     {0xDA380002, matrix_slot(1)},
                                     {0xFA000000, 0xFF2FC6FF},
                                     kTile0,
                                     kTile1,
                                     {0xDE000000, shape_list(kind)},
                                     {0xE7000000, 0},
                                     {0xD8380002, 0x40},
                                     {0xDA380007, testing::kEffectPool + 0x30},
                                     {0xE7000000, 0}});
    EXPECT_EQ(draw(effect), expected);

    // The view: the engine's perspective for 30 degrees, 320 / 240, 4 to 16384, scale 1.
    guest::Frame frame(rdram);
    const FloatMatrix own = frame.alloc<FloatMatrix>();
    const addr_t norm = frame.bytes(4), fixed = frame.bytes(64);
    call::mtx_f_perspective(rdram, own.address(), norm, 30.0f, 320.0f / 240.0f, 4.0f, 16384.0f, 1.0f);
    call::mtx_f_to_fixed(rdram, own.address(), fixed);
    for (uint32_t w = 0; w < 64; w += 4)
      EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(0) + w), guest::load<uint32_t>(rdram, fixed + w)) << w;
    const FixedMatrix at(rdram, matrix_slot(1));
    EXPECT_EQ(at.element(0, 0), 1.0f);
    EXPECT_EQ(at.element(3, 0), kX);
    EXPECT_EQ(at.element(3, 1), kY);
    EXPECT_EQ(at.element(3, 2), -500.0f) << "500 before the eye, whatever its z";
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ScrollingOverlay, KindOneDrawsOnlyTheOpeningBeforeAge18) {
  const EffectObject effect = spawn(1);
  step(17);
  EXPECT_EQ(draw(effect), opening(effect));
  EXPECT_EQ(data::matrix_slot_count(rdram), 0);
  step();
  EXPECT_EQ(draw(effect).size(), 13u);
}

// Kinds 3 and above, and negative kinds, face the camera at the point, yellow with the
// alpha; only the negative kinds restore the camera's projection.
TEST_F(ScrollingOverlay, TheOtherKindsFaceTheCameraAtThePointInYellow) {
  for (const int32_t kind : {3, -1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const Effect36Data p = record(effect);
    set_tiles(p);
    p.alpha() = 0x5A;
    std::vector<gbi::Command> expected = opening(effect);
    expected.insert(expected.end(), {{0xDE000000, drawn_setup(kind)},
                                     {0xDA380002, matrix_slot(0)},
                                     {0xFA000000, 0xFFFF005A},
                                     kTile0,
                                     kTile1,
                                     {0xDE000000, drawn_shape(kind)},
                                     {0xE7000000, 0},
                                     {0xD8380002, 0x40}});
    if (kind < 0)
      expected.push_back({0xDA380007, testing::kEffectPool + 0x30});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(draw(effect), expected);
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_EQ(m.element(3, 0), kX);
    EXPECT_EQ(m.element(3, 1), kY);
    EXPECT_EQ(m.element(3, 2), kZ + 1.0f) << "one unit towards the eye";

    cameras(rdram, 0).yaw() = 90.0f;
    draw(effect);
    const FixedMatrix turned(rdram, matrix_slot(0));
    EXPECT_NEAR(turned.element(0, 2), 1.0f, 1e-3f) << "turned by -90 degrees about y";
    EXPECT_NEAR(turned.element(3, 0), kX - 1.0f, 1e-3f);
    EXPECT_NEAR(turned.element(3, 2), kZ, 1e-3f);
    cameras(rdram, 0).yaw() = 0.0f;
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ScrollingOverlay, TheWorldPassDrawsItFromItsFirstUpdate) {
  const EffectObject effect = spawn(0);
  EXPECT_TRUE(draw_frame().empty());
  step();
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_GE(list.size(), 13u);
  EXPECT_EQ(list[0], (gbi::Command{0xE7000000, 0}));
  EXPECT_TRUE(live(effect));
}

}  // namespace
}  // namespace scrolling_overlay_test
}  // namespace game
