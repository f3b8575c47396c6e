// The display lists of image effects, compared word for word with lists written out from
// the command layouts: the strip and grid builders' palette and per-band and per-cell texel loads,
// plain and shaded, and the render set-up of the render types.

#include "imgfx_fixture.h"

namespace game::testing {
namespace imgfx_display_lists_test {
namespace {

using gbi::Command;
using List = std::vector<Command>;

// Guest addresses of the texels and palette that the fixture's image() and make_current() put in
// the image records. They must stay equal to the fixture's literals, since the loads below are
// compared with them.
constexpr uint32_t kRaster = 0x80500000, kPalette = 0x80501000;

// Appends in place, so an expected list is put together in the order in which the builder emits
// its commands.
void add(List& list, const List& more) { list.insert(list.end(), more.begin(), more.end()); }

// The load count field is 15 (0x3C000 >> 14), one less than the 16 colours loaded. They go to
// texture memory word 0x100, the upper half, clear of the texel rows that are loaded from word 0.
List palette_load() {
  return {{0xE3001001, 0x00008000}, {0xFD100000, kPalette},   {0xE8000000, 0}, {0xF5000100, 0x07000000},
          {0xE6000000, 0},          {0xF0000000, 0x0703C000}, {0xE7000000, 0}};
}

// The texel rectangle [l, r) x [u, d) of a raster `width` texels wide.
List texel_rows(uint32_t width, int32_t l, int32_t u, int32_t r, int32_t d) {
  // Row length in 64-bit words, rounded up: a texel takes 4 bits, so 32 texels are 16 bytes and
  // (16 + 7) >> 3 = 2 words, while 8 texels are 4 bytes and still take 1 word.
  const uint32_t line = ((((static_cast<uint32_t>(r - l)) >> 1) + 7) >> 3) & 0x1FF;
  // Tile coordinates are 12-bit fields, so the mask keeps a value from spilling into the
  // neighbouring field.
  const auto f = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFFF; };
  // The 4-bit texels are loaded as 8-bit ones, so widths and s coordinates are halved. Coordinates
  // have two fraction bits: column l becomes 2 * l, row u becomes 4 * u, and the far edges are
  // inclusive. For r = 32 and d = 32 they are 62 and 124.
  return {{0xFD480000 | ((width >> 1) - 1), kRaster},
          {0xF5480000 | line << 9, 0x070A0280},
          {0xE6000000, 0},
          {0xF4000000 | f(2 * l) << 12 | f(4 * u), 0x07000000 | f(2 * r - 2) << 12 | f(4 * d - 4)}};
}
// Same sum as in texel_rows, needed again because the render tile must describe rows of the length
// the load tile wrote.
uint32_t line_of(int32_t l, int32_t r) { return ((((static_cast<uint32_t>(r - l)) >> 1) + 7) >> 3) & 0x1FF; }
// The upper left corner in quarter texels, moved by 256 texels (0x400 / 4). put_vertex adds the
// same 256 to the vertices' coordinates, so the two offsets cancel when texels are looked up.
uint32_t size_w0(int32_t l, int32_t u) {
  return 0xF2000000 | static_cast<uint32_t>(4 * l + 0x400) << 12 | static_cast<uint32_t>(4 * u + 0x400);
}
// The inclusive lower right corner: 4 * (r - 1 + 256) = 4 * r + 0x3FC, which for r = 32 is 0x47C.
uint32_t size_w1(int32_t r, int32_t d) {
  return static_cast<uint32_t>(4 * r + 0x3FC) << 12 | static_cast<uint32_t>(4 * d + 0x3FC);
}

// After the load, a sync and then render tile 0, set to 4-bit texels over the same memory, with
// its size.
List plain_load(uint32_t width, int32_t l, int32_t u, int32_t r, int32_t d) {
  List list = texel_rows(width, l, u, r, d);
  add(list, {{0xE7000000, 0}, {0xF5400000 | line_of(l, r) << 9, 0x000A0280}, {size_w0(l, u), size_w1(r, d)}});
  return list;
}

// With shading the image is described by tile 1, which gets the size that tile 0 has in
// plain_load. Tile 0 is set over the same texels but with palette number 1.
List shaded_load(uint32_t width, int32_t l, int32_t u, int32_t r, int32_t d) {
  List list = texel_rows(width, l, u, r, d);
  const uint32_t line = line_of(l, r);
  // Tile 2 looks at the palette itself: 16-bit texels from word 0x100, in one row of 64 (0xFC / 4
  // + 1), because a palette load stores every colour four times and 16 * 4 = 64.
  add(list, {{0xE7000000, 0},
             {0xF5400000 | line << 9, 0x010A0280},
             {size_w0(l, u), 0x01000000 | size_w1(r, d)},
             {0xF5400000 | line << 9, 0x001A0280},
             {0xF5100900, 0x02000000},
             {0xF2000000, 0x020FC000}});
  return list;
}

// Loads four vertices into slots 0 to 3 and draws two triangles. The command holds slot numbers
// doubled, so 00 04 02 is the triangle 0, 2, 1 and 02 04 06 is 1, 2, 3.
List band(uint32_t vertex) { return {{0x01004008, vertex}, {0x06000402, 0x00020406}}; }

// Holds one reserved instance for the whole test. `instance` is a view of guest memory, so what a
// test writes through it is what the builders read, and what they store can be read back from it.
class ImgFxDisplayListsTest : public ImgFxTest {
 protected:
  void SetUp() override {
    ImgFxTest::SetUp();
    n = imgfx_alloc(rdram, 1);
    instance = imgfx_get_instance(rdram, n);
  }
  // Guest address of vertex v at 16 bytes a vertex, counted from the buffer that is current when
  // it is called.
  addr_t at(uint32_t v) const { return data::imgfx_vertex_buffer(rdram) + 16 * v; }

  // Vertex v at texel (column, row) of the mesh.
  void put_vertex(uint32_t v, int32_t column, int32_t row) const {
    // Texture coordinates have five fraction bits, hence the 32, and carry the 256 texel offset:
    // column 16 is stored as (16 + 256) * 32 = 8704. Columns above 767 would overflow the 16 bits.
    vertex(v).s() = static_cast<int16_t>((column + 256) * 32);
    vertex(v).t() = static_cast<int16_t>((row + 256) * 32);
  }

  void expect_list(const List& expected) const {
    const List actual = commands();
    // The lengths must agree before the loop, which indexes `actual` up to the length of
    // `expected`. A failure here returns from this helper only, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // std::hex comes after the index, so the command number prints in decimal and the word in
      // hexadecimal.
      EXPECT_EQ(actual[i].w0, expected[i].w0) << "command " << i << std::hex << " w0 " << actual[i].w0;
      EXPECT_EQ(actual[i].w1, expected[i].w1) << "command " << i << std::hex << " w1 " << actual[i].w1;
    }
  }

  int32_t n = 0;
  ImgFxInstance instance{nullptr, 0};
};

TEST_F(ImgFxDisplayListsTest, APlainImageIsOneBandAfterTheRenderSetUp) {
  // The modes are planted in the guest's table because the expected render mode is worked out from
  // them: 0x00112000 | 0x48, plus 0x30 for depth compare and update, gives 0x00112078.
  const ImgFxRenderMode mode = imgfx_render_modes(rdram, 0);
  mode.cycle1() = 0x00112000;
  mode.cycle2() = 0x00000048;
  mode.flags() = 0;
  EXPECT_EQ(imgfx_render_image(rdram, static_cast<uint32_t>(n), image(32, 32, -16, 32), 0, kMatrix), 0);
  List expected = {
      {0xE7000000, 0}, {0xDE000000, 0x8014EE68}, {0xD9FFFFFF, 1}, {0xE200001C, 0x00112078}, {0xFCFFFFFF, 0xFFFCF279}};
  add(expected, palette_load());
  add(expected, plain_load(32, 0, 0, 32, 32));
  add(expected, band(at(0)));
  add(expected, {{0xE7000000, 0}});
  expect_list(expected);
  // The instance keeps the second cycle's half alone, 0x48 | 0x30 = 0x78, without the first
  // cycle's 0x00112000.
  EXPECT_EQ(instance.other_mode_l(), 0x00000078u);
  EXPECT_EQ(instance.index(), n);
}

TEST_F(ImgFxDisplayListsTest, EveryBandLoadsItsOwnRowsAndSharesAnEdgeWithTheNext) {
  // Four pairs of vertices, the even one at column 0 and the odd one at column 16, on rows 0, 10,
  // 20 and 30.
  for (uint32_t v = 0; v < 8; ++v)
    put_vertex(v, (v & 1) != 0 ? 16 : 0, 10 * static_cast<int32_t>(v / 2));
  make_current(16, 30, 0, 0);
  instance.first_vertex() = 0;
  // Vertices 0 to 7 make three bands, since band k uses vertices 2k to 2k + 3 and so shares a pair
  // with the next band.
  instance.last_vertex() = 7;
  imgfx_appendGfx_strips(rdram, instance, kMatrix);
  List expected = palette_load();
  for (uint32_t k = 0; k < 3; ++k) {
    // Band k loads rows 10k up to 10k + 10, the upper bound excluded, so the shared edge is not
    // loaded twice.
    add(expected, plain_load(16, 0, 10 * static_cast<int32_t>(k), 16, 10 * static_cast<int32_t>(k) + 10));
    add(expected, band(at(2 * k)));
  }
  expect_list(expected);
  // Last vertex 3: exactly one band.
  data::display_list_head(rdram) = kList;
  // The head was put back to kList just before, so commands() returns what this call writes and
  // nothing of the first list.
  instance.last_vertex() = 3;
  imgfx_appendGfx_strips(rdram, instance, kMatrix);
  expected = palette_load();
  add(expected, plain_load(16, 0, 0, 16, 10));
  add(expected, band(at(0)));
  expect_list(expected);
  // Without textures: the bands alone.
  data::display_list_head(rdram) = kList;
  instance.flags() |= kImgFxNoTextures;
  // The palette load goes as well as the texel loads, and vertices 0 to 5 leave two bands.
  instance.last_vertex() = 5;
  imgfx_appendGfx_strips(rdram, instance, kMatrix);
  expected = band(at(0));
  add(expected, band(at(2)));
  expect_list(expected);
}

TEST_F(ImgFxDisplayListsTest, AGridOfOneColumnLoadsEachCellsOwnRows) {
  instance.mesh_type() = kImgFxMeshGridTall;
  instance.columns() = 1;
  instance.rows() = 16;
  make_current(8, 32, -4, 32);
  // With two vertices already counted the grid has to start at vertex 2, which shows that the
  // builder appends to the buffer and draws from where it put the mesh.
  data::imgfx_vertex_count(rdram) = 2;
  ASSERT_TRUE(imgfx_build_grid(rdram, instance));
  imgfx_appendGfx_grid(rdram, instance, kMatrix);
  List expected = palette_load();
  for (uint32_t r = 0; r < 16; ++r) {
    // 32 texel rows over 16 grid rows make cells two texels high.
    const auto top = static_cast<int32_t>(2 * r);
    add(expected, plain_load(8, 0, top, 8, top + 2));
    // One column means two vertices to a mesh row, so the lower pair lies two further on. For r =
    // 3 the cell uses vertices 8 to 11 and texel rows 6 and 7.
    const uint32_t tl = 2 + 2 * r, bl = tl + 2;
    // A grid cell loads its corners with four commands of one vertex each, into slots 0 to 3, and
    // then draws the same two triangles as a band.
    add(expected, {{0x01001002, at(tl)},
                   {0x01001004, at(tl + 1)},
                   {0x01001006, at(bl)},
                   {0x01001008, at(bl + 1)},
                   {0x06000402, 0x00020406}});
  }
  expect_list(expected);
  // No rows: the palette alone.
  data::display_list_head(rdram) = kList;
  instance.rows() = 0;
  imgfx_appendGfx_grid(rdram, instance, kMatrix);
  // The palette load stands ahead of the cell loop, so it is emitted even when the loop has
  // nothing to do.
  expect_list(palette_load());
}

TEST_F(ImgFxDisplayListsTest, EligibleBandsAreShadedWithTheirRenderTypesOpacity) {
  // Shading needs three things together here: the profile switched on, the request bit 0x80000 in
  // the flags and an instance index other than 0. The end of the test takes them away one at a
  // time.
  guest::store<uint16_t>(rdram, kProfile, kShadingOn);
  make_current(32, 32, -16, 32);
  ASSERT_TRUE(imgfx_build_strips(rdram, instance));
  instance.flags() |= 0x80000;
  // A mode planted only to be recognised: it has to arrive unchanged as the last argument of the
  // recorded shading call.
  instance.other_mode_l() = 0x00104B50;
  instance.color_param(3) = 77;
  struct Case {
    uint8_t render_type;
    bool shaded;
    int32_t opacity;
  };
  // Types 2 and 15 pass the colour parameter, 77, as opacity, type 0 passes 255 and type 7 passes
  // -1. Types 1 and 12 are not shaded, so their opacity is not looked at.
  const Case cases[] = {{0, true, 255}, {2, true, 77}, {7, true, -1}, {15, true, 77}, {1, false, 0}, {12, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.render_type));
    data::display_list_head(rdram) = kList;
    shading_calls().clear();
    instance.render_type() = c.render_type;
    imgfx_appendGfx_strips(rdram, instance, kMatrix);
    List expected = palette_load();
    // The recorder that stands in for the shading writes no commands, so the two lists differ in
    // the tile set-up alone.
    add(expected, c.shaded ? shaded_load(32, 0, 0, 32, 32) : plain_load(32, 0, 0, 32, 32));
    add(expected, band(at(0)));
    expect_list(expected);
    const std::vector<ShadingCall> calls = shading_calls();
    if (c.shaded) {
      ASSERT_EQ(calls.size(), 1u);
      // The rectangle is the band's own texel rectangle, which for this single band is the whole
      // image.
      EXPECT_EQ(calls[0], (ShadingCall{kMatrix, 0, 0, 32, 32, c.opacity, 0x00104B50}));
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
  // Not for instance 0, nor without the caller's request, nor with shading off.
  instance.render_type() = 0;
  // Runs one draw with a single condition broken and then restores it, so that no case passes
  // because of the one before.
  const auto unshaded = [&](auto&& change, auto&& undo) {
    change();
    data::display_list_head(rdram) = kList;
    shading_calls().clear();
    imgfx_appendGfx_strips(rdram, instance, kMatrix);
    EXPECT_TRUE(shading_calls().empty());
    undo();
  };
  // Changes the index byte in the record while the view still points at instance n, so the test
  // shows that the byte decides, not the address.
  unshaded([&] { instance.index() = 0; }, [&] { instance.index() = static_cast<uint8_t>(n); });
  unshaded([&] { instance.flags() &= ~0x80000u; }, [&] { instance.flags() |= 0x80000u; });
  unshaded([&] { guest::store<uint16_t>(rdram, kProfile, 0); }, [&] { guest::store<uint16_t>(rdram, kProfile, 1); });
  // The grid asks the first instance's index byte instead, and never shades type 15.
  instance.columns() = 1;
  // One cell, so at most one shading call per draw. The head is not put back in this loop because
  // only the calls are counted.
  instance.rows() = 1;
  ASSERT_TRUE(imgfx_build_grid(rdram, instance));
  for (const auto& [first_index, type, shaded] :
       {std::tuple<uint8_t, uint8_t, bool>{0, 0, false}, {3, 0, true}, {3, 15, false}, {3, 7, true}}) {
    imgfx_get_instance(rdram, 0).index() = first_index;
    instance.render_type() = type;
    shading_calls().clear();
    imgfx_appendGfx_grid(rdram, instance, kMatrix);
    // uint8_t would print as a character, hence the int conversions.
    EXPECT_EQ(shading_calls().size(), shaded ? 1u : 0u) << int{first_index} << " " << int{type};
  }
}

TEST_F(ImgFxDisplayListsTest, AnUnshadedBandFirstDrawsItsSilhouetteThroughTheSecondViewport) {
  guest::store<uint16_t>(rdram, kProfile, kShadingSilhouette);
  // The silhouette depends on more than the profile: the test also sets the first instance's index
  // byte, the battle status and the request bit 0x100000 before drawing.
  imgfx_get_instance(rdram, 0).index() = 1;
  status.in_battle() = 2;
  status.screen_offset_x() = -8;
  status.screen_offset_y() = 4;
  imgfx_fixed_viewport(rdram).translation(0) = 640;
  imgfx_fixed_viewport(rdram).translation(1) = 480;
  make_current(32, 32, -16, 32);
  ASSERT_TRUE(imgfx_build_strips(rdram, instance));
  instance.flags() |= 0x100000;
  instance.render_type() = 2;
  instance.color_param(3) = 0x80;
  imgfx_appendGfx_strips(rdram, instance, kMatrix);
  // The texels are loaded once and serve both draws of the band.
  List expected = palette_load();
  add(expected, plain_load(32, 0, 0, 32, 32));
  // The silhouette pass switches to the viewport at 0x8014EE50 and puts the opacity 0x80 into the
  // environment colour, whose red, green and blue are 0.
  add(expected, {{0xDC080008, 0x8014EE50}, {0xE200001C, 0x00553078}, {0xFB000000, 0x80}, {0xFCFFD3FF, 0xFFA7FFFF}});
  add(expected, band(at(0)));
  // After a sync the image gets its own render mode, colours and combiner, and the viewport goes
  // back to 0x8014EE40 before the same four vertices are drawn again.
  add(expected, {{0xE7000000, 0},
                 {0xE200001C, 0x00504A50},
                 {0xFB000000, 0x646464FF},
                 {0xFA000000, 0x80},
                 {0xFC40FE81, 0x55FCF279},
                 {0xE3001801, 0},
                 {0xDC080008, 0x8014EE40}});
  add(expected, band(at(0)));
  expect_list(expected);
  // The second viewport is the first one moved by the screen offset: 640 - 8 = 632 and 480 + 4 =
  // 484.
  EXPECT_EQ(imgfx_fixed_silhouette_viewport(rdram).translation(0), 632);
  EXPECT_EQ(imgfx_fixed_silhouette_viewport(rdram).translation(1), 484);
}

// Adds the choice of render type, translucency, image alpha and flags to a draw through
// imgfx_render_image, so that a test can look at the commands ahead of the mesh by their index.
class ImgFxRenderSetUpTest : public ImgFxDisplayListsTest {
 protected:
  // Draws a 32 x 32 image through the instance and returns the commands between the
  // render mode and the mesh's palette load (or the end).
  List set_up(uint8_t render_type, bool translucent, uint8_t alpha, uint32_t flags = 0) {
    const ImgFxRenderMode mode = imgfx_render_modes(rdram, render_type);
    // Neither value has a depth bit, so 0x10 and 0x20 in the emitted mode come from the set-up
    // code.
    mode.cycle1() = 0x00110000;
    mode.cycle2() = 0x00000200;
    mode.flags() = translucent ? 1 : 0;
    instance.render_type() = render_type;
    // Assigns the whole word, so no flag of an earlier call remains. The colour parameters are not
    // reset, and tests that depend on them set them first.
    instance.flags() = kImgFxInUse | flags;
    data::display_list_head(rdram) = kList;
    imgfx_render_image(rdram, static_cast<uint32_t>(n), image(32, 32, -16, 32, alpha), 0, kMatrix);
    // Indexes count from the opening sync: 0 is the sync, 1 the call of the fixed list, and with
    // default flags 2 is the geometry mode, 3 the render mode and 4 the combiner.
    return commands();
  }
  // The list must hold at least `count` commands, as the iterator is not checked.
  static List head(const List& list, size_t count) {
    return List(list.begin(), list.begin() + static_cast<ptrdiff_t>(count));
  }
};

TEST_F(ImgFxRenderSetUpTest, AnOpaqueTypeDrawnFadedTakesItsFadedForm) {
  const List list = set_up(0, false, 128);
  ASSERT_GE(list.size(), 7u);
  // The render mode is 0x00504B50 rather than one built from the planted 0x00110000 and 0x200, and
  // the primitive colour's alpha is the image's 128.
  EXPECT_EQ(head(list, 6), (List{{0xE7000000, 0},
                                 {0xDE000000, 0x8014EE68},
                                 {0xD9FFFFFF, 1},
                                 {0xE200001C, 0x00504B50},
                                 {0xFCFF97FF, 0xFF2CFE7F},
                                 {0xFA000000, 128}}));
  EXPECT_EQ(instance.color_param(3), 255);
  // Again the second cycle's half: 0x00504B50 without the first cycle's 0x00400000.
  EXPECT_EQ(instance.other_mode_l(), 0x00104B50u);
  // Every opaque type below 12 drawn faded takes its faded combiner.
  instance.color_param(3) = 255;
  // Covers types 1 to 6, 8 to 11 and 13. Only the first word of the combiner is compared.
  for (const auto& [type, combine] : {std::pair<uint8_t, uint32_t>{1, 0xFC119623},
                                      {2, 0xFCFF97FF},
                                      {3, 0xFC119623},
                                      {4, 0xFC119623},
                                      {5, 0xFC6096C1},
                                      {6, 0xFC127E24},
                                      {8, 0xFC121824},
                                      {9, 0xFC6098C1},
                                      {10, 0xFC6098C1},
                                      {11, 0xFCFF97FF},
                                      {13, 0xFCFFFFFF}}) {
    EXPECT_EQ(set_up(type, false, 128)[4].w0, combine) << int{type};
  }
  // Translucent types use parameter 4 as it is; opaque ones get depth updates too.
  instance.color_param(3) = 77;
  // Image alpha 128 does not scale the parameter: the alpha sent is 77, not 77 * 128 / 255 = 38.
  EXPECT_EQ(head(set_up(2, true, 128), 6)[5], (Command{0xFA000000, 77}));
  // A translucent type adds only the depth compare, 0x10. The opaque one below adds 0x30, compare
  // and update.
  EXPECT_EQ(head(set_up(2, true, 128), 4)[3], (Command{0xE200001C, 0x00110210}));
  EXPECT_EQ(head(set_up(1, false, 255), 4)[3], (Command{0xE200001C, 0x00110230}));
  // Alpha as coverage, no depth buffer, point sampling and both cullings.
  const List other = set_up(1, false, 255, kImgFxAlphaCoverage | kImgFxNoDepth | kImgFxPointSample | 0x6);
  // The two culling bits are set by separate commands and depth is cleared from the geometry mode
  // instead of set. The render mode accordingly has no 0x30, and 0x2040 stands where the planted
  // 0x200 would be.
  EXPECT_EQ(head(other, 7), (List{{0xE7000000, 0},
                                  {0xDE000000, 0x8014EE68},
                                  {0xE3001201, 0},
                                  {0xD9FFFFFF, 0x400},
                                  {0xD9FFFFFF, 0x200},
                                  {0xD9FFFFFE, 0},
                                  {0xE200001C, 0x00112040}}));
}

// Four commands are the sync, the fixed list, the geometry mode and the render mode. No combiner,
// mesh or closing sync follows when the alpha is 0.
TEST_F(ImgFxRenderSetUpTest, AFadedTypeWithNoAlphaEndsAfterTheRenderMode) {
  for (const uint8_t type : {2, 3, 5}) {
    instance.color_param(3) = 0;
    EXPECT_EQ(set_up(type, true, 255).size(), 4u) << int{type};
  }
  // The smallest alpha above 0 is drawn in full, so only 0 takes the early way out.
  instance.color_param(3) = 1;
  EXPECT_GT(set_up(3, true, 255).size(), 6u);
}

// Besides a combiner, type 12 switches alpha dither to noise (0x20) and alpha compare to the
// threshold in the blend colour, here 255. Both modes outlive the mesh, so the closing commands
// have to put them back.
TEST_F(ImgFxRenderSetUpTest, NoiseWithTheBlendThresholdAndItsClosingModes) {
  instance.color_param(0) = 2;
  instance.color_param(1) = 200;
  instance.color_param(3) = 100;
  const List list = set_up(12, true, 255);
  EXPECT_EQ(
      List(list.begin() + 4, list.begin() + 9),
      (List{{0xFCFF97FF, 0xFF2CFE7F}, {0xE3001A01, 0x20}, {0xE2001E01, 1}, {0xFA000000, 100}, {0xF9000000, 255}}));
  // Alpha compare returns to none and alpha dither to off, after a sync because the mesh has just
  // been drawn with the old modes.
  EXPECT_EQ(List(list.end() - 3, list.end()), (List{{0xE7000000, 0}, {0xE2001E01, 0}, {0xE3001A01, 0x30}}));
  // Without the render state: the syncs around the mesh and the closing modes alone.
  instance.render_type() = 12;
  instance.flags() = kImgFxInUse | kImgFxNoRenderState | kImgFxNoTextures;
  data::display_list_head(rdram) = kList;
  imgfx_render_image(rdram, static_cast<uint32_t>(n), image(32, 32, -16, 32), 0, kMatrix);
  List expected = {{0xE7000000, 0}};
  // Addressed from first_vertex rather than vertex 0, because this test has already drawn one
  // mesh.
  add(expected, band(data::imgfx_vertex_buffer(rdram) + 16 * instance.first_vertex()));
  add(expected, {{0xE7000000, 0}, {0xE2001E01, 0}, {0xE3001A01, 0x30}});
  expect_list(expected);
}

TEST_F(ImgFxRenderSetUpTest, LitKeyframeColoursFollowTheCameraYaw) {
  // Yaw 0 puts the lights on the z axis and yaw 90 on the x axis, with length 120, which fits the
  // signed byte of a light's direction.
  for (const auto& [yaw, x, z] : {std::tuple<float, int8_t, int8_t>{0.0f, 0, 120}, {90.0f, 120, 0}}) {
    SCOPED_TRACE(yaw);
    data::current_camera_id(rdram) = 1;
    cameras(rdram, 1).yaw() = yaw;
    const List list = set_up(11, false, 255, 0x2000);
    // The geometry bits are lighting, shading and smooth shading. The count 0x30 is two lights of
    // 24 bytes, and the three moves after it load those two and the ambient light.
    EXPECT_EQ(List(list.begin() + 4, list.begin() + 10), (List{{0xFC127E24, 0xFFFFF3F9},
                                                               {0xD9FFFFFF, 0x220004},
                                                               {0xDB020000, 0x30},
                                                               {0xDC08060A, 0x8014EE20},
                                                               {0xDC08090A, 0x8014EE30},
                                                               {0xDC080C0A, 0x8014EE18}}));
    // The two lights point in opposite directions: at yaw 90 the first is (-120, 0) and the second
    // (120, 0) in x and z.
    EXPECT_EQ(imgfx_lights(rdram).light1_dir_x(), -x);
    EXPECT_EQ(imgfx_lights(rdram).light1_dir_z(), z);
    EXPECT_EQ(imgfx_lights(rdram).light2_dir_x(), x);
    EXPECT_EQ(imgfx_lights(rdram).light2_dir_z(), -z);
  }
  // Without keyframe colours type 11 draws the texels as they are.
  EXPECT_EQ(set_up(11, false, 255)[4], (Command{0xFCFFFFFF, 0xFFFCF279}));
}

// The vertices here come from a ready list that is only called, so the image is loaded once as a
// whole and not per band.
TEST_F(ImgFxDisplayListsTest, AnAnimatedMeshLoadsTheWholeImageAndCallsItsPatchedList) {
  make_current(16, 16, -8, 16);
  // No buffers for this frame's parity: nothing.
  instance.anim_vertices(1) = 0x80430000;
  instance.anim_list(1) = 0x80431000;
  imgfx_draw_anim_mesh(rdram, instance, kMatrix);
  EXPECT_TRUE(commands().empty());
  instance.anim_vertices(0) = 0x80432000;
  instance.anim_list(0) = 0x80433000;
  instance.other_mode_l() = 0x00104B50;
  instance.color_param(3) = 90;
  guest::store<uint16_t>(rdram, kProfile, kShadingOn);
  struct Case {
    uint8_t render_type;
    uint32_t flags;
    bool shaded;
    int32_t opacity;
  };
  // Either request bit, 0x80000 or 0x100000, leads to shading. Type 1 is not shaded in spite of
  // the request, nor type 0 without one.
  const Case cases[] = {{0, 0x80000, true, 255},  {2, 0x100000, true, 90}, {7, 0x80000, true, -1},
                        {11, 0x80000, true, 255}, {1, 0x80000, false, 0},  {0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.render_type});
    data::display_list_head(rdram) = kList;
    // Starting at 2 shows that the matrix takes the next free 64-byte slot of the pool and that
    // the count goes up by one.
    data::matrix_slot_count(rdram) = 2;
    shading_calls().clear();
    instance.render_type() = c.render_type;
    instance.flags() = kImgFxInUse | c.flags;
    imgfx_draw_anim_mesh(rdram, instance, kMatrix);
    const addr_t matrix = kPool + kPoolMatrixSlots + 2 * 64;
    // The matrix command pushes, and the pop of 0x40 bytes at the end undoes it. Its address is
    // physical, so 0x80000000 is taken off.
    List expected = {{0xDA380000, matrix - 0x80000000}};
    add(expected, palette_load());
    // texel_rows' arithmetic for 16 x 16: 16 / 2 - 1 = 7, one word per row, and far edges 2 * 16 -
    // 2 = 30 and 4 * 16 - 4 = 60.
    add(expected, {{0xFD480007, kRaster},
                   {0xF5480200, 0x070A0280},
                   {0xE6000000, 0},
                   {0xF4000000, 0x07000000 | 30 << 12 | 60},
                   {0xE7000000, 0}});
    // Both far edges are 4 * 16 + 0x3FC = 0x43C.
    const uint32_t corner = 0x43C << 12 | 0x43C;
    if (c.shaded) {
      add(expected, {{0xF5400200, 0x010A0280},
                     {0xF2400400, 0x01000000 | corner},
                     {0xF5400200, 0x001A0280},
                     {0xF5100900, 0x02000000},
                     {0xF2000000, 0x020FC000}});
    } else {
      add(expected, {{0xF5400200, 0x000A0280}, {0xF2400400, corner}});
    }
    add(expected, {{0xDE000000, 0x80433000}, {0xD8380002, 0x40}});
    expect_list(expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 3);
    if (c.shaded) {
      EXPECT_EQ(shading_calls(), (std::vector<ShadingCall>{{kMatrix, 0, 0, 16, 16, c.opacity, 0x00104B50}}));
    } else {
      EXPECT_TRUE(shading_calls().empty());
    }
  }
  // The caller's own textures: the matrix and the list alone.
  data::display_list_head(rdram) = kList;
  data::matrix_slot_count(rdram) = 0;
  instance.flags() = kImgFxInUse | kImgFxNoTextures;
  imgfx_draw_anim_mesh(rdram, instance, kMatrix);
  expect_list({{0xDA380000, kPool + kPoolMatrixSlots - 0x80000000}, {0xDE000000, 0x80433000}, {0xD8380002, 0x40}});
}

// The pattern record is found through colour parameter 0, which holds its guest address. The
// scroll lives in the instance and moves on with each draw, so the first list shows scroll 0 and
// the field then reads one step.
TEST_F(ImgFxDisplayListsTest, AnOverlayScrollsByItsStepAndWrapsAtItsSize) {
  constexpr addr_t kOverlay = 0x80600400;
  const ImgFxOverlay overlay(rdram, kOverlay);
  overlay.raster() = 0x80502000;
  overlay.palette() = 0x80503000;
  overlay.width() = 32;
  overlay.height() = 16;
  overlay.scroll_s() = 8;
  overlay.scroll_t() = -4;
  overlay.gfx() = 0x80504000;
  instance.render_type() = 14;
  make_current(50, 20, 0, 0);
  instance.color_param(0) = 0;  // no pattern: nothing to draw
  imgfx_draw_overlay_pass(rdram, instance, kMatrix);
  EXPECT_TRUE(commands().empty());
  instance.color_param(0) = static_cast<int32_t>(kOverlay);
  imgfx_draw_overlay_pass(rdram, instance, kMatrix);
  const addr_t matrix = kPool + kPoolMatrixSlots;
  List expected = {
      {0xDA380000, matrix - 0x80000000}, {0xE200001C, 0x00504E50}, {0xFC121824, 0xFF33FFFF}, {0xE3001001, 0x00008000},
      {0xFD100000, 0x80503000},          {0xE8000000, 0},          {0xF5000100, 0x07000000}, {0xE6000000, 0},
      {0xF0000000, 0x0703C000},          {0xE7000000, 0},          {0xFD48000F, 0x80502000}};
  // Masks: 32 wide is 2^5, 16 high 2^4; rows of 2 words.
  add(expected, {{0xF5480400, 0x07000000 | 4 << 14 | 5 << 4},
                 {0xE6000000, 0},
                 {0xF4000000, 0x07000000 | 62 << 12 | 60},
                 {0xE7000000, 0},
                 {0xF5400400, 4 << 14 | 5 << 4},
                 {0xF2400400, (287 * 4) << 12 | (16 * 4 + 0x3FC)},
                 {0xF2000000, 128 << 12 | 64},
                 {0xDE000000, 0x80504000},
                 {0xD8380002, 0x40}});
  expect_list(expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  // A guest matrix keeps its integer halves in the first 32 bytes and the fractions from 0x20, so
  // 0.5 is 0x8000 in the upper half of that word.
  EXPECT_EQ(guest::load<uint32_t>(rdram, matrix + 0x20), static_cast<uint32_t>(std::lround(0.5 * 65536)) << 16)
      << "the x scale's fraction: 50 / 100";
  int32_t s = 8;
  // Sixteen more draws make 17 in all. In quarter texels the width is 32 * 4 = 128, so frame 17
  // starts from 16 * 8 = 128, wrapped to 0.
  for (int32_t frame = 2; frame <= 17; ++frame) {
    EXPECT_EQ(instance.overlay_scroll(0), static_cast<float>(s)) << frame;
    s = (s + 8) % 128;
    imgfx_draw_overlay_pass(rdram, instance, kMatrix);
  }
  EXPECT_EQ(instance.overlay_scroll(0), 8.0f);
  // The height wraps at 16 * 4 = 64 and keeps its sign: 17 steps of -4 are -68, which leaves -4.
  EXPECT_EQ(instance.overlay_scroll(1), -(17 * 4 % 64) * 1.0f);
}

}  // namespace
}  // namespace imgfx_display_lists_test
}  // namespace game::testing
