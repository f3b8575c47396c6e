/*
 * Turns the bytes of a DDS or PNG file into a GPU texture and records the copies that fill it.
 * decodeReplacementImage picks the reader by the first four bytes; the DDS path lays out the
 * file's mip levels itself, while the PNG path decodes to RGBA and goes on through
 * createTextureFromRgba8. Both write the pixels to an upload buffer that the recorded copies read,
 * so the caller must keep that buffer until the GPU has run the command list. Refusals come before
 * the record, the command list or the buffer is touched. Threads that decode PNG files share one
 * memory budget and wait for room in it.
 */
#include "vyre/textures/replacement_image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vyre/gpu/render_format.h"

namespace Vyre {

namespace {

// A number n within a run, both ends included, maps to firstFormat + n - firstDxgi: with {27, 28,
// 19}, 28 gives 20. The result is cast to RenderPixelFormat, so the table depends on the order of
// that enum.
struct DxgiRange {
  uint32_t firstDxgi, lastDxgi, firstFormat;
};

// DXGI_FORMAT numbers that have a RenderFormat, in runs of consecutive numbers.
constexpr DxgiRange kDxgiRanges[] = {
    {1, 18, 1}, {27, 28, 19}, {30, 32, 21}, {87, 87, 24}, {33, 43, 25}, {48, 64, 36}, {70, 84, 53}, {94, 99, 68},
};

// The first character lands in the low byte, so the code equals what readU32 gives for the same
// characters on a little-endian host: 'DXT1' is 0x31545844. The step through uint8_t keeps a
// negative char from spreading sign bits over the others.
constexpr uint32_t fourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

struct FourCcFormat {
  uint32_t code, dxgi;
};
constexpr FourCcFormat kFourCcFormats[] = {
    {36, 11},  // R16G16B16A16_UNORM (DXGI numbers follow)
    {110, 13},
    {111, 54},
    {112, 34},
    {113, 10},
    {114, 41},
    {115, 16},
    {116, 2},
    {28, 61},
    {fourCc('D', 'X', 'T', '1'), 71},
    {fourCc('D', 'X', 'T', '2'), 74},
    {fourCc('D', 'X', 'T', '3'), 74},
    {fourCc('D', 'X', 'T', '4'), 77},
    {fourCc('D', 'X', 'T', '5'), 77},
    {fourCc('A', 'T', 'I', '1'), 80},
    {fourCc('B', 'C', '4', 'U'), 80},
    {fourCc('B', 'C', '4', 'S'), 81},
    {fourCc('A', 'T', 'I', '2'), 83},
    {fourCc('B', 'C', '5', 'U'), 83},
    {fourCc('B', 'C', '5', 'S'), 84},
};

constexpr uint32_t kFlagFourCc = 0x4, kFlagRgb = 0x40, kFlagLuminance = 0x20000, kFlagAlpha = 0x2, kFlagBump = 0x80000;

// A layout matches only when its kind, bit count and all four masks are equal; a 32-bit RGB header
// without an alpha mask, say, matches neither of the first two rows.
struct MaskFormat {
  uint32_t flag, bits, r, g, b, a, dxgi;
};
// The legacy mask layouts that give a RenderFormat.
constexpr MaskFormat kMaskFormats[] = {
    {kFlagRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 28},
    {kFlagRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 87},
    {kFlagRgb, 32, 0xFFFF, 0xFFFF0000, 0, 0, 35},
    {kFlagRgb, 32, 0xFFFFFFFF, 0, 0, 0, 41},
    {kFlagLuminance, 8, 0xFF, 0, 0, 0, 61},
    {kFlagLuminance, 8, 0xFF, 0, 0, 0xFF00, 49},
    {kFlagLuminance, 16, 0xFF, 0, 0, 0xFF00, 49},
    {kFlagLuminance, 16, 0xFFFF, 0, 0, 0, 56},
    {kFlagBump, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 31},
    {kFlagBump, 32, 0xFFFF, 0xFFFF0000, 0, 0, 37},
    {kFlagBump, 16, 0xFF, 0xFF00, 0, 0, 51},
};

uint32_t readU32(const uint8_t* bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes + offset, 4);
  return value;
}

// Gives the DXGI number of a header without the DX10 extension, or 0, which lies in no run of
// kDxgiRanges and so ends as UNKNOWN in decodeDdsHeader. The caller must have checked for 128
// bytes.
uint32_t legacyFormat(const uint8_t* bytes) {
  const uint32_t flags = readU32(bytes, 80);
  if (flags & kFlagFourCc) {
    const uint32_t code = readU32(bytes, 84);
    for (const FourCcFormat& entry : kFourCcFormats) {
      if (entry.code == code) {
        return entry.dxgi;
      }
    }
    return 0;
  }
  uint32_t kind = 0;
  if (flags & kFlagRgb) {
    kind = kFlagRgb;
  } else if (flags & kFlagLuminance) {
    kind = kFlagLuminance;
  } else if (flags & kFlagAlpha) {
    return 0;  // 8-bit alpha has no RenderFormat
  } else if (flags & kFlagBump) {
    kind = kFlagBump;
  } else {
    return 0;
  }
  const uint32_t bits = readU32(bytes, 88), r = readU32(bytes, 92), g = readU32(bytes, 96), b = readU32(bytes, 100),
                 a = readU32(bytes, 104);
  for (const MaskFormat& entry : kMaskFormats) {
    if (entry.flag == kind && entry.bits == bits && entry.r == r && entry.g == g && entry.b == b && entry.a == a) {
      return entry.dxgi;
    }
  }
  return 0;
}

uint32_t ceilDiv(uint32_t value, uint32_t divisor) { return (value + divisor - 1) / divisor; }
uint64_t alignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Counts the halvings of the longer side down to 1: for 5 by 3 the sizes run 5, 2, 1, giving 3
// levels.
uint32_t mipLimit(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t size = std::max(width, height); size > 1; size >>= 1) {
    ++levels;
  }
  return levels;
}

// Has to be recorded before the copies into the texture. The texture is left in this state, so
// whoever samples it must record the next transition.
void recordCopyDestination(RenderCommandList* commandList, RenderTexture* texture) {
  const RenderTextureTransition transition{texture, RenderTextureState::COPY_DEST};
  commandList->barriers(RenderStageMask::COPY, nullptr, 0, &transition, 1);
}

// Returns false in every case, so that a check can report and fail in one statement. The name is
// printed by its length because a string_view need not end in a null character.
bool refuse(const char* what, std::string_view name = {}) {
  if (name.empty())
    std::fprintf(stderr, "Replacement image refused: %s.\n", what);
  else
    std::fprintf(stderr, "Replacement image %.*s refused: %s.\n", static_cast<int>(name.size()), name.data(), what);
  return false;
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Holds a share of a budget for its life.
class BudgetShare {
 public:
  // May block while other threads hold the budget. held_ is false only when the request exceeds
  // the whole budget, so ask held() before allocating.
  BudgetShare(DecodeBudget& budget, uint64_t bytes) : budget_(budget), bytes_(bytes), held_(budget.reserve(bytes)) {}
  ~BudgetShare() {
    if (held_)
      budget_.release(bytes_);
  }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;
  bool held() const { return held_; }

 private:
  DecodeBudget& budget_;
  uint64_t bytes_;
  bool held_;
};

}  // namespace

RenderPixelFormat toRenderFormat(uint32_t dxgiFormat) {
  for (const DxgiRange& range : kDxgiRanges) {
    if (dxgiFormat >= range.firstDxgi && dxgiFormat <= range.lastDxgi) {
      return static_cast<RenderPixelFormat>(range.firstFormat + dxgiFormat - range.firstDxgi);
    }
  }
  return RenderPixelFormat::UNKNOWN;
}

// The two spans are the block-compressed formats, stored in blocks of 4 by 4 texels. Other
// numbers, 0 included, count as single texels here and are left for toRenderFormat to turn down.
DdsBlockSize ddsBlockSize(uint32_t dxgiFormat) {
  const bool block = (dxgiFormat >= 70 && dxgiFormat <= 84) || (dxgiFormat >= 94 && dxgiFormat <= 99);
  return block ? DdsBlockSize{4, 4} : DdsBlockSize{1, 1};
}

// Fills descriptor only on success; on false it keeps what it held. The fixed part takes 128 bytes
// including the magic, and a DX10 code adds 20 more, so the pixels then start at 148.
bool decodeDdsHeader(const uint8_t* bytes, size_t size, DdsDescriptor& descriptor) {
  if (size < 128 || readU32(bytes, 0) != fourCc('D', 'D', 'S', ' ')) {
    return false;
  }
  DdsDescriptor d;
  d.kind = DdsKind::Texture2D;
  d.arraySize = 1;
  d.width = std::max(readU32(bytes, 16), 1u);
  d.height = std::max(readU32(bytes, 12), 1u);
  d.depth = std::max(readU32(bytes, 24), 1u);
  d.mipCount = std::max(readU32(bytes, 28), 1u);
  const uint32_t pixelFlags = readU32(bytes, 80);
  if ((pixelFlags & kFlagFourCc) && readU32(bytes, 84) == fourCc('D', 'X', '1', '0')) {
    if (size < 148) {
      return false;
    }
    d.format = readU32(bytes, 128);
    d.arraySize = readU32(bytes, 140);
    switch (readU32(bytes, 132)) {
      case 2:
        d.kind = DdsKind::Texture1D;
        d.depth = 1;
        break;
      case 3:
        d.kind = (readU32(bytes, 136) & 0x4) ? DdsKind::Cube : DdsKind::Texture2D;
        d.depth = 1;
        break;
      case 4:
        d.kind = DdsKind::Texture3D;
        d.arraySize = 1;
        break;
      default:
        break;
    }
    d.headerSize = 148;
  } else {
    d.headerSize = 128;
    d.format = legacyFormat(bytes);
    const uint32_t caps2 = readU32(bytes, 112);
    if ((readU32(bytes, 8) & 0x800000) || (caps2 & 0x200000)) {
      d.kind = DdsKind::Texture3D;
      d.arraySize = 1;
    } else if (caps2 & 0x200) {
      if ((caps2 & 0xFE00) != 0xFE00) {
        return false;
      }
      d.kind = DdsKind::Cube;
      d.depth = 1;
    }
  }
  const DdsBlockSize block = ddsBlockSize(d.format);
  d.blockWidth = block.width;
  d.blockHeight = block.height;
  const RenderPixelFormat format = toRenderFormat(d.format);
  // An element is what the row sizes count: a whole block in a block format, else one texel.
  d.bitsPerElement = 8 * RenderFormatSize(format);
  // What the GPU cannot take stops here: no format, no texture dimension, a size
  // beyond the bound or more levels than the size has.
  if (format == RenderPixelFormat::UNKNOWN || d.kind == DdsKind::Cube || d.width > kMaxImageSize ||
      d.height > kMaxImageSize || d.mipCount > mipLimit(d.width, d.height)) {
    return false;
  }
  // From here on mipCount is within the limit for the size, which keeps the level table small and
  // the shifts by a level index below 32.
  descriptor = d;
  return true;
}

// The pitch must not be less than the row bytes. Both callers round it up from them, so the single
// copy runs only when the two are equal and the rows lie back to back, as with 64 RGBA pixels of
// 256 bytes.
void copyPitchedRows(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source, uint32_t sourceRowBytes,
                     uint32_t rowCount) {
  if (sourceRowBytes >= destinationPitch) {
    std::memcpy(destination, source, size_t{destinationPitch} * rowCount);
    return;
  }
  for (uint32_t row = 0; row < rowCount; ++row) {
    std::memcpy(destination + size_t{row} * destinationPitch, source + size_t{row} * sourceRowBytes, sourceRowBytes);
  }
}

// Fails at once for more than the whole budget, since no release could make room for it; otherwise
// blocks until the bytes are free. Waiters have no order, so a small request may pass a large one.
// A thread that reserves again while it holds a share may end up waiting for itself.
bool DecodeBudget::reserve(uint64_t bytes) {
  if (bytes > total_)
    return false;
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return total_ - used_ >= bytes; });
  used_ += bytes;
  return true;
}

void DecodeBudget::release(uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    used_ -= bytes;
  }
  // Waiters need different amounts, so waking just one could pick a request that still does not
  // fit while another's would.
  freed_.notify_all();
}

// Made once and never destroyed: the texture streaming threads take and give back parts
// of it, and wait on it, while the process may exit.
DecodeBudget& pngDecodeBudget() {
  static DecodeBudget& budget = *new DecodeBudget(kPngDecodeBudget);
  return budget;
}

// Returns the bytes a decode may hold at once, or 0 for a header it does not accept, and sets
// rowBytes to the inflated size. A 100 by 50 image in 8-bit RGBA has rows of 1 + 400 bytes, so
// rowBytes is 20050 and the cost is 20050 + 5000 * 12 = 80050.
uint64_t pngDecodeCost(const uint8_t* bytes, size_t byteCount, uint64_t& rowBytes) {
  // The signature, then the header chunk: its length, "IHDR", width, height, bit depth
  // and colour type.
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  rowBytes = 0;
  // 33 bytes are the signature's 8 and the 25 of a whole header chunk, so the reads below stay
  // inside the file.
  if (byteCount < 33 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
    return 0;
  const uint64_t width = bigEndian32(bytes + 16), height = bigEndian32(bytes + 20);
  const uint32_t depth = bytes[24], colourType = bytes[25];
  static constexpr uint32_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type: grey, RGB, palette, ...
  const uint32_t channels = colourType < 7 ? kChannels[colourType] : 0;
  if (width == 0 || height == 0 || channels == 0 || depth == 0 || depth > 16)
    return 0;
  // Each row: a filter byte and its samples (interlaced images add a few filter bytes
  // per pass, which this lower bound leaves out).
  rowBytes = height * (1 + (width * channels * depth + 7) / 8);
  // The decoder holds the inflated rows, the image in the file's channels (at most
  // 16 bits each, so 8 bytes a pixel) and the image as RGBA, 4 bytes a pixel.
  return rowBytes + width * height * (8 + 4);
}

bool pngChunksWithinFile(const uint8_t* bytes, size_t byteCount) {
  // Each chunk: its length, its type, its data and a CRC word, up to the end chunk.
  static constexpr size_t kSignatureBytes = 8, kChunkFrame = 12;
  if (byteCount < kSignatureBytes)
    return false;
  for (size_t at = kSignatureBytes;;) {
    // The length test below leaves room for each step, so at never passes byteCount and these
    // subtractions cannot wrap. Each step moves at least 12 bytes, so the loop ends; a file
    // without an end chunk fails here.
    if (byteCount - at < kChunkFrame)
      return false;
    const uint64_t length = bigEndian32(bytes + at);
    if (length > byteCount - at - kChunkFrame)
      return false;
    const bool end = std::memcmp(bytes + at + 4, "IEND", 4) == 0;
    at += kChunkFrame + length;
    if (end)
      return true;
  }
}

bool createTextureFromDds(Texture& record, RenderDevice* device, RenderCommandList* commandList, const uint8_t* bytes,
                          size_t byteCount, std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name) {
  DdsDescriptor d;
  if (!decodeDdsHeader(bytes, byteCount, d)) {
    return refuse("the DDS header is not one of a texture this renderer can create", name);
  }
  const uint32_t bw = d.blockWidth, bh = d.blockHeight;
  // Block formats need whole blocks at level 0, so 5 by 3 becomes 8 by 4.
  const uint32_t width = ceilDiv(d.width, bw) * bw, height = ceilDiv(d.height, bh) * bh;
  struct Level {
    uint64_t offset, source;
    uint32_t rowBytes, pitch, rows, sourceRows;
  };
  std::vector<Level> levels(d.mipCount);
  uint64_t running = 0, source = d.headerSize;
  for (uint32_t i = 0; i < d.mipCount; ++i) {
    Level& level = levels[i];
    // Direct3D 12 wants a placed level at a multiple of 512 bytes and its rows at a multiple of
    // 256, while the file packs both tightly. For 100 by 50 with 32-bit texels and two levels,
    // level 0 has 400 bytes a row at a pitch of 512, so level 1 starts at 25600 in the buffer but
    // at headerSize + 20000 in the file.
    running = alignUp(running, 512);
    level.offset = running;
    level.rowBytes = (ceilDiv(std::max(1u, d.width >> i), bw) * d.bitsPerElement + 7) / 8;
    level.pitch = static_cast<uint32_t>(alignUp(level.rowBytes, 256));
    // With 4 by 4 blocks a height of 9 rounds to 12; level 1 is then 6 high and takes 2 rows,
    // though the file's own level is 4 high and has 1.
    level.rows = ceilDiv(std::max(1u, height >> i), bh);
    // The file holds the rows of the level's own height; rows a rounded size adds stay zero.
    level.sourceRows = std::min(level.rows, ceilDiv(std::max(1u, d.height >> i), bh));
    level.source = source;
    running += uint64_t{level.rows} * level.pitch;
    source += uint64_t{ceilDiv(std::max(1u, d.height >> i), bh)} * ceilDiv(std::max(1u, d.width >> i), bw) *
              d.bitsPerElement / 8;
  }
  // source is now the end of the last level, summed in 64 bits. This test keeps the row copies
  // below within the file; bytes after the last level are ignored.
  if (source > byteCount) {
    return refuse("the DDS file is shorter than its mip levels", name);
  }
  const RenderPixelFormat format = toRenderFormat(d.format);
  const RenderTextureDimension dimension = d.kind == DdsKind::Texture1D   ? RenderTextureDimension::TEXTURE_1D
                                           : d.kind == DdsKind::Texture3D ? RenderTextureDimension::TEXTURE_3D
                                                                          : RenderTextureDimension::TEXTURE_2D;
  record.texture =
      device->createTexture(RenderTextureDesc(dimension, width, height, 1, static_cast<uint16_t>(d.mipCount), format));
  record.width = width;
  record.height = height;
  record.mipmaps = d.mipCount;
  record.format = format;

  RenderBufferSpec bufferSpec;
  bufferSpec.size = running;
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  uploadBuffer = device->createBuffer(bufferSpec);
  record.memorySize = running;
  auto* mapped = static_cast<uint8_t*>(uploadBuffer->map());
  if (mapped != nullptr) {
    // The row copies skip the pitch padding and the added rows, so this fill is what makes them
    // zero.
    std::memset(mapped, 0, running);
    for (const Level& level : levels) {
      copyPitchedRows(mapped + level.offset, level.pitch, bytes + level.source, level.rowBytes, level.sourceRows);
    }
    uploadBuffer->unmap();
  }
  recordCopyDestination(commandList, record.texture.get());
  const uint32_t elementBytes = RenderFormatSize(format);
  for (uint32_t i = 0; i < d.mipCount; ++i) {
    const Level& level = levels[i];
    // The footprint takes its row length in texels, so the pitch is turned from bytes to elements
    // and then to texels: 256 bytes in 4-texel-wide blocks of 8 bytes give 32 * 4 = 128.
    commandList->copyTextureRegion(RenderCopyLocation::Subresource(record.texture.get(), i),
                                   RenderCopyLocation::PlacedFootprint(
                                       uploadBuffer.get(), format, std::max(1u, width >> i), std::max(1u, height >> i),
                                       1, bw * ceilDiv(level.pitch, elementBytes), level.offset),
                                   0, 0, 0);
  }
  return true;
}

bool createTextureFromRgba8(Texture& record, RenderDevice* device, RenderCommandList* commandList,
                            const uint8_t* pixels, size_t pixelBytes, uint32_t width, uint32_t height,
                            uint32_t rowBytes, std::unique_ptr<RenderBuffer>& uploadBuffer) {
  if (width == 0 || height == 0 || width > kMaxImageSize || height > kMaxImageSize) {
    return refuse("the image has no pixels or is larger than 16384 pixels a side");
  }
  // The last row needs only its pixels: 3 by 2 at 16 bytes a row needs 16 + 12 = 28 bytes. The
  // size check above must come first, as it keeps height - 1 and width * 4 from wrapping.
  if (rowBytes < width * 4 || pixelBytes < uint64_t{rowBytes} * (height - 1) + uint64_t{width} * 4) {
    return refuse("the image data is shorter than its size");
  }
  record.format = RenderPixelFormat::R8G8B8A8_UNORM;
  record.width = width;
  record.height = height;
  record.mipmaps = 1;
  record.texture = device->createTexture(
      RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, RenderPixelFormat::R8G8B8A8_UNORM));
  const uint32_t pitch = static_cast<uint32_t>(alignUp(rowBytes, 256));
  RenderBufferSpec bufferSpec;
  bufferSpec.size = uint64_t{height} * pitch;
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  uploadBuffer = device->createBuffer(bufferSpec);
  record.memorySize = bufferSpec.size;
  auto* mapped = static_cast<uint8_t*>(uploadBuffer->map());
  if (mapped != nullptr) {
    // The last row may end at its pixels rather than at the row bytes.
    copyPitchedRows(mapped, pitch, pixels, rowBytes, height - 1);
    std::memcpy(mapped + size_t{height - 1} * pitch, pixels + size_t{height - 1} * rowBytes, size_t{width} * 4);
    uploadBuffer->unmap();
  }
  recordCopyDestination(commandList, record.texture.get());
  commandList->copyTextureRegion(
      RenderCopyLocation::Subresource(record.texture.get(), 0),
      RenderCopyLocation::PlacedFootprint(uploadBuffer.get(), RenderPixelFormat::R8G8B8A8_UNORM, width, height, 1,
                                          pitch / 4, 0),
      0, 0, 0);
  return true;
}

bool createTextureFromPng(Texture& record, RenderDevice* device, RenderCommandList* commandList, const uint8_t* bytes,
                          size_t byteCount, std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name) {
  if (byteCount > size_t{INT32_MAX}) {
    return refuse("the PNG file is too large", name);
  }
  int width = 0, height = 0, channels = 0;
  const int length = static_cast<int>(byteCount);
  uint64_t rowBytes = 0;
  const uint64_t cost = pngDecodeCost(bytes, byteCount, rowBytes);
  if (cost == 0 || !stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
    return refuse("the PNG file cannot be read", name);
  }
  // The decoder reserves a data chunk's stated length before it reads the chunk: a
  // length past the file's end would have it reserve up to 2 GB for nothing.
  if (!pngChunksWithinFile(bytes, byteCount)) {
    return refuse("a chunk of the PNG file runs past its end", name);
  }
  // Has to precede the two bounds below: rowBytes and cost are products of the sides the file
  // states, and sides this small cannot make them wrap 64 bits.
  if (width <= 0 || height <= 0 || uint32_t(width) > kMaxImageSize || uint32_t(height) > kMaxImageSize) {
    return refuse("the image has no pixels or is larger than 16384 pixels a side", name);
  }
  // Both bounds before anything is inflated: what the file can hold, and what the
  // decoding threads may hold together.
  if (rowBytes / kMaxPngInflateRatio > byteCount) {
    return refuse("the image states more pixels than its file can hold", name);
  }
  // Lives until the function returns, past the freeing of the decoded pixels, so the budget covers
  // them for as long as they exist.
  const BudgetShare share(pngDecodeBudget(), cost);
  if (!share.held()) {
    return refuse("the image needs more memory to decode than replacement images may take", name);
  }
  // The 4 asks for RGBA whatever the file holds, hence w * h * 4 bytes below; channels still
  // receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    return refuse("the PNG file's pixels cannot be decoded", name);
  }
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const bool created =
      createTextureFromRgba8(record, device, commandList, pixels, size_t{w} * h * 4, w, h, w * 4, uploadBuffer);
  stbi_image_free(pixels);
  return created;
}

// Returns null after a refusal, and also, without a message, for bytes that begin like neither
// format.
std::unique_ptr<Texture> decodeReplacementImage(RenderDevice* device, RenderCommandList* commandList,
                                                const std::vector<uint8_t>& bytes,
                                                std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name) {
  constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
  constexpr uint32_t kPngMagic = 0x474E5089;  // 0x89 "PNG"
  if (bytes.size() < 4)
    return nullptr;
  const uint32_t magic =
      uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  auto record = std::make_unique<Texture>();
  const bool created =
      (magic == kDdsMagic &&
       createTextureFromDds(*record, device, commandList, bytes.data(), bytes.size(), uploadBuffer, name)) ||
      (magic == kPngMagic &&
       createTextureFromPng(*record, device, commandList, bytes.data(), bytes.size(), uploadBuffer, name));
  return created ? std::move(record) : nullptr;
}

}  // namespace Vyre
