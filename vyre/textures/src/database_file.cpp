#include "vyre/textures/database_file.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/safe_file.h"

namespace Vyre {

namespace fs = std::filesystem;

namespace {

// The names beside the file "vyre.json" names: itself, or the file its links end at.
fs::path besideDatabase(const fs::path& database, const char* suffix) { return fs::path(database.native() + suffix); }

}  // namespace

bool removeInterruptedDatabaseSave(const fs::path& folder) {
  const std::optional<fs::path> databasePath = platform::files::rename_target(folder / kDatabaseFileName);
  std::error_code error;
  return databasePath && fs::remove(besideDatabase(*databasePath, ".new"), error);
}

bool saveDatabaseFile(const TextureDatabase& database, const fs::path& folder) {
  // A "vyre.json" that is a link is written through; one that is a folder or a special
  // file is left alone.
  std::string why;
  const std::optional<fs::path> target = platform::files::rename_target(folder / kDatabaseFileName, &why);
  if (!target) {
    fprintf(stderr, "Could not save the pack database: %s\n", why.c_str());
    return false;
  }
  const fs::path& databasePath = *target;
  const fs::path temporaryPath = besideDatabase(databasePath, ".new");
  const fs::path backupPath = besideDatabase(databasePath, ".old");

  std::ostringstream text;
  if (!writeDatabaseJson(database, text))
    return false;
  const std::string bytes = text.str();
  if (!platform::files::write_new_file(temporaryPath, {{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}},
                                       platform::files::Flush::kToDisk, &why)) {
    fprintf(stderr, "Could not save the pack database: %s\n", why.c_str());
    return false;
  }
  std::error_code error;
  const bool hadDatabase = fs::exists(databasePath, error);
  if (error) {
    fprintf(stderr, "%s\n", error.message().c_str());
    fs::remove(temporaryPath, error);
    return false;
  }
  if (hadDatabase) {
    // The backup is a second name of the current database (a copy where the file
    // system has no links), made before the one rename below replaces the database:
    // "vyre.json" is never missing.
    fs::remove(backupPath, error);
    if (!error) {
      fs::create_hard_link(databasePath, backupPath, error);
      if (error) {
        error.clear();
        fs::copy_file(databasePath, backupPath, fs::copy_options::overwrite_existing, error);
      }
    }
    if (error) {
      fprintf(stderr, "%s\n", error.message().c_str());
      std::error_code ignored;
      fs::remove(temporaryPath, ignored);
      return false;
    }
  }
  if (!platform::files::rename_durably(temporaryPath, databasePath, &why)) {
    fprintf(stderr, "Could not save the pack database: %s\n", why.c_str());
    std::error_code ignored;
    fs::remove(temporaryPath, ignored);
    return false;
  }
  return true;
}

}  // namespace Vyre
