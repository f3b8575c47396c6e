// Room nok_02's functions with its section resident: the topic table chosen, read and
// marked through save flags its rows name, the running tests frame by frame, the roaming
// points (and the bound on their search), the circle walk, the effect burst and the
// multiple-of-4 test. The random draws and the effect spawn are scripted stand-ins.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_1.h"
#include "calls/script_interpreter.h"
#include "data/room_unique_1.h"
#include "game_data/effect_spawn.h"
#include "game_data/item_table.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "room_unique_1/nok_02.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace nok_02_test {
namespace {

using guest::addr_t;

// Fixed guest addresses for the records these tests build. The NPC addresses travel as argument
// words, so each use casts them to int32_t.
constexpr addr_t kScript = 0x80322000, kArgs = 0x80323000, kNpcA = 0x80420000, kNpcB = 0x80421000;

// draws holds the results to hand out, front first. asked keeps each bound that was requested, in
// order, so a test can check how many choices the room's code counted.
std::vector<int32_t> draws, asked;
// The bound is logged before anything is handed out, so a request shows in asked even when no
// result was scripted for it.
int32_t random_value(guest::Rdram, int32_t n) {
  asked.push_back(n);
  // An empty script answers 0 rather than failing. The out-of-reach roamer test relies on this,
  // since it scripts nothing and lets each try draw 0.
  if (draws.empty())
    return 0;
  const int32_t r = draws.front();
  draws.erase(draws.begin());
  return r;
}
std::vector<std::array<float, 6>> effects_spawned;
// The kind is widened to float so that a whole spawn fits one array and a burst can be compared in
// a single check.
void spawn_7(guest::Rdram, int32_t kind, float x, float y, float z, float a, float b) {
  effects_spawned.push_back({static_cast<float>(kind), x, y, z, a, b});
}

// Flags of row k: told is save flag 200 + k, finished 300 + k; every row open.
constexpr int32_t told(int32_t k) { return testing::SF(200 + k); }
// Told flags start at 200 and finished flags at 300, so with 20 rows (200 to 219 and 300 to 319)
// the two groups cannot overlap.
constexpr int32_t finished(int32_t k) { return testing::SF(300 + k); }

// Fixture that gives every test the same topic table. Row k carries values derived from k, so a
// result tells which row it came from. Scripts use topic numbers from 1: topic 6 is row 5, with
// words 1005, 2005 and 3005 and item 0x85.
class Nok02Test : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no room function is called
    // without its section.
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kNok02Section.value));
    test_data::install_trigonometry_tables(rdram);
    // These vectors are globals and outlive a single test, so draws or records left by one test
    // would otherwise leak into the next.
    draws.clear();
    asked.clear();
    effects_spawned.clear();
    // Replacement is by guest address, so the room's own calls to these two functions land in the
    // recorders above.
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&random_value>);
    recomp::overlays::replace_function(effects::spawn_effect_07.address, &guest::entry<&spawn_7>);
    for (int32_t k = 0; k < kNok02Topics; ++k) {
      const Nok02Topic row = nok_02_topics(rdram, k);
      row.words(0) = 1000 + k;
      row.words(1) = 2000 + k;
      row.words(2) = 3000 + k;
      row.open_flag() = 1;
      // The row stores the encoded variable that names the flag, not the flag's value. The value
      // is changed through set() below.
      row.told_flag() = told(k);
      row.finished_flag() = finished(k);
      row.item() = 0x80 + k;
    }
  }
  // Calls a room function as the script interpreter would: the words are laid out four bytes apart
  // from kArgs, and the function gets the script and the first-call marker. A result of 2 means
  // the command has finished.
  int32_t run(addr_t native, std::initializer_list<int32_t> words = {}, bool initial = true) {
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
    // Set again on every call, so each one reads from its first word whatever the call before left
    // in the pointer.
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, script, initial);
  }
  // Goes through the interpreter's own store, so the test and the room's code resolve an encoded
  // flag to the same place.
  void set(int32_t flag, int32_t value) { call::evt_store_int(rdram, script, flag, value); }
  int32_t get(int32_t flag) { return call::evt_resolve_int(rdram, script, flag); }
  // With every topic told, the picks can no longer take the lowest untold row and must draw at
  // random.
  void tell_all() {
    for (int32_t k = 0; k < kNok02Topics; ++k)
      set(told(k), 1);
  }

  const ScriptInstance script{rdram, kScript};
};

// Rows 0, 1 and 4 are told and row 2 is finished, which leaves row 3 as the lowest candidate
// although rows 5 and up are untold too.
TEST_F(Nok02Test, AnUntoldTopicIsTakenFirstAndTheLowestOfThem) {
  for (int32_t k = 0; k < 5; ++k)
    set(told(k), k == 3 ? 0 : 1);
  set(told(2), 0);
  set(finished(2), 1);  // untold but finished: passed over
  // LW(5) is passed as a reference to local word 5, where the pick stores the topic number: row 3
  // gives 4.
  EXPECT_EQ(run(call::nok_02_PickTopic.address, {testing::LW(5)}), 2);
  EXPECT_EQ(script.localWords(5), 4);
  EXPECT_EQ(script.localWords(0), 1003);
  // Taking an untold topic needs no random draw.
  EXPECT_TRUE(asked.empty());
}

TEST_F(Nok02Test, AllToldATopicIsDrawnAmongTheOpenOnes) {
  tell_all();
  set(finished(1), 1);
  set(finished(2), 1);
  // 18 rows may be chosen: random_number(17) = 5, the sixth of rows 0, 3, 4, 5, 6, 7, ...
  draws = {5};
  EXPECT_EQ(run(call::nok_02_PickTopic.address, {testing::LW(5)}), 2);
  // The bound is inclusive, hence one less than the number of candidates: 20 rows less 2 finished
  // is 18, so 17 is asked for.
  EXPECT_EQ(asked, std::vector<int32_t>{17});
  EXPECT_EQ(script.localWords(5), 8);
  EXPECT_EQ(script.localWords(0), 1007);
  // The next topic after 8: random_number(16) = 5, the sixth passing over row 7: row 8.
  draws = {5};
  // Local word 5 is input as well as output here: it still holds topic 8, whose row 7 is left out.
  // That leaves 17 candidates and a bound of 16.
  EXPECT_EQ(run(call::nok_02_PickNextTopic.address, {testing::LW(5)}), 2);
  EXPECT_EQ(asked, (std::vector<int32_t>{17, 16}));
  EXPECT_EQ(script.localWords(5), 9);
  EXPECT_EQ(script.localWords(0), 1008);
}

TEST_F(Nok02Test, TheNextTopicMarksThePreviousToldAndTakesTheNextUntold) {
  // Topic 1 is row 0. It is marked told before the search, so the lowest untold row is then row 1,
  // topic 2.
  script.localWords(5) = 1;
  EXPECT_EQ(run(call::nok_02_PickNextTopic.address, {testing::LW(5)}), 2);
  EXPECT_EQ(get(told(0)), 1);
  EXPECT_EQ(script.localWords(5), 2);
  // Outside 1 to 20 nothing is marked.
  script.localWords(5) = 21;
  EXPECT_EQ(run(call::nok_02_PickNextTopic.address, {testing::LW(5)}), 2);
  // Row 1 was handed out but never marked told, so it is still the lowest untold row and topic 2
  // comes up again.
  EXPECT_EQ(script.localWords(5), 2);
}

TEST_F(Nok02Test, WithNothingToChooseBothPicksGiveNoTopic) {
  for (int32_t k = 0; k < kNok02Topics; ++k)
    set(finished(k), 1);
  for (const addr_t pick : {call::nok_02_PickTopic.address, call::nok_02_PickNextTopic.address}) {
    // Stale values go in first, so the checks for 255 and 0 prove that both words are really
    // written when there is no topic.
    script.localWords(0) = 9;
    script.localWords(5) = 3;
    EXPECT_EQ(run(pick, {testing::LW(5)}), 2);
    EXPECT_EQ(script.localWords(5), 255);
    EXPECT_EQ(script.localWords(0), 0);
  }
  // One told row left: the first pick takes it, the next gives none (fewer than 2).
  tell_all();
  set(finished(10), 0);
  EXPECT_EQ(run(call::nok_02_PickTopic.address, {testing::LW(5)}), 2);
  EXPECT_EQ(script.localWords(5), 11);
  // The previous topic is set to 4, so the one remaining candidate, row 10, is not the previous
  // topic and is still not offered.
  script.localWords(5) = 4;
  EXPECT_EQ(run(call::nok_02_PickNextTopic.address, {testing::LW(5)}), 2);
  EXPECT_EQ(script.localWords(5), 255);
  // The single candidate asked for a draw bounded by 0. None of the picks that ended in 255 drew
  // at all.
  EXPECT_EQ(asked, std::vector<int32_t>{0});
}

TEST_F(Nok02Test, ATopicsWordsItemAndFinishedFlag) {
  EXPECT_EQ(run(call::nok_02_GetTopicWords.address, {6}), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(0), script.localWords(1), script.localWords(2)}),
            (std::array<int32_t, 3>{1005, 2005, 3005}));
  EXPECT_EQ(run(call::nok_02_MarkTopicFinished.address, {6}), 2);
  EXPECT_EQ(get(finished(5)), 1);
  // Only bit 0x4 decides the answer: item 0x85 has it and gives 1, while 0x86 has the two bits
  // below it and gives 0.
  item_record(rdram, 0x85).type_flags() = 0x4;
  item_record(rdram, 0x86).type_flags() = 0x3;
  EXPECT_EQ(run(call::nok_02_GetTopicItem.address, {6}), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(0), script.localWords(1), data::nok_02_topic_item(rdram)}),
            (std::array<int32_t, 3>{1, 0x85, 0x85}));
  EXPECT_EQ(run(call::nok_02_GetTopicItem.address, {7}), 2);
  EXPECT_EQ(script.localWords(0), 0);
  // Topic numbers outside 1 to 20 leave everything.
  for (const int32_t t : {0, 21, 255}) {
    // A marker that none of the three functions would produce here, so any write to local word 0
    // shows.
    script.localWords(0) = -7;
    run(call::nok_02_GetTopicWords.address, {t});
    run(call::nok_02_MarkTopicFinished.address, {t});
    run(call::nok_02_GetTopicItem.address, {t});
    EXPECT_EQ(script.localWords(0), -7) << t;
  }
  // Topic 7's item was recorded even though its answer was 0, and the numbers out of range did not
  // replace it.
  EXPECT_EQ(data::nok_02_topic_item(rdram), 0x86);
}

// Local word 2 counts running frames in a row. A speed of 4 or more adds one, up to 2, and
// anything lower resets it, so 3.9 breaks the run and 4.5 starts again at 1.
TEST_F(Nok02Test, TheRunningCounterNeedsTwoRunningFramesInARow) {
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = 0.0f;
  player.pos_z() = 0.0f;
  const NpcRecord a(rdram, kNpcA), b(rdram, kNpcB);
  // Squared distance: 50 x 50 + 50 x 50 = 5000. B is far off, so only the player's running can
  // give 1 in the loop.
  a.pos().set(50.0f, 0.0f, 50.0f);  // 5000 from the player: near
  b.pos().set(500.0f, 0.0f, 0.0f);
  const struct {
    float speed;
    int32_t count, near, walking;
  } frames[] = {{5.0f, 1, 0, 1}, {4.0f, 2, 1, 0}, {6.0f, 2, 1, 0}, {3.9f, 0, 0, 1}, {4.5f, 1, 0, 1}, {0.0f, 0, 0, 0}};
  for (const auto& f : frames) {
    player.speed() = f.speed;
    const int32_t before = script.localWords(2);
    EXPECT_EQ(run(call::nok_02_TestRunNearOrTouch.address, {static_cast<int32_t>(kNpcA), static_cast<int32_t>(kNpcB)}),
              2);
    EXPECT_EQ(script.localWords(2), f.count) << f.speed;
    EXPECT_EQ(script.localWords(0), f.near) << f.speed;
    // Both functions advance the same counter, so without this restore one frame would be counted
    // twice.
    script.localWords(2) = before;  // the walking test counts the same frame on its own
    run(call::nok_02_TestPlayerWalking.address);
    EXPECT_EQ(script.localWords(2), f.count);
    EXPECT_EQ(script.localWords(0), f.walking) << f.speed;
  }
  // A touching B: 1 whatever the player does.
  b.pos().set(60.0f, 0.0f, 70.0f);
  // B is now 10 and 70 from A, a squared distance of 100 + 4900 = 5000. Standing still rules out
  // the running condition as the cause.
  player.speed() = 0.0f;
  run(call::nok_02_TestRunNearOrTouch.address, {static_cast<int32_t>(kNpcA), static_cast<int32_t>(kNpcB)});
  EXPECT_EQ(script.localWords(0), 1);
}

TEST_F(Nok02Test, TheRoamPointLiesInTheDiscAwayFromThePlayerAndTheOtherNpc) {
  // The player stands far from every point tried here, so only the other NPC can cause a refusal.
  player_record(rdram).pos_x() = 1000.0f;
  player_record(rdram).pos_z() = 1000.0f;
  const NpcRecord a(rdram, kNpcA), b(rdram, kNpcB);
  a.pos().set(-150.0f, 0.0f, 250.0f);
  // This is exactly where the first pair of zero draws lands. The first call is not told about B
  // and accepts the point.
  b.pos().set(-200.0f, 0.0f, 200.0f);
  // Draws 0, 0 over 10000: offsets (0 - 5000) / 100 = -50, the point (-200, 200), 70.7
  // away: 8 frames.
  draws = {0, 0};
  EXPECT_EQ(run(call::nok_02_PickRoamPoint.address, {static_cast<int32_t>(kNpcA)}), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(10), script.localWords(11), script.localWords(12)}),
            (std::array<int32_t, 3>{-200, 200, 8}));
  EXPECT_EQ(asked, (std::vector<int32_t>{10000, 10000}));
  // Avoiding B there: that point is refused; then over 15000 draws 7500, 7500 give A's own
  // place, 0 away: 1 frame.
  asked.clear();
  // The refused try widens the range from 10000 to 15000, whose middle is 7500, so (7500 - 7500) /
  // 100 = 0 on both axes.
  draws = {0, 0, 7500, 7500};
  EXPECT_EQ(
      run(call::nok_02_PickRoamPointAvoiding.address, {static_cast<int32_t>(kNpcA), static_cast<int32_t>(kNpcB)}), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(10), script.localWords(11), script.localWords(12)}),
            (std::array<int32_t, 3>{-150, 250, 1}));
  EXPECT_EQ(asked, (std::vector<int32_t>{10000, 10000, 15000, 15000}));
}

// Even at the widest range a draw of 0 moves the point by only (0 - 15000) / 100 = -150, to (1850,
// 1850). The search gives up and returns the NPC's own place with 1 frame.
TEST_F(Nok02Test, ARoamerOutOfReachOfTheDiscStaysWhereItIs) {
  const NpcRecord a(rdram, kNpcA);
  a.pos().set(2000.0f, 0.0f, 2000.0f);
  EXPECT_EQ(run(call::nok_02_PickRoamPoint.address, {static_cast<int32_t>(kNpcA)}), 2);
  EXPECT_EQ((std::array<int32_t, 3>{script.localWords(10), script.localWords(11), script.localWords(12)}),
            (std::array<int32_t, 3>{2000, 2000, 1}));
  // The range grows by 5000 to at most 30000.
  ASSERT_GE(asked.size(), 12u);
  // Six tries of two draws each; the sixth repeats 30000 and so shows the cap. The size check
  // above keeps this slice inside the vector.
  EXPECT_EQ((std::vector<int32_t>(asked.begin(), asked.begin() + 12)),
            (std::vector<int32_t>{10000, 10000, 15000, 15000, 20000, 20000, 25000, 25000, 30000, 30000, 30000, 30000}));
}

TEST_F(Nok02Test, TheCircleWalkTakesFortyCallsAndEndsWhereItBegan) {
  const NpcRecord n(rdram, kNpcA);
  n.pos().set(100.0f, 7.0f, 0.0f);
  int calls = 0;
  // Only the first call is marked initial. The limit of 100 turns a walk that never finishes into
  // a failed count instead of a hang.
  for (bool initial = true; calls < 100; initial = false) {
    ++calls;
    if (run(call::nok_02_WalkNpcAroundCircle.address, {static_cast<int32_t>(kNpcA), -100, 0}, initial) == 2)
      break;
  }
  EXPECT_EQ(calls, 40);
  // 360 degrees over 40 calls is 9 degrees a call on average.
  EXPECT_EQ(n.state_timer(), 360);
  // The offset -100 is added to the starting x of 100, which puts the centre at x = 0. The radius
  // of 100 is kept in the target's y.
  EXPECT_EQ((std::array<float, 3>{n.target().x(), n.target().y(), n.target().z()}),
            (std::array<float, 3>{0.0f, 100.0f, 0.0f}));  // the centre and the radius
  EXPECT_NEAR(n.pos().x(), 100.0f, 0.5f);
  EXPECT_NEAR(n.pos().z(), 0.0f, 0.5f);
  // The starting angle is cut to a whole number, as the exact comparison below needs. The final
  // yaw is that angle after a full turn plus 90, at right angles to the radius.
  const float start = static_cast<float>(static_cast<int32_t>(call::angle_to_point(rdram, 0.0f, 0.0f, 100.0f, 0.0f)));
  EXPECT_EQ(n.yaw(), call::wrap_angle_360(rdram, start + 360.0f + 90.0f));
}

TEST_F(Nok02Test, TheBurstAndTheMultipleOfFour) {
  // Each effect takes two draws, x then y. The x draw is shifted by -100, so 0, 200 and 100 give
  // -100, 100 and 0, while y is used as drawn.
  draws = {0, 150, 200, 0, 100, 75};
  EXPECT_EQ(run(call::nok_02_SpawnThreeEffect7.address), 2);
  EXPECT_EQ(asked, (std::vector<int32_t>{200, 150, 200, 150, 200, 150}));
  EXPECT_EQ(effects_spawned, (std::vector<std::array<float, 6>>{
                                 {2, -100, 150, -180, 0, 0}, {2, 100, 0, -180, 0, 0}, {2, 0, 75, -180, 0, 0}}));
  // 6 is even but not a multiple of 4, and -4 checks that a negative number is accepted.
  for (const auto& [n, want] : {std::pair{8, 1}, std::pair{6, 0}, std::pair{-4, 1}, std::pair{0, 1}, std::pair{3, 0}}) {
    EXPECT_EQ(run(call::nok_02_IsMultipleOf4.address, {n}), 2);
    EXPECT_EQ(script.localWords(0), want) << n;
  }
}

}  // namespace
}  // namespace nok_02_test
}  // namespace game
