#pragma once

// The file dialogs the inspector's buttons open, given by whoever hosts the inspector
// (each modal, on the inspector's thread): a filter list, and the chosen path, empty
// when the dialog was cancelled or could not be shown. The folder dialog takes no filter.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vyre {

struct FileDialogFilter {
  std::string name;     // "Image Files"
  std::string pattern;  // extensions without dots, comma-separated: "dds,png"
};

struct FileDialogs {
  std::function<std::filesystem::path(const std::vector<FileDialogFilter>&)> openFile;
  std::function<std::filesystem::path(const std::vector<FileDialogFilter>&)> saveFile;
  std::function<std::filesystem::path()> pickFolder;

  // Empty without a dialog to show.
  std::filesystem::path open(const std::vector<FileDialogFilter>& filters) const {
    return openFile ? openFile(filters) : std::filesystem::path();
  }
  std::filesystem::path save(const std::vector<FileDialogFilter>& filters) const {
    return saveFile ? saveFile(filters) : std::filesystem::path();
  }
  std::filesystem::path folder() const { return pickFolder ? pickFolder() : std::filesystem::path(); }
};

}  // namespace Vyre
