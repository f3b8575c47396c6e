/*
 * Writes a texture pack into a folder from images stored in the program as resources.
 * write_builtin_texture_pack puts the database file down first, then walks kBuiltinTextures,
 * turning each entry into a resource name to look up and a relative path to write. Both kinds of
 * file go through write_file_if_changed, which compares the file on disk with the wanted bytes and
 * replaces it only when they differ, so a repeated run leaves a complete pack untouched. The
 * overload without a lookup uses the platform's resources; the other lets the caller supply the
 * images.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/texture_pack.h"
#include "platform/folder_beneath.h"
#include "platform/resources.h"
#include "platform/safe_file.h"

namespace frontend {

// Written byte for byte as vyre.json. Its textures list is empty, so the images are tied to the
// pack by their file names alone and not by entries here.
const std::string_view kPackDatabaseText =
    "{\n"
    "    \"configuration\": {\n"
    "        \"configurationVersion\": 3,\n"
    "        \"autoPath\": \"vyre\",\n"
    "        \"defaultOperation\": \"stream\",\n"
    "        \"defaultShift\": \"half\",\n"
    "        \"hashVersion\": 5\n"
    "    },\n"
    "    \"textures\": [],\n"
    "    \"operationFilters\": [],\n"
    "    \"shiftFilters\": [],\n"
    "    \"extraFiles\": []\n"
    "}\n";

// A number alone does not identify an entry: 000043 and 000056 each appear twice with different
// hashes. Names and paths therefore carry both parts.
const BuiltinTexture kBuiltinTextures[kBuiltinTextureCount] = {
    {"000035", "0869F8C0CA6EF177"}, {"000036", "C6FB89FC783BEF01"}, {"000037", "6918C2E2D4B5ED1A"},
    {"000038", "EC81D488988800B8"}, {"000039", "B785705AB77E6C71"}, {"000040", "D0176F11B43D9F97"},
    {"000041", "CD2BCAC1CCD79E48"}, {"000042", "5A649A608015C3F1"}, {"000043", "0389E8FC036DEFBE"},
    {"000043", "1158EC74D3639BD1"}, {"000044", "5B8292B61F7D5F68"}, {"000045", "D7C3592D9FAD88E5"},
    {"000046", "91D3C26157EA3B77"}, {"000047", "515F032AD50C5CA1"}, {"000048", "424B795EE0A7220A"},
    {"000049", "A36855B0AC3B4285"}, {"000050", "C5C59C0C0E8AED0A"}, {"000051", "2CB4FBC370397559"},
    {"000052", "8BBA0B64F5F1F04C"}, {"000053", "65A7FC23E395920C"}, {"000054", "FCAD1A5789A8D760"},
    {"000055", "6CE5D3741A146E3D"}, {"000056", "A06AD516BB75FFB0"}, {"000056", "F56607D96A68F3BA"},
    {"000057", "F747CEF50724ED12"}, {"000058", "5DDD428389062793"}, {"000059", "8D1616CF28123535"},
    {"000060", "8EB344ABE2549E3E"}, {"000061", "ABC1C37F7307C901"}, {"000062", "7ECEC5D3878A5C5E"},
    {"000063", "486FDA3C43A232B0"}, {"000064", "94547107F12941AB"}, {"000065", "E805A6A8E7CC12BC"},
    {"000066", "E1DF25AEC0069065"}, {"000067", "C88BC76930C4BDB0"}, {"000068", "B5C46BA6E2A138B8"},
    {"000069", "341F1F8257C8BDAC"}, {"000070", "F38CD06BE6227541"}, {"000071", "30392E08DE241832"},
    {"000072", "5B273F3AFAF5D5B1"}, {"000073", "3765A45F34B7F2B7"}, {"000074", "347E46D0E9050791"},
    {"000075", "9B4A280190073826"}, {"000076", "9EF14B4968252EF8"}, {"000077", "B0DDB19BEA33CB8C"},
    {"000078", "903AB3CD205D18CC"}, {"000079", "EACC6AF069D56B13"}, {"000080", "064688EB552162CB"},
    {"000081", "737956C499F66A0A"}, {"000082", "F57613C21F3F00A9"}, {"000083", "A06F882844E893FD"},
    {"000084", "5F06D49B785DEDE3"}, {"000085", "B87A2E376EE2D964"}, {"000086", "D7176504515DD8F5"},
    {"000087", "1B7498673DD89E81"}, {"000088", "10EF5BD7B6B15EBB"},
};

// The hash keeps its upper case here, unlike in the file path: the first entry gives
// IDR_BUILTIN_TEXTURE_000035_0869F8C0CA6EF177_V5.
std::string builtin_resource_name(const BuiltinTexture& texture) {
  return std::string("IDR_BUILTIN_TEXTURE_") + texture.number + "_" + texture.hash + "_V5";
}

// The first entry gives models/unassigned/000035_0869f8c0ca6ef177.v5.png, relative to the pack
// folder.
std::string builtin_texture_path(const BuiltinTexture& texture) {
  std::string hash = texture.hash;
  for (char& c : hash)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string("models/unassigned/") + texture.number + "_" + hash + ".v5.png";
}

namespace {

namespace fs = std::filesystem;

// Whether the open file is a regular file that holds exactly `bytes`.
bool holds_bytes(int file, std::span<const uint8_t> bytes) {
  // The descriptor is examined rather than a path, so the type and size belong to the very file
  // that is read below.
  struct stat status {};
  // A different length settles the answer without reading anything.
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<uintmax_t>(status.st_size) != bytes.size())
    return false;
  // At most 64 KiB are held at a time, however large the image. For empty bytes the buffer is
  // empty too, the loop never runs, and an empty file counts as equal.
  std::vector<uint8_t> buffer(std::min<size_t>(bytes.size(), size_t{1} << 16));
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t got = read(file, buffer.data(), std::min(buffer.size(), bytes.size() - done));
    if (got < 0 && errno == EINTR)
      continue;
    // A result of 0 means the file became shorter after its size was taken; that and a read error
    // both count as different.
    if (got <= 0 || !std::equal(buffer.begin(), buffer.begin() + got, bytes.begin() + static_cast<ptrdiff_t>(done)))
      return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

bool write_file_if_changed(const fs::path& root, const fs::path& relative, std::span<const uint8_t> bytes,
                           std::string* why) {
  std::string reason;
  // Callers may pass null for the reason; the local string then takes the messages, so the code
  // below can write one without asking.
  std::string& told = why != nullptr ? *why : reason;
  std::error_code error;
  // The error code is checked and not the return value, which is also false when the folder
  // already exists.
  fs::create_directories(root, error);
  if (error) {
    told = "Could not create the folder " + root.string() + ": " + error.message();
    return false;
  }
  const platform::files::Descriptor folder = platform::files::open_folder(root);
  if (!folder) {
    told = "Could not open the folder " + root.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  // Every name on the way is looked up in the folder reached before it, held open, and
  // the file is compared, written and renamed in its own folder held open: a link or a
  // folder swapped in on the way meanwhile cannot carry the write out of the pack.
  const platform::files::EntryBeneath entry = platform::files::entry_beneath(folder.get(), relative, true);
  if (!entry.folder) {
    told = platform::files::why_unreached(entry, root, relative);
    return false;
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOFOLLOW makes it
  // fail on a symbolic link. Either way the entry is not taken as equal and goes on to be
  // replaced.
  const platform::files::Descriptor file(
      openat(entry.folder.get(), entry.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (file && holds_bytes(file.get(), bytes))
    return true;
  return platform::files::replace_file_in(entry.folder.get(), entry.name, {bytes}, root / entry.reached, &told);
}

PackWriteResult write_builtin_texture_pack(const std::filesystem::path& folder, const ResourceLookup& lookup) {
  PackWriteResult result{false, 0, {}};
  // The result is then not ok but has no error text, so a caller must not count on a reason being
  // there.
  if (folder.empty())
    return result;
  const auto* database = reinterpret_cast<const uint8_t*>(kPackDatabaseText.data());
  if (!write_file_if_changed(folder, "vyre.json", {database, kPackDatabaseText.size()}, &result.error))
    return result;
  for (const BuiltinTexture& texture : kBuiltinTextures) {
    const std::span<const uint8_t> bytes = lookup(builtin_resource_name(texture));
    // An image that the lookup does not find is counted and passed over; the pack can still end up
    // ok.
    if (bytes.empty()) {
      ++result.missing_images;
      continue;
    }
    // The first failed write ends the run. Files already written stay, and the next run finds them
    // equal and moves on.
    if (!write_file_if_changed(folder, builtin_texture_path(texture), bytes, &result.error))
      return result;
  }
  result.ok = true;
  return result;
}

PackWriteResult write_builtin_texture_pack(const std::filesystem::path& folder) {
  return write_builtin_texture_pack(folder, [](std::string_view name) { return platform::find_resource(name); });
}

}  // namespace frontend
