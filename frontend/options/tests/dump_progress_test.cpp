/*
 * Checks the texts and the timed behaviour of the texture dump. The text functions are tested on
 * their own with tables of numbers. The DumpProgress tests then hand it invented clock times, file
 * counts and renderer counters, so eight seconds pass without any waiting. Each run is judged from
 * two sides: the view it presents, and the requests it sends to a Recorder, whose log keeps their
 * order.
 */
#include "frontend/options/dump_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend::options {
namespace {

using std::chrono::milliseconds;
using Status = zuvududezi::renderer::TextureDumpStatus;

TEST(DumpTexts, OneShotPercentOverEightSeconds) {
  struct Case {
    int64_t ms;
    int percent;
  };
  // Eight seconds make 100%, so one percent takes 80 ms and fractions are dropped: 79 ms gives 0,
  // 81 gives 1, 7999 gives 99. Times before the start or past the end are held to 0 and 100.
  const Case cases[] = {{-50, 0},   {0, 0},     {79, 0},     {81, 1},     {100, 1},
                        {4000, 50}, {7999, 99}, {8000, 100}, {60000, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(one_shot_percent(milliseconds(c.ms)), c.percent) << c.ms;
  EXPECT_EQ(one_shot_text(50, 120), "50% - 120 textures dumped");
  EXPECT_EQ(one_shot_text(0, 0), "0% - 0 textures dumped");
}

TEST(DumpTexts, ContinuousPercentOfKnownTextures) {
  struct Case {
    uint32_t known, dumped;
    const char* text;
  };
  // Known is raised to dumped when it lags behind: 3 known with 7 dumped reads 7/7. Zero known
  // must give 0% rather than divide by zero. In the last row 3999999999 times 100 does not fit in
  // 32 bits.
  const Case cases[] = {
      {40, 10, "Continuous: 25% - 10/40 known textures dumped"},
      {0, 0, "Continuous: 0% - 0/0 known textures dumped"},
      {3, 7, "Continuous: 100% - 7/7 known textures dumped"},
      {3, 2, "Continuous: 66% - 2/3 known textures dumped"},
      {4000000000u, 3999999999u, "Continuous: 99% - 3999999999/4000000000 known textures dumped"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(continuous_text(c.known, c.dumped), c.text);
}

class Recorder : public DumpRequests {
 public:
  void start_dump() override { log.push_back("start"); }
  void stop_dump() override { log.push_back("stop"); }
  void pause_input(bool paused) override {
    this->paused = paused;
    log.push_back(paused ? "pause" : "resume");
  }
  std::vector<std::string> log;
  bool paused = false;
};

class DumpProgressTest : public ::testing::Test {
 protected:
  // The offset keeps the start away from the clock's epoch, so time measured from zero instead of
  // from the start would show up as a failure.
  DumpClock::time_point at(int64_t ms) const { return DumpClock::time_point(milliseconds(1000000 + ms)); }
  // Must stay above dump: members are built in declaration order, and dump is handed this one.
  Recorder requests;
  DumpProgress dump{requests};
};

TEST_F(DumpProgressTest, OneShotRunsEightSecondsWithInputPaused) {
  EXPECT_FALSE(dump.timer_period().has_value());
  ASSERT_TRUE(dump.start_one_shot(at(0)));
  EXPECT_EQ(requests.log, (std::vector<std::string>{"pause", "start"}));
  EXPECT_EQ(dump.view().status, "0% - 0 textures dumped");
  EXPECT_TRUE(dump.view().progress_visible);
  EXPECT_FALSE(dump.view().dump_button_enabled);
  EXPECT_STREQ(dump.view().dump_button_text, "Dumping...");
  EXPECT_EQ(dump.timer_period(), DumpClock::duration(kOneShotTick));
  EXPECT_FALSE(dump.start_one_shot(at(50))) << "a second press is ignored";

  // 500 files already on disk count from the first tick; the renderer's counter wins when larger.
  dump.tick(at(100), 500, Status{0, 3, 0, true});
  EXPECT_EQ(dump.view().status, "1% - 500 textures dumped");
  dump.tick(at(4000), 510, Status{0, 620, 0, true});
  EXPECT_EQ(dump.view().status, "50% - 620 textures dumped");
  EXPECT_EQ(dump.view().progress, 50);
  // 7900 ms is 98%, so the pause must still hold.
  dump.tick(at(7900), 700, Status{0, 0, 0, true});
  EXPECT_TRUE(requests.paused);
  EXPECT_TRUE(dump.view().one_shot);

  dump.tick(at(8000), 701, Status{0, 0, 0, true});
  EXPECT_FALSE(requests.paused);
  // Input is resumed before the stop request goes out.
  EXPECT_EQ(requests.log, (std::vector<std::string>{"pause", "start", "resume", "stop"}));
  EXPECT_EQ(dump.view().status, "100% - 701 textures dumped");
  EXPECT_EQ(dump.view().progress, 100);
  EXPECT_FALSE(dump.view().progress_visible);
  EXPECT_TRUE(dump.view().dump_button_enabled);
  EXPECT_STREQ(dump.view().dump_button_text, "Dump Textures");
  EXPECT_FALSE(dump.timer_period().has_value());
  dump.tick(at(9000), 900, Status{0, 0, 0, true});
  EXPECT_EQ(dump.view().status, "100% - 701 textures dumped") << "a stopped timer changes nothing";
  EXPECT_TRUE(dump.start_one_shot(at(9100)));
}

TEST_F(DumpProgressTest, ContinuousDumpReadsTheRendererCounters) {
  dump.set_continuous(true);
  // The resume is sent even though nothing was paused.
  EXPECT_EQ(requests.log, (std::vector<std::string>{"resume", "start"}));
  EXPECT_EQ(dump.view().status, "Continuous: 0% - 0/0 known textures dumped");
  EXPECT_EQ(dump.timer_period(), DumpClock::duration(kContinuousTick));
  EXPECT_FALSE(dump.view().dump_button_enabled);
  EXPECT_STREQ(dump.view().dump_button_text, "Continuous...");
  EXPECT_FALSE(dump.start_one_shot(at(0)));
  // The 999 files on disk play no part here; 10 of 40 comes from the counters alone.
  dump.tick(at(250), 999, Status{40, 10, 0, true});
  EXPECT_EQ(dump.view().status, "Continuous: 25% - 10/40 known textures dumped");
  EXPECT_EQ(dump.view().progress, 25);
  dump.set_continuous(true);
  EXPECT_EQ(requests.log.size(), 2u) << "the same state again does nothing";
  dump.set_continuous(false);
  EXPECT_EQ(requests.log.back(), "stop");
  EXPECT_EQ(dump.view().status, "Continuous dump off.");
  EXPECT_FALSE(dump.view().progress_visible);
  EXPECT_TRUE(dump.view().dump_button_enabled);
  EXPECT_FALSE(dump.timer_period().has_value());
}

TEST_F(DumpProgressTest, ContinuousDuringOneShotEndsThePauseAndKeepsDumping) {
  ASSERT_TRUE(dump.start_one_shot(at(0)));
  dump.set_continuous(true);
  EXPECT_FALSE(requests.paused);
  EXPECT_FALSE(dump.view().one_shot);
  dump.tick(at(9000), 0, Status{2, 1, 0, true});
  // The second start follows without a stop between.
  EXPECT_EQ(requests.log, (std::vector<std::string>{"pause", "start", "resume", "start"})) << "no stop at 8 s";
  EXPECT_EQ(dump.view().status, "Continuous: 50% - 1/2 known textures dumped");
}

}  // namespace
}  // namespace frontend::options
