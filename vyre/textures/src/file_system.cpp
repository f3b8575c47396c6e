/*
 * Gives access to a texture pack kept as a plain folder, and holds the path helpers that pack code
 * shares. A pack path is UTF-8 text, relative to the folder, with either slash as separator. The
 * folder's lookups first check the path by its text alone, then normalise the separators, check
 * the encoding and join it to the folder. Listing goes through an iterator that walks the tree
 * recursively, stops at regular files and yields paths relative to the root.
 */
#include "vyre/textures/file_system.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Vyre {

namespace fs = std::filesystem;

void normalizePath(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

std::string normalizedPath(std::string_view path) {
  std::string copy(path);
  normalizePath(copy);
  return copy;
}

namespace {

// Decodes each sequence to its code point, because the byte patterns alone don't show an overlong
// form or a surrogate. The bytes C3 A9, for instance, give 3 from the lead, then (3 << 6) | 0x29 =
// 0xE9, which is accepted.
bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length;
    uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size())
      return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF
    // decodes to 0x2F, below the 0x80 of a two-byte form, so it is refused.
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

}  // namespace

// Throws std::range_error on malformed text, and the folder lookups that join paths let it through
// to their caller.
fs::path utf8ToPath(std::string_view text) {
  if (text.empty())
    return {};
  if (text.size() > 0x7FFFFFFF || !isValidUtf8(text))
    throw std::range_error("a pack path is not valid UTF-8");
  return fs::path(std::u8string(text.begin(), text.end()));
}

// Looks at the text only and follows no links; makeCanonical covers those. A ".." component is
// refused even where the path would stay inside, as in "a/../b", while "a..b" passes because whole
// components are compared. The empty path passes too, so callers that mind must test for it.
bool isConfinedPackPath(std::string_view path) {
  if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
    return false;
  if (path.size() >= 2 && path[1] == ':')
    return false;  // a drive letter
  size_t start = 0;
  while (start <= path.size()) {
    size_t stop = path.find_first_of("/\\", start);
    if (stop == std::string_view::npos)
      stop = path.size();
    if (path.substr(start, stop - start) == "..")
      return false;
    start = stop + 1;
  }
  return true;
}

// An empty root leaves the walk at its default value, which is the end position;
// FileSystemDirectory makes its end iterator this way. Any other root is advanced to its first
// regular file at once.
FileSystemDirectoryIterator::FileSystemDirectoryIterator(const fs::path& root) : root(root) {
  if (root.empty())
    return;
  walk = fs::recursive_directory_iterator(root);
  skipToFile();
}

void FileSystemDirectoryIterator::skipToFile() {
  while (walk != fs::recursive_directory_iterator() && !walk->is_regular_file())
    ++walk;
}

// Builds the relative path on first request and keeps it until increment. The returned reference
// is to that one string, so its text changes once the path of a later position is asked for. Must
// not be called at the end position.
const std::string& FileSystemDirectoryIterator::getPath() {
  if (!currentPathValid) {
    // The walk's paths begin with the root as given and never pass through a link to a
    // folder, so the lexical relation is the canonical one.
    const fs::path relative = walk->path().lexically_relative(root);
    const std::u8string text = relative.u8string();
    currentPath.assign(text.begin(), text.end());
    currentPathValid = true;
  }
  return currentPath;
}

void FileSystemDirectoryIterator::increment() {
  currentPathValid = false;
  ++walk;
  skipToFile();
}

bool FileSystemDirectoryIterator::isEqual(const FileSystemIteratorImplementation& other) const {
  const auto* directory = dynamic_cast<const FileSystemDirectoryIterator*>(&other);
  return directory != nullptr && walk == directory->walk;
}

namespace {

// A pack path joined to the folder; either separator divides components.
fs::path joined(const fs::path& folder, const std::string& path) { return folder / utf8ToPath(normalizedPath(path)); }

}  // namespace

FileSystemDirectory::FileSystemDirectory(fs::path folder)
    : folder(std::move(folder)), endIterator(std::make_shared<FileSystemDirectoryIterator>(fs::path())) {}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemDirectory::begin() {
  return std::make_shared<FileSystemDirectoryIterator>(folder);
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemDirectory::end() { return endIterator; }

// Reads up to destinationSize bytes. A shorter file sets the stream's eof and fail bits but not
// its bad bit, so the result is still true and the rest of the destination stays untouched.
bool FileSystemDirectory::load(const std::string& path, uint8_t* destination, uint64_t destinationSize) const {
  if (!isConfinedPackPath(path))
    return false;
  std::ifstream file(joined(folder, path), std::ios::binary);
  if (!file.is_open())
    return false;
  file.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(destinationSize));
  return !file.bad();
}

// A result of 0 stands for an empty file as well as for a refused, missing or unreadable one.
uint64_t FileSystemDirectory::getSize(const std::string& path) const {
  if (!isConfinedPackPath(path))
    return 0;
  std::error_code error;
  const fs::path file = joined(folder, path);
  if (!fs::is_regular_file(file, error))
    return 0;
  const uintmax_t size = fs::file_size(file, error);
  return error ? 0 : size;
}

bool FileSystemDirectory::exists(const std::string& path) const {
  if (path.empty() || !isConfinedPackPath(path))
    return false;
  return fs::exists(joined(folder, path));
}

// Resolves links and "." components, so that different spellings of one file give one name:
// "a/./b.png" becomes "a/b.png". The file has to exist, and the empty string is the answer on any
// failure.
std::string FileSystemDirectory::makeCanonical(const std::string& path) const {
  if (!isConfinedPackPath(path))
    return {};
  std::error_code error;
  const fs::path file = fs::canonical(joined(folder, path), error);
  if (error)
    return {};
  // The root is resolved as well. If the pack folder were itself reached through a link, a
  // resolved file compared with the unresolved root would seem to lie outside it.
  const fs::path root = fs::weakly_canonical(folder, error);
  if (error)
    return {};
  const fs::path relative = file.lexically_relative(root);
  const std::u8string text = relative.u8string();
  std::string result(text.begin(), text.end());
  // A link inside the pack that leads out of it resolves to nothing.
  if (result.empty() || !isConfinedPackPath(result))
    return {};
  return result;
}

}  // namespace Vyre
