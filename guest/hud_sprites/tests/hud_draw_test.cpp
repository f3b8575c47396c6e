// HUD elements drawn: the display-list words of an element in 2D (formats, mirroring,
// shadow, clipping, scaling, sizing) and in 3D (the scene set-up, the quad, the matrix,
// the image-effect path), and the passes' selection and order. The words expected are
// written out from the command layouts, apart from the encoders the code uses.

#include <cmath>
#include <numbers>

#include "boot_core/graphics.h"
#include "calls/hud_sprites.h"
#include "calls/vivezuzor.h"
#include "game_data/camera.h"
#include "hud_fixture.h"
#include "hud_sprites/imgfx.h"
#include "system_library/frame_buffers.h"
#include "system_library/matrix.h"

namespace game::hud_testing {
namespace hud_draw_test {
namespace {

// Compares the words that draw calls append to the display list with sequences built by hand in
// the helpers here. A test makes elements through small guest scripts, changes flags or fields,
// draws, then reads the list back whole or filtered down to rectangles or rasters. HudDrawTest
// covers the 2D calls and passes. Hud3dTest builds on it, replacing the image-effect calls with
// recording functions and adding the tables and buffers the scene needs. The list grows until
// reset_list, so a test resets it between draws it wants to check apart, while matrix slots and
// the frame counter carry on.
constexpr uint32_t kRaster = 0x80500000, kPalette = 0x80508000;

// The HUD's render-state words, written out from the command layouts.
const Words kScissorWords = {{0xED030050, 0x004D0370}};
// These follow the scissor in a full draw and stand alone in the keep-scissor draw. The batched
// draw emits neither group, so its expected words begin at a prologue.
const Words kHudStateWords = {{0xE7000000, 0},          {0xE3000A01, 0},          {0xE3000C00, 0},
                              {0xE3000F00, 0},          {0xE3000D01, 0},          {0xE3001402, 0x00000C00},
                              {0xE3001700, 0},          {0xE2001E01, 0},          {0x00000000, 0},
                              {0xE3001801, 0x000000C0}, {0xE3001A01, 0x00000030}, {0xD7000002, 0xFFFFFFFF}};

// Rectangle corners are in quarter pixels, 12 bits wide: 100 becomes 400. A corner left of or
// above the screen becomes 0, so the hidden part has to be made up by the start coordinate
// instead.
uint32_t corner(int32_t v) { return v * 4 > 0 ? static_cast<uint32_t>(v * 4) & 0xFFF : 0; }

// One tile of a raster: format 'R' (32-bit RGBA), 'C' (4-bit indices) or 'I' (8-bit IA).
struct TileRef {
  // The letter selects the image, load and draw words as well as the row-length formula in
  // tile_words; a letter other than R or C is treated as I.
  char format;
  uint32_t raster;
  int32_t tex_w;
  // These bits are already at their places in the tile word: 0x00040100 mirrors and 0x00080200
  // clamps both axes. The masks are powers of two, so 4 repeats every 16 texels.
  uint32_t cm;  // clamp/mirror bits of both axes
  uint32_t masks, maskt;
  // Texels per pixel in 1/1024 units: 1024 draws at natural size and 512 at double size.
  int32_t step_x = 1024, step_y = 1024;
};
// Builds one textured rectangle: sync, colour set-up, texture load, draw tile, then the rectangle
// with its two coordinate words. The texel bounds uls to lrt are inclusive, so a 16-wide tile
// passes 0 and 15. The screen edges l, t, rr and b are whole pixels, and s and tt are in 1/32
// texel.
Words tile_words(const TileRef& r, const Words& colour, int32_t uls, int32_t ult, int32_t lrs, int32_t lrt, int32_t l,
                 int32_t t, int32_t rr, int32_t b, int32_t s, int32_t tt) {
  Words w = {{0xE7000000, 0}};
  append(w, colour);
  const uint32_t mb = r.cm | r.maskt << 14 | r.masks << 4;
  uint32_t timg, load, draw, line, scale = 4;
  switch (r.format) {
    case 'R':
      timg = 0xFD180000 | static_cast<uint32_t>(r.tex_w - 1);
      load = draw = 0xF5180000;
      // Texture memory rows are counted in 8-byte words, rounded up. A 32-bit texel takes two
      // bytes in each half of that memory, so 32 texels give (31 * 2 + 9) >> 3 = 8 words.
      line = static_cast<uint32_t>(((lrs - uls) * 2 + 9) >> 3);
      break;
    case 'C':
      // Four-bit texels are loaded as bytes holding two each, so the image width is halved and the
      // load format differs from the draw format. The load coordinates are halved too, which is
      // why scale is 2 here instead of 4.
      timg = 0xFD480000 | static_cast<uint32_t>((r.tex_w >> 1) - 1);
      load = 0xF5480000;
      draw = 0xF5400000;
      line = static_cast<uint32_t>(((((lrs - uls) + 1) >> 1) + 7) >> 3);
      scale = 2;
      break;
    default:
      timg = 0xFD680000 | static_cast<uint32_t>(r.tex_w - 1);
      load = draw = 0xF5680000;
      line = static_cast<uint32_t>((lrs - uls + 8) >> 3);
      break;
  }
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  append(w, {{timg, r.raster},
             {load | line << 9, 0x07000000 | mb},
             {0xE6000000, 0},
             {0xF4000000 | (u(uls) * scale) << 12 | u(ult) * 4, 0x07000000 | (u(lrs) * scale) << 12 | u(lrt) * 4},
             {0xE7000000, 0},
             {draw | line << 9, mb},
             {0xF2000000 | (u(uls) * 4) << 12 | u(ult) * 4, (u(lrs) * 4) << 12 | u(lrt) * 4},
             {0xE4000000 | corner(rr) << 12 | corner(b), corner(l) << 12 | corner(t)},
             {0xE1000000, u(s) << 16 | (u(tt) & 0xFFFF)},
             {0xF1000000, u(r.step_x) << 16 | (u(r.step_y) & 0xFFFF)}});
  return w;
}
const Words kRgbaPrologue = {{0xE200001C, 0x00504240}, {0xE3001001, 0}, {0xE3001201, 0}};
// The palette has to be loaded before the tile that looks its colours up. The load count 0x3C000
// is 15 << 14, meaning 16 entries, one for each value of a 4-bit index.
Words ci_prologue(uint32_t render_mode, uint32_t palette) {
  return {{0xE200001C, render_mode}, {0xE3001001, 0x00008000}, {0xFD100000, palette},
          {0xE8000000, 0},           {0xF5000100, 0x07000000}, {0xE6000000, 0},
          {0xF0000000, 0x0703C000},  {0xE7000000, 0},          {0xE3001201, 0}};
}
const Words kEpilogue = {{0xE7000000, 0}};

class HudDrawTest : public HudTest {
 protected:
  // An element showing `raster` forever at a preset, placed at (x, y).
  int32_t make(int32_t preset, int16_t x, int16_t y, uint32_t flags = 0, uint32_t raster = kRaster) {
    // The scripts lie 0x40 bytes apart, room enough for these seven words (0x1C bytes), so
    // elements alive together do not overwrite each other's script. The palette is passed for
    // every format, used or not.
    const guest::addr_t s =
        script(kScripts + 0x40 * static_cast<uint32_t>(next_script_++),
               {kHudOpSizePreset, static_cast<uint32_t>(preset), kHudOpShowImagePal, 0, raster, kPalette, kHudOpHalt});
    const int32_t id = hud_element_alloc(rdram, s);
    hud_element_set_screen_pos(rdram, id, x, y);
    hud_element_add_flags(rdram, id, flags);
    return id;
  }
  // The rectangles' (left, top) corners and start coordinates of the list.
  std::vector<std::array<uint32_t, 3>> rectangles() {
    // Relies on the start coordinates directly following the rectangle command. Corners come back
    // in quarter pixels, so 120 is row 30, and the start word holds s in its upper half and t in
    // its lower half.
    std::vector<std::array<uint32_t, 3>> out;
    const Words w = list_words();
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      if (w[i].first >> 24 == 0xE4)
        out.push_back({w[i].second >> 12 & 0xFFF, w[i].second & 0xFFF, w[i + 1].second});
    }
    return out;
  }
  // The rasters of the list's texture images, in order.
  std::vector<uint32_t> rasters() {
    // A palette load uses the same texture-image command as a raster load, so it is told apart by
    // address. A test raster must therefore never be placed at kPalette. An element cut into
    // several tiles appears once per tile.
    std::vector<uint32_t> out;
    for (const auto& [w0, w1] : list_words())
      if (w0 >> 24 == 0xFD && w1 != kPalette)
        out.push_back(w1);
    return out;
  }
  // The test framework makes a new fixture object for each test, so numbering starts again at the
  // first script block.
  int next_script_ = 0;
};

TEST_F(HudDrawTest, AnRgbaElementIsOneTileAtItsCentreWithTheHudState) {
  const int32_t big = make(3, 116, 116);    // 32 x 32 centred at (116, 116): from (100, 100)
  const int32_t small = make(1, 108, 108);  // 16 x 16 from (100, 100)
  // The full draw starts with the scissor, whose corners are quarter pixels: 0x030, 0x050 and
  // 0x4D0, 0x370 bound the area from (12, 20) to (308, 220).
  hud_element_draw(rdram, big);
  Words expected = kScissorWords;
  append(expected, kHudStateWords);
  append(expected, kRgbaPrologue);
  const TileRef r32{'R', kRaster, 32, 0, 5, 5};
  // The right edge expected for this 32-pixel tile is 131, the last pixel, while the 16-pixel tile
  // below ends at 116, one past its last pixel. Keep the two apart when changing either
  // expectation.
  append(expected, tile_words(r32, {{0xFCFFFFFF, 0xFFFCF279}}, 0, 0, 31, 31, 100, 100, 131, 131, 0, 0));
  append(expected, kEpilogue);
  expect_words(list_words(), expected);

  reset_list();
  hud_element_set_opacity(rdram, small, 0x40);
  hud_element_draw_keep_scissor(rdram, small);  // the state without the scissor
  expected = kHudStateWords;
  append(expected, kRgbaPrologue);
  const TileRef r16{'R', kRaster, 16, 0, 4, 4};
  append(expected,
         tile_words(r16, {{0xFCFFB3FF, 0xFF2CFE7F}, {0xFA000000, 0x40}}, 0, 0, 15, 15, 100, 100, 116, 116, 0, 0));
  append(expected, kEpilogue);
  expect_words(list_words(), expected);

  // Mode 3 is mode 2; a hidden, masked or frozen element or one without a drawn size
  // emits nothing.
  reset_list();
  // The keep-scissor output above is the reference, and only the number of words is compared.
  hud_element_draw_2d(rdram, small, 3);
  EXPECT_EQ(list_words().size(), expected.size());
  for (const uint32_t flag : {HudElement::kHidden, HudElement::kMasked, HudElement::kFrozen}) {
    reset_list();
    hud_element_add_flags(rdram, small, flag);
    hud_element_draw(rdram, small);
    EXPECT_TRUE(list_words().empty()) << flag;
    // Taking the flag off again makes each pass of the loop test one flag alone.
    hud_element_remove_flags(rdram, small, flag);
  }
  // A new element holds -1 here until its script gives it a size, so this is the state of an
  // element whose script has not yet set one.
  element(small).drawPreset() = -1;
  hud_element_draw(rdram, small);
  EXPECT_TRUE(list_words().empty());
}

// The 16 x 16 element centred at (50, 40) starts at (42, 32), and its shadow is drawn two pixels
// further right and down, at (44, 34). The shadow comes first so that the element covers it.
// Mirroring in x is done by starting at texel 16 with the mirror bit set: the second repeat of the
// image runs backwards, from column 15 to 0.
TEST_F(HudDrawTest, AShadowedMirroredCiElementDrawsItsSilhouetteFirst) {
  const int32_t id = make(1, 50, 40, HudElement::kFormatCI4 | HudElement::kFlipX | HudElement::kDropShadow);
  hud_element_set_opacity(rdram, id, 0x80);
  hud_element_tint(rdram, id, 10, 20, 30);
  hud_element_draw_batched(rdram, id);
  const TileRef ci{'C', kRaster, 16, 0x00040100, 4, 4};
  Words expected = ci_prologue(0x00504340, kPalette);
  append(expected, tile_words(ci, {{0xE200001C, 0x00504240}, {0xFCFF97FF, 0xFF2DFEFF}, {0xFA000000, 0x28282848}}, 0, 0,
                              15, 15, 44, 34, 60, 50, 16 * 32, 0));
  append(expected, kEpilogue);
  // The palette is loaded again for the element itself. The shadow's colour words also change the
  // render mode, and this prologue sets it back.
  append(expected, ci_prologue(0x00504340, kPalette));
  append(expected, tile_words(ci, {{0xFC30B261, 0xFF2FFFFF}, {0xFA000000, 0x0A141E80}}, 0, 0, 15, 15, 42, 32, 58, 48,
                              16 * 32, 0));
  append(expected, kEpilogue);
  expect_words(list_words(), expected);

  // Opaque with anti-aliased edges and average filtering: its own render mode, the half
  // texel offset; an IA raster with clamping.
  reset_list();
  hud_element_remove_flags(rdram, id, HudElement::kFlipX | HudElement::kDropShadow);
  hud_element_add_flags(rdram, id, HudElement::kEdgeAntialias | HudElement::kFilterAverage);
  hud_element_set_opacity(rdram, id, 255);
  hud_element_draw_batched(rdram, id);
  const Words w = list_words();
  // Guards the fixed indices below. Index 8 is the filter word that ends the palette prologue, and
  // the third word from the end is the start coordinate, before the steps and the closing sync. A
  // start of 16 is half a texel in 1/32 units.
  ASSERT_GT(w.size(), 9u);
  EXPECT_EQ(hex(w[0]), hex({0xE200001C, 0x00553048}));
  EXPECT_EQ(hex(w[8]), hex({0xE3001201, 0x00003000}));
  EXPECT_EQ(hex(w[w.size() - 3]), hex({0xE1000000, 16u << 16 | 16}));

  reset_list();
  // Both format flags are set on purpose: the intensity-alpha format wins, so the expected words
  // contain no palette load.
  const int32_t ia = make(0, 4, 4, HudElement::kFormatIA8 | HudElement::kFormatCI4);
  hud_element_draw_batched(rdram, ia);
  expected = kRgbaPrologue;
  append(expected, tile_words({'I', kRaster, 8, 0x00080200, 3, 3}, {{0xFC11B223, 0xFF67FFFF}, {0xFA000000, 0xFFFFFFFF}},
                              0, 0, 7, 7, 0, 0, 8, 8, 0, 0));
  append(expected, kEpilogue);
  expect_words(list_words(), expected);
}

TEST_F(HudDrawTest, TilesAreClippedAtTheScreenEdgesAndPlacedByTheSteps) {
  // A 128 x 64 raster at x = -60 draws all four tiles; the left ones start at column 60.
  const int32_t id = make(5, 0, 0);
  const HudElement e = element(id);
  e.screenX() = -60;
  e.screenY() = 30;
  // In this call screenX is the left edge, not the centre. Tiles are 64 x 32 texels, so the second
  // column starts at -60 + 64 = 4, which is 16 in quarter pixels, and the first skips its 60
  // hidden columns through s = 60 * 32.
  hud_element_draw_tiled(rdram, e, 128, 64, 128, 64, 0, 0, 1, 0);
  using R = std::array<uint32_t, 3>;
  EXPECT_EQ(rectangles(),
            (std::vector<R>{{0, 120, 60u * 32 << 16}, {16, 120, 0}, {0, 248, 60u * 32 << 16}, {16, 248, 0}}));

  // At x = -70 the first tile column lies wholly off the screen; the second one is still
  // drawn, cut at x = 0 with its first visible column.
  reset_list();
  e.screenX() = -70;
  hud_element_draw_tiled(rdram, e, 128, 64, 128, 64, 0, 0, 1, 0);
  // The second column starts at -70 + 64 = -6, so it is placed at 0 and starts reading at texel 6.
  EXPECT_EQ(rectangles(), (std::vector<R>{{0, 120, 6u * 32 << 16}, {0, 248, 6u * 32 << 16}}));

  // A step of 512 doubles the size: tiles 128 pixels apart, the last cut at the screen.
  reset_list();
  e.screenX() = 0;
  e.screenY() = 0;
  e.texStepX() = 512;
  hud_element_draw_tiled(rdram, e, 128, 32, 256, 32, 0, 0, 0, 0);
  const Words w = list_words();
  std::vector<uint32_t> lefts, rights, steps;
  // Looks two words ahead, because the steps follow the rectangle command and its start
  // coordinate.
  for (size_t i = 0; i + 2 < w.size(); ++i) {
    if (w[i].first >> 24 == 0xE4) {
      lefts.push_back(w[i].second >> 12 & 0xFFF);
      rights.push_back(w[i].first >> 12 & 0xFFF);
      steps.push_back(w[i + 2].second);
    }
  }
  EXPECT_EQ(lefts, (std::vector<uint32_t>{0, 128 * 4}));
  // Each 64-texel tile covers 128 pixels at this step. The second runs from 128 to 255, one short
  // of the full 256.
  EXPECT_EQ(rights, (std::vector<uint32_t>{128 * 4, 255 * 4}));
  EXPECT_EQ(steps, (std::vector<uint32_t>{0x02000400, 0x02000400}));

  // A step of 0 places nothing.
  reset_list();
  e.texStepX() = 0;
  hud_element_draw_tiled(rdram, e, 128, 32, 256, 32, 0, 0, 0, 0);
  EXPECT_TRUE(list_words().empty());
}

TEST_F(HudDrawTest, ATweenedElementIsSizedByItsTweenAndRewritesItsSteps) {
  const int32_t id = make(7, 100, 100);  // a 24 x 12 image
  const HudElement e = element(id);
  e.flags() |= HudElement::kSizeTween;
  e.tweenW() = 33.7f;
  e.tweenH() = -7.3f;
  hud_element_draw_batched(rdram, id);
  // The tween sizes are truncated before they divide: 24 * 1024 / 33 = 744, where 33.7 would give
  // 729. The sign of the height survives, 12 * 1024 / -7 = -1755, also truncated towards zero.
  EXPECT_EQ(e.texStepX(), 744);
  EXPECT_EQ(e.texStepY(), -1755);
  const Words w = list_words();
  ASSERT_GE(w.size(), 8u);
  // Word 6 is the load tile, after three prologue words, a sync, one colour word and the image.
  // Masks 6 and 5 stand for 64 and 32 texels, because a 24 x 12 image has no power-of-two size to
  // derive them from.
  EXPECT_EQ(hex(w[6]), hex({0xF5180000 | (((23 * 2 + 9) >> 3) << 9), 0x07000000 | 5 << 14 | 6 << 4}))
      << "no clamp; default masks";
}

TEST_F(HudDrawTest, ThePassesDrawTheirElementsInDrawOrder) {
  // Slots 0 to 2 are filled with elements no pass draws.
  make(1, 0, 0, HudElement::kManual);
  make(1, 0, 0, HudElement::kHasTransform);
  make(1, 0, 0, HudElement::kCamera1);
  // Higher keys are drawn first, so the 9 leads and the 1 ends up on top. The two elements with
  // key 5 keep their slot order in this case.
  const int32_t keys[] = {5, 9, 5, 1, 3};
  std::vector<int32_t> ids;
  for (int i = 0; i < 5; ++i) {
    const int32_t id = make(1, 50, 50, 0, kRaster + 0x100 * static_cast<uint32_t>(i));
    hud_element_set_byte_44(rdram, id, keys[i]);
    ids.push_back(id);
  }
  hud_elements_draw_back(rdram);
  EXPECT_EQ(hex(list_words()[0]), hex({0xDE000000, 0x0014F078}));
  const auto raster = [](int i) { return kRaster + 0x100 * static_cast<uint32_t>(i); };
  EXPECT_EQ(rasters(), (std::vector<uint32_t>{raster(1), raster(0), raster(2), raster(4), raster(3)}));
  EXPECT_EQ(data::hud_frame_counter(rdram), 1);

  // Equal keys: the exchange sort is not stable (keys 1, 1, 1, 3 come out 14, 12, 13, 11).
  for (int i = 0; i < 5; ++i)
    hud_element_set_byte_44(rdram, ids[static_cast<size_t>(i)], i == 4 ? 3 : 1);
  hud_element_add_flags(rdram, ids[0], HudElement::kHidden);
  reset_list();
  hud_elements_draw_back(rdram);
  // With the first element hidden, the keys start as 1, 1, 1, 3. The 3 swaps places with the
  // leading 1, which moves raster 1 from first to last and leaves rasters 2 and 3 between them.
  EXPECT_EQ(rasters(), (std::vector<uint32_t>{raster(4), raster(2), raster(3), raster(1)}));

  // An element with no script ends the back pass; the front pass draws the late ones.
  element(ids[2]).scriptCursor() = 0;
  // The camera flag kept the element in slot 2 out of the back pass, but together with the late
  // flag it does not keep this one out of the front pass.
  hud_element_add_flags(rdram, ids[1], HudElement::kLatePass | HudElement::kCamera1);
  hud_element_add_flags(rdram, ids[3], HudElement::kLatePass);
  reset_list();
  hud_elements_draw_back(rdram);
  // Raster 4 still appears because its key 3 sorts it ahead of the element with the null script,
  // whose key is 1.
  EXPECT_EQ(rasters(), std::vector<uint32_t>{raster(4)});
  EXPECT_EQ(data::hud_frame_counter(rdram), 0) << "0, 1, 2, 0";
  reset_list();
  hud_elements_draw_front(rdram);
  EXPECT_EQ(hex(list_words()[0]), hex({0xDE000000, 0x0014F0A0}));
  EXPECT_EQ(rasters(), (std::vector<uint32_t>{raster(1), raster(3)}));
}

// The 3D path.
struct FxCall {
  uint32_t instance;
  // A kind of -1 marks a render call. An update call stores its real kind and leaves the image
  // fields at 0.
  int32_t kind, p4;
  uint32_t raster, palette;
  uint16_t width, height;
  int16_t x, y;
  uint8_t alpha;
  uint32_t flags;
};
// The replacements are plain functions without access to the fixture, so their records live in
// static storage. They outlast a test, which is why SetUp clears them.
std::vector<FxCall>& fx_calls() {
  static std::vector<FxCall> calls;
  return calls;
}
std::vector<uint32_t>& fx_freed() {
  static std::vector<uint32_t> freed;
  return freed;
}
// The index 7 differs from the shared instance 0, so a test can tell which of them an element drew
// through.
int32_t fx_alloc_stand_in(guest::Rdram, int32_t) { return 7; }
void fx_free_stand_in(guest::Rdram, uint32_t index) { fx_freed().push_back(index); }
void fx_update_stand_in(guest::Rdram, uint32_t index, int32_t kind, int32_t, int32_t, int32_t, int32_t p4, uint32_t) {
  fx_calls().push_back({index, kind, p4, 0, 0, 0, 0, 0, 0, 0, 0});
}
// Copies the image's fields at the time of the call instead of keeping its address, so later guest
// writes cannot change an entry already recorded.
int32_t fx_render_stand_in(guest::Rdram rdram, uint32_t index, guest::addr_t image, uint32_t flags, guest::addr_t) {
  const ImgFxImage i(rdram, image);
  fx_calls().push_back({index, -1, 0, i.raster(), i.palette(), i.width(), i.height(), i.x(), i.y(), i.alpha(), flags});
  return 0;
}

class Hud3dTest : public HudDrawTest {
 protected:
  void SetUp() override {
    HudDrawTest::SetUp();
    fx_calls().clear();
    fx_freed().clear();
    recomp::overlays::replace_function(call::imgfx_alloc.address, &guest::entry<&fx_alloc_stand_in>);
    recomp::overlays::replace_function(call::imgfx_free.address, &guest::entry<&fx_free_stand_in>);
    recomp::overlays::replace_function(call::imgfx_update.address, &guest::entry<&fx_update_stand_in>);
    recomp::overlays::replace_function(call::imgfx_render_image.address, &guest::entry<&fx_render_stand_in>);
    // Gives the four 16-byte template vertices distinct words, so a colour copied from the wrong
    // vertex would show in the comparison.
    for (uint32_t i = 0; i < 64; i += 4)
      guest::store<uint32_t>(rdram, 0x8014F0C8 + i, 0x01020304 * (i + 1));
    test_data::install_trigonometry_tables(rdram);
    data::depth_buffer(rdram) = 0x80390000;
    data::drawn_frame_buffer(rdram) = 0x80380000;
  }
  // An element with a transform, drawn explicitly.
  int32_t make_3d(int32_t preset, uint32_t flags) {
    // The manual flag keeps the element out of the passes, leaving the explicit draw calls to emit
    // it.
    const int32_t id = make(preset, 100, 50, flags | HudElement::kManual);
    hud_element_add_transform(rdram, id);
    return id;
  }
  // The element's own commands after the filter: the matrix of slot `slot`, then `body`.
  Words element_words(uint32_t filter, uint32_t slot, const Words& body) {
    // Each drawn element takes the next 64-byte matrix, given here by its physical address. The
    // matrix is pushed before the body and the 0x40 popped afterwards is that same one, so the
    // stack is level again for the next element.
    Words w = {{0xE3001201, filter}, {0xDA380002, kPool + 0x11630 + 64 * slot - 0x80000000u}};
    append(w, body);
    append(w, {{0xD8380002, 0x40}, {0xE7000000, 0}});
    return w;
  }
  // Holds for a 24 x 24 image, preset 2. Its 576 bytes load as 288 16-bit units, hence 287, and
  // 683 is 2048 / 3 rounded up for rows of three 8-byte words. The argument set selects one of the
  // 64-byte groups of four vertices, following the frame counter, and the two triangles share the
  // corners 0 and 2.
  Words quad_words(HudElementTransform t, int32_t set, uint32_t colour, uint32_t mode) {
    return {{0xE7000000, 0},
            {0xFC11B223, 0xFF67FFFF},
            {0xFA000000, colour},
            {0xE200001C, mode},
            {0xFD700000, kRaster},
            {0xF5700000, 0x07000000},
            {0xE6000000, 0},
            {0xF3000000, 0x07000000 | 287 << 12 | 683},
            {0xE7000000, 0},
            {0xF5680000 | 3 << 9, 0},
            {0xF2000000, (23 * 4) << 12 | 23 * 4},
            {0xE3001001, 0},
            {0x01004008, t.address() + 0x30 + 64 * static_cast<uint32_t>(set)},
            {0x05000204, 0},
            {0x05000406, 0}};
  }
};

TEST_F(Hud3dTest, AnIntensityAlphaElementIsAQuadOfTheSceneThroughCamera3) {
  const int32_t id = make_3d(2, HudElement::kFormatIA8);
  const HudElement e = element(id);
  const HudElementTransform t(rdram, e.transform());
  EXPECT_EQ(e.flags() & (HudElement::kHasTransform | HudElement::kNoFxInstance | HudElement::kCamera1),
            HudElement::kHasTransform | HudElement::kNoFxInstance);
  EXPECT_EQ(t.scale_y(), 1.0f);
  EXPECT_EQ(cameras(rdram, 3).far_clip(), 0x4000);
  EXPECT_EQ(cameras(rdram, 3).follow().x(), 160.0f);
  hud_element_place(rdram, id, 3.0f, 0.0f, 0.0f);
  hud_element_set_byte_44(rdram, id, 20);
  const CameraRecord camera = cameras(rdram, 3);
  camera.flags() = 1;
  camera.screen_x() = 10;
  camera.screen_y() = 20;
  camera.screen_width() = 300;
  camera.screen_height() = 200;
  // A counter of 1 makes the draw write and use vertex set 1, which the quad words and the address
  // v below expect.
  data::hud_frame_counter(rdram) = 1;
  hud_element_draw_3d(rdram, id);

  // The depth buffer is made the colour image just long enough to be filled over the camera's
  // area, then the frame buffer is put back. The fill bounds are inclusive: 10 + 300 - 1 = 309 and
  // 20 + 200 - 1 = 219.
  const uint32_t depth = call::osVirtualToPhysical_recomp(rdram, 0x80390000);
  const uint32_t colour = call::osVirtualToPhysical_recomp(rdram, 0x80380000);
  Words expected = {{0xDC080008, camera.address() + 0xA0},
                    {0xD9C0F9FB, 0},
                    {0xD7000000, 0},
                    {0xE3000800, 0},
                    {0xE3001001, 0},
                    {0xE3001201, 0x00002000},
                    {0xFCFFFFFF, 0xFFFE793C},
                    {0xE200001C, 0x0F0A4000},
                    {0xDB040004, 2},
                    {0xDB04000C, 2},
                    {0xDB040014, 0xFFFE},
                    {0xDB04001C, 0xFFFE},
                    {0xE7000000, 0},
                    {0xE3000A01, 0x00300000},
                    {0xFF10013F, depth},
                    {0xF7000000, 0xFFFCFFFC},
                    {0xF6000000 | (309u & 0x3FF) << 14 | (219u & 0x3FF) << 2, (10u << 14) | (20u << 2)},
                    {0xE7000000, 0},
                    {0xFF10013F, colour},
                    {0xDA380007, kPool + 0x30 + 3 * 64},
                    {0xED030050, 0x004D0370},
                    {0xE7000000, 0},
                    {0xE3000A01, 0},
                    {0xD9C0F9FA, 0},
                    {0xD9FFFFFF, 0x00220005},
                    {0xDB020000, 0x18},
                    {0xDC08060A, 0x8014F110},
                    {0xDC08090A, 0x8014F108},
                    {0xD7000002, 0xFFFFFFFF},
                    {0xE3000F00, 0},
                    {0xE3000C00, 0x00080000},
                    {0xE3001801, 0x000000C0},
                    {0xE3000D01, 0},
                    {0xE3001402, 0x00000C00},
                    {0xE3001700, 0},
                    {0xE2001E01, 0}};
  append(expected, element_words(0, 0, quad_words(t, 1, 0xFFFFFFFF, 0x0F0A7008)));
  expect_words(list_words(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  EXPECT_EQ(data::active_camera_index(rdram), 3);

  // The quad's vertices, from the template, in the frame's vertex set.
  const guest::addr_t v = t.address() + 0x30 + 64;
  // Columns are x, y, z, s and t. Height grows upwards in the scene, so the lower vertices carry t
  // = 24 * 32 and the upper ones 0. This is also why the matrix below moves by minus the screen y.
  const int16_t expected_vertices[4][5] = {
      {-12, -12, 0, 0, 24 * 32}, {11, -12, 0, 24 * 32, 24 * 32}, {11, 11, 0, 24 * 32, 0}, {-12, 11, 0, 0, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    const guest::addr_t at = v + 16 * i;
    EXPECT_EQ(guest::load<int16_t>(rdram, at), expected_vertices[i][0]) << i;
    EXPECT_EQ(guest::load<int16_t>(rdram, at + 2), expected_vertices[i][1]) << i;
    EXPECT_EQ(guest::load<int16_t>(rdram, at + 4), expected_vertices[i][2]) << i;
    EXPECT_EQ(guest::load<int16_t>(rdram, at + 8), expected_vertices[i][3]) << i;
    EXPECT_EQ(guest::load<int16_t>(rdram, at + 10), expected_vertices[i][4]) << i;
    EXPECT_EQ(guest::load<uint32_t>(rdram, at + 12), guest::load<uint32_t>(rdram, 0x8014F0C8 + 16 * i + 12)) << i;
  }
  // The model matrix: moved to (screen x + 3, -screen y, -drawOrder / 10).
  const FixedMatrix m(rdram, kPool + 0x11630);
  EXPECT_EQ(m.integer_word(0), 0x00010000u);
  EXPECT_EQ(m.integer_word(6), 0x0067FFCEu);  // 103, -50
  EXPECT_EQ(m.integer_word(7), 0xFFFE0001u);  // -2, 1
  EXPECT_EQ(m.fraction_word(7), 0u);
}

// An entry of a fixed-point matrix as a number.
double fixed_entry(FixedMatrix m, int r, int c) {
  // The matrix keeps integer and fraction halves in separate words, two columns per word with the
  // even column in the upper half. The fraction is unsigned even for negative entries: -2.5 is
  // stored as -3 and 0.5.
  const int word = 2 * r + c / 2, shift = c % 2 == 0 ? 16 : 0;
  const int16_t integer = static_cast<int16_t>(m.integer_word(word) >> shift);
  const uint16_t fraction = static_cast<uint16_t>(m.fraction_word(word) >> shift);
  return integer + fraction / 65536.0;
}

TEST_F(Hud3dTest, TheMatrixScalesThenTurnsAboutThePivotThenMoves) {
  const int32_t id = make_3d(2, HudElement::kFormatIA8);
  hud_element_pivot_at(rdram, id, 4, 6);
  hud_element_turn(rdram, id, 0.0f, 0.0f, 90.0f);
  hud_element_stretch(rdram, id, 2.0f, 1.0f, 1.0f);
  hud_element_draw_3d_batched(rdram, id);
  // The turn as the maths library builds it, applied to the pivot.
  guest::Frame frame(rdram);
  const FloatMatrix r = frame.alloc<FloatMatrix>();
  mtx_f_rotate_axis(rdram, r, 90.0f, 0.0f, 0.0f, 1.0f);
  // The pivot's y is negated like the screen y, and the expected move is turned pivot minus pivot
  // plus position. If r.m(0, 1) is 1 and r.m(1, 0) is -1, the turned pivot is (6, 4), giving x = 6
  // - 4 + 100 = 102 and y = 4 + 6 - 50 = -40.
  const double px = 4.0, py = -6.0;
  const double moved[2] = {px * r.m(0, 0) + py * r.m(1, 0), px * r.m(0, 1) + py * r.m(1, 1)};
  const FixedMatrix m(rdram, kPool + 0x11630);
  for (int c = 0; c < 2; ++c) {
    // Scaling first doubles the whole of row 0. Scaling after the turn would double column 0
    // instead, and the quarter turn makes that difference plain.
    EXPECT_NEAR(fixed_entry(m, 0, c), 2.0 * r.m(0, c), 1e-4) << c;  // scaled before the turn
    EXPECT_NEAR(fixed_entry(m, 1, c), r.m(1, c), 1e-4) << c;
  }
  EXPECT_NEAR(fixed_entry(m, 3, 0), moved[0] - 4.0 + 100.0, 1e-3);
  EXPECT_NEAR(fixed_entry(m, 3, 1), moved[1] + 6.0 - 50.0, 1e-3);
  EXPECT_NEAR(fixed_entry(m, 3, 3), 1.0, 1e-4);
  EXPECT_GT(std::abs(r.m(0, 1)), 0.99f) << "a quarter turn";
}

TEST_F(Hud3dTest, TheExplicitDrawsFollowTheCameraAndTheElementsFlags) {
  const int32_t id = make_3d(2, HudElement::kFormatIA8);
  const HudElementTransform t(rdram, element(id).transform());
  cameras(rdram, 3).flags() = 0;
  hud_element_draw_3d(rdram, id);
  EXPECT_TRUE(list_words().empty()) << "camera 3 is not in use";
  // The batched draw skips the scene set-up and the check of the camera. It still gets matrix slot
  // 0, so the refused draw before it used none up.
  hud_element_draw_3d_batched(rdram, id);
  expect_words(list_words(), element_words(0, 0, quad_words(t, 0, 0xFFFFFFFF, 0x0F0A7008)));

  // Without Manual the scene is set up but the element is not drawn; without a format
  // only its matrix is.
  cameras(rdram, 3).flags() = 1;
  reset_list();
  hud_element_remove_flags(rdram, id, HudElement::kManual);
  hud_element_draw_3d(rdram, id);
  // The scene is 19 words up to the return to the frame buffer and 17 for the projection and the
  // HUD state. The undrawn element takes no matrix, so the next draw expects slot 1.
  EXPECT_EQ(list_words().size(), 19u + 17u);
  reset_list();
  hud_element_add_flags(rdram, id, HudElement::kManual | HudElement::kFilterAverage);
  hud_element_remove_flags(rdram, id, HudElement::kFormatIA8);
  hud_element_draw_3d_batched(rdram, id);
  expect_words(list_words(), element_words(0x3000, 1, {}));

  // A translucent anti-aliased quad.
  reset_list();
  hud_element_remove_flags(rdram, id, HudElement::kFilterAverage);
  hud_element_add_flags(rdram, id, HudElement::kFormatIA8 | HudElement::kEdgeAntialias);
  hud_element_set_opacity(rdram, id, 0x33);
  hud_element_tint(rdram, id, 1, 2, 3);
  hud_element_draw_3d_batched(rdram, id);
  // The tint fills the upper three bytes of the colour and the opacity the lowest: 1, 2, 3 and
  // 0x33. Slot 2 follows because reset_list does not restart the matrix count.
  expect_words(list_words(), element_words(0, 2, quad_words(t, 0, 0x01020333, 0x00504348)));
}

TEST_F(Hud3dTest, ColourIndexedElementsDrawThroughTheirImageEffect) {
  const int32_t shared = make_3d(1, HudElement::kFormatCI4);
  hud_element_draw_3d_batched(rdram, shared);
  hud_element_set_opacity(rdram, shared, 0x60);
  hud_element_draw_3d_batched(rdram, shared);
  // Each draw makes two calls, an update and then a render, so the even entries hold the effect
  // kind and the odd ones the image.
  ASSERT_EQ(fx_calls().size(), 4u);
  EXPECT_EQ(fx_calls()[0].instance, 0u);
  EXPECT_EQ(fx_calls()[0].kind, 0);
  const FxCall& image = fx_calls()[1];
  EXPECT_EQ(image.raster, kRaster);
  EXPECT_EQ(image.palette, kPalette);
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 16);
  EXPECT_EQ(image.x, -8);
  EXPECT_EQ(image.y, 8);
  EXPECT_EQ(image.alpha, 255);
  EXPECT_EQ(image.flags, 0x40u);
  // Below full opacity the kind changes from 0 to 7 and the opacity travels as the effect's
  // parameter.
  EXPECT_EQ(fx_calls()[2].kind, 7);
  EXPECT_EQ(fx_calls()[2].p4, 0x60);

  // An fx transform draws through its own instance and frees it with the element; the
  // transform goes back to the general heap also in battle.
  const int32_t own = make(1, 0, 0, HudElement::kFormatCI4 | HudElement::kManual);
  hud_element_add_fx_transform(rdram, own);
  const guest::addr_t block = element(own).transform();
  EXPECT_EQ(HudElementTransform(rdram, block).imgfx_index(), 7);
  EXPECT_EQ(element(own).flags() & HudElement::kNoFxInstance, 0u);
  fx_calls().clear();
  hud_element_draw_3d_batched(rdram, own);
  ASSERT_EQ(fx_calls().size(), 2u);
  EXPECT_EQ(fx_calls()[1].instance, 7u);
  status.in_battle() = 1;
  const int32_t count = data::hud_element_count(rdram);
  // The heap header sits 16 bytes below the block, so the transform's address, taken before this
  // call, still shows afterwards whether the block was freed.
  hud_element_destroy(rdram, own);
  EXPECT_EQ(fx_freed(), std::vector<uint32_t>{7});
  EXPECT_EQ(HeapBlockHeader(rdram, block - 16).in_use(), 0);
  EXPECT_EQ(data::hud_element_count(rdram), count - 1);
}

TEST_F(Hud3dTest, ThePassDrawsTheCamerasElementsInDrawOrder) {
  const int32_t a = make(2, 0, 0, HudElement::kFormatIA8, kRaster);
  const int32_t b = make(2, 0, 0, HudElement::kFormatIA8, kRaster + 0x1000);
  const int32_t c = make(2, 0, 0, HudElement::kFormatIA8, kRaster + 0x2000);
  // Shares the raster of the first element, so if a pass drew it by mistake, an extra kRaster
  // would appear in the lists below.
  make(2, 0, 0, HudElement::kFormatIA8 | HudElement::kManual);  // explicit only
  hud_element_add_transform(rdram, a);
  hud_element_add_transform(rdram, b);
  hud_element_add_transform_ex(rdram, c);
  EXPECT_NE(element(c).flags() & HudElement::kCamera1, 0u);
  hud_element_set_byte_44(rdram, b, 5);
  hud_element_set_byte_44(rdram, a, 1);

  data::active_camera_index(rdram) = 3;
  hud_elements_draw_3d_pass(rdram);
  const Words w = list_words();
  const Words pass_state = {{0xED030050, 0x004D0370}, {0xE7000000, 0},          {0xD9C0F9FA, 0},
                            {0xD9FFFFFF, 0x00220005}, {0xDB020000, 0x18},       {0xDC08060A, 0x8014F110},
                            {0xDC08090A, 0x8014F108}, {0xD7000002, 0xFFFFFFFF}, {0xE2001E01, 0},
                            {0xE3000A11, 0x00082CF0}};
  // Taking the smaller size keeps the range valid when the list is too short, so the comparison
  // fails instead of reading past its end.
  expect_words(Words(w.begin(), w.begin() + static_cast<ptrdiff_t>(std::min(w.size(), pass_state.size()))), pass_state);
  EXPECT_EQ(rasters(), (std::vector<uint32_t>{kRaster + 0x1000, kRaster}));

  reset_list();
  data::active_camera_index(rdram) = 1;
  hud_elements_draw_3d_pass(rdram);
  EXPECT_EQ(rasters(), std::vector<uint32_t>{kRaster + 0x2000});
  reset_list();
  data::active_camera_index(rdram) = 0;
  hud_elements_draw_3d_pass(rdram);
  EXPECT_TRUE(list_words().empty());

  // Freed transforms: the element is the 2D passes' again.
  hud_element_free_transform(rdram, a);
  EXPECT_EQ(element(a).transform(), 0u);
  EXPECT_EQ(element(a).flags() & (HudElement::kHasTransform | HudElement::kNoFxInstance), 0u);
  // The element drew through the shared instance, marked by kNoFxInstance, so freeing its
  // transform must not free an effect.
  EXPECT_TRUE(fx_freed().empty());
  reset_list();
  hud_elements_draw_back(rdram);
  // The other elements stay out: two still have transforms and the last is manual.
  EXPECT_EQ(rasters(), std::vector<uint32_t>{kRaster});
}

}  // namespace
}  // namespace hud_draw_test
}  // namespace game::hud_testing
