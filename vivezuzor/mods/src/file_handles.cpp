/*
 * Reads a mod's files by name from a folder or from a zip archive behind the same two calls. The
 * constructors report their outcome through `failure`, and read_file reports through `found`. An
 * empty result is no sign of failure by itself: an empty loose file is found and has no bytes.
 */
#include "recomp/mods/file_handles.h"

#include <cstdio>
#include <fstream>

#include "platform/zip.h"

namespace recomp::mods {

namespace fs = std::filesystem;

LooseModFileHandle::LooseModFileHandle(fs::path root, ModOpenFailure& failure) : root_(std::move(root)) {
  failure = ModOpenFailure::Good;
}

std::vector<uint8_t> LooseModFileHandle::read_file(const std::string& name, bool& found, uint64_t max_size) const {
  found = false;
  if (!file_exists(name))
    return {};
  std::ifstream stream(root_ / name, std::ios::binary);
  if (!stream.is_open())
    return {};
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  // A failed tellg gives -1, which is turned away before the cast could make it a huge number. A
  // file of exactly max_size bytes is accepted, and a larger one is refused before memory is
  // allocated for it.
  if (size < 0 || static_cast<uint64_t>(size) > max_size)
    return {};
  stream.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!stream.read(reinterpret_cast<char*>(bytes.data()), size))
    return {};
  found = true;
  return bytes;
}

bool LooseModFileHandle::file_exists(const std::string& name) const {
  std::error_code error;
  // With the error argument a missing path counts as no regular file instead of throwing.
  return fs::is_regular_file(fs::status(root_ / name, error));
}

ZipModFileHandle::ZipModFileHandle(const fs::path& path, ModOpenFailure& failure) : path_(path) {
  platform::zip::OpenError error;
  archive_ = platform::zip::Archive::open_file(path, error);
  failure = error == platform::zip::OpenError::None     ? ModOpenFailure::Good
            : error == platform::zip::OpenError::NotZip ? ModOpenFailure::BadZip
                                                        : ModOpenFailure::ReadError;
}

ZipModFileHandle::ZipModFileHandle(std::span<const uint8_t> bytes, ModOpenFailure& failure) {
  platform::zip::OpenError error;
  archive_ = platform::zip::Archive::open_memory(bytes, error);
  // Bytes in memory involve no file to read, so every failure to open them is reported as BadZip.
  failure = archive_ != nullptr ? ModOpenFailure::Good : ModOpenFailure::BadZip;
}

ZipModFileHandle::~ZipModFileHandle() = default;

std::vector<uint8_t> ZipModFileHandle::read_file(const std::string& name, bool& found, uint64_t max_size) const {
  found = false;
  const platform::zip::Entry* entry = archive_ != nullptr ? archive_->find(name) : nullptr;
  std::vector<uint8_t> bytes;
  if (entry == nullptr)
    return bytes;
  const platform::zip::ReadError error = archive_->read(*entry, bytes, max_size);
  // The vector is returned whatever the outcome, so callers must test `found` before they use it.
  found = error == platform::zip::ReadError::None;
  if (error == platform::zip::ReadError::Changed)
    std::fprintf(stderr, "[WARN] The mod %s changed since it was opened: %s cannot be read from it.\n", path_.c_str(),
                 name.c_str());
  return bytes;
}

bool ZipModFileHandle::file_exists(const std::string& name) const {
  return archive_ != nullptr && archive_->find(name) != nullptr;
}

}  // namespace recomp::mods
