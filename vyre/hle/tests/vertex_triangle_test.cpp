/*
 * Drives vertex loads and triangle draws through the RSP state and checks what they leave in the
 * workload. A load reads guest memory, appends to parallel per-vertex lists and notes in
 * vertexIndices where each of the 256 buffer entries landed; a draw turns entries into those list
 * indices and widens the framebuffer pair's areas. Lights, fog, look-at vectors and transforms are
 * shared records that vertices refer to by number. Modes and matrices that affect a vertex must
 * therefore be set before its load, while culling is set before the draw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hle_fixture.h"
#include "recomp/rdram.h"

namespace Vyre {
namespace {

constexpr uint32_t kVertices = 0x20000;
// These are geometry mode bits. That kLighting equals kVertices is a coincidence: one is a flag,
// the other a guest address.
constexpr uint32_t kLighting = 0x20000, kTextureGeneration = 0x40000, kLinearGeneration = 0x80000;
constexpr uint32_t kPointLighting = 0x400000, kFog = 0x10000;

// The workload and the pair are looked up through the state on each call, so the accessors stay
// right when a test starts another task.
struct VertexTriangleTest : ::testing::Test, Testing::HleFixture {
  VertexTriangleTest() { vertices(kVertices, 32); }
  RSP& rsp() { return state->rsp(); }
  Workload& workload() { return state->workload(); }
  FramebufferPair& pair() { return workload().currentFramebufferPair(); }

  // Screen x = 0.25 * x, screen y = 0.25 * y (the viewport keeps clip coordinates).
  void quarterScreen() {
    // w stays 1, so the perspective divide changes nothing. The y scale is negative because the
    // viewport flips y, which makes screen y grow with vertex y. The scissor is in quarter pixels:
    // 1280 by 960 is 320 by 240 pixels.
    Matrix4 m{};
    m[0][0] = 0.25f;
    m[1][1] = -0.25f;
    m[2][2] = 1.0f;
    m[3][3] = 1.0f;
    rsp().modelViewProjection = m;
    rsp().viewportStack[0] = Viewport{};
    state->rdp().setColorImage(0, 2, 320, 0x100000);
    state->rdp().setScissor(0, 0, 0, 1280, 960);
  }
  // Guest vertex n at screen (x, y) under quarterScreen.
  void placeVertex(uint32_t n, int16_t x, int16_t y) {
    // Undoes the quarter scale of the matrix. Since the product is stored in 16 bits, x and y must
    // lie between -8192 and 8191. Vertices are 16 bytes apart, and z is left alone.
    memory.half(kVertices + 16 * n, static_cast<uint16_t>(x * 4));
    memory.half(kVertices + 16 * n + 2, static_cast<uint16_t>(y * 4));
  }
};

TEST_F(VertexTriangleTest, LoadsOutsideTheBufferAreIgnoredWhole) {
  // 250 + 7 is 257, one past the buffer, so not even the six vertices that fit are loaded. 249 + 7
  // is exactly 256 and passes.
  rsp().setVertex(kVertices, 7, 250);
  EXPECT_EQ(workload().vertexCount(), 0u);
  EXPECT_TRUE(rsp().loadedVertices.none());
  rsp().setVertex(kVertices, 7, 249);
  EXPECT_EQ(workload().vertexCount(), 7u);
  EXPECT_TRUE(rsp().loadedVertices.test(249) && rsp().loadedVertices.test(255));
  // Buffer entries and list indices are separate numberings: entry 249 is list index 0, so entry
  // 255 is 6.
  EXPECT_EQ(rsp().vertexIndices[255], 6u);
  EXPECT_EQ(workload().viewTransforms.size(), 1u) << "the first load after a reset records a projection";
}

TEST_F(VertexTriangleTest, LightsAreRecordedOnlyWithLighting) {
  // The three records differ just in the low byte of their first two words. That byte decides how
  // a record is read: 0 makes it directional, anything else here a point light.
  for (uint8_t i = 0; i < 3; ++i) {
    memory.word(0x30000 + 16 * i, 0xFF800000u | i);      // colour 255, 128, 0, byte 3 = i
    memory.word(0x30000 + 16 * i + 4, 0x00FF0000u | i);  // second colour 0, 255, 0
    memory.word(0x30000 + 16 * i + 8, 0x01FF0200u);      // direction 1, -1, 2 / position x = 0x01FF
    memory.word(0x30000 + 16 * i + 12, 0x00030300u);     // halfword at 12 = 3, byte 14 = 3
    rsp().setLight(i, 0x30000 + 16 * i);
  }
  // The count leaves out the ambient light, which is taken from the record after the last counted
  // one, here the third.
  rsp().setLightCount(2);
  rsp().setVertex(kVertices, 2, 0);
  EXPECT_EQ(workload().vertexLightCount, (std::vector<uint8_t>{0, 0}));
  EXPECT_TRUE(workload().rspLights.empty());

  rsp().setGeometryMode(kLighting | kPointLighting);
  // Point lights need this flag as well as the mode bit, and both must be in place before the
  // loads that record the lights. The cast is needed because the interpreter hands out a const
  // pointer.
  const_cast<GBI*>(interpreter.currentGBI())->pointLighting = 1;
  rsp().setVertex(kVertices, 2, 0);
  rsp().setVertex(kVertices, 2, 2);
  const Workload& w = workload();
  ASSERT_EQ(w.rspLights.size(), 3u) << "two lights and the ambient light, shared by both loads";
  // Index 3 is the second vertex of the first lit load, after two unlit ones. Its count includes
  // the ambient light, and 0 is where its run of lights starts in rspLights.
  EXPECT_EQ(w.vertexLightCount[3], 3);
  EXPECT_EQ(w.vertexLight[3], 0);
  const RspLight& directional = w.rspLights[0];  // byte 3 is 0
  EXPECT_EQ(directional.position[0], 1.0f);
  EXPECT_EQ(directional.position[1], -1.0f);
  EXPECT_EQ(directional.position[2], 2.0f);
  EXPECT_EQ(directional.color[0], 1.0f);
  EXPECT_FLOAT_EQ(directional.color[1], 128 / 255.0f);
  EXPECT_EQ(directional.secondColor[1], 1.0f);
  EXPECT_EQ(directional.attenuation[0], 0u);
  const RspLight& point = w.rspLights[1];
  // The bytes read as directions 1, -1, 2 above are now halfwords: 01 FF is x and 02 00 is y, with
  // z taken from offset 12.
  EXPECT_EQ(point.position[0], static_cast<float>(0x01FF));
  EXPECT_EQ(point.position[1], 0x0200);
  EXPECT_EQ(point.position[2], 3.0f);
  // The three factors come from bytes 3, 7 and 14 of the record; for light 1 the first two hold
  // its index.
  EXPECT_EQ(point.attenuation[0], 1u);
  EXPECT_EQ(point.attenuation[1], 1u);
  EXPECT_EQ(point.attenuation[2], 3u);
}

TEST_F(VertexTriangleTest, TextureCoordinatesScaleOrCarryTheScales) {
  struct Case {
    uint32_t mode;
    // The expected stored pair. Without generated coordinates it is texels times scale: 32 / 32 *
    // 0.5 and 64 / 32 * 0.25 both give 0.5. With generation and lighting together, the raw scales
    // are stored instead for later use; generation without lighting changes nothing.
    float s, t;
    uint16_t lookAt;
  };
  // Vertex 1 holds s = 32 and t = 64 (one and two texels); scales are one half and one quarter.
  const Case cases[] = {
      {0, 0.5f, 0.5f, 0},
      {kTextureGeneration, 0.5f, 0.5f, 0},
      {kTextureGeneration | kLighting, 0x8000, 0x4000, 1},
      {kTextureGeneration | kLinearGeneration | kLighting, 0x8000, 0x4000, 3},
  };
  rsp().setTexture(0, 0, 1, 0x8000, 0x4000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Mode bits accumulate, so the previous case's bits have to go first.
    rsp().clearGeometryMode(0xFFFFFFFF);
    rsp().setGeometryMode(c.mode);
    rsp().setVertex(kVertices + 16, 1, 0);
    const Workload& w = workload();
    EXPECT_EQ(w.vertexTc[w.vertexTc.size() - 2], c.s);
    EXPECT_EQ(w.vertexTc.back(), c.t);
    EXPECT_EQ(w.vertexLookAt.back(), c.lookAt);
  }
  // Both generating cases refer to the same look-at record, since nothing changed it between the
  // loads.
  EXPECT_EQ(workload().rspLookAts.size(), 1u);
}

TEST_F(VertexTriangleTest, RecordsAreSharedUntilTheirSourceChanges) {
  rsp().setGeometryMode(kFog);
  rsp().matrix(0x9000, 0x2);  // load a (zero) model-view: the combined matrix is dirty
  // Counted after the matrix command, so the growth checked below comes from the vertex loads: the
  // first one resolves the dirty matrix and adds a record, the second reuses it.
  const size_t worlds = workload().worldTransforms.size();
  rsp().setVertex(kVertices, 2, 0);
  rsp().setVertex(kVertices, 2, 2);
  const Workload& w = workload();
  EXPECT_EQ(w.worldTransforms.size(), worlds + 1);
  EXPECT_EQ(w.worldFirstVertices.back(), 0u);
  EXPECT_EQ(w.rspFogs.size(), 1u);
  // Fog numbers start at 1, which leaves 0 free to mean that a vertex has no fog.
  EXPECT_EQ(w.vertexFog, (std::vector<uint16_t>{1, 1, 1, 1}));
  // Changing the fog adds no record by itself; the next load does, and the vertices already
  // recorded keep number 1.
  rsp().setFog(100, 10);
  rsp().setVertex(kVertices, 1, 4);
  EXPECT_EQ(w.vertexFog.back(), 2);
}

TEST_F(VertexTriangleTest, DeltaVerticesRecordTheirMovement) {
  for (uint32_t i = 0; i < 2; ++i) {
    // These vertices take 24 bytes: the current position at offset 0 and the one to subtract at
    // offset 16. For x that gives 100 - 90 = 10 and 100 - 89 = 11.
    const uint32_t v = 0x34000 + 24 * i;
    memory.half(v, 100);
    memory.half(v + 2, 0x8000);
    memory.half(v + 4, 7);
    memory.half(v + 16, 90 - static_cast<uint16_t>(i));
    memory.half(v + 18, 1);  // -32768 - 1 wraps to 32767
    memory.half(v + 20, 7);
  }
  rsp().setVertexWithDelta(0x34000, 2, 10);
  EXPECT_EQ(workload().vertexDelta, (std::vector<int16_t>{10, 32767, 0, 11, 32767, 0}));
  EXPECT_EQ(workload().vertexCount(), 2u);
}

TEST_F(VertexTriangleTest, CullingDecidesOrderAndWhetherAnythingIsStored) {
  struct Case {
    uint32_t cull;
    std::vector<uint32_t> indices;
  };
  // 0x2000 culls back faces and 0x1000 front faces. In the latter case the order is reversed, so
  // the surviving faces wind the same way as those kept by 0x2000. With both bits nothing can
  // survive, so nothing is stored or counted.
  const Case cases[] = {{0, {0, 1, 2}}, {0x2000, {0, 1, 2}}, {0x1000, {2, 1, 0}}, {0x3000, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cull);
    // Each case needs a fresh mode: 0x1000 added to the 0x2000 of the case before would cull
    // everything.
    startTask();
    workload().triangleIndices.clear();
    rsp().setVertex(kVertices, 3, 0);
    // Read after the load, because the vertex list may already hold entries from earlier cases and
    // the stored indices count from its start.
    const uint32_t base = rsp().vertexIndices[0];
    rsp().setGeometryMode(c.cull);
    const uint32_t before = state->drawCall().triangleCount;
    rsp().drawTriangle(0, 1, 2, false);
    std::vector<uint32_t> expected;
    for (uint32_t i : c.indices) {
      expected.push_back(base + i);
    }
    EXPECT_EQ(workload().triangleIndices, expected);
    EXPECT_EQ(state->drawCall().triangleCount - before, c.indices.size() / 3);
  }
}

TEST_F(VertexTriangleTest, BoundsInQuarterPixelsGrowOnlyForVisibleTriangles) {
  quarterScreen();
  memory.half(kVertices, 41);     // x 10.25
  memory.half(kVertices + 2, 8);  // y 2
  placeVertex(1, 20, 4);
  // Overwrites the 80 that placeVertex has just stored, so it has to follow that call.
  memory.half(kVertices + 16, 82);  // x 20.5
  placeVertex(2, 15, 30);
  rsp().setVertex(kVertices, 3, 0);
  rsp().setGeometryMode(0x2000);       // back faces culled
  rsp().drawTriangle(0, 1, 2, false);  // back-facing: counted, but the areas stay empty
  EXPECT_EQ(state->drawCall().triangleCount, 1u);
  EXPECT_TRUE(pair().drawColorArea.isEmpty());
  EXPECT_TRUE(pair().scissorArea.isEmpty());
  rsp().drawTriangle(0, 2, 1, false);
  // Raw coordinates equal quarter pixels here. The left edge stays at 41, but the right edge 82
  // rounds up to the whole pixel at 84; y runs from 2 * 4 to 30 * 4.
  EXPECT_EQ(pair().drawColorArea, FixedRect(41, 8, 84, 120));
  EXPECT_TRUE(pair().drawDepthArea.isEmpty()) << "no depth update in the other mode";
  EXPECT_EQ(pair().scissorArea, FixedRect(0, 0, 1280, 960));
  // Sets the single bit at position 5, which turns on depth updates.
  rsp().setOtherModeLow(1, 5, 0x20);
  rsp().drawTriangle(0, 2, 1, false);
  EXPECT_EQ(pair().drawDepthArea, FixedRect(41, 8, 84, 120));
  // The scissor clips the bounds.
  state->rdp().setScissor(0, 0, 0, 60, 960);
  placeVertex(3, 100, 100);
  rsp().setVertex(kVertices, 4, 0);
  rsp().drawTriangle(0, 3, 1, false);
  // Areas accumulate, so 84 remains from the earlier triangles although this one stops at 60.
  // Without the clip its right edge would be 400.
  EXPECT_EQ(pair().drawColorArea, FixedRect(41, 8, 84, 400)) << "x clipped at 60, y reaches 400";
}

// A floor 10 below an eye that looks along +z (w = z), its near half behind the eye: the
// rasteriser draws only what lies in front, from the far edge's row down past the
// screen's bottom, ever wider toward the eye. The corners behind, divided by their
// negative w, land mirrored above the far edge, where nothing is drawn.
TEST_F(VertexTriangleTest, ATriangleReachingBehindTheEyeBoundsWhatLiesInFrontOfIt) {
  Matrix4 m{};
  m[0][0] = 1.0f;
  m[1][1] = 1.0f;
  m[2][2] = 1.0f;
  m[2][3] = 1.0f;
  rsp().modelViewProjection = m;
  Viewport view;
  view.scale[0] = view.scale[1] = 100.0f;
  view.translate[0] = 160.0f;
  view.translate[1] = 120.0f;
  rsp().viewportStack[0] = view;
  state->rdp().setColorImage(0, 2, 320, 0x100000);
  state->rdp().setScissor(0, 0, 0, 1280, 960);
  // Screen x = 100 x / z + 160, y = 1000 / z + 120: the far edge (z 40) at row 145,
  // from x 110 to 210.
  const int16_t corners[6][3] = {{-20, -10, 40},  {20, -10, 40},  {20, -10, -10},
                                 {-20, -10, -10}, {20, -10, -30}, {-20, -10, -20}};
  // Writes x, y and z as the first three halfwords of each vertex.
  for (uint32_t n = 0; n < 6; ++n) {
    for (uint32_t c = 0; c < 3; ++c) {
      memory.half(kVertices + 16 * n + 2 * c, static_cast<uint16_t>(corners[n][c]));
    }
  }
  rsp().setVertex(kVertices, 6, 0);
  rsp().drawTriangle(3, 4, 5, false);  // wholly behind the eye
  EXPECT_TRUE(pair().drawColorArea.isEmpty()) << "nothing of it is drawn";
  // Back faces culled: facing goes by the part drawn, which turns the other way from the
  // mirrored corners.
  rsp().setGeometryMode(0x2000);
  rsp().drawTriangle(0, 1, 2, false);
  EXPECT_TRUE(pair().drawColorArea.isEmpty()) << "the part in front faces away";
  rsp().drawTriangle(2, 1, 0, false);
  // On the edge from corner 0 to corner 2, z reaches 0 four fifths of the way along, where x is
  // 12. Being positive, it sends screen x off to the right, so the far corner's 110 remains the
  // leftmost point.
  EXPECT_EQ(pair().drawColorArea, FixedRect(110 * 4, 145 * 4, 1280, 960)) << "right of the far edge's left end";
  rsp().clearGeometryMode(0x2000);
  // The edge from corner 0 to corner 3 keeps x at -20 while z falls to 0, so screen x runs off to
  // the left and the area reaches the scissor's edge at 0.
  rsp().drawTriangle(0, 2, 3, false);
  EXPECT_EQ(pair().drawColorArea, FixedRect(0, 145 * 4, 1280, 960)) << "the floor's front, to the scissor";
}

TEST_F(VertexTriangleTest, TrianglesOnUnloadedVerticesDrawNothingAndReportOnce) {
  rsp().setVertex(kVertices, 2, 0);
  const uint32_t reports = state->faultReports();
  rsp().drawTriangle(0, 1, 2, false);    // entry 2 was never loaded
  rsp().drawTriangle(0, 1, 300, false);  // past the buffer
  // With true the numbers index the workload's lists directly instead of going through the vertex
  // buffer.
  rsp().drawTriangle(0, 1, 99, true);    // past the workload's lists
  EXPECT_TRUE(workload().triangleIndices.empty());
  EXPECT_EQ(state->drawCall().triangleCount, 0u);
  EXPECT_EQ(state->faultReports(), reports + 1);
  // After a new workload the buffer indices name nothing the lists hold.
  workload().vertexWorld.clear();
  // The buffer still marks entries 0 and 1 as loaded, so the indices must also be checked against
  // the list sizes.
  rsp().drawTriangle(0, 0, 1, false);
  EXPECT_TRUE(workload().triangleIndices.empty());
  state->beginTask();
  rsp().drawTriangle(0, 1, 2, false);
  EXPECT_EQ(state->faultReports(), reports + 2) << "one report per task";
}

TEST_F(VertexTriangleTest, ModifyVertexDetachesUsedEntriesOnly) {
  // All three modes are on so that the vertices start with fog, lights and generated coordinates,
  // which the changes below must then switch off.
  rsp().setGeometryMode(kLighting | kFog | kTextureGeneration);
  rsp().setVertex(kVertices, 3, 0);
  Workload& w = workload();
  // A colour written directly replaces the computed one, so the vertex's fog and lights are
  // dropped. Each vertex has four bytes in vertexNormCol, which puts vertex 1 at 4 to 7.
  rsp().modifyVertex(1, 0x10, 0x11223344);
  rsp().modifyVertex(1, 0x14, (64u << 16) | 0xFFE0);  // s 2.0, t -1.0
  EXPECT_EQ(w.vertexCount(), 3u) << "an unused vertex is changed in place";
  EXPECT_EQ(w.vertexNormCol[4], 0x11);
  EXPECT_EQ(w.vertexNormCol[7], 0x44);
  EXPECT_EQ(w.vertexFog[1], 0);
  EXPECT_EQ(w.vertexLightCount[1], 0);
  EXPECT_EQ(w.vertexTc[2], 2.0f);
  EXPECT_EQ(w.vertexTc[3], -1.0f);
  EXPECT_EQ(w.vertexLookAt[1], 0);

  rsp().drawTriangle(0, 1, 2, false);
  // Screen x and y are signed quarter pixels: -40 is -10.0 and 10 is 2.5. The z word that follows
  // is 16.16 fixed point, so 0x18000 is 1.5.
  rsp().modifyVertex(2, 0x18, (static_cast<uint32_t>(-40 & 0xFFFF) << 16) | 10);
  rsp().modifyVertex(2, 0x1C, 0x18000);
  // The first change moves entry 2 to a copy at index 3. No triangle uses that copy yet, so the
  // second change is made in place.
  ASSERT_EQ(w.vertexCount(), 4u) << "the used vertex is copied once";
  EXPECT_EQ(rsp().vertexIndices[2], 3u);
  EXPECT_EQ(w.vertexPosScr[3].x, -10.0f);
  EXPECT_EQ(w.vertexPosScr[3].y, 2.5f);
  EXPECT_EQ(w.vertexPosScr[3].z, 1.5f);
  EXPECT_EQ(w.vertexFog[3], w.vertexFog[2]);
  // Pairs of a key and the raw word. The key is twice the vertex index, plus 1 for z: vertex 3
  // gives 6 and 7.
  EXPECT_EQ(w.screenOverrides, (std::vector<uint32_t>{6, 0xFFD8000A, 7, 0x18000}));
  EXPECT_EQ(w.triangleIndices, (std::vector<uint32_t>{0, 1, 2})) << "the drawn triangle keeps the old entry";
  rsp().drawTriangle(0, 1, 2, false);
  EXPECT_EQ(w.triangleIndices.back(), 3u);
  rsp().modifyVertex(256, 0x10, 0);
  rsp().modifyVertex(9, 0x10, 0);  // never loaded
  EXPECT_EQ(w.vertexCount(), 4u);
}

}  // namespace
}  // namespace Vyre
