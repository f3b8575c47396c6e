/*
 * Turns the failure codes of opening, loading and linking mods into text for the user. Each public
 * function passes its own table and fallback prefix to one shared lookup, which uses the enum's
 * number as the index. The tables therefore have to stay in the same order as the enumerators.
 */
#include "recomp/mods/mod_failures.h"

#include <array>
#include <string_view>

namespace recomp::mods {

namespace {

// A new failure needs its text at the position of its number and a larger array size. Too many
// texts for the size do not compile, but too few leave empty strings at the end.
constexpr std::array<std::string_view, 18> kOpenTexts = {
    "Good",
    "Mod does not exist",
    "Mod is not a file or folder",
    "Error reading mod file(s)",
    "Mod is an invalid zip file",
    "Mod is missing a mod.json",
    "Failed to parse mod's mod.json",
    "Mod's mod.json has an invalid schema",
    "Incorrect type for field in mod.json",
    "Missing required field in config schema in mod.json",
    "Incorrect type for field in config schema in mod.json",
    "Invalid default for option in config schema in mod.json",
    "Invalid version string in mod.json",
    "Invalid minimum recomp version string in mod.json",
    "Invalid dependency string in mod.json",
    "Missing required field in mod.json",
    "Duplicate mod found",
    "Mod is for a different game",
};

constexpr std::array<std::string_view, 6> kLoadTexts = {
    "Good",
    "Invalid game",
    "Mod requires a newer version of this project",
    "Missing dependency",
    "Wrong dependency version",
    "Failed to load mod code",
};

// The loader may append a colon and a detail to these texts, so they carry no closing punctuation.
constexpr std::array<std::string_view, 24> kCodeTexts = {
    "Good",
    "Code mod loading internal error",
    "Mod has a symbol file but no binary file",
    "Mod has a binary file but no symbol file",
    "Failed to parse mod symbol file",
    "Dependency is present in mod symbols but not in the manifest",
    "Failed to load offline mod library",
    "Failed to load mod library",
    "Failed to find native export",
    "Failed to recompile mod",
    "Reference symbol does not exist",
    "Imported function not found",
    "Event for callback not found",
    "Function to be replaced does not exist",
    "Function hooks are currently unavailable in this project",
    "Function to be hooked does not exist",
    "Function is not hookable",
    "Failed to find replacement function",
    "Attempted to replace a function that's been patched by the base recomp",
    "Conflicts with other mod",
    "Duplicate exports in mod",
    "Offline recompiled mod has a function hooked by another mod",
    "Mod DLL does not specify an API version",
    "Mod DLL has an unsupported API version",
};

template <size_t N>
std::string describe(const std::array<std::string_view, N>& texts, int32_t value, const char* unknown) {
  // The sign is tested before the cast because a negative number would turn into a huge unsigned
  // one. With 6 texts, values 0 to 5 are looked up, while 6 and -1 get the fallback with their
  // number.
  if (value >= 0 && static_cast<size_t>(value) < N)
    return std::string(texts[static_cast<size_t>(value)]);
  return unknown + std::to_string(value);
}

}  // namespace

std::string describe_mod_open_failure(ModOpenFailure failure) {
  return describe(kOpenTexts, static_cast<int32_t>(failure), "Unknown mod opening error: ");
}

// This prefix ends in a space without a colon, unlike the other two: value 9 gives "Unknown mod
// loading error 9".
std::string describe_mod_load_failure(ModLoadFailure failure) {
  return describe(kLoadTexts, static_cast<int32_t>(failure), "Unknown mod loading error ");
}

std::string describe_mod_code_failure(ModCodeFailure failure) {
  // No operation produces a value outside the table; one is named by its number.
  return describe(kCodeTexts, static_cast<int32_t>(failure), "Unknown mod code error: ");
}

}  // namespace recomp::mods
