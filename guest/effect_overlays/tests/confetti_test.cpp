// The confetti (effect 0x44) spawned through the effect system from its overlay on a test
// cartridge: the ring of each kind and the rain, the updates that move, slow, drop and
// throw the pieces in again against a model, the fade and the end, and the draw's piece
// list in place with its colours, flicker and texture frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/confetti.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace confetti_test {
namespace {

using guest::addr_t;

// The overlay's data, values of the test's own choosing.
uint32_t list(int32_t k) { return 0x09000A00 + 0x10 * static_cast<uint32_t>(k); }
uint32_t colour(int32_t i) {
  return static_cast<uint32_t>(10 * i) << 24 | static_cast<uint32_t>(20 + i) << 16 |
         static_cast<uint32_t>(200 - i) << 8;
}
const std::vector<uint8_t> kFrames = {0, 3, 5, 8, 13, 2};
const std::vector<uint8_t> kTilts = {0, 20, 40, 60};
constexpr double kDrift = 0.05, kSpread = 0.01, kRise = 2.0, kDepth = 0.1;
constexpr double kGravityStep = 0.02, kGravity = -0.1, kSlowing = 0.9;
constexpr float kX = 5.0f, kY = 6.0f, kZ = 7.0f;

struct Shape {
  int32_t pieces;
  float speed;
};
Shape shape_of(int32_t kind) {
  switch (kind) {
    case 0:
    case 4:
      return {12, 3.0f};
    case 1:
    case 5:
      return {18, 4.0f};
    case 2:
    case 6:
      return {24, 5.0f};
    default:
      return {48, 5.0f};
  }
}

class Confetti : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kConfettiEffectId, kConfettiSection.value, call::confetti_main.address);
    for (int32_t k = 0; k < kConfettiKinds; ++k)
      overlay_word(data::confetti_lists.address + 4u * static_cast<uint32_t>(k), list(k));
    std::vector<uint8_t> colours;
    for (int32_t i = 0; i < kConfettiColours; ++i)
      for (const int shift : {24, 16, 8})
        colours.push_back(static_cast<uint8_t>(colour(i) >> shift));
    overlay_bytes(data::confetti_colours.address, colours);
    overlay_bytes(data::confetti_frames.address, kFrames);
    overlay_bytes(data::confetti_tilts.address, kTilts);
    overlay_double(data::confetti_rain_drift.address, kDrift);
    overlay_double(data::confetti_rain_spread.address, kSpread);
    overlay_double(data::confetti_rain_rise.address, kRise);
    overlay_double(data::confetti_rain_depth.address, kDepth);
    overlay_double(data::confetti_gravity_step.address, kGravityStep);
    overlay_double(data::confetti_gravity.address, kGravity);
    overlay_double(data::confetti_slowing.address, kSlowing);
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    testing::rand_asked().clear();
    effects::spawn_confetti(rdram, kind, kX, kY, kZ, 1.0f, life);
    return EffectObject(rdram, static_cast<addr_t>(ctx.r2));
  }
  ConfettiData part(EffectObject effect, int32_t i) const { return effect_part<ConfettiData>(rdram, effect, i); }
  // The rain's throw worked out by hand from the scripted draws k to k + 4.
  struct Throw {
    float x, z, vx, vy, vz;
  };
  static Throw rain_throw(size_t k) {
    const auto r = [&](int32_t n, size_t d) { return static_cast<float>(testing::scripted_answer(n, k + d)) * 0.1f; };
    const float x = r(700, 0) - 35.0f, z = r(300, 1) - 15.0f;
    return {x, z, static_cast<float>((x + r(100, 2) - 5.0f) * kDrift),
            static_cast<float>(kRise - testing::scripted_answer(800, k + 3) * 0.1 * kSpread),
            static_cast<float>((r(200, 4) - 10.0f) * kDepth)};
  }
};

// Every ring kind: the pieces along their directions from one base angle, each tilted by
// the table, at a random share of the speed; the falling kinds' gravity.
TEST_F(Confetti, TheEntryThrowsTheRingOfEachKind) {
  for (const int32_t kind : {0, 1, 2, 4, 5, 6, 9, -1}) {
    SCOPED_TRACE(kind);
    uint32_t state = data::fxlib_rand_state(rdram);
    const EffectObject effect = spawn(kind, 50);
    const Shape s = shape_of(kind);
    EXPECT_EQ(effect.effect_id(), kConfettiEffectId);
    ASSERT_EQ(effect.part_count(), s.pieces + 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::confetti_update.address);
    EXPECT_EQ(slot.render_world(), call::confetti_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
    const ConfettiData h = part(effect, 0);
    EXPECT_EQ(h.kind(), kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), 50);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    EXPECT_EQ(h.count(), s.pieces);
    EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{360})) << "one base angle";
    const auto base = static_cast<float>(testing::scripted_answer(360, 0));
    for (int32_t i = 0; i < s.pieces; ++i) {
      SCOPED_TRACE(i);
      const ConfettiData p = part(effect, i + 1);
      const float inner = s.speed * (static_cast<float>(testing::next_local_rand(state, 100)) * 0.01f);
      const float a = static_cast<float>(i) * 360.0f / static_cast<float>(s.pieces) + base;
      const auto t = static_cast<float>(kTilts[static_cast<size_t>(i % 4)]);
      const float sa = sin_deg(a), ca = cos_deg(a), st = sin_deg(t), ct = cos_deg(t);
      EXPECT_EQ(p.kind(), kind);
      EXPECT_EQ(p.x(), inner * sa * ct);
      EXPECT_EQ(p.y(), inner * ca * ct);
      EXPECT_EQ(p.z(), inner * st);
      EXPECT_EQ(p.velocity_x(), s.speed * sa * ct);
      EXPECT_EQ(p.velocity_y(), 1.0f + s.speed * ca * ct);
      EXPECT_EQ(p.velocity_z(), s.speed * st);
      EXPECT_EQ(p.fall(), kind < 4 ? 0.0f : static_cast<float>(kGravity - ((i + 1) % 3) * kGravityStep));
      EXPECT_EQ(p.start_delay(), i % 4);
    }
    EXPECT_EQ(data::fxlib_rand_state(rdram), state) << "one draw of the library's generator per piece";
    call::free_effect_instance(rdram, effect);
  }
}

// Kind 3: 48 pieces thrown over the point from the engine's generator, three updates apart.
TEST_F(Confetti, TheRainThrowsFortyEightPiecesThreeUpdatesApart) {
  const EffectObject effect = spawn(3, 120);
  ASSERT_EQ(effect.part_count(), 49);
  std::vector<int32_t> asked = {360};
  for (int32_t i = 0; i < 48; ++i) {
    SCOPED_TRACE(i);
    const ConfettiData p = part(effect, i + 1);
    const Throw t = rain_throw(1 + 5 * static_cast<size_t>(i));
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.x(), t.x);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_EQ(p.z(), t.z);
    EXPECT_EQ(p.velocity_x(), t.vx);
    EXPECT_EQ(p.velocity_y(), t.vy);
    EXPECT_EQ(p.velocity_z(), t.vz);
    EXPECT_EQ(p.rain_timer(), 120);
    EXPECT_EQ(p.start_delay(), 3 * i);
    for (const int32_t n : {700, 300, 100, 800, 200})
      asked.push_back(n);
  }
  EXPECT_EQ(testing::rand_asked(), asked);

  // Piece 0 moves from the first update, piece i first on update 3i.
  step();
  EXPECT_EQ(part(effect, 1).x(), rain_throw(1).x + rain_throw(1).vx);
  EXPECT_EQ(part(effect, 1).rain_timer(), 119);
  EXPECT_EQ(part(effect, 2).x(), rain_throw(6).x);
  EXPECT_EQ(part(effect, 2).start_delay(), 2);
  step(2);
  EXPECT_EQ(part(effect, 2).x(), rain_throw(6).x + rain_throw(6).vx) << "its third update";
  EXPECT_EQ(part(effect, 2).rain_timer(), 119);
}

// A rain piece whose time runs out is thrown in again and moves by its new throw the same
// update, left with 119.
TEST_F(Confetti, ARainPieceIsThrownInAgainWhenItsTimeRunsOut) {
  const EffectObject effect = spawn(3, 500);
  const ConfettiData p = part(effect, 1);
  step(120);
  EXPECT_EQ(p.rain_timer(), 0);
  const size_t draws_before = testing::rand_asked().size();
  EXPECT_EQ(draws_before, 1u + 5 * 48) << "no piece thrown in again yet";
  step();
  ASSERT_EQ(testing::rand_asked().size(), draws_before + 5) << "this piece alone";
  EXPECT_EQ(std::vector<int32_t>(testing::rand_asked().begin() + static_cast<ptrdiff_t>(draws_before),
                                 testing::rand_asked().end()),
            (std::vector<int32_t>{700, 300, 100, 800, 200}));
  const Throw t = rain_throw(draws_before);
  EXPECT_EQ(p.rain_timer(), 119);
  EXPECT_EQ(p.x(), t.x + t.vx);
  EXPECT_EQ(p.y(), t.vy);
  EXPECT_EQ(p.z(), t.z + t.vz);
}

// The ring kinds 0 to 2 fly on unchanged; 4 to 6 slow every update and fall from age 6
// until their vertical speed is -0.5 or lower. A life of 12 fades from the third update
// and ends on the thirteenth.
TEST_F(Confetti, ThePiecesFlyOnOrSlowAndFallAndTheConfettiFadesAtTheEnd) {
  for (const int32_t kind : {0, 5}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 12);
    const ConfettiData h = part(effect, 0);
    struct Model {
      float x, y, z, vx, vy, vz, fall;
      int32_t delay;
    };
    std::vector<Model> model;
    for (int32_t i = 1; i < effect.part_count(); ++i) {
      const ConfettiData p = part(effect, i);
      model.push_back({p.x(), p.y(), p.z(), p.velocity_x(), p.velocity_y(), p.velocity_z(), p.fall(), p.start_delay()});
    }
    bool held_back = false;
    for (int32_t update = 1; update <= 12; ++update) {
      SCOPED_TRACE(update);
      step();
      ASSERT_TRUE(live(effect));
      const int32_t life = 12 - update;
      EXPECT_EQ(h.life(), life);
      EXPECT_EQ(h.age(), update);
      EXPECT_EQ(h.alpha(), life < 10 ? 25 * life : 255);
      for (size_t n = 0; n < model.size(); ++n) {
        Model& m = model[n];
        const ConfettiData p = part(effect, static_cast<int32_t>(n) + 1);
        if (m.delay > 0 && --m.delay > 0) {
          held_back = true;
          EXPECT_EQ(p.start_delay(), m.delay);
          continue;
        }
        if (kind >= 4) {
          m.vx = static_cast<float>(m.vx * kSlowing);
          m.vy = static_cast<float>(m.vy * kSlowing);
          m.vz = static_cast<float>(m.vz * kSlowing);
          if (update >= 6 && m.vy > -0.5)
            m.vy += m.fall;
        }
        m.x += m.vx;
        m.y += m.vy;
        m.z += m.vz;
        EXPECT_EQ(p.x(), m.x) << n;
        EXPECT_EQ(p.y(), m.y) << n;
        EXPECT_EQ(p.z(), m.z) << n;
        EXPECT_EQ(p.velocity_y(), m.vy) << n;
      }
    }
    EXPECT_TRUE(held_back);
    EXPECT_EQ(h.alpha(), 0);
    step();
    EXPECT_FALSE(live(effect));
  }
}

TEST_F(Confetti, TheFallStopsAtMinusHalfAndTheAgeWraps) {
  const EffectObject effect = spawn(4, 1000);
  const ConfettiData h = part(effect, 0), p = part(effect, 1);
  step(5);
  p.velocity_y() = -0.4f;
  p.fall() = -0.5f;
  step();
  EXPECT_EQ(p.velocity_y(), static_cast<float>(-0.4f * kSlowing) - 0.5f) << "age 6: falls";
  const float vy = p.velocity_y();
  step();
  EXPECT_EQ(p.velocity_y(), static_cast<float>(vy * kSlowing)) << "at -0.5 or lower it only slows";
  h.age() = 324000;
  step();
  EXPECT_EQ(h.age(), 10);
}

TEST_F(Confetti, ARenderQueuesItsDrawAsACameraFacingPictureLeftAsQueued) {
  const EffectObject effect = spawn(0, 10);
  const DrawQueueEntry entry = call::confetti_render(rdram, effect);
  EXPECT_EQ(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::confetti_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 0, 0, false}).depth_key());
}

// The first draw of a 12-piece ring (age 0): the pieces with no start delay (0, 4 and 8)
// in their colours, flicker and frames, in a list jumped over and then called.
TEST_F(Confetti, TheDrawListsTheStartedPiecesInPlaceAndCallsThem) {
  const EffectObject effect = spawn(1, 10);
  part(effect, 0).count() = 12;  // read once: the last six pieces are not drawn
  part(effect, 0).alpha() = 0x1A0;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::confetti_appendGfx(rdram, effect);
  const std::vector<uint32_t> words = list_words();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const addr_t r = testing::kEffectList + 4 * 8;  // after the opening, the set-up and the base matrix
  const addr_t e = r + 8 + 3 * 6 * 8;
  std::vector<uint32_t> expected = {0xE7000000, 0,          0xDB060024, slot.graphics() - 0x80000000u,
                                    0xDE000000, 0x09000940, 0xDA380002, matrix_slot(0),
                                    0xDE010000, e + 8};
  const uint32_t flicker[] = {0xF566FFFF, 0xFF66FF7F, 0xFF66FFFF};
  uint32_t m = 1;
  for (const int32_t i : {0, 4, 8}) {
    const auto f = static_cast<uint32_t>(i) & 15;
    for (const uint32_t w :
         {0xFA000000u, colour(i) | 0xA0u, 0xFC11B223u, flicker[i % 3], 0xF2000000u | f << 6,
          0x0003C000u | f << 6 | 0x3C, 0xDA380000u, matrix_slot(m++), 0xDE000000u, list(1), 0xD8380002u, 0x40u})
      expected.push_back(w);
  }
  for (const uint32_t w : {0xDF000000u, 0u, 0xDE000000u, r + 8, 0xD8380002u, 0x40u, 0xE7000000u, 0u})
    expected.push_back(w);
  EXPECT_EQ(words, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  const FixedMatrix base(rdram, matrix_slot(0)), first(rdram, matrix_slot(1));
  EXPECT_EQ(base.element(3, 0), kX);
  EXPECT_EQ(base.element(3, 2), kZ);
  EXPECT_NEAR(first.element(3, 0), part(effect, 1).x(), 1e-3f);
  EXPECT_NEAR(first.element(3, 1), part(effect, 1).y(), 1e-3f);
}

// One update later: the flicker shifts by one piece, the frames follow the age's byte and
// wrap at 16; pieces 12 apart share a colour; a kind past the table takes the last list.
TEST_F(Confetti, TheFlickerFramesAndColoursFollowTheAgeAndTheIndex) {
  const EffectObject effect = spawn(2, 50);
  step(4);  // age 4: frame byte 13; every piece has started
  data::display_list_head(rdram) = testing::kEffectList;
  call::confetti_appendGfx(rdram, effect);
  const std::vector<gbi::Command> list_commands = commands();
  std::vector<uint32_t> prims, combines, tiles;
  for (const gbi::Command& c : list_commands) {
    if (c.w0 == 0xFA000000)
      prims.push_back(c.w1);
    if (c.w0 == 0xFC11B223)
      combines.push_back(c.w1);
    if ((c.w0 & 0xFF000000) == 0xF2000000)
      tiles.push_back(c.w0 & 0xFFF);
  }
  ASSERT_EQ(prims.size(), 24u);
  const uint32_t flicker[] = {0xF566FFFF, 0xFF66FF7F, 0xFF66FFFF};
  for (uint32_t i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(prims[i], colour(static_cast<int32_t>(i % 12)) | 0xFFu);
    EXPECT_EQ(combines[i], flicker[(4 + i) % 3]);
    EXPECT_EQ(tiles[i], ((i + 13) & 15) << 6);
  }
  part(effect, 0).kind() = 9;
  data::display_list_head(rdram) = testing::kEffectList;
  call::confetti_appendGfx(rdram, effect);
  size_t lists = 0;
  for (const gbi::Command& c : commands())
    lists += c.w0 == 0xDE000000 && c.w1 == list(6) ? 1 : 0;
  EXPECT_EQ(lists, 24u);
}

}  // namespace
}  // namespace confetti_test
}  // namespace game
