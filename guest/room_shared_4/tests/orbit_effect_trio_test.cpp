// The orbiting effect trio: each copy, called through the lookup with its section
// resident, places the three instances of array elements 3 to 5 on the ellipse of the
// countdown, turned with the current camera's yaw, hands them the last counts and frees
// them (a stand-in) on the 181st call.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/effects_maps.h"
#include "game_data/camera.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/orbit_effect_trio.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace orbit_effect_trio_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArray = 0x80381100, kEffects = 0x80390000;
constexpr int32_t kUntouched = 0x5A5A;

std::vector<uint32_t> freed;
void free_stand_in(uint8_t*, recomp_context* ctx) { freed.push_back(static_cast<uint32_t>(ctx->r4)); }

addr_t effect_at(int i) { return kEffects + 0x100 * static_cast<addr_t>(i); }

class OrbitEffectTrioTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::free_effect_instance.address, free_stand_in);
    freed.clear();
    script.arrayAddress() = kArray;
    for (int i = 0; i < 3; ++i) {
      EffectObject(rdram, effect_at(i)).data() = effect_at(i) + 0x80;
      guest::store<uint32_t>(rdram, kArray + 4 * static_cast<addr_t>(3 + i), effect_at(i));
      data(i).countdown() = kUntouched;
    }
    data::current_camera_id(rdram) = 1;
  }
  OrbitedEffectData data(int i) { return OrbitedEffectData(rdram, effect_at(i) + 0x80); }
  int32_t run(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  void expect_place(int i, float x, float y, float z, const std::string& where) {
    EXPECT_NEAR(data(i).place().x(), x, 0.05f) << where << " instance " << i;
    EXPECT_NEAR(data(i).place().y(), y, 0.05f) << where << " instance " << i;
    EXPECT_NEAR(data(i).place().z(), z, 0.05f) << where << " instance " << i;
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(OrbitEffectTrioTest, EachCopyOrbitsTheThreeForOneHundredEightyOneCallsAndFreesThem) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kOrbitEffectTrioCopies);
    for (const auto& row : kOrbitEffectTrioCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&OrbitEffectTrio>(row, sections, kOrbitEffectTrioSize));
      for (int i = 0; i < 3; ++i)
        data(i).countdown() = kUntouched;
      freed.clear();
      for (int n = 1; n <= 181; ++n) {
        const std::string call = where + " call " + std::to_string(n);
        // Camera 1 is current; the first call is looked at with yaw 0 and with yaw 90.
        cameras(rdram, 1).yaw() = 0.0f;
        EXPECT_EQ(run(row.address, n == 1), n == 181 ? kScriptDoneGoOn : kScriptBlocked) << call;
        if (n == 1) {
          // Countdown 180: rx = ry = 10, phase 1800 (a whole number of turns).
          expect_place(0, 0.0f, 10.0f, 0.0f, call);
          expect_place(1, -8.660f, -5.0f, 0.0f, call);
          expect_place(2, 8.660f, -5.0f, 0.0f, call);
        }
        if (n == 91) {
          // Countdown 90: rx = 20, ry = 35, phase 900 (half a turn).
          expect_place(0, 0.0f, -35.0f, 0.0f, call);
          expect_place(1, 30.311f, 17.5f, 0.0f, call);
        }
        // The counts from 15 down on calls 165 to 181, -1 on the last.
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(data(i).countdown(), n < 165 ? kUntouched : 180 - n) << call << " instance " << i;
        if (n < 181) {
          EXPECT_TRUE(freed.empty()) << call;
        }
      }
      EXPECT_EQ(freed, (std::vector<uint32_t>{effect_at(0), effect_at(1), effect_at(2)})) << where;
    }
  });
}

TEST_F(OrbitEffectTrioTest, ThePlaneTurnsWithTheCurrentCamerasYaw) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kOrbitEffectTrioCopies[0];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kOrbitEffectTrioCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    cameras(rdram, 0).yaw() = 0.0f;
    cameras(rdram, 1).yaw() = 90.0f;
    EXPECT_EQ(run(row.address, true), kScriptBlocked);
    expect_place(0, 0.0f, 10.0f, 0.0f, "yaw 90");
    expect_place(1, 0.0f, -5.0f, -8.660f, "yaw 90");
    expect_place(2, 0.0f, -5.0f, 8.660f, "yaw 90");
  });
}

}  // namespace
}  // namespace orbit_effect_trio_test
}  // namespace game
