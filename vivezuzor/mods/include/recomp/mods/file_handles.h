#pragma once

// Readers of a mod package's files: a folder of loose files, or a zip archive (a file
// of the mods folder, or bytes held in memory). The rest of the mod manager reads a
// package only through ModFileHandle and never knows which kind it has.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "recomp/mods/mod_failures.h"

namespace platform::zip {
class Archive;
}

namespace recomp::mods {

// No file of a package is read past this size (guest memory has no more room, and a
// manifest or thumbnail of this size is not one); a larger file counts as not found.
inline constexpr uint64_t kMaxModFileSize = 0x20000000;
// A manifest is a few kilobytes (a long configuration schema some tens): 1 MiB is far
// above any real one and keeps what its parsed tree can cost to some tens of megabytes.
inline constexpr uint64_t kMaxManifestSize = uint64_t{1} << 20;

class ModFileHandle {
 public:
  virtual ~ModFileHandle() = default;
  // The file `name`, relative to the package root; empty and `found` false when it
  // is missing, cannot be read or is larger than `max_size`.
  virtual std::vector<uint8_t> read_file(const std::string& name, bool& found,
                                         uint64_t max_size = kMaxModFileSize) const = 0;
  virtual bool file_exists(const std::string& name) const = 0;
};

class LooseModFileHandle final : public ModFileHandle {
 public:
  LooseModFileHandle(std::filesystem::path root, ModOpenFailure& failure);
  std::vector<uint8_t> read_file(const std::string& name, bool& found,
                                 uint64_t max_size = kMaxModFileSize) const override;
  bool file_exists(const std::string& name) const override;

 private:
  std::filesystem::path root_;
};

class ZipModFileHandle final : public ModFileHandle {
 public:
  // ReadError when the file cannot be opened, BadZip when it is not a zip archive.
  ZipModFileHandle(const std::filesystem::path& path, ModOpenFailure& failure);
  // The caller keeps `bytes` alive for the handle's lifetime. BadZip on failure.
  ZipModFileHandle(std::span<const uint8_t> bytes, ModOpenFailure& failure);
  ~ZipModFileHandle() override;
  // Entry names match exactly, case and folder part included.
  std::vector<uint8_t> read_file(const std::string& name, bool& found,
                                 uint64_t max_size = kMaxModFileSize) const override;
  bool file_exists(const std::string& name) const override;

 private:
  std::unique_ptr<platform::zip::Archive> archive_;
  std::filesystem::path path_;  // empty for a package in memory
};

}  // namespace recomp::mods
