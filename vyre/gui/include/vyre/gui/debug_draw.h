// The inspector's immediate-mode 3D debug-drawing kit: callers describe points, lines,
// triangles and text in world space each frame; every vertex is transformed and coloured
// at once and filed by layer, primitive kind and sorting flag; the end of the frame
// depth-sorts the sorted set back to front and hands out batches a renderer draws as
// they stand. Single-threaded: all use is on the inspector's thread.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "vyre/gui/aligned_vector.h"
#include "vyre/gui/debug_math.h"

namespace Vyre {

// A hash made by hashDrawId; 0 means no id.
using DebugId = uint32_t;

constexpr PackedColor kDebugWhite = 0xFFFFFFFFu;
constexpr PackedColor kDebugRed = 0xFF0000FFu;
constexpr PackedColor kDebugGreen = 0x00FF00FFu;
constexpr PackedColor kDebugBlue = 0x0000FFFFu;
constexpr DebugId kDebugIdBasis = 0x811C9DC5u;  // the 32-bit FNV-1a offset basis
constexpr float kDebugFarDepth = 3.4028235e38f;

enum class DebugPrimitiveKind : uint32_t { Triangle = 0, Line = 1, Point = 2, None = 3 };
// Vertices per primitive of the three real kinds.
constexpr uint32_t kDebugVerticesPerPrimitive[3] = {3, 2, 1};
constexpr uint32_t verticesPerPrimitive(DebugPrimitiveKind kind) { return kDebugVerticesPerPrimitive[uint32_t(kind)]; }

enum class DebugShapeMode : uint32_t {
  None = 0,
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  LineLoop = 4,
  TriangleList = 5,
  TriangleStrip = 6,
};

enum class DebugKey : uint32_t { Select = 0, LocalToggle = 1, RotationMode = 2, ScaleMode = 3, TranslationMode = 4 };
constexpr uint32_t kDebugKeyCount = 5;

enum class DebugGizmoKind : uint32_t { Translation = 0, Rotation = 1, Scale = 2 };

// Read by the renderer as it stands: position already transformed, then the size in
// pixels (point diameter or line width); the alpha byte already scaled.
struct DebugVertex {
  float positionSize[4];
  PackedColor color;
};
static_assert(sizeof(DebugVertex) == 20);

using DebugVertexList = AlignedVector<DebugVertex>;

struct DebugDrawBatch {
  DebugId layerId;
  uint32_t kind;  // DebugPrimitiveKind
  DebugVertex* vertices;
  uint32_t vertexCount;
};

struct DebugTextEntry {
  float positionSize[4];
  PackedColor color;
  uint32_t flags;  // the renderer's: the kit gives them no meaning
  uint32_t textLength;
  uint32_t textOffset;  // into the context's textChars
};

using DebugTextList = AlignedVector<DebugTextEntry>;

struct DebugTextBatch {
  DebugId layerId;
  DebugTextEntry* textEntries;
  uint32_t entryCount;
  const char* chars;
};

// What the host writes into the context before each startFrame.
struct DebugDrawInput {
  bool pressedKeys[kDebugKeyCount] = {};
  // Normal and offset; near, far, top, right, bottom, left; a plane whose offset is not
  // finite is absent.
  DebugVec4 clipPlanes[6] = {
      {kInfinity, kInfinity, kInfinity, kInfinity}, {kInfinity, kInfinity, kInfinity, kInfinity},
      {kInfinity, kInfinity, kInfinity, kInfinity}, {kInfinity, kInfinity, kInfinity, kInfinity},
      {kInfinity, kInfinity, kInfinity, kInfinity}, {kInfinity, kInfinity, kInfinity, kInfinity}};
  DebugRay pointerRay = {};
  DebugVec3 upAxis = {0, 1, 0};
  DebugVec3 eyePosition = {};
  DebugVec3 eyeDirection = {};
  DebugVec2 viewportExtent = {};
  // The world height the whole viewport covers at distance 1 from the eye.
  float projectionScale = 1;
  bool orthographic = false;
  // Gizmo snap steps, 0 for none.
  float translationStep = 0, rotationStep = 0, scaleStep = 0;
  bool flipGizmoAxes = true;
  void (*batchCallback)(const DebugDrawBatch& batch) = nullptr;

  // The six planes of a view-projection matrix; zFromMinusOne when clip-space z runs
  // from -1 to 1.
  void setClipPlanes(const DebugMat4& viewProjection, bool zFromMinusOne);

 private:
  static constexpr float kInfinity = __builtin_inff();
};

// Seven stacks whose last element is the value in force; their base entries stay.
struct DebugStateStacks {
  AlignedVector<PackedColor> colors;
  AlignedVector<float> alphas;
  AlignedVector<float> sizes;
  AlignedVector<uint8_t> sorting;
  AlignedVector<DebugMat4> matrices;
  AlignedVector<DebugId> ids;
  AlignedVector<DebugId> layers;
};

class DebugDrawContext {
 public:
  DebugDrawContext();
  ~DebugDrawContext();
  DebugDrawContext(const DebugDrawContext&) = delete;
  DebugDrawContext& operator=(const DebugDrawContext&) = delete;

  // Shape building; vertices outside an open shape are dropped.
  void openShape(DebugShapeMode mode);
  void addVertex(DebugVec3 position, float size, PackedColor color);
  void closeShape();

  void pushSorting(bool flag);
  void popSorting();
  void setSorting(bool flag);
  void pushLayer(DebugId id);
  void popLayer();
  int32_t layerIndexOf(DebugId id) const;
  DebugVertexList& currentVertexList();
  DebugTextList& currentTextList();
  uint32_t countPrimitives(DebugPrimitiveKind kind) const;
  uint32_t countTextEntries() const;

  void addTextRange(DebugVec3 position, float size, PackedColor color, uint32_t flags, const char* first,
                    const char* last);
  void addTextFormatted(DebugVec3 position, float size, PackedColor color, uint32_t flags, const char* format,
                        va_list arguments);

  // Segment count for a round shape of the radius at the position, from minimum to maximum.
  int32_t detailForSize(DebugVec3 position, float radius, int32_t minimum, int32_t maximum) const;
  float screenToWorldSize(DebugVec3 position, float pixels) const;
  float worldToScreenSize(DebugVec3 position, float worldSize) const;
  bool isBoxInView(DebugVec3 minimum, DebugVec3 maximum) const;
  bool isSphereInView(DebugVec3 centre, float radius) const;
  bool isPrimitiveInView(const DebugVertex* first, DebugPrimitiveKind kind) const;

  // Gizmo handle bookkeeping.
  void claimActive(DebugId id);
  bool claimHot(DebugId id, float depth, bool hit);
  void releaseHandles();

  // The frame: startFrame empties the lists and takes the input; finishFrame builds the
  // batches (sorting once); submitBatches hands them to the input's callback.
  void startFrame();
  void finishFrame();
  void sortPrimitives();
  void submitBatches();
  // Adds the other context's layers, vertices and text to this one.
  void appendContext(const DebugDrawContext& other);

  bool gizmoInLocalSpace = false;
  DebugGizmoKind gizmoKind = DebugGizmoKind::Translation;
  DebugId activeHandleId = 0;
  DebugId hotHandleId = 0;
  float hotHandleDepth = kDebugFarDepth;
  DebugId gizmoId = 0;
  DebugId activeGizmoId = 0;
  DebugId hotGizmoId = 0;
  DebugVec3 gizmoDragVector = {};
  DebugMat3 gizmoDragStart = {};
  float gizmoDragScalar = 0;
  float gizmoScreenHeight = 64;
  float gizmoLineWidth = 5;
  DebugStateStacks stacks;
  // Set 0 unsorted, set 1 sorted; the list of layer index L and kind K is entry L * 3 + K.
  AlignedVector<DebugVertexList*> vertexListSets[2];
  uint32_t currentSorting = 0;
  AlignedVector<DebugId> layerIds;
  int32_t currentLayer = 0;
  AlignedVector<DebugDrawBatch> drawBatches;
  bool primitivesSorted = false;
  AlignedVector<DebugTextList*> textLists;
  AlignedVector<char> textChars;
  AlignedVector<DebugTextBatch> textBatches;
  DebugShapeMode shapeMode = DebugShapeMode::None;
  DebugPrimitiveKind shapeKind = DebugPrimitiveKind::None;
  uint32_t shapeFirstVertex = 0;
  uint32_t shapeVertexCount = 0;
  DebugDrawInput frameInput;
  bool keysNow[kDebugKeyCount] = {};
  bool keysBefore[kDebugKeyCount] = {};
  DebugVec4 activePlanes[6] = {};
  int32_t activePlaneCount = 0;

 private:
  DebugVec3 transformedPosition(DebugVec3 position) const;
  PackedColor scaledAlpha(PackedColor color) const;
  DebugTextEntry& appendTextEntry(DebugVec3 position, float size, PackedColor color, uint32_t flags);
  // The distance the screen-size conversions use: 1 when orthographic.
  float viewDistance(DebugVec3 position) const;
  bool keyWentDown(DebugKey key) const { return keysNow[uint32_t(key)] && !keysBefore[uint32_t(key)]; }
};

// The context the shapes, transforms, texts and ids work on; it points at the default
// context for the life of the program.
extern DebugDrawContext* currentDebugDrawContext;

// Text with the size and colour in force, or with the given ones (printf-style format).
void addText(DebugVec3 position, uint32_t flags, const char* format, ...) __attribute__((format(printf, 3, 4)));
void addText(DebugVec3 position, float size, PackedColor color, uint32_t flags, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// FNV-1a of the value's bytes (each widened as a signed byte), seeded with the id in force.
DebugId hashDrawId(int32_t value);
DebugId hashDrawId(const char* text);
DebugId hashDrawId(const void* pointer);

}  // namespace Vyre
