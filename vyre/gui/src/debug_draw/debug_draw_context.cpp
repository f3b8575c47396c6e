/*
 * Collects the debug shapes and texts drawn during a frame and answers the view, size and handle
 * questions that drawing them raises. Between openShape and closeShape, addVertex applies the top
 * matrix and alpha and appends to the list chosen by sorting flag, layer and primitive kind;
 * strips and loops are unrolled there into plain lines and triangles. Text entries go to the
 * layer's own list, while their characters share one zero-terminated buffer. The state stacks keep
 * a base entry at the bottom, which the code reading their tops relies on.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "vyre/gui/debug_draw.h"

namespace Vyre {

namespace {

// Made once and never destroyed: the inspector draws with it on the Gfx Thread while the
// process may exit.
DebugDrawContext& defaultDebugDrawContext = *new DebugDrawContext;

DebugPrimitiveKind kindOfMode(DebugShapeMode mode) {
  switch (mode) {
    case DebugShapeMode::PointList:
      return DebugPrimitiveKind::Point;
    case DebugShapeMode::LineList:
    case DebugShapeMode::LineStrip:
    case DebugShapeMode::LineLoop:
      return DebugPrimitiveKind::Line;
    case DebugShapeMode::TriangleList:
    case DebugShapeMode::TriangleStrip:
      return DebugPrimitiveKind::Triangle;
    case DebugShapeMode::None:
      break;
  }
  return DebugPrimitiveKind::None;
}

// FNV-1a steps seeded with the id on top of the stack, so the same value hashes differently under
// another parent. Bytes are sign-extended: 0x80 enters as 0xFFFFFF80, and reading them unsigned
// would change the ids of such input.
DebugId hashBytes(const void* value, size_t size) {
  DebugId h = currentDebugDrawContext->stacks.ids.back();
  const auto* bytes = static_cast<const int8_t*>(value);
  for (size_t i = 0; i < size; i++) {
    h = (h ^ uint32_t(int32_t(bytes[i]))) * 16777619u;
  }
  return h;
}

}  // namespace

DebugDrawContext* currentDebugDrawContext = &defaultDebugDrawContext;

// The base entries let every stack be read before anything is pushed. pushLayer(0) then makes the
// first layer's lists and sets currentLayer.
DebugDrawContext::DebugDrawContext() {
  stacks.colors.pushBack(kDebugWhite);
  stacks.alphas.pushBack(1.0f);
  stacks.sizes.pushBack(1.0f);
  stacks.sorting.pushBack(0);
  stacks.matrices.pushBack(DebugMat4::identity());
  stacks.ids.pushBack(kDebugIdBasis);
  stacks.layers.pushBack(0);
  pushLayer(0);
}

DebugDrawContext::~DebugDrawContext() {
  for (AlignedVector<DebugVertexList*>& set : vertexListSets) {
    for (DebugVertexList* list : set) {
      delete list;
    }
  }
  for (DebugTextList* list : textLists) {
    delete list;
  }
}

// Each layer owns three neighbouring lists in each set, so layer 2 starts at index 6. Valid only
// while shapeKind is a drawable kind.
DebugVertexList& DebugDrawContext::currentVertexList() {
  return *vertexListSets[currentSorting][uint32_t(currentLayer) * 3 + uint32_t(shapeKind)];
}

DebugTextList& DebugDrawContext::currentTextList() { return *textLists[uint32_t(currentLayer)]; }

void DebugDrawContext::openShape(DebugShapeMode mode) {
  shapeVertexCount = 0;
  const DebugPrimitiveKind kind = kindOfMode(mode);
  if (kind == DebugPrimitiveKind::None) {
    shapeMode = DebugShapeMode::None;
    shapeKind = DebugPrimitiveKind::None;
    return;
  }
  shapeMode = mode;
  shapeKind = kind;
  // Read after shapeKind is set, since the kind selects the list. Sorting and layer must stay
  // unchanged until closeShape, because the list is looked up again for each vertex and this index
  // belongs to one list.
  shapeFirstVertex = currentVertexList().size();
}

void DebugDrawContext::closeShape() {
  // Adds the closing line: corners A, B, C are stored as A B, B C, and this appends C A.
  if (shapeMode == DebugShapeMode::LineLoop && shapeVertexCount != 0) {
    DebugVertexList& list = currentVertexList();
    list.pushBack(list.back());
    list.pushBack(list[shapeFirstVertex]);
  }
  shapeMode = DebugShapeMode::None;
  shapeKind = DebugPrimitiveKind::None;
}

DebugVec3 DebugDrawContext::transformedPosition(DebugVec3 position) const {
  // The base matrix is the identity: positions stay bit for bit until a matrix is pushed.
  if (stacks.matrices.size() > 1) {
    return transformPoint(stacks.matrices.back(), position);
  }
  return position;
}

PackedColor DebugDrawContext::scaledAlpha(PackedColor color) const {
  // The product is truncated, not rounded: alpha 255 under a factor of 0.5 gives 127.5 and is
  // stored as 127.
  const float alpha = float(color & 0xFF) / 255.0f * stacks.alphas.back() * 255.0f;
  return (color & 0xFFFFFF00u) | (uint32_t(alpha) & 0xFF);
}

// The matrix moves the position but leaves the size alone. shapeVertexCount includes the repeated
// vertices; outside a shape the vertex is counted but not stored.
void DebugDrawContext::addVertex(DebugVec3 position, float size, PackedColor color) {
  const DebugVec3 p = transformedPosition(position);
  const DebugVertex vertex = {{p.x, p.y, p.z, size}, scaledAlpha(color)};
  if (shapeKind != DebugPrimitiveKind::None) {
    DebugVertexList& list = currentVertexList();
    // From the third point on, a line starts by repeating the previous end: A B, then B C.
    if ((shapeMode == DebugShapeMode::LineStrip || shapeMode == DebugShapeMode::LineLoop) && shapeVertexCount >= 2) {
      list.pushBack(list.back());
      shapeVertexCount++;
    } else if (shapeMode == DebugShapeMode::TriangleStrip && shapeVertexCount >= 3) {
      // Both pushes read the second to last vertex, but the first one moves the end: after A B C
      // they add B, then C, and the new D completes B C D.
      list.pushBack(list[list.size() - 2]);
      list.pushBack(list[list.size() - 2]);
      shapeVertexCount += 2;
    }
    list.pushBack(vertex);
  }
  shapeVertexCount++;
}

void DebugDrawContext::pushSorting(bool flag) {
  currentSorting = flag ? 1 : 0;
  stacks.sorting.pushBack(flag ? 1 : 0);
}

// The base entry must stay, as the new top is read right after the pop.
void DebugDrawContext::popSorting() {
  stacks.sorting.popBack();
  currentSorting = stacks.sorting.back() != 0 ? 1 : 0;
}

void DebugDrawContext::setSorting(bool flag) {
  currentSorting = flag ? 1 : 0;
  stacks.sorting.back() = flag ? 1 : 0;
}

// A layer gets its lists the first time its id is pushed and finds them again later. currentLayer
// holds the index, the stack the id.
void DebugDrawContext::pushLayer(DebugId id) {
  int32_t index = layerIndexOf(id);
  if (index == -1) {
    layerIds.pushBack(id);
    // One list per kind in each set, in this order, keeps the layer * 3 + kind indexing true.
    for (int kind = 0; kind < 3; kind++) {
      vertexListSets[0].pushBack(new DebugVertexList);
      vertexListSets[1].pushBack(new DebugVertexList);
    }
    textLists.pushBack(new DebugTextList);
    index = int32_t(layerIds.size() - 1);
  }
  stacks.layers.pushBack(id);
  currentLayer = index;
}

void DebugDrawContext::popLayer() {
  stacks.layers.popBack();
  currentLayer = layerIndexOf(stacks.layers.back());
}

int32_t DebugDrawContext::layerIndexOf(DebugId id) const {
  for (uint32_t i = 0; i < layerIds.size(); i++) {
    if (layerIds[i] == id) {
      return int32_t(i);
    }
  }
  return -1;
}

// Sums the sorted and unsorted sets over all layers. A closed loop of three corners holds six
// vertices and counts as three lines.
uint32_t DebugDrawContext::countPrimitives(DebugPrimitiveKind kind) const {
  uint32_t vertices = 0;
  for (uint32_t layer = 0; layer < layerIds.size(); layer++) {
    for (const AlignedVector<DebugVertexList*>& set : vertexListSets) {
      vertices += set[layer * 3 + uint32_t(kind)]->size();
    }
  }
  return vertices / verticesPerPrimitive(kind);
}

uint32_t DebugDrawContext::countTextEntries() const {
  uint32_t entries = 0;
  for (const DebugTextList* list : textLists) {
    entries += list->size();
  }
  return entries;
}

// The entry records the current end of textChars as its start, so its characters must be appended
// before another entry is made.
DebugTextEntry& DebugDrawContext::appendTextEntry(DebugVec3 position, float size, PackedColor color, uint32_t flags) {
  const DebugVec3 p = transformedPosition(position);
  DebugTextEntry& entry = currentTextList().pushSlot();
  entry = {{p.x, p.y, p.z, size}, scaledAlpha(color), flags, 0, textChars.size()};
  return entry;
}

// `last` is exclusive, and the terminator is stored but not counted in textLength.
void DebugDrawContext::addTextRange(DebugVec3 position, float size, PackedColor color, uint32_t flags,
                                    const char* first, const char* last) {
  DebugTextEntry& entry = appendTextEntry(position, size, color, flags);
  entry.textLength = uint32_t(last - first);
  textChars.reserve(textChars.size() + entry.textLength + 1);
  textChars.appendRange(first, entry.textLength);
  textChars.pushBack('\0');
}

void DebugDrawContext::addTextFormatted(DebugVec3 position, float size, PackedColor color, uint32_t flags,
                                        const char* format, va_list arguments) {
  DebugTextEntry& entry = appendTextEntry(position, size, color, flags);
  // Reading a va_list uses it up, so the measuring pass takes a copy and leaves `arguments` for
  // the writing pass.
  va_list measured;
  va_copy(measured, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);
  if (length < 0) {
    // A formatting error stores an empty text.
    textChars.reserve(textChars.size() + 1);
    textChars.pushBack('\0');
    return;
  }
  entry.textLength = uint32_t(length);
  // Kept as an index because the resize may move the characters. For "abc" it adds four: three
  // counted and the terminator.
  const uint32_t start = textChars.size();
  textChars.resize(start + entry.textLength + 1);
  std::vsnprintf(textChars.data() + start, size_t(entry.textLength) + 1, format, arguments);
  textChars[start + entry.textLength] = '\0';
}

float DebugDrawContext::viewDistance(DebugVec3 position) const {
  return frameInput.orthographic ? 1.0f : length(position - frameInput.eyePosition);
}

// At distance 10, projection scale 1 and a viewport 1000 pixels high, 50 pixels span 0.5 world
// units. In an orthographic view the distance is fixed at 1, so position has no effect.
float DebugDrawContext::screenToWorldSize(DebugVec3 position, float pixels) const {
  return pixels / frameInput.viewportExtent.y * (viewDistance(position) * frameInput.projectionScale);
}

float DebugDrawContext::worldToScreenSize(DebugVec3 position, float worldSize) const {
  return worldSize * frameInput.viewportExtent.y / viewDistance(position) / frameInput.projectionScale;
}

int32_t DebugDrawContext::detailForSize(DebugVec3 position, float radius, int32_t minimum, int32_t maximum) const {
  if (frameInput.orthographic) {
    return maximum;
  }
  const float d = viewDistance(position);
  // The angle the radius spans, in radians and capped at 1, blends between the limits: a radius
  // equal to the distance gives about 0.927, so limits 8 and 32 yield 30.
  const float t = std::max(std::min(2.0f * std::atan(radius / (2.0f * d)), 1.0f), 0.0f);
  return int32_t(t * float(maximum - minimum) + float(minimum));
}

bool DebugDrawContext::isBoxInView(DebugVec3 minimum, DebugVec3 maximum) const {
  for (int32_t i = 0; i < activePlaneCount; i++) {
    const DebugVec4& plane = activePlanes[i];
    // Takes the box corner farthest along the plane's normal; if even that falls short, the whole
    // box is outside. For normal (1, 0, 0) and w 5, a box ending at x = 4 reaches -1 and is
    // rejected.
    const float reach = std::max(plane.x * maximum.x, plane.x * minimum.x) +
                        std::max(plane.y * maximum.y, plane.y * minimum.y) +
                        std::max(plane.z * maximum.z, plane.z * minimum.z);
    if (reach - plane.w < 0) {
      return false;
    }
  }
  return true;
}

// Comparing with the radius requires planes with unit normals.
bool DebugDrawContext::isSphereInView(DebugVec3 centre, float radius) const {
  for (int32_t i = 0; i < activePlaneCount; i++) {
    if (dot(activePlanes[i].xyz(), centre) - activePlanes[i].w < -radius) {
      return false;
    }
  }
  return true;
}

// Rejected only when all its vertices lie outside the same plane, so a long line crossing the view
// with both ends outside different planes is kept. Points and lines gain a margin from their pixel
// size.
bool DebugDrawContext::isPrimitiveInView(const DebugVertex* first, DebugPrimitiveKind kind) const {
  const uint32_t count = verticesPerPrimitive(kind);
  for (int32_t i = 0; i < activePlaneCount; i++) {
    bool anyInside = false;
    for (uint32_t v = 0; v < count && !anyInside; v++) {
      const DebugVec3 p = {first[v].positionSize[0], first[v].positionSize[1], first[v].positionSize[2]};
      const float margin = kind == DebugPrimitiveKind::Triangle ? 0.0f : screenToWorldSize(p, first[v].positionSize[3]);
      anyInside = dot(activePlanes[i].xyz(), p) - activePlanes[i].w > -margin;
    }
    if (!anyInside) {
      return false;
    }
  }
  return true;
}

// Id 0 gives up the active handle and its gizmo together.
void DebugDrawContext::claimActive(DebugId id) {
  activeHandleId = id;
  activeGizmoId = id != 0 ? gizmoId : 0;
}

// The nearest hit wins: after a claim at depth 5, one at 3 replaces it and one at 4 is refused. On
// equal depth the earlier claim stays, and a NaN depth is refused by the negated comparison.
bool DebugDrawContext::claimHot(DebugId id, float depth, bool hit) {
  if (activeHandleId != 0 || !(depth < hotHandleDepth) || !hit || keysNow[uint32_t(DebugKey::Select)]) {
    return false;
  }
  hotGizmoId = gizmoId;
  hotHandleDepth = depth;
  hotHandleId = id;
  return true;
}

void DebugDrawContext::releaseHandles() {
  activeHandleId = 0;
  hotHandleId = 0;
  activeGizmoId = 0;
  hotGizmoId = 0;
  // Back to the far depth, or the old hit would keep refusing handles behind it.
  hotHandleDepth = kDebugFarDepth;
}

void addText(DebugVec3 position, uint32_t flags, const char* format, ...) {
  DebugDrawContext& context = *currentDebugDrawContext;
  va_list arguments;
  va_start(arguments, format);
  context.addTextFormatted(position, context.stacks.sizes.back(), context.stacks.colors.back(), flags, format,
                           arguments);
  va_end(arguments);
}

// Size and colour come from the caller instead of the stacks, but the matrix and alpha stacks
// still apply.
void addText(DebugVec3 position, float size, PackedColor color, uint32_t flags, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  currentDebugDrawContext->addTextFormatted(position, size, color, flags, format, arguments);
  va_end(arguments);
}

DebugId hashDrawId(int32_t value) {
  // Splitting by shifts fixes the byte order, so ids do not depend on the machine's.
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  return hashBytes(bytes, sizeof(bytes));
}

DebugId hashDrawId(const char* text) { return hashBytes(text, std::strlen(text)); }

// Widened to eight bytes whatever the pointer size. The address is hashed, not the object, so the
// id changes if the object moves.
DebugId hashDrawId(const void* pointer) {
  const uint64_t value = reinterpret_cast<uintptr_t>(pointer);
  uint8_t bytes[8];
  for (int i = 0; i < 8; i++) {
    bytes[i] = uint8_t(value >> (8 * i));
  }
  return hashBytes(bytes, sizeof(bytes));
}

}  // namespace Vyre
