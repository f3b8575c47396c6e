// Boots a small registered game through the runtime start: its entry creates and
// starts guest threads that read the cartridge by DMA and exchange messages.

#include "recomp/runtime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include <gtest/gtest.h>

#include "calls/vivezuzor.h"
#include "guest/section.h"
#include "mod_code/mod_packer.h"
#include "null_renderer.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"
#include "recomp/overlays.h"
#include "recomp/save_medium.h"
#include "runtime_fixture.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/renderer_context.h"
#include "zuvududezi/threads.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
using guest::addr_t;
using guest::Rdram;
namespace fs = std::filesystem;

// The test game's own functions and records (above the copied boot code).
constexpr addr_t kMainThread = 0x80030000, kWorkerThread = 0x80030100, kModTarget = 0x80030200;
constexpr addr_t kThreads = 0x80200000, kQueues = 0x80210000, kMessages = 0x80211000, kRequest = 0x80212000;
constexpr addr_t kDmaTarget = 0x80300000, kBootStack = 0x80270000, kTask = 0x80213000;
constexpr uint32_t kPayloadOffset = 0x102000;
constexpr size_t kImageSize = 0x110000;

addr_t queue(int i) { return kQueues + 0x20 * static_cast<addr_t>(i); }
addr_t messages(int i) { return kMessages + 0x40 * static_cast<addr_t>(i); }

struct Observed {
  std::atomic<int> on_init{0};
  std::atomic<int> thread_inits{0};
  std::atomic<int> entries{0};
  std::atomic<uint32_t> dma_word{0};
  std::atomic<uint32_t> reply{0};
  std::atomic<bool> done{false};
  std::atomic<int> pumps{0};
  std::atomic<int32_t> mod_target_results[3] = {0, 0, 0};  // the game's calls of kModTarget
  std::atomic<size_t> binder_image{0};                     // the image the section binder was given
  std::atomic<bool> binder_first{false};                   // it ran before any section was loaded
  std::mutex mutex;
  std::vector<std::string> errors;
  Rdram rdram = nullptr;
} observed;

// Where the held renderer (below) stops for the driver: nowhere, in the frame it makes,
// or in its teardown.
enum class Hold { kNone, kFrame, kTeardown };
std::atomic<Hold> hold{Hold::kNone};
std::atomic<bool> frame_held{false};  // the renderer is in the held frame

uint32_t receive(Rdram rdram, addr_t q) {
  call::osReceiveMessage_recomp(rdram, q, kMessages + 0x3F0, 1);
  return guest::load<uint32_t>(rdram, kMessages + 0x3F0);
}

// Lower priority: answers the main thread's message with its value plus one.
void worker_thread(Rdram rdram, addr_t request_queue) {
  const uint32_t value = receive(rdram, request_queue);
  call::osSendMessage_recomp(rdram, queue(2), value + 1, 1);
}

void main_thread(Rdram rdram, uint32_t) {
  call::osCreateMessageQueue_recomp(rdram, queue(0), messages(0), 4);  // DMA completions
  call::osCreateMessageQueue_recomp(rdram, queue(1), messages(1), 4);  // to the worker
  call::osCreateMessageQueue_recomp(rdram, queue(2), messages(2), 4);  // replies
  call::osCreateThread_recomp(rdram, kThreads + 0x40, 2, kWorkerThread, queue(1), 0x80290000u, 5);
  call::osStartThread_recomp(rdram, kThreads + 0x40);

  const addr_t cart = call::osCartHandleInit_recomp(rdram);
  guest::store<uint32_t>(rdram, kRequest + 4, queue(0));
  guest::store<uint32_t>(rdram, kRequest + 8, kDmaTarget);
  guest::store<uint32_t>(rdram, kRequest + 12, kPayloadOffset);
  guest::store<uint32_t>(rdram, kRequest + 16, 16);
  call::osStartPiDma_recomp(rdram, cart, kRequest, 0);
  receive(rdram, queue(0));
  observed.dma_word = guest::load<uint32_t>(rdram, kDmaTarget);

  call::osSendMessage_recomp(rdram, queue(1), observed.dma_word.load(), 1);
  observed.reply = receive(rdram, queue(2));
  if (hold == Hold::kFrame) {
    guest::store<uint32_t>(rdram, kTask, zuvududezi::kGraphicsTask);
    call::osStartRspTask_recomp(rdram, kTask);
  }
  observed.done = true;
  // As the game's idle thread does: keep the turn for good.
  zuvududezi::pause_self(rdram);
}

GUEST_FUNCTION(guest::kMainSection, kMainThread, main_thread)
GUEST_FUNCTION(guest::kMainSection, kWorkerThread, worker_thread)

// A game function a mod replaces.
__attribute__((noinline)) int32_t mod_target(Rdram, int32_t x) { return x * 100 + 1; }
GUEST_FUNCTION(guest::kMainSection, kModTarget, mod_target)
constexpr int32_t kModTargetArguments[3] = {0, 5, -1};

// The game's entry: starts the first guest thread and returns.
void game_entry(uint8_t* rdram, recomp_context* ctx) {
  ++observed.entries;
  observed.rdram = rdram;
  ctx->r29 = sign_extend32(kBootStack);
  guest::ContextScope scope(ctx);
  for (int i = 0; i < 3; ++i)
    observed.mod_target_results[i] = guest::call_pointer<int32_t(int32_t)>(rdram, kModTarget, kModTargetArguments[i]);
  call::osCreateThread_recomp(rdram, kThreads, 1, kMainThread, 0u, 0x80280000u, 10);
  call::osStartThread_recomp(rdram, kThreads);
}

void on_init(uint8_t*, recomp_context*) { ++observed.on_init; }
void thread_init(uint8_t*, recomp_context*) { ++observed.thread_inits; }

// A renderer that stops where `hold` says as a driver compiling a pipeline would, until
// the test has seen the runtime return, or a deadline only a hang reaches.
struct HeldState {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false, runtime_returned = false, waited_out = false;
} held_state;

void hold_for_the_driver(Hold where) {
  if (hold != where)
    return;
  std::unique_lock lock(held_state.mutex);
  held_state.held = true;
  frame_held = where == Hold::kFrame;
  if (!held_state.changed.wait_for(lock, std::chrono::seconds(60), [] { return held_state.runtime_returned; }))
    held_state.waited_out = true;
}

class HeldRenderer : public NullRenderer {
 public:
  void submit_graphics_task(const zuvududezi::OSTask*) override { hold_for_the_driver(Hold::kFrame); }
  void teardown() override { hold_for_the_driver(Hold::kTeardown); }
};

void create_renderer(std::unique_ptr<zuvududezi::renderer::RendererContext>& out, uint8_t*,
                     const zuvududezi::WindowHandle*, bool) {
  out = std::make_unique<HeldRenderer>();
}

int window_token;
zuvududezi::GraphicsHandle init_graphics() { return &window_token; }
zuvududezi::WindowHandle open_window(zuvududezi::GraphicsHandle) { return {&window_token, 1}; }
// The window pump quits once the game's threads are done, or at once when asked to;
// with a frame held, once the renderer is in it.
std::atomic<bool> quit_at_once{false};
void pump(zuvududezi::GraphicsHandle) {
  ++observed.pumps;
  if (hold == Hold::kFrame ? frame_held.load() : (observed.done || quit_at_once))
    request_quit();
}
bool quit_on_message = true;  // as a player closing the box by quitting would
void show_message(const char* text) {
  std::lock_guard lock(observed.mutex);
  observed.errors.emplace_back(text);
  if (quit_on_message)
    request_quit();
}

// Registers the test game (and its installed image unless told not to), its guest
// code, and runs the runtime until the quit request.
void run_game(const TempFolder& folder, const std::string& mod_game_id, bool install) {
  set_config_folder(folder.path());
  std::vector<uint8_t> image = make_image(kImageSize);
  const uint8_t payload[4] = {0x12, 0x34, 0x56, 0x78};
  std::copy(payload, payload + 4, image.begin() + kPayloadOffset);
  RegisteredGame game = make_game("boot.test", image);
  game.mod_game_id = mod_game_id;
  game.entry = game_entry;
  game.thread_init = thread_init;
  game.on_init = on_init;
  register_game(game);
  if (install)
    write_whole_file(installed_rom_path("boot.test"), image);

  static guest::SectionTable table = guest::assemble_section_table();
  ASSERT_TRUE(table.errors.empty()) << table.errors.front();
  overlays::register_overlays(table.sections.data(), table.sections.size(), guest::kSectionTotal, {});
  overlays::register_section_binder([](std::span<const uint8_t> rom) {
    observed.binder_image = rom.size();
    observed.binder_first = overlays::loaded_sections().empty();
  });
  request_game_start("boot.test");

  zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
  runtime_start(Version{0, 1, 1, ""}, &window, RspCallbackSet{}, {create_renderer, nullptr}, {}, {},
                {init_graphics, open_window, pump}, {}, {show_message}, {});
  EXPECT_EQ(window.window, &window_token);
}

TEST(Boot, GuestThreadsReadTheCartridgeAndExchangeMessages) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    run_game(folder, "", true);
    EXPECT_EQ(observed.entries, 1);
    EXPECT_EQ(observed.on_init, 1);
    EXPECT_EQ(observed.thread_inits, 2);
    EXPECT_EQ(observed.dma_word, 0x12345678u);
    EXPECT_EQ(observed.binder_image, kImageSize);  // the catalogued sections are bound first
    EXPECT_TRUE(observed.binder_first);
    EXPECT_EQ(observed.reply, 0x12345679u);
    EXPECT_TRUE(observed.errors.empty());
    ASSERT_NE(observed.rdram, nullptr);
    // The boot words, and the boot code copied from cartridge offset 0x1000.
    EXPECT_EQ(guest::load<uint32_t>(observed.rdram, 0x80000308), 0xB0000000u);
    EXPECT_EQ(guest::load<uint32_t>(observed.rdram, 0x80000318), 0x800000u);
    EXPECT_EQ(guest::load<uint8_t>(observed.rdram, 0x80025C00 + 0x10), make_image(kImageSize)[0x1010]);
    // Thread records name their threads' contexts by small handles, the same in every
    // run, so a save state's records stay valid: the parked main thread holds the first.
    EXPECT_EQ(zuvududezi::GuestThreadRecord(observed.rdram, kThreads).context(), 1u);
    EXPECT_EQ(save_file_path(), folder / "saves" / "boot.test.bin");
    EXPECT_TRUE(fs::is_directory(folder / "mods"));
    EXPECT_TRUE(fs::is_directory(folder / "mod_config"));
    EXPECT_EQ(game_status(), GameStatus::Running);
  });
}

// The stored image gone (or changed) since the gate checked it: the boot stops with
// its message and the program ends by itself (a hang here is the window left open with
// no game).
TEST(Boot, AMissingStoredRomStopsTheBootWithItsMessageAndEndsTheProgram) {
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [] {
        TempFolder folder;
        quit_on_message = false;
        run_game(folder, "", false);
        EXPECT_EQ(observed.entries, 0);
        EXPECT_EQ(observed.on_init, 0);
        ASSERT_EQ(observed.errors.size(), 1u);
        EXPECT_EQ(observed.errors[0], "Error opening stored ROM! Please restart this program.");
        EXPECT_TRUE(exit_requested());
      },
      std::chrono::seconds(120));
  EXPECT_FALSE(child.timed_out) << "the program did not end";
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
}

TEST(Boot, ModErrorsAreShownAndTheGameIsNotEntered) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    fs::create_directories(folder / "mods" / "coded");
    std::ofstream(folder / "mods" / "coded" / "mod.json") << R"({"game_id": "boot.mods", "id": "coded",
        "display_name": "C", "version": "1.0.0", "authors": [], "minimum_recomp_version": "0.1.0"})";
    std::ofstream(folder / "mods" / "coded" / "mod_syms.bin") << "symbols without their code";
    run_game(folder, "boot.mods", true);
    EXPECT_EQ(observed.entries, 0);
    ASSERT_EQ(observed.errors.size(), 1u);
    EXPECT_EQ(observed.errors[0],
              "Error loading mods:\n\ncoded: Failed to load mod code (Mod has a symbol file but no binary file)\n");
    // The status went back to idle, and the quit the message box asked for (while the
    // status was still Running) then ended the wait for the next start.
    EXPECT_EQ(game_status(), GameStatus::QuitBeforeStart);
  });
}

// A mod built by the MIPS cross compiler whose code holds move, beqz, bnez, not and bal
// replaces a game function; the program's own start-up recompiles and loads it.
TEST(Boot, AModWithEveryPseudoInstructionFormIsRecompiledAtStartUp) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    std::ifstream elf_file(std::string(VELT_MOD_CODE_DIR) + "/pseudo_mod.elf", std::ios::binary);
    const std::vector<uint8_t> elf{std::istreambuf_iterator<char>(elf_file), std::istreambuf_iterator<char>()};
    mod_testing::PackSpec layout;
    layout.replacements = {{"pseudo_mix", 0x1000, kModTarget, 0}};  // the main section's cartridge start
    std::string error;
    const mod_testing::PackedMod packed = mod_testing::pack_mod(elf, layout, error);
    ASSERT_TRUE(error.empty()) << error;
    const fs::path mod = folder / "mods" / "pseudo";
    fs::create_directories(mod);
    std::ofstream(mod / "mod.json") << R"({"game_id": "boot.mods", "id": "pseudo",
        "display_name": "P", "version": "1.0.0", "authors": [], "minimum_recomp_version": "0.1.0"})";
    std::ofstream(mod / "mod_syms.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.symbols.data()),
               static_cast<std::streamsize>(packed.symbols.size()));
    std::ofstream(mod / "mod_binary.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.binary.data()), static_cast<std::streamsize>(packed.binary.size()));
    std::ofstream(folder / "mods.json") << R"({"enabled_mods": ["pseudo"]})";
    run_game(folder, "boot.mods", true);
    EXPECT_TRUE(observed.errors.empty()) << observed.errors.front();
    ASSERT_EQ(observed.entries, 1);
    // pseudo_mix's results, apart from the host form's x * 100 + 1.
    EXPECT_EQ(observed.mod_target_results[0], 1000);
    EXPECT_EQ(observed.mod_target_results[1], -5);
    EXPECT_EQ(observed.mod_target_results[2], 77);
  });
}

TEST(Boot, QuitBeforeAnyStartEndsTheGameStartThread) {
  EXPECT_CHILD_OK([] {
    TempFolder folder;
    set_config_folder(folder.path());
    quit_at_once = true;
    zuvududezi::WindowHandle window{nullptr, ~uint64_t{0}};
    runtime_start(Version{0, 1, 1, ""}, &window, RspCallbackSet{}, {create_renderer, nullptr}, {}, {},
                  {init_graphics, open_window, pump}, {}, {show_message}, {});
    EXPECT_EQ(game_status(), GameStatus::QuitBeforeStart);
    EXPECT_EQ(current_game_id(), "");
    EXPECT_GE(observed.pumps, 1);
  });
}

// A quit ends while the renderer still waits for the driver, in a frame or in its
// teardown: the runtime returns with the renderer held.
TEST(Boot, AQuitWaitsForNoRendererWork) {
  for (const Hold where : {Hold::kFrame, Hold::kTeardown}) {
    SCOPED_TRACE(where == Hold::kFrame ? "a frame in flight" : "the teardown");
    EXPECT_CHILD_OK([where] {
      TempFolder folder;
      hold = where;
      run_game(folder, "", true);
      std::lock_guard lock(held_state.mutex);
      EXPECT_FALSE(held_state.waited_out) << "the runtime waited for the renderer";
      // The frame was in flight when the quit came; the teardown may not have begun.
      EXPECT_TRUE(held_state.held || where == Hold::kTeardown);
      held_state.runtime_returned = true;
      held_state.changed.notify_all();
    });
  }
}

// The quit request wakes a save writer that went to sleep after its last write: it
// leaves in a cycle of its own before anything stops it.
std::atomic<int> quit_writer_cycles{0};
void count_quit_writer_cycle() {
  quit_writer_cycles.fetch_add(1);
  quit_writer_cycles.notify_all();
}

TEST(Boot, TheQuitRequestWakesAnIdleSaveWriter) {
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [] {
        TempFolder folder;
        set_save_type(SaveType::Eep4k);
        set_save_file_path(folder / "save.bin");
        set_save_writer_cycle_hook(count_quit_writer_cycle);
        start_save_writer();
        save_clear(0, 512, 0x7C);
        quit_writer_cycles.wait(0);
        request_quit();
        quit_writer_cycles.wait(1);
        stop_save_writer();
        EXPECT_EQ(quit_writer_cycles.load(), 2);
        EXPECT_EQ(save_file_write_count(), 1u);
        EXPECT_EQ(read_whole_file(folder / "save.bin"), std::vector<uint8_t>(512, 0x7C));
      },
      std::chrono::seconds(120));
  EXPECT_FALSE(child.timed_out) << "the save writer slept through the quit";
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
}

}  // namespace
