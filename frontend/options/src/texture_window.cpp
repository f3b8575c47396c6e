#include <imgui.h>

#include <memory>
#include <optional>
#include <string>

#include "frontend/input_mapping.h"
#include "frontend/message_boxes.h"
#include "frontend/option_window.h"
#include "frontend/options/dump_timer.h"
#include "frontend/options/option_layout.h"
#include "frontend/options/option_windows.h"
#include "frontend/options/texture_tools.h"
#include "frontend/texture_pack.h"
#include "frontend/user_folder.h"
#include "platform/spawn.h"
#include "zuvududezi/events.h"
#include "zuvududezi/renderer_actions.h"

namespace frontend::options {
namespace {

constexpr const char* kTitle = "Texture Replacement";
constexpr const char* kDumpTip =
    "Pauses game input briefly and captures the currently loaded scene textures as PNG v5 files in "
    "user/textures/dumps. Move to the scene you want first, then press this.";
constexpr const char* kContinuousTip =
    "This will constantly dump textures as they are created and can cause massive slowdowns depending on hardware.";
constexpr const char* kDumpFolderError = "Tarvolo Velt could not prepare the texture dump folder.";
constexpr const char* kNoFolderOpenerMessage =
    "Tarvolo Velt could not open the textures folder: xdg-open, which opens folders on this desktop, could not be "
    "started. Install xdg-utils, or open user/textures yourself.";

bool live_on = false;

// The user folder, made when missing; none when it cannot be made.
std::optional<fs::path> user_folder() {
  try {
    return get_user_folder();
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
}

class RendererDumpRequests : public DumpRequests {
 public:
  explicit RendererDumpRequests(fs::path dumps) : dumps_(std::move(dumps)) {}
  void start_dump() override { zuvududezi::request_texture_dump_start(dumps_); }
  void stop_dump() override { zuvududezi::request_texture_dump_stop(); }
  void pause_input(bool paused) override { input_paused.store(paused); }

 private:
  fs::path dumps_;
};

// Made on the first dump, once the texture folders exist, and never destroyed: the
// timer's thread ticks, and makes its requests, while the process exits.
DumpTimer* dump_timer(const fs::path& user) {
  static RendererDumpRequests& requests = *new RendererDumpRequests(texture_dumps_folder(user));
  static DumpTimer& timer = *new DumpTimer(requests, zuvududezi::query_texture_dump_status, texture_dumps_folder(user));
  return &timer;
}
DumpTimer* existing_dump_timer = nullptr;

DumpView dump_view() { return existing_dump_timer == nullptr ? DumpView{} : existing_dump_timer->view(); }

// The folders, prepared; none (after telling the player `failure`) when they cannot be.
std::optional<fs::path> prepared_user_folder(const char* failure) {
  std::optional<fs::path> user = user_folder();
  if (!user || !prepare_texture_folders()) {
    show_error_box(failure);
    return std::nullopt;
  }
  existing_dump_timer = dump_timer(*user);
  return user;
}

void dump_textures() {
  const DumpView view = dump_view();
  if (view.one_shot || view.continuous)
    return;
  if (prepared_user_folder(kDumpFolderError))
    existing_dump_timer->start_one_shot();
}

void set_continuous_dump(bool on) {
  if (on == dump_view().continuous)
    return;
  if (on && !prepared_user_folder(kDumpFolderError))
    return;
  if (existing_dump_timer != nullptr)
    existing_dump_timer->set_continuous(on);
}

void reload_folder() {
  const std::optional<fs::path> user = prepared_user_folder("Tarvolo Velt could not prepare the textures folder.");
  if (user && live_on)
    zuvududezi::request_texture_pack_load(texture_replacements_folder(*user));
}

// The desktop's folder opener is a separate program (xdg-open, of xdg-utils) that a
// system need not have: the player is told when it cannot be started.
void open_textures_folder() {
  prepare_texture_folders();
  if (const std::optional<fs::path> user = user_folder()) {
    if (!platform::spawn_detached(open_folder_arguments(*user), textures_folder(*user)))
      show_error_box(kNoFolderOpenerMessage);
  }
}

class TextureWindow : public OptionWindow {
 public:
  TextureWindow() : OptionWindow(kTitle, 420, 260) {}

 private:
  void refresh() override {}

  void draw() override {
    const DumpView view = dump_view();
    at(20, 18);
    bool live = live_on;
    if (check_box("Live Texture Replacement", live))
      set_live_replacement(live);
    at(20, 44);
    bool continuous = view.continuous;
    if (check_box("Continuous Dump", continuous))
      set_continuous_dump(continuous);
    tooltip(kContinuousTip);
    at(20, 82);
    ImGui::BeginDisabled(!view.dump_button_enabled);
    if (push_button((std::string(view.dump_button_text) + "###dump").c_str(), 122, 30))
      dump_textures();
    ImGui::EndDisabled();
    tooltip(kDumpTip);
    at(152, 82);
    if (push_button("Reload Folder", 122, 30))
      reload_folder();
    at(284, 82);
    if (push_button("Open Folder", 104, 30))
      open_textures_folder();
    at(20, 124);
    if (push_button("Open Pelago Tool", 180, 30))
      launch_pelago_tool();
    if (view.progress_visible) {
      at(20, 166);
      ImGui::ProgressBar(static_cast<float>(view.progress) / 100.0f, ImVec2(368, 18), "");
    }
    at(20, 190);
    label(view.status.c_str());
  }
};

}  // namespace

bool live_replacement() { return live_on; }

void set_live_replacement(bool on) {
  live_on = on;
  if (!on) {
    zuvududezi::request_texture_pack_clear();
    return;
  }
  const std::optional<fs::path> user = user_folder();
  if (user && prepare_texture_folders()) {
    zuvududezi::request_texture_pack_load(texture_replacements_folder(*user));
  } else {
    live_on = false;
    show_error_box("Tarvolo Velt could not prepare the texture replacement folder.");
  }
}

void launch_pelago_tool() {
  const std::optional<fs::path> user = user_folder();
  if (!user) {
    show_error_box("Tarvolo Velt could not launch Pelago Tool.");
    return;
  }
  const PelagoFolders folders = check_pelago_folders(*user);
  if (any_missing(folders))
    show_info_box(pelago_notice_text(folders, *user));
  prepare_texture_folders();
  const fs::path program = program_folder();
  if (!pelago_tool_present(program)) {
    show_error_box("Pelago Tool was not found next to TarvoloVelt.");
    return;
  }
  if (!platform::spawn_detached(pelago_arguments(program, *user), program)) {
    show_error_box("Tarvolo Velt could not launch Pelago Tool.");
  }
}

void open_texture_window() {
  static TextureWindow window;
  window.open();
}

}  // namespace frontend::options
