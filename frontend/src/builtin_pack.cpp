#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "frontend/texture_pack.h"
#include "platform/resources.h"
#include "platform/safe_file.h"

namespace frontend {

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

std::string builtin_resource_name(const BuiltinTexture& texture) {
  return std::string("IDR_BUILTIN_TEXTURE_") + texture.number + "_" + texture.hash + "_V5";
}

std::string builtin_texture_path(const BuiltinTexture& texture) {
  std::string hash = texture.hash;
  for (char& c : hash)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string("models/unassigned/") + texture.number + "_" + hash + ".v5.png";
}

bool file_has_contents(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return false;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size != bytes.size())
    return false;
  std::ifstream stream(path, std::ios::binary);
  std::string content(bytes.size(), '\0');
  if (!stream.read(content.data(), static_cast<std::streamsize>(content.size())))
    return bytes.empty() && stream.is_open();
  return std::equal(bytes.begin(), bytes.end(), content.begin(),
                    [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
}

namespace {

namespace fs = std::filesystem;

// Whether `inner`, a path without links, lies in `outer` (or is it).
bool lies_in(const fs::path& outer, const fs::path& inner) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Whether a write of `path` stays inside `root` once every link on the way is followed:
// the folders' links, and the links of the name itself to the file a write by rename
// replaces (its temporary lies beside that file). A link chain that stays inside is
// followed as the other writers follow theirs. `why` says where a path that leaves
// the root leads, or what could not be looked at.
bool stays_inside(const fs::path& root, const fs::path& path, std::string* why) {
  std::error_code error;
  const fs::path real_root = fs::weakly_canonical(root, error);
  if (error) {
    *why = "Could not look at the folder " + root.string() + ": " + error.message();
    return false;
  }
  const std::optional<fs::path> target = platform::files::rename_target(path, why);
  if (!target)
    return false;
  const fs::path real_path = fs::weakly_canonical(*target, error);
  if (error) {
    *why = "Could not look at " + path.string() + ": " + error.message();
    return false;
  }
  if (lies_in(real_root, real_path))
    return true;
  *why = "Nothing is written to " + path.string() + ": it leads to " + real_path.string() + ", outside " +
         real_root.string();
  return false;
}

}  // namespace

bool write_file_if_changed(const fs::path& root, const fs::path& relative, std::span<const uint8_t> bytes,
                           std::string* why) {
  std::string reason;
  std::string& told = why != nullptr ? *why : reason;
  const fs::path path = root / relative;
  // A link (to a file or a folder on the way) must not carry the write out of the
  // pack: the path is looked at before its folders are made, and again after.
  if (!stays_inside(root, path, &told))
    return false;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) {
    told = "Could not create the folder " + path.parent_path().string() + ": " + error.message();
    return false;
  }
  if (!stays_inside(root, path, &told))
    return false;
  if (file_has_contents(path, bytes))
    return true;
  return platform::files::replace_file(path, {bytes}, &told);
}

PackWriteResult write_builtin_texture_pack(const std::filesystem::path& folder, const ResourceLookup& lookup) {
  PackWriteResult result{false, 0, {}};
  if (folder.empty())
    return result;
  const auto* database = reinterpret_cast<const uint8_t*>(kPackDatabaseText.data());
  if (!write_file_if_changed(folder, "vyre.json", {database, kPackDatabaseText.size()}, &result.error))
    return result;
  for (const BuiltinTexture& texture : kBuiltinTextures) {
    const std::span<const uint8_t> bytes = lookup(builtin_resource_name(texture));
    if (bytes.empty()) {
      ++result.missing_images;
      continue;
    }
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
