// The battle's UI frame logged over frames: what each frame draws as the state changes,
// the point counter's move, blinking, tally and icons, and the enemies' HP bars, with the
// HUD and drawing services as recording stand-ins.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_core/battle_state_draws.h"
#include "battle_script_api/seen_actor_types.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"

namespace game::battle_testing {
namespace battle_ui_drawing_test {
namespace {

constexpr addr_t kCounter = call::btl_draw_point_counter.address, kHpBars = call::btl_draw_enemy_hp_bars.address,
                 kPopups = call::btl_popups_draw_ui.address, kStatusBar = call::status_bar_frame.address,
                 kDrawBeginTurn = call::btl_state_draw_begin_turn.address,
                 kDrawPlayerMenu = call::btl_state_draw_player_menu.address,
                 kDrawCelebration = call::btl_state_draw_celebration.address,
                 kDrawEndDemo = call::btl_state_draw_end_demo_battle.address;
constexpr addr_t kCurrentScript = call::hud_element_current_script.address,
                 kChangeScript = call::hud_element_change_script.address,
                 kRemoveFlags = call::hud_element_remove_flags.address, kAddFlags = call::hud_element_add_flags.address,
                 kSetPos = call::hud_element_set_screen_pos.address, kDraw = call::hud_element_draw.address,
                 kDrawBatched = call::hud_element_draw_batched.address, kByte44 = call::hud_element_set_byte_44.address,
                 kBox = call::ui_box_render.address, kRect = call::btl_draw_screen_rect.address,
                 kProject = call::project_to_screen.address, kHpKnown = call::actor_type_seen_for_actor.address;

// The scripts the stand-ins' elements run, changed by hud_element_change_script.
std::map<int32_t, uint32_t> element_scripts;
// The answer stand_in_hp_known gives; a test sets it before drawing, and SetUp puts it back to 1.
int32_t hp_known = 1;
// Answers from element_scripts. An element without an entry gets one holding 0, so clearing the
// map makes the next draw see no script running.
void stand_in_current_script(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kCurrentScript);
  // The cast to int32_t sign-extends the value into the wider register, the form a 32-bit MIPS
  // value such as 0x80300003 takes there.
  ctx->r2 = static_cast<int32_t>(element_scripts[static_cast<int32_t>(ctx->r4)]);
}
// Keeps the new script besides logging it, so a later query for the same element answers with it,
// even in a later frame.
void stand_in_change_script(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kChangeScript);
  element_scripts[static_cast<int32_t>(ctx->r4)] = static_cast<uint32_t>(ctx->r5);
}
void stand_in_hp_known(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, kHpKnown);
  ctx->r2 = hp_known;
}
// The screen point of a world point: (x + 100, y + 50).
void stand_in_project(uint8_t* rdram, recomp_context* ctx) {
  // Logged before the outputs are written, so the HP bar test can read the arguments as the caller
  // passed them.
  record(rdram, ctx, kProject);
  // The world coordinates arrive as float bits in integer argument words, so they are
  // reinterpreted and then truncated to whole numbers.
  const auto world = [&](int i) {
    return static_cast<int32_t>(std::bit_cast<float>(guest::abi::read_word(rdram, ctx, i)));
  };
  // Arguments 4 to 6 are output pointers. A point at x 30, y 20 comes back as (130, 70) with a
  // third value of 0.
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 4), world(1) + 100);
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 5), world(2) + 50);
  guest::store<int32_t>(rdram, guest::abi::read_word(rdram, ctx, 6), 0);
}

// Lies outside the counter's ids, which run from 100 to 129, so a bar's call can't be taken for a
// counter's.
constexpr int32_t kHpBarElement = 200;
// Ten ids to a group: group 1, element 5 is 115. The counter test turns an id back into its group
// with (id - 100) / 10, so the two must change together.
constexpr int32_t element_of(int32_t group, int32_t i) { return 100 + 10 * group + i; }

// Runs the real drawing code against recorded services. A test sets the battle's fields, calls one
// draw function and reads the log, which it clears before each frame it looks at.
class BattleUiTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    status = test_data::install_game_status(rdram);
    // The map and hp_known are file-level variables and outlive a test, so scripts left by one
    // test would suppress script changes in the next.
    element_scripts.clear();
    hp_known = 1;
    for (const addr_t at : {kRemoveFlags, kAddFlags, kSetPos, kDraw, kDrawBatched, kByte44, kBox, kRect, kPopups,
                            kStatusBar, kDrawBeginTurn, kDrawPlayerMenu, kDrawCelebration, kDrawEndDemo})
      stand_in(at, recorder(at));
    stand_in(kCurrentScript, stand_in_current_script);
    stand_in(kChangeScript, stand_in_change_script);
    stand_in(kHpKnown, stand_in_hp_known);
    stand_in(kProject, stand_in_project);
    // The drawing code finds its HUD elements through ids in guest data, so the ids the tests
    // expect are planted there.
    data::btl_hp_bar_hud_id(rdram) = kHpBarElement;
    for (int32_t g = 0; g < kCounterGroups; ++g)
      for (int32_t i = 0; i < kCounterGroupElements; ++i)
        data::btl_digit_hud_ids(rdram, g * kCounterGroupElements + i) = element_of(g, i);
    // Each digit gets its own script address, so the digit shown can be read off a recorded script
    // change: 0x80300007 is a 7.
    for (int32_t d = 0; d < 10; ++d)
      data::btl_digit_hud_scripts(rdram, d) = 0x80300000u + static_cast<uint32_t>(d);
    battle().flags1() = BattleRecord::kActorsLive;
    data::btl_counter_blink(rdram) = 0;
    // An interval of 1 runs out on the first counted frame, so a pending point is tallied at once.
    data::btl_counter_tally_interval(rdram) = 1.0f;
  }

  // record_only takes the address as a template argument, so an address held in a variable needs
  // this table to find its function. An address missing from the table makes at() throw, so one
  // added to the SetUp loop needs an entry here too.
  static recomp_func_t* recorder(addr_t at) {
    static const std::map<addr_t, recomp_func_t*> table = {{kRemoveFlags, record_only<kRemoveFlags>},
                                                           {kAddFlags, record_only<kAddFlags>},
                                                           {kSetPos, record_only<kSetPos>},
                                                           {kDraw, record_only<kDraw>},
                                                           {kDrawBatched, record_only<kDrawBatched>},
                                                           {kByte44, record_only<kByte44>},
                                                           {kBox, record_only<kBox>},
                                                           {kRect, record_only<kRect>},
                                                           {kPopups, record_only<kPopups>},
                                                           {kStatusBar, record_only<kStatusBar>},
                                                           {kDrawBeginTurn, record_only<kDrawBeginTurn>},
                                                           {kDrawPlayerMenu, record_only<kDrawPlayerMenu>},
                                                           {kDrawCelebration, record_only<kDrawCelebration>},
                                                           {kDrawEndDemo, record_only<kDrawEndDemo>},
                                                           {kCounter, record_only<kCounter>},
                                                           {kHpBars, record_only<kHpBars>}};
    return table.at(at);
  }

  // The screen positions given to the elements in one call of the counter, in order.
  struct Placed {
    int32_t element, x, y;
    bool operator==(const Placed&) const = default;
  };
  // Clears the log, runs the counter once and returns the placements in call order. The log stays
  // filled afterwards, so a test can go on to query the other calls of the same frame.
  std::vector<Placed> counter_frame() {
    recorded().clear();
    call::btl_draw_point_counter(rdram);
    std::vector<Placed> out;
    for (const Recorded& c : calls_to(kSetPos))
      out.push_back({c.arg(0), c.arg(1), c.arg(2)});
    return out;
  }

  // Bound to no memory until SetUp installs the game status record.
  GameStatusRecord status{nullptr, 0};
};

// The frames form one running sequence: each is judged against the state stored by the frame
// before it, so rows can't be reordered or dropped alone. A state's own draw starts on its second
// frame. State 0 draws nothing once it was also the last state drawn, and state -1 loses the
// popups from its second frame.
TEST_F(BattleUiTest, EachFrameDrawsTheCommonPartsAndTheStateOnlyFromItsSecondFrame) {
  // With these two replaced, the log holds one entry for each part instead of the many HUD calls
  // they would make inside.
  stand_in(kCounter, recorder(kCounter));
  stand_in(kHpBars, recorder(kHpBars));
  const std::vector<addr_t> common = {kCounter, kHpBars, kPopups, kStatusBar};
  // The state's own draw falls between the HP bars and the popups, so the popups and the status
  // bar are drawn after it.
  const auto with = [](addr_t draw) { return std::vector<addr_t>{kCounter, kHpBars, draw, kPopups, kStatusBar}; };
  const struct {
    int32_t state;
    std::vector<addr_t> drawn;
  } frames[] = {
      {0, {}},
      {0, {}},
      {5, common},  // the first frame of a state
      {5, with(kDrawBeginTurn)},
      {5, with(kDrawBeginTurn)},
      {13, common},
      {13, with(kDrawPlayerMenu)},  // a state of the menus' section
      {33, common},
      {33, with(kDrawCelebration)},
      {35, common},
      {35, with(kDrawEndDemo)},
      {31, common},
      {31, common},  // no draw function
      {40, common},
      {40, common},  // outside the states
      {-1, common},
      {-1, {kCounter, kHpBars, kStatusBar}},
      {-1, {kCounter, kHpBars, kStatusBar}},
      {0, common},
      {0, {}},
  };
  // Equal to the first row's state, so that row counts as a repeat of state 0 and draws nothing.
  data::battle_state_drawn(rdram) = 0;
  int frame = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(frame++);
    data::battle_state(rdram) = f.state;
    recorded().clear();
    call::btl_draw_ui(rdram);
    std::vector<addr_t> seen;
    for (const Recorded& c : recorded())
      seen.push_back(c.address);
    // Compares the whole sequence, so a call that is missing, extra or out of order fails.
    EXPECT_EQ(seen, f.drawn);
    // The stored state must follow even where nothing is drawn, since it decides whether the next
    // frame is a state's first.
    EXPECT_EQ(data::battle_state_drawn(rdram), f.state);
  }
}

// Only the end points and the direction are fixed, not the path between them: x goes from 292 to
// 202 and y from 196 to 120.
TEST_F(BattleUiTest, TheCounterReachesTheCentreInSixFramesAndStaysThere) {
  battle().reward_count() = 0;
  // A frame without the centred flag sets the resting position and refills the step count to 6,
  // from which the move below starts.
  const std::vector<Placed> rest = counter_frame();
  EXPECT_TRUE(rest.empty());  // no points: every element hidden, none placed
  EXPECT_EQ(data::btl_counter_pos(rdram, 0), 292);
  EXPECT_EQ(data::btl_counter_pos(rdram, 1), 196);
  EXPECT_EQ(data::btl_counter_move_steps(rdram), 6);

  battle().flags2() = BattleRecord::kCounterCentred;
  int32_t last_x = 292, last_y = 196;
  for (int frame = 1; frame <= 9; ++frame) {
    SCOPED_TRACE(frame);
    counter_frame();
    const int32_t x = data::btl_counter_pos(rdram, 0), y = data::btl_counter_pos(rdram, 1);
    // During the first five frames both coordinates must move every frame without reaching the
    // target.
    if (frame < 6) {
      EXPECT_LT(x, last_x);
      EXPECT_GT(x, 202);
      EXPECT_LT(y, last_y);
      EXPECT_GT(y, 120);
    } else {
      EXPECT_EQ(x, 202);
      EXPECT_EQ(y, 120);
    }
    // The count falls 5, 4, 3, 2, 1 and then stays at 1, so later frames still have a step left
    // and hold the target.
    EXPECT_EQ(data::btl_counter_move_steps(rdram), std::max(6 - frame, 1));
    last_x = x;
    last_y = y;
  }
  // Taking the flag away puts the counter back at rest within one frame, not in steps.
  battle().flags2() = 0;
  counter_frame();
  EXPECT_EQ(data::btl_counter_pos(rdram, 0), 292);
}

// Tens are shown by pairs of elements from groups 0 and 1, ones by group 2. A total of 37 places 3
// pairs and 7 ones, 13 elements in all.
TEST_F(BattleUiTest, TheCounterShowsTensAndOnesAndItsBoxOnlyWhileCentredWithOnes) {
  const struct {
    const char* name;
    int8_t total;
    bool centred;
    bool box;
  } cases[] = {{"37 at rest", 37, false, false},
               {"37 centred", 37, true, true},
               {"40 centred", 40, true, false},
               {"100 at rest", 100, false, false},
               {"5 at rest", 5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    battle().reward_count() = c.total;
    // Without pending points the frame's tally leaves the total under test unchanged.
    battle().points_pending() = 0;
    battle().flags2() = c.centred ? BattleRecord::kCounterCentred : 0;
    // Starts at the centre with one step left, so a centred case is already on its target, while a
    // resting case has to jump back to (292, 196) in this frame.
    data::btl_counter_pos(rdram, 0) = 202;
    data::btl_counter_pos(rdram, 1) = 120;
    data::btl_counter_move_steps(rdram) = 1;
    // Makes every placed element need its script again, so a script left by the previous case
    // can't satisfy the check below.
    element_scripts.clear();
    const std::vector<Placed> placed = counter_frame();
    const int32_t x = c.centred ? 202 : 292, y = c.centred ? 120 : 196;
    // A total of 100 gives 10 tens and no ones, which uses up all ten elements of groups 0 and 1.
    const int32_t tens = c.total / 10, ones = c.total % 10;
    std::vector<Placed> expected;
    // The two elements of a ten are placed one after the other, and each further ten goes 20 to
    // the left: at rest, 292, 272, 252.
    for (int32_t i = 0; i < tens; ++i) {
      expected.push_back({element_of(0, i), x - 20 * i, y});
      expected.push_back({element_of(1, i), x - 20 * i, y - 5});
    }
    if (!(c.centred && ones == 0))
      for (int32_t i = 0; i < ones; ++i)
        expected.push_back({element_of(2, i), x - 10 * i, y + 14});
    EXPECT_EQ(placed, expected);
    // Each placed element runs its group's script, is shown and drawn; the rest are hidden.
    for (const Placed& p : placed) {
      const int32_t group = (p.element - 100) / 10;
      EXPECT_EQ(element_scripts[p.element], kCounterGroupScripts[group]);
    }
    EXPECT_EQ(calls_to(kRemoveFlags).size(), placed.size());
    EXPECT_EQ(calls_to(kDraw).size(), placed.size());
    const auto hidden = calls_to(kAddFlags);
    // The three groups have 30 elements together, so 37 points leave 17 to hide.
    EXPECT_EQ(hidden.size(), 30 - placed.size());
    for (const Recorded& h : hidden)
      EXPECT_EQ(h.arg(1), 2);
    const auto boxes = calls_to(kBox);
    // An assertion that ends the test, because the code below reads the first box.
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      const Recorded& b = boxes[0];
      // Argument 4 is left out of the comparison. The box sits relative to the centred counter, at
      // (102, 129).
      EXPECT_EQ(std::vector<int32_t>({b.arg(0), b.arg(1), b.arg(2), b.arg(3), b.arg(5), b.arg(6), b.arg(7)}),
                std::vector<int32_t>({0, 4, 202 - 100, 120 + 9, 110, 12, 120}));
    }
  }
  // An element that already runs its script is not restarted.
  battle().reward_count() = 10;
  battle().flags2() = 0;
  element_scripts.clear();
  // Ten points use one pair, elements 100 and 110. Only 100 already has its script, so the single
  // change must go to 110.
  element_scripts[element_of(0, 0)] = kCounterGroupScripts[0];
  counter_frame();
  const auto restarts = calls_to(kChangeScript);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].arg(0), element_of(1, 0));
}

// The tally as the game runs it: one pending point at most a frame, the interval
// recomputed from the tally time left whenever it runs out, and nothing while the
// blinking counter hides.
struct TallyModel {
  // These are plain ints, wider than the guest's 8-bit fields, so the test narrows the time before
  // comparing it.
  int total, pending, time;
  float interval;
  bool blink;
  int phase = 0;
  // One frame of the counter. The order matters: the blink is settled first, then the timers run,
  // and only an interval that has run out tallies a point and is computed anew.
  void frame() {
    if (blink) {
      // Judged before the phase advances. Phases 0 to 8 show and 9 to 12 hide; 13 shows again and
      // restarts the cycle as phase 0, so the period is 13 frames.
      bool visible = phase < 9 || phase >= 13;
      if (phase >= 13)
        phase = 0;
      // Advances on hidden frames as well; otherwise the counter would never come back.
      ++phase;
      if (!visible)
        return;
    }
    // Not stopped at zero: the time goes on falling after the points have run out.
    --time;
    interval -= 1.0f;
    if (interval > 0.0f)
      return;
    if (pending > 0) {
      // At the cap of 100 the total stays put while the pending points still drain, so 98 with 6
      // pending ends at 100 with none left.
      total = total + 1 > 100 ? 100 : total + 1;
      --pending;
    }
    // Uses the time and points left after this frame, with a divisor of at least 1. In the "slow"
    // case the first frame leaves 59 / 3, about 19.7, which is cut to 6; in "fast" 9 / 9 gives 1.
    float next = static_cast<float>(time) / static_cast<float>(pending > 1 ? pending : 1);
    interval = next < 1.0f ? 1.0f : (next > 6.0f ? 6.0f : next);
  }
};

// Runs the guest counter and the model side by side from the same start and compares them after
// every frame.
TEST_F(BattleUiTest, TheTallySpreadsThePendingPointsAndPausesWhileTheBlinkingCounterHides) {
  const struct {
    const char* name;
    int8_t total, pending, time;
    bool blink;
  } cases[] = {{"fast", 0, 10, 10, false},
               {"slow", 3, 4, 60, false},
               {"spread", 0, 20, 45, false},
               {"full", 98, 6, 20, false},
               {"blinking", 0, 12, 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    battle().reward_count() = c.total;
    battle().points_pending() = c.pending;
    battle().tally_timer() = c.time;
    data::btl_counter_tally_interval(rdram) = 1.0f;
    // Starting and stopping must both reset the phase to 0, where the model begins.
    if (c.blink)
      call::btl_counter_start_blink(rdram);
    else
      call::btl_counter_stop_blink(rdram);
    EXPECT_EQ(data::btl_counter_blink_phase(rdram), 0);
    TallyModel model{c.total, c.pending, c.time, 1.0f, c.blink};
    for (int frame = 0; frame < 80; ++frame) {
      SCOPED_TRACE(frame);
      const std::vector<Placed> placed = counter_frame();
      model.frame();
      // Stops at the first frame that differs, since the later ones would only repeat the same
      // divergence.
      ASSERT_EQ(battle().reward_count(), model.total);
      ASSERT_EQ(battle().points_pending(), model.pending);
      ASSERT_EQ(battle().tally_timer(), static_cast<int8_t>(model.time));
      ASSERT_FLOAT_EQ(data::btl_counter_tally_interval(rdram), model.interval);
      if (c.blink) {
        // The blinking case starts with a total of 0, yet its first frame must place elements, so
        // the tally has to run before the elements are placed.
        EXPECT_EQ(placed.empty(), frame % 13 >= 9);  // 9 frames shown, 4 hidden
      }
    }
    EXPECT_EQ(battle().points_pending(), 0);
    // Reached within the 80 frames by every case, the blinking one included, although it loses 4
    // frames in 13.
    EXPECT_EQ(battle().reward_count(), std::min(c.total + c.pending, 100));
  }
}

// The fill runs from 0 to 25 and moves at most 2 a frame toward its share of the HP: 3 of 10 gives
// 7.5, cut to 7, so 25 becomes 23 and 8 becomes 7. It moves even while the bar is not drawn, which
// is why the hidden rows also expect 23.
TEST_F(BattleUiTest, HpBarsFollowTheHpAndShowOnlyWhereTheirRulesAllow) {
  status.set_7c() = 1;
  const struct {
    const char* name;
    uint32_t battle_flags;
    uint32_t actor_flags;
    int8_t hp, max_hp, fill;
    int16_t anchor_y;
    int32_t known;
    bool drawn;
    int8_t next_fill;
  } cases[] = {
      {"full, every bar shown", 0x2, 0, 10, 10, 25, 0, 1, true, 25},
      {"hurt, shrinking", 0x2, 0, 3, 10, 25, 20, 1, true, 23},
      {"near the target", 0x2, 0, 3, 10, 8, 20, 1, true, 7},
      {"healed, growing", 0x2, 0, 10, 10, 20, 20, 1, true, 22},
      {"its own flag shows it", 0, BattleActor::kTimedFlag, 7, 10, 17, 0, 1, true, 17},
      {"no flag shows it", 0, 0, 3, 10, 25, 0, 1, false, 23},
      {"intangible", 0x2, BattleActor::kIntangible, 3, 10, 25, 0, 1, false, 23},
      {"hidden bar", 0x2, BattleActor::kHpBarHidden, 3, 10, 25, 0, 1, false, 23},
      {"hp not known", 0x2, 0, 3, 10, 25, 0, 0, false, 23},
      {"anchor just high enough", 0x2, 0, 3, 10, 25, -500, 1, true, 23},
      {"anchor too low", 0x2, 0, 3, 10, 25, -501, 1, false, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    battle().flags1() = BattleRecord::kActorsLive | c.battle_flags;
    // A new zeroed actor for each case, so neither the fill nor a flag carries over.
    const addr_t at = alloc(BattleActor::kSize);
    clear(at, BattleActor::kSize);
    BattleActor enemy(rdram, at);
    enemy.flags() = c.actor_flags;
    enemy.hp() = c.hp;
    enemy.max_hp() = c.max_hp;
    enemy.hp_bar_fill() = c.fill;
    // The status point anchors the bar. Its x of 30 projects to 130.
    enemy.status_point(0) = 30;
    enemy.status_point(1) = c.anchor_y;
    enemy.status_point(2) = 5;
    battle().enemy_actors(3) = at;
    hp_known = c.known;
    recorded().clear();
    call::btl_draw_enemy_hp_bars(rdram);
    // Empties the slot once the frame is drawn. The checks below still read the actor's own record
    // and the log.
    battle().enemy_actors(3) = 0;
    // Checked before undrawn cases are skipped, because their fill has to move too.
    EXPECT_EQ(enemy.hp_bar_fill(), c.next_fill);
    // The bar's frame is the one element drawn with this call; the digits go through the batched
    // one.
    const auto frames = calls_to(kDraw);
    ASSERT_EQ(frames.size(), c.drawn ? 1u : 0u);
    if (!c.drawn)
      continue;
    // The projected anchor plus 16 down: an anchor y of 20 gives 20 + 50 + 16 = 86.
    const int32_t sx = 130, y = c.anchor_y + 50 + 16;
    const auto project = calls_to(kProject);
    ASSERT_EQ(project.size(), 1u);
    EXPECT_EQ(project[0].arg(0), 1);
    EXPECT_FLOAT_EQ(project[0].farg(3), 5.0f);
    // The frame, then the digits on their black squares, then the lost share in two reds.
    std::vector<std::vector<int32_t>> rects;
    for (const Recorded& r : calls_to(kRect))
      rects.push_back({r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(4), r.arg(5), r.arg(6), r.arg(7)});
    // Measured from the fill after this frame's move, so a bar that drops from 25 to 23 already
    // shows 2 lost.
    const int32_t lost = 25 - c.next_fill;
    std::vector<std::vector<int32_t>> expected;
    // Below 10 HP there is no tens digit, and the ones digit keeps its place instead of moving
    // left.
    if (c.hp >= 10)
      expected.push_back({0, 0, 0, 0, sx, y + 2, 8, 8});
    expected.push_back({0, 0, 0, 0, sx + 6, y + 2, 8, 8});
    // The right edge stays at sx + 11 and the red grows leftward. A full bar still issues both
    // rectangles, with a width of 0.
    expected.push_back({168, 0, 0, 255, sx + 11 - lost, y - 7, lost, 1});
    expected.push_back({255, 0, 0, 255, sx + 11 - lost, y - 6, lost, 4});
    EXPECT_EQ(rects, expected);
    std::vector<uint32_t> scripts;
    for (const Recorded& s : calls_to(kChangeScript))
      scripts.push_back(s.word[1]);
    // One HUD element serves for the frame and the digits in turn, so its script changes in this
    // order within a bar.
    std::vector<uint32_t> expected_scripts = {data::kHpBarHudScript};
    if (c.hp >= 10)
      expected_scripts.push_back(0x80300000u + static_cast<uint32_t>(c.hp / 10));
    expected_scripts.push_back(0x80300000u + static_cast<uint32_t>(c.hp % 10));
    EXPECT_EQ(scripts, expected_scripts);
    std::vector<Placed> placed;
    for (const Recorded& p : calls_to(kSetPos))
      placed.push_back({p.arg(0), p.arg(1), p.arg(2)});
    // Each digit's black square lies 4 left of and 4 above the digit: the ones digit at sx + 10, y
    // + 6 has its square at sx + 6, y + 2.
    std::vector<Placed> expected_placed = {{kHpBarElement, sx, y}};
    if (c.hp >= 10)
      expected_placed.push_back({kHpBarElement, sx + 4, y + 6});
    expected_placed.push_back({kHpBarElement, sx + 10, y + 6});
    EXPECT_EQ(placed, expected_placed);
    EXPECT_EQ(calls_to(kDrawBatched).size(), c.hp >= 10 ? 2u : 1u);
    for (const Recorded& b : calls_to(kByte44))
      EXPECT_EQ(b.arg(1), 10);
  }

  // With the bars switched off in the game status nothing moves or draws.
  status.set_7c() = 0;
  const addr_t at = alloc(BattleActor::kSize);
  clear(at, BattleActor::kSize);
  BattleActor enemy(rdram, at);
  // No HP against a full fill is the case where the bar would shrink, so an unchanged 25 shows
  // that the switch stops the movement as well as the drawing.
  enemy.hp() = 0;
  enemy.max_hp() = 4;
  enemy.hp_bar_fill() = 25;
  battle().enemy_actors(0) = at;
  recorded().clear();
  call::btl_draw_enemy_hp_bars(rdram);
  EXPECT_EQ(enemy.hp_bar_fill(), 25);
  EXPECT_TRUE(recorded().empty());
}

// The fill goes 25, 23 and so on down to 1 and then 0. The last step is 1 instead of 2, so the
// lost width ends at exactly 25 and stays there.
TEST_F(BattleUiTest, ABarAtNoHpShrinksTwoAFrameUntilTheRedCoversIt) {
  status.set_7c() = 1;
  battle().flags1() = BattleRecord::kActorsLive | BattleRecord::kEnemyHpBarsShown;
  const addr_t at = alloc(BattleActor::kSize);
  clear(at, BattleActor::kSize);
  BattleActor enemy(rdram, at);
  enemy.hp() = 0;
  enemy.max_hp() = 9;
  enemy.hp_bar_fill() = 25;
  // A high slot, so the drawing has to look far beyond the first few enemies.
  battle().enemy_actors(23) = at;
  std::vector<int32_t> widths;
  // The bar is empty after 13 frames; two more show that it stays so.
  for (int frame = 0; frame < 15; ++frame) {
    recorded().clear();
    call::btl_draw_enemy_hp_bars(rdram);
    // The last rectangle of a bar is the brighter red one, and argument 6 is its width.
    widths.push_back(calls_to(kRect).back().arg(6));
  }
  EXPECT_EQ(widths, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25, 25, 25}));
}

}  // namespace
}  // namespace battle_ui_drawing_test
}  // namespace game::battle_testing
