#pragma once

// Version texts of the project and of mods: major.minor.patch with an optional
// suffix that starts with "+" or "-".

#include <cstdint>
#include <string>
#include <string_view>

namespace recomp {

struct Version {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t patch = 0;
  std::string suffix;  // with its leading "+" or "-"; empty when there is none

  // Orders by major, then minor, then patch; the suffix is not compared.
  friend bool operator<(const Version& a, const Version& b) {
    if (a.major != b.major)
      return a.major < b.major;
    if (a.minor != b.minor)
      return a.minor < b.minor;
    return a.patch < b.patch;
  }
};

// Each number is decimal digits only and fits in 16 bits. Any other form gives false
// and leaves `out` unchanged.
bool parse_version_string(std::string_view text, Version& out);

// The project version, stored by the runtime start for the mod manager.
void set_project_version(const Version& version);
Version project_version();

}  // namespace recomp
