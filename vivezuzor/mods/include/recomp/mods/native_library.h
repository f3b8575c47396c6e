#pragma once

// A native library that a mod brings beside its package, opened with
// dlopen(RTLD_NOW | RTLD_LOCAL) by its absolute path and closed with the object. Its
// interface version is the 32-bit value of its exported variable
// "recomp_api_version".

#include <cstdint>
#include <filesystem>
#include <string>

#include "recomp/mods/mod_failures.h"

namespace recomp::mods {

// The file name of a native library: the manifest's name with the platform's suffix.
inline constexpr const char* kNativeLibrarySuffix = ".so";
inline constexpr int32_t kSupportedApiVersion = 1;

class NativeLibrary {
 public:
  explicit NativeLibrary(const std::filesystem::path& path);
  ~NativeLibrary();
  NativeLibrary(const NativeLibrary&) = delete;
  NativeLibrary& operator=(const NativeLibrary&) = delete;

  bool is_loaded() const { return module_ != nullptr; }
  // -1 when the library exports no "recomp_api_version".
  int32_t api_version() const { return api_version_; }
  // The address of an exported symbol, or null.
  void* symbol(const std::string& name) const;

 private:
  void* module_ = nullptr;
  int32_t api_version_ = -1;
};

// 1 is Good; -1 is ApiVersionMissing; anything else is ApiVersionUnsupported, with
// `text` set to the value in unsigned decimal.
ModCodeFailure check_library_api_version(int32_t version, std::string& text);

}  // namespace recomp::mods
