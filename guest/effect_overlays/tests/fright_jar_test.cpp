// The fright jar (effect 0x61) spawned through the effect system from its overlay on a
// test cartridge: the instance by duration, the fades in and out and the end by life and
// by request, and the draw: the mirrored camera-facing matrix, the vertex frame by age,
// the environment alpha's cycle, and each row's colour, two texture bands and triangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/fright_jar.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace fright_jar_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kSizeFactor = 0.25;
// The sixteen entries run 5, 15, ... 155, all different and within a byte, so an expected alpha
// shows which entry the draw picked.
uint8_t env_alpha(int32_t k) { return static_cast<uint8_t>(10 * k + 5); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// Each test gets the overlay placed afresh with this cartridge's alpha table and size factor. The
// helpers spawn a jar of kind 7 at the fixed point and read its single part.
class FrightJar : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kFrightJarEffectId, kFrightJarSection.value, call::fright_jar_main.address);
    std::vector<uint8_t> table;
    for (int32_t k = 0; k < 16; ++k)
      table.push_back(env_alpha(k));
    overlay_bytes(data::fright_jar_env_alpha.address, table);
    // The factor 0.25 has an exact binary form, so the sizes can be compared for equality: a scale
    // of 3 gives 0.75.
    overlay_double(data::fright_jar_size_factor.address, kSizeFactor);
  }
  // The defaults give a held jar: a duration of 0 becomes a life of 1000 that is not counted down,
  // and the scale gives the size 0.75.
  EffectObject spawn(int32_t duration = 0, float scale = 3.0f) {
    return EffectObject(rdram, effects::spawn_fright_jar(rdram, 7, kX, kY, kZ, scale, duration));
  }
  FrightJarPart jar(EffectObject effect) const { return effect_part<FrightJarPart>(rdram, effect, 0); }
};

TEST_F(FrightJar, TheEntryPlacesTheJarWithItsSizeAndColour) {
  // A positive duration is taken as the life, while zero and a negative one both become 1000. The
  // size is the scale times 0.25 with its sign kept, so -1 gives -0.25.
  const struct {
    int32_t duration, life;
    float scale, size;
  } cases[] = {{40, 40, 3.0f, 0.75f}, {0, 1000, 2.0f, 0.5f}, {-2, 1000, -1.0f, -0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.duration, c.scale);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kFrightJarEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const FrightJarPart p = jar(effect);
    EXPECT_EQ(p.kind(), 7);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    // 70, 180, 120 are the bytes 46 B4 78 that the draw test expects in each row's colour word.
    EXPECT_EQ(p.rgb(0), 70);
    EXPECT_EQ(p.rgb(1), 180);
    EXPECT_EQ(p.rgb(2), 120);
    EXPECT_EQ(p.alpha(), 0) << "no alpha before the first update";
    EXPECT_EQ(p.size(), c.size);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::fright_jar_update.address);
    EXPECT_EQ(slot.render_world(), call::fright_jar_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// In: 31, 47, ... 255 at age 15; out: life × 16 over the last 16, winning over the fade-in
// (a life of 5 starts at 64).
TEST_F(FrightJar, ItFadesInAndOutAndEndsByItsLife) {
  // With a duration of 20, update 4 leaves life 16 and is still fading in at 79; update 5 leaves
  // life 15 and jumps to 15 × 16 = 240. With 40, update 24 leaves life 16 at the full 255, and
  // update 25 is the first of the fade-out.
  const struct {
    int32_t duration;
    std::vector<int32_t> alphas;  // after updates 1, 2, ...
  } cases[] = {
      {5, {64, 48, 32, 16, 0}},
      {20, {31, 47, 63, 79, 240, 224, 208, 192, 176, 160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0}},
      {40, {31,  47,  63,  79,  95,  111, 127, 143, 159, 175, 191, 207, 223,
            239, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.duration);
    const FrightJarPart p = jar(effect);
    for (size_t k = 0; k < c.alphas.size(); ++k) {
      step();
      ASSERT_EQ(p.alpha(), c.alphas[k]) << k + 1;
      ASSERT_EQ(p.age(), static_cast<int32_t>(k + 1));
    }
    // The lists for 5 and 20 run down to life 0, at which the jar is still live. The list for 40
    // stops at life 15, so that jar is removed by hand.
    if (c.duration <= 20) {
      EXPECT_TRUE(live(effect));
      step();
      EXPECT_FALSE(live(effect)) << "the update after life 0 ends it";
    } else {
      fxlib::destroy_instance(rdram, effect);
    }
  }
}

TEST_F(FrightJar, AHeldJarEndsSixteenFramesAfterTheRequest) {
  const EffectObject effect = spawn();
  const FrightJarPart p = jar(effect);
  // Fifty updates leave the life at 1000, so a held jar ends only by request here.
  step(50);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.alpha(), 255);
  request_end(effect);
  // The update that takes the request clears it and brings the life from 1000 to 15 at once, which
  // gives 15 × 16 = 240. Fifteen more reach life 0, and the one after that removes the jar.
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(FrightJar, TheRenderQueuesTheDrawMirrored) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::fright_jar_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::fright_jar_appendGfx.address);
  // The expected key comes from queueing the same effect with mode 45 and depth 10, so the test
  // does not depend on how a key is built.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// The commands of one frame, word by word as the game's jar gives them.
std::vector<gbi::Command> jar_rows(uint32_t rgb, const uint32_t (&alphas)[10]) {
  // Each command holds two triangles with vertex indices stored doubled. Row 0 uses vertices 0 to
  // 3, and each later row shares two vertices with the row before it, so ten rows need 22
  // vertices.
  const uint32_t tri[10][2] = {{0x06000204, 0x00000406}, {0x0602080A, 0x00020A04}, {0x06080C0E, 0x00080E0A},
                               {0x060C1012, 0x000C120E}, {0x06101416, 0x00101612}, {0x0614181A, 0x00141A16},
                               {0x06181C1E, 0x00181E1A}, {0x061C2022, 0x001C221E}, {0x06202426, 0x00202622},
                               {0x0624282A, 0x00242A26}};
  // Row i scrolls by i × 51.2 cut to a whole number: row 4 gives 204, row 5 gives 256.
  const uint32_t scroll[10] = {0, 51, 102, 153, 204, 256, 307, 358, 409, 460};
  std::vector<gbi::Command> out;
  for (uint32_t i = 0; i < 10; ++i) {
    // The first texture line of the row's band: 0, 12, 24, 36, 48, then 64, 76, 88, 100, 112.
    // Bands are 16 lines high and coordinates are in quarter texels, hence 4 * t and the 60 for
    // the last line.
    const uint32_t t = i < 5 ? 12 * i : 12 * i + 4;
    // The low byte of rgb must be 0 and the alpha at most 255, or the OR would spoil the colour.
    out.push_back({0xFA000000, rgb | alphas[i]});
    out.push_back({0xFD48003F, 0x09002020});
    out.push_back({0xF5481000, 0x0709FA7E});
    out.push_back({0xE6000000, 0});
    out.push_back({0xF4000000 | 4 * t, 0x070FE000 | (4 * t + 60)});
    out.push_back({0xE7000000, 0});
    out.push_back({0xF5401000, 0x0009FA7E});
    out.push_back({0xF2000000 | 4 * t, 0x001FC000 | (4 * t + 60)});
    // This second size for tile 0 replaces the one just set, so the scrolled window is the one in
    // force when the triangles are drawn.
    out.push_back({0xF2000000 | scroll[i], 0x007D07D0});
    out.push_back({0xFD48003F, 0x09000000});
    // The second band goes to texture memory word 0x80, just past the first, which fills 16 lines
    // of 8 words.
    out.push_back({0xF5481080, 0x0709FA7E});
    out.push_back({0xE6000000, 0});
    out.push_back({0xF4000000 | 4 * t, 0x070FE000 | (4 * t + 60)});
    out.push_back({0xE7000000, 0});
    out.push_back({0xF5401080, 0x0119FA7E});
    out.push_back({0xF2000000 | 4 * t, 0x011FC000 | (4 * t + 60)});
    out.push_back({0xF2000000 | scroll[i], 0x017D07D0});
    out.push_back({tri[i][0], tri[i][1]});
    out.push_back({0xE7000000, 0});
  }
  return out;
}

TEST_F(FrightJar, TheDrawGivesEachRowItsAlphaBandsAndTriangles) {
  const EffectObject effect = spawn();
  const FrightJarPart p = jar(effect);
  cameras(rdram, 0).billboard_matrix() = 0x80123400;
  // The vertex frame is 54 less the age, held at 0 from age 54 on: age 20 gives frame 34, age 70
  // gives 0.
  const struct {
    int32_t age, alpha;
    uint32_t frame;
  } cases[] = {{0, 255, 54}, {20, 100, 34}, {54, 0x17F, 0}, {70, 31, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    // Each row's alpha: 2 × alpha × (1 - 0.1 i) in single precision, at most 255.
    uint32_t rows[10];
    for (uint32_t i = 0; i < 10; ++i) {
      // Single precision matters: for alpha 255 row 6 is 510 × 0.4, which is 204 exactly but comes
      // out just below and is cut to 203.
      const float a = static_cast<float>(2 * c.alpha) * (1.0f - 0.1f * static_cast<float>(i));
      rows[i] = static_cast<uint32_t>(a > 255.0f ? 255.0f : a);
    }
    if (c.alpha == 255) {
      const uint32_t by_hand[10] = {255, 255, 255, 255, 255, 255, 203, 153, 101, 50};
      EXPECT_TRUE(std::equal(rows, rows + 10, by_hand));
    }
    if (c.alpha == 0x17F) {
      // 0x17F is 383, and 766 × 0.1 is cut to 76; the low byte 127 alone would give 25.
      EXPECT_EQ(rows[9], 76u) << "the whole alpha word, not its low byte";
    }
    p.age() = c.age;
    p.alpha() = c.alpha;
    // Rewinding the list and the slot count makes each case start at the same address and use
    // matrix slot 0.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::fright_jar_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    // The first matrix is pushed and the camera's is multiplied in without a push, so the single
    // pop at the end restores the stack.
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, 0x80123400});
    expected.push_back({0xDE000000, 0x09008BE0});
    // One vertex frame is 22 vertices of 16 bytes, 352 in all.
    expected.push_back({0x0101602C, 0x09004040 + 352 * c.frame});
    expected.push_back({0xFB000000, env_alpha(c.age % 16)});
    for (const gbi::Command& row : jar_rows(0x46B47800, rows))
      expected.push_back(row);
    expected.push_back({0xD8380002, 0x40});
    // Two opening commands, five of setup, ten rows of 19 and the pop make 198.
    ASSERT_EQ(commands().size(), 198u);
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
  // Mirrored in x before it faces the camera: the size 0.75 with x negated, at the point.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), -0.75f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 0.75f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 0.75f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
}

TEST_F(FrightJar, TheEnvironmentAlphaRepeatsEverySixteenFrames) {
  const EffectObject effect = spawn();
  // All three ages leave 3 when divided by 16, so each must pick entry 3, which is 35.
  for (const int32_t age : {3, 19, 35}) {
    jar(effect).age() = age;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::fright_jar_appendGfx(rdram, effect);
    // Index 6 is the environment colour: it follows the two opening commands, two matrices, the
    // setup list and the vertex load.
    EXPECT_EQ(commands()[6], (gbi::Command{0xFB000000, env_alpha(3)})) << age;
  }
}

TEST_F(FrightJar, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn();
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t strips = 0;
  // The vertex load occurs once in a jar's draw, so counting it counts the jars drawn.
  for (const gbi::Command& c : draw_frame())
    strips += c.w0 == 0x0101602C ? 1 : 0;
  EXPECT_EQ(strips, 1u);
}

}  // namespace
}  // namespace fright_jar_test
}  // namespace game
