// The task dispatcher: the choice between the low-level core and the audio-list
// interpreter, the boot-microcode copy, the fallback, and registered microcode. Its
// state is process-wide, so every scenario runs in a child process.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "recomp/memory.h"
#include "rsp/memory_image.h"
#include "rsp/task_dispatch.h"
#include "rsp_encoder.h"

namespace rsp::testing {
namespace {

using namespace enc;
using platform::testing::ChildResult;
using platform::testing::run_in_child;

constexpr uint32_t kTask = 0x200000;
constexpr uint32_t kBoot = 0x1000;
constexpr uint32_t kList = 0x300000;
constexpr uint32_t kSource = 0x310000;
constexpr uint32_t kTarget = 0x320000;
constexpr char kBanner[] = "[rsp] Tarvolo audio backend: LLE-RSP\n";
constexpr char kFallback[] = "[rsp] LLE-RSP audio task did not halt; falling back to HLE for this task.\n";

const std::vector<uint32_t> kHaltingBoot = {ori(1, 0, 2), mtc0(1, kStatus)};
const std::vector<uint32_t> kInterruptingBoot = {ori(1, 0, 0x10), mtc0(1, kStatus)};

struct Guest {
  std::vector<uint8_t> rdram = std::vector<uint8_t>(recomp::kRamSize);
  zuvududezi::OSTask* task() { return reinterpret_cast<zuvududezi::OSTask*>(&rdram[kTask]); }
  void word(uint32_t p, uint32_t v) { std::memcpy(&rdram[p & recomp::kRamMask], &v, 4); }
  void words(uint32_t p, const std::vector<uint32_t>& ws) {
    for (size_t i = 0; i < ws.size(); ++i)
      word(p + 4 * static_cast<uint32_t>(i), ws[i]);
  }
  // An audio task whose list copies 64 bytes from kSource to kTarget.
  void audio_task(uint32_t boot, uint32_t boot_size) {
    for (uint32_t i = 0; i < 64; ++i)
      rdram[kSource + i] = static_cast<uint8_t>(3 * i + 1);
    words(kList, {(4u << 24) | (64u << 12), kSource, (6u << 24) | (64u << 12), kTarget});
    zuvududezi::OSTask t{};
    t.type = zuvududezi::kAudioTask;
    t.ucode_boot = boot;
    t.ucode_boot_size = boot_size;
    t.data_ptr = 0x80000000u | kList;
    t.data_size = 16;
    std::memcpy(task(), &t, sizeof t);
  }
  bool list_ran() const { return std::memcmp(&rdram[kTarget], &rdram[kSource], 64) == 0; }
};

ChildResult run_task(const char* choice, const std::vector<uint32_t>& boot, uint32_t boot_address = kBoot,
                     uint32_t boot_size = 8) {
  return run_in_child([&] {
    if (choice != nullptr)
      setenv("TARVOLO_AUDIO_RSP", choice, 1);
    Guest g;
    g.words(boot_address, boot);
    g.audio_task(boot_address, boot_size);
    EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
    std::printf("%s", g.list_ran() ? "list ran" : "list did not run");
  });
}

TEST(TaskDispatch, OnlyExactlyHleSelectsTheInterpreter) {
  struct Case {
    const char* choice;
    bool hle;
  };
  for (const Case& c : {Case{"hle", true}, Case{"HLE", false}, Case{"hle ", false}, Case{nullptr, false}}) {
    const ChildResult child = run_task(c.choice, kHaltingBoot);
    const std::string label = c.choice != nullptr ? c.choice : "(unset)";
    EXPECT_EQ(child.exit_code, 0) << label << child.err;
    EXPECT_EQ(child.err.find(kBanner) != std::string::npos, !c.hle) << label << child.err;
    EXPECT_EQ(child.out, c.hle ? "list ran" : "list did not run") << label;
  }
}

TEST(TaskDispatch, ACoreThatRaisesTheInterruptWithoutHaltFallsBackToTheInterpreter) {
  const ChildResult child = run_task(nullptr, kInterruptingBoot);
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_EQ(child.err, std::string(kBanner) + kFallback);
  EXPECT_EQ(child.out, "list ran");
}

TEST(TaskDispatch, ACoreThatNeverHaltsIsStoppedAndFallsBack) {
  const ChildResult child = run_task(nullptr, {addiu(2, 2, 1), j(0), kNop});
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("[rsp] RSP run did not halt within 16777216 cycles"), std::string::npos) << child.err;
  EXPECT_NE(child.err.find(kFallback), std::string::npos);
  EXPECT_EQ(child.out, "list ran");
}

TEST(TaskDispatch, BootMicrocodeWrapsAtTheTopOfGuestMemoryAndIsCutAt4KiB) {
  // The first word lies at the last word of guest memory, the second at 0.
  const ChildResult wrapped = run_task(nullptr, kHaltingBoot, recomp::kRamSize - 4, 0x10000);
  EXPECT_EQ(wrapped.exit_code, 0) << wrapped.err;
  EXPECT_EQ(wrapped.err, kBanner);
}

TEST(TaskDispatch, ABootSizeOfZeroKeepsTheLastMicrocode) {
  const ChildResult child = run_in_child([] {
    Guest g;
    g.words(kBoot, kInterruptingBoot);
    g.audio_task(kBoot, 8);
    EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
    g.words(kBoot, kHaltingBoot);
    g.audio_task(kBoot, 0);
    EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));  // IMEM still interrupts: falls back again
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_EQ(child.err, std::string(kBanner) + kFallback);
}

// A microcode the core cannot run is recognised by what the core starts from: its
// first task runs to the core's bound and says so, every later one goes to the
// interpreter at once and quietly; another microcode is tried on the core again.
TEST(TaskDispatch, AMicrocodeThatDoesNotHaltIsTriedOnceAndItsLaterTasksFallBackAtOnce) {
  const ChildResult child = run_in_child([] {
    Guest g;
    const std::vector<uint32_t> never_halts = {addiu(2, 2, 1), j(0), kNop};
    for (int task = 0; task < 3; ++task) {
      g.words(kBoot, never_halts);
      g.audio_task(kBoot, 12);
      for (uint32_t i = 0; i < 64; ++i)
        g.rdram[kTarget + i] = 0;
      EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
      EXPECT_TRUE(g.list_ran()) << task;
    }
    g.words(kBoot, kHaltingBoot);
    g.audio_task(kBoot, 8);
    for (uint32_t i = 0; i < 64; ++i)
      g.rdram[kTarget + i] = 0;
    EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
    EXPECT_FALSE(g.list_ran()) << "the halting microcode runs on the core";
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  const std::string bound = "[rsp] RSP run did not halt within 16777216 cycles";
  const size_t first = child.err.find(bound);
  EXPECT_NE(first, std::string::npos) << child.err;
  EXPECT_EQ(child.err.find(bound, first + 1), std::string::npos) << "the core ran the microcode again\n" << child.err;
  const size_t fallback = child.err.find(kFallback);
  EXPECT_NE(fallback, std::string::npos) << child.err;
  EXPECT_EQ(child.err.find(kFallback, fallback + 1), std::string::npos) << child.err;
}

// A whole audio list, run once through the interpreter directly and once through the
// core's fallback, leaves the same guest memory.
TEST(TaskDispatch, AWholeListGivesTheSameResultOnBothRoads) {
  auto run = [](const char* choice) {
    return run_in_child([choice] {
      if (choice != nullptr)
        setenv("TARVOLO_AUDIO_RSP", choice, 1);
      Guest g;
      g.words(kBoot, kInterruptingBoot);
      for (uint32_t i = 0; i < 0x400; ++i)
        g.rdram[kSource + i] = static_cast<uint8_t>(i * 37 + 11);
      for (uint32_t i = 0; i < 32; ++i)
        g.rdram[0x330000 + i] = static_cast<uint8_t>(i * 5);  // codebook
      const uint32_t set_left = (9u << 24) | (1u << 18) | (1u << 17) | 0x4000;
      g.words(kList, {
                         (11u << 24) | 32,
                         0x330000,  // codebook
                         (4u << 24) | (0x170u << 12) | 0x170,
                         kSource,  // load 0x170 bytes to 0x660
                         (1u << 24) | 0x340000,
                         (1u << 28) | (0x40u << 16) | (0x1u << 12) | 0x200,  // ADPCM
                         (5u << 24) | 0x350000,
                         (1u << 30) | (0x6000u << 14) | (0x170u << 2),  // resample
                         set_left,
                         0x60002000,  // left volume, dry, wet
                         (9u << 24) | 0x7000,
                         0x10000,  // left target and rate
                         (3u << 24) | (1u << 16) | 0x3000,
                         0x360000,  // envelope
                         (12u << 24) | 0x4000,
                         (0x170u << 16) | 0x4E0,  // mix
                         (13u << 24),
                         0,  // interleave
                         (6u << 24) | (0x2E0u << 12),
                         kTarget,  // save 736 bytes
                     });
      zuvududezi::OSTask t{};
      t.type = zuvududezi::kAudioTask;
      t.ucode_boot = kBoot;
      t.ucode_boot_size = 8;
      t.data_ptr = kList;
      t.data_size = 10 * 8;
      std::memcpy(g.task(), &t, sizeof t);
      EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
      for (uint32_t p = 0x300000; p < 0x370000; ++p)
        std::printf("%02x", g.rdram[p]);
    });
  };
  const ChildResult hle = run("hle");
  const ChildResult fallback = run(nullptr);
  EXPECT_EQ(hle.exit_code, 0) << hle.err;
  EXPECT_EQ(fallback.exit_code, 0) << fallback.err;
  EXPECT_EQ(fallback.err, std::string(kBanner) + kFallback);
  EXPECT_EQ(hle.out.size(), 2u * 0x70000);
  EXPECT_EQ(hle.out, fallback.out);
  EXPECT_NE(hle.out.substr(2 * (kTarget - 0x300000), 2 * 736), std::string(2 * 736, '0'));
}

TEST(TaskDispatch, OtherTaskTypesNeedARegisteredMicrocode) {
  const ChildResult missing = run_in_child([] {
    Guest g;
    g.task()->type = 3;
    EXPECT_FALSE(execute_rsp_task(g.rdram.data(), g.task()));
  });
  EXPECT_EQ(missing.exit_code, 0) << missing.err;
  EXPECT_EQ(missing.err, "No registered RSP ucode for 3 (returned `nullptr`)\n");

  const ChildResult ran = run_in_child([] {
    static Guest g;
    for (uint32_t i = 0; i < 0x1000; ++i)
      g.rdram[0x400000 + i] = static_cast<uint8_t>(0x40 + i);
    g.task()->type = 3;
    g.task()->ucode = 0x1234;
    g.task()->ucode_data = 0x80400003;  // aligned down to 8 bytes
    g.task()->ucode_data_size = 16;     // ignored: the copy always moves 3,968 bytes
    set_rsp_microcode_lookup({[](const zuvududezi::OSTask* task) -> recomp::RspMicrocode* {
      EXPECT_EQ(task->type, 3u);
      return [](uint8_t*, uint32_t ucode) {
        const uint8_t* dmem = rsp_ucode_dmem();
        for (uint32_t i = 0; i < 0xF80; ++i) {
          if (image_u8(dmem, i) != g.rdram[(0x400000 + i) ^ 3])
            return 10;
        }
        if (image_u32(dmem, 0xFC0) != 3)
          return 11;
        return ucode == 0x1234 ? 1 : 12;
      };
    }});
    EXPECT_TRUE(execute_rsp_task(g.rdram.data(), g.task()));
    g.task()->ucode = 0x999;
    EXPECT_FALSE(execute_rsp_task(g.rdram.data(), g.task()));
  });
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_EQ(ran.err, "RSP ucode 3 exited unexpectedly. exit_reason: 12\n");
}

// An exit on the main thread while the SP Task Thread runs audio tasks ends the process
// with its status: the core and what the dispatcher keeps of the microcodes are never
// destroyed under the tasks. The exit's tail holds the exit until the thread has run two
// more tasks once every other static is gone. A microcode the core cannot run is still
// known then: its later tasks go to the interpreter at once and quietly.
struct TasksRow : platform::testing::ExitRow {
  std::vector<uint32_t> boot;
};

const TasksRow kExitRows[] = {
    {{"WhileTheCoreRunsTasks", 71}, kHaltingBoot},
    {{"WhileTheTasksOfAMicrocodeTheCoreCannotRunFallBack", 72}, {addiu(2, 2, 1), j(0), kNop}},
};

std::atomic<uint64_t> tasks_run{0};
platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

void run_two_more_tasks_after_the_statics() {
  const uint64_t ran = tasks_run.load();
  platform::testing::hold_the_exit_until([&] { return tasks_run.load() >= ran + 2; });
}

// The row's scene: the SP Task Thread runs the row's audio task, one after another, and
// the main thread exits once it has run one.
void run_tasks(const TasksRow& row) {
  exit_tail.arm(run_two_more_tasks_after_the_statics);
  Guest* g = new Guest;  // the SP Task Thread's to the process's end
  g->words(kBoot, row.boot);
  std::thread([g, boot_size = static_cast<uint32_t>(4 * row.boot.size())] {
    for (;;) {
      g->audio_task(kBoot, boot_size);
      execute_rsp_task(g->rdram.data(), g->task());
      tasks_run.fetch_add(1);
    }
  }).detach();
  if (!platform::testing::eventually([] { return tasks_run.load() > 0; }))
    platform::testing::scene_never_set();
  std::exit(row.status);
}

class ExitWhileTasksRun : public ::testing::TestWithParam<TasksRow> {};

TEST_P(ExitWhileTasksRun, EndsTheProcessWithItsStatus) {
  const TasksRow& row = GetParam();
  ChildResult child;
  ASSERT_NO_FATAL_FAILURE(child =
                              platform::testing::run_exit_scene([&] { run_tasks(row); }, row.status, "no task ran"));
  const size_t fallback = child.err.find(kFallback);
  EXPECT_EQ(child.err.find(kFallback, fallback == std::string::npos ? 0 : fallback + 1), std::string::npos)
      << "the core ran the microcode again\n"
      << child.err;
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitWhileTasksRun, ::testing::ValuesIn(kExitRows),
                         platform::testing::ExitRowName());

}  // namespace
}  // namespace rsp::testing
