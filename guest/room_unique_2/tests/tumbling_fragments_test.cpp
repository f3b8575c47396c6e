// Room omo_02's tumbling fragments with its section resident, through the lookup: the
// vertex-radius walk of a display list, and the burst frame by frame (flight, the floor
// touch, the bounce, the rest, the collider, the end). Stand-ins give the models, the
// heap, the random numbers and record the colliders moved and the bounce scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/effects_maps.h"
#include "calls/room_unique_2.h"
#include "calls/script_api.h"
#include "omo_models_fixture.h"
#include "room_unique_2/tumbling_fragments.h"

namespace game {
namespace tumbling_fragments_test {
namespace {

using guest::addr_t;

constexpr addr_t kLists = 0x80320000, kVertices = 0x80322000, kNodes = 0x80324000, kOut = 0x80326000;

std::vector<int> colliders_moved;
int launches = 0;
int32_t random_answer(guest::Rdram, int32_t n) {
  // Spins 0 (10 - 10), vertical speed 10.0, horizontal 6.0, heading 90 (even).
  return n == 20 ? 10 : 0;
}
void collider(guest::Rdram, int16_t id) { colliders_moved.push_back(id); }
ScriptInstance launch(guest::Rdram rdram, int32_t a, int32_t b, int32_t c) {
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  ++launches;
  return ScriptInstance(rdram, 0);
}

class TumblingFragments : public testing::OmoModelsTest {
 protected:
  void SetUp() override {
    OmoModelsTest::SetUp();
    set_up_room(kOmo02Section.value);
    colliders_moved.clear();
    launches = 0;
    using recomp::overlays::replace_function;
    replace_function(call::random_number.address, &guest::entry<&random_answer>);
    replace_function(call::update_collider_from_model.address, &guest::entry<&collider>);
    replace_function(call::launch_builtin_script_3i.address, &guest::entry<&launch>);
  }
  // A vertex at index i of the vertex area.
  void vertex(int i, int16_t x, int16_t y, int16_t z) {
    const addr_t v = kVertices + 16 * i;
    guest::store<int16_t>(rdram, v, x);
    guest::store<int16_t>(rdram, v + 2, y);
    guest::store<int16_t>(rdram, v + 4, z);
  }
  // Commands {w0, w1} from `at`.
  void commands(addr_t at, std::initializer_list<std::pair<uint32_t, uint32_t>> list) {
    for (const auto& [w0, w1] : list) {
      guest::store<uint32_t>(rdram, at, w0);
      guest::store<uint32_t>(rdram, at + 4, w1);
      at += 8;
    }
  }
  static uint32_t load_vertices(int count) { return 0x01000000u | static_cast<uint32_t>(count) << 12; }
  int32_t radius(addr_t list) {
    guest::store<int32_t>(rdram, kOut, 1234);
    guest::call_pointer<void(addr_t, addr_t)>(rdram, call::omo_02_find_max_vertex_radius.address, list, kOut);
    return guest::load<int32_t>(rdram, kOut);
  }
  // Twelve fragments, models 30..41 on colliders 0x1000 + 50..61, all at (0, 0, 0) with a
  // display list whose one vertex lies `rest` from the origin.
  void place_fragments(int16_t rest) {
    vertex(0, rest, 0, 0);
    commands(kLists, {{load_vertices(1), kVertices}, {0xDF000000, 0}});
    guest::store<uint32_t>(rdram, kNodes + 0x40, kLists);  // the display data's list
    guest::store<uint32_t>(rdram, kNodes + 4, kNodes + 0x40);
    for (int k = 0; k < kFragments; ++k) {
      data::omo_02_fragment_models(rdram, k) = 30 + k;
      data::omo_02_fragment_colliders(rdram, k) = 0x10000 + 50 + k;
      const Model m = model(30 + k);
      m.center().set(0.0f, 0.0f, 0.0f);
      guest::store<uint32_t>(rdram, m.address() + 8, kNodes);
      set_translation(m.transform(), 1.0f, 2.0f, 3.0f);
    }
  }
  int32_t scatter(bool initial) { return call_script(call::omo_02_ScatterFragments.address, initial); }
};

TEST_F(TumblingFragments, RadiusIsTheFarthestVertexOfTheLastLoadInWalkOrder) {
  // A nested list loading (3, 4, 0) and (0, 0, 12): 5 and 12; then (6, 8, 0) and (1, 1, 1):
  // 10 and 1.73; a load of none gives -1; (7, 7, 7) is 12.12, truncated to 12.
  vertex(0, 3, 4, 0), vertex(1, 0, 0, 12), vertex(2, 6, 8, 0), vertex(3, 1, 1, 1), vertex(4, 7, 7, 7);
  const addr_t nested = kLists + 0x100, last = kLists + 0x200, empty = kLists + 0x300, diag = kLists + 0x400;
  commands(nested, {{load_vertices(2), kVertices}, {0xDF000000, 0}});
  commands(kLists, {{0xDE000000, nested}, {load_vertices(2), kVertices + 32}, {0xDF000000, 0}});
  EXPECT_EQ(radius(kLists), 10);
  commands(last, {{load_vertices(2), kVertices + 32}, {0xE7000000, 0}, {0xDE010000, nested}, {0xDF000000, 0}});
  EXPECT_EQ(radius(last), 12);
  commands(empty, {{load_vertices(0), kVertices}, {0xDF000000, 0}});
  EXPECT_EQ(radius(empty), -1);
  commands(diag, {{load_vertices(1), kVertices + 64}, {0xDF000000, 0}});
  EXPECT_EQ(radius(diag), 12);
}

TEST_F(TumblingFragments, ARestAboveTheStartIsReachedOnTheFirstFallingFrame) {
  // Speed 10 less 0.8 a frame: 9.2, 8.4, ..., 0.4 on frame 12, -0.4 on frame 13, the first
  // that falls; y' = 57.2 there is below the rest height 100, so y jumps to 100 and the
  // bounce 0.28 is below 1: at rest. Frame 14 moves the colliders and ends the burst.
  place_fragments(100);
  EXPECT_EQ(scatter(true), 0);
  EXPECT_EQ(allocations, std::vector<uint32_t>{1680});
  const FragmentRecord f = fragment(rdram, kBlock, 0);
  EXPECT_EQ(f.rest_height(), 100);
  EXPECT_EQ(f.heading(), 90.0f);
  EXPECT_EQ(f.horizontal_speed(), 6.0f);
  EXPECT_NEAR(f.vertical_speed(), 9.2f, 1e-5f);
  for (int frame = 2; frame <= 12; ++frame)
    EXPECT_EQ(scatter(false), 0);
  EXPECT_NEAR(f.pos().y(), 57.6f, 1e-3f);
  EXPECT_EQ(launches, 0);
  EXPECT_EQ(scatter(false), 0);
  EXPECT_EQ(f.pos().y(), 100.0f);
  EXPECT_NEAR(f.vertical_speed(), 0.28f, 1e-4f);
  EXPECT_EQ(f.state(), kFragmentResting);
  EXPECT_EQ(launches, 6);  // fragments 1, 3, ..., 11
  EXPECT_TRUE(colliders_moved.empty());
  // The model's matrix is its saved one moved by (pos - start): x 13 x 6 = 78.
  EXPECT_NEAR(model(30).transform().m(3, 0), 1.0f + 78.0f, 0.05f);
  EXPECT_EQ(model(30).transform().m(3, 1), 102.0f);
  EXPECT_EQ(model(30).flags() & 0x1400, 0x1400);
  EXPECT_TRUE(frees.empty());
  EXPECT_EQ(scatter(false), 2);
  EXPECT_EQ(frees, std::vector<guest::addr_t>{kBlock});
  EXPECT_EQ(colliders_moved, (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}));
  EXPECT_EQ(f.state(), kFragmentDone);
}

TEST_F(TumblingFragments, BouncesUntilTheSpeedDropsBelowOne) {
  // Worked frame by frame in single precision: fall, touch at y' < 5, bounce at -0.7 times
  // the speed, stop when the bounce is below 1.
  place_fragments(5);
  float y = 0.0f, v = 10.0f;
  int frames = 0, touches = 0;
  bool resting = false;
  while (!resting) {
    ++frames;
    v -= 0.8f;
    const float next = y + v;
    y = next;
    if (!(v > 0.0f) && next < 5.0f) {
      ++touches;
      v = v * -0.7f;
      y = 5.0f;
      resting = v < 1.0f;
    }
  }
  ASSERT_GT(touches, 2);
  EXPECT_EQ(scatter(true), 0);
  for (int frame = 2; frame <= frames; ++frame)
    ASSERT_EQ(scatter(false), 0) << frame;
  const FragmentRecord f = fragment(rdram, kBlock, 7);
  EXPECT_EQ(f.state(), kFragmentResting);
  EXPECT_EQ(f.pos().y(), 5.0f);
  EXPECT_EQ(launches, 6 * touches);
  EXPECT_EQ(scatter(false), 2);
  EXPECT_EQ(script().scratch(1).get(), 12u);
}

}  // namespace
}  // namespace tumbling_fragments_test
}  // namespace game
