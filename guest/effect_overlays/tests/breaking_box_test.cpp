// The breaking box (effect 0x42) spawned through the effect system from its overlay on a
// test cartridge: the grid of cells laid through the box its bounds routine gives, their
// pushes, the update's drag, gravity, bounces, growth and fade against a model, the end
// after the life, the draw of the object, the pieces and the puffs, and the two routines
// its call-through functions reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/breaking_box.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace breaking_box_test {
namespace {

using guest::addr_t;

// The overlay's data, values of the test's own choosing.
constexpr double kPieceScale = 0.03125, kLaunch = 0.125;
constexpr double kGrowth = 0.25, kPuffDrag = 0.5, kPuffBounce = -0.5, kPieceDrag = 0.75, kGravity = 1.5,
                 kPieceBounce = -0.25;
uint32_t puff_list(int32_t k) { return 0x09000100 + 0x10 * static_cast<uint32_t>(k); }
uint32_t piece_list(int32_t k) { return 0x09000200 + 0x10 * static_cast<uint32_t>(k); }
uint32_t puff_setup(int32_t k) { return 0x09000300 + 0x10 * static_cast<uint32_t>(k); }
constexpr float kCx = 100.0f, kCy = 50.0f, kCz = -20.0f;

// The routines the overlay's words name: the object's box (the game's routine is outside
// this test), the object's drawing and the two routines nothing calls; they lie beside
// the kit's scripted random integer.
constexpr guest::SectionNumber kStandInSection{testing::kScriptedRandSection};
constexpr addr_t kBoundsRoutine = testing::kScriptedRand + 0xA0, kDrawRoutine = testing::kScriptedRand + 0xB0,
                 kSumRoutine = testing::kScriptedRand + 0xC0;
struct Box {
  float sx, sy, sz;
};
Box the_box;
std::vector<int32_t> asked_ids;
void box_of(guest::Rdram rdram, int32_t id, addr_t cx, addr_t cy, addr_t cz, addr_t sx, addr_t sy, addr_t sz) {
  asked_ids.push_back(id);
  const float values[] = {kCx, kCy, kCz, the_box.sx, the_box.sy, the_box.sz};
  const addr_t outs[] = {cx, cy, cz, sx, sy, sz};
  for (int i = 0; i < 6; ++i)
    guest::store<float>(rdram, outs[i], values[i]);
}
GUEST_FUNCTION(kStandInSection, kBoundsRoutine, box_of)
// The object's drawing: one command naming its id.
void draw_object(guest::Rdram rdram, addr_t head, uint32_t id) {
  const addr_t at = guest::load<uint32_t>(rdram, head);
  guest::store<uint32_t>(rdram, at, 0xDE000000);
  guest::store<uint32_t>(rdram, at + 4, 0x0A000000 | id);
  guest::store<uint32_t>(rdram, head, at + 8);
}
GUEST_FUNCTION(kStandInSection, kDrawRoutine, draw_object)
uint32_t sum_of(guest::Rdram, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) { return a0 + a1 + a2 + a3; }
GUEST_FUNCTION(kStandInSection, kSumRoutine, sum_of)

float sign(float v) { return v < 0 ? -1.0f : v > 0 ? 1.0f : 0.0f; }

class BreakingBox : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kBreakingBoxEffectId, kBreakingBoxSection.value, call::effect_42_main.address);
    for (int32_t k = 0; k < kBreakingBoxKinds; ++k) {
      const auto at = 4u * static_cast<uint32_t>(k);
      overlay_word(data::breaking_box_puff_lists.address + at, puff_list(k));
      overlay_word(data::breaking_box_piece_lists.address + at, piece_list(k));
      overlay_word(data::breaking_box_puff_setups.address + at, puff_setup(k));
    }
    overlay_word(data::breaking_box_bounds_routine.address, kBoundsRoutine);
    overlay_word(data::breaking_box_routine_b.address, kSumRoutine);
    overlay_word(data::breaking_box_routine_c.address, kSumRoutine);
    overlay_double(data::breaking_box_piece_scale_factor.address, kPieceScale);
    overlay_double(data::breaking_box_launch_factor.address, kLaunch);
    overlay_double(data::breaking_box_puff_growth.address, kGrowth);
    overlay_double(data::breaking_box_puff_drag.address, kPuffDrag);
    overlay_double(data::breaking_box_puff_bounce.address, kPuffBounce);
    overlay_double(data::breaking_box_piece_drag.address, kPieceDrag);
    overlay_double(data::breaking_box_gravity.address, kGravity);
    overlay_double(data::breaking_box_piece_bounce.address, kPieceBounce);
    data::fxlib_forward_table(rdram, 22 - 1) = kDrawRoutine;
    asked_ids.clear();
  }
  EffectObject spawn(Box box, int32_t kind = 0, int32_t life = 30, float puff = 2.0f) {
    the_box = box;
    return EffectObject(rdram, effects::spawn_effect_42(rdram, kind, 0x10007, 0x12345, puff, 0, life));
  }
  Effect42Data part(EffectObject effect, int32_t i) const { return effect_part<Effect42Data>(rdram, effect, i); }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_42_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(BreakingBox, TheEntryAsksForTheBoxAndFillsTheHeader) {
  const EffectObject effect = spawn({40.0f, 40.0f, 40.0f}, 1, 30, 3.0f);
  EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
  EXPECT_EQ(asked_ids, (std::vector<int32_t>{7})) << "the object id's low half";
  EXPECT_EQ(effect.effect_id(), kBreakingBoxEffectId);
  EXPECT_EQ(effect.part_count(), 28);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_42_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_42_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
  const Effect42Data box = part(effect, 0);
  EXPECT_EQ(box.kind(), 1);
  EXPECT_EQ(box.drawn_id(), 0x2345);
  EXPECT_EQ(box.floor(), -20.0f);
  EXPECT_EQ(box.x(), kCx);
  EXPECT_EQ(box.y(), kCy);
  EXPECT_EQ(box.z(), kCz);
  EXPECT_EQ(box.puff_size(), 3.0f);
  EXPECT_EQ(box.target_puff_size(), 6.0f);
  EXPECT_EQ(box.piece_scale(), 1.25f) << "40 x 1/32";
  EXPECT_EQ(box.life(), 30);
  EXPECT_EQ(box.age(), 0);
  EXPECT_EQ(box.alpha(), 255);

  // A flat box: its pieces are scaled 1.0 at least, its floor at the centre.
  const EffectObject flat = spawn({16.0f, 0.0f, 16.0f});
  EXPECT_EQ(flat.part_count(), 1 + 2 * 1 * 2);
  EXPECT_EQ(part(flat, 0).piece_scale(), 1.0f);
  EXPECT_EQ(part(flat, 0).floor(), 0.0f);
}

// The cells of each box, x outermost, then y, then z; the puffs pushed away from the
// middle along the longer horizontal side (by parity where that side has one cell), the
// pieces thrown along the other axis and up by their height.
TEST_F(BreakingBox, TheCellsLieSixteenApartThroughTheBoxAndArePushedOutward) {
  struct Case {
    Box box;
    std::vector<float> xs, ys, zs;
    bool deep;  // the box deeper than wide: the puffs pushed along x
  };
  const Case cases[] = {
      {{40.0f, 40.0f, 40.0f}, {-16, 0, 16}, {-16, 0, 16}, {-16, 0, 16}, false},
      {{32.0f, 8.0f, 48.0f}, {-16, 0, 16}, {0}, {-24, -8, 8, 24}, true},
      {{20.0f, 0.0f, 50.0f}, {-8, 8}, {0}, {-24, -8, 8, 24}, true},
      {{10.0f, 16.0f, 40.0f}, {0}, {-8, 8}, {-16, 0, 16}, true},
      {{48.0f, 8.0f, 8.0f}, {-24, -8, 8, 24}, {0}, {0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.sx * 10000 + c.box.sy * 100 + c.box.sz);
    const EffectObject effect = spawn(c.box);
    const auto nx = static_cast<int32_t>(c.xs.size()), ny = static_cast<int32_t>(c.ys.size()),
               nz = static_cast<int32_t>(c.zs.size());
    ASSERT_EQ(effect.part_count(), nx * ny * nz + 1);
    int32_t record = 1;
    for (int32_t i = 0; i < nx; ++i) {
      for (int32_t j = 0; j < ny; ++j) {
        for (int32_t k = 0; k < nz; ++k, ++record) {
          SCOPED_TRACE(record);
          const Effect42Data cell = part(effect, record);
          const float x = c.xs[static_cast<size_t>(i)], y = c.ys[static_cast<size_t>(j)],
                      z = c.zs[static_cast<size_t>(k)];
          EXPECT_EQ(cell.x(), x);
          EXPECT_EQ(cell.y(), y);
          EXPECT_EQ(cell.z(), z);
          EXPECT_EQ(cell.piece_x(), x);
          EXPECT_EQ(cell.piece_y(), y);
          EXPECT_EQ(cell.piece_z(), z);
          if (c.deep) {
            EXPECT_EQ(cell.velocity_x(), nx < 2 ? (k % 2 == 1 ? 2.0f : -2.0f) : 4.0f * x / c.box.sx);
            EXPECT_EQ(cell.velocity_z(), 0.0f);
          } else {
            EXPECT_EQ(cell.velocity_x(), 0.0f);
            EXPECT_EQ(cell.velocity_z(), nz < 2 ? (i % 2 == 1 ? 2.0f : -2.0f) : 4.0f * z / c.box.sz);
          }
          EXPECT_EQ(cell.velocity_y(), y / 8.0f);
          EXPECT_EQ(cell.piece_velocity_y(), y / 8.0f);
          EXPECT_EQ(cell.piece_velocity_x(), z / 8.0f + (z > x ? sign(z) : 0.0f));
          EXPECT_EQ(cell.piece_velocity_z(), x / 8.0f + (x > z ? sign(x) : 0.0f));
          EXPECT_EQ(cell.alpha(), 255);
        }
      }
    }
    call::free_effect_instance(rdram, effect);
  }
}

// Every update against a model of the effect's steps, to the end after the life.
TEST_F(BreakingBox, TheUpdateDragsDropsAndBouncesThePiecesAndPuffsAndFadesAtTheEnd) {
  const EffectObject effect = spawn({32.0f, 8.0f, 48.0f}, 0, 30);
  const Effect42Data box = part(effect, 0);
  struct Cell {
    float x, y, z, vx, vy, vz, px, py, pz, pvx, pvy, pvz;
  };
  std::vector<Cell> model;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect42Data c = part(effect, i);
    model.push_back({c.x(), c.y(), c.z(), c.velocity_x(), c.velocity_y(), c.velocity_z(), c.piece_x(), c.piece_y(),
                     c.piece_z(), c.piece_velocity_x(), c.piece_velocity_y(), c.piece_velocity_z()});
  }
  const float floor = -4.0f;
  float size = 2.0f;
  bool bounced = false;
  for (int32_t update = 1; update <= 30; ++update) {
    SCOPED_TRACE(update);
    step();
    ASSERT_TRUE(live(effect));
    const int32_t life = 30 - update;
    EXPECT_EQ(box.life(), life);
    EXPECT_EQ(box.age(), update);
    EXPECT_EQ(box.alpha(), life < 25 ? 10 * life : 255);
    size = static_cast<float>(size + (4.0f - size) * kGrowth);
    EXPECT_EQ(box.puff_size(), size);
    for (size_t n = 0; n < model.size(); ++n) {
      SCOPED_TRACE(n);
      Cell& m = model[n];
      m.vx = static_cast<float>(m.vx * kPuffDrag);
      m.vy = static_cast<float>(m.vy * kPuffDrag);
      m.vz = static_cast<float>(m.vz * kPuffDrag);
      m.x += m.vx;
      m.y += m.vy;
      m.z += m.vz;
      if (m.y < floor && m.vy < 0) {
        m.vy = static_cast<float>(m.vy * kPuffBounce);
        m.y = floor;
      }
      m.pvx = static_cast<float>(m.pvx * kPieceDrag);
      m.pvz = static_cast<float>(m.pvz * kPieceDrag);
      m.pvy = static_cast<float>(m.pvy - kGravity);
      m.px += m.pvx;
      m.py += m.pvy;
      m.pz += m.pvz;
      if (m.py < floor && m.pvy < 0) {
        m.pvy = static_cast<float>(m.pvy * kPieceBounce);
        m.py = floor;
        bounced = true;
      }
      const Effect42Data c = part(effect, static_cast<int32_t>(n) + 1);
      EXPECT_EQ(c.x(), m.x);
      EXPECT_EQ(c.y(), m.y);
      EXPECT_EQ(c.z(), m.z);
      EXPECT_EQ(c.velocity_y(), m.vy);
      EXPECT_EQ(c.piece_x(), m.px);
      EXPECT_EQ(c.piece_y(), m.py);
      EXPECT_EQ(c.piece_z(), m.pz);
      EXPECT_EQ(c.piece_velocity_x(), m.pvx);
      EXPECT_EQ(c.piece_velocity_y(), m.pvy);
      EXPECT_EQ(c.piece_velocity_z(), m.pvz);
      EXPECT_EQ(c.alpha(), 255) << "the cells' own alpha stays";
    }
  }
  EXPECT_TRUE(bounced);
  EXPECT_EQ(box.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BreakingBox, ShortLivesEndAndFadeAtOnce) {
  const EffectObject none = spawn({16.0f, 16.0f, 16.0f}, 0, 0);
  const EffectObject short_lived = spawn({16.0f, 16.0f, 16.0f}, 0, 24);
  step();
  EXPECT_FALSE(live(none)) << "a life of 0 ends on the first update";
  ASSERT_TRUE(live(short_lived));
  EXPECT_EQ(part(short_lived, 0).alpha(), 230);
}

// Below the floor: a piece or puff moving down is put on it and turned; one moving up is left.
TEST_F(BreakingBox, OnlyWhatFallsBelowTheFloorIsPutOnIt) {
  const EffectObject effect = spawn({16.0f, 8.0f, 8.0f});  // two cells, floor -4
  const Effect42Data down = part(effect, 1), up = part(effect, 2);
  for (const Effect42Data c : {down, up}) {
    c.velocity_x() = 0.0f;
    c.velocity_z() = 0.0f;
    c.piece_velocity_x() = 0.0f;
    c.piece_velocity_z() = 0.0f;
    c.y() = -10.0f;
    c.piece_y() = -10.0f;
  }
  down.velocity_y() = -2.0f;
  down.piece_velocity_y() = -2.0f;
  up.velocity_y() = 8.0f;
  up.piece_velocity_y() = 8.0f;
  step();
  EXPECT_EQ(down.y(), -4.0f);
  EXPECT_EQ(down.velocity_y(), static_cast<float>(-1.0 * kPuffBounce));
  EXPECT_EQ(down.piece_y(), -4.0f);
  EXPECT_EQ(down.piece_velocity_y(), static_cast<float>(-3.5 * kPieceBounce));
  EXPECT_EQ(up.y(), -10.0f + 4.0f);
  EXPECT_EQ(up.velocity_y(), 4.0f);
  EXPECT_EQ(up.piece_y(), -10.0f + 6.5f) << "still below the floor, moving up";
  EXPECT_EQ(up.piece_velocity_y(), 6.5f);
}

TEST_F(BreakingBox, ARenderQueuesItsDrawInTheWorldsOrderAsASubList) {
  const EffectObject effect = spawn({16.0f, 16.0f, 16.0f});
  const DrawQueueEntry entry = call::effect_42_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_42_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// A two-cell box of kind 2 drawn, command by command: the origin, the object, the pieces
// tumbling by the life, the puffs' set-up, the puffs facing the camera in their alpha.
TEST_F(BreakingBox, TheDrawShowsTheObjectThePiecesAndThePuffs) {
  const EffectObject effect = spawn({16.0f, 8.0f, 8.0f}, 2, 30, 2.0f);
  step();
  const Effect42Data box = part(effect, 0);
  box.alpha() = 128;
  part(effect, 1).alpha() = 200;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xDE000000, 0x0A002345});
  for (uint32_t i = 1; i <= 2; ++i) {
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, piece_list(2)});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xDE000000, puff_setup(2)});
  for (uint32_t i = 1; i <= 2; ++i) {
    expected.push_back({0xFA000000, i == 1 ? 0xFFFFFF64u : 0xFFFFFF80u});  // 200 x 128 / 255, then 255 x 128 / 255
    expected.push_back({0xDA380000, matrix_slot(2 + i)});
    expected.push_back({0xDE000000, puff_list(2)});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(list.size(), 2u + 1 + 1 + 3 * 2 + 1 + 4 * 2 + 1);
  EXPECT_EQ(data::matrix_slot_count(rdram), 5);

  const FixedMatrix origin(rdram, matrix_slot(0));
  EXPECT_EQ(origin.element(3, 0), kCx);
  EXPECT_EQ(origin.element(3, 1), kCy);
  EXPECT_EQ(origin.element(3, 2), kCz);
  // Piece 1 at its position, turned by (4 x 29 + 130, 4 x 29 - 40, 4 x 29 + 80), scaled 1.0.
  const Effect42Data first = part(effect, 1);
  const FixedMatrix piece(rdram, matrix_slot(1));
  FloatMatrix turned(rdram, 0x80530000);
  call::mtx_f_rotate_euler(rdram, turned, 246.0f, 76.0f, 196.0f, 1.0f, first.piece_x(), first.piece_y(),
                           first.piece_z());
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t c = 0; c < 4; ++c)
      EXPECT_NEAR(piece.element(static_cast<int>(r), static_cast<int>(c)),
                  turned.m(static_cast<int>(r), static_cast<int>(c)).get(), 1e-3f)
          << r << c;
  EXPECT_NEAR(piece.element(3, 1), first.piece_y(), 1e-3f);
  // Puff 1: camera yaw 0, so just its size and position.
  const FixedMatrix puff(rdram, matrix_slot(3));
  EXPECT_NEAR(puff.element(0, 0), box.puff_size(), 1e-3f);
  EXPECT_NEAR(puff.element(1, 1), box.puff_size(), 1e-3f);
  EXPECT_NEAR(puff.element(0, 2), 0.0f, 1e-3f);
  EXPECT_NEAR(puff.element(3, 0), first.x(), 1e-3f);
  EXPECT_NEAR(puff.element(3, 1), first.y(), 1e-3f);
}

// The puffs turn against the camera; a kind past the tables draws with the last kind's lists.
TEST_F(BreakingBox, ThePuffsFaceTheCameraAndLargerKindsTakeTheLastLists) {
  const EffectObject effect = spawn({8.0f, 8.0f, 8.0f}, 5, 30, 1.0f);
  cameras(rdram, 0).yaw() = 90.0f;
  const std::vector<gbi::Command> list = draw_alone(effect);
  ASSERT_EQ(list.size(), 2u + 1 + 1 + 3 + 1 + 4 + 1);
  EXPECT_EQ(list[5].w1, piece_list(2));
  EXPECT_EQ(list[7].w1, puff_setup(2));
  EXPECT_EQ(list[10].w1, puff_list(2));
  const FixedMatrix puff(rdram, matrix_slot(2));
  EXPECT_NEAR(puff.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(puff.element(0, 2)), 1.0f, 1e-3f);
  EXPECT_NEAR(puff.element(1, 1), 1.0f, 1e-3f);
}

// The two routines nothing calls get the caller's arguments and give back their result.
TEST_F(BreakingBox, TheOtherCallThroughsPassTheirArgumentsOn) {
  spawn({8.0f, 8.0f, 8.0f});  // the overlay resident
  EXPECT_EQ(call::effect_42_call_extern_b(rdram, 1u, 20u, 300u, 4000u), 4321u);
  EXPECT_EQ(call::effect_42_call_extern_c(rdram, 5u, 6u, 7u, 8u), 26u);
  asked_ids.clear();
  the_box = {1.0f, 2.0f, 3.0f};
  const addr_t out = 0x80520000;
  call::effect_42_get_bounds(rdram, 0x7FFF1234, out, out + 4, out + 8, out + 12, out + 16, out + 20);
  EXPECT_EQ(asked_ids, (std::vector<int32_t>{0x1234}));
  const float expected[] = {kCx, kCy, kCz, 1.0f, 2.0f, 3.0f};
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(guest::load<float>(rdram, out + 4 * i), expected[i]);
}

}  // namespace
}  // namespace breaking_box_test
}  // namespace game
