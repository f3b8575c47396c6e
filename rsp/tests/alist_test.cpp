// The audio-list interpreter's command loop, tables, byte layout and messages.

#include <gtest/gtest.h>


#include <cstring>

#include "alist_fixture.h"
#include "platform/testing/child_process.h"
#include "rsp/audio_commands.h"
#include "rsp/task_dispatch.h"

namespace rsp::testing {
namespace {

constexpr uint32_t kList = 0x100000;
// cmd_clear of `bytes` bytes at DMEM offset 0x4F0 + field.
uint32_t clear_w0(uint32_t field) { return (2u << 24) | field; }

TEST(AlistLoop, DataSizeCountsWholeCommands) {
  struct Case {
    uint32_t size;
    bool first_ran, second_ran;
  };
  for (const Case& c : {Case{0, false, false}, Case{7, false, false}, Case{12, true, false}, Case{16, true, true}}) {
    AlistFixture f;
    std::memset(f.state->audio_dmem, 0xFF, 4096);
    f.set_list(kList, {clear_w0(0), 2, clear_w0(0x10), 2}, c.size);
    alist_run_abi1(*f.state);
    EXPECT_EQ(f.sample(0x4F0, 0) == 0, c.first_ran) << c.size;
    EXPECT_EQ(f.sample(0x500, 0) == 0, c.second_ran) << c.size;
  }
}

TEST(AlistLoop, ByteRuleAndOffsetWrap) {
  AlistFixture f;
  std::memset(f.state->audio_dmem, 0xFF, 4096);
  // Field 0xFB10 + 0x4F0 is DMEM offset 0 (16-bit arithmetic); its byte lies at index 3.
  // The top bit of the command word does not change the dispatch.
  f.set_list(kList, {0x80000000u | clear_w0(0xFB10), 1, clear_w0(0xFFF), 1});
  alist_run_abi1(*f.state);
  EXPECT_EQ(f.state->audio_dmem[3], 0);
  EXPECT_EQ(f.state->audio_dmem[0], 0xFF);
  EXPECT_EQ(f.state->audio_dmem[0x4EF ^ 3], 0);  // 0xFFF + 0x4F0 = 0x14EF wraps to 0x4EF
}

TEST(AlistLoop, TablesDifferWhereTheyShould) {
  EXPECT_EQ(kAlistTable1[7], cmd_unknown);
  EXPECT_EQ(kAlistTable4[7], cmd_mix);
  EXPECT_EQ(kAlistTable4[8], cmd_mix);
  EXPECT_EQ(kAlistTable3[0], cmd_gain);
  EXPECT_EQ(kAlistTable3[14], cmd_filter);
  EXPECT_EQ(kAlistTable3[7], cmd_noop);
  EXPECT_EQ(kAlistTable1[14], cmd_set_rate_low);
  EXPECT_EQ(&kAlistTable2[0], &kAlistTable1[0]);
  EXPECT_EQ(&kAlistTable5[0], &kAlistTable3[0]);
  for (size_t i = 0; i < kAlistTableLength; ++i) {
    if (i != 7 && i != 8) {
      EXPECT_EQ(kAlistTable4[i], kAlistTable1[i]) << i;
    }
  }
}

TEST(AlistLoop, WarningsForUnknownAndInvalidCommandsStopAfter32) {
  const auto child = platform::testing::run_in_child([] {
    AlistFixture f;
    std::vector<uint32_t> words = {0x87000000u, 0x11, 0x10000000u, 0, 0x7F000000u, 0};
    for (int i = 0; i < 40; ++i)
      words.insert(words.end(), {0x20000000u, 0});
    f.set_list(kList, words);
    alist_run_abi1(*f.state);
    EXPECT_EQ(rsp_hle_warning_count(), 43u);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("[rsp-hle] warning: Unknown audio command 135: 87000000 00000011\n"), std::string::npos);
  EXPECT_NE(child.err.find("[rsp-hle] warning: Invalid ABI command 16\n"), std::string::npos);
  EXPECT_NE(child.err.find("[rsp-hle] warning: Invalid ABI command 127\n"), std::string::npos);
  size_t lines = 0;
  for (size_t at = child.err.find("warning"); at != std::string::npos; at = child.err.find("warning", at + 1))
    ++lines;
  EXPECT_EQ(lines, 32u);
}

TEST(AlistLoop, AListOutsideGuestMemoryIsRefused) {
  const auto child = platform::testing::run_in_child([] {
    AlistFixture f;
    std::memset(f.state->audio_dmem, 0xFF, 4096);
    f.set_list(recomp::kRamSize - 8, {clear_w0(0), 8}, 16);  // the second command would lie beyond
    alist_run_abi1(*f.state);
    EXPECT_EQ(f.sample(0x4F0, 0), -1);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("[rsp-hle] error: audio list at 0x7ffff8 (16 bytes) lies outside guest memory"),
            std::string::npos)
      << child.err;
}

// A list of 200,000 moves of 64 KiB each asks for 13 GB of byte copies (seconds on the
// SP Task Thread): it stops once its bytes pass the task's budget, with one error, after
// running every command before that point; an ordinary list never comes near it.
TEST(AlistLoop, AListStopsAtTheTasksWorkBudget) {
  const auto child = platform::testing::run_in_child([] {
    AlistFixture f;
    constexpr uint32_t kMoves = 200000;
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < kMoves; ++i) {
      words.push_back(0x0A000000 | (i & 0xFF));  // source offset i & 0xFF
      words.push_back(0x01000000 | 0xFFFC);      // destination 0x100, 0xFFFC bytes
    }
    f.set_list(0x100000, words);
    alist_run_abi1(*f.state);
    // 8 + 0xFFFC bytes a move: the 1,024th passes 64 MiB.
    const uint64_t per_move = 8 + 0xFFFC;
    EXPECT_EQ(kAlistWorkBudget / per_move, 1023u);
    f.set_list(0x100000, {0x02000000, 0x170, 0x0D000000, 0, 0x0C007FFF, 0x00000170});
    alist_run_abi1(*f.state);
  });
  EXPECT_EQ(child.exit_code, 0) << child.err;
  EXPECT_NE(child.err.find("[rsp-hle] error: audio list at 0x100000: the task's work budget is used up at command "
                           "1023 of 200000; the rest is skipped\n"),
            std::string::npos)
      << child.err;
  EXPECT_EQ(child.err.find("budget", child.err.find("budget") + 1), std::string::npos) << child.err;
}

}  // namespace
}  // namespace rsp::testing
