// The debug-draw context: shape building, the state in force, layers, text, ids, sizes
// on screen, visibility and the handle bookkeeping of the gizmos.
#include <cstring>
#include <string>

#include "debug_draw_test_support.h"

using namespace Vyre;
using Vyre::debugdrawtest::DebugDrawTest;
using Vyre::debugdrawtest::samePosition;

namespace {

// The standard 32-bit FNV-1a, byte by byte, unsigned.
uint32_t fnv1a(const std::string& text) {
  // Unsigned arithmetic wraps modulo 2^32, which the multiply relies on. Empty text skips the loop
  // and returns this starting value.
  uint32_t h = 2166136261u;
  // Reading each byte as unsigned keeps 0x80 and above from being sign-extended. hashDrawId does
  // extend them, so this helper can only stand as its model for bytes below 0x80.
  for (const unsigned char c : text) {
    h = (h ^ c) * 16777619u;
  }
  return h;
}

}  // namespace

TEST_F(DebugDrawTest, StripsAndLoopsBecomeSeparatePrimitives) {
  struct Case {
    DebugShapeMode mode;
    int vertices;
    std::vector<int> expected;  // indices of the added points
  };
  // A strip of n vertices gives n - 2 triangles in a sliding window: five vertices give 0 1 2, 1 2
  // 3, 2 3 4, with no winding swap on the odd ones. A loop adds the closing segment 2, 0. A mode
  // value of 9 must draw nothing, just as None does.
  const Case cases[] = {
      {DebugShapeMode::LineStrip, 4, {0, 1, 1, 2, 2, 3}},
      {DebugShapeMode::LineLoop, 3, {0, 1, 1, 2, 2, 0}},
      {DebugShapeMode::TriangleStrip, 4, {0, 1, 2, 1, 2, 3}},
      {DebugShapeMode::TriangleStrip, 5, {0, 1, 2, 1, 2, 3, 2, 3, 4}},
      {DebugShapeMode::LineList, 4, {0, 1, 2, 3}},
      {DebugShapeMode::PointList, 2, {0, 1}},
      {DebugShapeMode::None, 3, {}},
      {DebugShapeMode(9), 3, {}},
  };
  for (const Case& c : cases) {
    context->startFrame();
    context->openShape(c.mode);
    // Read while the shape is open, because closeShape resets shapeKind to None.
    const DebugPrimitiveKind kind = context->shapeKind;
    for (int i = 0; i < c.vertices; i++) {
      // The x coordinate carries the vertex index, so reading x back from the list shows which
      // vertex went where.
      context->addVertex({float(i), 0, 0}, 1, kDebugWhite);
    }
    context->closeShape();
    EXPECT_EQ(context->shapeKind, DebugPrimitiveKind::None);
    std::vector<int> got;
    // Without a kind there is no list to read; got stays empty and matches the empty expectation.
    if (kind != DebugPrimitiveKind::None) {
      for (const DebugVec3& p : positions(0, kind)) {
        got.push_back(int(p.x));
      }
    }
    EXPECT_EQ(got, c.expected) << "mode " << uint32_t(c.mode);
  }
}

TEST_F(DebugDrawTest, VerticesTakeTheMatrixAndAlphaInForce) {
  context->stacks.alphas.pushBack(0.5f);
  context->openShape(DebugShapeMode::PointList);
  // 1e-30 would vanish if it were ever added to a number of ordinary size, so the byte comparison
  // below also catches rounding in the transform.
  const DebugVec3 odd = {0.1f, 1e-30f, -3.7f};
  context->addVertex(odd, 3, 0x123456FFu);
  context->closeShape();
  context->stacks.alphas.popBack();
  // Only the base matrix: bit for bit.
  const DebugVertex& first = list(0, DebugPrimitiveKind::Point)[0];
  EXPECT_EQ(std::memcmp(first.positionSize, &odd, sizeof(odd)), 0);
  EXPECT_EQ(first.positionSize[3], 3.0f);
  EXPECT_EQ(first.color, 0x1234567Fu);  // 255 / 255 * 0.5 * 255 = 127.5, truncated

  // The right-hand factor acts first: (1, 1, 1) is scaled to (2, 2, 2), then moved to (3, 4, 5).
  // The other order would give (4, 6, 8).
  context->stacks.matrices.pushBack(translatingMatrix({1, 2, 3}) * DebugMat4::fromMat3(scalingMatrix({2, 2, 2})));
  context->openShape(DebugShapeMode::PointList);
  context->addVertex({1, 1, 1}, 1, kDebugWhite);
  context->closeShape();
  context->stacks.matrices.popBack();
  // Index 1, because no new frame was started and the first point is still in the list.
  EXPECT_TRUE(samePosition(position(list(0, DebugPrimitiveKind::Point)[1]), {3, 4, 5}, 0));
  EXPECT_EQ(list(0, DebugPrimitiveKind::Point)[1].color, kDebugWhite);
}

TEST_F(DebugDrawTest, LayersAndSortingChooseTheLists) {
  // Layer 0 already holds index 0, so the new id 77 gets index 1. Lists are found by this index,
  // not by the id.
  context->pushLayer(77);
  context->pushSorting(true);
  EXPECT_EQ(context->currentLayer, 1);
  context->openShape(DebugShapeMode::LineList);
  context->addVertex({0, 0, 0}, 1, kDebugWhite);
  context->addVertex({1, 0, 0}, 1, kDebugWhite);
  context->closeShape();
  context->popSorting();
  EXPECT_EQ(context->currentSorting, 0u);
  context->pushLayer(0);  // known: no new lists
  EXPECT_EQ(context->currentLayer, 0);
  EXPECT_EQ(context->layerIds.size(), 2u);
  // Two layers times three primitive kinds; each layer has one text list as well.
  EXPECT_EQ(context->vertexListSets[0].size(), 6u);
  EXPECT_EQ(context->textLists.size(), 2u);
  context->popLayer();
  EXPECT_EQ(context->currentLayer, 1);
  context->popLayer();
  EXPECT_EQ(context->currentLayer, 0);
  // The arguments are the set (1 is the sorted one), the kind and the layer index. The two
  // vertices make the single line counted below.
  EXPECT_EQ(list(1, DebugPrimitiveKind::Line, 1).size(), 2u);
  EXPECT_EQ(context->countPrimitives(DebugPrimitiveKind::Line), 1u);
  EXPECT_EQ(context->layerIndexOf(12345), -1);
  context->setSorting(true);
  // The current value and the top of the stack must agree after setSorting.
  EXPECT_EQ(context->currentSorting, 1u);
  EXPECT_EQ(context->stacks.sorting.back(), 1);
}

TEST_F(DebugDrawTest, TextEntriesShareOneCharacterArray) {
  context->stacks.alphas.pushBack(0.5f);
  const char range[] = "abcdef";
  // The range is half open: it covers "bcd" and stops before 'e'. The source has no terminator
  // there, so the context must add its own for the entry to read as a C string below.
  context->addTextRange({1, 2, 3}, 10, 0xFFFFFFFFu, 4, range + 1, range + 4);
  context->stacks.alphas.popBack();
  context->stacks.colors.pushBack(0x11223344u);
  context->stacks.sizes.pushBack(7);
  context->pushLayer(5);
  // Colour and size are not passed here and come from the stacks: 0x11223344 and 7. The 9 is the
  // flags value.
  addText({0, 0, 0}, 9, "n=%d %s", 42, "ok");
  context->popLayer();
  context->stacks.sizes.popBack();
  context->stacks.colors.popBack();
  addText({0, 0, 0}, 2.5f, 0xAABBCCDDu, 0, "%s", "");

  ASSERT_EQ(context->countTextEntries(), 3u);
  const DebugTextEntry& first = (*context->textLists[0])[0];
  EXPECT_EQ(first.textLength, 3u);
  EXPECT_EQ(first.color, 0xFFFFFF7Fu);
  EXPECT_EQ(first.flags, 4u);
  EXPECT_STREQ(&context->textChars[first.textOffset], "bcd");
  const DebugTextEntry& second = (*context->textLists[1])[0];
  EXPECT_STREQ(&context->textChars[second.textOffset], "n=42 ok");
  EXPECT_EQ(second.textLength, 7u);
  EXPECT_EQ(second.positionSize[3], 7.0f);
  EXPECT_EQ(second.color, 0x11223344u);
  EXPECT_EQ(second.flags, 9u);
  // The second entry went to the list of layer 5, so the third text added is only the second one
  // of layer 0.
  const DebugTextEntry& third = (*context->textLists[0])[1];
  EXPECT_EQ(third.textLength, 0u);
  EXPECT_EQ(context->textChars[third.textOffset], '\0');
  // "bcd", "n=42 ok" and the empty text, each with its terminator. Even an empty text takes one
  // character.
  EXPECT_EQ(context->textChars.size(), 4u + 8u + 1u);

  context->finishFrame();
  ASSERT_EQ(context->textBatches.size(), 2u);
  EXPECT_EQ(context->textBatches[0].layerId, 0u);
  EXPECT_EQ(context->textBatches[0].entryCount, 2u);
  // A batch carries the layer's id, 5, and not its index, 1.
  EXPECT_EQ(context->textBatches[1].layerId, 5u);
  // Text offsets count from the start of the shared array, so the batch hands out that start and
  // not the first character of its own layer.
  EXPECT_EQ(context->textBatches[1].chars, context->textChars.data());
}

TEST_F(DebugDrawTest, IdsHashValuesInTheScopeInForce) {
  EXPECT_EQ(hashDrawId("gizmo"), fnv1a("gizmo"));
  EXPECT_EQ(hashDrawId(""), kDebugIdBasis);
  // The integer is hashed as its four bytes in memory, lowest first on a little-endian machine.
  // The explicit length gives the string exactly those four bytes.
  EXPECT_EQ(hashDrawId(int32_t(0x04030201)), fnv1a(std::string("\x01\x02\x03\x04", 4)));
  // A byte of 0x80 or more is widened as a signed byte: the upper bits flip too.
  uint32_t wide = kDebugIdBasis;
  wide = (wide ^ 0xFFFFFF80u) * 16777619u;
  // The three zero bytes of 0x80 still count: the xor changes nothing, but each one multiplies
  // once more.
  wide = (wide ^ 0u) * 16777619u;
  wide = (wide ^ 0u) * 16777619u;
  wide = (wide ^ 0u) * 16777619u;
  EXPECT_EQ(hashDrawId(int32_t(0x80)), wide);
  const DebugId outer = hashDrawId("x");
  // The id on top of the stack takes part in the hash, so the same name differs between scopes and
  // gets its old id back after the pop.
  context->stacks.ids.pushBack(hashDrawId("scope"));
  EXPECT_NE(hashDrawId("x"), outer);
  context->stacks.ids.popBack();
  EXPECT_EQ(hashDrawId("x"), outer);
  int anything = 0;
  EXPECT_NE(hashDrawId(&anything), hashDrawId(&outer));
}

TEST_F(DebugDrawTest, SizesOnScreenAndDetail) {
  DebugDrawInput& input = context->frameInput;
  input.eyePosition = {0, 0, 10};
  input.viewportExtent = {200, 100};
  input.projectionScale = 2;
  // 50 pixels of 100 at distance 10 with scale 2: half of 20 units.
  EXPECT_FLOAT_EQ(context->screenToWorldSize({0, 0, 0}, 50), 10.0f);
  // The inverse of the call above: 10 units at distance 10 are 50 pixels again.
  EXPECT_FLOAT_EQ(context->worldToScreenSize({0, 0, 0}, 10), 50.0f);
  // Radius as large as the distance: 2 atan(0.5) of the way, 45 for (8, 48).
  EXPECT_EQ(context->detailForSize({0, 0, 0}, 10, 8, 48), 45);
  EXPECT_EQ(context->detailForSize({0, 0, 10}, 1, 8, 48), 48);  // at the eye: saturated
  EXPECT_EQ(context->detailForSize({0, 0, -1e6f}, 1, 8, 48), 8);
  // Distance no longer counts in an orthographic view. The sphere that just got 8 segments now
  // gets 48, and 50 of 100 pixels at scale 2 are 1 unit, although the point lies 60 units from the
  // eye.
  input.orthographic = true;
  EXPECT_EQ(context->detailForSize({0, 0, -1e6f}, 1, 8, 48), 48);
  EXPECT_FLOAT_EQ(context->screenToWorldSize({0, 0, -50}, 50), 1.0f);
}

TEST_F(DebugDrawTest, VisibilityAgainstTheFrustum) {
  EXPECT_TRUE(context->isSphereInView({1e9f, 0, 0}, 1));  // no active plane
  // An orthographic box |x|, |y| <= 1, z from -1 (near) to -5 (far) with clip z from -1.
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.5f, -1.5f, 0, 0, 0, 1};
  // The planes follow from the matrix: clip z is -0.5z - 1.5, which is -1 at z = -1 and 1 at z =
  // -5. The flag says that clip z starts at -1; startFrame then takes up the six planes.
  context->frameInput.setClipPlanes(DebugMat4::fromRows(rows), true);
  context->startFrame();
  EXPECT_EQ(context->activePlaneCount, 6);
  struct Case {
    DebugVec3 centre;
    float radius;
    bool visible;
  };
  // A sphere is hidden once its centre lies farther outside a plane than its radius. (0, 0, -0.5)
  // is 0.5 in front of the near plane, so radius 0.1 is hidden and 0.6 is visible. This needs
  // planes of unit length, though the matrix scales z by 0.5.
  const Case spheres[] = {{{0, 0, -3}, 0.1f, true},  {{0, 0, -0.5f}, 0.1f, false}, {{0, 0, -0.5f}, 0.6f, true},
                          {{0, 0, -6}, 0.5f, false}, {{1.5f, 0, -3}, 0.4f, false}, {{0, -1.2f, -3}, 0.3f, true}};
  for (const Case& c : spheres) {
    EXPECT_EQ(context->isSphereInView(c.centre, c.radius), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
  }
  // This box starts beyond the far plane but reaches in to z = -4, so it is visible. The next one
  // begins at x = 1.5, wholly past the plane x = 1.
  EXPECT_TRUE(context->isBoxInView({0.5f, 0.5f, -10}, {3, 3, -4}));
  EXPECT_FALSE(context->isBoxInView({1.5f, -1, -3}, {3, 1, -2}));
  // All three vertices lie past the same plane, x = 1. The second triangle has one vertex inside,
  // which is enough to keep it.
  const DebugVertex outside[3] = {{{2, 0, -3, 1}, 0}, {{3, 0, -3, 1}, 0}, {{2, 1, -3, 1}, 0}};
  const DebugVertex straddling[3] = {{{0, 0, -3, 1}, 0}, {{3, 0, -3, 1}, 0}, {{2, 1, -3, 1}, 0}};
  EXPECT_FALSE(context->isPrimitiveInView(outside, DebugPrimitiveKind::Triangle));
  EXPECT_TRUE(context->isPrimitiveInView(straddling, DebugPrimitiveKind::Triangle));
  // A point just outside is kept by its size on screen (orthographic input: distance 1).
  context->frameInput.orthographic = true;
  context->startFrame();
  EXPECT_EQ(context->activePlaneCount, 5);           // no near plane
  const DebugVertex wide = {{1.05f, 0, -3, 20}, 0};  // 20 of 100 pixels: 0.2 units
  // The point is 0.05 outside x = 1; 2 pixels are only 0.02 units and cannot reach back in.
  const DebugVertex thin = {{1.05f, 0, -3, 2}, 0};
  EXPECT_TRUE(context->isPrimitiveInView(&wide, DebugPrimitiveKind::Point));
  EXPECT_FALSE(context->isPrimitiveInView(&thin, DebugPrimitiveKind::Point));
}

TEST_F(DebugDrawTest, HotAndActiveHandles) {
  context->gizmoId = 9;
  // The arguments are the handle, its depth and whether it was hit. A claim wins only if it was
  // hit and is nearer than the handle already hot.
  EXPECT_TRUE(context->claimHot(1, 5, true));
  EXPECT_FALSE(context->claimHot(2, 6, true));   // farther
  EXPECT_FALSE(context->claimHot(3, 4, false));  // missed
  context->gizmoId = 10;
  // Depth 4 beats 5, and the gizmo in force, now 10, is recorded along with the handle.
  EXPECT_TRUE(context->claimHot(4, 4, true));
  EXPECT_EQ(context->hotHandleId, 4u);
  EXPECT_EQ(context->hotGizmoId, 10u);
  context->claimActive(4);
  EXPECT_EQ(context->activeGizmoId, 10u);
  EXPECT_FALSE(context->claimHot(5, 1, true));  // a handle is active
  // Claiming 0 gives up the active handle and clears its gizmo too.
  context->claimActive(0);
  EXPECT_EQ(context->activeGizmoId, 0u);
  context->frameInput.pressedKeys[uint32_t(DebugKey::Select)] = true;
  context->startFrame();
  EXPECT_FALSE(context->claimHot(6, 1, true));  // the drag key is held
  context->releaseHandles();
  EXPECT_EQ(context->hotHandleId, 0u);
  // The depth must go back to the far value as well, or a stale near depth would turn away later
  // claims.
  EXPECT_EQ(context->hotHandleDepth, kDebugFarDepth);
}
