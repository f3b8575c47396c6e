// Room s336's rippling surface with its section in: the heights of a table of vertices,
// the draw callback's list and time, and the height query's script word. The x factors
// are 0 so that, with the time 0 and z 0, the wave's sine is 0; the vertex copy stands
// in.

#include <gtest/gtest.h>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/room_unique_1.h"
#include "data/room_unique_1.h"
#include "entities_models/vertex_copies.h"
#include "game_data/list_vertex.h"
#include "game_data/player_record.h"
#include "room_test.h"
#include "room_unique_1/room_s336.h"

namespace game {
namespace room_s336_test {
namespace {

constexpr guest::addr_t kSource = 0x80340000, kCopy = 0x80341000, kCopyList = 0x80342000;
int32_t copy_count = 0;
void copy_get(guest::Rdram rdram, int32_t slot, guest::addr_t source, guest::addr_t copy, guest::addr_t count) {
  EXPECT_EQ(slot, 1);
  guest::store<uint32_t>(rdram, source, kSource);
  guest::store<uint32_t>(rdram, copy, kCopy);
  guest::store<int32_t>(rdram, count, copy_count);
}
guest::addr_t copy_flip(guest::Rdram, int32_t slot) {
  EXPECT_EQ(slot, 1);
  return kCopyList;
}
float half(guest::Rdram, float) { return 0.5f; }

class RoomS336Ripple : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bring_in(kRoomS336Section.value);
    data::room_s336_vertex_x_factor(rdram) = 0.0;
    data::room_s336_query_x_factor(rdram) = 0.0;
    using recomp::overlays::replace_function;
    replace_function(call::model_vertex_copy_get.address, &guest::entry<&copy_get>);
    replace_function(call::model_vertex_copy_flip.address, &guest::entry<&copy_flip>);
  }
  void vertex(uint32_t i, int16_t x, int16_t source_y, int16_t z) {
    ListVertex(rdram, kSource + 16 * i).y() = source_y;
    const ListVertex to(rdram, kCopy + 16 * i);
    to.x() = x;
    to.y() = 999;
    to.z() = z;
  }
  int16_t copied_y(uint32_t i) const { return ListVertex(rdram, kCopy + 16 * i).y(); }
};

TEST_F(RoomS336Ripple, HeightsRiseWithTheWaveAndTheDistanceAndFadeAlongX) {
  // Sine 0: the wave gives trunc(0 x 2 + 2) = 2, plus half the damping
  // min((dx^2 + dz^2) / 100, 10); the fade is 100 below x 100, 200 - x to 200, 0 beyond.
  struct Case {
    int16_t x, y, z;
    float player_x, player_z;
    int16_t want;
  };
  const Case cases[] = {
      {50, 10, 0, 1000.0f, 1000.0f, 10 + 7},   // far: 2 + 10 / 2
      {150, 10, 0, 1000.0f, 1000.0f, 10 + 3},  // 50 x 7 / 100
      {199, -4, 0, 1000.0f, 1000.0f, -4},      // 1 x 7 / 100
      {250, 10, 0, 1000.0f, 1000.0f, 10},      // beyond 200: the source height
      {50, 10, 0, 50.0f, 0.0f, 12},            // the player on it: the wave alone
      {50, 10, 0, 30.0f, 0.0f, 14},            // 400 / 100 = 4, half of it 2
      {50, 10, 0, 28.0f, 0.0f, 14},            // 484 / 100 = 4
  };
  for (const Case& c : cases) {
    player_record(rdram).pos_x() = c.player_x;
    player_record(rdram).pos_z() = c.player_z;
    vertex(0, c.x, c.y, c.z);
    call::room_s336_ripple_vertices(rdram, kSource, kCopy, 1, 0);
    EXPECT_EQ(copied_y(0), c.want) << c.x << " " << c.player_x;
  }
  vertex(0, 50, 10, 0);
  call::room_s336_ripple_vertices(rdram, kSource, kCopy, 0, 0);
  EXPECT_EQ(copied_y(0), 999);
}

TEST_F(RoomS336Ripple, TheDrawCallsTheCopysListAndMovesTheTime) {
  player_record(rdram).pos_x() = 1000.0f;
  copy_count = 2;
  vertex(0, 50, 0, 0);
  vertex(1, 300, 5, 0);
  data::room_s336_wave_time(rdram) = 65530;
  // A sine of 0.5 at this time: trunc(0.5 x 2 + 2) + 10 / 2 = 8.
  recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&half>);
  guest::call_pointer<void()>(rdram, call::room_s336_draw_ripple_model.address);
  EXPECT_EQ(copied_y(0), 8);
  EXPECT_EQ(copied_y(1), 5);
  EXPECT_EQ(commands(), (std::vector<gbi::Command>{{0xDE000000, kCopyList}}));
  EXPECT_EQ(data::room_s336_wave_time(rdram), 4);  // 65540 wrapped
  // With no vertices the list is still called and the time moves.
  copy_count = 0;
  guest::call_pointer<void()>(rdram, call::room_s336_draw_ripple_model.address);
  EXPECT_EQ(commands().size(), 2u);
  EXPECT_EQ(data::room_s336_wave_time(rdram), 14);
}

TEST_F(RoomS336Ripple, TheQueryGivesTheWaveAsAScriptFloat) {
  // Beyond x 200 the fade is 0: the word for 0.0.
  script.localWords(0) = 250;
  script.localWords(2) = 0;
  EXPECT_EQ(run_native(call::room_s336_GetRippleHeight.address), 2);
  EXPECT_EQ(script.localWords(0), -230000000);
  // At x 150 the fade is 50: 50 x (2 x 0.5) / 100 = 0.5, 512 above the word for 0.
  recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&half>);
  script.localWords(0) = 150;
  run_native(call::room_s336_GetRippleHeight.address);
  EXPECT_EQ(script.localWords(0), -230000000 + 512);
  // Below x 100 the fade stays 100: 1.0, 1024 above (in steps of 16).
  script.localWords(0) = -40;
  run_native(call::room_s336_GetRippleHeight.address);
  EXPECT_EQ(script.localWords(0), -230000000 + 1024);
}

}  // namespace
}  // namespace room_s336_test
}  // namespace game
