/*
 * Connects the inspector's file dialogs to the platform's native ones. Each call converts its
 * comma-separated filter patterns to extension lists, opens the dialog and reduces the result to a
 * path, where an empty path means that nothing usable was chosen. A second form wraps these calls
 * for use in the middle of an ImGui frame.
 */
#include "vyre/gui/platform_file_dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace Vyre {
namespace {

std::string trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
    first++;
  }
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
    last--;
  }
  return text.substr(first, last - first);
}

std::vector<platform::FileFilter> platformFilters(const std::vector<FileDialogFilter>& filters) {
  std::vector<platform::FileFilter> out;
  for (const FileDialogFilter& filter : filters) {
    out.push_back(platformFileFilter(filter));
  }
  if (out.empty()) {
    out.push_back({"All Files", {}});
  }
  return out;
}

}  // namespace

platform::FileFilter platformFileFilter(const FileDialogFilter& filter) {
  platform::FileFilter out{filter.name, {}};
  size_t start = 0;
  // For "dds,png" the commas are found at 3 and then nowhere, which is clamped to the size, 7;
  // start becomes 4, then 8, and the loop ends. Without the clamp, npos + 1 would wrap to 0 and
  // the loop would never finish. An empty piece, as after a trailing comma, is skipped below.
  while (start <= filter.pattern.size()) {
    const size_t comma = std::min(filter.pattern.find(',', start), filter.pattern.size());
    const std::string extension = trimmed(filter.pattern.substr(start, comma - start));
    if (extension == "*") {
      // One "*" anywhere in the pattern discards the extensions gathered so far, leaving the same
      // empty list that the "All Files" fallback uses.
      return {filter.name, {}};
    }
    if (!extension.empty()) {
      std::string lower = "." + extension;
      for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      out.extensions.push_back(lower);
    }
    start = comma + 1;
  }
  return out;
}

std::filesystem::path chosenPath(const platform::OpenFileResult& result) {
  if (result.status == platform::OpenFileStatus::Refused) {
    std::fprintf(stderr, "The file dialog's choice cannot be used: %s\n", result.path.c_str());
  }
  return result.status == platform::OpenFileStatus::Chosen ? result.path : std::filesystem::path();
}

FileDialogs platformFileDialogs() {
  FileDialogs dialogs;
  dialogs.openFile = [](const std::vector<FileDialogFilter>& filters) {
    return chosenPath(platform::open_file("Open File", platformFilters(filters)));
  };
  dialogs.saveFile = [](const std::vector<FileDialogFilter>& filters) {
    return chosenPath(platform::save_file("Save File", platformFilters(filters)));
  };
  dialogs.pickFolder = [] { return chosenPath(platform::pick_folder("Select Folder")); };
  return dialogs;
}

// Makes frameContext current again after every dialog, cancelled or not, so the rest of the
// frame's ImGui calls reach it whatever context the dialog left behind. The lambdas hold their own
// copy of the plain dialogs and so outlive this call.
FileDialogs platformFileDialogs(ImGuiContext* frameContext) {
  const FileDialogs shown = platformFileDialogs();
  FileDialogs dialogs;
  dialogs.openFile = [shown, frameContext](const std::vector<FileDialogFilter>& filters) {
    std::filesystem::path chosen = shown.open(filters);
    ImGui::SetCurrentContext(frameContext);
    return chosen;
  };
  dialogs.saveFile = [shown, frameContext](const std::vector<FileDialogFilter>& filters) {
    std::filesystem::path chosen = shown.save(filters);
    ImGui::SetCurrentContext(frameContext);
    return chosen;
  };
  dialogs.pickFolder = [shown, frameContext] {
    std::filesystem::path chosen = shown.folder();
    ImGui::SetCurrentContext(frameContext);
    return chosen;
  };
  return dialogs;
}

}  // namespace Vyre
