// Room pra_x653 with its section resident: the morph's shapes by room variable 0, its
// commands and buffer flips, and the blend's rounding and extrapolation worked out by
// hand. Stand-ins hand out the three vertex copies and the flip.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "game_data/display_list.h"
#include "game_data/list_vertex.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/pra_x653_mesh_morph.h"

namespace game {
namespace pra_x653_mesh_morph_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80320000, kShapes = 0x80330000, kDrawn = 0x80338000, kDrawnList = 0x80339000;
constexpr int32_t kVertices = 2, kEntry = 2;

std::vector<int32_t> flips;
// Record r's source is at kShapes + 0x100 (r - 6); record 6 draws into kDrawn.
void vertex_copy(guest::Rdram rdram, int32_t record, addr_t source, addr_t current, addr_t count) {
  EXPECT_GE(record, 3 * kEntry);
  EXPECT_LE(record, 3 * kEntry + 2);
  guest::store<uint32_t>(rdram, source, kShapes + 0x100 * static_cast<addr_t>(record - 3 * kEntry));
  guest::store<uint32_t>(rdram, current, kDrawn);
  guest::store<int32_t>(rdram, count, kVertices);
}
addr_t flip(guest::Rdram, int32_t record) {
  flips.push_back(record);
  return kDrawnList;
}

class PraX653Morph : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kPraX653Section.value));
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::model_vertex_copy_get.address, &guest::entry<&vertex_copy>);
    replace_function(call::model_vertex_copy_flip.address, &guest::entry<&flip>);
    data::contextWordsPointer(rdram) = data::kFieldContextWords;
    flips.clear();
    // Vertex 0 of the middle (record 6), start (7) and end (8) shapes: x 0 / -255 / 510,
    // y 100 / 100 / 100, z -1 / 0 / 254, s 10 / 265 / 520, t 0 / 0 / 0.
    shape(0, 0, 0, 100, -1, 10);
    shape(1, 0, -255, 100, 0, 265);
    shape(2, 0, 510, 100, 254, 520);
    for (int r = 0; r < 3; ++r)
      shape(r, 1, static_cast<int16_t>(7 * r), 0, 0, 0);
    ListVertex(rdram, kDrawn).flag() = 0xBEEF;
  }
  void shape(int r, int k, int16_t x, int16_t y, int16_t z, int16_t s) {
    const ListVertex v = ListVertex(rdram, kShapes + 0x100 * static_cast<addr_t>(r)).at(k);
    v.x() = x;
    v.y() = y;
    v.z() = z;
    v.s() = s;
    v.t() = 0;
  }
  std::vector<int16_t> drawn(int k) {
    const ListVertex v = ListVertex(rdram, kDrawn).at(k);
    return {v.x(), v.y(), v.z(), v.s()};
  }
  void frame(int32_t w) {
    guest::store<int32_t>(rdram, data::kFieldContextWords, w);
    data::display_list_head(rdram) = kList;
    flips.clear();
    guest::call_pointer<void(int32_t)>(rdram, call::pra_x653_build_morph_gfx.address, kEntry);
  }
  bool appended() { return data::display_list_head(rdram) == kList + 8; }
};

TEST_F(PraX653Morph, TheRoomVariableMorphsStartToMiddleToEnd) {
  struct Case {
    int32_t w;
    std::vector<int16_t> vertex;  // x, y, z, s of vertex 0
    bool drawn;
  };
  const Case cases[] = {
      {0, {-255, 100, 0, 265}, false},    // the start shape, not drawn
      {51, {-204, 100, 0, 214}, true},    // (-255 204 + 0) / 255 = -204; z (0 + -1 51) / 255 = 0
      {255, {0, 100, -1, 10}, true},      // the middle exactly
      {256, {0, 100, -1, 10}, true},      // the middle again
      {511, {510, 100, 254, 520}, true},  // the end exactly
  };
  for (const Case& c : cases) {
    frame(c.w);
    EXPECT_EQ(drawn(0), c.vertex) << c.w;
    EXPECT_EQ(appended(), c.drawn) << c.w;
    EXPECT_EQ(flips, c.drawn ? std::vector<int32_t>{6} : std::vector<int32_t>{}) << c.w;
  }
  frame(300);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList), 0xDE000000u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4), kDrawnList);
  EXPECT_EQ(drawn(1)[0], 2);                                  // the middle (0) to the end (14) at 44: 616 / 255 = 2.4
  EXPECT_EQ(ListVertex(rdram, kDrawn).flag().get(), 0xBEEF);  // not written
}

TEST_F(PraX653Morph, ABlendBeyond255ExtrapolatesPositionsOnly) {
  // From the start to the middle at 300: x (-255 (-45) + 0) / 255 = 45, s held at the
  // middle's 10; z (0 + -1 300) / 255 = -1.
  guest::call_pointer<void(addr_t, addr_t, addr_t, int32_t, int32_t)>(rdram, call::pra_x653_blend_vertices.address,
                                                                      kShapes + 0x100, kShapes, kDrawn, 1, 300);
  EXPECT_EQ(drawn(0), (std::vector<int16_t>{45, 100, -1, 10}));
}

}  // namespace
}  // namespace pra_x653_mesh_morph_test
}  // namespace game
