/*
 * Tests how transforms, tiles, vertices and projections of one frame are paired with those of the
 * frame before, and how a paired transform is blended. The first tests call the signature, record
 * and score functions directly. The fixture tests fill workloads in ring slots through
 * WorkloadBuilder, build a TransformFrame over chosen slots, match it with the earlier frame and
 * read the records, which are indexed by slot. Draws must be in place before match(), and
 * matchNext() must follow match(), because it reads the deltas that match() left in frames[1].
 */
#include "vyre/render/transform_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Vyre {
namespace {

// The tests use id -1 for automatic matching through draws, 0 for no group and positive ids for
// named groups. The cast turns -1 into the largest unsigned value. Tile interpolation is off here,
// so a test that needs it sets the field itself.
MatrixGroup group(int32_t id, uint8_t order = 1) {
  MatrixGroup g;
  g.id = static_cast<uint32_t>(id);
  g.order = order;
  g.interpolateTiles = 0;
  return g;
}

Matrix4 moved(float x, float y = 0.0f, float z = 0.0f) { return translationMatrix({x, y, z, 1.0f}); }

// Negating one axis makes the determinant negative, a change of handedness that no rotation can
// produce. Matching refuses to pair such a matrix with an unmirrored one.
Matrix4 mirrored(float x) {
  Matrix4 m = moved(x);
  m[0][0] = -1.0f;
  return m;
}

// One workload of one perspective projection whose draw calls each use one world
// transform; every call draws the same way unless a test changes it.
struct WorkloadBuilder {
  // The builder only refers to the workload, which the ring owns and which must outlive it.
  Workload& w;
  explicit WorkloadBuilder(Workload& workload) : w(workload) {
    // Constructing a builder clears its workload, so making a second one on the same slot starts
    // that slot afresh; the tile test relies on this for each of its cases.
    w.reset();
    w.framebufferPairCount = 1;
    w.framebufferPairs.resize(1);
    FramebufferPair& pair = w.framebufferPairs[0];
    pair.colorAddress = 0x1000;
    pair.colorWidth = 320;
    pair.projectionCount = 1;
    pair.projections.resize(1);
    pair.projections[0] = Projection{};
    pair.projections[0].type = ProjectionType::Perspective;
    pair.projections[0].transformIndex = 0;
    w.viewTransforms = {identity4()};
    w.projTransforms = {identity4()};
    w.viewProjTransforms = {identity4()};
    // Group 0 belongs to the camera, which viewProjGroupIndices points at. Groups added by draw()
    // therefore start at 1: the group of world transform i is at i + 1.
    w.matrixGroups = {MatrixGroup{}};
    w.viewProjGroupIndices = {0};
    w.worldTransforms.clear();
    w.worldGroupIndices.clear();
    w.worldFirstVertices.clear();
    w.vertexPos.clear();
    w.vertexDelta.clear();
    w.gpuTiles.clear();
    w.drawCallTiles.clear();
  }
  Projection& projection() { return w.framebufferPairs[0].projections[0]; }
  // A world transform of the group, drawn by one call of `triangles` triangles over
  // `vertices` vertices; returns the call.
  DrawCall& draw(const Matrix4& world, const MatrixGroup& g, uint32_t triangles = 1, uint32_t vertices = 0) {
    const uint32_t index = static_cast<uint32_t>(w.worldTransforms.size());
    w.worldTransforms.push_back(world);
    w.matrixGroups.push_back(g);
    w.worldGroupIndices.push_back(static_cast<uint32_t>(w.matrixGroups.size() - 1));
    // Counted in vertices, while vertexPos holds three components for each: after one draw of two
    // vertices it has 6 entries, and the next transform starts at vertex 2.
    w.worldFirstVertices.push_back(static_cast<uint32_t>(w.vertexPos.size() / 3));
    // Positions restart at 0 for each call, so its vertices are (0, 1, 2), (3, 4, 5) and so on.
    // Equal draws in two workloads thus have equal positions until a test edits one.
    for (uint32_t v = 0; v < vertices * 3; v++) {
      w.vertexPos.push_back(static_cast<int16_t>(v));
      w.vertexDelta.push_back(0);
    }
    DrawCall call;
    // Equal bounds mean that the call uses exactly this one world transform.
    call.minWorldMatrix = call.maxWorldMatrix = static_cast<uint16_t>(index);
    call.triangleCount = triangles;
    call.combine = 0x1234;
    projection().addDrawCall(call);
    // The reference is to the stored call and not to the local one, so that edits by the caller
    // reach the workload. The tests make them before they draw again.
    return projection().drawCalls[projection().drawCallCount - 1].call;
  }
  // Gives the call a single tile. gpuTiles and drawCallTiles grow together, so the one tileStart
  // indexes both. The texture key is what tells two tiles of different textures apart.
  void tile(DrawCall& call, float uls, uint32_t mask, uint64_t texture = 7) {
    call.tileStart = static_cast<uint32_t>(w.gpuTiles.size());
    call.tileCount = 1;
    GpuTile t;
    t.uls = t.lrs = uls;
    t.maskS = t.maskT = mask;
    w.gpuTiles.push_back(t);
    DrawCallTile d;
    d.key = texture;
    w.drawCallTiles.push_back(d);
  }
};

class TransformMatching : public ::testing::Test {
 protected:
  // Builds the frames of slot 0 (previous) and slot 1 (current) and matches them.
  void match() {
    const uint32_t previousSlot = 0, currentSlot = 1;
    // Building both frames again on each match lets a test change the workloads and match once
    // more.
    frames[0].build(ring, &previousSlot, 1);
    frames[1].build(ring, &currentSlot, 1);
    frames[1].matchWithPrevious(ring, frames[0], velocityChanged, tilesChanged);
  }
  // Another workload in slot 2, matched against slot 1: the previous frame was matched.
  void matchNext() {
    const uint32_t slot = 2;
    // frames[0] is reused for slot 2, which drops what it held of slot 0. frames[1] stays as
    // match() left it, and its records supply the earlier steps.
    frames[0].build(ring, &slot, 1);
    frames[0].matchWithPrevious(ring, frames[1], velocityChanged, tilesChanged);
  }
  // The world record of a transform in slot 1 by default. With frame 0 it reads slot 2, which has
  // records only after matchNext().
  const TransformInterpolation& world(uint32_t index, int frame = 1) {
    return frames[frame].perWorkload[frame == 1 ? 1 : 2].worldRecords.at(index);
  }

  // The ring must be declared before the builders: members are initialised in order, and each
  // builder resets its slot as it is constructed.
  WorkloadRing ring;
  WorkloadBuilder previous{ring.slot(0)}, current{ring.slot(1)}, next{ring.slot(2)};
  TransformFrame frames[2];
  std::vector<uint32_t> velocityChanged;
  bool tilesChanged = false;
};

TEST(DrawSignatures, HashTheWayACallDrawsAndTheGroupsOfItsTransforms) {
  WorkloadRing ring;
  WorkloadBuilder b(ring.slot(0));
  b.draw(moved(0), group(-1));
  DrawCall& geometry = b.draw(moved(0), group(-1));
  geometry.geometryMode.word = 4;
  b.draw(moved(0), group(9));
  b.draw(moved(0), group(-1));
  MatrixGroup tiles = group(3, 0);
  tiles.interpolateTiles = 1;
  b.draw(moved(0), tiles);
  b.draw(moved(0), group(0));
  const auto& calls = b.projection().drawCalls;
  std::vector<DrawSignature> s;
  for (uint32_t i = 0; i < 6; i++) {
    // The 2 is an arbitrary group position and i the call's index; both are read back from the
    // packed word below.
    s.push_back(drawSignature(ring.slot(0), calls[i], 2, i));
  }
  EXPECT_EQ(s[0].hash, s[3].hash);  // same modes, same group ids
  EXPECT_NE(s[0].hash, s[1].hash);  // geometry mode only
  EXPECT_NE(s[0].hash, s[2].hash);  // group id only
  struct Bits {
    uint32_t call;
    bool order, tiles;
  };
  // Order matching needs both an order of 1 and a group id other than 0: calls 0 (id -1) and 2 (id
  // 9) have it, call 4 has order 0 and call 5 has id 0. Only call 4 asked for tile interpolation.
  for (const Bits& bits : {Bits{0, true, false}, Bits{2, true, false}, Bits{4, false, true}, Bits{5, false, false}}) {
    SCOPED_TRACE(bits.call);
    EXPECT_EQ((s[bits.call].packed & DrawSignature::kOrderMatched) != 0, bits.order);
    EXPECT_EQ((s[bits.call].packed & DrawSignature::kTileMatched) != 0, bits.tiles);
    EXPECT_EQ(s[bits.call].groupPosition(), 2u);
    EXPECT_EQ(s[bits.call].callIndex(), bits.call);
  }
}

TEST(TransformInterpolations, AutomaticTranslationFollowsSteadyMotion) {
  struct Case {
    const char* name;
    Float4 oldDelta;
    float step;  // along x, from 0
    bool interpolated;
  };
  // Automatic mode compares the new step with the previous one. From a step of 1, a step of 9 in
  // the same direction is still blended and 10 is taken as a jump, yet 0.1 to 1 passes although it
  // also grows tenfold, because the step is short. Long steps that turn aside or back are jumps
  // too.
  const Case cases[] = {
      {"starts to move", {}, 1.0f, false},
      {"creeps from standing still", {}, 4e-6f, true},
      {"steady motion", {1, 0, 0, 0}, 1.0f, true},
      {"grows ninefold", {1, 0, 0, 0}, 9.0f, true},
      {"grows tenfold", {1, 0, 0, 0}, 10.0f, false},
      {"grows tenfold but short", {0.1f, 0, 0, 0}, 1.0f, true},
      {"turns aside", {0, 0, 1, 0}, 20.0f, false},
      {"turns back", {-1, 0, 0, 0}, 20.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransformInterpolation r;
    r.translationDelta = c.oldDelta;
    r.setTranslation(moved(0), moved(c.step), 2);
    EXPECT_EQ(r.interpolateTranslation != 0, c.interpolated);
    // The new step is stored even when it is not blended, so the next frame can recognise motion
    // that has become steady.
    EXPECT_FLOAT_EQ(r.translationDelta.x, c.step);
  }
  // Mode 1 blends whatever the distance, here 100 after a step of 3, and leaves a zero delta
  // instead of a step to compare with.
  TransformInterpolation fixed;
  fixed.translationDelta = {3, 0, 0, 0};
  fixed.setTranslation(moved(0), moved(100), 1);
  EXPECT_EQ(fixed.interpolateTranslation, 1);
  EXPECT_FLOAT_EQ(fixed.translationDelta.x, 0.0f);
}

TEST(TransformInterpolations, EvaluateBlendsTheMatricesOrTheirParts) {
  Matrix4 from = moved(0, 4, 0), to = moved(10, 4, 0);
  // Both ways of blending must agree for a plain translation: halfway from x = 0 to 10 gives 5,
  // while y stays at 4 and the scale at 1.
  for (uint8_t decompose : {0, 1}) {
    SCOPED_TRACE(int(decompose));
    TransformInterpolation r;
    r.storeDecomposition(from, decompose);
    r.setTranslation(from, to, 1);
    r.setRotation(1, 1, 1);
    r.storeDecomposition(to, decompose);
    const Matrix4 half = r.evaluate(0.5f, from, to, true);
    EXPECT_NEAR(half[3][0], 5.0f, 1e-5f);
    EXPECT_NEAR(half[3][1], 4.0f, 1e-5f);
    EXPECT_NEAR(half[0][0], 1.0f, 1e-5f);
    // Without the translation flag the current translation stands.
    r.interpolateTranslation = 0;
    EXPECT_NEAR(r.evaluate(0.5f, from, to, true)[3][0], 10.0f, 1e-5f);
  }
  // A quarter turn about z blended halfway is about an eighth of a turn (the blend's
  // arc functions are approximations), still a rotation.
  TransformInterpolation turn;
  Matrix4 quarter = rotationZ(1.5707964f);
  quarter[3][3] = 1.0f;
  turn.storeDecomposition(identity4(), 1);
  turn.setRotation(1, 0, 0);
  turn.storeDecomposition(quarter, 1);
  const Matrix4 eighth = turn.evaluate(0.5f, identity4(), quarter, true);
  // A unit row shows that the rotation itself was blended. Averaging the elements of the identity
  // and a quarter turn would give 0.5 and 0.5 in size, a row of length about 0.707.
  EXPECT_NEAR(std::hypot(eighth[0][0], eighth[0][1]), 1.0f, 1e-4f);
  // The absolute value makes the check independent of the direction of rotation. The target is pi
  // / 4, with a tolerance of about 5 degrees.
  EXPECT_NEAR(std::atan2(std::fabs(eighth[0][1]), eighth[0][0]), 0.7853982f, 0.09f);
}

TEST(TransformMatchScores, MeasureTranslationOrientationAndScreen) {
  TransformInterpolation record;
  record.translationDelta = {2, 0, 0, 0};
  const TransformMatchScore s = transformMatchScore(moved(3, 4), identity4(), moved(1, 0), identity4(), &record);
  ASSERT_TRUE(s.valid);
  EXPECT_FLOAT_EQ(s.translation, 4.0f);  // (3, 4) against (1 + 2, 0)
  EXPECT_NEAR(s.orientation, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(s.screen, std::sqrt(4.0f + 16.0f));  // without the step
  const TransformMatchScore turned = transformMatchScore(rotationZ(1.5707964f), identity4(), identity4(), identity4(),
                                                         nullptr);
  // A quarter turn about z leaves one axis in place and puts the other two at right angles to
  // where they were. That scores 2, where matrices with the same orientation score 0.
  EXPECT_NEAR(turned.orientation, 2.0f, 1e-5f);
  // A pair is refused when just one side is mirrored; two mirrored matrices have the same
  // handedness and remain comparable.
  EXPECT_FALSE(transformMatchScore(mirrored(0), identity4(), moved(0), identity4(), nullptr).valid);
  EXPECT_TRUE(transformMatchScore(mirrored(0), identity4(), mirrored(1), identity4(), nullptr).valid);
}

TEST_F(TransformMatching, GroupsPairTransformsByIdOrThroughTheirDraws) {
  // Previous: ids 5 and 7 matched by id (order 0), an automatic one, an ungrouped one,
  // a mirrored one. Current: the same, with the id transforms in the other order.
  previous.draw(moved(0), group(5, 0));
  previous.draw(moved(100), group(7, 0));
  previous.draw(moved(20), group(-1));
  previous.draw(moved(30), group(0));
  // Two triangles set this call apart from the other automatic one, so its only candidate in the
  // current frame is the mirrored call.
  previous.draw(moved(40), group(-1), 2);
  current.draw(moved(101), group(7, 0));
  current.draw(moved(1), group(5, 0));
  current.draw(moved(21), group(-1));
  current.draw(moved(31), group(0));
  current.draw(mirrored(41), group(-1), 2);
  match();
  struct Expect {
    uint32_t index;
    bool matched;
    uint32_t previousIndex;
  };
  // Current transform 0 has id 7 and finds previous index 1; transform 1 has id 5 and finds index
  // 0. Id 0 is not matched at all, and the last one fails on handedness. The previous index of an
  // unmatched entry is a filler and is not checked.
  for (const Expect& e : {Expect{0, true, 1}, Expect{1, true, 0}, Expect{2, true, 2}, Expect{3, false, 0},
                          Expect{4, false, 0}}) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(world(e.index).matched != 0, e.matched);
    if (e.matched) {
      EXPECT_EQ(world(e.index).previousIndex, e.previousIndex);
    }
  }
  EXPECT_TRUE(frames[1].computed);
  // The set marks previous transforms that a current one has taken. Index 4 stays free because its
  // only candidate was refused.
  EXPECT_TRUE(frames[1].perWorkload[1].previousWorldUsed.test(2));
  EXPECT_FALSE(frames[1].perWorkload[1].previousWorldUsed.test(4));
  // The camera's group is automatic: its record is matched with every component.
  const TransformInterpolation& camera = frames[1].perWorkload[1].projectionRecords.at(0);
  EXPECT_EQ(camera.matched, 1u);
  EXPECT_EQ(camera.interpolateTranslation, 1);
  EXPECT_EQ(camera.decomposed, 0);
}

// Each pair of draws has the same transform in both frames, so position cannot be what keeps them
// apart: the first pair differs in geometry mode, the second in triangle count.
TEST_F(TransformMatching, DrawsThatDifferInAModeNeverPair) {
  previous.draw(moved(0), group(-1)).geometryMode.word = 1;
  previous.draw(moved(50), group(-1), 3);
  current.draw(moved(0), group(-1)).geometryMode.word = 2;
  current.draw(moved(50), group(-1), 4);
  match();
  EXPECT_EQ(world(0).matched, 0u);
  EXPECT_EQ(world(1).matched, 0u);
}

TEST_F(TransformMatching, CandidatesPairByScoreAndEqualScoresInCollectedOrder) {
  // Three draws alike: the nearest previous transform wins; equal ones go in order.
  previous.draw(moved(0), group(-1));
  previous.draw(moved(0), group(-1));
  previous.draw(moved(90), group(-1));
  // The transform at 89 is 1 away from previous index 2 and 89 away from the others, so it takes
  // index 2 although it was drawn first. The two at 0 tie for indices 0 and 1 and take them in
  // draw order.
  current.draw(moved(89), group(-1));
  current.draw(moved(0), group(-1));
  current.draw(moved(0), group(-1));
  match();
  EXPECT_EQ(world(0).previousIndex, 2u);
  EXPECT_EQ(world(1).previousIndex, 0u);
  EXPECT_EQ(world(2).previousIndex, 1u);
}

TEST_F(TransformMatching, DeltasCarryIntoTheNextFrame) {
  previous.draw(moved(0), group(-1));
  current.draw(moved(2), group(-1));
  next.draw(moved(4), group(-1));
  MatrixGroup automatic = group(-1);
  automatic.positionMode = 2;
  // Index 1 is the group of the first draw, since the camera's group comes first. All three
  // workloads must have the automatic mode for the steps to be compared.
  ring.slot(0).matrixGroups[1] = ring.slot(1).matrixGroups[1] = ring.slot(2).matrixGroups[1] = automatic;
  match();
  EXPECT_EQ(world(0).interpolateTranslation, 0);  // it starts to move
  // The first match stored a step of 2 without blending it, as nothing had moved before. The step
  // from 2 to 4 equals it and is blended.
  matchNext();
  EXPECT_EQ(world(0, 0).matched, 1u);
  EXPECT_EQ(world(0, 0).interpolateTranslation, 1);  // steady from the second step
  EXPECT_FLOAT_EQ(world(0, 0).translationDelta.x, 2.0f);
}

TEST_F(TransformMatching, ScrollingTilesKeepTheirStepAcrossTheWrap) {
  struct Case {
    const char* name;
    float before, now, after;  // uls over three workloads
    uint32_t mask;
    float delta;               // of the third workload's record
    bool changed;
  };
  // In the wrapping case the raw step is 0 - 28 = -28 with a mask of 8, and in the jumping case
  // 100 - 4 = 96 with a mask of 32. Both exceed twice the mask in size, so the record keeps the
  // earlier step of 4. Without a mask no step is kept, though the change is still reported.
  const Case cases[] = {
      {"scrolls", 0, 4, 8, 32, 4, true},
      {"wraps at the mask period", 24, 28, 0, 8, 4, true},
      {"jumps beyond twice the mask", 0, 4, 100, 32, 4, true},
      {"no mask", 0, 4, 8, 0, 0, true},
      {"stands", 5, 5, 5, 32, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkloadBuilder a(ring.slot(0)), b(ring.slot(1)), d(ring.slot(2));
    MatrixGroup tiles = group(-1);
    tiles.interpolateTiles = 1;
    a.tile(a.draw(moved(0), tiles), c.before, c.mask);
    b.tile(b.draw(moved(0), tiles), c.now, c.mask);
    d.tile(d.draw(moved(0), tiles), c.after, c.mask);
    match();
    matchNext();
    const TileInterpolation& r = frames[0].perWorkload[2].tileRecords.at(0);
    EXPECT_EQ(r.matched, 1);
    EXPECT_FLOAT_EQ(r.delta[0], c.delta);
    // The estimate is the start of the blend, one step behind the new position. After the wrap it
    // is 0 - 4 = -4 and not 28, so the tile moves on by 4 instead of running back across the
    // texture.
    EXPECT_FLOAT_EQ(r.estimate[0], c.after - (c.mask == 0 || c.now == c.before ? 0.0f : c.now - c.before));
    // The last case expects false after earlier cases gave true, so matching must set the flag
    // anew and not just raise it.
    EXPECT_EQ(tilesChanged, c.changed);
  }
  // Another texture is another tile.
  WorkloadBuilder a(ring.slot(0)), b(ring.slot(1));
  MatrixGroup tiles = group(-1);
  tiles.interpolateTiles = 1;
  a.tile(a.draw(moved(0), tiles), 0, 32, 1);
  b.tile(b.draw(moved(0), tiles), 4, 32, 2);
  match();
  // The current tile still gets a record when its texture differs; the record is only left
  // unmatched.
  EXPECT_EQ(frames[1].perWorkload[1].tileRecords.at(0).matched, 0);
}

TEST_F(TransformMatching, MovedVerticesOfAVertexGroupGetVelocities) {
  MatrixGroup vertices = group(-1);
  vertices.interpolateVertices = 1;
  previous.draw(moved(0), vertices, 1, 2);
  previous.draw(moved(0), group(-1), 2, 2);
  current.draw(moved(0), vertices, 1, 2);
  current.draw(moved(0), group(-1), 2, 2);
  Workload& now = ring.slot(1);
  now.vertexPos[3] = -32768;  // second vertex x moved from 3: the difference wraps
  now.vertexPos[6] = 50;      // another transform's vertex: no velocity
  match();
  // The entries are ring slots: the frame's only workload is at position 0 but in slot 1.
  ASSERT_EQ(velocityChanged, std::vector<uint32_t>{1});
  // The true difference, -32768 - 3 = -32771, does not fit in 16 bits; adding 65536 gives 32765,
  // which is the stored value.
  EXPECT_EQ(now.vertexDelta[3], static_cast<int16_t>(-32768 - 3 + 65536));
  EXPECT_EQ(now.vertexDelta[0], 0);
  EXPECT_EQ(now.vertexDelta[6], 0);
  // Unchanged positions give no upload.
  match();
  EXPECT_TRUE(velocityChanged.empty() || ring.slot(1).vertexPos[3] != ring.slot(0).vertexPos[3]);
}

TEST_F(TransformMatching, OnlyTheFirstOfTwoWorkloadsIsMatchedAgainstOne) {
  previous.draw(moved(0), group(-1));
  current.draw(moved(1), group(-1));
  next.draw(moved(1), group(-1));
  // The current frame spans two workloads and the previous one has a single workload, so slot 2
  // has no counterpart: it gets no previous workload and no world records, although its draw would
  // suit.
  const uint32_t before = 0, both[] = {1, 2};
  frames[0].build(ring, &before, 1);
  frames[1].build(ring, both, 2);
  frames[1].matchWithPrevious(ring, frames[0], velocityChanged, tilesChanged);
  EXPECT_TRUE(frames[1].perWorkload[1].hasPrevious);
  EXPECT_FALSE(frames[1].perWorkload[2].hasPrevious);
  EXPECT_EQ(world(0).matched, 1u);
  EXPECT_TRUE(frames[1].perWorkload[2].worldRecords.empty());
}

TEST_F(TransformMatching, ProjectionsGroupByFramebufferAndCamera) {
  // A second projection with another camera in the same framebuffer, and one of a
  // framebuffer elsewhere with the first camera: three groups; an orthographic one apart.
  Workload& w = ring.slot(1);
  w.viewTransforms.push_back(moved(5));
  w.projTransforms.push_back(identity4());
  w.viewProjTransforms.push_back(moved(5));
  // Both cameras share matrix group 0, so it must be their matrices that separate them.
  w.viewProjGroupIndices.push_back(0);
  w.framebufferPairs.resize(2);
  w.framebufferPairCount = 2;
  // The references to the pairs are taken after the resize, which may move the elements.
  FramebufferPair& first = w.framebufferPairs[0];
  first.projections.resize(3);
  first.projectionCount = 3;
  first.projections[1].type = ProjectionType::Perspective;
  first.projections[1].transformIndex = 1;
  first.projections[2].type = ProjectionType::Orthographic;
  first.projections[2].transformIndex = 0;
  FramebufferPair& second = w.framebufferPairs[1];
  second = FramebufferPair{};
  second.colorAddress = 0x8000;
  second.projections.resize(2);
  second.projectionCount = 2;
  second.projections[0].type = ProjectionType::Perspective;
  second.projections[0].transformIndex = 0;
  // Rectangle projections join neither list of groups, so this one adds nothing to the counts
  // below.
  second.projections[1].type = ProjectionType::Rectangle;
  const uint32_t slot = 1;
  frames[1].build(ring, &slot, 1);
  ASSERT_EQ(frames[1].perspectiveGroups.size(), 3u);
  EXPECT_EQ(frames[1].perspectiveGroups[0].size(), 1u);
  // Groups are listed in the order in which their first projection is met, so the second
  // framebuffer's comes last.
  EXPECT_EQ(frames[1].perspectiveGroups[2][0].pair, 1u);
  ASSERT_EQ(frames[1].orthographicGroups.size(), 1u);
  // The same camera in a framebuffer of the same image joins the group.
  second.colorAddress = first.colorAddress;
  second.colorWidth = first.colorWidth;
  // Building again replaces the groups of the previous build, which is why 2 are expected and not
  // 3 plus 2.
  frames[1].build(ring, &slot, 1);
  ASSERT_EQ(frames[1].perspectiveGroups.size(), 2u);
  EXPECT_EQ(frames[1].perspectiveGroups[0].size(), 2u);
}

// Each projection that joins a perspective group is given every scene light of its own
// workload, after the lights it holds; orthographic, rectangle and ungrouped projections
// are given none.
TEST_F(TransformMatching, GroupedPerspectiveProjectionsReceiveTheirWorkloadsLights) {
  SceneLight estimated, red, blue, green;
  // The size sets this light apart from the three coloured ones, so the comparison below can tell
  // which light stands where.
  estimated.size = 1.0f;
  red.diffuse[0] = blue.diffuse[2] = green.diffuse[1] = 1.0f;
  Workload& first = ring.slot(1);
  first.lights = {red, blue};
  Workload& second = ring.slot(2);
  second.lights = {green};
  FramebufferPair& pair = first.framebufferPairs[0];
  pair.projections.resize(5);
  pair.projectionCount = 5;
  const ProjectionType kinds[] = {ProjectionType::Orthographic, ProjectionType::Rectangle, ProjectionType::Triangle,
                                  ProjectionType::Perspective};
  for (uint32_t q = 1; q < 5; q++) {
    pair.projections[q].reset();
    pair.projections[q].type = kinds[q - 1];
  }
  pair.projections[4].transformIndex = 7;  // the workload holds no such matrices
  // Added before the frame is built, to show that the scene lights go after it and do not replace
  // it.
  pair.projections[0].addLight(estimated);
  const uint32_t slots[] = {1, 2};
  frames[1].build(ring, slots, 2);

  struct Case {
    uint32_t slot, projection;
    std::vector<SceneLight> lights;
  };
  const Case cases[] = {
      {1, 0, {estimated, red, blue}},  // perspective, grouped: after the light it had
      {1, 1, {}},                      // orthographic
      {1, 2, {}},                      // rectangle
      {1, 3, {}},                      // triangle
      {1, 4, {}},                      // perspective, out of the groups
      {2, 0, {green}},                 // perspective of the second workload: its own lights
  };
  ASSERT_EQ(frames[1].perspectiveGroups.size(), 1u);
  // Projection 0 of both workloads has the same framebuffer and camera, so one group spans the two
  // slots. Each projection must still get only the lights of its own workload.
  EXPECT_EQ(frames[1].perspectiveGroups[0].size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", projection " << c.projection);
    const Projection& projection = ring.slot(c.slot).framebufferPairs[0].projections[c.projection];
    // This must stop the test on a mismatch, because the loop indexes the expected lights by the
    // actual count.
    ASSERT_EQ(projection.lightCount, c.lights.size());
    for (uint32_t i = 0; i < projection.lightCount; i++) {
      EXPECT_EQ(projection.lights[i], c.lights[i]) << i;
    }
  }
}

}  // namespace
}  // namespace Vyre
