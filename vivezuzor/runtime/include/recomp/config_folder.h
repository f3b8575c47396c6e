#pragma once

// The configuration folder every runtime file lives under (the front end passes
// <program folder>/user before the runtime starts).

#include <filesystem>

namespace recomp {

void set_config_folder(const std::filesystem::path& folder);
std::filesystem::path config_folder();
// <configuration folder>/mods
std::filesystem::path mods_folder();

}  // namespace recomp
