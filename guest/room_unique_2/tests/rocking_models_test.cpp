// The omo rooms' rocking models with each room's section resident, through the lookup:
// the swing and lift of the model's matrix, the middle sound of the first model only,
// and each room's sine. Stand-ins give the models and the heap and record the sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calls/boot_core.h"
#include "calls/room_unique_2.h"
#include "omo_models_fixture.h"
#include "room_unique_2/rocking_models.h"

namespace game {
namespace rocking_models_test {
namespace {

std::vector<float> radian_sines;
float recorded_sine(guest::Rdram, float angle) {
  radian_sines.push_back(angle);
  return static_cast<float>(std::sin(static_cast<double>(angle)));
}

class RockingModels : public testing::OmoModelsTest {
 protected:
  void place(int32_t id, float x, float z) {
    const Model m = model(id);
    m.center().set(x, 50.0f, z);
  }
};

TEST_F(RockingModels, FirstFrameSwingsAndLiftsAboutThePivot) {
  set_up_room(kOmo01Section.value);
  data::omo_01_rocking_models(rdram, 0) = 7;
  data::omo_01_rocking_models(rdram, 1) = 8;
  place(7, 100.0f, -20.0f);
  place(8, 40.0f, 0.0f);
  EXPECT_EQ(call_script(call::omo_01_RockModels.address, true), 0);
  EXPECT_EQ(allocations, std::vector<uint32_t>{48});
  const RockerRecord r(rdram, kBlock);
  EXPECT_EQ(r.phase(), 3.5f);
  EXPECT_EQ(r.phase_speed(), 3.5f);
  EXPECT_EQ(r.model_id(), 7);
  // a = 20 sin 3.5 = 1.2209 degrees, lift a^2 / 90 = 0.01656: the translation row is
  // (-100, 0, 20) turned by a, plus (100, 0.01656, -20).
  const double a = 20.0 * std::sin(3.5 * std::numbers::pi / 180.0), ra = a * std::numbers::pi / 180.0;
  const FloatMatrix m = model(7).transform();
  EXPECT_NEAR(m.m(3, 0), -100.0 * std::cos(ra) + 100.0, 2e-3);
  // (the game's sine steps a 4096th of a turn: near 0 it reads up to 0.0015 low)
  EXPECT_NEAR(std::fabs(m.m(3, 1) - a * a / 90.0), 100.0 * std::sin(ra), 0.16);
  EXPECT_NEAR(m.m(3, 2), 0.0f, 1e-4f);
  EXPECT_NEAR(m.m(0, 0), std::cos(ra), 1e-3);
  EXPECT_EQ(model(7).flags() & 0x1400, 0x1400);
  EXPECT_EQ(model(8).flags() & 0x1400, 0x1400);
  EXPECT_TRUE(sounds.empty());  // from 0.0 to a positive angle: one side
}

TEST_F(RockingModels, TheFirstModelSoundsTwiceASwing) {
  // Phases 3.5 n: the sine turns negative at 182 (frame 52) and positive again once the
  // phase wraps past 360 to 0.5 (frame 103).
  struct Room {
    size_t section;
    uint32_t function;
    guest::addr_t table;
    int models;
    float x, y, z;
  };
  for (const Room room : {Room{kOmo01Section.value, call::omo_01_RockModels.address,
                               guest::data_address(data::omo_01_rocking_models), 2, -185.0f, 0.0f, 160.0f},
                          Room{kOmo02Section.value, call::omo_02_RockModels.address,
                               guest::data_address(data::omo_02_rocking_models), 2, -706.0f, 0.0f, 102.0f},
                          Room{kOmo13Section.value, call::omo_13_RockModel.address,
                               guest::data_address(data::omo_13_rocking_model), 1, -320.0f, 0.0f, 95.0f}}) {
    set_up_room(room.section);
    for (int i = 0; i < room.models; ++i) {
      guest::store<int32_t>(rdram, room.table + 4 * i, 3 + i);
      place(3 + i, 10.0f, 10.0f);
    }
    std::vector<int> frames;
    for (int frame = 1; frame <= 110; ++frame) {
      call_script(room.function, frame == 1);
      if (sounds.size() > frames.size())
        frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{52, 103})) << room.section;
    for (const testing::OmoSound& s : sounds) {
      EXPECT_EQ(s.id, 470);
      EXPECT_EQ(s.flags, 0u);
      EXPECT_EQ(s.x, room.x);
      EXPECT_EQ(s.y, room.y);
      EXPECT_EQ(s.z, room.z);
    }
    EXPECT_EQ(allocations, std::vector<uint32_t>{24u * room.models});
  }
}

TEST_F(RockingModels, RadianRoomsTakeThePhaseTimesThreePointOneFour) {
  set_up_room(kOmo02Section.value);
  data::omo_02_rocking_models(rdram, 0) = 3;
  data::omo_02_rocking_models(rdram, 1) = 4;
  radian_sines.clear();
  recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&recorded_sine>);
  call_script(call::omo_02_RockModels.address, true);
  call_script(call::omo_02_RockModels.address, false);
  // 3.14, not pi, in single precision; the second model swings in phase. Every other
  // sine is the rotation's own.
  const float first = 3.5f * 3.14f / 180.0f, second = 7.0f * 3.14f / 180.0f;
  ASSERT_EQ(radian_sines.size(), 8u);
  EXPECT_EQ(radian_sines[0], first);
  EXPECT_EQ(radian_sines[2], first);
  EXPECT_EQ(radian_sines[4], second);
  EXPECT_EQ(radian_sines[6], second);
}

}  // namespace
}  // namespace rocking_models_test
}  // namespace game
