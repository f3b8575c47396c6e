// The display lists of sprite drawing, against command words written out from the
// command layouts: the flat raster draw (plain and shaded, with and without the dark
// silhouette), the component matrix and set-up of a raster draw and its image-effect
// path, and the shading commands with the palette rendered and loaded back.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "data/hud_sprites.h"
#include "sprite_fixture.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"

namespace game {
namespace sprite_display_list_test {
namespace {

using gbi::Command;
using testing::SpriteTest;

// The addresses start 0x20000 bytes above kData, where place() begins handing out memory, so both
// can be used in one test. Of the four only kMatrix is given contents, in SetUp; the draws just
// put the other three into commands.
constexpr guest::addr_t kImage = 0x80620000, kPalette = 0x80621000, kQuad = 0x80622000, kMatrix = 0x80623000;

// The size check comes first because ASSERT_EQ leaves this helper at a mismatch, which keeps
// actual[i] in range below. It does not end the calling test, so checks after expect_list still
// run.
void expect_list(const std::vector<Command>& actual, const std::vector<Command>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].w0, expected[i].w0) << "command " << i;
    EXPECT_EQ(actual[i].w1, expected[i].w1) << "command " << i;
  }
}

std::vector<Command> join(std::initializer_list<std::vector<Command>> parts) {
  std::vector<Command> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The load covers 16 colours: the count field 0x03C in 0x0703C000 is (16 - 1) x 4. Texture memory
// word 0x100 starts the upper half, where palettes are held.
const std::vector<Command> kPaletteLoad = {{0xFD100000, kPalette}, {0xE8000000, 0},          {0xF5000100, 0x07000000},
                                           {0xE6000000, 0},        {0xF0000000, 0x0703C000}, {0xE7000000, 0}};
// Vertex numbers are stored doubled: the bytes 00 04 02 and 00 06 04 name the triangles 0-2-1 and
// 0-3-2 of the 4 loaded vertices.
const std::vector<Command> kQuadDraw = {{0x01004008, kQuad}, {0x06000402, 0x00000604}, {0xE7000000, 0}};

// Both shading entries are replaced by recorders that append nothing, so the display list holds
// just what the raster draw itself emits, and the arguments it hands to the shading are checked
// separately.
class SpriteDisplayListTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    recomp::overlays::replace_function(call::sprite_shading_apply.address,
                                       &testing::record_call<call::sprite_shading_apply.address, 7>);
    recomp::overlays::replace_function(call::sprite_shading_append_gfx.address,
                                       &testing::record_call<call::sprite_shading_append_gfx.address, 17>);
    mtx_f_identity(rdram, FloatMatrix(rdram, kMatrix));
  }
  // Acts on the profile that is current at the call. SpriteTest::SetUp leaves the field profile
  // with flags 0, so a test that skips this draws without shading or silhouette.
  void shading(uint16_t flags) { shading_profile_current(rdram).flags() = flags; }
  guest::addr_t camera_viewport(uint32_t offset) const { return cameras(rdram, 0).address() + offset; }
};

// The last command before the quad gives the tile window in quarter texels, starting at 0x400,
// which is texel 256. For 32 x 48 the far corner is 0x400 + 31 x 4 = 0x47C and 0x400 + 47 x 4 =
// 0x4BC.
TEST_F(SpriteDisplayListTest, PlainRasterIsABlockLoadAndTheQuad) {
  sprite_draw_raster_flat(rdram, kQuad, kImage, kPalette, 32, 48, 0.0f, kMatrix, 255);
  // 32 x 48: 383 load words, 2 words a line so dxt (0x7FF + 2) / 2; tile line 2.
  expect_list(appended(), join({kPaletteLoad,
                                {{0xFD500000, kImage},
                                 {0xF5500000, 0x070A0280},
                                 {0xE6000000, 0},
                                 {0xF3000000, 0x0717F400},
                                 {0xE7000000, 0},
                                 {0xF5400400, 0x000A0280},
                                 {0xF2400400, 0x0047C4BC}},
                                kQuadDraw}));
  EXPECT_TRUE(testing::recorded_calls().empty());
}

// The quad goes out twice: first as the silhouette through the viewport at 0xB0, then as the
// sprite through the one at 0xA0. Render mode, colours and combiner are set again in between, or
// the sprite would be drawn with the silhouette's state.
TEST_F(SpriteDisplayListTest, PlainRasterWithSilhouetteInTheField) {
  shading(ShadingProfile::kSilhouette);
  sprite_draw_raster_flat(rdram, kQuad, kImage, kPalette, 8, 4, 0.0f, kMatrix, 255);
  // 8 x 4: 7 load words; narrower than 16 texels, so dxt 0x800; tile line 1.
  expect_list(appended(), join({kPaletteLoad,
                                {{0xFD500000, kImage},     {0xF5500000, 0x070A0280},
                                 {0xE6000000, 0},          {0xF3000000, 0x07007800},
                                 {0xE7000000, 0},          {0xF5400200, 0x000A0280},
                                 {0xF2400400, 0x0041C40C}, {0xDC080008, camera_viewport(0xB0)},
                                 {0xE200001C, 0x00553238}, {0xFB000000, 255},
                                 {0xFCFFD3FF, 0xFFA7FFFF}, {0x01004008, kQuad},
                                 {0x06000402, 0x00000604}, {0xE7000000, 0},
                                 {0xE200001C, 0x00551238}, {0xFB000000, 0x646464FF},
                                 {0xFA000000, 255},        {0xFC40B281, 0x5564FE7F},
                                 {0xE3001801, 0},          {0xDC080008, camera_viewport(0xA0)}},
                                kQuadDraw}));
}

// With shading the raster sits on tile 1, and tile 0 gets no size in this list: that is the last
// command of sprite_shading_append_gfx, which does not run because sprite_shading_apply is
// replaced.
TEST_F(SpriteDisplayListTest, ShadedTranslucentRasterWithSilhouetteInBattle) {
  shading(ShadingProfile::kShaded | ShadingProfile::kSilhouette);
  status.in_battle() = 2;
  status.screen_offset_x() = -8;
  status.screen_offset_y() = 4;
  const CameraViewport battle(rdram, data::kSpriteBattleViewport), offset(rdram, data::kSpriteSilhouetteViewport);
  // Only the battle viewport is filled in here. The draw derives the silhouette's from it by
  // adding the screen offset: 640 - 8 = 632 and 480 + 4 = 484.
  battle.translation(0) = 640;
  battle.translation(1) = 480;
  sprite_draw_raster_flat(rdram, kQuad, kImage, kPalette, 16, 16, 0.0f, kMatrix, 128);
  expect_list(appended(), join({kPaletteLoad,
                                {{0xFD480007, kImage},
                                 {0xF5480200, 0x070A0280},
                                 {0xE6000000, 0},
                                 {0xF4000000, 0x0701E03C},
                                 {0xE7000000, 0},
                                 {0xF5400200, 0x010A0280},
                                 {0xF2400400, 0x0143C43C},
                                 {0xF5400200, 0x001A0280},
                                 {0xF5100900, 0x02000000},
                                 {0xF2000000, 0x020FC000},
                                 {0xDC080008, data::kSpriteSilhouetteViewport},
                                 {0xE200001C, 0x0C184B50},
                                 {0xFB000000, 128},
                                 {0xFCFFD5FF, 0xFFFFFFF8},
                                 {0x01004008, kQuad},
                                 {0x06000402, 0x00000604},
                                 {0xE7000000, 0},
                                 {0xDC080008, data::kSpriteBattleViewport}},
                                kQuadDraw}));
  // The shading is computed for the whole raster with the translucent main render mode.
  ASSERT_EQ(testing::recorded_calls().size(), 1u);
  EXPECT_EQ(testing::recorded_calls()[0].words, (std::vector<uint32_t>{kMatrix, 0, 0, 16, 16, 128, 0x00104B50}));
  // The offset viewport follows the battle viewport and the screen offset.
  EXPECT_EQ(offset.translation(0), 632);
  EXPECT_EQ(offset.translation(1), 484);
}

// Adds a 16 x 8 raster with an empty quad hint. The image place_raster allocated is swapped for
// kImage, so that commands and descriptors can be compared with a constant.
class SpriteRasterDrawTest : public SpriteDisplayListTest {
 protected:
  void SetUp() override {
    SpriteDisplayListTest::SetUp();
    raster = SpriteRaster(rdram, place_raster(16, 8, 0));
    raster.image() = kImage;
  }
  SpriteRaster raster{nullptr, 0};
};

// The low byte 0x80 of the opacity is below 0xFF, which selects the translucent set-up list. The
// matrix push in front and the pop of one 64-byte matrix (0x40) at the end must stay paired, or
// the matrix stack would be left one level off.
TEST_F(SpriteRasterDrawTest, TranslucentQuadDrawPushesTheTranslatedMatrix) {
  data::sprite_draw_effect(rdram) = 5;  // an instance but no running effect
  sprite_draw_raster(rdram, raster, 3.0f, 4.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0x1280, kPalette, kMatrix);
  const std::vector<Command> list = appended();
  ASSERT_GE(list.size(), 4u);
  // This is the first matrix slot of the pool, since SetUp zeroed matrix_slot_count; the draw
  // raises the count to 1. The command carries the physical address, hence the 0x80000000 taken
  // off.
  const uint32_t slot = kPool + 0x11630;
  EXPECT_EQ(list[0], (Command{0xDA380002, slot - 0x80000000}));
  EXPECT_EQ(list[1], (Command{0xFA000000, 0x80}));  // only the low byte is the opacity
  EXPECT_EQ(list[2], (Command{0xDE000000, data::kSpriteSetupTranslucent}));
  EXPECT_EQ(list[3], (Command{0xFD100000, kPalette}));
  EXPECT_EQ(list.back(), (Command{0xD8380002, 0x40}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // The hint was -1 and so were all quad keys, so the draw takes cache entry 0 and notes it in the
  // raster.
  EXPECT_EQ(raster.quad_hint(), 0);
  // All angles 0 and scales 1: translation x parent (the identity).
  const FloatMatrix back(rdram, place(64));
  // Exact comparison works because 0, 1, 3, 4 and 5 survive fixed point without rounding. Entries
  // 0, 5, 10 and 15 are the diagonal, 12 to 14 the translation.
  mtx_fixed_to_f(rdram, back, FixedMatrix(rdram, slot));
  for (int i = 0; i < 16; ++i) {
    const float identity = i % 5 == 0 ? 1.0f : 0.0f;
    EXPECT_EQ(back.entry(i), i == 12 ? 3.0f : i == 13 ? 4.0f : i == 14 ? 5.0f : identity) << i;
  }
  EXPECT_EQ(data::sprite_draw_effect(rdram), 5u);
}

// The value 0x10000005 is instance 5 plus the bit that marks a running effect. The image effect
// then does the drawing: the list shrinks to push, set-up and pop, and even with shading on
// sprite_shading_apply is not called, as the single recorded call shows.
TEST_F(SpriteRasterDrawTest, RunningEffectDrawsThroughTheImageEffect) {
  shading(ShadingProfile::kShaded);
  data::sprite_draw_effect(rdram) = 0x10000005;
  // Has to be set before the draw, because the recorder returns it as the result of
  // imgfx_render_image; on 1 the draw clears the running bit.
  testing::imgfx_render_result() = 1;
  sprite_draw_raster(rdram, raster, 0.0f, 0.0f, 0.0f, 0.0f, 90.0f, 0.0f, 2.0f, 1.0f, 1.0f, 255, kPalette, kMatrix);
  const std::vector<Command> list = appended();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], (Command{0xDE000000, data::kSpriteSetupShadedOpaque}));
  EXPECT_EQ(list[2], (Command{0xD8380002, 0x40}));
  const auto& calls = testing::recorded_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].address, call::imgfx_render_image.address);
  EXPECT_EQ(calls[0].words[0], 5u);
  EXPECT_EQ(calls[0].words[2], 0x80000u);
  const ImgFxRasterDesc desc(rdram, calls[0].words[1]);
  EXPECT_EQ(desc.raster(), kImage);
  EXPECT_EQ(desc.palette(), kPalette);
  EXPECT_EQ(desc.width(), 16);
  EXPECT_EQ(desc.height(), 8);
  // For this 16 x 8 raster x is minus half the width and y the whole height.
  EXPECT_EQ(desc.x(), -8);
  EXPECT_EQ(desc.y(), 8);
  EXPECT_EQ(desc.alpha(), 255);
  // The effect ended with this draw.
  EXPECT_EQ(data::sprite_draw_effect(rdram), 5u);
  // A vertex is scaled, then rotated about y by 90 degrees: (1, 0, 0) goes to (0, 0, -2).
  const FloatMatrix w(rdram, calls[0].words[3]);
  // Row 0 holds the image of the x axis, as points are row vectors here. The tolerance takes up
  // rounding in the sine and cosine.
  EXPECT_NEAR(w.m(0, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(w.m(0, 2), -2.0f, 1e-6f);
  EXPECT_EQ(raster.quad_hint(), -1);  // the quad cache was not asked
}

TEST_F(SpriteRasterDrawTest, PointRotation) {
  const guest::addr_t out = place(12);
  sprite_rotate_point(rdram, 0, 0, 0, 1.25f, -2.5f, 3.0f, out, out + 4, out + 8);
  EXPECT_EQ(guest::load<float>(rdram, out), 1.25f);
  EXPECT_EQ(guest::load<float>(rdram, out + 4), -2.5f);
  EXPECT_EQ(guest::load<float>(rdram, out + 8), 3.0f);
  // 90 degrees about y takes +x to -z, about z takes +x to +y; x first, then z, then y.
  sprite_rotate_point(rdram, 0, 90, 0, 1.0f, 0.0f, 0.0f, out, out + 4, out + 8);
  EXPECT_NEAR(guest::load<float>(rdram, out), 0.0f, 1e-6f);
  EXPECT_NEAR(guest::load<float>(rdram, out + 8), -1.0f, 1e-6f);
  // This case fixes the order of z and y: z first takes (1, 0, 0) to (0, 1, 0), which the turn
  // about y leaves alone. With y first the result would be (0, 0, -1).
  sprite_rotate_point(rdram, 0, 90, 90, 1.0f, 0.0f, 0.0f, out, out + 4, out + 8);
  EXPECT_NEAR(guest::load<float>(rdram, out), 0.0f, 1e-6f);
  EXPECT_NEAR(guest::load<float>(rdram, out + 4), 1.0f, 1e-6f);
  EXPECT_NEAR(guest::load<float>(rdram, out + 8), 0.0f, 1e-6f);
}

class SpriteShadingTest : public SpriteTest {};

// The ambient light is 50 a channel. Light 0 counts in full on one side: 50 + 100, 50 + 50 and 50
// + 20 give 150, 100, 70. Light 1 counts for a quarter on the other, half its intensity times half
// a direction: 50 + 80 / 4, 50 + 40 / 4 and 50 + 200 / 4 give 70, 60, 100.
TEST_F(SpriteShadingTest, TheLightModelSumsTheLightsOnBothSides) {
  recomp::overlays::replace_function(call::sprite_shading_append_gfx.address,
                                     &testing::record_call<call::sprite_shading_append_gfx.address, 17>);
  sprite_shading_init(rdram);
  const ShadingProfile profile = shading_profile_current(rdram);
  EXPECT_EQ(profile.address(), data::kFieldShadingProfile);
  EXPECT_EQ(profile.ambient(0), 50);
  EXPECT_EQ(profile.strength(), 10);
  EXPECT_EQ(shading_profile_second(rdram).strength(), 20);
  // A light along +x without falloff: fully on the second side axis.
  sprite_shading_set_light(rdram, 0, 0x01, -10.0f, 0.0f, 0.0f, 100, 50, 20, 0.0f, 9);
  // A light 4 away along z with linear falloff 0.5: intensity and direction halved,
  // on the first axis's far side (sum A).
  sprite_shading_set_light(rdram, 1, 0x05, 0.0f, 0.0f, -4.0f, 80, 40, 200, 0.5f, 0);
  // At the sprite with no factor: no direction, nothing added; at a distance with a
  // factor of 0: no contribution.
  sprite_shading_set_light(rdram, 2, 0x09, 0.0f, 0.0f, 0.0f, 255, 255, 255, 0.0f, 0);
  sprite_shading_set_light(rdram, 3, 0x09, 0.0f, 5.0f, 0.0f, 255, 255, 255, 0.0f, 0);
  sprite_shading_set_light(rdram, 4, 0x00, 0.0f, 1.0f, 0.0f, 255, 255, 255, 0.0f, 0);  // off
  const FloatMatrix m(rdram, place(64));
  mtx_f_identity(rdram, m);
  sprite_shading_apply(rdram, m.address(), 0, 0, 16, 8, 200, 0x00104B50);
  const auto& calls = testing::recorded_calls();
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<uint32_t>& w = calls[0].words;
  EXPECT_EQ((std::vector<uint32_t>(w.begin(), w.begin() + 6)), (std::vector<uint32_t>{m.address(), 0, 0, 16, 8, 200}));
  // Floats are recorded as raw argument words, hence the bit_cast. The direction is summed over
  // the lights, pointing from light to sprite: 1 in x from light 0 and 0.5 in z from light 1.
  EXPECT_EQ(std::bit_cast<float>(w[6]), 1.0f);
  EXPECT_EQ(std::bit_cast<float>(w[7]), 0.0f);
  EXPECT_EQ(std::bit_cast<float>(w[8]), 0.5f);
  EXPECT_EQ((std::vector<uint32_t>(w.begin() + 9, w.end())),
            (std::vector<uint32_t>{70, 60, 100, 150, 100, 70, 10, 0x00104B50}));
}

TEST_F(SpriteShadingTest, LightSetterAndProfiles) {
  // Has to precede sprite_shading_init, which picks the battle pair of profiles by it.
  status.in_battle() = 1;
  sprite_shading_init(rdram);
  EXPECT_EQ(shading_profile_current.pointer(rdram), 0x80159670u);
  EXPECT_EQ(shading_profile_second.pointer(rdram), 0x801597D0u);
  const guest::addr_t field_light = data::kFieldShadingProfile + 4;
  guest::store<uint8_t>(rdram, field_light, 0x7F);  // the field keeps its lights
  // Flags, colour and the last argument are cut to a byte: 0x105 is kept as 0x05, 0x1FF as 0xFF,
  // 0x1AB as 0xAB. Index 6 is the last light, at offset 148 = 4 + 6 x 24.
  sprite_shading_set_light(rdram, 6, 0x105, 1.0f, 2.0f, 3.0f, 0x1FF, 2, 3, 0.25f, 0x1AB);
  const ShadingLight last(rdram, 0x80159670 + 148);
  EXPECT_EQ(last.flags(), 0x05);
  EXPECT_EQ(last.color(0), 0xFF);
  EXPECT_EQ(last.position(2), 3.0f);
  EXPECT_EQ(last.falloff(), 0.25f);
  EXPECT_EQ(last.extra(), 0xAB);
  // Copied after the valid store, so that the two calls with an index out of range can be shown to
  // change nothing here. An entry 7 would begin at offset 172, inside the copy.
  const std::vector<uint8_t> before = [&] {
    std::vector<uint8_t> b;
    for (uint32_t i = 0; i < 0x200; ++i)
      b.push_back(guest::load<uint8_t>(rdram, 0x80159670 + i));
    return b;
  }();
  sprite_shading_set_light(rdram, 7, 1, 1.0f, 1.0f, 1.0f, 1, 1, 1, 1.0f, 1);
  sprite_shading_set_light(rdram, -1, 1, 1.0f, 1.0f, 1.0f, 1, 1, 1, 1.0f, 1);
  for (uint32_t i = 0; i < 0x200; ++i)
    ASSERT_EQ(guest::load<uint8_t>(rdram, 0x80159670 + i), before[i]) << i;
  // The setter writes to the current profile, here the battle one, so the marker in the field
  // profile survives.
  EXPECT_EQ(guest::load<uint8_t>(rdram, field_light), 0x7F);
}

TEST_F(SpriteShadingTest, ShadingCommandsRenderThePaletteAndLoadItBack) {
  data::drawn_frame_buffer(rdram) = 0x80200000;
  const CameraRecord camera = cameras(rdram, 0);
  // The scissor is restored from these four in quarter pixels: 10 x 4 = 0x028, 20 x 4 = 0x050, (10
  // + 300) x 4 = 0x4D8 and (20 + 200) x 4 = 0x370.
  camera.screen_x() = 10;
  camera.screen_y() = 20;
  camera.screen_width() = 300;
  camera.screen_height() = 200;
  // SetUp's identity projection has 0 here, which would make the s shift of the second case
  // vanish.
  camera.projection().m(0, 2) = 1.0f;
  const FloatMatrix m(rdram, place(64));
  mtx_f_identity(rdram, m);
  // The shifts count in quarter texels: 5 and -4 turn the tile's corner 0x400, 0x400 into 0x405,
  // 0x3FC and the far corner 0x43C, 0x41C into 0x441, 0x418.
  struct Case {
    float dx, dy, dz;
    int32_t alpha;
    Command tile_size;
    uint64_t combine;
  } cases[] = {
      // No direction: strength 0, no shift; the plain tile moved by 256 texels.
      {0.0f, 0.0f, 0.0f, 200, {0xF2400400, 0x0043C41C}, 0xFC113480F5FFFE38ull},
      // Length 0.625: strength 20 becomes trunc(20 x 0.390625) = 7; n = (0, 0.6, -0.8),
      // so the shift is trunc((-0.8 x 1 - 0) x 7 x side -1) = 5 in s and
      // trunc(-(1 x 0.6) x 7) = -4 in t.
      {0.0f, 0.375f, -0.5f, 255, {0xF24053FC, 0x00441418}, 0xFC117E80F5FFF438ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dz);
    // Rewinds the list, so that appended() returns this case's commands alone.
    data::display_list_head(rdram) = kList;
    sprite_shading_append_gfx(rdram, m.address(), 0, 0, 16, 8, c.alpha, c.dx, c.dy, c.dz, 300, 20, 30, 40, 50, 60, 20,
                              0x00104B50);
    // The red argument 300 is limited to 255, giving 0xFF; 20 and 30 are 0x14 and 0x1E. The second
    // colour, 40, 50, 60, becomes 0x28323C00.
    const uint32_t prim = 0xFF141E00 | static_cast<uint32_t>(c.alpha);
    // The order matters: the 16 x 1 palette strip is drawn into 0x80159880 under a scissor of its
    // size, colour image and scissor go back to the frame, and only then is the finished strip
    // loaded as the palette.
    expect_list(appended(), {{0xFA000000, prim},
                             {0xFC21FE07, 0xF167F27F},
                             {0xFF10013F, 0x80159880},
                             {0xED000000, 0x00040004},
                             {0xE3000A11, 0x00000CF0},
                             {0xE200001C, 0x0F0A4000},
                             {0xFA000000, prim},
                             {0xFB000000, 0x28323C00},
                             {0xFC347E68, 0x55FEFD7E},
                             {0xE4040004, 0x02000000},
                             {0xE1000000, 0},
                             {0xF1000000, 0x10000400},
                             {0xE7000000, 0},
                             {0xFF10013F, 0x00200000},
                             {0xED028050, 0x4D8370},
                             {0xFD100000, 0x80159880},
                             {0xE8000000, 0},
                             {0xF5000110, 0x07000000},
                             {0xE6000000, 0},
                             {0xF0000000, 0x0703C000},
                             {0xE7000000, 0},
                             {0xE3000A11, 0x0018AC30},
                             {0xE200001C, 0x0C184B50},
                             {0xFB000000, 0x646464FF},
                             {static_cast<uint32_t>(c.combine >> 32), static_cast<uint32_t>(c.combine)},
                             c.tile_size});
  }
}

TEST_F(SpriteShadingTest, UnlitVariant) {
  // Both calls write the opacity 0xFF, since 0x1FF is cut to its low byte, yet the combiners
  // differ: that choice is made on the uncut value.
  sprite_shading_append_unlit(rdram, 0, 0, 0, 16, 16, 0x1FF);
  sprite_shading_append_unlit(rdram, 0, 0, 0, 16, 16, 255);
  expect_list(appended(), {{0xFA000000, 0xFF}, {0xFCFF97FF, 0xFFFCFE38}, {0xFA000000, 0xFF}, {0xFCFFFFFF, 0xFFFD7438}});
}

}  // namespace
}  // namespace sprite_display_list_test
}  // namespace game
