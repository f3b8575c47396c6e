// NPC drawing: the requests queued per camera pass, the sprite's model matrix against a
// host model of its steps, the facing over a table of headings, the mirror, reflection
// and trail images, and the queue drawing them in depth order.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "entities_models/model_colors.h"
#include "game_data/matrix.h"
#include "game_states/npc_draw.h"
#include "game_states/npc_imgfx.h"
#include "npc_fixture.h"
#include "system_library/rotation.h"

namespace game::npc_testing {
namespace npc_draw_test {
namespace {

// Row-vector 4 × 4 matrices, as the game's: points multiply on the left.
struct Mat {
  // The default value is the identity, so the builders below set just the cells that differ from
  // it.
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // With row vectors the left factor acts first: in a * b a point goes through a, then through b.
  // The expected products in the tests therefore read left to right in the order the steps act on
  // the sprite.
  Mat operator*(const Mat& b) const {
    Mat r;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        // The result starts as an identity too, so each cell has to be zeroed before the sum;
        // otherwise the diagonal would come out one too large.
        r.m[i][j] = 0;
        for (int k = 0; k < 4; ++k)
          r.m[i][j] += m[i][k] * b.m[k][j];
      }
    }
    return r;
  }
};
Mat translation(double x, double y, double z) {
  Mat t;
  // The offset sits in the last row because a row vector's fourth component, 1, picks that row up.
  t.m[3][0] = x;
  t.m[3][1] = y;
  t.m[3][2] = z;
  return t;
}
Mat scaling(double x, double y, double z) {
  Mat s;
  s.m[0][0] = x;
  s.m[1][1] = y;
  s.m[2][2] = z;
  return s;
}
// The rotation that turns points by `degrees` about the axis, right-handed.
Mat rotation(double degrees, int axis) {
  const double a = degrees * std::numbers::pi / 180.0, s = std::sin(a), c = std::cos(a);
  Mat r;
  // Taking the two other axes in cyclic order keeps the sign right for all three. For axis 1 they
  // are i = 2 and j = 0, so 90 degrees gives m[2][0] = 1 and turns +z into +x.
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  r.m[i][i] = c;
  r.m[i][j] = s;
  r.m[j][i] = -s;
  r.m[j][j] = c;
  return r;
}

// The recorded matrix is a flat array of 16 values, row after row. A tolerance of 0.0 demands
// equal values, which suits matrices made without the sine table.
void expect_matrix(const RecordedCall& call, const Mat& expected, double tolerance = 2e-3) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(call.matrix[4 * r + c], expected.m[r][c], tolerance) << "m(" << r << ", " << c << ")";
  }
}

class NpcDraw : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    // Under the identity camera w is 1, which lies outside this band, so NPCs are queued unless a
    // test changes the camera.
    data::npc_clip_w_lower(rdram) = -0.5;
    data::npc_clip_w_upper(rdram) = 0.5;
    // Index 0 of a pair feeds the test for a scale of one, index 1 the matrix itself. With 1.0 in
    // both, a sprite's size comes from the NPC's own scale alone.
    for (int i = 0; i < 2; ++i) {
      data::npc_scale_factors(rdram, i) = 1.0;
      data::npc_mirror_scale_factors(rdram, i) = 1.0;
      data::npc_reflection_scale_factors(rdram, i) = 1.0;
    }
    data::npc_trail_scale_factor(rdram) = 1.0;
    // Gives the callback address a recorder in place of a guest function, so that a test can store
    // it in an NPC and find the call with calls_to.
    recomp::overlays::replace_function(kDrawCallback, &record_call<kDrawCallback, -1>);
  }
  static constexpr addr_t kDrawCallback = 0x80402000;

  // Views entry i, 16 bytes each, in the buffer the index names at the time of the call. Entries
  // lie in the order they were queued, not in drawing order.
  DrawQueueEntry entry(int32_t i) {
    return DrawQueueEntry(
        rdram, data::render_queue_buffers(rdram, data::render_queue_buffer(rdram)) + 16u * static_cast<uint32_t>(i));
  }
};

TEST_F(NpcDraw, QueuedRequestsCarryTheDepthTheAlphaAndTheDrawFunctions) {
  // The identity camera: clip (x, y, z, 1), depth 5000 z + 5000 within 0..10000.
  const NpcRecord near = make_npc(0, 0.0f, 0.0f, -0.5f), far = make_npc(0, 0.0f, 0.0f, 2.0f);
  // At z = -3 the depth would be -10000 and is clamped to 0; at z = 2 it would be 15000 and is
  // clamped to 10000.
  const NpcRecord behind = make_npc(0, 0.0f, 0.0f, -3.0f), trailing = make_npc(kNpcBlendAlpha, 0.0f, 0.0f, 0.25f);
  npc_enable_motion_trail(rdram, trailing);
  // A render mode of its own gives this NPC another depth base, which shows that the key follows
  // the mode.
  far.render_mode() = 22;
  set_model_blend_color(rdram, 1, 2, 3, 255);  // alpha 255 - 255: not queued, but its trail is
  // The 7 is a marker: if queueing worked out an alpha for one of these, it would be overwritten.
  for (const uint32_t hidden : {kNpcDisabled, kNpcNoSprite, kNpcFrozen, kNpcNotDrawn})
    make_npc(hidden, 0.0f, 0.0f, 0.0f).frame_alpha() = 7;
  queue_npc_draws(rdram);
  // Three sprites and one trail; the fully faded sprite itself adds no entry.
  ASSERT_EQ(data::render_queue_count(rdram), 4);
  const struct {
    NpcRecord npc;
    int32_t mode;
    // This is the depth negated, so that taking it from the base adds the depth: z = -0.5 gives
    // depth 2500, stored here as -2500.
    int32_t distance;
    addr_t function;
  } expected[] = {{near, 13, -2500, call::draw_queued_npc.address},
                  {far, 22, -10000, call::draw_queued_npc.address},
                  {behind, 13, 0, call::draw_queued_npc.address},
                  {trailing, kNpcTrailRenderMode, -6250, call::draw_queued_npc_trail.address}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entry(i).flags(), kDrawQueuePushed);
    EXPECT_EQ(entry(i).argument(), expected[i].npc.address());
    EXPECT_EQ(entry(i).draw_function(), expected[i].function);
    EXPECT_EQ(entry(i).depth_key(), data::render_mode_depth_base(rdram, expected[i].mode) - expected[i].distance);
  }
  EXPECT_EQ(near.frame_alpha(), 255);
  EXPECT_EQ(trailing.frame_alpha(), 0);
  // The visible NPCs were created first and hold list indices 0 to 3, so the hidden ones follow at
  // 4 to 7. Creating another NPC before them would shift this range.
  for (int i = 4; i < 8; ++i)
    EXPECT_EQ(npc_by_list_index(rdram, i).frame_alpha(), 7) << "hidden NPCs are not looked at";
}

TEST_F(NpcDraw, NpcsInTheClipBandAreNotQueuedAndKeepTheirAlpha) {
  // w := y: an NPC at the camera's plane has w 0, inside the band.
  const FloatMatrix camera = cameras(rdram, 0).projection();
  // For a row vector w is the sum of x, y, z and 1 times the last column. Clearing m(3, 3) and
  // setting m(1, 3) leaves w = y.
  camera.m(3, 3) = 0.0f;
  camera.m(1, 3) = 1.0f;
  // A height of 0.4 lies within -0.5 to 0.5, while 0.5 is exactly the upper bound.
  const NpcRecord inside = make_npc(0, 0.0f, 0.4f, 0.0f), edge = make_npc(0, 0.0f, 0.5f, 0.0f);
  inside.frame_alpha() = 9;
  queue_npc_draws(rdram);
  ASSERT_EQ(data::render_queue_count(rdram), 1) << "the band's bounds are outside it";
  EXPECT_EQ(entry(0).argument(), edge.address());
  EXPECT_EQ(inside.frame_alpha(), 9);
}

TEST_F(NpcDraw, TheModelMatrixIsBuiltFromTheNpcsSteps) {
  const NpcRecord npc = make_npc(kNpcUpsideDown, 10.0f, 20.0f, -30.0f);
  npc.draw_callback() = kDrawCallback;
  // Adds to the height in the final translation only: 20 + 5 = 25.
  npc.draw_offset_y() = 5;
  npc.pivot_height() = 8.0f;
  npc.rotation().x() = 15.0f;
  npc.rotation().y() = 30.0f;
  npc.rotation().z() = 45.0f;
  npc.draw_offset_x2() = 2.0f;
  npc.draw_offset_y2() = 3.0f;
  npc.scale().x() = 2.0f;
  npc.scale().y() = 1.5f;
  npc.draw_scale_y() = 1.2f;
  draw_queued_npc(rdram, npc);
  const auto renders = calls_to(call::npc_sprite_render.address);
  ASSERT_EQ(renders.size(), 1u);
  // The step put in front last acts first on the sprite.
  const Mat expected = scaling(2.0, 1.5 * 1.2, 1.0) * translation(2, 3, 0) * translation(0, -8, 0) * rotation(45, 2) *
                       rotation(15, 0) * rotation(30, 1) * translation(0, 8, 0) * scaling(1, -1, 1) *
                       translation(10, 25, -30);
  expect_matrix(renders[0], expected, 1e-2);  // the sine table's steps, through three turns
  EXPECT_EQ(renders[0].word[0], static_cast<uint32_t>(npc.sprite_instance()));
  EXPECT_EQ(renders[0].arg(2), 255);
  // The signal is read back and the NPC's own draw callback runs last.
  EXPECT_EQ(npc.sprite_signal(), npc_sprite_instances(rdram, npc.sprite_instance()).signal());
  const auto callback = calls_to(kDrawCallback);
  ASSERT_EQ(callback.size(), 1u);
  EXPECT_EQ(callback[0].word[0], npc.address());
}

TEST_F(NpcDraw, AScaleThatComesOutAsOneWithTheTestFactorIsLeftOut) {
  data::npc_scale_factors(rdram, 0) = 0.5;  // the test: 2 × 0.5 = 1 on every axis
  data::npc_scale_factors(rdram, 1) = 3.0;  // the matrix, were it used
  const NpcRecord npc = make_npc(0, 1.0f, 2.0f, 3.0f);
  // The loop over one element only gives the scale's accessor a short name; writing through it
  // changes the NPC.
  for (const Vec3f s : {npc.scale()}) {
    s.x() = 2.0f;
    s.y() = 2.0f;
    s.z() = 2.0f;
  }
  draw_queued_npc(rdram, npc);
  // One axis is enough to bring the matrix back: 4 × 0.5 = 2 is not one. All three axes then take
  // the second factor, giving 6, 6 and 12.
  npc.scale().z() = 4.0f;
  draw_queued_npc(rdram, npc);
  const auto renders = calls_to(call::npc_sprite_render.address);
  ASSERT_EQ(renders.size(), 2u);
  // Had the scale been applied, the diagonal would hold 2 × 3 = 6, so a plain translation proves
  // that the first factor alone decides.
  expect_matrix(renders[0], translation(1, 2, 3), 0.0);
  expect_matrix(renders[1], scaling(6, 6, 12) * translation(1, 2, 3), 0.0);
}

TEST_F(NpcDraw, MirrorAndReflectionImagesAndThePlayersSprite) {
  const NpcRecord npc = make_npc(kNpcMirroredZ | kNpcReflectedY, 4.0f, 6.0f, 8.0f);
  npc.draw_offset_y() = 2;
  npc.rotation().y() = 90.0f;
  draw_queued_npc(rdram, npc);
  const auto renders = calls_to(call::npc_sprite_render.address);
  ASSERT_EQ(renders.size(), 3u);
  const Mat turned = Mat{} * rotation(90, 1);
  // The mirror image only moves to the negated z and keeps its turn. The height is 6 + 2 = 8.
  expect_matrix(renders[1], turned * translation(4, 8, -8));
  // The reflection is flipped in y before the move as well as placed at the negated height, -8.
  expect_matrix(renders[2], turned * scaling(1, -1, 1) * translation(4, -8, 8));
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(renders[i].word[0], static_cast<uint32_t>(npc.sprite_instance())) << "no palettes, opaque";
    EXPECT_EQ(renders[i].arg(2), 0);
    EXPECT_EQ(renders[i].word[3], 0u);
    EXPECT_EQ(renders[i].arg(1), renders[0].arg(1)) << "the same yaw";
  }
  // On the player's sprite: slot 1 through the player's renderer, for every image.
  const NpcRecord on_player = npc_by_list_index(rdram, create_npc_on_player_sprite(rdram, create_info(kNpcMirroredZ)));
  // Drops the first NPC's calls, since the last check wants no NPC sprite render at all.
  recorded_calls().clear();
  draw_queued_npc(rdram, on_player);
  const auto player = calls_to(call::player_sprite_render.address);
  // The sprite and its one mirror image.
  ASSERT_EQ(player.size(), 2u);
  for (const RecordedCall& call : player)
    EXPECT_EQ(call.word[0], 0x40000001u);
  EXPECT_TRUE(calls_to(call::npc_sprite_render.address).empty());
}

TEST_F(NpcDraw, NpcsWithoutAnInstanceOrAnimationDrawNoSprite) {
  const NpcRecord counting = make_npc(), still = make_npc(), bare = make_npc(kNpcNoSprite);
  // Each of the three lacks one thing a sprite needs: a valid instance, an animation, or the
  // sprite itself.
  counting.sprite_instance() = -2;
  still.animation() = 0;
  for (const NpcRecord npc : {counting, still, bare})
    draw_queued_npc(rdram, npc);
  EXPECT_TRUE(calls_to(call::npc_sprite_render.address).empty());
}

// Camera yaw, the NPC's yaw, the side it faced, and what the drawing makes of them.
TEST_F(NpcDraw, FacingOverATableOfHeadings) {
  struct Case {
    float camera, yaw;
    int16_t side_before, target_before;
    uint32_t flags;
    int16_t side, target, turn;
    float drawn;
  } cases[] = {
      {0, 10, 0, 0, 0, 1, 180, 160, 340},   // to the right: the flip starts
      {0, 100, 0, 0, 0, 1, 180, -160, 20},  // behind the camera's side: the other way round
      {0, 350, 0, 0, 0, 0, 0, 0, 0},        // to the left, already facing it
      {0, 3, 0, 0, 0, 0, 0, 0, 0},          // within 5 degrees: kept
      {0, 3, 1, 180, 0, 1, 180, 0, 180},    // kept the other way
      {0, 180, 0, 0, 0, 0, 0, 0, 0},        // within 5 of behind: kept
      {0, 270, 1, 180, 0, 0, 0, 160, 160},  // to the left from facing right, 90 off: reversed
      {90, 10, 0, 0, 0, 0, 0, 0, 270},      // relative to a turned camera
      {0, 10, 0, 0, kNpcTurnWithoutFlip, 1, 180, 0, 180},
  };
  // In each row the drawn yaw is target + turn - camera yaw, modulo 360. The first gives 180 + 160
  // - 0 = 340, and the turned camera gives 0 + 0 - 90 = 270.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.camera << " " << c.yaw << " " << c.side_before);
    cameras(rdram, 0).yaw() = c.camera;
    const NpcRecord npc = make_npc(c.flags);
    npc.yaw() = c.yaw;
    npc.facing_side() = c.side_before;
    npc.facing_target() = c.target_before;
    EXPECT_FLOAT_EQ(npc_compute_facing_yaw(rdram, npc), c.drawn);
    EXPECT_EQ(npc.facing_side(), c.side);
    EXPECT_EQ(npc.facing_target(), c.target);
    EXPECT_EQ(npc.turn_angle(), c.turn);
    EXPECT_FLOAT_EQ(npc.drawn_yaw(), c.drawn);
    delete_npc(rdram, npc);
  }
}

TEST_F(NpcDraw, AFlipTurnsTwentyDegreesAFrameForNineFrames) {
  const NpcRecord npc = make_npc();
  npc.yaw() = 350.0f;  // d = -10: side 0, as created
  npc_compute_facing_yaw(rdram, npc);
  npc.yaw() = 10.0f;  // d = +10
  // The first of the nine calls already takes a step: 160 degrees are left of the half turn, drawn
  // as 340. The ninth leaves 0 and draws 180.
  float drawn[9];
  for (float& d : drawn)
    d = npc_compute_facing_yaw(rdram, npc);
  for (int i = 0; i < 9; ++i)
    EXPECT_FLOAT_EQ(drawn[i], 340.0f - 20.0f * static_cast<float>(i)) << i;
  EXPECT_EQ(npc.turn_angle(), 0);
  EXPECT_FLOAT_EQ(npc_compute_facing_yaw(rdram, npc), 180.0f);
}

TEST_F(NpcDraw, FrozenFacingKeepsTheDrawnYaw) {
  const NpcRecord npc = make_npc(kNpcKeepFacing);
  npc.yaw() = 100.0f;
  npc.drawn_yaw() = 42.0f;
  EXPECT_EQ(npc_compute_facing_yaw(rdram, npc), 42.0f);
  EXPECT_EQ(npc.facing_target(), 180) << "the facing fields are still updated";
  // Without the flag the same heading also moves the side to 1, as the table above shows; here it
  // stays behind the target.
  EXPECT_EQ(npc.facing_side(), 0);
  npc.flags() &= ~kNpcKeepFacing;
  // Put back to 0 so that an update, which would make it 180 again, could not go unnoticed.
  npc.facing_target() = 0;
  data::game_flags(rdram) = 0x4000;
  EXPECT_EQ(npc_compute_facing_yaw(rdram, npc), 42.0f);
  EXPECT_EQ(npc.facing_target(), 0) << "with the game's facing freeze nothing is touched";
}

TEST_F(NpcDraw, TheTrailDrawsThreeFadingCopiesFromTheRingAndRestoresTheEffect) {
  const NpcRecord npc = make_npc();
  npc_enable_motion_trail(rdram, npc);
  const NpcTrailBuffer trail(rdram, npc.trail_buffer());
  // Every ring entry gets its own position, so a drawn matrix tells which entry it came from.
  for (int i = 0; i < kNpcTrailLength; ++i) {
    trail.x(i) = static_cast<float>(i);
    trail.y(i) = 100.0f + static_cast<float>(i);
    trail.z(i) = -static_cast<float>(i);
  }
  trail.write_index() = 5;
  // The fraction is dropped on the way to the renderer, which receives 33.
  npc.drawn_yaw() = 33.7f;
  npc.imgfx_kind() = 2;
  draw_queued_npc_trail(rdram, npc);
  const auto renders = calls_to(call::npc_sprite_render.address);
  ASSERT_EQ(renders.size(), 3u);
  // Going back past entry 0 wraps to the end of the ring of 20: 5 - 6 = -1 becomes 19, and 5 - 9 =
  // -4 becomes 16.
  const int expected_index[] = {2, 19, 16};  // 3, 6 and 9 before the write index
  for (int k = 0; k < 3; ++k) {
    const float i = static_cast<float>(expected_index[k]);
    expect_matrix(renders[k], translation(i, 100 + i, -i), 0.0);
    EXPECT_EQ(renders[k].arg(1), 33);
  }
  const auto effects = calls_to(call::npc_sprite_apply_imgfx_simple.address);
  // One fade per copy, then two calls that put the NPC's own effect back.
  ASSERT_EQ(effects.size(), 5u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(effects[k].arg(1), 7);
    EXPECT_EQ(effects[k].arg(2), 255);
    // The copies fade with age: 100, 80, 60.
    EXPECT_EQ(effects[k].arg(5), 100 - 20 * k);
  }
  EXPECT_EQ(effects[3].arg(1), 0) << "the own effect: cleared, then applied again";
  EXPECT_EQ(effects[4].arg(1), 2);
}

TEST_F(NpcDraw, TheQueueDrawsTheNpcsInDepthOrder) {
  // The depths are 6000, 2000 and 9500, so the creation order a, b, c differs from the drawing
  // order b, a, c.
  const NpcRecord a = make_npc(0, 0.0f, 0.0f, 0.2f), b = make_npc(0, 0.0f, 0.0f, -0.6f),
                  c = make_npc(0, 0.0f, 0.0f, 0.9f);
  queue_npc_draws(rdram);
  render_queue_execute(rdram);
  const auto renders = calls_to(call::npc_sprite_render.address);
  ASSERT_EQ(renders.size(), 3u);
  // Keys 1013000 + depth lie in the middle band: smallest first.
  EXPECT_EQ(renders[0].word[0], static_cast<uint32_t>(b.sprite_instance()));
  EXPECT_EQ(renders[1].word[0], static_cast<uint32_t>(a.sprite_instance()));
  EXPECT_EQ(renders[2].word[0], static_cast<uint32_t>(c.sprite_instance()));
  EXPECT_EQ(data::render_task_count(rdram), 3);
  EXPECT_EQ(data::render_queue_count(rdram), 0);
}

}  // namespace
}  // namespace npc_draw_test
}  // namespace game::npc_testing
