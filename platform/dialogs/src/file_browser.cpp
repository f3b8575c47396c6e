#include "platform/file_browser.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The folder of the last pick, for the next dialog of the process.
std::mutex last_folder_mutex;
fs::path last_folder;

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string unescape_uri(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<BrowserEntry> browser_entries(const fs::path& folder, const FileFilter& filter) {
  std::vector<BrowserEntry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.')
      continue;
    std::error_code kind_error;
    const bool folder_entry = it->is_directory(kind_error);
    if (folder_entry || (it->is_regular_file(kind_error) && matches_filter(filter, name)))
      entries.push_back({name, folder_entry});
  }
  std::sort(entries.begin(), entries.end(), [](const BrowserEntry& a, const BrowserEntry& b) {
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  return entries;
}

fs::path typed_path(const std::string& text, const fs::path& folder) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  std::string path = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front())
    path = path.substr(1, path.size() - 2);
  if (path.rfind("file://", 0) == 0)
    path = unescape_uri(path.substr(7));
  if (path == "~" || path.rfind("~/", 0) == 0) {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
      path = std::string(home) + path.substr(1);
  }
  const fs::path typed(path);
  return typed.is_absolute() ? typed : folder / typed;
}

fs::path browser_start_folder() {
  {
    std::lock_guard lock(last_folder_mutex);
    if (!last_folder.empty() && is_folder(last_folder))
      return last_folder;
  }
  std::error_code error;
  fs::path current = fs::current_path(error);
  return error ? fs::path("/") : current;
}

FileBrowserState::FileBrowserState(std::vector<FileFilter> filters, BrowseFor purpose)
    : filters_(std::move(filters)), purpose_(purpose) {
  if (filters_.empty())
    filters_.push_back({"All Files", {}});
  folder_ = browser_start_folder();
  refresh();
}

void FileBrowserState::select(int index) {
  selected_ = entries_.empty() ? -1 : std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
}

void FileBrowserState::move_selection(int delta) { select(selected_ < 0 ? 0 : selected_ + delta); }

void FileBrowserState::select_filter(size_t index) {
  if (index < filters_.size()) {
    filter_ = index;
    refresh();
  }
}

bool FileBrowserState::open_folder(const fs::path& folder) {
  if (!is_folder(folder))
    return false;
  std::error_code error;
  const fs::path normal = fs::weakly_canonical(folder, error);
  folder_ = error ? folder.lexically_normal() : normal;
  refresh();
  return true;
}

void FileBrowserState::go_up() { open_folder(folder_.parent_path()); }

std::optional<fs::path> FileBrowserState::activate() {
  if (selected_ < 0)
    return std::nullopt;
  const BrowserEntry& entry = entries_[static_cast<size_t>(selected_)];
  if (entry.folder) {
    open_folder(folder_ / entry.name);
    return std::nullopt;
  }
  return pick(folder_ / entry.name);
}

std::optional<fs::path> FileBrowserState::choose() {
  if (purpose_ != BrowseFor::Folder)
    return activate();
  return pick(selected_ < 0 ? folder_ : folder_ / entries_[static_cast<size_t>(selected_)].name);
}

std::optional<fs::path> FileBrowserState::enter_path(const std::string& text) {
  const fs::path path = typed_path(text, folder_);
  if (path.empty())
    return std::nullopt;
  if (purpose_ != BrowseFor::Folder && open_folder(path))
    return std::nullopt;
  if (std::optional<fs::path> chosen = pick(path))
    return chosen;
  switch (purpose_) {
    case BrowseFor::ExistingFile:
      notice_ = "There is no file or folder " + path.string();
      break;
    case BrowseFor::FileToSave:
      notice_ = "There is no folder " + path.parent_path().string();
      break;
    case BrowseFor::Folder:
      notice_ = "There is no folder " + path.string();
      break;
  }
  return std::nullopt;
}

std::optional<fs::path> FileBrowserState::pick(const fs::path& path) {
  std::error_code error;
  bool takes = false;
  switch (purpose_) {
    case BrowseFor::ExistingFile:
      takes = fs::is_regular_file(path, error);
      break;
    case BrowseFor::FileToSave:
      // A new name or a file to replace, never a folder, in a folder that exists.
      takes = path.has_filename() && !is_folder(path) && is_folder(path.parent_path());
      break;
    case BrowseFor::Folder:
      takes = is_folder(path);
      break;
  }
  if (!takes)
    return std::nullopt;
  fs::path chosen = fs::weakly_canonical(path, error);
  if (error)
    chosen = path.lexically_normal();
  std::lock_guard lock(last_folder_mutex);
  last_folder = purpose_ == BrowseFor::Folder ? chosen : chosen.parent_path();
  return chosen;
}

void FileBrowserState::refresh() {
  entries_ = browser_entries(folder_, filters_[filter_]);
  if (purpose_ == BrowseFor::Folder)
    std::erase_if(entries_, [](const BrowserEntry& entry) { return !entry.folder; });
  selected_ = -1;
  notice_.clear();
}

}  // namespace platform
