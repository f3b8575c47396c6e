#include "vyre/hle/framebuffer_tracker.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>

#include "vyre/hle/guest_byte_differences.h"
#include "vyre/hle/rdp_types.h"

namespace Vyre {

namespace {

uint32_t roundUp32(uint32_t value) { return (value + 31) & ~31u; }

// The framebuffer's guest bytes within guest memory: at most its largest drawn size.
uint32_t guestBytesHeld(uint32_t rdramSize, const Framebuffer& fb) {
  return fb.address >= rdramSize ? 0 : std::min(fb.largestDrawnSize, rdramSize - fb.address);
}

// The guest bytes from `address` on whose host places lie in the whole words of guest
// memory: those a copy of them can hold as guest memory has them.
uint32_t guestBytesInWords(uint32_t rdramSize, uint32_t address) {
  return (rdramSize & ~3u) > address ? (rdramSize & ~3u) - address : 0;
}

}  // namespace

Framebuffer& FramebufferTracker::getFramebuffer(uint32_t address, uint8_t siz, uint16_t width, uint32_t rows) {
  auto [it, created] = framebuffers_.try_emplace(address);
  Framebuffer& fb = it->second;
  if (created || fb.width != width || fb.siz != siz) {
    fb.changed = !created;
    fb.uploadedRows = 0;
    fb.rows = rows;
  } else {
    fb.rows = std::max(fb.rows, rows);
  }
  fb.address = address;
  fb.siz = siz;
  fb.width = width;
  fb.endAddress = uint64_t{address} + fb.byteSize();
  return fb;
}

Framebuffer* FramebufferTracker::findByAddress(uint32_t address) {
  auto it = framebuffers_.find(address);
  return it == framebuffers_.end() ? nullptr : &it->second;
}

Framebuffer* FramebufferTracker::findFramebuffer(uint32_t start, uint32_t end) {
  Framebuffer* best = nullptr;
  for (auto& [address, fb] : framebuffers_) {
    if (fb.overlaps(start, end) && (best == nullptr || fb.frameCounter > best->frameCounter)) {
      best = &fb;
    }
  }
  return best;
}

void FramebufferTracker::markDrawn(const Framebuffer& framebuffer, uint32_t begin, uint32_t end) {
  for (auto& [address, fb] : framebuffers_) {
    if (&fb != &framebuffer && fb.overlaps(begin, end)) {
      fb.overlapped = true;
    }
  }
}

void FramebufferTracker::clearOneTmemRange(uint32_t begin, uint32_t end, bool highHalf) {
  const auto untouched = [&](const TmemRange& range) {
    return range.highHalf != highHalf || range.wordStart + range.wordCount <= begin || range.wordStart >= end;
  };
  // Most loads land on TMEM no framebuffer range holds: nothing to split, nothing to copy.
  if (std::all_of(tmemRanges_.begin(), tmemRanges_.end(), untouched)) {
    return;
  }
  std::vector<TmemRange> kept;
  kept.reserve(tmemRanges_.size() + 1);
  for (const TmemRange& range : tmemRanges_) {
    const uint32_t rangeEnd = range.wordStart + range.wordCount;
    if (untouched(range)) {
      kept.push_back(range);
      continue;
    }
    TmemRange before = range;
    before.wordCount = begin > range.wordStart ? begin - range.wordStart : 0;
    TmemRange after = range;
    after.wordStart = std::max(end, range.wordStart);
    after.wordCount = rangeEnd > end ? rangeEnd - end : 0;
    for (TmemRange* piece : {&before, &after}) {
      if (piece->wordCount > 0) {
        piece->tileId = 0;
        piece->region = TileRegion{};
        kept.push_back(*piece);
      }
    }
  }
  tmemRanges_.swap(kept);
}

void FramebufferTracker::clearTmemRange(uint32_t word, uint32_t wordCount, uint32_t mask) {
  if (tmemRanges_.empty()) {
    return;
  }
  const uint32_t start = word & mask;
  const uint32_t limit = mask + 1;
  const uint32_t count = std::min(wordCount, limit);
  const uint32_t firstEnd = std::min(start + count, limit);
  for (bool high : {false, true}) {
    clearOneTmemRange(start, firstEnd, high);
    if (start + count > limit) {
      clearOneTmemRange(0, start + count - limit, high);
    }
  }
}

bool FramebufferTracker::computeTileRegion(const Framebuffer& fb, uint32_t start, uint32_t end, uint32_t rowWidth,
                                           uint32_t rowCount, TileRegion& region, bool rgba32) const {
  const uint32_t rowBytes = fb.bytesPerRow();
  if (rowBytes == 0) {
    return false;
  }
  while (start < fb.address) {
    start += rowBytes;
  }
  if (start >= fb.address + fb.byteSize()) {
    return false;
  }
  const uint32_t offset = start - fb.address;
  const bool fourBit = static_cast<TexelSize>(fb.siz) == TexelSize::Bits4;
  const uint32_t pixelBytes = fourBit ? 1 : (1u << fb.siz) >> 1;
  if (fourBit || offset % pixelBytes != 0) {
    return false;
  }
  const int32_t left = static_cast<int32_t>((offset % rowBytes) / pixelBytes);
  const int32_t top = static_cast<int32_t>(offset / rowBytes);
  const uint32_t spanBytes = end > start ? end - start : 0;
  if (rowCount == 0 && left != 0 && spanBytes > rowBytes - (offset % rowBytes)) {
    return false;
  }
  const uint32_t width = rowWidth != 0 ? rowWidth : fb.width - static_cast<uint32_t>(left);
  const uint32_t rows = rowCount != 0 ? rowCount : (spanBytes + rowBytes - 1) / rowBytes;
  region.address = fb.address;
  region.siz = fb.siz;
  region.fmt = fb.format;
  region.left = left;
  region.top = top;
  region.right = std::min<int32_t>(left + static_cast<int32_t>(width), fb.width);
  region.bottom = std::min<int32_t>(top + static_cast<int32_t>(rows), static_cast<int32_t>(fb.rows));
  region.rowWidth = rowWidth;
  region.framebufferHeight = fb.rows;
  (void)rgba32;
  return region.right > region.left && region.bottom > region.top;
}

void FramebufferTracker::markTmemFromFramebuffer(uint32_t framebufferAddress, uint32_t word, uint32_t wordCount,
                                                 uint32_t mask, bool rgba32, bool overlaps,
                                                 std::vector<TmemRange*>* created) {
  const size_t firstNew = tmemRanges_.size();
  const uint32_t start = word & mask;
  const uint32_t limit = mask + 1;
  const uint32_t count = std::min(wordCount, limit);
  // A load of no whole word marks nothing: an empty range at a load's first word would
  // never be cleared by the loads after it, and each such load would add one more.
  for (bool high : {false, true}) {
    if ((high && !rgba32) || count == 0) {
      break;
    }
    TmemRange range;
    range.framebufferAddress = framebufferAddress;
    range.wordStart = start;
    range.wordCount = std::min(start + count, limit) - start;
    range.highHalf = high;
    range.overlaps = overlaps;
    tmemRanges_.push_back(range);
    if (start + count > limit) {
      range.wordStart = 0;
      range.wordCount = start + count - limit;
      tmemRanges_.push_back(range);
    }
  }
  if (created != nullptr) {
    created->clear();
    for (size_t i = firstNew; i < tmemRanges_.size(); ++i) {
      created->push_back(&tmemRanges_[i]);
    }
  }
}

TileCopyAnswer FramebufferTracker::findTileCopy(uint32_t tmemAddress, uint32_t lineWidth, uint8_t siz,
                                                uint8_t fmt) const {
  for (auto it = tmemRanges_.rbegin(); it != tmemRanges_.rend(); ++it) {
    const TmemRange& range = *it;
    if (range.tileId == 0 || range.highHalf || tmemAddress < range.wordStart ||
        tmemAddress >= range.wordStart + range.wordCount) {
      continue;
    }
    const TileRegion& region = range.region;
    if (region.right <= region.left || region.bottom <= region.top) {
      continue;
    }
    TileCopyAnswer answer;
    answer.id = range.tileId;
    answer.width = static_cast<uint32_t>(region.right - region.left);
    answer.height = static_cast<uint32_t>(region.bottom - region.top);
    answer.lineWidth = region.rowWidth != 0 ? region.rowWidth : answer.width;
    answer.siz = region.siz;
    answer.fmt = region.fmt;
    // Texels of another size cover the copy's row by a power of two: its width and line
    // are counted in the sampled texels, and the copy must be reinterpreted.
    if (region.siz > siz) {
      const uint32_t factor = 1u << (region.siz - siz);
      if (lineWidth != uint64_t{answer.lineWidth} * factor) {
        return TileCopyAnswer{};
      }
      answer.width *= factor;
      answer.lineWidth *= factor;
      answer.reinterpret = true;
    } else if (region.siz < siz) {
      const uint32_t factor = 1u << (siz - region.siz);
      if (answer.lineWidth != uint64_t{lineWidth} * factor) {
        return TileCopyAnswer{};
      }
      answer.width /= factor;
      answer.lineWidth /= factor;
      answer.reinterpret = true;
    } else if (lineWidth != answer.lineWidth) {
      return TileCopyAnswer{};
    } else if (static_cast<TexelSize>(siz) == TexelSize::Bits8) {
      answer.reinterpret = true;  // 8-bit texels are kept as colours
    } else if (static_cast<TexelSize>(siz) == TexelSize::Bits16) {
      const auto colour = [](uint8_t f) {
        return static_cast<TexelFormat>(f) == TexelFormat::Rgba || f == kDepthImageFormat;
      };
      const bool plainColour = colour(fmt) && colour(region.fmt);
      answer.reinterpret = fmt != region.fmt && !plainColour;
    } else {
      answer.reinterpret = fmt != region.fmt;
    }
    auto fb = framebuffers_.find(range.framebufferAddress);
    answer.drawingPending = fb != framebuffers_.end() && fb->second.drawnThisWorkload;
    return answer;
  }
  return TileCopyAnswer{};
}

uint64_t FramebufferTracker::tileCopyTarget(uint32_t width, uint32_t height) {
  const uint32_t roundedWidth = roundUp32(width);
  const uint32_t roundedHeight = roundUp32(height);
  TileCopyTarget* reused = nullptr;
  for (TileCopyTarget& target : tileCopyTargets_) {
    if (!target.usedThisWorkload && target.roundedWidth == roundedWidth && target.roundedHeight == roundedHeight) {
      reused = &target;
      break;
    }
  }
  if (reused == nullptr && tileCopyTargets_.size() >= kTileCopyTargetLimit) {
    // Past the limit a free id of another size is taken over (its texture grows to fit),
    // the one unused the longest first.
    for (TileCopyTarget& target : tileCopyTargets_) {
      if (!target.usedThisWorkload && (reused == nullptr || target.lastWorkload < reused->lastWorkload)) {
        reused = &target;
      }
    }
  }
  if (reused == nullptr) {
    tileCopyTargets_.push_back({nextTileCopyId_++});
    reused = &tileCopyTargets_.back();
  }
  *reused = {reused->id, width, height, roundedWidth, roundedHeight, true, workloadCounter_};
  return reused->id;
}

FramebufferOperation FramebufferTracker::makeTileCopyOperation(uint64_t tileId, const TileRegion& region) {
  FramebufferOperation operation;
  operation.kind = FramebufferOperationKind::CreateTileCopy;
  operation.tileId = tileId;
  operation.region = region;
  return operation;
}

uint64_t FramebufferTracker::hashGuestBytes(const uint8_t* rdram, uint32_t rdramSize, const Framebuffer& fb) {
  const uint32_t size = guestBytesHeld(rdramSize, fb);
  if (size == 0) {
    return 0;
  }
  // The last word holds the last bytes of an image whose size is no multiple of 4.
  const uint64_t words = wholeWordBytes(size);
  if (fb.address % 4 == 0) {
    return XXH3_64bits(rdram + fb.address, std::min<uint64_t>(words, rdramSize - fb.address));
  }
  // From an address inside a word the words are those a copy holds, taken a stretch at a
  // time: the same digest as one pass over the whole copy.
  XXH3_state_t stream;
  XXH3_64bits_reset(&stream);
  uint8_t stretch[4096];
  for (uint64_t from = 0; from < words; from += sizeof stretch) {
    const uint64_t n = std::min<uint64_t>(sizeof stretch, words - from);
    copyGuestWords(stretch, rdram, rdramSize, static_cast<uint32_t>(fb.address + from), n);
    XXH3_64bits_update(&stream, stretch, n);
  }
  return XXH3_64bits_digest(&stream);
}

void FramebufferTracker::storeGuestBytes(const uint8_t* rdram, uint32_t rdramSize, Framebuffer& fb) {
  fb.storedHash = hashGuestBytes(rdram, rdramSize, fb);
  fb.storedBytes.clear();
  const uint32_t size = guestBytesHeld(rdramSize, fb);
  if (size > 0) {
    appendGuestWords(fb.storedBytes, rdram, rdramSize, fb.address, size);
  }
}

uint32_t FramebufferTracker::changedBytes(const uint8_t* rdram, uint32_t rdramSize, const Framebuffer& fb) {
  const uint32_t size = guestBytesHeld(rdramSize, fb);
  // The guest bytes compared are those whose host words both the stored copy and guest
  // memory hold whole; the rest of the image counts as changed.
  const uint32_t stored = std::min({size, static_cast<uint32_t>(fb.storedBytes.size()) & ~3u,
                                    size == 0 ? 0 : guestBytesInWords(rdramSize, fb.address)});
  // Both copies lie as from a word-aligned base: guest memory's own words when the image
  // starts a word, else a copy laid out as the stored one.
  std::vector<uint8_t> copied;
  if (fb.address % 4 != 0 && size > 0) {
    appendGuestWords(copied, rdram, rdramSize, fb.address, size);
  }
  const uint8_t* now = fb.address % 4 == 0 ? rdram + fb.address : copied.data();
  // Pixels of 4 and 8 bits are counted by byte; a word holds whole 16- and 32-bit pixels.
  const uint32_t pixelBytes = fb.siz <= gbi::field(TexelSize::Bits8) ? 1 : (1u << fb.siz) >> 1;
  const uint32_t pixelMask = (1u << pixelBytes) - 1;
  const uint8_t* before = fb.storedBytes.data();
  const auto words = static_cast<uint32_t>(wholeWordBytes(stored));
  uint32_t changed = size - stored;
  for (uint32_t at = firstDifference(now, before, 0, words); at < words;
       at = firstDifference(now, before, (at & ~3u) + 4, words)) {
    const uint32_t word = at & ~3u;
    const uint32_t differing = differingGuestBytes(now, before, stored, word);
    for (uint32_t i = 0; i < 4 && word + i < stored; i += pixelBytes) {
      changed += (differing >> i) & pixelMask ? std::min(pixelBytes, stored - (word + i)) : 0;
    }
  }
  return changed;
}

void FramebufferTracker::storeHashes(const uint8_t* rdram, uint32_t rdramSize) {
  for (auto& [address, fb] : framebuffers_) {
    if (fb.drawnThisWorkload && fb.largestDrawnSize > 0) {
      storeGuestBytes(rdram, rdramSize, fb);
    }
  }
}

void FramebufferTracker::storeTracked(FramebufferStorage& storage, const uint8_t* rdram, uint32_t rdramSize,
                                      uint32_t pairIndex) {
  for (auto& [address, fb] : framebuffers_) {
    storage.store(pairIndex, address, rdram, rdramSize, fb.largestDrawnSize);
  }
}

void FramebufferTracker::collectChanged(const uint8_t* rdram, uint32_t rdramSize, std::vector<Framebuffer*>& changed,
                                        bool storeHashes) {
  changed.clear();
  for (auto& [address, fb] : framebuffers_) {
    if (fb.largestDrawnSize == 0) {
      continue;
    }
    const uint64_t hash = hashGuestBytes(rdram, rdramSize, fb);
    if (hash != fb.storedHash) {
      changed.push_back(&fb);
      if (storeHashes) {
        fb.storedHash = hash;
      }
    }
  }
}

void FramebufferTracker::uploadChanged(const std::vector<Framebuffer*>& changed, FramebufferStorage& storage,
                                       const uint8_t* rdram, uint32_t rdramSize, bool allowDiscard,
                                       std::vector<FramebufferOperation>& operations,
                                       std::vector<uint32_t>& discarded) {
  operations.clear();
  for (Framebuffer* fb : changed) {
    if (fb->address >= rdramSize) {
      continue;
    }
    // Both copies in whole words: the last bytes of an image whose size is no multiple
    // of 4 lie past its size.
    const uint32_t size = guestBytesHeld(rdramSize, *fb);
    const uint32_t offset = static_cast<uint32_t>(storage.bytes.size());
    appendGuestWords(storage.bytes, rdram, rdramSize, fb->address, size);
    fb->cpuModifiedBytes += changedBytes(rdram, rdramSize, *fb);
    // The bytes before the write go along, so that only the pixels the CPU changed are
    // drawn over the GPU's image.
    const uint32_t previousOffset = static_cast<uint32_t>(storage.bytes.size());
    const bool previousKnown = size > 0 && fb->storedBytes.size() == wholeWordBytes(size);
    const uint32_t previousSize = previousKnown ? size : 0;
    if (previousKnown) {
      storage.bytes.insert(storage.bytes.end(), fb->storedBytes.begin(), fb->storedBytes.end());
    }
    storeGuestBytes(rdram, rdramSize, *fb);
    if (allowDiscard && fb->cpuModifiedBytes >= fb->largestDrawnSize / 4) {
      discarded.push_back(fb->address);
      continue;
    }
    FramebufferOperation operation;
    operation.kind = FramebufferOperationKind::WriteChanges;
    operation.address = fb->address;
    operation.uploadOffset = offset;
    operation.uploadSize = size;
    operation.previousOffset = previousOffset;
    operation.previousSize = previousSize;
    operations.push_back(operation);
  }
}

void FramebufferTracker::forget(const std::vector<uint32_t>& addresses) {
  for (uint32_t address : addresses) {
    framebuffers_.erase(address);
  }
}

void FramebufferTracker::forgetAll() {
  framebuffers_.clear();
  tmemRanges_.clear();
  tileCopyTargets_.clear();
}

void FramebufferTracker::endWorkload() {
  for (auto& [address, fb] : framebuffers_) {
    fb.drawnThisWorkload = false;
  }
  for (TileCopyTarget& target : tileCopyTargets_) {
    target.usedThisWorkload = false;
  }
  workloadCounter_ += 1;
}

}  // namespace Vyre
