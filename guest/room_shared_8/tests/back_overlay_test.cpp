// The back screen overlay that follows the player: every copy registered at its address
// in its section with the size of its code and called through the lookup frame by frame,
// the overlay's point, kind, amount and opacity and the fade sounds checked against a run
// of frames worked out from the fade's rules (the world-to-screen step and the sound are
// recording stand-ins).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/back_overlay.h"
#include "script_interpreter/native.h"

namespace game {
namespace back_overlay_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000;

struct WorldPoint {
  int32_t overlay, point, x, y, z;
  bool operator==(const WorldPoint&) const = default;
};
std::vector<WorldPoint> world_points;
void point_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  world_points.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                          static_cast<int32_t>(ctx->r7), guest::load<int32_t>(rdram, sp + 0x10)});
}
std::vector<int32_t> sounds;
void sound_stand_in(uint8_t*, recomp_context* ctx) { sounds.push_back(static_cast<int32_t>(ctx->r4)); }

class BackOverlayCopiesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the screen overlays
    recomp::overlays::replace_function(call::screen_overlay_set_point_from_world.address, point_stand_in);
    recomp::overlays::replace_function(call::sound_start.address, sound_stand_in);
  }
  const ScriptInstance script{rdram, kScript};
};

// One frame: who the partner is and whether an ability is in use; the opacity shown and
// the sound played.
struct Frame {
  int8_t partner;
  uint8_t ability;
  float opacity;
  int32_t sound;  // 0: none
};

std::vector<Frame> fade_run() {
  std::vector<Frame> frames;
  // Partner 6's ability from the first call: down by 8 to 90 on the 21st frame.
  for (int i = 1; i <= 22; ++i)
    frames.push_back({6, 1, static_cast<float>(i < 21 ? 255 - 8 * i : 90), i == 1 ? 0x2011 : 0});
  // It ends: up from 90, the sound once.
  frames.push_back({6, 0, 98.0f, 0x2012});
  frames.push_back({6, 0, 106.0f, 0});
  // A new ability on the way up: the fade-down sound again.
  frames.push_back({6, 1, 98.0f, 0x2011});
  frames.push_back({6, 0, 106.0f, 0x2012});
  // Another partner: full at once, silent; an ability of theirs changes nothing.
  frames.push_back({3, 0, 255.0f, 0});
  frames.push_back({3, 1, 255.0f, 0});
  frames.push_back({6, 0, 255.0f, 0});
  // Back with partner 6 from full: the whole way up, its last step capped at 255.
  for (int i = 1; i <= 21; ++i)
    frames.push_back({6, 1, static_cast<float>(i < 21 ? 255 - 8 * i : 90), i == 1 ? 0x2011 : 0});
  for (int i = 1; i <= 21; ++i)
    frames.push_back({6, 0, static_cast<float>(i < 21 ? 90 + 8 * i : 255), i == 1 ? 0x2012 : 0});
  // The dimmed flag left set while another partner is away is cleared without a sound.
  frames.push_back({6, 1, 247.0f, 0x2011});
  frames.push_back({2, 0, 255.0f, 0});
  frames.push_back({6, 0, 255.0f, 0});
  frames.push_back({6, 1, 247.0f, 0x2011});
  return frames;
}

TEST_F(BackOverlayCopiesTest, EachCopyKeepsTheBackOverlayAtThePlayerAndFadesItForPartner6) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kUpdateBackOverlayAtPlayerCopies);
    const std::vector<Frame> frames = fade_run();
    for (const auto& row : kUpdateBackOverlayAtPlayerCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&UpdateBackOverlayAtPlayer>(row, sections, kUpdateBackOverlayAtPlayerSize));
      script.scratch(0) = 0;
      script.scratch(1) = 7;
      const PlayerRecord player = player_record(rdram);
      player.pos_x() = 10.7f;
      player.pos_y() = -20.5f;
      player.pos_z() = -30.9f;
      for (size_t f = 0; f < frames.size(); ++f) {
        const std::string where = "section " + std::to_string(row.section) + " frame " + std::to_string(f + 1);
        player_stats(rdram).current_partner() = frames[f].partner;
        partner_action(rdram).partner_ability_active() = frames[f].ability;
        data::screen_overlay_back_type(rdram) = 0;
        data::screen_overlay_back_amount(rdram) = 0.0f;
        world_points.clear();
        sounds.clear();
        const int32_t result = guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, f == 0);
        EXPECT_EQ(result, kScriptBlocked) << where;
        // y + 8 truncated: -12.5 to -12.
        EXPECT_EQ(world_points, (std::vector<WorldPoint>{{1, 1, 10, -12, -30}})) << where;
        EXPECT_EQ(screen_overlays(rdram, kScreenOverlayBack).opacity(), frames[f].opacity) << where;
        EXPECT_EQ(sounds, frames[f].sound ? std::vector<int32_t>{frames[f].sound} : std::vector<int32_t>{}) << where;
        EXPECT_EQ(data::screen_overlay_back_type(rdram), 11) << where;
        EXPECT_EQ(data::screen_overlay_back_amount(rdram), 255.0f) << where;
      }
    }
  });
}

}  // namespace
}  // namespace back_overlay_test
}  // namespace game
