// The debug-draw frame: batches in layer and kind order, the back-to-front sort merged
// across kinds (against a model that sorts every primitive of a layer at once), text
// batches, merging contexts, clip planes and the gizmo shortcuts.
#include <algorithm>
#include <random>

#include "debug_draw_test_support.h"
#include "vyre/gui/debug_draw_shapes.h"

using namespace Vyre;
using Vyre::debugdrawtest::DebugDrawTest;
using Vyre::debugdrawtest::samePosition;

namespace {

// Holds its own copy of the vertices, so that the model can be sorted without reading the
// context's lists.
struct ModelPrimitive {
  DebugPrimitiveKind kind;
  std::vector<DebugVec3> vertices;
  double key;
};

// Adds one primitive of the kind whose vertices all lie at squared distance `key` from
// the origin (the eye), so its sort key is `key`.
ModelPrimitive addPrimitiveAtKey(DebugDrawContext& context, DebugPrimitiveKind kind, float key, uint32_t tag) {
  // Indexed by the kind's value, so the order must stay triangle, line, point.
  static constexpr DebugShapeMode kModes[3] = {DebugShapeMode::TriangleList, DebugShapeMode::LineList,
                                               DebugShapeMode::PointList};
  ModelPrimitive model{kind, {}, key};
  // The key is a squared distance: key 100 puts the vertices on a circle of radius 10.
  const float r = std::sqrt(key);
  context.openShape(kModes[uint32_t(kind)]);
  for (uint32_t v = 0; v < verticesPerPrimitive(kind); v++) {
    // Steps of 0.7 radians keep the vertices of a primitive apart, so a changed order within it
    // shows up in the comparison.
    const float a = float(v) * 0.7f;
    const DebugVec3 p = {r * std::cos(a), r * std::sin(a), 0};
    model.vertices.push_back(p);
    context.addVertex(p, 1, tag);
  }
  context.closeShape();
  return model;
}

// What a test compares of a batch, leaving out its vertex pointer. The count is in vertices, not
// primitives: {0, 0, 6} is two triangles on layer 0, and kinds 1 and 2 are lines and points.
struct BatchShape {
  DebugId layer;
  uint32_t kind;
  uint32_t count;
  bool operator==(const BatchShape&) const = default;
};

std::vector<BatchShape> shapes(const DebugDrawContext& context) {
  std::vector<BatchShape> result;
  for (const DebugDrawBatch& b : context.drawBatches) {
    result.push_back({b.layerId, b.kind, b.vertexCount});
  }
  return result;
}

// The callback receives nothing but the batch, so the record has to live outside the test and be
// cleared before use. The copied batches still point into the context's vertex lists.
std::vector<DebugDrawBatch> submitted;
void recordBatch(const DebugDrawBatch& batch) { submitted.push_back(batch); }

}  // namespace

TEST_F(DebugDrawTest, EmptyFrameHasNoBatches) {
  context->finishFrame();
  EXPECT_TRUE(context->drawBatches.empty());
  EXPECT_TRUE(context->textBatches.empty());
  EXPECT_TRUE(context->primitivesSorted);
}

TEST_F(DebugDrawTest, UnsortedBatchesComeInLayerIndexOrder) {
  context->pushLayer(7);
  drawSegment({0, 0, 0}, {1, 0, 0}, 1, kDebugWhite);
  context->popLayer();
  drawQuadSolid({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  context->finishFrame();
  // Layer 0 comes first although it was drawn last, because it has the lower index. The solid quad
  // is two triangles, six vertices.
  EXPECT_EQ(shapes(*context), (std::vector<BatchShape>{{0, 0, 6}, {7, 1, 2}}));
  // A batch points straight into the vertex list, without a copy. Its pointer is therefore good
  // only as long as that list's storage stays in place.
  EXPECT_EQ(context->drawBatches[1].vertices, list(0, DebugPrimitiveKind::Line, 1).data());

  // The next frame starts empty and keeps the storage.
  const uint32_t capacity = list(0, DebugPrimitiveKind::Triangle).capacity();
  context->startFrame();
  EXPECT_TRUE(list(0, DebugPrimitiveKind::Triangle).empty());
  EXPECT_EQ(list(0, DebugPrimitiveKind::Triangle).capacity(), capacity);
  EXPECT_TRUE(context->drawBatches.empty());
  EXPECT_FALSE(context->primitivesSorted);
}

TEST_F(DebugDrawTest, SortedPrimitivesMergeFarthestFirstAcrossKinds) {
  struct Case {
    const char* name;
    std::vector<std::pair<DebugPrimitiveKind, float>> primitives;
    std::vector<BatchShape> expected;
  };
  const DebugPrimitiveKind T = DebugPrimitiveKind::Triangle, L = DebugPrimitiveKind::Line,
                           P = DebugPrimitiveKind::Point;
  // Each kind is sorted by itself, then the farthest head among the kinds is taken. In the first
  // case 100 beats 50, then the line's 50 beats the remaining triangle's 10, and each change of
  // kind opens a new batch. On a tie the kind already being batched goes on; with no batch open,
  // the lower kind value wins, even if it was drawn later.
  const Case cases[] = {
      {"triangle, line, triangle", {{T, 100}, {L, 50}, {T, 10}}, {{0, 0, 3}, {0, 1, 2}, {0, 0, 3}}},
      {"two triangles in one batch", {{T, 90}, {T, 100}}, {{0, 0, 6}}},
      {"an equal key extends the current batch", {{T, 100}, {T, 50}, {L, 50}}, {{0, 0, 6}, {0, 1, 2}}},
      {"equal keys start with the earlier kind", {{P, 50}, {L, 50}}, {{0, 1, 2}, {0, 2, 1}}},
      {"points only", {{P, 1}, {P, 3}, {P, 2}}, {{0, 2, 3}}},
  };
  for (const Case& c : cases) {
    context->startFrame();
    context->pushSorting(true);
    for (const auto& [kind, key] : c.primitives) {
      addPrimitiveAtKey(*context, kind, key, 0);
    }
    context->popSorting();
    // The sort happens here; until then the lists hold the primitives in drawing order.
    context->finishFrame();
    EXPECT_EQ(shapes(*context), c.expected) << c.name;
  }
}

TEST_F(DebugDrawTest, SortMatchesAModelOfAllPrimitivesSortedAtOnce) {
  // A fixed seed repeats the same engine output in every run, so a failing round can be
  // reproduced.
  std::mt19937 rng(21);
  for (int round = 0; round < 40; round++) {
    context->startFrame();
    const DebugId layerIdsUsed[2] = {0, 0xABCDu};
    std::vector<ModelPrimitive> models[2];
    std::vector<float> keys;
    const int count = 1 + int(rng() % 30);
    for (int i = 0; i < count; i++) {
      // Keys are 1.5 apart, far more than the rounding of the square root, sine and cosine, so the
      // expected order is never in doubt.
      keys.push_back(float(i + 1) * 1.5f);  // distinct keys
    }
    std::shuffle(keys.begin(), keys.end(), rng);
    context->pushSorting(true);
    for (int i = 0; i < count; i++) {
      const int layer = int(rng() % 2);
      // Pushing and popping the layer around every primitive mixes the two layers in drawing
      // order, while the result must keep them apart.
      context->pushLayer(layerIdsUsed[layer]);
      const DebugPrimitiveKind kind = DebugPrimitiveKind(rng() % 3);
      models[layer].push_back(addPrimitiveAtKey(*context, kind, keys[size_t(i)], uint32_t(i)));
      context->popLayer();
    }
    context->popSorting();
    // Unsorted lines after the sorted ones: they come first, in their own batch.
    drawSegment({0, 0, 0}, {9, 9, 9}, 1, kDebugWhite);
    context->finishFrame();

    // The model: every primitive of a layer sorted by key, largest first, runs of one
    // kind joined; layers in index order, after the unsorted batches.
    std::vector<BatchShape> expected = {{0, 1, 2}};
    std::vector<std::vector<DebugVec3>> expectedVertices = {{{0, 0, 0}, {9, 9, 9}}};
    for (int layer = 0; layer < 2; layer++) {
      std::vector<ModelPrimitive>& m = models[layer];
      // A layer that drew no primitives this round gets no batch.
      if (m.empty()) {
        continue;
      }
      // std::sort is not stable, but with distinct keys only one order is possible.
      std::sort(m.begin(), m.end(), [](const ModelPrimitive& a, const ModelPrimitive& b) { return a.key > b.key; });
      // Marks where this layer's batches begin. Without it, triangles at the end of layer 0 and at
      // the start of layer 1 would be joined in the model, and so would sorted lines with the
      // unsorted segment.
      const size_t firstOfLayer = expected.size();
      for (const ModelPrimitive& primitive : m) {
        const uint32_t kind = uint32_t(primitive.kind);
        if (expected.size() == firstOfLayer || expected.back().kind != kind) {
          expected.push_back({layerIdsUsed[layer], kind, 0});
          // Kept in step with expected: entry b holds the vertices of batch b.
          expectedVertices.emplace_back();
        }
        expected.back().count += verticesPerPrimitive(primitive.kind);
        expectedVertices.back().insert(expectedVertices.back().end(), primitive.vertices.begin(),
                                       primitive.vertices.end());
      }
    }
    // Must stop the test on a mismatch, because the loop below uses the batch and vertex counts to
    // index the model.
    ASSERT_EQ(shapes(*context), expected) << "round " << round;
    for (size_t b = 0; b < expected.size(); b++) {
      const DebugDrawBatch& batch = context->drawBatches[uint32_t(b)];
      for (uint32_t v = 0; v < batch.vertexCount; v++) {
        const DebugVertex& got = batch.vertices[v];
        // Tolerance 0: sorting may move vertices but not change them.
        ASSERT_TRUE(
            samePosition({got.positionSize[0], got.positionSize[1], got.positionSize[2]}, expectedVertices[b][v], 0))
            << "round " << round << " batch " << b << " vertex " << v;
      }
    }
  }
}

TEST_F(DebugDrawTest, SortingBeforeFinishingPutsSortedBatchesFirst) {
  context->pushSorting(true);
  addPrimitiveAtKey(*context, DebugPrimitiveKind::Point, 4, 0);
  context->popSorting();
  addPrimitiveAtKey(*context, DebugPrimitiveKind::Line, 4, 0);
  // Sorting emits its batches at once, so calling it early puts the point before the unsorted
  // line. finishFrame then adds only the unsorted batches and does not sort again.
  context->sortPrimitives();
  context->finishFrame();
  EXPECT_EQ(shapes(*context), (std::vector<BatchShape>{{0, 2, 1}, {0, 1, 2}}));

  // A stray vertex in a sorted list is dropped by the sort.
  context->startFrame();
  context->pushSorting(true);
  context->openShape(DebugShapeMode::LineList);
  // Five vertices make two whole lines and leave one over, so four remain in the batch and in the
  // list.
  for (int i = 0; i < 5; i++) {
    context->addVertex({float(i), 0, 0}, 1, kDebugWhite);
  }
  context->closeShape();
  context->popSorting();
  context->finishFrame();
  EXPECT_EQ(shapes(*context), (std::vector<BatchShape>{{0, 1, 4}}));
  EXPECT_EQ(list(1, DebugPrimitiveKind::Line).size(), 4u);
  EXPECT_EQ(list(1, DebugPrimitiveKind::Line).capacity(), 8u);
}

TEST_F(DebugDrawTest, SubmitFinishesAnUnfinishedFrame) {
  submitted.clear();
  context->frameInput.batchCallback = recordBatch;
  drawDot({0, 0, 0}, 2, kDebugWhite);
  context->pushSorting(true);
  drawDot({1, 0, 0}, 2, kDebugWhite);
  context->popSorting();
  // The frame was not finished, so this call builds the batches first and then passes them on, the
  // unsorted dot before the sorted one.
  context->submitBatches();
  ASSERT_EQ(submitted.size(), 2u);
  EXPECT_EQ(submitted[0].vertices, list(0, DebugPrimitiveKind::Point).data());
  EXPECT_EQ(submitted[1].vertices, list(1, DebugPrimitiveKind::Point).data());
  context->submitBatches();  // finished already: the same batches again
  // The callback ran twice more, but the context still holds two batches: a second submit does not
  // build them again.
  EXPECT_EQ(submitted.size(), 4u);
  EXPECT_EQ(context->drawBatches.size(), 2u);
}

TEST_F(DebugDrawTest, AppendedContextKeepsLayersVerticesAndText) {
  DebugDrawContext other;
  other.frameInput.eyeDirection = {0, 0, 1};
  other.startFrame();
  other.pushLayer(33);
  other.openShape(DebugShapeMode::PointList);
  other.addVertex({5, 5, 5}, 1, kDebugRed);
  other.closeShape();
  const char text[] = "other";
  // The end pointer stops before the terminator, so only the five letters are passed.
  other.addTextRange({0, 0, 0}, 1, kDebugWhite, 0, text, text + 5);
  other.popLayer();

  const char mine[] = "mine";
  // Takes five characters of the text array, terminator included. The offset of "other" must
  // therefore be shifted when it is appended, or its entry would read "mine".
  context->addTextRange({0, 0, 0}, 1, kDebugWhite, 0, mine, mine + 4);
  // Layer 44 takes index 1 here, the index that 33 has in the other context. Appending must match
  // layers by id, so 33 ends up at index 2.
  context->pushLayer(44);
  context->appendContext(other);
  EXPECT_EQ(context->currentLayer, context->layerIndexOf(44));  // the layer in force is unchanged
  context->popLayer();
  const int32_t layer = context->layerIndexOf(33);
  ASSERT_EQ(layer, 2);
  ASSERT_EQ(list(0, DebugPrimitiveKind::Point, layer).size(), 1u);
  EXPECT_EQ(list(0, DebugPrimitiveKind::Point, layer)[0].color, kDebugRed);
  const DebugTextEntry& entry = (*context->textLists[uint32_t(layer)])[0];
  EXPECT_STREQ(&context->textChars[entry.textOffset], "other");
}

TEST_F(DebugDrawTest, ClipPlanesOfAPerspectiveProjection) {
  // A symmetric perspective projection, 90 degrees, near 1, far 10, clip z from 0 to 1,
  // looking down -Z: its planes, derived here by hand.
  const float n = 1, f = 10;
  // Clip w is -z. Clip z is 0 at z = -1, and at z = -10 it is 100/9 - 10/9 = 10, equal to w, so
  // depth runs from 0 to 1.
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, f / (n - f), n * f / (n - f), 0, 0, -1, 0};
  DebugDrawInput input;
  input.setClipPlanes(DebugMat4::fromRows(rows), false);
  // The side planes lean 45 degrees, so their unit normals have two components of this size.
  const float s = std::sqrt(0.5f);
  // The planes come as near, far, top, right, bottom, left. Normals point inwards, and a point is
  // inside when its dot product with the normal is at least w: z = -5 gives 5 >= 1 for near and -5
  // >= -10 for far.
  const DebugVec4 expected[6] = {{0, 0, -1, 1},  {0, 0, 1, -10}, {0, -s, -s, 0},
                                 {-s, 0, -s, 0}, {0, s, -s, 0},  {s, 0, -s, 0}};
  for (int i = 0; i < 6; i++) {
    EXPECT_NEAR(input.clipPlanes[i].x, expected[i].x, 1e-6f) << "plane " << i;
    EXPECT_NEAR(input.clipPlanes[i].y, expected[i].y, 1e-6f) << "plane " << i;
    EXPECT_NEAR(input.clipPlanes[i].z, expected[i].z, 1e-6f) << "plane " << i;
    // A wider tolerance, since w reaches 10, where neighbouring floats are already about 1e-6
    // apart.
    EXPECT_NEAR(input.clipPlanes[i].w, expected[i].w, 1e-5f) << "plane " << i;
  }
  // This looks at the fixture's context; the planes above were set on a separate input.
  EXPECT_EQ(context->activePlaneCount, 0);  // the default planes are all absent
}

TEST_F(DebugDrawTest, GizmoShortcutsActOnTheFrameAKeyGoesDown) {
  DebugDrawInput& input = context->frameInput;
  // Starts from another kind and with a hot handle, so that both the switch and the release can be
  // seen.
  context->gizmoKind = DebugGizmoKind::Scale;
  context->hotHandleId = 5;
  input.pressedKeys[uint32_t(DebugKey::TranslationMode)] = true;
  // With both mode keys going down in one frame, translation wins over rotation.
  input.pressedKeys[uint32_t(DebugKey::RotationMode)] = true;
  input.pressedKeys[uint32_t(DebugKey::LocalToggle)] = true;
  context->startFrame();
  EXPECT_EQ(context->gizmoKind, DebugGizmoKind::Translation);
  EXPECT_TRUE(context->gizmoInLocalSpace);
  EXPECT_EQ(context->hotHandleId, 0u);
  // Held: nothing more happens.
  context->startFrame();
  EXPECT_EQ(context->gizmoKind, DebugGizmoKind::Translation);
  EXPECT_TRUE(context->gizmoInLocalSpace);
  input.pressedKeys[uint32_t(DebugKey::TranslationMode)] = false;
  input.pressedKeys[uint32_t(DebugKey::LocalToggle)] = false;
  // Only this key is newly down. Rotation has been held since the first frame and must not take
  // over, and letting go of the local toggle changes nothing.
  input.pressedKeys[uint32_t(DebugKey::ScaleMode)] = true;
  context->activeHandleId = 3;
  context->startFrame();
  EXPECT_EQ(context->gizmoKind, DebugGizmoKind::Scale);
  // Changing the kind also drops the active handle, which belonged to the gizmo shown before.
  EXPECT_EQ(context->activeHandleId, 0u);
  EXPECT_TRUE(context->gizmoInLocalSpace);
  EXPECT_FLOAT_EQ(length(input.eyeDirection), 1.0f);
}
