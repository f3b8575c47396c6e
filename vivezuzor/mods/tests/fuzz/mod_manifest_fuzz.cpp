// Mod manifests with any bytes: reading one ends with Good or a failure, the same one
// each time for the same bytes, and nothing reads or writes outside what it was given
// (the sanitizers check that).

#include <cstdlib>
#include <string>
#include <string_view>

#include "recomp/mods/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recomp::mods::ModDescription description;
  std::string parameter;
  const recomp::mods::ModOpenFailure result = recomp::mods::parse_mod_manifest(
      std::string_view(reinterpret_cast<const char*>(data), size), description, parameter);
  recomp::mods::ModDescription again;
  std::string again_parameter;
  if (recomp::mods::parse_mod_manifest(std::string_view(reinterpret_cast<const char*>(data), size), again,
                                       again_parameter) != result ||
      again_parameter != parameter || again.mod_id != description.mod_id) {
    std::abort();
  }
  return 0;
}
