#pragma once

// The read-only file system of a texture pack: a folder on disk or a zip archive
// (file_system_zip.h). Pack paths are UTF-8, relative to the pack's root; every caller
// that compares or stores a path handed out here passes it through normalizePath.
// Paths that would leave the pack (absolute ones, or ones with a ".." segment) are
// refused by every operation.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Vyre {

class FileSystemIteratorImplementation {
 public:
  virtual ~FileSystemIteratorImplementation() = default;
  // The current file's pack path; valid until the iterator moves or is destroyed.
  virtual const std::string& getPath() = 0;
  virtual void increment() = 0;
  virtual bool isEqual(const FileSystemIteratorImplementation& other) const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::shared_ptr<FileSystemIteratorImplementation> begin() = 0;
  virtual std::shared_ptr<FileSystemIteratorImplementation> end() = 0;
  // Reads the file into `destination`; false when it cannot be read.
  virtual bool load(const std::string& path, uint8_t* destination, uint64_t destinationSize) const = 0;
  // The file's size in bytes; 0 when there is no such file.
  virtual uint64_t getSize(const std::string& path) const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The path under which the pack stores the file; empty when it cannot be resolved.
  virtual std::string makeCanonical(const std::string& path) const = 0;
};

// Every backslash becomes a slash; nothing else changes.
void normalizePath(std::string& path);
std::string normalizedPath(std::string_view path);

// UTF-8 text as a file-system path; text that is not UTF-8 raises std::range_error.
std::filesystem::path utf8ToPath(std::string_view text);

// True when the pack path stays inside the pack: not absolute (no leading separator,
// no drive letter) and without a ".." segment, with either separator.
bool isConfinedPackPath(std::string_view path);

class FileSystemDirectory;

class FileSystemDirectoryIterator final : public FileSystemIteratorImplementation {
 public:
  // An iterator at the first regular file of the walk of `root`; a finished walk when
  // `root` is empty.
  explicit FileSystemDirectoryIterator(const std::filesystem::path& root);
  const std::string& getPath() override;
  void increment() override;
  bool isEqual(const FileSystemIteratorImplementation& other) const override;

 private:
  void skipToFile();

  std::filesystem::recursive_directory_iterator walk;
  std::filesystem::path root;
  std::string currentPath;
  bool currentPathValid = false;
};

class FileSystemDirectory final : public FileSystem {
 public:
  explicit FileSystemDirectory(std::filesystem::path folder);
  std::shared_ptr<FileSystemIteratorImplementation> begin() override;
  std::shared_ptr<FileSystemIteratorImplementation> end() override;
  bool load(const std::string& path, uint8_t* destination, uint64_t destinationSize) const override;
  uint64_t getSize(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::string makeCanonical(const std::string& path) const override;

  const std::filesystem::path& getFolder() const { return folder; }

 private:
  std::filesystem::path folder;
  std::shared_ptr<FileSystemDirectoryIterator> endIterator;
};

}  // namespace Vyre
