/*
 * Checks the services the front end gives its process: thread names, the RSP program lookup, crash
 * reports, starting other programs, save slot refusals and menu commands. Steps that fault,
 * replace the process or change its environment or registrations run through run_in_child, and the
 * parent then judges the exit code, signal and captured output. The crash tests install the
 * handler in the child before they fault, since the report comes from that handler.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "frontend/menu_bar.h"
#include "frontend/process_services.h"
#include "frontend/runtime_callbacks.h"
#include "frontend/save_slots.h"
#include "frontend/user_folder.h"
#include "platform/crash.h"
#include "platform/spawn.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "recomp/save_state.h"

// Outside the anonymous namespace, so that the trace can name it. It writes into a
// page that allows no access (not through a null pointer, which the sanitizers
// would catch before the fault).
[[gnu::noinline]] void crash_here() {
  // The page is mapped once, at the first call; a local static's initialisation is thread-safe, so
  // two threads may fault here together.
  static int* const page = static_cast<int*>(mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  // Volatile keeps the compiler from dropping a store that nothing reads.
  volatile int* target = page;
  *target = 1;
}

// A function with a namespace and parameters, which its mangled name spells apart.
namespace crash_test {
// Called with depth 2 it leaves three frames of its own on the stack (depths 2, 1 and 0) above
// which crash_here faults; the outer two never get to their own crash_here.
[[gnu::noinline]] void fault_in(int depth, const char* why) {
  if (depth > 0)
    fault_in(depth - 1, why);
  crash_here();
  asm volatile("" ::: "memory");  // not a tail call: the frame stays on the stack
}
}  // namespace crash_test

namespace {

using platform::testing::run_in_child;

TEST(GuestThreadName, SignedDecimalId) {
  uint8_t record[0x2C] = {};
  const int32_t ids[] = {-1, 0, 7, 2147483647};
  const char* names[] = {"QV -1", "QV 0", "QV 7", "QV 2147483647"};
  for (int i = 0; i < 4; ++i) {
    // The id is a signed 32-bit value at offset 0x14, copied in the host's byte order.
    std::memcpy(record + 0x14, &ids[i], sizeof ids[i]);
    EXPECT_EQ(frontend::guest_thread_name(record), names[i]);
  }
  // A null record is accepted and named as id 0.
  EXPECT_EQ(frontend::guest_thread_name(nullptr), "QV 0");
}

TEST(RspProgram, NoMicrocodeInThisBuild) {
  const auto result = run_in_child([] {
    zuvududezi::OSTask task{};
    task.type = 7;
    EXPECT_EQ(frontend::find_rsp_program(&task), nullptr);
  });
  EXPECT_EQ(result.exit_code, 0);
  // The whole error output is compared, so one extra line fails the test.
  EXPECT_EQ(result.err, "Unknown non-graphics RSP task type: 7\n");
}

TEST(CrashReport, FirstFaultPrintsATraceWithSymbolNames) {
  const auto result = run_in_child([] {
    platform::install_crash_handler();
    crash_here();
  });
  // The child must still die of the signal itself after its report, not exit with a code.
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_NE(result.err.find("Unhandled exception SIGSEGV"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Stack trace:\n"), std::string::npos);
  EXPECT_NE(result.err.find("crash_here"), std::string::npos) << result.err;
}

TEST(CrashReport, TheTraceSpellsCppNamesAsTheirSourceDoes) {
  const auto result = run_in_child([] {
    platform::install_crash_handler();
    crash_test::fault_in(2, "why");
  });
  EXPECT_EQ(result.signal, SIGSEGV);
  // The space before and the "+0x" after pin the complete spelled name, so a mangled or shortened
  // one does not match.
  EXPECT_NE(result.err.find(" crash_here()+0x"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(" crash_test::fault_in(int, char const*)+0x"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(" _Z"), std::string::npos) << "a mangled name in:\n" << result.err;
}

TEST(CrashReport, StackOverflowIsReportedOnTheAlternateStack) {
  const auto result = run_in_child([] {
    platform::install_crash_handler();
    // Each level takes at least the 4096 bytes of pad, so an 8 MiB stack is gone within 2048
    // levels. Reading pad after the inner call keeps that call from becoming a tail call, which
    // would reuse the frame and never overflow.
    std::function<int(int)> recurse = [&](int depth) {
      volatile char pad[4096];
      pad[0] = static_cast<char>(depth);
      return recurse(depth + 1) + pad[0];
    };
    recurse(0);
  });
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_NE(result.err.find("Unhandled exception SIGSEGV"), std::string::npos);
}

TEST(CrashReport, TwoFaultingThreadsGiveOneReport) {
  const auto result = run_in_child([] {
    platform::install_crash_handler();
    std::thread first([] {
      // An alternate signal stack belongs to one thread, so each new thread sets up its own.
      platform::ensure_alternate_signal_stack();
      crash_here();
    });
    std::thread second([] {
      platform::ensure_alternate_signal_stack();
      crash_here();
    });
    // The joins keep the child's main thread waiting until the fault ends the process.
    first.join();
    second.join();
  });
  EXPECT_EQ(result.signal, SIGSEGV);
  size_t reports = 0;
  // Either thread may fault first; searching on from at + 1 counts each report once.
  for (size_t at = result.err.find("Unhandled exception"); at != std::string::npos;
       at = result.err.find("Unhandled exception", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 1u);
}

TEST(Spawn, ArgumentsReachTheProgramUnchangedAndNoShellReadsThem) {
  platform::testing::TempFolder folder;
  const auto result = run_in_child([&] {
    platform::exec_replace({"/bin/pwd"}, folder.path());
    // Reached only if the exec fails, so 9 tells that apart from the exit code of pwd.
    std::_Exit(9);
  });
  EXPECT_EQ(result.exit_code, 0);
  // The path is made canonical because pwd prints it with symbolic links resolved.
  EXPECT_EQ(result.out, std::filesystem::canonical(folder.path()).string() + "\n");
  const auto echoed = run_in_child([] {
    platform::exec_replace({"/bin/echo", "a; touch /tmp/velt-never-made", "$(b)"}, "");
    std::_Exit(9);
  });
  // A shell would have ended the command at the semicolon and expanded $(b); echo gets both as
  // plain text and joins them with a space.
  EXPECT_EQ(echoed.out, "a; touch /tmp/velt-never-made $(b)\n");
  // This runs in the test process itself, which goes on only because a failed exec returns.
  EXPECT_FALSE(platform::exec_replace({"/no/such/program"}, ""));
  EXPECT_FALSE(platform::spawn_detached({"/no/such/program"}, ""));
  const std::filesystem::path marker = folder.path() / "made";
  ASSERT_TRUE(platform::spawn_detached({"/usr/bin/touch", marker.string()}, folder.path()));
  // The detached program runs on its own, so its file is polled for, up to 500 waits of 10 ms,
  // about 5 seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

// Message boxes print their text; with no display they show nothing else.
void without_display() {
  // Changes the environment of the whole process, so it is called in a child.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

TEST(SaveSlots, RefusalsNameTheSlotAndTheReason) {
  platform::testing::TempFolder folder;
  const auto result = run_in_child([&] {
    without_display();
    frontend::override_program_folder(folder.path());
    // True means that the command was handled, not that a state was saved. The offset counts from
    // 0 and the message from 1: + 2 is slot 3, + 4 below is slot 5.
    EXPECT_TRUE(frontend::run_menu_command(frontend::kFirstSaveSlot + 2));
    EXPECT_TRUE(frontend::run_menu_command(frontend::kFirstLoadSlot + 4));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "user" / "states"));
    EXPECT_EQ(frontend::state_slot_path(1), folder.path() / "user" / "states" / "slot1.qvvtstate");
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string refused = std::string(recomp::save_state_result_text(recomp::SaveStateResult::NotRunning));
  EXPECT_NE(result.err.find("Could not save state slot 3: " + refused + "\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Could not load state slot 5: "), std::string::npos) << result.err;
}

TEST(MenuBar, TreeIdsAndLabels) {
  char buffer[64];
  EXPECT_STREQ(frontend::menu_label("E&xit", buffer, sizeof buffer), "Exit");
  // A size of 6 leaves room for five characters and the terminator, with the & not counted.
  EXPECT_STREQ(frontend::menu_label("&Save State...", buffer, 6), "Save ");
  const auto menus = frontend::menu_tree();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_STREQ(menus[0].text, "&File");
  EXPECT_STREQ(menus[3].text, "&Controls");
  EXPECT_EQ(menus[0].items[2].submenu[4].command, 40014);
  EXPECT_EQ(menus[0].items[3].submenu[0].command, 40015);
  EXPECT_FALSE(frontend::run_menu_command(40099));
  // Option windows are enabled once their owners register them.
  EXPECT_FALSE(frontend::menu_command_available(frontend::kAudioOptions));
  const auto result = run_in_child([] {
    // Static, so that the action can set it without a capture.
    static bool opened = false;
    frontend::register_menu_action(frontend::kAudioOptions, [] { opened = true; });
    EXPECT_TRUE(frontend::menu_command_available(frontend::kAudioOptions));
    EXPECT_TRUE(frontend::run_menu_command(frontend::kAudioOptions));
    EXPECT_TRUE(opened);
  });
  EXPECT_EQ(result.exit_code, 0);
}

}  // namespace
