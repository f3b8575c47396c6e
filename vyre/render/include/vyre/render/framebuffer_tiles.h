#pragma once

// Tile textures for draws that sample guest framebuffers the GPU drew: the rectangle a
// TMEM load read is copied out of the framebuffer's render target at the target's
// resolution (CreateTileCopy), and a tile that is sampled with another pixel size or
// format is converted on the GPU (ReinterpretTile). The display-list side hands out the
// tile ids and records the operations (FramebufferTracker); whoever renders the workload
// prepares and executes them here, together with the CPU writes the operations carry
// (WriteChanges). One thread uses the tiles at a time; their owner serialises that.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vyre/hle/framebuffer_tracker.h"
#include "vyre/render/framebuffer_record.h"
#include "vyre/render/render_target_pool.h"

namespace Vyre {

struct FramebufferTile {
  uint64_t id = 0;
  std::unique_ptr<RenderTexture> texture;            // colour format of the pool; copied into or written as storage
  uint32_t allocatedWidth = 0, allocatedHeight = 0;  // the texture's size: what was needed, rounded up to 32
  uint32_t address = 0;                              // the guest image it was copied from
  uint32_t left = 0, top = 0;                        // origin in target pixels (also the dither offset)
  uint32_t width = 0, height = 0;                    // size in target pixels
  bool ulScaleS = false, ulScaleT = false;
  uint32_t texelShift[2] = {};
  uint32_t texelMask[2] = {};
  uint32_t ditherOffset[2] = {};
  uint32_t ditherPattern = 0;
  float sampleScale = 1.0f;
  bool colourNeedsReload = false, depthNeedsReload = false;
  bool invalid = false;  // the source could not be found: nothing is copied
  std::unique_ptr<RenderFramebuffer> framebuffer;
};

// The push constants of the reinterpretation program.
struct FbReinterpretCB {
  uint32_t resolution[2];
  float sampleScale;
  uint32_t srcSiz, srcFmt, dstSiz, dstFmt;
  uint32_t tlutFormat;  // the TLUT type + 1; 0: no palette
  uint32_t ditherPattern;
  uint32_t ditherRandomSeed;
  uint32_t ditherOffset[2];
  uint32_t usesHDR;
};
static_assert(sizeof(FbReinterpretCB) == 52);

// The workload side's record of a guest image, or null.
using FramebufferRecordLookup = std::function<FramebufferRecord*(uint32_t address)>;
// The palette texture of a TLUT hash (the TMEM bytes, R8_UINT, one-dimensional), or null;
// the stamp is the workload's, for the texture cache's recency.
using PaletteLookup = std::function<RenderTexture*(uint64_t tlutHash, uint64_t stamp)>;

// The rows [first, end) of an image `rows` high from the first to the last row in which
// two copies of its guest bytes differ; {0, 0} where the image's bytes are equal. Each
// copy is the host words that hold the image (wholeWordBytes of rows * rowBytes), in
// which the guest byte at a lies at a ^ 3; bytes past the image in its last word are not
// the image's. A span whose first row would not start a word starts at row 0.
struct RowSpan {
  uint32_t first = 0, end = 0;
};
RowSpan changedRows(const uint8_t* now, const uint8_t* before, uint32_t rows, uint32_t rowBytes);

class FramebufferTiles {
 public:
  FramebufferTiles() = default;
  ~FramebufferTiles();
  FramebufferTiles(const FramebufferTiles&) = delete;
  FramebufferTiles& operator=(const FramebufferTiles&) = delete;

  // Sizes the tile textures and the source targets the operations need at `scale`;
  // targets made anew are appended to targetsToRefresh.
  void prepareOperations(GpuWorker& worker, const std::vector<FramebufferOperation>& operations,
                         const std::array<float, 2>& scale, RenderTargetPool& pool,
                         const FramebufferRecordLookup& records, std::vector<RenderTarget*>& targetsToRefresh);
  // Records the operations in order: CPU writes drawn into their targets (decoded from
  // `snapshots`, which also serves targets to reload), then all tile copies behind one
  // barrier, then all reinterpretations behind another.
  void executeOperations(GpuWorker& worker, const std::vector<FramebufferOperation>& operations, RenderTargetPool& pool,
                         const FramebufferRecordLookup& records, const FramebufferStorage& snapshots,
                         uint32_t snapshotStamp, const PaletteLookup& palettes, uint64_t textureStamp,
                         uint64_t ditherSeedBase, const BuiltinShaderSet& shaderSet);
  // Only the CPU writes of the operations, decoded into changes of `changes` (which the
  // caller resets once the draws have run): what a present draws before it shows.
  void writeChanges(GpuWorker& worker, const std::vector<FramebufferOperation>& operations, RenderTargetPool& pool,
                    const FramebufferRecordLookup& records, const FramebufferStorage& bytes,
                    FramebufferChangePool& changes, const BuiltinShaderSet& shaderSet);
  // At the start of each workload: the changes and reinterpretation sets are reused.
  void startWorkload();
  // When the output resolution changes: every tile goes.
  void clearTiles() { tiles_.clear(); }
  FramebufferTile* find(uint64_t id);
  const FramebufferTile* find(uint64_t id) const;
  size_t size() const { return tiles_.size(); }
  const std::unordered_map<uint64_t, FramebufferTile>& tiles() const { return tiles_; }

 private:
  struct TileDraw {
    FramebufferTile* tile;
    RenderTarget* source;
    float constants[4];  // uvScroll, uvScale
  };
  struct TileDispatch {
    FramebufferTile* destination;
    FbReinterpretLayoutSpec* set;
    FbReinterpretCB constants;
  };

  void prepareTileCopy(GpuWorker& worker, const FramebufferOperation& operation, const std::array<float, 2>& scale,
                       RenderTargetPool& pool, const FramebufferRecordLookup& records,
                       std::vector<RenderTarget*>& targetsToRefresh);
  void prepareReinterpret(GpuWorker& worker, const FramebufferOperation& operation, bool highPrecision);
  void writeChanges(GpuWorker& worker, const FramebufferOperation& operation, RenderTargetPool& pool,
                    const FramebufferRecordLookup& records, const FramebufferStorage& snapshots,
                    FramebufferChangePool& changes, const BuiltinShaderSet& shaderSet);
  void executeTileCopy(GpuWorker& worker, const FramebufferOperation& operation, RenderTargetPool& pool,
                       const FramebufferRecordLookup& records, const FramebufferStorage& snapshots,
                       uint32_t snapshotStamp, const BuiltinShaderSet& shaderSet);
  void executeReinterpret(GpuWorker& worker, const FramebufferOperation& operation, const PaletteLookup& palettes,
                          uint64_t textureStamp, uint64_t ditherSeedBase, const BuiltinShaderSet& shaderSet);
  // Makes the tile's texture at least w x h (target pixels), and its framebuffer.
  void ensureTexture(GpuWorker& worker, FramebufferTile& tile, uint32_t w, uint32_t h, bool highPrecision,
                     bool withFramebuffer);
  RenderTexture* dummyPalette(GpuWorker& worker);

  std::unordered_map<uint64_t, FramebufferTile> tiles_;
  std::unique_ptr<RenderTexture> dummyPalette_;
  bool dummyPaletteReady_ = false;
  std::vector<std::unique_ptr<FbReinterpretLayoutSpec>> reinterpretSets_;
  uint32_t reinterpretSetCount_ = 0;
  FramebufferChangePool changePool_;  // CPU writes and reloads of targets made anew
  std::vector<TileDraw> draws_;
  std::vector<TileDispatch> dispatches_;
};

}  // namespace Vyre
