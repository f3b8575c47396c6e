#pragma once

// Failure codes of the mod manager and their texts, shown to the user word for word.

#include <cstdint>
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

// Loading and linking one mod's code; the loader wraps any of these into
// ModLoadFailure::CodeLoadFailed with this text.
enum class ModCodeFailure : int32_t {
  Good = 0,
  InternalError,
  SymbolsWithoutBinary,
  BinaryWithoutSymbols,
  SymbolParseError,
  UndeclaredDependency,
  OfflineLibraryLoadFailed,
  LibraryLoadFailed,
  NativeExportMissing,
  RecompileFailed,
  ReferenceSymbolMissing,
  ImportMissing,
  CallbackEventMissing,
  ReplacedFunctionMissing,
  HooksNotAvailable,
  HookedFunctionMissing,
  NotHookable,
  ReplacementMissing,
  PatchedByBase,
  OtherModConflict,
  DuplicateExports,
  OfflineModHooked,
  ApiVersionMissing,
  ApiVersionUnsupported,
};

std::string describe_mod_open_failure(ModOpenFailure failure);
std::string describe_mod_load_failure(ModLoadFailure failure);
std::string describe_mod_code_failure(ModCodeFailure failure);

struct LoadFailureRecord {
  std::string mod_id;  // for UnknownGame, the mod game id
  ModLoadFailure error;
  std::string parameter;
};

}  // namespace recomp::mods
