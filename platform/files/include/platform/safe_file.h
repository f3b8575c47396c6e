#pragma once

// Files that must survive a crash are written under their name with ".temp"
// appended and then renamed over the file, after the previous file was copied to the
// name with ".bak" appended (by way of ".bak.temp" and a rename as well). Every file is
// flushed to the disk before its rename and its folder after it, so that neither a
// crash nor a power cut leaves a torn or empty file under either name. Readers fall
// back to the ".bak" copy.
//
// A temporary is always a new file: whatever stands at its name (a file an interrupted
// write left, a symbolic link, a FIFO) is removed first without being followed, and the
// file is then created exclusively and never through a link, so that nothing there can
// hold a write up or carry its bytes elsewhere. A folder at a temporary's name is
// never removed: the write fails and says so.
//
// A name that is a symbolic link (or a chain of them) is written through: the file the
// last link names is the one replaced, its temporary and its backup lie beside it, and
// the links stay links. A name that exists and is not a regular file (a folder, a FIFO,
// a device, a socket) is never replaced: every write refuses it and changes nothing.
//
// A backup's name that is a link is written through as well (a backup kept on another
// disk), its temporary beside the file the link ends at. Where the link ends at the file
// itself, at the file's temporary or at a file whose temporary the file is, writing
// through it would put the old content in place of the new: such a link is replaced by
// the backup, as a FIFO there is. The temporary of a backup in another folder removes
// nothing: when its name is taken, it takes a name of its own beside it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ios>
#include <optional>
#include <span>
#include <string>

namespace platform::files {

// The file a write by rename replaces for `path`: `path` itself, or the file its
// symbolic links end at (a dangling link's file need not exist yet), followed by the
// walk of folder_beneath.h bound by no folder (entry_beneath with kAnywhere). Nullopt, with
// `why` (when given) saying so, when that file exists and is not a regular file, or
// the links loop or cannot be read. A name that cannot be looked at is returned as it
// is, for the write to fail on.
std::optional<std::filesystem::path> rename_target(const std::filesystem::path& path, std::string* why = nullptr);

// The temporary and the backup of `path`: beside its rename target, named after it.
std::filesystem::path temp_path(const std::filesystem::path& path);
std::filesystem::path backup_path(const std::filesystem::path& path);

// Whether a new file's bytes are forced to the disk before the write returns.
enum class Flush { kToDisk, kNo };

// Writes the parts one after another to a new file named `temporary` (see above:
// what stands at the name is removed unfollowed, the file is created exclusively, a
// folder there is refused). False, with `why` saying what failed, the path and the
// system's reason, when any step fails; the name then holds nothing this wrote. Every
// temporary of a write by rename is made here, whatever its name.
bool write_new_file(const std::filesystem::path& temporary, std::initializer_list<std::span<const uint8_t>> parts,
                    Flush flush, std::string* why = nullptr);

// Puts the finished file `from` in place of `to` in one rename, which reaches the disk
// before this returns. `from`'s own bytes must be on the disk already (write_new_file
// with Flush::kToDisk): a crash after the rename then leaves either file whole. False,
// with `why` saying so, when the rename or the folder's flush fails.
bool rename_durably(const std::filesystem::path& from, const std::filesystem::path& to, std::string* why = nullptr);

// Copies the old file (if any) to ".bak", then renames ".temp" (a finished file, flushed
// to the disk, as write_new_file with Flush::kToDisk leaves it) over the file. False when either step fails; the file
// then still holds its previous content, ".temp" is kept, and `why` (when given) receives what failed: the step, the
// path and the system's reason.
bool finalize_temp(const std::filesystem::path& path, std::string* why = nullptr);
// Writes the parts one after another to ".temp" and renames that over the file, so the
// name holds either the old or the new content; no ".bak" copy is kept. On failure
// the temporary is removed, the file is left as it was and `why` says what failed.
bool replace_file(const std::filesystem::path& path, std::initializer_list<std::span<const uint8_t>> parts,
                  std::string* why = nullptr);
// The same for the entry `name` of the open folder `folder` (a link there is replaced,
// not followed), its temporary made and renamed in that folder too, so that nothing
// swapped in on the folder's path since it was opened moves the write; `shown` is the
// path the messages name the entry by.
bool replace_file_in(int folder, const std::string& name, std::initializer_list<std::span<const uint8_t>> parts,
                     const std::filesystem::path& shown, std::string* why = nullptr);
// Writes the parts to ".temp" and finalizes it (the previous file becomes ".bak"). On
// failure the temporary is removed, the file and its backup are left as they were and
// `why` says what failed.
bool write_file_with_backup(const std::filesystem::path& path, std::initializer_list<std::span<const uint8_t>> parts,
                            std::string* why = nullptr);
// Removes what interrupted writes left in `folder` (not below it): entries named
// "<name>.temp", as every safe write names its temporary, that are files, symbolic
// links (removed themselves, never what they name) or FIFOs; a folder of that name is
// left alone. A state's temporary is 64 MiB. Returns how many were removed.
size_t remove_leftover_temporaries(const std::filesystem::path& folder);
// The file when it is a regular file that opens, else its ".bak" copy when that is one.
std::ifstream open_with_backup_fallback(const std::filesystem::path& path, std::ios::openmode mode);
std::ifstream open_backup(const std::filesystem::path& path, std::ios::openmode mode);

}  // namespace platform::files
