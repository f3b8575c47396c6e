/*
 * Keeps GPU copies of framebuffer regions that later draws sample as textures, and carries CPU
 * writes to framebuffer memory into the render targets. Work on tiles has two stages:
 * prepareOperations sizes the tiles and targets, and executeOperations records the commands using
 * what was prepared. A tile copy is drawn from a record's colour target, and a reinterpretation
 * turns one tile into another pixel size or format with a compute shader. Tiles live in tiles_ by
 * id, while startWorkload makes the change pool and the descriptor sets available again. CPU
 * writes are narrowed to the rows that differ from the earlier bytes before they are uploaded and
 * drawn.
 */
#include "vyre/render/framebuffer_tiles.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "vyre/hle/guest_byte_differences.h"
#include "vyre/hle/rdp_types.h"
#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

// Gives 32 for 1 and for 32, and 64 for 33. Zero stays zero, as the unsigned subtraction wraps and
// the final addition wraps back.
uint32_t roundUpTo32(uint32_t value) { return ((value - 1) & ~31u) + 32; }

// A native length at a scale, rounded half away from zero, within [low, the largest side].
uint32_t scaledLength(double length, float scale, uint32_t low) {
  // For example, 5 at a scale of 0.5 is 2.5 and becomes 3. Callers pass a low of 1 for sizes, so
  // that no texture has an empty side, and 0 for positions.
  const long v = std::lround(length * static_cast<double>(scale));
  return static_cast<uint32_t>(std::clamp<long>(v, low, RenderTarget::kMaxSize));
}

}  // namespace

// Returns a half-open span of rows, empty when the images are equal. With 640 bytes a row and
// differences from byte 1300 to byte 1400, first is 1300 / 640 = 2 and end is 1400 / 640 + 1 = 3,
// so only row 2 is returned.
RowSpan changedRows(const uint8_t* now, const uint8_t* before, uint32_t rows, uint32_t rowBytes) {
  const uint64_t total = uint64_t{rows} * rowBytes;
  // Offsets below are 32 bits wide, so an image too large for them counts as wholly changed, as
  // does one with no row size to divide by.
  if (rowBytes == 0 || total > UINT32_MAX - 4) {
    return {0, rows};
  }
  // Words are compared whole; in the first and the last that differ, the guest bytes of
  // the image that differ give the rows. Only the image's last word holds bytes past it.
  const auto size = static_cast<uint32_t>(total);
  const auto words = static_cast<uint32_t>(wholeWordBytes(size));
  const uint32_t firstWord = firstDifference(now, before, 0, words) & ~3u;
  // The result is a mask with one bit for each guest byte of the word. With firstWord at 8 and a
  // mask of binary 1100, the first changed byte is 8 + 2 = 10 and the end is 8 + 4 = 12.
  const uint32_t firstBytes = firstWord < words ? differingGuestBytes(now, before, size, firstWord) : 0;
  if (firstBytes == 0) {
    return {0, 0};  // equal, or only bytes past the image differ
  }
  uint32_t lastWord = lastDifference(now, before, words) & ~3u;
  uint32_t lastBytes = differingGuestBytes(now, before, size, lastWord);
  if (lastBytes == 0) {  // the last word's were past the image
    // An earlier differing word must exist here: the first one had changed bytes inside the image,
    // so it cannot be this last word.
    lastWord = lastDifference(now, before, lastWord) & ~3u;
    lastBytes = differingGuestBytes(now, before, size, lastWord);
  }
  const uint32_t first = firstWord + static_cast<uint32_t>(std::countr_zero(firstBytes));
  const uint32_t end = lastWord + static_cast<uint32_t>(std::bit_width(lastBytes));
  RowSpan span{first / rowBytes, (end - 1) / rowBytes + 1};
  // The bytes of the span go up from its first row's start, which must begin a word.
  if ((uint64_t{span.first} * rowBytes) % 4 != 0) {
    // With 6 bytes a row, row 3 starts at byte 18, inside a word, so the span is widened to start
    // at row 0. Row 2 starts at byte 12 and is kept.
    span.first = 0;
  }
  return span;
}

namespace {

// The kind is part of the key, so one image in guest memory can have a colour target and a depth
// target side by side.
RenderTargetKey targetKey(const FramebufferRecord& record, uint32_t kind) {
  return {record.address, record.width, record.siz, kind};
}

// Grows a record's target to the record's image at `scale`; true when it was made anew
// (it then takes the scale and must be refreshed and reloaded).
bool sizeTarget(GpuWorker& worker, RenderTarget& target, const FramebufferRecord& record,
                const std::array<float, 2>& scale, std::vector<RenderTarget*>& targetsToRefresh) {
  const uint32_t w = scaledLength(record.width, scale[0], 1), h = scaledLength(record.height, scale[1], 1);
  // When the target is kept, its scale and the refresh list stay as they are and the caller sees
  // that no reload is needed.
  if (!target.resize(worker, w, h)) {
    return false;
  }
  target.resolutionScale = scale;
  targetsToRefresh.push_back(&target);
  return true;
}

}  // namespace

FramebufferTiles::~FramebufferTiles() {
  // The descriptor sets refer to the tiles' textures, so they are released first.
  reinterpretSets_.clear();
  tiles_.clear();
}

// Returns null for an unknown id. The pointer is only good until a tile is added to tiles_, since
// adding one may move the others; the execute stage adds none, so the pointers it queues stay
// usable.
FramebufferTile* FramebufferTiles::find(uint64_t id) {
  const auto it = tiles_.find(id);
  return it == tiles_.end() ? nullptr : &it->second;
}

const FramebufferTile* FramebufferTiles::find(uint64_t id) const {
  const auto it = tiles_.find(id);
  return it == tiles_.end() ? nullptr : &it->second;
}

// Belongs before the operations of each workload. The descriptor sets are kept and only their
// count goes back to zero, so executeReinterpret writes over them instead of creating new ones.
void FramebufferTiles::startWorkload() {
  changePool_.reset();
  reinterpretSetCount_ = 0;
}

// Reuses the tile's texture as long as it is large enough in both directions. A width of 100
// allocates 128, a later 120 fits in it, and 130 makes a new texture 160 wide.
void FramebufferTiles::ensureTexture(GpuWorker& worker, FramebufferTile& tile, uint32_t w, uint32_t h,
                                     bool highPrecision, bool withFramebuffer) {
  if (tile.allocatedWidth < w || tile.allocatedHeight < h) {
    // The framebuffer refers to the texture, so it goes first and is built again for the new one
    // below.
    tile.framebuffer.reset();
    tile.texture.reset();
  }
  if (tile.texture == nullptr) {
    tile.allocatedWidth = roundUpTo32(w);
    tile.allocatedHeight = roundUpTo32(h);
    tile.texture = worker.device->createTexture(RenderTextureDesc(
        RenderTextureDimension::TEXTURE_2D, tile.allocatedWidth, tile.allocatedHeight, 1, 1,
        colorTargetFormat(highPrecision),
        RenderTextureUsage::RENDER_TARGET | RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS));
  }
  // Only tiles that are drawn into need a framebuffer. Reinterpreted tiles are written by a
  // compute shader and ask for none.
  if (withFramebuffer && tile.framebuffer == nullptr) {
    const RenderTexture* attachments[] = {tile.texture.get()};
    RenderFramebufferSpec framebufferSpec;
    framebufferSpec.colorAttachments = attachments;
    framebufferSpec.colorAttachmentsCount = 1;
    tile.framebuffer = worker.device->createFramebuffer(framebufferSpec);
  }
}

void FramebufferTiles::prepareOperations(GpuWorker& worker, const std::vector<FramebufferOperation>& operations,
                                         const std::array<float, 2>& scale, RenderTargetPool& pool,
                                         const FramebufferRecordLookup& records,
                                         std::vector<RenderTarget*>& targetsToRefresh) {
  // List order matters, because prepareReinterpret takes its size and dither values from a source
  // tile that an earlier operation may have prepared.
  for (const FramebufferOperation& operation : operations) {
    if (operation.kind == FramebufferOperationKind::CreateTileCopy) {
      prepareTileCopy(worker, operation, scale, pool, records, targetsToRefresh);
    } else if (operation.kind == FramebufferOperationKind::ReinterpretTile) {
      prepareReinterpret(worker, operation, pool.highPrecision());
    }
  }
}

// Fixes the tile's place and size in target pixels and makes sure that its texture and the
// record's targets exist at that scale. Nothing is drawn yet; reloads are only noted in the tile
// for executeTileCopy.
void FramebufferTiles::prepareTileCopy(GpuWorker& worker, const FramebufferOperation& operation,
                                       const std::array<float, 2>& scale, RenderTargetPool& pool,
                                       const FramebufferRecordLookup& records,
                                       std::vector<RenderTarget*>& targetsToRefresh) {
  // The entry is created before the checks, so a failed copy still leaves a tile marked invalid,
  // and users of that id skip it instead of sampling old contents.
  FramebufferTile& tile = tiles_[operation.tileId];
  FramebufferRecord* record = records(operation.region.address);
  const TileRegion& r = operation.region;
  if (record == nullptr || r.right <= r.left || r.bottom <= r.top) {
    tile.invalid = true;
    return;
  }
  // At a scale of 2, a region from 10 to 42 gives a width of 64 and, below, a left edge of 20.
  const uint32_t w = scaledLength(r.right - r.left, scale[0], 1), h = scaledLength(r.bottom - r.top, scale[1], 1);
  tile.id = operation.tileId;
  tile.address = r.address;
  tile.left = scaledLength(r.left, scale[0], 0);
  tile.top = scaledLength(r.top, scale[1], 0);
  tile.width = w;
  tile.height = h;
  tile.ulScaleS = true;
  tile.ulScaleT = false;
  tile.texelShift[0] = tile.texelShift[1] = 0;
  tile.texelMask[0] = tile.texelMask[1] = UINT32_MAX;
  // The tile's corner within the target is kept so that a later reinterpretation can pass it to
  // its dithering.
  tile.ditherOffset[0] = tile.left;
  tile.ditherOffset[1] = tile.top;
  tile.ditherPattern = record->dominantDitherPattern();
  tile.sampleScale = 1.0f;
  tile.colourNeedsReload = tile.depthNeedsReload = tile.invalid = false;
  ensureTexture(worker, tile, w, h, pool.highPrecision(), true);
  // The colour target is needed even when the record currently holds depth, because the copy is
  // always drawn from colour.
  RenderTarget& colour = pool.get(targetKey(*record, RenderTarget::kColor), false);
  tile.colourNeedsReload = sizeTarget(worker, colour, *record, scale, targetsToRefresh);
  if (record->targetKind == RenderTarget::kDepth) {
    RenderTarget& depth = pool.get(targetKey(*record, RenderTarget::kDepth), false);
    tile.depthNeedsReload = sizeTarget(worker, depth, *record, scale, targetsToRefresh);
  }
}

// Derives the destination tile from the source tile and the two pixel sizes. Without a usable
// source texture, the destination is marked invalid, and so is the source if it exists.
void FramebufferTiles::prepareReinterpret(GpuWorker& worker, const FramebufferOperation& operation,
                                          bool highPrecision) {
  FramebufferTile* source = find(operation.tileId);
  if (source == nullptr || source->texture == nullptr) {
    if (source != nullptr) {
      source->invalid = true;
    }
    tiles_[operation.destinationTileId].invalid = true;
    return;
  }
  uint32_t w = source->width;
  float sampleScale = 1.0f;
  const uint32_t ds = operation.sourceSiz, dd = operation.destinationSiz;
  // Each step in siz doubles the bits of a pixel, so the same row holds half as many. A source 64
  // wide going from siz 1 to 2 becomes 32 wide with a sampleScale of 2; going from 2 to 1, a width
  // of 32 becomes 64 with a sampleScale of 0.5.
  if (ds < dd) {
    w >>= std::min(dd - ds, 31u);
    sampleScale = static_cast<float>(1u << (dd - ds));
  } else if (dd < ds) {
    // The shift is done in 64 bits so that a large width is cut to the limit and does not wrap
    // first.
    w = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{w} << (ds - dd), RenderTarget::kMaxSize));
    sampleScale = 1.0f / static_cast<float>(1u << (ds - dd));
  }
  // Narrowing can shift a small width down to zero, and a texture needs at least one pixel.
  w = std::clamp<uint32_t>(w, 1, RenderTarget::kMaxSize);
  const uint32_t h = std::clamp<uint32_t>(source->height, 1, RenderTarget::kMaxSize);
  // These are copied out while the source pointer is still valid, because looking up the
  // destination may insert an entry.
  const uint32_t ditherOffset[2] = {source->ditherOffset[0], source->ditherOffset[1]};
  const uint32_t ditherPattern = source->ditherPattern;
  FramebufferTile& destination = tiles_[operation.destinationTileId];  // may move `source`
  destination.id = operation.destinationTileId;
  destination.ulScaleS = operation.ulScaleS != 0;
  destination.ulScaleT = operation.ulScaleT != 0;
  for (int i = 0; i < 2; i++) {
    destination.texelShift[i] = operation.texelShift[i];
    destination.texelMask[i] = operation.texelMask[i];
    destination.ditherOffset[i] = ditherOffset[i];
  }
  destination.width = w;
  destination.height = h;
  destination.sampleScale = sampleScale;
  destination.ditherPattern = ditherPattern;
  // An earlier failure may have left this id marked invalid.
  destination.invalid = false;
  ensureTexture(worker, destination, w, h, highPrecision, false);
}

// Applies just the CPU writes of a list, using a change pool supplied by the caller.
// executeOperations handles the same kind of operation with the tiles' own pool.
void FramebufferTiles::writeChanges(GpuWorker& worker, const std::vector<FramebufferOperation>& operations,
                                    RenderTargetPool& pool, const FramebufferRecordLookup& records,
                                    const FramebufferStorage& bytes, FramebufferChangePool& changes,
                                    const BuiltinShaderSet& shaderSet) {
  for (const FramebufferOperation& operation : operations) {
    if (operation.kind == FramebufferOperationKind::WriteChanges) {
      writeChanges(worker, operation, pool, records, bytes, changes, shaderSet);
    }
  }
}

// Uploads the image the CPU wrote and draws it into the record's current target. When the earlier
// bytes are at hand, it compares the two so that GPU-drawn pixels the CPU left alone survive.
void FramebufferTiles::writeChanges(GpuWorker& worker, const FramebufferOperation& operation, RenderTargetPool& pool,
                                    const FramebufferRecordLookup& records, const FramebufferStorage& snapshots,
                                    FramebufferChangePool& changes, const BuiltinShaderSet& shaderSet) {
  FramebufferRecord* record = records(operation.address);
  if (record == nullptr || record->targetKind == 0) {
    return;
  }
  RenderTarget& target = pool.get(targetKey(*record, static_cast<uint32_t>(record->targetKind)), false);
  // Each copy holds the host words of its guest bytes (wholeWordBytes).
  const uint64_t end = uint64_t{operation.uploadOffset} + wholeWordBytes(operation.uploadSize);
  // The end was added up in 64 bits, so a large offset cannot wrap round and pass this check.
  if (target.isEmpty() || end > snapshots.bytes.size()) {
    return;
  }
  // Depth images have one fixed format, so the record's own format is used only for colour.
  const uint8_t fmt = record->targetKind == RenderTarget::kDepth ? kDepthImageFormat : record->format;
  // The rows the guest bytes hold: the image as the CPU wrote it, whatever this frame
  // has drawn of it so far.
  const uint32_t rowBytes = record->rowBytes(record->width);
  // An incomplete last row is left out: 1500 bytes at 640 a row give 2 rows.
  const uint32_t rows = rowBytes == 0 ? 0 : std::min(operation.uploadSize / rowBytes, RenderTarget::kMaxSize);
  if (rows == 0) {
    return;
  }
  const uint8_t* bytes = snapshots.bytes.data() + operation.uploadOffset;
  const uint64_t previousEnd = uint64_t{operation.previousOffset} + wholeWordBytes(operation.previousSize);
  // The two images can only be compared when they have the same size and the earlier one lies
  // wholly within the stored bytes.
  const bool previousKnown = operation.previousSize == operation.uploadSize && previousEnd <= snapshots.bytes.size();
  // With the bytes before the write known, only the rows the CPU changed go up and are
  // drawn: a game that writes a few pixels a frame costs a few rows, not the image.
  const uint8_t* previous = previousKnown ? snapshots.bytes.data() + operation.previousOffset : nullptr;
  const RowSpan span = previousKnown ? changedRows(bytes, previous, rows, rowBytes) : RowSpan{0, rows};
  // The CPU wrote back what was already there, so the target needs no drawing.
  if (span.end <= span.first) {
    return;
  }
  const uint32_t spanRows = span.end - span.first;
  // With a first row of 2 and 640 bytes a row, 1280 bytes are skipped in both images. changedRows
  // guarantees that this is a multiple of 4, so the upload begins on a whole word.
  const uint64_t skipped = uint64_t{span.first} * rowBytes;
  record->transfer.startWorkload();  // two items: the bytes before and after the write
  FramebufferChange& change = changes.create(worker, record->targetKind == RenderTarget::kDepth, record->width,
                                             spanRows, shaderSet.highPrecisionColor);
  if (previousKnown) {
    // Decoded against the bytes before the write: only the pixels the CPU changed are
    // flagged, and the GPU's image stays elsewhere. The comparing decode writes every
    // pixel's flag, so the bytes before go up undecoded.
    record->uploadForComparison(worker, previous + skipped, operation.previousSize - skipped, spanRows);
    record->compareAndUpload(worker, change, bytes + skipped, operation.uploadSize - skipped, spanRows, fmt, false,
                             shaderSet, false);
  } else {
    record->compareAndUpload(worker, change, bytes, operation.uploadSize, rows, fmt, true, shaderSet);
  }
  // The change holds only the rows of the span, so its first row is placed at span.first in the
  // image. Without earlier bytes, that is row 0 and the span is the whole image.
  target.drawChanges(worker, change, record->width, spanRows, span.first, shaderSet);
}

// CPU writes are recorded as they are met, while copies and reinterpretations are queued in draws_
// and dispatches_. The queues are then recorded with shared barriers, draws before dispatches, so
// that a reinterpretation can read a tile copied in the same call. prepareOperations must have run
// on the same operations first.
void FramebufferTiles::executeOperations(GpuWorker& worker, const std::vector<FramebufferOperation>& operations,
                                         RenderTargetPool& pool, const FramebufferRecordLookup& records,
                                         const FramebufferStorage& snapshots, uint32_t snapshotStamp,
                                         const PaletteLookup& palettes, uint64_t textureStamp, uint64_t ditherSeedBase,
                                         const BuiltinShaderSet& shaderSet) {
  // Both queues hold plain pointers to tiles from the previous call, which may have moved since.
  draws_.clear();
  dispatches_.clear();
  for (const FramebufferOperation& operation : operations) {
    switch (operation.kind) {
      case FramebufferOperationKind::WriteChanges:
        writeChanges(worker, operation, pool, records, snapshots, changePool_, shaderSet);
        break;
      case FramebufferOperationKind::CreateTileCopy:
        executeTileCopy(worker, operation, pool, records, snapshots, snapshotStamp, shaderSet);
        break;
      case FramebufferOperationKind::ReinterpretTile:
        executeReinterpret(worker, operation, palettes, textureStamp, ditherSeedBase, shaderSet);
        break;
      default:
        break;
    }
  }
  RenderCommandList& list = *worker.commandList;
  // The vector outlives the call so that its storage is reused; it is cleared before each batch.
  thread_local std::vector<RenderTextureTransition> transitions;
  if (!draws_.empty()) {
    transitions.clear();
    for (const TileDraw& draw : draws_) {
      // Each draw writes its tile and samples the source's resolved texture, so both change state
      // before the first draw.
      transitions.push_back({draw.tile->texture.get(), RenderTextureState::COLOR_WRITE});
      transitions.push_back({draw.source->getResolvedTexture(), RenderTextureState::SHADER_READ});
    }
    list.barriers(RenderStageMask::GRAPHICS, nullptr, 0, transitions.data(), static_cast<uint32_t>(transitions.size()));
    list.setPipeline(shaderSet.textureCopy.pipeline.get());
    list.setGraphicsPipelineLayout(shaderSet.textureCopy.layout.get());
    list.setVertexBuffers(0, nullptr, 0, nullptr);
    const RenderDescriptorSet* bound = nullptr;
    for (const TileDraw& draw : draws_) {
      list.setFramebuffer(draw.tile->framebuffer.get());
      // The constants are left, top, width and height in target pixels. The output starts at the
      // tile's origin and covers only the copied size, which can be less than the allocated
      // texture.
      const RenderViewport viewport = {0.0f, 0.0f, draw.constants[2], draw.constants[3], 0.0f, 1.0f};
      const RenderRect scissor = {0, 0, static_cast<int32_t>(std::lround(draw.constants[2])),
                                  static_cast<int32_t>(std::lround(draw.constants[3]))};
      list.setViewports(&viewport, 1);
      list.setScissors(&scissor, 1);
      RenderDescriptorSet* set = draw.source->samplingSet->descriptorSet();
      // Draws in a row from the same target share one sampling set, so it is bound again only when
      // the source changes.
      if (set != bound) {
        list.setGraphicsDescriptorSet(set, 0);
        bound = set;
      }
      list.setGraphicsPushConstants(0, draw.constants);
      // No vertex buffer is bound, so the shader has to make the three vertices from their index.
      list.drawInstanced(3, 1, 0, 0);
    }
    transitions.clear();
    for (const TileDraw& draw : draws_) {
      transitions.push_back({draw.tile->texture.get(), RenderTextureState::SHADER_READ});
    }
    // The compute stage is included because the dispatches below may read these tiles.
    list.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, transitions.data(),
                  static_cast<uint32_t>(transitions.size()));
  }
  if (!dispatches_.empty()) {
    transitions.clear();
    for (const TileDispatch& dispatch : dispatches_) {
      // The shader writes the destination as a storage image, which needs the general state.
      transitions.push_back({dispatch.destination->texture.get(), RenderTextureState::GENERAL});
    }
    list.barriers(RenderStageMask::COMPUTE, nullptr, 0, transitions.data(), static_cast<uint32_t>(transitions.size()));
    list.setPipeline(shaderSet.fbReinterpret.pipeline.get());
    list.setComputePipelineLayout(shaderSet.fbReinterpret.layout.get());
    for (const TileDispatch& dispatch : dispatches_) {
      list.setComputeDescriptorSet(dispatch.set->descriptorSet(), 0);
      list.setComputePushConstants(0, &dispatch.constants);
      // The divisions round up so that edge pixels are covered: a width of 100 takes 13 groups of
      // 8.
      list.dispatch((dispatch.constants.resolution[0] + 7) / 8, (dispatch.constants.resolution[1] + 7) / 8, 1);
    }
    transitions.clear();
    for (const TileDispatch& dispatch : dispatches_) {
      transitions.push_back({dispatch.destination->texture.get(), RenderTextureState::SHADER_READ});
    }
    list.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, transitions.data(),
                  static_cast<uint32_t>(transitions.size()));
  }
}

// Brings the record's colour target up to date, resolves it and queues the draw into the tile. The
// order is reload, then copy from depth, then resolve, as each step reads what the one before it
// left.
void FramebufferTiles::executeTileCopy(GpuWorker& worker, const FramebufferOperation& operation, RenderTargetPool& pool,
                                       const FramebufferRecordLookup& records, const FramebufferStorage& snapshots,
                                       uint32_t snapshotStamp, const BuiltinShaderSet& shaderSet) {
  FramebufferTile* tile = find(operation.tileId);
  FramebufferRecord* record = records(operation.region.address);
  if (tile == nullptr || tile->invalid || tile->texture == nullptr || record == nullptr) {
    return;
  }
  RenderTarget& target = pool.get(targetKey(*record, RenderTarget::kColor), false);
  if (target.isEmpty()) {
    return;
  }
  // A target made anew holds nothing yet: it takes the image from the guest bytes the
  // display-list side captured.
  const auto reload = [&](RenderTarget& reloaded, uint32_t kind, uint8_t fmt) {
    // The new target is cleared first, so it has defined contents even where the snapshot draws
    // nothing or no snapshot is found.
    if (kind == RenderTarget::kDepth) {
      reloaded.clearDepthTarget(worker);
    } else {
      reloaded.clearColorTarget(worker);
    }
    record->transfer.startWorkload();
    FramebufferChange* change = record->uploadSnapshotChange(worker, snapshots, changePool_, kind, fmt, snapshotStamp,
                                                             0, record->height, shaderSet);
    if (change != nullptr) {
      reloaded.drawChanges(worker, *change, record->width, record->height, 0, shaderSet);
    }
  };
  // This comes before the depth step because the reload clears the whole colour target and would
  // wipe out what is copied from depth.
  if (tile->colourNeedsReload) {
    reload(target, RenderTarget::kColor, record->format);
    tile->colourNeedsReload = false;
  }
  // The record was last used as a depth image, so its latest pixels are in the depth target. They
  // are copied over the colour target, within the area that was drawn, before the tile is taken
  // from there.
  if (record->targetKind == RenderTarget::kDepth) {
    RenderTarget& depth = pool.get(targetKey(*record, RenderTarget::kDepth), false);
    if (!depth.isEmpty()) {
      if (tile->depthNeedsReload) {
        reload(depth, RenderTarget::kDepth, kDepthImageFormat);
        tile->depthNeedsReload = false;
      }
      const FixedRect& area = record->drawArea;
      // The draw area can begin outside the image, and a negative corner would become a huge value
      // when cast to unsigned below.
      const int32_t left = std::max(0, area.left(false)), top = std::max(0, area.top(false));
      const int32_t width = area.width(false, true), height = area.height(false, true);
      if (!area.isEmpty() && width > 0 && height > 0) {
        target.copyFromTarget(worker, depth, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                              static_cast<uint32_t>(width), static_cast<uint32_t>(height), shaderSet);
      }
      record->clearTarget();
    }
  }
  // The draw samples the resolved texture, so this has to be recorded before the queued draws are.
  target.resolve(worker, shaderSet);
  // The set is made on first use and stays with the target, so later copies from the same target
  // share it.
  if (target.samplingSet == nullptr) {
    target.samplingSet = std::make_unique<TextureCopyLayoutSpec>(worker.device);
    target.samplingSet->descriptorSet()->setTexture(target.samplingSet->gInput, target.getResolvedTexture(),
                                                    RenderTextureState::SHADER_READ, target.getResolvedTextureView());
  }
  const float left = static_cast<float>(tile->left), top = static_cast<float>(tile->top);
  // The tile is cut at the target's edge: with a target 640 wide, a left of 600 and a width of 64,
  // 40 pixels are copied.
  const float scaleX = static_cast<float>(std::min(target.width, tile->left + tile->width)) - left;
  const float scaleY = static_cast<float>(std::min(target.height, tile->top + tile->height)) - top;
  // The tile begins at or beyond the target's edge, so there is nothing to sample.
  if (scaleX <= 0.0f || scaleY <= 0.0f) {
    return;
  }
  draws_.push_back({tile, &target, {left, top, scaleX, scaleY}});
}

// Gives the palette binding a texture when there is no palette to bind. The texture is created
// once and its change to the readable state is recorded once, on first use.
RenderTexture* FramebufferTiles::dummyPalette(GpuWorker& worker) {
  if (dummyPalette_ == nullptr) {
    dummyPalette_ = worker.device->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_1D, 4, 1, 1, 1, RenderPixelFormat::R8_UINT));
  }
  if (!dummyPaletteReady_) {
    const RenderTextureTransition toRead[] = {{dummyPalette_.get(), RenderTextureState::SHADER_READ}};
    worker.commandList->barriers(RenderStageMask::COMPUTE, nullptr, 0, toRead, 1);
    dummyPaletteReady_ = true;
  }
  return dummyPalette_.get();
}

// Fills a descriptor set and the shader constants for one conversion and queues it;
// executeOperations records the dispatch later. Nothing is queued if the source is unusable or the
// destination has no texture.
void FramebufferTiles::executeReinterpret(GpuWorker& worker, const FramebufferOperation& operation,
                                          const PaletteLookup& palettes, uint64_t textureStamp, uint64_t ditherSeedBase,
                                          const BuiltinShaderSet& shaderSet) {
  FramebufferTile* source = find(operation.tileId);
  FramebufferTile* destination = find(operation.destinationTileId);
  if (source == nullptr || source->invalid || source->texture == nullptr || destination == nullptr ||
      destination->texture == nullptr) {
    return;
  }
  // Each dispatch of the workload needs a set of its own, because they are recorded after all are
  // queued, and rewriting a shared set would change the inputs of the earlier ones.
  if (reinterpretSets_.size() <= reinterpretSetCount_) {
    reinterpretSets_.push_back(std::make_unique<FbReinterpretLayoutSpec>(worker.device));
  }
  FbReinterpretLayoutSpec* set = reinterpretSets_[reinterpretSetCount_++].get();
  RenderDescriptorSet* descriptors = set->descriptorSet();
  descriptors->setTexture(set->gInputColor, source->texture.get(), RenderTextureState::SHADER_READ);
  descriptors->setTexture(set->gOutput, destination->texture.get(), RenderTextureState::GENERAL);
  // A zero hash means that the operation uses no palette. The lookup function itself may also be
  // empty, and calling it then would throw.
  RenderTexture* palette = operation.tlutHash != 0 && palettes ? palettes(operation.tlutHash, textureStamp) : nullptr;
  descriptors->setTexture(set->gInputTLUT, palette != nullptr ? palette : dummyPalette(worker),
                          RenderTextureState::SHADER_READ);
  FbReinterpretCB constants = {};
  constants.resolution[0] = destination->width;
  constants.resolution[1] = destination->height;
  constants.sampleScale = destination->sampleScale;
  constants.srcSiz = operation.sourceSiz;
  constants.srcFmt = operation.sourceFmt;
  constants.dstSiz = operation.destinationSiz;
  constants.dstFmt = operation.destinationFmt;
  // The format is moved up by one so that 0 can tell the shader there is no palette; format 0 is
  // sent as 1.
  constants.tlutFormat = operation.tlutHash != 0 ? operation.tlutFormat + 1 : 0;
  constants.ditherPattern = destination->ditherPattern;
  // Adding the tile's id gives tiles of one workload different seeds when the low 32 bits of their
  // ids differ. The sum is cut to 32 bits.
  constants.ditherRandomSeed = static_cast<uint32_t>(ditherSeedBase + static_cast<uint32_t>(destination->id));
  constants.ditherOffset[0] = destination->ditherOffset[0];
  constants.ditherOffset[1] = destination->ditherOffset[1];
  constants.usesHDR = shaderSet.highPrecisionColor ? 1 : 0;
  dispatches_.push_back({destination, set, constants});
}

}  // namespace Vyre
