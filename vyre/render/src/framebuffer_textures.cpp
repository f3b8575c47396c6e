/*
 * Readies the textures a workload's draws sample: each tile's GPU record is patched with a slot
 * index, scale, size and flags, and the slots are then bound into two descriptor sets, one for
 * decoded textures and one for raw TMEM. Tiles marked as coming from a copy take a framebuffer
 * tile's texture, while the others are looked up in the texture cache. Both paths work on
 * textureTable_, refilled at the start of prepareTextures, and binding comes last because
 * framebuffer tiles may still add slots. Per-slot version numbers keep unchanged slots from being
 * bound again.
 */
#include <cstring>

#include "vyre/render/framebuffer_renderer.h"

namespace Vyre {

namespace {

// GPU tile flag bits the texture preparation decides.
// The bound version of a slot a framebuffer tile took for one workload: no version of
// the table's is this, so the slot is bound again at the next workload, free or not.
constexpr uint32_t kSlotRebound = ~0u;

constexpr uint32_t kCoverageAlpha = 1u << 0, kHighResolution = 1u << 1, kCopyBit = 1u << 2, kRawTmem = 1u << 3,
                   kMipmaps = 1u << 4, kHalfShift = 1u << 5;

}  // namespace

// Replaces both sets together, so that one slot index is valid in each. A request for 100 slots
// with no set yet gives (101 * 3) / 2 = 151 descriptors, and the sets then stay until more than
// 150 slots are needed.
void FramebufferRenderer::ensureTextureSets(uint32_t slotCount) {
  if (textureSet_ != nullptr && textureSetCapacity_ >= slotCount + 1) {
    return;
  }
  // Half again of what is needed, so that new textures rarely need new sets.
  textureSetCapacity_ = ((slotCount + 1) * 3) / 2;
  textureSet_ = std::make_unique<TextureArrayLayoutSpec>(device_, textureSetCapacity_);
  tmemSet_ = std::make_unique<TextureArrayLayoutSpec>(device_, textureSetCapacity_);
  // The new sets hold none of the table's textures, so what was recorded as bound is forgotten and
  // bindTextureSlots walks the table again.
  std::fill(slotVersionsBound_.begin(), slotVersionsBound_.end(), 0u);
  versionBound_ = 0;
  replacementsBound_ = textureTable_.replacementsEnabled;
  if (emptyTexture_ == nullptr) {
    emptyTexture_ = device_->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 1, 1, 1, 1, RenderPixelFormat::R8G8B8A8_UNORM));
    emptyTmemTexture_ = device_->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_1D, 1, 1, 1, 1, RenderPixelFormat::R8_UINT));
    // New textures have no defined contents. This flag makes clearEmptyTextures record the copy
    // that zeroes them.
    emptyTexturesCleared_ = false;
  }
  // Every slot a shader can index holds a texture from the start: the empty one until
  // the texture table binds its own.
  RenderDescriptorSet& textures = *textureSet_->descriptorSet();
  RenderDescriptorSet& tmem = *tmemSet_->descriptorSet();
  for (uint32_t i = 0; i < textureSetCapacity_; ++i) {
    textures.setTexture(textureSet_->gTextures + i, emptyTexture_.get(), RenderTextureState::SHADER_READ);
    tmem.setTexture(tmemSet_->gTextures + i, emptyTmemTexture_.get(), RenderTextureState::SHADER_READ);
  }
}

// Records the zero fill of the two placeholder textures, once for each time they are created. It
// does nothing until ensureTextureSets has made them.
void FramebufferRenderer::clearEmptyTextures(GpuWorker& worker) {
  if (emptyTexturesCleared_ || emptyTexture_ == nullptr) {
    return;
  }
  RenderBufferSpec bufferSpec;
  bufferSpec.size = 1024;
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  // The buffer is held in a member because the GPU reads it only when the command list runs, after
  // this method has returned.
  emptyUpload_ = device_->createBuffer(bufferSpec);
  if (void* bytes = emptyUpload_->map()) {
    std::memset(bytes, 0, bufferSpec.size);
    emptyUpload_->unmap();
  }
  RenderCommandList& list = *worker.commandList;
  const RenderTextureTransition toCopy[] = {{emptyTexture_.get(), RenderTextureState::COPY_DEST},
                                            {emptyTmemTexture_.get(), RenderTextureState::COPY_DEST}};
  list.barriers(RenderStageMask::COPY, nullptr, 0, toCopy, 2);
  // Both copies read the same zeroed buffer, this one from offset 0 and the R8 one from offset
  // 512, so both ranges lie within its 1024 bytes.
  list.copyTextureRegion(
      RenderCopyLocation::Subresource(emptyTexture_.get()),
      RenderCopyLocation::PlacedFootprint(emptyUpload_.get(), RenderPixelFormat::R8G8B8A8_UNORM, 1, 1, 1, 64, 0), 0, 0,
      0);
  list.copyTextureRegion(
      RenderCopyLocation::Subresource(emptyTmemTexture_.get()),
      RenderCopyLocation::PlacedFootprint(emptyUpload_.get(), RenderPixelFormat::R8_UINT, 1, 1, 1, 256, 512), 0, 0, 0);
  const RenderTextureTransition toRead[] = {{emptyTexture_.get(), RenderTextureState::SHADER_READ},
                                            {emptyTmemTexture_.get(), RenderTextureState::SHADER_READ}};
  list.barriers(RenderStageMask::COPY | RenderStageMask::GRAPHICS, nullptr, 0, toRead, 2);
  emptyTexturesCleared_ = true;
}

// Brings both sets in line with textureTable_. It relies on framebufferBindings_ being complete,
// since the slot count taken here must include the slots those tiles appended.
void FramebufferRenderer::bindTextureSlots() {
  const uint32_t slots = static_cast<uint32_t>(textureTable_.slotTextures.size());
  ensureTextureSets(slots);
  // Switching replacements on or off changes which texture a slot should show without a new slot
  // version, so every slot has to be compared afresh.
  if (replacementsBound_ != textureTable_.replacementsEnabled) {
    std::fill(slotVersionsBound_.begin(), slotVersionsBound_.end(), 0u);
    versionBound_ = 0;
    replacementsBound_ = textureTable_.replacementsEnabled;
  }
  // Added slots start at version 0, so any slot with another version is bound in the walk below. A
  // slot whose version is also 0 is skipped.
  slotVersionsBound_.resize(slots, 0);
  RenderDescriptorSet& textures = *textureSet_->descriptorSet();
  RenderDescriptorSet& tmem = *tmemSet_->descriptorSet();
  // Zero in versionBound_ means that the bound state is not known to match, so the walk is skipped
  // only for an equal, nonzero table version.
  const bool current = textureTable_.version == versionBound_ && versionBound_ != 0;
  for (uint32_t i = 0; i < slots && !current; ++i) {
    const uint32_t version = i < textureTable_.slotVersions.size() ? textureTable_.slotVersions[i] : 0;
    if (version == slotVersionsBound_[i]) {
      continue;
    }
    slotVersionsBound_[i] = version;
    const Texture* entry = textureTable_.slotTextures[i];
    if (entry == nullptr) {
      // A free slot holds the empty texture, never what was bound there before.
      textures.setTexture(textureSet_->gTextures + i, emptyTexture_.get(), RenderTextureState::SHADER_READ);
      tmem.setTexture(tmemSet_->gTextures + i, emptyTmemTexture_.get(), RenderTextureState::SHADER_READ);
      continue;
    }
    const Texture* replacement = textureTable_.replacementsEnabled ? textureTable_.slotReplacements[i] : nullptr;
    // The order of preference is the replacement's texture, the entry's own decoded texture, then
    // the empty one. An entry with only TMEM data therefore still has a valid descriptor here.
    const RenderTexture* sampled = replacement != nullptr && replacement->texture != nullptr
                                       ? replacement->texture.get()
                                   : entry->texture != nullptr ? entry->texture.get()
                                                               : emptyTexture_.get();
    textures.setTexture(textureSet_->gTextures + i, sampled, RenderTextureState::SHADER_READ);
    // The TMEM texture comes from the original entry even when a replacement is sampled.
    tmem.setTexture(tmemSet_->gTextures + i,
                    entry->tmemTexture != nullptr ? entry->tmemTexture.get() : emptyTmemTexture_.get(),
                    RenderTextureState::SHADER_READ);
  }
  versionBound_ = textureTable_.version;
  // Framebuffer tiles go over whatever their slots held; those slots are walked again
  // at the next workload, so that the cache's textures come back.
  for (const auto& [texture, slot] : framebufferBindings_) {
    textures.setTexture(textureSet_->gTextures + slot, texture, RenderTextureState::SHADER_READ);
    tmem.setTexture(tmemSet_->gTextures + slot, emptyTmemTexture_.get(), RenderTextureState::SHADER_READ);
    // Both marks are needed: the slot version makes this slot differ from the table, and the zero
    // table version makes the next call walk the slots at all.
    slotVersionsBound_[slot] = kSlotRebound;
    versionBound_ = 0;
  }
}

// A tile that samples a framebuffer tile copy reads the tile's texture at the scale of
// the tile (target pixels) to the load (native texels), from a slot the cache leaves free.
bool FramebufferRenderer::bindFramebufferTile(const DrawCallTile& tile, const FramebufferTiles& tiles,
                                              GPUTileRecord& record) {
  // A missing, invalid or textureless copy is refused before the record or the table is touched.
  // The zero tests on the copy size also protect the divisions below.
  const FramebufferTile* copy = tiles.find(tile.key);
  if (copy == nullptr || copy->texture == nullptr || copy->invalid || tile.copyWidth == 0 || tile.copyHeight == 0) {
    return false;
  }
  // For example, a copy 640 target pixels wide for a load of 320 texels gives a scale of 2.0.
  record.tcScale[0] = static_cast<float>(copy->width) / tile.copyWidth;
  record.tcScale[1] = static_cast<float>(copy->height) / tile.copyHeight;
  record.ulScale[0] = copy->ulScaleS ? record.tcScale[0] : 1.0f;
  record.ulScale[1] = copy->ulScaleT ? record.tcScale[1] : 1.0f;
  for (uint32_t k = 0; k < 2; ++k) {
    record.texelShift[k] = copy->texelShift[k];
    record.texelMask[k] = copy->texelMask[k];
  }
  uint32_t slot;
  if (!textureTable_.freeSlots.empty()) {
    // The slot leaves the free list so that the next framebuffer tile of this workload gets a
    // different one.
    slot = textureTable_.freeSlots.back();
    textureTable_.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(textureTable_.slotTextures.size());
    // The three slot arrays grow together, because bindTextureSlots reads them with the same
    // index. The null entry marks the slot as holding no cache texture.
    textureTable_.slotTextures.push_back(nullptr);
    textureTable_.slotReplacements.push_back(nullptr);
    textureTable_.slotVersions.push_back(0);
  }
  framebufferBindings_.emplace_back(copy->texture.get(), slot);
  record.textureIndex = slot;
  // The size is that of the whole allocation, which ensureTexture rounds up to multiples of 32,
  // and not the part of it the copy fills.
  record.textureDimensions[0] = static_cast<float>(copy->allocatedWidth);
  record.textureDimensions[1] = static_cast<float>(copy->allocatedHeight);
  record.textureDimensions[2] = 1.0f;
  record.flags &= ~(kCoverageAlpha | kHighResolution | kCopyBit | kRawTmem | kMipmaps);
  record.flags |= (tile.reinterpret == 0 ? kCoverageAlpha : 0) | kHighResolution | kCopyBit;
  return true;
}

// Builds gpuTiles_ in step with w.drawCallTiles, then binds the slots. A tile that is not valid,
// or whose texture is not found, keeps the bytes it came with from w.tileTextures.
void FramebufferRenderer::prepareTextures(const Workload& w, GuestTextureCache& cache, uint64_t stamp,
                                          const FramebufferTiles* framebufferTiles) {
  cache.copyTextureTable(textureTable_);
  framebufferBindings_.clear();
  gpuTiles_.assign(w.tileTextures.begin(), w.tileTextures.end());
  gpuTiles_.resize(w.drawCallTiles.size());
  for (size_t i = 0; i < w.drawCallTiles.size(); ++i) {
    const DrawCallTile& tile = w.drawCallTiles[i];
    if (tile.valid == 0) {
      continue;
    }
    if (tile.fromCopy != 0) {
      // The tile's bytes are copied to a typed record, changed there and copied back, which avoids
      // reading the byte storage through another type.
      GPUTileRecord record;
      std::memcpy(&record, gpuTiles_[i].data(), sizeof record);
      if (framebufferTiles != nullptr && bindFramebufferTile(tile, *framebufferTiles, record)) {
        std::memcpy(gpuTiles_[i].data(), &record, sizeof record);
      }
      // A copy tile never falls back to the texture cache, even when its framebuffer tile could
      // not be bound.
      continue;
    }
    TextureLookup found;
    if (!cache.lookupTexture(tile.key, stamp, found)) {
      continue;
    }
    GPUTileRecord record;
    std::memcpy(&record, gpuTiles_[i].data(), sizeof record);
    record.ulScale[0] = record.tcScale[0] = found.scale[0];
    record.ulScale[1] = record.tcScale[1] = found.scale[1];
    // A zero shift and a full mask are the same values prepareTileCopy gives to a plain copy.
    record.texelShift[0] = record.texelShift[1] = 0;
    record.texelMask[0] = record.texelMask[1] = 0xFFFFFFFF;
    record.textureIndex = found.index;
    for (uint32_t k = 0; k < 3; ++k) {
      record.textureDimensions[k] = static_cast<float>(found.size[k]);
    }
    // Without a decoded texture (a raw TMEM range), the tile can only be decoded from TMEM.
    const Texture* entry =
        found.index < textureTable_.slotTextures.size() ? textureTable_.slotTextures[found.index] : nullptr;
    const bool decoded = entry != nullptr && entry->texture != nullptr;
    record.flags &= ~(kCoverageAlpha | kHighResolution | kCopyBit | kRawTmem | kMipmaps | kHalfShift);
    record.flags |= found.hasReplacement ? kHighResolution : 0;
    // A replacement wins over raw TMEM: with one present, an overflowing tile gets kHighResolution
    // and not kRawTmem. Without one, either an overflow or a missing decoded texture selects
    // kRawTmem.
    record.flags |= (!found.hasReplacement && (tile.tmemOverflow != 0 || !decoded)) ? kRawTmem : 0;
    record.flags |= found.hasMipmaps ? kMipmaps : 0;
    record.flags |= found.halfShift ? kHalfShift : 0;
    std::memcpy(gpuTiles_[i].data(), &record, sizeof record);
  }
  // This must follow the loop, which fills framebufferBindings_ and may lengthen the slot table.
  bindTextureSlots();
}

}  // namespace Vyre
