/*
 * Moves texture and palette data from guest memory into the RDP's texture memory, TMEM, in two
 * passes. When a command arrives, its rectangle is stored in the tile, screened and charged for,
 * then the load operation runs with recordOnly set, which checks the source range and updates
 * framebuffer tracking before the load is queued. replayLoad later runs the same operation on the
 * queued copy, this time writing tmem. Both passes derive addresses and sizes the same way and
 * must stay in step. Two further queries work out a tile load's source range without loading, to
 * test for a framebuffer there or to hash the bytes for a texture replacement.
 */
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vyre/hle/format_message.h"
#include "vyre/hle/rdp.h"
#include "vyre/hle/state.h"

namespace Vyre {

namespace {

// Masks that wrap a byte address: kMaskLow within the whole 4 KiB of TMEM, kMaskHalf within one 2
// KiB half. 32-bit RGBA loads use the latter, because each texel is split between the halves at
// the same offset.
constexpr uint32_t kMaskLow = 0xFFF;
constexpr uint32_t kMaskHalf = 0x7FF;

// The TMEM row length of a tile in texels.
uint32_t tmemRowTexels(const TileDescriptor& tile) {
  // A TMEM word of 8 bytes holds 16 texels of 4 bits, and each step of siz halves that. A 32-bit
  // RGBA texel takes only two bytes in each half, hence the extra shift: a line of 8 is 32 texels
  // for 16-bit tiles (8 << 2) and also for 32-bit RGBA ones (8 << (5 - 3)). Capping siz at 3 keeps
  // the shift from going negative.
  return uint32_t{tile.line} << (4 + (tile.rgba32() ? 1 : 0) - std::min<uint8_t>(tile.siz, 3));
}

// Bytes in one row of the image: width << siz counts 4-bit units, and halving gives bytes. A width
// of 320 with siz 2 gives 1280 >> 1 = 640.
int32_t rowBytesOf(const ImageDescriptor& image) {
  return static_cast<int32_t>((static_cast<uint32_t>(image.width) << image.siz)) >> 1;
}

// Start offset of texel (s, t) of the image, or -1 when it cannot be a guest address.
int64_t imageOffset(const ImageDescriptor& image, uint32_t s, uint32_t t) {
  // The sum is kept in 64 bits so that a position beyond the 32-bit range reaches
  // sourceInGuestMemory as it is instead of wrapping to a plausible address. An odd 4-bit texel
  // rounds down to the byte that holds it.
  return int64_t{rowBytesOf(image)} * t + ((int64_t{s} << image.siz) >> 1) + image.address;
}

// The rows and items (words, or palette entries) of a tile or palette load that decide
// what TMEM holds when it ends; the others are overwritten before it ends. A row of
// 512 items covers all of TMEM (all of each half for 32-bit RGBA tiles), so a longer
// row keeps only its last 512 items and leaves nothing of the rows before it. Shorter
// rows repeat their bytes exactly `period` rows later (the row pitch times the period
// is a multiple of TMEM's size, and the period is even, so the odd-row swap matches):
// only the last `period` rows remain. A palette load of 1024 rows of 1024 entries thus
// copies one row of 512 entries, not a million.
struct EffectiveSpan {
  uint32_t firstRow, rows, firstItem, items;
};

// The result only names what to copy. A caller that starts at firstRow must also advance its TMEM
// start by that many rows and take the half-swap from firstRow's parity, or the kept rows land in
// the wrong place.
EffectiveSpan effectiveSpan(uint32_t rows, uint32_t items, uint32_t period) {
  constexpr uint32_t kItemsCoveringTmem = 512;
  if (rows == 0) {
    return {0, 0, 0, 0};
  }
  if (items >= kItemsCoveringTmem) {
    // For 1024 rows of 1024 items this is row 1023 with items 512 to 1023.
    return {rows - 1, 1, items - kItemsCoveringTmem, kItemsCoveringTmem};
  }
  // 600 short rows with a period of 512 start at row 88 and keep 512 rows; 200 rows with the same
  // period are all kept.
  const uint32_t first = rows > period ? rows - period : 0;
  return {first, rows - first, 0, items};
}

// Row periods: a tile row moves the TMEM start by line words (8 bytes each), a palette
// row by line x 32 bytes; 512 and 128 rows move it by a multiple of 4 KiB.
constexpr uint32_t kTileRowPeriod = 512;
constexpr uint32_t kPaletteRowPeriod = 128;

}  // namespace

// Counts the bytes the replay will write to TMEM, not those it reads, so that loadCommand can
// charge for the copy in advance. It applies the same spans as the copy loops; if one changes
// without the other, the charge no longer matches the work.
uint64_t RDP::loadCopyBytes(LoadType type, const TileDescriptor& tile, const ImageDescriptor& image) const {
  switch (type) {
    case LoadType::LoadBlock: {
      const int32_t span = static_cast<int32_t>(tile.lrs) - static_cast<int32_t>(tile.uls);
      // A block is not reduced to an effective span, because loadCommand has already limited lrs
      // to 2047: at siz 3 that is (2047 >> 1) + 1 = 1024 words, or 8192 bytes, at most. It also
      // relies on lrs being no less than uls.
      return (uint64_t{static_cast<uint32_t>(span >> (4 - std::min<uint8_t>(tile.siz, 3)))} + 1) * 8;
    }
    case LoadType::LoadTile: {
      const LoadRange range = tileLoadRange(tile, image);
      const EffectiveSpan span = effectiveSpan(range.rows, range.wordsPerRow, kTileRowPeriod);
      return uint64_t{span.rows} * span.items * 8;
    }
    case LoadType::LoadTLUT: {
      const uint32_t s0 = tile.uls >> 2, t0 = tile.ult >> 2, s1 = tile.lrs >> 2, t1 = tile.lrt >> 2;
      if (s1 < s0 || t1 < t0) {
        return 0;
      }
      const EffectiveSpan span = effectiveSpan(t1 - t0 + 1, s1 - s0 + 1, kPaletteRowPeriod);
      // A palette entry is two bytes in guest memory but fills eight bytes of TMEM.
      return uint64_t{span.rows} * span.items * 8;
    }
  }
  return 0;
}

// Accepts the half-open range [start, end) only if it fits 32 bits and the state finds it valid;
// otherwise it reports a guest fault and returns false. The 64-bit tests come first so that the
// narrowed values are not tested for validity when narrowing would change them.
bool RDP::sourceInGuestMemory(int64_t start, int64_t end) {
  if (start < 0 || end > int64_t{UINT32_MAX} ||
      !state->guestRangeValid(static_cast<uint32_t>(start), static_cast<uint32_t>(end - start))) {
    state->reportGuestFault(static_cast<uint32_t>(start), static_cast<uint32_t>(end - start));
    return false;
  }
  return true;
}

// Turns a tile rectangle into the guest bytes it covers. The corners are in quarter texels, so >>
// 2 gives whole ones. With corners 0 and 124 both ways, 32 rows of 32 texels are loaded; at siz 2
// a row is (31 >> 2) + 1 = 8 words, and from a 16-bit image 320 wide the length is 31 * 640 + 64 =
// 19904 bytes.
RDP::LoadRange RDP::tileLoadRange(const TileDescriptor& tile, const ImageDescriptor& image) const {
  const uint32_t s0 = tile.uls >> 2, t0 = tile.ult >> 2, s1 = tile.lrs >> 2, t1 = tile.lrt >> 2;
  LoadRange range;
  range.rowBytes = static_cast<uint32_t>(rowBytesOf(image));
  range.start = static_cast<uint32_t>(imageOffset(image, s0, t0));
  // The difference is unsigned, so this depends on the caller having rejected uls > lrs.
  range.wordsPerRow = ((s1 - s0) >> (4 - std::min<uint8_t>(tile.siz, 3))) + 1;
  range.rows = t1 >= t0 ? t1 - t0 + 1 : 0;
  // The last row counts only the words it loads, not the full image pitch, so a load ending at the
  // edge of memory is not refused for bytes it doesn't touch.
  range.length = range.rows == 0 ? 0 : uint64_t{range.rows - 1} * range.rowBytes + uint64_t{range.wordsPerRow} * 8;
  return range;
}

// Works on a copy of the tile handed back through the last parameter. Unlike loadCommand it leaves
// tiles unchanged, so asking about a load has no effect on later ones.
RDP::LoadRange RDP::queryLoadRange(uint8_t tileIndex, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt,
                                   TileDescriptor& tile) const {
  tile = tiles[tileIndex & 7];
  tile.uls = uls;
  tile.ult = ult;
  tile.lrs = lrs;
  tile.lrt = lrt;
  return tileLoadRange(tile, textureImage);
}

// Copies one 8-byte source word to TMEM at t and advances t, wrapping it. x is 0 on even rows and
// 4 on odd ones; as an XOR on the address it swaps the word's two 4-byte halves. t must already
// lie inside the masked range on entry.
void RDP::placeWord(uint32_t address, uint32_t& t, uint32_t x, bool rgba32) {
  // Guest byte a is host byte a ^ 3, whatever the source's alignment: a texture image
  // may start at any byte, and its words then straddle the host's.
  if (!rgba32 && (address & 3) == 0 && (t & 7) == 0) {
    // The common case: two whole host words, each byte-reversed into guest order, go to
    // eight TMEM bytes that do not wrap; x swaps their halves.
    uint32_t words[2];
    std::memcpy(words, state->rdramAt(address), sizeof(words));
    const uint32_t first = __builtin_bswap32(words[x != 0 ? 1 : 0]);
    const uint32_t second = __builtin_bswap32(words[x != 0 ? 0 : 1]);
    std::memcpy(&tmem[t], &first, 4);
    std::memcpy(&tmem[t + 4], &second, 4);
    t = (t + 8) & kMaskLow;
    return;
  }
  uint8_t b[8];
  for (uint32_t k = 0; k < 8; ++k) {
    // The XOR is applied to each byte's own address, which is what makes odd starts work: for
    // address 2, the eight guest bytes are host bytes 1, 0, 7, 6, 5, 4, 11 and 10.
    b[k] = *state->rdramAt((address + k) ^ 3);
  }
  if (rgba32) {
    // Two 4-byte texels are split here: the first two bytes of each go to the lower half of TMEM,
    // the last two to the same offset in the upper half. One source word thus advances t by four,
    // not eight.
    const uint8_t low[4] = {b[0], b[1], b[4], b[5]};
    const uint8_t high[4] = {b[2], b[3], b[6], b[7]};
    for (uint32_t k = 0; k < 4; ++k) {
      // The wrap comes before the XOR, so the swapped byte stays within its own 8-byte word even
      // at the end of the range.
      tmem[((t + k) & kMaskHalf) ^ x] = low[k];
      tmem[0x800 | (((t + k) & kMaskHalf) ^ x)] = high[k];
    }
    t = (t + 4) & kMaskHalf;
  } else {
    for (uint32_t k = 0; k < 8; ++k) {
      tmem[((t + k) & kMaskLow) ^ x] = b[k];
    }
    t = (t + 8) & kMaskLow;
  }
}

// In a block load uls, ult and lrs are whole texels, with no >> 2 as in the other loads, and
// tile.lrt holds the dxt step rather than a coordinate.
bool RDP::loadBlockOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly) {
  const bool rgba32 = tile.rgba32();
  const int64_t start = int64_t{rowBytesOf(image)} * tile.ult + ((int64_t{tile.uls} << image.siz) >> 1) + image.address;
  const int32_t span = static_cast<int32_t>(tile.lrs) - static_cast<int32_t>(tile.uls);
  // At siz 2, texels 0 to 1023 give (1023 >> 2) + 1 = 256 words; a partial last word is loaded
  // whole.
  const uint32_t words = static_cast<uint32_t>(span >> (4 - std::min<uint8_t>(tile.siz, 3))) + 1;
  const int64_t end = start + int64_t{words} * 8;
  if (!sourceInGuestMemory(start, end)) {
    return false;
  }
  const uint32_t first = static_cast<uint32_t>(start);
  if (recordOnly) {
    checkFramebufferPairRead(first, static_cast<uint32_t>(end));
    // Length in TMEM words. A 32-bit RGBA load puts only four bytes of each source word in either
    // half, so 256 source words cover 128 words there, and word numbers wrap at 256 instead of
    // 512.
    const uint32_t tmemWords = (words << (rgba32 ? 2 : 3)) >> 3;
    const uint32_t mask = rgba32 ? 255 : 511;
    // Old marks are cleared before the new load is tracked: trackFramebufferLoad returns early
    // when no framebuffer holds the source, and these words must not keep the marks of whatever
    // they held before.
    state->framebufferTracker().clearTmemRange(tile.tmem, tmemWords, mask);
    trackFramebufferLoad(tile.tmem, tmemWords, mask, first, static_cast<uint32_t>(end), 0, 0, rgba32, true);
    return true;
  }
  uint32_t source = first;
  uint32_t t = (uint32_t{tile.tmem} * 8) & (rgba32 ? kMaskHalf : kMaskLow);
  uint32_t x = 0;
  uint32_t acc = 0;
  for (uint32_t i = 0; i < words; ++i, source += 8) {
    // The word goes to t; the dxt step then moves t by whole rows before the step
    // over the word.
    uint32_t placed = t;
    placeWord(source, placed, x, rgba32);
    // dxt is the fraction of a row that one word makes up, in units of 1/2048. With a dxt of 256
    // the sum reaches 2048 after eight words, and the ninth starts a new row with its halves
    // swapped the other way. A dxt above 2048 passes several rows at once, and each flips x.
    acc += tile.lrt;
    while (acc >= 2048) {
      t += uint32_t{tile.line} * 8;
      acc -= 2048;
      x ^= 4;
    }
    t = (t + (rgba32 ? 4 : 8)) & (rgba32 ? kMaskHalf : kMaskLow);
  }
  return true;
}

// Loads a rectangle row by row. The source advances by the image's row pitch and TMEM by the
// tile's line, so the two layouts are independent. An empty rectangle counts as success.
bool RDP::loadTileOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly) {
  const bool rgba32 = tile.rgba32();
  const LoadRange range = tileLoadRange(tile, image);
  if (range.rows == 0) {
    return true;
  }
  // range.start has already been narrowed to 32 bits, so the start is worked out again in 64 bits
  // for the memory check.
  const int64_t start = imageOffset(image, tile.uls >> 2, tile.ult >> 2);
  const int64_t end = start + static_cast<int64_t>(range.length);
  if (!sourceInGuestMemory(start, end)) {
    return false;
  }
  const uint32_t first = static_cast<uint32_t>(start);
  if (recordOnly) {
    checkFramebufferPairRead(first, static_cast<uint32_t>(end));
    // From the first row's start to the end of the last row: 32 rows with a line of 8 and 8 words
    // per row give (31 * 64 + 64) >> 3 = 256 words.
    const uint32_t tmemWords =
        ((range.rows - 1) * uint32_t{tile.line} * 8 + (range.wordsPerRow << (rgba32 ? 2 : 3))) >> 3;
    const uint32_t mask = rgba32 ? 255 : 511;
    state->framebufferTracker().clearTmemRange(tile.tmem, tmemWords, mask);
    trackFramebufferLoad(tile.tmem, tmemWords, mask, first, static_cast<uint32_t>(end), tmemRowTexels(tile), range.rows,
                         rgba32, true);
    return true;
  }
  const uint32_t m = rgba32 ? kMaskHalf : kMaskLow;
  const EffectiveSpan span = effectiveSpan(range.rows, range.wordsPerRow, kTileRowPeriod);
  const uint32_t itemStep = rgba32 ? 4 : 8;
  // Places TMEM where it would stand had the skipped rows been copied; x likewise takes the parity
  // of the first kept row.
  uint32_t rowStart = (uint32_t{tile.tmem} * 8 + span.firstRow * uint32_t{tile.line} * 8) & m;
  uint32_t x = (span.firstRow & 1) ? 4 : 0;
  for (uint32_t row = span.firstRow; row < span.firstRow + span.rows; ++row) {
    uint32_t source = first + row * range.rowBytes + span.firstItem * 8;
    uint32_t t = (rowStart + span.firstItem * itemStep) & m;
    for (uint32_t i = 0; i < span.items; ++i, source += 8) {
      placeWord(source, t, x, rgba32);
    }
    // The next row starts one line further on, however many words were copied, so rows wider than
    // the line are partly overwritten by the next.
    rowStart = (rowStart + uint32_t{tile.line} * 8) & m;
    x ^= 4;
  }
  return true;
}

// Loads 16-bit palette entries, spreading each over eight bytes of TMEM. The outline matches
// loadTileOperation, but rows advance TMEM by line * 32 bytes and the items are entries, not
// words.
bool RDP::loadTLUTOperation(const TileDescriptor& tile, const ImageDescriptor& image, bool recordOnly) {
  const bool rgba32 = tile.rgba32();
  const uint32_t s0 = tile.uls >> 2, t0 = tile.ult >> 2, s1 = tile.lrs >> 2, t1 = tile.lrt >> 2;
  if (s1 < s0 || t1 < t0) {
    return true;
  }
  const uint32_t rowBytes = static_cast<uint32_t>(rowBytesOf(image));
  const uint32_t entries = s1 - s0 + 1;
  const uint32_t rows = t1 - t0 + 1;
  const int64_t start = imageOffset(image, s0, t0);
  const int64_t end = int64_t{t1 - t0} * rowBytes + start + int64_t{entries} * 8;
  // readEnd allows for the two bytes per entry that the copy reads and end for eight; the larger
  // of the two has to be valid memory.
  const int64_t readEnd = int64_t{t1 - t0} * rowBytes + start + int64_t{entries} * 2;
  const int64_t checkedEnd = std::max(end, readEnd);
  if (!sourceInGuestMemory(start, checkedEnd)) {
    return false;
  }
  const uint32_t first = static_cast<uint32_t>(start);
  if (recordOnly) {
    checkFramebufferPairRead(first, static_cast<uint32_t>(end));
    const Framebuffer* drawn = state->framebufferTracker().findFramebuffer(first, static_cast<uint32_t>(end));
    // The palette's source was drawn in this same workload, so the workload is marked as needing a
    // palette sync.
    if (drawn != nullptr && drawn->drawnThisWorkload) {
      state->requirePaletteSync();
    }
    const uint32_t tmemWords = ((t1 - t0) * uint32_t{tile.line} * 32 + (entries << (rgba32 ? 0 : 1))) >> 3;
    const uint32_t mask = rgba32 ? 255 : 511;
    state->framebufferTracker().clearTmemRange(tile.tmem, tmemWords, mask);
    // The last argument marks this as not tile-shaped: the TMEM words are tied to the framebuffer,
    // but no tile copy is set up for them.
    trackFramebufferLoad(tile.tmem, tmemWords, mask, first, static_cast<uint32_t>(end), 0, 0, rgba32, false);
    return true;
  }
  const uint32_t m = rgba32 ? kMaskHalf : kMaskLow;
  const EffectiveSpan span = effectiveSpan(rows, entries, kPaletteRowPeriod);
  uint32_t rowStart = (uint32_t{tile.tmem} * 8 + span.firstRow * uint32_t{tile.line} * 32) & m;
  uint32_t x = (span.firstRow & 1) ? 4 : 0;
  for (uint32_t row = span.firstRow; row < span.firstRow + span.rows; ++row) {
    const uint32_t rowSource = first + row * rowBytes;
    uint32_t t = (rowStart + span.firstItem * (rgba32 ? 4 : 8)) & m;
    for (uint32_t e = span.firstItem; e < span.firstItem + span.items; ++e) {
      const uint32_t a = rowSource + e * 2;
      const uint8_t e0 = *state->rdramAt(a ^ 3);
      const uint8_t e1 = *state->rdramAt((a + 1) ^ 3);
      if (rgba32) {
        for (uint32_t k = 0; k < 4; ++k) {
          // The entry's two bytes alternate, giving two copies of it in each half of TMEM; the
          // branch below writes four copies in a row instead.
          const uint8_t value = (k & 1) ? e1 : e0;
          tmem[((t + k) & kMaskHalf) ^ x] = value;
          tmem[0x800 | (((t + k) & kMaskHalf) ^ x)] = value;
        }
        t = (t + 4) & kMaskHalf;
      } else {
        for (uint32_t k = 0; k < 8; ++k) {
          tmem[((t + k) & kMaskLow) ^ x] = (k & 1) ? e1 : e0;
        }
        t = (t + 8) & kMaskLow;
      }
    }
    rowStart = (rowStart + uint32_t{tile.line} * 32) & m;
    x ^= 4;
  }
  return true;
}

// Adds a message tied to a load operation. The number passed first to the format is the current
// count of operations, which is the index this load will get if it is queued, so the warning has
// to be made before the push.
void RDP::warnLoad(const char* format, uint32_t a, uint32_t b, uint32_t c) {
  Workload& w = state->workload();
  const uint32_t n = static_cast<uint32_t>(w.loadOperations.size());
  WorkloadMessage message;
  message.kind = WorkloadMessageKind::LoadOperationMessage;
  message.text = formatMessage(format, n, a, b, c);
  message.indices[0] = n;
  w.messages.push_back(std::move(message));
}

bool RDP::loadCommand(LoadType type, uint8_t tileIndex, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt) {
  // The rectangle is written to the real tile before any check, so a refused load still changes
  // what later commands see in that tile.
  TileDescriptor& tile = tiles[tileIndex & 7];
  tile.uls = uls;
  tile.ult = ult;
  tile.lrs = lrs;
  tile.lrt = lrt;
  switch (type) {
    case LoadType::LoadBlock:
      // lrt is not compared with ult here because it holds dxt. The limit on lrs is what bounds
      // the size of a block copy.
      if (uls > lrs || lrs >= 2048)
        return false;
      break;
    case LoadType::LoadTile:
      // Reversed rows would wrap the row count; such a load copies nothing.
      if (uls > lrs || ult > lrt)
        return false;
      break;
    case LoadType::LoadTLUT:
      if (uls > lrs || ult > lrt)
        return false;
      break;
  }
  // These messages only inform: the load goes on whatever the sizes are, and a warned load may
  // still be refused below.
  if (state->userConfiguration().developerMode) {
    const uint32_t i = tileIndex & 7u;
    if (type == LoadType::LoadBlock && textureImage.siz != tile.siz) {
      warnLoad(
          "Load Operation #%u: RDP::loadBlock called with texture image siz %u and tile descriptor #%u with "
          "siz %u. Pixel size mismatch might not work correctly.",
          textureImage.siz, i, tile.siz);
    } else if (type == LoadType::LoadTile && textureImage.siz != tile.siz) {
      warnLoad(
          "Load Operation #%u: RDP::loadTile called with texture image siz %u and tile descriptor #%u with "
          "siz %u. Pixel size mismatch might not work correctly.",
          textureImage.siz, i, tile.siz);
    } else if (type == LoadType::LoadTLUT) {
      if (textureImage.texelSize() != TexelSize::Bits16) {
        warnLoad(
            "Load Operation #%u: RDP::loadTLUT called with incorrect texture image siz %u. Loading TLUTs that "
            "don't use 16-bit formats might not work correctly.",
            textureImage.siz);
      }
      if (tile.texelSize() != TexelSize::Bits4) {
        warnLoad(
            "Load Operation #%u: RDP::loadTLUT called with incorrect tile descriptor #%u with siz %u. Loading "
            "TLUTs that don't use 4-bit formats as their tile size might not work correctly.",
            i, tile.siz);
      }
    }
  }
  // The copy at the full sync is charged now, with the record it leaves.
  if (!state->charge(1 + loadCopyBytes(type, tile, textureImage) / 8, sizeof(LoadOperation))) {
    return false;
  }
  // The record pass doubles as validation: a source outside guest memory returns false, and the
  // load is never queued for replay.
  bool valid = false;
  switch (type) {
    case LoadType::LoadBlock:
      valid = loadBlockOperation(tile, textureImage, true);
      break;
    case LoadType::LoadTile:
      valid = loadTileOperation(tile, textureImage, true);
      break;
    case LoadType::LoadTLUT:
      valid = loadTLUTOperation(tile, textureImage, true);
      break;
  }
  if (!valid) {
    return false;
  }
  LoadOperation operation;
  operation.type = type;
  // Tile and image are stored by value, so the replay sees them as they were at this command even
  // if later commands change them.
  operation.tile = tile;
  operation.textureImage = textureImage;
  operation.tileIndex = static_cast<uint8_t>(tileIndex & 7);
  operation.uls = uls;
  operation.ult = ult;
  operation.lrs = lrs;
  operation.lrt = lrt;
  state->workload().loadOperations.push_back(operation);
  state->setDrawAttribute(DrawAttribute::Texture);
  return true;
}

// dxt travels in the lrt argument and so ends up in tile.lrt, where loadBlockOperation reads it.
void RDP::loadBlock(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t dxt) {
  loadCommand(LoadType::LoadBlock, tile, uls, ult, lrs, dxt);
}

void RDP::loadTile(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt) {
  loadCommand(LoadType::LoadTile, tile, uls, ult, lrs, lrt);
}

void RDP::loadTLUT(uint8_t tile, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt) {
  loadCommand(LoadType::LoadTLUT, tile, uls, ult, lrs, lrt);
}

// Performs the copy that loadCommand recorded. Loads may overlap in TMEM, so they have to be
// replayed in the order they were queued. lastLoadByTmem keeps the latest load starting at each of
// the 512 word addresses.
void RDP::replayLoad(const LoadOperation& operation) {
  lastLoadByTmem[operation.tile.tmem & 511] = operation;
  switch (operation.type) {
    case LoadType::LoadTile:
      loadTileOperation(operation.tile, operation.textureImage, false);
      break;
    case LoadType::LoadBlock:
      loadBlockOperation(operation.tile, operation.textureImage, false);
      break;
    case LoadType::LoadTLUT:
      loadTLUTOperation(operation.tile, operation.textureImage, false);
      break;
  }
}

// Ties TMEM words to the framebuffer their source lies in. If the load also maps to a region of
// that framebuffer, a tile copy is queued, and the marked TMEM ranges point to it. Nothing is
// tracked without a framebuffer or with GPU copies turned off.
void RDP::trackFramebufferLoad(uint32_t tmemWord, uint32_t tmemWords, uint32_t mask, uint32_t start, uint32_t end,
                               uint32_t width, uint32_t height, bool rgba32, bool tileShaped) {
  FramebufferTracker& tracker = state->framebufferTracker();
  Framebuffer* fb = tracker.findFramebuffer(start, end);
  if (fb == nullptr || !state->emulatorConfiguration().copyWithGPU) {
    return;
  }
  TileRegion region;
  const bool regionValid = tileShaped && tracker.computeTileRegion(*fb, start, end, width, height, region, rgba32);
  // Both ranges exclude their end, so a framebuffer that merely touches the load is not an
  // overlap.
  const bool overlaps = fb->address < end && fb->address + fb->byteSize() > start;
  // The ranges are collected in framebufferTileRefs only when the region is valid; the loop below
  // then gives them all the same region and id. Marking more than 512 words would go round TMEM
  // again.
  tracker.markTmemFromFramebuffer(fb->address, tmemWord, std::min<uint32_t>(tmemWords, 512), mask, rgba32, overlaps,
                                  regionValid ? &framebufferTileRefs : nullptr);
  if (!regionValid) {
    return;
  }
  const uint64_t id = tracker.tileCopyTarget(static_cast<uint32_t>(region.right - region.left),
                                             static_cast<uint32_t>(region.bottom - region.top));
  for (FramebufferTracker::TmemRange* range : framebufferTileRefs) {
    range->region = region;
    range->tileId = id;
  }
  state->pendingFramebufferWork().operations.push_back(FramebufferTracker::makeTileCopyOperation(id, region));
}

// Tells whether a tile load could be served from a framebuffer, without performing it. It passes
// the same row length and row count to computeTileRegion as the record pass does, so the two must
// change together; the region itself is thrown away.
bool RDP::canLoadTileFromFramebuffer(uint8_t tileIndex, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt) {
  if (uls > lrs || ult > lrt || !state->emulatorConfiguration().copyWithGPU) {
    return false;
  }
  TileDescriptor tile;
  const LoadRange range = queryLoadRange(tileIndex, uls, ult, lrs, lrt, tile);
  const uint32_t end = static_cast<uint32_t>(range.start + range.length);
  checkFramebufferPairRead(range.start, end);
  Framebuffer* fb = state->framebufferTracker().findFramebuffer(range.start, end);
  if (fb == nullptr) {
    return false;
  }
  TileRegion scratch;
  return state->framebufferTracker().computeTileRegion(*fb, range.start, end, tmemRowTexels(tile), range.rows, scratch,
                                                       tile.rgba32());
}

// Hashes a tile load's source bytes with its format fields and returns whether a replacement
// exists for the result. The hash is handed back even when there is none, but is left untouched
// when the rectangle is reversed or the source can't be read.
bool RDP::hashTileLoadArea(uint8_t tileIndex, uint16_t uls, uint16_t ult, uint16_t lrs, uint16_t lrt, uint8_t siz,
                           uint8_t fmt, uint16_t loadMode, uint16_t palette, uint64_t& hash) {
  if (uls > lrs || ult > lrt) {
    return false;
  }
  TileDescriptor tile;
  const LoadRange range = queryLoadRange(tileIndex, uls, ult, lrs, lrt, tile);
  const uint64_t length = range.length;
  if (length > UINT32_MAX) {
    state->reportGuestFault(range.start, UINT32_MAX);
    return false;
  }
  const uint8_t* bytes = state->guestRead(range.start, static_cast<uint32_t>(length));
  if (bytes == nullptr) {
    return false;
  }
  // The state lives on the stack, which needs its full type; xxhash exposes that only when
  // XXH_STATIC_LINKING_ONLY is defined before the include.
  XXH3_state_t hashState;
  XXH3_state_t* stream = &hashState;
  XXH3_INITSTATE(stream);
  XXH3_64bits_reset(stream);
  // The span is hashed as one piece, so image bytes lying between the loaded rows also affect the
  // result.
  XXH3_64bits_update(stream, bytes, length);
  // The order and widths of these fields are part of the key: changing either gives different
  // hashes, and existing replacements are no longer found.
  XXH3_64bits_update(stream, &siz, 1);
  XXH3_64bits_update(stream, &fmt, 1);
  XXH3_64bits_update(stream, &loadMode, 2);
  XXH3_64bits_update(stream, &palette, 2);
  hash = XXH3_64bits_digest(stream);
  return state->textureResolver().hasReplacement(hash);
}

}  // namespace Vyre
