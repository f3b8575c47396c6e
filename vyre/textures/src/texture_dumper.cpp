/*
 * Writes decoded TMEM textures as numbered PNG files and reads number and hash back out of such
 * names. writeTextureDump prepares the folder, tries to renumber a dump that already carries the
 * hash, and only then decodes, encodes in memory and writes. dumpFileName and parseDumpName must
 * keep to one format, because a later run learns from the names what has been dumped. Failures
 * come back as false or an empty optional, and the file system queries take an error code instead
 * of throwing.
 */
#include "vyre/textures/texture_dumper.h"

#include <stb/stb_image_write.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <system_error>
#include <vector>

#include "vyre/textures/tmem_decode.h"
#include "vyre/textures/tmem_hash.h"

namespace Vyre {

namespace {

// The value of the leading digits of `text` in `base`; nothing without a digit or when
// the value does not fit in `limit`.
std::optional<uint64_t> leadingNumber(const std::string& text, int base, uint64_t limit) {
  uint64_t value = 0;
  size_t count = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    }
    if (digit < 0) {
      break;
    }
    // Tested before multiplying, so the value cannot wrap: with limit 4294967295 and base 10,
    // 429496729 followed by 5 passes, but followed by 6 it exceeds (4294967295 - 6) / 10 =
    // 429496728 and is refused.
    if (value > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    ++count;
  }
  if (count == 0) {
    return std::nullopt;
  }
  return value;
}

std::string hashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

bool isPngFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && entry.path().extension() == ".png";
}

void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::string dumpFileName(uint32_t number, uint64_t hash) {
  char name[64];
  std::snprintf(name, sizeof name, "%06u_%016" PRIx64 ".v%u.png", number, hash, kCurrentHashVersion);
  return name;
}

std::optional<DumpName> parseDumpName(const std::filesystem::path& path) {
  const std::string stem = path.stem().string();
  const size_t u = stem.find('_');
  if (u == std::string::npos || u == 0) {
    return std::nullopt;
  }
  // stem() drops only the last extension, so the version suffix is still there to mark the end of
  // the hash. A hit right after the underscore means an empty hash.
  const size_t d = stem.find(".v", u + 1);
  if (d == std::string::npos || d <= u + 1) {
    return std::nullopt;
  }
  const std::optional<uint64_t> number = leadingNumber(stem.substr(0, u), 10, UINT32_MAX);
  const std::optional<uint64_t> hash = leadingNumber(stem.substr(u + 1, d - u - 1), 16, UINT64_MAX);
  if (!number || !hash) {
    return std::nullopt;
  }
  return DumpName{static_cast<uint32_t>(*number), *hash};
}

bool writeTextureDump(const std::filesystem::path& folder, uint32_t number, uint64_t hash, const uint8_t* tmemImage,
                      const TileDescriptor& tile, uint16_t width, uint16_t height, uint32_t tlut) {
  const std::filesystem::path target = folder / dumpFileName(number, hash);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    return false;
  }
  const bool exists = std::filesystem::exists(target, error);
  if (exists || error) {
    return false;
  }
  // An earlier dump of the same hash takes the new number instead of a new image.
  const std::string text = hashText(hash);
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (isPngFile(*it) && it->path().filename().string().find(text) != std::string::npos) {
      // Kept apart from the loop's own error: after a failed rename the search goes on, and a new
      // image is written if no rename succeeds.
      std::error_code renameError;
      std::filesystem::rename(it->path(), target, renameError);
      if (!renameError) {
        // False here too, since no new image was written.
        return false;
      }
    }
  }
  std::vector<uint8_t> pixels;
  if (!convertTmemToRgba8(tmemImage, tile, width, height, tlut, pixels)) {
    return false;
  }
  std::vector<uint8_t> encoded;
  if (stbi_write_png_to_func(appendBytes, &encoded, width, height, 4, pixels.data(), width * 4) == 0 ||
      encoded.empty()) {
    return false;
  }
  std::FILE* file = std::fopen(target.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
  // fclose writes out what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    // A half-written dump would be taken for a whole one when dumping starts again.
    std::filesystem::remove(target, error);
    return false;
  }
  return true;
}

}  // namespace Vyre
