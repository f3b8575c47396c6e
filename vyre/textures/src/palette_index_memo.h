#pragma once

// The palette indices that recent texel bytes name, remembered per thread. A tile is
// hashed on every use, frame after frame, and finding which of 256 indices its texel
// bytes name reads every byte; the memo keeps the exact bytes of the last few tiles
// with their sets, so that bytes met again (compared whole, never by a digest) give
// their set back without a scan. A set found through the memo is the set a scan finds.

#include <array>
#include <cstdint>

namespace Vyre {

// The set of palette indices named: bit i % 64 of word i / 64 for index i (a 4-bit
// tile's 16 in the first word).
using PaletteIndexSet = std::array<uint64_t, 4>;

// The indices of a set in order, those of word w from start[w] to start[w + 1], and
// three more past the last (copies of it), so that they can be read four at a time.
struct PaletteIndexList {
  uint16_t start[5];
  uint8_t index[256 + 3];
};

class PaletteIndexMemo {
 public:
  // Bytes remembered: runs of kShortest to kLongest bytes, kEntries of them.
  static constexpr uint32_t kEntries = 16;
  static constexpr uint32_t kShortest = 64;
  static constexpr uint32_t kLongest = 4096;

  // What a run is looked up by: its length, whether its bytes hold 4-bit indices, and
  // its first, middle and last eight bytes. A memo holds at most one run per key.
  struct Key {
    uint64_t first, middle, last;
    uint32_t length;
    bool fourBit;
    bool operator==(const Key&) const = default;
  };

  // The outcome of a look-up: the set remembered for the bytes (`found`), or else the
  // entry that the bytes' set is to take.
  struct Lookup {
    Key key;
    uint32_t tag;
    uint32_t entry;
    bool found;
  };

  // The memo of the calling thread, made on its first use.
  static PaletteIndexMemo& ofThisThread();

  // Looks up `length` bytes (kShortest to kLongest). `avx2` picks the form of the
  // comparison.
  Lookup find(const uint8_t* bytes, uint32_t length, bool fourBit, bool avx2);
  // The set of a run that find found.
  const PaletteIndexSet& set(const Lookup& lookup) const { return sets_[lookup.entry]; }
  // The bytes of a run that find found, in the memo, followed by kLongest - length bytes
  // that the caller may use until its next look-up.
  uint8_t* bytes(const Lookup& lookup) { return bytes_[lookup.entry]; }
  // The list of that set, made when it is first asked for.
  const PaletteIndexList& list(const Lookup& lookup);
  // Remembers the set of the bytes that find did not find, in the entry it chose.
  void remember(const Lookup& lookup, const uint8_t* bytes, const PaletteIndexSet& set, bool avx2);

 private:
  // Use stamps: the entry least lately used gives way to a new key.
  uint64_t clock_ = 0;
  uint64_t used_[kEntries] = {};
  alignas(16) uint32_t tags_[kEntries] = {};
  Key keys_[kEntries] = {};
  PaletteIndexSet sets_[kEntries] = {};
  bool listed_[kEntries] = {};
  PaletteIndexList lists_[kEntries] = {};
  alignas(64) uint8_t bytes_[kEntries][kLongest];
};

}  // namespace Vyre
