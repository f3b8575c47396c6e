/*
 * Boots the road's cartridge in a scratch folder and runs the registered benchmarks beside it,
 * giving them the game's progress, its memory and its processor times. The game side publishes two
 * things: counted_step raises the step count after each frame step, and road_renderer stores the
 * guest memory pointer. The benchmark side sleeps in wait_for_steps until a condition on these
 * holds. The function replacements belong in the game's init, while the pace is read and the busy
 * loops are forked before the game is started. The process ends through _Exit, so whatever needs
 * flushing or deleting is handled by hand just before.
 */
#include "road_bench_game.h"

#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "boot_core/boot.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/vyre_context.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "guest/section.h"
#include "guest/section_binding.h"
#include "platform/testing/temp_folder.h"
#include "recomp/config_folder.h"
#include "recomp/overlays.h"
#include "recomp/rom.h"
#include "recomp/runtime.h"
#include "road/road_cartridge.h"
#include "road/road_file_menu.h"
#include "road/road_pipelines.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/hle/microcode_registry.h"
#include "zuvududezi/video_interface.h"

namespace road_bench {

namespace {

namespace road = guest::testing::road;

constexpr uint16_t kStartButton = 0x1000;
// Registration, the installed ROM's path and the start request must all use this same id.
constexpr const char* kGameId = "road.bench";

std::atomic<uint32_t> polls{0};
std::atomic<bool> intro_skip_read{false};
recomp_func_t* original_intro_step = nullptr;

// Holds the intro by returning without running its step until Start shows up in the pressed
// buttons. The original step runs in that same frame, so it still sees the press, and the flag
// then lets all later frames through.
void gated_intro_step(uint8_t* rdram, recomp_context* ctx) {
  if (!intro_skip_read && (game::game_status(rdram).buttons_pressed(0) & kStartButton) == 0)
    return;
  intro_skip_read = true;
  original_intro_step(rdram, ctx);
}

std::mutex steps_mutex;
std::condition_variable stepped;
std::atomic<uint64_t> steps{0};  // counted under `steps_mutex`
recomp_func_t* original_frame_step = nullptr;
std::atomic<uint8_t*> road_memory{nullptr};

void counted_step(uint8_t* rdram, recomp_context* ctx) {
  original_frame_step(rdram, ctx);
  {
    // The count changes under the lock so that a waiter that has just found its condition false
    // cannot miss the wake-up before it sleeps. It rises only after the original step has
    // returned, so waiters see memory as a finished step left it.
    std::lock_guard lock(steps_mutex);
    steps.fetch_add(1);
  }
  stepped.notify_all();
}

void poll_pads() {}
void set_pad_rumble(uint32_t, bool) {}
uint64_t describe_pad(int index) { return index == 0 ? 1 : 0; }

// Only the address is used, as a graphics handle that is not null.
int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {nullptr, 0}; }
void pump(zuvududezi::GraphicsHandle) {}

// The config folder is set first, so that the ROM is installed in the scratch folder. The hash is
// taken from the same bytes that are written there, so a changed cartridge needs no new constant.
void start_game(const platform::testing::TempFolder& folder, recomp_func_t* on_init) {
  recomp::set_config_folder(folder.path());
  const road::StandInMicrocode microcode = road::stand_in_microcode();
  Vyre::addGameMicrocodeDigests(microcode.text_size, microcode.text_digest, microcode.data_size, microcode.data_digest);
  const guest::testing::Bytes image = road::cartridge();
  recomp::RegisteredGame game{XXH3_64bits(image.data(), image.size()),
                              "TARVOLO",
                              kGameId,
                              "",
                              recomp::SaveType::Flash,
                              true,
                              frontend::kGameEntryAddress,
                              &guest::entry<&game::boot_entry>,
                              nullptr,
                              on_init};
  recomp::register_game(game);
  recomp::write_whole_file(recomp::installed_rom_path(kGameId), image);
  // Static, so that the section pointers handed to the runtime stay valid after this function
  // returns.
  static guest::SectionTable table = guest::assemble_section_table();
  if (!table.errors.empty()) {
    std::fprintf(stderr, "The section table is faulty: %s\n", table.errors.front().c_str());
    std::exit(1);
  }
  recomp::overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  // The sections the cartridge's catalogues place (the file menu's, among them), bound
  // at start-up as the program binds them.
  recomp::overlays::register_section_binder([](std::span<const uint8_t> rom) { guest::bind_catalogued_sections(rom); });
  recomp::request_game_start(kGameId);
}

}  // namespace

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// Linux cuts thread names to 15 characters, so a longer prefix matches nothing; "Guest Processor"
// just fits. The first number in schedstat is the time spent on a processor in nanoseconds. A
// thread that ends between the listing and the reads adds nothing, as its files no longer open.
uint64_t threads_cpu_ns(std::string_view prefix) {
  uint64_t total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (!name.starts_with(prefix))
      continue;
    std::ifstream schedstat(task.path() / "schedstat");
    uint64_t on_cpu_ns = 0;
    if (schedstat >> on_cpu_ns)
      total += on_cpu_ns;
  }
  return total;
}

uint32_t current_step(uint8_t* rdram) { return game::game_mode_slots(rdram, 0).step(); }

// The original must be fetched before the replacement, or the gated step would find itself and
// call itself without end.
void gate_the_intro() {
  original_intro_step = get_function(static_cast<int32_t>(call::state_step_intro.address));
  recomp::overlays::replace_function(call::state_step_intro.address, gated_intro_step);
}

bool pad_on_the_way_to_the_room(uint8_t* rdram, bool leave_title, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  const uint32_t step = current_step(rdram);
  const bool second_frame = (game::game_status(rdram).step_counter() & 1) != 0;
  if (step == call::state_step_intro.address) {
    // Counts polls, not game frames: the first poll presses nothing, the second presses Start, the
    // third releases it.
    if ((polls.fetch_add(1) & 1) != 0)
      buttons = kStartButton;
    return true;
  }
  if (step == call::state_step_title_screen.address && leave_title) {
    buttons = second_frame ? kStartButton : 0;
    return true;
  }
  if (step == call::state_step_file_select.address) {
    if (second_frame) {
      const road::PadInput menu = road::file_menu_pad(rdram);
      buttons = menu.buttons;
      x = menu.x;
      y = menu.y;
    }
    return true;
  }
  return false;
}

// Wraps whatever function stands at the address now, so replacements made earlier run inside the
// counted step.
void count_frame_steps() {
  original_frame_step = get_function(static_cast<int32_t>(call::frame_step.address));
  recomp::overlays::replace_function(call::frame_step.address, counted_step);
}

uint64_t frame_steps() { return steps.load(); }

// The deadline of 300 seconds covers the whole call, not each step. `done` is tested before the
// first sleep, so a condition that already holds returns at once, and tested once more after a
// timeout, so one met at the last moment still counts.
bool wait_for_steps(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  std::unique_lock lock(steps_mutex);
  while (!done()) {
    if (stepped.wait_until(lock, deadline) == std::cv_status::timeout && !done())
      return false;
  }
  return true;
}

bool reach_and_stand(benchmark::State& state, const char* name, uint64_t settle_steps,
                     const std::function<bool(uint8_t* rdram)>& at_stop) {
  const auto at = [&] {
    // Null until the renderer is created, which a benchmark may well be waiting for, as its thread
    // starts before the runtime.
    uint8_t* rdram = guest_memory();
    return rdram != nullptr && at_stop(rdram);
  };
  if (!wait_for_steps(at)) {
    state.SkipWithError((std::string("the road did not reach the ") + name).c_str());
    return false;
  }
  // Reached at step 900 with 30 to settle, it waits for step 930 and then asks again whether the
  // game is still at the stop.
  const uint64_t settled = frame_steps() + settle_steps;
  if (!wait_for_steps([&] { return frame_steps() >= settled; }) || !at()) {
    state.SkipWithError((std::string("the road did not stay at the ") + name).c_str());
    return false;
  }
  return true;
}

bool initialize_with_pace(int& argc, char** argv, Pace& pace) {
  benchmark::Initialize(&argc, argv);
  // Arguments that are not taken here are moved down over those that are, keeping argv[0]. From
  // "bench --console_pace foo" argc becomes 2 and foo is reported as unrecognised. The library has
  // taken its own flags out before this.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--console_pace") {
      pace.console_pace = true;
    } else if (arg.starts_with("--busy_loops=")) {
      const char* count = argv[i] + std::strlen("--busy_loops=");
      char* end = nullptr;
      pace.busy_loops = std::strtol(count, &end, 10);
      // An empty count leaves `end` at its start and "20x" leaves it on the x. A number too large
      // for a long is clamped by strtol and then fails the range check.
      if (end == count || *end != '\0' || pace.busy_loops < 0 || pace.busy_loops > 1024) {
        std::fprintf(stderr, "--busy_loops takes a count from 0 to 1024: %s\n", argv[i]);
        return false;
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

uint32_t start_pace(const Pace& pace) {
  benchmark::AddCustomContext("pace", pace.console_pace ? "the console's retraces" : "16 times the console's retraces");
  benchmark::AddCustomContext("busy_loops", std::to_string(pace.busy_loops));
  // The loops are killed with the benchmark.
  const pid_t parent = getpid();
  for (long i = 0; i < pace.busy_loops; ++i) {
    if (fork() != 0)
      continue;
    // The signal follows the death of the thread that forked, so this must be called from a thread
    // that lasts as long as the process, as the main thread does.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the prctl call, no signal will come; the changed parent id shows
    // it and the child leaves.
    if (getppid() != parent)
      _exit(0);
    // Atomic work counts as progress, so the compiler may not assume that the endless loop ends or
    // drop it.
    std::atomic<uint64_t> spins{0};
    for (;;)
      spins.fetch_add(1, std::memory_order_relaxed);
  }
  // Zero leaves the runtime's own rate untouched; otherwise a default of 60 gives 960.
  return pace.console_pace ? 0u : 16 * zuvududezi::kDefaultRetraceRate;
}

std::unique_ptr<zuvududezi::renderer::RendererContext> road_renderer(uint8_t* rdram,
                                                                    const zuvududezi::WindowHandle& window) {
  Vyre::AppSetupOptions options;
  options.useUserDataFolder = false;
  options.useConfigurationFile = false;
  road::ask_for_road_pipelines(options);
  // The cast holds only while the renderer runs on Vulkan, whose command queue this must be.
  options.offscreenSwapChain = [](Vyre::RenderCommandQueue& queue, uint32_t count, Vyre::RenderPixelFormat format) {
    return std::make_unique<Vyre::VulkanOffscreenSwapChain>(static_cast<Vyre::VulkanCommandQueue*>(&queue), 640, 480,
                                                            count, format);
  };
  road_memory = rdram;
  return std::make_unique<Vyre::VyreContext>(rdram, window, false, options);
}

uint8_t* guest_memory() { return road_memory.load(); }

void create_road_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t* rdram,
                          const zuvududezi::WindowHandle* window, bool) {
  out = road_renderer(rdram, *window);
}

void run_benchmarks_beside_the_game(const RoadGame& game) {
  // Audio lists go to the audio-list interpreter: the cartridge holds no audio microcode.
  setenv("TARVOLO_AUDIO_RSP", "hle", 1);
  const platform::testing::TempFolder folder;
  start_game(folder, game.on_init);
  // Set before the runtime starts, so that the game runs at this rate from its first frame.
  if (game.retrace_rate != 0 && !zuvududezi::set_retrace_rate(game.retrace_rate)) {
    std::fprintf(stderr, "The retrace rate %u is not taken\n", game.retrace_rate);
    std::exit(1);
  }
  // This thread is given to the runtime, so the benchmarks need their own. Once they are done, the
  // quit request lets the runtime return and the join below finish.
  std::thread runner([] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    recomp::request_quit();
  });
  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  recomp::runtime_start(recomp::Version{0, 1, 1, ""}, &window, recomp::RspCallbackSet{}, {game.create_renderer, nullptr},
                        {}, {poll_pads, game.read_pad, set_pad_rumble, describe_pad}, {init_graphics, open_window, pump},
                        {}, {}, {});
  runner.join();
  // Guest threads are never joined: the process ends without destructors.
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips the folder's destructor and the flushing of streams. The error code keeps a failed
  // removal from throwing here.
  std::error_code error;
  std::filesystem::remove_all(folder.path(), error);
  std::_Exit(0);
}

}  // namespace road_bench
