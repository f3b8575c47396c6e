/*
 * Turns the tiles of draw calls into texture hashes and asks the cache for each upload once.
 * CachedTextureResolver picks the kind of request: a known hash, the hash of a decoded tile, or
 * the hash of a raw range of TMEM. TextureRequestTracker remembers requested hashes in
 * requestedHashes until forgetEvicted drops them, so evictions must be passed on for a texture to
 * be uploaded again. While dumpFolder is set, tiles are also written out as images, each hash at
 * most once.
 */
#define XXH_STATIC_LINKING_ONLY
#include "vyre/textures/texture_request_tracker.h"

#include <xxhash.h>

#include <algorithm>
#include <system_error>

#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/texture_dumper.h"
#include "vyre/textures/tmem_hash.h"

namespace Vyre {

uint64_t TextureRequestTracker::requestTmemTexture(const uint8_t* tmem, const TileDescriptor& tile,
                                                   GuestTextureCache& cache, uint64_t stamp, uint16_t width,
                                                   uint16_t height, uint32_t tlut) {
  const uint64_t hash = computeTmemHash(tmem, tile, width, height, tlut, kCurrentHashVersion);
  if (requestedHashes.insert(hash).second) {
    cache.requestUpload(hash, stamp, tmem, kTmemBytes, width, height, tlut, tile, true);
  }
  // Stands outside the test for a first request, so textures uploaded before dumping began are
  // still dumped when they are drawn again.
  if (!dumpFolder.empty()) {
    dumpTexture(hash, tmem, tile, width, height, tlut);
  }
  return hash;
}

uint64_t TextureRequestTracker::requestRawTmemTexture(const uint8_t* tmem, const TileDescriptor& tile,
                                                      GuestTextureCache& cache, uint64_t stamp, uint16_t rawOffset,
                                                      uint16_t rawSize, uint16_t width, uint16_t height,
                                                      uint32_t tlut) {
  // The range never reaches past the image.
  const uint32_t offset = std::min<uint32_t>(rawOffset, kTmemBytes);
  // Cuts the range at the end of TMEM: offset 3968 with size 256 leaves 128 bytes, and an offset
  // at or past the end leaves none.
  const uint32_t size = std::min<uint32_t>(rawSize, kTmemBytes - offset);
  XXH3_state_t stream;
  XXH3_INITSTATE(&stream);
  XXH3_64bits_reset(&stream);
  XXH3_64bits_update(&stream, tmem + offset, size);
  // Offset and size go in as requested, before the cut, so equal bytes from different ranges get
  // different hashes.
  XXH3_64bits_update(&stream, &rawOffset, 2);
  XXH3_64bits_update(&stream, &rawSize, 2);
  const uint64_t hash = XXH3_64bits_digest(&stream);
  if (requestedHashes.insert(hash).second) {
    cache.requestUpload(hash, stamp, tmem, kTmemBytes, width, height, 0, TileDescriptor{}, false);
  }
  // Sizes that the conversion refuses are stopped here, before dumpTexture would use up a number
  // and mark the hash as dumped.
  if (!dumpFolder.empty() && width >= 1 && width <= 4096 && height >= 1 && height <= 4096) {
    dumpTexture(hash, tmem, tile, width, height, tlut);
  }
  return hash;
}

void TextureRequestTracker::requestKnownTexture(GuestTextureCache& cache, uint64_t stamp, uint16_t width,
                                                uint16_t height, uint64_t hash) {
  if (requestedHashes.insert(hash).second) {
    // The caller already has the hash, so there are no TMEM bytes to pass along.
    cache.requestUpload(hash, stamp, nullptr, 0, width, height, 0, TileDescriptor{}, false);
  }
}

void TextureRequestTracker::forgetEvicted(const std::vector<uint64_t>& evictedHashes) {
  for (const uint64_t hash : evictedHashes) {
    requestedHashes.erase(hash);
  }
}

void TextureRequestTracker::startDumping(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return;
  }
  // Numbering goes on after the highest dump found: with 000007 and 000012 in the folder, the next
  // is 13, as dumpTexture counts up before it writes. Names that do not parse are ignored.
  uint32_t highest = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (!it->is_regular_file(kindError) || it->path().extension() != ".png") {
      continue;
    }
    if (const std::optional<DumpName> name = parseDumpName(it->path())) {
      dumpedHashes.insert(name->hash);
      highest = std::max(highest, name->number);
    }
  }
  // Never lowered, so switching to an emptier folder does not repeat numbers.
  dumpCounter = std::max(dumpCounter, highest);
  dumpsWritten = 0;
  // Set last, since a folder that is not empty is what turns dumping on.
  dumpFolder = folder;
}

void TextureRequestTracker::dumpTexture(uint64_t hash, const uint8_t* tmem, const TileDescriptor& tile, uint16_t width,
                                        uint16_t height, uint32_t tlut) {
  // The hash is marked before the write, so a texture that fails is not tried again at every draw.
  // Its number stays used, which can leave gaps.
  if (!dumpedHashes.insert(hash).second) {
    return;
  }
  dumpCounter += 1;
  if (writeTextureDump(dumpFolder, dumpCounter, hash, tmem, tile, width, height, tlut)) {
    dumpsWritten += 1;
  }
}

TileDescriptor tileDescriptorOf(const DrawCallTile& tile) {
  TileDescriptor d;
  d.fmt = tile.fmt;
  d.siz = tile.siz;
  d.line = tile.line;
  d.tmem = tile.tmem;
  d.palette = tile.palette;
  d.cms = tile.cms;
  d.cmt = tile.cmt;
  d.masks = tile.masks;
  d.maskt = tile.maskt;
  d.shifts = tile.shifts;
  d.shiftt = tile.shiftt;
  d.uls = tile.uls;
  d.ult = tile.ult;
  d.lrs = tile.lrs;
  d.lrt = tile.lrt;
  return d;
}

bool CachedTextureResolver::hasReplacement(uint64_t hash) { return cache_.hasReplacement(hash); }

uint64_t CachedTextureResolver::resolveTile(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) {
  if (tile.key != 0) {
    // A tile drawn by a background command carries the hash of its guest memory.
    tracker_.requestKnownTexture(cache_, stamp, tile.sampleWidth, tile.sampleHeight, tile.key);
    return tile.key;
  }
  const TileDescriptor descriptor = tileDescriptorOf(tile);
  if (tile.tmemOverflow) {
    // The range is the whole of TMEM, so a change anywhere in it gives a new hash.
    return tracker_.requestRawTmemTexture(tmem, descriptor, cache_, stamp, 0, kTmemBytes, tile.sampleWidth,
                                          tile.sampleHeight, tlutBitsOf(tile));
  }
  return tracker_.requestTmemTexture(tmem, descriptor, cache_, stamp, tile.sampleWidth, tile.sampleHeight,
                                     tlutBitsOf(tile));
}

uint64_t CachedTextureResolver::resolvePalette(const uint8_t* tmem, const DrawCallTile& tile, uint64_t stamp) {
  const bool fourBit = tile.texelSize() == TexelSize::Bits4;
  // A 4-bit palette is sixteen entries of 8 bytes, so palette 3 starts at 2048 + 3 * 128 = 2432.
  // For palette 15 the request cuts the 256 bytes to the 128 that are left.
  const uint16_t offset = static_cast<uint16_t>(2048 + (fourBit ? (tile.palette & 15u) * 128 : 0));
  const uint16_t size = fourBit ? 256 : 2048;
  // Never dumped: no width or height.
  return tracker_.requestRawTmemTexture(tmem, tileDescriptorOf(tile), cache_, stamp, offset, size, 0, 0, 0);
}

void CachedTextureResolver::waitForUploads() { cache_.waitForUploads(); }

void CachedTextureResolver::evictStaleTextures(uint64_t current) {
  // Both steps belong together: a hash left in the tracker would be returned for later draws
  // without a new upload.
  if (cache_.evictStaleTextures(current, evictedHashes_)) {
    tracker_.forgetEvicted(evictedHashes_);
  }
}

}  // namespace Vyre
