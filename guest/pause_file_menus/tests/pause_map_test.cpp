// The map page: where its cursor and scroll start, their limits over a table of stick
// inputs against the page's arithmetic written apart, the pick-up of the nearest visited
// location, the help and title texts.

#include <cmath>

#include "data/pause_file_menus.h"
#include "pause_file_menus/pause_map.h"
#include "pause_pages_fixture.h"

namespace game::testing::pause_map_test {

using pause_pages_fixture::Call;
using pause_pages_fixture::rec;

// Map page functions are called directly on guest memory holding planted constants and locations,
// and their cursor, scroll, selection, texts and rectangles are compared with values worked out
// here. The input moves the cursor and scroll and sets the help from the current selection; the
// update then picks the selection from the cursor's new place. A selection therefore reaches the
// help and the glide only in the following frame, and several tests run the update alone first.
// The drawing tests skip the page's init and set the scroll, selection and page index they need
// themselves.
constexpr double kViewX = 117.0, kViewY = 55.0, kGlide = 0.2, kCentreX = 120.0, kCentreY = 60.0, kRight = 20.0,
                 kLeft = -20.0, kLeftCorrection = 20.0;

class PauseMapTest : public pause_pages_fixture::PausePageTest {
 protected:
  // The page reads its view offsets, glide and bounds from guest memory, so they are planted
  // before a test calls it. The values match the constants above, which the model and the expected
  // results use.
  void SetUp() override {
    PausePageTest::SetUp();
    data::pause_map_view_x(rdram) = kViewX;
    data::pause_map_view_y(rdram) = kViewY;
    data::pause_map_glide(rdram) = kGlide;
    data::pause_map_centre_x(rdram) = kCentreX;
    data::pause_map_centre_y(rdram) = kCentreY;
    data::pause_map_right_bound(rdram) = kRight;
    data::pause_map_left_bound(rdram) = kLeft;
    data::pause_map_left_correction(rdram) = kLeftCorrection;
    // Areas run from 100 up, so an area picks out one location: 107 is location 7, while 999
    // matches none.
    for (int32_t i = 0; i < kPauseMapLocations; ++i) {
      const PauseMapLocation l = pause_map_locations(rdram, i);
      l.x() = static_cast<int16_t>(20 + 8 * i);
      l.y() = static_cast<int16_t>(300 - 8 * i);
      l.area() = 100 + i;
      l.progress() = 50;
    }
  }
  // The visited flag is a save word indexed by location, apart from the location's record, so
  // resetting rec() also forgets the visits.
  void location(int32_t i, int16_t x, int16_t y, bool visited) {
    pause_map_locations(rdram, i).x() = x;
    pause_map_locations(rdram, i).y() = y;
    rec().save_words[kSaveMapVisitedWord + i] = visited ? 1 : 0;
  }
  // Init looks for the location of the current area, so the area word is written before the call.
  void open(int32_t area) {
    rec().save_words[kSaveAreaWord] = area;
    call::pause_map_init(rdram, page());
  }
  // Input runs before update, so the input works with the selection left by the previous update.
  void frame(int8_t stick_x, int8_t stick_y, uint32_t pressed = 0) {
    status.stick_x(0) = stick_x;
    status.stick_y(0) = stick_y;
    buttons(pressed, 0);
    call::pause_map_handle_input(rdram, page());
    call::pause_map_update(rdram, page());
  }
};

TEST_F(PauseMapTest, InitStartsAtTheAreaLocationWithTheScrollClamped) {
  struct Case {
    int16_t x, y;
    bool match;
    float scroll_x, scroll_y;
  };
  // The third case would scroll to -(315 - 117) = -198 and -(307 - 55) = -252; init stops at -85
  // and -209, while the input's own limits are -86 and -210.
  const Case cases[] = {
      {150, 100, true, -33.0f, -45.0f},   // -(150 - 117), -(100 - 55)
      {50, 20, true, 0.0f, 0.0f},         // positive scrolls become 0
      {315, 307, true, -85.0f, -209.0f},  // far ones stop short of the input's limits
      {200, 150, false, 0.0f, 0.0f},      // no match: (0, 0)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    // Starting the record afresh for each case means the single window set-up and the element 100
    // checked after the loop belong to the last init.
    rec() = {};
    pause_map_locations(rdram, 7).x() = c.x;
    pause_map_locations(rdram, 7).y() = c.y;
    open(c.match ? 107 : 999);
    const int32_t hx = c.match ? c.x : 0, hy = c.match ? c.y : 0;
    EXPECT_EQ(data::pause_map_home_x(rdram), hx);
    EXPECT_EQ(data::pause_map_home_y(rdram), hy);
    // The home position is kept in whole pixels and the cursor as floats; both start at the same
    // place.
    EXPECT_EQ(data::pause_map_cursor_x(rdram), static_cast<float>(hx));
    EXPECT_EQ(data::pause_map_cursor_y(rdram), static_cast<float>(hy));
    EXPECT_EQ(data::pause_map_scroll_x(rdram), c.scroll_x);
    EXPECT_EQ(data::pause_map_scroll_y(rdram), c.scroll_y);
    EXPECT_EQ(data::pause_map_selected(rdram), -1);
    EXPECT_EQ(page().enabled(), 1);
  }
  EXPECT_EQ(rec().window_setups, (std::vector<Call>{{static_cast<int32_t>(data::kPauseMapWindows), 7, 0, 0}}));
  EXPECT_EQ(rec().hud_flags, (std::vector<Call>{{100, 0x80, 0, 0}}));
  call::pause_map_cleanup(rdram, page());
  EXPECT_EQ(rec().huds_destroyed, (std::vector<Call>{{100, 0, 0, 0}}));
}

// The page's input as written apart: the cursor by the stick within its bounds, the scroll
// after it past the dead zones, within its limits.
struct MapModel {
  float cx, cy, sx, sy;
  void step(int8_t stick_x, int8_t stick_y) {
    // The product is formed in double and rounded to float before it is added. The test compares
    // for exact equality, so this order of rounding matters. Stick up is positive while map y
    // grows downward, hence the minus on the next line.
    cx = std::min(std::max(cx + static_cast<float>(stick_x * 0.05), 16.0f), 315.0f);
    cy = std::min(std::max(cy + static_cast<float>(-stick_y * 0.05), 8.0f), 307.0f);
    double x = sx, y = sy;
    // The cursor's place in the view relative to its centre, cut to whole pixels. Both are taken
    // before the scroll changes, so a correction on one side cannot set off the other.
    const int32_t px = static_cast<int32_t>(x + cx - kCentreX), py = static_cast<int32_t>(y + cy - kCentreY);
    // Past the dead zone the scroll takes up the excess: at scroll 0 and cursor x 145, px is 25
    // and x becomes -5, which brings the cursor back to 20 from the centre.
    if (px >= kRight)
      x -= px - kRight;
    if (px <= kLeft)
      x -= px + kLeftCorrection;
    if (py >= 15)
      y -= py - 15;
    if (py <= -15)
      y -= py + 15;
    // The scroll is never positive, so the map's left and top edges do not come away from the
    // view.
    sx = static_cast<float>(std::min(std::max(x, -86.0), 0.0));
    sy = static_cast<float>(std::min(std::max(y, -210.0), 0.0));
  }
};

TEST_F(PauseMapTest, ARoutesStepsAreTheEvenPartsOfTheWayToItsTarget) {
  // From (10, 20) to (41, 13) in three steps: x at 31/4, 62/4, 93/4 = 7, 15, 23 and y at
  // -7/4, -14/4, -21/4 = -1, -3, -5 (toward zero): the steps the differences.
  constexpr guest::addr_t kRoute = 0x80268400;
  const PauseMapLocation from = pause_map_locations(rdram, 3), to = pause_map_locations(rdram, 9);
  from.x() = 10;
  from.y() = 20;
  to.x() = 41;
  to.y() = 13;
  from.route_target() = 9;
  from.route() = kRoute;
  // The filler shows which bytes were written, as the expected steps never contain 0x55.
  for (uint32_t i = 0; i < 8; ++i)
    guest::store<uint8_t>(rdram, kRoute + i, 0x55);
  from.route_steps() = 0;
  pause_map_compute_path(rdram, from);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kRoute), 0x55) << "no steps: nothing is written";
  from.route_steps() = 3;
  pause_map_compute_path(rdram, from);
  // Signed bytes in x, y pairs, one pair a step. The way left from the last point to the target, 8
  // and -2, is not stored.
  const int8_t want[] = {7, -1, 8, -2, 8, -2};
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(guest::load<int8_t>(rdram, kRoute + i), want[i]) << "byte " << i;
  EXPECT_EQ(guest::load<uint8_t>(rdram, kRoute + 6), 0x55) << "past the last step";
  from.route() = 0;
  pause_map_compute_path(rdram, from);  // no buffer: nothing to write through
}

// No location is visited here, so nothing is selected and the cursor does not glide; the model has
// no glide and would part from the page otherwise.
TEST_F(PauseMapTest, CursorAndScrollStayWithinTheirLimitsOverStickInputs) {
  struct Hold {
    int8_t x, y;
    int32_t frames;
  };
  // At 80 the cursor moves 4 a frame, so 120 frames are enough to cross the map. The longer
  // diagonal holds then press against two limits at once, and the short ones move away from them
  // or rest.
  const Hold holds[] = {{80, 0, 120}, {0, -80, 300}, {127, -127, 200}, {-128, 127, 400},
                        {-40, 0, 30}, {0, 60, 50},   {3, -3, 10},      {0, 0, 5}};
  open(999);
  // Without a matching area the cursor starts at (0, 0), outside its limits; the first step pulls
  // it to at least 16 and 8.
  MapModel model{data::pause_map_cursor_x(rdram), data::pause_map_cursor_y(rdram), data::pause_map_scroll_x(rdram),
                 data::pause_map_scroll_y(rdram)};
  bool hit_right = false, hit_bottom = false, hit_left = false, hit_top = false;
  for (const Hold& h : holds) {
    for (int32_t f = 0; f < h.frames; ++f) {
      frame(h.x, h.y);
      model.step(h.x, h.y);
      // State carries over from frame to frame, so the first difference ends the test instead of
      // repeating in the frames after it.
      ASSERT_EQ(data::pause_map_cursor_x(rdram), model.cx) << int{h.x} << "," << int{h.y} << " frame " << f;
      ASSERT_EQ(data::pause_map_cursor_y(rdram), model.cy) << int{h.x} << "," << int{h.y} << " frame " << f;
      ASSERT_EQ(data::pause_map_scroll_x(rdram), model.sx) << int{h.x} << "," << int{h.y} << " frame " << f;
      ASSERT_EQ(data::pause_map_scroll_y(rdram), model.sy) << int{h.x} << "," << int{h.y} << " frame " << f;
      hit_right |= model.cx == 315.0f && model.sx == -86.0f;
      hit_bottom |= model.cy == 307.0f && model.sy == -210.0f;
      hit_left |= model.cx == 16.0f && model.sx == 0.0f;
      hit_top |= model.cy == 8.0f && model.sy == 0.0f;
    }
  }
  // Shows that the holds really reached the four edges with cursor and scroll both at their
  // limits; without it the comparison could pass on inputs that never got there.
  EXPECT_TRUE(hit_right && hit_bottom && hit_left && hit_top);
  // A stick x of 80 moves the cursor 4 a frame; at rest with nothing in reach it stays.
  data::pause_map_cursor_x(rdram) = 100.0f;
  frame(80, 0);
  EXPECT_EQ(data::pause_map_cursor_x(rdram), 104.0f);
  frame(0, 0);
  EXPECT_EQ(data::pause_map_cursor_x(rdram), 104.0f);
}

TEST_F(PauseMapTest, NearestVisitedLocationInReachIsPickedUpAndTheCursorGlidesOntoIt) {
  open(999);
  location(3, 110, 100, true);   // 10 from the cursor
  location(4, 100, 112, true);   // 12
  location(5, 100, 100, false);  // under the cursor, not visited
  location(6, 100, 88, true);    // 12 as well, after 4
  data::pause_map_cursor_x(rdram) = 100.0f;
  data::pause_map_cursor_y(rdram) = 100.0f;
  // Only the update runs here, since the input would glide the cursor toward the selection and
  // change the distances.
  call::pause_map_update(rdram, page());
  EXPECT_EQ(data::pause_map_selected(rdram), 3);
  location(3, 110, 100, false);
  call::pause_map_update(rdram, page());
  EXPECT_EQ(data::pause_map_selected(rdram), 4);  // equal distances: the lower index
  location(4, 100, 115, true);              // 15: out of reach (225 > 200)
  location(6, 100, 85, true);
  call::pause_map_update(rdram, page());
  // With nothing left in reach the old selection is dropped, not kept.
  EXPECT_EQ(data::pause_map_selected(rdram), -1);
  // At rest the cursor glides onto a selected location by the glide fraction.
  location(4, 110, 105, true);
  call::pause_map_update(rdram, page());
  ASSERT_EQ(data::pause_map_selected(rdram), 4);
  // Location 4 is in reach at 10 * 10 + 5 * 5 = 125. One frame covers a fifth of the way, to about
  // (102, 101), with the product rounded to float before the sum.
  frame(0, 0);
  EXPECT_EQ(data::pause_map_cursor_x(rdram), static_cast<float>(100.0f + static_cast<float>(10.0f * kGlide)));
  EXPECT_EQ(data::pause_map_cursor_y(rdram), static_cast<float>(100.0f + static_cast<float>(5.0f * kGlide)));
}

TEST_F(PauseMapTest, HelpAndTitleNameTheSelectedLocation) {
  open(999);
  data::pause_page_index(rdram) = kPauseMapPage;
  location(9, 100, 100, true);
  data::pause_map_cursor_x(rdram) = 100.0f;
  data::pause_map_cursor_y(rdram) = 100.0f;
  // The selection has to exist before the first frame, because the input that sets the help runs
  // ahead of the update.
  call::pause_map_update(rdram, page());
  struct Case {
    int32_t progress;
    uint32_t want;
  };
  // A location has three consecutive messages, so location 9 starts 27 on: the title first, then
  // the help below its progress value of 50, then the help from 50 upward.
  for (const Case c : {Case{49, 0x1D00F3u + 27}, Case{50, 0x1D00F4u + 27}, Case{200, 0x1D00F4u + 27}}) {
    rec().save_words[kSaveProgressWord] = c.progress;
    frame(0, 0);
    EXPECT_EQ(data::pause_help_msg(rdram), c.want) << c.progress;
  }
  rec().widths[0x1D00F2 + 27] = 61;
  call::pause_map_draw_title(rdram, 0, 30, 40, 200, 20, 255, 0);
  // The title is centred in the box: (200 - 61) / 2 = 69 in whole pixels, and it sits one pixel
  // below the box's top.
  EXPECT_EQ(rec().texts, (std::vector<Call>{{0x1D00F2 + 27, 30 + 69, 41, 0}}));
  // Nothing selected (the update runs after the input in a frame): no help and no title.
  location(9, 100, 100, false);
  call::pause_map_update(rdram, page());
  frame(0, 0);
  EXPECT_EQ(data::pause_help_msg(rdram), 0u);
  rec().texts.clear();
  call::pause_map_draw_title(rdram, 0, 30, 40, 200, 20, 255, 0);
  EXPECT_TRUE(rec().texts.empty());
  // B leaves the page.
  frame(0, 0, kMenuButtonB);
  EXPECT_EQ(data::pause_page_index(rdram), kPauseTabBar);
  EXPECT_EQ(take_sounds(), std::vector<int32_t>{202});
}

}  // namespace game::testing::pause_map_test

namespace game::testing::pause_map_test {

// Adds what the drawing reads and init would otherwise leave behind: a HUD element number and the
// arrows' table of offsets. The offsets repeat 0 to 3 over 12 entries, so a frame's expected
// offset is its number modulo 4.
class PauseMapDrawingTest : public PauseMapTest {
 protected:
  static constexpr int32_t kX = 10, kY = 20, kW = 288, kH = 150;
  static constexpr guest::addr_t kRoutes = 0x80630000;
  void SetUp() override {
    PauseMapTest::SetUp();
    for (int32_t i = 0; i < 12; ++i)
      data::pause_map_arrow_bob(rdram, i) = i % 4;
    data::pause_map_hud(rdram) = 150;
  }
  void draw() { call::pause_map_draw_contents(rdram, 0, kX, kY, kW, kH, 255, 0); }
  // A route from one location to another in n steps, as the route-step rule lays them
  // out: points at i / (n + 1) of the way, truncated toward zero, as offsets each from
  // the one before.
  void route(int32_t from, int32_t to, uint8_t n, guest::addr_t at) {
    // Reads both locations' coordinates, so they have to be placed before this is called. Offsets
    // are stored as signed bytes, which limits one step to -128 through 127.
    const PauseMapLocation a = pause_map_locations(rdram, from), b = pause_map_locations(rdram, to);
    int32_t px = 0, py = 0;
    for (int32_t i = 1; i <= n; ++i) {
      // Multiplying before dividing keeps the truncation from adding up. From (100, 100) to (140,
      // 60) in 3 steps the points are 10, 20 and 30 across and as far up, stored as three pairs of
      // 10 and -10.
      const int32_t x = i * (b.x() - a.x()) / (n + 1), y = i * (b.y() - a.y()) / (n + 1);
      guest::store<int8_t>(rdram, at + 2u * static_cast<uint32_t>(i - 1), static_cast<int8_t>(x - px));
      guest::store<int8_t>(rdram, at + 2u * static_cast<uint32_t>(i - 1) + 1, static_cast<int8_t>(y - py));
      px = x;
      py = y;
    }
    a.route_target() = static_cast<uint8_t>(to);
    a.route_steps() = n;
    a.route() = at;
  }
  // The map's bands use tile 0 as the markers do, but are 234 pixels wide, so the width of 16
  // tells the two apart. Rectangles and texels are matched by index.
  std::vector<Call> rects_of_tile(int32_t tile) const {
    std::vector<Call> out;
    for (size_t i = 0; i < rec().rects.size(); ++i)
      if (rec().rect_texels[i].a == tile && rec().rects[i].c - rec().rects[i].a == 16)
        out.push_back(rec().rects[i]);
    return out;
  }
};

TEST_F(PauseMapDrawingTest, MapImageBandsFollowTheScroll) {
  data::pause_map_scroll_x(rdram) = -30.7f;
  data::pause_map_scroll_y(rdram) = -100.2f;
  draw();
  // 28 bands of 4 rows, the last of 3, each from the map's scrolled place.
  std::vector<Call> want, want_texels;
  // The view is 111 rows high, so the band at row 108 has only 3 left. The scroll of -30.7, -100.2
  // becomes the texel start 30, 100: negated, with the fraction cut off.
  for (int32_t m = 0; m < 111; m += 4) {
    const int32_t h = m == 108 ? 3 : 4;
    want.push_back({kX + 26, kY + 22 + m, kX + 260, kY + 22 + m + h});
    want_texels.push_back({0, 30, m + 100, 1024});
  }
  // Guards the two ranges below, which take the first 28 entries; the bands are drawn before the
  // markers.
  ASSERT_GE(rec().rects.size(), want.size());
  EXPECT_EQ(std::vector<Call>(rec().rects.begin(), rec().rects.begin() + 28), want);
  EXPECT_EQ(std::vector<Call>(rec().rect_texels.begin(), rec().rect_texels.begin() + 28), want_texels);
}

TEST_F(PauseMapDrawingTest, VisitedLocationsShowMarkersAndTheirRoutesDots) {
  location(2, 100, 100, true);
  location(3, 140, 60, false);
  location(4, 50, 50, false);
  // The start of a route decides whether it shows: the second one leads to a visited location and
  // still stays hidden.
  route(2, 3, 3, kRoutes);       // visited, to an unvisited location: drawn
  route(4, 2, 2, kRoutes + 16);  // from an unvisited location: not drawn
  draw();
  // The top left corner of the map image; markers and dots are 16 pixel squares centred on their
  // map position from there.
  const int32_t ox = kX + 26, oy = kY + 22;
  EXPECT_EQ(rects_of_tile(0), (std::vector<Call>{{ox + 100 - 8, oy + 100 - 8, ox + 100 + 8, oy + 100 + 8}}));
  // Three dots at a quarter, a half and three quarters of the way; none on the ends.
  EXPECT_EQ(rects_of_tile(1), (std::vector<Call>{{ox + 110 - 8, oy + 90 - 8, ox + 110 + 8, oy + 90 + 8},
                                                 {ox + 120 - 8, oy + 80 - 8, ox + 120 + 8, oy + 80 + 8},
                                                 {ox + 130 - 8, oy + 70 - 8, ox + 130 + 8, oy + 70 + 8}}));
}

TEST_F(PauseMapDrawingTest, SelectedMarkerPulsesWithAPeriodOfTwelveFrames) {
  location(2, 100, 100, true);
  location(5, 120, 100, true);
  data::pause_map_selected(rdram) = 5;
  for (uint16_t frame : {0, 1, 7, 11, 12, 13}) {
    SCOPED_TRACE(frame);
    // Rewinding the list keeps the colours of earlier passes out of this one's commands.
    data::display_list_head(rdram) = kList;
    status.step_counter() = frame;
    draw();
    std::vector<uint32_t> prims;
    for (const gbi::Command& c : commands())
      if (c.w0 >> 24 == (gbi::set_prim_color(0u).w0 >> 24))
        prims.push_back(c.w1);
    // The pulse climbs by 10 a frame and falls back to 0 at frame 12. At frame 7 it is 70, which
    // gives red and green 190 and blue 70.
    const uint32_t c = (10u * frame) % 120;
    // The selected marker's colour is set just for that marker, and the plain one follows it
    // again.
    EXPECT_EQ(prims, (std::vector<uint32_t>{0xDC501EFF, 0xE6BEB4FF, (c + 120) << 24 | (c + 120) << 16 | c << 8 | 0xFF,
                                            0xE6BEB4FF}));
  }
}

TEST_F(PauseMapDrawingTest, ArrowsRestAtTheEdgesTheMapCannotScrollPast) {
  data::pause_page_index(rdram) = kPauseMapPage;
  struct Case {
    float sx, sy;
    // An arrow counts as open while the scroll can still move its way: at scroll x 0 the left one
    // is shut, at -86 the right one.
    std::array<bool, 4> open;  // left, right, up, down
  };
  const Case cases[] = {{0.0f, 0.0f, {false, true, false, true}},
                        {-86.0f, -210.0f, {true, false, true, false}},
                        {-40.0f, -100.0f, {true, true, true, true}}};
  for (const Case& c : cases) {
    for (uint16_t frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy << " frame " << frame);
      rec().arrows.clear();
      status.step_counter() = frame;
      data::pause_map_scroll_x(rdram) = c.sx;
      data::pause_map_scroll_y(rdram) = c.sy;
      draw();
      const int32_t b = frame % 4;
      auto bob = [&](int32_t i) { return c.open[static_cast<size_t>(i)] ? b : 0; };
      // Open arrows bob outward from their resting place: at frame 3 the left one is at 36 - 3 =
      // 33. A shut arrow is still drawn, but stays where it is.
      EXPECT_EQ(rec().arrows, (std::vector<Call>{{0, kX + 26 - bob(0), kY + kH / 2 - 8, 0},
                                                 {1, kX + kW - 50 + bob(1), kY + kH / 2 - 8, 0},
                                                 {2, kX + kW / 2 - 8, kY + 24 - bob(2), 0},
                                                 {3, kX + kW / 2 - 8, kY + kH - 44 + bob(3), 0}}));
    }
  }
  // Off the page: no arrows and no cursor.
  data::pause_page_index(rdram) = kPauseStatsPage;
  // Both records still hold the draws made on the page, so they are emptied before the draw that
  // should add nothing.
  rec().arrows.clear();
  rec().cursor.clear();
  draw();
  EXPECT_TRUE(rec().arrows.empty());
  EXPECT_TRUE(rec().cursor.empty());
}

}  // namespace game::testing::pause_map_test
