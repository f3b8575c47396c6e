#pragma once

// The texture cache's record of one GPU texture: a texture made from TMEM (with its raw
// TMEM copy), a replacement image from a pack, or a low-mip stand-in.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/hle/rdp_types.h"

namespace Vyre {

struct Texture {
  uint64_t creationStamp = 0;  // the upload request's workload; 0 for pack images
  std::unique_ptr<RenderTexture> texture;
  std::unique_ptr<RenderTexture> tmemTexture;  // the raw TMEM bytes (R8_UINT, 1D)
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t tlut = 0;
  TileDescriptor tile;
  uint32_t mipmaps = 0;
  uint64_t memorySize = 0;  // counted against the texture memory budget
  std::vector<uint8_t> tmemBytes;
  bool decodeTmem = false;
};

}  // namespace Vyre
