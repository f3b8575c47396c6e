#include "recomp/mods/native_library.h"

#include <dlfcn.h>

#include <cstring>

namespace recomp::mods {

NativeLibrary::NativeLibrary(const std::filesystem::path& path) {
  if (path.empty())
    return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error)
    return;
  // A name with a slash is opened as that file; the libraries it needs come from its
  // own search path and the system's, never from the program's folder.
  module_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr)
    return;
  if (const void* version = dlsym(module_, "recomp_api_version"))
    std::memcpy(&api_version_, version, sizeof(api_version_));
}

NativeLibrary::~NativeLibrary() {
  if (module_ != nullptr)
    dlclose(module_);
}

void* NativeLibrary::symbol(const std::string& name) const {
  return module_ != nullptr ? dlsym(module_, name.c_str()) : nullptr;
}

ModCodeFailure check_library_api_version(int32_t version, std::string& text) {
  if (version == kSupportedApiVersion)
    return ModCodeFailure::Good;
  if (version == -1)
    return ModCodeFailure::ApiVersionMissing;
  text = std::to_string(static_cast<uint32_t>(version));
  return ModCodeFailure::ApiVersionUnsupported;
}

}  // namespace recomp::mods
