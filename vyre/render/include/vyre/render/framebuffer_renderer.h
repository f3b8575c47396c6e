#pragma once

// Turns a workload's framebuffer pairs into recorded drawing on one worker. Before any
// recording, each pair's draw calls become draw records (pipeline, scissor and viewport
// in render-target pixels, first element and triangle count, or a clear); the uploads
// and the vertex compute passes are then recorded, and each pair's records are replayed
// with binding changes filtered through a small cache of the current state.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "vyre/hle/workload.h"
#include "vyre/render/framebuffer_tiles.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/render/render_target_pool.h"
#include "vyre/render/rsp_passes.h"
#include "vyre/render/staging_uploader.h"
#include "vyre/render/workload_buffers.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/raster_push_constants.h"
#include "vyre/shaders/uber_raster_pipelines.h"
#include "vyre/textures/guest_texture_cache.h"

namespace Vyre {

// The specialised pipeline of a draw's key, or null while it has none.
using SpecializedPipelineLookup = std::function<const RenderPipeline*(const RenderParams&)>;

struct FramebufferPairParams {
  GpuWorker* worker = nullptr;
  FramebufferCacheEntry* framebuffer = nullptr;
  const Workload* workload = nullptr;
  WorkloadBuffers* buffers = nullptr;
  uint32_t pairIndex = 0;
  uint32_t framebufferWidth = 0;
  uint32_t targetWidth = 0, targetHeight = 0;
  const UberRasterPipelineSet* uberPipelines = nullptr;
  const SpecializedPipelineLookup* specialized = nullptr;
  std::array<float, 4> resolutionScale = {1.0f, 1.0f, 0.0f, 0.0f};
  float nativeAspect = 4.0f / 3.0f;
  float targetAspect = 4.0f / 3.0f;
  float extendedAspectFraction = 0.0f;
  float horizontalMisalignment = 0.0f;
  bool ubershadersOnly = false;
  bool fixRectLR = true;
  bool postBlendNoise = true;
  bool postBlendNoiseNegative = false;
  uint32_t drawCallBudget = 0xFFFFFFFF;
};

enum class DrawRecordKind : int32_t {
  None = 0,
  ProjectedTriangles = 2,
  ScreenTriangles = 3,
  Rectangles = 4,
  Fill = 5,
  VertexTest = 6
};

struct VertexTestConstants {
  float resolutionScale[2] = {1.0f, 1.0f};
  uint32_t vertexIndex = 0;
  uint32_t srcIndexStart = 0;
  uint32_t dstIndexStart = 0;
  uint32_t indexCount = 0;
};
static_assert(sizeof(VertexTestConstants) == 24);

struct FramebufferDrawRecord {
  DrawRecordKind kind = DrawRecordKind::None;
  RenderParams params;
  const RenderPipeline* pipeline = nullptr;
  RenderRect clearRect;
  float clearValue[4] = {};
  VertexTestConstants vertexTest;
  RenderRect scissor;
  RenderViewport viewport;
  uint32_t firstElement = 0;
  uint32_t triangleCount = 0;
  uint8_t flags = 0;  // 1 guarded by a vertex test, 2 post-blend noise, 4 negative noise
};

struct FrameParams {
  uint32_t frameCount = 0;
  uint32_t viewUbershaders = 0;
  float ditherNoiseStrength = 1.0f;
};
static_assert(sizeof(FrameParams) == 12);

// Extended origins: below 2048 an edge anchors to the left edge (0), the centre (512)
// or the right edge (1024); 2048 or more anchors nothing.
RenderRect computeScissor(const FixedRect& rect, const std::array<float, 4>& scale, uint32_t framebufferWidth,
                          float stretch, float extendedAspectFraction, int32_t offset, uint32_t leftOrigin,
                          uint32_t rightOrigin);
RenderViewport computeViewport(const FixedRect& rect, const std::array<float, 4>& scale, uint32_t framebufferWidth,
                               float stretch, float extendedAspectFraction, float offset, uint32_t leftOrigin,
                               uint32_t rightOrigin);
// The rectangle within (0, 0, width, height); an empty one stays empty.
RenderRect clampToTarget(const RenderRect& rect, uint32_t width, uint32_t height);

// One texture load as the raster programs read it (52 bytes).
struct GPUTileRecord {
  float ulScale[2] = {1.0f, 1.0f};
  float tcScale[2] = {1.0f, 1.0f};
  uint32_t texelShift[2] = {};
  uint32_t texelMask[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  uint32_t textureIndex = 0;
  float textureDimensions[3] = {};
  uint32_t flags = 0;
};
static_assert(sizeof(GPUTileRecord) == 52);

class FramebufferRenderer {
 public:
  FramebufferRenderer(GpuWorker& worker, const BuiltinShaderSet& shaderSet);
  ~FramebufferRenderer();
  FramebufferRenderer(const FramebufferRenderer&) = delete;
  FramebufferRenderer& operator=(const FramebufferRenderer&) = delete;

  void beginWorkload(GpuWorker& worker, bool ubershadersVisible, float ditherNoiseStrength,
                     const RenderMultisampling& multisampling);
  void addFramebufferPair(const FramebufferPairParams& params);
  void uploadDrawData(GpuWorker& worker, WorkloadBuffers& buffers);
  void recordUploads(GpuWorker& worker, const std::vector<StagingUploader*>& uploaders, RSPProcessPass* processPass,
                     RSPWorldPass* worldPass, ComputeOutputs& outputs);
  void recordFramebufferPair(GpuWorker& worker, uint32_t slot);
  void waitForUploads();
  // The workload's texture loads as its draws sample them: the cache's table copied,
  // each tile that samples TMEM looked up (which marks it used by `stamp`) and its GPU
  // tile filled, each tile that samples a framebuffer tile copy given that tile's
  // texture in a slot of its own, the texture arrays bound anew for the slots that
  // changed. The cache's use must be held until the frame's work has ended; the tiles
  // must be prepared already (their textures made at their sizes).
  void prepareTextures(const Workload& workload, GuestTextureCache& cache, uint64_t stamp,
                       const FramebufferTiles* framebufferTiles = nullptr);
  // The GPU tiles of the workload's loads, for the upload.
  const std::vector<std::array<uint8_t, 52>>& gpuTiles() const { return gpuTiles_; }
  void advanceFrame() { frameParams.frameCount += 1; }
  void releaseDummyTargets();

  const std::vector<FramebufferDrawRecord>& records() const { return records_; }
  const std::vector<RenderIndices>& renderIndices() const { return renderIndices_; }

  FrameParams frameParams;

 private:
  struct PairResources {
    std::unique_ptr<RenderBuffer> constants;
    std::unique_ptr<FramebufferLayoutSpec> setWithDepth;
    std::unique_ptr<FramebufferLayoutSpec> setWithDummyDepth;
    FramebufferCacheEntry* framebuffer = nullptr;
    // The pair's draw records in order, kept from frame to frame with its capacity.
    std::vector<uint32_t> run;
  };
  struct CachedState {
    DrawRecordKind kind = DrawRecordKind::None;
    uint32_t indexSource = 0;
    const RenderPipeline* pipeline = nullptr;
    RenderViewport viewport = {0, 0, 0, 0, 0, 1};
    RenderRect scissor;
    float halfPixelOffset[2] = {0.0f, 0.0f};  // of the viewport above
  };

  struct PairGeometry;
  struct VertexTests;

  // The steps of adding a pair: its constants and descriptor sets, then a record per
  // draw call (a fill, a vertex test's start or end, or a draw).
  PairResources& bindPairResources(const FramebufferPairParams& params);
  void describeFill(FramebufferDrawRecord& record, const DrawCall& call, const FramebufferPairParams& params,
                    const PairGeometry& geometry);
  void describeDraw(FramebufferDrawRecord& record, const StoredDrawCall& stored, const Projection& projection,
                    const FramebufferPairParams& params, const PairGeometry& geometry, VertexTests& tests);
  void recordRun(GpuWorker& worker, PairResources& resources, const std::vector<uint32_t>& run, bool& readOnlyDepth);
  // The records of a run by kind: a draw (its buffers, depth access and state set as it
  // needs), a fill of its target or a rectangle of it, a vertex test's dispatch.
  void recordDraw(GpuWorker& worker, PairResources& resources, uint32_t index, bool& readOnlyDepth, CachedState& state);
  void recordFill(GpuWorker& worker, FramebufferCacheEntry& entry, const FramebufferDrawRecord& record);
  void recordVertexTest(GpuWorker& worker, PairResources& resources, const FramebufferDrawRecord& record, bool drawable,
                        bool& readOnlyDepth, CachedState& state);
  bool switchDepthAccess(GpuWorker& worker, PairResources& resources, bool readOnly, bool& readOnlyDepth);
  void bindGraphicsState(GpuWorker& worker, PairResources& resources, bool readOnlyDepth, CachedState& state);
  void rebuildSharedViews(const Workload& workload, WorkloadBuffers& buffers);
  void ensureTextureSets(uint32_t slotCount);
  void bindTextureSlots();
  void clearEmptyTextures(GpuWorker& worker);
  bool bindFramebufferTile(const DrawCallTile& tile, const FramebufferTiles& tiles, GPUTileRecord& record);

  RenderDevice* device_;
  const BuiltinShaderSet& shaderSet_;
  std::vector<FramebufferDrawRecord> records_;
  std::vector<RenderIndices> renderIndices_;
  StagingUploader uploader_;
  UploadBufferPair renderIndicesBuffers_;
  UploadBufferPair frameParamsBuffers_;
  std::vector<BufferUploadRequest> requests_;
  std::unique_ptr<RenderDataLayoutSpec> mainSet_;
  std::unique_ptr<TextureArrayLayoutSpec> textureSet_;  // set 1: decoded and replacement textures
  std::unique_ptr<TextureArrayLayoutSpec> tmemSet_;     // set 2: the raw TMEM textures
  uint32_t textureSetCapacity_ = 0;
  TextureTableCopy textureTable_;
  std::vector<uint32_t> slotVersionsBound_;
  uint32_t versionBound_ = 0;
  bool replacementsBound_ = true;
  std::vector<std::array<uint8_t, 52>> gpuTiles_;
  // The framebuffer tile textures bound into texture slots for this workload.
  std::vector<std::pair<RenderTexture*, uint32_t>> framebufferBindings_;
  // Bound where a slot has no texture of its kind; both start cleared to zero.
  std::unique_ptr<RenderTexture> emptyTexture_, emptyTmemTexture_;
  std::unique_ptr<RenderBuffer> emptyUpload_;
  bool emptyTexturesCleared_ = false;
  std::unique_ptr<RSPVertexTestZLayoutSpec> vertexTestSet_;
  std::unique_ptr<RenderTexture> dummyColor_;
  std::unique_ptr<RenderTexture> dummyDepth_;
  std::unique_ptr<RenderTextureView> dummyColorView_;
  std::unique_ptr<RenderTextureView> dummyDepthView_;
  bool dummyColorTransitioned_ = false;
  bool dummyDepthTransitioned_ = false;
  const UberRasterPipelineSet* uberPipelines_ = nullptr;
  std::array<RenderVertexBufferView, 3> projectedViews_ = {};
  std::array<RenderVertexBufferView, 3> screenViews_ = {};
  std::array<RenderIndexBufferView, 2> indexViews_ = {};
  RenderBuffer* vertexTestBuffer_ = nullptr;
  std::vector<PairResources> pairResources_;
  std::vector<StagingUploader*> rememberedUploaders_;
  uint32_t pairCounter_ = 0;
  uint32_t sampleCount_ = 1;
};

}  // namespace Vyre
