#pragma once

// What the built-in file dialogs show and do, apart from their drawing: the folder and
// its entries (folders first, dot entries hidden, files through the chosen filter; a
// folder dialog lists folders alone), the selection moved by keys, a typed or pasted
// path, and the folder of the last pick, which the next dialog of the process starts in.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

struct BrowserEntry {
  std::string name;
  bool folder;
};

// The entries directly in `folder` that the dialog lists: folders and the files the
// filter passes, never a name that starts with a dot; folders first, each group by name.
std::vector<BrowserEntry> browser_entries(const std::filesystem::path& folder, const FileFilter& filter);

// A path as the player typed or pasted it: surrounding blanks and quotes and a
// "file://" prefix (with its %XX escapes) dropped, "~" for the home folder, and a
// relative path taken from `folder`.
std::filesystem::path typed_path(const std::string& text, const std::filesystem::path& folder);

// What a dialog asks for: an existing file, a file to save to (a new one, or an
// existing one to replace, in an existing folder) or an existing folder.
enum class BrowseFor { ExistingFile, FileToSave, Folder };

class FileBrowserState {
 public:
  explicit FileBrowserState(std::vector<FileFilter> filters, BrowseFor purpose = BrowseFor::ExistingFile);

  BrowseFor purpose() const { return purpose_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<BrowserEntry>& entries() const { return entries_; }
  // The selected entry's index, or -1.
  int selected() const { return selected_; }
  const std::vector<FileFilter>& filters() const { return filters_; }
  size_t filter() const { return filter_; }
  // A line for the player after a typed path named nothing; empty otherwise.
  const std::string& notice() const { return notice_; }

  void select(int index);
  // Moves the selection by `delta` entries, within the list (from nothing: the first).
  void move_selection(int delta);
  void select_filter(size_t index);
  bool open_folder(const std::filesystem::path& folder);
  void go_up();
  // Enter on the selection: a folder opens, a file is the pick.
  std::optional<std::filesystem::path> activate();
  // The dialog's button: as Enter, but a folder dialog picks the selected folder, or
  // the open one when none is selected.
  std::optional<std::filesystem::path> choose();
  // A typed or pasted path: a folder opens (a folder dialog picks it), a file the
  // dialog may take is the pick (for saving, a new name in an existing folder too),
  // anything else leaves a notice.
  std::optional<std::filesystem::path> enter_path(const std::string& text);

 private:
  std::optional<std::filesystem::path> pick(const std::filesystem::path& file);
  void refresh();

  std::vector<FileFilter> filters_;
  BrowseFor purpose_;
  size_t filter_ = 0;
  std::filesystem::path folder_;
  std::vector<BrowserEntry> entries_;
  int selected_ = -1;
  std::string notice_;
};

// The folder the next dialog starts in: the folder of the process's last pick while it
// exists, else the current folder.
std::filesystem::path browser_start_folder();

}  // namespace platform
