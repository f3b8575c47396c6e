/*
 * Checks how the fatal traps end a process and how writes to the status register switch the
 * context's floating-point register view. Since a fatal trap ends its process, each one runs in a
 * child whose exit code and captured output are then compared. Together the child tests require an
 * exit that flushes stdio yet skips static destructors.
 */
#include "recomp/traps.h"

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"

namespace {

TEST(Traps, FatalTrapsPrintToStandardOutputAndExitWithOne) {
  struct Case {
    void (*trap)();
    const char* message;
  } cases[] = {
      {[] { switch_error("evt_execute_next_command", 0x802C3A10, 0x802DA000); },
       "Switch-case out of bounds in evt_execute_next_command at 0x802C3A10 for jump table at 0x802DA000\n"},
      {[] { do_break(0x80012344); }, "Encountered break at original vram 0x80012344\n"},
      {[] { recomp_syscall_handler(nullptr, nullptr, 0x8F001230); },
       "Encountered syscall at original vram 0x8F001230\n"},
      {[] {
         recomp_context ctx{};
         recomp::reset_context(ctx);
         // The written value also carries the mode bit 0x04000000, yet the expected message names
         // only 0x00000001.
         cop0_status_write(&ctx, 0x4000001);
       },
       "Unhandled status register bits changed: 0x00000001\n"},
  };
  for (const Case& c : cases) {
    // Buffered output must reach the pipe before the process ends.
    const auto result = platform::testing::run_in_child([&] {
      std::printf("before ");
      c.trap();
    });
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, std::string("before ") + c.message);
  }
}

TEST(Traps, StatusRegisterModeBit) {
  recomp_context ctx{};
  recomp::reset_context(ctx);
  ctx.status_reg = 0x20000000;
  cop0_status_write(&ctx, 0x20000000);  // writing the value back changes nothing
  EXPECT_EQ(ctx.float_mode, 0);
  EXPECT_EQ(ctx.f_odd, reinterpret_cast<uint32_t*>(&ctx.f0) + 1);

  // 0x24000000 is 0x20000000 plus the mode bit 0x04000000; with it set, f_odd moves from the upper
  // word of f0 to f1.
  cop0_status_write(&ctx, 0x24000000);
  EXPECT_EQ(ctx.float_mode, 1);
  EXPECT_EQ(ctx.f_odd, reinterpret_cast<uint32_t*>(&ctx.f1));
  EXPECT_EQ(ctx.status_reg, 0x24000000u);

  cop0_status_write(&ctx, 0x20000000);
  EXPECT_EQ(ctx.float_mode, 0);
  EXPECT_EQ(ctx.f_odd, reinterpret_cast<uint32_t*>(&ctx.f0) + 1);

  ctx.status_reg = 0x80000000;
  // The 32-bit register reads back sign-extended: 0x80000000 becomes 0xFFFFFFFF80000000.
  EXPECT_EQ(static_cast<int64_t>(cop0_status_read(&ctx)), -0x80000000ll);
}

TEST(Traps, FatalExitRunsNoStaticDestructors) {
  const auto result = platform::testing::run_in_child([] {
    struct Probe {
      ~Probe() { std::printf("destructor ran\n"); }
    };
    // The destructor is registered when control reaches this line, so an ordinary exit() from the
    // trap would print.
    static Probe probe;
    do_break(0x80000000);
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out.find("destructor ran"), std::string::npos);
}

}  // namespace
