// The gliding sprite (effect 0x74) spawned through the effect system from its overlay on
// a test cartridge: the travel's frames and speed from the two points and the speed, the
// colours by kind, the fades and the arrival, the end request, and the draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/gliding_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace gliding_sprite_test {
namespace {

// Each test spawns a sprite through the fixture, advances it with step() and reads its part
// straight from guest memory, or runs its draw and compares the command list word for word. The
// two list addresses here are written into the overlay's data by SetUp and must come back in the
// drawn commands, so a match shows that the draw reads them from the overlay. A sprite moves by a
// fixed speed per update while its life counts down, and life and age together set its alpha.
constexpr uint32_t kShapeList = 0x09000300, kSetupList = 0x09000000;
constexpr guest::addr_t kFacing = 0x80430000;

// A start point, an end point and the distance covered per frame, in the order the spawn takes
// them.
struct Travel {
  float start[3], end[3], speed;
};

class GlidingSprite : public testing::EffectTest {
 protected:
  // The base SetUp runs first, since the placing and the writes below work on the cartridge and
  // memory it prepares.
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kGlidingSpriteEffectId, kGlidingSpriteSection.value, 0xE00E8000, call::effect_74_main.address);
    overlay_word(data::gliding_sprite_shape_list.address, kShapeList);
    overlay_word(data::gliding_sprite_setup_list.address, kSetupList);
    // The draw refers to this matrix by address, so a recognisable address is enough to find it
    // among the commands.
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  // Returns the instance the fixture finds after the spawn, and does not use the spawn call's own
  // result.
  EffectObject spawn(int32_t kind, const Travel& t, float scale = 1.0f) {
    effects::spawn_effect_74(rdram, kind, t.start[0], t.start[1], t.start[2], t.end[0], t.end[1], t.end[2], t.speed,
                             scale);
    return spawned();
  }
  // The part is a view on guest memory, not a snapshot: one taken before step() shows the values
  // after it, and assigning through it changes the effect.
  Effect74Part part(EffectObject effect) const { return effect_part<Effect74Part>(rdram, effect, 0); }
};

TEST_F(GlidingSprite, TheEntryDividesTheTravelIntoWholeFrames) {
  // The frames are length over speed, truncated: 13 / 2 = 6.5 gives 6. The speeds are written as
  // distance times the reciprocal of the frames because they are compared exactly, and a plain
  // division could round differently in the last bit.
  const struct {
    Travel travel;
    int32_t frames;
    float speed[3];
  } cases[] = {
      // Length 10 at 3 a frame: 3 frames of a third each.
      {{{1, 2, 3}, {11, 2, 3}, 3.0f}, 3, {10.0f * (1.0f / 3.0f), 0.0f, 0.0f}},
      // Length 13 at 2: 6 frames.
      {{{0, 0, 0}, {3, -4, 12}, 2.0f}, 6, {3.0f * (1.0f / 6.0f), -4.0f * (1.0f / 6.0f), 12.0f * (1.0f / 6.0f)}},
      // Length 5 at a tiny speed: 5000 frames, which never count down.
      {{{0, 0, 0}, {0, 3, 4}, 0.001f}, 5000, {0.0f, 3.0f * (1.0f / 5000.0f), 4.0f * (1.0f / 5000.0f)}},
      // No travel: no speed, no frames.
      {{{1, 1, 1}, {1, 1, 1}, 2.0f}, 0, {0, 0, 0}},
      {{{0, 0, 0}, {10, 0, 0}, 0.0f}, 0, {0, 0, 0}},
      {{{0, 0, 0}, {10, 0, 0}, -1.0f}, 0, {0, 0, 0}},
      {{{0, 0, 0}, {1, 0, 0}, 2.0f}, 0, {0, 0, 0}},  // half a frame's travel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    const EffectObject effect = spawn(1, c.travel, 2.5f);
    EXPECT_EQ(effect.effect_id(), kGlidingSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect74Part p = part(effect);
    EXPECT_EQ(p.kind(), 1);
    EXPECT_EQ(p.life(), c.frames);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.x(), c.travel.start[0]);
    EXPECT_EQ(p.y(), c.travel.start[1]);
    EXPECT_EQ(p.z(), c.travel.start[2]);
    EXPECT_EQ(p.speed_x(), c.speed[0]);
    EXPECT_EQ(p.speed_y(), c.speed[1]);
    EXPECT_EQ(p.speed_z(), c.speed[2]);
    EXPECT_EQ(p.scale(), 2.5f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_74_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_74_render.address);
    // Each case removes its sprite, so the instances do not pile up from one case to the next.
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(GlidingSprite, TheKindChoosesWarmOrPaleColours) {
  // Kind -1 stands for a value outside 0 to 3 and gets the same pale pair as kinds 1 and 3.
  const struct {
    int32_t kind;
    int32_t prim[3], env[4];
  } cases[] = {
      {0, {215, 215, 185}, {215, 200, 100, 255}},  {2, {215, 215, 185}, {215, 200, 100, 255}},
      {1, {255, 255, 255}, {220, 245, 255, 255}},  {3, {255, 255, 255}, {220, 245, 255, 255}},
      {-1, {255, 255, 255}, {220, 245, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, {{0, 0, 0}, {100, 0, 0}, 1.0f});
    const Effect74Part p = part(effect);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.prim(k), c.prim[k]) << k;
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.env(k), c.env[k]) << k;
    fxlib::destroy_instance(rdram, effect);
  }
}

// A travel of 3 frames: three steps along, the fourth update ends it at the end point; the
// warm kind's fade-out wins over its fade-in.
TEST_F(GlidingSprite, ItTravelsToTheEndAndEndsThere) {
  const EffectObject effect = spawn(0, {{1, 2, 3}, {11, 2, 3}, 3.0f});
  const Effect74Part p = part(effect);
  const float v = 10.0f * (1.0f / 3.0f);
  float x = 1.0f;
  // The fade-out is 16 times the life left: 2, 1 and 0 frames give 32, 16 and 0. The fade-in alone
  // would give 31 after the first update.
  const int32_t alphas[3] = {32, 16, 0};
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    step();
    // Summed step by step like the sprite's own position, so that both gather the same rounding
    // and can be compared exactly; the end point below needs a tolerance.
    x += v;
    EXPECT_EQ(p.x(), x);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.life(), 3 - k);
    EXPECT_EQ(p.alpha(), alphas[k - 1]);
  }
  EXPECT_NEAR(p.x(), 11.0f, 1e-5f);
  // Life 0 is still alive: the sprite ends on the update after the one that brings it to 0.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// On a long travel: the fades by kind, over 16 frames warm and 4 pale.
TEST_F(GlidingSprite, TheFadesTakeSixteenOrFourFrames) {
  // Warm kinds follow 16 x age + 15, so age 1 gives 31; the pale kind follows 64 x age + 63,
  // giving 127, 191 and then 255, where it stays.
  const struct {
    int32_t kind;
    std::vector<int32_t> alphas;  // after updates 1, 2, ...
  } cases[] = {
      {0, {31, 47, 63}},
      {2, {31, 47, 63}},
      {1, {127, 191, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // With 100 frames to go the fade-out is far off, so only the fade-in shows.
    const EffectObject effect = spawn(c.kind, {{0, 0, 0}, {100, 0, 0}, 1.0f});  // 100 frames
    for (size_t k = 0; k < c.alphas.size(); ++k) {
      step();
      EXPECT_EQ(part(effect).alpha(), c.alphas[k]) << k;
    }
    fxlib::destroy_instance(rdram, effect);
  }
  // At the end: warm from 15 frames left, pale from 3.
  const EffectObject warm = spawn(0, {{0, 0, 0}, {40, 0, 0}, 1.0f});
  // 25 of 40 updates leave 15 frames, and 16 x 15 = 240.
  step(25);
  EXPECT_EQ(part(warm).alpha(), 240);
  fxlib::destroy_instance(rdram, warm);
  const EffectObject pale = spawn(1, {{0, 0, 0}, {40, 0, 0}, 1.0f});
  // 36 updates leave 4 frames, still full alpha; the next leaves 3, and 64 x 3 = 192.
  step(36);
  EXPECT_EQ(part(pale).alpha(), 255);
  step();
  EXPECT_EQ(part(pale).alpha(), 192);
}

TEST_F(GlidingSprite, NoTravelEndsAtTheFirstUpdate) {
  // Start and end coincide, so the life is 0 from the spawn and the first update already finds
  // nothing left.
  const EffectObject effect = spawn(0, {{1, 1, 1}, {1, 1, 1}, 2.0f});
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// A travel of 1000 frames or more glides on past its end until the end request.
TEST_F(GlidingSprite, ALongTravelLastsUntilTheEndRequest) {
  const EffectObject effect = spawn(1, {{0, 0, 0}, {0, 3, 4}, 0.001f});
  // More updates than the 5000 frames of the travel: z grows by 4 / 5000 each time and reaches
  // about 4.8, past the end point's 4, while the life stays at 5000.
  step(6000);
  const Effect74Part p = part(effect);
  EXPECT_EQ(p.life(), 5000);
  EXPECT_GT(p.z(), 4.0f);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // The update that takes the request already leaves 15, a life short enough to count down.
  // Fifteen more updates bring it and the alpha to 0, and one further update removes the sprite.
  EXPECT_EQ(p.life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(GlidingSprite, ItsRenderQueuesAFacingDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, {{0, 0, 0}, {100, 0, 0}, 1.0f});
  const DrawQueueEntry entry = call::effect_74_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_74_appendGfx.address);
  // Queues the same effect with known settings, so the expected depth key comes from the shared
  // queueing code and not from a number worked out by hand.
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 10";
}

TEST_F(GlidingSprite, TheDrawPlacesTheScaledSpriteFacingTheCamera) {
  const EffectObject effect = spawn(2, {{4, 5, 6}, {100, 0, 0}, 1.0f}, 3.0f);
  const Effect74Part p = part(effect);
  p.alpha() = 0x17F;  // the low byte is drawn
  // Rewinds the list and the matrix count, so that the commands start at the list's beginning and
  // the sprite's matrix lands in slot 0.
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_74_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  // The sprite's matrix is pushed and loaded, then the facing matrix is multiplied onto it in
  // place, so the single pop at the end restores the stack.
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  // Colour bytes 215, 215, 185 from the warm kind, then alpha 0x7F: the 0x100 of 0x17F must not
  // spill into the colour.
  expected.push_back({0xFA000000, 0xD7D7B97F});
  expected.push_back({0xFB000000, 0xD7C864FF});
  expected.push_back({0xDE000000, kSetupList});
  expected.push_back({0xDE000000, kShapeList});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 0.0f, 1e-3f);
  // No step() has run, so the translation is still the start point.
  EXPECT_EQ(m.element(3, 0), 4.0f);
  EXPECT_EQ(m.element(3, 1), 5.0f);
  EXPECT_EQ(m.element(3, 2), 6.0f);
}

TEST_F(GlidingSprite, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(1, {{0, 0, 0}, {100, 0, 0}, 1.0f});
  // A freshly spawned sprite is left out of the world pass until it has been updated once.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t shapes = 0;
  for (const gbi::Command& c : draw_frame())
    shapes += c == gbi::Command{0xDE000000, kShapeList} ? 1 : 0;
  EXPECT_EQ(shapes, 1u);
}

}  // namespace
}  // namespace gliding_sprite_test
}  // namespace game
