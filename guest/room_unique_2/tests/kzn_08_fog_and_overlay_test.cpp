// Room kzn_08's fog level and player overlay with its section resident: the fog's calls,
// the back overlay's amount from the tint level, and overlay 1's dip and climb with its
// two sounds, frame by frame. Stand-ins record the fog, the overlays and the sounds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/room_unique_2.h"
#include "data/entities_models.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "room_section.h"
#include "room_unique_2/kzn_08_fog_and_overlay.h"

namespace game {
namespace kzn_08_fog_and_overlay_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80320000, kArgs = 0x80320400;

std::vector<std::string> calls;
std::string line(const char* format, auto... values) {
  char text[120];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
void fog_on(guest::Rdram) { calls.push_back("fog on"); }
void fog_off(guest::Rdram) { calls.push_back("fog off"); }
void distances(guest::Rdram, int32_t n, int32_t f) { calls.push_back(line("distances %d %d", n, f)); }
void colour(guest::Rdram, int32_t r, int32_t g, int32_t b, int32_t a) {
  calls.push_back(line("colour %d %d %d %d", r, g, b, a));
}
void point(guest::Rdram, int32_t which, int32_t p, int32_t x, int32_t y, int32_t z) {
  calls.push_back(line("point %d %d %d %d %d", which, p, x, y, z));
}
void opacity(guest::Rdram, int32_t which, float o) { calls.push_back(line("opacity %d %.1f", which, o)); }
void back(guest::Rdram, int32_t type, float amount) { calls.push_back(line("back %d %.1f", type, amount)); }
void sound(guest::Rdram, int32_t id) { calls.push_back(line("sound %X", id)); }

class Kzn08Overlay : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ASSERT_TRUE(testing::make_room_resident(kKzn08Section.value));
    load_section(guest::kSection2);  // the tint parameters' getter
    load_section(guest::kSection3);
    using recomp::overlays::replace_function;
    replace_function(call::fog_switch_on.address, &guest::entry<&fog_on>);
    replace_function(call::fog_switch_off.address, &guest::entry<&fog_off>);
    replace_function(call::fog_distances_set.address, &guest::entry<&distances>);
    replace_function(call::fog_color_set.address, &guest::entry<&colour>);
    replace_function(call::screen_overlay_set_point_from_world.address, &guest::entry<&point>);
    replace_function(call::screen_overlay_set_opacity.address, &guest::entry<&opacity>);
    replace_function(call::screen_overlay_set_back.address, &guest::entry<&back>);
    replace_function(call::sound_start.address, &guest::entry<&sound>);
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = -12.7f;
    player.pos_y() = 3.5f;
    player.pos_z() = 40.2f;
    data::model_tint_c_fog_near(rdram) = 895;  // level 100
  }
  int32_t call(addr_t native, bool initial, std::vector<int32_t> words = {}) {
    calls.clear();
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    ScriptInstance(rdram, kScript).argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, native, ScriptInstance(rdram, kScript), initial);
  }
  // One frame of the overlay; it never finishes.
  void frame(bool initial = false) { ASSERT_EQ(call(call::kzn_08_UpdatePlayerOverlay.address, initial), 0); }
  void ability(bool on, int8_t partner) {
    partner_action(rdram).partner_ability_active() = on ? 1 : 0;
    player_stats(rdram).current_partner() = partner;
  }
  const ScriptInstance script{rdram, kScript};
};

TEST_F(Kzn08Overlay, TheFogLevelSetsTheNearDistance) {
  EXPECT_EQ(call(call::kzn_08_SetFogLevel.address, true, {0}), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"fog off", "distances 995 1000", "colour 0 0 0 0"}));
  EXPECT_EQ(call(call::kzn_08_SetFogLevel.address, true, {20}), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"fog on", "distances 975 1000", "colour 0 0 0 0"}));
}

TEST_F(Kzn08Overlay, TheBackAmountFollowsTheTintLevel) {
  // level = 995 - word; amount (level - 70) 255 / 30, at most 255.
  struct Case {
    int32_t word;
    const char* opacity;
    const char* back;
  };
  const Case cases[] = {{925, "opacity 1 0.0", "back 11 0.0"},
                        {1000, "opacity 1 0.0", "back 11 0.0"},
                        {910, "opacity 1 255.0", "back 11 127.5"},
                        {895, "opacity 1 255.0", "back 11 255.0"},
                        {500, "opacity 1 255.0", "back 11 255.0"}};
  for (const Case& c : cases) {
    data::model_tint_c_fog_near(rdram) = c.word;
    frame(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"point 1 1 -12 11 40", c.opacity, c.back})) << c.word;
  }
  // At level 70 or below the opacity word is left as it was.
  script.scratch(0) = 130;
  data::model_tint_c_fog_near(rdram) = 930;
  frame();
  EXPECT_EQ(script.scratch(0), 130u);
}

TEST_F(Kzn08Overlay, TheOverlayDipsWhileTheAbilityIsInUseAndClimbsBack) {
  ability(true, 6);
  frame(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"point 1 1 -12 11 40", "sound 2011", "opacity 1 247.0", "back 11 255.0"}));
  // Down by 8 to 90 in 21 frames (255 - 168 = 87, held at 90), the sound once.
  for (int i = 2; i <= 21; ++i) {
    frame();
    EXPECT_EQ(calls.size(), 3u) << i;
  }
  EXPECT_EQ(script.scratch(0), 90u);
  // Another partner in use changes nothing.
  ability(true, 2);
  frame();
  EXPECT_EQ(script.scratch(0), 90u);
  EXPECT_EQ(script.scratch(1), 1u);
  // The ability ends: the rise's sound once, up by 8 to 255.
  ability(false, 6);
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"point 1 1 -12 11 40", "sound 2012", "opacity 1 98.0", "back 11 255.0"}));
  for (int i = 0; i < 25; ++i)
    frame();
  EXPECT_EQ(calls[1], "opacity 1 255.0");
  // A dip ended while the opacity is back at 255 clears the flag without a sound.
  script.scratch(1) = 1;
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"point 1 1 -12 11 40", "opacity 1 255.0", "back 11 255.0"}));
  EXPECT_EQ(script.scratch(1), 0u);
  // Another partner out without its ability: full at once, the flag left.
  ability(true, 6);
  frame();
  frame();
  ability(false, 1);
  frame();
  EXPECT_EQ(script.scratch(0), 255u);
  EXPECT_EQ(script.scratch(1), 1u);
}

}  // namespace
}  // namespace kzn_08_fog_and_overlay_test
}  // namespace game
