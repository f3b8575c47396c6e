#pragma once

// The renderer's one texture cache: GPU textures made from the guest's TMEM, keyed by
// the TMEM hash, with the replacement images of the loaded packs. The State asks for
// uploads; the "Vyre Texture" upload thread copies the TMEM bytes to the GPU, decodes
// them with the texture-decode pipeline and enters them into the texture map once the
// GPU has finished; draws look them up by hash. Records leave the cache through a
// deletion queue that is emptied only when no recorded GPU work can still use them.
//
// Replacement packs: "Vyre Stream" threads load the images of preloaded and streamed
// replacements in the background; the upload thread registers them and applies them.
//
// Every operation takes the locks it needs itself; no caller holds one of the cache's
// mutexes. What each guards is written at its member; two are only ever taken in the
// order the members are listed (a pack operation, an upload pass, the cache mutex, then
// the upload queue's mutex or the streamer's own); the upload thread holds the pass
// mutex through a pass and at most one other at a time; the stream threads never take
// the cache mutex.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "vyre/gpu/gpu_worker.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/descriptor_layout.h"
#include "vyre/textures/texture_map.h"
#include "vyre/textures/texture_streaming.h"

namespace Vyre {

struct UploadRequest {
  uint64_t hash = 0;
  uint64_t stamp = 0;  // the requesting workload; the texture's creation stamp
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t tlut = 0;  // 0, 0x8000 RGBA16 palette, 0xC000 IA16 palette
  TileDescriptor tile;
  std::vector<uint8_t> tmemBytes;  // the whole TMEM image, or empty
  bool decodeTmem = false;
};

// The push constants of the texture-decode pipeline.
struct TextureDecodeCB {
  uint32_t Resolution[2] = {};
  uint32_t fmt = 0;
  uint32_t siz = 0;
  uint32_t address = 0;  // TMEM byte address
  uint32_t stride = 0;   // bytes per TMEM row
  uint32_t tlut = 0;
  uint32_t palette = 0;
};
static_assert(sizeof(TextureDecodeCB) == 32);

// What the framebuffer renderer copies of the texture map at the start of a workload.
struct TextureTableCopy {
  std::vector<uint32_t> slotVersions;
  std::vector<const Texture*> slotTextures;
  std::vector<const Texture*> slotReplacements;
  std::vector<uint32_t> freeSlots;
  uint32_t version = 0;
  bool replacementsEnabled = true;
};

// A replacement image a stream thread (or an edit) decoded, for the upload thread to
// register; one of another pack load than the current one is dropped.
struct StreamResult {
  std::unique_ptr<Texture> texture;
  uint32_t packIndex = 0;
  std::string path;
  bool preloaded = false;
  uint64_t packGeneration = 0;
};

// A replacement the upload thread applies to a cached texture at the end of its pass.
struct ReplacementAttachment {
  uint64_t hash = 0;
  Texture* replacement = nullptr;
  ReplacementShift shift = ReplacementShift::None;
  bool counted = false;
};

struct TextureMemoryStatistics {
  uint64_t usedBytes = 0;
  uint64_t cachedBytes = 0;
  uint64_t budgetBytes = 0;
};

class GuestTextureCache {
 public:
  GuestTextureCache(GpuWorker* directWorker, GpuWorker* copyWorker, uint32_t streamThreadCount,
                    const BuiltinShaderSet* shaderLibrary);
  ~GuestTextureCache();
  GuestTextureCache(const GuestTextureCache&) = delete;
  GuestTextureCache& operator=(const GuestTextureCache&) = delete;

  // One stream thread below 4 hardware threads, else a quarter of them.
  static uint32_t streamThreadCountFor(uint32_t hardwareThreads);
  // Two thirds of the dedicated video memory, at least 512 MiB.
  static uint64_t memoryBudgetFor(uint64_t dedicatedVideoMemory);

  void setMemoryBudget(uint64_t bytes);
  // Switched by the developer's action 3 (F4) on the Gfx Thread; nothing reads it.
  bool developerFlag = false;
  void acquireUse();
  // The release that gives back the last use frees the deletion queue.
  void releaseUse();
  Texture* entryAt(uint32_t index);

  // Queues an upload; the texture reaches lookups once the upload thread's pass ended.
  void requestUpload(uint64_t hash, uint64_t stamp, const uint8_t* bytes, uint32_t byteCount, uint32_t width,
                     uint32_t height, uint32_t tlut, const TileDescriptor& tile, bool decodeTmem);
  // Waits until the upload queue is empty (the textures are in the map).
  void waitForUploads();

  bool lookupTexture(uint64_t hash, uint64_t stamp, TextureLookup& result);
  bool lookupByHash(uint64_t hash, uint64_t stamp, uint32_t& index);
  bool evictStaleTextures(uint64_t current, std::vector<uint64_t>& evictedHashes);
  bool hasReplacement(uint64_t hash);
  TextureMemoryStatistics memoryStatistics();
  void copyTextureTable(TextureTableCopy& copy);
  uint32_t slotCount();
  // The replacement attached to a slot, or none.
  Texture* replacementInSlot(uint32_t slot);
  // The records waiting for the last use to end.
  size_t deletionQueueSize();

  // The packs: a load replaces every pack loaded before by the list, in which later
  // packs win; false (nothing loaded) when a pack cannot be opened. One folder alone
  // can be edited and saved.
  bool loadPacks(const std::vector<PackEntry>& packs);
  bool loadPackFolder(const PackEntry& pack);
  void dropPacks();
  void setDefaultOperation(ReplacementOperation operation);
  void setDefaultShift(ReplacementShift shift);
  void removeUnusedEntries();
  // Gives the texture of `hash` the image at `path` of the single folder pack.
  bool addReplacement(uint64_t hash, const std::string& path, ReplacementShift shift);
  void setReplacementOperation(uint64_t hash, ReplacementOperation operation);
  void setReplacementShift(uint64_t hash, ReplacementShift shift);
  bool saveDatabase();
  void waitForStreamIdle(bool clear);
  uint64_t averageStreamLoadTime();
  // Hands a decoded replacement image to the upload thread, which registers it in its
  // next pass unless its pack load has been replaced since.
  void deliverStreamResult(StreamResult result);
  // Calls `read` with the packs' tables, under the cache mutex; returns what it returns.
  template <typename Read>
  auto readReplacements(Read&& read) {
    std::lock_guard lock(textureMapMutex);
    return std::forward<Read>(read)(std::as_const(textureMap.replacementMap));
  }

 private:
  // The texture-decode set's descriptors: the TMEM texture and the decoded image.
  static constexpr uint32_t kDecodeTmemIndex = 0;
  static constexpr uint32_t kDecodeRgba32Index = 1;
  using NewTextures = std::vector<std::pair<uint64_t, std::unique_ptr<Texture>>>;

  void uploadThreadLoop();
  // A stream thread's image, decoded on its own queue and handed to the upload thread.
  void decodeStreamed(uint32_t worker, const StreamRequest& request, const std::vector<uint8_t>& bytes);
  // Takes the pack operation and the pass mutex itself; the caller holds neither.
  void dropPacksLocked();
  // Appends the check of the pack that replaces a texture (the last pack that names
  // one of its hash versions), when any does; onlyHash 0 takes any hash. The caller
  // holds the cache mutex.
  void findReplacement(uint64_t hash, uint32_t width, uint32_t height, uint32_t tlut, const TileDescriptor& tile,
                       const std::vector<uint8_t>& tmemBytes, bool decodeTmem, std::vector<ReplacementCheck>& checks,
                       uint64_t onlyHash);
  // Matches every cached texture against the packs again (onlyHash 0: any hash); the
  // caller holds the cache mutex.
  void refreshReplacements(bool clearChecks, uint64_t onlyHash);
  // Stores the entry and brings pack 0's replacement of the hash in line; the caller
  // holds the cache mutex.
  void updateReplacement(uint64_t hash, const ReplacementTexture& texture);
  // Changes a default of the single folder pack's database, or one member of one of
  // its entries, and re-matches the cached textures.
  template <typename Change>
  void editDefault(Change&& change);
  template <typename Change>
  void editEntry(uint64_t hash, Change&& change);

  // The steps of an upload pass.
  // Waits for work and takes it: the queued uploads (left queued until they are in the
  // map), the checks and the stream results. False when the cache is being torn down
  // and nothing was queued.
  bool takePassWork(std::vector<UploadRequest>& batch, std::vector<ReplacementCheck>& checks,
                    std::vector<StreamResult>& results);
  // The pack side: finished stream results registered (waking the textures that waited
  // for them), and the checks turned into attachments: images already loaded, low-mip
  // stand-ins with a stream request, or images loaded now.
  void registerStreamResults(std::vector<StreamResult>& results, std::vector<ReplacementCheck>& checks,
                             std::vector<RenderTextureTransition>& finalBarriers);
  void resolveChecks(const std::vector<ReplacementCheck>& checks, RenderCommandList& copyList,
                     std::vector<ReplacementAttachment>& attachments,
                     std::vector<RenderTextureTransition>& finalBarriers, uint64_t& generation);
  // A staging buffer and a decode descriptor set for each upload of the batch.
  void growUploadResources(size_t uploads);
  // A record per upload with its TMEM texture, the bytes staged and the copies into it
  // recorded, and the decoded image made for the decode.
  NewTextures recordTmemCopies(std::vector<UploadRequest>& batch, RenderCommandList& copyList,
                               std::vector<RenderTextureTransition>& decodeBarriers);
  void findReplacementsOf(const std::vector<UploadRequest>& batch, const NewTextures& textures,
                          std::vector<ReplacementCheck>& checks);
  void recordDecodes(const std::vector<UploadRequest>& batch, const NewTextures& textures,
                     RenderCommandList& directList, const std::vector<RenderTextureTransition>& decodeBarriers,
                     std::vector<RenderTextureTransition>& finalBarriers);
  // The textures entered into the map, the attachments of the pass's own pack load
  // applied, and the packs' images kept within the budget.
  void enterIntoMap(NewTextures& textures, std::vector<ReplacementAttachment>& attachments, uint64_t packGeneration);
  // One pass: everything queued so far copied, decoded, and entered into the map.
  // False when the cache is being torn down and nothing was queued.
  bool uploadPass();

  const BuiltinShaderSet* shaderLibrary;
  GpuWorker* directWorker;
  GpuWorker* copyWorker;

  // Orders the pack operations (loads, drops) of different callers; taken first.
  std::mutex packOperationMutex;
  // Held by the upload thread through a pass and by dropping the packs, so that nothing
  // a pass records or attaches goes while it runs: guards the pass's staging
  // (`tmemUploadBuffers`, `replacementUploadBuffers`, `uploadDescriptorSets`,
  // `passDiscards`) and the copy and direct workers' command lists.
  std::mutex uploadPassMutex;
  std::vector<std::unique_ptr<RenderBuffer>> tmemUploadBuffers;
  std::vector<std::unique_ptr<RenderBuffer>> replacementUploadBuffers;
  std::vector<std::unique_ptr<DescriptorLayoutSpec>> uploadDescriptorSets;
  // Images the pass loaded for packs dropped meanwhile: their copies are recorded, so
  // they stay until the pass's GPU work has ended.
  std::vector<std::unique_ptr<Texture>> passDiscards;
  std::unique_ptr<RenderCommandSemaphore> uploadSemaphore;

  // The cache mutex: guards the texture map (slots, versions, deletion queue and the
  // packs' tables, loaded images and budget), the use count, and the pack command list
  // with its fence.
  std::mutex textureMapMutex;
  TextureMap textureMap;
  int32_t useCount = 0;
  std::unique_ptr<RenderCommandList> packCommandList;
  std::unique_ptr<RenderCommandFence> packFence;

  // Guards what is handed to the upload thread: the upload queue, the replacement
  // checks, the stream results and the running flag; `uploadCondition` says work came,
  // `uploadDrainedCondition` that queued uploads reached the map.
  std::mutex uploadMutex;
  std::condition_variable uploadCondition;
  std::condition_variable uploadDrainedCondition;
  std::vector<UploadRequest> uploadQueue;
  std::vector<ReplacementCheck> replacementChecks;
  std::vector<StreamResult> streamResults;
  bool uploadThreadRunning = true;
  std::unique_ptr<std::thread> uploadThread;

  // Guards the staging pool's allocations.
  std::mutex uploadPoolMutex;
  std::unique_ptr<RenderPool> uploadPool;

  // The stream threads, each with its own copy queue ("Vyre Stream Worker") and the
  // staging buffer of the image it decoded last (each thread touches its own only).
  std::vector<std::unique_ptr<GpuWorker>> streamWorkers;
  std::vector<std::unique_ptr<RenderBuffer>> streamStagingBuffers;
  std::unique_ptr<TextureStreamer> streamer;
};

}  // namespace Vyre
