#pragma once

// The workload records: everything one frame's display lists produce between two full
// syncs (vertex and transform lists, load operations, tiles, draw calls grouped by
// framebuffer pair and projection) and the plan of their upload. The display-list side
// fills a workload and the workload thread reads it; neither GPU buffers nor the
// rendering itself live here.

#include <array>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include "vyre/gpu/render_types.h"
#include "vyre/hle/debugger_state.h"
#include "vyre/hle/draw_call.h"
#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/hle/rdp_types.h"
#include "vyre/hle/scene_light.h"
#include "vyre/hle/transform_math.h"
#include "vyre/presets/preset_material.h"

namespace Vyre {

struct Viewport {
  float scale[3] = {1, 1, 1};
  float translate[3] = {0, 0, 0};
};

struct RspFog {
  float multiplier = 0, offset = 0;
};

struct RspLight {
  float position[3] = {};  // direction, or a point light's position
  float color[3] = {};
  float secondColor[3] = {};
  uint32_t attenuation[3] = {};  // constant, linear, quadratic
};
static_assert(sizeof(RspLight) == 48);

struct RspLookAt {
  float x[3] = {}, y[3] = {};
};

// How frame interpolation treats the transforms of one matrix group. Component modes:
// 0 never, 1 always, 2 automatic; the inspector labels the position, rotation, scale and
// order modes "POS", "ROT", "SCA" and "ORDER".
struct MatrixGroup {
  uint32_t id = 0xFFFFFFFF;  // none
  uint8_t decompose = 1;
  uint8_t positionMode = 2, rotationMode = 2, scaleMode = 2, skewMode = 2;
  uint8_t perspective = 2;
  uint8_t interpolateVertices = 0;
  uint8_t interpolateTiles = 2;
  uint8_t order = 1;  // 0 matches groups by id, 1 by drawing order
  uint8_t editable = 0;
  uint8_t padding[2] = {};
};
static_assert(sizeof(MatrixGroup) == 16);

// The material of one stored call before presets apply: what the full sync writes.
MaterialAttributes callMaterialDefaults();

enum class ProjectionType : uint32_t { Unknown = 0, Perspective = 1, Orthographic = 2, Rectangle = 3, Triangle = 4 };
// The projections whose calls draw the RSP's transformed vertices (the others draw
// the RDP's own rectangles and triangles).
inline bool isPerspectiveOrOrthographic(ProjectionType type) {
  return type == ProjectionType::Perspective || type == ProjectionType::Orthographic;
}

struct ProjectionLights {
  std::vector<RspLight> lights;
  std::vector<uint8_t> pointLighting;
  uint32_t lightCount = 0;
  uint32_t callCount = 0;
  uint32_t maxLightCount = 0;
};

struct Projection {
  ProjectionType type = ProjectionType::Unknown;
  uint32_t transformIndex = 0;
  std::vector<StoredDrawCall> drawCalls;
  uint32_t drawCallCount = 0;
  ProjectionLights lightList;
  // The scene lights of the projection: the estimated main light and the workload's
  // scene lights. The list keeps its storage across resets; lightCount says how many
  // entries are in use.
  std::vector<SceneLight> lights;
  uint32_t lightCount = 0;
  // The console lights of its calls summed for the scene light's estimation
  // (scene_light.h).
  std::vector<DirectionalLightSum> lightSums;
  float ambientSum[4] = {};
  uint32_t ambientCount = 0;
  FixedRect scissorArea;
  uint32_t lastValue = 0;

  void reset();
  void addDrawCall(const DrawCall& call);
  void addLight(const SceneLight& light);
};

struct FramebufferPair {
  uint32_t colorAddress = 0;
  uint8_t colorFormat = 0;
  uint8_t colorSize = 0;
  uint16_t colorWidth = 0;
  uint8_t colorSync = 0;
  uint32_t depthAddress = 0;
  uint8_t depthSync = 0;
  uint32_t flags = 0;  // bit 0: depthClear
  uint32_t displayListAddress = 0;
  uint64_t displayListCounter = 0;
  std::vector<Projection> projections;
  uint32_t projectionCount = 0;
  uint32_t drawCallCount = 0;
  uint8_t depthRead = 0, depthWrite = 0, syncRequired = 0, fillRectanglesOnly = 1;
  std::vector<uint32_t> discardedAddresses;
  std::vector<FramebufferOperation> startOperations;
  std::vector<FramebufferOperation> endOperations;
  uint32_t ditherCounts[4] = {};
  FixedRect scissorArea, drawColorArea, drawDepthArea;
  uint32_t flushReason = FlushReasonNone;

  void reset();
  bool isEmpty() const;
  uint32_t addProjection(uint32_t transformIndex, ProjectionType type);
  bool lastProjectionIs(uint32_t transformIndex, ProjectionType type) const;
  void addDrawCall(const DrawCall& call);
  bool isPresentCandidate() const;
  // The pair only fills rectangles into the image that the next pair uses as its depth
  // image, so it stands for a clear of that depth image.
  bool depthClear() const { return (flags & 1) != 0; }
  void setDepthClear() { flags |= 1; }
};

enum class WorkloadMessageKind : uint32_t { LoadOperationMessage = 0, TextureTileMessage = 1, BlenderMessage = 2 };

struct WorkloadMessage {
  WorkloadMessageKind kind = WorkloadMessageKind::LoadOperationMessage;
  std::string text;
  uint32_t indices[3] = {};
};

struct BackgroundGroupRecord {
  uint32_t pairIndex = 0, projectionIndex = 0, callIndex = 0, callCount = 0;
  uint64_t key = 0;
};
static_assert(sizeof(BackgroundGroupRecord) == 24);

// Index of each counted list in Workload::listCounts.
enum WorkloadList : uint32_t {
  ListVertexPos,
  ListVertexDelta,
  ListVertexTc,
  ListVertexNormCol,
  ListVertexViewProj,
  ListVertexWorld,
  ListVertexFog,
  ListVertexLight,
  ListVertexLightCount,
  ListVertexLookAt,
  ListTriangleIndices,
  ListScreenOverrides,
  ListColorConstants,
  ListMaterials,
  ListRenderParams,
  ListViewProjTransforms,
  ListWorldTransforms,
  ListGpuTiles,
  ListTileTextures,
  ListDrawCallTiles,
  ListViewports,
  ListRspFogs,
  ListRspLights,
  ListRspLookAts,
  ListLoadOperations,
  ListRectPositions,
  ListRectTexcoords,
  ListRectColors,
  WorkloadListCount
};

struct ListCount {
  uint64_t uploaded = 0;
  uint64_t current = 0;
};

// The workload's GPU buffer pairs, by number: each counted list that goes to the GPU
// has its own (kNoBufferPair: the list stays on the CPU). Pairs 1 (velocities), 16
// (tiles), 22 and 23 (world and view-projection matrices) are rewritten by the frame's
// transform sets; 17 (the GPU tiles) by the texture preparation; 24 and 25 (previous and
// inverse world matrices) have no list of their own.
inline constexpr uint32_t kBufferPairCount = 29;
inline constexpr uint32_t kNoBufferPair = 0xFFFFFFFF;
inline constexpr uint32_t kBufferPairOfList[] = {
    0,              // ListVertexPos: srcPos
    1,              // ListVertexDelta: srcVel
    2,              // ListVertexTc: srcTc
    3,              // ListVertexNormCol: srcCol and srcNorm
    4,              // ListVertexViewProj: srcViewProjIndices
    5,              // ListVertexWorld: srcWorldIndices
    6,              // ListVertexFog: srcFogIndices
    7,              // ListVertexLight: srcLightIndices
    8,              // ListVertexLightCount: srcLightCounts
    9,              // ListVertexLookAt: srcLookAtIndices
    10,             // ListTriangleIndices: the index buffer
    11,             // ListScreenOverrides: srcModifyPos
    12,             // ListColorConstants: instanceRDPParams
    13,             // ListMaterials
    15,             // ListRenderParams: DynamicRenderParams
    23,             // ListViewProjTransforms: viewProjTransforms
    22,             // ListWorldTransforms: worldTransforms, worldMats
    16,             // ListGpuTiles: RDPTiles
    17,             // ListTileTextures: GPUTiles
    14,             // ListDrawCallTiles
    18,             // ListViewports: rspViewportVector
    19,             // ListRspFogs: rspFogVector
    20,             // ListRspLights: rspLightVector
    21,             // ListRspLookAts: rspLookAtVector
    kNoBufferPair,  // ListLoadOperations
    26,             // ListRectPositions: screen positions
    27,             // ListRectTexcoords
    28,             // ListRectColors
};
static_assert(sizeof(kBufferPairOfList) / sizeof(kBufferPairOfList[0]) == WorkloadListCount);

// One entry of an upload plan: a list, its counts and the buffer pair of the workload
// that receives it (`destination`, from kBufferPairOfList).
struct BufferUpload {
  const void* data = nullptr;
  uint64_t uploadedCount = 0;
  uint64_t currentCount = 0;
  uint32_t elementSize = 0;
  RenderFlags usage = 0;  // RenderBufferUsage bits
  std::array<RenderPixelFormat, 2> formats = {};
  uint32_t formatCount = 0;
  uint32_t destination = 0;
};

// One of the GPU buffers the workload's vertex processing writes.
struct WorkBuffer {
  uint64_t capacity = 0;
  uint64_t bytesInUse = 0;
  RenderFlags usage = 0;    // RenderBufferUsage bits
  uint32_t generation = 0;  // bumped each time the buffer must be created anew
};

struct Workload {
  // The number of vertices that every per-vertex list holds.
  uint32_t vertexCount() const;

  uint64_t id = 0;
  std::vector<int16_t> vertexPos, vertexDelta;
  std::vector<float> vertexTc;
  std::vector<uint8_t> vertexNormCol;
  std::vector<uint16_t> vertexViewProj, vertexWorld, vertexFog, vertexLight;
  std::vector<uint8_t> vertexLightCount;
  std::vector<uint16_t> vertexLookAt;
  std::vector<uint32_t> triangleIndices, screenOverrides;
  std::vector<Float4> vertexPosTf, vertexPosScr;
  std::vector<std::array<uint8_t, 128>> colorConstants;
  std::vector<MaterialAttributes> materials;
  std::vector<RenderParams> renderParams;
  std::vector<Matrix4> viewTransforms, projTransforms, viewProjTransforms;
  std::vector<Matrix4> worldTransforms;
  std::vector<GpuTile> gpuTiles;
  std::vector<std::array<uint8_t, 52>> tileTextures;
  std::vector<DrawCallTile> drawCallTiles;
  std::vector<Viewport> viewports;
  std::vector<uint16_t> viewportOrigins;
  std::vector<RspFog> rspFogs;
  std::vector<RspLight> rspLights;
  std::vector<RspLookAt> rspLookAts;
  std::vector<LoadOperation> loadOperations;
  std::vector<float> rectPositions, rectTexcoords, rectColors;
  std::vector<MatrixGroup> matrixGroups;
  std::vector<uint32_t> worldGroupIndices, viewProjGroupIndices, worldSegmentedAddresses, worldPhysicalAddresses,
      worldFirstVertices;
  std::array<ListCount, WorkloadListCount> listCounts = {};
  std::array<WorkBuffer, 7> workBuffers = {};
  std::vector<BufferUpload> uploadPlan;
  std::vector<FramebufferPair> framebufferPairs;
  std::vector<WorkloadMessage> messages;
  std::vector<BackgroundGroupRecord> backgroundGroups;
  // The scene lights every perspective projection receives when its frame is built.
  std::vector<SceneLight> lights;
  uint32_t framebufferPairCount = 0;
  uint32_t closedPairCount = 0;
  uint32_t drawCallCounter = 0;
  FramebufferStorage framebufferStorage;
  uint16_t viRate = 0;
  // Node storage of transformsByAddress, kept across uses of the slot so that steady
  // frames allocate nothing.
  std::pmr::unsynchronized_pool_resource transformNodes;
  std::pmr::multimap<uint32_t, uint32_t> transformsByAddress{&transformNodes};
  uint64_t workloadId = 0;
  uint64_t presentId = 0;
  uint8_t paused = 0;
  // The inspector's values, copied in when the workload is handed over.
  DebugLimits debugLimits;
  float interpolationWeight = 1.0f;
  FreeCamera freeCamera;
  uint32_t vertexTestIndexCount = 0;
  float extendedFloat = 1.0f;

  void reset();
  void resetWithId(uint64_t newId);
  void clearDrawData();
  bool beginFramebufferPair(uint32_t colorAddress, uint8_t format, uint8_t size, uint16_t width, uint32_t depthAddress);
  uint32_t currentFramebufferPairIndex() const { return framebufferPairCount > 0 ? framebufferPairCount - 1 : 0; }
  FramebufferPair& currentFramebufferPair() { return framebufferPairs[currentFramebufferPairIndex()]; }

  void countLists();
  void markListsUploaded();
  // Fills uploadPlan with the 25 list uploads. With ray tracing (the GPU device reports
  // it) the triangle indices also feed acceleration-structure builds.
  void buildUploadPlan(bool raytracing);
  // Grows the work buffers to the loaded vertex count; returns how many must be
  // (re)created on the GPU device (their generation was bumped). With ray tracing the
  // world positions also feed acceleration-structure builds.
  uint32_t ensureWorkBuffers(bool raytracing);
  // Marks work buffers 0 to 2 (those the process pass writes) or 3 to 5 (the world
  // pass's) empty.
  void clearWorkBufferUse(bool worldPassBuffers);

  uint64_t listLength(WorkloadList list) const;
};

}  // namespace Vyre
