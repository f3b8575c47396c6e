/*
 * Turns texture descriptions into an archive of headers, each followed at once by its image and
 * palette data. Nothing in the archive gives a part's length: it follows from the dimensions,
 * formats and layout in the header. texture_archive therefore compares each part with the size
 * from texture_part_sizes and throws on a difference, since one wrong part would shift all the
 * textures after it.
 */
#include "guest/testing/texture_archive_writer.h"

#include <stdexcept>

namespace guest::testing {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("texture archive: " + what); }

// Writes the lowest `bytes` bytes of the value, high byte first, into space that must already
// exist.
void put_be(Bytes& out, size_t at, uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
}

// Bytes of `texels` texels of one texel size: half a byte, one, two or four each (an
// unknown size counts a byte a texel).
uint32_t texel_bytes(uint32_t texels, uint8_t size) {
  switch (size) {
    case kTexel4Bit:
      // An odd count rounds down: 5 texels take 2 bytes.
      return texels >> 1;
    case kTexel16Bit:
      return 2 * texels;
    case kTexel32Bit:
      return 4 * texels;
    default:
      return texels;
  }
}

// A colour-indexed image's palette: 256 colours for 8-bit texels, 16 otherwise.
uint32_t palette_bytes(uint8_t format, uint8_t size) {
  // Only the format's lower four bits count, the same ones that texture_header stores.
  if ((format & 0xF) != kTexelColourIndexed)
    return 0;
  return size == kTexel8Bit ? 0x200 : 0x20;
}

// The texels of the main image with its smaller levels: each level halves both sides
// while a level stays at least 8 bytes wide (16, 8, 4 or 2 texels) and one line high,
// its texel count taken as (width / d) * height / d.
uint32_t main_texels(const ArchiveTexture& t) {
  const int32_t w = t.main_width, h = t.main_height;
  uint32_t texels = static_cast<uint32_t>(w * h);
  if (t.layout != kTextureLayoutMipmapped || t.main_size > kTexel32Bit)
    return texels;
  const int32_t narrowest = 16 >> t.main_size;
  // A 16 x 16 image with main_size 2 has a narrowest level of 4 texels. It adds 64 texels at d = 2
  // and 16 at d = 4, then stops at a width of 2, for 336 in all.
  for (int32_t d = 2; w / d >= narrowest && h / d >= 1; d *= 2)
    texels += static_cast<uint32_t>((w / d) * h / d);
  return texels;
}

void check_part(const std::string& texture, const char* part, size_t given, uint32_t wanted) {
  if (given != wanted)
    refuse(texture + "'s " + part + " is " + std::to_string(given) + " bytes, its header implies " +
           std::to_string(wanted));
}

}  // namespace

TexturePartSizes texture_part_sizes(const ArchiveTexture& t) {
  TexturePartSizes s;
  s.main_image = texel_bytes(main_texels(t), t.main_size);
  s.main_palette = palette_bytes(t.main_format, t.main_size);
  // With other layouts the aux sizes keep their initial values, whatever the aux fields hold.
  if (t.layout == kTextureLayoutWithAux) {
    s.aux_image = texel_bytes(uint32_t{t.aux_width} * t.aux_height, t.aux_size);
    s.aux_palette = palette_bytes(t.aux_format, t.aux_size);
  }
  return s;
}

Bytes texture_header(const ArchiveTexture& t) {
  // At most 31 characters pass. The header starts out as zeros, so the terminator and the rest of
  // the name field need no write.
  if (t.name.size() >= 32)
    refuse("the name \"" + t.name + "\" does not fit the header's 32 bytes with its terminator");
  Bytes out(kTextureHeaderBytes, 0);
  for (size_t i = 0; i < t.name.size(); ++i)
    out[i] = static_cast<uint8_t>(t.name[i]);
  put_be(out, 0x20, t.aux_width, 2);
  put_be(out, 0x22, t.main_width, 2);
  put_be(out, 0x24, t.aux_height, 2);
  put_be(out, 0x26, t.main_height, 2);
  out[0x28] = t.continuation ? 1 : 0;
  out[0x29] = t.layout;
  out[0x2A] = t.combine;
  // In these four packed bytes the aux value takes the upper half and the main value the lower:
  // aux 2 with main 3 gives 0x23. The masks keep one from changing the other.
  out[0x2B] = static_cast<uint8_t>((t.aux_format & 0xF) << 4 | (t.main_format & 0xF));
  out[0x2C] = static_cast<uint8_t>((t.aux_size & 0xF) << 4 | (t.main_size & 0xF));
  out[0x2D] = static_cast<uint8_t>((t.aux_wrap_s & 0xF) << 4 | (t.main_wrap_s & 0xF));
  out[0x2E] = static_cast<uint8_t>((t.aux_wrap_t & 0xF) << 4 | (t.main_wrap_t & 0xF));
  out[0x2F] = t.filter;
  return out;
}

Bytes texture_archive(std::span<const ArchiveTexture> textures) {
  if (textures.size() > kTextureArchiveLimit)
    refuse(std::to_string(textures.size()) + " textures pass the " + std::to_string(kTextureArchiveLimit) +
           " ids a map has");
  Bytes out;
  for (const ArchiveTexture& t : textures) {
    const TexturePartSizes sizes = texture_part_sizes(t);
    check_part(t.name, "main image", t.main_image.size(), sizes.main_image);
    check_part(t.name, "main palette", t.main_palette.size(), sizes.main_palette);
    check_part(t.name, "aux image", t.aux_image.size(), sizes.aux_image);
    check_part(t.name, "aux palette", t.aux_palette.size(), sizes.aux_palette);
    const Bytes header = texture_header(t);
    out.insert(out.end(), header.begin(), header.end());
    // The order is fixed: main image, main palette, aux image, aux palette. Absent parts are empty
    // and add nothing, and there is no padding between textures.
    for (const Bytes* part : {&t.main_image, &t.main_palette, &t.aux_image, &t.aux_palette})
      out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}

}  // namespace guest::testing
