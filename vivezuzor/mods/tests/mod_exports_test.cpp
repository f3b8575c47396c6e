/*
 * Tests the runtime functions that guest code reaches by name, together with the dispatchers for
 * mod hooks and mod events. The export tests go through with_mod, which puts a mod on disk, scans
 * it and hands over guest memory with a heap; call_ext then passes an argument in r4 and returns
 * the context holding the result. The hook and event tests register callbacks in numbered slots
 * and compare what these append to file-level logs. Each test does this in a child process, so
 * registrations, logs and fatal exits don't reach the next test.
 */
#include "recomp/mod_exports.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/fiber.h"
#include "recomp/game_status.h"
#include "recomp/guest_memory.h"
#include "recomp/heap.h"
#include "recomp/mods/events.h"
#include "recomp/mods/hooks.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/overlays.h"
#include "recomp/save_medium.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;
using namespace recomp::testing;
namespace fs = std::filesystem;

// Below the heap that with_mod starts at 0x81000000, so an argument written here doesn't overlap a
// heap block. Each call_ext reuses the address and overwrites the previous argument.
constexpr uint32_t kArgument = 0x80100000;

// One opened mod "m" (index 0) with a string, a number and an enum option.
void with_mod(const std::function<void(const TempFolder&, uint8_t*)>& body) {
  EXPECT_CHILD_OK([&] {
    TempFolder folder;
    set_config_folder(folder.path());
    fs::create_directories(folder / "mods" / "m");
    fs::create_directories(folder / "mod_config");
    // The defaults are picked to tell conversions apart: 7.75 and -2.7 would round to 8 and -3 but
    // truncate to 7 and -2, the sixteen characters need a seventeenth byte for the terminator, and
    // "c" is index 2.
    std::ofstream(folder / "mods" / "m" / "mod.json") << R"({"game_id": "g", "id": "m", "display_name": "M",
        "version": "3.4.5", "authors": [], "minimum_recomp_version": "0.1.0", "config_schema": {"options": [
        {"id": "sixteen", "name": "S", "type": "String", "default": "0123456789abcdef"},
        {"id": "number", "name": "N", "type": "Number", "default": 7.75},
        {"id": "negative", "name": "M", "type": "Number", "default": -2.7},
        {"id": "choice", "name": "C", "type": "Enum", "options": ["a", "b", "c"], "default": "c"}]}})";
    // Comes before the scan because the manifest names game "g", and a mod for a game that isn't
    // registered is not opened.
    mods::add_mod_game("g");
    mods::scan_mods_at_startup(folder.path());
    overlays::register_overlays(nullptr, 0, 0, {});
    register_runtime_exports();
    uint8_t* rdram = test_rdram();
    init_recomp_heap(rdram, 0x81000000);
    body(folder, rdram);
  });
}

recomp_context call_ext(const char* name, uint8_t* rdram, const std::string& argument) {
  guest::write_string(rdram, kArgument, argument);
  recomp_context ctx{};
  // Guest registers are 64 bits wide and hold 32-bit addresses sign-extended: 0x80100000 becomes
  // 0xFFFFFFFF80100000.
  ctx.r4 = sign_extend32(kArgument);
  recomp_ext_func_t* function = overlays::get_ext_base_export(name);
  // EXPECT and not ASSERT, since ASSERT can only return from a void function. An unknown name
  // fails the test and yields a zeroed context.
  EXPECT_NE(function, nullptr) << name;
  if (function != nullptr)
    function(rdram, &ctx, 0);
  return ctx;
}

TEST(ModExports, ConfigurationValuesInEachForm) {
  with_mod([](const TempFolder&, uint8_t* rdram) {
    EXPECT_EQ(call_ext("recomp_get_config_u32", rdram, "number").r2, 7u);
    EXPECT_EQ(call_ext("recomp_get_config_u32", rdram, "choice").r2, 2u);
    // -2.7 truncates toward zero, and the result fills the whole register as 0xFFFFFFFFFFFFFFFE,
    // not just its low 32 bits.
    EXPECT_EQ(call_ext("recomp_get_config_u32", rdram, "negative").r2, static_cast<uint64_t>(int64_t{-2}));
    EXPECT_EQ(call_ext("recomp_get_config_u32", rdram, "sixteen").r2, 0u);
    EXPECT_EQ(call_ext("recomp_get_config_double", rdram, "number").f0.d, 7.75);
    EXPECT_EQ(call_ext("recomp_get_config_double", rdram, "choice").f0.d, 2.0);
    EXPECT_EQ(call_ext("recomp_get_config_double", rdram, "missing").f0.d, 0.0);

    // A number option has no string form: the result is null and the heap stays untouched, so
    // there is nothing to free.
    EXPECT_EQ(call_ext("recomp_get_config_string", rdram, "number").r2, 0u);
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 0u);
    const recomp_context text = call_ext("recomp_get_config_string", rdram, "sixteen");
    ASSERT_NE(text.r2, 0u);
    EXPECT_EQ(guest::read_string(rdram, static_cast<uint32_t>(text.r2)), "0123456789abcdef");
    // Sixteen characters and a terminator take 17 bytes; the largest request the heap has recorded
    // is 32.
    EXPECT_EQ(heap_diagnostics(recomp_heap()).peak_request, 32u);
    // The caller owns the returned string and gives it back through r4, after which the heap holds
    // no allocation.
    recomp_context release{};
    release.r4 = text.r2;
    overlays::get_base_export("recomp_free_config_string")(rdram, &release);
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 0u);
  });
}

TEST(ModExports, VersionPathsAndDependencies) {
  with_mod([](const TempFolder& folder, uint8_t* rdram) {
    // r4, r5 and r6 point to three adjacent words that receive the parts of "3.4.5".
    recomp_context ctx{};
    ctx.r4 = sign_extend32(0x80100000);
    ctx.r5 = sign_extend32(0x80100004);
    ctx.r6 = sign_extend32(0x80100008);
    overlays::get_ext_base_export("recomp_get_mod_version")(rdram, &ctx, 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80100000), 3u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80100008), 5u);

    recomp_context path{};
    overlays::get_base_export("recomp_get_mod_folder_path")(rdram, &path);
    EXPECT_EQ(guest::read_string(rdram, static_cast<uint32_t>(path.r2)), (folder / "mods").string());
    // Unlike the folder path, this export takes the calling mod's index, and index 0 leads to the
    // folder "m".
    overlays::get_ext_base_export("recomp_get_mod_file_path")(rdram, &path, 0);
    EXPECT_EQ(guest::read_string(rdram, static_cast<uint32_t>(path.r2)), (folder / "mods" / "m").string());
    // The manifest lists no dependencies, and an id it doesn't list counts as met.
    EXPECT_EQ(call_ext("recomp_is_dependency_met", rdram, "other").r2, 1u);
  });
}

TEST(ModExports, ChangingTheSaveFileMovesToTheModsFolderOfSaves) {
  with_mod([](const TempFolder& folder, uint8_t* rdram) {
    request_game_start("qv.orv.us");
    set_save_type(SaveType::Flash);
    set_save_file_path(folder / "saves" / "qv.orv.us.bin");
    load_save_file();
    start_save_writer();
    const uint8_t byte = 0x24;
    save_write_ptr(&byte, 1, 1);
    // The byte written at offset 1 must be in the old file by the time this returns, though the
    // writer thread is still running. A switch that dropped pending writes would fail the next
    // check.
    call_ext("recomp_change_save_file", rdram, "n");
    EXPECT_EQ(read_whole_file(folder / "saves" / "qv.orv.us.bin").at(1), 0x24);
    recomp_context path{};
    overlays::get_base_export("recomp_get_save_file_path")(rdram, &path);
    EXPECT_EQ(guest::read_string(rdram, static_cast<uint32_t>(path.r2)), (folder / "saves" / "m" / "n.bin").string());
    // A name that is no plain file name changes nothing.
    for (const char* name : {"../../escape", "a/b", ".."}) {
      call_ext("recomp_change_save_file", rdram, name);
      overlays::get_base_export("recomp_get_save_file_path")(rdram, &path);
      EXPECT_EQ(guest::read_string(rdram, static_cast<uint32_t>(path.r2)), (folder / "saves" / "m" / "n.bin").string());
    }
    // Joined to saves/m, "../../escape" would land exactly here.
    EXPECT_FALSE(fs::exists(folder / "escape.bin"));
    // The writer is stopped within the body, while the temporary folder still exists.
    mark_quit_requested();
    stop_save_writer();
  });
}

std::vector<int> hook_log;

// Logs the argument it sees, then spoils r4 and r2 before asking for the saved result. The getter
// must therefore answer from the hook run's own saved context, and the next hook must get a fresh
// copy.
template <int N>
void hook(uint8_t*, recomp_context* ctx) {
  hook_log.push_back(N * 100 + static_cast<int>(ctx->r4));
  ctx->r4 = 99;  // never seen by the next hook
  ctx->r2 = 0;
  recomp_context result{};
  overlays::get_base_export("recomphook_get_return_s16")(nullptr, &result);
  hook_log.push_back(static_cast<int>(static_cast<int64_t>(result.r2)));
}

TEST(ModHooks, HooksSeeTheContextOfTheHookedFunctionAndCannotChangeIt) {
  EXPECT_CHILD_OK([] {
    mods::register_hook_return_getters();
    mods::set_hook_slot_count(2);
    mods::set_hook_slot_type(1, true);
    mods::add_hook(1, 0, hook<1>);
    mods::add_hook(1, 1, hook<2>);
    recomp_context ctx{};
    ctx.r4 = 5;
    ctx.r2 = 0xFFFF8001;  // the hooked function's result, -32767 as a 16-bit value
    // Slot 0 has no hooks, so running it leaves the log empty.
    run_hook(nullptr, &ctx, 0);
    EXPECT_TRUE(hook_log.empty());
    run_hook(nullptr, &ctx, 1);
    // Each hook adds two entries: N * 100 + 5, then the low half 0x8001 read as signed, which is
    // -32767. A leaked r4 would turn 205 into 299.
    EXPECT_EQ(hook_log, (std::vector<int>{105, -32767, 205, -32767}));
    EXPECT_EQ(ctx.r4, 5u);
    EXPECT_EQ(ctx.r2, 0xFFFF8001u);
  });
  // With two slots the valid indexes are 0 and 1, so 2 is the first one out of range. It ends the
  // process, hence a child whose exit code and output can be checked.
  const auto result = platform::testing::run_in_child([] {
    mods::set_hook_slot_count(2);
    recomp_context ctx{};
    run_hook(nullptr, &ctx, 2);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("Hook slot 2 triggered, but only 2 hook slots have been registered!"), std::string::npos);
  EXPECT_NE(result.err.find("hook slot out of bounds"), std::string::npos);
  EXPECT_NE(result.err.find("Function run_hook, at file vivezuzor/"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("hooks.cpp:"), std::string::npos) << result.err;
}

// Two guest threads' fibers, each inside a hook run of its own, switch to each other
// from inside their hooks: each hook still reads its own run's saved result.
struct HookFiberPair {
  // The test's own fiber, which starts the others and gets control back from them. It must be set
  // before the first switch, because switching_hook<1> jumps to it.
  platform::Fiber* own = nullptr;
  platform::Fiber* fibers[2] = {};
  std::vector<std::string> log;
};
HookFiberPair hook_fiber_pair;

int16_t saved_return_s16() {
  recomp_context result{};
  overlays::get_base_export("recomphook_get_return_s16")(nullptr, &result);
  return static_cast<int16_t>(result.r2);
}

// Reads the saved result on both sides of a switch. If the runs shared one saved context, fiber 0
// would read 11 after it resumes, left there by fiber 1.
template <int N>
void switching_hook(uint8_t*, recomp_context*) {
  HookFiberPair& pair = hook_fiber_pair;
  pair.log.push_back(std::to_string(N) + " before " + std::to_string(saved_return_s16()));
  platform::switch_to_fiber(N == 0 ? pair.fibers[1] : pair.own);
  pair.log.push_back(std::to_string(N) + " after " + std::to_string(saved_return_s16()));
}

// Each fiber runs the slot of its own number with a distinct result, 10 or 11. It leaves through
// exit_to_fiber instead of returning from the body.
template <int N>
void hook_fiber_body(void*) {
  recomp_context ctx{};
  ctx.r2 = 10 + N;
  run_hook(nullptr, &ctx, N);
  platform::exit_to_fiber(hook_fiber_pair.own);
}

TEST(ModHooks, EachFiberReadsItsOwnHookRunsSavedContext) {
  EXPECT_CHILD_OK([] {
    mods::register_hook_return_getters();
    mods::set_hook_slot_count(2);
    mods::set_hook_slot_type(0, true);
    mods::set_hook_slot_type(1, true);
    mods::add_hook(0, 0, switching_hook<0>);
    mods::add_hook(1, 0, switching_hook<1>);
    HookFiberPair& pair = hook_fiber_pair;
    pair.own = platform::running_fiber();
    pair.fibers[0] = platform::create_fiber(hook_fiber_body<0>, nullptr);
    pair.fibers[1] = platform::create_fiber(hook_fiber_body<1>, nullptr);
    platform::switch_to_fiber(pair.fibers[0]);  // both fibers stop inside their hooks
    // Fiber 0 resumes after its switch, logs "0 after 10" and exits back here; the next line does
    // the same for fiber 1.
    platform::switch_to_fiber(pair.fibers[0]);
    platform::switch_to_fiber(pair.fibers[1]);
    EXPECT_EQ(pair.log, (std::vector<std::string>{"0 before 10", "1 before 11", "0 after 10", "1 after 11"}));
    // Both bodies have exited by now, and the test runs on its own fiber, so neither stack is in
    // use.
    platform::destroy_fiber(pair.fibers[0]);
    platform::destroy_fiber(pair.fibers[1]);
  });
}

std::vector<int> event_log;

// The same scheme as hook<N>: the log entry combines the callback's number with the r4 it
// received, so 104 means callback 1 saw 4.
template <int N>
void callback(uint8_t*, recomp_context* ctx) {
  event_log.push_back(N * 100 + static_cast<int>(ctx->r4));
  ctx->r4 = 77;  // never seen by the next callback or the trigger
}

TEST(ModEvents, CallbacksRunInLoadOrderFromTheTriggersContext) {
  EXPECT_CHILD_OK([] {
    mods::set_event_count(3);
    mods::add_event_callback(2, 0, callback<1>);
    mods::add_event_callback(2, 1, callback<2>);
    // Registered on another event to show that triggering event 2 leaves it alone; a mix-up would
    // log 304.
    mods::add_event_callback(0, 0, callback<3>);
    recomp_context ctx{};
    ctx.r4 = 4;
    // An event without callbacks is valid and does nothing.
    recomp_trigger_event(nullptr, &ctx, 1);
    EXPECT_TRUE(event_log.empty());
    recomp_trigger_event(nullptr, &ctx, 2);
    EXPECT_EQ(event_log, (std::vector<int>{104, 204}));
    EXPECT_EQ(ctx.r4, 4u);
  });
  // Three events have indexes 0 to 2, so 3 is just past the end and stops the process.
  const auto result = platform::testing::run_in_child([] {
    mods::set_event_count(3);
    recomp_context ctx{};
    recomp_trigger_event(nullptr, &ctx, 3);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("Event 3 triggered, but only 3 events have been registered!"), std::string::npos);
  EXPECT_NE(result.err.find("Encountered an error with loaded mods: event index out of bounds"), std::string::npos);
  EXPECT_NE(result.err.find("Function recomp_trigger_event, at file vivezuzor/"), std::string::npos);
  EXPECT_NE(result.err.find("events.cpp:"), std::string::npos) << result.err;
}

}  // namespace
