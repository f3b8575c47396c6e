// The program entry: settings, the ROM gate, the built-in pack, then the runtime.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/frame_views_aid.h"
#include "frontend/game_window.h"
#include "frontend/input_mapping.h"
#include "frontend/message_boxes.h"
#include "frontend/process_services.h"
#include "frontend/program_end.h"
#include "frontend/quit_signals.h"
#include "frontend/retrace_rate.h"
#include "frontend/rom_gate.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/settings.h"
#include "frontend/state_request_hold.h"
#include "frontend/state_write_hold.h"
#include "frontend/texture_pack.h"
#include "frontend/user_folder.h"
#include "frontend/x_connection.h"
#include "guest/section.h"
#include "guest/section_binding.h"
#include "platform/crash.h"
#include "platform/safe_file.h"
#include "platform/thread.h"
#include "recomp/config_folder.h"
#include "recomp/overlays.h"
#include "recomp/rom.h"
#include "recomp/runtime.h"
#include "recomp/version.h"
#include "zuvududezi/renderer_actions.h"

namespace {

using namespace frontend;

// Parsed into the version that main hands to runtime_start.
constexpr const char* kProgramVersion = "0.1.1";
constexpr const char* kGameId = "qv.orv.us";

// The boot copies the entry's section into guest memory before it calls the entry,
// so the lookup finds the recompiled function then.
void game_entry(uint8_t* rdram, recomp_context* ctx) {
  get_function(static_cast<int32_t>(kGameEntryAddress))(rdram, ctx);
}

recomp::RegisteredGame supported_game() {
  return {
      .rom_digest = recomp::configured_rom_digest(),
      .internal_name = "TARVOLO",
      .game_id = kGameId,
      .mod_game_id = "",
      .save_type = recomp::SaveType::Flash,
      .is_enabled = true,
      .entry_address = kGameEntryAddress,
      .entry = game_entry,
      .thread_init = nullptr,
      .on_init = install_save_state_hook,
  };
}

// Runs on a detached thread of its own, as the main thread is by then inside runtime_start. The id
// is taken by value, so the thread does not depend on a string of main.
void auto_start_game(std::string game_id) {
  std::this_thread::sleep_for(std::chrono::milliseconds(750));
  recomp::request_game_start(game_id);
}

uint32_t frames_pending_callback() {
  const uint64_t frames = audio_frames_pending();
  // The count is capped rather than cut: 4,294,967,296 frames would otherwise turn into 0 and look
  // like an empty queue.
  return frames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(frames);
}

void show_message(const char* text) { show_error_box(text); }

}  // namespace

int main(int argc, char** argv) {
  // The handlers go in before any other work, so that the whole start-up runs with them in place.
  platform::install_crash_handler();
  install_quit_signals();
  install_x_connection_loss_handler();

  recomp::Version version;
  recomp::parse_version_string(kProgramVersion, version);
  const recomp::RegisteredGame game = supported_game();

  std::filesystem::path user_folder;
  try {
    user_folder = get_user_folder();
  } catch (const std::filesystem::filesystem_error& error) {
    // The path is built anew because user_folder is still empty when get_user_folder throws.
    show_error_box("Tarvolo Velt could not create its user folder " + (program_folder() / "user").string() + ": " +
                   error.code().message());
    return 1;
  }
  recomp::set_config_folder(user_folder);
  // What writes interrupted by a crash or a power cut left behind (a state's is 64 MiB).
  for (const char* folder : {"", "saves", "states", "mod_config"})
    platform::files::remove_leftover_temporaries(user_folder / folder);
  // Must come before the runtime starts: read_pad copies these settings on a guest thread.
  load_settings();

  // The game is registered before its id is used by the ROM gate and, later, by the start request.
  recomp::register_game(game);
  // Made once and never destroyed: the guest's threads look their functions up in it
  // while the process exits.
  static guest::SectionTable& sections = *new guest::SectionTable(guest::assemble_section_table());
  // Only a pointer and a count are handed over, so the table must not grow or move afterwards.
  recomp::overlays::register_overlays(sections.sections.data(), sections.sections.size(), guest::kSectionTotal, {});
  recomp::overlays::register_section_binder([](std::span<const uint8_t> rom) { guest::bind_catalogued_sections(rom); });

  if (!ensure_rom_installed(argc, argv, game.game_id, default_rom_gate_ui()))
    return 1;

  // Kept apart from the "textures" folder handled further down; the program rewrites any file here
  // that differs from its own copy.
  const std::filesystem::path builtin_folder = user_folder / "builtin_textures";
  const PackWriteResult pack = write_builtin_texture_pack(builtin_folder);
  if (!pack.ok) {
    // The error can be empty even on failure, as for an empty folder path. The detail goes to
    // stderr and the box stays general.
    if (!pack.error.empty())
      std::fprintf(stderr, "%s\n", pack.error.c_str());
    show_error_box("Tarvolo Velt could not prepare its built-in texture pack.");
    return 1;
  }
  // Missing images do not stop the program; the rest of the pack is still used.
  if (pack.missing_images > 0) {
    std::fprintf(stderr, "The built-in texture pack of this build carries none of %zu of its images.\n",
                 pack.missing_images);
  }
  // Called once the pack is complete on disk and before the runtime that renders with it.
  zuvududezi::set_startup_texture_pack(builtin_folder);

  // These sets are filled by position, so each function must stand in the order of the fields of
  // its type.
  const recomp::RspCallbackSet rsp{find_rsp_program};
  const zuvududezi::RendererCallbackSet renderer{create_render_context, nullptr};
  const zuvududezi::AudioCallbackSet audio{push_audio_samples, frames_pending_callback, set_audio_rate};
  const zuvududezi::InputCallbackSet input{poll_pads, read_pad, set_pad_rumble, describe_pad};
  const zuvududezi::WindowCallbackSet window{init_gfx_system, open_game_window, pump_gfx_events};
  const zuvududezi::EventCallbackSet events{nullptr, nullptr};
  const zuvududezi::ErrorCallbackSet error{show_message};
  const zuvududezi::ThreadCallbackSet threads{name_guest_thread};

  // Started before runtime_start, because nothing but the program's end follows that call.
  platform::start_thread(auto_start_game, game.game_id).detach();

  std::error_code status_error;
  // With the error code overload, a folder that is missing or cannot be examined gives false
  // instead of an exception. The folder is not created here.
  if (std::filesystem::is_directory(user_folder / "textures", status_error))
    prepare_texture_folders();

  // All three settings are applied while the list is built, before the first message is printed.
  // An empty text means nothing to report; a refused value costs one line on stderr and the start
  // goes on.
  for (const std::string& refused : {apply_environment_retrace_rate(), apply_environment_state_write_hold(),
                                     apply_environment_state_request_hold()}) {
    if (!refused.empty())
      std::fprintf(stderr, "%s\n", refused.c_str());
  }
  keep_frame_views_from_environment();

  // Starts with no window and an all-ones thread id, which no thread has; open_game_window returns
  // the real pair.
  zuvududezi::WindowHandle window_handle{nullptr, ~uint64_t{0}};
  // The handle and callback sets are locals of main, so they stay alive for as long as this call
  // runs.
  recomp::runtime_start(version, &window_handle, rsp, renderer, audio, input, window, events, error, threads);
  end_program();
}
