// Rooms omo_09 and omo_x674's shadows that follow models, each room's section resident,
// through the lookup. Stand-ins make the shadows at test addresses, find the ground and
// scale by height, recording what they are handed.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entities_models.h"
#include "calls/room_unique_2.h"
#include "game_data/shadows.h"
#include "omo_models_fixture.h"
#include "room_unique_2/model_shadows.h"

namespace game {
namespace model_shadows_test {
namespace {

using guest::addr_t;

// One scenario runs for both rooms: a first call that makes the shadows and places them, then a
// second that places them again. Shadow ids tie the pieces together: create hands them out from
// 40, shadow_at turns them into addresses from kShadows, and the room function keeps them in its
// allocated block. The made and scaled_by lists gather what was asked for, and must be emptied
// before each room.
constexpr addr_t kShadows = 0x80330000;

struct Made {
  int32_t kind;
  float x, y, z;
};
std::vector<Made> made;
std::vector<float> scaled_by;

// The id comes from the list's length after the push, so the first shadow is 40 and the fourth 43.
int32_t create(guest::Rdram, int32_t kind, float x, float y, float z) {
  made.push_back({kind, x, y, z});
  return 40 + static_cast<int32_t>(made.size()) - 1;
}
// Id 40 maps to kShadows itself and 41 lies one kSize further, so the test can reach a shadow
// before it has been made.
Shadow shadow_at(guest::Rdram rdram, int32_t id) { return Shadow(rdram, kShadows + Shadow::kSize * (id - 40)); }
// The ground lies 30 below each point, tilted (5, -7); the depth handed in is reported back.
int32_t ground(guest::Rdram rdram, addr_t, addr_t y, addr_t, addr_t tilt_x, addr_t tilt_z, addr_t depth) {
  // The caller must load the depth with 1000 before the search, as the same word carries the
  // result back.
  EXPECT_EQ(guest::load<float>(rdram, depth), 1000.0f);
  guest::store<float>(rdram, y, guest::load<float>(rdram, y) - 30.0f);
  guest::store<float>(rdram, tilt_x, 5.0f);
  guest::store<float>(rdram, tilt_z, -7.0f);
  guest::store<float>(rdram, depth, 30.0f);
  return 1;
}
// Three different factors make it visible which axes the room function widens afterwards.
void scale(guest::Rdram, Shadow shadow, float height) {
  scaled_by.push_back(height);
  shadow.scale().set(0.5f, 0.25f, 0.75f);
}

class ModelShadows : public testing::OmoModelsTest {
 protected:
  void SetUp() override {
    OmoModelsTest::SetUp();
    made.clear();
    scaled_by.clear();
  }
  void stand_ins() {
    using recomp::overlays::replace_function;
    replace_function(call::create_shadow_type.address, &guest::entry<&create>);
    replace_function(call::shadow_lookup.address, &guest::entry<&shadow_at>);
    replace_function(call::shadow_find_ground.address, &guest::entry<&ground>);
    replace_function(call::shadow_scale_by_height.address, &guest::entry<&scale>);
  }
};

TEST_F(ModelShadows, EachRoomsShadowsAreMadeBelowAndPlacedOnTheGround) {
  struct Room {
    size_t section;
    uint32_t function;
    addr_t table;
    int shadows, kind;
    float spread;
  };
  for (const Room room : {Room{kOmo09Section.value, call::omo_09_UpdateModelShadows.address,
                               guest::data_address(data::omo_09_shadow_models), 4, 1, 1.3f},
                          Room{kOmoX674Section.value, call::omo_x674_UpdateModelShadows.address,
                               guest::data_address(data::omo_x674_shadow_models), 8, 0, 3.0f}}) {
    set_up_room(room.section);
    stand_ins();
    // Ids follow from the length of made: with the first room's four entries left in, the second
    // room's ids would start at 44 and miss the shadows prepared below.
    made.clear();
    scaled_by.clear();
    for (int i = 0; i < room.shadows; ++i) {
      guest::store<int32_t>(rdram, room.table + 4 * i, 60 + i);
      model(60 + i).center().set(10.0f * i, 200.0f, -5.0f);
      // A leftover turn of 99 shows that placing really writes 0 to the y rotation.
      shadow_at(rdram, 40 + i).rotation().y() = 99.0f;
    }
    EXPECT_EQ(call_script(room.function, true), 0);
    // A single block holds one 4-byte id per shadow: 16 bytes for four shadows, 32 for eight.
    EXPECT_EQ(allocations, std::vector<uint32_t>{4u * room.shadows});
    ASSERT_EQ(made.size(), static_cast<size_t>(room.shadows));
    for (int i = 0; i < room.shadows; ++i) {
      EXPECT_EQ(made[i].kind, room.kind);
      EXPECT_EQ(made[i].x, 10.0f * i);
      EXPECT_EQ(made[i].y, 100.0f);  // 100 below the centre
      EXPECT_EQ(guest::load<int32_t>(rdram, kBlock + 4 * i), 40 + i);
      const Shadow s = shadow_at(rdram, 40 + i);
      EXPECT_EQ(s.pos().x(), 10.0f * i);
      // The ground answer is 30 below the height handed in, so 170 means the search began at the
      // centre's 200 and not at the creation height of 100.
      EXPECT_EQ(s.pos().y(), 170.0f);
      EXPECT_EQ(s.pos().z(), -5.0f);
      EXPECT_EQ(s.rotation().x(), 5.0f);
      EXPECT_EQ(s.rotation().y(), 0.0f);
      EXPECT_EQ(s.rotation().z(), -7.0f);
      // The spread multiplies x and z after the scaling by height: 0.5 x 1.3 = 0.65 in the first
      // room and 0.5 x 3 = 1.5 in the second, while y keeps 0.25.
      EXPECT_EQ(s.scale().x(), 0.5f * room.spread);
      EXPECT_EQ(s.scale().y(), 0.25f);
      EXPECT_EQ(s.scale().z(), 0.75f * room.spread);
    }
    EXPECT_EQ(scaled_by, std::vector<float>(room.shadows, 30.0f));
    // Later frames only place them.
    EXPECT_EQ(call_script(room.function, false), 0);
    EXPECT_EQ(made.size(), static_cast<size_t>(room.shadows));
    // The second call scales each shadow once more, which doubles this count while made stays the
    // same.
    EXPECT_EQ(scaled_by.size(), 2u * room.shadows);
  }
}

}  // namespace
}  // namespace model_shadows_test
}  // namespace game
