#pragma once

// Packs made by the tests: a folder of files, and the same files as a zip written by
// Python's zipfile or by the raw writer (zstd entries, zip64 fields).

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/python_zip.h"
#include "platform/testing/raw_zip_writer.h"

namespace pack_testing {

using Files = std::map<std::string, std::string>;  // pack path to bytes

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void writeFolder(const std::filesystem::path& folder, const Files& files) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : files)
    writeFile(folder / name, bytes);
}

inline bool writePythonZip(const std::filesystem::path& path, const Files& files, bool deflate = true) {
  std::vector<platform::testing::PythonZipEntry> entries;
  for (const auto& [name, bytes] : files)
    entries.push_back({name, bytes, deflate});
  return platform::testing::write_python_zip(path, entries);
}

// An archive of zstd entries (method 93) with their sizes in zip64 fields.
inline std::string zstdZip64Archive(const Files& files) {
  zip_testing::RawArchive archive;
  archive.zip64_end = true;
  for (const auto& [name, bytes] : files) {
    zip_testing::RawEntry entry = zip_testing::entry_of(name, bytes, 93);
    entry.zip64 = true;
    archive.entries.push_back(entry);
  }
  return zip_testing::build(archive);
}

}  // namespace pack_testing
