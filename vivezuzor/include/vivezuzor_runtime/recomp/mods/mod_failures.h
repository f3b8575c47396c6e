#pragma once

// Failure codes of the mod manager and their texts, shown to the user word for word.

#include <cstdint>
#include <filesystem>
#include <string>

namespace recomp::mods {

enum class ModOpenFailure : int32_t {
  Good = 0,
  PathMissing,
  NotFileOrFolder,
  ReadError,
  BadZip,
  NoManifest,
  ManifestParseError,
  ManifestNotObject,
  ManifestFieldWrongType,
  SchemaFieldMissing,
  SchemaFieldWrongType,
  SchemaDefaultInvalid,
  BadVersion,
  BadMinimumVersion,
  BadDependency,
  ManifestFieldMissing,
  DuplicateId,
  OtherGame,
};

enum class ModLoadFailure : int32_t {
  Good = 0,
  UnknownGame,
  RuntimeTooOld,
  DependencyMissing,
  DependencyVersionMismatch,
  CodeLoadFailed,
};

std::string describe_mod_open_failure(ModOpenFailure failure);
std::string describe_mod_load_failure(ModLoadFailure failure);

struct ModOpenFailureRecord {
  std::filesystem::path mod_path;
  ModOpenFailure error;
  std::string parameter;
};

struct LoadFailureRecord {
  std::string mod_id;  // for UnknownGame, the mod game id
  ModLoadFailure error;
  std::string parameter;
};

}  // namespace recomp::mods
