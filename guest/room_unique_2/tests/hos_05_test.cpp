// Room hos_05's fade and camera easing through the lookup with the room resident: the
// overlay calls recorded, the view pitch worked out call by call from the easing's rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "game_data/camera.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "room_unique_2/hos_05.h"

namespace game {
namespace hos_05_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kCurrent = 0x80330000, kPrevious = 0x80330100;

std::vector<std::string> overlay;
// The amount is cut to a whole number for the log, so 225.0 reads "225" and a fractional part
// would not show.
void back(guest::Rdram, int32_t type, float amount) {
  overlay.push_back("back " + std::to_string(type) + " " + std::to_string(static_cast<int>(amount)));
}
void rgb(guest::Rdram, int32_t which, int32_t r, int32_t g, int32_t b) {
  overlay.push_back("rgb " + std::to_string(which) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
                    std::to_string(b));
}

class Hos05 : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kHos05RoomSection.value));
    recomp::overlays::replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
    recomp::overlays::replace_function(call::screen_overlay_set_rgb.address, &guest::entry<&rgb>);
    overlay.clear();
  }
  // Calls the native by its guest address, as a script would. `initial` is true on the first call
  // of a run, and the native keeps its progress between calls in the script instance or its room's
  // data.
  int32_t run_native(addr_t native, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), initial);
  }
};

TEST_F(Hos05, TheBackOverlayFadesFrom255ByTwentyFiveAndGoesOffOnTheEleventhCall) {
  std::vector<std::string> want;
  // The first amount is 255 rather than 250; from the second call on it is a multiple of 25, from
  // 9 x 25 = 225 down to 1 x 25. Each call logs two entries, so eleven calls give 22.
  for (const int amount : {255, 225, 200, 175, 150, 125, 100, 75, 50, 25})
    want.insert(want.end(), {"back 1 " + std::to_string(amount), "rgb 1 250 250 250"});
  want.insert(want.end(), {"back 0 0", "rgb 1 250 250 250"});
  std::vector<int32_t> results;
  for (int call = 0; call < 11; ++call)
    results.push_back(run_native(call::hos_05_FadeBackOverlay.address, call == 0));
  EXPECT_EQ(overlay, want);
  EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
}

// With K = 0.03125: call e subtracts 1 - e/32 from the pitch (in double precision, then
// stored as a float), so after 40 calls the pitch has lost 40 - (1 + ... + 40) / 32 =
// 40 - 25.625 = 14.375.
TEST_F(Hos05, TheEasingWorksOnTheCurrentElsePreviousSettingsAndCountsFortyCalls) {
  // 1/32 is exact in binary, and so is each pitch reached from 20, which is why the results can be
  // compared with EXPECT_EQ instead of a tolerance.
  data::hos_05_camera_ease_factor(rdram) = 0.03125;
  struct Case {
    const char* name;
    int32_t current, previous;
    addr_t eased;
  };
  // The first case fills both pointers to show that current wins. The last has neither, yet must
  // still count forty calls and end with 2.
  const Case cases[] = {{"current", static_cast<int32_t>(kCurrent), static_cast<int32_t>(kPrevious), kCurrent},
                        {"previous", 0, static_cast<int32_t>(kPrevious), kPrevious},
                        {"neither", 0, 0, 0}};
  for (const Case& c : cases) {
    // Both pitches are reset for each case, so the settings that are not eased can be checked to
    // still hold 20 at the end.
    CameraZoneSettings(rdram, kCurrent).view_pitch() = 20.0f;
    CameraZoneSettings(rdram, kPrevious).view_pitch() = 20.0f;
    cameras(rdram, 0).current_settings() = c.current;
    cameras(rdram, 0).previous_settings() = c.previous;
    float want = 20.0f;
    for (int e = 1; e <= 40; ++e) {
      EXPECT_EQ(run_native(call::hos_05_EaseCameraControl.address, e == 1), e == 40 ? 2 : 0) << c.name << e;
      // Repeats the rounding order: subtract in double, then narrow to float. The step changes
      // sign after call 32, so the pitch falls to 4.5 and then climbs again; call 40 adds 0.25 and
      // lands on 5.625.
      want = static_cast<float>(static_cast<double>(want) - (1.0 - e * 0.03125));
      if (c.eased != 0) {
        EXPECT_EQ(CameraZoneSettings(rdram, c.eased).view_pitch(), want) << c.name << e;
      }
    }
    EXPECT_EQ(CameraZoneSettings(rdram, kCurrent).view_pitch(), c.eased == kCurrent ? 5.625f : 20.0f) << c.name;
    EXPECT_EQ(CameraZoneSettings(rdram, kPrevious).view_pitch(), c.eased == kPrevious ? 5.625f : 20.0f) << c.name;
  }
}

}  // namespace
}  // namespace hos_05_test
}  // namespace game
