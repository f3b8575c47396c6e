// The action-command meter: the drawn fill easing toward the value's width by each entry
// point's divisor, and the picture its rectangles make (segment backgrounds, separators,
// the fill in its colours), frame after frame against a model of the meter's row of
// pixels.

#include <cstdlib>
#include <map>
#include <random>
#include <tuple>

#include "battle_actor_fixture.h"
#include "battle_actors/action_command.h"

namespace game::battle_testing {
namespace action_command_meter_test {
namespace {

using Rgb = std::tuple<int32_t, int32_t, int32_t>;
// The three tables get ranges that do not meet, 10 to 34, 100 to 124 and 200 to 224, and the
// channels differ too. A painted pixel thus shows which table and segment its colour came from,
// and whether its bytes were read in order.
Rgb background_of(int32_t i) { return {10 + i, 20 + i, 30 + i}; }
Rgb fill_of(int32_t i) { return {100 + i, 110 + i, 120 + i}; }
Rgb separator_of(int32_t i) { return {200 + i, 210 + i, 220 + i}; }
// kStyled is the fill for a positive colour mode, kBlink the fill for a negative one on even
// frames; neither equals a colour of the tables.
constexpr Rgb kStyled{224, 63, 0}, kBlink{250, 175, 0};

struct Rect {
  int32_t x0, y0, x1, y1;
  Rgb color;
  int32_t alpha;
};

class ActionCommandMeterTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    clear(action_command_state.address, ActionCommandState::kSize);
    stand_in(call::draw_solid_rect.address, record_only<call::draw_solid_rect.address>);
    // Five rows of three bytes take 15 bytes, so each table ends before the next one, 16 bytes on.
    for (int32_t i = 0; i < 5; ++i) {
      write_color(0x80294190, i, background_of(i));
      write_color(0x802941A0, i, fill_of(i));
      write_color(0x802941B0, i, separator_of(i));
    }
    // The cleared state would leave the HUD hidden, and a hidden meter records no rectangles.
    state().show_hud() = 1;
  }

  void write_color(addr_t table, int32_t row, Rgb color) {
    guest::store<uint8_t>(rdram, table + 3 * row, static_cast<uint8_t>(std::get<0>(color)));
    guest::store<uint8_t>(rdram, table + 3 * row + 1, static_cast<uint8_t>(std::get<1>(color)));
    guest::store<uint8_t>(rdram, table + 3 * row + 2, static_cast<uint8_t>(std::get<2>(color)));
  }

  // The last threshold is the full value and the thresholds are cumulative, so {10, 20, 30} makes
  // three segments of equal width. Slot 0 is not written and keeps the zero from SetUp.
  void thresholds(std::vector<int16_t> t) {  // T[1] to T[n]
    state().threshold_count() = static_cast<int8_t>(t.size());
    for (size_t i = 0; i < t.size(); ++i)
      state().meter_thresholds(static_cast<int32_t>(i + 1)) = t[i];
  }

  // Coordinates are cut to signed 16 bits and colours and alpha to their low byte, so only the
  // bits that matter for the picture are compared.
  std::vector<Rect> rects() {
    std::vector<Rect> out;
    for (const Recorded& r : calls_to(call::draw_solid_rect.address))
      out.push_back({static_cast<int16_t>(r.arg(0)), static_cast<int16_t>(r.arg(1)), static_cast<int16_t>(r.arg(2)),
                     static_cast<int16_t>(r.arg(3)), Rgb{r.arg(4) & 0xFF, r.arg(5) & 0xFF, r.arg(6) & 0xFF},
                     r.arg(7) & 0xFF});
    return out;
  }

  ActionCommandState state() { return action_command_state(rdram); }
};

// The eased fill: the target is the value's share of 60 pixels, in hundredths; each call
// moves the shown fill by the distance over the divisor, or onto the target once the
// distance is below the divisor's hundred.
int32_t model_target(int32_t value, int32_t full) { return 100 * (std::clamp(value, 0, full) * 60 / full); }
int32_t model_ease(int32_t shown, int32_t target, int32_t divisor) {
  const int32_t d = target - shown;
  // With divisor 2 and target 6000, a shown 5625 is 375 away and moves by 187 to 5812; the next
  // distance, 188, is below 200 and snaps. Division truncates toward zero, so rising and falling
  // behave alike.
  return std::abs(d) >= divisor * 100 ? shown + d / divisor : target;
}

// What the row of the meter shows, pixel by pixel from its left edge: segment i's
// background from the previous segment's end to its own, a separator in the last pixel
// of every segment but the last, then the fill over the first `px` pixels, each in the
// colour of the segment it belongs to; the segment the value lies in (or a segment of no
// width) takes the whole rest of the fill.
std::map<int32_t, Rgb> model_row(const std::vector<int16_t>& t, int32_t value, int32_t px, int32_t style,
                                 bool blink_lit) {
  const int32_t n = static_cast<int32_t>(t.size()), full = t.back();
  const int32_t v = std::max(value, 0);
  std::map<int32_t, Rgb> row;
  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t end = t[static_cast<size_t>(i)] * 60 / full;
    for (int32_t x = start; x < end; ++x)
      row[x] = background_of(i);
    // A first segment of no width puts its separator at pixel -1, which the map can hold as a key;
    // a vector could not.
    if (i < n - 1)
      row[end - 1] = separator_of(i);
    start = end;
  }
  const auto colour = [&](int32_t i) {
    if (style > 0)
      return kStyled;
    if (style < 0 && !blink_lit)
      return kBlink;
    return fill_of(i);
  };
  int32_t edge = 0;
  // For thresholds 10 and 20 and value 15, a fill of 45 pixels takes 30 in the first colour and 15
  // in the second. If the value drops to 5 while 45 are still shown, the first segment takes all
  // 45. Once the edge passes the fill, no later segment is visited.
  for (int32_t i = 0; i < n && edge <= px; ++i) {
    const int32_t bound = std::min(v, static_cast<int32_t>(t[static_cast<size_t>(i)])) * 60 / full;
    const bool takes_rest = v <= t[static_cast<size_t>(i)] || bound == edge;
    const int32_t stop = takes_rest ? px : std::min(px, bound);
    for (int32_t x = edge; x < stop; ++x)
      row[x] = colour(i);
    edge = takes_rest ? px : bound;
  }
  return row;
}

// The recorded rectangles painted in order over a row of the meter (corners in any order).
std::map<int32_t, Rgb> paint_row(const std::vector<Rect>& rects, int32_t left, int32_t top) {
  // Later rectangles overwrite earlier ones, so the recorded order decides what is seen. Keys are
  // relative to the left edge, as in model_row, and a rectangle of no width paints nothing but
  // still has its height and alpha checked.
  std::map<int32_t, Rgb> row;
  for (const Rect& r : rects) {
    EXPECT_EQ(std::min(r.y0, r.y1), top);
    EXPECT_EQ(std::max(r.y0, r.y1), top + 5);
    EXPECT_EQ(r.alpha, 255);
    for (int32_t x = std::min(r.x0, r.x1); x < std::max(r.x0, r.x1); ++x)
      row[x - left] = r.color;
  }
  return row;
}

TEST_F(ActionCommandMeterTest, TheTargetIsTheValuesShareOfSixtyPixels) {
  thresholds({10, 20});
  const struct {
    // The full value is 20, so one unit is 3 pixels, or 300. Values outside 0 to 20 are limited:
    // 25 gives 6000 and -3 gives 0. Divisor 1 reaches the target in a single call from 0.
    int32_t value, target;
  } cases[] = {{5, 1500}, {10, 3000}, {15, 4500}, {20, 6000}, {25, 6000}, {-3, 0}, {0, 0}, {1, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    state().meter_display() = 0;
    call::draw_meter_eased_by(rdram, 100, 50, c.value, 1);
    EXPECT_EQ(state().meter_display(), c.target);
    EXPECT_EQ(data::command_meter_catch_up_divisor(rdram), 1);
  }
}

TEST_F(ActionCommandMeterTest, TheStandardMeterEasesByHalvesAndSnapsWhenClose) {
  thresholds({10, 20});
  std::vector<int16_t> shown;
  for (int frame = 0; frame < 7; ++frame) {
    // The value 30 is above the full 20, so the fill heads for 6000 and halves its distance each
    // frame until the 188 left at 5812 is below 200.
    call::draw_meter_standard(rdram, 100, 50, 30);
    shown.push_back(state().meter_display());
  }
  EXPECT_EQ(shown, (std::vector<int16_t>{3000, 4500, 5250, 5625, 5812, 6000, 6000}));
  EXPECT_EQ(data::command_meter_catch_up_divisor(rdram), 2);
  // And back down when the value falls.
  call::draw_meter_standard(rdram, 100, 50, 0);
  EXPECT_EQ(state().meter_display(), 3000);
}

TEST_F(ActionCommandMeterTest, AHiddenMeterDrawsNothingAndKeepsItsFill) {
  thresholds({10, 20});
  state().show_hud() = 0;
  state().meter_display() = 1234;
  call::draw_meter_standard(rdram, 100, 50, 20);
  EXPECT_TRUE(rects().empty());
  EXPECT_EQ(state().meter_display(), 1234);
}

TEST_F(ActionCommandMeterTest, AMeterWithoutAScaleDrawsNothingAndADivisorBelowOneSnaps) {
  const struct {
    const char* name;
    std::vector<int16_t> thresholds;
    int8_t count;
  } unscaled[] = {
      {"no full value", {10, 0}, 2},
      {"a negative full value", {10, -20}, 2},
      {"no segments", {10, 20}, 0},
      {"six segments", {1, 2, 3, 4, 5}, 6},
  };
  for (const auto& c : unscaled) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    thresholds(c.thresholds);
    // Set after thresholds(), which would otherwise overwrite the count with the vector's size. A
    // count of 0 or 6 is refused, while 5 is the most the random test below uses.
    state().threshold_count() = c.count;
    state().meter_display() = 1234;
    call::draw_meter_standard(rdram, 100, 50, 15);
    EXPECT_TRUE(rects().empty());
    EXPECT_EQ(state().meter_display(), 1234);
  }
  thresholds({10, 20});
  // Neither divisor may be divided by or used to step backwards; the fill goes straight to 15 * 60
  // / 20 = 45 pixels.
  for (const int32_t divisor : {0, -3}) {
    SCOPED_TRACE(divisor);
    state().meter_display() = 0;
    call::draw_meter_eased_by(rdram, 100, 50, 15, divisor);
    EXPECT_EQ(state().meter_display(), 4500);
  }
}

TEST_F(ActionCommandMeterTest, ThreeSegmentsHaveTwoSeparatorsInsideTheirEnds) {
  thresholds({10, 20, 30});
  state().meter_display() = 0;
  // The meter's left edge is 28 left of the given x and its top 4 above the given y, so 128 and
  // 104 draw from 100, 100. The full width is 60, which makes each segment 20 wide.
  call::draw_meter_eased_by(rdram, 128, 104, 0, 1);
  const std::vector<Rect> drawn = rects();
  // Backgrounds and separators first, in segment order; then a fill of no width a segment.
  ASSERT_EQ(drawn.size(), 8u);
  const Rect expected[] = {
      {100, 100, 120, 105, background_of(0), 255}, {119, 100, 120, 105, separator_of(0), 255},
      {120, 100, 140, 105, background_of(1), 255}, {139, 100, 140, 105, separator_of(1), 255},
      {140, 100, 160, 105, background_of(2), 255},
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::tie(drawn[i].x0, drawn[i].y0, drawn[i].x1, drawn[i].y1, drawn[i].color),
              std::tie(expected[i].x0, expected[i].y0, expected[i].x1, expected[i].y1, expected[i].color));
  }
  for (size_t i = 5; i < 8; ++i) {
    EXPECT_EQ(drawn[i].x0, 100) << i;
    EXPECT_EQ(drawn[i].x1, 100) << i;
    EXPECT_EQ(drawn[i].color, fill_of(static_cast<int32_t>(i) - 5)) << i;
  }
}

TEST_F(ActionCommandMeterTest, FillColourModesAndTheBlinkFollowTheFrameCounter) {
  thresholds({10, 20});
  const struct {
    const char* name;
    int32_t style;
    uint16_t frame;
    Rgb first, second;
  } cases[] = {
      {"segment colours", 0, 0, fill_of(0), fill_of(1)},
      {"one colour", 1, 1, kStyled, kStyled},
      {"one colour, any positive mode", 9, 0, kStyled, kStyled},
      {"blink, odd frame", -1, 7, fill_of(0), fill_of(1)},
      {"blink, even frame", -1, 8, kBlink, kBlink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    status.step_counter() = c.frame;
    // This is already the target of value 20, so the easing leaves it there and the fill covers
    // all 60 pixels. Pixel 5 lies in the first segment, 45 in the second, and 29 is where the
    // first separator was drawn.
    state().meter_display() = 6000;
    call::draw_meter_colored_eased_by(rdram, 28, 4, 20, 3, c.style);
    EXPECT_EQ(data::command_meter_catch_up_divisor(rdram), 3);
    const std::map<int32_t, Rgb> row = paint_row(rects(), 0, 0);
    EXPECT_EQ(row.at(5), c.first);
    EXPECT_EQ(row.at(45), c.second);
    EXPECT_EQ(row.at(29), c.first);  // the fill covers the separator
  }
}

TEST_F(ActionCommandMeterTest, EntryPointsSetTheirDivisorAndMode) {
  thresholds({40});
  using Entry = std::function<void()>;
  const struct {
    const char* name;
    Entry draw;
    int32_t divisor;
    Rgb colour_on_even_frame;
  } cases[] = {
      {"standard", [&] { call::draw_meter_standard(rdram, 28, 4, 40); }, 2, fill_of(0)},
      {"eased by", [&] { call::draw_meter_eased_by(rdram, 28, 4, 40, 4); }, 4, fill_of(0)},
      {"coloured", [&] { call::draw_meter_colored(rdram, 28, 4, 40, 1); }, 2, kStyled},
      {"coloured eased by", [&] { call::draw_meter_colored_eased_by(rdram, 28, 4, 40, 5, 1); }, 5, kStyled},
      {"blinking", [&] { call::draw_meter_blinking(rdram, 28, 4, 40); }, 2, kBlink},
      {"blinking eased by", [&] { call::draw_meter_blinking_eased_by(rdram, 28, 4, 40, 6); }, 6, kBlink},
      {"the meter itself", [&] { call::draw_action_command_meter(rdram, 28, 4, 40, 0); }, 7, fill_of(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    status.step_counter() = 2;
    // 7 is a divisor that no entry point sets, so the row that draws the meter directly shows that
    // it uses the stored one: 6000 / 7 gives 857. The other rows must replace it.
    data::command_meter_catch_up_divisor(rdram) = 7;
    state().meter_display() = 0;
    c.draw();
    EXPECT_EQ(data::command_meter_catch_up_divisor(rdram), c.divisor);
    EXPECT_EQ(state().meter_display(), 6000 / c.divisor);
    EXPECT_EQ(paint_row(rects(), 0, 0).at(0), c.colour_on_even_frame);
  }
}

TEST_F(ActionCommandMeterTest, FramesOfChangingValuesAgreeWithTheModel) {
  std::mt19937 rng(124);
  for (int run = 0; run < 60; ++run) {
    const int32_t n = 1 + static_cast<int32_t>(rng() % 5);
    std::vector<int16_t> t;
    int32_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
      at += static_cast<int32_t>(rng() % 40);  // segments of no width too
      // The last threshold is raised to at least 1, because it is the full value that both the
      // meter and the model divide by.
      t.push_back(static_cast<int16_t>(i == n - 1 ? std::max(at, 1) : at));
    }
    thresholds(t);
    const int32_t full = t.back();
    const int32_t x = 20 + static_cast<int32_t>(rng() % 200), y = 10 + static_cast<int32_t>(rng() % 200);
    const int32_t divisor = 1 + static_cast<int32_t>(rng() % 4);
    const int32_t style = static_cast<int32_t>(rng() % 3) - 1;
    int32_t shown = static_cast<int32_t>(rng() % 6001);
    state().meter_display() = static_cast<int16_t>(shown);
    int32_t value = static_cast<int32_t>(rng() % static_cast<uint32_t>(full + 1));
    for (int frame = 0; frame < 20; ++frame) {
      SCOPED_TRACE(::testing::Message() << "run " << run << " frame " << frame << " value " << value);
      recorded().clear();
      status.step_counter() = static_cast<uint16_t>(frame);
      call::draw_meter_colored_eased_by(rdram, x, y, value, divisor, style);
      // The model continues from its own last value and not from the guest's, so both have to
      // agree at every step of the run. The ASSERTs stop at the first difference, before it
      // spreads to later frames.
      shown = model_ease(shown, model_target(value, full), divisor);
      ASSERT_EQ(state().meter_display(), shown);
      const auto painted = paint_row(rects(), x - 28, y - 4);
      const auto expected = model_row(t, value, shown / 100, style, (frame & 1) != 0);
      ASSERT_EQ(painted, expected);
      // The value changes in about one frame of three, which leaves the fill time to ease in
      // between. New values run past both ends: with a full value of 40 they lie between -5 and
      // 46.
      if (rng() % 3 == 0)
        value = static_cast<int32_t>(rng() % static_cast<uint32_t>(full + full / 4 + 2)) - full / 8;
    }
  }
}

}  // namespace
}  // namespace action_command_meter_test
}  // namespace game::battle_testing
