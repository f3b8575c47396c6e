// The texture cache's replacement packs: loading and dropping them, re-matching the
// cached textures, streaming their images, the pack side of an upload pass, and the
// edits and saving of a single folder pack's database.

#include <cstdio>

#include "vyre/textures/database_file.h"
#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/low_mip_textures.h"
#include "vyre/textures/replacement_image.h"

namespace Vyre {

// Replaces the loaded packs. packOperationMutex is held throughout, so loads and drops run one
// after another. The old packs go first, so a false return, when some pack cannot be opened,
// leaves none loaded. A low mip cache that is refused is only reported and does not fail the load.
bool GuestTextureCache::loadPacks(const std::vector<PackEntry>& packs) {
  std::lock_guard operation(packOperationMutex);
  dropPacksLocked();
  // The disk is read before the cache mutex is taken, so lookups and uploads go on.
  std::optional<OpenedPacks> opened = openPacks(packs);

  std::lock_guard lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  // Set even when opening failed; editable is still false from the drop, so saveDatabase refuses
  // to write to these paths.
  map.packs = packs;
  if (!opened)
    return false;

  RenderDevice* device = copyWorker->device;
  // Declared outside the loop because the recorded copies read from these buffers until the fence
  // wait below has returned.
  std::vector<std::unique_ptr<RenderBuffer>> stagingBuffers;
  uint64_t lowMipBytes = 0;
  packCommandList->begin();
  // Runs from the last pack to the first because loadLowMipCache passes over paths already held:
  // if packs 0 and 1 both have a path, pack 1 is read first and its texture stays.
  for (size_t i = opened->packs.size(); i-- > 0;) {
    const std::vector<uint8_t>& file = opened->packs[i].lowMipCache;
    if (file.empty())
      continue;
    if (!loadLowMipCache(device, packCommandList.get(), file, stagingBuffers.emplace_back(), map.lowMipTextures,
                         lowMipBytes))
      fprintf(stderr, "Failed to load low mip cache.\n");
  }
  packCommandList->end();
  if (!map.lowMipTextures.empty()) {
    const RenderCommandList* lists[] = {packCommandList.get()};
    copyWorker->commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, packFence.get());
    copyWorker->commandQueue->waitForCommandFence(packFence.get());
    map.usedBytes += lowMipBytes;
    map.cachedBytes += lowMipBytes;
  }

  map.hashVersions = opened->hashVersions;
  map.editable = opened->editable;
  map.database = std::move(opened->database);
  // The per-pack vectors share one index, the pack's position in the list, which requests, checks
  // and results carry as packIndex.
  map.packPendingTextures.assign(opened->packs.size(), {});
  for (OpenedPack& pack : opened->packs) {
    map.packFileSystems.push_back(std::move(pack.fileSystem));
    map.packResolved.push_back(std::move(pack.resolved));
    map.packHashVersions.push_back(pack.hashVersion);
    map.packRequestedPaths.push_back(std::move(pack.requestedPaths));
  }
  // Raised before the preloads are made, so that their results carry the number
  // registerStreamResults will compare with.
  ++map.packGeneration;

  std::vector<StreamRequest> preloads;
  for (uint32_t pack = 0; pack < map.packRequestedPaths.size(); ++pack) {
    // These paths already stand in packRequestedPaths, so resolveChecks will not queue a second
    // request for them.
    for (const std::string& path : map.packRequestedPaths[pack])
      preloads.push_back({pack, path, true, map.packGeneration, map.packFileSystems[pack]});
  }
  if (!preloads.empty()) {
    streamer->queue(std::move(preloads));
    // The stream threads never take the cache mutex, so they finish meanwhile.
    streamer->waitForStreamIdle(false);
  }
  // Textures cached before the load are matched against the new packs here; without this they
  // would keep their lack of a replacement.
  refreshReplacements(true, 0);
  return true;
}

bool GuestTextureCache::loadPackFolder(const PackEntry& pack) { return loadPacks({pack}); }

void GuestTextureCache::dropPacks() {
  std::lock_guard operation(packOperationMutex);
  dropPacksLocked();
}

// The caller holds packOperationMutex. The stream threads are waited for before the other locks
// are taken, since they need uploadMutex to deliver. uploadMutex is released again before
// textureMapMutex is taken, because elsewhere the two nest the other way round, with
// textureMapMutex outside.
void GuestTextureCache::dropPacksLocked() {
  streamer->waitForStreamIdle(true);
  std::lock_guard pass(uploadPassMutex);
  streamer->resetStatistics();
  {
    std::lock_guard lock(uploadMutex);
    streamResults.clear();  // no GPU work references them yet
  }
  std::lock_guard lock(textureMapMutex);
  TextureMap& textures = textureMap;
  for (uint32_t slot = 0; slot < textures.slotCount(); ++slot) {
    if (textures.slotReplacements[slot] == nullptr)
      continue;
    // The slots hold plain pointers, so they are cleared under the same lock that hands the
    // textures to deletionQueue below. The version rises just for slots that lose a replacement.
    textures.slotReplacements[slot] = nullptr;
    textures.slotReplacementHalfShift[slot] = false;
    textures.slotReplacementCounted[slot] = false;
    textures.slotReplacementScales[slot] = {1.0f, 1.0f};
    textures.slotVersions[slot] += 1;
  }
  textures.generation += 1;
  ReplacementMap& map = textures.replacementMap;
  for (auto& [key, loaded] : map.loadedReplacements)
    textures.deletionQueue.push_back(std::move(loaded.texture));
  for (auto& [path, lowMip] : map.lowMipTextures)
    textures.deletionQueue.push_back(std::move(lowMip.texture));
  map.loadedReplacements.clear();
  map.replacementByTexture.clear();
  map.idleReplacements.clear();
  map.lowMipTextures.clear();
  map.packs.clear();
  map.hashVersions.clear();
  map.packFileSystems.clear();
  map.packResolved.clear();
  map.packHashVersions.clear();
  map.packRequestedPaths.clear();
  map.packPendingTextures.clear();
  map.usedBytes = 0;
  map.cachedBytes = 0;
  map.editable = false;
  map.database = TextureDatabase();
  // Makes work in flight for the old packs stale: a result stamped 4 that is registered after this
  // has made the number 5 is let go, even if its pack index is valid again.
  ++map.packGeneration;
}

// Called with textureMapMutex held. It attaches nothing itself: it runs findReplacement over the
// filled slots with replacementChecks and wakes the waiters. clearChecks throws away checks queued
// for earlier packs; the edits pass false, so checks already waiting are kept.
void GuestTextureCache::refreshReplacements(bool clearChecks, uint64_t onlyHash) {
  {
    std::lock_guard lock(uploadMutex);
    if (clearChecks)
      replacementChecks.clear();
    for (uint32_t slot = 0; slot < textureMap.slotCount(); ++slot) {
      const Texture* texture = textureMap.slotTextures[slot].get();
      if (texture == nullptr)
        continue;
      findReplacement(textureMap.slotHashes[slot], texture->width, texture->height, texture->tlut, texture->tile,
                      texture->tmemBytes, texture->decodeTmem, replacementChecks, onlyHash);
    }
  }
  uploadCondition.notify_all();
}

void GuestTextureCache::waitForStreamIdle(bool clear) { streamer->waitForStreamIdle(clear); }

uint64_t GuestTextureCache::averageStreamLoadTime() { return streamer->averageStreamLoadTime(); }

// The worker number picks the worker's own command list and staging buffer, so no lock is needed
// while decoding. Waiting for the GPU before delivery means the texture's copy is complete and the
// staging buffer is free for the next request. An image that does not decode is neither submitted
// nor delivered.
void GuestTextureCache::decodeStreamed(uint32_t worker, const StreamRequest& request,
                                       const std::vector<uint8_t>& bytes) {
  GpuWorker& gpu = *streamWorkers[worker];
  gpu.commandList->begin();
  std::unique_ptr<Texture> texture =
      decodeReplacementImage(gpu.device, gpu.commandList.get(), bytes, streamStagingBuffers[worker], request.path);
  gpu.commandList->end();
  if (texture == nullptr)
    return;
  gpu.submit();
  gpu.waitIdle();
  deliverStreamResult({std::move(texture), request.packIndex, request.path, request.preloaded, request.packGeneration});
}

// Takes uploadMutex and not textureMapMutex, which lets stream threads deliver while loadPacks
// holds the latter and waits for them.
void GuestTextureCache::deliverStreamResult(StreamResult result) {
  {
    std::lock_guard lock(uploadMutex);
    streamResults.push_back(std::move(result));
  }
  uploadCondition.notify_all();
}

// Makes arrived images findable and moves the checks parked for them into checks, where
// resolveChecks can attach them because findLoaded now succeeds. Nothing is attached here.
void GuestTextureCache::registerStreamResults(std::vector<StreamResult>& results, std::vector<ReplacementCheck>& checks,
                                              std::vector<RenderTextureTransition>& finalBarriers) {
  std::lock_guard lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  for (StreamResult& result : results) {
    // Results of packs dropped since, or of an image loaded meanwhile, are let go here:
    // no GPU work has used them.
    if (result.packGeneration != map.packGeneration || result.packIndex >= map.packPendingTextures.size() ||
        map.findLoaded(result.packIndex, result.path) != nullptr)
      continue;
    Texture* texture = result.texture.get();
    map.registerReplacement(std::move(result.texture), result.packIndex, result.path, !result.preloaded);
    // Preloaded images are added to both totals here; for the others registerReplacement gets true
    // as its last argument and nothing is added at this point.
    if (result.preloaded) {
      map.usedBytes += texture->memorySize;
      map.cachedBytes += texture->memorySize;
    }
    finalBarriers.push_back({texture->texture.get(), RenderTextureState::SHADER_READ});
    auto& pending = map.packPendingTextures[result.packIndex];
    // Several hashes can wait for one image: two textures replaced by the same file have two
    // entries under its path, and both are released together.
    const auto [first, last] = pending.equal_range(result.path);
    for (auto it = first; it != last; ++it)
      checks.push_back(it->second);
    pending.erase(first, last);
  }
  results.clear();
}

// Turns checks into attachments. An image already loaded is attached at once. A streamed one gets
// its low mip texture, if there is one, while the check is parked until the image arrives. Other
// operations load the file on the spot. The generation handed back is the one the attachments
// belong to, for comparison if the packs may have changed since.
void GuestTextureCache::resolveChecks(const std::vector<ReplacementCheck>& checks, RenderCommandList& copyList,
                                      std::vector<ReplacementAttachment>& attachments,
                                      std::vector<RenderTextureTransition>& finalBarriers, uint64_t& generation) {
  std::vector<uint8_t> bytes;
  std::unique_lock lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  generation = map.packGeneration;
  // The generation is compared on each turn because the load below releases the lock; once it
  // differs, the remaining checks are passed over.
  for (const ReplacementCheck& check : checks) {
    // A check made before the packs changed names a pack or an entry that is gone.
    if (map.packGeneration != generation || check.packIndex >= map.packResolved.size())
      continue;
    // The path is compared as well as the hash, since addReplacement can give a hash another file
    // while a check for the old one is queued.
    const auto entry = map.packResolved[check.packIndex].find(check.hash);
    if (entry == map.packResolved[check.packIndex].end() || entry->second.relativePath != check.relativePath)
      continue;
    Texture* texture = map.findLoaded(check.packIndex, check.relativePath);
    Texture* lowMip = nullptr;
    if (texture == nullptr && check.resolvedOperation == ReplacementOperation::Stream) {
      if (auto found = map.lowMipTextures.find(check.relativePath); found != map.lowMipTextures.end()) {
        lowMip = found->second.texture.get();
        // The barrier out of COPY_DEST is needed once per texture, however many checks use it.
        if (!found->second.transitioned) {
          finalBarriers.push_back({lowMip->texture.get(), RenderTextureState::SHADER_READ});
          found->second.transitioned = true;
        }
      }
      // insert reports true for the first check of a path only, so a second hash with the same
      // image is parked below without another read.
      if (map.packRequestedPaths[check.packIndex].insert(check.relativePath).second) {
        streamer->queue({check.packIndex, check.relativePath, false, generation, map.packFileSystems[check.packIndex]});
      }
      // registerStreamResults takes the check out again when the image is in.
      map.packPendingTextures[check.packIndex].emplace(check.relativePath, check);
      texture = lowMip;
    } else if (texture == nullptr) {
      // Loaded now, holding up this pass: read outside the cache mutex.
      const std::shared_ptr<FileSystem> fileSystem = map.packFileSystems[check.packIndex];
      lock.unlock();
      const bool read = loadPackFile(*fileSystem, check.relativePath, kMaxReplacementFileSize, bytes);
      std::unique_ptr<Texture> loaded;
      if (read) {
        // The copy is only recorded in copyList, so its staging buffer is kept in a member and
        // outlives this call.
        loaded = decodeReplacementImage(copyWorker->device, &copyList, bytes, replacementUploadBuffers.emplace_back(),
                                        check.relativePath);
      }
      lock.lock();
      if (loaded == nullptr)
        continue;
      if (map.packGeneration != generation) {
        passDiscards.push_back(std::move(loaded));  // its copy is recorded: kept to the pass's end
        continue;
      }
      texture = loaded.get();
      // A preloaded image that was not loaded yet is still one: never evicted.
      const bool preload = check.resolvedOperation == ReplacementOperation::Preload;
      map.registerReplacement(std::move(loaded), check.packIndex, check.relativePath, !preload);
      if (preload) {
        map.usedBytes += texture->memorySize;
        map.cachedBytes += texture->memorySize;
      }
      finalBarriers.push_back({texture->texture.get(), RenderTextureState::SHADER_READ});
    }
    if (texture != nullptr) {
      // Preloaded and low mip textures are attached uncounted: the first are never evicted and the
      // second are not registered as replacements. A check with neither image nor low mip attaches
      // nothing.
      const bool counted = check.resolvedOperation != ReplacementOperation::Preload && texture != lowMip;
      attachments.push_back({check.hash, texture, check.resolvedShift, counted});
    }
  }
}

// Runs an edit of the database defaults under textureMapMutex, so change must not take that mutex.
// editable is set just for a single folder pack, which is why index 0 is enough. The refresh lets
// cached textures pick up the newly resolved values.
template <typename Change>
void GuestTextureCache::editDefault(Change&& change) {
  std::lock_guard lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  if (!map.editable)
    return;
  change(map.database, map.packResolved[0]);
  refreshReplacements(false, 0);
}

// An entry's own operation is left as it is; the resolved one is worked out again from it and the
// new default.
void GuestTextureCache::setDefaultOperation(ReplacementOperation operation) {
  editDefault([operation](TextureDatabase& database, ReplacementResolvedMap& resolved) {
    database.configuration.defaultOperation = operation;
    resolveOperationsAgain(database, resolved);
  });
}

void GuestTextureCache::setDefaultShift(ReplacementShift shift) {
  editDefault([shift](TextureDatabase& database, ReplacementResolvedMap& resolved) {
    database.configuration.defaultShift = shift;
    resolveShiftsAgain(database, resolved);
  });
}

void GuestTextureCache::removeUnusedEntries() {
  std::lock_guard lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  // The qualifier is needed because the member of the same name hides the free function. The
  // resolved map is unchanged, so no refresh follows.
  if (map.editable)
    Vyre::removeUnusedEntries(map.database, map.packResolved[0]);
}

// Gives a hash a file of the pack and queues it for attachment. Both waits come before
// textureMapMutex is taken, because registering and resolving need that mutex and could not finish
// while it is held here. A file that cannot be read or decoded returns false with the database
// unchanged.
bool GuestTextureCache::addReplacement(uint64_t hash, const std::string& path, ReplacementShift shift) {
  waitForStreamIdle(false);
  waitForUploads();
  std::lock_guard lock(textureMapMutex);
  ReplacementMap& map = textureMap.replacementMap;
  if (!map.editable)
    return false;
  std::vector<uint8_t> bytes;
  if (!loadPackFile(*map.packFileSystems[0], path, kMaxReplacementFileSize, bytes))
    return false;
  const std::string normalised = normalizedPath(path);
  Texture* loaded = map.findLoaded(0, normalised);
  std::unique_ptr<Texture> decoded;
  std::unique_ptr<RenderBuffer> staging;
  // An image already loaded for another hash is shared. Otherwise it is decoded here, and the
  // fence wait lets the local staging buffer go at return.
  if (loaded == nullptr) {
    packCommandList->begin();
    decoded = decodeReplacementImage(copyWorker->device, packCommandList.get(), bytes, staging, path);
    packCommandList->end();
    if (decoded == nullptr)
      return false;
    const RenderCommandList* lists[] = {packCommandList.get()};
    copyWorker->commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, packFence.get());
    copyWorker->commandQueue->waitForCommandFence(packFence.get());
  }
  // The database holds the path without its extension, while the resolved entry below keeps the
  // full normalised path that findLoaded is keyed by.
  const ReplacementTexture texture{
      removeKnownExtension(normalised), {formatHash64(hash), ""}, ReplacementOperation::Auto, shift};
  map.database.storeTexture(texture);
  const ReplacementMapEntry entry{0,
                                  hash,
                                  normalised,
                                  map.database.resolveOperation(texture.path, ReplacementOperation::Auto),
                                  ReplacementOperation::Auto,
                                  map.database.resolveShift(texture.path, shift),
                                  shift};
  map.packResolved[0][hash] = entry;
  {
    std::lock_guard upload(uploadMutex);
    // A new image takes the route of a streamed one: a result plus a parked check, which
    // registerStreamResults joins. For a loaded image no result will come, so its check is queued
    // directly.
    if (decoded != nullptr) {
      streamResults.push_back({std::move(decoded), 0, normalised, false, map.packGeneration});
      map.packPendingTextures[0].emplace(normalised, entry);
    } else {
      replacementChecks.push_back(entry);
    }
  }
  uploadCondition.notify_all();
  return true;
}

// Edits a copy of the stored entry and hands it to updateReplacement. A hash for which the
// database gives no entry hash is left alone, so an edit does not create entries.
template <typename Change>
void GuestTextureCache::editEntry(uint64_t hash, Change&& change) {
  std::lock_guard lock(textureMapMutex);
  const ReplacementMap& map = textureMap.replacementMap;
  if (!map.editable)
    return;
  ReplacementTexture texture = map.database.getTexture(hash);
  if (texture.hashes.vyre.empty())
    return;
  change(texture);
  updateReplacement(hash, texture);
}

void GuestTextureCache::setReplacementOperation(uint64_t hash, ReplacementOperation operation) {
  editEntry(hash, [operation](ReplacementTexture& texture) { texture.operation = operation; });
}

void GuestTextureCache::setReplacementShift(uint64_t hash, ReplacementShift shift) {
  editEntry(hash, [shift](ReplacementTexture& texture) { texture.shift = shift; });
}

// Expects textureMapMutex held and an editable pack. The database takes the change even if the
// hash has no resolved file; in that case no texture can be affected and the refresh is skipped.
void GuestTextureCache::updateReplacement(uint64_t hash, const ReplacementTexture& texture) {
  ReplacementMap& map = textureMap.replacementMap;
  map.database.storeTexture(texture);
  auto found = map.packResolved[0].find(hash);
  if (found == map.packResolved[0].end())
    return;
  ReplacementMapEntry& entry = found->second;
  entry.operation = texture.operation;
  entry.shift = texture.shift;
  entry.resolvedOperation = map.database.resolveOperation(entry.relativePath, entry.operation);
  entry.resolvedShift = map.database.resolveShift(entry.relativePath, entry.shift);
  refreshReplacements(false, hash);
}

// The mutex is held while the file is written, so an edit cannot change the database halfway
// through.
bool GuestTextureCache::saveDatabase() {
  std::lock_guard lock(textureMapMutex);
  const ReplacementMap& map = textureMap.replacementMap;
  if (!map.editable || map.packs.empty())
    return false;
  return saveDatabaseFile(map.database, map.packs[0].path);
}

}  // namespace Vyre
