// The swirling column (effect 0x67) spawned through the effect system from its overlay on
// a test cartridge: the rings' widths and random orbits, the column rising from a still
// point and trailing a moving one with its tilts held within 90 degrees, the fade in and
// out, the scrolls' wrap past 64, and the draw: the two rings' vertices and the triangle
// block inside the list, the seven tube segments with their matrices and tile windows, and
// the segment list skipped where it stands and called once under the colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/swirling_column.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace swirling_column_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge.
constexpr double kWidthStep = 0.25, kOrbitUnit = 0.1, kScroll0Step = 16.0, kScroll1Step = 30.0;

// The fixture places the effect's code and its four doubles on the cartridge and gives access to
// the single part that holds the rings. The part is a view of guest memory, so it shows each
// step's result, and moving c.x() between steps moves the point that the column follows.
class SwirlingColumn : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSwirlingColumnEffectId, kSwirlingColumnSection.value, 0xE00CE000, call::effect_67_main.address);
    overlay_double(data::effect_67_width_step.address, kWidthStep);
    overlay_double(data::effect_67_orbit_unit.address, kOrbitUnit);
    overlay_double(data::effect_67_scroll0_step.address, kScroll0Step);
    overlay_double(data::effect_67_scroll1_step.address, kScroll1Step);
  }
  EffectObject spawn(float scale, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_67(rdram, 2, 10.0f, 20.0f, 30.0f, scale, duration));
  }
  Effect67Part part(EffectObject effect) const { return effect_part<Effect67Part>(rdram, effect, 0); }
};

TEST_F(SwirlingColumn, TheEntryStacksTheRingsOnThePointWithRandomOrbits) {
  for (const int32_t duration : {0, 50}) {
    SCOPED_TRACE(duration);
    // The list of requested ranges is emptied so that this round's draws count from 0 and can be
    // compared as a whole.
    testing::rand_asked().clear();
    const EffectObject effect = spawn(1.5f, duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kSwirlingColumnEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect67Part c = part(effect);
    EXPECT_EQ(c.kind(), 2);
    EXPECT_EQ(c.x(), 10.0f);
    EXPECT_EQ(c.time_left(), duration > 0 ? duration : 1000);
    EXPECT_EQ(c.age(), 0);
    EXPECT_EQ(c.alpha(), 0);
    EXPECT_EQ(c.prim_rgb(0), 255);
    EXPECT_EQ(c.prim_rgb(2), 255);
    EXPECT_EQ(c.env_rgb(0), 255);
    EXPECT_EQ(c.env_rgb(1), 255);
    EXPECT_EQ(c.env_rgb(2), 235);
    EXPECT_EQ(c.scale(), 1.5f);
    std::vector<int32_t> asked;
    for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
      SCOPED_TRACE(k);
      // A ring draws its angle, speed and radius in this order before the next ring draws
      // anything. A different order would give the rings other values from the same random
      // numbers.
      asked.insert(asked.end(), {360, 100, 30});
      EXPECT_EQ(c.ring_x(k), 10.0f);
      EXPECT_EQ(c.ring_y(k), 20.0f);
      EXPECT_EQ(c.ring_z(k), 30.0f);
      // The widths grow by a quarter per ring from the bottom up: 1.0, 1.25, 1.5 and so on.
      EXPECT_EQ(c.width(k), 1.0f + 0.25f * static_cast<float>(k));
      // Ring k's draws are numbers 3k to 3k + 2 of the scripted integer: n / 2 + draw.
      const auto draw = static_cast<int32_t>(3 * k);
      // Ring 0 draws 180, 51 and 17, giving an angle of 180, a speed of 5.1 + 2 = 7.1 and a radius
      // of 1.7. From ring 5 on the third draw would pass its range, hence the limit of 30.
      EXPECT_EQ(c.orbit_angle(k), static_cast<float>(180 + draw));
      EXPECT_EQ(c.orbit_speed(k), static_cast<float>((50 + draw + 1) * kOrbitUnit + 2.0));
      EXPECT_EQ(c.orbit_radius(k), static_cast<float>(std::min(15 + draw + 2, 30) * kOrbitUnit));
      EXPECT_EQ(c.tilt(k), 0.0f);
    }
    EXPECT_EQ(testing::rand_asked(), asked);
    EXPECT_EQ(c.spin(), 0.0f);
    EXPECT_EQ(c.scroll0(), 0.0f);
    EXPECT_EQ(c.scroll1(), 0.0f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_67_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_67_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(SwirlingColumn, TheColumnRisesFromAStillPointAndTrailsAMovingOne) {
  const EffectObject effect = spawn(2.0f, 0);
  const Effect67Part c = part(effect);
  step();
  EXPECT_EQ(c.ring_y(0), 20.0f);
  // A higher ring takes the height that the ring below had before this update, plus one step. As
  // the rings start at the same height, they first rise together and spread out only over the
  // following updates.
  for (uint32_t k = 1; k < kSwirlingColumnRings; ++k)
    EXPECT_EQ(c.ring_y(k), 30.0f) << "one step of 5 x 2 above the point";
  // Ring k needs k updates to reach its place, so the seventh update is the one that finishes a
  // column of seven segments.
  step(6);
  for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
    EXPECT_EQ(c.ring_y(k), 20.0f + 10.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(c.tilt(k), 0.0f) << k;
  }
  // The tilt is four times the sideways move, 5 x 4 = 20 degrees. Ring 1 takes the point's new x
  // in the same update, while ring 2 still gets what ring 1 held before.
  c.x() = 15.0f;  // 5 to the side: ring 1 tilts by 20
  step();
  EXPECT_EQ(c.ring_x(0), 15.0f);
  EXPECT_EQ(c.ring_x(1), 15.0f);
  EXPECT_EQ(c.tilt(1), 20.0f);
  EXPECT_EQ(c.ring_x(2), 10.0f);
  EXPECT_EQ(c.tilt(2), 0.0f);
  // The move of 85 would give 340 degrees without the limit. The same update hands ring 1's
  // earlier x and tilt on to ring 2.
  c.x() = 100.0f;  // 85 further: held at 90
  step();
  EXPECT_EQ(c.tilt(1), 90.0f);
  EXPECT_EQ(c.tilt(2), 20.0f) << "the older ring inherits the first move a frame later";
  EXPECT_EQ(c.ring_x(2), 15.0f);
  c.x() = -100.0f;
  step();
  EXPECT_EQ(c.tilt(1), -90.0f);
  EXPECT_EQ(c.tilt(0), 0.0f) << "ring 0 never tilts";
  // Ten updates have run by now, at 10 degrees of spin each.
  EXPECT_EQ(c.spin(), 100.0f);
  for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
    const auto draw = static_cast<int32_t>(3 * k);
    const float speed = static_cast<float>((50 + draw + 1) * kOrbitUnit + 2.0);
    float angle = static_cast<float>(180 + draw);
    // The speed is added ten times instead of being multiplied by ten, because the float rounding
    // of the two can differ and the comparison is exact.
    for (int n = 0; n < 10; ++n)
      angle += speed;
    EXPECT_EQ(c.orbit_angle(k), angle) << k;
  }
}

TEST_F(SwirlingColumn, ItFadesInAndOutAndWrapsItsScrolls) {
  const EffectObject effect = spawn(1.0f, 30);
  const Effect67Part c = part(effect);
  // The scrolls: 16, 32, 48, 64 (kept), 80 -> 16; 30, 60, 90 -> 26, 56, 86 -> 22.
  const float scroll0[5] = {16, 32, 48, 64, 16}, scroll1[5] = {30, 60, 26, 56, 22};
  for (int32_t age = 1; age <= 30; ++age) {
    SCOPED_TRACE(age);
    step();
    const int32_t left = 30 - age;
    // With a duration of 30 the fades meet: age 15 gives 255 while 15 frames are left, and age 16
    // goes straight to 14 x 16 = 224.
    const int32_t alpha = age < 16 ? age * 16 + 15 : left < 16 ? left * 16 : 255;
    EXPECT_EQ(c.alpha(), alpha);
    if (age <= 5) {
      EXPECT_EQ(c.scroll0(), scroll0[age - 1]);
      EXPECT_EQ(c.scroll1(), scroll1[age - 1]);
    }
  }
  EXPECT_EQ(c.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SwirlingColumn, AnEarlyEndRequestStillFadesInWhileTheAgeIsBelowSixteen) {
  const EffectObject effect = spawn(1.0f, 0);
  const Effect67Part c = part(effect);
  // Three updates leave the age at 4 when the request is taken, still inside the fade-in. The
  // request shortens the time left but does not change which fade wins.
  step(3);
  request_end(effect);
  step();
  EXPECT_EQ(c.time_left(), 15);
  EXPECT_EQ(c.alpha(), 79) << "4 x 16 + 15 wins over 15 x 16";
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SwirlingColumn, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(1.0f, 0);
  const DrawQueueEntry entry = call::effect_67_render(rdram, effect);
  // The entry must carry the mirrored flag, so the test looks for the bit being set, whatever
  // other flags are there.
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_67_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// These tests set the record by hand, draw once and read the result by address. Addresses suit
// this list better than positions, since it contains vertices, a triangle block and a segment list
// that are jumped over and called from elsewhere.
class SwirlingColumnDraw : public SwirlingColumn {
 protected:
  gbi::Command at(addr_t a) const { return {guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)}; }
  // The record laid out for a draw: the rings at (k, 2k, 3k), untilted, not turned,
  // without orbits, ring 0 twice as wide.
  Effect67Part laid_out(int32_t time_left, int32_t alpha) {
    const EffectObject effect = spawn(1.0f, 0);
    drawn = effect;
    const Effect67Part c = part(effect);
    c.time_left() = time_left;
    c.alpha() = alpha;
    // The scrolls enter the tile windows multiplied by four, so quarters such as 10.5 and 3.25
    // come out as whole numbers.
    c.scroll0() = 10.5f;  // S0 = 42
    c.scroll1() = 3.25f;  // S1 = 13
    c.spin() = 0.0f;
    for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
      // The three coordinates grow at different rates, so swapped axes would be noticed in the
      // matrices.
      c.ring_x(k) = static_cast<float>(k);
      c.ring_y(k) = static_cast<float>(2 * k);
      c.ring_z(k) = static_cast<float>(3 * k);
      c.width(k) = k == 0 ? 2.0f : 1.0f;
      c.orbit_radius(k) = 0.0f;
      c.tilt(k) = 0.0f;
    }
    // The list and the matrix slots start from fixed places, which lets the tests name slots from
    // 0 and compute addresses from kEffectList.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_67_appendGfx(rdram, effect);
    return c;
  }
  // The effect is kept because the expected opening commands are built from it after laid_out()
  // has returned the part.
  EffectObject drawn{rdram, 0};
};

TEST_F(SwirlingColumnDraw, TheListHoldsTheRingsTrianglesAndSegmentsInPlace) {
  // With 500 frames left the fade-out widening is not active, so the ring matrices show the plain
  // widths.
  laid_out(500, 0xC8);
  const addr_t base = testing::kEffectList;
  const std::vector<gbi::Command> open = opening(drawn);
  EXPECT_EQ(at(base), open[0]);
  EXPECT_EQ(at(base + 8), open[1]);
  EXPECT_EQ(at(base + 16), (gbi::Command{0xDA380002, matrix_slot(0)}));
  EXPECT_EQ(at(base + 24), (gbi::Command{0xDE000000, 0x09000400}));
  const addr_t vertex_jump = base + 32, v = vertex_jump + 8;
  // The jump passes its own 8 bytes and 32 vertices of 16 bytes, 0x208 in all.
  EXPECT_EQ(at(vertex_jump), (gbi::Command{0xDE010000, vertex_jump + 0x208}));
  // Vertex 6 at 144 degrees, x = 100 cos, z = 100 sin, truncated; its upper twin.
  const SpriteVertex lower(rdram, v + 16 * 6), upper(rdram, v + 16 * 22);
  EXPECT_EQ(lower.x(), static_cast<int16_t>(100.0f * cos_deg(144.0f)));
  EXPECT_EQ(lower.x(), -80);
  EXPECT_EQ(lower.z(), 58);
  EXPECT_EQ(lower.y(), 0);
  // The texture position grows by 128 per vertex on the lower ring and by 512 on the upper one: 6
  // x 128 = 768 and 6 x 512 = 3072.
  EXPECT_EQ(lower.s(), 768);
  EXPECT_EQ(lower.t(), 0);
  EXPECT_EQ(upper.x(), -80);
  EXPECT_EQ(upper.z(), 58);
  EXPECT_EQ(upper.s(), 3072);
  EXPECT_EQ(upper.t(), 1024);
  EXPECT_EQ(SpriteVertex(rdram, v).x(), 100);
  // The closing vertex has the position of vertex 0 but its own texture position. Sharing vertex 0
  // would make the texture run backwards across the last side.
  EXPECT_EQ(SpriteVertex(rdram, v + 16 * 15).x(), 100) << "vertex 15 closes the ring at 360 degrees";
  EXPECT_EQ(SpriteVertex(rdram, v + 16 * 15).z(), 0);

  const addr_t triangle_jump = v + 512, tris = triangle_jump + 8;
  // The jump covers fifteen triangle commands and the end command, 16 x 8 bytes, after its own 8.
  EXPECT_EQ(at(triangle_jump), (gbi::Command{0xDE010000, triangle_jump + 0x88}));
  EXPECT_EQ(at(tris), (gbi::Command{0x06200200, 0x00202202})) << "(16, 1, 0) and (16, 17, 1)";
  EXPECT_EQ(at(tris + 8 * 14), (gbi::Command{0x063C1E1C, 0x003C3E1E})) << "(30, 15, 14) and (30, 31, 15)";
  EXPECT_EQ(at(tris + 8 * 15), (gbi::Command{0xDF000000, 0}));

  const addr_t scale_at = tris + 128;
  EXPECT_EQ(at(scale_at), (gbi::Command{0xDA380000, matrix_slot(1)}));
  // One command is left free before the segment list for a branch whose target depends on where
  // that list ends.
  const addr_t reserved = scale_at + 8, segments = reserved + 8;
  // Each segment: two matrices with their rings' vertices, the two tile windows and the
  // triangle block: 9 commands.
  const uint32_t tile0[2][2] = {{0xF202A000, 0x001A407C}, {0xF203A000, 0x001E407C}};
  const uint32_t tile1[2][2] = {{0xF200D000, 0x0113007C}, {0xF2015000, 0x0115007C}};
  for (uint32_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const addr_t s = segments + 72 * k;
    EXPECT_EQ(at(s), (gbi::Command{0xDA380000, matrix_slot(2 + 2 * k)}));
    // The lower ring fills vertex places 0 to 15 and the upper ring 16 to 31, as the shared
    // triangle block expects. Vertices are transformed when they are loaded, so each matrix can be
    // popped right after its load, before the triangles are drawn.
    EXPECT_EQ(at(s + 8), (gbi::Command{0x01010020, v}));
    EXPECT_EQ(at(s + 16), (gbi::Command{0xD8380002, 0x40}));
    EXPECT_EQ(at(s + 24), (gbi::Command{0xDA380000, matrix_slot(3 + 2 * k)}));
    EXPECT_EQ(at(s + 32), (gbi::Command{0x01010040, v + 256}));
    EXPECT_EQ(at(s + 40), (gbi::Command{0xD8380002, 0x40}));
    if (k < 2) {
      EXPECT_EQ(at(s + 48), (gbi::Command{tile0[k][0], tile0[k][1]}));
      EXPECT_EQ(at(s + 56), (gbi::Command{tile1[k][0], tile1[k][1]}));
    }
    EXPECT_EQ(at(s + 64), (gbi::Command{0xDE000000, tris}));
  }
  const addr_t end = segments + 72 * 7;
  EXPECT_EQ(at(end), (gbi::Command{0xDF000000, 0}));
  EXPECT_EQ(at(reserved), (gbi::Command{0xDE010000, end + 8})) << "the segment list is skipped where it stands";
  // Face culling is switched off first, so the inside of the tube is drawn as well. The primitive
  // alpha is half of the record's, 0xC8 / 2 = 0x64. The two pops undo the pushes of the whole
  // scale and of the first matrix.
  const std::vector<gbi::Command> tail = {{0xD9FFF9FF, 0},        {0xFA000000, 0xFFFFFF64}, {0xFB000000, 0xFFFFEB20},
                                          {0xDE000000, segments}, {0xD8380002, 0x40},       {0xD8380002, 0x40}};
  for (uint32_t i = 0; i < tail.size(); ++i)
    EXPECT_EQ(at(end + 8 + 8 * i), tail[i]) << i;
  EXPECT_EQ(data::display_list_head(rdram), end + 8 + 8 * tail.size());
  // Two matrices for the whole and two for each of the seven segments make 16.
  EXPECT_EQ(data::matrix_slot_count(rdram), 16);

  // The scale of the whole: 0.1. Segment 0's lower ring: twice as wide, at 10 x ring 0;
  // its upper ring at 10 x ring 1.
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(1)).element(0, 0), 0.1f, 1e-3f);
  const FixedMatrix lower_ring(rdram, matrix_slot(2)), upper_ring(rdram, matrix_slot(3));
  // The width scales x and z but not y, so a wide ring stays flat at its height.
  EXPECT_NEAR(lower_ring.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(lower_ring.element(1, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(lower_ring.element(2, 2), 2.0f, 1e-3f);
  EXPECT_NEAR(lower_ring.element(3, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(upper_ring.element(0, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(upper_ring.element(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(upper_ring.element(3, 1), 20.0f, 1e-3f);
  EXPECT_NEAR(upper_ring.element(3, 2), 30.0f, 1e-3f);
}

// In the last 16 frames the lower ring of every segment widens by (127 - alpha / 2) x 0.02.
TEST_F(SwirlingColumnDraw, FadingOutWidensTheLowerRings) {
  // Ten frames left is inside the fade-out, and an alpha of 0x40 gives 127 - 32 = 95 steps of
  // 0.02, an extra width of 1.9.
  laid_out(10, 0x40);
  const FixedMatrix lower_ring(rdram, matrix_slot(2)), upper_ring(rdram, matrix_slot(3));
  EXPECT_NEAR(lower_ring.element(0, 0), 2.0f + 95 * 0.02f, 1e-3f);
  EXPECT_NEAR(lower_ring.element(1, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(upper_ring.element(0, 0), 1.0f, 1e-3f) << "the upper ring keeps its width";
  // Slot 4 is the lower ring of segment 1. It starts from width 1.0 and gains the same 1.9.
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(4)).element(0, 0), 1.0f + 1.9f, 1e-3f);
}

TEST_F(SwirlingColumnDraw, AnOrbitMovesBothRingsOfASegmentByTheLowerRingsOrbit) {
  // The record is set up here instead of through laid_out(), which draws at once and clears the
  // orbits.
  const EffectObject effect = spawn(1.0f, 0);
  const Effect67Part c = part(effect);
  for (uint32_t k = 0; k < kSwirlingColumnRings; ++k) {
    c.ring_x(k) = 0.0f;
    c.ring_y(k) = 0.0f;
    c.ring_z(k) = 0.0f;
    c.width(k) = 1.0f;
    c.tilt(k) = 0.0f;
    // With every ring at the origin and an orbit on ring 0 alone, a shift in a matrix can come
    // only from that orbit.
    c.orbit_radius(k) = k == 0 ? 2.0f : 0.0f;
    c.orbit_angle(k) = 90.0f;
  }
  c.spin() = 0.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_67_appendGfx(rdram, effect);
  // Radius 10 x 2 at 90 degrees: 20 along x for both rings of segment 0, none for segment 1.
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(2)).element(3, 0), 20.0f, 1e-3f);
  // The upper ring of segment 0 is ring 1, whose own radius is 0. It still moves by 20, so the two
  // ends of a segment stay in line.
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(3)).element(3, 0), 20.0f, 1e-3f);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(3)).element(3, 2), 0.0f, 1e-3f);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(4)).element(3, 0), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace swirling_column_test
}  // namespace game
