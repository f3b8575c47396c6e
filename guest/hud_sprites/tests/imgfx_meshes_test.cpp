// Image-effect meshes: the strip and grid vertices of images of several sizes, the wave
// over a grid, and keyframe animations read from an animation block laid out on the test
// cartridge (header, patched display lists, interpolation, stepping, holding, ending).

#include "boot_core/trigonometry.h"
#include "data/hud_sprites.h"
#include "imgfx_fixture.h"

namespace game::testing {
namespace imgfx_meshes_test {
namespace {

// One expected vertex. s and t are in 1/32 texel with 256 texels added, so texel 0 is 8192 and
// texel 32 is (32 + 256) * 32 = 9216. grey is a single value that red, green and blue must share;
// alpha has no field and is not compared.
struct Expected {
  int16_t x, y, s, t;
  uint8_t grey;
};

class ImgFxMeshesTest : public ImgFxTest {
 protected:
  // Reads as many vertices from index first as the list holds, so the end of a mesh has to be
  // checked separately, through last_vertex() or the vertex count. z must be 0, which suits strips
  // and plain grids but not a mesh the wave has moved.
  void expect_vertices(uint32_t first, const std::vector<Expected>& expected, bool check_grey = true) {
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "vertex " << i);
      const ImgFxVertex v = vertex(first + static_cast<uint32_t>(i));
      EXPECT_EQ(v.x(), expected[i].x);
      EXPECT_EQ(v.y(), expected[i].y);
      EXPECT_EQ(v.z(), 0);
      EXPECT_EQ(v.s(), expected[i].s);
      EXPECT_EQ(v.t(), expected[i].t);
      if (check_grey) {
        for (int32_t c = 0; c < 3; ++c)
          EXPECT_EQ(v.color(c), expected[i].grey);
      }
    }
  }
};

// The band limit works out as 4096 texels, two to a byte: 64 x 64 fills it exactly, 300 x 13 =
// 3900 fits and 300 x 14 = 4200 does not. A mesh has two vertices per band edge, so one band gives
// 4 and two give 6.
TEST_F(ImgFxMeshesTest, StripsCoverTheImageInBandsOfAtMost2048Bytes) {
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  // 32 x 32: one band of 32 rows.
  make_current(32, 32, -16, 32);
  ASSERT_TRUE(imgfx_build_strips(rdram, instance));
  expect_vertices(
      0, {{-16, 32, 8192, 8192, 240}, {16, 32, 9216, 8192, 120}, {-16, 0, 8192, 9216, 240}, {16, 0, 9216, 9216, 120}});
  EXPECT_EQ(instance.first_vertex(), 0);
  EXPECT_EQ(instance.last_vertex(), 3);
  EXPECT_EQ(instance.rows(), 1);
  EXPECT_EQ(instance.columns(), 1);
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 4);
  // 64 x 100 after it in the same buffer: bands of 64 and 36 rows.
  make_current(64, 100, -32, 100);
  ASSERT_TRUE(imgfx_build_strips(rdram, instance));
  // The inner edge after 64 rows has y 100 - 64 = 36 and t (64 + 256) * 32 = 10240. It is stored
  // once, as the two bands share it. Its greys differ from those of the outer edges, but the right
  // one stays 120 below the left.
  expect_vertices(4, {{-32, 100, 8192, 8192, 240},
                      {32, 100, 10240, 8192, 120},
                      {-32, 36, 8192, 10240, 196},
                      {32, 36, 10240, 10240, 76},
                      {-32, 0, 8192, 11392, 240},
                      {32, 0, 10240, 11392, 120}});
  // The range is counted from the start of the shared buffer, not from the mesh: four vertices
  // came before, so the next six are 4 to 9.
  EXPECT_EQ(instance.first_vertex(), 4);
  EXPECT_EQ(instance.last_vertex(), 9);
  EXPECT_EQ(instance.rows(), 2);
  // 300 x 20: 13 rows fit, then the last 7.
  make_current(300, 20, 0, 10);
  ASSERT_TRUE(imgfx_build_strips(rdram, instance));
  expect_vertices(10, {{0, 10, 8192, 8192, 240},
                       {300, 10, 17792, 8192, 120},
                       {0, -3, 8192, 8608, 198},
                       {300, -3, 17792, 8608, 78},
                       {0, -10, 8192, 8832, 240},
                       {300, -10, 17792, 8832, 120}});
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 16);
}

TEST_F(ImgFxMeshesTest, AGridPlacesItsLastColumnAndRowExactlyOnTheImageEdges) {
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  instance.columns() = 4;
  instance.rows() = 4;
  // Pretends that 7 vertices are already in the buffer, so the 25 of this grid have to take 7 to
  // 31.
  data::imgfx_vertex_count(rdram) = 7;
  make_current(30, 30, -15, 30);
  ASSERT_TRUE(imgfx_build_grid(rdram, instance));
  // Steps of 30 / 4 = 7.5, cut toward zero after the origin is added: -15 + 7.5 = -7.5 becomes -7,
  // not -8, and 30 - 7.5 = 22.5 becomes 22. Texels are cut before the offset and the scale, so 7.5
  // gives (7 + 256) * 32 = 8416.
  const int16_t xs[] = {-15, -7, 0, 7, 15}, us[] = {0, 7, 15, 22, 30};
  const int16_t ys[] = {30, 22, 15, 7, 0}, vs[] = {0, 7, 15, 22, 30};
  std::vector<Expected> expected;
  // Vertices run row by row from the top left, and four cells need five vertices each way.
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 5; ++c)
      expected.push_back(
          {xs[c], ys[r], static_cast<int16_t>((us[c] + 256) * 32), static_cast<int16_t>((vs[r] + 256) * 32), 0});
  expect_vertices(7, expected, false);
  EXPECT_EQ(instance.first_vertex(), 7);
  EXPECT_EQ(instance.last_vertex(), 31);
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 32);
  // 7 / 6 summed six times in single precision falls short of 7: the edges are set, not summed.
  instance.columns() = 6;
  instance.rows() = 6;
  make_current(7, 7, 0, 7);
  ASSERT_TRUE(imgfx_build_grid(rdram, instance));
  // Rows hold 7 vertices here and the grid starts at 32, so offset 6 ends the top row and offset
  // 48 is the last of 49 vertices. A sum just below 7 would be cut to 6, which turns a tiny
  // rounding loss into a whole unit.
  for (const uint32_t edge : {32u + 6u, 32u + 48u}) {
    SCOPED_TRACE(edge);
    EXPECT_EQ(vertex(edge).x(), 7);
    EXPECT_EQ(vertex(edge).s(), (7 + 256) * 32);
  }
  EXPECT_EQ(vertex(32 + 42).y(), 0);
  EXPECT_EQ(vertex(32 + 42).t(), (7 + 256) * 32);
  // An inner column keeps the ordinary cut: 5 * 7 / 6 = 5.83 becomes 5.
  EXPECT_EQ(vertex(32 + 5).x(), 5);
}

TEST_F(ImgFxMeshesTest, AMeshThatDoesNotFitTheFramesBudgetIsNotBuiltNorDrawn) {
  const int32_t n = imgfx_alloc(rdram, 1);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxWave, 1, 1, 1, 0, 0);
  data::imgfx_vertex_count(rdram) = kBudget - 24;  // a 4 x 4 grid takes 25
  // A vertex takes 16 bytes, so this is the first word past the budget. Comparing it before and
  // after the draw shows whether the 25th vertex was written before the mesh was refused.
  const addr_t guard = data::imgfx_vertex_buffer(rdram) + kBudget * 16u;
  const uint32_t after = guest::load<uint32_t>(rdram, guard);
  EXPECT_EQ(imgfx_render_image(rdram, static_cast<uint32_t>(n), image(30, 30, -15, 30), 0, kMatrix), 0);
  // A refused mesh must take no room, or the images after it would find less of the budget left.
  EXPECT_EQ(data::imgfx_vertex_count(rdram), kBudget - 24);
  EXPECT_EQ(guest::load<uint32_t>(rdram, guard), after);
  EXPECT_TRUE(commands().empty());
  // An image wider than a band can hold, or without texels, is not drawn either.
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxReset, 0, 0, 0, 0, 0);
  data::imgfx_vertex_count(rdram) = 0;
  // A single row of 5000 texels is already more than the 4096 of a band, so no number of rows
  // would fit.
  for (const auto& [w, h] : {std::pair<uint16_t, uint16_t>{5000, 2}, {0, 10}, {10, 0}})
    EXPECT_EQ(imgfx_render_image(rdram, static_cast<uint32_t>(n), image(w, h, 0, 0), 0, kMatrix), 0);
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 0);
  EXPECT_TRUE(commands().empty());
}

TEST_F(ImgFxMeshesTest, AWaveMovesEveryVertexButTheLastRow) {
  // Phases: 100 / 10 = 10 wrapped by 6 to 4; 140 / 20 = 7; 125 / 5 = 25; then each of at
  // least 5 loses 5 once: 4, 2, 20.
  const double steps[] = {10.0, 6.0, 20.0, 100.0, 5.0, 100.0};
  // The six values are three pairs of divisor and wrap, one pair per axis: 10 and 6, 20 and 100, 5
  // and 100. Only the first wrap changes anything, since 7 and 25 are below 100.
  for (int32_t i = 0; i < 6; ++i)
    data::imgfx_wave_steps(rdram, i) = steps[i];
  // The third phase tells a single subtraction from a full wrap: 25 has to become 20, not 0.
  data::imgfx_wave_phase_limit(rdram) = 5.0;
  // The 140 and 125 above are this counter with 40 and 25 added, which keeps the three axes out of
  // step.
  status.step_counter() = 100;
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxWave, 3, 5, 7, 0, 0);
  make_current(30, 30, -15, 30);
  ASSERT_TRUE(imgfx_make_mesh(rdram, instance));
  EXPECT_EQ(instance.wave_phase(0), 4.0f);
  EXPECT_EQ(instance.wave_phase(1), 2.0f);
  EXPECT_EQ(instance.wave_phase(2), 20.0f);
  // Each vertex's angle offset and half-turn, as the rows alternate.
  const float o[] = {0, 0, 45, 90, 135, 180, 0, 45, 90, 135, 180, 0, 45, 90, 135, 180, 0, 45, 90, 135};
  const int k[] = {0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  const int16_t xs[] = {-15, -7, 0, 7, 15}, ys[] = {30, 22, 15, 7, 0};
  const float phases[] = {4.0f, 2.0f, 20.0f}, amplitudes[] = {3.0f, 5.0f, 7.0f};
  // The expected values start from grid positions already cut to whole units, so vertex 1 moves
  // from -7, not -7.5. The axes share a vertex's angle offset but have their own phase and
  // amplitude: vertex 7 uses 4 + 45, 2 + 45 and 20 + 45 for x, y and z.
  for (uint32_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    int32_t expected[] = {xs[i % 5], ys[i / 5], 0};
    // Vertices 20 to 24 are the bottom row and keep their grid positions; the two angle tables
    // have no entries for them.
    if (i < 20) {
      for (int32_t p = 0; p < 3; ++p) {
        const float angle = phases[p] + o[i] + 180.0f * static_cast<float>(k[i]);
        // The displacement is added before the cut, so the sum as a whole goes toward zero: -14.8
        // would give -14.
        expected[p] = static_cast<int32_t>(
            std::trunc(amplitudes[p] * sine_radians(rdram, angle) + static_cast<float>(expected[p])));
      }
    }
    EXPECT_EQ(vertex(i).x(), expected[0]);
    EXPECT_EQ(vertex(i).y(), expected[1]);
    EXPECT_EQ(vertex(i).z(), expected[2]);
  }
}

TEST_F(ImgFxMeshesTest, VertexColoursScaleTheirAlphaByTheImagesWithinTheArray) {
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAllocColors, 3, 0, 0, 0, 0);
  // Each entry is one word with red in the top byte and alpha in the lowest: entry 1 is
  // 0x204060C8, where 0xC8 is 200.
  for (int32_t i = 0; i < 3; ++i)
    imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxVertexColorsMultiply, i,
                 static_cast<int32_t>(0x10203000u * static_cast<uint32_t>(i + 1) | 200u), 0, 0, 0);
  // The value 7 marks each channel, so a vertex outside the range or beyond the array can be seen
  // to be untouched.
  for (uint32_t i = 0; i < 6; ++i)
    for (int32_t c = 0; c < 4; ++c)
      vertex(i).color(c) = 7;
  make_current(8, 8, 0, 0, 128);
  // Entries are counted from first_vertex(), not from the start of the buffer: vertex 2 takes
  // entry 0 and vertex 4 takes entry 2.
  instance.first_vertex() = 2;
  instance.last_vertex() = 5;  // four vertices, three entries: the fourth keeps its colour
  imgfx_apply_vertex_colours(rdram, instance);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(vertex(2 + i).color(0), 0x10 * (i + 1));
    EXPECT_EQ(vertex(2 + i).color(1), 0x20 * (i + 1));
    EXPECT_EQ(vertex(2 + i).color(2), 0x30 * (i + 1));
    EXPECT_EQ(vertex(2 + i).color(3), 100);  // trunc(200 * (128 / 255))
  }
  EXPECT_EQ(vertex(5).color(0), 7);
  EXPECT_EQ(vertex(1).color(3), 7);
  // Last below first: nothing; one vertex: exactly it; alpha 0: alpha 0.
  instance.first_vertex() = 1;
  instance.last_vertex() = 0;
  imgfx_apply_vertex_colours(rdram, instance);
  EXPECT_EQ(vertex(1).color(0), 7);
  instance.last_vertex() = 1;
  imgfx_current_image(rdram).alpha() = 0;
  imgfx_apply_vertex_colours(rdram, instance);
  // Vertex 1 is now first in the range, so it takes entry 0, which vertex 2 had before.
  EXPECT_EQ(vertex(1).color(0), 0x10);
  EXPECT_EQ(vertex(1).color(3), 0);
  // Still the result of the first pass: a range of one vertex must not reach the next.
  EXPECT_EQ(vertex(2).color(3), 100);
}

// A keyframe animation in the cartridge's animation block.
class ImgFxAnimationTest : public ImgFxMeshesTest {
 protected:
  // Offsets from the start of the animation block. Three keyframes of four 12-byte records take
  // 144 bytes, 0x200 to 0x28F, which stays clear of the lists: these go to kGfx plus the header's
  // offset, 0x500 at the lowest.
  static constexpr uint32_t kHeader = 0x100, kKeyframes = 0x200, kGfx = 0x400;
  static constexpr int32_t kVertices = 4, kFrames = 3;

  void SetUp() override {
    ImgFxMeshesTest::SetUp();
    // The two steps differ so that a colour tells which one was used: vertex 3 has s + t = 36 and
    // is darkened by 72 with the first and by 36 with the second.
    data::imgfx_anim_shade_step(rdram) = 2.0;
    data::imgfx_anim_shade_step_between(rdram) = 1.0;
    put_animation(2, kHeader, 6, true);
  }

  static int16_t key_x(int32_t k, int32_t i) { return static_cast<int16_t>(10 * k + i); }
  // y changes by 5 between keyframes, an odd amount, so halfway values end in .5 and exercise the
  // cut toward zero: vertex 1 goes from 2 to -3, and its middle of -0.5 shows as 0.
  static int16_t key_y(int32_t k, int32_t i) { return static_cast<int16_t>(-5 * k + 2 * i); }
  static int16_t key_z(int32_t k) { return static_cast<int16_t>(100 + 4 * k); }

  // Animation `number` with its header at `header`: 4 vertices, 3 keyframes in model
  // units, and a template of `commands` commands, ended by 0xDF when `ended`.
  void put_animation(int32_t number, uint32_t header, uint16_t commands, bool ended) {
    // A table in memory maps the number to the header's offset, and the offsets inside the header
    // count from the start of the block again. Animations with different headers get their own
    // lists but share one set of keyframes.
    guest::store<uint32_t>(rdram, data::kImgFxAnimOffsets + 4u * static_cast<uint32_t>(number), header);
    const uint32_t h = kImgFxAnimBlockRom + header;
    put_cartridge_word(h, kKeyframes);
    put_cartridge_word(h + 4, kGfx + header);
    put_cartridge_word(h + 8, uint32_t{kVertices} << 16 | commands);
    put_cartridge_word(h + 12, uint32_t{kFrames} << 16 | ImgFxAnimHeader::kModelUnits);
    for (int32_t k = 0; k < kFrames; ++k) {
      for (int32_t i = 0; i < kVertices; ++i) {
        // Records are ordered by keyframe and then by vertex: keyframe 1, vertex 2 is record 6 and
        // starts 72 bytes in.
        const uint32_t v = kImgFxAnimBlockRom + kKeyframes + 12u * static_cast<uint32_t>(k * kVertices + i);
        put_cartridge_word(
            v, static_cast<uint32_t>(static_cast<uint16_t>(key_x(k, i))) << 16 | static_cast<uint16_t>(key_y(k, i)));
        put_cartridge_word(v + 4, static_cast<uint32_t>(key_z(k)) << 16 | static_cast<uint32_t>(8 * i) << 8 |
                                      static_cast<uint32_t>(4 * i));
        put_cartridge_word(v + 8, static_cast<uint32_t>(static_cast<uint8_t>(10 * k)) << 24 |
                                      static_cast<uint32_t>(static_cast<uint8_t>(-10 * k)) << 16 | 5u << 8);
      }
    }
    const uint32_t gfx = kImgFxAnimBlockRom + kGfx + header;
    // Opcode 0x01 loads vertices, and its address here is the offset of a 12-byte record. Patching
    // turns that into an address among 16-byte vertices: 24 bytes in is vertex 2, so it becomes
    // vertices + 32. The sixth command is a load behind the 0xDF end and has to stay unpatched.
    const uint32_t words[][2] = {{0x01004008, kKeyframes}, {0x06000402, 0x00020406}, {0x01002004, kKeyframes + 24},
                                 {0xE7000000, 0},          {0xDF000000, 0},          {0x01001002, kKeyframes + 12}};
    for (uint32_t c = 0; c < commands; ++c) {
      const bool end = c == 4 && ended;
      // Without the end, the fifth command is a load of vertex 3, 36 bytes in, so the very last
      // command within the count needs patching.
      put_cartridge_word(gfx + 8 * c, end ? words[c][0] : (c == 4 ? 0x01001002 : words[c][0]));
      put_cartridge_word(gfx + 8 * c + 4, end ? words[c][1] : (c == 4 ? kKeyframes + 36 : words[c][1]));
    }
  }

  // A positive speed is the number of frames per keyframe, a negative one the number of keyframes
  // per frame: 2 puts a halfway pose after a keyframe, -2 moves on by two keyframes at a time.
  int32_t start(int32_t speed, uint32_t flags, int32_t number = 2) {
    const int32_t n = imgfx_alloc(rdram, 1);
    imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, number, speed, 1, 0, flags);
    return n;
  }

  // Moves the step counter on first, so that successive calls count as separate frames. The result
  // is 0 while the animation runs, 2 while it holds its last keyframe and 1 once it has ended.
  int32_t draw(int32_t n) {
    status.step_counter() += 1;
    return imgfx_render_image(rdram, static_cast<uint32_t>(n), image(16, 16, -8, 16), 0, kMatrix);
  }

  // Looks at copy 0 of the two vertex buffers. Its address is 0 once the effect has ended, so this
  // may only be used before that.
  ImgFxVertex anim_vertex(int32_t n, int32_t i) const {
    return ImgFxVertex(rdram, imgfx_get_instance(rdram, n).anim_vertices(0) + 16u * static_cast<uint32_t>(i));
  }

  // The vertices show keyframe k, or halfway from k to k + 1.
  void expect_keyframe(int32_t n, int32_t k, bool halfway = false) {
    for (int32_t i = 0; i < kVertices; ++i) {
      SCOPED_TRACE(::testing::Message() << "keyframe " << k << (halfway ? " halfway" : "") << " vertex " << i);
      const ImgFxVertex v = anim_vertex(n, i);
      // Half the difference is added to the start before the cut, so 6 to 1 gives 3.5 and then 3.
      // A halfway pose needs a keyframe k + 1, so k can be at most kFrames - 2.
      const auto mid = [&](int32_t a, int32_t b) { return static_cast<int32_t>(std::trunc((b - a) * 0.5f + a)); };
      EXPECT_EQ(v.x(), halfway ? mid(key_x(k, i), key_x(k + 1, i)) : key_x(k, i));
      EXPECT_EQ(v.y(), halfway ? mid(key_y(k, i), key_y(k + 1, i)) : key_y(k, i));
      EXPECT_EQ(v.z(), halfway ? mid(key_z(k), key_z(k + 1)) : key_z(k));
      EXPECT_EQ(v.s(), (8 * i + 256) * 32);
      EXPECT_EQ(v.t(), (4 * i + 256) * 32);
    }
  }
};

TEST_F(ImgFxAnimationTest, TheHeaderAndTwoPatchedDisplayListsAreLoadedOnce) {
  const int32_t n = start(2, 0);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  EXPECT_EQ(draw(n), 0);
  const ImgFxAnimHeader header = imgfx_anim_headers(rdram, n);
  EXPECT_EQ(instance.anim_header_rom(), kImgFxAnimBlockRom + kHeader);
  EXPECT_EQ(header.keyframes(), kKeyframes);
  EXPECT_EQ(header.gfx(), kGfx + kHeader);
  EXPECT_EQ(header.vertex_count(), kVertices);
  EXPECT_EQ(header.gfx_count(), 6);
  EXPECT_EQ(header.keyframe_count(), kFrames);
  // Each copy of the list must point into the vertex buffer of the same index, not into a shared
  // one.
  for (int32_t c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const addr_t list = instance.anim_list(c), vertices = instance.anim_vertices(c);
    ASSERT_NE(list, 0u);
    ASSERT_NE(vertices, 0u);
    const uint32_t expected[][2] = {{0x01004008, vertices}, {0x06000402, 0x00020406}, {0x01002004, vertices + 32},
                                    {0xE7000000, 0},        {0xDF000000, 0},          {0x01001002, kKeyframes + 12}};
    for (uint32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, list + 8 * i), expected[i][0]) << i;
      EXPECT_EQ(guest::load<uint32_t>(rdram, list + 8 * i + 4), expected[i][1]) << i;
    }
  }
  // The same animation again reads neither the cartridge nor the heap.
  const addr_t buffers[] = {instance.anim_vertices(0), instance.anim_vertices(1), instance.anim_list(0),
                            instance.anim_list(1)};
  // Sets both counts to 9 in the cartridge, so a second read of the header would show in
  // vertex_count().
  put_cartridge_word(kImgFxAnimBlockRom + kHeader + 8, 0x00090009);
  EXPECT_EQ(draw(n), 0);
  EXPECT_EQ(header.vertex_count(), kVertices);
  EXPECT_EQ(instance.anim_vertices(0), buffers[0]);
  EXPECT_EQ(instance.anim_list(1), buffers[3]);
  EXPECT_EQ(imgfx_deferred_frees(rdram, 0).block(), 0u);
  // Another animation retires the old buffers through the deferred frees.
  put_animation(3, 0x800, 6, true);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, 3, 2, 1, 0, 0);
  EXPECT_EQ(draw(n), 0);
  EXPECT_EQ(instance.anim_header_rom(), kImgFxAnimBlockRom + 0x800);
  // The four blocks are retired in a fixed order, both vertex buffers and then both lists, which
  // is the order of buffers[].
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).block(), buffers[i]);
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).heap(), 1);
  }
}

TEST_F(ImgFxAnimationTest, ATemplateWithoutItsEndIsPatchedOnlyWithinItsCommands) {
  put_animation(4, 0x600, 5, false);  // five vertex loads and triangles, no end
  const int32_t n = start(1, 0, 4);
  EXPECT_EQ(draw(n), 0);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  for (int32_t c = 0; c < 2; ++c) {
    const addr_t list = instance.anim_list(c), vertices = instance.anim_vertices(c);
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 4), vertices) << c;
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 20), vertices + 32) << c;
    // This is the last word of a list of 5 * 8 = 40 bytes. Only the command count can stop the
    // patching here, and it must not stop one command early.
    EXPECT_EQ(guest::load<uint32_t>(rdram, list + 36), vertices + 48) << c;
  }
}

TEST_F(ImgFxAnimationTest, SpeedTwoShowsEachKeyframeForTwoFramesAndThenEnds) {
  const int32_t n = start(2, 0);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  EXPECT_EQ(draw(n), 0);
  expect_keyframe(n, 0);
  // Vertex 3 has s = 24 and t = 12. The step of 1.0 applies even though this frame shows an exact
  // keyframe.
  EXPECT_EQ(anim_vertex(n, 3).color(0), 240 - 36);  // 240 - (s + t) x the interpolating step
  EXPECT_EQ(instance.first_vertex(), 0);
  EXPECT_EQ(instance.last_vertex(), kVertices - 1);
  EXPECT_EQ(draw(n), 0);
  expect_keyframe(n, 0, true);
  EXPECT_EQ(draw(n), 0);
  expect_keyframe(n, 1);
  EXPECT_EQ(draw(n), 0);
  expect_keyframe(n, 1, true);
  EXPECT_EQ(draw(n), 0);
  // This is the fifth draw: at speed 2, keyframe k appears at draw 2k + 1.
  expect_keyframe(n, 2);
  // The last keyframe has no next one to move toward; after it the effect ends.
  EXPECT_EQ(draw(n), 1);
  EXPECT_EQ(instance.motion_kind(), 0);
  EXPECT_EQ(instance.mesh_type(), 0);
  EXPECT_EQ(instance.motion_param(0), -1);
  EXPECT_EQ(instance.flags() & kImgFxEndAfterDraw, 0u);
  EXPECT_EQ(instance.anim_vertices(0), 0u);
  // One animation fills four slots, so a block in slot 3 means that both vertex buffers and both
  // lists were retired.
  EXPECT_NE(imgfx_deferred_frees(rdram, 3).block(), 0u);
}

TEST_F(ImgFxAnimationTest, TheHoldFlagStopsOnTheLastKeyframe) {
  const int32_t n = start(1, kImgFxAnimHoldAtEnd);
  for (int32_t k = 0; k < kFrames - 1; ++k) {
    EXPECT_EQ(draw(n), 0);
    expect_keyframe(n, k);
  }
  // The result is 2 from the first frame on the last keyframe, not only once a frame repeats it,
  // and further draws neither move on nor end the effect.
  for (int32_t frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(draw(n), 2);
    expect_keyframe(n, kFrames - 1);
  }
  // Without interpolation the other shade step applies.
  EXPECT_EQ(anim_vertex(n, 3).color(1), 240 - 72);
}

TEST_F(ImgFxAnimationTest, ANegativeSpeedJumpsKeyframesAndALoopWraps) {
  const int32_t n = start(-2, kImgFxAnimLoops);
  // Two keyframes further per draw, wrapped by 3: 0, 2, 4 - 3 = 1, 3 - 3 = 0, 2.
  const int32_t shown[] = {0, 2, 1, 0, 2};
  for (const int32_t k : shown) {
    EXPECT_EQ(draw(n), 0);
    expect_keyframe(n, k);
  }
  // Backwards from the last keyframe, with a loop.
  const int32_t m = start(1, kImgFxAnimLoops | kImgFxAnimBackwards);
  for (const int32_t k : {2, 1, 0, 2}) {
    EXPECT_EQ(draw(m), 0);
    expect_keyframe(m, k);
  }
}

}  // namespace
}  // namespace imgfx_meshes_test
}  // namespace game::testing
