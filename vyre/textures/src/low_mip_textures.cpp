/*
 * Turns the bytes of a low mip cache into GPU textures keyed by path. Records are parsed and
 * checked before a GPU object is made, so a false return leaves the map, the byte total and the
 * command list untouched. The copies are only recorded: the caller has to execute the command list
 * and keep the upload buffer until the GPU has finished.
 */
#include "vyre/textures/low_mip_textures.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "vyre/gpu/render_format.h"
#include "vyre/textures/low_mip_cache.h"
#include "vyre/textures/replacement_image.h"

namespace Vyre {

namespace {

// Whether the GPU can take the record: a texture format, no more levels than its size
// has, and each level holding its block rows at its pitch.
bool acceptable(const LowMipRecord& record, RenderPixelFormat format) {
  if (format == RenderPixelFormat::UNKNOWN)
    return false;
  const uint32_t largest = std::max(record.width, record.height);
  // A full chain has as many levels as the larger side has bits: 256 gives 9, from 256 down to 1.
  // The limit also keeps the shifts below under 32.
  if (record.levels.size() > static_cast<size_t>(std::bit_width(largest)))
    return false;
  const uint32_t block = RenderFormatBlockWidth(format), blockBytes = RenderFormatSize(format);
  for (size_t i = 0; i < record.levels.size(); ++i) {
    const LowMipLevel& level = record.levels[i];
    // Part blocks count as whole ones: a level 5 texels wide in blocks of 4 takes 2 columns. Sides
    // that shift down to 0 are held at 1.
    const uint64_t columns = (std::max(1u, record.width >> i) + block - 1) / block;
    const uint64_t rows = (std::max(1u, record.height >> i) + block - 1) / block;
    if (level.rowPitch < columns * blockBytes || uint64_t{level.size} < rows * level.rowPitch)
      return false;
  }
  return true;
}

}  // namespace

bool loadLowMipCache(RenderDevice* device, RenderCommandList* commandList, const std::vector<uint8_t>& bytes,
                     std::unique_ptr<RenderBuffer>& uploadBuffer,
                     std::unordered_map<std::string, ReplacementMap::LowMipTexture>& lowMipTextures,
                     uint64_t& totalBytes) {
  const auto records = parseLowMipCache(bytes);
  if (!records)
    return false;
  for (const LowMipRecord& record : *records) {
    if (!acceptable(record, toRenderFormat(record.format)))
      return false;
  }
  if (bytes.empty())
    return true;
  // The whole file goes into the buffer, headers included, so a level's offset in the file is also
  // its offset in the buffer.
  RenderBufferSpec bufferSpec;
  bufferSpec.size = bytes.size();
  bufferSpec.heapKind = RenderHeapKind::UPLOAD;
  uploadBuffer = device->createBuffer(bufferSpec);
  if (void* mapped = uploadBuffer->map(); mapped != nullptr) {
    std::memcpy(mapped, bytes.data(), bytes.size());
    uploadBuffer->unmap();
  }

  std::vector<std::pair<std::string, std::unique_ptr<Texture>>> created;
  std::vector<RenderTextureTransition> barriers;
  // Copies are gathered first so that one barrier call can move the textures to COPY_DEST ahead of
  // them.
  struct Copy {
    Texture* texture;
    uint32_t level;
    RenderCopyLocation source;
  };
  std::vector<Copy> copies;
  // Within the file a later record of a path takes the place of an earlier one; a path
  // already held (from a later pack of the list, read first) is passed over.
  std::unordered_map<std::string, size_t> lastOfPath;
  for (size_t i = 0; i < records->size(); ++i)
    lastOfPath[(*records)[i].path] = i;
  uint64_t sum = 0;
  for (size_t r = 0; r < records->size(); ++r) {
    const LowMipRecord& record = (*records)[r];
    if (lastOfPath[record.path] != r || lowMipTextures.count(record.path) != 0)
      continue;
    const RenderPixelFormat format = toRenderFormat(record.format);
    auto texture = std::make_unique<Texture>();
    texture->format = format;
    texture->width = record.width;
    texture->height = record.height;
    texture->mipmaps = static_cast<uint32_t>(record.levels.size());
    texture->texture = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, record.width,
                                                               record.height, 1, texture->mipmaps, format));
    const uint32_t block = RenderFormatBlockWidth(format), blockBytes = RenderFormatSize(format);
    for (uint32_t i = 0; i < record.levels.size(); ++i) {
      const LowMipLevel& level = record.levels[i];
      barriers.push_back({texture->texture.get(), RenderTextureState::COPY_DEST});
      // The footprint wants its row in texels, while the record gives bytes: a pitch of 256 with
      // 8-byte blocks 4 texels wide is 32 blocks, so 128 texels.
      const uint32_t rowWidth = block * ((level.rowPitch + blockBytes - 1) / blockBytes);
      copies.push_back(
          {texture.get(), i,
           RenderCopyLocation::PlacedFootprint(uploadBuffer.get(), format, std::max(1u, record.width >> i),
                                               std::max(1u, record.height >> i), 1, rowWidth, level.offset)});
      texture->memorySize += level.size;
    }
    sum += texture->memorySize;
    created.emplace_back(record.path, std::move(texture));
  }
  // Reached when the paths were all held already; the command list then gets no empty barrier
  // call.
  if (created.empty())
    return true;
  totalBytes += sum;
  commandList->barriers(RenderStageMask::COPY, nullptr, 0, barriers.data(), static_cast<uint32_t>(barriers.size()));
  for (const Copy& copy : copies)
    commandList->copyTextureRegion(RenderCopyLocation::Subresource(copy.texture->texture.get(), copy.level),
                                   copy.source, 0, 0, 0);
  // The false marks the texture as still in COPY_DEST; GuestTextureCache::resolveChecks adds the
  // barrier to SHADER_READ when it is first used.
  for (auto& [path, texture] : created)
    lowMipTextures[path] = ReplacementMap::LowMipTexture{std::move(texture), false};
  return true;
}

}  // namespace Vyre
