#pragma once

// Replacement images as GPU textures: the DDS header and its formats, and the creators
// that lay the mip levels of a DDS file or the pixels of a decoded PNG out in an upload
// buffer and record their copies into a command list the caller executes.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/textures/texture.h"

namespace Vyre {

enum class DdsKind : uint32_t { Texture1D = 1, Texture2D = 2, Texture3D = 3, Cube = 4 };

struct DdsDescriptor {
  uint32_t format = 0;  // DXGI_FORMAT number, 0 when unrecognised
  DdsKind kind = DdsKind::Texture2D;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  uint32_t mipCount = 0;
  uint32_t arraySize = 0;
  uint32_t bitsPerElement = 0;
  uint32_t blockWidth = 0;
  uint32_t blockHeight = 0;
  uint32_t headerSize = 0;  // 128, or 148 with the DX10 header
};

// The largest width or height a replacement image may have.
inline constexpr uint32_t kMaxImageSize = 16384;

// A PNG file's rows, filtered, are deflated, and deflate makes at most about 1,032
// bytes of one: an image whose rows need more than this many times its file's size is
// refused before it is decoded.
inline constexpr uint64_t kMaxPngInflateRatio = 1032;
// The memory all threads that decode PNG files may hold at once (inflated rows and
// pixels, about 12 bytes a pixel for RGBA): an image that needs more alone (about 9,400
// pixels a side) is refused, one that needs more than is free waits for it.
inline constexpr uint64_t kPngDecodeBudget = uint64_t{1} << 30;

// Memory shared by decoding threads.
class DecodeBudget {
 public:
  explicit DecodeBudget(uint64_t total) : total_(total) {}
  // Takes `bytes` of the budget, waiting until they are free; false at once when they
  // are more than the whole budget.
  bool reserve(uint64_t bytes);
  void release(uint64_t bytes);
  uint64_t total() const { return total_; }

 private:
  const uint64_t total_;
  uint64_t used_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
};

// The budget of PNG decoding, kPngDecodeBudget bytes, shared by the whole process.
DecodeBudget& pngDecodeBudget();

// The memory decoding this PNG file takes (0 when it is no PNG the decoder reads):
// its inflated rows and its decoded pixels at their widest. `rowBytes` receives the
// size of its inflated, filtered rows.
uint64_t pngDecodeCost(const uint8_t* bytes, size_t byteCount, uint64_t& rowBytes);
// Whether every chunk of this PNG file, up to and with its end chunk, lies within the
// file, as the length before each one states it.
bool pngChunksWithinFile(const uint8_t* bytes, size_t byteCount);

struct DdsBlockSize {
  uint32_t width = 1;
  uint32_t height = 1;
};

// The RenderFormat of a DXGI_FORMAT number; 0 for numbers without one.
RenderPixelFormat toRenderFormat(uint32_t dxgiFormat);
DdsBlockSize ddsBlockSize(uint32_t dxgiFormat);

// Reads the header of a DDS file of `size` bytes; false when it is not one the GPU can
// take (no magic, short, a cube map without all faces, no RenderFormat, no texture
// dimension, or more mip levels than its size allows).
bool decodeDdsHeader(const uint8_t* bytes, size_t size, DdsDescriptor& descriptor);

// Rows packed at sourceRowBytes to rows destinationPitch apart: one copy when the rows
// are not shorter than the pitch, else one per row.
void copyPitchedRows(uint8_t* destination, uint32_t destinationPitch, const uint8_t* source, uint32_t sourceRowBytes,
                     uint32_t rowCount);

// The creators fill `record`, store a new upload buffer in `uploadBuffer` and record
// one barrier and the copies into the open `commandList`; the caller executes the list
// and keeps the buffer until the copies ended. The texture is left as a copy
// destination. Bad data (a broken header, levels past the end of the file, a size of
// 0, too few pixels, a PNG that states more pixels than its file can hold or than the
// decoding budget) is refused with a line on standard error, naming the file when
// `name` is given, before anything is made.
bool createTextureFromDds(Texture& record, RenderDevice* device, RenderCommandList* commandList, const uint8_t* bytes,
                          size_t byteCount, std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name = {});
bool createTextureFromRgba8(Texture& record, RenderDevice* device, RenderCommandList* commandList,
                            const uint8_t* pixels, size_t pixelBytes, uint32_t width, uint32_t height,
                            uint32_t rowBytes, std::unique_ptr<RenderBuffer>& uploadBuffer);
// A PNG file decoded to 8-bit RGBA, then created as above.
bool createTextureFromPng(Texture& record, RenderDevice* device, RenderCommandList* commandList, const uint8_t* bytes,
                          size_t byteCount, std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name = {});

// A replacement image file as a new texture, its upload recorded into the open list:
// DDS or PNG by the file's first four bytes; null for anything else or bad data.
std::unique_ptr<Texture> decodeReplacementImage(RenderDevice* device, RenderCommandList* commandList,
                                                const std::vector<uint8_t>& bytes,
                                                std::unique_ptr<RenderBuffer>& uploadBuffer, std::string_view name = {});

}  // namespace Vyre
