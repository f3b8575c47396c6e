#pragma once

// The framebuffers the display lists draw into, as the display-list side tracks them:
// their guest ranges, what was drawn and loaded where, the tile copies TMEM loads can be
// served from, and the CPU writes found by hashing guest memory. It records operations
// for the GPU side to run; it runs none itself and owns no GPU objects.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "recomp/rdram.h"
#include "vyre/hle/fixed_rect.h"

namespace Vyre {

// The part of a framebuffer that a TMEM load can be served from.
struct TileRegion {
  uint32_t address = 0;
  uint8_t siz = 0;
  uint8_t fmt = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint32_t rowWidth = 0;
  uint32_t framebufferHeight = 0;
};

enum class FramebufferOperationKind : uint32_t { None = 0, WriteChanges = 1, CreateTileCopy = 2, ReinterpretTile = 3 };

// One operation run on the GPU side before or after a pair is drawn.
struct FramebufferOperation {
  FramebufferOperationKind kind = FramebufferOperationKind::None;
  uint32_t address = 0;       // write changes: the framebuffer
  uint32_t uploadOffset = 0;  // write changes: bytes in the framebuffer storage
  uint32_t uploadSize = 0;
  uint32_t previousOffset = 0;  // write changes: the bytes before the write (size 0: none known)
  uint32_t previousSize = 0;
  uint64_t tileId = 0;  // tile copy: its target; reinterpretation: its source
  TileRegion region;
  // Reinterpretation: the tile the source's texels are converted into, read with
  // another pixel size and format (and a palette of the TLUT hash, 0 for none).
  uint64_t destinationTileId = 0;
  uint8_t sourceSiz = 0, sourceFmt = 0, destinationSiz = 0, destinationFmt = 0;
  uint8_t ulScaleS = 0, ulScaleT = 0;
  uint32_t texelShift[2] = {};
  uint32_t texelMask[2] = {};
  uint64_t tlutHash = 0;
  uint32_t tlutFormat = 0;  // the TLUT type of the other mode
};

struct Framebuffer {
  uint32_t address = 0;
  uint8_t siz = 0;
  uint16_t width = 0;
  uint32_t rows = 0;
  uint32_t uploadedRows = 0;
  uint64_t endAddress = 0;
  uint32_t largestDrawnSize = 0;
  uint32_t cpuModifiedBytes = 0;
  uint64_t frameCounter = 0;
  uint8_t format = 0;       // 5 = depth
  uint8_t contentKind = 0;  // 0 none, 1 colour, 2 depth
  FixedRect drawnRect;
  bool changed = false;
  bool overlapped = false;
  bool drawnThisWorkload = false;
  uint64_t storedHash = 0;
  // The guest bytes the stored hash was taken of: what CPU writes are counted against.
  std::vector<uint8_t> storedBytes;
  uint32_t ditherCounts[4] = {};

  uint32_t bytesPerRow() const { return (static_cast<uint32_t>(width) << siz) >> 1; }
  uint64_t byteSize() const { return uint64_t{rows} * bytesPerRow(); }
  bool overlaps(uint64_t start, uint64_t end) const { return address < end && start < address + byteSize(); }
  uint32_t bytesForWidth(uint32_t w) const { return (w << siz) >> 1; }
  void clearFlags() { changed = overlapped = false; }
  void addDitherCounts(const uint32_t counts[4]) {
    for (int i = 0; i < 4; ++i) {
      ditherCounts[i] += counts[i];
    }
  }
  void discardContents() {
    contentKind = 0;
    drawnRect.reset();
  }
};

// The host bytes that hold `size` guest bytes from a word-aligned place: whole words.
// The guest byte at offset a lies at host place a ^ 3 (recomp/rdram.h), so where `size`
// is no multiple of 4 the last of them lie past it.
constexpr uint64_t wholeWordBytes(uint64_t size) { return (size + 3) & ~uint64_t{3}; }

// Writes `words` bytes (a multiple of 4) of host words that hold the guest bytes from
// `address` as they would lie from a word-aligned base: guest byte address + i at place
// i ^ 3, wherever the address lies within its word; zero for bytes past guest memory's
// whole words. From an address that starts a word these are guest memory's own words.
// A host word's value is the guest's big-endian word, so each word written joins the
// two guest words it straddles.
inline void copyGuestWords(uint8_t* out, const uint8_t* rdram, uint32_t rdramSize, uint32_t address, uint64_t words) {
  const uint32_t shift = 8 * (address % 4);
  const uint64_t first = address & ~3u;
  const auto join = [shift](uint32_t high, uint32_t low) {
    return shift == 0 ? high : (high << shift) | (low >> (32 - shift));
  };
  uint64_t i = 0;
  for (; i < words && first + i + 8 <= rdramSize; i += 4) {
    const uint32_t at = static_cast<uint32_t>(first + i);
    recomp::set_guest_word(out, static_cast<uint32_t>(i),
                           join(recomp::guest_word(rdram, at), recomp::guest_word(rdram, at + 4)));
  }
  const auto held = [&](uint64_t at) {
    return at + 4 <= rdramSize ? recomp::guest_word(rdram, static_cast<uint32_t>(at)) : 0;
  };
  for (; i < words; i += 4) {
    recomp::set_guest_word(out, static_cast<uint32_t>(i), join(held(first + i), held(first + i + 4)));
  }
}

// Appends the host words that hold the guest bytes [address, address + size) (address
// within guest memory, size bytes of it within too), laid out as copyGuestWords does;
// from an address that starts a word, guest memory's words are copied as they are.
inline void appendGuestWords(std::vector<uint8_t>& out, const uint8_t* rdram, uint32_t rdramSize, uint32_t address,
                             uint32_t size) {
  const uint64_t words = wholeWordBytes(size);
  if (address % 4 != 0) {
    const size_t at = out.size();
    out.resize(at + words);
    copyGuestWords(out.data() + at, rdram, rdramSize, address, words);
    return;
  }
  const uint64_t held = std::min<uint64_t>(words, rdramSize - address);
  out.insert(out.end(), rdram + address, rdram + address + held);
  out.resize(out.size() + (words - held), 0);
}

// Guest bytes of tracked framebuffers captured into a workload, each entry's in the
// whole host words that hold them (wholeWordBytes of its size).
struct FramebufferStorage {
  struct Entry {
    uint32_t pairIndex = 0;
    uint32_t address = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
  };
  std::vector<Entry> entries;
  std::vector<uint8_t> bytes;
  // The last entry of `address` taken at or before pair `pairIndex`; null when none.
  const Entry* findLatest(uint32_t pairIndex, uint32_t address) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->pairIndex <= pairIndex && it->address == address) {
        return &*it;
      }
    }
    return nullptr;
  }
  const uint8_t* bytesOf(const Entry& entry) const { return bytes.data() + entry.offset; }
  // Takes the guest bytes [address, address + size) that lie within guest memory as an
  // entry of pair `pairIndex`; nothing when the address is outside.
  void store(uint32_t pairIndex, uint32_t address, const uint8_t* rdram, uint32_t rdramSize, uint64_t size) {
    if (address >= rdramSize || size == 0) {
      return;
    }
    const uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(size, rdramSize - address));
    const uint32_t offset = static_cast<uint32_t>(bytes.size());
    appendGuestWords(bytes, rdram, rdramSize, address, held);
    entries.push_back({pairIndex, address, offset, held});
  }
  void clear() {
    entries.clear();
    bytes.clear();
  }
};

struct TileCopyAnswer {
  uint64_t id = 0;
  uint32_t width = 0, height = 0, lineWidth = 0;
  uint8_t siz = 0, fmt = 0;
  bool reinterpret = false;
  bool drawingPending = false;
};

// The renderer's record of guest framebuffers: which guest ranges the GPU draws, which
// TMEM words hold framebuffer bytes, and which framebuffers the game's CPU rewrote.
class FramebufferTracker {
 public:
  struct TmemRange {
    uint32_t framebufferAddress = 0;
    uint32_t wordStart = 0;
    uint32_t wordCount = 0;
    bool highHalf = false;
    bool overlaps = false;
    TileRegion region;
    uint64_t tileId = 0;
  };

  Framebuffer& getFramebuffer(uint32_t address, uint8_t siz, uint16_t width, uint32_t rows);
  Framebuffer* findByAddress(uint32_t address);
  Framebuffer* findFramebuffer(uint32_t start, uint32_t end);
  void markDrawn(const Framebuffer& framebuffer, uint32_t begin, uint32_t end);
  uint64_t nextFrameCounter() { return ++frameCounter_; }
  uint64_t frameCounter() const { return frameCounter_; }

  void clearTmemRange(uint32_t word, uint32_t wordCount, uint32_t mask);
  bool computeTileRegion(const Framebuffer& framebuffer, uint32_t start, uint32_t end, uint32_t rowWidth,
                         uint32_t rowCount, TileRegion& region, bool rgba32) const;
  void markTmemFromFramebuffer(uint32_t framebufferAddress, uint32_t word, uint32_t wordCount, uint32_t mask,
                               bool rgba32, bool overlaps, std::vector<TmemRange*>* created);
  // The newest tile copy whose TMEM words hold the address, for a tile of `siz` and `fmt`
  // with `lineWidth` texels a TMEM line: its width and line in that tile's texels, and
  // whether its texels must be reinterpreted. None when the lines do not match by a
  // power of two.
  TileCopyAnswer findTileCopy(uint32_t tmemAddress, uint32_t lineWidth, uint8_t siz, uint8_t fmt) const;
  // A tile id for a copy of width x height pixels that no other copy of this workload
  // uses: a free id of the same size (rounded up to 32) when there is one; ids are not
  // made past kTileCopyTargetLimit while a free one of another size can be taken over.
  static constexpr size_t kTileCopyTargetLimit = 64;
  uint64_t tileCopyTarget(uint32_t width, uint32_t height);
  size_t tileCopyTargetCount() const { return tileCopyTargets_.size(); }
  static FramebufferOperation makeTileCopyOperation(uint64_t tileId, const TileRegion& region);

  // Appends every tracked framebuffer's guest bytes (its largest drawn size) to storage.
  void storeTracked(FramebufferStorage& storage, const uint8_t* rdram, uint32_t rdramSize, uint32_t pairIndex);
  // Lists the records whose guest bytes hash differently from their stored hash.
  void collectChanged(const uint8_t* rdram, uint32_t rdramSize, std::vector<Framebuffer*>& changed, bool storeHashes);
  // Takes the hash (and a copy) of the guest bytes of every framebuffer drawn in this
  // workload: the contents the GPU stands for, against which CPU writes are found.
  void storeHashes(const uint8_t* rdram, uint32_t rdramSize);
  // Records the CPU-side upload of each changed framebuffer: a write-changes operation, or
  // its address in the discarded list once the game has rewritten a quarter of it. The
  // bytes counted are those of the pixels that differ from the stored bytes.
  void uploadChanged(const std::vector<Framebuffer*>& changed, FramebufferStorage& storage, const uint8_t* rdram,
                     uint32_t rdramSize, bool allowDiscard, std::vector<FramebufferOperation>& operations,
                     std::vector<uint32_t>& discarded);
  void forget(const std::vector<uint32_t>& addresses);
  // Every framebuffer, TMEM range and tile copy target goes; the ids made later never
  // repeat one handed out before.
  void forgetAll();
  void endWorkload();
  // XXH3-64 of the host words that hold the framebuffer's guest bytes up to its largest
  // drawn size (those within guest memory), laid out from its address as from a
  // word-aligned base (copyGuestWords), wherever in a word the address lies.
  static uint64_t hashGuestBytes(const uint8_t* rdram, uint32_t rdramSize, const Framebuffer& framebuffer);
  // The hash and a copy of those words become the framebuffer's stored state.
  static void storeGuestBytes(const uint8_t* rdram, uint32_t rdramSize, Framebuffer& framebuffer);
  // The bytes of the pixels whose guest bytes differ from the stored ones, over the
  // framebuffer's guest bytes up to its largest drawn size, from any address (guest byte
  // a at host place a ^ 3, so the last of them may lie past that size); bytes past the
  // stored copy count as changed.
  static uint32_t changedBytes(const uint8_t* rdram, uint32_t rdramSize, const Framebuffer& framebuffer);

  size_t framebufferCount() const { return framebuffers_.size(); }
  const std::vector<TmemRange>& tmemRanges() const { return tmemRanges_; }

 private:
  struct TileCopyTarget {
    uint64_t id = 0;
    uint32_t width = 0, height = 0;
    uint32_t roundedWidth = 0, roundedHeight = 0;
    bool usedThisWorkload = false;
    uint64_t lastWorkload = 0;
  };

  void clearOneTmemRange(uint32_t begin, uint32_t end, bool highHalf);

  std::map<uint32_t, Framebuffer> framebuffers_;
  std::vector<TmemRange> tmemRanges_;
  std::vector<TileCopyTarget> tileCopyTargets_;
  uint64_t frameCounter_ = 0;
  uint64_t nextTileCopyId_ = 1;
  uint64_t workloadCounter_ = 0;
};

}  // namespace Vyre
