#pragma once

// The built-in texture pack written out as a pack folder, and the player's texture
// folders under user/textures.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace frontend {

// The default pack database, "vyre.json".
extern const std::string_view kPackDatabaseText;

struct BuiltinTexture {
  const char* number;  // six digits
  const char* hash;    // 16 hexadecimal digits, upper case
};
inline constexpr size_t kBuiltinTextureCount = 56;
extern const BuiltinTexture kBuiltinTextures[kBuiltinTextureCount];

// "IDR_BUILTIN_TEXTURE_<number>_<HASH>_V5" and "models/unassigned/<number>_<hash>.v5.png".
std::string builtin_resource_name(const BuiltinTexture& texture);
std::string builtin_texture_path(const BuiltinTexture& texture);

// The bytes of a resource by name; empty when there is none.
using ResourceLookup = std::function<std::span<const uint8_t>(std::string_view name)>;

// Writes the database and every image the program carries into `folder`, each only
// when its bytes differ. An image the program does not carry is skipped and counted.
struct PackWriteResult {
  bool ok;                // the database and every carried image are in place
  size_t missing_images;  // images this build does not carry
  std::string error;      // when not ok: what could not be written, and why
};
PackWriteResult write_builtin_texture_pack(const std::filesystem::path& folder, const ResourceLookup& lookup);
PackWriteResult write_builtin_texture_pack(const std::filesystem::path& folder);

// Writes `bytes` to `relative` under `root` unless the file holds them already. The
// write goes through a temporary file renamed into place. Links on the way and at the
// name are followed while they stay inside `root` (a link at the name is written
// through, the file it ends at replaced): a relative one that does not climb above it,
// and an absolute one whose way from the file system's root comes into `root`, by
// whatever path, and keeps inside it from there. Nothing is written when the path, or
// a link on it, leaves `root`, even while links and folders on the way are swapped as
// it is written. False, with `why` (when given) saying what could not be written and
// why, when nothing was.
bool write_file_if_changed(const std::filesystem::path& root, const std::filesystem::path& relative,
                           std::span<const uint8_t> bytes, std::string* why = nullptr);

// user/textures with "replacements" (and its database) and "dumps".
bool prepare_texture_folders();
bool prepare_texture_folders(const std::filesystem::path& program_folder, const std::filesystem::path& user_folder);
void migrate_legacy_textures_folder(const std::filesystem::path& program_folder,
                                    const std::filesystem::path& user_folder);
bool ensure_pack_database(const std::filesystem::path& folder);
void merge_legacy_subfolder(const std::filesystem::path& folder, const char* name);
bool is_texture_file(const std::filesystem::path& path);

}  // namespace frontend
