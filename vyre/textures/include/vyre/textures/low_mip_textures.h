#pragma once

// The low-mip cache of a pack as GPU textures: the whole file copied into one upload
// buffer, one texture per record whose path is not held yet, and their copies recorded
// into the pack loader's copy list.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/gpu/render_interface.h"
#include "vyre/textures/texture_map.h"

namespace Vyre {

// False, with nothing added, when the file or one of its records is refused (a bad
// magic or version, data past the end, a format without a texture format, levels the
// size does not allow or shorter than their rows). `uploadBuffer` holds the file until
// the list has run; `totalBytes` grows by the sizes of the new textures.
bool loadLowMipCache(RenderDevice* device, RenderCommandList* commandList, const std::vector<uint8_t>& bytes,
                     std::unique_ptr<RenderBuffer>& uploadBuffer,
                     std::unordered_map<std::string, ReplacementMap::LowMipTexture>& lowMipTextures,
                     uint64_t& totalBytes);

}  // namespace Vyre
