/*
 * Turns the guest's texture memory into GPU textures in the background and attaches replacement
 * images from texture packs. Callers queue requests; one upload thread takes them in batches,
 * copies the raw bytes on the copy queue, decodes them with a compute shader on the direct queue
 * and, once the GPU is done, enters the textures into the shared map. Stream threads load
 * replacement images, and their results go back through the same upload thread. The request queue
 * and stream results are guarded by uploadMutex, the map and the packs' tables by textureMapMutex,
 * and a running pass holds uploadPassMutex throughout.
 */
#include "vyre/textures/guest_texture_cache.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/thread.h"
#include "vyre/textures/replacement_image.h"
#include "vyre/textures/tmem_hash.h"

namespace Vyre {

namespace {

// Process-wide numbers in the debug names of the textures the upload thread makes.
std::atomic<uint32_t> tmemTextureNames{0};
std::atomic<uint32_t> decodedTextureNames{0};

// A texture without texels, or larger than a texture may be, is never created: its
// entry keeps the TMEM texture alone.
bool decodes(const UploadRequest& request) {
  // recordTmemCopies and recordDecodes both ask this for the same request and must get the same
  // answer: the first creates the target texture and fills the descriptor set that the second
  // dispatches with.
  return request.decodeTmem && request.width > 0 && request.height > 0 && request.width <= kMaxImageSize &&
         request.height <= kMaxImageSize;
}

}  // namespace

GuestTextureCache::GuestTextureCache(GpuWorker* direct, GpuWorker* copy, uint32_t streamThreadCount,
                                     const BuiltinShaderSet* shaders)
    : shaderLibrary(shaders), directWorker(direct), copyWorker(copy) {
  packCommandList = copyWorker->commandQueue->createCommandList(RenderQueueKind::COPY);
  packFence = copyWorker->device->createCommandFence();
  uploadSemaphore = directWorker->device->createCommandSemaphore();
  RenderPoolSpec pool;
  pool.heapKind = RenderHeapKind::UPLOAD;
  pool.useLinearAlgorithm = true;
  pool.allowOnlyBuffers = true;
  uploadPool = directWorker->device->createPool(pool);
  // Started after the semaphore and the pool exist, because a pass uses both without checking
  // them.
  uploadThread = std::make_unique<std::thread>(platform::start_thread(&GuestTextureCache::uploadThreadLoop, this));
  // At least one stream thread, so that every queued request is served.
  streamThreadCount = std::max(streamThreadCount, 1u);
  // Each stream thread gets its own GPU worker and staging slot. All of them are in place before
  // the streamer is made, since its callback calls back into this cache with a worker number.
  for (uint32_t i = 0; i < streamThreadCount; ++i) {
    streamWorkers.push_back(
        std::make_unique<GpuWorker>(directWorker->device, "Vyre Stream Worker", RenderQueueKind::COPY));
    streamStagingBuffers.emplace_back();
  }
  streamer = std::make_unique<TextureStreamer>(
      streamThreadCount, [this](uint32_t worker, const StreamRequest& request, const std::vector<uint8_t>& bytes) {
        decodeStreamed(worker, request, bytes);
      });
}

GuestTextureCache::~GuestTextureCache() {
  // The stream threads first: the queue is dropped and the loads in flight end.
  streamer.reset();
  streamStagingBuffers.clear();
  streamWorkers.clear();
  if (uploadThread) {
    {
      // The flag changes under the mutex that the thread's wait holds while testing it. Otherwise
      // the thread could test the old value, miss the notification and sleep on, and the join
      // below would not return. Work already queued is still carried out, as takePassWork reports
      // the end only when nothing is left.
      std::lock_guard lock(uploadMutex);
      uploadThreadRunning = false;
    }
    uploadCondition.notify_all();
    uploadThread->join();
    uploadThread.reset();
  }
  // From here no thread is left to use these objects. The staging buffers go before the pool that
  // created them.
  streamResults.clear();
  uploadDescriptorSets.clear();
  tmemUploadBuffers.clear();
  replacementUploadBuffers.clear();
  uploadPool.reset();
  uploadSemaphore.reset();
  packFence.reset();
  packCommandList.reset();
  // The texture map's records go with it, the deletion queue's too: no GPU work is
  // left that could use them.
}

// A quarter of the hardware threads, rounded down but at least one: 16 give 4, 7 give 1, and 0,
// which the standard library reports when the count is unknown, gives 1.
uint32_t GuestTextureCache::streamThreadCountFor(uint32_t hardwareThreads) {
  return hardwareThreads < 4 ? 1 : hardwareThreads / 4;
}

// Two thirds of the video memory, with 512 MiB as the lower limit: 6 GiB gives 4 GiB, and the
// limit takes over below 768 MiB.
uint64_t GuestTextureCache::memoryBudgetFor(uint64_t dedicatedVideoMemory) {
  constexpr uint64_t kFloor = 512ull << 20;
  return std::max(dedicatedVideoMemory * 2 / 3, kFloor);
}

// Stores the limit without evicting anything; enterIntoMap applies it at the end of an upload
// pass.
void GuestTextureCache::setMemoryBudget(uint64_t bytes) {
  std::lock_guard lock(textureMapMutex);
  textureMap.replacementMap.budgetBytes = bytes;
}

// Must be paired with releaseUse. Uses may overlap: the deletion queue is emptied there only when
// the count returns to 0, so textures waiting in it outlast every use still held.
void GuestTextureCache::acquireUse() {
  std::lock_guard lock(textureMapMutex);
  useCount += 1;
}

void GuestTextureCache::releaseUse() {
  std::lock_guard lock(textureMapMutex);
  useCount -= 1;
  if (useCount == 0) {
    textureMap.deletionQueue.clear();
  }
}

// The pointer is borrowed: the map keeps ownership, and the lock ends with the call. An index
// beyond the slots gives null.
Texture* GuestTextureCache::entryAt(uint32_t index) {
  std::lock_guard lock(textureMapMutex);
  return index < textureMap.slotCount() ? textureMap.slotTextures[index].get() : nullptr;
}

// Copies the bytes, so the caller may reuse its buffer as soon as this returns. With null bytes,
// byteCount is ignored and the request gets a one-texel placeholder for its TMEM texture.
void GuestTextureCache::requestUpload(uint64_t hash, uint64_t stamp, const uint8_t* bytes, uint32_t byteCount,
                                      uint32_t width, uint32_t height, uint32_t tlut, const TileDescriptor& tile,
                                      bool decodeTmem) {
  UploadRequest request;
  request.hash = hash;
  request.stamp = stamp;
  request.width = width;
  request.height = height;
  request.tlut = tlut;
  request.tile = tile;
  if (bytes != nullptr) {
    request.tmemBytes.assign(bytes, bytes + byteCount);
  }
  request.decodeTmem = decodeTmem;
  {
    std::lock_guard lock(uploadMutex);
    uploadQueue.push_back(std::move(request));
  }
  uploadCondition.notify_all();
}

// Waits until the whole queue is empty, including requests other threads add meanwhile. Pending
// stream results don't hold it up, so a replacement may still arrive later.
void GuestTextureCache::waitForUploads() {
  std::unique_lock lock(uploadMutex);
  uploadDrainedCondition.wait(lock, [this] { return uploadQueue.empty(); });
}

bool GuestTextureCache::lookupTexture(uint64_t hash, uint64_t stamp, TextureLookup& result) {
  std::lock_guard lock(textureMapMutex);
  return textureMap.lookup(hash, stamp, result);
}

// The index is written on a miss too, so only the return value tells whether it means anything.
bool GuestTextureCache::lookupByHash(uint64_t hash, uint64_t stamp, uint32_t& index) {
  TextureLookup result;
  const bool found = lookupTexture(hash, stamp, result);
  index = result.index;
  return found;
}

bool GuestTextureCache::evictStaleTextures(uint64_t current, std::vector<uint64_t>& evictedHashes) {
  std::lock_guard lock(textureMapMutex);
  return textureMap.evictStaleTextures(current, evictedHashes);
}

// Compares the hash as given and converts nothing: for a pack keyed by an older hash version, the
// caller has to pass the hash of that version.
bool GuestTextureCache::hasReplacement(uint64_t hash) {
  std::lock_guard lock(textureMapMutex);
  const auto& resolved = textureMap.replacementMap.packResolved;
  return std::any_of(resolved.rbegin(), resolved.rend(), [hash](const auto& pack) { return pack.count(hash) != 0; });
}

TextureMemoryStatistics GuestTextureCache::memoryStatistics() {
  std::lock_guard lock(textureMapMutex);
  const ReplacementMap& map = textureMap.replacementMap;
  return {map.usedBytes, map.cachedBytes, map.budgetBytes};
}

// Everything is copied under one lock, so pointers, versions and free slots all belong to the
// generation stored with them. The textures are copied as plain pointers, which do not keep them
// alive.
void GuestTextureCache::copyTextureTable(TextureTableCopy& copy) {
  std::lock_guard lock(textureMapMutex);
  copy.slotVersions = textureMap.slotVersions;
  copy.slotTextures.resize(textureMap.slotCount());
  for (uint32_t i = 0; i < textureMap.slotCount(); ++i) {
    copy.slotTextures[i] = textureMap.slotTextures[i].get();
  }
  copy.slotReplacements.assign(textureMap.slotReplacements.begin(), textureMap.slotReplacements.end());
  copy.freeSlots = textureMap.freeSlots;
  copy.version = textureMap.generation;
  copy.replacementsEnabled = textureMap.replacementsEnabled;
}

uint32_t GuestTextureCache::slotCount() {
  std::lock_guard lock(textureMapMutex);
  return textureMap.slotCount();
}

// Null means either that the slot has no replacement or that it does not exist.
Texture* GuestTextureCache::replacementInSlot(uint32_t slot) {
  std::lock_guard lock(textureMapMutex);
  return slot < textureMap.slotCount() ? textureMap.slotReplacements[slot] : nullptr;
}

size_t GuestTextureCache::deletionQueueSize() {
  std::lock_guard lock(textureMapMutex);
  return textureMap.deletionQueue.size();
}

// Adds at most one check, from the last pack that knows the texture: if packs 0 and 2 both have
// it, pack 2 wins. A nonzero onlyHash limits the search to packs for which the texture's hash
// equals it. The caller must hold textureMapMutex, since the packs' tables are read without
// locking here.
void GuestTextureCache::findReplacement(uint64_t hash, uint32_t width, uint32_t height, uint32_t tlut,
                                        const TileDescriptor& tile, const std::vector<uint8_t>& tmemBytes,
                                        bool decodeTmem, std::vector<ReplacementCheck>& checks, uint64_t onlyHash) {
  const ReplacementMap& map = textureMap.replacementMap;
  // One slot for each version from 0 to the current one, so that packs sharing a version share one
  // computation. Newer versions are skipped in both loops, as they would index past the array.
  uint64_t versionHashes[kCurrentHashVersion + 1] = {};
  for (const uint32_t version : map.hashVersions) {
    if (version > kCurrentHashVersion) {
      continue;
    }
    // The request's own hash serves for the current version. An older one is computed from the
    // bytes only when all 4096 are there, because computeTmemHash expects the full image;
    // otherwise the request's hash stands in for it.
    const bool recompute = decodeTmem && version < kCurrentHashVersion && tmemBytes.size() >= kTmemBytes;
    versionHashes[version] = recompute ? computeTmemHash(tmemBytes.data(), tile, static_cast<uint16_t>(width),
                                                         static_cast<uint16_t>(height), tlut, version)
                                       : hash;
  }
  const size_t packs = std::min(map.packResolved.size(), map.packHashVersions.size());
  // Testing before decrementing lets the unsigned counter run down to 0 without wrapping: three
  // packs are visited as 2, 1, 0, and no packs at all skip the loop.
  for (size_t pack = packs; pack-- > 0;) {
    const uint32_t version = map.packHashVersions[pack];
    if (version > kCurrentHashVersion) {
      continue;
    }
    const uint64_t h = versionHashes[version];
    if (onlyHash != 0 && onlyHash != h) {
      continue;
    }
    const auto found = map.packResolved[pack].find(h);
    if (found != map.packResolved[pack].end()) {
      checks.push_back(found->second);
      return;
    }
  }
}

void GuestTextureCache::uploadThreadLoop() {
  pthread_setname_np(pthread_self(), "Vyre Texture");
  while (uploadPass()) {
  }
}

// Sleeps until there is work or the cache shuts down. False means shutdown with nothing left to
// do; while work remains, the result is true even after the stop flag is set.
bool GuestTextureCache::takePassWork(std::vector<UploadRequest>& batch, std::vector<ReplacementCheck>& checks,
                                     std::vector<StreamResult>& results) {
  std::unique_lock lock(uploadMutex);
  uploadCondition.wait(lock, [this] {
    return !uploadThreadRunning || !uploadQueue.empty() || !replacementChecks.empty() || !streamResults.empty();
  });
  if (uploadQueue.empty() && replacementChecks.empty() && streamResults.empty()) {
    return false;
  }
  // The queue stays as it is until the textures are in the map, so that a wait for
  // uploads ends only then.
  batch = uploadQueue;
  checks = std::move(replacementChecks);
  // A moved-from vector has no specified content, so it is cleared to make sure the next wait
  // doesn't see old checks.
  replacementChecks.clear();
  results = std::move(streamResults);
  streamResults.clear();
  return true;
}

// Request i of a batch uses buffer i and descriptor set i. Both lists grow to the largest batch so
// far and are reused by later passes, which works because a pass waits for the GPU before it ends.
void GuestTextureCache::growUploadResources(size_t uploads) {
  while (tmemUploadBuffers.size() < uploads) {
    std::lock_guard lock(uploadPoolMutex);
    RenderBufferSpec bufferSpec;
    bufferSpec.size = kTmemBytes;
    bufferSpec.heapKind = RenderHeapKind::UPLOAD;
    tmemUploadBuffers.push_back(uploadPool->createBuffer(bufferSpec));
  }
  while (uploadDescriptorSets.size() < uploads) {
    auto set = std::make_unique<DescriptorLayoutSpec>();
    set->addTextureAndStorage();
    set->create(directWorker->device);
    uploadDescriptorSets.push_back(std::move(set));
  }
}

// Returns one record for each request in batch order, so index i means the same texture in the
// later steps. The work is split into two loops so that a single barrier call can prepare all the
// textures before the first copy is recorded.
GuestTextureCache::NewTextures GuestTextureCache::recordTmemCopies(
    std::vector<UploadRequest>& batch, RenderCommandList& copyList,
    std::vector<RenderTextureTransition>& decodeBarriers) {
  RenderDevice* directDevice = directWorker->device;
  RenderDevice* copyDevice = copyWorker->device;
  std::vector<RenderTextureTransition> copyBarriers;
  NewTextures newTextures;
  for (size_t i = 0; i < batch.size(); ++i) {
    UploadRequest& request = batch[i];
    auto record = std::make_unique<Texture>();
    record->creationStamp = request.stamp;
    record->format = RenderPixelFormat::R8_UINT;
    record->width = request.width;
    record->height = request.height;
    // One texel per byte. With no bytes the width is 1, since a texture cannot have a width of 0.
    const uint32_t tmemWidth = request.tmemBytes.empty() ? 1 : static_cast<uint32_t>(request.tmemBytes.size());
    record->tmemTexture = copyDevice->createTexture(
        RenderTextureDesc(RenderTextureDimension::TEXTURE_1D, tmemWidth, 1, 1, 1, RenderPixelFormat::R8_UINT));
    record->tmemTexture->setName("Texture Cache TMEM #" + std::to_string(tmemTextureNames++));
    record->tile = request.tile;
    record->tlut = request.tlut;
    record->decodeTmem = request.decodeTmem;
    if (!request.tmemBytes.empty()) {
      void* mapped = tmemUploadBuffers[i]->map();
      if (mapped != nullptr) {
        // Limited to the size of the staging buffer; the copy region below uses the same limit.
        std::memcpy(mapped, request.tmemBytes.data(), std::min<size_t>(request.tmemBytes.size(), kTmemBytes));
        tmemUploadBuffers[i]->unmap();
      }
    }
    copyBarriers.push_back({record->tmemTexture.get(), RenderTextureState::COPY_DEST});
    // From here on the request's own byte vector is empty. The copy loop below and the replacement
    // search therefore read the bytes from the record.
    record->tmemBytes = std::move(request.tmemBytes);
    newTextures.emplace_back(request.hash, std::move(record));
  }
  if (!copyBarriers.empty()) {
    copyList.barriers(RenderStageMask::COPY, nullptr, 0, copyBarriers.data(),
                      static_cast<uint32_t>(copyBarriers.size()));
  }
  for (size_t i = 0; i < batch.size(); ++i) {
    const UploadRequest& request = batch[i];
    Texture& record = *newTextures[i].second;
    if (!record.tmemBytes.empty()) {
      const uint32_t bytes = static_cast<uint32_t>(std::min<size_t>(record.tmemBytes.size(), kTmemBytes));
      copyList.copyTextureRegion(RenderCopyLocation::Subresource(record.tmemTexture.get(), 0),
                                 RenderCopyLocation::PlacedFootprint(tmemUploadBuffers[i].get(),
                                                                     RenderPixelFormat::R8_UINT, bytes, 1, 1, bytes, 0),
                                 0, 0, 0);
    }
    // Only collected here: recordDecodes issues these transitions on the direct queue's list,
    // which runs after the copies. Textures that received no bytes are included, as they too were
    // moved to the copy state.
    decodeBarriers.push_back({record.tmemTexture.get(), RenderTextureState::SHADER_READ});
    if (decodes(request)) {
      record.format = RenderPixelFormat::R8G8B8A8_UNORM;
      record.texture = directDevice->createTexture(RenderTextureDesc(
          RenderTextureDimension::TEXTURE_2D, request.width, request.height, 1, 1, RenderPixelFormat::R8G8B8A8_UNORM,
          RenderTextureUsage::STORAGE | RenderTextureUsage::UNORDERED_ACCESS));
      record.texture->setName("Texture Cache RGBA32 #" + std::to_string(decodedTextureNames++));
      RenderDescriptorSet* set = uploadDescriptorSets[i]->descriptorSet();
      set->setTexture(kDecodeTmemIndex, record.tmemTexture.get(), RenderTextureState::SHADER_READ);
      set->setTexture(kDecodeRgba32Index, record.texture.get(), RenderTextureState::GENERAL);
      decodeBarriers.push_back({record.texture.get(), RenderTextureState::GENERAL});
    }
  }
  return newTextures;
}

void GuestTextureCache::findReplacementsOf(const std::vector<UploadRequest>& batch, const NewTextures& textures,
                                           std::vector<ReplacementCheck>& checks) {
  // The packs' tables change under the cache mutex only.
  std::lock_guard lock(textureMapMutex);
  for (size_t i = 0; i < batch.size(); ++i) {
    const UploadRequest& request = batch[i];
    const Texture& record = *textures[i].second;
    findReplacement(request.hash, request.width, request.height, request.tlut, request.tile, record.tmemBytes,
                    request.decodeTmem, checks, 0);
  }
}

// Decodes each eligible texture with one dispatch between two barrier calls: the first makes the
// copied bytes readable and the targets writable, the second makes the results readable for
// drawing.
void GuestTextureCache::recordDecodes(const std::vector<UploadRequest>& batch, const NewTextures& textures,
                                      RenderCommandList& directList,
                                      const std::vector<RenderTextureTransition>& decodeBarriers,
                                      std::vector<RenderTextureTransition>& finalBarriers) {
  if (!decodeBarriers.empty()) {
    directList.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, decodeBarriers.data(),
                        static_cast<uint32_t>(decodeBarriers.size()));
  }
  const BuiltinPipeline& decode = shaderLibrary->textureDecode;
  for (size_t i = 0; i < batch.size(); ++i) {
    const UploadRequest& request = batch[i];
    if (!decodes(request)) {
      continue;
    }
    TextureDecodeCB constants;
    constants.Resolution[0] = request.width;
    constants.Resolution[1] = request.height;
    constants.fmt = request.tile.fmt;
    constants.siz = request.tile.siz;
    // Tile addresses and row lengths count 8-byte words, while the shader gets bytes: a tmem of
    // 256 becomes 2048, and a line of 8 becomes 64.
    constants.address = uint32_t{request.tile.tmem} * 8;
    constants.stride = uint32_t{request.tile.line} * 8;
    constants.tlut = request.tlut;
    constants.palette = request.tile.palette;
    directList.setPipeline(decode.pipeline.get());
    directList.setComputePipelineLayout(decode.layout.get());
    directList.setComputePushConstants(0, &constants);
    directList.setComputeDescriptorSet(uploadDescriptorSets[i]->descriptorSet(), 0);
    // One group covers 8 x 8 texels, rounded up so that partial blocks at the edges are decoded
    // too: 20 x 9 texels take 3 x 2 groups.
    directList.dispatch((request.width + 7) / 8, (request.height + 7) / 8, 1);
    finalBarriers.push_back({textures[i].second->texture.get(), RenderTextureState::SHADER_READ});
  }
  // The list may already hold transitions for replacement images from earlier steps of the pass,
  // so it can have entries even when nothing was decoded.
  if (!finalBarriers.empty()) {
    directList.barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, finalBarriers.data(),
                        static_cast<uint32_t>(finalBarriers.size()));
  }
}

// Textures go in before the attachments, so that a replacement found in this pass can be applied
// to a texture that is itself new.
void GuestTextureCache::enterIntoMap(NewTextures& textures, std::vector<ReplacementAttachment>& attachments,
                                     uint64_t packGeneration) {
  std::lock_guard lock(textureMapMutex);
  for (auto& [hash, record] : textures) {
    // Read before the call below, because the record is moved away there and the order in which
    // arguments are evaluated is not fixed.
    const uint64_t stamp = record->creationStamp;
    textureMap.add(hash, stamp, std::move(record));
  }
  // Attachments of packs replaced meanwhile are dropped with them.
  if (packGeneration != textureMap.replacementMap.packGeneration) {
    attachments.clear();
  }
  for (const ReplacementAttachment& attachment : attachments) {
    textureMap.applyReplacement(attachment.hash, attachment.replacement, attachment.shift == ReplacementShift::Half,
                                attachment.counted);
  }
  // Comes after the attachments, so their memory counts towards the budget. The deletion queue is
  // handed over to receive what is evicted, and releaseUse empties it with the last use.
  textureMap.replacementMap.evictOverBudget(textureMap.deletionQueue);
}

// Runs one batch from queue to map, and returns false only when the thread should end.
bool GuestTextureCache::uploadPass() {
  std::vector<UploadRequest> batch;
  std::vector<ReplacementCheck> checks;
  std::vector<StreamResult> results;
  if (!takePassWork(batch, checks, results)) {
    return false;
  }
  // Dropping the packs waits for a pass in progress, so nothing the pass records or
  // attaches goes while it runs.
  std::lock_guard pass(uploadPassMutex);
  std::vector<RenderTextureTransition> decodeBarriers, finalBarriers;
  registerStreamResults(results, checks, finalBarriers);
  // Stream results can be registered without leaving any GPU work. Nothing needs submitting then,
  // and with an empty batch there are no requests to take off the queue.
  if (batch.empty() && checks.empty() && finalBarriers.empty()) {
    return true;
  }
  growUploadResources(batch.size());

  // The copy queue stages the TMEM bytes and loads the images the checks need; the
  // direct queue decodes once the copies signalled.
  RenderCommandList& copyList = *copyWorker->commandList;
  copyList.begin();
  NewTextures newTextures = recordTmemCopies(batch, copyList, decodeBarriers);
  // Has to follow recordTmemCopies, which moves the bytes to be hashed into the records.
  findReplacementsOf(batch, newTextures, checks);
  std::vector<ReplacementAttachment> attachments;
  uint64_t packGeneration = 0;
  resolveChecks(checks, copyList, attachments, finalBarriers, packGeneration);
  copyList.end();
  const RenderCommandList* copyLists[] = {&copyList};
  RenderCommandSemaphore* semaphore = uploadSemaphore.get();
  // Signals the semaphore that the direct queue waits on below. No fence is needed here: the
  // direct submission can't finish before the copies have, so its fence covers both.
  copyWorker->commandQueue->executeCommandLists(copyLists, 1, nullptr, 0, &semaphore, 1, nullptr);

  RenderCommandList& directList = *directWorker->commandList;
  directList.begin();
  recordDecodes(batch, newTextures, directList, decodeBarriers, finalBarriers);
  directList.end();
  const RenderCommandList* directLists[] = {&directList};
  directWorker->commandQueue->executeCommandLists(directLists, 1, &semaphore, 1, nullptr, 0,
                                                  directWorker->commandFence.get());
  // Once this returns, the GPU is done with the pass's staging buffers, descriptor sets and
  // command lists. Clearing or reusing them any earlier would pull them from under running work.
  directWorker->commandQueue->waitForCommandFence(directWorker->commandFence.get());
  replacementUploadBuffers.clear();
  passDiscards.clear();

  // Entered only after the GPU has finished, so a texture that a lookup finds has already been
  // decoded.
  enterIntoMap(newTextures, attachments, packGeneration);
  {
    std::lock_guard lock(uploadMutex);
    // New requests are added at the back, so the first batch.size() entries are still the ones
    // this pass handled: if 3 were taken and 2 arrived meanwhile, those 2 remain for the next
    // pass.
    uploadQueue.erase(uploadQueue.begin(), uploadQueue.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  }
  uploadDrainedCondition.notify_all();
  return true;
}

}  // namespace Vyre
