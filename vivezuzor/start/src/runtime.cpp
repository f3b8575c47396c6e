#include "recomp/runtime.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "OrvRecomp/recompiler.h"
#include "platform/error_report.h"
#include "platform/thread.h"
#include "recomp/config_folder.h"
#include "recomp/heap.h"
#include "recomp/memory.h"
#include "recomp/mod_exports.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/overlays.h"
#include "recomp/pi.h"
#include "recomp/rom.h"
#include "recomp/save_medium.h"
#include "recomp/save_state.h"
#include "rsp/task_dispatch.h"
#include "zuvududezi/events.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/video_interface.h"

namespace recomp {

namespace {

constexpr uint32_t kBootCodeRom = 0x1000;
constexpr uint32_t kBootCodeCartridge = 0x10001000;
constexpr uint32_t kBootCodeSize = 0x100000;
constexpr int32_t kPatchBlobAddress = static_cast<int32_t>(0x80801000);
constexpr uint32_t kHeapStart = 0x81000000;

struct BootWord {
  uint32_t address;
  uint32_t value;
};
// What the console's boot code leaves in guest memory.
constexpr BootWord kBootWords[] = {{0x80000300, 1}, {0x80000308, 0xB0000000}, {0x8000030C, 0}, {0x80000318, 0x800000}};

// The game the Game Start Thread booted: guest threads find their start-up callback
// here, even after the quit request cleared the current game id. Made once and never
// destroyed: the guest's threads start while the process exits.
std::optional<RegisteredGame>& booted_game = *new std::optional<RegisteredGame>;

void game_start_thread(uint8_t* rdram, zuvududezi::WindowHandle window) {
  zuvududezi::set_host_thread_name("Game Start Thread");
  zuvududezi::prepare_guest_os(rdram, window);
  recomp_context ctx{};
  while (!boot_game_once(rdram, &ctx)) {
  }
}

}  // namespace

void request_quit() {
  mark_quit_requested();
  wake_save_writer();
  zuvududezi::vi_counter().fetch_add(1);
  zuvududezi::vi_counter().notify_all();
}

bool boot_game_once(uint8_t* rdram, recomp_context* ctx) {
  if (wait_for_game_status() != GameStatus::Running)
    return true;
  const std::string game_id = current_game_id();
  if (game_id.empty())
    return true;  // the quit request came first
  if (!load_stored_rom(game_id)) {
    // The boot copies its code from the image, so it cannot go on without one: the
    // copy changed or went since the start checked it. The program says so and ends
    // rather than keep a window with no game.
    platform::report_error_message("Error opening stored ROM! Please restart this program.");
    request_quit();
    return true;
  }
  const std::optional<RegisteredGame> game = find_game(game_id);
  if (!game) {
    const std::string text = "No game is registered under the id " + game_id;
    platform::report_error_message(text.c_str());
    return true;
  }
  const uint32_t entry = static_cast<uint32_t>(game->entry_address);
  overlays::run_section_binder(rom_image());
  overlays::init_overlays();
  overlays::load_overlays(kBootCodeRom, static_cast<int32_t>(entry), kBootCodeSize);
  rom_read(rdram, entry, kBootCodeCartridge, kBootCodeSize);
  overlays::load_patch_blob(rdram, kPatchBlobAddress);
  set_float_register_mode(*ctx, false);
  for (const BootWord& word : kBootWords)
    store<uint32_t>(rdram, sign_extend32(word.address), word.value);
  if (game->on_init != nullptr)
    game->on_init(rdram, ctx);

  uint32_t mod_bytes = 0;
  if (!game->mod_game_id.empty()) {
    const std::vector<mods::LoadFailureRecord> failures =
        mods::load_mods_for_game({game->mod_game_id, game->code_compressed, game->decompress}, rdram,
                                 static_cast<int32_t>(kHeapStart), mod_bytes);
    if (!failures.empty()) {
      platform::report_error_message(mods::mod_load_error_text(failures).c_str());
      reset_game_status();
      return false;
    }
  }
  init_recomp_heap(rdram, kHeapStart + mod_bytes);
  set_save_type(game->save_type);
  init_saving(rdram);
  booted_game = game;
  try {
    game->entry(rdram, ctx);
  } catch (const zuvududezi::thread_terminated&) {
  }
  return true;
}

void run_guest_thread_entry(uint8_t* rdram, uint32_t entry, uint32_t argument, uint32_t stack_top) {
  recomp_context ctx{};
  reset_context(ctx);
  ctx.r4 = sign_extend32(argument);
  ctx.r29 = sign_extend32(stack_top);
  if (booted_game && booted_game->thread_init != nullptr)
    booted_game->thread_init(rdram, &ctx);
  get_function(static_cast<int32_t>(entry))(rdram, &ctx);
}

void runtime_start(const Version& version, zuvududezi::WindowHandle* window, const RspCallbackSet& rsp,
                   const zuvududezi::RendererCallbackSet& renderer, const zuvududezi::AudioCallbackSet& audio,
                   const zuvududezi::InputCallbackSet& input, const zuvududezi::WindowCallbackSet& window_callbacks,
                   const zuvududezi::EventCallbackSet& events, const zuvududezi::ErrorCallbackSet& error,
                   const zuvududezi::ThreadCallbackSet& threads) {
  set_project_version(version);
  // The mod manager stands above the cartridge registry: it learns each registered
  // game's mod game here, before it opens any package.
  for (const RegisteredGame& game : registered_games()) {
    if (check_installed_rom(game))
      note_installed_rom_matched(game.game_id);
    if (!game.mod_game_id.empty())
      mods::add_mod_game(game.mod_game_id);
  }

  rsp::set_rsp_microcode_lookup(rsp);
  zuvududezi::register_service_callbacks(zuvududezi::RspExecutionSet{rsp::init_rsp, rsp::execute_rsp_task}, renderer,
                                         audio, input, window_callbacks, events, error, threads);
  zuvududezi::register_runtime_hooks({exit_requested, is_game_started, run_guest_thread_entry});

  zuvududezi::GraphicsHandle graphics = nullptr;
  if (window_callbacks.init_gfx_system != nullptr)
    graphics = window_callbacks.init_gfx_system();
  if (window->window == nullptr && window->thread_id == ~uint64_t{0} && window_callbacks.open_game_window != nullptr) {
    *window = window_callbacks.open_game_window(graphics);
  }

  // The mod recompiler reads every instruction in its own form, never as a pseudo-instruction.
  OrvRecomp::disable_decoder_pseudos();
  mods::set_mod_runtime_services({zuvududezi::pause_self});
  mods::prepare_mod_folders(config_folder());
  mods::scan_mods_at_startup(config_folder());

  uint8_t* rdram = reserve_guest_memory();
  if (rdram == nullptr) {
    platform::report_error_message("Failed to allocate memory!");
    return;
  }
  publish_guest_memory(rdram);
  register_runtime_exports();

  std::thread starter = platform::start_thread(game_start_thread, rdram, *window);
  while (!exit_requested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    if (window_callbacks.pump_gfx_events != nullptr && graphics != nullptr)
      window_callbacks.pump_gfx_events(graphics);
  }

  // A quit waits for the saves alone. The renderer is only told to stop: the frame it
  // makes may wait on the driver for many seconds (a pipeline being compiled), and
  // tearing the renderer down means waiting for that frame. The frame is dropped with
  // the process instead; the Game Start Thread, which may still wait for the renderer's
  // set-up, is not waited for either.
  zuvududezi::release_gfx_teardown();
  starter.detach();
  stop_save_writer();
  // Guest memory is not released: guest threads blocked in their waits and the Timer
  // Thread may still touch it, and none of them can be joined.
  publish_guest_memory(nullptr);
}

}  // namespace recomp
