#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "hle_fixture.h"
#include "platform/error_report.h"

namespace Vyre {
namespace {

// Lists a broken or hostile guest could hand over: a few commands that loop forever
// while each pass loads, draws or records as much as one command can. Each task ends
// at its bounds with one report, having charged no more than its budget and recorded
// no more than its limit.
constexpr uint32_t kList = 0x10000;
constexpr uint32_t kImage = 0x100000;
constexpr uint32_t kBranch = 0x06010000;

uint32_t setTextureImage(uint32_t fmt, uint32_t siz, uint32_t width) {
  return 0xFD000000 | fmt << 21 | siz << 19 | (width - 1);
}
uint32_t setTile(uint32_t fmt, uint32_t siz, uint32_t line) { return 0xF5000000 | fmt << 21 | siz << 19 | line << 9; }
uint32_t fillRectangle(uint32_t lrx, uint32_t lry) { return 0xF6000000 | lrx << 12 | lry; }

struct BoundsCase {
  const char* name;
  uint32_t family;
  const char* report;  // what the one report names
  std::function<void(Testing::HleFixture&)> write;
};

const BoundsCase kCases[] = {{"palette loads of 1024 rows of 1024 entries, drawn and synced", 2, "work budget",
                              [](Testing::HleFixture& f) {
                                Testing::ListWriter list{f.memory, kList};
                                list(setTextureImage(0, 2, 1024), kImage)(setTile(0, 0, 0), 0);
                                list(0xF0000000, 0x00FFFFFF)(fillRectangle(1280, 960), 0)(0xE9000000, 0)(kBranch,
                                                                                                         kList + 16);
                              }},
                             {"tile loads of a whole 1024 x 1024 image", 2, "work budget",
                              [](Testing::HleFixture& f) {
                                Testing::ListWriter list{f.memory, kList};
                                list(setTextureImage(0, 2, 1024), kImage)(setTile(0, 2, 256), 0);
                                list(0xF4000000, 0x00FFFFFF)(fillRectangle(8, 8), 0)(kBranch, kList + 16);
                              }},
                             {"one-pixel fills", 2, "recorded draw data",
                              [](Testing::HleFixture& f) {
                                Testing::ListWriter list{f.memory, kList};
                                list(fillRectangle(8, 8), 0)(kBranch, kList);
                              }},
                             {"screen-sized fills", 2, "work budget",
                              [](Testing::HleFixture& f) {
                                Testing::ListWriter list{f.memory, kList};
                                list(fillRectangle(1280, 960), 0)(kBranch, kList);
                              }},
                             {"full syncs, each a workload", 2, "work budget",
                              [](Testing::HleFixture& f) {
                                Testing::ListWriter list{f.memory, kList};
                                list(fillRectangle(8, 8), 0)(0xE9000000, 0)(kBranch, kList);
                              }},
                             {"triangles", 2, "work budget",
                              [](Testing::HleFixture& f) {
                                f.vertices(0x30000, 16);
                                Testing::ListWriter list{f.memory, kList};
                                list(0x04F00100, 0x00030000)(0xBF000000, 0x00000A14)(kBranch, kList + 8);
                              }},
                             {"vertex loads", 2, "recorded draw data",
                              [](Testing::HleFixture& f) {
                                f.vertices(0x30000, 16);
                                Testing::ListWriter list{f.memory, kList};
                                list(0x04F00100, 0x00030000)(kBranch, kList);
                              }},
                             {"copy backgrounds of one-row bands", 9, "work budget", [](Testing::HleFixture& f) {
                                // Image 1024 x 1024 rows of 16-bit texels, frame 320 x 240, bands of one row.
                                const uint32_t record = 0x40000;
                                f.memory.half(record + 2, 1024 * 4);
                                f.memory.half(record + 6, 320 * 4);
                                f.memory.half(record + 10, 1024 * 4);
                                f.memory.half(record + 14, 240 * 4);
                                f.memory.word(record + 16, kImage);
                                f.memory.byte(record + 22, 0);
                                f.memory.byte(record + 23, 2);
                                f.memory.half(record + 30, 4);
                                Testing::ListWriter list{f.memory, kList};
                                list(0x02000000, record)(kBranch, kList);
                              }}};

TEST(TaskBounds, EndlessCostlyListsEndAtTheirBoundsWithOneReport) {
  for (const BoundsCase& c : kCases) {
    Testing::HleFixture f(c.family);
    std::thread consumer([&f] {
      while (auto index = f.ring.takeSubmitted()) {
        f.ring.release(*index);
      }
    });
    c.write(f);
    f.run(kList);
    EXPECT_EQ(f.state->faultReports(), 1u) << c.name << ": " << f.state->lastFaultText();
    EXPECT_NE(f.state->lastFaultText().find(c.report), std::string::npos) << c.name << ": " << f.state->lastFaultText();
    EXPECT_TRUE(f.state->taskEnded()) << c.name;
    // One charge may pass the budget by at most one command's work: a full load or a
    // full-screen rectangle.
    EXPECT_LE(f.state->workCharged(), State::kDefaultWorkBudget + (1u << 20)) << c.name;
    EXPECT_LE(f.state->bytesRecorded(), State::kDefaultRecordLimit + (1u << 20)) << c.name;
    f.state->fullSync();
    f.ring.stop();
    consumer.join();

    // The next task starts with a fresh budget.
    f.startTask();
    Testing::ListWriter list{f.memory, 0x20000};
    list(0xB8000000, 0)(0xDF000000, 0);
    f.run(0x20000);
    EXPECT_FALSE(f.state->taskEnded()) << c.name;
    EXPECT_LT(f.state->workCharged(), 4u) << c.name;
  }
}

// A rectangle is charged for what it can cover: the pixels inside both its scissor and
// the square the RDP draws into. A null scissor clips nothing, and the extended commands
// reach 16-bit corners; a rectangle of either kind once charged hundreds of millions of
// pixels and ended the task (or, with an earlier charge, ran far past its budget).
TEST(TaskBounds, ARectangleIsChargedAtMostForTheDrawableSquare) {
  constexpr uint32_t kRecord = 0x40000;
  constexpr uint32_t kEnd = 0xB8000000;
  constexpr uint32_t kNullScissor = 0xED000000;
  constexpr uint32_t kExtendedTag = 0x00567964, kExtended = 0x70000000;
  constexpr uint32_t kFull = 0x80008000, kFullEnd = 0x7FFF7FFF;  // 16-bit corners -32768 and 32767
  struct Case {
    const char* name;
    uint32_t family;
    uint64_t loadWork;  // besides the rectangle
    std::function<void(Testing::HleFixture&)> write;
  };
  const Case cases[] = {
      {"an extended fill over the whole 16-bit plane under a null scissor", 2, 0,
       [](Testing::HleFixture& f) {
         Testing::ListWriter list{f.memory, kList};
         list(kExtendedTag, (1u << 28) | (kExtended >> 24))(kNullScissor, 0);
         list(kExtended | 3, kNoOrigin << 12 | kNoOrigin)(kFull, kFullEnd)(kEnd, 0);
       }},
      {"an extended fill inside an extended scissor over the whole 16-bit plane", 2, 0,
       [](Testing::HleFixture& f) {
         Testing::ListWriter list{f.memory, kList};
         list(kExtendedTag, (1u << 28) | (kExtended >> 24));
         list(kExtended | 5, kNoOrigin << 14 | kNoOrigin << 2)(kFull, kFullEnd);
         list(kExtended | 3, kNoOrigin << 12 | kNoOrigin)(kFull, kFullEnd)(kEnd, 0);
       }},
      {"a copy background of 16383 x 8192 pixels in one band under a null scissor", 9,
       // Its band's load: the last 512 of its rows, four words each, and the command.
       512 * 4 + 1,
       [](Testing::HleFixture& f) {
         // A 16 x 8192 image of 16-bit texels, the frame as wide as its field reaches.
         f.memory.half(kRecord + 2, 16 * 4);
         f.memory.half(kRecord + 6, 0xFFFC);
         f.memory.half(kRecord + 10, 8192 * 4);
         f.memory.half(kRecord + 14, 8192 * 4);
         f.memory.word(kRecord + 16, kImage);
         f.memory.byte(kRecord + 23, 2);
         f.memory.half(kRecord + 30, 8192 * 4);
         Testing::ListWriter list{f.memory, kList};
         list(kNullScissor, 0)(0x02000000, kRecord)(kEnd, 0);
       }},
  };
  // 2048 x 2048 pixels at 8 a unit, and a little for the commands and the draw call.
  constexpr uint64_t kMostForOneRectangle = 2048 * 2048 / 8 + 64;
  for (const Case& c : cases) {
    Testing::HleFixture f(c.family);
    f.state->rdp().setColorImage(0, 2, 320, 0x600000);
    c.write(f);
    f.run(kList);
    EXPECT_FALSE(f.state->taskEnded()) << c.name << ": " << f.state->lastFaultText();
    EXPECT_EQ(f.state->faultReports(), 0u) << c.name << ": " << f.state->lastFaultText();
    EXPECT_GT(f.state->workCharged(), kMostForOneRectangle / 2) << c.name << ": the drawable square is charged";
    EXPECT_LE(f.state->workCharged(), kMostForOneRectangle + c.loadWork) << c.name;
    EXPECT_EQ(f.state->workload().rectTexcoords.size(), 12u) << c.name << ": the rectangle is still drawn";
  }
}

std::atomic<int> boxes_asked{0};
void count_box(const char*) { boxes_asked += 1; }

// A fault of the guest's lists is printed on standard error and never asks for the
// program's message box, which the Gfx Thread would wait on (and, once answered, ask
// for again with the next task that brings the fault).
TEST(TaskBounds, AFaultOfTheGuestsListsIsPrintedAndAsksForNoMessageBox) {
  struct Case {
    const char* name;
    std::string report;
    uint32_t list;
    std::function<void(Testing::HleFixture&)> write;
  };
  const auto hex8 = [](uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return std::string(text);
  };
  const Case cases[] = {
      // The report names the command past the end, not the list.
      {"a list that runs past the end of guest memory",
       "guest memory 0x" + hex8(Testing::kRamSize) + " (8 bytes) is out of range", Testing::kRamSize - 8,
       [](Testing::HleFixture& f) { f.memory.command(Testing::kRamSize - 8, 0xC0000000, 0); }},
      {"an endless list of full-screen fills", "work budget", kList,
       [](Testing::HleFixture& f) {
         Testing::ListWriter list{f.memory, kList};
         list(fillRectangle(1280, 960), 0)(kBranch, kList);
       }},
  };
  platform::set_error_message_handler(count_box);
  for (const Case& c : cases) {
    Testing::HleFixture f(2);
    std::thread consumer([&f] {
      while (auto index = f.ring.takeSubmitted()) {
        f.ring.release(*index);
      }
    });
    c.write(f);
    ::testing::internal::CaptureStderr();
    f.run(c.list);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.state->faultReports(), 1u) << c.name;
    EXPECT_NE(f.state->lastFaultText().find(c.report), std::string::npos) << c.name << ": " << f.state->lastFaultText();
    EXPECT_NE(err.find(f.state->lastFaultText() + "\n"), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(boxes_asked.load(), 0) << c.name;
    f.state->fullSync();
    f.ring.stop();
    consumer.join();
  }
  platform::set_error_message_handler(nullptr);
}

}  // namespace
}  // namespace Vyre
