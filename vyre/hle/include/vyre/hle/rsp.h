#pragma once

// The RSP state the geometry microcode keeps while it walks a display list: segments,
// matrix stacks, viewports, lights, fog, look-at, modes, the vertex buffer and the
// extended commands' state. Vertices and triangles are recorded into the State's
// workload for the GPU side to transform and light; the RSP computes only the screen
// positions it needs for bounds, facing and branches.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "vyre/hle/geometry_mode.h"
#include "vyre/hle/other_mode.h"
#include "vyre/hle/transform_math.h"
#include "vyre/hle/workload.h"

namespace Vyre {

class State;
struct GBI;

// Matrix groups steer frame interpolation; each stack is 1-based like the RSP stacks.
struct MatrixGroupStack {
  static constexpr int kSize = 256;
  std::array<MatrixGroup, kSize> entries = {};
  int32_t depth = 1;
  bool changed = false;
  uint32_t recordedIndex = 0;  // workload index of the last recorded top

  MatrixGroup& top() { return entries[depth - 1]; }
  void reset() { *this = MatrixGroupStack{}; }
  // Appends the top to the workload's groups when it changed since it was last recorded.
  uint32_t record(std::vector<MatrixGroup>& groups);
};

// The state the geometry microcode keeps while it walks a display list: segments,
// matrix stacks, viewports, lights, fog, look-at, modes and the vertex buffer.
class RSP {
 public:
  static constexpr int kModelViewStackSize = 32;
  static constexpr int kStackSize = 16;
  static constexpr int kVertexCount = 256;
  static constexpr int kLightCount = 8;

  explicit RSP(State* state);

  uint32_t resolveAddress(uint32_t segmented) const;
  uint32_t resolveAddress4(uint32_t segmented) const;
  uint32_t resolveAddressRaw(uint32_t segmented) const;

  void matrix(uint32_t address, uint8_t params);
  void popMatrix(uint32_t count);
  void forceMatrix(uint32_t address);
  void insertMatrixElement(uint16_t offset, uint32_t value);
  void setForcedMatrixDirty(bool dirty) { modelViewProjectionDirty = dirty; }
  void setViewportAligned(uint32_t address, uint16_t origin);
  void setViewportAlignment(uint16_t origin, int16_t offsetX, int16_t offsetY);
  void computeModelViewProjection();
  void setViewport(uint32_t address);

  void setLight(uint8_t index, uint32_t address);
  void setLightColor(uint8_t index, uint32_t rgba);
  void setLightCount(uint8_t count);
  void setLookAt(bool y, uint32_t address);
  void setLookAtVectors(const Float4& x, const Float4& y);
  void setFog(int16_t multiplier, int16_t offset);

  void setGeometryMode(uint32_t bits);
  void clearGeometryMode(uint32_t bits);
  void modifyGeometryMode(uint32_t keep, uint32_t set);
  void setOtherMode(uint32_t high, uint32_t low);
  void setOtherModeHigh(uint32_t length, uint32_t shift, uint32_t data);
  void setOtherModeLow(uint32_t length, uint32_t shift, uint32_t data);
  void setTexture(uint8_t tile, uint8_t level, uint8_t on, uint16_t scaleS, uint16_t scaleT);
  void setRspValue(uint32_t value);
  void setNoNearClipping(bool flag);
  void setPerspectiveNormalization(uint32_t) {}

  void setSegment(uint32_t index, uint32_t base) { segments[index & 15] = base; }
  void setGBI(const GBI& family);
  void setColorTableAddress(uint32_t address) { colorTableAddress = resolveAddress(address); }

  void pushProjection();
  void popProjection();
  void pushViewport();
  void popViewport();
  void pushGeometryMode();
  void popGeometryMode();
  void pushOtherMode();
  void popOtherMode();

  void branchW(uint32_t address, uint16_t vertex, uint32_t value, const uint8_t*& command);
  void branchZ(uint32_t address, uint16_t vertex, uint32_t value, const uint8_t*& command);

  // Vertices and triangles.
  void setVertex(uint32_t address, uint32_t count, uint32_t dest);
  void setVertexColorIndexed(uint32_t address, uint32_t count, uint32_t dest);
  void setVertexWithDelta(uint32_t address, uint32_t count, uint32_t dest);
  // deltasAppended: the caller has already appended the entries' previous-frame deltas.
  void loadVertices(uint32_t start, uint32_t end, bool deltasAppended = false);
  void recordProjection(ProjectionType kind);
  ProjectionType projectionKind() const;
  void drawTriangle(uint32_t a, uint32_t b, uint32_t c, bool raw);
  void modifyVertex(uint16_t vertex, uint16_t attribute, uint32_t value);

  void reset();
  void resetExtended();

  // Extended commands.
  void beginVertexTest(uint8_t vertex);
  void endVertexTest();
  void setMatrixGroup(uint32_t id, uint32_t fields);
  void editMatrixGroupByAddress(uint32_t address, uint32_t fields);
  void popMatrixGroup(uint32_t count, bool projection);
  void setForceBranch(bool flag) { forceBranch = flag ? 1 : 0; }

  GeometryMode geometryMode() const { return geometryModeStack[geometryModeDepth - 1]; }
  const OtherMode& otherMode() const { return otherModeStack[otherModeDepth - 1]; }

  State* state;
  std::array<Matrix4, kModelViewStackSize> modelViewStack = {};
  std::array<uint32_t, kModelViewStackSize> modelViewSegmentedAddress = {}, modelViewPhysicalAddress = {};
  int32_t modelViewDepth = 1;
  std::array<Matrix4, kStackSize> projectionView = {}, projectionPure = {}, projectionStack = {},
                                  projectionInverse = {};
  std::array<uint32_t, kStackSize> projectionSegmentedAddress = {}, projectionPhysicalAddress = {};
  int32_t projectionDepth = 1;
  uint16_t projectionIndex = 0, worldIndex = 0, fogIndex = 0, lightIndex = 0, lookAtIndex = 0;
  uint8_t lightCountStamp = 0;
  uint8_t projectionChanged = 0, inverseValid = 0, viewportChanged = 0;
  Matrix4 modelViewProjection = {};
  uint8_t modelViewProjectionDirty = 0, modelViewProjectionForced = 0;
  int32_t currentProjectionGroup = -1;
  std::array<Viewport, kStackSize> viewportStack = {};
  int32_t viewportDepth = 1;
  std::array<std::array<uint8_t, 16>, kVertexCount> vertices = {};
  std::array<uint32_t, kVertexCount> vertexIndices = {};
  std::bitset<kVertexCount> usedVertices;
  // Buffer entries loaded since the last reset; a triangle may only use these.
  std::bitset<kVertexCount> loadedVertices;
  std::array<std::array<uint8_t, 16>, kLightCount> lights = {};
  uint32_t lightCount = 0;
  uint32_t fogRecord = 0, lightRecord = 0, lightRecordCount = 0, lookAtRecord = 0;
  uint32_t colorTableAddress = 0;
  uint8_t fogChanged = 1, lightsChanged = 0, lookAtChanged = 1;
  Float4 lookAtX, lookAtY;
  std::array<OtherMode, kStackSize> otherModeStack = {};
  int32_t otherModeDepth = 1;
  std::array<GeometryMode, kStackSize> geometryModeStack = {};
  int32_t geometryModeDepth = 1;
  uint8_t textureTile = 0, textureLevels = 0, textureOn = 0;
  uint16_t textureScaleS = 0, textureScaleT = 0;
  uint32_t rspValue = 0;
  float fogMultiplier = 0.0f, fogOffset = 0.0f;
  uint8_t noNearClipping = 0;
  uint32_t cullBothMask = 0, cullFrontMask = 0, projectionBit = 0, loadBit = 0, pushBit = 0, smoothMask = 0;
  std::array<uint32_t, 16> segments = {};

  // Extended state.
  uint16_t viewportOrigin = kNoOrigin;
  int16_t viewportOffsetX = 0, viewportOffsetY = 0;
  uint8_t vertexTestMode = 0;
  uint32_t vertexTestIndex = 0;
  uint16_t lastViewportOrigin = kNoOrigin;
  MatrixGroupStack modelViewGroups, projectionGroups;
  uint8_t forceBranch = 0;

  // Object-texture state of the 2D families; only their reset hooks clear it.
  std::array<uint32_t, 4> objectStatusWords = {};
  std::array<uint8_t, 256> objectTextureBuffer = {};

 private:
  // The guest records of a vertex load; null when it leaves the buffer or guest memory.
  const uint8_t* vertexRecords(uint32_t address, uint32_t count, uint32_t dest, uint32_t stride);
  // The steps of a vertex load: the world transform, the light, fog and texture-generation
  // records every vertex is stamped with, and each vertex.
  void recordWorldTransform(uint32_t modelViewGroupIndex);
  void stampLights(bool lighting, bool pointLighting);
  void stampFog(bool fog);
  void stampTextureGeneration(GeometryMode mode);
  // The room a vertex load takes at the end of every per-vertex list, made once a load.
  struct VertexSlots;
  void appendVertex(uint32_t n, uint32_t index, bool textureGeneration, const VertexSlots& slots, uint32_t k);
  void loadViewport(uint32_t address, uint16_t origin, int16_t offsetX, int16_t offsetY);
  bool trianglePresent(uint32_t a, uint32_t b, uint32_t c, bool raw) const;
  bool readMatrix(uint32_t address, Matrix4& m) const;
  bool branchTaken(uint16_t vertex, bool depth, uint32_t value) const;
  void takeBranch(uint32_t address, const uint8_t*& command) const;
  void handOtherModeToRDP();
  Workload& workload() const;
};

}  // namespace Vyre
