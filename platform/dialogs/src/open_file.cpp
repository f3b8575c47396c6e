#include "platform/dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/gui.h"

namespace platform {
namespace {

struct Entry {
  std::string name;
  bool folder;
};

std::vector<Entry> list_folder(const std::filesystem::path& folder, const FileFilter& filter) {
  std::vector<Entry> entries;
  std::error_code error;
  for (std::filesystem::directory_iterator
           it(folder, std::filesystem::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    const bool folder_entry = it->is_directory(kind_error);
    const std::string name = it->path().filename().string();
    if (folder_entry || (it->is_regular_file(kind_error) && matches_filter(filter, name))) {
      entries.push_back({name, folder_entry});
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.folder != b.folder ? a.folder : a.name < b.name; });
  return entries;
}

class FileBrowser {
 public:
  FileBrowser(const std::vector<FileFilter>& filters) : filters_(filters) {
    std::error_code error;
    folder_ = std::filesystem::current_path(error);
    if (error)
      folder_ = "/";
    refresh();
  }

  // One frame of controls; true once the player chose or cancelled.
  bool draw(OpenFileResult& result) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::Begin("##browser", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    bool done = false;
    if (ImGui::Button("Up"))
      open_folder(folder_.parent_path());
    ImGui::SameLine();
    ImGui::TextUnformatted(folder_.string().c_str());
    const float footer = ImGui::GetFrameHeightWithSpacing() * 2 + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("##entries", ImVec2(0, -footer), true);
    for (const Entry& entry : entries_) {
      const std::string label = entry.folder ? "[" + entry.name + "]" : entry.name;
      if (ImGui::Selectable(label.c_str(), selected_ == entry.name, ImGuiSelectableFlags_AllowDoubleClick)) {
        selected_ = entry.name;
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          if (entry.folder) {
            open_folder(folder_ / entry.name);
            break;
          }
          done = choose(result);
        }
      }
    }
    ImGui::EndChild();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    if (ImGui::BeginCombo("##filter", filters_[filter_].label.c_str())) {
      for (size_t i = 0; i < filters_.size(); ++i) {
        if (ImGui::Selectable(filters_[i].label.c_str(), i == filter_)) {
          filter_ = i;
          refresh();
        }
      }
      ImGui::EndCombo();
    }
    ImGui::TextUnformatted(selected_.empty() ? "No file selected" : selected_.c_str());
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 150);
    if (ImGui::Button("Open", ImVec2(70, 0)) && !selected_.empty()) {
      std::error_code error;
      if (std::filesystem::is_directory(folder_ / selected_, error)) {
        open_folder(folder_ / selected_);
      } else {
        done = choose(result);
      }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(70, 0))) {
      result.status = OpenFileStatus::Cancelled;
      done = true;
    }
    ImGui::End();
    return done;
  }

 private:
  bool choose(OpenFileResult& result) {
    std::error_code error;
    const std::filesystem::path path = folder_ / selected_;
    if (!std::filesystem::is_regular_file(path, error))
      return false;  // the file must exist
    result.status = OpenFileStatus::Chosen;
    result.path = path;
    return true;
  }

  void open_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
      return;
    folder_ = folder;
    selected_.clear();
    refresh();
  }

  void refresh() { entries_ = list_folder(folder_, filters_[filter_]); }

  std::vector<FileFilter> filters_;
  size_t filter_ = 0;
  std::filesystem::path folder_;
  std::vector<Entry> entries_;
  std::string selected_;
};

}  // namespace

bool display_available() {
  // Without a display SDL falls back to drivers that draw nowhere.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr)
    return false;
  const std::string name = driver;
  return name != "offscreen" && name != "dummy";
}

bool matches_filter(const FileFilter& filter, const std::string& name) {
  if (filter.extensions.empty())
    return true;
  std::string lower = name;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(filter.extensions.begin(), filter.extensions.end(), [&](const std::string& extension) {
    return lower.size() >= extension.size() &&
           lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0;
  });
}

OpenFileResult open_file(const char* title, const std::vector<FileFilter>& filters) {
  OpenFileResult result{OpenFileStatus::Cancelled, {}};
  if (filters.empty())
    return result;
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video_was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return {OpenFileStatus::NoDisplay, {}};
  if (!display_available()) {
    result.status = OpenFileStatus::NoDisplay;
  } else {
    std::unique_ptr<gui::Window> window = gui::Window::create(title, 720, 480, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
      result.status = OpenFileStatus::NoDisplay;
    } else {
      window->show();
      FileBrowser browser(filters);
      for (bool done = false; !done;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          if (event.type == SDL_QUIT)
            done = true;
          window->handle_event(event);
        }
        if (window->take_close_request())
          done = true;
        if (done)
          break;
        window->begin_frame();
        done = browser.draw(result);
        window->end_frame(240, 240, 240);
        SDL_Delay(10);
      }
    }
  }
  if (!video_was_up)
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return result;
}

}  // namespace platform
