#include "platform/dialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/file_browser.h"
#include "platform/gui.h"
#include "platform/portal_file_chooser.h"

namespace platform {
namespace {

bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); }

std::atomic<int> dialogs_shown{0};

// Marks a dialog shown for as long as it lives.
struct ShownDialog {
  ShownDialog() { dialogs_shown.fetch_add(1); }
  ~ShownDialog() { dialogs_shown.fetch_sub(1); }
  ShownDialog(const ShownDialog&) = delete;
  ShownDialog& operator=(const ShownDialog&) = delete;
};

// The built-in dialog's controls over a FileBrowserState. The path field has the
// keyboard from the start, so a path can be typed or pasted at once; the arrow keys,
// Page Up and Down, Home and End move the list's selection, Enter takes the typed path
// (or, with the field empty, the selection), Backspace in an empty field goes up a
// folder and Escape cancels.
class FileBrowser {
 public:
  FileBrowser(const std::vector<FileFilter>& filters, BrowseFor purpose) : state_(filters, purpose) {}

  // One frame of controls; true once the player chose or cancelled.
  bool draw(OpenFileResult& result) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::Begin("##browser", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    std::optional<std::filesystem::path> chosen;
    bool cancelled = false;
    if (ImGui::Button("Up"))
      state_.go_up();
    ImGui::SameLine();
    ImGui::TextUnformatted(state_.folder().string().c_str());
    const int before = draw_path_field(chosen, cancelled);
    draw_entries(before, chosen);
    draw_footer(chosen, cancelled);
    ImGui::End();
    show_view();
    if (chosen) {
      result = {OpenFileStatus::Chosen, *chosen};
      return true;
    }
    if (cancelled) {
      result.status = OpenFileStatus::Cancelled;
      return true;
    }
    return false;
  }

 private:
  // What the frame shows, for the frame observer.
  void show_view() const {
    if (!gui::frames_observed())
      return;
    const int selected = state_.selected();
    gui::show_in_frame("typing", typing_ ? "1" : "0");
    gui::show_in_frame("folder", state_.folder().string());
    gui::show_in_frame("typed", typed_);
    gui::show_in_frame("selected",
                       selected >= 0 ? state_.entries()[static_cast<size_t>(selected)].name : std::string());
  }

  // The path field with the keys that act on it and on the list; answers the selection
  // before the keys moved it.
  int draw_path_field(std::optional<std::filesystem::path>& chosen, bool& cancelled) {
    ImGui::TextUnformatted("Path:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    if (first_frame_)
      ImGui::SetKeyboardFocusHere();
    first_frame_ = false;
    const bool field_was_empty = typed_.empty();
    bool entered = ImGui::InputText("##path", &typed_, ImGuiInputTextFlags_EnterReturnsTrue);
    const bool typing = ImGui::IsItemActive();
    typing_ = typing;
    if (!entered && !typing && (key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter)))
      entered = true;
    if (entered)
      chosen = typed_.empty() ? state_.activate() : take_typed_path();
    if (key_pressed(ImGuiKey_Backspace) && field_was_empty && !entered)
      state_.go_up();
    if (key_pressed(ImGuiKey_Escape))
      cancelled = true;
    const int before = state_.selected();
    struct Step {
      ImGuiKey key;
      int delta;
    };
    for (const Step& step :
         {Step{ImGuiKey_DownArrow, 1}, Step{ImGuiKey_UpArrow, -1}, Step{ImGuiKey_PageDown, 10},
          Step{ImGuiKey_PageUp, -10}, Step{ImGuiKey_End, 1 << 20}, Step{ImGuiKey_Home, -(1 << 20)}}) {
      // Home and End move the list only while nobody types: in the field they move the cursor.
      if (key_pressed(step.key) && (!typing || (step.key != ImGuiKey_Home && step.key != ImGuiKey_End)))
        state_.move_selection(step.delta);
    }
    return before;
  }

  // The folder's entries; a double click opens one. The list scrolls to a selection
  // the keys moved (from `before`).
  void draw_entries(int before, std::optional<std::filesystem::path>& chosen) {
    const float footer = ImGui::GetFrameHeightWithSpacing() * 2 + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("##entries", ImVec2(0, -footer), true);
    const std::vector<BrowserEntry> entries = state_.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      const BrowserEntry& entry = entries[i];
      const std::string label = entry.folder ? "[" + entry.name + "]" : entry.name;
      const bool selected = state_.selected() == static_cast<int>(i);
      if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
        state_.select(static_cast<int>(i));
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          chosen = state_.activate();
          break;
        }
      }
      if (selected && state_.selected() != before)
        ImGui::SetScrollHereY();
    }
    ImGui::EndChild();
  }

  // The filter, the status line and the Open and Cancel buttons.
  void draw_footer(std::optional<std::filesystem::path>& chosen, bool& cancelled) {
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    const std::vector<FileFilter>& filters = state_.filters();
    // A folder dialog has no filter to choose.
    if (state_.purpose() != BrowseFor::Folder &&
        ImGui::BeginCombo("##filter", filters[state_.filter()].label.c_str())) {
      for (size_t i = 0; i < filters.size(); ++i) {
        if (ImGui::Selectable(filters[i].label.c_str(), i == state_.filter()))
          state_.select_filter(i);
      }
      ImGui::EndCombo();
    }
    const std::string status = !state_.notice().empty() ? state_.notice()
                               : state_.selected() >= 0 ? state_.entries()[static_cast<size_t>(state_.selected())].name
                               : state_.purpose() == BrowseFor::Folder ? std::string("No folder selected")
                                                                       : std::string("No file selected");
    ImGui::TextUnformatted(status.c_str());
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 150);
    static constexpr const char* kChooseLabels[] = {"Open", "Save", "Choose"};
    if (ImGui::Button(kChooseLabels[static_cast<int>(state_.purpose())], ImVec2(70, 0)))
      chosen = typed_.empty() ? state_.choose() : take_typed_path();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(70, 0)))
      cancelled = true;
  }

  // The typed path: a folder opens (and the field empties), a file is the pick.
  std::optional<std::filesystem::path> take_typed_path() {
    const std::filesystem::path before = state_.folder();
    std::optional<std::filesystem::path> chosen = state_.enter_path(typed_);
    if (chosen || state_.folder() != before || state_.notice().empty())
      typed_.clear();
    return chosen;
  }

  FileBrowserState state_;
  std::string typed_;
  bool first_frame_ = true;
  bool typing_ = false;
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

bool init_video_subsystem() {
  constexpr int kAttempts = 20;
  constexpr uint32_t kPauseMs = 100;
  const bool display_named = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  for (int attempt = 1;; ++attempt) {
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (up && (display_available() || !display_named))
      return true;
    if (!display_named || attempt == kAttempts)
      return up;
    if (up)
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(kPauseMs);
  }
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

namespace {

// The built-in dialog in a window of its own, until the player chooses or cancels.
OpenFileResult run_built_in_dialog(const char* title, const std::vector<FileFilter>& filters, BrowseFor purpose) {
  OpenFileResult result{OpenFileStatus::Cancelled, {}};
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!video_was_up && !init_video_subsystem())
    return {OpenFileStatus::NoDisplay, {}};
  if (!display_available()) {
    result.status = OpenFileStatus::NoDisplay;
  } else {
    std::unique_ptr<gui::Window> window = gui::Window::create(title, 720, 480, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
      result.status = OpenFileStatus::NoDisplay;
    } else {
      window->show();
      FileBrowser browser(filters, purpose);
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

}  // namespace

// Each dialog is the desktop's own chooser where it offers one, the built-in dialog otherwise.
OpenFileResult open_file(const char* title, const std::vector<FileFilter>& filters) {
  if (filters.empty())
    return {OpenFileStatus::Cancelled, {}};
  const ShownDialog shown;
  if (std::optional<OpenFileResult> chosen = open_file_through_portal(title, filters))
    return *chosen;
  return run_built_in_dialog(title, filters, BrowseFor::ExistingFile);
}

OpenFileResult save_file(const char* title, const std::vector<FileFilter>& filters) {
  if (filters.empty())
    return {OpenFileStatus::Cancelled, {}};
  const ShownDialog shown;
  if (std::optional<OpenFileResult> chosen = save_file_through_portal(title, filters))
    return *chosen;
  return run_built_in_dialog(title, filters, BrowseFor::FileToSave);
}

OpenFileResult pick_folder(const char* title) {
  const ShownDialog shown;
  if (std::optional<OpenFileResult> chosen = pick_folder_through_portal(title))
    return *chosen;
  return run_built_in_dialog(title, {}, BrowseFor::Folder);
}

bool file_dialog_shown() { return dialogs_shown.load() > 0; }

}  // namespace platform
